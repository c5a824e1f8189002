// The demo company's monthly management report, its texts in pt, ja or en by ui_lang, for a
// quarter written as March 2025 (open, the month the server picks), February 2025 (confirmed)
// and January 2025 (open, no labour cost export). The quarter moves with the company's date
// (sample_dates.h): the written March is answered as the company's current month, the others
// as the two before it, with their dates; a month a request names is read back the same way.
//   GET  monthly_report_page.php[?month=YYYY-MM]   the month's report: labels, months, PDF
//        languages, stamp, five key-figure cards (changes up, down, flat and missing, the sales
//        card split while an override is in force), the sales and outgoings override, the
//        money in and out with their donuts and six largest items each, the alerts, the
//        department summary with targets (four departments; March's total has no target yet),
//        the labour allocation (three departments, two members, not active), the cash flow
//        (March's opening balance not entered, with a carry-over), cost classes, expenses (one
//        without amount, the personnel split by department), the filed documents (two for
//        outsourcing, one for personnel), the personnel cost (one amount in February and March,
//        per person with version "v7" in January) and the notes
//   GET  monthly_report_page.php?op=pdf|labor_pdf&month&pdf_lang   a small PDF of the report or
//        of the labour cost
//   POST monthly_report_page.php {"action":"save_override"|"save_notes"|"save_opening"|
//        "save_personnel_amount"|"save_personnel_breakdown"|"save_dept_targets"|
//        "save_labor_alloc", …,"month":…}   changes the month in memory and answers
//        {"message":"Salvo"}; a confirmed month takes only the notes, the opening balance and
//        documents and answers 422 "Mês fechado" to the rest; an override whose sales or
//        outgoings are no number answers 422 "Valor inválido"
//   GET  monthly_report_page.php?op=doc&month&id   a filed document (a small PDF)
//   POST monthly_report_page.php multipart action=upload_expense_doc, month, category_code,
//        doc_file (a PDF)   keeps the document's name for the month
//   GET  monthly_report_list_page.php?month&side&scope&dept&cat&status   the lines of a month's
//        outgoings ("out", the default) or income ("in"), filtered, grouped by department (three
//        with lines; colours with and without "#", one icon the client does not know), counted
//        and totalled, with the filter options; outgoings carry every optional column, supplier
//        and web links, fixed lines, the corporate card as one line folding out into three card
//        lines (manual forecasts marked) and four pending approvals; income no optional column;
//        the forecast editor (outgoings: logistics, VISA and JCB with their history) and two notes
//   POST monthly_report_list_page.php {"action":"logistics_forecast_save"|"card_forecast_save",
//        "amount","brand","note","month"}   keeps the manual forecast and its history (a card's
//        amount replaces its forecast line), answers {"message":"Previsão salva"}; a confirmed
//        month answers 422 "Mês fechado"
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace sample_monthly_report {

/// The report's own texts in the languages the workspace answers in (names of people and
/// companies stay as written; a decimal comma becomes a point).
const KSamplePhrase kPhrases[] = {
    {"Março de 2025", "2025年3月", "March 2025"},
    {"Fevereiro de 2025", "2025年2月", "February 2025"},
    {"Janeiro de 2025", "2025年1月", "January 2025"},
    {"Demonstrativo mensal", "月次レポート", "Monthly report"},
    {"Mês confirmado", "確定済みの月", "Month confirmed"},
    {"Em aberto", "未確定", "Open"},
    {"Um mês confirmado não aceita mais ajustes.", "確定した月はこれ以上修正できません。",
     "A confirmed month takes no more adjustments."},
    {"Última atualização", "最終更新", "Last update"},
    {"Por", "更新者", "By"},
    {"vs. mês anterior", "前月比", "vs. previous month"},
    {"Idioma do PDF", "PDF の言語", "PDF language"},
    {"Baixar PDF", "PDF をダウンロード", "Download PDF"},
    {"Custo de mão de obra (PDF)", "人件費（PDF）", "Labour cost (PDF)"},
    {"Ajuste manual de vendas e saídas", "売上と支出の手動調整",
     "Manual adjustment of sales and outgoings"},
    {"Ajuste em vigor", "調整を適用中", "Adjustment in force"},
    {"Ajuste do mês anterior em vigor", "前月の調整を適用中",
     "Previous month's adjustment in force"},
    {"Os valores informados substituem as vendas e as saídas calculadas deste mês. Deixe os dois "
     "em branco para voltar ao cálculo.",
     "入力した金額が今月の計算上の売上と支出に代わります。両方を空欄にすると計算値に戻ります。",
     "The figures entered replace this month's calculated sales and outgoings. Leave both blank to "
     "go back to the calculation."},
    {"Fonte", "出典", "Source"},
    {"Ex.: planilha do contador", "例: 税理士の表", "E.g. the accountant's spreadsheet"},
    {"Planilha do contador", "税理士の表", "Accountant's spreadsheet"},
    {"Vendas", "売上", "Sales"},
    {"Saídas", "支出", "Outgoings"},
    {"Resultado", "損益", "Result"},
    {"Margem", "利益率", "Margin"},
    {"Saldo de caixa", "現金残高", "Cash balance"},
    {"Ajuste manual em vigor", "手動調整を適用中", "Manual adjustment in force"},
    {"Salvar", "保存", "Save"},
    {"Ver tudo", "すべて表示", "See all"},
    {"Total", "合計", "Total"},
    {"Sem lançamentos", "明細なし", "No entries"},
    {"Entradas do mês", "今月の入金", "Money in this month"},
    {"Saídas do mês", "今月の支出", "Money out this month"},
    {"Entradas por área", "分野別の入金", "Money in by area"},
    {"Saídas por tipo", "種類別の支出", "Money out by type"},
    {"Maiores clientes", "主要顧客", "Largest clients"},
    {"Maiores fornecedores", "主要仕入先", "Largest suppliers"},
    {"Parceiro", "取引先", "Partner"},
    {"Departamento", "部門", "Department"},
    {"Recebimento", "入金日", "Received"},
    {"Pagamento", "支払日", "Paid"},
    {"Valor", "金額", "Amount"},
    {"Situação", "状態", "Status"},
    {"Alertas", "アラート", "Alerts"},
    {"Vencidos", "期日超過", "Overdue"},
    {"Vencem em breve", "まもなく期日", "Due soon"},
    {"Margem baixa", "低利益率", "Low margin"},
    {"Vencimento", "期日", "Due date"},
    {"Detalhes", "詳細", "Details"},
    {"Nenhum alerta neste mês.", "今月のアラートはありません。", "No alerts this month."},
    {"Observações do mês", "今月のメモ", "Notes of the month"},
    {"Anote aqui o que o fechamento deste mês precisa lembrar.",
     "今月の締めで覚えておくことをここに書きます。",
     "Note here what this month's closing needs to remember."},
    {"Resultado por departamento", "部門別損益", "Result by department"},
    {"Meta", "目標", "Target"},
    {"Entradas", "入金", "Money in"},
    {"Atingido", "達成率", "Reached"},
    {"Saldo", "差額", "Balance"},
    {"Metas dos departamentos", "部門の目標", "Department targets"},
    {"Meta de entradas do mês por departamento, em ienes.", "部門ごとの今月の入金目標（円）。",
     "Each department's money-in target for the month, in yen."},
    {"Rateio da mão de obra", "人件費の配賦", "Labour allocation"},
    {"Custo fixo", "固定費", "Fixed cost"},
    {"O custo fixo de mão de obra é rateado pelos pesos de cada pessoa.",
     "固定人件費は各人の比重で配賦されます。",
     "The fixed labour cost is shared out by each person's weights."},
    {"Peso", "比重", "Weight"},
    {"Parcela", "割合", "Share"},
    {"Valor rateado", "配賦額", "Allocated amount"},
    {"Pessoas e pesos", "担当者と比重", "People and weights"},
    {"Informe o peso de cada pessoa em cada departamento.",
     "各人の部門ごとの比重を入力してください。", "Enter each person's weight in each department."},
    {"Nome", "氏名", "Name"},
    {"Desde", "開始", "Since"},
    {"Nova pessoa", "担当者を追加", "New person"},
    {"Fluxo de caixa", "資金繰り", "Cash flow"},
    {"O saldo inicial deste mês ainda não foi informado.",
     "今月の期首残高はまだ入力されていません。",
     "This month's opening balance has not been entered yet."},
    {"Saldo inicial", "期首残高", "Opening balance"},
    {"Saldo final", "期末残高", "Closing balance"},
    {"Usar saldo anterior", "前月の残高を使う", "Use the previous balance"},
    {"O saldo inicial vale para o primeiro dia do mês.", "期首残高は月の初日の残高です。",
     "The opening balance is for the first day of the month."},
    {"Classes de custo", "費用区分", "Cost classes"},
    {"Despesas", "経費", "Expenses"},
    {"Item", "項目", "Item"},
    {"rateio por departamento", "部門別の配賦", "split by department"},
    {"Faturas de terceiros lançadas neste mês.", "今月計上した外注先の請求書。",
     "Outsourcing invoices entered this month."},
    {"Anexar PDF", "PDF を添付", "Attach PDF"},
    {"Nenhum documento.", "書類はありません。", "No document."},
    {"Informe o custo total de pessoal do mês.", "今月の人件費の合計を入力してください。",
     "Enter the month's total personnel cost."},
    {"Custo de pessoal", "人件費", "Personnel cost"},
    {"Salário bruto e encargos por pessoa.", "各人の総支給額と社会保険料。",
     "Gross salary and charges per person."},
    {"Os valores ficam visíveis só para quem edita o demonstrativo.",
     "金額はレポートを編集する人にだけ表示されます。",
     "The figures show only to those who edit the report."},
    {"Regra", "ルール", "Rule"},
    {"Bruto", "総支給", "Gross"},
    {"Encargos", "社会保険料", "Charges"},
    {"Rateio do custo de pessoal", "人件費の配賦", "Personnel cost allocation"},
    {"Engenharia", "技術", "Engineering"},
    {"Fabricação", "製造", "Manufacturing"},
    {"Comercial", "営業", "Sales"},
    {"Administrativo", "管理", "Administration"},
    {"Produção", "生産", "Production"},
    {"Todos", "すべて", "All"},
    {"desde abr. 2024", "2024年4月から", "since Apr 2024"},
    {"desde set. 2024", "2024年9月から", "since Sep 2024"},
    {"desde mar. 2025", "2025年3月から", "since Mar 2025"},
    {"Informado por Ana Lima", "入力者: Ana Lima", "Entered by Ana Lima"},
    {"Saldo final do mês anterior", "前月の期末残高", "Previous month's closing balance"},
    {"Saldo final de fevereiro na conta da empresa", "会社口座の2月末残高",
     "February's closing balance in the company account"},
    {"Mão de obra fixa", "固定人件費", "Fixed labour"},
    {"Custo variável", "変動費", "Variable cost"},
    {"Despesas gerais", "一般経費", "Overheads"},
    {"Pessoal", "人件費", "Personnel"},
    {"Materiais", "材料費", "Materials"},
    {"Terceirização", "外注費", "Outsourcing"},
    {"Aluguel e energia", "家賃・光熱費", "Rent and energy"},
    {"Cartão corporativo", "法人カード", "Corporate card"},
    {"Viagens", "出張費", "Travel"},
    {"Energia e água", "光熱費", "Energy and water"},
    {"Aluguel", "家賃", "Rent"},
    {"Pessoal inclui o rateio do custo fixo de mão de obra", "人件費には固定人件費の配賦を含みます",
     "Personnel includes the fixed labour cost's allocation"},
    {"Mensalista · encargos 14,6%", "月給 · 社会保険料 14.6%", "Monthly paid · charges 14.6%"},
    {"Horista · encargos 15,1%", "時給 · 社会保険料 15.1%", "Hourly paid · charges 15.1%"},
    {"Peças automotivas", "自動車部品", "Automotive parts"},
    {"Náutica", "マリン", "Marine"},
    {"Instrumentos musicais", "楽器", "Musical instruments"},
    {"Outros", "その他", "Others"},
    {"Recebido", "入金済み", "Received"},
    {"A receber", "入金待ち", "To receive"},
    {"Atrasado", "遅延", "Late"},
    {"Pago", "支払済み", "Paid"},
    {"A pagar", "支払待ち", "To pay"},
    {"Previsto", "見込み", "Forecast"},
    {"Folha de pagamento", "給与", "Payroll"},
    {"Pedido 2025-0312 · Suporte de motor", "受注 2025-0312 · モーターブラケット",
     "Order 2025-0312 · Motor bracket"},
    {"Pedido 2025-0298 · Eixo usinado", "受注 2025-0298 · 機械加工シャフト",
     "Order 2025-0298 · Machined shaft"},
    {"Pedido 2025-0241 · Carcaça", "受注 2025-0241 · ハウジング", "Order 2025-0241 · Housing"},
    {"Fechamento conferido com o contador.\nParafusos Iwata renegociado para abril.",
     "税理士と締めを確認済み。\nParafusos Iwata は4月に再交渉。",
     "Closing checked with the accountant.\nParafusos Iwata renegotiated for April."},
    {"Transferência", "振込", "Bank transfer"},
    {"Débito automático", "口座振替", "Direct debit"},
    {"Cartão", "カード", "Card"},
    {"Banco Shizuoka · c/c 1023", "静岡銀行 · 当座 1023", "Shizuoka Bank · current 1023"},
    {"Banco Hamamatsu · c/c 2207", "浜松銀行 · 当座 2207", "Hamamatsu Bank · current 2207"},
    {"Viagem a Nagoya", "名古屋出張", "Trip to Nagoya"},
    {"Mês", "月", "Month"},
    {"Recebimentos em atraso entram no fluxo de caixa só quando confirmados.",
     "遅れている入金は確認されてから資金繰りに入ります。",
     "Late receipts enter the cash flow only once confirmed."},
    {"Lançamentos com 🔒 são fixos e se repetem todo mês.",
     "🔒 の付いた明細は固定で毎月繰り返されます。",
     "Entries marked 🔒 are fixed and repeat every month."},
    {"Os valores do cartão corporativo são previstos até o fechamento da fatura.",
     "法人カードの金額は請求が締まるまで見込みです。",
     "Corporate card figures are forecasts until the statement closes."},
    {"Previsão do cartão corporativo", "法人カードの見込み", "Corporate card forecast"},
    {"A previsão manual vale até a fatura ser fechada.", "手動の見込みは請求が締まるまで有効です。",
     "The manual forecast holds until the statement is closed."},
    {"Previsão de frete", "運賃の見込み", "Freight forecast"},
    {"Automático", "自動", "Automatic"},
    {"Manual", "手入力", "Manual"},
    {"Lançamentos do cartão", "カードの明細", "Card entries"},
    {"Fatura fechada: não pode ser alterada.", "請求確定済み: 変更できません。",
     "Statement closed: it cannot be changed."},
    {"A nota fiscal substitui a previsão.", "請求書が見込みに代わります。",
     "The invoice replaces the forecast."},
    {"Editar", "編集", "Edit"},
    {"Limpar previsão manual", "手動の見込みを消す", "Clear manual forecast"},
    {"Limpar", "クリア", "Clear"},
    {"Histórico", "履歴", "History"},
    {"Definir a previsão de %s?", "%s の見込みを設定しますか？", "Set the forecast of %s?"},
    {"Salvar a previsão de frete?", "運賃の見込みを保存しますか？", "Save the freight forecast?"},
    {"Observação", "メモ", "Note"},
    {"Cancelar", "キャンセル", "Cancel"},
    {"Informe um valor inteiro.", "整数で入力してください。", "Enter a whole amount."},
    {"Voltar", "戻る", "Back"},
    {"Lançamentos", "明細", "Entries"},
    {"Cliente", "顧客", "Client"},
    {"Fornecedor", "仕入先", "Supplier"},
    {"Nº da nota", "伝票番号", "Invoice no."},
    {"Tipo de despesa", "経費の種類", "Expense type"},
    {"Banco", "銀行", "Bank"},
    {"Forma", "方法", "Method"},
    {"Limpar filtros", "絞り込みを解除", "Clear filters"},
    {"Aplicar", "適用", "Apply"},
    {"Nenhum lançamento com estes filtros", "この条件の明細はありません",
     "No entries with these filters"},
    {"Aprovações pendentes", "未承認", "Pending approvals"},
    {"Mês não encontrado", "月が見つかりません", "Month not found"},
    {"Mês fechado", "締め済みの月です", "Month closed"},
    {"Valor inválido", "金額が正しくありません", "Invalid amount"},
    {"Ação desconhecida", "不明な操作です", "Unknown action"},
    {"Envie um arquivo PDF", "PDF ファイルを送ってください", "Send a PDF file"},
    {"Salvo", "保存しました", "Saved"},
    {"Previsão salva", "見込みを保存しました", "Forecast saved"},
    {"{1} lançamentos · {2}", "{1} 件 · {2}", "{1} entries · {2}"},
    {"{1} corporativo", "{1} 法人カード", "{1} corporate"},
    {"{1},{2}%", "{1}.{2}%", "{1}.{2}%"},
    {"{1} · {2}", "{1} · {2}", "{1} · {2}"},
};

// The sample data is written as if this month were under way. Comparisons with it pick what is
// still unfinished or special: no opening balance, no target total, the default sales override and
// the card forecast entered by hand. It has to equal the first entry of kMonths, the page's
// fallback month.
const QString kCurrent = QStringLiteral("2025-03");

/// A written month ("2025-03") or date ("2025-03-18 17:42") as the company's calendar shows
/// it; another text stays.
QString shownDate(const QString &written)
{
    // The pattern is anchored at the start, so only text that begins with a written month is
    // moved. A file name such as "fatura_fuji_2025-03.pdf" or an invoice number such as
    // "NF-2025-0311" stays as written. The day is optional: "2025-03" matches with 7 characters,
    // "2025-03-18 17:42" with 10.
    static const QRegularExpression month(QStringLiteral("^2025-0[1-3](-\\d{2})?"));
    const QRegularExpressionMatch match = month.match(written);
    if (!match.hasMatch())
        return written;
    QString shown = kSampleDateNear(match.captured(0), kCurrent);
    // A day of the month under way that has not come yet is today (what was done this month
    // was done by now).
    const QDate today = kSampleCompanyToday();
    // Ten characters mean a full date. A bare month has seven and is left out of this cap, as it
    // cannot be compared with a day.
    if (shown.size() == 10 && QDate::fromString(shown, Qt::ISODate) > today)
        shown = today.toString(Qt::ISODate);
    // The tail behind the match is added back unchanged, so "2025-03-18 17:42" keeps its time
    // whatever date now stands before it.
    return shown + written.mid(match.capturedLength(0));
}

/// "Janeiro de 2027", "2027年1月", "January 2027".
QString monthLabel(const QString &shown, KSampleLang lang)
{
    // A month alone is no date, so its first day is parsed in its place. Text that does not parse
    // this way is handed back as the label instead of failing.
    const QDate first = QDate::fromString(shown + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        return shown;
    if (lang == KSampleLang::Ja)
        return QStringLiteral("%1年%2月").arg(first.year()).arg(first.month());
    if (lang == KSampleLang::En)
        return QLocale(QLocale::English).toString(first, QStringLiteral("MMMM yyyy"));
    QString name =
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(first, QStringLiteral("MMMM"));
    // The locale writes Portuguese month names in lower case ("março"), while the report's labels
    // begin with a capital. The emptiness check keeps name[0] from reaching into an empty string.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + QStringLiteral(" de ") + QString::number(first.year());
}

/// `value` with every written month and date told as the company's calendar shows it, and the
/// month choices named in `lang`.
QJsonValue moved(const QJsonValue &value, KSampleLang lang)
{
    // The recursion ends here for text: each string in the answer is tried as a date, whatever key
    // it stands under. The keys themselves are not changed.
    if (value.isString())
        return shownDate(value.toString());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(moved(item, lang));
        return out;
    }
    if (!value.isObject())
        return value;
    // A working copy is changed while `value` keeps the old texts, as the label test needs both to
    // see whether the month has moved. If it has not, the translated label already fits and is
    // kept. With "2025-03" told as "2027-01", the Portuguese label becomes "Janeiro de 2027".
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = moved(it.value(), lang);
    // A month choice: its label follows its value.
    if (object.size() == 2 && object.value("value").isString() && object.contains("label") &&
        object.value("value").toString().size() == 7 &&
        object.value("value").toString() != value.toObject().value("value").toString())
        object.insert("label", monthLabel(object.value("value").toString(), lang));
    return object;
}

/// Answers `json` with its texts in the asked language and its months the company's.
void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QByteArray &json)
{
    const KSampleLang lang = kSampleLangOf(exchange->request());
    // The texts are translated first, while they still read as they do in kPhrases, and the dates
    // are moved afterwards. `json` has to hold a JSON object: an array, or text that does not
    // parse, becomes an empty object here.
    const QJsonObject asked =
        moved(kSampleInLanguage(QJsonDocument::fromJson(json).object(), lang, kPhrases), lang)
            .toObject();
    kSampleJson(exchange, status, QJsonDocument(asked).toJson(QJsonDocument::Compact));
}
// Prefix of the saved report data in the server's state; the written month follows, as in
// "monthly_report.2025-03". The list page's forecasts use a prefix of their own, so a save on one
// page does not overwrite the other's.
const QString kStateKey = QStringLiteral("monthly_report.");

