// The reports tab of the signed-in user (data/reports/reports_page.json over the report panel's
// reports, so both show the same reports as the actions leave them):
//   GET reports_page.php?folder=sent|awaiting|closed[&q][&ftype][&status][&dfrom][&dto]&page
//       {title, intro, labels, folders (with counts and Font Awesome icons), folders_hint,
//        results_label, total, filters (types, statuses), items, page, total_pages, center}
// Eight reports a page; texts by ui_lang (pt, jp, else en); "%d" in the bulk labels. The reports
// waiting for a confirmation are bulk_confirmable; report 16's confirmation is refused (400)
// through report_view_page.php. The request roadmap (record_panels/roadmap.json) has tags for
// reports 16, 19 and 22.
#include "handlers/auth.h"
#include "handlers/report_panel.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Builds the reports tab by joining the rows of the report panel with extra fields from a JSON
// file, matched by report id. Nothing is stored here: rows and file are fetched on each request,
// so a change made through another page shows at the next load. The joined list is kept whole for
// the folder counts, while a filtered copy supplies the total and the page of items. If the file
// cannot be read, an empty object stands in for it, and the rows are still listed with default
// types and without texts.
QJsonObject reportsTabData(KSampleServer &server)
{
    QFile file(server.dataDir() + QStringLiteral("/reports/reports_page.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString reportsTabLang(const KLocalHttpRequest &request)
{
    // Here "jp" is the key for both spellings, as the result selects entries in "texts" and
    // "labels" of reports_page.json. The report view uses "ja" for its own file, so the two
    // functions are not interchangeable.
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    if (lang == u"pt")
        return lang;
    return lang == u"jp" || lang == u"ja" ? QStringLiteral("jp") : QStringLiteral("en");
}

// A report of the panel's list as the tab shows it.
QJsonObject reportsTabItem(const QJsonObject &row, const QJsonObject &extra,
                           const QJsonObject &types)
{
    const QJsonObject last = row.value(QStringLiteral("last")).toObject();
    // Used below to leave the final name and photo blank when the newest message is the user's
    // own; they are filled only from somebody else's message.
    const bool mineLast = last.value(QStringLiteral("mine")).toBool();
    // One flag feeds both "can_confirm" and "bulk_confirmable", and reportsTabInFolder() reads the
    // first again to fill the awaiting folder.
    const bool awaiting = row.value(QStringLiteral("awaiting")).toBool();
    // A report without an entry in the extras gets an empty object here, and so the type "bug" and
    // the origin "App".
    const QString type = extra.value(QStringLiteral("type")).toString(QStringLiteral("bug"));
    // "date" is the first ten characters of the created label, which gives 2024-05-03 from
    // 2024-05-03 14:20; the date filter compares this text. "updated_at" takes the time of the
    // last message and falls back to the created label when there is none.
    QJsonObject item{
        {"id", row.value(QStringLiteral("id"))},
        {"subject", row.value(QStringLiteral("subject"))},
        {"excerpt", last.value(QStringLiteral("text"))},
        {"date", row.value(QStringLiteral("created_label")).toString().left(10)},
        {"updated_at", last.value(QStringLiteral("at_label"))
                           .toString(row.value(QStringLiteral("created_label")).toString())},
        {"status", row.value(QStringLiteral("status"))},
        {"status_label", row.value(QStringLiteral("status_label"))},
        {"status_color", row.value(QStringLiteral("status_color"))},
        {"type", type},
        {"type_label", types.value(type)},
        {"origin", extra.value(QStringLiteral("origin")).toString(QStringLiteral("App"))},
        {"final_name", mineLast ? QString() : last.value(QStringLiteral("who")).toString()},
        {"final_photo", mineLast ? QString() : last.value(QStringLiteral("photo")).toString()},
        {"ai_tokens", extra.value(QStringLiteral("ai_tokens")).toString()},
        {"ai_cost", extra.value(QStringLiteral("ai_cost")).toString()},
        {"can_confirm", awaiting},
        {"bulk_confirmable", awaiting}};
    // A report written in another language shows its translation with the original beside it.
    for (const char *key : {"subject", "excerpt"}) {
        // The key is built from the loop's name, giving "subject_original" and "excerpt_original".
        // It is added only when there is text, so its absence tells the client that there is no
        // original to show.
        const QString original =
            extra.value(QLatin1String(key) + QStringLiteral("_original")).toString();
        if (!original.isEmpty())
            item.insert(QLatin1String(key) + QStringLiteral("_original"), original);
    }
    return item;
}

bool reportsTabInFolder(const QJsonObject &item, const QString &folder)
{
    // Only "resolved" counts as closed.
    const bool done = item.value(QStringLiteral("status")).toString() == u"resolved";
    // The folders overlap: a report awaiting confirmation is in this one and also in "sent",
    // because any other folder name, an empty one included, accepts every item.
    if (folder == u"awaiting")
        return item.value(QStringLiteral("can_confirm")).toBool();
    if (folder == u"closed")
        return done;
    return true;
}

const KSampleRoute reportsTabGet(
    "GET", "/api/mobile/brisel/v1/reports_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // Parsed once per request and passed on, so texts, extras, icons and page size come from
        // the same reading of the file.
        const QJsonObject data = reportsTabData(server);
        const QString lang = reportsTabLang(request);
        const QJsonObject texts =
            data.value(QStringLiteral("texts")).toObject().value(lang).toObject();
        const QJsonObject types = texts.value(QStringLiteral("types")).toObject();
        const QJsonObject statuses = texts.value(QStringLiteral("statuses")).toObject();
        const QJsonObject extras = data.value(QStringLiteral("extras")).toObject();
        // Stays unfiltered, because the folder counts further down need every report.
        QList<QJsonObject> all;
        // JSON keys are text, so the numeric id is turned into a string for the lookup: report 16
        // finds its extras under "16".
        for (const QJsonObject &row : kSamplePanelRows(server, request))
            all.append(reportsTabItem(
                row,
                extras.value(QString::number(row.value(QStringLiteral("id")).toInt())).toObject(),
                types));

        const QString folder = request.queryValue(QStringLiteral("folder"));
        // Trimmed, so a search of blanks alone is the same as no search. The other parameters are
        // compared as sent, and an empty one switches its test off.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        const QString ftype = request.queryValue(QStringLiteral("ftype"));
        const QString status = request.queryValue(QStringLiteral("status"));
        const QString from = request.queryValue(QStringLiteral("dfrom"));
        const QString to = request.queryValue(QStringLiteral("dto"));
        QList<QJsonObject> found;
        for (const QJsonObject &item : all) {
            const QString date = item.value(QStringLiteral("date")).toString();
            if (!reportsTabInFolder(item, folder))
                continue;
            // Matches part of the subject in any case, or the complete id. Searching "16" finds
            // report 16, while "1" does not find it by its number.
            if (!q.isEmpty() &&
                !item.value(QStringLiteral("subject"))
                     .toString()
                     .contains(q, Qt::CaseInsensitive) &&
                QString::number(item.value(QStringLiteral("id")).toInt()) != q)
                continue;
            // Dates are compared as text, which gives calendar order only while both sides are
            // written yyyy-MM-dd. Both ends are included: a report of 2024-05-03 passes when
            // either limit is that day.
            if ((!ftype.isEmpty() && item.value(QStringLiteral("type")).toString() != ftype) ||
                (!status.isEmpty() && item.value(QStringLiteral("status")).toString() != status) ||
                (!from.isEmpty() && date < from) || (!to.isEmpty() && date > to))
                continue;
            found.append(item);
        }
        // The lower limit of 1 keeps a zero or negative size in the file from causing a division
        // by zero on the next line.
        const int size = std::max(1, data.value(QStringLiteral("page_size")).toInt(8));
        // Rounds up: 17 reports at 8 a page give (17 + 7) / 8 = 3. No reports give 0, which is
        // raised to 1 because std::clamp needs its upper limit not to be below the lower one.
        const int pages = std::max(1, int((found.size() + size - 1) / size));
        // A missing or unreadable page becomes 0 and then 1; a page past the end becomes the last
        // one, so a narrower filter does not leave the client on an empty page.
        const int page = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
        QJsonArray items;
        // Page 3 at size 8 starts at index 16, so 17 results leave one item on it. With no results
        // the loop does not run.
        for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && items.size() < size; ++i)
            items.append(found.at(i));

        QJsonArray folders;
        const QJsonObject names = texts.value(QStringLiteral("folders")).toObject();
        const QJsonObject icons = data.value(QStringLiteral("icons")).toObject();
        // Counted over `all`, so the numbers on the folders stay the same while the user searches
        // or filters. The list also fixes the order in which the folders are sent.
        for (const char *key : {"sent", "awaiting", "closed"}) {
            const QString name = QString::fromLatin1(key);
            int count = 0;
            for (const QJsonObject &item : all)
                count += reportsTabInFolder(item, name) ? 1 : 0;
            folders.append(QJsonObject{{"key", name},
                                       {"label", names.value(name)},
                                       {"icon", icons.value(name)},
                                       {"count", count}});
        }
        QJsonArray typeOptions;
        // QJsonObject iterates by sorted key, so the options come in the order of their keys and
        // not in the order of the file. The same holds for the statuses below.
        for (auto it = types.begin(); it != types.end(); ++it)
            typeOptions.append(QJsonObject{{"value", it.key()}, {"label", it.value()}});
        QJsonArray statusOptions;
        for (auto it = statuses.begin(); it != statuses.end(); ++it)
            statusOptions.append(QJsonObject{{"value", it.key()}, {"label", it.value()}});
        // Starts from the translated filter texts and adds the two option lists to them.
        QJsonObject filters = texts.value(QStringLiteral("filters")).toObject();
        filters.insert(QStringLiteral("types"), typeOptions);
        filters.insert(QStringLiteral("statuses"), statusOptions);

        // "total" counts the filtered reports over all pages. "page" is the number after clamping,
        // which can differ from the one asked for, so the client should go on from this value.
        const QJsonObject answer{
            {"ok", true},
            {"title", texts.value(QStringLiteral("title"))},
            {"intro", texts.value(QStringLiteral("intro"))},
            {"labels", data.value(QStringLiteral("labels")).toObject().value(lang)},
            {"folders", folders},
            {"folders_hint", texts.value(QStringLiteral("folders_hint"))},
            {"results_label", texts.value(QStringLiteral("results_label"))},
            {"total", int(found.size())},
            {"filters", filters},
            {"items", items},
            {"page", page},
            {"total_pages", pages},
            {"center", texts.value(QStringLiteral("center"))}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace
