// The delivery history report: GET delivery_history_page.php with `month` ("YYYY-MM"), `year`,
// `priority`, `photo` ("with"/"without"), `q` and `provider`. Any month or year of 2024–2026
// (nothing: the current month); months after the current one have no deliveries (all zero,
// `throughput_has_activity` false). `t`, the drop-down choices and every label in pt, ja or en
// by ui_lang, five key figures,
// two comparison tiles, the annual series (12 points each), the throughput per day (per month
// for a year), the four distributions, up to 60 delivered shipments with and without photos
// (print links on the workspace, one on another host) and `web_url`.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace delivery_history_sample {

// Builds a delivery report without any stored shipments: countOn turns a date into a number of
// deliveries, and the route derives each shipment's fields from an id made of the date and its
// place in the day. The same request therefore gets the same answer as long as the company's today
// does not change. One pass over the days of the period applies the filters and fills the rows,
// the totals and the distributions together. The annual series and the comparison figures come
// from separate sums over countOn, which the filters do not touch. The tables hold the texts in
// three languages, and several are indexed by a remainder of the id, so their lengths and those
// remainders must change together.
const KSampleText kTexts[] = {
    {"report_delivery_history", "Relatório de entregas", "配送履歴レポート",
     "Delivery history report"},
    {"report_delivery_history_subtitle",
     "Entregas concluídas no período, com prazos, transportadoras e comprovantes.",
     "期間内に完了した配送と納期、運送会社、受領証。",
     "Deliveries completed in the period, with lead times, carriers and proofs."},
    {"report_delivery_kpi_completed", "Entregas concluídas", "完了した配送",
     "Completed deliveries"},
    {"month", "Mês", "月", "Month"},
    {"year", "Ano", "年", "Year"},
    {"priority", "Prioridade", "優先度", "Priority"},
    {"logistics_filter_photo", "Foto de comprovante", "受領写真", "Proof photo"},
    {"search", "Buscar", "検索", "Search"},
    {"manufacturing_search_placeholder", "Código, título, cliente…", "コード、件名、顧客…",
     "Code, title, client…"},
    {"logistics_transport_provider", "Transportadora", "運送会社", "Carrier"},
    {"logistics_filter_provider_placeholder", "Nome da transportadora", "運送会社名",
     "Carrier name"},
    {"filter", "Filtrar", "絞り込む", "Filter"},
    {"clear", "Limpar", "クリア", "Clear"},
    {"report_compare_period_title", "Comparação do período", "期間の比較", "Period comparison"},
    {"report_compare_period_hint", "Frente ao período anterior e ao mesmo período do ano passado.",
     "前の期間および前年同期との比較。",
     "Against the previous period and the same period last year."},
    {"report_compare_annual_title", "Comparação anual", "年間の比較", "Annual comparison"},
    {"report_compare_annual_hint", "Entregas concluídas por mês, este ano e o anterior.",
     "今年と前年の月別完了配送数。", "Completed deliveries per month, this year and last."},
    {"report_compare_current_year", "Este ano", "今年", "This year"},
    {"report_compare_last_year", "Ano passado", "前年", "Last year"},
    {"report_delivery_chart_throughput_title", "Entregas por dia", "日別の配送",
     "Deliveries per day"},
    {"report_delivery_chart_throughput_hint", "Quantas entregas foram concluídas a cada dia.",
     "毎日完了した配送の数。", "How many deliveries were completed each day."},
    {"report_delivery_zero_chart_note", "Nenhuma entrega concluída neste período.",
     "この期間に完了した配送はありません。", "No deliveries completed in this period."},
    {"report_delivery_chart_priority_title", "Por prioridade", "優先度別", "By priority"},
    {"report_delivery_chart_priority_hint", "Entregas por nível de prioridade.",
     "優先度ごとの配送。", "Deliveries by priority level."},
    {"report_delivery_chart_providers_title", "Por transportadora", "運送会社別", "By carrier"},
    {"report_delivery_chart_providers_hint", "Quem fez as entregas.", "配送を担当した会社。",
     "Who made the deliveries."},
    {"report_delivery_chart_weekday_title", "Por dia da semana", "曜日別", "By weekday"},
    {"report_delivery_chart_weekday_hint", "Dia da conclusão.", "完了した曜日。",
     "Day of completion."},
    {"report_delivery_chart_evidence_title", "Comprovantes", "受領証", "Proofs"},
    {"report_delivery_chart_evidence_hint", "Entregas com e sem foto.",
     "写真ありと写真なしの配送。", "Deliveries with and without a photo."},
    {"report_delivery_table_title", "Entregas concluídas", "完了した配送", "Completed deliveries"},
    {"report_delivery_table_hint", "As mais recentes primeiro.", "新しい順。", "Newest first."},
    {"report_no_data", "Sem dados para o período.", "この期間のデータはありません。",
     "No data for the period."},
    {"code", "Código", "コード", "Code"},
    {"ticket_title", "Título", "件名", "Title"},
    {"ticket_client", "Cliente", "顧客", "Client"},
    {"logistics_delivery_status_delivered", "Entregue", "配達済み", "Delivered"},
    {"report_delivery_column_provider", "Transportadora", "運送会社", "Carrier"},
    {"report_delivery_column_route", "Rota", "ルート", "Route"},
    {"report_delivery_column_lead", "Prazo", "納期", "Lead time"},
    {"report_delivery_column_proof", "Comprovante", "受領証", "Proof"},
    {"report_delivery_evidence_with_photo", "Com foto", "写真あり", "With photo"},
    {"report_delivery_evidence_without_photo", "Sem foto", "写真なし", "Without photo"},
    {"logistics_print_receipt", "Imprimir recibo", "受領証を印刷", "Print receipt"},
};

