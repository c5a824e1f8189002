// The sample server's map tiles: the town the sample fleet drives in (around 34.77 N 137.39 E)
// is drawn with its streets and blocks at the zooms the maps open at, the same tile is the same
// picture every time, a client that holds a tile is answered 304 by its ETag, and the maps drawn
// on them credit them as drawn.
#include "test_support.h"

#include "handlers/auth.h"
#include "sample_server.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>

class TestSampleTiles : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KSampleServer> m_server;
    QNetworkAccessManager m_http;

    QByteArray tile(const QString &path, int *status, const QByteArray &etag = {},
                    QByteArray *answeredEtag = nullptr)
    {
        QNetworkRequest request(QUrl(m_server->origin() + path));
        request.setRawHeader("Host", "tiles.brisel.test");
        if (!etag.isEmpty())
            request.setRawHeader("If-None-Match", etag);
        QNetworkReply *reply = m_http.get(request);
        const QByteArray body = kReplyBody(reply, status);
        if (answeredEtag)
            *answeredEtag = reply->rawHeader("ETag");
        return body;
    }

    static QPoint tileOf(double lat, double lng, int z)
    {
        const double n = std::exp2(z);
        const double rad = lat * std::numbers::pi / 180;
        return {int((lng + 180) / 360 * n),
                int((1 - std::log(std::tan(rad) + 1 / std::cos(rad)) / std::numbers::pi) / 2 * n)};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<KSampleServer>(kSampleDataDir());
        QVERIFY(m_server->listen(0));
    }

    void theFleetsTownIsDrawn_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("colours");
        // The live map opens at 11; the team map and a driver's route closer in.
        QTest::newRow("town") << 11 << 3;
        QTest::newRow("streets") << 13 << 3;
        QTest::newRow("blocks") << 15 << 4;
        QTest::newRow("houses") << 17 << 4;
    }

    void theFleetsTownIsDrawn()
    {
        QFETCH(int, zoom);
        QFETCH(int, colours);
        const QPoint at = tileOf(34.7692, 137.3915, zoom);
        const QString path = QStringLiteral("/%1/%2/%3.png").arg(zoom).arg(at.x()).arg(at.y());
        int status = 0;
        const QByteArray png = tile(path, &status);
        QCOMPARE(status, 200);
        const QImage image = QImage::fromData(png, "PNG");
        QCOMPARE(image.size(), QSize(256, 256));
        // Land, streets and more: not a plain colour, and the street white among them.
        QSet<QRgb> seen;
        for (int y = 0; y < 256; y += 4)
            for (int x = 0; x < 256; x += 4)
                seen.insert(image.pixel(x, y) & 0xF0F0F0);
        QVERIFY2(seen.size() >= colours, qPrintable(QString::number(seen.size())));
        // The same tile is the same picture.
        int again = 0;
        QCOMPARE(tile(path, &again), png);
    }

    void aHeldTileIsNotSentAgain()
    {
        const QString path = QStringLiteral("/13/7221/3251.png");
        int status = 0;
        QByteArray etag;
        QVERIFY(!tile(path, &status, {}, &etag).isEmpty());
        QCOMPARE(status, 200);
        QVERIFY(!etag.isEmpty());
        QByteArray again;
        QVERIFY(tile(path, &status, etag, &again).isEmpty());
        QCOMPARE(status, 304);
        QCOMPARE(again, etag);
        // Another tile's tag does not stand for this one.
        QVERIFY(!tile(QStringLiteral("/13/7222/3251.png"), &status, etag).isEmpty());
        QCOMPARE(status, 200);
    }

    /// The maps drawn on these tiles credit them as what they are, in the screen's language:
    /// no survey or map maker of the world outside made them.
    void theMapsCreditTheDrawnTiles_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("credit");
        for (const char *page : {"team_location_page.php", "live_map_page.php"}) {
            QTest::addRow("%s pt", page)
                << page << "pt"
                << "Mapa de exemplo desenhado pelo servidor de demonstração";
            QTest::addRow("%s jp", page) << page << "jp"
                                         << "デモサーバーが描いた見本の地図";
            QTest::addRow("%s en", page) << page << "en"
                                         << "Sample map drawn by the demo server";
        }
    }

    void theMapsCreditTheDrawnTiles()
    {
        QFETCH(QString, page);
        QFETCH(QString, lang);
        QFETCH(QString, credit);
        QNetworkRequest request(
            QUrl(m_server->origin() + "/api/mobile/brisel/v1/" + page + "?screen_lang=" + lang));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        int status = 0;
        const QJsonObject answer =
            QJsonDocument::fromJson(kReplyBody(m_http.get(request), &status)).object();
        QCOMPARE(status, 200);
        QCOMPARE(answer.value("map").toObject().value("attribution").toString(), credit);
    }

    void aTileOutsideTheWorldIsNotFound()
    {
        int status = 0;
        tile(QStringLiteral("/3/8/1.png"), &status);
        QCOMPARE(status, 404);
        tile(QStringLiteral("/20/1/1.png"), &status);
        QCOMPARE(status, 404);
    }
};

QTEST_MAIN(TestSampleTiles)
#include "tst_sample_tiles.moc"
