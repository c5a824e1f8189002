// The report page of the demo company, kept in memory while the server runs:
//   GET  report_view_page.php?id=5     report 5 of the record panels
//   (data/record_panels/report_5.json)
//                                      with its status
//   GET  report_view_page.php?id=7     report 7, a safety incident awaiting the demo user's
//                                      confirmation (data/reports/report_7.json, labels by
//                                      ui_lang); its description waits for a translation until the
//                                      first "data_translation" event
//   GET  report_view_page.php?id=<n>   a report filed through the report form ("filed_reports")
//   POST report_view_page.php (JSON)   {"id":5|7,"action":"confirm"|"undo_confirm"|"reopen"}; for 7
//                                      also "approve", "decline", "status", "minutes"
//   POST report_view_page.php (form)   action=comment, id, comment_text, comment_attachments[]
//   GET/POST for 12 and 13             the report panel's reports (report_panel.cpp), comments as
//   JSON
// Report 7 refuses a second undo with 400 {"ok":false,"reason":"bad_request"}.
#include "handlers/auth.h"
#include "handlers/report_panel.h"
#include "multipart.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Serves one page address for several kinds of report, choosing the source by the numeric id. Data
// files are read anew on each request and give the starting content, while whatever the actions
// change goes into `server.state()` under the keys below. A report nobody has acted on has no
// entry there, so its reader falls back to the file or to a default status. The action handlers
// take a copy, change it and write it back whole, which means a refusal only has to return before
// the write. GET builds its answer from the same state, so it shows what the last accepted POST
// left.
const QString kPanelReportState = QStringLiteral("record_panels.report5");
// Holds the whole page object of report 7, not only its status; the entry appears with the first
// accepted action or comment.
const QString kReport7State = QStringLiteral("report_view.report7");
// Counted apart from the page, so confirming report 7 again does not reset it.
const QString kReport7Undos = QStringLiteral("report_view.report7.undos");
// A map from the report id, as decimal text, to that report's comment array, newest first.
const QString kFiledComments = QStringLiteral("report_view.filed_comments");

// `path` must begin with a slash, as it is joined straight onto the data directory. A file that
// cannot be opened, is not JSON or has no object at its root gives an empty object; lookups in it
// then yield empty values instead of failing.
QJsonObject viewData(KSampleServer &server, const QString &path)
{
    QFile file(server.dataDir() + path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Some refusals are sent through here with the default status too, so a client has to look at "ok"
// and not only at the HTTP code.
void viewAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &object,
                int status = 200)
{
    kSampleJson(exchange, status, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// ---- report 5 (record panels)

QString panelReportStatus(KSampleServer &server)
{
    // A missing key gives an invalid QVariant. That is the state before the first action, so
    // "awaiting" needs no initial write.
    const QVariant stored = server.state().value(kPanelReportState);
    return stored.isValid() ? stored.toString() : QStringLiteral("awaiting");
}

// Any status other than the two tested reads as awaiting, which matches the default of
// panelReportStatus().
QString panelStatusLabel(const QString &status)
{
    if (status == u"solved")
        return QStringLiteral("Solved");
    if (status == u"reopened")
        return QStringLiteral("Reopened");
    return QStringLiteral("Awaiting your confirmation");
}

QJsonObject panelPage(KSampleServer &server)
{
    // `value().toObject()` returns a copy, so the changed report has to be inserted into the page
    // again before returning.
    QJsonObject page = viewData(server, QStringLiteral("/record_panels/report_5.json"));
    QJsonObject report = page.value(QStringLiteral("report")).toObject();
    const QString status = panelReportStatus(server);
    // Replaces whatever status the data file carries; the stored one decides, and the label and
    // the flag are derived from it so the three agree.
    report.insert(QStringLiteral("status"), status);
    report.insert(QStringLiteral("status_label"), panelStatusLabel(status));
    report.insert(QStringLiteral("is_awaiting"), status == u"awaiting");
    page.insert(QStringLiteral("report"), report);
    return page;
}

// A small state machine: confirm takes awaiting to solved, undo_confirm takes solved back to
// awaiting, and reopen takes either of them to reopened. No branch leads out of reopened. Only the
// accepted branches set `next` and reach the write below; the refusals answer and return.
void panelAction(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                 const QJsonObject &body)
{
    const QString action = body.value(QStringLiteral("action")).toString();
    const QString status = panelReportStatus(server);
    QString next;
    if (action == u"confirm" && status == u"awaiting") {
        next = QStringLiteral("solved");
    } else if (action == u"undo_confirm" && status == u"solved") {
        next = QStringLiteral("awaiting");
    } else if (action == u"reopen" && status != u"reopened") {
        // The reason must hold more than white space, but for this report it is only required and
        // not stored.
        if (body.value(QStringLiteral("reopen_reason")).toString().trimmed().isEmpty()) {
            kSampleJson(
                exchange, 400,
                R"({"ok":false,"reason":"bad_request","message":"Conte o que ainda falta."})");
            return;
        }
        next = QStringLiteral("reopened");
    } else if (action == u"undo_confirm") {
        // Reached only when the status is not solved, since the earlier undo branch takes that
        // case. Undoing while still awaiting, for example, gets 400 and not the 409 below.
        kSampleJson(exchange, 400, R"({"ok":false,"reason":"bad_request"})");
        return;
    } else {
        // What remains is a confirm while not awaiting, a second reopen, or an action name not
        // listed above.
        kSampleJson(exchange, 409, R"({"ok":false,"reason":"conflict","message":"Já reaberto."})");
        return;
    }
    // Written before the answer is built, so a GET that follows the reply already sees the new
    // status.
    server.state().insert(kPanelReportState, next);
    QJsonObject out{{QStringLiteral("ok"), true},
                    {QStringLiteral("report"),
                     QJsonObject{{QStringLiteral("id"), 5},
                                 {QStringLiteral("status"), next},
                                 {QStringLiteral("status_label"), panelStatusLabel(next)}}}};
    // Sent only after a confirm, the one move that can be undone. The number is information for
    // the client: undo_confirm above tests the status, not the time passed.
    if (action == u"confirm")
        out.insert(QStringLiteral("undo_seconds"), 12);
    viewAnswer(exchange, out);
}

// ---- report 7

QString viewLang(const KLocalHttpRequest &request)
{
    // The result is used as a key into the "labels" of report_7.json, so both spellings of
    // Japanese must end as "ja". A missing or unknown language becomes "en".
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    if (lang == u"jp" || lang == u"ja")
        return QStringLiteral("ja");
    return lang == u"pt" ? lang : QStringLiteral("en");
}

// Precise to the minute only, so entries made in the same minute carry equal times. Their order
// comes from their place in the list, not from this text.
QString viewNow()
{
    return kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Report 7 as the actions left it (the data file's page on first use).
QJsonObject report7(KSampleServer &server)
{
    // Once an entry is stored, the "page" part of the data file is no longer read, while its
    // "labels" and "statuses" still are. Editing the page in the file therefore shows only until
    // the first action.
    const QVariant stored = server.state().value(kReport7State);
    if (stored.isValid())
        return stored.toJsonObject();
    return viewData(server, QStringLiteral("/reports/report_7.json"))
        .value(QStringLiteral("page"))
        .toObject();
}

// Replaces the whole page, so callers must pass one that started from report7(); a partly filled
// object would drop the rest.
void storeReport7(KSampleServer &server, const QJsonObject &page)
{
    server.state().insert(kReport7State, page);
}

// Moves report 7 to `status`, adds the change to its history and timeline.
void moveReport7(KSampleServer &server, QJsonObject &page, const QString &status)
{
    // Changes only the caller's `page`; the caller has to pass it to storeReport7() or the move is
    // lost. The statuses come from the file because they are not part of the stored page.
    const QJsonObject statuses = viewData(server, QStringLiteral("/reports/report_7.json"))
                                     .value(QStringLiteral("statuses"))
                                     .toObject();
    // An entry is an array with the label first and the colour second. A status the file does not
    // list gives an empty array, so its own name becomes the label, with a neutral colour.
    const QJsonArray known = statuses.value(status).toArray();
    const QString label = known.isEmpty() ? status : known.at(0).toString();
    const QString colour = known.isEmpty() ? QStringLiteral("#475569") : known.at(1).toString();
    // The nested objects and arrays are copies, hence the pattern of take out, change and insert
    // again for each of them in this function.
    QJsonObject report = page.value(QStringLiteral("report")).toObject();
    report.insert(QStringLiteral("status"), status);
    report.insert(QStringLiteral("status_label"), label);
    report.insert(QStringLiteral("status_color"), colour);
    report.insert(QStringLiteral("is_awaiting"), status == u"awaiting");
    report.insert(QStringLiteral("updated_at"), viewNow());
    page.insert(QStringLiteral("report"), report);

    // Starts from the existing object so that flags not set here, such as "approve_triage",
    // survive the move.
    QJsonObject can = page.value(QStringLiteral("can")).toObject();
    can.insert(QStringLiteral("confirm"), status == u"awaiting");
    // A status such as "in_progress" or "declined" turns both flags off.
    can.insert(QStringLiteral("reopen"),
               status == u"awaiting" || status == u"solved" || status == u"resolved");
    page.insert(QStringLiteral("can"), can);

    QJsonArray actions = page.value(QStringLiteral("actions")).toArray();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QJsonObject action = actions.at(i).toObject();
        // Recomputed for each entry, so the mark leaves the old status as it reaches the new one.
        // With a status that has no action, no entry stays marked.
        action.insert(QStringLiteral("current"),
                      action.value(QStringLiteral("status")).toString() == status);
        actions.replace(i, action);
    }
    page.insert(QStringLiteral("actions"), actions);

    // The history grows at the end, oldest first, while the timeline below grows at the front,
    // newest first. Both get the same label and colour.
    QJsonArray history = page.value(QStringLiteral("history")).toArray();
    history.append(QJsonObject{{QStringLiteral("actor"), QStringLiteral("Ana Lima")},
                               {QStringLiteral("actor_photo"), QString()},
                               {QStringLiteral("actor_role"), QStringLiteral("Shift leader")},
                               {QStringLiteral("status_label"), label},
                               {QStringLiteral("status_color"), colour},
                               {QStringLiteral("at"), viewNow()}});
    page.insert(QStringLiteral("history"), history);
    // Kept equal to the length of the array just written; an entry added elsewhere would have to
    // update it as well.
    page.insert(QStringLiteral("history_count"), history.size());
    QJsonArray timeline = page.value(QStringLiteral("timeline")).toArray();
    timeline.prepend(QJsonObject{{QStringLiteral("kind"), QStringLiteral("status")},
                                 {QStringLiteral("actor"), QStringLiteral("Ana Lima")},
                                 {QStringLiteral("status_label"), label},
                                 {QStringLiteral("status_color"), colour},
                                 {QStringLiteral("at"), viewNow()}});
    page.insert(QStringLiteral("timeline"), timeline);
}

QJsonObject report7Page(KSampleServer &server, const KLocalHttpRequest &request)
{
    // Read in addition to report7(), because the labels depend on the language of this request and
    // are not kept in the stored page.
    const QJsonObject data = viewData(server, QStringLiteral("/reports/report_7.json"));
    QJsonObject page = report7(server);
    page.insert(QStringLiteral("labels"),
                data.value(QStringLiteral("labels")).toObject().value(viewLang(request)));
    // A missing counter converts to 0, which counts as not yet translated.
    const bool translated =
        server.state().value(QStringLiteral("events.data_translation")).toInt() > 0;
    if (!translated) {
        // Until the translation arrives the description reads as it was written.
        QJsonObject report = page.value(QStringLiteral("report")).toObject();
        // Changes only the page being sent. The stored report keeps both texts, so the next GET
        // after the event can show the translation. The key is removed so that the client gets a
        // single description with no original beside it.
        report.insert(QStringLiteral("description"),
                      report.value(QStringLiteral("description_original")));
        report.remove(QStringLiteral("description_original"));
        page.insert(QStringLiteral("report"), report);
    } else {
        QJsonObject report = page.value(QStringLiteral("report")).toObject();
        // Cleared in the answer at each GET and not in the state, so the event needs no handler
        // that edits the report.
        report.insert(QStringLiteral("translation_pending"), false);
        page.insert(QStringLiteral("report"), report);
    }
    return page;
}

// Loads the page, lets one branch change it, then stores and answers at the common end. Every
// refusal returns before that point, which leaves the stored report as it was.
void report7Action(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                   const QJsonObject &body)
{
    QJsonObject page = report7(server);
    // This copy and `status` show the report before the action. A branch that calls moveReport7()
    // must read the report again before changing it, or inserting this copy would bring the old
    // status back.
    QJsonObject report = page.value(QStringLiteral("report")).toObject();
    const QString status = report.value(QStringLiteral("status")).toString();
    const QString action = body.value(QStringLiteral("action")).toString();
    QJsonObject out{{QStringLiteral("ok"), true}};
    if (action == u"confirm") {
        // A repeated confirm meets "solved" here and gets 409, so it adds no second history entry.
        if (status != u"awaiting") {
            kSampleJson(
                exchange, 409,
                R"({"ok":false,"reason":"conflict","message":"This report is not waiting for a confirmation."})");
            return;
        }
        moveReport7(server, page, QStringLiteral("solved"));
        out.insert(QStringLiteral("undo_seconds"), 12);
        out.insert(QStringLiteral("message"), QStringLiteral("Report confirmed as solved."));
    } else if (action == u"undo_confirm") {
        // Counts undos over the life of the state, not per confirmation: confirm, undo and confirm
        // succeed, and the next undo finds 1 and is refused although the status is "solved" again.
        const int undos = server.state().value(kReport7Undos).toInt();
        if (status != u"solved" || undos >= 1) {
            kSampleJson(exchange, 400, R"({"ok":false,"reason":"bad_request"})");
            return;
        }
        // Raised only after both tests passed, so a refused undo does not use up the single one
        // allowed.
        server.state().insert(kReport7Undos, undos + 1);
        moveReport7(server, page, QStringLiteral("awaiting"));
    } else if (action == u"reopen") {
        // Unlike for report 5, the trimmed text is kept: it becomes a comment in the timeline
        // below.
        const QString reason = body.value(QStringLiteral("reopen_reason")).toString().trimmed();
        if (reason.isEmpty()) {
            kSampleJson(
                exchange, 400,
                R"({"ok":false,"reason":"bad_request","message":"Tell the team what is still wrong."})");
            return;
        }
        moveReport7(server, page, QStringLiteral("reopened"));
        // Read again after the move, so the new status is kept when the counter is inserted.
        report = page.value(QStringLiteral("report")).toObject();
        // A missing counter reads as 0, so the first reopening gives 1.
        report.insert(QStringLiteral("reopen_count"),
                      report.value(QStringLiteral("reopen_count")).toInt() + 1);
        page.insert(QStringLiteral("report"), report);
        QJsonArray timeline = page.value(QStringLiteral("timeline")).toArray();
        // The move has already put its status entry at the front, so the reason ends up above it.
        // With 3 entries before the action, the move makes 4 and this comment gets id 404. The
        // list only grows, so the next id taken here is higher.
        timeline.prepend(QJsonObject{{QStringLiteral("kind"), QStringLiteral("comment")},
                                     {QStringLiteral("id"), 400 + timeline.size()},
                                     {QStringLiteral("user_name"), QStringLiteral("Ana Lima")},
                                     {QStringLiteral("at"), viewNow()},
                                     {QStringLiteral("is_mine"), true},
                                     {QStringLiteral("text"), reason}});
        page.insert(QStringLiteral("timeline"), timeline);
    } else if (action == u"approve" || action == u"decline") {
        // Inserted before the move, because moveReport7() takes "can" from the page and adds its
        // own flags. Inserting this copy afterwards would undo them.
        QJsonObject can = page.value(QStringLiteral("can")).toObject();
        can.insert(QStringLiteral("approve_triage"), false);
        page.insert(QStringLiteral("can"), can);
        moveReport7(server, page,
                    action == u"approve" ? QStringLiteral("in_progress")
                                         : QStringLiteral("declined"));
    } else if (action == u"status") {
        const QString next = body.value(QStringLiteral("status")).toString();
        // This refusal goes out with HTTP 200, "ok" false and its text in "error_message", unlike
        // the 4xx answers with "message" elsewhere in this function. Nothing is stored.
        if (next == u"wont_fix") {
            viewAnswer(exchange,
                       {{"ok", false}, {"error_message", "This move is locked for this report."}});
            return;
        }
        // `next` is not compared with the known statuses here; a name the data file does not list
        // is shown as it stands by the fallback in moveReport7().
        moveReport7(server, page, next);
        report = page.value(QStringLiteral("report")).toObject();
        // A field that is absent keeps its earlier value, so a client can change the status alone.
        // A present value that is not a number is stored as 0.
        if (body.contains(QStringLiteral("resolution_minutes")))
            report.insert(QStringLiteral("resolution_minutes"),
                          body.value(QStringLiteral("resolution_minutes")).toInt());
        if (body.contains(QStringLiteral("release_note")))
            report.insert(QStringLiteral("release_note"),
                          body.value(QStringLiteral("release_note")).toString());
        page.insert(QStringLiteral("report"), report);
        out.insert(QStringLiteral("message"), QStringLiteral("Status updated."));
    } else if (action == u"minutes") {
        // The copy from the top is still current here because nothing has moved. Correcting the
        // minutes adds no history or timeline entry and leaves "updated_at" alone.
        report.insert(QStringLiteral("resolution_minutes"),
                      body.value(QStringLiteral("resolution_minutes")).toInt());
        page.insert(QStringLiteral("report"), report);
    } else {
        kSampleJson(exchange, 400,
                    R"({"ok":false,"reason":"bad_request","message":"Unknown action."})");
        return;
    }
    storeReport7(server, page);
    // Read back from the page, since `status` still holds the value from before the action. After
    // "minutes" the two are equal.
    out.insert(
        QStringLiteral("report"),
        QJsonObject{
            {QStringLiteral("id"), 7},
            {QStringLiteral("status"),
             page.value(QStringLiteral("report")).toObject().value(QStringLiteral("status"))},
            {QStringLiteral("status_label"), page.value(QStringLiteral("report"))
                                                 .toObject()
                                                 .value(QStringLiteral("status_label"))}});
    viewAnswer(exchange, out);
}

// ---- reports filed through the report form

std::optional<QJsonObject> filedReport(KSampleServer &server, int id)
{
    // The report form keeps them as a list of objects (as JSON or as variants).
    const QVariant stored = server.state().value(QStringLiteral("filed_reports"));
    // A QJsonArray in a QVariant and a list of variants need different conversions. When nothing
    // has been filed, the second path turns the invalid QVariant into an empty array and the
    // search finds nothing.
    const QJsonArray list = stored.typeId() == QMetaType::QJsonArray
                                ? stored.toJsonArray()
                                : QJsonArray::fromVariantList(stored.toList());
    for (const QJsonValue &entry : list) {
        const QJsonObject report = entry.toObject();
        // The first match wins. The id must be a JSON number, as toInt() reads a text such as "12"
        // as 0.
        if (report.value(QStringLiteral("id")).toInt() == id)
            return report;
    }
    return std::nullopt;
}

QJsonArray filedComments(KSampleServer &server, int id)
{
    // A report without comments gives an empty array at the end of this chain, so callers need no
    // test.
    return server.state().value(kFiledComments).toMap().value(QString::number(id)).toJsonArray();
}

QJsonObject filedPage(KSampleServer &server, const KLocalHttpRequest &request,
                      const QJsonObject &filed)
{
    // Filed reports have no data file of their own; only the translated labels are borrowed from
    // the one of report 7.
    const QJsonObject data = viewData(server, QStringLiteral("/reports/report_7.json"));
    const int id = filed.value(QStringLiteral("id")).toInt();
    // Anything other than "incident", including a missing type, is presented as an issue.
    const QString type = filed.value(QStringLiteral("type")).toString();
    QJsonObject report{
        {"id", id},
        {"type", type},
        {"type_label", type == u"incident" ? QStringLiteral("Incident") : QStringLiteral("Issue")},
        {"view_label",
         type == u"incident" ? QStringLiteral("Incident") : QStringLiteral("Issue report")},
        {"status", filed.value(QStringLiteral("status")).toString(QStringLiteral("open"))},
        {"status_label", QStringLiteral("Open")},
        {"status_color", QStringLiteral("#1E5DC8")},
        {"subject", filed.value(QStringLiteral("title"))},
        {"description", filed.value(QStringLiteral("description"))},
        {"context_label", QStringLiteral("Brisel desktop")},
        {"reporter", QJsonObject{{"id", 7},
                                 {"name", QStringLiteral("Ana Lima")},
                                 {"role", QStringLiteral("Shift leader")}}},
        {"created_at", filed.value(QStringLiteral("created_at"))},
        {"updated_at", filed.value(QStringLiteral("created_at"))},
        {"open_age", QStringLiteral("0 d")},
    };
    // The flags are off and the action list is empty, so the page offers no status change for a
    // filed report. Its comments are stored apart from the report and are joined in here.
    return {{"ok", true},
            {"labels", data.value(QStringLiteral("labels")).toObject().value(viewLang(request))},
            {"report", report},
            {"history", QJsonArray()},
            {"history_count", 0},
            {"can", QJsonObject{{"confirm", false}, {"reopen", false}, {"manage", false}}},
            {"actions", QJsonArray()},
            {"timeline", filedComments(server, id)}};
}

// ---- comments

void viewComment(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                 const QList<KSamplePart> &parts)
{
    // A missing or unreadable id becomes 0 and is then looked up like any other; with no such
    // report the 404 below answers.
    const KSamplePart *idPart = kSamplePart(parts, QStringLiteral("id"));
    const int id = idPart ? QString::fromUtf8(idPart->value).toInt() : 0;
    const KSamplePart *textPart = kSamplePart(parts, QStringLiteral("comment_text"));
    const QString text = textPart ? QString::fromUtf8(textPart->value).trimmed() : QString();
    QJsonArray attachments;
    for (const KSamplePart &part : parts) {
        // Other form fields, and a field of this name that is not a file, are skipped.
        if (part.name != u"comment_attachments[]" || !part.file)
            continue;
        // Judged by the last suffix of the name in any case, not by the content: "Foto.PNG" counts
        // as an image, "foto.png.zip" does not.
        const QString ext = QFileInfo(part.fileName).suffix().toLower();
        // Ids run from 1 in the order sent. Only the name, the size and the image flag are kept;
        // the bytes are not stored.
        attachments.append(QJsonObject{
            {"id", attachments.size() + 1},
            {"name", part.fileName},
            {"size", part.value.size()},
            {"is_image", ext == u"png" || ext == u"jpg" || ext == u"jpeg" || ext == u"webp"}});
    }
    // Either part is enough, so a file without text is accepted. Text of white space alone was
    // trimmed to nothing and counts as empty.
    if (text.isEmpty() && attachments.isEmpty()) {
        viewAnswer(exchange, {{"ok", false}, {"message", "Write a comment or attach a file."}});
        return;
    }
    // The id is added later, because it depends on the length of the timeline the comment goes
    // into.
    QJsonObject comment{{"kind", "comment"}, {"user_name", QStringLiteral("Ana Lima")},
                        {"at", viewNow()},   {"is_mine", true},
                        {"text", text},      {"attachments", attachments}};
    if (id == 7) {
        QJsonObject page = report7(server);
        QJsonArray timeline = page.value(QStringLiteral("timeline")).toArray();
        // Taken before the comment is added: with 4 entries it is 504. The base differs from the
        // 400 used for reopening reasons, which keeps the two series apart while the timeline is
        // short.
        comment.insert(QStringLiteral("id"), 500 + timeline.size());
        timeline.prepend(comment);
        page.insert(QStringLiteral("timeline"), timeline);
        storeReport7(server, page);
    } else if (filedReport(server, id)) {
        // toMap() returns a copy, so the map must be inserted into the state again after the
        // change.
        QVariantMap all = server.state().value(kFiledComments).toMap();
        QJsonArray timeline = all.value(QString::number(id)).toJsonArray();
        // Counted per report, so the first comment of two filed reports is 600 in both; the id is
        // unique only within its report.
        comment.insert(QStringLiteral("id"), 600 + timeline.size());
        timeline.prepend(comment);
        all.insert(QString::number(id), timeline);
        server.state().insert(kFiledComments, all);
    } else {
        kSampleJson(exchange, 404,
                    R"({"ok":false,"reason":"not_found","message":"Report not found."})");
        return;
    }
    viewAnswer(exchange, {{"ok", true}, {"message", "Comment sent."}});
}

// The order of the tests decides when ids overlap: 5 and 7 hide a filed report of the same number,
// and a filed report hides one of the panel. A missing id reads as 0.
const KSampleRoute
    viewGet("GET", "/api/mobile/brisel/v1/report_view_page.php",
            [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                // When the check fails, this handler sends nothing of its own and touches no
                // state.
                if (!kSampleAuthorized(server, exchange))
                    return;
                const KLocalHttpRequest &request = exchange->request();
                const int id = request.queryValue(QStringLiteral("id")).toInt();
                if (id == 5) {
                    viewAnswer(exchange, panelPage(server));
                } else if (id == 7) {
                    viewAnswer(exchange, report7Page(server, request));
                } else if (const std::optional<QJsonObject> filed = filedReport(server, id)) {
                    viewAnswer(exchange, filedPage(server, request, *filed));
                } else if (const std::optional<QJsonObject> panel =
                               kSamplePanelReportPage(server, request, id)) {
                    viewAnswer(exchange, *panel);
                } else {
                    kSampleJson(exchange, 404, R"({"ok":false,"error":"not_found"})");
                }
            });

const KSampleRoute viewPost(
    "POST", "/api/mobile/brisel/v1/report_view_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // The kind of body decides: a multipart form is treated as a comment without looking at
        // its "action" field, and anything else is read as JSON.
        if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request())) {
            viewComment(server, exchange, *parts);
            return;
        }
        // A body that is not a JSON object becomes an empty one, so id is 0 and action is empty,
        // and the request falls through to the last two branches.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const int id = body.value(QStringLiteral("id")).toInt();
        // The panel is asked first, and only for comments. If it does not take the comment, the
        // same body goes on to the branches below; there "comment" is no known action, so report 5
        // answers 409 and report 7 answers 400.
        if (body.value(QStringLiteral("action")).toString() == u"comment" &&
            kSamplePanelReportComment(
                server, exchange->request(), id,
                body.value(QStringLiteral("comment_text")).toString().trimmed())) {
            viewAnswer(exchange, {{"ok", true}, {"message", "Comment sent."}});
        } else if (id == 5) {
            panelAction(server, exchange, body);
        } else if (id == 7) {
            // The branch after this one is empty on purpose: kSamplePanelReportAction() gets the
            // exchange and reports whether it dealt with the request, so only its false leads to
            // the 404.
            report7Action(server, exchange, body);
        } else if (kSamplePanelReportAction(server, exchange, body)) {
        } else {
            kSampleJson(exchange, 404,
                        R"({"ok":false,"reason":"not_found","message":"Relato não encontrado."})");
        }
    });

} // namespace