// The figures a month starts from, in yen. Sales and outgoings can be replaced by an override in
// reportPage; the previous month's figures serve the comparisons on the cards.
struct Month {
    // The written month, YYYY-MM. It has to stay within January to March 2025, the range shownDate
    // recognises, or the client would get it unmoved.
    const char *value;
    const char *label;
    // A confirmed month refuses the actions outside the short list in answerAction, counts the
    // pending top items as settled and shows the list's amounts at 94 percent.
    bool confirmed;
    qint64 sales;
    qint64 out;
    qint64 prevSales;
    qint64 prevOut;
    // Cash at the start of the month. The cash card and the cash flow add the sales and take off
    // the outgoings to reach the closing balance.
    qint64 cashOpen;
};
// The rows are chained by hand: a month's previous figures repeat the sales and outgoings of the
// row below, and its opening cash is that row's closing balance. For February 18,900,000 +
// 10,480,000 - 9,620,000 gives 19,760,000, March's opening cash. When one figure changes, its
// counterparts have to follow. The first row has to stay the current month, because currentMonth
// takes it by position.
const Month kMonths[] = {
    {"2025-03", "Março de 2025", false, 11'920'000, 9'350'000, 10'480'000, 9'620'000, 19'760'000},
    {"2025-02", "Fevereiro de 2025", true, 10'480'000, 9'620'000, 10'910'000, 9'120'000,
     18'900'000},
    {"2025-01", "Janeiro de 2025", false, 10'910'000, 9'120'000, 12'340'000, 9'880'000, 17'110'000},
};

/// The written month of a month the page showed ("2027-01" for the written "2025-03").
const Month *findMonth(const QString &shown)
{
    // The client knows the shown months, so what it sends is turned back into the written one
    // before the search.
    const QString value = kSampleMonthWritten(shown, kCurrent);
    for (const Month &m : kMonths) {
        if (value == QLatin1String(m.value))
            return &m;
    }
    // The caller decides what an unknown month means: the two pages fall back to the current
    // month, while the saves and the PDFs answer 404.
    return nullptr;
}

