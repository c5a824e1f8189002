// The demo company's department performance dashboard, its texts in pt, ja or en by ui_lang.
//   GET department_performance_page.php?department&period&date&month&year&from&to[&snapshot]
//       the dashboard of one of four departments (1 Produção, 2 Comercial, 3 Logística,
//       4 Administrativo; 1 by default) for a day, month (the default), year or custom
//       range: modes, tabs, the period with its navigation targets computed from the asked
//       period, every block and element kind, the unallocated figures and the guide. Every
//       answer names a fresh snapshot; a page load that sends back a snapshot over 60 seconds
//       old answers 409 {"message":"snapshot expired"}.
//   …&op=detail&key&q&sort&direction&page&page_size: the records behind a key figure ("hours":
//       30 rows left to the client to search and sort; any other key: 120 records searched,
//       sorted and paged here).
//   …&op=pdf&departments&print_mode&print_lang[&include_unallocated]: a small PDF.
#include "handlers/department_performance.h"
#include "sample_company.h"

#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace sample_department_performance {

// Each answer is worked out from the request, the clock and the constant tables below; no report
// is stored between requests. The route at the end checks authorization and the snapshot's age,
// and askedPeriod() turns the query into a Period. detail(), printPdf() or page() then builds the
// answer from it. page() multiplies base figures by the department's scale and by a factor for the
// period's length, so its amounts follow both choices. Texts are mostly written in Portuguese and
// translated at the end through kPhrases, while texts composed around a language's own word order
// are translated where they are built.
struct Department {
    int id;
    const char *label;
    const char *name;
    const char *icon;
    const char *tone;
    int people;
    // Multiplier on the base figures, with the first department as 1.0: a base of 100 orders
    // becomes 62 at a scale of 0.62. It is independent of people, which is only displayed.
    double scale;
};
// The first entry is the fallback for an unknown department id. Ids also feed the percentages in
// blocks(): 58 + id * 9 gives 94 for id 4 but would give 103 for an id of 5. detailRow() picks
// from this table with a fixed i % 4, so an added department would not appear in the records until
// that number changes too.
const Department kDepartments[] = {
    {1, "Produção", "Divisão de Produção", "industry", "blue", 42, 1.0},
    {2, "Comercial", "Divisão Comercial", "store", "green", 18, 0.62},
    {3, "Logística", "Divisão de Logística", "truck", "amber", 25, 0.48},
    {4, "Administrativo", "Administração e TI", "laptop-code", "violet", 11, 0.21},
};

// Indexed by month number minus one, so the date used must be valid: an invalid QDate has month 0
// and would index before the table. The spellings must stay equal to the first column of the month
// rows in kPhrases, because periodJson() looks the translation up by this text.
const char *const kMonths[] = {"janeiro",  "fevereiro", "março",    "abril",
                               "maio",     "junho",     "julho",    "agosto",
                               "setembro", "outubro",   "novembro", "dezembro"};

/// The dashboard's own texts in the languages the workspace answers in (names of people and
/// companies stay as written).
const KSamplePhrase kPhrases[] = {
    {"Produção", "製造", "Production"},
    {"Divisão de Produção", "製造部", "Production division"},
    {"Comercial", "営業", "Sales"},
    {"Divisão Comercial", "営業部", "Sales division"},
    {"Logística", "物流", "Logistics"},
    {"Divisão de Logística", "物流部", "Logistics division"},
    {"Administrativo", "管理", "Administration"},
    {"Administração e TI", "管理・IT", "Administration and IT"},
    {"janeiro", "1月", "January"},
    {"fevereiro", "2月", "February"},
    {"março", "3月", "March"},
    {"abril", "4月", "April"},
    {"maio", "5月", "May"},
    {"junho", "6月", "June"},
    {"julho", "7月", "July"},
    {"agosto", "8月", "August"},
    {"setembro", "9月", "September"},
    {"outubro", "10月", "October"},
    {"novembro", "11月", "November"},
    {"dezembro", "12月", "December"},
    {"Período em andamento", "進行中の期間", "Period in progress"},
    {"Período futuro", "今後の期間", "Future period"},
    {"Faturamento mensal", "月別売上", "Monthly revenue"},
    {"Horas trabalhadas por mês", "月別労働時間", "Hours worked per month"},
    {"horas", "時間", "hours"},
    {"Série", "系列", "Series"},
    {"Ano anterior", "前年", "Previous year"},
    {"Este ano", "今年", "This year"},
    {"Variação", "増減", "Change"},
    {"Dados do gráfico", "グラフのデータ", "Chart data"},
    {"Mês", "月", "Month"},
    {"{1} mi", "{1} 百万", "{1} M"},
    {"no ano", "年間", "in the year"},
    {"+8,2%", "+8.2%", "+8.2%"},
    {"+8,4%", "+8.4%", "+8.4%"},
    {"−2,1%", "−2.1%", "−2.1%"},
    {"Peças sob encomenda", "受注生産部品", "Made-to-order parts"},
    {"Manutenção", "保守", "Maintenance"},
    {"Revenda", "転売", "Resale"},
    {"{1} pessoas", "{1} 人", "{1} people"},
    {"Montagem", "組立", "Assembly"},
    {"Usinagem", "機械加工", "Machining"},
    {"Pintura", "塗装", "Painting"},
    {"Controle de qualidade", "品質管理", "Quality control"},
    {"Faturamento", "売上", "Revenue"},
    {"+6,2% sobre o período anterior", "前期間比 +6.2%", "+6.2% on the previous period"},
    {"Margem bruta", "粗利", "Gross margin"},
    {"32,1% do faturamento", "売上の 32.1%", "32.1% of revenue"},
    {"Pedidos recebidos", "受注件数", "Orders received"},
    {"12 em aberto", "未完了 12 件", "12 open"},
    {"Horas trabalhadas", "労働時間", "Hours worked"},
    {"Horas extras: 7,4%", "残業: 7.4%", "Overtime: 7.4%"},
    {"Compras do período", "期間の購買", "Purchases of the period"},
    {"38 pedidos de compra", "発注 38 件", "38 purchase orders"},
    {"Reclamações de clientes", "顧客クレーム", "Customer complaints"},
    {"1 sem resposta", "未回答 1 件", "1 unanswered"},
    {"Indicadores de {1}", "{1}の指標", "{1} indicators"},
    {"Dados a conferir antes do fechamento", "締め前に確認するデータ",
     "Data to check before closing"},
    {"Apontamentos de horas sem ordem", "指示のない工数入力", "Time entries without an order"},
    {"Compras sem departamento", "部門のない購買", "Purchases without a department"},
    {"Notas fiscais sem pedido", "注文のない請求書", "Invoices without an order"},
    {"Resultados por área", "部門別の実績", "Results by area"},
    {"Valores calculados a partir das ordens encerradas no período.",
     "期間内に完了した指示から計算した値です。",
     "Figures worked out from the orders closed in the period."},
    {"Custo", "原価", "Cost"},
    {"Meta", "目標", "Target"},
    {"Meta atingida", "目標達成率", "Target reached"},
    {"Carteira de pedidos", "受注残", "Order book"},
    {"Atualizado às 08:00", "08:00 更新", "Updated at 08:00"},
    {"Jan", "1月", "Jan"},
    {"Fev", "2月", "Feb"},
    {"Mar", "3月", "Mar"},
    {"Abr", "4月", "Apr"},
    {"Abril é uma estimativa até o fechamento.", "4月は締めまでは見込みです。",
     "April is an estimate until closing."},
    {"Orçamentos", "見積", "Quotes"},
    {"ORÇAMENTOS DO PERÍODO", "期間の見積", "QUOTES OF THE PERIOD"},
    {"Cliente", "顧客", "Client"},
    {"Valor", "金額", "Amount"},
    {"Situação", "状態", "Status"},
    {"Enviado", "送付済み", "Sent"},
    {"Novo", "新規", "New"},
    {"Aceito", "受注", "Accepted"},
    {"Perdido", "失注", "Lost"},
    {"Atrasado", "遅延", "Late"},
    {"Em análise", "検討中", "Under review"},
    {"Cliente balcão", "店頭のお客様", "Walk-in client"},
    {"Custos", "原価", "Costs"},
    {"Horas", "時間", "Hours"},
    {"{1}: período anterior × atual", "{1}: 前期間 × 今期間", "{1}: previous period × current"},
    {"Anterior", "前期間", "Previous"},
    {"Período anterior", "前の期間", "Previous period"},
    {"Atual", "今期間", "Current"},
    {"Período mostrado", "表示中の期間", "Period shown"},
    {"Média da empresa", "全社平均", "Company average"},
    {"Pedido de compra PC-{1}", "発注書 PC-{1}", "Purchase order PC-{1}"},
    {"Entrega {1}/04", "納品 4/{1}", "Delivery {1} Apr"},
    {"Emitido em 02/04 · Entrega prevista 08/04 · Comprador: Ana Lima",
     "発行 4/2 · 納品予定 4/8 · 購買担当: Ana Lima",
     "Issued 2 Apr · Delivery due 8 Apr · Buyer: Ana Lima"},
    {"Material", "資材", "Material"},
    {"Quantidade", "数量", "Quantity"},
    {"Recebido", "入荷", "Received"},
    {"Preço unitário", "単価", "Unit price"},
    {"Fornecedor", "仕入先", "Supplier"},
    {"Uso", "用途", "Use"},
    {"Chapa de aço SAE 1020 · 3 mm", "鋼板 SAE 1020 · 3 mm", "Steel sheet SAE 1020 · 3 mm"},
    {"{1} un", "{1} 個", "{1} pcs"},
    {"Estruturas da linha 2", "2 号ラインの構造材", "Line 2 structures"},
    {"Barra redonda 1045 · 25 mm", "丸棒 1045 · 25 mm", "Round bar 1045 · 25 mm"},
    {"Eixos de reposição", "交換用シャフト", "Spare shafts"},
    {"Valores sem impostos, pelo preço do pedido.", "税抜、発注価格での金額です。",
     "Amounts before tax, at the order price."},
    {"Materiais", "材料", "Materials"},
    {"Frete", "運賃", "Freight"},
    {"Total do pedido", "発注合計", "Order total"},
    {"Recebido até agora", "これまでの入荷", "Received so far"},
    {"Atribuído ao departamento", "部門への配賦", "Assigned to the department"},
    {"Abrir o pedido", "発注を開く", "Open the order"},
    {"Emitido em 05/04 · Entrega parcial", "発行 4/5 · 分納", "Issued 5 Apr · Partial delivery"},
    {"Tinta epóxi cinza · galão 3,6 L", "エポキシ塗料 グレー · 3.6 L 缶",
     "Grey epoxy paint · 3.6 L can"},
    {"{1} gl", "{1} 缶", "{1} cans"},
    {"Pintura final", "仕上げ塗装", "Final painting"},
    {"Diluente", "シンナー", "Thinner"},
    {"Valores sem impostos.", "税抜の金額です。", "Amounts before tax."},
    {"1 item ainda sem preço: o total pode mudar.",
     "価格未定の品目が 1 件あります。合計は変わる場合があります。",
     "1 item has no price yet: the total may change."},
    {"6 pedidos", "6 件", "6 orders"},
    {"Detalhes", "詳細", "Details"},
    {"Ver todos", "すべて表示", "See all"},
    {"Ordens", "指示", "Orders"},
    {"Retrabalho", "手直し", "Rework"},
    {"Pontualidade", "納期遵守", "Punctuality"},
    {"Equipe", "チーム", "Team"},
    {"Ver toda a equipe", "チーム全員を見る", "See the whole team"},
    {"Ninguém neste período.", "この期間は該当者がいません。", "Nobody in this period."},
    {"Links úteis", "便利なリンク", "Useful links"},
    {"Abrir:", "開く:", "Open:"},
    {"Demonstrativo mensal", "月次レポート", "Monthly report"},
    {"Linhas do mês", "月の明細", "Lines of the month"},
    {"Desempenho por departamento", "部門別実績", "Department performance"},
    {"Indicadores calculados pelo servidor a partir dos lançamentos do período.",
     "期間内の記帳からサーバーが計算した指標です。",
     "Indicators worked out by the server from the period's entries."},
    {"Dia", "日", "Day"},
    {"Ano", "年", "Year"},
    {"Período", "期間", "Period"},
    {"Calculado em {1}", "{1} に計算", "Calculated at {1}"},
    {"Hoje", "今日", "Today"},
    {"Imprimir", "印刷", "Print"},
    {"Fechar", "閉じる", "Close"},
    {"Cancelar", "キャンセル", "Cancel"},
    {"Buscar por pessoa, item ou data", "人・品目・日付で検索", "Search by person, item or date"},
    {"Nenhum registro encontrado.", "記録が見つかりません。", "No record found."},
    {"registro", "件", "record"},
    {"registros", "件", "records"},
    {"Data", "日付", "Date"},
    {"Pessoa", "担当者", "Person"},
    {"Descrição", "内容", "Description"},
    {"Imprimir o desempenho", "実績を印刷", "Print the performance"},
    {"O PDF é montado pelo servidor com os números deste período.",
     "PDF はこの期間の数値でサーバーが作成します。",
     "The server builds the PDF with this period's figures."},
    {"Formato", "形式", "Format"},
    {"Completo", "詳細版", "Full"},
    {"Resumo", "要約版", "Summary"},
    {"Idioma", "言語", "Language"},
    {"Todos", "すべて", "All"},
    {"Nenhum", "なし", "None"},
    {"Incluir valores sem departamento", "部門のない金額を含める",
     "Include figures without a department"},
    {"Escolha ao menos um departamento.", "部門を 1 つ以上選んでください。",
     "Choose at least one department."},
    {"Visualizar", "プレビュー", "Preview"},
    {"Valores sem departamento", "部門のない金額", "Figures without a department"},
    {"Lançamentos que ainda não foram atribuídos a um departamento.",
     "まだ部門に割り当てられていない記帳です。", "Entries not yet assigned to a department."},
    {"Compras", "購買", "Purchases"},
    {"Como ler este painel", "このパネルの見方", "How to read this panel"},
    {"Cada bloco resume os lançamentos do departamento no período escolhido.",
     "各ブロックは選んだ期間の部門の記帳をまとめたものです。",
     "Each block sums up the department's entries in the chosen period."},
    {"Custos indiretos são rateados pelas horas trabalhadas de cada área.",
     "間接費は各部門の労働時間で配賦されます。",
     "Indirect costs are shared out by each area's hours worked."},
    {"Chapa de aço 3 mm", "鋼板 3 mm", "Steel sheet 3 mm"},
    {"Parafuso M8", "ボルト M8", "M8 bolt"},
    {"Tinta epóxi", "エポキシ塗料", "Epoxy paint"},
    {"Rolamento 6204", "ベアリング 6204", "Bearing 6204"},
    {"Barra 1045", "棒鋼 1045", "Bar 1045"},
    {"Junta de vedação", "シールガスケット", "Sealing gasket"},
    {"{1} · lote {2}", "{1} · ロット {2}", "{1} · lot {2}"},
    {"Ordem de produção OP-{1}", "製造指示 OP-{1}", "Production order OP-{1}"},
    {"Horas de ordens ainda abertas entram ao fechar a ordem.",
     "未完了の指示の時間は、指示を完了したときに計上されます。",
     "Hours of orders still open count when the order closes."},
    {"Soma: {1}", "合計: {1}", "Sum: {1}"},
};

// The cast drops the fraction instead of rounding, so 1234.9 becomes ¥1,234. The English locale
// fixes the comma as thousands separator in every language, and sorting by value in detail()
// relies on the digits being the only part of the text that carries the amount.
QString yen(double amount)
{
    return QStringLiteral("¥") + QLocale(QLocale::English).toString(qint64(amount));
}

// Day, month, year order is used for display in all three languages. Values meant to be sent back
// in a request use Qt::ISODate instead, because askedPeriod() parses only that form.
QString dayText(QDate d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A resolved range, with from and last both included. askedPeriod() and
// kSampleDepartmentPerformancePage() fill it, and the other functions take the dates as they are
// without checking them again.
struct Period {
    QString mode;
    QDate from;
    QDate last;
    // The day the range was chosen by. In month and year mode it can lie inside the range: asking
    // for the month of 2025-04-15 keeps the 15th here while from is the 1st. In custom mode it
    // equals from.
    QDate date;
};

// Resolves the query without ever failing: each missing or unreadable value has a fallback, so the
// result always has valid dates and last is never before from. "Today" comes from the sample
// company's calendar, as it does in periodJson() and navJson(), so the three agree on the current
// period.
Period askedPeriod(const KLocalHttpRequest &request)
{
    const QDate today = kSampleCompanyToday();
    Period p;
    // A missing or unknown mode becomes "month", so the later branches can treat their final else
    // as the month case.
    p.mode = request.queryValue(QStringLiteral("period"));
    if (p.mode != u"day" && p.mode != u"year" && p.mode != u"custom")
        p.mode = QStringLiteral("month");
    QDate date = QDate::fromString(request.queryValue(QStringLiteral("date")), Qt::ISODate);
    // The month arrives as yyyy-MM and needs a day to be parsed. With no month in the query the
    // text is just "-01", which gives an invalid date and lets the next fallback apply.
    const QDate month = QDate::fromString(
        request.queryValue(QStringLiteral("month")) + QStringLiteral("-01"), Qt::ISODate);
    // toInt() yields 0 for missing or non-numeric text, so the test for 2000 or later below also
    // covers an absent year.
    const int year = request.queryValue(QStringLiteral("year")).toInt();
    // The most exact value wins, whatever the mode: date, then month, then year, then today. With
    // date=2025-04-15 and year=2023 in year mode, the range is 2025. Navigation targets fill the
    // three values from one date, so following a target cannot bring them into conflict.
    if (!date.isValid())
        date = month.isValid() ? month : year >= 2000 ? QDate(year, 1, 1) : today;
    if (p.mode == u"day") {
        // A single day is a range whose two ends are equal, so counting the days with both ends
        // included gives 1.
        p.from = p.last = date;
    } else if (p.mode == u"year") {
        p.from = QDate(date.year(), 1, 1);
        p.last = QDate(date.year(), 12, 31);
    } else if (p.mode == u"custom") {
        // Custom mode reads its own pair of dates and ignores the date worked out above.
        p.from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
        p.last = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
        if (!p.from.isValid())
            p.from = QDate(today.year(), today.month(), 1);
        // A missing or reversed end collapses the range to its first day: from=2025-04-10 with
        // to=2025-04-01 gives the 10th alone. This keeps the day count at 1 or more, which the
        // figures and the navigation step depend on.
        if (!p.last.isValid() || p.last < p.from)
            p.last = p.from;
        // The anchor must follow the custom range; otherwise periodJson() would send a date, month
        // and year that have nothing to do with the dates shown.
        date = p.from;
    } else {
        p.from = QDate(date.year(), date.month(), 1);
        // Going to the next month's 1st and back one day finds the month's length without a table:
        // 2024-02-01 goes to 2024-03-01 and then to 2024-02-29.
        p.last = p.from.addMonths(1).addDays(-1);
    }
    p.date = date;
    return p;
}

// Makes the query values that lead to another period, in the form askedPeriod() reads. Custom mode
// uses only from and to, so callers pass an empty date there; the other modes use only date.
QJsonObject target(const QString &mode, QDate date, QDate from = {}, QDate to = {})
{
    if (mode == u"custom")
        return {{"period", mode},
                {"from", from.toString(Qt::ISODate)},
                {"to", to.toString(Qt::ISODate)}};
    // Month and year are cut from the ISO text, so 2025-04-15 also yields 2025-04 and 2025.
    // Sending all three lets a client change mode and keep its place in the calendar.
    const QString day = date.toString(Qt::ISODate);
    return {{"period", mode}, {"date", day}, {"month", day.left(7)}, {"year", day.left(4)}};
}

// Describes the period both for display (value, range, status) and for the next request (ISO
// dates). A month's title is composed in the asked language here because kPhrases has rows for
// month names but none for a name joined to a year. The numbered markers let the order differ:
// April 2025 reads "abril de 2025", "2025年4月" or "April 2025".
QJsonObject periodJson(const Period &p, KSampleLang lang = KSampleLang::Pt)
{
    const QDate today = kSampleCompanyToday();
    QString value;
    if (p.mode == u"day")
        value = dayText(p.from);
    else if (p.mode == u"year")
        value = QString::number(p.from.year());
    else if (p.mode == u"custom")
        value = dayText(p.from) + QStringLiteral(" – ") + dayText(p.last);
    else
        value = kSamplePick(lang, QStringLiteral("%1 de %2"), QStringLiteral("%2年%1"),
                            QStringLiteral("%1 %2"))
                    .arg(kSamplePhraseIn(QString::fromUtf8(kMonths[p.from.month() - 1]), lang,
                                         kPhrases))
                    .arg(p.from.year());
    // True when today falls anywhere in the range, ends included, so it holds for the current
    // month or year as well as for the current day.
    const bool isToday = p.from <= today && today <= p.last;
    // Stays empty for a period that has ended. The two texts set below are Portuguese and are
    // translated with the rest of the page.
    QString status;
    if (p.last >= today && p.from <= today)
        status = QStringLiteral("Período em andamento");
    else if (p.from > today)
        status = QStringLiteral("Período futuro");
    // Comes from the asked day, not from the start of the range. For a month asked for by its
    // 15th, date is the 15th while from is the 1st, so a switch to day mode can return to that
    // day.
    const QString day = p.date.toString(Qt::ISODate);
    return {{"mode", p.mode},
            {"value", value},
            {"range", dayText(p.from) + QStringLiteral(" – ") + dayText(p.last)},
            {"status", status},
            {"date", day},
            {"month", day.left(7)},
            {"year", day.left(4)},
            {"from", p.from.toString(Qt::ISODate)},
            {"last", p.last.toString(Qt::ISODate)},
            {"is_today", isToday}};
}

// Works out where the previous, next and today buttons lead. The mode is kept in each target, so
// stepping never turns a month into a day or a custom range into a month.
QJsonObject navJson(const Period &p)
{
    QJsonObject prev;
    QJsonObject next;
    if (p.mode == u"day") {
        prev = target(p.mode, p.date.addDays(-1));
        next = target(p.mode, p.date.addDays(1));
    } else if (p.mode == u"year") {
        // Steps from 1 January, so the asked day is not carried over: from 2025-04-15 in year mode
        // the previous target holds 2024-01-01.
        prev = target(p.mode, p.from.addYears(-1));
        next = target(p.mode, p.from.addYears(1));
    } else if (p.mode == u"custom") {
        // Both ends count, hence the + 1. For 1 to 10 April, daysTo() gives 9 and the span is 10,
        // so the previous range is 22 to 31 March and the next is 11 to 20 April. Without the + 1
        // neighbouring ranges would share a day.
        const qint64 span = p.from.daysTo(p.last) + 1;
        prev = target(p.mode, {}, p.from.addDays(-span), p.last.addDays(-span));
        next = target(p.mode, {}, p.from.addDays(span), p.last.addDays(span));
    } else {
        // Starts from the 1st of the month, so the step always lands on a 1st: a month asked for
        // by 15 April leads to 1 March and 1 May.
        prev = target(p.mode, p.from.addMonths(-1));
        next = target(p.mode, p.from.addMonths(1));
    }
    const QDate today = kSampleCompanyToday();
    // A custom range has no natural "today", so it becomes the current month from its 1st up to
    // today. The other modes get today's date and let askedPeriod() widen it to the month or year.
    QJsonObject todayTarget = p.mode == u"custom"
                                  ? target(p.mode, {}, QDate(today.year(), today.month(), 1), today)
                                  : target(p.mode, today);
    return {{"prev", prev}, {"next", next}, {"today", todayTarget}};
}

// Builds an object from key and value pairs, for use inside the nested arrays below. A key given
// twice keeps its last value, since insert() replaces an existing entry.
QJsonObject item(std::initializer_list<QPair<QString, QJsonValue>> entries)
{
    QJsonObject out;
    for (const auto &[key, value] : entries)
        out.insert(key, value);
    return out;
}

// Gives a link one fixed shape: url and args are present even when empty. The report links in the
// accordion and the stock links in detailRow() are written out by hand and carry fewer fields.
QJsonObject link(const char *route, int id, const QString &url = {})
{
    return {{"route", route}, {"id", id}, {"url", url}, {"args", QJsonObject()}};
}

/// A twelve-month trend chart: sales (with two months not yet closed as gaps) or hours, its
/// summary, the data table and a donut of the shares as an extra element.
QJsonObject trendChart(const Department &dept, double s, bool sales, KSampleLang lang)
{
    // The chart picks its month labels by language directly. kPhrases only has rows for the
    // capitalised "Jan" to "Abr" of the order book, so lower-case names such as "mai" would find
    // no translation there.
    static const char *const kShortPt[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                           "jul", "ago", "set", "out", "nov", "dez"};
    static const char *const kShortEn[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char *const kShortJa[] = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                           "7月", "8月", "9月", "10月", "11月", "12月"};
    QStringList kShort;
    for (int i = 0; i < 12; ++i)
        kShort.append(kSamplePick(lang, kShortPt[i], kShortJa[i], kShortEn[i]));
    QJsonArray x;
    for (const QString &m : std::as_const(kShort))
        x.append(m);
    // A round top of the axis: whole millions of yen, whole thousands of hours.
    const double unit = sales ? 1'000'000 : 1'000;
    // Rounds the axis up to a whole unit. At s = 0.62 sales give 14.88, so the top is 15,000,000
    // yen, and hours give 4.96, so the top is 5,000. ceil() already gives at least 1 for a
    // positive s; the max() keeps the axis above zero if s is zero or negative.
    const double top = std::max(1.0, std::ceil((sales ? 24'000'000 : 8'000) * s / unit)) * unit;
    QJsonArray current;
    QJsonArray previous;
    QJsonArray table;
    // Fills both lines and the data table in one pass so that index i means the same month in all
    // of them. A gap is appended as a null instead of being left out, which keeps later months at
    // their place on the axis. Sales have gaps in November and December, hours have one in July.
    for (int i = 0; i < 12; ++i) {
        // A rising line with a small repeating wave, as a share of the axis. The share reaches
        // 0.89 here and 0.952 in the current line, both in December, so no point passes the top.
        // For April (i = 3) the shares are 0.51 and 0.696, or about 12.2 and 16.7 million on an
        // axis of 24 million.
        const double prev = top * (0.42 + 0.03 * i + 0.07 * ((i * 7) % 3));
        const double cur = top * (0.45 + 0.032 * i + 0.05 * ((i * 5) % 4));
        previous.append(qint64(prev));
        // The last two months are not closed yet: gaps in the current line.
        if (sales && i >= 10)
            current.append(QJsonValue());
        else if (!sales && i == 6)
            current.append(QJsonValue());
        else
            current.append(qint64(cur));
        // Formats table cells in the chart's own unit, yen or whole hours, so the table matches
        // the line it explains.
        const auto shown = [sales](double v) {
            return sales ? yen(v) : QStringLiteral("%1 h").arg(qint64(v));
        };
        // Must come after the append to current, because it looks at the last value added to learn
        // whether this month is a gap. A gap shows a dash even though cur holds a number.
        table.append(QJsonObject{
            {"cells", QJsonArray{kShort.at(i), shown(prev),
                                 current.last().isNull() ? QStringLiteral("—") : shown(cur)}}});
    }
    QJsonArray ticks;
    // Five marks at even quarters, from zero to the top: 24,000,000 gives 0.0, 6.0, 12.0, 18.0 and
    // 24.0 mi. Both units divide by four, so the cast to a whole number loses nothing.
    for (int t = 0; t <= 4; ++t) {
        const double v = top * t / 4;
        ticks.append(
            QJsonObject{{"v", qint64(v)},
                        {"label", sales ? QStringLiteral("%1 mi").arg(v / 1'000'000, 0, 'f', 1)
                                        : QStringLiteral("%1 h").arg(qint64(v))}});
    }
    // The yearly figures in the summary are fixed multiples of the axis top, not sums of the
    // plotted points, so changing the curve above leaves them as they are. The multiples and the
    // stated change belong together: 6.6 / 6.1 is 1.082, hence "+8,2%". If one changes, the other
    // must follow.
    QJsonObject out{
        {"type", "chart"},
        {"title", sales ? "Faturamento mensal" : "Horas trabalhadas por mês"},
        {"unit", sales ? "¥" : "horas"},
        {"min", 0},
        {"max", qint64(top)},
        {"ticks", ticks},
        {"x", x},
        {"series",
         QJsonArray{QJsonObject{{"color", "#94A3B8"}, {"values", previous}},
                    QJsonObject{{"color", sales ? "#245AC0" : "#047857"}, {"values", current}}}},
        {"summary_head", QJsonArray{"Série", "Ano anterior", "Este ano", "Variação"}},
        {"summary",
         QJsonArray{
             QJsonObject{
                 {"color", "#94A3B8"},
                 {"label", "Ano anterior"},
                 {"prev", sales ? yen(top * 6.1) : QStringLiteral("%1 h").arg(qint64(top * 6.1))},
                 {"cur", "—"},
                 {"delta", ""}},
             QJsonObject{
                 {"color", sales ? "#245AC0" : "#047857"},
                 {"label", dept.label},
                 {"prev", sales ? yen(top * 6.1) : QStringLiteral("%1 h").arg(qint64(top * 6.1))},
                 {"cur", sales ? yen(top * 6.6) : QStringLiteral("%1 h").arg(qint64(top * 6.6))},
                 {"delta", "+8,2%"}}}},
        {"table_label", "Dados do gráfico"},
        {"table_head", QJsonArray{"Mês", "Ano anterior", "Este ano"}},
        {"table", table},
    };
    // Only the sales chart gets the donut. Its total uses the same 6.6 as the summary's current
    // year, so a top of 24,000,000 gives ¥158.4 mi in both places. The slices are fixed
    // percentages and add up to 100: 58 + 27 + 15.
    if (sales)
        out.insert("extra",
                   QJsonArray{QJsonObject{
                       {"type", "donut"},
                       {"total", QStringLiteral("¥%1 mi").arg(top * 6.6 / 1'000'000, 0, 'f', 1)},
                       {"unit", "no ano"},
                       {"slices", QJsonArray{QJsonObject{{"value", 58},
                                                         {"color", "#245AC0"},
                                                         {"label", "Peças sob encomenda"},
                                                         {"text", "58%"}},
                                             QJsonObject{{"value", "27"},
                                                         {"color", "#047857"},
                                                         {"label", "Manutenção"},
                                                         {"text", "27%"}},
                                             QJsonObject{{"value", 15},
                                                         {"color", "#A85409"},
                                                         {"label", "Revenda"},
                                                         {"text", "15%"}}}}}});
    return out;
}

// Builds the page body in display order, with texts in Portuguese that page() translates
// afterwards. lang is passed on only for the chart's month labels. The factor stands for the
// period's length, with 1.0 for thirty days.
QJsonArray blocks(const Department &dept, double factor, KSampleLang lang)
{
    // Combines department and period into one multiplier: Comercial over thirty days is 0.62 *
    // 1.0, and over a year 0.62 * 12 = 7.44. Amounts below that do not use s stay the same for
    // every department and period.
    const double s = dept.scale * factor;
    QJsonArray out;
    out.append(QJsonObject{
        {"type", "header"},
        {"name", dept.name},
        {"icon", dept.icon},
        {"tone", dept.tone},
        {"people", QStringLiteral("%1 pessoas").arg(dept.people)},
        {"sections", QJsonArray{"Montagem", "Usinagem", "Pintura", "Controle de qualidade"}}});
    // The key of an entry marked with detail is what a client sends back to list the records
    // behind it; "hours" is the one detail() treats apart. The sub texts are fixed, so the base
    // figures must fit them: 5,910,000 / 18,420,000 is 32.1%, which holds at any scale because
    // both sides are multiplied by s. Orders are cut to a whole number, so 214 * 0.62 = 132.68
    // shows 132. Complaints are a fixed 3 and have no records to open.
    out.append(
        QJsonObject{{"type", "kpis"},
                    {"items", QJsonArray{
                                  item({{"key", "sales"},
                                        {"label", "Faturamento"},
                                        {"text", yen(18'420'000 * s)},
                                        {"sub", "+6,2% sobre o período anterior"},
                                        {"icon", "yen-sign"},
                                        {"tone", "blue"},
                                        {"detail", true}}),
                                  item({{"key", "gross"},
                                        {"label", "Margem bruta"},
                                        {"text", yen(5'910'000 * s)},
                                        {"sub", "32,1% do faturamento"},
                                        {"icon", "coins"},
                                        {"tone", "green"},
                                        {"detail", true}}),
                                  item({{"key", "orders"},
                                        {"label", "Pedidos recebidos"},
                                        {"text", QString::number(qint64(214 * s))},
                                        {"sub", "12 em aberto"},
                                        {"icon", "cart-shopping"},
                                        {"tone", "cyan"},
                                        {"detail", true}}),
                                  item({{"key", "hours"},
                                        {"label", "Horas trabalhadas"},
                                        {"text", QStringLiteral("%1 h").arg(qint64(6'480 * s))},
                                        {"sub", "Horas extras: 7,4%"},
                                        {"icon", "clock"},
                                        {"tone", "amber"},
                                        {"detail", true}}),
                                  item({{"key", "purchases"},
                                        {"label", "Compras do período"},
                                        {"text", yen(7'130'000 * s)},
                                        {"sub", "38 pedidos de compra"},
                                        {"icon", "file-invoice"},
                                        {"tone", "violet"},
                                        {"detail", true}}),
                                  item({{"key", "claims"},
                                        {"label", "Reclamações de clientes"},
                                        {"text", "3"},
                                        {"sub", "1 sem resposta"},
                                        {"icon", "comment-dots"},
                                        {"tone", "red"}}),
                              }}});
    // One signal for each department, not just the asked one, with 68, 76, 84 and 92% from the
    // ids. In the pattern "%1%" the last sign is not followed by a digit, so arg() leaves it as a
    // plain percent sign.
    QJsonArray signalItems;
    for (const Department &d : kDepartments)
        signalItems.append(item({{"key", QStringLiteral("dept_%1").arg(d.id)},
                                 {"label", QStringLiteral("Indicadores de %1").arg(d.label)},
                                 {"text", QStringLiteral("%1%").arg(60 + d.id * 8)},
                                 {"icon", d.icon},
                                 {"group", QString::number(d.id)}}));
    out.append(QJsonObject{{"type", "signals"}, {"items", signalItems}});
    out.append(QJsonObject{
        {"type", "quality"},
        {"title", "Dados a conferir antes do fechamento"},
        {"count", "3"},
        {"items", QJsonArray{item({{"label", "Apontamentos de horas sem ordem"}, {"text", "14"}}),
                             item({{"label", "Compras sem departamento"}, {"text", "2"}}),
                             item({{"label", "Notas fiscais sem pedido"}, {"text", "5"}})}}});
    out.append(
        QJsonObject{{"type", "section"},
                    {"title", "Resultados por área"},
                    {"note", "Valores calculados a partir das ordens encerradas no período."}});
    // All departments get a card whichever one was asked for, so results can be compared side by
    // side.
    for (const Department &d : kDepartments) {
        // Each card uses its own department's scale, not s, which belongs to the asked department.
        // With s here, the four cards would show equal amounts.
        const double ds = d.scale * factor;
        // Revenue minus cost has to give the gross margin of the key figures: 18,420,000 -
        // 12,510,000 = 5,910,000. The target has no value, so it shows a dash and says so with na.
        // The bar's text and its pct use the same expression and must change together; the ids
        // give 67, 76, 85 and 94.
        out.append(QJsonObject{
            {"type", "card"},
            {"key", QStringLiteral("group_%1").arg(d.id)},
            {"tone", d.tone},
            {"icon", d.icon},
            {"title", d.label},
            {"meta", QStringLiteral("%1 pessoas").arg(d.people)},
            {"children",
             QJsonArray{
                 QJsonObject{{"type", "metrics"},
                             {"items",
                              QJsonArray{item({{"key", QStringLiteral("g%1_sales").arg(d.id)},
                                               {"label", "Faturamento"},
                                               {"text", yen(18'420'000 * ds)},
                                               {"detail", true}}),
                                         item({{"label", "Custo"}, {"text", yen(12'510'000 * ds)}}),
                                         item({{"label", "Meta"}, {"text", "—"}, {"na", true}})}}},
                 QJsonObject{{"type", "bar"},
                             {"label", "Meta atingida"},
                             {"text", QStringLiteral("%1%").arg(58 + d.id * 9)},
                             {"pct", 58 + d.id * 9},
                             {"tone", d.tone}},
             }}});
    }
    // These columns are fixed and follow neither department nor period. April carries the estimate
    // mark that the note under the columns explains.
    out.append(QJsonObject{
        {"type", "card"},
        {"key", "biz_orders"},
        {"tone", ""},
        {"icon", "list-check"},
        {"title", "Carteira de pedidos"},
        {"meta", "Atualizado às 08:00"},
        {"children",
         QJsonArray{
             QJsonObject{{"type", "columns"},
                         {"items", QJsonArray{item({{"label", "Jan"}, {"pct", 62}, {"text", "62"}}),
                                              item({{"label", "Fev"}, {"pct", 71}, {"text", "71"}}),
                                              item({{"label", "Mar"}, {"pct", 84}, {"text", "84"}}),
                                              item({{"label", "Abr"},
                                                    {"pct", "55"},
                                                    {"text", "55"},
                                                    {"estimate", true}})}}},
             QJsonObject{{"type", "note"},
                         {"text", "Abril é uma estimativa até o fechamento."}}}}});
    // The keys in states are column numbers counted from zero, so "2" marks the status cell;
    // moving the columns means changing these keys. The rows show the variants a client must read:
    // with and without a link, with a photo, with a null photo, with an alert, and a last row that
    // is a bare array of cells instead of an object. Six rows against a limit of 4 leave some
    // beyond the limit.
    out.append(QJsonObject{
        {"type", "card"},
        {"key", "biz_quotes"},
        {"tone", "cyan"},
        {"icon", "file-invoice-dollar"},
        {"title", "Orçamentos"},
        {"children",
         QJsonArray{
             QJsonObject{{"type", "heading"}, {"text", "ORÇAMENTOS DO PERÍODO"}},
             QJsonObject{
                 {"type", "table"},
                 {"head", QJsonArray{"Cliente", "Valor", "Situação"}},
                 {"limit", 4},
                 {"rows",
                  QJsonArray{
                      QJsonObject{{"cells", QJsonArray{"Metalúrgica Ipiranga", yen(2'480'000 * s),
                                                       "Enviado"}},
                                  {"states", QJsonObject{{"2", "sent"}}},
                                  {"badge", "Novo"},
                                  {"link", link("quotes", 311)}},
                      QJsonObject{
                          {"cells", QJsonArray{"Toyama Autopeças", yen(940'000 * s), "Aceito"}},
                          {"states", QJsonObject{{"2", "accepted"}}},
                          {"link", link("quotes", 312)}},
                      QJsonObject{{"cells", QJsonArray{"Construtora Horizonte", yen(5'100'000 * s),
                                                       "Perdido"}},
                                  {"states", QJsonObject{{"2", "lost"}}}},
                      QJsonObject{{"cells", QJsonArray{"Ana Lima", yen(310'000 * s), "Atrasado"}},
                                  {"photo", "/uploads/people/7.jpg"},
                                  {"alert", true},
                                  {"states", QJsonObject{}}},
                      QJsonObject{
                          {"cells", QJsonArray{"Bruno Lima", yen(120'000 * s), "Em análise"}},
                          {"photo", QJsonValue()},
                          {"states", QJsonObject{{"2", "review"}}}},
                      QJsonArray{"Cliente balcão", yen(45'000 * s), "—"},
                  }}}}}});
    // Each entry holds the block's key, the start of its title and the prefix of its row keys. The
    // title text must have a row in kPhrases, as the others do.
    const char *compares[][3] = {{"cmp_sales", "Faturamento", "sales"},
                                 {"cmp_cost", "Custos", "cost"},
                                 {"cmp_hours", "Horas", "hours"}};
    // The three blocks differ only in keys and title. The changes shown are fixed and fit the
    // amounts at any scale: 9,970,000 / 9,200,000 is +8.4% and 5,970,000 / 6,100,000 is -2.1%. Row
    // keys get a suffix, so "hours_a" is not equal to "hours" and detail() would answer it with
    // the paged list.
    for (const auto &c : compares) {
        out.append(QJsonObject{{"type", "compare"},
                               {"key", c[0]},
                               {"title", QStringLiteral("%1: período anterior × atual").arg(c[1])},
                               {"prev_label", "Anterior"},
                               {"prev_range", "Período anterior"},
                               {"cur_label", "Atual"},
                               {"cur_range", "Período mostrado"},
                               {"rows", QJsonArray{item({{"key", QStringLiteral("%1_a").arg(c[2])},
                                                         {"label", dept.label},
                                                         {"delta", "+8,4%"},
                                                         {"prev", yen(9'200'000 * s)},
                                                         {"prev_pct", 78},
                                                         {"cur", yen(9'970'000 * s)},
                                                         {"cur_pct", 85},
                                                         {"detail", true}}),
                                                   item({{"key", QStringLiteral("%1_b").arg(c[2])},
                                                         {"label", "Média da empresa"},
                                                         {"delta", "−2,1%"},
                                                         {"prev", yen(6'100'000 * s)},
                                                         {"prev_pct", 52},
                                                         {"cur", yen(5'970'000 * s)},
                                                         {"cur_pct", 50}})}}});
    }
    QJsonArray purchaseRows;
    const char *suppliers[] = {"Aços Paulista",    "Tintas Brasil",  "Ferramentas Gerais",
                               "Elétrica Central", "Embalagens Sul", "Transportes Rápido"};
    // Six orders numbered 2410 to 2415. Amounts rise by 95,000 before scaling, from 380,000 to
    // 855,000, and delivery days by 3, from 8 to 23 April. The month is fixed in the text, so a
    // longer list would soon pass the end of April. The loop length must also match the "6
    // pedidos" of the card below.
    for (int i = 0; i < 6; ++i) {
        QJsonObject r{{"title", QStringLiteral("Pedido de compra PC-%1").arg(2410 + i)},
                      {"sub", suppliers[i]},
                      {"value", yen((380'000 + i * 95'000) * s)},
                      {"extra", QJsonArray{QStringLiteral("Entrega %1/04").arg(8 + i * 3)}},
                      {"link", link("purchase", 2410 + i)}};
        // The first order carries the complete breakdown. At s = 1 its numbers agree: 40 * 6,500 =
        // 260,000 and 12 * 10,000 = 120,000 make the 380,000 of the row above, freight of 12,000
        // brings the total to 392,000, and the received part is 260,000 + 8 * 10,000 = 340,000.
        // Unit prices and freight are not scaled, so the sums hold exactly only at that scale.
        if (i == 0)
            r.insert(
                "purchase",
                QJsonObject{
                    {"title", "PC-2410 · Aços Paulista"},
                    {"meta", "Emitido em 02/04 · Entrega prevista 08/04 · Comprador: Ana Lima"},
                    {"head", QJsonArray{"Material", "Quantidade", "Recebido", "Preço unitário",
                                        "Valor", "Fornecedor", "Uso"}},
                    {"items", QJsonArray{item({{"material", "Chapa de aço SAE 1020 · 3 mm"},
                                               {"quantity", "40 un"},
                                               {"received", "40 un"},
                                               {"unit_price", yen(6'500)},
                                               {"amount", yen(260'000 * s)},
                                               {"supplier", "Aços Paulista"},
                                               {"supplier_link", link("supplier", 7)},
                                               {"usage", "Estruturas da linha 2"}}),
                                         item({{"material", "Barra redonda 1045 · 25 mm"},
                                               {"quantity", "12 m"},
                                               {"received", "8 m"},
                                               {"unit_price", yen(10'000)},
                                               {"amount", yen(120'000 * s)},
                                               {"supplier", "Aços Paulista"},
                                               {"supplier_link", link("supplier", 7)},
                                               {"usage", "Eixos de reposição"}})}},
                    {"basis", "Valores sem impostos, pelo preço do pedido."},
                    {"totals",
                     QJsonArray{
                         QJsonObject{
                             {"rows",
                              QJsonArray{item({{"label", "Materiais"}, {"text", yen(380'000 * s)}}),
                                         item({{"label", "Frete"}, {"text", yen(12'000)}}),
                                         item({{"label", "Total do pedido"},
                                               {"text", yen(392'000 * s)},
                                               {"strong", true}})}}},
                         QJsonObject{
                             {"rows", QJsonArray{item({{"label", "Recebido até agora"},
                                                       {"text", yen(340'000 * s)}}),
                                                 item({{"label", "Atribuído ao departamento"},
                                                       {"text", yen(340'000 * s)},
                                                       {"strong", true}})}}}}},
                    {"unpriced", ""},
                    {"source", link("purchase", 2410)},
                    {"source_label", "Abrir o pedido"}});
        // The second order shows a breakdown with parts left out: four column heads, no supplier
        // links and no source to open. The thinner has no price, so the total covers the paint
        // alone, 25 * 19,000 = 475,000, and the unpriced text tells the reader why it may change.
        // Orders from the third on have no breakdown, only their link.
        if (i == 1)
            r.insert(
                "purchase",
                QJsonObject{
                    {"title", "PC-2411 · Tintas Brasil"},
                    {"meta", "Emitido em 05/04 · Entrega parcial"},
                    {"head", QJsonArray{"Material", "Quantidade", "Recebido", "Preço unitário"}},
                    {"items", QJsonArray{item({{"material", "Tinta epóxi cinza · galão 3,6 L"},
                                               {"quantity", "25 gl"},
                                               {"received", "10 gl"},
                                               {"unit_price", yen(19'000)},
                                               {"amount", yen(475'000 * s)},
                                               {"supplier", "Tintas Brasil"},
                                               {"usage", "Pintura final"}}),
                                         item({{"material", "Diluente"},
                                               {"quantity", "10 L"},
                                               {"received", "0 L"},
                                               {"unit_price", ""},
                                               {"amount", ""},
                                               {"supplier", "Tintas Brasil"},
                                               {"usage", "Pintura final"}})}},
                    {"basis", "Valores sem impostos."},
                    {"totals",
                     QJsonArray{QJsonObject{{"rows", QJsonArray{item({{"label", "Total do pedido"},
                                                                      {"text", yen(475'000 * s)},
                                                                      {"strong", true}})}}}}},
                    {"unpriced", "1 item ainda sem preço: o total pode mudar."}});
        purchaseRows.append(r);
    }
    out.append(QJsonObject{{"type", "card"},
                           {"key", "purchases"},
                           {"wide", true},
                           {"tone", "violet"},
                           {"icon", "cart-shopping"},
                           {"title", "Compras do período"},
                           {"meta", "6 pedidos"},
                           {"children", QJsonArray{QJsonObject{{"type", "rows"},
                                                               {"items", purchaseRows},
                                                               {"link_label", "Detalhes"},
                                                               {"more_label", "Ver todos"}}}}});
    // The same people, in the same order, as the first nine of kPeople. Person i has photo i + 1
    // here and in detailRow(), so a reordering must be made in both lists.
    const char *names[] = {"Ana Lima",      "Bruno Lima",  "Carla Dias",
                           "Diego Rocha",   "Elisa Prado", "Fábio Nunes",
                           "Gabriela Reis", "Heitor Melo", "Íris Campos"};
    QJsonArray people;
    // Each pct is the bar length for the text beside it and stays within 0 to 99 for nine people.
    // Rework runs from 0 to 3% and is drawn ten times as long so that it can be seen. The other
    // ranges are 150 to 182 hours, 20 to 44 orders and 99 down to 91% punctuality. None of these
    // depend on the period.
    for (int i = 0; i < 9; ++i)
        people.append(QJsonObject{
            {"id", QString::number(i + 1)},
            {"name", names[i]},
            {"photo", QStringLiteral("/uploads/people/%1.jpg").arg(i + 1)},
            {"metrics", QJsonArray{item({{"label", "Horas"},
                                         {"text", QStringLiteral("%1 h").arg(150 + i * 4)},
                                         {"pct", 80 + i}}),
                                   item({{"label", "Ordens"},
                                         {"text", QString::number(20 + i * 3)},
                                         {"pct", 50 + i * 5}}),
                                   item({{"label", "Retrabalho"},
                                         {"text", QStringLiteral("%1%").arg(i % 4)},
                                         {"pct", (i % 4) * 10}}),
                                   item({{"label", "Pontualidade"},
                                         {"text", QStringLiteral("%1%").arg(99 - i)},
                                         {"pct", 99 - i}})}}});
    // The empty text is sent even though the list has people, so a client has its wording at hand
    // for a list without anyone.
    out.append(
        QJsonObject{{"type", "card"},
                    {"key", "team"},
                    {"tone", dept.tone},
                    {"icon", "users"},
                    {"title", "Equipe"},
                    {"children", QJsonArray{QJsonObject{{"type", "people"},
                                                        {"items", people},
                                                        {"more_label", "Ver toda a equipe"},
                                                        {"empty", "Ninguém neste período."}}}}});
    // Both charts always cover twelve months, whatever period was asked for. The period only
    // changes s and with it the height of the axis.
    out.append(trendChart(dept, s, true, lang));
    out.append(trendChart(dept, s, false, lang));
    out.append(QJsonObject{
        {"type", "accordion"},
        {"title", "Links úteis"},
        {"children",
         QJsonArray{QJsonObject{
             {"type", "links"},
             {"label", "Abrir:"},
             {"items",
              QJsonArray{
                  item({{"label", "Demonstrativo mensal"},
                        {"link", QJsonObject{{"route", "monthly_report"}}}}),
                  item({{"label", "Linhas do mês"},
                        {"link", QJsonObject{{"route", "monthly_report_list"},
                                             {"args", QJsonObject{{"side", "out"}}}}}})}}}}}});
    return out;
}

// Assembles the complete answer for one department and one resolved period. The caller has already
// chosen valid values; nothing is checked here. Without a language the texts stay in Portuguese.
QJsonObject page(const Department &dept, const Period &p, KSampleLang lang = KSampleLang::Pt)
{
    // Turns the period into a multiple of a thirty-day month: April is 30 / 30 = 1.0, March 31 /
    // 30 = 1.033, and any year is 12. A day in day mode counts 1/22, so a revenue of 18,420,000
    // becomes ¥837,272. A custom range of one day follows the other rule and counts 1/30, about
    // 614,000.
    const double factor = p.mode == u"day"    ? 1.0 / 22
                          : p.mode == u"year" ? 12.0
                                              : (p.from.daysTo(p.last) + 1) / 30.0;
    QJsonArray departments;
    for (const Department &d : kDepartments)
        departments.append(QJsonObject{{"id", d.id},
                                       {"label", d.label},
                                       {"name", d.name},
                                       {"icon", d.icon},
                                       {"tone", d.tone}});
    // The generated time is in Japan time, while the snapshot holds seconds since the epoch and so
    // does not depend on a time zone. The snapshot's "snap-" prefix and number are parsed again by
    // the route, so the two places must keep the same form. The names of the print languages have
    // no row in kPhrases and stay written in their own language.
    const QJsonObject out{
        {"title", "Desempenho por departamento"},
        {"subtitle", "Indicadores calculados pelo servidor a partir dos lançamentos do período."},
        {"department", dept.id},
        {"departments", departments},
        {"period", periodJson(p, lang)},
        {"nav", navJson(p)},
        {"modes", QJsonArray{QJsonObject{{"id", "day"}, {"label", "Dia"}},
                             QJsonObject{{"id", "month"}, {"label", "Mês"}},
                             QJsonObject{{"id", "year"}, {"label", "Ano"}},
                             QJsonObject{{"id", "custom"}, {"label", "Período"}}}},
        {"generated", QStringLiteral("Calculado em ") +
                          kSampleJapanNow().toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
        {"labels", QJsonObject{{"today", "Hoje"},
                               {"print", "Imprimir"},
                               {"view_all", "Ver todos"},
                               {"close", "Fechar"},
                               {"cancel", "Cancelar"},
                               {"search", "Buscar por pessoa, item ou data"},
                               {"empty", "Nenhum registro encontrado."},
                               {"row", "registro"},
                               {"rows", "registros"},
                               {"sort_date", "Data"},
                               {"sort_person", "Pessoa"},
                               {"sort_value", "Valor"},
                               {"sort_title", "Descrição"}}},
        {"print",
         QJsonObject{{"title", "Imprimir o desempenho"},
                     {"note", "O PDF é montado pelo servidor com os números deste período."},
                     {"format_label", "Formato"},
                     {"formats", QJsonArray{QJsonObject{{"id", "full"}, {"label", "Completo"}},
                                            QJsonObject{{"id", "summary"}, {"label", "Resumo"}}}},
                     {"lang_label", "Idioma"},
                     {"langs", QJsonArray{QJsonObject{{"id", "jp"}, {"label", "日本語"}},
                                          QJsonObject{{"id", "pt"}, {"label", "Português"}},
                                          QJsonObject{{"id", "en"}, {"label", "English"}}}},
                     {"all", "Todos"},
                     {"none", "Nenhum"},
                     {"include_unallocated", "Incluir valores sem departamento"},
                     {"select_department", "Escolha ao menos um departamento."},
                     {"cancel", "Cancelar"},
                     {"preview", "Visualizar"}}},
        {"blocks", blocks(dept, factor, lang)},
        {"unallocated",
         QJsonObject{{"title", "Valores sem departamento"},
                     {"note", "Lançamentos que ainda não foram atribuídos a um departamento."},
                     {"blocks",
                      QJsonArray{QJsonObject{
                          {"type", "metrics"},
                          {"items", QJsonArray{item({{"label", "Compras"}, {"text", yen(212'000)}}),
                                               item({{"label", "Horas"}, {"text", "36 h"}})}}}}}}},
        {"guide",
         QJsonObject{
             {"title", "Como ler este painel"},
             {"text", "Cada bloco resume os lançamentos do departamento no período escolhido."},
             {"method", "Custos indiretos são rateados pelas horas trabalhadas de cada área."}}},
        {"lang", kSamplePick(lang, "pt", "jp", "en")},
        {"snapshot", QStringLiteral("snap-%1").arg(QDateTime::currentSecsSinceEpoch())},
    };
    // Translates the finished object in one pass. A new Portuguese text above needs a row in
    // kPhrases with exactly the same wording, or a pattern with {1} where a value is filled in, as
    // in "42 pessoas" and "{1} pessoas".
    return kSampleInLanguage(out, lang, kPhrases);
}

// detailRow() picks from these twelve names with a fixed i % 12. A shorter list would be read past
// its end, and names added to it would not be used until that number changes.
const char *const kPeople[] = {"Ana Lima",    "Bruno Lima",   "Carla Dias",    "Diego Rocha",
                               "Elisa Prado", "Fábio Nunes",  "Gabriela Reis", "Heitor Melo",
                               "Íris Campos", "João Pereira", "Karina Alves",  "Lucas Moreira"};
// Walks in step with kDepartments, since both are picked by i % 4: a record of Produção is always
// in Montagem. The same four names appear in the page header.
const char *const kSections[] = {"Montagem", "Usinagem", "Pintura", "Controle de qualidade"};
// Picked by a fixed i % 6. Each item also has its own row in kPhrases, apart from the pattern for
// the lot label that surrounds it.
const char *const kItems[] = {"Chapa de aço 3 mm", "Parafuso M8", "Tinta epóxi",
                              "Rolamento 6204",    "Barra 1045",  "Junta de vedação"};

// Makes record i purely from its number and the period's first day, so the same request gives the
// same records each time. Paging depends on this: page 2 is built anew and must continue where
// page 1 ended.
QJsonObject detailRow(int i, const QDate &from, bool linked)
{
    // Days repeat after 28, so records spread over a month starting on its 1st stay inside that
    // month, even in February.
    const QDate day = from.addDays(i % 28);
    // The date text is ISO with a padded time, so it sorts correctly as plain text. Hours run from
    // 07 to 16 and minutes step by 7: record 9 is at 16:03, since 63 % 60 is 3. Values spread
    // between ¥12,000 and ¥391,999; record 50 gives 395,950 % 380,000 = 15,950, plus 12,000, so
    // ¥27,950.
    QJsonObject row{
        {"label", QStringLiteral("%1 · lote %2").arg(kItems[i % 6]).arg(1000 + i)},
        {"name", kPeople[i % 12]},
        {"dept", kDepartments[i % 4].label},
        {"section", kSections[i % 4]},
        {"date", day.toString(Qt::ISODate) + QStringLiteral(" %1:%2")
                                                 .arg(7 + i % 10, 2, 10, QLatin1Char('0'))
                                                 .arg((i * 7) % 60, 2, 10, QLatin1Char('0'))},
        {"photo", QStringLiteral("/uploads/people/%1.jpg").arg(i % 9 + 1)},
        {"value_text", yen(12'000 + (i * 7'919) % 380'000)}};
    // Link ids run from 300 to 339 and repeat, so several records lead to the same item.
    if (linked)
        row.insert("link", QJsonObject{{"route", "stock_item"}, {"id", 300 + i % 40}});
    return row;
}

/// The records behind a key figure. "hours" leaves searching and sorting of its 30 rows to
/// the client; every other key is searched, sorted and paged here (120 records, 50 a page).
QJsonObject detail(const KLocalHttpRequest &request, const Period &p)
{
    const KSampleLang lang = kSampleLangOf(request);
    const QString key = request.queryValue(QStringLiteral("key"));
    // Only the exact key "hours" takes this branch. The search text, order and page in the request
    // are not read here; "source": "local" marks the answer as complete, with all its rows in it.
    if (key == u"hours") {
        QJsonArray rows;
        for (int i = 0; i < 30; ++i) {
            QJsonObject row = detailRow(i, p.from, false);
            // Replaces two values of the common record. The value comes in two forms: every fifth
            // row is an amount, such as ¥6,000 for i = 4, and the others are a duration, such as
            // 7:31 for i = 7, where 91 % 60 is 31. Minutes are padded to two digits, hours are
            // not.
            row.insert("label", QStringLiteral("Ordem de produção OP-%1").arg(5200 + i));
            row.insert("value_text", i % 5 == 4 ? yen(1'200 * (i + 1))
                                                : QStringLiteral("%1:%2").arg(i % 9).arg(
                                                      (i * 13) % 60, 2, 10, QLatin1Char('0')));
            // Rows 3, 10, 17 and 24 have no department key at all, so a reader of these rows must
            // allow for its absence.
            if (i % 7 == 3)
                row.remove("dept");
            rows.append(row);
        }
        // The total is picked by language here because the thousands separator differs and
        // kPhrases has no row for it. It is a fixed text, not the sum of the thirty rows.
        return kSampleInLanguage(
            QJsonObject{
                {"source", "local"},
                {"rows", rows},
                {"total", kSamplePick(lang, "6.480 h", "6,480 h", "6,480 h")},
                {"partial_note", "Horas de ordens ainda abertas entram ao fechar a ordem."}},
            lang, kPhrases);
    }
    QList<QJsonObject> all;
    // Translation comes before the search and the sort, so both work on the words the user sees:
    // with English texts "steel" finds the sheet records. Translating afterwards would make the
    // search match only the Portuguese words and order titles by them.
    for (int i = 0; i < 120; ++i)
        all.append(kSampleInLanguage(detailRow(i, p.from, true), lang, kPhrases));
    // Spaces around the text and letter case do not matter, and a search of spaces alone counts as
    // no search.
    const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();
    if (!q.isEmpty()) {
        QList<QJsonObject> kept;
        for (const QJsonObject &row : std::as_const(all)) {
            // The fields are joined with a space, so a search may run across two of them: "1001
            // bruno" finds the record of lot 1001, whose name is Bruno Lima. Section and amount
            // are not searched.
            const QString hay =
                QStringList{row.value(u"label").toString(), row.value(u"name").toString(),
                            row.value(u"dept").toString(), row.value(u"date").toString()}
                    .join(u' ')
                    .toLower();
            if (hay.contains(q))
                kept.append(row);
        }
        all = kept;
    }
    const QString sort = request.queryValue(QStringLiteral("sort"));
    // Any direction other than "asc", a missing one included, sorts descending, so with no sorting
    // asked for the newest records come first.
    const bool ascending = request.queryValue(QStringLiteral("direction")) == u"asc";
    // Gives each record a text that sorts in the wanted order, so one comparison serves all four
    // cases. An unknown sort name falls through to the date. Text compares by character code, so
    // Íris Campos comes after Lucas Moreira.
    const auto keyOf = [&sort](const QJsonObject &row) -> QString {
        if (sort == u"person")
            return row.value(u"name").toString();
        if (sort == u"title")
            return row.value(u"label").toString();
        if (sort == u"value") {
            // Keeps the digits only, which drops the yen sign and the commas from the displayed
            // amount.
            QString digits;
            for (const QChar c : row.value(u"value_text").toString())
                if (c.isDigit())
                    digits += c;
            // Equal length makes text order match number order. Without the zeros "99000" would
            // sort after "120000"; padded to twelve digits it comes before.
            return digits.rightJustified(12, u'0');
        }
        return row.value(u"date").toString();
    };
    // Descending swaps the two sides instead of negating the result: a negated comparison would
    // call equal records less than each other, which std::sort and its relatives do not allow. The
    // stable sort matters because each person has ten of the 120 records; those ties keep their
    // record order in both directions, so page borders stay put between requests.
    std::stable_sort(all.begin(), all.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        return ascending ? keyOf(a) < keyOf(b) : keyOf(b) < keyOf(a);
    });
    // Pages hold 50 records whatever size the request names.
    const int size = 50;
    // Rounds up: 120 records give (120 + 49) / 50 = 3 pages. A search without results still counts
    // as one page, because std::clamp() below needs an upper limit no lower than its lower limit
    // of 1.
    const int pages = std::max<int>(1, int((all.size() + size - 1) / size));
    // A missing or unreadable page reads as 0 and becomes the first; a page past the end becomes
    // the last, so page 9 of 3 answers page 3.
    const int page = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
    QJsonArray rows;
    // Page 3 of 120 records covers indexes 100 to 119: the end is the smaller of the record count
    // and 150. With no records the loop does not run and rows stays an empty array.
    for (qsizetype i = qsizetype(page - 1) * size; i < std::min<qsizetype>(all.size(), page * size);
         ++i)
        rows.append(all[i]);
    // count and pages describe the records left after the search, not the full 120. The sum is a
    // fixed amount, the same for each key and search. It is translated on its own because this
    // object does not go through kSampleInLanguage(); the rows were translated earlier.
    return {{"source", "dpr_kpi_details"},
            {"rows", rows},
            {"pages", pages},
            {"count", int(all.size())},
            {"sum_text",
             kSamplePhraseIn(QStringLiteral("Soma: %1").arg(yen(7'130'000)), lang, kPhrases)}};
}

/// A small PDF naming the period, the departments and the choices.
QByteArray printPdf(const KLocalHttpRequest &request, const Period &p)
{
    // Names follow the order of the request's list, and an id given twice is named twice. Ids are
    // compared as text, so "01" matches nothing. Unknown and empty ids are skipped, and with none
    // left the PDF shows a dash.
    QStringList names;
    for (const QString &id : request.queryValue(QStringLiteral("departments")).split(u','))
        for (const Department &d : kDepartments)
            if (QString::number(d.id) == id)
                names << QString::fromUtf8(d.name);
    // Collects the PDF in memory and must outlive the writer, which holds a pointer to it. That is
    // why it is declared outside the inner block.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block makes the painter and then the writer end before the buffer is read, in
        // the reverse order of their declaration. The PDF's closing parts are written when
        // painting ends, so reading the buffer inside the block would give an incomplete document.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("Desempenho por departamento"));
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Sans"), 16));
        // Positions are in the writer's dots, not points. At the default 1200 dots per inch the
        // step of 320 used below is about 0.27 inch, or 19 points, which leaves room between lines
        // of 10-point text.
        int y = 500;
        painter.drawText(400, y, QStringLiteral("Desempenho por departamento"));
        painter.setFont(QFont(QStringLiteral("Sans"), 10));
        // These lines are Portuguese whatever print_lang says; the asked format and language are
        // only printed as received. The two of them are filled in by one arg() call with two
        // values, so a marker such as %2 inside the request's text is not expanded a second time.
        const QStringList lines = {
            QStringLiteral("Período: %1").arg(periodJson(p).value(u"value").toString()),
            QStringLiteral("Departamentos: %1")
                .arg(names.isEmpty() ? QStringLiteral("—") : names.join(u", ")),
            QStringLiteral("Formato: %1 · Idioma: %2")
                .arg(request.queryValue(QStringLiteral("print_mode")),
                     request.queryValue(QStringLiteral("print_lang"))),
            request.queryValue(QStringLiteral("include_unallocated")) == u"1"
                ? QStringLiteral("Com valores sem departamento")
                : QStringLiteral("Sem valores sem departamento")};
        for (const QString &line : lines) {
            y += 320;
            painter.drawText(400, y, line);
        }
    }
    return buffer.data();
}

// The order of the steps matters: authorization comes before anything is read from the request,
// then the snapshot check, which may end a page load early, and then the choice between records,
// PDF and page. Each branch answers the exchange once and returns, so a new op needs its own
// return before the page at the end.
const KSampleRoute
    route("GET", "/api/mobile/brisel/v1/department_performance_page.php",
          [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
              if (!kSampleAuthorized(server, exchange))
                  return;
              const KLocalHttpRequest &request = exchange->request();
              const QString snapshot = request.queryValue(QStringLiteral("snapshot"));
              // Only a page load refuses an old snapshot: the records behind a figure and the
              // PDF are made from the report the user is looking at, however long ago it came.
              const bool pageLoad = request.queryValue(QStringLiteral("op")).isEmpty();
              // A first page load has no snapshot and passes. A page load that sends one asks for
              // the report it already had, and gets it only while that report is recent.
              if (pageLoad && !snapshot.isEmpty()) {
                  // Skips the five characters of "snap-". Text that is not a number reads as 0,
                  // which makes the snapshot look decades old and so refused. A wrong prefix is
                  // refused whatever number follows. The limit is exclusive: at exactly 60 seconds
                  // the page is still sent, at 61 it is not.
                  const qint64 made = snapshot.mid(5).toLongLong();
                  if (!snapshot.startsWith(u"snap-") ||
                      QDateTime::currentSecsSinceEpoch() - made > 60) {
                      kSampleJson(exchange, 409, R"({"message":"snapshot expired"})");
                      return;
                  }
              }
              // A missing or unreadable id reads as 0, which no department has, so the first one
              // stays chosen. The department affects only the page: the records do not depend on
              // it, and the PDF reads its own list.
              const int id = request.queryValue(QStringLiteral("department")).toInt();
              const Department *dept = &kDepartments[0];
              for (const Department &d : kDepartments)
                  if (d.id == id)
                      dept = &d;
              // Any op other than the two below is answered with the page, but without the
              // snapshot check, which applies only when op is empty.
              const QString op = request.queryValue(QStringLiteral("op"));
              if (op == u"detail") {
                  kSampleJson(exchange, 200,
                              QJsonDocument(detail(request, askedPeriod(request)))
                                  .toJson(QJsonDocument::Compact));
                  return;
              }
              if (op == u"pdf") {
                  exchange->respond(200, {{"Content-Type", "application/pdf"}},
                                    printPdf(request, askedPeriod(request)));
                  return;
              }
              kSampleJson(exchange, 200,
                          QJsonDocument(page(*dept, askedPeriod(request), kSampleLangOf(request)))
                              .toJson(QJsonDocument::Compact));
          });

} // namespace sample_department_performance

// Builds the same page as the route for callers that already have the dates, without a request,
// authorization or a snapshot check. An unknown department falls back to the first. The dates are
// taken as given, unlike in askedPeriod(): date must be valid except in custom mode, where from
// and last must be valid and in order. The month title, the figures and the navigation step all
// depend on that.
QJsonObject kSampleDepartmentPerformancePage(int department, const QString &mode, QDate date,
                                             QDate from, QDate last)
{
    using namespace sample_department_performance;
    const Department *dept = &kDepartments[0];
    for (const Department &d : kDepartments)
        if (d.id == department)
            dept = &d;
    // The branches repeat the range rules of askedPeriod(), so a change to how a mode spans its
    // dates has to be made in both places.
    Period p;
    p.mode = mode;
    p.date = date;
    if (mode == u"day") {
        p.from = p.last = date;
    } else if (mode == u"year") {
        p.from = QDate(date.year(), 1, 1);
        p.last = QDate(date.year(), 12, 31);
    } else if (mode == u"custom") {
        p.from = from;
        p.last = last;
        // Custom mode ignores the given date and anchors on the start of the range, as
        // askedPeriod() does.
        p.date = from;
    } else {
        // An unknown mode is renamed as well as treated as a month, because the mode is sent back
        // in the page and copied into its navigation targets.
        p.mode = QStringLiteral("month");
        p.from = QDate(date.year(), date.month(), 1);
        p.last = p.from.addMonths(1).addDays(-1);
    }
    // No language is passed, so this page is always in Portuguese.
    return page(*dept, p);
}
