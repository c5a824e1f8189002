// The report panel of the signed-in user (data/reports/panel_reports.json), kept in memory:
//   GET  report_panel.php?tab=…&page=…[&q=…]   {me, counts, has_more, items}: the user's reports,
//                                                eight a page; "{host}" in the data is the
//                                                workspace host the request came to
//   GET  report_panel.php?id=12&group=1          {me, group}: the report's chat group, which
//                                                exists only after "group_ensure"
//   POST report_panel.php {"id":12,"action":"group_ensure"}   {ok, group} with conversation 99
// `me` is the signed-in user: 900001 for the QA account, else 42 (the demo account). Report 12
// is theirs (Pellix, an agent member, a reply card, a photo and a file); report 13 is Bruno's;
// the other rows of the list open as a page made from their row. The report pages and the
// actions on them (confirm, undo_confirm, reopen) answer through report_view_page.php (see
// report_view.cpp); a confirmation offers its undo for 12 s, and only the first undo of a run
// is taken back (later ones: 400 bad_request).
#include "handlers/report_panel.h"

#include "handlers/auth.h"
#include "sample_lang.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Keys into the server's state map, where the actions leave their results. The status key is a
// prefix completed by the report id, as in "report_panel.status.12"; the others are used whole.
const QString kPanelGroupEnsured = QStringLiteral("report_panel.group_ensured");
const QString kPanelComments = QStringLiteral("report_panel.comments");
const QString kPanelStatus = QStringLiteral("report_panel.status.");
const QString kPanelUndos = QStringLiteral("report_panel.undos");
constexpr int kPanelPageSize = 8;

/// The panel's labels, which the data writes in English, in the workspace's languages (what
/// people wrote in their reports stays as they wrote it).
const KSamplePhrase kPanelLabels[] = {
    {"Incidente", "インシデント", "Incident"},
    {"Problema", "問題", "Issue"},
    {"Aguardando sua confirmação", "確認待ち", "Awaiting your confirmation"},
    {"Em andamento", "対応中", "In progress"},
    {"Aberto", "未対応", "Open"},
    {"Em triagem", "振り分け中", "In triage"},
    {"Concluído", "完了", "Completed"},
    {"Reaberto", "再オープン", "Reopened"},
    {"Aguardando sua conferência", "確認待ち", "Awaiting your check"},
    {"Corrigido", "修正済み", "Fixed"},
    {"Produção · Prensa 3", "製造 · プレス 3 号ライン", "Production · Press line 3"},
    {"Almoxarifado", "倉庫", "Warehouse"},
    {"Recebimento de materiais", "資材の受入", "Goods receiving"},
    {"Área de trabalho", "ワークスペース", "Workspace"},
    {"agora mesmo", "たった今", "just now"},
    {"Este relatório não está aguardando confirmação.", "このレポートは確認待ちではありません。",
     "This report is not waiting for a confirmation."},
    {"Conte o que ainda falta.", "まだ足りない点を教えてください。",
     "Tell us what is still missing."},
    {"Ação desconhecida.", "不明な操作です。", "Unknown action."},
    {"A equipe do local precisa conferir este relatório no local primeiro.",
     "現場チームがまず現地でこのレポートを確認する必要があります。",
     "The site team must check this report on site first."},
};

/// The members that carry the panel's own labels.
const char *const kPanelLabelMembers[] = {
    "type_label", "status_label", "state_label", "context_label", "page_title", "at", "message"};

