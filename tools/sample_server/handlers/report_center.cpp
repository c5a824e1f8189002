// The report center of the demo company, built in memory around today:
//   GET /api/mobile/brisel/v1/report_center_page.php   scope, forigin, q, ftype, fuid, dfrom, dto,
//                                                      sort, page (20 a page), translation_watch
// 57 reports (ids 5, 7, 9 and 101–154) plus every report filed through the report form
// ("filed_reports", newest first). Queues: "dashboard" (everything not closed, the default),
// "triage" (new reports nobody took yet) and "mine_team" (what the demo user's team handles).
// Origins: app, web and the shop floor. Reports 104, 118 and 131 were written in Japanese and
// their subjects wait for a translation until the first "data_translation" event. Of the
// center's reports, the request roadmap has tags for 5, 7 and 9. Wording (labels, titles, filter
// choices) in pt, jp or en by ui_lang.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

constexpr int kCenterPageSize = 20;

// The result is an index into the three-text arrays of this code: 0 for pt, 1 for jp, 2 for en.
// Nothing checks it later, so it must stay within 0 to 2. A missing or unknown language gives
// English.
int centerLang(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    if (lang == u"jp" || lang == u"ja")
        return 1;
    if (lang == u"pt")
        return 0;
    return 2;
}

// pt, jp, en
struct CenterText {
    const char *key;
    const char *text[3];
};

// The keys are the member names the page receives. centerLabels() copies the whole table, so a new
// row reaches the page without further code.
const CenterText kCenterLabels[] = {
    {"new", {"Novo relato", "新しい報告", "New report"}},
    {"mine", {"Meus relatos", "自分の報告", "My reports"}},
    {"search", {"Buscar", "検索", "Search"}},
    {"search_placeholder",
     {"Assunto, número ou caminho…", "件名・番号・画面…", "Subject, number or page…"}},
    {"filters", {"Filtros", "絞り込み", "Filters"}},
    {"apply", {"Aplicar", "適用", "Apply"}},
    {"clear", {"Limpar", "クリア", "Clear"}},
    {"type", {"Tipo", "種類", "Type"}},
    {"reporter", {"Quem relatou", "報告者", "Reporter"}},
    {"from", {"De", "開始日", "From"}},
    {"to", {"Até", "終了日", "To"}},
    {"sort", {"Ordem", "並び順", "Sort"}},
    {"empty", {"Nenhum relato encontrado.", "該当する報告はありません。", "No reports found."}},
    {"queue_clear",
     {"Tudo em dia! Nenhum relato aberto.", "すべて対応済みです。未対応の報告はありません。",
      "All clear! No open reports."}},
    {"col_queue", {"Relato", "報告", "Report"}},
    {"col_type", {"Tipo", "種類", "Type"}},
    {"col_status", {"Situação", "状況", "Status"}},
    {"col_people", {"Pessoas", "担当者", "People"}},
    {"col_activity", {"Atividade", "経過", "Activity"}},
    {"awaiting_reporter",
     {"aguardando quem relatou", "報告者の返答待ち", "waiting for the reporter"}},
    {"human_review", {"Revisão humana", "人による確認", "Human review"}},
    {"resolver", {"Resolvido por", "解決者", "Resolved by"}},
};

// Taking a reference to an array of exactly three makes the compiler refuse a table with another
// number of languages.
const char *centerText(const char *const (&texts)[3], int lang)
{
    return texts[lang];
}

struct CenterType {
    const char *key;
    const char *label[3];
};

// centerRow() picks from this table with a literal 4, so the number of rows and that literal must
// change together; with fewer rows it would read past the end. The keys are also the values of the
// ftype filter.
const CenterType kCenterTypes[] = {
    {"bug", {"Falha", "不具合", "Bug"}},
    {"idea", {"Ideia", "アイデア", "Idea"}},
    {"guide", {"Dúvida", "使い方", "How-to"}},
    {"incident", {"Incidente", "事故・ヒヤリ", "Incident"}},
};

