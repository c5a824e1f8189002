#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_presentation/model/v2_page_head.h"

#include <QTest>

/// What the V2 frame reads of an accepted page: its copy, logo and data time; a full page, an
/// empty one, members of another kind (nothing fails, a broken page reads as empty) and odd
/// values, without a widget.
class TstV2PageHead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray("{\"copy\":{\"title\":\"Factory\",\"empty\":\"\",\"none\":null},\"logo\":"
                          "\"/logo.png\"}")
            << QByteArray("{\"updated\":\"19:00\"}")
            << QStringLiteral("title=Factory | /logo.png | 19:00");
        QTest::newRow("empty page")
            << QByteArray("{}") << QByteArray("{}") << QStringLiteral(" |  | ");
        QTest::newRow("no JSON at all")
            << QByteArray("{\"copy\":") << QByteArray("[") << QStringLiteral(" |  | ");
        QTest::newRow("members of another kind")
            << QByteArray("{\"copy\":[\"Factory\"],\"logo\":null}")
            << QByteArray("{\"updated\":null}") << QStringLiteral(" |  | ");
        QTest::newRow("odd values")
            << QByteArray("{\"copy\":{\"n\":3,\"b\":false,\"m\":{\"a\":1}},\"logo\":7}")
            << QByteArray("{\"updated\":[1,2]}")
            << QStringLiteral("b=false+m={\"a\":1}+n=3 | 7 | [1,2]");
    }

    void readsThePage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, payload);
        QFETCH(QString, expected);
        const V2PageHead head = V2PageHead::fromJson(answerOf(page), answerOf(payload));
        QStringList copy;
        for (auto it = head.copy.constBegin(); it != head.copy.constEnd(); ++it)
            copy << it.key() + u'=' + it.value();
        copy.sort();
        QCOMPARE(copy.join(u'+') + QStringLiteral(" | ") + head.logo + QStringLiteral(" | ") +
                     head.updated,
                 expected);
    }
};

QTEST_MAIN(TstV2PageHead)
#include "tst_v2_page_head.moc"