/// `value` with the panel's labels (written in English) in `lang`; ages such as "3 d" keep
/// their number.
QJsonValue panelInLanguage(const QJsonValue &value, KSampleLang lang, bool label = false)
{
    // The data is already in English, so it goes back untouched.
    if (lang == KSampleLang::En)
        return value;
    // Items of an array are visited without the label flag, so a plain string inside an array is
    // not translated, while an object inside it is judged by its own members.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(panelInLanguage(item, lang));
        return out;
    }
    if (value.isObject()) {
        // Works on a copy, since the value passed in is constant.
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it) {
            // Decided afresh for each member by its key. Thus a subject that happens to read
            // "Open" stays as written, while a status_label with the same text is translated.
            const bool isLabel =
                std::any_of(std::begin(kPanelLabelMembers), std::end(kPanelLabelMembers),
                            [&](const char *member) { return it.key() == QLatin1String(member); });
            it.value() = panelInLanguage(it.value(), lang, isLabel);
        }
        return out;
    }
    if (!label || !value.isString())
        return value;
    const QString text = value.toString();
    // The whole text must equal the English phrase, so a label changed in the data or in this file
    // needs its row in kPanelLabels changed too, or it stays in English.
    for (const KSamplePhrase &phrase : kPanelLabels) {
        if (text == QString::fromUtf8(phrase.en))
            return kSamplePick(lang, phrase.pt, phrase.ja, phrase.en);
    }
    // Cuts the two characters " d" and adds the Japanese unit, so "3 d" becomes "3 日". In
    // Portuguese the text stays "3 d".
    if (text.endsWith(QLatin1String(" d")) && lang == KSampleLang::Ja)
        return text.chopped(2) + QStringLiteral(" 日");
    return text;
}

/// Answers `json` with the panel's labels in the language the request asks for.
void panelAnswerJson(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                     const QByteArray &json)
{
    const KSampleLang lang = kSampleLangOf(exchange->request());
    if (lang == KSampleLang::En) {
        kSampleJson(exchange, status, json);
        return;
    }
    // The text is parsed again to be translated, so json must hold an object; anything else would
    // go out as an empty one.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    kSampleJson(
        exchange, status,
        QJsonDocument(panelInLanguage(object, lang).toObject()).toJson(QJsonDocument::Compact));
}

