// The materials linked to drawing attachments, for the viewer's information panel.
//   GET file_viewer_info.php?aid=N   {"ok":true,"materials":[…]} for work order 42's drawings
//                                    B1-base-plate.dxf (11) and C2-bracket.dxf (15), else
//                                    {"ok":false}
#include "handlers/auth.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Fetches the table the route below looks up attachment ids in. The file is read once and kept in
// the server's state, so a later change on disk goes unseen while that entry is there.
QJsonObject viewerMaterials(KSampleServer &server)
{
    static const QString key = QStringLiteral("file_viewer_info.data");
    const QVariant stored = server.state().value(key);
    if (stored.isValid())
        return stored.toJsonObject();
    QFile file(server.dataDir() + QStringLiteral("/file_viewer_info/materials.json"));
    QJsonObject data;
    if (file.open(QIODevice::ReadOnly))
        data = QJsonDocument::fromJson(file.readAll()).object();
    // A file that can't be opened or parsed leaves `data` empty, and the empty object is stored as
    // well, so the file is not tried again.
    server.state().insert(key, data);
    return data;
}

const KSampleRoute fileViewerInfo(
    "GET", "/api/mobile/brisel/v1/file_viewer_info.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        bool isNumber = false;
        const qint64 aid =
            exchange->request().queryValue(QStringLiteral("aid")).toLongLong(&isNumber);
        // A text that is no number gives 0 here, which the next test turns away. Going through the
        // number also makes "011" find key "11".
        const QJsonValue materials = viewerMaterials(server).value(QString::number(aid));
        if (!isNumber || aid <= 0 || !materials.isArray()) {
            kSampleJson(exchange, 200, R"({"ok":false})");
            return;
        }
        const QJsonObject answer{{"ok", true}, {"aid", aid}, {"materials", materials}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace
