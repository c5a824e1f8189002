// The floor module's hub page: without "workspace" the hub (data file of the path), with it
// the page of that area (data/dadi/<id>.json); every count of shortcuts (an area's on the hub,
// a section's on its area) is the number of shortcut cards the area's shelves hold. "{base}" in
// the files becomes the workspace's own origin, so photos under /api/mobile/ are asked for on
// the workspace. Also the small photo endpoint those addresses name:
// GET /api/mobile/v1/photo.php?id=N (a person's picture).
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

const QRegularExpression &areaIdPattern()
{
    static const QRegularExpression safe(QStringLiteral("^[a-z0-9_-]{1,40}$"));
    return safe;
}

/// An area page whose sections count the shortcuts their shelves hold (an item that is no
/// record is no shortcut), so that a section's "3 shortcuts" is the cards below it; `total`
/// gets the area's count.
QByteArray withCountedShortcuts(const QByteArray &page, qint64 *total = nullptr)
{
    QJsonObject area = QJsonDocument::fromJson(page).object();
    if (area.isEmpty())
        return page;
    QJsonArray sections = area.value(QStringLiteral("sections")).toArray();
    qint64 all = 0;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        QJsonObject section = sections.at(i).toObject();
        qint64 count = 0;
        for (const QJsonValue &shelf : section.value(QStringLiteral("shelves")).toArray()) {
            for (const QJsonValue &item : shelf.toObject().value(QStringLiteral("items")).toArray())
                count += item.isObject() ? 1 : 0;
        }
        section.insert(QStringLiteral("count"), count);
        sections.replace(i, section);
        all += count;
    }
    area.insert(QStringLiteral("sections"), sections);
    if (total)
        *total = all;
    return QJsonDocument(area).toJson(QJsonDocument::Compact);
}

/// The hub with each area's shortcut count read from the area's page.
QByteArray withAreaCounts(KSampleServer &server, const QString &host, const QByteArray &hubPage)
{
    QJsonObject hub = QJsonDocument::fromJson(hubPage).object();
    if (hub.isEmpty())
        return hubPage;
    QJsonArray areas = hub.value(QStringLiteral("areas")).toArray();
    for (qsizetype i = 0; i < areas.size(); ++i) {
        QJsonObject area = areas.at(i).toObject();
        const QString id = area.value(QStringLiteral("id")).toString();
        const QByteArray page = areaIdPattern().match(id).hasMatch()
                                    ? server.dataFile(host, QStringLiteral("/dadi/") + id)
                                    : QByteArray();
        qint64 count = 0;
        if (page.isEmpty())
            continue;
        withCountedShortcuts(page, &count);
        area.insert(QStringLiteral("count"), count);
        areas.replace(i, area);
    }
    hub.insert(QStringLiteral("areas"), areas);
    return QJsonDocument(hub).toJson(QJsonDocument::Compact);
}

QByteArray dadiWithBase(QByteArray json, const KLocalHttpRequest &request)
{
    const QByteArray host = request.header("Host").split(':').value(0);
    return json.replace("{base}", "https://" + host);
}

const KSampleRoute dadiPageRoute(
    "GET", "/api/mobile/brisel/v1/dadi_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString area = request.queryValue(QStringLiteral("workspace"));
        if (area.isNull()) {
            dadiAnswerJson(
                exchange, 200,
                dadiWithBase(withAreaCounts(server, request.host(),
                                            server.dataFile(request.host(), request.path)),
                             request));
            return;
        }
        const QByteArray page =
            areaIdPattern().match(area).hasMatch()
                ? server.dataFile(request.host(), QStringLiteral("/dadi/") + area)
                : QByteArray();
        if (page.isEmpty()) {
            dadiAnswerJson(exchange, 404, R"({"error":"Área não encontrada"})");
            return;
        }
        dadiAnswerJson(exchange, 200, dadiWithBase(withCountedShortcuts(page), request));
    });

const KSampleRoute dadiPhotoRoute(
    "GET", "/api/mobile/v1/photo.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const int id = exchange->request().queryValue(QStringLiteral("id")).toInt();
        QFile file(server.dataDir() + QStringLiteral("/media/uploads/people/%1.jpg").arg(id));
        if (id < 1 || !file.open(QIODevice::ReadOnly)) {
            dadiAnswerJson(exchange, 404, R"({"error":"Foto não encontrada"})");
            return;
        }
        exchange->respond(200, {{"Content-Type", "image/jpeg"}}, file.readAll());
    });

} // namespace