struct CenterPerson {
    int uid;
    const char *name;
};

// Picked by index % 8. The first person is written out again in centerReports() as the reporter of
// filed reports, so name and uid must stay the same in both places.
const CenterPerson kCenterReporters[] = {
    {7, "Ana Lima"},       {12, "Bruno Sato"}, {15, "Carla Mendes"},  {21, "Daiki Tanaka"},
    {23, "Eduardo Silva"}, {31, "Fumiko Ito"}, {34, "Gabriel Souza"}, {40, "Hana Kobayashi"},
};

// Picked by index % 5. The empty entry stands for a report nobody has taken, which the triage
// queue depends on, and centerInQueue() compares the names of the team with these texts.
const char *const kCenterAgents[] = {"Kenji Sato", "Marina Costa", "", "Kenji Sato",
                                     "Rafael Nunes"};

// Runs parallel to kCenterPaths: a row takes both at index % 15, so the label printer subject goes
// with "Floor › Label printing". Insert or remove entries in both tables at the same place.
const char *const kCenterSubjects[] = {
    "Punch clock freezes after the second scan",
    "Label printer skips every third label",
    "Monthly sheet shows yesterday twice",
    "Add a dark mode to the floor tablet",
    "How do I move stock between two shelves?",
    "Forklift check list does not save photos",
    "Guard on press line 3 rattles when closing",
    "Export of the time report opens an empty file",
    "Allow two approvers for overtime requests",
    "Calendar shows holidays one day late",
    "Oil spill near the loading dock",
    "Search does not find parts by drawing number",
    "Where do I change my notification sound?",
    "Stock count rounds half boxes down",
    "Scanner beeps but the order stays open",
};

const char *const kCenterPaths[] = {
    "Attendance › Punch clock",
    "Floor › Label printing",
    "Attendance › Monthly sheet",
    "Floor › Tablet",
    "Stock › Movements",
    "Floor › Checks",
    "",
    "Tasks › Time report",
    "Requests › Overtime",
    "Calendar",
    "",
    "Project library › Search",
    "Settings › Notifications",
    "Stock › Count",
    "Floor › Scanner",
};

// Subjects written in Japanese, and what they read as once translated.
struct CenterWritten {
    int id;
    const char *original;
    const char *translated;
};

// The ids must be among those centerReports() gives out: 104, 118 and 131 are its indexes 6, 20
// and 33. The subject is replaced, while path, type and people still follow from the index.
const CenterWritten kCenterJapanese[] = {
    {104, "検査記録の写真がぼやける", "Photos of the check records are blurry"},
    {118, "夜勤の打刻が翌日に記録される", "Night shift punches are recorded on the next day"},
    {131, "在庫ラベルの文字が小さすぎる", "The text on stock labels is too small"},
};

struct CenterStatus {
    const char *key;
    const char *color;
    const char *label[3];
};

// The order counts: centerRow() chooses by position and filed reports take entry 0. The keys are
// compared as text as well, "new" and "solved" by the queues, "awaiting" and "solved" by the row.
const CenterStatus kCenterStatuses[] = {
    {"new", "#2563EB", {"Novo", "新規", "New"}},
    {"in_progress", "#7C3AED", {"Em andamento", "対応中", "In progress"}},
    {"awaiting", "#D97706", {"Aguardando confirmação", "確認待ち", "Awaiting confirmation"}},
    {"solved", "#16A34A", {"Resolvido", "解決済み", "Solved"}},
};

struct CenterOrigin {
    const char *key;
    const char *icon;
    const char *label[3];
    const char *hint[3];
};

