// The floor module's hub page: without "workspace" the hub (data file of the path), with it
// the page of that area (data/dadi/<id>.json). "{base}" in the files becomes the workspace's
// own origin, so photos under /api/mobile/ are asked for on the workspace. Also the small
// photo endpoint those addresses name: GET /api/mobile/v1/photo.php?id=N (a person's picture).
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "sample_server.h"

#include <QFile>
#include <QRegularExpression>

namespace {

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
            dadiAnswerJson(exchange, 200,
                           dadiWithBase(server.dataFile(request.host(), request.path), request));
            return;
        }
        static const QRegularExpression safe(QStringLiteral("^[a-z0-9_-]{1,40}$"));
        const QByteArray page =
            safe.match(area).hasMatch()
                ? server.dataFile(request.host(), QStringLiteral("/dadi/") + area)
                : QByteArray();
        if (page.isEmpty()) {
            dadiAnswerJson(exchange, 404, R"({"error":"Área não encontrada"})");
            return;
        }
        dadiAnswerJson(exchange, 200, dadiWithBase(page, request));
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
