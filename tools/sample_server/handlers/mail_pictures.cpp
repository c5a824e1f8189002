// The picture hosts that sample newsletters point at: cdn.brisel.test (drawn banners and
// photos) and tracker.brisel.test (a one-pixel tracking GIF). The mail reader asks them only
// after "Show images".
#include "sample_server.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace mail_pictures_sample {

// Paints an ellipse on a tinted background, encodes it as PNG in memory, and serves it from a gate
// keyed on the request's host. The tracker host gets a fixed GIF for any path, while the picture
// host gets a picture whose colour and size come from the path alone. Any other host makes the
// gate return false, with nothing answered.
QByteArray png(int width, int height, int hue)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue % 360, 90, 235));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((hue + 30) % 360, 140, 200));
    painter.drawEllipse(QRect(width / 4, height / 5, width / 2, height * 3 / 5));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const KSampleGate pictures([](KSampleServer &,
                              const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (request.host() == QLatin1String("tracker.brisel.test")) {
        static const QByteArray pixel =
            QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
        exchange->respond(200, {{"Content-Type", "image/gif"}}, pixel);
        return true;
    }
    if (request.host() != QLatin1String("cdn.brisel.test"))
        return false;
    // The modulo is taken on the unsigned hash before narrowing to int, so the hue stays within 0
    // to 359 and a path keeps its colour while the server runs.
    const int hue = int(qHash(request.path) % 360);
    const bool banner = request.path.contains(QLatin1String("banner"));
    exchange->respond(200, {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=86400"}},
                      png(banner ? 600 : 280, banner ? 160 : 180, hue));
    return true;
});

} // namespace mail_pictures_sample
