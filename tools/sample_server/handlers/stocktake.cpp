// The demo company's stocktake: 40 materials valued for a period, 15 to a page.
//   GET stocktake_page.php?q=&stock_type=&period=&start_date=&end_date=&page=N: the valuation
//       for the period ("current_jp_fy": the Japanese fiscal year of today, April to March;
//       "fy2024", "fy2025"; "custom" with both dates), with the applied filters echoed; a query
//       of only page=1 gives the defaults
//   …&op=csv: the materials as CSV (UTF-8 with byte-order mark); op=pdf and op=page_pdf: a
//       small PDF of the valuation and of the overview
// Texts are Portuguese, as the demo company's server writes them.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

namespace {

/// The page's texts in the languages the workspace answers in (codes and the names of people
/// and companies stay as written).
const KSamplePhrase kStocktakePhrases[] = {
    {"Utensílios", "工具・備品", "Tools"},
    {"Matéria-prima", "原材料", "Raw material"},
    {"Reaproveitamento", "再利用材", "Reuse"},
    {"Caixas Rudazo", "Rudazo ボックス", "Rudazo boxes"},
    {"Galpão A · Prateleira 3", "A 棟 · 3 番棚", "Shed A · Shelf 3"},
    {"Galpão B · Piso", "B 棟 · 床置き", "Shed B · Floor"},
    {"Galpão A · Manutenção", "A 棟 · 保全", "Shed A · Maintenance"},
    {"Almoxarifado", "資材倉庫", "Storeroom"},
    {"Pátio externo", "屋外ヤード", "Outdoor yard"},
    {"Aço", "鋼材", "Steel"},
    {"Carbono", "炭素鋼", "Carbon"},
    {"Inox", "ステンレス", "Stainless"},
    {"Galvanizado", "亜鉛めっき", "Galvanised"},
    {"Ferramentas", "工具", "Tools"},
    {"Manuais", "手工具", "Hand tools"},
    {"Elétricas", "電動工具", "Power tools"},
    {"Embalagens", "梱包材", "Packaging"},
    {"Papelão", "段ボール", "Cardboard"},
    {"Barra chata aço 1020", "平鋼 1020", "Flat bar steel 1020"},
    {"Tubo quadrado", "角パイプ", "Square tube"},
    {"Cantoneira", "アングル", "Angle bar"},
    {"Chapa xadrez", "縞鋼板", "Checker plate"},
    {"Perfil U", "溝形鋼", "U channel"},
    {"Chave combinada", "コンビネーションレンチ", "Combination spanner"},
    {"Furadeira de bancada", "卓上ボール盤", "Bench drill"},
    {"Caixa Rudazo M", "Rudazo ボックス M", "Rudazo box M"},
    {"Parafuso M10", "ボルト M10", "Bolt M10"},
    {"Retalho de chapa", "端材の板", "Sheet offcut"},
    {"{1} #{2}", "{1} #{2}", "{1} #{2}"},
    {"Ana Lima", "Ana Lima", "Ana Lima"},
    {"Entrada", "入庫", "In"},
    {"Saída", "出庫", "Out"},
    {"Cancelar", "キャンセル", "Cancel"},
    {"Limpar", "クリア", "Clear"},
    {"Buscar", "検索", "Search"},
    {"Material", "材料", "Material"},
    {"Itens", "品目", "Items"},
    {"Imprimir", "印刷", "Print"},
    {"Custo unitário", "単価", "Unit cost"},
    {"Observações", "備考", "Notes"},
    {"Situação", "状態", "Status"},
    {"Local", "保管場所", "Location"},
    {"Sem permissão para receber", "受入の権限がありません", "No permission to receive"},
    {"Quantidade", "数量", "Quantity"},
    {"Valorização do estoque por período", "期間別の在庫評価", "Stock valuation by period"},
    {"Ano fiscal japonês: abril a março", "日本の会計年度: 4月〜3月",
     "Japanese fiscal year: April to March"},
    {"Período", "期間", "Period"},
    {"Valor total", "合計金額", "Total value"},
    {"Material, referência…", "材料・参照…", "Material, reference…"},
    {"Todos os tipos", "すべての種類", "All types"},
    {"Tipo de estoque", "在庫の種類", "Stock type"},
    {"Início", "開始", "Start"},
    {"Fim", "終了", "End"},
    {"Aplicar", "適用", "Apply"},
    {"Exportar CSV", "CSV を出力", "Export CSV"},
    {"Baixar PDF", "PDF をダウンロード", "Download PDF"},
    {"Distribuição do valor", "金額の内訳", "Value distribution"},
    {"Maiores itens", "金額の大きい品目", "Largest items"},
    {"Sem dados para o gráfico", "グラフのデータがありません", "No data for the chart"},
    {"Nenhum registro encontrado", "記録はありません", "No records found"},
    {"Estoque no período", "期間の在庫", "Stock in the period"},
    {"Entradas / saídas", "入庫 / 出庫", "In / out"},
    {"Valor no período", "期間の金額", "Value in the period"},
    {"Assistente", "アシスタント", "Assistant"},
    {"Referência", "参照", "Reference"},
    {"Última movimentação", "最終入出庫", "Last movement"},
    {"Anterior", "前へ", "Previous"},
    {"Próxima", "次へ", "Next"},
    {"Ano fiscal {1} ({2} a {3})", "{1} 年度({2}〜{3})", "Fiscal year {1} ({2} to {3})"},
    {"Ano fiscal atual", "今年度", "Current fiscal year"},
    {"Ano fiscal {1}", "{1} 年度", "Fiscal year {1}"},
    {"Personalizado", "カスタム", "Custom"},
    {"Itens ativos", "有効な品目", "Active items"},
    {"{1} itens", "{1} 品目", "{1} items"},
    {"Inventário (tanaoroshi)", "棚卸", "Stocktake (tanaoroshi)"},
    {"Estoque valorizado", "評価済み在庫", "Valued stock"},
    {"Entradas", "入庫", "In"},
    {"{1} un", "{1} 個", "{1} pcs"},
    {"No período", "期間内", "In the period"},
    {"Saídas", "出庫", "Out"},
    {"Materiais", "材料", "Materials"},
    {"Com saldo", "在庫あり", "With balance"},
    {"Página {1} de {2}", "{2} ページ中 {1}", "Page {1} of {2}"},
    {"Mostrando {1}–{2} de {3}", "{3} 件中 {1}–{2} 件を表示", "Showing {1}–{2} of {3}"},
};

/// Answers `json` with its texts in the language the request asks for.
void answerStocktakeInLanguage(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                               const QByteArray &json)
{
    // The answer is built wholly in Portuguese and the phrase table is applied to the finished
    // JSON, so handler code compares and groups by Portuguese labels whatever language is asked
    // for. A new text in the answer needs its own row in kStocktakePhrases, with {1}, {2} and {3}
    // where its variable parts stand.
    kSampleJson(
        exchange, status,
        kSampleJsonInLanguage(json, kSampleAskedLang(exchange->request()), kStocktakePhrases));
}

// Used for the page count, the slice of rows and the "Mostrando" text alike, so the three stay in
// step. The 40 unfiltered materials give pages of 15, 15 and 10.
constexpr int kStocktakePerPage = 15;

// `value` is the key that the stock_type parameter is compared with. `label` is the Portuguese
// text shown, and it also serves as the key for the sums per type, so no two types may share a
// label.
struct StocktakeType {
    const char *value;
    const char *label;
};
// stocktakeMaterials() picks from this table with i % 4, so it must keep at least four entries. A
// fifth would appear in the filter options and the chart, but no material would be given it.
const StocktakeType kStocktakeTypes[] = {{"raw_material", "Matéria-prima"},
                                         {"utensils", "Utensílios"},
                                         {"material_reuse", "Reaproveitamento"},
                                         {"rudazo_boxes", "Caixas Rudazo"}};

// One material with its quantities. The value, stock times cost, is not stored: each place that
// needs it works it out from these two fields.
struct StocktakeMaterial {
    int id;
    QString name;
    // The key from kStocktakeTypes; it decides the filter match and the unit, kg or un.
    QString type;
    QString typeLabel;
    double stock;
    // Quantities received and issued. They are shown as they are, and `stock` is not worked out
    // from them.
    double in;
    double out;
    // Price of one unit, in yen.
    double cost;
};

// Works every figure out from the index, with no clock, storage or random source. Each call
// therefore returns the same 40 materials in the same order, which keeps pages and exports of
// separate requests consistent with each other. The chosen period has no influence on the
// quantities.
QList<StocktakeMaterial> stocktakeMaterials()
{
    static const char *const names[] = {
        "Barra chata aço 1020", "Tubo quadrado",    "Cantoneira",
        "Chapa xadrez",         "Perfil U",         "Chave combinada",
        "Furadeira de bancada", "Retalho de chapa", "Caixa Rudazo M",
        "Parafuso M10"};
    QList<StocktakeMaterial> out;
    for (int i = 0; i < 40; ++i) {
        // Types repeat every 4 materials and names every 10, so a name is not tied to one type:
        // "Barra chata aço 1020 #1" is raw material, while "#11" has index 10 and 10 % 4 = 2,
        // which is material_reuse.
        const StocktakeType &type = kStocktakeTypes[i % 4];
        StocktakeMaterial m;
        m.id = 2001 + i;
        // The running number keeps names distinct, since each of the ten base names is used four
        // times.
        m.name = QString::fromUtf8(names[i % 10]) + QStringLiteral(" #%1").arg(i + 1);
        m.type = QLatin1String(type.value);
        m.typeLabel = QString::fromUtf8(type.label);
        // Stays between 10 and 99, so no material has a zero balance. For i = 13, 91 % 90 = 1
        // gives 11.
        m.stock = 10 + (i * 7) % 90;
        m.in = 5 + (i * 3) % 40;
        m.out = (i * 5) % 30;
        // Nine price steps, from 120.50 to 1084.50.
        m.cost = 120.5 * (1 + i % 9);
        out.append(m);
    }
    return out;
}

// Formats an amount with two decimals and grouped thousands, the same for every language of the
// answer: 1205 becomes "¥ 1,205.00".
QString stocktakeYen(double value)
{
    QLocale c = QLocale::c();
    // The C locale leaves out the thousands separator by default; resetting the number options
    // brings the comma back.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("¥ ") + c.toString(value, 'f', 2);
}

// Builds the object of interface texts that the page answer carries under "labels". The values are
// Portuguese here and are translated later with the rest of the JSON, so this function needs no
// language.
QJsonObject stocktakeLabels()
{
    const char *const pairs[][2] = {
        {"tanaoroshi_subtitle", "Valorização do estoque por período"},
        {"tanaoroshi_japan_fiscal_note", "Ano fiscal japonês: abril a março"},
        {"tanaoroshi_period_label", "Período"},
        {"tanaoroshi_total_items", "Itens"},
        {"tanaoroshi_total_value", "Valor total"},
        {"print", "Imprimir"},
        {"tanaoroshi_filter_search", "Buscar"},
        {"tanaoroshi_filter_search_placeholder", "Material, referência…"},
        {"tanaoroshi_all_types", "Todos os tipos"},
        {"stock_label_stock_type", "Tipo de estoque"},
        {"tanaoroshi_filter_period", "Período"},
        {"tanaoroshi_filter_start", "Início"},
        {"tanaoroshi_filter_end", "Fim"},
        {"tanaoroshi_filter_apply", "Aplicar"},
        {"tanaoroshi_filter_reset", "Limpar"},
        {"tanaoroshi_export_csv", "Exportar CSV"},
        {"tanaoroshi_export_pdf", "Baixar PDF"},
        {"tanaoroshi_chart_distribution", "Distribuição do valor"},
        {"tanaoroshi_chart_top_items", "Maiores itens"},
        {"tanaoroshi_chart_empty", "Sem dados para o gráfico"},
        {"no_records_found", "Nenhum registro encontrado"},
        {"tanaoroshi_table_material", "Material"},
        {"tanaoroshi_table_period_stock", "Estoque no período"},
        {"tanaoroshi_table_period_flow", "Entradas / saídas"},
        {"stock_label_unit_cost", "Custo unitário"},
        {"tanaoroshi_table_period_value", "Valor no período"},
        {"ai_record_button_title", "Assistente"},
        {"reference", "Referência"},
        {"stock_label_movement_date", "Última movimentação"},
        {"tanaoroshi_pagination_prev", "Anterior"},
        {"tanaoroshi_pagination_next", "Próxima"},
    };
    QJsonObject out;
    // The keys are plain ASCII, while the texts hold accents and must be read as UTF-8.
    for (const auto &pair : pairs)
        out[QLatin1String(pair[0])] = QString::fromUtf8(pair[1]);
    return out;
}

/// The first and last day of a period key, or nothing for an unknown key.
std::optional<std::pair<QDate, QDate>> stocktakeRange(const QString &period, const QString &start,
                                                      const QString &end)
{
    const QDate today = kSampleCompanyToday();
    // A fiscal year is named after the calendar year it starts in: 2024 runs from 2024-04-01 to
    // 2025-03-31.
    const auto fiscal = [](int year) {
        return std::pair{QDate(year, 4, 1), QDate(year + 1, 3, 31)};
    };
    // January to March still belong to the year that began the previous April: in February 2026
    // this gives fiscal(2025), from April 2026 on fiscal(2026).
    if (period == u"current_jp_fy")
        return fiscal(today.month() >= 4 ? today.year() : today.year() - 1);
    if (period == u"fy2024")
        return fiscal(2024);
    if (period == u"fy2025")
        return fiscal(2025);
    if (period == u"custom") {
        const QDate a = QDate::fromString(start, Qt::ISODate);
        const QDate b = QDate::fromString(end, Qt::ISODate);
        // Both dates must parse and be in order; equal dates are accepted as a period of one day.
        // Anything else drops through to nullopt, just like an unknown key.
        if (a.isValid() && b.isValid() && a <= b)
            return std::pair{a, b};
    }
    return std::nullopt;
}

// Draws the title and one text line for each entry onto a single A4 page and returns the file's
// bytes. It starts no second page, so the caller has to keep the list short enough: with 40 lines
// the last one sits at y = 400 + 40 * 260 = 10800, on a sheet about 14000 units high at the
// writer's default 1200 dpi.
QByteArray stocktakePdf(const QString &title, const QStringList &lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the PDF is completed only when painting ends. The painter is
        // declared after the writer, so it is destroyed first, and both are gone before the buffer
        // is read below.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(title);
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("Sans"), 14));
        int y = 400;
        p.drawText(300, y, title);
        p.setFont(QFont(QStringLiteral("Sans"), 9));
        for (const QString &line : lines) {
            // Steps are in device units, not points; 260 units at 1200 dpi are about 5.5 mm.
            y += 260;
            p.drawText(300, y, line);
        }
    }
    return buffer.data();
}

