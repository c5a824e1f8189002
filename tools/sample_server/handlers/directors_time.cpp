// The directors' task time: attendance against the time logged on tasks, per director.
//   GET directors_time_page.php?range=month|prev|30d   (anything else: month) the period's
//       totals and the directors: this month Daiki Kato has nine days to explain (one of them
//       critical) and Renata Okada two, while Ricardo Nogueira and Haruka Ito are settled; the last
//       30 days add a third day to Renata Okada; the previous month everyone is settled. Photos
//       for Daiki Kato and Ricardo Nogueira (the sample's people pictures), none for the others.
// Labels follow ui_lang (pt, jp, en).
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace sampledirectorstime {

// One text in the three languages. The lists below fill it by position, so the order pt, jp, en
// matters: swapped entries would still compile and show the wrong language.
struct Text {
    const char *pt;
    const char *jp;
    const char *en;
};

QString pick(KSampleLang lang, const Text &text)
{
    return kSamplePick(lang, text.pt, text.jp, text.en);
}

struct Day {
    int back; ///< days before the company's today
    // Hours and minutes as shown, "1h10" for 70 minutes. Nothing adds these up in code; the sums
    // in the handler's rows and totals are written out and have to be changed along with them.
    const char *gap;
    bool critical;
};

// The nine gaps come to 11h10, the total gap the handler writes in this director's row. Their
// count, 9, is written there too, once for the row and once for the pending days.
const Day kDaikiDays[] = {{2, "1h10", false},  {3, "0h45", false},  {6, "3h20", true},
                          {7, "0h30", false},  {9, "1h05", false},  {10, "0h50", false},
                          {13, "1h40", false}, {14, "0h35", false}, {16, "1h15", false}};
// Order matters, as the handler takes the first two or all three: 0h40 + 1h25 = 2h05 for the
// month, and 0h55 more = 3h00 for the 30 days.
const Day kAnaDays[] = {{1, "0h40", false}, {8, "1h25", false}, {24, "0h55", false}};

// Turns the first `count` entries into what a row lists, in the table's order. The pointer carries
// no length, so `count` must not be above the table's size; 0 gives an empty array.
QJsonArray days(KSampleLang lang, const Day *first, int count)
{
    QJsonArray out;
    const QDate today = kSampleCompanyToday();
    for (int i = 0; i < count; ++i) {
        const QDate day = today.addDays(-first[i].back);
        const QString label = lang == KSampleLang::Ja   ? day.toString(QStringLiteral("M/d"))
                              : lang == KSampleLang::En ? day.toString(QStringLiteral("MMM d"))
                                                        : day.toString(QStringLiteral("dd/MM"));
        QJsonObject entry{{"label", label}, {"gap", QString::fromLatin1(first[i].gap)}};
        // The server sends the flag only for a serious gap.
        if (first[i].critical)
            entry.insert(QStringLiteral("critical"), true);
        out.append(entry);
    }
    return out;
}

// The keys are the same in each language and only the values change. All of them go out with every
// range, nobody_pending too, although only the previous month has no one pending.
QJsonObject labels(KSampleLang lang)
{
    return {
        {"eyebrow", pick(lang, {"Direção", "経営ビュー", "Directors"})},
        {"people_pending", pick(lang, {"Pendentes", "未説明の人数", "People pending"})},
        {"pending_days_kpi", pick(lang, {"Dias pendentes", "未説明の日数", "Days to explain"})},
        {"gap_kpi", pick(lang, {"Horas sem tarefa", "タスク外の時間", "Time without tasks"})},
        {"resolution_rate", pick(lang, {"Dias justificados", "説明済みの割合", "Days justified"})},
        {"attention_queue",
         pick(lang, {"Aguardando justificativa", "説明待ち", "Waiting for an explanation"})},
        {"ok_section", pick(lang, {"Em dia", "問題なし", "Up to date"})},
        {"nobody_pending", pick(lang, {"Nenhum diretor com dias a justificar neste período",
                                       "この期間に説明待ちの役員はいません",
                                       "No director has days to explain in this period"})},
        {"missing_days", pick(lang, {"Dias sem justificativa", "未説明", "Days to explain"})},
        {"justified_days", pick(lang, {"Dias justificados", "説明済み", "Days justified"})},
        {"attendance", pick(lang, {"Ponto", "勤怠", "Attendance"})},
        {"task_time", pick(lang, {"Tarefas", "タスク", "Tasks"})},
    };
}

const KSampleRoute kDirectorsTime(
    "GET", "/api/mobile/brisel/v1/directors_time_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        QString range = request.queryValue(QStringLiteral("range"));
        // After this `range` is one of three known keys, also in the links below; a missing or
        // unknown one, such as range=7d, has become "month".
        if (range != u"prev" && range != u"30d")
            range = QStringLiteral("month");
        const QDate today = kSampleCompanyToday();
        const QString origin = QStringLiteral("https://") + request.host();
        const bool previous = range == u"prev";
        // The third day lies 24 days back and is listed only for the 30 days.
        const int anaCount = range == u"30d" ? 3 : 2;

        // The two month ranges are named in the asked language, the 30 days given as two ISO dates
        // whatever the language. Going back from 31 March, addMonths(-1) lands on the last day of
        // February, so the month named is still the one before. Today counts as one of the 30
        // days, hence -29: on 30 June the period starts on 1 June.
        QString period;
        if (range == u"month")
            period = QLocale(lang == KSampleLang::Ja   ? QLocale::Japanese
                             : lang == KSampleLang::En ? QLocale::English
                                                       : QLocale::Portuguese)
                         .toString(today, QStringLiteral("MMMM yyyy"));
        else if (previous)
            period = QLocale(lang == KSampleLang::Ja   ? QLocale::Japanese
                             : lang == KSampleLang::En ? QLocale::English
                                                       : QLocale::Portuguese)
                         .toString(today.addMonths(-1), QStringLiteral("MMMM yyyy"));
        else
            period = today.addDays(-29).toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(" – ") + today.toString(QStringLiteral("yyyy-MM-dd"));

        // Rows go out in the order of the `person` calls below, those with days to explain first.
        QJsonArray rows;
        // Adds one director to `rows`. The figures are passed in ready-made and nothing is worked
        // out from `personDays`, so a caller keeps `pending`, the days and `totalGap` in step. An
        // empty `photo` or `totalGap` is sent as an empty string, not left out. `id` shows only in
        // the link.
        const auto person = [&](bool pending, QJsonArray personDays, const char *photo,
                                const char *name, const Text &department, const Text &role,
                                int justified, const char *attendance, const char *tasks,
                                const char *totalGap, int id) {
            QJsonObject row{
                {"pending", pending},
                {"days", personDays},
                {"photo", QString::fromLatin1(photo)},
                {"name", QString::fromUtf8(name)},
                {"department", pick(lang, department)},
                {"role", pick(lang, role)},
                {"justified", justified},
                {"attendance", QString::fromLatin1(attendance)},
                {"task_time", QString::fromLatin1(tasks)},
                {"total_gap", QString::fromLatin1(totalGap)},
                {"web_url", origin + QStringLiteral("/modules/tasks/director_time.php?user=") +
                                QString::number(id) + QStringLiteral("&range=") + range}};
            rows.append(row);
        };
        if (previous) {
            person(false, {}, "/uploads/people/3.jpg", "Daiki Kato",
                   {"Presidência", "社長室", "Presidency"},
                   {"Presidente", "代表取締役", "President"}, 11, "168h", "161h", "", 12);
            person(false, {}, "", "Renata Okada", {"Diretoria", "取締役会", "Board"},
                   {"Diretora de operações", "業務担当取締役", "Operations director"}, 6, "172h",
                   "169h", "", 7);
        } else {
            // 9 is the length of kDaikiDays; a day added to the table is listed only once this
            // count grows with it.
            person(true, days(lang, kDaikiDays, 9), "/uploads/people/3.jpg", "Daiki Kato",
                   {"Presidência", "社長室", "Presidency"},
                   {"Presidente", "代表取締役", "President"}, 2, "152h", "140h", "11h10", 12);
            person(true, days(lang, kAnaDays, anaCount), "", "Renata Okada",
                   {"Diretoria", "取締役会", "Board"},
                   {"Diretora de operações", "業務担当取締役", "Operations director"}, 5, "160h",
                   range == u"30d" ? "156h" : "158h", range == u"30d" ? "3h00" : "2h05", 7);
        }
        // Outside the branches, so these two are settled with the same figures in all three
        // ranges.
        person(false, {}, "/uploads/people/5.jpg", "Ricardo Nogueira",
               {"Financeiro", "経理部", "Finance"},
               {"Diretor financeiro", "財務担当取締役", "Finance director"}, 4, "158h", "157h", "",
               21);
        person(false, {}, "", "Haruka Ito", {"Comercial", "営業部", "Sales"}, {"", "", ""}, 0,
               "149h", "149h", "", 22);

        // The days listed in the rows above: 9 + 2 = 11 for the month, 9 + 3 = 12 for the 30 days.
        const int pendingDays = previous ? 0 : 9 + anaCount;
        // `totals` has to follow the rows: 11h10 + 2h05 = 13h15 for the month, 11h10 + 3h00 =
        // 14h10 for the 30 days, and two people pending in both. The keys in `ranges` are those
        // the handler accepts in the query.
        const QJsonObject answer{
            {"title", pick(lang, {"Horas de tarefas da direção", "役員のタスク時間",
                                  "Directors' task time"})},
            {"subtitle", pick(lang, {"Ponto registrado contra o tempo lançado em tarefas",
                                     "勤怠記録とタスクに記録された時間の比較",
                                     "Recorded attendance against the time logged on tasks"})},
            {"period", period},
            {"ranges",
             QJsonArray{QJsonObject{{"key", "month"},
                                    {"label", pick(lang, {"Este mês", "今月", "This month"})}},
                        QJsonObject{{"key", "prev"},
                                    {"label", pick(lang, {"Mês anterior", "先月", "Last month"})}},
                        QJsonObject{{"key", "30d"},
                                    {"label", pick(lang, {"Últimos 30 dias", "過去30日",
                                                          "Last 30 days"})}}}},
            {"totals", QJsonObject{{"people_pending", previous ? 0 : 2},
                                   {"pending_days", pendingDays},
                                   {"gap", previous          ? "0h00"
                                           : range == u"30d" ? "14h10"
                                                             : "13h15"},
                                   {"resolution_rate", previous          ? 100
                                                       : range == u"30d" ? 33
                                                                         : 35}}},
            {"labels", labels(lang)},
            {"rows", rows},
            {"web_url",
             origin + QStringLiteral("/modules/tasks/director_time.php?range=") + range}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace sampledirectorstime
