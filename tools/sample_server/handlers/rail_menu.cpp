// The side rail: GET without `part` answers the rail data file; `part=profile` answers the
// signed-in user's card with a staff-badge QR code (a PNG as a data address, drawn here), and
// `part=marketplace` the workspace's marketplace summary (a payment past due). The QA account
// gets the rail switched off.
#include "sample_server.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

QByteArray railPart(const KSampleServer &server, const QString &name)
{
    QFile file(server.dataDir() + QStringLiteral("/rail_menu/") + name + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The staff badge's QR code as "data:image/png;base64,…".
QString badgeQr(const QString &text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(1);
    const ZXing::BitMatrix matrix = writer.encode(text.toStdWString(), 132, 132);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

const KSampleRoute kRailMenu(
    "GET", "/api/mobile/brisel/v1/rail_menu.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QString part = exchange->request().queryValue(QStringLiteral("part"));
        if (part == u"profile") {
            QJsonObject profile = QJsonDocument::fromJson(railPart(server, part)).object();
            profile.insert(QStringLiteral("badge"), badgeQr(QStringLiteral("BRISEL-STAFF-0007")));
            kSampleJson(exchange, 200, QJsonDocument(profile).toJson(QJsonDocument::Compact));
        } else if (part == u"marketplace") {
            kSampleJson(exchange, 200, railPart(server, part));
        } else if (exchange->request().header("Authorization") == "Bearer sample-qa-token") {
            // QA pictures show the classic desktop sidebar: the rail is off for the QA account.
            QJsonObject menu = QJsonDocument::fromJson(server.dataFile(exchange->request().host(),
                                                                       exchange->request().path))
                                   .object();
            menu.insert(QStringLiteral("enabled"), false);
            kSampleJson(exchange, 200, QJsonDocument(menu).toJson(QJsonDocument::Compact));
        } else {
            server.serveFile(exchange);
        }
    });

} // namespace
