// Expense receipts of a month:
//   GET  financial_receipts_page.php?month&from&to  the month's page: about 14 receipts of any
//        month (cash, VISA, AMEX, a card without brand, two "bank" rows, OCR rows, three
//        departments), `labels`, `month_labels` and `dept_labels` in pt, ja or en by
//        ui_lang (the receipts themselves as the company wrote them), `can` all true,
//        three card windows (VISA closing at the month's end first, AMEX on the 15th, the
//        store card without closing day), the month's sums and `dept_months` for the month
//        and the two before it, split by payment group. A month that is not "YYYY-MM" is
//        today's.
//   GET  ?op=export&format=pdf|xlsx&month&from&to  the month as a PDF (QPdfWriter) or as a
//        workbook (a ZIP beginning "PK").
//   GET  ?op=attachment&id  {"content"}: the receipt's scan in Base64 (a PDF or a PNG).
//   POST {"op":"delete","id","period_from","period_to"}  removes the receipt.
//   POST {"op":"create"|"update", the sixteen fields, "source", "id", "period_from",
//        "period_to"[, "classify"]}  as JSON, or as multipart with the file part "image":
//        adds or changes a receipt of the month of its date; a store named "RECUSAR" is
//        refused with 422, so a batch with a partial failure can be seen.
//   POST ?op=ocr  multipart, file part "image_file": after a second, a canned reading by the
//        file's name: "*nota*" an invoice, "*pendente*" unpaid, else a convenience-store
//        receipt of 1100 with a tax of 100 at 10 %, dated in the month asked last.
//   Deletions, additions and changes live as long as the server runs.
#include "multipart.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"
#include "sample_zip.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTimer>