// Index 0 is January. The Portuguese names stand here and the other languages in kMonthNamesOther;
// monthName reads both at the same index, so their order must agree.
const char *const kMonthNames[12] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                     "Maio",     "Junho",     "Julho",    "Agosto",
                                     "Setembro", "Outubro",   "Novembro", "Dezembro"};
// The key and the Portuguese column are left empty because monthName reads only `ja` and `en` from
// this table.
const KSampleText kMonthNamesOther[12] = {
    {"", "", "1月", "January"},  {"", "", "2月", "February"},  {"", "", "3月", "March"},
    {"", "", "4月", "April"},    {"", "", "5月", "May"},       {"", "", "6月", "June"},
    {"", "", "7月", "July"},     {"", "", "8月", "August"},    {"", "", "9月", "September"},
    {"", "", "10月", "October"}, {"", "", "11月", "November"}, {"", "", "12月", "December"},
};

/// Month `m` (1–12) by name in the language, or cut to its three letters (Japanese keeps "5月").
QString monthName(KSampleLang lang, int m, bool shortForm = false)
{
    // `m` is not checked: anything outside 1 to 12 would read beyond both tables.
    const KSampleText &other = kMonthNamesOther[m - 1];
    const QString name = kSamplePick(lang, kMonthNames[m - 1], other.ja, other.en);
    // The cut counts characters, not UTF-8 bytes, so "Março" gives "Mar" and "September" gives
    // "Sep". Japanese names are at most three characters long and must keep their month sign, so
    // they are never cut.
    return shortForm && lang != KSampleLang::Ja ? name.left(3) : name;
}