const Month &currentMonth()
{
    return kMonths[0];
}

// Writes an amount with commas between the thousands in all three languages and the sign before
// the currency mark: -1250000 gives "-¥1,250,000". The digits come from the absolute value, since
// formatting the negative number itself would put the minus behind the ¥.
QString yen(qint64 amount)
{
    const QString digits = QLocale(QLocale::English).toString(std::abs(amount));
    return (amount < 0 ? QStringLiteral("-¥") : QStringLiteral("¥")) + digits;
}

// Texts under the keys the client looks up, written in Portuguese; reply puts them into the
// reader's language through kPhrases. A new label needs a row there with exactly the same spelling
// to appear in Japanese or English.
QJsonObject labels()
{
    return {
        {"page_title", "Demonstrativo mensal"},
        {"status_confirmed", "Mês confirmado"},
        {"status_draft", "Em aberto"},
        {"confirm_note", "Um mês confirmado não aceita mais ajustes."},
        {"last_update", "Última atualização"},
        {"updated_by", "Por"},
        {"vs_prev", "vs. mês anterior"},
        {"pdf_lang", "Idioma do PDF"},
        {"download_pdf", "Baixar PDF"},
        {"labor_pdf_button", "Custo de mão de obra (PDF)"},
        {"override_title", "Ajuste manual de vendas e saídas"},
        {"override_active", "Ajuste em vigor"},
        {"override_prev_active", "Ajuste do mês anterior em vigor"},
        {"override_hint", "Os valores informados substituem as vendas e as saídas calculadas "
                          "deste mês. Deixe os dois em branco para voltar ao cálculo."},
        {"override_source", "Fonte"},
        {"override_source_ph", "Ex.: planilha do contador"},
        {"card_sales", "Vendas"},
        {"card_out", "Saídas"},
        {"card_profit", "Resultado"},
        {"card_margin", "Margem"},
        {"save_plain", "Salvar"},
        {"save", "Salvar"},
        {"see_all", "Ver tudo"},
        {"total", "Total"},
        {"empty", "Sem lançamentos"},
        {"block_in", "Entradas do mês"},
        {"block_out", "Saídas do mês"},
        {"donut_in", "Entradas por área"},
        {"donut_out", "Saídas por tipo"},
        {"in_list_title", "Maiores clientes"},
        {"out_list_title", "Maiores fornecedores"},
        {"col_partner", "Parceiro"},
        {"col_dept", "Departamento"},
        {"col_in_date", "Recebimento"},
        {"col_out_date", "Pagamento"},
        {"col_amount", "Valor"},
        {"col_status", "Situação"},
        {"block_alerts", "Alertas"},
        {"alert_overdue", "Vencidos"},
        {"alert_due_soon", "Vencem em breve"},
        {"alert_low_margin", "Margem baixa"},
        {"alert_deadline", "Vencimento"},
        {"alert_detail", "Detalhes"},
        {"alert_none", "Nenhum alerta neste mês."},
        {"block_notes", "Observações do mês"},
        {"notes_ph", "Anote aqui o que o fechamento deste mês precisa lembrar."},
        {"block_dept", "Resultado por departamento"},
        {"col_dept_name", "Departamento"},
        {"col_target", "Meta"},
        {"col_in_plan", "Entradas"},
        {"col_achievement", "Atingido"},
        {"col_out_plan", "Saídas"},
        {"col_balance", "Saldo"},
        {"col_margin", "Margem"},
        {"target_edit_title", "Metas dos departamentos"},
        {"target_hint", "Meta de entradas do mês por departamento, em ienes."},
        {"labor_alloc_title", "Rateio da mão de obra"},
        {"financial_cost_class_labor_fixed", "Custo fixo"},
        {"labor_alloc_hint", "O custo fixo de mão de obra é rateado pelos pesos de cada pessoa."},
        {"labor_alloc_col_weight", "Peso"},
        {"labor_alloc_col_rate", "Parcela"},
        {"labor_alloc_col_amount", "Valor rateado"},
        {"labor_alloc_edit_title", "Pessoas e pesos"},
        {"labor_alloc_edit_hint", "Informe o peso de cada pessoa em cada departamento."},
        {"personnel_col_name", "Nome"},
        {"labor_alloc_col_since", "Desde"},
        {"labor_alloc_new_member", "Nova pessoa"},
        {"block_cashflow", "Fluxo de caixa"},
        {"opening_unset_warn", "O saldo inicial deste mês ainda não foi informado."},
        {"opening", "Saldo inicial"},
        {"card_in", "Entradas"},
        {"closing", "Saldo final"},
        {"carryover_use", "Usar saldo anterior"},
        {"opening_hint", "O saldo inicial vale para o primeiro dia do mês."},
        {"block_cost_class", "Classes de custo"},
        {"block_expenses", "Despesas"},
        {"col_item", "Item"},
        {"col_ratio", "Parcela"},
        {"dept_split_label", "rateio por departamento"},
        {"outsourcing_auto_hint", "Faturas de terceiros lançadas neste mês."},
        {"doc_upload_btn", "Anexar PDF"},
        {"doc_none", "Nenhum documento."},
        {"personnel_hint", "Informe o custo total de pessoal do mês."},
        {"personnel_amount_label", "Custo de pessoal"},
        {"personnel_alloc_hint", "Salário bruto e encargos por pessoa."},
        {"personnel_safety_hint", "Os valores ficam visíveis só para quem edita o demonstrativo."},
        {"personnel_col_rule", "Regra"},
        {"personnel_col_gross", "Bruto"},
        {"personnel_col_social", "Encargos"},
        {"personnel_alloc_title", "Rateio do custo de pessoal"},
    };
}

// ---- the month's corrections

struct Dept {
    // Also the key of the saved targets and of the weights in the labour allocation, so renaming
    // one here cuts it off from what was saved.
    const char *key;
    const char *label;
    const char *color;
    const char *icon;
    // Part of the month's sales that falls to this department. The four values add up to 1, so the
    // rows together match the total line apart from rounding.
    double inShare;
    // Part of the outgoings, again adding up to 1. The expenses block uses it a second time to
    // split the personnel cost.
    double outShare;
    double reached; // income against its target, in percent; 0: no target
};
// The order matters: laborAlloc takes the first three entries by position, so the administration
// has to stay last.
const Dept kDepts4[] = {
    {"eng", "Engenharia", "#2563EB", "fa-solid fa-gears", 0.28, 0.24, 99.9},
    {"fab", "Fabricação", "#059669", "fa-solid fa-industry", 0.46, 0.41, 100.0},
    {"com", "Comercial", "0EA5E9", "fa-solid fa-handshake", 0.24, 0.19, 104.2},
    {"adm", "Administrativo", "#CC8B5CF6", "fa-solid fa-building", 0.02, 0.16, 0},
};

// Takes a value already in percent, not a fraction, and writes it with one decimal and a decimal
// comma: 35.775 gives "35,8%".
QString percent(double value)
{
    return QLocale(QLocale::Portuguese).toString(value, 'f', 1) + QStringLiteral("%");
}

// The month in the arguments is the written one. reply moves it along with the rest of the answer,
// and findMonth turns it back when the client follows the link.
QJsonObject listLink(const QString &month, const char *side, const char *dept)
{
    return {{"route", "monthly_report_list"},
            {"args", QJsonObject{{"month", month}, {"side", side}, {"dept", dept}}}};
}

// Splits the month's sales and outgoings over the departments by fixed shares and sets them
// against the targets. Both figures arrive after any override, so a corrected month changes the
// rows and the targets derived from them too.
QJsonObject deptSummary(const Month &m, qint64 sales, qint64 out, const QJsonObject &stored)
{
    const QString month = QLatin1String(m.value);
    const QJsonObject savedTargets = stored.value("dept_target").toObject();
    QJsonArray rows;
    qint64 targetSum = 0;
    for (const Dept &d : kDepts4) {
        // Rounded to whole thousands. With March's 12,480,000 of sales and 9,350,000 of outgoings,
        // engineering gets 3,494,400, shown as 3,494,000, against 2,244,000 spent; that leaves
        // 1,250,000 and a margin of 35,8%.
        const qint64 in = qRound64(double(sales) * d.inShare / 1000.0) * 1000;
        const qint64 spent = qRound64(double(out) * d.outShare / 1000.0) * 1000;
        const qint64 balance = in - spent;
        QJsonObject row{{"key", d.key},
                        {"label", d.label},
                        {"color", d.color},
                        {"icon", d.icon},
                        {"in_label", yen(in)},
                        {"in_link", listLink(month, "in", d.key)},
                        {"out_label", yen(spent)},
                        {"out_link", listLink(month, "out", d.key)},
                        {"balance", balance},
                        {"balance_label", yen(balance)},
                        {"margin_label",
                         in ? percent(double(balance) * 100.0 / double(in)) : QStringLiteral("—")}};
        // A saved target comes first, then one worked back from the percentage in kDepts4. Zero
        // means there is none, and the row then goes out without any target fields, as the
        // administration's does until one is saved.
        qint64 target = 0;
        if (savedTargets.contains(QLatin1String(d.key))) {
            // Keeps the digits only, so "3,500,000" and "¥3500000" both read as 3500000. An
            // emptied field becomes 0 and leaves the department without a target, even where
            // kDepts4 has a percentage.
            target = savedTargets.value(QLatin1String(d.key))
                         .toString()
                         .remove(QRegularExpression(QStringLiteral("[^0-9]")))
                         .toLongLong();
        } else if (d.reached > 0) {
            // For engineering, 3,494,000 at 99.9 percent gives 3,497,497. The number sent carries
            // the extra half yen, while the label, the percentage and the sum use the whole
            // amount.
            target = qRound64(double(in) * 100.0 / d.reached);
            // A target as the books keep it: yen and a half.
            row.insert("target", double(target) + 0.5);
        }
        if (target > 0) {
            // A derived target was put in above as a number with a fraction; a saved one goes out
            // here as a string of digits. The client has to read both forms.
            if (!row.contains("target"))
                row.insert("target", QString::number(target));
            row.insert("target_label", yen(target));
            // Rounded down to one decimal and not to the nearest, so 99.96 percent shows as 99.9
            // and a department just below its target does not read as 100.
            const double reached = std::floor(double(in) * 1000.0 / double(target)) / 10.0;
            row.insert("achievement", reached);
            row.insert("achievement_label", percent(reached));
            targetSum += target;
        }
        rows.append(row);
    }
    // The total line is taken from the month's figures, not from adding up the rows, so it agrees
    // with the cards even when the rounded rows differ a little.
    QJsonObject total{{"in_label", yen(sales)},
                      {"out_label", yen(out)},
                      {"balance", sales - out},
                      {"balance_label", yen(sales - out)},
                      {"margin_label", percent(double(sales - out) * 100.0 / double(sales))}};
    // March's targets wait to be confirmed; the other months have theirs.
    if (month != kCurrent || !savedTargets.isEmpty()) {
        // Saving one department's target for March is enough to bring the total. The sum then also
        // holds the derived targets of the departments that the saved object does not name.
        total.insert("target", QString::number(targetSum));
        total.insert("target_label", yen(targetSum));
        total.insert("achievement_label", percent(double(sales) * 100.0 / double(targetSum)));
    }
    return {{"has_targets", true}, {"rows", rows}, {"total", total}};
}

// A person in the allocation before anything is saved, with one weight per department as text. An
// empty weight means the person does not count for that department.
struct Member {
    const char *key;
    const char *name;
    const char *since;
    const char *eng;
    const char *fab;
    const char *com;
};
const Member kMembers[] = {
    {"m1", "Kenji Sato", "desde abr. 2024", "60", "40", ""},
    {"m2", "Luciana Ito", "desde set. 2024", "", "70", "30"},
};
// The amount shared out, in yen. It is the same for each month and an override does not change it.
constexpr qint64 kLaborFixed = 2'400'000;

