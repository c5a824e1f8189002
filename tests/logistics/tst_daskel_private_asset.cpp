#include "screens/logistics/daskel_private_asset.h"

#include <QTest>

/// The private asset viewer's rules: which downloaded bodies it accepts, and as what.
class TstDaskelPrivateAsset : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatOfReadsTheFirstBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("format");
        const qint64 most = DaskelPrivateAssetScreen::kMaxBytes;
        QByteArray pdf = QByteArray("%PDF-1.7\n");
        pdf.append(QByteArray(most - pdf.size(), ' '));
        QTest::newRow("pdf of exactly 12 MiB") << pdf << QStringLiteral("pdf");
        QTest::newRow("one byte more") << pdf + ' ' << QString();
        QTest::newRow("pdf without its dash") << QByteArray("%PDF") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0", 4) << QStringLiteral("image");
        QTest::newRow("jpeg cut short") << QByteArray("\xFF\xD8", 2) << QString();
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n\0\0", 10) << QStringLiteral("image");
        QTest::newRow("png cut short") << QByteArray("\x89PNG\r\n\x1A", 7) << QString();
        QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16)
                              << QStringLiteral("image");
        QTest::newRow("wav") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << QString();
        QTest::newRow("riff cut short") << QByteArray("RIFF\x10\0\0\0WEB", 11) << QString();
        QTest::newRow("html") << QByteArray("<!doctype html><p>x</p>") << QString();
    }
    void formatOfReadsTheFirstBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, format);
        QCOMPARE(DaskelPrivateAssetScreen::formatOf(bytes), format);
    }

    void selectionsAreCheckedExactly()
    {
        QVERIFY(DaskelPrivateAssetScreen::validSelection(QStringLiteral("receipt"), 1));
        QVERIFY(DaskelPrivateAssetScreen::validSelection(QStringLiteral("license-front"),
                                                         9'999'999'999));
        QVERIFY(!DaskelPrivateAssetScreen::validSelection(QStringLiteral("License-front"), 3));
        QVERIFY(!DaskelPrivateAssetScreen::validSelection(QStringLiteral("photo"), 3));
        QVERIFY(!DaskelPrivateAssetScreen::validSelection(QStringLiteral("staff"), -1));
    }
};

QTEST_GUILESS_MAIN(TstDaskelPrivateAsset)
#include "tst_daskel_private_asset.moc"