namespace financial_receipts_sample {

// A list of ids in the server's state: act() appends to it and rowsOf() leaves out every id found
// here, be it a seed's or an added receipt's. Nothing takes an id out again.
const QString kDeletedKey = QStringLiteral("financial_receipts.deleted");
/// Receipts saved through the editor: id → row (JSON text), and the next new id.
const QString kSavedKey = QStringLiteral("financial_receipts.saved");
// Absent until the first create, when saveReceipt() falls back to kFirstNewId. It only counts up,
// so a new receipt never gets the id of a deleted one, which kDeletedKey would keep hidden.
const QString kNextIdKey = QStringLiteral("financial_receipts.next_id");
/// The month the page was asked for last ("YYYY-MM"): the OCR dates its readings in it.
const QString kAskedKey = QStringLiteral("financial_receipts.asked");

// One receipt of the pattern that rowsOf() repeats in every month. The texts are UTF-8, `amount`
// includes the tax, and an empty `brand` on a card payment means the store card.
struct Seed {
    int day;
    const char *category;
    const char *store;
    const char *payment;
    const char *brand;
    double amount;
    double tax;
    int rate;
    const char *dept;
    bool ocr;
    const char *file; ///< "", "pdf" or "png"
};

// The place in this table is part of a receipt's id (see idOf()), so a seed put in the middle
// shifts the ids of those after it. An id has two digits for the place, so at most 99 seeds fit
// before one month's ids run into the next month's.
const Seed kSeeds[] = {
    {2, "Material de escritório", "Papelaria Sakura Hamamatsu", "cash", "", 3300, 300, 10,
     "factory", false, ""},
    {3, "Combustível", "ENEOS Hamamatsu-Nishi", "cash", "", 5500, 500, 10, "logistics", false,
     "png"},
    {5, "Pedágio", "NEXCO Central", "card", "VISA", 2680, 243, 10, "logistics", false, "pdf"},
    {6, "Refeição", "Sukiya Iwata", "card", "VISA", 1760, 130, 8, "sales", true, "png"},
    {8, "Hospedagem", "Toyoko Inn Nagoya", "card", "AMEX", 8800, 800, 10, "sales", false, "pdf"},
    {9, "Passagem", "JR Central Shinkansen", "card", "AMEX", 10450, 950, 10, "sales", false, "pdf"},
    {11, "Ferramentas", "Cainz Home Iwata", "card", "", 4378, 398, 10, "factory", false, "png"},
    {12, "Assinatura", "Microsoft 365", "bank", "", 1490, 135, 10, "factory", false, ""},
    {14, "Estacionamento", "Times Hamamatsu Ekimae", "cash", "", 600, 54, 10, "logistics", false,
     ""},
    {16, "Material de limpeza", "Don Quijote Hamamatsu", "card", "VISA", 2178, 198, 10, "factory",
     true, "png"},
    {18, "Café com cliente", "Komeda Coffee", "cash", "", 1320, 97, 8, "sales", false, ""},
    {21, "Peças", "MonotaRO", "card", "AMEX", 15400, 1400, 10, "factory", false, "pdf"},
    {24, "Frete", "Yamato Transport", "bank", "", 3520, 320, 10, "logistics", false, ""},
    {27, "Combustível", "Apollo Station Iwata", "card", "VISA", 6820, 620, 10, "logistics", true,
     "png"},
};

// Indexed by month number minus one. "março" is not ASCII, so the names have to be read with
// fromUtf8().
const char *const kMonthNames[] = {"janeiro",  "fevereiro", "março",    "abril",
                                   "maio",     "junho",     "julho",    "agosto",
                                   "setembro", "outubro",   "novembro", "dezembro"};

// Returns the first day of the month. "2026-05" becomes "2026-05-01"; an empty text or a
// thirteenth month does not parse and gives the first of today's month. The date arithmetic in
// windowsOf() and monthsTable() counts on the day being 1.
QDate monthStart(const QString &month)
{
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
    const QDate today = kSampleCompanyToday();
    return first.isValid() ? first : QDate(today.year(), today.month(), 1);
}

/// Ids of receipts added through the editor start here.
constexpr int kFirstNewId = 900000;

/// Receipt ids: the month's number since 2000 times 100, plus the seed's place.
int idOf(QDate month, int index)
{
    // The first seed of May 2026 gets (26 * 12 + 5) * 100 + 0 + 1 = 31701. December 2026 has the
    // month number 324 and January 2027 has 325, so no two months share a number. Seed ids stay
    // below kFirstNewId until the year 2749. page() turns the formula around to find an
    // attachment's month, so both must change together.
    return ((month.year() - 2000) * 12 + month.month()) * 100 + index + 1;
}

// Returns a set, so an id that was deleted twice counts once and the lookup in rowsOf() stays
// cheap.
QSet<int> deleted(KSampleServer &server)
{
    QSet<int> out;
    for (const QVariant &id : server.state().value(kDeletedKey).toList())
        out.insert(id.toInt());
    return out;
}

// Map keys in the state are text, so the ids are turned back into numbers here and each row is
// parsed from its JSON. The hash has no fixed order; a caller that needs one must sort.
QHash<int, QJsonObject> savedRows(KSampleServer &server)
{
    QHash<int, QJsonObject> out;
    const QVariantMap saved = server.state().value(kSavedKey).toMap();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        out.insert(it.key().toInt(), QJsonDocument::fromJson(it.value().toByteArray()).object());
    return out;
}

// A row whose date does not parse belongs to no month and would vanish from every list, which is
// why saveReceipt() always stores a valid date.
bool inMonth(const QJsonObject &row, QDate month)
{
    const QDate date = QDate::fromString(row.value("receipt_date").toString(), Qt::ISODate);
    return date.isValid() && date.year() == month.year() && date.month() == month.month();
}

// Builds the month in three steps: the seeds in table order, each replaced by its edited version
// if there is one; then the added receipts by id; then seeds of other months whose edited date
// falls in this one. The last step compares id / 100 with the month's number, so a seed that the
// first step has already handled is not listed twice. The page, both exports, the attachments and
// the department totals all read receipts through here.
QJsonArray rowsOf(KSampleServer &server, QDate month)
{
    const QSet<int> gone = deleted(server);
    const QHash<int, QJsonObject> saved = savedRows(server);
    QJsonArray rows;
    int index = 0;
    for (const Seed &seed : kSeeds) {
        // The index moves on before any `continue`, so a deleted or future receipt does not change
        // the ids of the others. From here on it holds the seed's place counted from 1, which the
        // factor below uses.
        const int id = idOf(month, index++);
        if (gone.contains(id))
            continue;
        // The limit keeps the date valid if a seed's day lies past the end of a short month. The
        // present days end at 27 and fit every month.
        const QDate date(month.year(), month.month(), qMin(seed.day, month.daysInMonth()));
        // A receipt of a day to come has not been spent yet.
        if (date > kSampleCompanyToday())
            continue;
        // A little variation between months keeps the totals table honest.
        const double factor = 1.0 + ((month.month() + index) % 3) * 0.1;
        // For the second seed in May the factor is 1 + ((5 + 2) % 3) * 0.1 = 1.1, so 5500 becomes
        // 6050. Rounding keeps whole yen.
        const double amount = std::round(seed.amount * factor);
        // The tax is contained in the amount, so it is amount * rate / (100 + rate): 6050 at 10 %
        // gives 6050 * 10 / 110 = 550. It is worked out from the rounded amount so that the two
        // figures of a row agree.
        const double tax = std::round(amount * seed.rate / (100.0 + seed.rate));
        // The keys are the ones saveReceipt() writes too, since seeds and saved rows end up in the
        // same array. `tax_rate` is text in both, while the amounts are numbers.
        QJsonObject row{
            {"id", id},
            {"receipt_date", date.toString(Qt::ISODate)},
            {"category", seed.category},
            {"store_name", seed.store},
            {"payment_type", seed.payment},
            {"card_brand", seed.brand},
            {"amount", amount},
            {"tax_amount", tax},
            {"tax_rate", QString::number(seed.rate)},
            {"expense_department", seed.dept},
            {"source", seed.ocr ? "ocr" : "manual"},
            {"image_path",
             *seed.file
                 ? QStringLiteral("receipts/%1.%2").arg(id).arg(QString::fromLatin1(seed.file))
                 : QString()}};
        if (saved.contains(id)) {
            // An edited seed row: shown in the month of its new date.
            if (inMonth(saved.value(id), month))
                rows.append(saved.value(id));
            // Skips the seed in either case. If the edited date lies in another month, the last
            // loop of this function adds the row when that month is asked for.
            continue;
        }
        rows.append(row);
    }
    // The ids are collected and sorted first because the hash hands them out in arbitrary order.
    // Ids grow with each create, so the added receipts appear in the order they were entered.
    QList<int> added;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        if (it.key() >= kFirstNewId && !gone.contains(it.key()) && inMonth(it.value(), month))
            added.append(it.key());
    std::sort(added.begin(), added.end());
    for (const int id : added)
        rows.append(saved.value(id));
    // Seed rows edited into this month from another one.
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        if (it.key() < kFirstNewId && !gone.contains(it.key()) && inMonth(it.value(), month) &&
            it.key() / 100 != idOf(month, 0) / 100)
            rows.append(it.value());
    return rows;
}

// Each row is a key followed by the Portuguese, Japanese and English text. The keys here are the
// values a receipt carries in `expense_department`. The tables reach the client as JSON objects,
// which sort their keys, so the order of the rows here has no effect there.
const KSampleText kDepartments[] = {
    {"logistics", "Logística", "物流", "Logistics"},
    {"sales", "Comercial", "営業", "Sales"},
    {"factory", "Fábrica", "工場", "Factory"},
    {"entertainment", "Representação", "交際費", "Entertainment"},
    {"convenience_payment", "Pagamento em conveniência", "コンビニ払い",
     "Convenience-store payment"},
};

/// The company cards of the capture section: the third is no longer in use.
QJsonArray captureCards(KSampleLang lang)
{
    // The ids must match brandOfCard(): a saved receipt sends back only `card_id`, and its brand
    // is looked up from that.
    return {QJsonObject{{"id", 1}, {"label", "VISA ···· 4821"}, {"active", true}},
            QJsonObject{{"id", 2}, {"label", "AMEX ···· 1007"}, {"active", true}},
            QJsonObject{{"id", 3},
                        {"label", kSamplePick(lang, "JCB ···· 3550 (encerrado)",
                                              "JCB ···· 3550(解約済み)", "JCB ···· 3550 (closed)")},
                        {"active", false}}};
}

/// The card without a brand, as its billing window and its totals name it.
QString storeCard(KSampleLang lang)
{
    // This text also serves as a key: monthsTable() files receipts without a brand under it and
    // then looks them up by the label of the window from windowsOf(). Both must use the same
    // language, or the store card's totals would not be found.
    return kSamplePick(lang, "Cartão da loja", "店舗カード", "Store card");
}

// Takes the id as text, since a form may send it as a number or a string. An unknown or missing id
// gives an empty brand, and the receipt then counts for the store card.
QString brandOfCard(const QString &id)
{
    return id == u"1"   ? QStringLiteral("VISA")
           : id == u"2" ? QStringLiteral("AMEX")
           : id == u"3" ? QStringLiteral("JCB")
                        : QString();
}

const KSampleText kCaptureLabels[] = {
    {"dept", "Departamento", "部門", "Department"},
    {"pay_method", "Forma de pagamento", "支払方法", "Payment method"},
    {"pay_cash", "Dinheiro", "現金", "Cash"},
    {"pay_card", "Cartão da empresa", "法人カード", "Company card"},
    {"card", "Cartão", "カード", "Card"},
    {"cat", "Categoria de despesa", "経費区分", "Expense category"},
    {"logi_kind", "Tipo de custo logístico", "物流費の種類", "Logistics cost type"},
    {"logi_item", "Item", "品目", "Item"},
    {"logi_content", "Descrição", "内容", "Description"},
    {"photo_hint", "Anexar foto ou PDF do recibo", "領収書の写真または PDF を添付",
     "Attach a photo or PDF of the receipt"},
    {"logi_kind_hint", "Custos logísticos entram no relatório de frota do mês do recibo.",
     "物流費は領収書の月の車両レポートに計上されます。",
     "Logistics costs go into the fleet report of the receipt's month."},
};

const KSampleText kLabels[] = {
    {"hint", "Recibos do mês por forma de pagamento, com saldo acumulado.",
     "支払方法別の今月の領収書と累計残高。",
     "The month's receipts by payment method, with a running balance."},
    {"back", "Voltar", "戻る", "Back"},
    {"ocr_action", "Ler recibos (OCR)", "領収書を読み取る(OCR)", "Read receipts (OCR)"},
    {"add_action", "Novo recibo", "領収書を追加", "New receipt"},
    {"empty", "Nenhum recibo neste mês.", "今月の領収書はありません。", "No receipts this month."},
    {"count_suffix", "recibos", "件", "receipts"},
    {"modal_title_edit", "Editar recibo", "領収書を編集", "Edit receipt"},
    {"remove", "Excluir", "削除", "Delete"},
    {"confirm_delete", "Excluir este recibo?", "この領収書を削除しますか？",
     "Delete this receipt?"},
    {"close", "Fechar", "閉じる", "Close"},
    {"save_fail", "Não foi possível salvar", "保存できませんでした", "Could not save"},
    {"col_date", "Data", "日付", "Date"},
    {"col_category", "Categoria", "区分", "Category"},
    {"col_store", "Loja", "店舗", "Store"},
    {"col_rate", "Taxa", "税率", "Rate"},
    {"col_amount", "Valor", "金額", "Amount"},
    {"col_tax", "Imposto", "消費税", "Tax"},
    {"col_balance", "Saldo", "残高", "Balance"},
    {"col_actions", "Ações", "操作", "Actions"},
    {"total", "Total", "合計", "Total"},
    {"proof", "Conferência", "照合", "Check"},
    {"proof_ok", "confere", "一致", "matches"},
    {"modal_title_ocr", "Ler recibos por OCR", "OCR で領収書を読み取る", "Read receipts by OCR"},
    {"modal_title_add", "Novo recibo", "領収書を追加", "New receipt"},
    {"save", "Salvar", "保存", "Save"},
    {"saved", "salvo", "保存済み", "saved"},
    {"ocr_drop_title", "Escolher fotos ou PDFs dos recibos", "領収書の写真または PDF を選択",
     "Choose photos or PDFs of the receipts"},
    {"ocr_drop_hint", "Até 10 arquivos: JPG, PNG, WebP, GIF ou PDF",
     "最大 10 ファイル:JPG、PNG、WebP、GIF、PDF", "Up to 10 files: JPG, PNG, WebP, GIF or PDF"},
    {"amount_required", "Informe um valor maior que zero em cada recibo.",
     "各領収書に 0 より大きい金額を入力してください。",
     "Enter an amount above zero on every receipt."},
    {"ocr_processing", "lendo…", "読み取り中…", "reading…"},
    {"ocr_done", "lido", "読み取り済み", "read"},
    {"ocr_error", "não foi possível ler", "読み取れませんでした", "could not be read"},
    {"warn_invoice", "Parece uma fatura, não um recibo: confira antes de salvar.",
     "領収書ではなく請求書のようです。保存前に確認してください。",
     "This looks like an invoice, not a receipt: check it before saving."},
    {"warn_unpaid", "O documento indica que ainda não foi pago.",
     "この書類はまだ支払われていないようです。", "The document says it is not paid yet."},
    {"col_payment", "Pagamento", "支払", "Payment"},
    {"col_memo", "Observação", "備考", "Note"},
};

// The `%d` in `l_count` is sent as it stands; nothing on the server fills it in. The same goes for
// `card_close_day` in the next table.
const KSampleText kMonthLabels[] = {
    {"ref_month", "Mês de referência", "対象月", "Reference month"},
    {"ref_month_prev", "Mês anterior", "前月", "Previous month"},
    {"ref_month_next", "Próximo mês", "翌月", "Next month"},
    {"ref_month_rule",
     "Recibos em dinheiro entram pela data de emissão; os de cartão, pela janela da fatura do "
     "cartão.",
     "現金の領収書は発行日で、カードの領収書はカードの請求期間で計上されます。",
     "Cash receipts count by their date; card receipts by the card's billing window."},
    {"l_windows", "Janelas das faturas", "請求期間", "Billing windows"},
    {"l_kpi_total", "Total do mês", "今月の合計", "Month's total"},
    {"l_kpi_cash", "Dinheiro", "現金", "Cash"},
    {"l_kpi_card", "Cartão", "カード", "Card"},
    {"l_kpi_none", "Sem classificação", "未分類", "Unclassified"},
    {"l_kpi_count", "Recibos", "領収書", "Receipts"},
    {"l_ledger_title", "Livro de recibos", "領収書台帳", "Receipt ledger"},
    {"l_tab_all", "Todos", "すべて", "All"},
    {"l_cash", "Dinheiro", "現金", "Cash"},
    {"l_unclassified", "Sem classificação", "未分類", "Unclassified"},
    {"l_count", "%d recibos", "%d 件", "%d receipts"},
    {"col_card_brand", "Bandeira", "ブランド", "Brand"},
    {"l_dept_title", "Totais por departamento", "部門別合計", "Totals by department"},
};

// The texts for a card's closing day match the fields that window() sends: `unset` for a card
// without one, and `close_day` as the number for the `%d`.
const KSampleText kDeptLabels[] = {
    {"card_close_unset", "fechamento não definido", "締め日未設定", "no closing day set"},
    {"card_close_day", "fecha dia %d", "毎月 %d 日締め", "closes on day %d"},
    {"card_close_eom", "fecha no fim do mês", "月末締め", "closes at month end"},
    {"card_period", "fatura", "請求", "bill"},
    {"totals_title", "Despesas por departamento e mês", "部門別・月別の経費",
     "Expenses by department and month"},
    {"totals_month", "Mês", "月", "Month"},
    {"totals_total", "Total", "合計", "Total"},
    {"grp_cash", "Dinheiro", "現金", "Cash"},
    {"grp_card", "Cartões", "カード", "Cards"},
    {"grp_unclassified", "Sem classificação", "未分類", "Unclassified"},
    {"grp_card_hint", "Os cartões entram pela janela da fatura de cada mês.",
     "カードは各月の請求期間で計上されます。", "Cards count by each month's billing window."},
};

// The same four ids are written out in monthsTable() for `totals`. A further department column
// needs an entry in both places.
const KSampleText kDeptNames[] = {
    {"logistics", "Logística", "物流", "Logistics"},
    {"sales", "Comercial", "営業", "Sales"},
    {"factory", "Fábrica", "工場", "Factory"},
    {"unclassified", "Sem depto.", "部門なし", "No dept."},
};

const KSampleText kCaptureCategories[] = {
    {"fuel", "Combustível", "燃料費", "Fuel"},
    {"tolls", "Pedágios", "高速料金", "Tolls"},
    {"supplies", "Suprimentos", "消耗品", "Supplies"},
    {"travel", "Viagens", "旅費", "Travel"},
};

const KSampleText kLogisticsCostKinds[] = {
    {"fuel", "Combustível", "燃料費", "Fuel"},
    {"toll", "Pedágio", "高速料金", "Toll"},
    {"parking", "Estacionamento", "駐車場", "Parking"},
    {"other", "Outro", "その他", "Other"},
};

// Plain ASCII, so fromLatin1() is enough here, unlike for kMonthNames.
const char *const kEnglishMonths[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};

/// The month as a heading: "maio de 2026", "2026年5月", "May 2026".
QString monthHeading(QDate month, KSampleLang lang)
{
    // There is no default branch, so the compiler can warn when a language is added to the enum
    // and not handled here.
    switch (lang) {
    case KSampleLang::Ja:
        return QStringLiteral("%1年%2月").arg(month.year()).arg(month.month());
    case KSampleLang::En:
        return QStringLiteral("%1 %2")
            .arg(QString::fromLatin1(kEnglishMonths[month.month() - 1]))
            .arg(month.year());
    // Portuguese leaves the switch for the return below it, so the function returns a heading on
    // every path.
    case KSampleLang::Pt:
        break;
    }
    return QStringLiteral("%1 de %2")
        .arg(QString::fromUtf8(kMonthNames[month.month() - 1]))
        .arg(month.year());
}

// Adds the one text that depends on the month to the fixed ones; for May 2026 in English
// `month_label` is "May 2026".
QJsonObject monthLabels(QDate month, KSampleLang lang)
{
    QJsonObject out = kSampleTexts(lang, kMonthLabels);
    out.insert(QStringLiteral("month_label"), monthHeading(month, lang));
    return out;
}

// `closeDay` is a QJsonValue so that it can be null for a card without a closing day. Both dates
// belong to the window.
QJsonObject window(const QString &label, QDate start, QDate end, QJsonValue closeDay, bool unset)
{
    return {{"label", label},
            {"start", start.toString(Qt::ISODate)},
            {"end", end.toString(Qt::ISODate)},
            {"close_day", closeDay},
            {"unset", unset}};
}

QJsonArray windowsOf(QDate month, KSampleLang lang)
{
    // Since `month` is a first day, one month on and one day back is its last day, whatever its
    // length: 2026-05-01 gives 2026-05-31, and February comes out right in leap years too.
    const QDate last = month.addMonths(1).addDays(-1);
    // VISA's closing day of 31 stands for the month's end; the window itself ends on the real last
    // day. AMEX runs from the 16th of the month before to the 15th: for May 2026 that is April 1
    // plus 15 days, April 16, to May 1 plus 14 days, May 15. The order here is also the order of
    // the cards in monthsTable().
    return {window(QStringLiteral("VISA"), month, last, 31, false),
            window(QStringLiteral("AMEX"), month.addMonths(-1).addDays(15), month.addDays(14), 15,
                   false),
            window(storeCard(lang), month, last, QJsonValue(), true)};
}

// Bank transfers and any unknown or empty type count as unclassified, so each receipt falls into
// exactly one group. The three results are the group names that deptMonths() loops over, and the
// three group tables together add up to the whole.
QString groupOf(const QJsonObject &row)
{
    const QString type = row.value("payment_type").toString();
    return type == u"cash"   ? QStringLiteral("cash")
           : type == u"card" ? QStringLiteral("card")
                             : QStringLiteral("unclassified");
}

/// The totals of three months up to `month`, for all payments (`group` empty) or one group.
QJsonObject monthsTable(KSampleServer &server, QDate month, KSampleLang lang, const QString &group,
                        QJsonObject &totals)
{
    // `sum` and `all` run over all three months, while the collections declared inside the loop
    // start empty for each month. `totals` is filled for the caller and also returned inside the
    // result.
    QJsonArray months;
    QHash<QString, double> sum;
    double all = 0;
    // Goes from the oldest month to the one asked for: May gives March, April, May. As `month` is
    // a first day, addMonths() never has to shorten the day.
    for (int back = 2; back >= 0; --back) {
        const QDate m = month.addMonths(-back);
        QHash<QString, double> by;
        double total = 0;
        QHash<QString, QHash<QString, double>> cards;
        // Rows are built anew for every month and group; deptMonths() makes four tables of three
        // months, which is twelve calls for one page.
        for (const QJsonValue &value : rowsOf(server, m)) {
            const QJsonObject row = value.toObject();
            // An empty group lets every receipt through, which gives the table for all payments.
            if (!group.isEmpty() && groupOf(row) != group)
                continue;
            // A subscription paid by bank is taken out of its department and shown as
            // unclassified: the seed "Microsoft 365" is stored under "factory" but counts here in
            // the last column. The test compares the Portuguese category as the receipt stores it,
            // so renaming that category in kSeeds would undo it.
            const QString dept = row.value("payment_type").toString() == u"bank" &&
                                         row.value("category").toString() == u"Assinatura"
                                     ? QStringLiteral("unclassified")
                                     : row.value("expense_department").toString();
            const double amount = row.value("amount").toDouble();
            by[dept] += amount;
            total += amount;
            // Card receipts are counted a second time by brand and department. This is a breakdown
            // of `total`, not an addition to it.
            if (row.value("payment_type").toString() == u"card") {
                const QString brand = row.value("card_brand").toString();
                cards[brand.isEmpty() ? storeCard(lang) : brand][dept] += amount;
            }
        }
        QJsonObject byJson;
        // A department without receipts in a month has no key in `by`, whereas `totals` further
        // down always has its four keys.
        for (auto it = by.cbegin(); it != by.cend(); ++it) {
            byJson.insert(it.key(), it.value());
            sum[it.key()] += it.value();
        }
        all += total;
        QJsonArray cardList;
        // Each month gets its own billing windows, so the March entry shows the dates of March and
        // not those of the month asked for.
        const QJsonArray windows = windowsOf(m, lang);
        for (const QJsonValue &w : windows) {
            const QJsonObject win = w.toObject();
            const QString brand = win.value("label").toString();
            // Leaves out cards without receipts in this month. The check must come before
            // cards[brand], because that operator would insert an empty entry for a missing brand.
            if (!cards.contains(brand))
                continue;
            QJsonObject cardBy;
            double cardTotal = 0;
            // The brand is known to be present here, so cards[brand] returns the same inner hash
            // both times and the two iterators belong together.
            for (auto it = cards[brand].cbegin(); it != cards[brand].cend(); ++it) {
                cardBy.insert(it.key(), it.value());
                cardTotal += it.value();
            }
            cardList.append(QJsonObject{{"brand", brand},
                                        {"start", win.value("start")},
                                        {"end", win.value("end")},
                                        {"unset", win.value("unset")},
                                        {"close_day", win.value("close_day")},
                                        {"by", cardBy},
                                        {"total", cardTotal}});
        }
        months.append(QJsonObject{{"month", m.toString(QStringLiteral("yyyy-MM"))},
                                  {"by", byJson},
                                  {"total", total},
                                  {"cards", cardList}});
    }
    // The four ids are written even when nothing was spent: value() gives 0 for a missing key, so
    // a reader of `totals` can rely on them.
    for (const QString &key : {QStringLiteral("logistics"), QStringLiteral("sales"),
                               QStringLiteral("factory"), QStringLiteral("unclassified")})
        totals.insert(key, sum.value(key));
    // The underscore keeps the grand total apart from the department ids it sits beside.
    totals.insert("_all", all);
    return {{"months", months}, {"totals", totals}};
}

// Calls monthsTable() once for all payments and once for each group. The answer takes its totals
// from the returned objects, so the `totals` and `groupTotals` passed along only satisfy the
// parameter.
QJsonObject deptMonths(KSampleServer &server, QDate month, KSampleLang lang)
{
    QJsonObject totals;
    QJsonObject whole = monthsTable(server, month, lang, {}, totals);
    QJsonObject groups;
    for (const QString &group :
         {QStringLiteral("cash"), QStringLiteral("card"), QStringLiteral("unclassified")}) {
        QJsonObject groupTotals;
        groups.insert(group, monthsTable(server, month, lang, group, groupTotals));
    }
    return {{"depts", kSampleTexts(lang, kDeptNames)},
            {"totals", whole.value("totals")},
            {"months", whole.value("months")},
            {"groups", groups}};
}

// Draws the scan from the row's fields each time it is asked for, so an edited receipt shows its
// new values. Positions are in the writer's units, by default 1200 to the inch: 300 is a quarter
// of an inch.
QByteArray receiptPdf(const QJsonObject &row)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and the writer live in their own block because the end of the PDF is written
        // only when painting finishes. Reading the buffer before both are destroyed would give an
        // incomplete file.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        writer.setTitle(QStringLiteral("領収書 %1").arg(row.value("id").toInt()));
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("Sans"), 16, QFont::Bold));
        p.drawText(300, 600, QStringLiteral("領収書 / Recibo"));
        p.setFont(QFont(QStringLiteral("Sans"), 10));
        p.drawText(300, 1100, row.value("store_name").toString());
        p.drawText(300, 1400, row.value("receipt_date").toString());
        // Format 'f' with no decimals prints whole yen. The default format keeps six significant
        // digits and would show 1234567 as 1.23457e+06.
        p.drawText(300, 1800,
                   QStringLiteral("合計 ¥%1 (内消費税 ¥%2)")
                       .arg(row.value("amount").toDouble(), 0, 'f', 0)
                       .arg(row.value("tax_amount").toDouble(), 0, 'f', 0));
        p.drawText(300, 2100, row.value("category").toString());
    }
    return buffer.data();
}

