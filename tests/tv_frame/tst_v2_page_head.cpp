/*
 * Raw bytes go through answerOf into V2PageHead::fromJson or VaduLoopPayload::fromJson; each test
 * flattens the result into one line of text and compares it with the row's expected string. A row
 * passes only when every flattened part agrees, so a field added to that line needs a new part in
 * all rows of its table. The rows share no state and may run in any order.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_frame/model/loop_payload.h"
#include "kits/tv_frame/model/v2_page_head.h"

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
        // The empty text and the null are both dropped from the copy, so only the title comes out.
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
        // Scalars become text and a nested map becomes compact JSON; false is kept as a word,
        // unlike null.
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
        // Sorted so that the expected text does not hang on the container's own order.
        copy.sort();
        QCOMPARE(copy.join(u'+') + QStringLiteral(" | ") + head.logo + QStringLiteral(" | ") +
                     head.updated,
                 expected);
    }

    /// What the refresh loop takes of a page's payload; the payload itself is kept whole.
    void readsTheLoopPayload_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("expected");
        // The last number counts the members of the kept block: the unknown x is still there,
        // which makes four.
        QTest::newRow("ok with signature and clock")
            << QByteArray(R"({"payload":{"ok":true,"sig":"a1","now_ms":1772420000000,"x":1}})")
            << QStringLiteral("ok|a1|1772420000000|4");
        QTest::newRow("hexadecimal clock, numeric signature")
            << QByteArray(R"({"payload":{"ok":true,"sig":42,"now_ms":"0x10"}})")
            << QStringLiteral("ok|42|16|3");
        // The number 1 does not pass for true. The null signature reads as empty and the
        // unreadable clock as 0, yet the block keeps its three members.
        QTest::newRow("ok that is not the literal true")
            << QByteArray(R"({"payload":{"ok":1,"sig":null,"now_ms":"soon"}})")
            << QStringLiteral("refused||0|3");
        // An array leaves the block empty, the same as no payload, even with a good map inside it.
        QTest::newRow("payload that is not a map")
            << QByteArray(R"({"payload":[{"ok":true}]})") << QStringLiteral("refused||0|0");
        QTest::newRow("no payload") << QByteArray("{}") << QStringLiteral("refused||0|0");
        QTest::newRow("a signature of another kind")
            << QByteArray(R"({"payload":{"ok":true,"sig":{"v":2}}})")
            << QStringLiteral("ok|{\"v\":2}|0|2");
    }
    void readsTheLoopPayload()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, expected);
        const VaduLoopPayload read = VaduLoopPayload::fromJson(answerOf(page));
        QCOMPARE(QStringList({read.ok ? QStringLiteral("ok") : QStringLiteral("refused"), read.sig,
                              QString::number(read.nowMs), QString::number(read.block.size())})
                     .join(u'|'),
                 expected);
    }
};

QTEST_MAIN(TstV2PageHead)
#include "tst_v2_page_head.moc"