// The order is fixed: the route's `prov` and its byProvider counters use these positions, and
// position 0 is the one it labels as direct delivery.
const KSampleText kProviders[4] = {
    {"own", "Frota própria", "自社便", "Own fleet"},
    {"yamato", "Yamato Transporte", "ヤマト運輸", "Yamato Transport"},
    {"sagawa", "Sagawa Express", "佐川急便", "Sagawa Express"},
    {"seino", "Seino Logix", "セイノーロジックス", "Seino Logix"},
};
// Chosen by id % 5. An id is a multiple of 100 plus the place in the day, so the client depends on
// that place alone: the first shipment of any day goes to the first client.
const char *const kClients[5] = {"Toyota Boshoku", "Denso Hamamatsu", "Suzuki Iwata",
                                 "Yamaha Motor", "Aisin Seiki"};
// Chosen by id % 6, so a seventh title would never appear unless that remainder changed too.
const KSampleText kTitles[6] = {
    {"", "Peças estampadas", "プレス部品", "Stamped parts"},
    {"", "Moldes de injeção", "射出成形金型", "Injection moulds"},
    {"", "Suportes soldados", "溶接ブラケット", "Welded brackets"},
    {"", "Chapas cortadas a laser", "レーザー切断板", "Laser-cut sheets"},
    {"", "Eixos usinados", "機械加工シャフト", "Machined shafts"},
    {"", "Kits de reposição", "交換部品キット", "Spare-part kits"},
};

// Picks the text from a table entry and ignores its key, which is why tables used only through
// here may leave the key empty.
QString textOf(KSampleLang lang, const KSampleText &text)
{
    return kSamplePick(lang, text.pt, text.ja, text.en);
}

/// Deliveries done on a day: none after today, a weekly rhythm otherwise.
int countOn(const QDate &day)
{
    // This check makes future months come out as zero everywhere, as the rows, the annual series
    // and the comparisons all count through this method.
    if (day > kSampleCompanyToday())
        return 0;
    const int dow = day.dayOfWeek();
    // Qt numbers the weekdays from Monday 1 to Sunday 7. The route's weekday counters have no
    // place for Sunday and rely on this zero.
    if (dow == 7)
        return 0;
    // Gives 2 to 6 deliveries from Monday to Friday and 0 to 4 on a Saturday. Wednesday
    // 2026-03-04: (28 + 9 + 3) % 5 = 0, plus 2, is 2 deliveries. Saturday 2026-03-07: (49 + 9 + 6)
    // % 5 = 4, with nothing added.
    return (day.day() * 7 + day.month() * 3 + dow) % 5 + (dow == 6 ? 0 : 2);
}

// A drop-down entry: `value` is the untranslated word the request parameters use, `label` the text
// shown for it.
QJsonObject choice(const QString &value, const QString &label)
{
    return {{"value", value}, {"label", label}};
}

// A chart point. Unlike in choice, the value is a number, and the activity check further down
// reads it back as an integer.
QJsonObject point(const QString &label, int value)
{
    return {{"label", label}, {"value", value}};
}

