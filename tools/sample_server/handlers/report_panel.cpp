// The report panel of the signed-in user (data/reports/panel_reports.json), kept in memory:
//   GET  report_panel.php?tab=…&page=…[&q=…]   {me, counts, has_more, items}: the user's reports
//   GET  report_panel.php?id=12&group=1          {me, group}: the report's chat group, which
//                                                exists only after "group_ensure"
//   POST report_panel.php {"id":12,"action":"group_ensure"}   {ok, group} with conversation 99
// `me` is the signed-in user: 900001 for the QA account, else 42 (the demo account). Report 12
// is theirs (Pellix, an agent member, a reply card, a photo and a file); report 13 is Bruno's.
// The report pages themselves answer through report_view_page.php (see report_view.cpp).
#include "handlers/report_panel.h"

#include "handlers/auth.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

const QString kPanelGroupEnsured = QStringLiteral("report_panel.group_ensured");
const QString kPanelComments = QStringLiteral("report_panel.comments");

QJsonObject panelSampleData(KSampleServer &server)
{
    QFile file(server.dataDir() + QStringLiteral("/reports/panel_reports.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

int panelSampleMe(const KLocalHttpRequest &request)
{
    const QByteArray authorization = request.header("Authorization");
    const QByteArray token = authorization.startsWith("Bearer ") ? authorization.mid(7).trimmed() : QByteArray();
    return token == kSampleQaToken ? 900001 : 42;
}

void panelSampleAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &object)
{
    kSampleJson(exchange, 200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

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
    const QJsonObject data = panelSampleData(server);
    const QString tab = request.queryValue(QStringLiteral("tab"));
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    QJsonArray items;
    for (const QJsonValue &value : data.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = value.toObject();
        const QString status = item.value(QStringLiteral("status")).toString();
        const bool done = status == u"resolved";
        const bool pending = status == u"awaiting_confirmation";
        if ((tab == u"open" && done) || (tab == u"pending" && !pending) || (tab == u"done" && !done))
            continue;
        if (!q.isEmpty() && !item.value(QStringLiteral("subject")).toString().contains(q, Qt::CaseInsensitive))
            continue;
        items.append(item);
    }
    panelSampleAnswer(exchange, {{"ok", true},
                                 {"me", panelSampleMe(request)},
                                 {"counts", data.value(QStringLiteral("counts"))},
                                 {"has_more", false},
                                 {"items", items}});
}

const KSampleRoute panelGet(
    "GET", "/api/mobile/brisel/v1/report_panel.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.queryValue(QStringLiteral("group")) == u"1") {
            const int id = request.queryValue(QStringLiteral("id")).toInt();
            QJsonObject answer{{"ok", true}, {"me", panelSampleMe(request)}};
            if (id == 12)
                answer.insert(QStringLiteral("group"), panelSampleGroup(server));
            panelSampleAnswer(exchange, answer);
            return;
        }
        panelSampleList(server, exchange);
    });

const KSampleRoute panelPost(
    "POST", "/api/mobile/brisel/v1/report_panel.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        if (body.value(QStringLiteral("action")).toString() != u"group_ensure" ||
            body.value(QStringLiteral("id")).toInt() != 12) {
            kSampleJson(exchange, 404, R"({"ok":false,"reason":"not_found"})");
            return;
        }
        server.state().insert(kPanelGroupEnsured, true);
        panelSampleAnswer(exchange, {{"ok", true}, {"group", panelSampleGroup(server)}});
    });

} // namespace

std::optional<QJsonObject> kSamplePanelReportPage(KSampleServer &server,
                                                  const KLocalHttpRequest &request, int id)
{
    QJsonObject page = panelSampleData(server)
                           .value(QStringLiteral("reports"))
                           .toObject()
                           .value(QString::number(id))
                           .toObject();
    if (page.isEmpty())
        return std::nullopt;
    if (id != 12)
        return page;
    const int me = panelSampleMe(request);
    QJsonObject report = page.value(QStringLiteral("report")).toObject();
    report.insert(QStringLiteral("reporter"),
                  QJsonObject{{"id", me}, {"name", QStringLiteral("Ana Lima")}, {"photo", ""}});
    page.insert(QStringLiteral("report"), report);
    QJsonArray timeline;
    const QJsonArray written = server.state().value(kPanelComments).toJsonArray();
    for (const QJsonValue &value : page.value(QStringLiteral("timeline")).toArray() + written) {
        QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("is_mine")).toBool()) {
            entry.insert(QStringLiteral("user_id"), me);
            entry.insert(QStringLiteral("user_name"), QStringLiteral("Ana Lima"));
        }
        timeline.append(entry);
    }
    page.insert(QStringLiteral("timeline"), timeline);
    return page;
}

bool kSamplePanelReportComment(KSampleServer &server, const KLocalHttpRequest &request, int id,
                               const QString &text)
{
    Q_UNUSED(request);
    if (id != 12 && id != 13)
        return false;
    if (id == 12) {
        QJsonArray written = server.state().value(kPanelComments).toJsonArray();
        written.append(QJsonObject{{"kind", "comment"},
                                   {"id", 100 + written.size()},
                                   {"is_mine", true},
                                   {"at", QStringLiteral("just now")},
                                   {"text", text}});
        server.state().insert(kPanelComments, written);
    }
    return true;
}