// Also chosen by position, with entry 0 for reports filed through the form. The keys are the
// values the forigin filter is compared with.
const CenterOrigin kCenterOrigins[] = {
    {"app",
     "fa-mobile-screen",
     {"Aplicativo", "アプリ", "App"},
     {"Do celular e do desktop", "スマホ・PCアプリから", "From phones and the desktop"}},
    {"web",
     "fa-globe",
     {"Web", "ウェブ", "Web"},
     {"Do navegador", "ブラウザから", "From the browser"}},
    {"floor",
     "fa-industry",
     {"Chão de fábrica", "現場端末", "Shop floor"},
     {"Dos tablets da linha", "ライン端末から", "From the line tablets"}},
};

// Derives a report from its index by remainders, so the same index gives the same report on each
// request, apart from dates and language. Index 10 is a how-to (10 % 4 = 2) by Carla Mendes (10 %
// 8 = 2), handled by Kenji Sato (10 % 5 = 0), solved and from the web. The id serves the id member
// and the search for a Japanese subject.
QJsonObject centerRow(int index, int id, const QDate &today, bool translated, int lang)
{
    const CenterType &type = kCenterTypes[index % 4];
    const CenterPerson &reporter = kCenterReporters[index % 8];
    const char *agent = kCenterAgents[index % 5];
    // The first matching test wins. Index 0 is divisible by 7, 3 and 5 and becomes awaiting; 15 is
    // new, 10 solved, and 1 in progress.
    const CenterStatus &status = kCenterStatuses[index % 7 == 0   ? 2
                                                 : index % 3 == 0 ? 0
                                                 : index % 5 == 0 ? 3
                                                                  : 1];
    // The web test comes first: index 10 fits both and is web, index 2 is shop floor, and index 3
    // falls through to app.
    const CenterOrigin &origin = kCenterOrigins[index % 3 == 1 ? 1 : index % 4 == 2 ? 2 : 0];
    // Gives 0 to 89 days. As 37 and 90 share no factor, the 57 reports fall on 57 different days;
    // index 3 gives 111 % 90 = 21.
    const int age = (index * 37) % 90;
    const QDate created = today.addDays(-age);
    // Holds members for filtering besides those for display; the page handler removes the former.
    // The resolver is filled for awaiting and solved rows and needs a name even without an agent:
    // index 7 has none, so Kenji Sato stands in. The update is at most age days after creation, so
    // it does not lie in the future.
    QJsonObject row{
        {"id", id},
        {"subject", QString::fromUtf8(kCenterSubjects[index % 15])},
        {"excerpt", QStringLiteral("Seen on %1.").arg(created.toString(Qt::ISODate))},
        {"path", QString::fromUtf8(kCenterPaths[index % 15])},
        {"type", type.key},
        {"type_label", QString::fromUtf8(type.label[lang])},
        {"target_label", index % 6 == 4 ? QString() : QString::fromUtf8(origin.label[lang])},
        {"status", status.key},
        {"status_label", QString::fromUtf8(status.label[lang])},
        {"status_color", status.color},
        {"awaiting_reporter", QString::fromLatin1(status.key) == u"awaiting"},
        {"qa_human_review", index % 9 == 4},
        {"reporter", QString::fromUtf8(reporter.name)},
        {"reporter_uid", reporter.uid},
        {"reporter_photo", ""},
        {"agent", QString::fromUtf8(agent)},
        {"resolver", QString::fromLatin1(status.key) == u"awaiting" ||
                             QString::fromLatin1(status.key) == u"solved"
                         ? QString::fromUtf8(agent[0] ? agent : "Kenji Sato")
                         : QString()},
        {"open_age", age == 0 ? QStringLiteral("today") : QStringLiteral("%1 d").arg(age)},
        {"updated_at", created.addDays(std::min(age, index % 4)).toString(QStringLiteral("MM/dd"))},
        {"ai_tokens",
         index % 4 == 1 ? QStringLiteral("%1 tokens").arg(1200 + index * 37) : QString()},
        {"origin", origin.key},
        {"created", created.toString(Qt::ISODate)}};
    if (index % 6 == 4) {
        row.insert("target_bg", "#FEF3C7");
        row.insert("target_fg", "#92400E");
    }
    for (const CenterWritten &written : kCenterJapanese) {
        if (written.id != id)
            continue;
        // The translation shows once the event has come and the reader is not using Japanese, with
        // the original beside it. Otherwise the original stands alone, marked as pending for pt
        // and en but not for Japanese readers, who need no translation. This has to follow the
        // building of the row, as it overwrites the subject.
        if (translated && lang != 1) {
            row.insert("subject", QString::fromUtf8(written.translated));
            row.insert("subject_original", QString::fromUtf8(written.original));
        } else {
            row.insert("subject", QString::fromUtf8(written.original));
            row.insert("translation_pending", lang != 1);
        }
    }
    return row;
}