// Shares kLaborFixed out by weight. It first settles the list of people, then adds up their
// weights per department, and last turns each department's part of the sum into an amount. With
// kMembers the weights are 60, 110 and 30 out of 200, so the departments take 30, 55 and 15
// percent: 720,000, 1,320,000 and 360,000 yen.
QJsonObject laborAlloc(const QJsonObject &stored)
{
    QJsonArray members;
    // The test is on the key, not on the content: a saved empty list is taken as it is and does
    // not bring kMembers back.
    if (stored.contains("save_labor_alloc")) {
        int next = 1;
        for (const QJsonValue &value :
             stored.value("save_labor_alloc").toObject().value("labor_alloc").toArray()) {
            QJsonObject member = value.toObject();
            // A person whose name is blank is skipped, so clearing the name takes the entry off
            // the page.
            if (member.value("name").toString().trimmed().isEmpty())
                continue;
            // A person saved without a key gets n1, n2 and so on in list order each time the page
            // is built. The key goes out with the answer but is not written to the saved data.
            if (member.value("key").toString().isEmpty())
                member.insert("key", QStringLiteral("n%1").arg(next++));
            members.append(member);
        }
    } else {
        for (const Member &m : kMembers) {
            QJsonObject w;
            for (const auto &[key, weight] :
                 {std::pair{"eng", m.eng}, std::pair{"fab", m.fab}, std::pair{"com", m.com}})
                if (*weight)
                    w.insert(key, weight);
            members.append(
                QJsonObject{{"key", m.key}, {"name", m.name}, {"w", w}, {"since_label", m.since}});
        }
    }
    QMap<QString, double> weights;
    double sum = 0;
    for (int i = 0; i < members.size(); ++i) {
        QJsonObject member = members[i].toObject();
        double own = 0;
        const QJsonObject w = member.value("w").toObject();
        for (auto it = w.begin(); it != w.end(); ++it) {
            // Weights travel as text, and one that does not read as a number counts as 0.
            const double weight = it.value().toString().toDouble();
            weights[it.key()] += weight;
            own += weight;
        }
        sum += own;
        member.insert("sum_label", QString::number(own));
        if (!member.contains("since_label"))
            member.insert("since_label", "desde mar. 2025");
        // toObject gave a copy, so the person with the new labels has to be written back into the
        // array.
        members[i] = member;
    }
    QJsonArray depts;
    // Just the first three departments; the administration takes no part in this allocation.
    for (int i = 0; i < 3; ++i) {
        const Dept &d = kDepts4[i];
        const double weight = weights.value(QLatin1String(d.key));
        // With no weights at all the rate is 0 instead of a division by zero, and the sum labels
        // below turn to 0 as well.
        const double rate = sum > 0 ? weight / sum : 0;
        depts.append(QJsonObject{{"key", d.key},
                                 {"label", d.label},
                                 {"color", d.color},
                                 {"icon", d.icon},
                                 {"weight_label", QString::number(weight)},
                                 {"rate_label", percent(rate * 100)},
                                 {"amount_label", yen(qRound64(double(kLaborFixed) * rate))}});
    }
    return {{"active", false},
            {"depts", depts},
            {"members", members},
            {"total_label", yen(kLaborFixed)},
            {"weight_sum_label", QString::number(sum)},
            {"rate_sum_label", sum > 0 ? QStringLiteral("100,0%") : QStringLiteral("0,0%")},
            {"amount_sum_label", yen(sum > 0 ? kLaborFixed : 0)}};
}

// Closing balance = opening balance + sales - outgoings, with both figures after any override. The
// opening balance is the saved one or else the one in kMonths. For January 17,110,000 + 10,910,000
// - 9,120,000 gives 18,900,000.
QJsonObject cashflow(const Month &m, qint64 sales, qint64 out, const QJsonObject &stored)
{
    const QString month = QLatin1String(m.value);
    const QJsonObject opening = stored.value("save_opening").toObject();
    // For the current month `start` still takes its figure from kMonths, but until something is
    // saved the labels show a dash and the input stays blank, so the figure does not reach the
    // client through this block.
    const bool entered = !opening.isEmpty() || month != kCurrent;
    // The minus sign is kept with the digits, unlike for targets and overrides, as an opening
    // balance can lie below zero.
    const qint64 start = !opening.isEmpty()
                             ? opening.value("opening_balance")
                                   .toString()
                                   .remove(QRegularExpression(QStringLiteral("[^0-9-]")))
                                   .toLongLong()
                             : m.cashOpen;
    const QString date = !opening.isEmpty() ? opening.value("opening_balance_date").toString()
                         : entered          ? month + QStringLiteral("-01")
                                            : QString();
    QJsonObject block{{"opening_set", entered},
                      {"opening_date", date},
                      {"source_line", !opening.isEmpty() ? QStringLiteral("Informado por Ana Lima")
                                      : entered ? QStringLiteral("Saldo final do mês anterior")
                                                : QString()},
                      {"opening_label", entered ? yen(start) : QStringLiteral("—")},
                      {"in_label", yen(sales)},
                      {"out_label", yen(out)},
                      {"closing_label", entered ? yen(start + sales - out) : QStringLiteral("—")},
                      {"opening_input", entered ? QString::number(start) : QString()}};
    // An offer the client can copy into the empty field. It is not added to the balance here, and
    // it disappears once an opening balance is saved.
    if (!entered)
        block.insert("carryover",
                     QJsonObject{{"value", "350000"},
                                 {"hint", "Saldo final de fevereiro na conta da empresa"}});
    return block;
}

// Splits the outgoings into three classes whose shares add up to 1. For 9,350,000 they come to
// 4,114,000, 3,646,500 and 1,589,500 yen.
QJsonObject costClass(qint64 out)
{
    const struct {
        const char *label;
        double share;
    } classes[] = {{"Mão de obra fixa", 0.44}, {"Custo variável", 0.39}, {"Despesas gerais", 0.17}};
    QJsonArray rows;
    for (const auto &c : classes)
        rows.append(QJsonObject{{"label", c.label},
                                {"amount_label", yen(qRound64(double(out) * c.share))},
                                {"pct", c.share * 100},
                                {"pct_label", percent(c.share * 100)}});
    return {{"total_label", yen(out)}, {"rows", rows}};
}

// Splits the outgoings by expense type with fixed shares that add up to 1. Unlike the department
// rows, the amounts are rounded to the yen. A share of 0 still gives a row, with ¥0 and no change.
QJsonObject expenses(const Month &m, qint64 out)
{
    const QString month = QLatin1String(m.value);
    const struct {
        const char *label;
        const char *cat;
        double share;
        // Change in percent, kept as text so that the label shows it just as written, "0.02"
        // included, while the value goes out as a number. Empty means there is nothing to compare
        // and gives an empty delta object.
        const char *delta;
    } items[] = {{"Pessoal", "personnel", 0.44, "2.1"},
                 {"Materiais", "materials", 0.31, "-4.6"},
                 {"Terceirização", "outsourcing", 0.14, "0.02"},
                 {"Aluguel e energia", "utilities", 0.08, "1.2"},
                 {"Cartão corporativo", "card", 0.03, "-12.5"},
                 {"Viagens", "travel", 0.0, ""}};
    QJsonArray rows;
    for (const auto &item : items) {
        const qint64 amount = qRound64(double(out) * item.share);
        QJsonObject row{
            {"label", item.label},
            {"link",
             QJsonObject{
                 {"route", "monthly_report_list"},
                 {"args", QJsonObject{{"month", month}, {"side", "out"}, {"cat", item.cat}}}}},
            {"amount", amount},
            {"amount_label", yen(amount)},
            {"pct", item.share * 100},
            {"pct_label", percent(item.share * 100)},
            {"delta", *item.delta
                          ? QJsonObject{{"value", QString::fromLatin1(item.delta).toDouble()},
                                        {"label", QString::fromLatin1(item.delta) + "%"}}
                          : QJsonObject{}}};
        // Only personnel carries an array of departments; the other rows send an empty string
        // under the same key, so a client has to check the type. Of 4,114,000 yen of personnel
        // cost, engineering's 0.24 is 987,360.
        if (QLatin1String(item.cat) == u"personnel") {
            QJsonArray split;
            for (const Dept &d : kDepts4)
                split.append(
                    QJsonObject{{"label", d.label},
                                {"amount_label", yen(qRound64(double(amount) * d.outShare))}});
            row.insert("dept_split", split);
        } else {
            row.insert("dept_split", "");
        }
        rows.append(row);
    }
    QJsonObject block{
        {"total_label", yen(out)},
        {"rows", rows},
        {"link", QJsonObject{{"route", "monthly_report_list"},
                             {"args", QJsonObject{{"month", month}, {"side", "out"}}}}}};
    if (month == kCurrent)
        block.insert("split_label", "Pessoal inclui o rateio do custo fixo de mão de obra");
    return block;
}

// Each month has two fixed invoices and one fixed payroll document, and what was uploaded follows
// behind them. The month in the file names stays the written one, because shownDate moves only
// text that begins with a month.
QJsonObject expenseDocs(const Month &m, const QJsonObject &stored)
{
    const QString month = QLatin1String(m.value);
    QJsonArray outsourcing{
        QJsonObject{
            {"id", 17}, {"name", "fatura_nakamura_" + month + ".pdf"}, {"date", month + "-10"}},
        QJsonObject{
            {"id", 18}, {"name", "fatura_fuji_" + month + ".pdf"}, {"date", month + "-26"}}};
    QJsonArray personnel{
        QJsonObject{{"id", 21}, {"name", "folha_" + month + ".pdf"}, {"date", month + "-07"}}};
    // Uploads are stored without a number. They are counted from 100 in the order they were saved,
    // clear of the fixed 17, 18 and 21, so a document keeps its number only while new ones are
    // added at the end.
    int id = 100;
    for (const QJsonValue &value : stored.value("expense_docs").toArray()) {
        const QJsonObject doc = value.toObject();
        const QJsonObject entry{
            {"id", id++}, {"name", doc.value("name")}, {"date", doc.value("date")}};
        // One category code leads to personnel; whatever else was sent, an empty code included, is
        // listed under outsourcing.
        if (doc.value("category_code").toString() == u"payable_mr_personnel")
            personnel.append(entry);
        else
            outsourcing.append(entry);
    }
    return {{"outsourcing_label", "Terceirização"},
            {"outsourcing", outsourcing},
            {"personnel_label", "Pessoal"},
            {"personnel", personnel}};
}

// Lays the saved gross pay and charges over the built-in roster, person by person and field by
// field: what was not saved keeps its default, and codes outside the roster are ignored.
// Unchanged, the three people cost 355,000, 326,600 and 227,900, together 909,500 yen.
QJsonObject personnelRoster(const QJsonObject &stored)
{
    const QJsonObject saved = stored.value("save_personnel_breakdown").toObject();
    const QJsonObject people = saved.value("personnel").toObject();
    const struct {
        const char *code;
        const char *name;
        const char *rule;
        const char *gross;
        const char *social;
        const char *dept;
    } roster[] = {
        {"A01", "Kenji Sato", "Mensalista · encargos 14,6%", "310000", "45000", "Engenharia"},
        {"A02", "Luciana Ito", "Mensalista · encargos 14,6%", "285000", "41600", "Fabricação"},
        {"B07", "Rafael Nakamura", "Horista · encargos 15,1%", "198000", "29900", "Fabricação"}};
    QJsonArray list;
    QJsonArray alloc;
    qint64 total = 0;
    for (const auto &r : roster) {
        const QJsonObject own = people.value(QLatin1String(r.code)).toObject();
        // The default is also used when the saved value is not a string, so the client has to send
        // amounts as text: "310000", not 310000.
        const QString gross = own.value("gross").toString(QLatin1String(r.gross));
        const QString social = own.value("social").toString(QLatin1String(r.social));
        list.append(QJsonObject{{"code", r.code},
                                {"name", r.name},
                                {"rule", r.rule},
                                {"gross", gross},
                                {"social", social}});
        const qint64 cost = gross.toLongLong() + social.toLongLong();
        alloc.append(QJsonObject{{"label", QStringLiteral("%1 · %2").arg(r.dept, r.name)},
                                 {"amount_label", yen(cost)}});
        total += cost;
    }
    return {
        {"roster", list}, {"alloc", alloc}, {"alloc_total_label", yen(total)}, {"version", "v7"}};
}

