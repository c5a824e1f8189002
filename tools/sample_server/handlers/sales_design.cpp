// The sales-and-design television board, from the sample page and records under uploads/tv.
//   GET sales_design_page.php?screen_lang=L           the page: payload, copy in L (jp for
//                                                     other codes), logo and periods
//   GET sales_design_page.php?sig=1                   {"sig":…}, new every five minutes
//   GET …?detail=N&screen_lang=L                      {"detail":order-N.json} or 404
//   GET …?event=N&screen_lang=L                       {"event":event-N.json} or 404
//   GET …?detail=N&file=F&screen_lang=L               {"file":meta of F (files.json)}
//   GET …?detail=N&file=F&page=P | raw=1 | model=1    page P's PNG, the DXF text, the GLB
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString uploadsDir(KSampleServer &server)
{
    return server.dataDir() + QStringLiteral("/media");
}

QJsonObject readObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

/// Only digits reach a file name.
bool wholeNumber(const QString &text)
{
    if (text.isEmpty() || text.size() > 12)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

/// The sample record `kind-N.json` of uploads/tv answered under `member`, or 404.
void record(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
            const QString &kind, const QString &id, const char *member)
{
    const QJsonObject found =
        wholeNumber(id) ? readObject(uploadsDir(server) +
                                     QStringLiteral("/uploads/tv/%1-%2.json").arg(kind, id))
                        : QJsonObject();
    if (found.isEmpty()) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return;
    }
    const QJsonObject answer{{QLatin1String(member), found}};
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

QString currentSig()
{
    return QStringLiteral("sd-%1").arg(QDateTime::currentSecsSinceEpoch() / 300);
}

const KSampleRoute salesDesignPage(
    "GET", "/api/mobile/brisel/v1/sales_design_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const auto query = [&](const char *key) { return request.queryValue(QLatin1String(key)); };
        if (query("sig") == QLatin1String("1")) {
            const QJsonObject answer{{"sig", currentSig()}};
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        const QString detail = query("detail");
        const QString fileId = query("file");
        if (!detail.isEmpty() && !fileId.isEmpty()) {
            const QJsonObject meta =
                readObject(uploadsDir(server) + QStringLiteral("/uploads/tv/files.json"))
                    .value(fileId)
                    .toObject();
            if (meta.isEmpty()) {
                kSampleJson(exchange, 404, R"({"error":"not_found"})");
                return;
            }
            QString path;
            QByteArray type;
            if (!query("page").isEmpty()) {
                const QJsonArray paths = meta.value(QLatin1String("paths")).toArray();
                const int page = query("page").toInt();
                if (page >= 1 && page <= paths.size())
                    path = paths[page - 1].toString();
                type = "image/png";
            } else if (query("raw") == QLatin1String("1")) {
                path = meta.value(QLatin1String("path")).toString();
                type = "text/plain; charset=utf-8";
            } else if (query("model") == QLatin1String("1")) {
                path = meta.value(QLatin1String("path")).toString();
                type = "model/gltf-binary";
            } else {
                const QJsonObject answer{{"file", meta}};
                kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
                return;
            }
            QFile file(uploadsDir(server) + path);
            if (path.isEmpty() || path.contains(QLatin1String("..")) ||
                !file.open(QIODevice::ReadOnly)) {
                kSampleJson(exchange, 404, R"({"error":"not_found"})");
                return;
            }
            // Files come as named attachments, as the workspace sends them.
            const QByteArray name = path.section(QLatin1Char('/'), -1).toUtf8();
            exchange->respond(200,
                              {{"Content-Type", type},
                               {"Content-Disposition", "attachment; filename=\"" + name + "\""}},
                              file.readAll());
            return;
        }
        if (!detail.isEmpty()) {
            record(server, exchange, QStringLiteral("order"), detail, "detail");
            return;
        }
        if (!query("event").isEmpty()) {
            record(server, exchange, QStringLiteral("event"), query("event"), "event");
            return;
        }
        QJsonObject page =
            readObject(uploadsDir(server) + QStringLiteral("/uploads/tv/sales-design.json"));
        const QJsonObject texts = page.take(QLatin1String("copy_by_lang")).toObject();
        QString lang = query("screen_lang");
        if (!texts.contains(lang))
            lang = QStringLiteral("jp");
        page.insert(QLatin1String("copy"), texts.value(lang));
        QJsonObject payload = page.value(QLatin1String("payload")).toObject();
        payload.insert(QLatin1String("sig"), currentSig());
        payload.insert(QLatin1String("now_ms"), QDateTime::currentMSecsSinceEpoch());
        payload.insert(QLatin1String("updated"),
                       QDateTime::currentDateTime().toString(QStringLiteral("HH:mm")));
        page.insert(QLatin1String("payload"), payload);
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace
