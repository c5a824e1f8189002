// The side rail: GET without `part` answers the rail data file with the whole web menu as its
// module catalogue; `part=profile` answers the signed-in user's card with a staff-badge QR code
// (a PNG as a data address, drawn here), and `part=marketplace` the workspace's marketplace
// summary (a payment past due; the core host's is the maker's own). The QA account gets the rail
// switched off.
#include "sample_server.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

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

/// The members of a section or group of the rail's module catalogue besides its entries.
QJsonObject withoutList(QJsonObject object, const char *list)
{
    object.remove(QLatin1String(list));
    return object;
}

/// The rail's module catalogue holds the whole web menu, as the portal's does: each section of
/// the menu (the areas' entries merged in) with every group and item, marked hidden as the
/// user's hidden list says. The rail file's own entries join their section and group behind
/// the menu's (an item whose link or label the group has already is left out); its sections the
/// menu lacks come last.
QJsonArray railCatalogue(const KSampleServer &server, const QString &host, const QJsonObject &rail)
{
    const QJsonObject web =
        QJsonDocument::fromJson(
            server.dataFile(host, QStringLiteral("/api/mobile/brisel/v1/web_menu.php")))
            .object();
    const QJsonArray hiddenIds =
        rail.value(QLatin1String("hidden")).toObject().value(QLatin1String("sections")).toArray();
    QHash<QString, QJsonObject> ownSections;
    QStringList ownOrder;
    for (const QJsonValue &value : rail.value(QLatin1String("modules")).toArray()) {
        const QString id = value.toObject().value(QLatin1String("id")).toString();
        ownSections.insert(id, value.toObject());
        ownOrder << id;
    }
    QJsonArray catalogue;
    for (const QJsonValue &value : web.value(QLatin1String("sections")).toArray()) {
        const QJsonObject section = value.toObject();
        const QString id = section.value(QLatin1String("id")).toString();
        const QJsonObject own = ownSections.take(id);
        QJsonObject entry = withoutList(section, "groups");
        entry.insert(QLatin1String("hidden"), hiddenIds.contains(QJsonValue(id)));
        QHash<QString, QJsonArray> ownItems;
        for (const QJsonValue &group : own.value(QLatin1String("groups")).toArray()) {
            ownItems.insert(group.toObject().value(QLatin1String("label")).toString(),
                            group.toObject().value(QLatin1String("items")).toArray());
        }
        QJsonArray groups;
        for (const QJsonValue &groupValue : section.value(QLatin1String("groups")).toArray()) {
            const QJsonObject group = groupValue.toObject();
            QJsonArray items = group.value(QLatin1String("items")).toArray();
            QSet<QString> known;
            for (const QJsonValue &item : items) {
                known << item.toObject().value(QLatin1String("url")).toString()
                      << item.toObject().value(QLatin1String("label")).toString();
            }
            const QString label = group.value(QLatin1String("label")).toString();
            for (const QJsonValue &item : ownItems.take(label)) {
                const QJsonObject own = item.toObject();
                if (!known.contains(own.value(QLatin1String("url")).toString()) &&
                    !known.contains(own.value(QLatin1String("label")).toString()))
                    items.append(item);
            }
            QJsonObject out = withoutList(group, "items");
            out.insert(QLatin1String("items"), items);
            groups.append(out);
        }
        for (const QJsonValue &group : own.value(QLatin1String("groups")).toArray()) {
            if (ownItems.contains(group.toObject().value(QLatin1String("label")).toString()))
                groups.append(group);
        }
        entry.insert(QLatin1String("groups"), groups);
        catalogue.append(entry);
    }
    for (const QString &id : ownOrder) {
        if (ownSections.contains(id))
            catalogue.append(ownSections.value(id));
    }
    return catalogue;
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
            // The maker's own workspace (the demo's default) is the core one: its help opens
            // the guide in the app. Other workspaces keep theirs on the web.
            QJsonObject market = QJsonDocument::fromJson(railPart(server, part)).object();
            if (exchange->request().host() == u"core.brisel.test")
                market.insert(QStringLiteral("core"), true);
            kSampleJson(exchange, 200, QJsonDocument(market).toJson(QJsonDocument::Compact));
        } else {
            const QString host = exchange->request().host();
            QJsonObject menu =
                QJsonDocument::fromJson(server.dataFile(host, exchange->request().path)).object();
            if (menu.isEmpty()) {
                server.serveFile(exchange);
                return;
            }
            menu.insert(QStringLiteral("modules"), railCatalogue(server, host, menu));
            // QA pictures show the classic desktop sidebar: the rail is off for the QA account.
            if (exchange->request().header("Authorization") == "Bearer sample-qa-token")
                menu.insert(QStringLiteral("enabled"), false);
            kSampleJson(exchange, 200, QJsonDocument(menu).toJson(QJsonDocument::Compact));
        }
    });

} // namespace
