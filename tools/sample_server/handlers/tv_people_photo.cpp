// People photos as television views load them: public links, no credentials asked.
// GET tv_people_photo.php?id=<1..12> answers the JPEG of data/media/uploads/people.
#include "sample_server.h"

#include <QFile>

namespace {

const KSampleRoute tvPeoplePhotoRoute(
    "GET", "/api/mobile/brisel/v1/tv_people_photo.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        bool ok = false;
        const int id = exchange->request().queryValue(QStringLiteral("id")).toInt(&ok);
        QFile file(server.dataDir() + QStringLiteral("/media/uploads/people/%1.jpg").arg(id));
        if (!ok || id < 1 || id > 12 || !file.open(QIODevice::ReadOnly)) {
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        exchange->respond(200, {{"Content-Type", "image/jpeg"}}, file.readAll());
    });

} // namespace