// Builds the complete list for each request, before any queue or filter. Its order shows later
// too, because the sorts are stable and leave reports with equal keys in the order given here.
QJsonArray centerReports(KSampleServer &server, int lang)
{
    const QDate today = kSampleCompanyToday();
    // Without the event the state has no entry, which reads as 0. One event is enough to switch
    // all three Japanese subjects.
    const bool translated =
        server.state().value(QStringLiteral("events.data_translation")).toInt() > 0;
    QJsonArray all;
    // Reports filed while the server runs come first.
    const QJsonArray filed = server.state().value(QStringLiteral("filed_reports")).toJsonArray();
    // Walks backwards to put the latest entry first. The index is signed, so an empty list starts
    // at -1 and the loop does not run.
    for (qsizetype i = filed.size() - 1; i >= 0; --i) {
        const QJsonObject report = filed.at(i).toObject();
        const QString typeKey = report.value("type").toString();
        QString typeLabel = typeKey;
        // The label starts as the raw key and is replaced when the type is known, so an unknown
        // type still shows something.
        for (const CenterType &type : kCenterTypes)
            typeLabel = typeKey == QLatin1String(type.key) ? QString::fromUtf8(type.label[lang])
                                                           : typeLabel;
        // These rows have no agent, which reads as empty: together with the status "new" that puts
        // them in triage and keeps them out of the team's queue. The created day is the today of
        // this request, so with the newest first they come ahead of the generated report of age 0.
        all.append(QJsonObject{{"id", report.value("id")},
                               {"subject", report.value("title")},
                               {"excerpt", report.value("description").toString().left(120)},
                               {"type", typeKey},
                               {"type_label", typeLabel},
                               {"target_label", QString::fromUtf8(kCenterOrigins[0].label[lang])},
                               {"status", "new"},
                               {"status_label", QString::fromUtf8(kCenterStatuses[0].label[lang])},
                               {"status_color", kCenterStatuses[0].color},
                               {"reporter", "Ana Lima"},
                               {"reporter_uid", 7},
                               {"open_age", "today"},
                               {"updated_at", today.toString(QStringLiteral("MM/dd"))},
                               {"origin", "app"},
                               {"created", today.toString(Qt::ISODate)}});
    }
    const int fixed[] = {5, 7, 9};
    // The first three indexes take the fixed ids. Then index 3 gives 101 and index 56 gives 154.
    for (int i = 0; i < 57; ++i)
        all.append(centerRow(i, i < 3 ? fixed[i] : 98 + i, today, translated, lang));
    return all;
}

// Needs the status key, so it has to see rows before the page strips them. An unknown scope is
// treated like the dashboard.
bool centerInQueue(const QJsonObject &row, const QString &scope)
{
    const QString status = row.value("status").toString();
    // Of the generated reports, indexes 12 and 27 (ids 110 and 125) meet both conditions; 42 has
    // no agent either, but its status is awaiting.
    if (scope == u"triage")
        return status == u"new" && row.value("agent").toString().isEmpty();
    // The status plays no part here, so the team's solved reports are included, unlike in the
    // dashboard.
    if (scope == u"mine_team")
        return row.value("agent").toString() == u"Kenji Sato" ||
               row.value("agent").toString() == u"Marina Costa";
    return status != u"solved";
}