// The picture counterpart of receiptPdf(), used for every scan whose path does not end in ".pdf".
// Positions here are pixels of the 480 by 720 image.
QByteArray receiptPng(const QJsonObject &row)
{
    QImage image(480, 720, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background has to be painted before anything
    // else.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is saved below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(30, 30, 30));
        p.setFont(QFont(QStringLiteral("Sans"), 22, QFont::Bold));
        p.drawText(QRect(0, 40, 480, 50), Qt::AlignCenter, QStringLiteral("領収書"));
        p.setFont(QFont(QStringLiteral("Sans"), 14));
        p.drawText(QRect(30, 130, 420, 40), Qt::AlignLeft, row.value("store_name").toString());
        p.drawText(QRect(30, 180, 420, 40), Qt::AlignLeft, row.value("receipt_date").toString());
        p.drawLine(30, 240, 450, 240);
        p.drawText(QRect(30, 260, 420, 40), Qt::AlignLeft, row.value("category").toString());
        p.setFont(QFont(QStringLiteral("Sans"), 20, QFont::Bold));
        p.drawText(QRect(30, 340, 420, 50), Qt::AlignRight,
                   QStringLiteral("¥%1").arg(row.value("amount").toDouble(), 0, 'f', 0));
        p.setFont(QFont(QStringLiteral("Sans"), 12));
        p.drawText(
            QRect(30, 400, 420, 40), Qt::AlignRight,
            QStringLiteral("内消費税 ¥%1").arg(row.value("tax_amount").toDouble(), 0, 'f', 0));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

QByteArray monthPdf(const QJsonArray &rows, QDate month)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // As in receiptPdf(), the block has to close before the buffer is read.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(
            QStringLiteral("Recibos %1").arg(month.toString(QStringLiteral("yyyy-MM"))));
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("Sans"), 16, QFont::Bold));
        p.drawText(600, 900,
                   QStringLiteral("経費領収書 / Recibos de despesas — %1")
                       .arg(month.toString(QStringLiteral("yyyy-MM"))));
        p.setFont(QFont(QStringLiteral("Sans"), 9));
        // Each receipt moves the line down by 380 units. A month with all 14 seeds ends at 1600 +
        // 14 * 380 = 6920 and the total stands at 7220, about halfway down an A4 page at the
        // default resolution.
        int y = 1600;
        double total = 0;
        for (const QJsonValue &value : rows) {
            const QJsonObject row = value.toObject();
            total += row.value("amount").toDouble();
            // The fourth column shows the card's brand, or the payment type if there is none; a
            // store card therefore reads "card". monthWorkbook() follows the same rule.
            p.drawText(600, y,
                       QStringLiteral("%1   %2   %3   %4   ¥%5")
                           .arg(row.value("receipt_date").toString(),
                                row.value("category").toString(),
                                row.value("store_name").toString(),
                                row.value("card_brand").toString().isEmpty()
                                    ? row.value("payment_type").toString()
                                    : row.value("card_brand").toString())
                           .arg(row.value("amount").toDouble(), 0, 'f', 0));
            y += 380;
        }
        p.setFont(QFont(QStringLiteral("Sans"), 11, QFont::Bold));
        p.drawText(600, y + 300, QStringLiteral("Total ¥%1").arg(total, 0, 'f', 0));
    }
    return buffer.data();
}