const KSampleRoute page(
    "GET", "/api/mobile/brisel/v1/delivery_history_page.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        const auto pick = [lang](const char *pt, const char *ja, const char *en) {
            return kSamplePick(lang, pt, ja, en);
        };
        // Ordered as `prio` counts: 0 urgent, 1 high, 2 normal. The rows, the drop-down and the
        // distribution all index this array.
        const QString priorities[3] = {pick("Urgente", "至急", "Urgent"),
                                       pick("Alta", "高", "High"),
                                       pick("Normal", "通常", "Normal")};
        const QString withPhotoText = pick("Com foto", "写真あり", "With photo");
        const QString withoutPhotoText = pick("Sem foto", "写真なし", "Without photo");
        const QDate today = kSampleCompanyToday();
        QString month = request.queryValue(QStringLiteral("month"));
        QString year = request.queryValue(QStringLiteral("year"));
        // Compiled once and kept between requests. Only real months of 2024 to 2026 pass:
        // "2026-13" and "2027-01" do not.
        static const QRegularExpression monthForm(QStringLiteral("^(202[4-6])-(0[1-9]|1[0-2])$"));
        static const QRegularExpression yearForm(QStringLiteral("^202[4-6]$"));
        // A value in the wrong form is treated as not given instead of being answered with an
        // error.
        if (!monthForm.match(month).hasMatch())
            month.clear();
        if (!yearForm.match(year).hasMatch())
            year.clear();
        if (month.isEmpty() && year.isEmpty())
            month = today.toString(QStringLiteral("yyyy-MM"));
        // The month wins over the year: month=2025-03 with year=2024 reports March 2025. From here
        // on an empty `month` is the sign of a whole-year report, and the code below tests for
        // exactly that.
        if (!month.isEmpty())
            year = month.left(4);
        const int y = year.toInt();
        const QDate from = month.isEmpty() ? QDate(y, 1, 1) : QDate(y, month.mid(5).toInt(), 1);
        // The last day is found by going a month forward and a day back, which handles every month
        // length: 2024-02-01 goes to 2024-03-01 and back to 2024-02-29.
        const QDate to = month.isEmpty() ? QDate(y, 12, 31) : from.addMonths(1).addDays(-1);
        const QString priority = request.queryValue(QStringLiteral("priority"));
        const QString photo = request.queryValue(QStringLiteral("photo"));
        // Trimmed and in lower case, as the texts it is compared with are lowered too. A search of
        // blanks alone becomes empty and filters nothing.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();
        const QString provider = request.queryValue(QStringLiteral("provider")).trimmed().toLower();

        // The shipments of the period, newest first, as the filters leave them.
        QJsonArray rows;
        int total = 0;
        int withPhoto = 0;
        int byPriority[3] = {0, 0, 0};
        int byProvider[4] = {0, 0, 0, 0};
        int byWeekday[6] = {0, 0, 0, 0, 0, 0};
        QJsonArray throughput;
        int serial = 0;
        // Goes from the oldest day to the newest, the order the daily chart needs; the rows get
        // the opposite order by being put in front.
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            const int n = countOn(day);
            int kept = 0;
            for (int i = 0; i < n; ++i) {
                ++serial;
                // Two digits of year, three of day and two of place make ids unique, since a day
                // has at most 6 shipments. 2026-03-04 is day 63, so its first shipment is 2600000
                // + 6300 + 0 = 2606300.
                const int id = (day.year() % 100) * 100000 + day.dayOfYear() * 100 + i;
                // Dividing first keeps the priority the same for seven ids in a row, so it does
                // not move in step with title and client. For 2606300: 372328 % 3 = 1, high.
                const int prio = (id / 7) % 3; // 0 urgent, 1 high, 2 normal
                const int prov = (id / 3) % 4;
                // As 100 is a multiple of 4, id % 4 equals the place in the day % 4: the second
                // and the sixth shipment of a day have no photo, the others have one.
                const bool hasPhoto = (id % 4) != 1;
                const QString code = QStringLiteral("ENT-%1").arg(id);
                const QString title = textOf(lang, kTitles[id % 6]);
                const QString client = QString::fromUtf8(kClients[id % 5]);
                const QString providerName = textOf(lang, kProviders[prov]);
                const QString priorityValue =
                    QStringList{QStringLiteral("urgent"), QStringLiteral("high"),
                                QStringLiteral("normal")}[prio];
                // Empty and "all" let everything through; any other word must equal the shipment's
                // priority, so an unknown one leaves no shipments.
                if (!priority.isEmpty() && priority != u"all" && priority != priorityValue)
                    continue;
                if ((photo == u"with" && !hasPhoto) || (photo == u"without" && hasPhoto))
                    continue;
                // The title is searched in the language of the answer, so the same words can find
                // different shipments under another ui_lang. The code is searchable too, as
                // "ent-26".
                if (!q.isEmpty() && !(code + title + client).toLower().contains(q))
                    continue;
                // Compared with the carrier's displayed name, not its key: "frota" finds the own
                // fleet in Portuguese, but not in English.
                if (!provider.isEmpty() && !providerName.toLower().contains(provider))
                    continue;
                // All counters stand after the filters, so the key figures, distributions and rows
                // describe the same set of shipments. A new filter belongs above this point.
                ++kept;
                ++total;
                withPhoto += hasPhoto;
                ++byPriority[prio];
                ++byProvider[prov];
                // Monday goes to slot 0 and Saturday to slot 5. The limit of 6 keeps the index
                // inside the array for a Sunday as well, though countOn gives none on that day.
                ++byWeekday[std::min(day.dayOfWeek(), 6) - 1];
                // Everything else in the row also comes from the id. 2606300 gives receiving A,
                // 13:20 (9 + 4 hours, 140 % 60 minutes), route R3, 58 km (8 + 50) and a lead time
                // of 1 d. When the id divides by 11 the print link points to the other host.
                QJsonObject row{
                    {"shipment_id", id},
                    {"code", code},
                    {"recipient",
                     pick("Recebimento %1", "受入口 %1", "Receiving %1").arg(QChar(u'A' + id % 4))},
                    {"title", title},
                    {"priority_label", priorities[prio]},
                    {"priority_tone",
                     QStringList{QStringLiteral("danger"), QStringLiteral("warning"),
                                 QStringLiteral("primary")}[prio]},
                    {"client", client},
                    {"delivered_at", day.toString(QStringLiteral("dd/MM/yyyy")) +
                                         QStringLiteral(" %1:%2")
                                             .arg(9 + id % 8)
                                             .arg((id * 7) % 60, 2, 10, QLatin1Char('0'))},
                    {"mode", prov == 0 ? pick("Entrega direta", "直接配送", "Direct delivery")
                                       : pick("Transportadora", "運送会社", "Carrier")},
                    {"provider", providerName},
                    {"route", QStringLiteral("R%1").arg(1 + id % 6)},
                    {"distance", QStringLiteral("%1 km").arg(8 + (id * 13) % 90)},
                    {"lead", QStringLiteral("%1 d").arg(1 + id % 4)},
                    {"has_photo", hasPhoto},
                    {"print_url",
                     id % 11 == 0
                         ? QStringLiteral("https://print.example.com/r/%1").arg(id)
                         : QStringLiteral("https://app.brisel.test/logistics/receipt/%1").arg(id)},
                };
                // Putting each row in front leaves the newest day on top, and within a day the
                // highest id.
                rows.prepend(row);
            }
            // A month gets a point for each of its days, also for those with nothing kept, so the
            // axis has no gaps. A year's points are added in the loop over months below.
            if (!month.isEmpty())
                throughput.append(point(day.toString(QStringLiteral("dd/MM")), kept));
        }
        // Cut only after the loop, because the newest rows come last in it. The oldest go from the
        // end, while `total` and the other counters still include them.
        while (rows.size() > 60)
            rows.removeLast();
        // Adds up a whole month straight from countOn, so neither the filters nor the limit of 60
        // rows play a part.
        const auto monthTotal = [](int yy, int mm) {
            int n = 0;
            const QDate first(yy, mm, 1);
            // Stops at the first day of another month, so no month length is needed; December ends
            // as well, since the next day has month 1.
            for (QDate d = first; d.month() == mm; d = d.addDays(1))
                n += countOn(d);
            return n;
        };
        QJsonArray current;
        QJsonArray previous;
        // Both series get 12 points whatever the period is. The year before 2024 needs no special
        // case, as countOn works for any past date.
        for (int m = 1; m <= 12; ++m) {
            const QString name = monthName(lang, m, true);
            current.append(point(name, monthTotal(y, m)));
            previous.append(point(name, monthTotal(y - 1, m)));
            if (month.isEmpty())
                throughput.append(point(name, monthTotal(y, m)));
        }
        // True once any point is above zero. A future month, or filters that leave nothing, gives
        // points that are all zero and so false.
        bool activity = false;
        for (const QJsonValue &p : std::as_const(throughput))
            activity |= p.toObject().value(QStringLiteral("value")).toInt() > 0;

        // Both the year and the month are taken from the shifted date: for January 2025 the
        // previous period is December 2024, which `y` would miss. A whole-year report has 0 here.
        const int prevPeriod =
            month.isEmpty() ? 0 : monthTotal(from.addMonths(-1).year(), from.addMonths(-1).month());
        const int lastYear = month.isEmpty() ? 0 : monthTotal(y - 1, from.month());
        // A year stands alone as "2025"; a month reads "2025年3月", "March 2025" or "Março de 2025",
        // each language with its own order and joining word.
        const QString label = month.isEmpty() ? year
                              : lang == KSampleLang::Ja
                                  ? year + u'年' + monthName(lang, from.month())
                              : lang == KSampleLang::En
                                  ? monthName(lang, from.month()) + u' ' + year
                                  : monthName(lang, from.month()) + QStringLiteral(" de ") + year;
        // All 36 months, oldest first. The month is padded to two digits so that a chosen value
        // such as "2025-03" passes monthForm when it is sent back.
        QJsonArray months;
        for (int yy = 2024; yy <= 2026; ++yy)
            for (int m = 1; m <= 12; ++m)
                months.append(choice(
                    QStringLiteral("%1-%2").arg(yy).arg(m, 2, 10, QLatin1Char('0')),
                    lang == KSampleLang::Ja ? QStringLiteral("%1年").arg(yy) + monthName(lang, m)
                                            : monthName(lang, m) + QStringLiteral(" %1").arg(yy)));
        // Echoes only the three real priorities; "all" comes back as an empty string, the same as
        // no filter.
        const QString priorityState =
            QStringList{QStringLiteral("urgent"), QStringLiteral("high"), QStringLiteral("normal")}
                    .contains(priority)
                ? priority
                : QString();
        const QString photoState = photo == u"with" || photo == u"without" ? photo : QString();
        // Puts the answer together from the values above. The photo share tests `total` first,
        // since an empty period would divide by zero, and it rounds down: 2 of 3 is 66%. The total
        // distance is 47 km per shipment, not the sum of the rows' distances, and the average lead
        // time is a fixed text shown when there are shipments. Earlier periods' photo counts are
        // taken as three quarters of their deliveries, rounded down: 50 gives 37.
        const QJsonObject answer{
            {"ok", true},
            {"t", kSampleTexts(lang, kTexts)},
            {"period", QJsonObject{{"month", month}, {"year", year}, {"label", label}}},
            {"filters", QJsonObject{{"priority", priorityState}, {"photo", photoState}}},
            {"options",
             QJsonObject{
                 {"months", months},
                 {"years", QJsonArray{QStringLiteral("2024"), QStringLiteral("2025"),
                                      QStringLiteral("2026")}},
                 {"priority", QJsonArray{choice("all", pick("Todas", "すべて", "All")),
                                         choice("urgent", priorities[0]),
                                         choice("high", priorities[1]),
                                         choice("normal", priorities[2])}},
                 {"photo", QJsonArray{choice("all", pick("Todas", "すべて", "All")),
                                      choice("with", withPhotoText),
                                      choice("without", withoutPhotoText)}}}},
            {"kpis", QJsonArray{QJsonObject{{"label", pick("Entregas concluídas", "完了した配送", "Completed deliveries")},
                                            {"value", QString::number(total)},
                                            {"hint", pick("no período", "期間内", "in the period")}},
                                QJsonObject{{"label", withPhotoText},
                                            {"value", total ? QStringLiteral("%1%").arg(withPhoto *
                                                                                        100 / total)
                                                            : QStringLiteral("0%")},
                                            {"hint", pick("%1 entregas", "%1 件", "%1 deliveries").arg(withPhoto)}},
                                QJsonObject{{"label", pick("Urgentes", "至急", "Urgent")},
                                            {"value", QString::number(byPriority[0])},
                                            {"hint", pick("prioridade máxima", "最優先", "top priority")}},
                                QJsonObject{{"label", pick("Prazo médio", "平均納期", "Average lead time")},
                                            {"value", total ? pick("2,4 d", "2.4 日", "2.4 d") : QStringLiteral("—")},
                                            {"hint", pick("do pedido à entrega", "受注から配達まで", "from order to delivery")}},
                                QJsonObject{{"label", pick("Distância total", "総走行距離", "Total distance")},
                                            {"value", QStringLiteral("%1 km").arg(total * 47)},
                                            {"hint", pick("rotas da frota e parceiros", "自社便と協力会社のルート", "fleet and partner routes")}}}},
            {"compare",
             QJsonArray{
                 QJsonObject{{"label", pick("Período anterior", "前の期間", "Previous period")},
                             {"value", QString::number(total)},
                             {"previous", pick("Anterior: %1", "前期間:%1", "Previous: %1").arg(prevPeriod)},
                             {"previous_year", pick("Ano passado: %1", "前年:%1", "Last year: %1").arg(lastYear)}},
                 QJsonObject{
                     {"label", pick("Com comprovante", "受領証あり", "With proof")},
                     {"value", QString::number(withPhoto)},
                     {"previous", pick("Anterior: %1", "前期間:%1", "Previous: %1").arg(prevPeriod * 3 / 4)},
                     {"previous_year", pick("Ano passado: %1", "前年:%1", "Last year: %1").arg(lastYear * 3 / 4)}}}},
            {"annual", QJsonObject{{"current", current}, {"previous", previous}}},
            {"throughput", throughput},
            {"throughput_has_activity", activity},
            {"distributions",
             QJsonObject{
                 {"priority",
                  QJsonArray{
                      QJsonObject{
                          {"label", priorities[0]}, {"count", byPriority[0]}, {"tone", "danger"}},
                      QJsonObject{
                          {"label", priorities[1]}, {"count", byPriority[1]}, {"tone", "warning"}},
                      QJsonObject{
                          {"label", priorities[2]}, {"count", byPriority[2]}, {"tone", "primary"}}}},
                 {"provider",
                  [&] {
                      // This function is called on the spot, so a loop can build the array inside
                      // the initialiser. Carriers without deliveries stay in the list with a count
                      // of 0.
                      QJsonArray a;
                      for (int i = 0; i < 4; ++i)
                          a.append(QJsonObject{{"label", textOf(lang, kProviders[i])},
                                               {"count", byProvider[i]}});
                      return a;
                  }()},
                 {"weekday",
                  [&] {
                      // Six names from Monday to Saturday, in the order of the byWeekday slots.
                      const KSampleText names[6] = {
                          {"", "Seg", "月", "Mon"}, {"", "Ter", "火", "Tue"}, {"", "Qua", "水", "Wed"},
                          {"", "Qui", "木", "Thu"}, {"", "Sex", "金", "Fri"}, {"", "Sáb", "土", "Sat"}};
                      QJsonArray a;
                      for (int i = 0; i < 6; ++i)
                          a.append(QJsonObject{{"label", textOf(lang, names[i])},
                                               {"count", byWeekday[i]}});
                      return a;
                  }()},
                 {"evidence",
                  QJsonArray{
                      QJsonObject{{"label", withPhotoText}, {"count", withPhoto}, {"tone", "good"}},
                      QJsonObject{{"label", withoutPhotoText},
                                  {"count", total - withPhoto},
                                  {"tone", "warning"}}}}}},
            {"rows", rows},
            {"web_url",
             QStringLiteral("https://app.brisel.test/logistics/delivery_history.php?month=") +
                 month},
        };
        Q_UNUSED(serial);
        // The only status this handler sends: parameters it cannot use have been dropped or have
        // simply matched nothing by now.
        exchange->respondJson(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace delivery_history_sample
