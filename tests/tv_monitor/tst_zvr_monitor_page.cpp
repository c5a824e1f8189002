// The production monitor's own part of its page without widgets: the boards offered, the start
// board and the web links, over good and broken answers.
#include "json_fixture.h"

#include "kits/tv_monitor/model/monitor_page.h"

#include <QTest>

using namespace zvr_fenlo;

// Besides the boards and links read from an answer, the slots cover SavedUi, which is read
// straight from a text and does not pass through answerOf.
class TstZvrMonitorPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The start column holds what startBoard() returns, worked out from start_key, start and the
    // boards together. An empty text means that no start board could be determined.
    void boards_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("boards");
        QTest::addColumn<QString>("start");
        QTest::newRow("empty") << QByteArray("{}") << QStringList() << QString();
        QTest::newRow("no json") << QByteArray("[1,") << QStringList() << QString();
        // With boards given as a text there is no list, so index 0 has nothing to point at and the
        // start stays empty.
        QTest::newRow("boards no list")
            << QByteArray(R"({"boards":"map","start":0})") << QStringList() << QString();
        // Index 0 would choose map, but start_key is looked at first and gives zvr.
        QTest::newRow("start key wins")
            << QByteArray(R"({"boards":["map","zvr"],"start_key":"zvr","start":0})")
            << QStringList{"map", "zvr"} << QStringLiteral("zvr");
        QTest::newRow("start index") << QByteArray(R"({"boards":["map","pending"],"start":1})")
                                     << QStringList{"map", "pending"} << QStringLiteral("pending");
        // A null start_key counts as absent, so the index decides, and "1" is read as the number
        // 1.
        QTest::newRow("start index in text")
            << QByteArray(R"({"boards":["map","pending"],"start":"1","start_key":null})")
            << QStringList{"map", "pending"} << QStringLiteral("pending");
        // With one board the only valid index is 0. An index past the end gives no start board and
        // does not fall back to the first.
        QTest::newRow("start index outside")
            << QByteArray(R"({"boards":["map"],"start":1})") << QStringList{"map"} << QString();
        // A negative index is refused too and does not count from the end of the list.
        QTest::newRow("start index negative")
            << QByteArray(R"({"boards":["map"],"start":-1})") << QStringList{"map"} << QString();
        // Unreadable text must not turn into 0, because that would silently choose map.
        QTest::newRow("start index that is no number")
            << QByteArray(R"({"boards":["map"],"start":"first"})") << QStringList{"map"}
            << QString();
        // The null entry keeps its place as an empty text. If it were dropped, index 2 would move
        // on to zvr instead of the object.
        QTest::newRow("entries read as written")
            << QByteArray(R"({"boards":[7,null,{"a":1},"zvr"],"start":2})")
            << QStringList{"7", "", "{\"a\":1}", "zvr"} << QStringLiteral("{\"a\":1}");
        // The key 12 is returned although the list holds just map, so startBoard() does not check
        // the key against the boards offered.
        QTest::newRow("start key as a number") << QByteArray(R"({"boards":["map"],"start_key":12})")
                                               << QStringList{"map"} << QStringLiteral("12");
    }
    // A failed QCOMPARE leaves the slot at once, so the start board is compared only when the list
    // of boards matched.
    void boards()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, boards);
        QFETCH(QString, start);
        const MonitorPage page = MonitorPage::fromJson(answerOf(answer));
        QCOMPARE(page.boards, boards);
        QCOMPARE(page.startBoard(), start);
    }

    void webLinks_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("dk");
        QTest::addColumn<QString>("zvr");
        // The raw literals keep the backslashes, so the JSON parser sees escaped slashes and has
        // to turn them into plain ones.
        QTest::newRow("both") << QByteArray(R"({"dk_web":"https:\/\/dk","zvr_web":"https:\/\/z"})")
                              << QStringLiteral("https://dk") << QStringLiteral("https://z");
        QTest::newRow("none") << QByteArray("{}") << QString() << QString();
        // A null link reads as empty, not as the word null, while a number is taken over as its
        // text.
        QTest::newRow("null and number")
            << QByteArray(R"({"dk_web":null,"zvr_web":3})") << QString() << QStringLiteral("3");
    }
    // QCOMPARE treats a null QString and an empty one as equal, so these rows do not tell the two
    // apart.
    void webLinks()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, dk);
        QFETCH(QString, zvr);
        const MonitorPage page = MonitorPage::fromJson(answerOf(answer));
        QCOMPARE(page.dkWeb, dk);
        QCOMPARE(page.zvrWeb, zvr);
    }

    // The saved column tells whether the text held a JSON object at all, even one without a board.
    // Where playing is missing or unreadable it is expected to be true.
    void savedUi_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("board");
        QTest::addColumn<bool>("playing");
        QTest::newRow("both") << QStringLiteral(R"({"board":"pending","playing":false})") << true
                              << QStringLiteral("pending") << false;
        QTest::newRow("playing") << QStringLiteral(R"({"board":"zvr","playing":true})") << true
                                 << QStringLiteral("zvr") << true;
        // Just a real JSON false stops the playing. The text "false" here and the 0 in the next
        // row both leave it on.
        QTest::newRow("playing as text")
            << QStringLiteral(R"({"playing":"false"})") << true << QString() << true;
        QTest::newRow("playing as zero")
            << QStringLiteral(R"({"playing":0})") << true << QString() << true;
        QTest::newRow("board as number")
            << QStringLiteral(R"({"board":3})") << true << QStringLiteral("3") << true;
        // A list is valid JSON but not an object, so it counts as nothing saved, and board and
        // playing keep their defaults.
        QTest::newRow("no map") << QStringLiteral(R"(["pending"])") << false << QString() << true;
        QTest::newRow("no json") << QStringLiteral("{board") << false << QString() << true;
        QTest::newRow("empty") << QString() << false << QString() << true;
    }
    void savedUi()
    {
        QFETCH(QString, text);
        QFETCH(bool, saved);
        QFETCH(QString, board);
        QFETCH(bool, playing);
        const SavedUi ui = SavedUi::fromText(text);
        QCOMPARE(ui.saved, saved);
        QCOMPARE(ui.board, board);
        QCOMPARE(ui.playing, playing);
    }
};

// These tests need no GUI application, so this main creates just a QCoreApplication.
QTEST_GUILESS_MAIN(TstZvrMonitorPage)
#include "tst_zvr_monitor_page.moc"