// The ampersand must be replaced first; otherwise the "&" of a freshly written "&lt;" would be
// escaped again into "&amp;lt;". Quotes stay as they are, so the result is fit for element text
// but not for attribute values.
QString xmlEscaped(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

// Writes the sheet's XML by hand and packs it with the four small parts that a workbook needs
// around it. A month without receipts still gives a sheet with its heading row.
QByteArray monthWorkbook(const QJsonArray &rows)
{
    QString sheet = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
    // Inline strings keep each text inside its cell, so the workbook needs no shared string table.
    // Both values go into one arg() call, which fills the markers in a single pass: a store name
    // containing "%2" is not taken for a marker.
    auto cellText = [](const QString &ref, const QString &text) {
        return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>")
            .arg(ref, xmlEscaped(text));
    };
    const char *const heads[] = {"Data", "Categoria", "Loja", "Pagamento", "Valor", "Imposto"};
    sheet += QStringLiteral("<row r=\"1\">");
    // The column letter is counted up from A, so the cells run from A1 to F1. The limit of 6 must
    // follow the number of headings.
    for (int c = 0; c < 6; ++c)
        sheet += cellText(QChar(u'A' + c) + QStringLiteral("1"), QString::fromUtf8(heads[c]));
    sheet += QStringLiteral("</row>");
    // Sheet rows count from 1 and the headings occupy the first, so the receipts begin in row 2.
    int r = 2;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const QString n = QString::number(r);
        sheet += QStringLiteral("<row r=\"%1\">").arg(r);
        sheet += cellText(QStringLiteral("A") + n, row.value("receipt_date").toString());
        sheet += cellText(QStringLiteral("B") + n, row.value("category").toString());
        sheet += cellText(QStringLiteral("C") + n, row.value("store_name").toString());
        sheet += cellText(QStringLiteral("D") + n, row.value("card_brand").toString().isEmpty()
                                                       ? row.value("payment_type").toString()
                                                       : row.value("card_brand").toString());
        // Cells without a type are numbers, so a spreadsheet can add them up. The first arg()
        // replaces both occurrences of %1, which puts E and F in the same row.
        sheet += QStringLiteral("<c r=\"E%1\"><v>%2</v></c><c r=\"F%1\"><v>%3</v></c>")
                     .arg(n)
                     .arg(row.value("amount").toDouble())
                     .arg(row.value("tax_amount").toDouble());
        sheet += QStringLiteral("</row>");
        ++r;
    }
    sheet += QStringLiteral("</sheetData></worksheet>");
    // The parts refer to each other by name: the root relationships lead to xl/workbook.xml, whose
    // sheet names rId1, which the workbook's own relationships resolve to worksheets/sheet1.xml.
    // The content types list both by full path. Renaming a part or adding a sheet means changing
    // all of these places, or the file will not open properly.
    return kSampleZip(
        {{QStringLiteral("[Content_Types].xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
          "Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
          "Extension=\"xml\" ContentType=\"application/xml\"/><Override "
          "PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
          "PartName=\"/xl/worksheets/sheet1.xml\" "
          "ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
         {QStringLiteral("_rels/.rels"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
          "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {QStringLiteral("xl/workbook.xml"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<sheets><sheet name=\"Recibos\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {QStringLiteral("xl/_rels/workbook.xml.rels"),
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
          "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
         {QStringLiteral("xl/worksheets/sheet1.xml"), sheet.toUtf8()}});
}

// Answers three kinds of GET: an export, an attachment, or the page itself when `op` is anything
// else. Each of the first two branches returns on its own, so only a plain page request reaches
// the sums and the remembered month below.
void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QDate month = monthStart(request.queryValue(QStringLiteral("month")));
    const QString op = request.queryValue(QStringLiteral("op"));
    const QJsonArray rows = rowsOf(server, month);
    if (op == u"export") {
        // Any format other than "xlsx", including none, gives the PDF.
        if (request.queryValue(QStringLiteral("format")) == u"xlsx")
            exchange->respond(
                200,
                {{"Content-Type",
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}},
                monthWorkbook(rows));
        else
            exchange->respond(200, {{"Content-Type", "application/pdf"}}, monthPdf(rows, month));
        return;
    }
    if (op == u"attachment") {
        // A missing or non-numeric id becomes 0, which leads to the 404 below.
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        // A seed's id names its month: the month's number since 2000 times 100; a saved
        // receipt's month is that of its date.
        const int index = id / 100;
        // The reverse of idOf(): 31703 / 100 = 317, then 316 / 12 = 26 and 316 % 12 + 1 = 5, which
        // is May 2026. Taking off 1 first keeps December in its year: 324 gives 323 / 12 = 26 and
        // month 12. An id of 0 gives month 0, an invalid date.
        QDate of(2000 + (index - 1) / 12, (index - 1) % 12 + 1, 1);
        // The id of an added receipt does not tell its month, and an edited seed may have moved to
        // another one, so the stored date decides for both.
        if (const QHash<int, QJsonObject> saved = savedRows(server); saved.contains(id)) {
            const QDate date =
                QDate::fromString(saved.value(id).value("receipt_date").toString(), Qt::ISODate);
            of = QDate(date.year(), date.month(), 1);
        }
        // Searching the listed rows rather than the seeds means that a deleted or future receipt
        // has no attachment either. An invalid month searches an empty array.
        for (const QJsonValue &value : of.isValid() ? rowsOf(server, of) : QJsonArray()) {
            const QJsonObject row = value.toObject();
            if (row.value("id").toInt() != id)
                continue;
            const QString path = row.value("image_path").toString();
            // The receipt exists but has no scan; leaving the loop leads to the same 404 as an
            // unknown id.
            if (path.isEmpty())
                break;
            // The path is only a name whose ending picks the format. No file is read: the content
            // is drawn from the row, also for a receipt saved with an uploaded picture.
            const QByteArray file = path.endsWith(u".pdf") ? receiptPdf(row) : receiptPng(row);
            kSampleJson(
                exchange, 200,
                QJsonDocument(QJsonObject{{"content", QString::fromLatin1(file.toBase64())}})
                    .toJson(QJsonDocument::Compact));
            return;
        }
        kSampleJson(exchange, 404, R"({"message":"Arquivo não encontrado"})");
        return;
    }
    // Added up from the same rows that are sent, so `sums` agrees with the list on the page,
    // including deletions and edits.
    double total = 0;
    double tax = 0;
    for (const QJsonValue &value : rows) {
        total += value.toObject().value("amount").toDouble();
        tax += value.toObject().value("tax_amount").toDouble();
    }
    // Set only for the page itself, not for exports or attachments. ocrReading() takes its month
    // from here, so a reading falls in the month the user is looking at.
    server.state().insert(kAskedKey, month.toString(QStringLiteral("yyyy-MM")));
    const QString monthText = month.toString(QStringLiteral("yyyy-MM"));
    const KSampleLang lang = kSampleLangOf(request);
    // Titles, labels and card names follow the language, while `categories` and `payments` stay in
    // Portuguese whatever the language, like the category names in the receipts.
    const QJsonObject answer{
        {"title", kSamplePick(lang, "Recibos de despesas", "経費の領収書", "Expense receipts")},
        {"subtitle", QStringLiteral("Tanaka Seisakusho · %1").arg(monthText)},
        {"month", monthText},
        {"labels", kSampleTexts(lang, kLabels)},
        {"month_labels", monthLabels(month, lang)},
        {"can", QJsonObject{{"create", true}, {"edit", true}, {"delete", true}}},
        {"rows", rows},
        {"departments", kSampleTexts(lang, kDepartments)},
        {"capture_labels", kSampleTexts(lang, kCaptureLabels)},
        {"capture_cards", captureCards(lang)},
        {"capture_categories", kSampleTexts(lang, kCaptureCategories)},
        {"logistics_cost_kinds", kSampleTexts(lang, kLogisticsCostKinds)},
        {"categories", QJsonArray{"Combustível", "Pedágio", "Estacionamento", "Refeição",
                                  "Material de escritório", "Hospedagem", "Passagem"}},
        {"payments", QJsonArray{"Dinheiro", "VISA", "AMEX", "Transferência"}},
        {"sums", QJsonObject{{"amount", total}, {"tax_amount", tax}, {"count", rows.size()}}},
        {"windows", windowsOf(month, lang)},
        {"dept_months", deptMonths(server, month, lang)},
        {"dept_labels", kSampleTexts(lang, kDeptLabels)},
        {"back",
         QJsonObject{{"route", "monthly_report"}, {"args", QJsonObject{{"month", monthText}}}}}};
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

/// A canned OCR reading for the uploaded file `name`.
QJsonObject ocrReading(KSampleServer &server, const QString &name)
{
    // Lower case lets "NOTA.pdf" and "nota.pdf" give the same reading.
    const QString lower = name.toLower();
    // Before any page has been asked for, the state holds nothing and the text is just "-01". That
    // does not parse, and the current month is used instead.
    QDate month =
        QDate::fromString(server.state().value(kAskedKey).toString() + "-01", Qt::ISODate);
    if (!month.isValid())
        month = QDate(kSampleCompanyToday().year(), kSampleCompanyToday().month(), 1);
    const QString date =
        QDate(month.year(), month.month(), qMin(15, month.daysInMonth())).toString(Qt::ISODate);
    // Tested first, so a file named "nota_pendente.jpg" is read as an invoice. The word may stand
    // anywhere in the name. The tax fits the total at 10 %: 16500 * 10 / 110 = 1500.
    if (lower.contains(u"nota"))
        return {{"document_date", date},
                {"suggested_category", "Material de escritório"},
                {"place_name", "Askul Corporation"},
                {"total_amount", 16500},
                {"tax_amount", 1500},
                {"tax_rate", 10},
                {"doc_type", "Invoice"},
                {"is_paid", false}};
    // This reading carries no `tax_rate`, so a client also meets an answer where that key is
    // absent.
    if (lower.contains(u"pendente"))
        return {{"document_date", date},
                {"suggested_category", "Manutenção"},
                {"place_name", "Oficina Tanaka Motors"},
                {"total_amount", 27500},
                {"tax_amount", 2500},
                {"doc_type", "receipt"},
                {"is_paid", false}};
    // The keys of a reading differ from those of a receipt: `place_name`, `total_amount` and
    // `document_date` here are `store_name`, `amount` and `receipt_date` in a save. A reading is
    // not stored; it becomes a receipt only through a later create.
    return {{"document_date", date},
            {"suggested_category", "Refeição"},
            {"place_name", "Konbini Shizuoka"},
            {"total_amount", 1100},
            {"tax_amount", 100},
            {"tax_rate", 10},
            {"doc_type", "receipt"},
            {"is_paid", true}};
}

void ocr(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // `file` below points into this list, so the list has to stay alive as long as the pointer is
    // used.
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
    const KSamplePart *file = parts ? kSamplePart(*parts, QStringLiteral("image_file")) : nullptr;
    // Refuses a body that is not multipart, a missing part, a plain field of that name and an
    // empty file, all with the same message.
    if (!file || !file->file || file->value.isEmpty()) {
        kSampleJson(exchange, 422, R"({"message":"Envie a imagem do recibo"})");
        return;
    }
    // The answer is made before the wait, so it uses the month remembered at upload time, and the
    // timer needs nothing from `parts`. The lambda holds its own shared pointer to the exchange,
    // which keeps it alive until the reply. With the server as the timer's context, the call is
    // dropped if the server is gone by then.
    const QByteArray answer =
        QJsonDocument(QJsonObject{{"ok", true}, {"data", ocrReading(server, file->fileName)}})
            .toJson(QJsonDocument::Compact);
    // Reading takes the server a moment.
    QTimer::singleShot(1000, &server, [exchange, answer] { kSampleJson(exchange, 200, answer); });
}

/// The fields of a save, from its JSON or multipart body; the file part "image" marks a scan.
QJsonObject saveFields(const KLocalHttpRequest &request, bool *withFile)
{
    *withFile = false;
    // In a multipart body every field arrives as text, while a JSON body may hold numbers;
    // saveReceipt() copes with both. File parts are not copied into the fields, and only a part
    // "image" with content sets the flag.
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        QJsonObject out;
        for (const KSamplePart &part : *parts) {
            if (part.file)
                *withFile = *withFile || (part.name == u"image" && !part.value.isEmpty());
            else
                out.insert(part.name, QString::fromUtf8(part.value));
        }
        return out;
    }
    // A body that is not valid JSON gives an empty object. Its `op` is then empty too, and act()
    // answers with 400.
    return QJsonDocument::fromJson(request.body).object();
}

// Every check comes before the first change to the state, so a refused receipt uses up no id and
// leaves nothing behind. The row is built from scratch: an update replaces the earlier row as a
// whole, and a field missing from the body ends up empty.
void saveReceipt(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                 const QJsonObject &body, bool withFile)
{
    const QString op = body.value("op").toString();
    if (body.value("store_name").toString().trimmed().compare(u"RECUSAR", Qt::CaseInsensitive) ==
        0) {
        kSampleJson(exchange, 422, R"({"message":"Loja recusada pelo servidor de exemplo"})");
        return;
    }
    // Going through text accepts both the number 1100 and the string "1100". A missing or
    // unreadable amount becomes 0 and is refused.
    const double amount = body.value("amount").toVariant().toString().toDouble();
    // Written as a negation so that NaN is refused too; `amount <= 0` would let it pass.
    if (!(amount > 0)) {
        kSampleJson(exchange, 422, R"({"message":"Valor inválido"})");
        return;
    }
    // Tries the receipt's own date, then the start of the period, then today. The result is always
    // valid, as inMonth() needs.
    QDate date = QDate::fromString(body.value("receipt_date").toString(), Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(body.value("period_from").toString(), Qt::ISODate);
    if (!date.isValid())
        date = kSampleCompanyToday();
    int id = 0;
    if (op == u"update") {
        // The id may be that of a seed: the row is then stored under the seed's id, and rowsOf()
        // shows it in place of the seed.
        id = body.value("id").toVariant().toString().toInt();
        if (id <= 0) {
            kSampleJson(exchange, 422, R"({"message":"Recibo inválido"})");
            return;
        }
    } else {
        // The first receipt gets 900000 and 900001 is kept for the next. Ids from kFirstNewId on
        // are how rowsOf() tells added receipts from edited seeds.
        id = server.state().value(kNextIdKey, kFirstNewId).toInt();
        server.state().insert(kNextIdKey, id + 1);
    }
    const QString payment = body.value("payment_type").toString();
    QJsonObject row{{"id", id}, {"receipt_date", date.toString(Qt::ISODate)}};
    // These fields are kept as text whatever type the body had.
    for (const char *key :
         {"category", "store_name", "tax_rate", "payment_method", "memo", "card_id",
          "expense_department", "expense_category", "driver_name", "logistics_cost_kind",
          "logistics_cost_item", "logistics_cost_content", "source"})
        row.insert(QLatin1String(key), body.value(QLatin1String(key)).toVariant().toString());
    row.insert("amount", amount);
    row.insert("tax_amount", body.value("tax_amount").toVariant().toString().toDouble());
    row.insert("payment_type", payment.isEmpty() ? QStringLiteral("cash") : payment);
    // The brand is derived from the card and not taken from the body. For other payment types it
    // stays empty even if the body still names a card.
    row.insert("card_brand", payment == u"card"
                                 ? brandOfCard(body.value("card_id").toVariant().toString())
                                 : QString());
    // Only this name is kept, not the uploaded bytes. The ending is always ".png", so the
    // attachment comes from receiptPng() even if a PDF was uploaded.
    row.insert("image_path", withFile ? QStringLiteral("receipts/%1.png").arg(id) : QString());
    // toMap() returns a copy, so the changed map has to be put back into the state. Saving the
    // same id again overwrites its earlier row.
    QVariantMap saved = server.state().value(kSavedKey).toMap();
    saved.insert(QString::number(id), QJsonDocument(row).toJson(QJsonDocument::Compact));
    server.state().insert(kSavedKey, saved);
    kSampleJson(
        exchange, 200,
        QJsonDocument(QJsonObject{{"ok", true}, {"id", id}}).toJson(QJsonDocument::Compact));
}

void act(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // The reading is the one operation named in the address instead of the body, so it is sorted
    // out before the body is read as a save.
    if (exchange->request().queryValue(QStringLiteral("op")) == u"ocr") {
        ocr(server, exchange);
        return;
    }
    bool withFile = false;
    const QJsonObject body = saveFields(exchange->request(), &withFile);
    const QString op = body.value("op").toString();
    if (op == u"create" || op == u"update") {
        saveReceipt(server, exchange, body, withFile);
        return;
    }
    if (body.value("op").toString() == u"delete") {
        // The id has to be a JSON number here: toInt() gives 0 for a string, which is refused like
        // a missing id.
        const int id = body.value("id").toInt();
        if (id <= 0) {
            kSampleJson(exchange, 422, R"({"message":"Recibo inválido"})");
            return;
        }
        // The id is only noted as deleted; a saved row stays in the state, and rowsOf() lets the
        // deletion win. Whether the receipt exists is not checked, so deleting it again is also
        // answered with ok.
        QVariantList gone = server.state().value(kDeletedKey).toList();
        gone.append(id);
        server.state().insert(kDeletedKey, gone);
        kSampleJson(exchange, 200, R"({"ok":true})");
        return;
    }
    // Reached with a missing or unknown `op`, and with a body that could not be read.
    kSampleJson(exchange, 400, R"({"message":"Operação desconhecida"})");
}

} // namespace financial_receipts_sample

namespace {
// Both routes have the same path and differ only in the method, so reading goes to page() and
// every change or OCR upload to act().
const KSampleRoute kFinancialReceiptsPage("GET",
                                          "/api/mobile/brisel/v1/financial_receipts_page.php",
                                          financial_receipts_sample::page);
const KSampleRoute kFinancialReceiptsAct("POST",
                                         "/api/mobile/brisel/v1/financial_receipts_page.php",
                                         financial_receipts_sample::act);
} // namespace