// Reads the file again on each call and changes nothing in it; what the actions did is laid over
// the rows later by panelSampleRow. If the file can't be opened the result is an empty object,
// which callers see as no rows and no pages.
QJsonObject panelSampleData(KSampleServer &server, const KLocalHttpRequest *request = nullptr)
{
    QFile file(server.dataDir() + QStringLiteral("/reports/panel_reports.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray raw = file.readAll();
    // Keeps what stands before the first colon, so a Host of "localhost:8080" gives "localhost".
    // Without a request a fixed host name is used.
    const QString host =
        request ? QString::fromLatin1(request->header("Host")).section(QLatin1Char(':'), 0, 0)
                : QStringLiteral("core.brisel.test");
    // Replaced in the raw text before parsing, so the placeholder is filled in at whatever depth
    // it stands.
    raw.replace("{host}", host.toUtf8());
    return QJsonDocument::fromJson(raw).object();
}

struct PanelStatus {
    QString status;
    QString label;
    QString colour;
};

// A row as the actions left it.
QJsonObject panelSampleRow(KSampleServer &server, QJsonObject item)
{
    // Looks up the status that an action stored for this row's id.
    const QVariant stored = server.state().value(
        kPanelStatus + QString::number(item.value(QStringLiteral("id")).toInt()));
    // No action has touched this report yet, so the row keeps the status, label and colour of the
    // data.
    if (!stored.isValid())
        return item;
    const QString status = stored.toString();
    static const QHash<QString, PanelStatus> looks{
        {QStringLiteral("awaiting_confirmation"),
         {QStringLiteral("awaiting_confirmation"), QStringLiteral("Awaiting your confirmation"),
          QStringLiteral("#D97706")}},
        {QStringLiteral("resolved"),
         {QStringLiteral("resolved"), QStringLiteral("Completed"), QStringLiteral("#16A34A")}},
        {QStringLiteral("reopened"),
         {QStringLiteral("reopened"), QStringLiteral("Reopened"), QStringLiteral("#DC2626")}},
    };
    // The three keys of the table are the statuses that kSamplePanelReportAction stores. A new
    // status needs an entry here, or the row would get an empty status, label and colour.
    const PanelStatus look = looks.value(status);
    item.insert(QStringLiteral("status"), look.status);
    item.insert(QStringLiteral("status_label"), look.label);
    item.insert(QStringLiteral("status_color"), look.colour);
    // Set again together with the status, because the "pending" tab and the report page read this
    // flag rather than the status text.
    item.insert(QStringLiteral("awaiting"), status == u"awaiting_confirmation");
    return item;
}

// The rows keep the order of the data, with the stored statuses applied. The list, the report page
// and the actions all start from here, so they agree on a report's status.
QList<QJsonObject> panelSampleRows(KSampleServer &server, const KLocalHttpRequest &request)
{
    QList<QJsonObject> rows;
    for (const QJsonValue &value :
         panelSampleData(server, &request).value(QStringLiteral("items")).toArray())
        rows.append(panelSampleRow(server, value.toObject()));
    return rows;
}

// The tabs overlap: a report awaiting confirmation is in "pending" and also in "open", since just
// "resolved" counts as done. A tab with another name, or none, matches each row, and the "all"
// count relies on that.
bool panelSampleInTab(const QJsonObject &item, const QString &tab)
{
    const QString status = item.value(QStringLiteral("status")).toString();
    const bool done = status == u"resolved";
    if (tab == u"pending")
        return item.value(QStringLiteral("awaiting")).toBool();
    if (tab == u"done")
        return done;
    if (tab == u"open")
        return !done;
    return true;
}

// Tells the users apart by token alone: the QA token gives 900001, and a missing header, another
// scheme or a different token gives 42. "Bearer " is the 7 characters skipped.
int panelSampleMe(const KLocalHttpRequest &request)
{
    const QByteArray authorization = request.header("Authorization");
    const QByteArray token =
        authorization.startsWith("Bearer ") ? authorization.mid(7).trimmed() : QByteArray();
    return token == kSampleQaToken ? 900001 : 42;
}

void panelSampleAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange,
                       const QJsonObject &object)
{
    panelAnswerJson(exchange, 200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Reads the data without a request, so a "{host}" in a group becomes the fixed host name. The flag
// that chooses between the two groups is set by the "group_ensure" action.
QJsonObject panelSampleGroup(KSampleServer &server)
{
    const QJsonObject data = panelSampleData(server);
    return server.state().value(kPanelGroupEnsured).toBool()
               ? data.value(QStringLiteral("ensured_group")).toObject()
               : data.value(QStringLiteral("group")).toObject();
}

void panelSampleList(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString tab = request.queryValue(QStringLiteral("tab"));
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    // A missing or non-numeric page converts to 0 and is raised to 1, as is a negative one, so the
    // start index below can't be negative.
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    const QList<QJsonObject> rows = panelSampleRows(server, request);
    QJsonObject counts;
    // Counted over all rows, before the tab and the search narrow them, so the counts stay the
    // same while the user searches.
    for (const char *key : {"open", "pending", "done", "all"}) {
        int count = 0;
        for (const QJsonObject &row : rows)
            count += panelSampleInTab(row, QString::fromLatin1(key)) ? 1 : 0;
        counts.insert(QString::fromLatin1(key), count);
    }
    QJsonArray found;
    for (const QJsonObject &item : rows) {
        if (!panelSampleInTab(item, tab))
            continue;
        // The search looks in the subject alone and ignores case; a query of blanks was trimmed to
        // empty and filters nothing.
        if (!q.isEmpty() &&
            !item.value(QStringLiteral("subject")).toString().contains(q, Qt::CaseInsensitive))
            continue;
        found.append(item);
    }
    QJsonArray items;
    // With 11 matches, page 1 takes indexes 0 to 7 and page 2 takes 8 to 10. A page past the end
    // yields an empty array. Widening to qsizetype before multiplying keeps a huge page number
    // from overflowing int on 64-bit builds.
    for (qsizetype i = qsizetype(page - 1) * kPanelPageSize;
         i < found.size() && items.size() < kPanelPageSize; ++i)
        items.append(found.at(i));
    // has_more compares the end of this page with the matches: for 11 of them, 8 < 11 is true on
    // page 1 and 16 < 11 is false on page 2.
    panelSampleAnswer(exchange, {{"ok", true},
                                 {"me", panelSampleMe(request)},
                                 {"counts", counts},
                                 {"has_more", qsizetype(page) * kPanelPageSize < found.size()},
                                 {"items", items}});
}

const KSampleRoute
    panelGet("GET", "/api/mobile/brisel/v1/report_panel.php",
             [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                 if (!kSampleAuthorized(server, exchange))
                     return;
                 const KLocalHttpRequest &request = exchange->request();
                 // An id without group=1 falls through to the list below.
                 if (request.queryValue(QStringLiteral("group")) == u"1") {
                     const int id = request.queryValue(QStringLiteral("id")).toInt();
                     QJsonObject answer{{"ok", true}, {"me", panelSampleMe(request)}};
                     // For another id the answer is still 200 with ok, just without a group
                     // member.
                     if (id == 12)
                         answer.insert(QStringLiteral("group"), panelSampleGroup(server));
                     panelSampleAnswer(exchange, answer);
                     return;
                 }
                 panelSampleList(server, exchange);
             });

const KSampleRoute
    panelPost("POST", "/api/mobile/brisel/v1/report_panel.php",
              [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                  if (!kSampleAuthorized(server, exchange))
                      return;
                  const QJsonObject body =
                      QJsonDocument::fromJson(exchange->request().body).object();
                  // A body that isn't a JSON object parses to an empty one and ends here as well,
                  // with a 404.
                  if (body.value(QStringLiteral("action")).toString() != u"group_ensure" ||
                      body.value(QStringLiteral("id")).toInt() != 12) {
                      panelAnswerJson(exchange, 404, R"({"ok":false,"reason":"not_found"})");
                      return;
                  }
                  // Must come before panelSampleGroup is called, which reads this flag; otherwise
                  // the first answer would still carry the group from before. Repeating the action
                  // stores the same value and gives the same answer.
                  server.state().insert(kPanelGroupEnsured, true);
                  panelSampleAnswer(exchange, {{"ok", true}, {"group", panelSampleGroup(server)}});
              });

} // namespace

QList<QJsonObject> kSamplePanelRows(KSampleServer &server, const KLocalHttpRequest &request)
{
    return panelSampleRows(server, request);
}

// Builds the page from up to two sources: the page stored under "reports" and the row of the list.
// The row supplies the current status, and it also supplies the content when there is no stored
// page. The result is empty when neither source knows the id.
std::optional<QJsonObject> kSamplePanelReportPage(KSampleServer &server,
                                                  const KLocalHttpRequest &request, int id)
{
    const QJsonObject data = panelSampleData(server, &request);
    // Each step yields an empty object when its member is missing, so an unknown id shows up as an
    // empty page.
    QJsonObject page =
        data.value(QStringLiteral("reports")).toObject().value(QString::number(id)).toObject();
    const int me = panelSampleMe(request);
    std::optional<QJsonObject> row;
    // The loop runs to the end, so if two rows shared an id the last would win;
    // kSamplePanelReportAction picks its row the same way.
    for (const QJsonObject &item : panelSampleRows(server, request)) {
        if (item.value(QStringLiteral("id")).toInt() == id)
            row = item;
    }
    if (page.isEmpty() && !row)
        return std::nullopt;
    if (page.isEmpty()) {
        // A row of the list without a page of its own: its page is made from the row.
        const QJsonObject last = row->value(QStringLiteral("last")).toObject();
        QJsonArray timeline;
        // A row without a last message gets a page with an empty timeline. Otherwise that message
        // becomes its one entry, with an id of ten times the report's: report 14 gives 140.
        if (!last.isEmpty()) {
            const bool mine = last.value(QStringLiteral("mine")).toBool();
            timeline.append(QJsonObject{
                {"kind", "comment"},
                {"id", id * 10},
                {"user_id",
                 mine ? me : (last.value(QStringLiteral("who")).toString() == u"Pellix" ? 43 : 21)},
                {"user_name", last.value(QStringLiteral("who"))},
                {"user_photo", last.value(QStringLiteral("photo"))},
                {"at", last.value(QStringLiteral("at_label"))},
                {"is_mine", mine},
                {"text", last.value(QStringLiteral("text"))}});
        }
        // The row has just a subject, so it serves as the description too. The status members are
        // left out here because the block below adds them for stored and made pages alike.
        page = QJsonObject{
            {"ok", true},
            {"report", QJsonObject{{"id", id},
                                   {"type", "bug"},
                                   {"type_label", "Issue"},
                                   {"subject", row->value(QStringLiteral("subject"))},
                                   {"description", row->value(QStringLiteral("subject"))},
                                   {"created_at", row->value(QStringLiteral("created_label"))},
                                   {"open_age", "3 d"},
                                   {"page_title", ""},
                                   {"context_label", "Workspace"}}},
            {"timeline", timeline}};
    }
    // This is a copy, so changes to it reach the page only when it is inserted again, which both
    // ways out below do.
    QJsonObject report = page.value(QStringLiteral("report")).toObject();
    // The row carries what the actions stored, so its status replaces the page's own: after a
    // confirm the page reads "resolved" and is_completed is true. A page whose id is not in the
    // list keeps the status it was written with.
    if (row) {
        const QString status = row->value(QStringLiteral("status")).toString();
        report.insert(QStringLiteral("status"), status);
        report.insert(QStringLiteral("status_label"), row->value(QStringLiteral("status_label")));
        report.insert(QStringLiteral("status_color"), row->value(QStringLiteral("status_color")));
        report.insert(QStringLiteral("is_awaiting"),
                      row->value(QStringLiteral("awaiting")).toBool());
        report.insert(QStringLiteral("is_completed"), status == u"resolved");
    }
    // Leaves before the signed-in user is entered as the reporter and before the timeline is
    // rewritten, because this report belongs to somebody else.
    if (id == 13) {
        page.insert(QStringLiteral("report"), report);
        return page;
    }
    report.insert(QStringLiteral("reporter"),
                  QJsonObject{{"id", me}, {"name", QStringLiteral("Ana Lima")}, {"photo", ""}});
    page.insert(QStringLiteral("report"), report);
    QJsonArray timeline;
    const QJsonArray written =
        id == 12 ? server.state().value(kPanelComments).toJsonArray() : QJsonArray();
    for (const QJsonValue &value : page.value(QStringLiteral("timeline")).toArray() + written) {
        QJsonObject entry = value.toObject();
        // Entries marked as the user's own take the id of whoever is signed in, 42 or 900001, so
        // that they agree with the `me` of the other answers.
        if (entry.value(QStringLiteral("is_mine")).toBool()) {
            entry.insert(QStringLiteral("user_id"), me);
            entry.insert(QStringLiteral("user_name"), QStringLiteral("Ana Lima"));
        }
        timeline.append(entry);
    }
    page.insert(QStringLiteral("timeline"), timeline);
    return page;
}

// Checks the action against the row's current status, stores the new one and answers with it. Once
// the row is found each path sends one answer and returns true, so the caller must not answer
// again.
bool kSamplePanelReportAction(KSampleServer &server,
                              const std::shared_ptr<KLocalHttpExchange> &exchange,
                              const QJsonObject &body)
{
    const int id = body.value(QStringLiteral("id")).toInt();
    std::optional<QJsonObject> row;
    for (const QJsonObject &item : panelSampleRows(server, exchange->request())) {
        if (item.value(QStringLiteral("id")).toInt() == id)
            row = item;
    }
    if (!row)
        return false;
    const QString action = body.value(QStringLiteral("action")).toString();
    const QString status = row->value(QStringLiteral("status")).toString();
    const QString key = kPanelStatus + QString::number(id);
    QJsonObject out{{"ok", true}};
    if (action == u"confirm") {
        // Checked before the status, so a row with a refusal text answers 400 with that text
        // whatever its status is. The text is translated if kPanelLabels lists it.
        if (const QString refusal = row->value(QStringLiteral("refuse_confirm")).toString();
            !refusal.isEmpty()) {
            panelAnswerJson(
                exchange, 400,
                QJsonDocument(
                    QJsonObject{{"ok", false}, {"reason", "bad_request"}, {"message", refusal}})
                    .toJson(QJsonDocument::Compact));
            return true;
        }
        // A second confirm of the same report lands here with a 409, since the first one left it
        // "resolved".
        if (status != u"awaiting_confirmation") {
            panelAnswerJson(
                exchange, 409,
                R"({"ok":false,"reason":"conflict","message":"This report is not waiting for a confirmation."})");
            return true;
        }
        server.state().insert(key, QStringLiteral("resolved"));
        out.insert(QStringLiteral("undo_seconds"), 12);
    } else if (action == u"undo_confirm") {
        // The counter has no report id in its key, so an undo on one report uses up the undo of
        // the others too.
        const int undos = server.state().value(kPanelUndos).toInt();
        if (status != u"resolved" || undos >= 1) {
            panelAnswerJson(exchange, 400, R"({"ok":false,"reason":"bad_request"})");
            return true;
        }
        // Both writes belong together: the counter closes off later undos, and the status makes
        // the report confirmable again.
        server.state().insert(kPanelUndos, undos + 1);
        server.state().insert(key, QStringLiteral("awaiting_confirmation"));
    } else if (action == u"reopen") {
        // A reason of blanks counts as missing. The current status isn't looked at, so a report
        // can be reopened from whichever status it has.
        if (body.value(QStringLiteral("reopen_reason")).toString().trimmed().isEmpty()) {
            panelAnswerJson(
                exchange, 400,
                R"({"ok":false,"reason":"bad_request","message":"Tell us what is still missing."})");
            return true;
        }
        server.state().insert(key, QStringLiteral("reopened"));
    } else {
        panelAnswerJson(exchange, 400,
                        R"({"ok":false,"reason":"bad_request","message":"Unknown action."})");
        return true;
    }
    // The row was read before the change, so the stored status is applied to it again; without
    // this the answer would show the old one. After a confirm it gives "resolved" and "Completed".
    const QJsonObject now = panelSampleRow(server, *row);
    out.insert(QStringLiteral("report"),
               QJsonObject{{"id", id},
                           {"status", now.value(QStringLiteral("status"))},
                           {"status_label", now.value(QStringLiteral("status_label"))}});
    panelSampleAnswer(exchange, out);
    return true;
}

// The result says whether the id is accepted. Comments are stored for report 12 alone.
bool kSamplePanelReportComment(KSampleServer &server, const KLocalHttpRequest &request, int id,
                               const QString &text)
{
    Q_UNUSED(request);
    if (id != 12 && id != 13)
        return false;
    if (id == 12) {
        QJsonArray written = server.state().value(kPanelComments).toJsonArray();
        // Ids count up from 100 by the number already stored, so the first comment is 100 and the
        // second 101. This keeps them distinct as long as none is removed from the array.
        written.append(QJsonObject{{"kind", "comment"},
                                   {"id", 100 + written.size()},
                                   {"is_mine", true},
                                   {"at", QStringLiteral("just now")},
                                   {"text", text}});
        // The array was taken out of the state as a copy, so it has to be put back for the new
        // comment to be kept.
        server.state().insert(kPanelComments, written);
    }
    return true;
}
