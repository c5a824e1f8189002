// The TV board frame over an in-process board source and the manual clock: what it asks for
// and when, how it keeps or replaces the map, the offline states and the board by kind.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_boards/tv_boards.h"
#include "nav/screen_registry.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

/// Answers each call with the next scripted text ("FAIL" fails), after `delay` on the clock.
class ScriptSource final : public BoardSource {
public:
    struct Call {
        QString key, lang, sig;
    };
    // Kept in the order asked, including calls that later fail, so tests can count loads and see
    // which signature each one sent.
    QList<Call> calls;
    QList<QByteArray> answers;
    // Zero answers without suspending; a positive value keeps a load in flight so that a test can
    // change the view meanwhile.
    std::chrono::milliseconds delay{0};

    QCoro::Task<kjson::Object> board(QString key, QString lang, QString sig) override
    {
        calls.append({key, lang, sig});
        // The answer is taken when the call is made, before any delay, so scripts follow the order
        // of the calls. Running out of answers fails like "FAIL".
        const QByteArray next = answers.isEmpty() ? QByteArray("FAIL") : answers.takeFirst();
        if (delay.count() > 0) {
            QCoro::Task<void> wait = KTimers::sleep(delay);
            co_await std::move(wait);
        }
        // Thrown after the delay, so a failure can also arrive late. The exception travels through
        // the task to whoever awaits it.
        if (next == "FAIL")
            throw std::runtime_error("offline");
        co_return kjson::parse(next)->as_object();
    }
};

/// Answers a loop's loads with the next scripted page ("FAIL", or none left, fails) and notes
/// when each was asked on the manual clock.
QCoro::Task<kjson::Object> scriptedPage(QList<QByteArray> *answers, QList<qint64> *asked)
{
    // Noted before the answer is looked at, so failed loads appear in the list of times too.
    asked->append(KTimers::now());
    const QByteArray next = answers->isEmpty() ? QByteArray("FAIL") : answers->takeFirst();
    if (next == "FAIL")
        throw std::runtime_error("offline");
    co_return kjson::parse(next)->as_object();
}

// Gives the same "s" that the V2 page in the loop test carries in its payload, so the signature
// never points to a new page.
QCoro::Task<QString> unchangedSig()
{
    co_return QStringLiteral("s");
}

} // namespace

// Time moves only through pass, so a test can stop one millisecond before a load is due and then
// step onto it. The view under test comes from make, which returns it with its first load already
// asked.
class TstTvBoardFrame : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // A plain member rather than a pointer: views are given its address, and init resets it by
    // assignment, so the address stays the same.
    ScriptSource m_source;

    TvBoardView *make(const QString &key = QStringLiteral("department_tasks_tv"),
                      QHash<QString, QString> texts = {})
    {
        auto *view = new TvBoardView(key, &m_source, QStringLiteral("pt"),
                                     BoardHost{QStringLiteral("https://acme.brisel.test"), false},
                                     std::move(texts));
        m_env->place(view);
        // Lets the first load run. With no delay set, its answer or failure is already shown when
        // make returns; with a delay, the call is recorded but still open.
        kDrainEvents();
        return view;
    }
    // Names the board on show, or returns an empty string without one. A placeholder page reports
    // the class it stands for, so a test expects the same name whether the board is a placeholder
    // or the real widget.
    static QString shownClass(const TvBoardView *view)
    {
        if (!view->board())
            return {};
        auto *page = qobject_cast<KPlaceholderPage *>(view->board());
        return page ? page->className()
                    : QString::fromLatin1(view->board()->metaObject()->className());
    }
    void pass(std::chrono::milliseconds by)
    {
        // One long step still has to run each timer at its own due time: the loop test advances
        // 130000 ms at once and expects loads noted at 10000, 30000 and 70000 on the way. The
        // drain then finishes the work those timers started.
        m_clock->advance(by);
        kDrainEvents();
    }

private Q_SLOTS:
    void init()
    {
        // The clock comes first so that what the environment and the views schedule runs on manual
        // time, starting at 0.
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_source = ScriptSource();
    }
    void cleanup()
    {
        // The reverse of init: the environment goes while the manual clock still exists.
        m_env.reset();
        m_clock.reset();
    }

    // A missing or null period means 60000 ms, and numbers are held between 15000 and 600000.
    // Anything else makes the load fail.
    void refreshPeriods_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<qint64>("period"); // -1: the load fails
        QTest::newRow("missing") << QByteArray("{}") << 60000LL;
        QTest::newRow("null") << QByteArray("{\"refresh_ms\":null}") << 60000LL;
        QTest::newRow("below") << QByteArray("{\"refresh_ms\":1000}") << 15000LL;
        QTest::newRow("above") << QByteArray("{\"refresh_ms\":3600000}") << 600000LL;
        // The fraction is cut off, not rounded: 45000.9 gives 45000.
        QTest::newRow("fraction") << QByteArray("{\"refresh_ms\":45000.9}") << 45000LL;
        QTest::newRow("text") << QByteArray("{\"refresh_ms\":\"x\"}") << -1LL;
        // 1e300 is far beyond a 64-bit integer, so the upper bound has to apply before the
        // conversion.
        QTest::newRow("huge") << QByteArray("{\"refresh_ms\":1e300}") << 600000LL;
    }
    void refreshPeriods()
    {
        QFETCH(QByteArray, map);
        QFETCH(qint64, period);
        const std::optional<qint64> got =
            tvb::BoardAnswer::fromJson(kjson::parse(map)->as_object()).refreshMs;
        // -1 can stand for "no period" because a real one is never below 15000.
        QCOMPARE(got.value_or(-1), period);
    }

    // One page loop serves the V2 views and the board frame: the same loop under the two rules
    // asks at the times each frame's rule gives.
    void loopRulesOfBothFrames_data()
    {
        QTest::addColumn<bool>("board"); // the board frame's rules, else the V2 views'
        QTest::addColumn<QList<QByteArray>>("answers");
        QTest::addColumn<qint64>("runMs");
        QTest::addColumn<QList<qint64>>("asked");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<bool>("retrying");
        QTest::addColumn<int>("ticks");
        const QByteArray v2 = R"({"payload":{"ok":true,"sig":"s"},"refresh_ms":30000})";
        // The waits are 10, 20, 40 and 60 s: they double from the 10000 given to the V2 rules, and
        // the last stops at 60 s instead of 80. The fifth load succeeds, so a page is held and
        // nothing is failing.
        QTest::newRow("V2: first loads back off")
            << false << QList<QByteArray>{"FAIL", "FAIL", "FAIL", "FAIL", v2} << 130000LL
            << QList<qint64>{0, 10000, 30000, 70000, 130000} << true << false << false << 0;
        // The loads at 30000 and 60000 find no scripted answer and fail. The page stays and its 30
        // s period goes on, so no separate retry is pending.
        QTest::newRow("V2: a failed reload keeps the page, no retry")
            << false << QList<QByteArray>{v2} << 60000LL << QList<qint64>{0, 30000, 60000} << true
            << true << false << 0;
        QTest::newRow("board: a retry every 20 s without a map")
            << true << QList<QByteArray>{} << 60000LL << QList<qint64>{0, 20000, 40000, 60000}
            << false << true << true << 0;
        // The first answer sets 30 s, the failure at 30000 waits 20 s, and the answer at 50000
        // asks for 1000 ms, which is raised to 15000. The loads at 65000 and 85000 fail, and the
        // next would come at 105000. At one tick per 8 s, 100 s gives 12.
        QTest::newRow("board: each answer's period, 20 s after a failure over the map")
            << true
            << QList<QByteArray>{R"({"kind":"department","sig":"a","refresh_ms":30000})", "FAIL",
                                 R"({"kind":"department","sig":"b","refresh_ms":1000})"}
            << 100000LL << QList<qint64>{0, 30000, 50000, 65000, 85000} << true << true << true
            << 12;
        // The 5000 in the second answer is ignored and the 45 s of the kept map still holds. The
        // run ends 1 ms before the load due at 135000, and 134999 / 8000 gives 16 whole ticks.
        QTest::newRow("board: an unchanged answer takes the kept map's period")
            << true
            << QList<QByteArray>{R"({"kind":"stock","sig":"a","refresh_ms":45000})",
                                 R"({"same":true,"refresh_ms":5000})", R"({"same":true})"}
            << 134999LL << QList<qint64>{0, 45000, 90000} << true << false << false << 16;
        // The unusable period rejects the whole answer: no map is held, and the retry follows
        // after 20 s.
        QTest::newRow("board: a period that is not a number fails the load")
            << true << QList<QByteArray>{R"({"kind":"stock","refresh_ms":"x"})"} << 20000LL
            << QList<qint64>{0, 20000} << false << true << true << 0;
    }
    void loopRulesOfBothFrames()
    {
        QFETCH(bool, board);
        QFETCH(QList<QByteArray>, answers);
        QFETCH(qint64, runMs);
        QFETCH(QList<qint64>, asked);
        QFETCH(bool, held);
        QFETCH(bool, failing);
        QFETCH(bool, retrying);
        QFETCH(int, ticks);
        QList<qint64> times;
        // The loop calls back into both lists by reference. They are declared before it and so
        // outlive it.
        VaduPageLoop loop([&answers, &times] { return scriptedPage(&answers, &times); },
                          &unchangedSig,
                          board ? TvBoardView::loopRules() : VaduLoopRules::v2(10000));
        loop.start();
        pass(std::chrono::milliseconds(runMs));
        QCOMPARE(times, asked);
        QCOMPARE(loop.hasPage(), held);
        // The two rule sets report failure differently: the board rules through the failure text,
        // the V2 rules through the offline flag or an error.
        QCOMPARE(board ? !loop.failure().isEmpty() : (loop.offline() || loop.error().has_value()),
                 failing);
        QCOMPARE(loop.retryPending(), retrying);
        QCOMPARE(loop.tick(), ticks);
    }

    void firstAnswerAndTheNextCall()
    {
        m_source.answers = {"{\"kind\":\"department\",\"sig\":\"a1\",\"refresh_ms\":30000}",
                            "{\"same\":true}"};
        TvBoardView *view = make();
        QCOMPARE(m_source.calls.size(), 1);
        QCOMPARE(m_source.calls[0].key, QString("department_tasks_tv"));
        QCOMPARE(m_source.calls[0].lang, QString("pt"));
        // No map is held yet, so the first call sends an empty signature. The second sends "a1",
        // which lets the source answer just "same".
        QCOMPARE(m_source.calls[0].sig, QString());
        QCOMPARE(shownClass(view), QString("DepartmentBoard"));
        QCOMPARE(view->sig(), QString("a1"));
        pass(29999ms);
        QCOMPARE(m_source.calls.size(), 1);
        pass(1ms);
        QCOMPARE(m_source.calls.size(), 2);
        QCOMPARE(m_source.calls[1].sig, QString("a1"));
    }

    void sameKeepsTheMapAndItsPeriod()
    {
        m_source.answers = {"{\"kind\":\"department\",\"sig\":\"s\",\"refresh_ms\":120000}",
                            "{\"same\":true,\"refresh_ms\":5000}"};
        TvBoardView *view = make();
        const std::shared_ptr<const kjson::Object> first = view->data();
        pass(120000ms);
        QCOMPARE(m_source.calls.size(), 2);
        // Compares the pointers, not the contents: an unchanged answer must leave the very same
        // map in place.
        QCOMPARE(view->data(), first);
        const int builds = view->builds();
        // The clock now runs from 120000 to 239999. Ticks fall on multiples of 8000, from 128000
        // to 232000, which makes 14; the next is due at 240000 together with the third load.
        pass(119999ms);
        QCOMPARE(m_source.calls.size(), 2);
        QCOMPARE(view->builds(), builds + 14); // only the 8-second ticks rebuilt it
        pass(1ms);
        QCOMPARE(m_source.calls.size(), 3);
    }

    void sameOnTheFirstAnswerIsShown()
    {
        // There is no earlier map to keep, so the answer itself becomes the data. It names no kind
        // and therefore gets the FlowBoard.
        m_source.answers = {"{\"same\":true}"};
        TvBoardView *view = make();
        QVERIFY(view->data());
        QCOMPARE(shownClass(view), QString("FlowBoard"));
    }

    void kindsPickTheirBoards_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("board");
        QTest::newRow("department") << "department"
                                    << "DepartmentBoard";
        QTest::newRow("operations") << "operations"
                                    << "OperationsBoard";
        QTest::newRow("groups") << "groups"
                                << "GroupsBoard";
        QTest::newRow("stock") << "stock"
                               << "StockBoard";
        // Kinds are matched with their exact case; an unmatched kind falls back to the FlowBoard,
        // as an empty one does.
        QTest::newRow("other case") << "Department"
                                    << "FlowBoard";
        QTest::newRow("none") << ""
                              << "FlowBoard";
    }
    void kindsPickTheirBoards()
    {
        QFETCH(QString, kind);
        QFETCH(QString, board);
        QCOMPARE(TvBoardView::boardClass(kind), board);
    }

    void failureWithoutAMap()
    {
        // The given text replaces the default "Offline", which the next failure test sees because
        // it passes no texts.
        TvBoardView *view = make(QStringLiteral("department_tasks_tv"),
                                 {{QStringLiteral("offline"), QStringLiteral("Sem conexão")}});
        QVERIFY(!view->error().isEmpty());
        QVERIFY(!view->board());
        // The badge marks old data on show. Without a map the status text alone tells of the
        // failure.
        QVERIFY(!view->badgeShown());
        QCOMPARE(view->statusText(), QString("Sem conexão"));
        pass(19999ms);
        QCOMPARE(m_source.calls.size(), 1);
        pass(1ms);
        QCOMPARE(m_source.calls.size(), 2);
        pass(20000ms);
        QCOMPARE(m_source.calls.size(), 3);
        // 40 s have passed without a tick, since there is no board to move on.
        QCOMPARE(view->tick(), 0);
    }

    void failureOverAMapShowsTheBadge()
    {
        m_source.answers = {"{\"kind\":\"groups\",\"sig\":\"g\",\"refresh_ms\":15000}", "FAIL",
                            "{\"same\":true}"};
        TvBoardView *view = make();
        QCOMPARE(view->statusText(), QString("…"));
        const std::shared_ptr<const kjson::Object> shown = view->data();
        // The second load falls due at 15000 and fails, while the tick at 8000 has already run and
        // the one at 16000 has not.
        pass(15000ms);
        QVERIFY(view->badgeShown());
        QCOMPARE(view->statusText(), QString("Offline"));
        QCOMPARE(view->data(), shown);
        QVERIFY(view->board());
        QCOMPARE(view->tick(), 1); // the tick goes on over the old map
        pass(20000ms);
        QCOMPARE(m_source.calls.size(), 3);
        // The failure left the signature alone, so the retry at 35000 still sends "g". The "same"
        // answer is then enough to clear the badge and the error.
        QCOMPARE(m_source.calls[2].sig, QString("g"));
        QVERIFY(!view->badgeShown());
        QVERIFY(view->error().isEmpty());
    }

    void keyChangedDuringALoad()
    {
        m_source.delay = 1000ms;
        m_source.answers = {"{\"kind\":\"department\",\"sig\":\"old\"}",
                            "{\"kind\":\"groups\",\"sig\":\"new\"}"};
        TvBoardView *view = make();
        QCOMPARE(m_source.calls.size(), 1);
        // The first load is still open, so the new key waits for it instead of starting a second
        // load beside it.
        view->setBoard(QStringLiteral("factory_capacity_tv"), QStringLiteral("pt"));
        QCOMPARE(m_source.calls.size(), 1);
        pass(1000ms);
        QCOMPARE(m_source.calls.size(), 2);
        QCOMPARE(m_source.calls[1].key, QString("factory_capacity_tv"));
        // The answer for the old key arrives at 1000 and is dropped, its signature included. The
        // new key is asked at once with an empty signature, because "old" describes another board.
        QCOMPARE(m_source.calls[1].sig, QString());
        QVERIFY(!view->data());
        pass(1000ms);
        QCOMPARE(view->sig(), QString("new"));
        QCOMPARE(shownClass(view), QString("GroupsBoard"));
    }

    void aFailureForTheOldKeyLeavesTheNewOneLoading()
    {
        m_source.delay = 1000ms;
        m_source.answers = {"FAIL", "{\"kind\":\"groups\",\"sig\":\"new\"}"};
        TvBoardView *view = make();
        view->setBoard(QStringLiteral("factory_capacity_tv"), QStringLiteral("pt"));
        pass(1000ms);
        // The old key's failure says nothing of the new key: still loading, no retry waits.
        QCOMPARE(m_source.calls.size(), 2);
        QVERIFY(view->error().isEmpty());
        QCOMPARE(view->statusText(), QString("…"));
        pass(1000ms);
        QCOMPARE(shownClass(view), QString("GroupsBoard"));
        // A retry for the failure at 1000 would come at 21000, and the clock now reaches 22000.
        // The new map gives no period, so its own next load is due only 60 s after it arrived.
        pass(20000ms);
        QCOMPARE(m_source.calls.size(), 2);
    }

    void hiddenFramesWait()
    {
        m_source.answers = {"{\"kind\":\"department\",\"refresh_ms\":15000}",
                            "{\"kind\":\"department\"}"};
        TvBoardView *view = make();
        view->hide();
        kDrainEvents();
        // Spans four refresh periods and seven ticks, none of which may act while the view is
        // hidden.
        pass(60000ms);
        QCOMPARE(m_source.calls.size(), 1);
        QCOMPARE(view->tick(), 0);
        // Showing the view again loads at once: the clock does not move between here and the
        // second call.
        view->show();
        kDrainEvents();
        QCOMPARE(m_source.calls.size(), 2);
    }
};

// QTEST_MAIN supplies main and runs the private slots, with init and cleanup around each test and
// each data row.
QTEST_MAIN(TstTvBoardFrame)
#include "tst_tv_board_frame.moc"
