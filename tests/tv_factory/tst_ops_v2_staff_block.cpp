/*
 * Reads staff blocks from JSON through StaffBlockFacts::fromJson and compares the interval, the
 * signature and the copy texts as one line. Rows from the data slot feed the test slot one at a
 * time.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_factory/model/ops_v2_staff_block.h"

#include <QTest>

using namespace ops_v2;

/// What the operations view reads of its staff block: a full block, an empty one, members of
/// another kind (nothing fails, a broken block reads as empty) and odd values, without a widget.
class TstOpsV2StaffBlock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheBlock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The signature comes from inside payload, and a copy text that is empty is still listed,
        // as "empty=".
        QTest::newRow("a full block")
            << QByteArray("{\"sig_ms\":15000,\"payload\":{\"sig\":\"abc\",\"people\":[]},\"copy\":"
                          "{\"title\":\"Staff\",\"empty\":\"\"}}")
            << QStringLiteral("15000 | abc | empty=+title=Staff");
        QTest::newRow("empty block") << QByteArray("{}") << QStringLiteral("0 |  | ");
        QTest::newRow("no JSON at all") << QByteArray("{\"sig_ms\":") << QStringLiteral("0 |  | ");
        QTest::newRow("members of another kind")
            << QByteArray("{\"sig_ms\":[1],\"payload\":\"abc\",\"copy\":[\"Staff\"]}")
            << QStringLiteral("0 |  | ");
        // The interval is accepted as text, a map as signature becomes compact JSON, and null copy
        // becomes an empty text under its key.
        QTest::newRow("odd values")
            << QByteArray("{\"sig_ms\":\"20000\",\"payload\":{\"sig\":{\"v\":2}},\"copy\":{\"n\":3,"
                          "\"b\":true,\"z\":null}}")
            << QStringLiteral("20000 | {\"v\":2} | b=true+n=3+z=");
    }

    void readsTheBlock()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const StaffBlockFacts facts = StaffBlockFacts::fromJson(answerOf(json));
        QStringList copy;
        for (auto it = facts.copy.constBegin(); it != facts.copy.constEnd(); ++it)
            copy << it.key() + u'=' + it.value();
        // Sorting makes the comparison independent of the order in which the container yields its
        // keys.
        copy.sort();
        QCOMPARE(QString::number(facts.sigMs) + QStringLiteral(" | ") + facts.sig +
                     QStringLiteral(" | ") + copy.join(u'+'),
                 expected);
    }
};

QTEST_MAIN(TstOpsV2StaffBlock)
#include "tst_ops_v2_staff_block.moc"
