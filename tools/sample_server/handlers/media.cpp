// The media endpoint: pictures under data/media/uploads, scaled to the asked width; drawings
// (.dxf), models (.glb) and everything under uploads/tv (order records and drawing pages of the
// television boards) there as named files.
// Needs a bearer (any issued token is fine for the demo); unknown paths answer 404.
#include "sample_server.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

bool safeUploadPath(const QString &path)
{
    if (!path.startsWith(QLatin1String("/uploads/")) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    }
    return true;
}

QByteArray contentType(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("png"))
        return "image/png";
    if (ext == QLatin1String("webp"))
        return "image/webp";
    if (ext == QLatin1String("gif"))
        return "image/gif";
    if (ext == QLatin1String("dxf"))
        return "image/vnd.dxf";
    if (ext == QLatin1String("glb"))
        return "model/gltf-binary";
    if (ext == QLatin1String("json"))
        return "application/json";
    return "image/jpeg";
}

// The workspace's own upload addresses ("/uploads/people/7.jpg", as the floor's help-call
// catalog gives them): the pictures as they are, to a signed-in request.
const KSampleGate uploadsGate([](KSampleServer &server,
                                 const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (request.method != "GET" || (!request.path.startsWith(QLatin1String("/uploads/people/")) &&
                                    !request.path.startsWith(QLatin1String("/uploads/records/"))))
        return false;
    const QByteArray auth = request.header("Authorization");
    if (!auth.startsWith("Bearer ") || auth.mid(7).trimmed().isEmpty()) {
        kSampleJson(exchange, 401, R"({"error":"unauthorized"})");
        return true;
    }
    QFile file(server.dataDir() + QStringLiteral("/media") + request.path);
    if (!safeUploadPath(request.path) || !QFileInfo(file).isFile() ||
        !file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return true;
    }
    exchange->respond(200, {{"Content-Type", contentType(request.path)}}, file.readAll());
    return true;
});

const KSampleRoute mediaRoute(
    "GET", "/api/mobile/brisel/v1/media.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const auto &request = exchange->request();
        const QByteArray auth = request.header("Authorization");
        if (!auth.startsWith("Bearer ") || auth.mid(7).trimmed().isEmpty()) {
            kSampleJson(exchange, 401, R"({"error":"unauthorized"})");
            return;
        }
        const QString path = request.queryValue(QStringLiteral("u"));
        QFile file(server.dataDir() + QStringLiteral("/media") + path);
        if (!safeUploadPath(path) || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        QByteArray body = file.readAll();
        const int width = request.queryValue(QStringLiteral("w")).toInt();
        if (width >= 1) {
            QImage image;
            if (image.loadFromData(body) && image.width() > width) {
                QBuffer out;
                out.open(QIODevice::WriteOnly);
                const bool png = contentType(path) == "image/png";
                image.scaledToWidth(width, Qt::SmoothTransformation)
                    .save(&out, png ? "PNG" : "JPG", png ? -1 : 85);
                body = out.data();
                exchange->respond(200, {{"Content-Type", png ? "image/png" : "image/jpeg"}}, body);
                return;
            }
        }
        const QByteArray type = contentType(path);
        if (!type.startsWith("image/") || type == "image/vnd.dxf" ||
            path.startsWith(QLatin1String("/uploads/tv/"))) {
            // Drawings, models and the television boards' order files come as named files, as
            // the workspace serves its uploads.
            const QByteArray name = QFileInfo(path).fileName().toUtf8();
            exchange->respond(200,
                              {{"Content-Type", type},
                               {"Content-Disposition", "attachment; filename=\"" + name + "\""}},
                              body);
            return;
        }
        exchange->respond(200, {{"Content-Type", type}}, body);
    });

} // namespace