// Last step of the page answer: serialises the object and hands it on for translation. The CSV and
// PDF answers do not come through here.
void stocktakeAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &body)
{
    answerStocktakeInLanguage(exchange, 200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Handles all variants of the request in one pass: authorisation, period, filters, sums, then the
// exports, and paging last. Because the exports return before paging, the `page` parameter does
// not affect them.
const KSampleRoute stocktakeRoute(
    "GET", "/api/mobile/brisel/v1/stocktake_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // A refused request ends here, before any parameter is read.
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        const QString type = request.queryValue(QStringLiteral("stock_type"));
        QString period = request.queryValue(QStringLiteral("period"));
        QString start = request.queryValue(QStringLiteral("start_date"));
        QString end = request.queryValue(QStringLiteral("end_date"));
        std::optional<std::pair<QDate, QDate>> range = stocktakeRange(period, start, end);
        // A missing or unknown period, or a custom one with unusable dates, becomes the current
        // fiscal year instead of an error. `period` is overwritten too, so the echoed filter
        // agrees with the dates. The second call uses a known key and so yields a range, which
        // makes the dereferences below valid.
        if (!range) {
            period = QStringLiteral("current_jp_fy");
            range = stocktakeRange(period, {}, {});
        }
        // From here on both strings hold the dates in effect, not those sent. With a preset
        // period, start_date and end_date from the request are ignored and replaced by the bounds
        // of the fiscal year.
        start = range->first.toString(Qt::ISODate);
        end = range->second.toString(Qt::ISODate);
        // Gives "2025-05-01 a 2025-06-30" for a custom period and "Ano fiscal 2025 (2025-04-01 a
        // 2026-03-31)" for a fiscal year.
        const QString periodLabel = period == u"custom" ? QStringLiteral("%1 a %2").arg(start, end)
                                                        : QStringLiteral("Ano fiscal %1 (%2 a %3)")
                                                              .arg(range->first.year())
                                                              .arg(start, end);

        QList<StocktakeMaterial> shown;
        for (const StocktakeMaterial &m : stocktakeMaterials()) {
            // Both filters must match, and an empty one lets everything through. Unlike the
            // period, an unknown stock_type has no fallback: it leaves the list empty, which the
            // code below has to cope with.
            if (!type.isEmpty() && m.type != type)
                continue;
            // Compares with the Portuguese name, whatever language the answer is in. "perfil"
            // finds "Perfil U" with the numbers 5, 15, 25 and 35.
            if (!q.isEmpty() && !m.name.contains(q, Qt::CaseInsensitive))
                continue;
            shown.append(m);
        }
        // The sums cover the whole filtered list, not just the page shown.
        double total = 0;
        QMap<QString, double> byType;
        for (const StocktakeMaterial &m : std::as_const(shown)) {
            total += m.stock * m.cost;
            // A type gets an entry only once a material of it is met, starting from 0. The summary
            // below relies on this to leave out types without materials.
            byType[m.typeLabel] += m.stock * m.cost;
        }

        const QString op = request.queryValue(QStringLiteral("op"));
        if (op == u"csv") {
            // The byte-order mark lets spreadsheet programs recognise the file as UTF-8, so that
            // accents show correctly.
            QByteArray csv = "\xEF\xBB\xBF";
            csv += "id;material;tipo;estoque;valor\r\n";
            // Fields are joined by semicolons without quoting, which works because no name or
            // label contains a semicolon, quote or line break; keep that so when adding materials.
            // The first row reads "2001;Barra chata aço 1020 #1;Matéria-prima;10;1205.00".
            for (const StocktakeMaterial &m : std::as_const(shown))
                csv += QStringLiteral("%1;%2;%3;%4;%5\r\n")
                           .arg(m.id)
                           .arg(m.name, m.typeLabel)
                           .arg(m.stock)
                           .arg(m.stock * m.cost, 0, 'f', 2)
                           .toUtf8();
            // Sent directly, without the phrase table, so the CSV stays in Portuguese; the same
            // goes for the PDFs.
            exchange->respond(200, {{"Content-Type", "text/csv; charset=utf-8"}}, csv);
            return;
        }
        if (op == u"pdf" || op == u"page_pdf") {
            QStringList lines;
            for (const StocktakeMaterial &m : std::as_const(shown))
                lines.append(m.name + QStringLiteral(" · ") + stocktakeYen(m.stock * m.cost));
            // The two PDFs differ in title and length: "pdf" lists all filtered materials,
            // "page_pdf" the first ten in list order, not the ten of highest value. mid() simply
            // returns fewer when the list is shorter.
            const QByteArray pdf = stocktakePdf(
                (op == u"pdf" ? QStringLiteral("Inventário ") : QStringLiteral("Visão geral ")) +
                    periodLabel,
                op == u"pdf" ? lines : lines.mid(0, 10));
            exchange->respond(200, {{"Content-Type", "application/pdf"}}, pdf);
            return;
        }

        // Rounds up: 40 rows give (40 + 14) / 15 = 3 pages and 30 give 2. An empty list would give
        // 0, which is raised to 1 because std::clamp below requires its upper bound to be no
        // smaller than its lower one.
        const int totalPages =
            std::max(1, int((shown.size() + kStocktakePerPage - 1) / kStocktakePerPage));
        // toInt() gives 0 for missing or non-numeric text, which becomes page 1; a number past the
        // end becomes the last page.
        const int page =
            std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, totalPages);
        QJsonArray rows;
        // Page 2 covers indexes 15 to 29. The second condition stops at the page's end, the first
        // at the end of a partly filled last page. `i` is the position in the filtered list, and
        // the specification and movement date below are worked out from it, not from the id.
        for (qsizetype i = qsizetype(page - 1) * kStocktakePerPage;
             i < shown.size() && i < qsizetype(page) * kStocktakePerPage; ++i) {
            const StocktakeMaterial &m = shown.at(i);
            QJsonObject row;
            row["id"] = m.id;
            row["item_name"] = m.name;
            // Every third row gets a text, such as "23 × 3 mm" for i = 3; the others stay empty,
            // so a client meets both cases.
            row["specification"] = i % 3 == 0 ? QStringLiteral("%1 × 3 mm").arg(20 + i) : QString();
            row["sku"] = QStringLiteral("MAT-%1").arg(m.id);
            // One row in four has no movement date. In the others the day lies between 10 and 27,
            // so it has two digits and the ISO date is valid without padding.
            row["last_movement_at"] =
                i % 4 == 1 ? QString() : QStringLiteral("2025-11-%1").arg(10 + i % 18);
            row["stock_type_label"] = m.typeLabel;
            row["stock_label"] = QString::number(m.stock);
            // Must be set before the two flow labels, which read it back from the row: the first
            // material gives "5 kg" inbound and "0 kg" outbound.
            row["unit_type"] =
                m.type == u"raw_material" ? QStringLiteral("kg") : QStringLiteral("un");
            row["inbound_label"] =
                QString::number(m.in) + QLatin1Char(' ') + row["unit_type"].toString();
            row["outbound_label"] =
                QString::number(m.out) + QLatin1Char(' ') + row["unit_type"].toString();
            row["cost_label"] = stocktakeYen(m.cost);
            row["value_label"] = stocktakeYen(m.stock * m.cost);
            rows.append(row);
        }
        QJsonArray pages;
        for (int i = 1; i <= totalPages; ++i)
            pages.append(i);
        // An empty list shows "0–0 de 0"; page 3 of 40 rows shows "31–40 de 40".
        const int first = shown.isEmpty() ? 0 : (page - 1) * kStocktakePerPage + 1;
        const int last = std::min<int>(int(shown.size()), page * kStocktakePerPage);

        QJsonArray typeOptions;
        // Offers every type whatever the current filter is, so the user can switch from one type
        // to another.
        for (const StocktakeType &t : kStocktakeTypes)
            typeOptions.append(QJsonObject{{"value", QLatin1String(t.value)},
                                           {"label", QString::fromUtf8(t.label)}});
        // The values must be keys that stocktakeRange() knows; any other would quietly select the
        // current fiscal year.
        const QJsonArray presets{
            QJsonObject{{"value", "current_jp_fy"}, {"label", "Ano fiscal atual"}},
            QJsonObject{{"value", "fy2025"}, {"label", "Ano fiscal 2025"}},
            QJsonObject{{"value", "fy2024"}, {"label", "Ano fiscal 2024"}},
            QJsonObject{{"value", "custom"}, {"label", "Personalizado"}}};

        QJsonArray distLabels;
        QJsonArray distValues;
        QJsonArray summary;
        // The chart gets all types, with 0 where nothing matched, so labels and values stay paired
        // by position. The summary lists only types present in the filtered list.
        for (const StocktakeType &t : kStocktakeTypes) {
            const QString label = QString::fromUtf8(t.label);
            distLabels.append(label);
            // value() returns 0 for a missing type without inserting it. Reading with [] would add
            // an entry, and contains() below would then be true for every type.
            distValues.append(byType.value(label));
            if (byType.contains(label))
                summary.append(QJsonObject{
                    {"label", label},
                    {"active_label", QStringLiteral("Itens ativos")},
                    {"value_label", stocktakeYen(byType.value(label))},
                    {"units_label", QStringLiteral("%1 itens")
                                        .arg(std::count_if(shown.cbegin(), shown.cend(),
                                                           [&](const StocktakeMaterial &m) {
                                                               return m.typeLabel == label;
                                                           }))}});
        }
        // Sorts a copy, so `shown` keeps its catalogue order.
        QList<StocktakeMaterial> top = shown;
        std::sort(top.begin(), top.end(),
                  [](const StocktakeMaterial &a, const StocktakeMaterial &b) {
                      // Highest value first. The comparison must stay strict, as std::sort
                      // requires; materials of equal value come in no guaranteed order.
                      return a.stock * a.cost > b.stock * b.cost;
                  });
        QJsonArray topLabels;
        QJsonArray topValues;
        // At most six bars, fewer when the filters leave fewer materials.
        for (qsizetype i = 0; i < top.size() && i < 6; ++i) {
            topLabels.append(top.at(i).name);
            topValues.append(top.at(i).stock * top.at(i).cost);
        }

        QJsonObject answer;
        answer["title"] = QStringLiteral("Inventário (tanaoroshi)");
        answer["labels"] = stocktakeLabels();
        answer["period_label"] = periodLabel;
        answer["total_items_label"] = QStringLiteral("%1 itens").arg(shown.size());
        // The total value and the material count follow the filters; the figures for "Entradas"
        // and "Saídas" are constants.
        answer["kpis"] = QJsonArray{
            QJsonObject{{"label", "Valor total"},
                        {"value", stocktakeYen(total)},
                        {"note", "Estoque valorizado"},
                        {"color", "teal"}},
            QJsonObject{{"label", "Entradas"},
                        {"value", "1.240 un"},
                        {"note", "No período"},
                        {"color", "green"}},
            QJsonObject{
                {"label", "Saídas"}, {"value", "860 un"}, {"note", "No período"}, {"color", "red"}},
            QJsonObject{{"label", "Materiais"},
                        {"value", QString::number(shown.size())},
                        {"note", "Com saldo"},
                        {"color", "slate"}}};
        answer["types"] = typeOptions;
        answer["presets"] = presets;
        // Echoes the filters as applied, with `q` trimmed and the period and dates after any
        // fallback, so a client can fill its form from them.
        answer["filters"] = QJsonObject{{"q", q},
                                        {"stock_type", type},
                                        {"period", period},
                                        {"start_date", start},
                                        {"end_date", end}};
        answer["charts"] = QJsonObject{
            {"distribution", QJsonObject{{"labels", distLabels}, {"values", distValues}}},
            {"top_items", QJsonObject{{"labels", topLabels}, {"values", topValues}}}};
        answer["summary"] = summary;
        // Written out by hand; the dates must agree with what stocktakeRange() gives for fy2025
        // and fy2024.
        answer["fiscal_periods"] = QJsonArray{QJsonObject{{"label", "Ano fiscal 2025"},
                                                          {"fiscal_year", "2025"},
                                                          {"start", "2025-04-01"},
                                                          {"end", "2026-03-31"}},
                                              QJsonObject{{"label", "Ano fiscal 2024"},
                                                          {"fiscal_year", "2024"},
                                                          {"start", "2024-04-01"},
                                                          {"end", "2025-03-31"}}};
        answer["rows"] = rows;
        // `page` is the number after clamping, so a client that asked for page 99 learns which
        // page it really received.
        answer["pagination"] = QJsonObject{
            {"page", page},
            {"total_pages", totalPages},
            {"pages", pages},
            {"label", QStringLiteral("Página %1 de %2").arg(page).arg(totalPages)},
            {"showing",
             QStringLiteral("Mostrando %1–%2 de %3").arg(first).arg(last).arg(shown.size())}};
        answer["export_name"] = QStringLiteral("tanaoroshi-2025");
        stocktakeAnswer(exchange, answer);
    });

} // namespace