QJsonObject centerLabels(int lang)
{
    QJsonObject labels;
    for (const CenterText &text : kCenterLabels)
        labels.insert(QLatin1String(text.key), QString::fromUtf8(centerText(text.text, lang)));
    return labels;
}

// An empty value means no filter, which is how the page handler reads an empty parameter.
QJsonObject centerOption(const QString &value, const QString &label)
{
    return QJsonObject{{"value", value}, {"label", label}};
}

// Narrows in steps: the whole list gives the queue counts, the chosen queue gives the origin
// counts and the notice, and the filtered rows give the total and the page of items. Keeping the
// three lists apart is what stops the counts on the tabs from shrinking when a filter is set.
const KSampleRoute kCenterPage(
    "GET", "/api/mobile/brisel/v1/report_center_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = centerLang(request);
        // Trimming makes a parameter of blanks equal to a missing one, so both fall back to the
        // defaults below.
        auto value = [&request](const char *key) {
            return request.queryValue(QLatin1String(key)).trimmed();
        };
        const QString scope =
            value("scope").isEmpty() ? QStringLiteral("dashboard") : value("scope");
        const QString origin = value("forigin");
        const QString q = value("q");
        const QString type = value("ftype");
        const QString uid = value("fuid");
        const QString from = value("dfrom");
        const QString to = value("dto");
        const QString sort = value("sort").isEmpty() ? QStringLiteral("recent") : value("sort");
        const QJsonArray all = centerReports(server, lang);

        QList<QJsonObject> queued;
        for (const QJsonValue &entry : all) {
            if (centerInQueue(entry.toObject(), scope))
                queued.append(entry.toObject());
        }
        QList<QJsonObject> matching;
        for (const QJsonObject &row : std::as_const(queued)) {
            if (!origin.isEmpty() && row.value("origin").toString() != origin)
                continue;
            if (!type.isEmpty() && row.value("type").toString() != type)
                continue;
            // "0" means everybody, just as an empty value does. The uid is compared as text, so
            // one with a leading zero or a letter matches nobody.
            if (!uid.isEmpty() && uid != u"0" &&
                QString::number(row.value("reporter_uid").toInt()) != uid)
                continue;
            const QString created = row.value("created").toString();
            // Days in the form 2024-06-03 sort as text in the same order as dates, so plain
            // comparison works as long as dfrom and dto have that form. Both ends belong to the
            // range.
            if ((!from.isEmpty() && created < from) || (!to.isEmpty() && created > to))
                continue;
            // Searches the subject in the form shown to this reader, then the path, then the
            // number with a hash sign in front, so "#104" finds report 104 and "104" does too.
            if (!q.isEmpty() &&
                !(row.value("subject").toString() + u' ' + row.value("path").toString() +
                  QStringLiteral(" #") + QString::number(row.value("id").toInt()))
                     .contains(q, Qt::CaseInsensitive))
                continue;
            matching.append(row);
        }
        if (sort == u"oldest") {
            // A stable sort keeps reports of the same day in the order of centerReports().
            std::stable_sort(
                matching.begin(), matching.end(), [](const QJsonObject &a, const QJsonObject &b) {
                    return a.value("created").toString() < b.value("created").toString();
                });
        } else if (sort == u"number") {
            // Highest number first.
            std::stable_sort(matching.begin(), matching.end(),
                             [](const QJsonObject &a, const QJsonObject &b) {
                                 return a.value("id").toInt() > b.value("id").toInt();
                             });
        } else {
            // Any other sort value, not just "recent", ends here, so an unknown one does no harm.
            std::stable_sort(
                matching.begin(), matching.end(), [](const QJsonObject &a, const QJsonObject &b) {
                    return a.value("created").toString() > b.value("created").toString();
                });
        }
        const int total = int(matching.size());
        // Rounds up: 41 rows give (41 + 19) / 20 = 3 pages. An empty result still counts as one
        // page, which also keeps the upper bound of the clamp below from falling under its lower
        // bound.
        const int pages = std::max(1, (total + kCenterPageSize - 1) / kCenterPageSize);
        // A missing or non-numeric page converts to 0 and becomes 1; page 9 of 3 becomes 3. The
        // answer reports the page really served.
        const int page = std::clamp(value("page").toInt(), 1, pages);
        QJsonArray items;
        // Page 3 of 41 rows runs from index 40 up to min(41, 60) = 41 and so holds one row.
        for (int i = (page - 1) * kCenterPageSize; i < std::min(total, page * kCenterPageSize);
             ++i) {
            // Works on a copy and removes what the filters and sorts needed. This must come after
            // them; the page itself shows the label and colour of the status.
            QJsonObject row = matching[i];
            row.remove("status");
            row.remove("created");
            row.remove("origin");
            row.remove("reporter_uid");
            items.append(row);
        }

        // The keys, icons and labels belong together by position, and the keys must be the scopes
        // centerInQueue() knows.
        static const char *const queueKeys[] = {"dashboard", "triage", "mine_team"};
        static const char *const queueIcons[] = {"fa-inbox", "fa-filter", "fa-users"};
        static const char *const queueLabels[3][3] = {{"Em aberto", "未対応", "Open"},
                                                      {"Triagem", "振り分け待ち", "Triage"},
                                                      {"Minha equipe", "自分のチーム", "My team"}};
        QJsonArray queues;
        // Stays empty when the scope sent is none of the three keys, although the rows then follow
        // the dashboard rule.
        QString scopeLabel;
        for (int i = 0; i < 3; ++i) {
            int count = 0;
            // Counted over the complete list, so the figures do not depend on the chosen queue or
            // the filters.
            for (const QJsonValue &entry : all)
                count += centerInQueue(entry.toObject(), QLatin1String(queueKeys[i])) ? 1 : 0;
            const QString label = QString::fromUtf8(queueLabels[i][lang]);
            if (scope == QLatin1String(queueKeys[i]))
                scopeLabel = label;
            queues.append(QJsonObject{{"key", queueKeys[i]},
                                      {"label", label},
                                      {"count", count},
                                      {"icon", queueIcons[i]}});
        }
        QJsonArray origins;
        for (const CenterOrigin &entry : kCenterOrigins) {
            int count = 0;
            // Counted within the chosen queue before the filters, so the other origins keep their
            // figures while one is selected.
            for (const QJsonObject &row : std::as_const(queued))
                count += row.value("origin").toString() == QLatin1String(entry.key) ? 1 : 0;
            origins.append(QJsonObject{{"key", entry.key},
                                       {"label", QString::fromUtf8(entry.label[lang])},
                                       {"count", count},
                                       {"icon", entry.icon},
                                       {"hint", QString::fromUtf8(entry.hint[lang])}});
        }
        const QDate today = kSampleCompanyToday();
        const char *const periodLabels[3][3] = {{"Hoje", "今日", "Today"},
                                                {"Últimos 7 dias", "過去7日", "Last 7 days"},
                                                {"Este mês", "今月", "This month"}};
        // Today belongs to the seven days, hence minus 6: on 10 June the period starts on 4 June.
        // The month starts on its first day, and each period ends today.
        const QDate periodFrom[3] = {today, today.addDays(-6),
                                     QDate(today.year(), today.month(), 1)};
        QJsonArray periods;
        for (int i = 0; i < 3; ++i)
            periods.append(QJsonObject{{"label", QString::fromUtf8(periodLabels[i][lang])},
                                       {"dfrom", periodFrom[i].toString(Qt::ISODate)},
                                       {"dto", today.toString(Qt::ISODate)}});
        const char *const allTypes[3] = {"Todos os tipos", "すべての種類", "Every type"};
        // The first choice has an empty value and so switches the filter off; the reporters' list
        // below begins in the same way.
        QJsonArray types{centerOption({}, QString::fromUtf8(allTypes[lang]))};
        for (const CenterType &entry : kCenterTypes)
            types.append(
                centerOption(QLatin1String(entry.key), QString::fromUtf8(entry.label[lang])));
        const char *const everyone[3] = {"Todas as pessoas", "全員", "Everyone"};
        QJsonArray reporters{centerOption({}, QString::fromUtf8(everyone[lang]))};
        for (const CenterPerson &person : kCenterReporters)
            reporters.append(
                centerOption(QString::number(person.uid), QString::fromUtf8(person.name)));
        const char *const sortLabels[3][3] = {{"Mais recentes", "新しい順", "Newest first"},
                                              {"Mais antigos", "古い順", "Oldest first"},
                                              {"Por número", "番号順", "By number"}};
        // Must match the texts the sorting above tests for, in the order of the labels. A key
        // unknown there would sort by newest first.
        const char *const sortKeys[3] = {"recent", "oldest", "number"};
        QJsonArray sorts;
        for (int i = 0; i < 3; ++i)
            sorts.append(
                centerOption(QLatin1String(sortKeys[i]), QString::fromUtf8(sortLabels[i][lang])));

        // Counts the chosen queue, whatever the filters. The dashboard has nine, the indexes
        // divisible by 7 from 0 to 56; triage has none, as it takes just new reports, so its
        // notice is empty.
        int waiting = 0;
        for (const QJsonObject &row : std::as_const(queued))
            waiting += row.value("awaiting_reporter").toBool() ? 1 : 0;
        const char *const titles[3] = {"Central de relatos", "報告センター", "Report center"};
        const char *const intros[3] = {"Todos os relatos da empresa, por fila e origem.",
                                       "会社のすべての報告を、キューと発信元ごとに。",
                                       "Every report of the company, by queue and origin."};
        const char *const queuesTitles[3] = {"Filas", "キュー", "Queues"};
        const char *const queuesHints[3] = {"Escolha uma fila para trabalhar.",
                                            "作業するキューを選んでください。",
                                            "Pick a queue to work through."};
        const char *const originsHints[3] = {"De onde vieram os relatos", "報告の発信元",
                                             "Where the reports came from"};
        const QString notice =
            waiting == 0 ? QString()
            : lang == 0
                ? QStringLiteral("%1 relatos aguardam a confirmação de quem relatou.").arg(waiting)
            : lang == 1
                ? QStringLiteral("%1 件の報告が報告者の確認待ちです。").arg(waiting)
                : QStringLiteral("%1 reports wait for their reporter's confirmation.").arg(waiting);
        // Cuts the port off the header, so "demo.local:8080" gives "demo.local" for the web
        // address.
        const QString host =
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        // The total counts the filtered rows over all pages, not the items sent, while the queues
        // and origins carry their own counts.
        QJsonObject answer{
            {"ok", true},
            {"scope", scope},
            {"scope_label", scopeLabel},
            {"title", QString::fromUtf8(titles[lang])},
            {"intro", QString::fromUtf8(intros[lang])},
            {"web_url", QStringLiteral("https://%1/modules/developer?scope=%2").arg(host, scope)},
            {"labels", centerLabels(lang)},
            {"queues", queues},
            {"queues_title", QString::fromUtf8(queuesTitles[lang])},
            {"queues_hint", QString::fromUtf8(queuesHints[lang])},
            {"origins", origins},
            {"origins_hint", QString::fromUtf8(originsHints[lang])},
            {"pending_notice", notice},
            {"filters", QJsonObject{{"periods", periods},
                                    {"types", types},
                                    {"reporters", reporters},
                                    {"sorts", sorts}}},
            {"total", total},
            {"page", page},
            {"total_pages", pages},
            {"items", items}};
        // The reading of the title is sent to Japanese readers; in the other languages the member
        // is absent rather than empty.
        if (lang == 1)
            answer.insert("kana", QStringLiteral("ほうこくセンター"));
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace
