// What the wall displays' base keeps of a page answer: the payload map and the server's clock
// from complete, partial, wrongly typed and broken answers, and which answers pass its check,
// without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "screens/tv_hosts/model/wall_answer.h"

#include <QTest>

// Feeds JSON texts through answerOf into WallAnswer::fromJson and compares the fields read from
// them. The data rows cover the payload and clock, then the check flag, while refreshPeriod tests
// its few cases directly. Throughout, a value that is missing or of an unusable type must fall
// back to an empty map, 0 or false, without an exception.
class TstWallAnswer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<qint64>("serverNow");
        QTest::newRow("no json") << QByteArray("{") << QByteArray("{}") << qint64(0);
        QTest::newRow("empty") << QByteArray("{}") << QByteArray("{}") << qint64(0);
        // Only an object counts as a payload. A list or null becomes an empty map, so readers need
        // no type check of their own.
        QTest::newRow("payload a list")
            << QByteArray("{\"payload\": [1]}") << QByteArray("{}") << qint64(0);
        QTest::newRow("payload null")
            << QByteArray("{\"payload\": null}") << QByteArray("{}") << qint64(0);
        QTest::newRow("clock") << QByteArray(
                                      "{\"payload\": {\"ok\": true, \"now_ms\": 1741349049000}}")
                               << QByteArray("{\"ok\":true,\"now_ms\":1741349049000}")
                               << qint64(1741349049000);
        // A clock sent as text is still read as a number, but the payload keeps the original text.
        QTest::newRow("clock as text")
            << QByteArray("{\"payload\": {\"now_ms\": \"1741349049000\"}}")
            << QByteArray("{\"now_ms\":\"1741349049000\"}") << qint64(1741349049000);
        // A negative clock reads as 0, the same as no clock, while the payload still holds -5.
        QTest::newRow("clock before the epoch") << QByteArray("{\"payload\": {\"now_ms\": -5}}")
                                                << QByteArray("{\"now_ms\":-5}") << qint64(0);
        QTest::newRow("clock unreadable") << QByteArray("{\"payload\": {\"now_ms\": \"soon\"}}")
                                          << QByteArray("{\"now_ms\":\"soon\"}") << qint64(0);
        // 1e30 is far above the largest qint64, about 9.2e18, so the clock reads as 0 instead of a
        // wrapped or clamped number.
        QTest::newRow("clock beyond 64 bits") << QByteArray("{\"payload\": {\"now_ms\": 1e30}}")
                                              << QByteArray("{\"now_ms\":1E30}") << qint64(0);
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, payload);
        QFETCH(qint64, serverNow);
        const kjson::Object answer = answerOf(json);
        const WallAnswer read = WallAnswer::fromJson(answer);
        // The whole answer is kept beside the parts read from it, so fields outside the payload
        // stay available.
        QCOMPARE(read.answer, answer);
        QCOMPARE(kjson::serialize(kjson::Value(read.payload)), payload);
        QCOMPARE(read.serverNowMs, serverNow);
    }
    void check_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no json") << QByteArray("{") << false;
        // The flag counts only inside the payload; the one at the top level here is ignored.
        QTest::newRow("no payload") << QByteArray("{\"ok\": true}") << false;
        QTest::newRow("payload a list") << QByteArray("{\"payload\": [true]}") << false;
        // Only the JSON boolean true passes. The text "true" and the number 1 do not, unlike the
        // clock, which accepts text.
        QTest::newRow("ok as text") << QByteArray("{\"payload\": {\"ok\": \"true\"}}") << false;
        QTest::newRow("ok as 1") << QByteArray("{\"payload\": {\"ok\": 1}}") << false;
        QTest::newRow("ok false") << QByteArray("{\"payload\": {\"ok\": false}}") << false;
        QTest::newRow("ok") << QByteArray("{\"payload\": {\"ok\": true}}") << true;
    }
    void check()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QCOMPARE(WallAnswer::fromJson(answerOf(json)).ok, ok);
    }

    /// The refresh period asked for, as read (each display applies its own least period).
    void refreshPeriod()
    {
        // The period is read from the top level of the answer, not from the payload. Numeric text
        // works too, so "700" gives 700, and 0 stands for a missing or unreadable period.
        QCOMPARE(WallAnswer::fromJson(answerOf("{\"refresh_ms\": 9000}")).refreshMs, 9000);
        QCOMPARE(WallAnswer::fromJson(answerOf("{\"refresh_ms\": \"700\"}")).refreshMs, 700);
        QCOMPARE(WallAnswer::fromJson(answerOf("{\"refresh_ms\": \"soon\"}")).refreshMs, 0);
        QCOMPARE(WallAnswer::fromJson(answerOf("{}")).refreshMs, 0);
    }
};

QTEST_GUILESS_MAIN(TstWallAnswer)
#include "tst_wall_answer.moc"