/// One slice of a side panel's donut and the lines it stands for.
struct Slice {
    const char *label;
    const char *color;
    double share; // of the block's total
    const char *scope;
};
const Slice kInSlices[] = {
    {"Peças automotivas", "#2563EB", 0.46, "auto"},
    {"Náutica", "#0EA5E9", 0.18, "marine"},
    {"Instrumentos musicais", "#8B5CF6", 0.24, "music"},
    {"Outros", "#94A3B8", 0.12, "other"},
};
// Colours as the books send them: with and without "#", one with its own alpha.
const Slice kOutSlices[] = {
    {"Materiais", "#F97316", 0.31, "materials"},
    {"Pessoal", "DC2626", 0.44, "personnel"},
    {"Terceirização", "#0D9488", 0.14, "outsourcing"},
    {"Aluguel e energia", "#CC7C3AED", 0.08, "utilities"},
    {"Cartão corporativo", "#64748B", 0.03, "card"},
};

// One row of the largest clients or suppliers. The code does not sort them: the tables list them
// from the largest share down, and that is the order shown.
struct Item {
    const char *name;
    const char *dept;
    int day;
    // Part of the block's total. The six shares together stay below 1 on both sides, so the rows
    // do not add up to the total line.
    double share;
    int status; // 0 settled, 1 pending, 2 late
};
const Item kInTop[] = {
    {"Suzuki Autopeças", "Comercial", 5, 0.32, 0},   {"Yamaha Marine", "Comercial", 8, 0.18, 0},
    {"Roland Hamamatsu", "Engenharia", 19, 0.12, 1}, {"Honda Lock", "Engenharia", 12, 0.11, 1},
    {"Enshu Máquinas", "Produção", 25, 0.09, 2},     {"Kawai Pianos", "Produção", 15, 0.08, 0},
};
const Item kOutTop[] = {
    {"Folha de pagamento", "Todos", 7, 0.44, 0},
    {"Aço Brasil Comércio", "Produção", 3, 0.14, 0},
    {"Imobiliária Hamamatsu", "Administrativo", 5, 0.07, 0},
    {"Nakamura Usinagem", "Produção", 10, 0.06, 1},
    {"Tokai Denki", "Produção", 4, 0.04, 0},
    {"Manutenção Fuji", "Produção", 26, 0.03, 2},
};

// Builds either side panel. `in` picks the tables, the status words and the side in the links,
// while `total` is the figure after any override, so slices and rows follow a corrected month.
QJsonObject sideBlock(const Month &m, bool in, qint64 total)
{
    const QString month = QLatin1String(m.value);
    const QString side = in ? QStringLiteral("in") : QStringLiteral("out");
    QJsonArray slices;
    // Takes a begin and an end pointer because the two tables differ in length. Amounts are
    // rounded to thousands: 0.46 of 12,480,000 is 5,740,800 and goes out as 5,741,000.
    const auto addSlices = [&](const Slice *begin, const Slice *end) {
        for (const Slice *s = begin; s != end; ++s) {
            const qint64 amount = qRound64(double(total) * s->share / 1000.0) * 1000;
            slices.append(
                QJsonObject{{"label", s->label},
                            {"color", s->color},
                            {"value", amount},
                            {"value_label", yen(amount)},
                            {"pct_label", QString::asprintf("%.0f%%", s->share * 100)},
                            {"link", QJsonObject{{"route", "monthly_report_list"},
                                                 {"args", QJsonObject{{"month", month},
                                                                      {"side", side},
                                                                      {"scope", s->scope}}}}}});
        }
    };
    if (in)
        addSlices(std::begin(kInSlices), std::end(kInSlices));
    else
        addSlices(std::begin(kOutSlices), std::end(kOutSlices));
    // These three arrays are read with the same number, so their order has to match Item::status:
    // settled, pending, late.
    const char *const inStatus[] = {"Recebido", "A receber", "Atrasado"};
    const char *const outStatus[] = {"Pago", "A pagar", "Atrasado"};
    const char *const tones[] = {"success", "warning", "danger"};
    QJsonArray top;
    // Amounts are rounded to hundreds here. The day is padded to two digits, since shownDate would
    // take "2025-03-5" for a bare month and leave the day out of the date it moves.
    const auto addTop = [&](const Item *begin, const Item *end) {
        for (const Item *i = begin; i != end; ++i) {
            // A closed month has settled everything but what is late.
            const int status = m.confirmed && i->status == 1 ? 0 : i->status;
            top.append(QJsonObject{
                {"name", i->name},
                {"dept", i->dept},
                {"date", QStringLiteral("%1-%2").arg(month).arg(i->day, 2, 10, QLatin1Char('0'))},
                {"amount_label", yen(qRound64(double(total) * i->share / 100.0) * 100)},
                {"status_label", in ? inStatus[status] : outStatus[status]},
                {"status_tone", tones[status]}});
        }
    };
    if (in)
        addTop(std::begin(kInTop), std::end(kInTop));
    else
        addTop(std::begin(kOutTop), std::end(kOutTop));
    return {{"slices", slices},
            {"top", top},
            {"total_label", yen(total)},
            {"link", QJsonObject{{"route", "monthly_report_list"},
                                 {"args", QJsonObject{{"month", month}, {"side", side}}}}}};
}

// January has no alerts, the confirmed month one overdue entry and one low margin, and the current
// month the full lists. Dates are put together from the month and a day without a check, so the
// list with day 31 may go out only for a month that long.
QJsonObject alertsOf(const Month &m)
{
    const QString month = QLatin1String(m.value);
    if (month == u"2025-01")
        return {
            {"overdue", QJsonArray{}}, {"due_soon", QJsonArray{}}, {"low_margin", QJsonArray{}}};
    const auto entry = [&](const char *name, const char *dept, qint64 amount, int day) {
        return QJsonObject{
            {"name", name},
            {"dept", dept},
            {"amount_label", yen(amount)},
            {"date", QStringLiteral("%1-%2").arg(month).arg(day, 2, 10, QLatin1Char('0'))}};
    };
    // A low-margin entry links to its sales order by number. The margin is ready-made text with a
    // decimal comma, not worked out from the order.
    const auto job = [&](const char *label, const char *margin, int id) {
        return QJsonObject{{"label", label},
                           {"margin_label", margin},
                           {"link", QJsonObject{{"route", "sales_order"}, {"id", id}}}};
    };
    QJsonArray overdue{entry("Enshu Máquinas", "Produção", 1'760'000, 10),
                       entry("Manutenção Fuji", "Produção", 321'000, 12)};
    QJsonArray dueSoon{entry("Roland Hamamatsu", "Engenharia", 1'420'000, 28),
                       entry("Nakamura Usinagem", "Produção", 540'000, 29),
                       entry("Transportes Kobayashi", "Comercial", 96'000, 31)};
    QJsonArray low{job("Pedido 2025-0312 · Suporte de motor", "4,8%", 312),
                   job("Pedido 2025-0298 · Eixo usinado", "6,1%", 298)};
    if (m.confirmed)
        return {{"overdue", QJsonArray{entry("Parafusos Iwata", "Produção", 131'200, 14)}},
                {"due_soon", QJsonArray{}},
                {"low_margin", QJsonArray{job("Pedido 2025-0241 · Carcaça", "5,2%", 241)}}};
    return {{"overdue", overdue}, {"due_soon", dueSoon}, {"low_margin", low}};
}

// Draws one A4 page in memory and returns its bytes. The figures come straight from kMonths. The
// answer does not pass through reply, so the texts stay Portuguese with the month as written;
// `lang` is only printed on a line, as "ja" when it is empty.
QByteArray reportPdf(const Month &m, bool labor, const QString &lang)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and the painter live in this inner block because the end of the PDF is
        // written when painting ends. On leaving it the painter goes first, then the writer, and
        // only then is the buffer read; reading it inside the block would give an incomplete file.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        const QString title =
            labor ? QStringLiteral("Custo de mão de obra") : QStringLiteral("Demonstrativo mensal");
        writer.setTitle(title);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Sans"), 16));
        // Positions are in the writer's own units, 1200 to the inch by default, so 400 is a third
        // of an inch and the line step of 320 a little over a quarter.
        int y = 500;
        painter.drawText(400, y, title + QStringLiteral(" · ") + QLatin1String(m.label));
        painter.setFont(QFont(QStringLiteral("Sans"), 10));
        const QStringList lines = {
            QStringLiteral("Vendas: %1").arg(yen(m.sales)),
            QStringLiteral("Saídas: %1").arg(yen(m.out)),
            QStringLiteral("Resultado: %1").arg(yen(m.sales - m.out)),
            QStringLiteral("Idioma: %1").arg(lang.isEmpty() ? QStringLiteral("ja") : lang)};
        for (const QString &line : lines) {
            y += 320;
            painter.drawText(400, y, line);
        }
    }
    return buffer.data();
}

/// What was saved for a month.
QJsonObject saved(KSampleServer &server, const QString &month)
{
    // A month with nothing saved gives an empty object, and the functions that read it then fall
    // back to their defaults.
    return server.state().value(kStateKey + month).toJsonObject();
}

// Merges by top-level key: those in `changes` replace the stored ones whole, the rest stays.
// Nested objects and lists are not merged, so a caller that adds to one, like the document upload,
// has to pass its full new content.
void save(KSampleServer &server, const QString &month, const QJsonObject &changes)
{
    QJsonObject stored = saved(server, month);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        stored.insert(it.key(), it.value());
    server.state().insert(kStateKey + month, stored);
}

// Stands in until an override is saved for the month. Only the current month starts with one in
// force, which is why its sales card shows 12,480,000 and not the 11,920,000 in kMonths. A saved
// override replaces this even when it was cleared, so the default does not return.
QJsonObject defaultOverride(const Month &m)
{
    if (QLatin1String(m.value) != kCurrent)
        return {{"current", false}, {"prev", false}, {"sales", ""}, {"out", ""},
                {"source", ""},     {"at", ""},      {"by", ""}};
    return {{"current", true},
            {"prev", false},
            {"sales", "12480000"},
            {"out", "9350000"},
            {"source", "Planilha do contador"},
            {"at", "2025-03-10"},
            {"by", "Ana Lima"}};
}

// A key-figure card with its change against the previous month. Sales of 12,480,000 after
// 10,480,000 give the value "19.1" and the label "+19.1%". `lowerIsBetter` tells the client that a
// fall is welcome, as with the outgoings.
QJsonObject card(const char *key, const char *label, const char *tone, qint64 value, qint64 prev,
                 bool lowerIsBetter = false)
{
    // A previous value of 0 allows no percentage and counts as no change, which avoids a division
    // by zero.
    const double change = prev ? (double(value) - double(prev)) * 100.0 / double(prev) : 0.0;
    return {{"key", key},
            {"label", label},
            {"tone", tone},
            {"value_label", yen(value)},
            {"delta", QJsonObject{{"value", QString::number(change, 'f', 1)},
                                  {"label", QString::asprintf("%+.1f%%", change)}}},
            {"lower_is_better", lowerIsBetter}};
}

// Gathers the month's page. The override is settled first and the resulting sales and outgoings
// are handed on, so cards, donuts, departments, cash flow and expenses start from the same two
// figures. What was saved is laid over the defaults block by block.
QJsonObject reportPage(KSampleServer &server, const Month &m)
{
    const QJsonObject stored = saved(server, QLatin1String(m.value));
    const QJsonObject override =
        stored.contains("override") ? stored.value("override").toObject() : defaultOverride(m);
    const bool current = override.value("current").toBool();
    // Sales and outgoings are replaced separately: with only the sales filled in, the outgoings
    // stay as calculated. The text converts directly, as answerAction has left only digits in it.
    const qint64 sales = current && !override.value("sales").toString().isEmpty()
                             ? override.value("sales").toString().toLongLong()
                             : m.sales;
    const qint64 out = current && !override.value("out").toString().isEmpty()
                           ? override.value("out").toString().toLongLong()
                           : m.out;
    const qint64 profit = sales - out;
    const double margin = sales ? double(profit) * 100.0 / double(sales) : 0.0;

    QJsonArray months;
    for (const Month &each : kMonths)
        months.append(QJsonObject{{"value", each.value}, {"label", each.label}});
    const double prevMargin =
        m.prevSales ? double(m.prevSales - m.prevOut) * 100.0 / double(m.prevSales) : 0.0;
    // The margin is a percentage and not an amount, so the card is built with zeros and its yen
    // label is then replaced.
    QJsonObject marginCard = card("margin", "Margem", "purple", 0, 0);
    marginCard.insert("value_label", QString::asprintf("%.1f%%", margin));
    marginCard.insert("delta",
                      QJsonObject{{"value", QString::number(margin - prevMargin, 'f', 1)},
                                  {"label", QString::asprintf("%+.1f pp", margin - prevMargin)}});
    QJsonObject salesCard = card("sales", "Vendas", "blue", sales, m.prevSales);
    if (current)
        salesCard.insert("split_label", "Ajuste manual em vigor");
    // The cash balance moved too little to count; the margin has no comparable month.
    QJsonObject cashCard = card("cash", "Saldo de caixa", "green", m.cashOpen + profit, m.cashOpen);
    // The value lies above zero while the label rounds to nothing, so a client going by the sign
    // alone would show a rise beside "+0,0%".
    cashCard.insert("delta", QJsonObject{{"value", "0.03"}, {"label", "+0,0%"}});
    marginCard.insert("delta", QJsonObject{{"value", QJsonValue::Null}, {"label", ""}});
    // The full name is needed: inside its own initialiser `labels` already means the new variable
    // and not the function.
    QJsonObject labels = sample_monthly_report::labels();
    if (QLatin1String(m.value) == u"2025-01")
        labels.insert("labor_pdf_button", "");

    // Months, dates and texts go in as written; the route sends the page through reply, which
    // translates and moves them. The PDF language is only a placeholder that the route replaces
    // with the reader's.
    QJsonObject page{
        {"month", m.value},
        {"months", months},
        {"labels", labels},
        {"pdf_lang", "ja"},
        {"pdf_langs", QJsonArray{QJsonObject{{"value", "ja"}, {"label", "日本語"}},
                                 QJsonObject{{"value", "pt"}, {"label", "Português"}},
                                 QJsonObject{{"value", "en"}, {"label", "English"}}}},
        {"stamp",
         QJsonObject{
             {"updated_at", stored.value("updated_at")
                                .toString(m.confirmed ? "2025-03-05 09:12" : "2025-03-18 17:42")},
             {"updated_by", stored.value("updated_by")
                                .toString(m.confirmed ? "Ricardo Tanaka" : "Mariana Costa")}}},
        {"confirmed", m.confirmed},
        {"can_edit", true},
        {"cards", QJsonArray{salesCard, card("out", "Saídas", "red", out, m.prevOut, true),
                             card("profit", "Resultado", "teal", profit, m.prevSales - m.prevOut),
                             marginCard, cashCard}},
        {"override", override},
        {"in", sideBlock(m, true, sales)},
        {"out", sideBlock(m, false, out)},
        {"alerts", alertsOf(m)},
        {"dept_summary", deptSummary(m, sales, out, stored)},
        {"labor_alloc", laborAlloc(stored)},
        {"cashflow", cashflow(m, sales, out, stored)},
        {"cost_class", costClass(out)},
        {"expenses", expenses(m, out)},
        {"notes", stored.value("notes").toString(
                      m.confirmed ? QStringLiteral("Fechamento conferido com o contador.\n"
                                                   "Parafusos Iwata renegociado para abril.")
                                  : QString())},
        {"expense_docs", expenseDocs(m, stored)},
    };
    // Just one of the two keys is sent, and the client tells the forms apart by which one is
    // there. January has the cost per person; the other months have a single amount as text, the
    // saved one or the default.
    if (QLatin1String(m.value) == u"2025-01")
        page.insert("personnel", personnelRoster(stored));
    else
        page.insert("personnel_manual", stored.value("save_personnel_amount")
                                            .toObject()
                                            .value("personnel_amount")
                                            .toString(m.confirmed ? QStringLiteral("4180000")
                                                                  : QStringLiteral("4200000")));
    return page;
}

// Tells whether a field can be taken as a yen amount. Blank is accepted, since it means going back
// to the calculation. Commas, points, spaces and ¥ are ignored, so "¥12,480,000" passes, while
// "abc" or a number too large for 64 bits does not.
bool isAmount(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(',')).remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    digits.remove(QStringLiteral("¥"));
    // Nothing is left once the separators are gone: a field that was blank is fine, one that held
    // just "¥" or a comma is not.
    if (digits.isEmpty())
        return text.trimmed().isEmpty();
    bool ok = false;
    digits.toLongLong(&ok);
    return ok;
}

// Handles the report's saves. An unknown month ends in 404 and a confirmed one in 422 before the
// action's own checks run. There is a single save at the end, so a refused request leaves the
// stored month as it was.
void answerAction(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QString action;
    QString month;
    QJsonObject body;
    // A document comes as a multipart form, the other actions as JSON. For a form `body` stays
    // empty, and `parts` is used again further down to find the file.
    std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    if (parts) {
        action = kSampleFormField(request, QStringLiteral("action"));
        month = kSampleFormField(request, QStringLiteral("month"));
    } else {
        body = QJsonDocument::fromJson(request.body).object();
        action = body.value("action").toString();
        month = body.value("month").toString();
    }
    const Month *m = findMonth(month);
    if (!m) {
        reply(exchange, 404, R"({"message":"Mês não encontrado"})");
        return;
    }
    // From here on the written month is used, as it forms the state key reportPage reads. Saving
    // under the month the client sent would put the data where the page does not look.
    month = QLatin1String(m->value);
    // What a confirmed month still takes. An action missing here is refused for it, an unknown one
    // included: that answers 422 for a confirmed month and 400 for an open one.
    const bool openAction =
        action == u"save_notes" || action == u"save_opening" || action == u"upload_expense_doc";
    if (m->confirmed && !openAction) {
        reply(
            exchange, 422,
            QJsonDocument(QJsonObject{{"message", "Mês fechado"}}).toJson(QJsonDocument::Compact));
        return;
    }
    // The stamp is part of each accepted save, so the page's last update follows whichever block
    // was changed.
    QJsonObject changes{{"updated_at", kSampleJapanNow().toString("yyyy-MM-dd HH:mm")},
                        {"updated_by", "Ana Lima"}};
    if (action == u"save_override") {
        const QString sales = body.value("override_sales").toString();
        const QString out = body.value("override_out").toString();
        if (!isAmount(sales) || !isAmount(out)) {
            reply(exchange, 422,
                  QJsonDocument(QJsonObject{{"message", "Valor inválido"}})
                      .toJson(QJsonDocument::Compact));
            return;
        }
        // Leaves the digits only, the form reportPage reads later: "¥12,480,000" becomes
        // "12480000".
        const auto plain = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        };
        // One filled field is enough to put the override in force. With both blank it is stored as
        // not in force, without date and name, and the page goes back to the calculated figures.
        const bool any = !plain(sales).isEmpty() || !plain(out).isEmpty();
        changes.insert("override",
                       QJsonObject{{"current", any},
                                   {"prev", false},
                                   {"sales", plain(sales)},
                                   {"out", plain(out)},
                                   {"source", body.value("override_source").toString().trimmed()},
                                   {"at", any ? kSampleCompanyToday().toString(Qt::ISODate) : ""},
                                   {"by", any ? "Ana Lima" : ""}});
    } else if (action == u"save_notes") {
        changes.insert("notes", body.value("notes").toString());
    } else if (action == u"save_dept_targets") {
        // Replaces the earlier targets as a whole. A department left out of this object falls back
        // to the target derived from kDepts4, if it has one.
        changes.insert("dept_target", body.value("dept_target").toObject());
    } else if (action == u"upload_expense_doc") {
        // This action could also arrive as JSON, where there are no parts; that ends in the same
        // 422 as a missing file. The type is judged by the first four bytes and not by the file
        // name.
        const KSamplePart *file = parts ? kSamplePart(*parts, QStringLiteral("doc_file")) : nullptr;
        if (!file || !file->value.startsWith("%PDF")) {
            reply(exchange, 422,
                  QJsonDocument(QJsonObject{{"message", "Envie um arquivo PDF"}})
                      .toJson(QJsonDocument::Compact));
            return;
        }
        // save replaces a key whole, so the earlier documents are read first and the new one is
        // added at the end, which also keeps the numbers expenseDocs gives them. Name, category
        // and date are kept, the file's content is not.
        QJsonArray docs = saved(server, month).value("expense_docs").toArray();
        docs.append(QJsonObject{
            {"category_code", kSampleFormField(request, QStringLiteral("category_code"))},
            {"name", file->fileName},
            {"date", kSampleCompanyToday().toString(Qt::ISODate)}});
        changes.insert("expense_docs", docs);
    } else if (action == u"save_opening" || action == u"save_personnel_amount" ||
               action == u"save_personnel_breakdown" || action == u"save_labor_alloc") {
        // What remains are the block's own fields, stored under the action's name; that is why the
        // readers ask for keys such as "save_opening". If action and month stayed in, a request
        // without fields would not be empty, and cashflow would take the opening balance as
        // entered.
        body.remove("action");
        body.remove("month");
        changes.insert(action, body);
    } else {
        reply(exchange, 400, R"({"message":"Ação desconhecida"})");
        return;
    }
    save(server, month, changes);
    reply(exchange, 200, R"({"message":"Salvo"})");
}

// One address serves all methods: POST goes to the saves, anything else gets a PDF or the page,
// depending on `op`.
const KSampleRoute reportRoute(
    "*", "/api/mobile/brisel/v1/monthly_report_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Comes before anything else, so reading the figures needs the same authorisation as
        // changing them.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.method == "POST") {
            answerAction(server, exchange);
            return;
        }
        const Month *m = findMonth(request.queryValue(QStringLiteral("month")));
        const QString op = request.queryValue(QStringLiteral("op"));
        // A PDF is made only for a month that was found. The page further down is more lenient and
        // opens on the current month instead.
        if (op == u"pdf" || op == u"labor_pdf") {
            if (!m) {
                reply(exchange, 404, R"({"message":"Mês não encontrado"})");
                return;
            }
            // Sent directly, because reply parses its input as JSON and would turn these bytes
            // into an empty object.
            exchange->respond(
                200, {{"Content-Type", "application/pdf"}},
                reportPdf(*m, op == u"labor_pdf", request.queryValue(QStringLiteral("pdf_lang"))));
            return;
        }
        QJsonObject page = reportPage(server, m ? *m : currentMonth());
        // The PDF is offered first in the language the report is read in.
        const KSampleLang lang = kSampleLangOf(exchange->request());
        page.insert("pdf_lang", lang == KSampleLang::Ja   ? "ja"
                                : lang == KSampleLang::En ? "en"
                                                          : "pt");
        reply(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

// ---- line list

struct Option {
    const char *value;
    const char *label;
};
// The list's departments, numbered apart from the keys in kDepts4. Line::dept and CardLine::dept
// are positions in this table, and kDeptColors and kDeptIcons run parallel to it, so an entry
// added here needs one in each of them.
const Option kDepts[] = {
    {"1", "Produção"}, {"2", "Comercial"}, {"3", "Engenharia"}, {"4", "Administrativo"}};
// The position counts, since listPage refers to entries by number: 2 for personnel, 3 for
// utilities, 4 for rent and 5 for the corporate card. A category put in between would shift those
// meanings and the lines' own indexes.
const Option kCats[] = {{"materials", "Materiais"}, {"outsourcing", "Terceirização"},
                        {"personnel", "Pessoal"},   {"utilities", "Energia e água"},
                        {"rent", "Aluguel"},        {"card", "Cartão corporativo"}};
// This table and the next have to hold three entries in the same order: settled, pending, late.
// Line::status is a position in either, and listPage passes exactly three of them to the filter
// options.
const Option kOutStatus[] = {{"paid", "Pago"}, {"pending", "A pagar"}, {"late", "Atrasado"}};
const Option kInStatus[] = {
    {"received", "Recebido"}, {"pending", "A receber"}, {"late", "Atrasado"}};

// One entry of the income or the outgoings, written for March and reused for the other months. The
// days go no further than 26, so they exist in February as well.
struct Line {
    int day;
    const char *partner;
    int dept;   // index into kDepts
    int cat;    // index into kCats (outgoings)
    int status; // index into the side's statuses
    qint64 amount;
    const char *invoice;
    int supplier; // a directory id, 0 for none
};
// Payroll stands here three times, once for each department that has lines. The administration has
// none and so gets no group.
const Line kOut[] = {
    {3, "Aço Brasil Comércio", 0, 0, 0, 1'284'000, "NF-2025-0311", 31},
    {4, "Tokai Denki", 0, 3, 0, 412'300, "TD-88412", 0},
    {5, "Imobiliária Hamamatsu", 1, 4, 0, 680'000, "ALG-03", 0},
    {7, "Folha de pagamento", 0, 2, 0, 3'150'000, "", 0},
    {7, "Folha de pagamento", 1, 2, 0, 980'000, "", 0},
    {7, "Folha de pagamento", 2, 2, 0, 1'120'000, "", 0},
    {10, "Nakamura Usinagem", 0, 1, 1, 540'000, "NU-1021", 44},
    {11, "Metalúrgica Sato", 2, 1, 0, 275'000, "MS-5530", 45},
    {14, "Parafusos Iwata", 0, 0, 2, 131'200, "PI-0098", 0},
    {17, "Transportes Kobayashi", 1, 1, 1, 96'000, "TK-3321", 0},
    {18, "Gás Shizuoka", 0, 3, 1, 58'900, "GS-7710", 0},
    {21, "Tintas Yamada", 0, 0, 1, 73'500, "TY-0412", 0},
    {24, "Escritório Contábil Lima", 1, 1, 2, 99'000, "ECL-25-03", 0},
    {26, "Manutenção Fuji", 0, 1, 1, 321'000, "MF-2290", 0},
};
// The corporate card's lines of the month, by brand.
struct CardLine {
    const char *brand;
    int dept;
    qint64 amount;
};
// VISA has two lines. A manual forecast takes the place of the first, and the second keeps its own
// amount.
const CardLine kCardLines[] = {{"VISA", 1, 86'400}, {"JCB", 2, 42'700}, {"VISA", 0, 31'800}};
// The amounts add up to 11,920,000, March's sales in kMonths before the override. Income has no
// expense category, so that index is 0 throughout and the payment method comes out as a bank
// transfer.
const Line kIn[] = {
    {5, "Suzuki Autopeças", 1, 0, 0, 3'860'000, "FAT-0301", 12},
    {8, "Yamaha Marine", 1, 0, 0, 2'140'000, "FAT-0302", 13},
    {12, "Honda Lock", 2, 0, 1, 1'780'000, "FAT-0303", 0},
    {15, "Kawai Pianos", 0, 0, 0, 960'000, "FAT-0304", 14},
    {19, "Roland Hamamatsu", 2, 0, 1, 1'420'000, "FAT-0305", 0},
    {25, "Enshu Máquinas", 0, 0, 2, 1'760'000, "FAT-0306", 0},
};
// The departments' colours (one without "#") and icons (one the client does not know).
const char *const kDeptColors[] = {"#2563EB", "059669", "#D97706", "#7C3AED"};
const char *const kDeptIcons[] = {"fa-solid fa-industry", "fa-solid fa-handshake",
                                  "fa-solid fa-not-an-icon", "fa-solid fa-building"};
const char *const kBanks[] = {"Banco Shizuoka · c/c 1023", "Banco Hamamatsu · c/c 2207"};
const char *const kRoutes[] = {"Transferência", "Débito automático", "Cartão"};

QJsonArray options(const Option *begin, const Option *end)
{
    QJsonArray list;
    for (const Option *o = begin; o != end; ++o)
        list.append(QJsonObject{{"value", o->value}, {"label", o->label}});
    return list;
}

const QString kForecastKey = QStringLiteral("monthly_report_list.forecast.");

/// The manual forecasts saved for a month: "logistics" and per brand, each {amount, history};
/// March starts with JCB's entered by hand.
QJsonObject forecasts(KSampleServer &server, const QString &month)
{
    // Anything saved for March replaces the built-in entry, even a cleared forecast, so the
    // default does not come back. For another month without a save, the invalid value turns into
    // an empty object.
    const QVariant stored = server.state().value(kForecastKey + month);
    if (stored.isValid() || month != kCurrent)
        return stored.toJsonObject();
    return {
        {"JCB", QJsonObject{{"amount", 45'000},
                            {"history", QJsonArray{QJsonObject{{"created_at", "2025-03-18 10:42"},
                                                               {"actor_name", "Marina Okada"},
                                                               {"amount", 45'000},
                                                               {"amount_label", yen(45'000)},
                                                               {"note", "Viagem a Nagoya"}}}}}}};
}

/// A manual forecast in place of an amount, when one is saved.
qint64 forecastOr(const QJsonObject &saved, const QString &key, qint64 amount)
{
    const QJsonValue manual = saved.value(key).toObject().value("amount");
    // A forecast is stored as a JSON number and a cleared one as null. The check for a number
    // tells the two apart and also covers a key that was not saved at all.
    return manual.isDouble() ? qint64(manual.toDouble()) : amount;
}

// What the editor shows for one forecast: the calculated amount next to the manual one. Without a
// manual amount "amount" is null and its label empty, while the history stays.
QJsonObject forecastEntry(const QJsonObject &saved, const QString &key, qint64 automatic)
{
    const QJsonObject entry = saved.value(key).toObject();
    const QJsonValue manual = entry.value("amount");
    QJsonObject out{{"auto_amount_label", yen(automatic)},
                    {"amount", manual.isDouble() ? manual : QJsonValue()},
                    {"amount_label", manual.isDouble() ? yen(qint64(manual.toDouble())) : ""},
                    {"history", entry.value("history").toArray()}};
    return out;
}

// Filters the lines of one side, collects them by department, adds the corporate card to the
// outgoings and then writes the groups, the filter options and the forecast editor. Count, sums
// and total grow only with lines that pass the filters, so they describe what is listed.
// Unfiltered, March's outgoings with the built-in JCB forecast give 15 lines and ¥9,384,100.
QJsonObject listPage(KSampleServer &server, const KLocalHttpRequest &request)
{
    const Month *m = findMonth(request.queryValue(QStringLiteral("month")));
    if (!m)
        m = &currentMonth();
    // Any other value, or none, means the outgoings.
    const bool in = request.queryValue(QStringLiteral("side")) == u"in";
    const QString dept = request.queryValue(QStringLiteral("dept"));
    // Income has no expense category, so one sent along is dropped; otherwise it would be compared
    // with indexes that mean nothing on that side.
    const QString cat = in ? QString() : request.queryValue(QStringLiteral("cat"));
    const QString status = request.queryValue(QStringLiteral("status"));
    const Option *statuses = in ? kInStatus : kOutStatus;
    const QString base =
        QStringLiteral("https://") +
        QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
    const QJsonObject saved = forecasts(server, QLatin1String(m->value));
    // February's lines are March's, a little lower.
    const double scale = m->confirmed ? 0.94 : 1.0;
    // Rounded to hundreds. For February 1,284,000 becomes 1,206,960 and shows as 1,207,000; with a
    // scale of 1 the amounts stay as written, being whole hundreds already.
    const auto scaled = [scale](qint64 amount) {
        return qRound64(double(amount) * scale / 100.0) * 100;
    };
    const auto tone = [](int st) {
        return st == 0 ? "success" : st == 2 ? "danger" : st == 1 ? "late" : "";
    };
    const auto date = [m](int day) {
        return QStringLiteral("%1-%2")
            .arg(QLatin1String(m->value))
            .arg(day, 2, 10, QLatin1Char('0'));
    };

    // One list and one sum per department, by position in kDepts. Both fill up while the lines are
    // walked and become groups at the end.
    QList<QJsonArray> rows(std::size(kDepts));
    QList<qint64> sums(std::size(kDepts), 0);
    qint64 total = 0;
    int count = 0;
    // The same filter serves the ordinary lines and the card's. An empty filter lets everything
    // through, and those that are set have to match together. The status index is read in the
    // table of the side being listed.
    const auto keep = [&](int d, int c, int st) {
        if (!dept.isEmpty() && dept != QLatin1String(kDepts[d].value))
            return false;
        if (!cat.isEmpty() && cat != QLatin1String(kCats[c].value))
            return false;
        return status.isEmpty() || status == QLatin1String(statuses[st].value);
    };
    // kIn and kOut differ in length and therefore in type. Copying either into a QList gives both
    // branches of the conditional one type to loop over.
    for (const Line &line : in ? QList<Line>(std::begin(kIn), std::end(kIn))
                               : QList<Line>(std::begin(kOut), std::end(kOut))) {
        if (!keep(line.dept, line.cat, line.status))
            continue;
        const qint64 amount = scaled(line.amount);
        QJsonObject row{{"date", date(line.day)},
                        {"partner", line.partner},
                        {"invoice_no", line.invoice},
                        {"kind", in ? "" : kCats[line.cat].label},
                        {"bank", kBanks[line.day % 2]},
                        {"route", kRoutes[line.cat == 2 ? 1 : 0]},
                        {"amount_label", yen(amount)},
                        {"status_tone", tone(line.status)},
                        {"status_label", statuses[line.status].label}};
        // A line gets one link at most, and no "link" key when neither case applies. A directory
        // entry comes before the utilities page; its number leads to a client for income and to a
        // supplier for outgoings, and is sent as text.
        if (line.supplier > 0)
            row["link"] = QJsonObject{{"route", in ? "client" : "supplier"},
                                      {"id", QString::number(line.supplier)}};
        else if (!in && line.cat == 3)
            row["link"] = QJsonObject{
                {"route", "web"},
                {"web_url", base + QStringLiteral("/modules/finance/utilities.php?month=") +
                                QLatin1String(m->value)}};
        // Rent and payroll come back every month.
        if (!in && (line.cat == 2 || line.cat == 4))
            row["fixed"] = true;
        rows[line.dept].append(row);
        // The sums are built from amounts already scaled and rounded, so they equal what a reader
        // gets by adding up the labels.
        sums[line.dept] += amount;
        total += amount;
        ++count;
    }
    // The card exists on the outgoings side only. Its lines enter the sums, but `count` rises by
    // one however many of them fold out. In March they are 86,400, then 45,000 for JCB as entered
    // by hand, and 31,800, together 163,200 yen.
    if (!in) {
        // The corporate card: one line standing for the month's card lines.
        QJsonArray children;
        qint64 cardSum = 0;
        QSet<QString> seen;
        for (const CardLine &card : kCardLines) {
            const QString brand = QLatin1String(card.brand);
            // A brand's manual forecast stands in for its first line.
            const bool first = !seen.contains(brand);
            // Marked before the filter is applied. When a brand's first line is filtered out, its
            // forecast goes with it and does not move on to a later line: filtered to production,
            // March shows just the second VISA line with its own 31,800.
            seen.insert(brand);
            // Card lines count as category 5, the corporate card, and as pending, so a filter for
            // paid or late leaves them out.
            if (!keep(card.dept, 5, 1))
                continue;
            // A manual amount is shown as it was entered; only the calculated one is scaled for
            // the month.
            const bool manual = first && saved.value(brand).toObject().value("amount").isDouble();
            const qint64 amount =
                manual ? forecastOr(saved, brand, card.amount) : scaled(card.amount);
            children.append(QJsonObject{{"partner", QStringLiteral("%1 corporativo").arg(brand)},
                                        {"dept", kDepts[card.dept].label},
                                        {"amount_label", yen(amount)},
                                        {"status_tone", "info"},
                                        {"status_label", "Previsto"},
                                        {"forecast_manual", manual}});
            cardSum += amount;
        }
        // When the filters leave none of the card's lines, the card itself is left out too, so
        // neither the count nor the groups show an empty entry.
        if (!children.isEmpty()) {
            // The card's line stands in the commercial department, which holds the cards.
            rows[1].append(QJsonObject{{"date", date(28)},
                                       {"partner", "Cartão corporativo"},
                                       {"card_group", true},
                                       {"children", children},
                                       {"invoice_no", ""},
                                       {"kind", kCats[5].label},
                                       {"bank", kBanks[0]},
                                       {"route", kRoutes[2]},
                                       {"amount_label", yen(cardSum)},
                                       {"status_tone", "info"},
                                       {"status_label", "Previsto"}});
            // The index has to be that of the list the row went into, or the group's total would
            // not fit its lines.
            sums[1] += cardSum;
            total += cardSum;
            ++count;
        }
    }
    QJsonArray groups;
    // Departments without a line are left out, in the order of kDepts. In March's outgoings the
    // first group, production, has 8 lines and ¥5,970,900.
    for (int d = 0; d < int(std::size(kDepts)); ++d) {
        if (rows[d].isEmpty())
            continue;
        groups.append(QJsonObject{
            {"key", kDepts[d].value},
            {"label", kDepts[d].label},
            {"meta", QStringLiteral("%1 lançamentos · %2").arg(rows[d].size()).arg(yen(sums[d]))},
            {"color", kDeptColors[d]},
            {"icon", kDeptIcons[d]},
            {"total_label", yen(sums[d])},
            {"rows", rows[d]}});
    }
    QJsonArray months;
    for (const Month &each : kMonths)
        months.append(QJsonObject{{"value", each.value}, {"label", each.label}});
    QJsonArray brands;
    // The editor sets each brand's manual forecast beside what its lines come to, whatever filters
    // are set: for VISA 86,400 + 31,800 = 118,200. A brand missing from this list could be saved
    // but would not show up for editing.
    for (const char *brand : {"VISA", "JCB"}) {
        qint64 automatic = 0;
        for (const CardLine &card : kCardLines)
            if (QLatin1String(card.brand) == QLatin1String(brand))
                automatic += scaled(card.amount);
        QJsonObject entry = forecastEntry(saved, QLatin1String(brand), automatic);
        entry["brand"] = brand;
        brands.append(entry);
    }
    // This forecast appears in the editor only; a manual amount changes neither the lines nor the
    // total.
    QJsonObject logistics = forecastEntry(saved, QStringLiteral("logistics"), scaled(820'000));
    // Both halves of the editor are switched off for income. A confirmed month counts as invoiced,
    // so its forecast is marked as replaced by the real invoice.
    logistics["enabled"] = !in;
    logistics["invoiced"] = m->confirmed;
    QJsonObject page{
        {"title", in ? "Entradas do mês" : "Saídas do mês"},
        {"month", m->value},
        {"month_label", m->label},
        {"side", in ? "in" : "out"},
        {"scope", request.queryValue(QStringLiteral("scope"))},
        {"count", count},
        {"total_label", yen(total)},
        {"filters", QJsonObject{{"dept", dept}, {"cat", cat}, {"status", status}}},
        {"month_filter_label", "Mês"},
        {"months", months},
        {"dept_options", options(std::begin(kDepts), std::end(kDepts))},
        {"cat_options", options(std::begin(kCats), std::end(kCats))},
        {"status_options", options(statuses, statuses + 3)},
        {"groups", groups},
        {"columns", in ? QJsonObject{{"invoice_no", false}, {"kind", false}, {"bank_route", false}}
                       : QJsonObject{{"invoice_no", true}, {"kind", true}, {"bank_route", true}}},
        {"report_route",
         QJsonObject{{"route", "monthly_report"}, {"args", QJsonObject{{"month", m->value}}}}},
        {"notes",
         QJsonArray{in ? "Recebimentos em atraso entram no fluxo de caixa só quando confirmados."
                       : "Lançamentos com 🔒 são fixos e se repetem todo mês.",
                    "Os valores do cartão corporativo são previstos até o fechamento da fatura."}},
        {"forecast_editor",
         QJsonObject{
             {"can_edit", !m->confirmed},
             {"logistics", logistics},
             {"cards", QJsonObject{{"enabled", !in}, {"brands", brands}}},
             {"labels",
              QJsonObject{{"cards_title", "Previsão do cartão corporativo"},
                          {"cards_help", "A previsão manual vale até a fatura ser fechada."},
                          {"logistics_title", "Previsão de frete"},
                          {"automatic", "Automático"},
                          {"manual", "Manual"},
                          {"details", "Lançamentos do cartão"},
                          {"statement", "Fatura fechada: não pode ser alterada."},
                          {"invoice_replaces", "A nota fiscal substitui a previsão."},
                          {"edit", "Editar"},
                          {"save", "Salvar"},
                          {"cards_clear", "Limpar previsão manual"},
                          {"clear", "Limpar"},
                          {"history", "Histórico"},
                          {"card_confirm", "Definir a previsão de %s?"},
                          {"confirm_save", "Salvar a previsão de frete?"},
                          {"amount", "Valor"},
                          {"note", "Observação"},
                          {"cancel", "Cancelar"},
                          {"invalid_amount", "Informe um valor inteiro."}}}}},
        {"labels", QJsonObject{{"block_out", "Saídas"},
                               {"block_in", "Entradas"},
                               {"back", "Voltar"},
                               {"list_rows_label", "Lançamentos"},
                               {"total", "Total"},
                               {"col_in_date", "Recebimento"},
                               {"col_out_date", "Pagamento"},
                               {"col_client", "Cliente"},
                               {"col_partner", "Fornecedor"},
                               {"col_invoice_no", "Nº da nota"},
                               {"col_dept", "Departamento"},
                               {"col_expense_kind", "Tipo de despesa"},
                               {"col_bank", "Banco"},
                               {"col_route", "Forma"},
                               {"col_amount", "Valor"},
                               {"col_status", "Situação"},
                               {"filter_clear", "Limpar filtros"},
                               {"filter_apply", "Aplicar"},
                               {"filter_all", "Todos"},
                               {"empty", "Nenhum lançamento com estes filtros"}}},
    };
    if (!in)
        page["action"] = "approvals";
    page["action_count"] = in ? 0 : 4;
    page["action_label"] = "Aprovações pendentes";
    page["action_web_url"] =
        base + QStringLiteral("/modules/approvals/index.php?month=") + QLatin1String(m->value);
    return page;
}

/// A forecast save: the amount (digits, full-width ones too) or null to clear, kept with its
/// history for the month.
void answerForecast(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("action").toString();
    const Month *m = findMonth(body.value("month").toString());
    if (!m) {
        reply(exchange, 404, R"({"message":"Mês não encontrado"})");
        return;
    }
    // Checked before the action is looked at, so a confirmed month answers 422 to whatever is
    // sent, an unknown action included.
    if (m->confirmed) {
        reply(exchange, 422, R"({"message":"Mês fechado"})");
        return;
    }
    // The name the forecast is stored under: "logistics" or the card's brand, the same names
    // listPage looks up. It stays empty for an unknown action and for a card save without a brand,
    // and both answer 400.
    QString key;
    if (action == u"logistics_forecast_save")
        key = QStringLiteral("logistics");
    else if (action == u"card_forecast_save")
        key = body.value("brand").toString();
    if (key.isEmpty()) {
        reply(exchange, 400, R"({"message":"Ação desconhecida"})");
        return;
    }
    // A default QJsonValue is null, the stored form of a cleared forecast. Only an explicit null
    // clears: an absent "amount" is undefined and not null, so it reads as empty text and ends in
    // 422. An amount sent as a number instead of text is refused the same way.
    QJsonValue amount;
    if (!body.value("amount").isNull()) {
        QString digits;
        // Full-width digits, as a Japanese keyboard can enter them, lie at 0xFF10 to 0xFF19 in the
        // order 0 to 9, so subtracting the first gives the value: "４５０" becomes "450". Other
        // characters pass unchanged, and a letter then fails the conversion.
        for (QChar c : body.value("amount").toString())
            digits.append(c >= QChar(0xFF10) && c <= QChar(0xFF19)
                              ? QChar(u'0' + (c.unicode() - 0xFF10))
                              : c);
        bool ok = false;
        const qint64 value = digits.toLongLong(&ok);
        // Zero is accepted as a forecast. Negative amounts and text that is no whole number are
        // refused before anything is stored.
        if (!ok || value < 0) {
            reply(exchange, 422, R"({"message":"Valor inválido"})");
            return;
        }
        amount = double(value);
    }
    const QString month = QLatin1String(m->value);
    // The month's forecasts are read together, one entry is changed and the whole is written back,
    // so the others survive. For March the first save thus also carries the built-in JCB entry
    // into the state, where forecasts finds it from then on.
    QJsonObject all = forecasts(server, month);
    QJsonObject entry = all.value(key).toObject();
    QJsonArray history = entry.value("history").toArray();
    // The newest entry stands first. Clearing is recorded as well, with a null amount and an empty
    // label, so the history shows when a forecast was taken back.
    history.prepend(
        QJsonObject{{"created_at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                    {"actor_name", "Marina Okada"},
                    {"amount", amount},
                    {"amount_label", amount.isDouble() ? yen(qint64(amount.toDouble())) : ""},
                    {"note", body.value("note").toString()}});
    entry["amount"] = amount;
    entry["history"] = history;
    all[key] = entry;
    server.state().insert(kForecastKey + month, all);
    reply(exchange, 200, R"({"message":"Previsão salva"})");
}

// The list's address: POST saves a forecast, anything else gets the list. The page is built with
// written months and passes through reply for its language and dates, just as the report does.
const KSampleRoute listRoute(
    "*", "/api/mobile/brisel/v1/monthly_report_list_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        if (exchange->request().method == "POST") {
            answerForecast(server, exchange);
            return;
        }
        reply(exchange, 200,
              QJsonDocument(listPage(server, exchange->request())).toJson(QJsonDocument::Compact));
    });

} // namespace sample_monthly_report
