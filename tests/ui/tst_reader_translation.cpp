/*
 * A screen's refresh object registers with a shared hub, which fetches a token, opens an event
 * stream with it, and turns events, polls and reconnections into debounced refreshes of the
 * screen. The tests play the server's side through a loopback server and move time by hand, so
 * each delay can be checked to the millisecond. Network traffic still runs in real time: a test
 * therefore waits for the connection or answer first and moves the clock afterwards. The later
 * tests leave the stream aside and check which pages are fetched again, how their rows are merged,
 * and how a reader's text is chosen.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/reader_translation_events.h"
#include "core/session.h"
#include "core/timers.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "manual_clock.h"
#include "shell/services.h"
#include "ui/translation/reader_translation.h"

#include <QCoro/QCoroTimer>

#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

using std::chrono::milliseconds;
// The smallest step of the clock. Tests stop one tick short of a deadline, see nothing, then add
// the tick and see the refresh.
constexpr milliseconds kTick{1};
constexpr char kTokenPath[] = "/api/mobile/brisel/v1/translation_events.php";
constexpr char kStreamPath[] = "/rt/events";

// Only for literals that are valid JSON arrays; the result of the parse is dereferenced unchecked.
kjson::Array rows(const char *json)
{
    return kjson::parse(json)->as_array();
}

// A screen in a stack whose refreshes the test counts.
struct Screen {
    QStackedWidget stack;
    // Both pages pass to the stack when they are added to it, so they are destroyed with the
    // Screen.
    QWidget *other = new QWidget;
    QWidget *page = new QWidget;
    KReaderTranslationRefresh *refresh = nullptr;
    int refreshes = 0;
    QList<qint64> times; // on the test's clock

    Screen()
    {
        // The page is added first and is therefore the stack's current widget, so the screen
        // starts out visible.
        stack.addWidget(page);
        stack.addWidget(other);
        // The callback keeps `this`, so it counts into this very Screen, which has to stay where
        // it is for as long as the refresh object lives.
        refresh = new KReaderTranslationRefresh(page, [this] {
            ++refreshes;
            times << KTimers::now();
            return done();
        });
        stack.show();
    }
    // Completes without suspending, so a counted refresh never leaves the screen busy.
    static QCoro::Task<void> done() { co_return; }
};

// What the server answers for a page of the tests' list.
QCoro::Task<kjson::Array> fetchPage(int page)
{
    // The answer is deliberately untidy: it holds a record nobody waits for (5), a duplicate (3),
    // and ids both as number and as string. Other pages answer with an empty list.
    if (page == 2) {
        co_return rows(R"([{"id":5,"title":"five"},{"id":3,"title":"hello",)"
                       R"("title_original":"olá"},{"id":"4","title":"four"},)"
                       R"({"id":3,"title":"hello","title_original":"olá"}])");
    }
    co_return kjson::Array();
}

// A refresh that runs until the test lets it finish.
QCoro::Task<void> waitUntil(std::shared_ptr<bool> released)
{
    // This sleeps in real time and not on the test's clock, so it goes on checking while that
    // clock stands still. The flag is taken as a shared pointer by value, so the suspended
    // coroutine keeps it alive on its own.
    while (!*released)
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
}

} // namespace

/// The translation refresh of reader screens: the shared stream, its poll and debounce (on a
/// clock the test moves), and the pages' refresh of waiting records.
class TestReaderTranslation : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KManualClock> m_clock;
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    // The server's end of the latest accepted stream. Tests write events into it and watch it to
    // see the client hang up; it stays null while the stream is refused.
    std::shared_ptr<KLocalHttpExchange> m_stream;
    // Read anew at each connection, so a test can change it after init, as long as it does so
    // before the screen starts to watch.
    int m_streamStatus = 200;

    KReaderTranslationEvents &hub() { return KReaderTranslationEvents::instance(); }

    // Moves the clock on by `by` and lets what that started reach the server.
    void pass(milliseconds by)
    {
        // Advancing only fires the timers; the requests they start need the event loop, hence the
        // settling afterwards.
        m_clock->advance(by);
        QVERIFY(kSettle());
    }
    // Writes `lines` to the open stream and waits until the hub scheduled its refresh (one more
    // timer runs).
    void hear(const QByteArray &lines)
    {
        // The timer count is taken before the write, since the client could react as soon as
        // events are processed. The wait needs a new timer, so call this only when no refresh is
        // already scheduled.
        const int before = m_clock->activeTimers();
        m_stream->write(lines);
        QVERIFY(kWaitFor([&] { return m_clock->activeTimers() > before; }));
    }

    // Waits for the stream and moves the clock past the refresh its connection asks for.
    void catchUp(Screen &screen)
    {
        // The order matters: the refresh is scheduled by the connection, so moving the clock
        // earlier would use up the debounce time before it has begun. The count must reach exactly
        // 1, so this suits only a screen that has not refreshed yet.
        QVERIFY(kWaitFor([&] { return hub().connected(); }));
        pass(KReaderTranslationEvents::kDebounce);
        QVERIFY(kWaitFor([&] { return screen.refreshes == 1; }));
    }

private slots:
    void init()
    {
        // The clock is in place before the services, so that timers they start run on it, and it
        // is the last to go in cleanup.
        m_clock = std::make_unique<KManualClock>();
        m_root = KServices::forTests(m_dir.path());
        m_server = std::make_unique<KLoopbackServer>();
        m_server->mapHosts({"core.brisel.test", "acme.brisel.test"});
        m_server->on("GET", kTokenPath, KScript::json(200, R"({"token":"abc"})"));
        m_streamStatus = 200;
        m_stream.reset();
        m_server->onRaw("GET", kStreamPath, [this](auto exchange) {
            if (m_streamStatus != 200) {
                exchange->respondJson(m_streamStatus, R"({"error":"unavailable"})");
                return;
            }
            m_stream = exchange;
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
            // A line that starts with a colon is a comment in the event stream format: it puts
            // bytes on the wire without being an event.
            exchange->write(": hi\n\n");
        });
        kjson::Object user;
        user["id"] = 7;
        kAwait(KSession::instance().signIn(QStringLiteral("T0K"), user));
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
        // The hub is told its state directly, so the tests do not depend on whether the test
        // window really gets activated.
        hub().setApplicationState(Qt::ApplicationActive);
    }
    void cleanup()
    {
        // Checked before the services go, while the hub still exists. It proves that destroying a
        // Screen also removes its listener, even in tests that never call watch(false).
        QCOMPARE(hub().listenerCount(), 0); // every screen of the test is gone
        QVERIFY(!hub().wanted());
        m_stream.reset();
        m_server.reset();
        m_root.reset();
        m_clock.reset();
    }

    void watchingScreenOpensTheStream()
    {
        Screen screen;
        screen.refresh->watch(true);
        QVERIFY(screen.refresh->listening());
        QVERIFY(kWaitFor([&] { return hub().connected(); }));
        const KLocalHttpRequest token = m_server->requestsTo(kTokenPath).constFirst();
        QCOMPARE(token.header("Authorization"), QByteArray("Bearer T0K"));
        const KLocalHttpRequest stream = m_server->requestsTo(kStreamPath).constFirst();
        // The token from the first answer is the stream's only credential: it travels in the
        // query, and the session's bearer header is sent to the token endpoint alone.
        QCOMPARE(stream.target, QByteArray("/rt/events?t=abc"));
        QCOMPARE(stream.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(stream.header("User-Agent"), QByteArray("BriselNative"));
        QVERIFY(!stream.hasHeader("Authorization"));
        // The connection itself catches up once.
        pass(KReaderTranslationEvents::kDebounce);
        QVERIFY(kWaitFor([&] { return screen.refreshes == 1; }));
        screen.refresh->watch(false);
        QVERIFY(!screen.refresh->listening());
        // The client hangs up asynchronously, so the server's end sees it a little later than
        // watch(false) returns.
        QVERIFY(kWaitFor([&] { return !m_stream->connected(); }));
    }

    void burstOfEventsRefreshesOnce()
    {
        Screen screen;
        screen.refresh->watch(true);
        catchUp(screen);
        // Three more quiet periods show that the connection asks for one refresh and not for a
        // repeating one.
        pass(KReaderTranslationEvents::kDebounce * 3);
        QCOMPARE(screen.refreshes, 1);
        // The catch-up is cleared from the counters, so that from here on they cover the burst
        // only.
        screen.refreshes = 0;
        screen.times.clear();
        const qint64 first = KTimers::now();
        QByteArray burst;
        for (int i = 0; i < 10; ++i)
            burst += "event: data_translation\ndata: {}\n\n";
        burst += "event: calendar_changed\n\n";
        // All eleven events arrive in one write while the clock stands still, so the debounce
        // starts at `first`.
        hear(burst);
        pass(KReaderTranslationEvents::kDebounce - kTick);
        QCOMPARE(screen.refreshes, 0);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return screen.refreshes == 1; }));
        // The refresh falls exactly one debounce after the burst began; eleven events neither add
        // refreshes nor push it back.
        QCOMPARE(screen.times.constFirst() - first, KReaderTranslationEvents::kDebounce.count());
        pass(KReaderTranslationEvents::kDebounce * 5);
        QCOMPARE(screen.refreshes, 1);
    }

    void unavailableStreamPollsEvery45Seconds()
    {
        m_streamStatus = 503;
        KAnswerCounter refusals(QString::fromLatin1(kStreamPath));
        Screen screen;
        kDrainEvents(); // the window's activation, before the screen listens
        screen.refresh->watch(true);
        // The refusal must have arrived before the clock moves, because polling is what the hub
        // falls back to after it.
        QVERIFY(kWaitFor([&] { return refusals.count() == 1; }));
        QVERIFY(kSettle());
        // With P for the poll and D for the debounce, the first refresh is due at P + D. This
        // stops one tick before it, and the next step reaches it.
        pass(KReaderTranslationEvents::kPoll + KReaderTranslationEvents::kDebounce - kTick);
        QCOMPARE(screen.refreshes, 0);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return screen.refreshes == 1; }));
        // The second refresh is due at 2P + D: the debounce shifts every refresh by the same
        // amount, so the distance between the two is P alone.
        pass(KReaderTranslationEvents::kPoll - kTick);
        QCOMPARE(screen.refreshes, 1);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return screen.refreshes == 2; }));
        // Compared with the clock's absolute value, which works because the clock starts at 0 and
        // nothing moves it before the screen listens.
        QCOMPARE(screen.times.at(0),
                 (KReaderTranslationEvents::kPoll + KReaderTranslationEvents::kDebounce).count());
        QCOMPARE(screen.times.at(1) - screen.times.at(0), KReaderTranslationEvents::kPoll.count());
        // Polling does not replace the stream: the hub has tried to open it again in the meantime.
        QVERIFY(kWaitFor([&] { return m_server->requestsTo(kStreamPath).size() >= 2; }));
        QVERIFY(!hub().connected());
    }

    void backgroundClosesAndResumeReopens()
    {
        Screen screen;
        screen.refresh->watch(true);
        catchUp(screen);
        hub().setApplicationState(Qt::ApplicationInactive);
        QVERIFY(!hub().wanted());
        QVERIFY(kWaitFor([&] { return !m_stream->connected(); }));
        // Two whole poll periods in the background bring neither a refresh nor another token
        // request, so the fallback poll is silent too.
        pass(KReaderTranslationEvents::kPoll * 2);
        QCOMPARE(screen.refreshes, 1);
        QCOMPARE(m_server->requestsTo(kTokenPath).size(), 1);

        // The delay is measured from the resume itself, not from the moment the new stream
        // connects. The resume and the reconnection together must still give one refresh.
        const qint64 resumed = KTimers::now();
        hub().setApplicationState(Qt::ApplicationActive);
        pass(KReaderTranslationEvents::kDebounce - kTick);
        QCOMPARE(screen.refreshes, 1);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return screen.refreshes == 2; }));
        QCOMPARE(screen.times.at(1) - resumed, KReaderTranslationEvents::kDebounce.count());
        QVERIFY(kWaitFor([&] { return m_server->requestsTo(kTokenPath).size() == 2; }));
    }

    void languageChangeTakesANewToken()
    {
        Screen screen;
        screen.refresh->watch(true);
        QVERIFY(kWaitFor([&] { return hub().connected(); }));
        QCOMPARE(m_server->requestsTo(kTokenPath).size(), 1);
        // init set "en", so this is a real change. The language belongs to the token request, so
        // the old stream cannot simply be kept: both the token and the stream are requested a
        // second time.
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        QVERIFY(kWaitFor([&] { return m_server->requestsTo(kTokenPath).size() == 2; }));
        QCOMPARE(m_server->requestsTo(kTokenPath).last().queryValue("ui_lang"),
                 QStringLiteral("pt"));
        QVERIFY(kWaitFor([&] { return m_server->requestsTo(kStreamPath).size() == 2; }));
    }

    void signOutClosesTheStream()
    {
        Screen screen;
        screen.refresh->watch(true);
        QVERIFY(kWaitFor([&] { return hub().connected(); }));
        kAwait(KSession::instance().signOut());
        // The hub gives up at once although the screen is still watching; only the closing of the
        // socket has to be waited for.
        QVERIFY(!hub().wanted());
        QVERIFY(kWaitFor([&] { return !m_stream->connected(); }));
    }

    void otherWorkspaceMakesNoCall()
    {
        kjson::Object ws;
        ws["key"] = "acme";
        ws["host"] = "acme.brisel.test";
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(ws));
        Screen screen;
        screen.refresh->watch(true);
        // Listening and wanted are separate: the screen registers as usual, but the hub decides
        // that this workspace gets no stream.
        QVERIFY(screen.refresh->listening());
        QVERIFY(!hub().wanted());
        pass(KReaderTranslationEvents::kPoll * 2);
        // Covers every request since init, so signing in and setting the language must not have
        // called the server either.
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(screen.refreshes, 0);
    }

    void hiddenScreenStopsListeningAndCatchesUpOnReturn()
    {
        Screen screen;
        screen.refresh->watch(true);
        catchUp(screen);
        screen.stack.setCurrentWidget(screen.other);
        QVERIFY(!screen.refresh->visible());
        QVERIFY(!screen.refresh->listening());
        screen.stack.setCurrentWidget(screen.page);
        // The clock is not moved here, so the refresh on return does not wait for the debounce.
        QVERIFY(kWaitFor([&] { return screen.refreshes == 2; }));
        QVERIFY(screen.refresh->listening());
    }

    void busyScreenRefreshesOneAtATime()
    {
        QStackedWidget stack;
        auto *page = new QWidget;
        stack.addWidget(page);
        int started = 0;
        // Shared with the coroutine, which may still be suspended in its sleep when the test
        // function ends.
        auto released = std::make_shared<bool>(false);
        auto *refresh = new KReaderTranslationRefresh(page, [&started, released] {
            ++started;
            return waitUntil(released);
        });
        stack.show();
        refresh->watch(true);
        QVERIFY(kWaitFor([&] { return hub().connected(); }));
        pass(KReaderTranslationEvents::kDebounce);
        QVERIFY(kWaitFor([&] { return started == 1; }));
        QVERIFY(refresh->busy());
        // The event is heard and scheduled even though a refresh is running; what must not happen
        // is a second start while the first is unfinished.
        hear("event: data_translation\n\n");
        pass(KReaderTranslationEvents::kDebounce * 4);
        QCOMPARE(started, 1);
        *released = true;
        // Waits for the coroutine to end before the stack, and the page with it, is destroyed.
        QVERIFY(kWaitFor([&] { return !refresh->busy(); }));
    }

    void pagesRefreshOnlyWaitingRecords()
    {
        KReaderTranslationPages pages;
        pages.record(1, rows(R"([{"id":1,"title":"a"},{"id":2,"title":"b"}])"));
        QVERIFY(!pages.isWaiting());
        pages.record(2, rows(R"([{"id":3,"translation_pending":true},)"
                             R"({"id":"4","translation_pending":true},{"id":5}])"));
        QVERIFY(pages.isWaiting());
        // Ids are compared as strings, so the number 3 and the string "4" are treated alike.
        // Record 5 is not pending and is left out.
        QCOMPARE(pages.waitingOn(2), QSet<QString>({"3", "4"}));

        // Record 4 carries an outdated original on purpose, to show that a merge can also remove a
        // field.
        kjson::Array loaded = rows(R"([{"id":3,"title":"olá","translation_pending":true},)"
                                   R"({"id":"4","title":"x","title_original":"y",)"
                                   R"("translation_pending":true}])");
        QList<int> fetched;
        const auto fetch = [&fetched](int page) {
            fetched << page;
            return fetchPage(page);
        };
        const auto apply = [&loaded](const QList<std::pair<QString, kjson::Object>> &updates) {
            updateReaderTranslationFields(loaded, updates, {QStringLiteral("title")});
        };
        kAwait(pages.refresh(apply, fetch, [] { return true; }));
        // Page 1 had nothing waiting and is not fetched again.
        QCOMPARE(fetched, QList<int>{2});
        QVERIFY(!pages.isWaiting());
        // Record 3 gains the original it was sent. Record 4 came without one, so its old "y" is
        // removed and not kept beside the new title. Both lose their pending state, and record 5
        // is not added to the list.
        QCOMPARE(kjson::serialize(loaded),
                 QByteArray(R"([{"id":3,"title":"hello","translation_pending":false,)"
                            R"("title_original":"olá"},{"id":"4","title":"four",)"
                            R"("translation_pending":false}])"));
        // A page 1 load starts afresh.
        pages.record(2, rows(R"([{"id":9,"translation_pending":true}])"));
        pages.record(1, rows(R"([])"));
        QVERIFY(!pages.isWaiting());
    }

    void pagesStopWhenNoLongerCurrent()
    {
        KReaderTranslationPages pages;
        pages.record(1, rows(R"([{"id":1,"translation_pending":true}])"));
        pages.record(2, rows(R"([{"id":2,"translation_pending":true}])"));
        int applied = 0;
        bool current = true;
        const auto fetch = [&current](int page) {
            current = false; // the screen reloaded meanwhile
            return fetchPage(page);
        };
        // The check has to come after the fetch as well: `current` is still true when the refresh
        // starts and turns false during the first page. The late answer is dropped, and the pages
        // stay waiting for a later refresh.
        kAwait(pages.refresh([&applied](const auto &) { ++applied; }, fetch,
                             [&current] { return current; }));
        QCOMPARE(applied, 0);
        QVERIFY(pages.isWaiting());
    }

    void readerTextChoosesTranslationOrOriginal_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("original");
        QTest::addColumn<bool>("hasOriginal");
        QTest::newRow("translated")
            << QByteArray(R"({"title":"Hello","title_original":"Olá"})") << "Hello"
            << "Olá" << true;
        QTest::newRow("blank original")
            << QByteArray(R"({"title":"Hello","title_original":"   "})") << "Hello"
            << "Hello" << false;
        // The comparison ignores surrounding spaces, so this counts as no original, yet the text
        // itself is returned untrimmed.
        QTest::newRow("same text")
            << QByteArray(R"({"title":"Hi ","title_original":" Hi"})") << "Hi "
            << " Hi" << false;
        QTest::newRow("no title") << QByteArray(R"({"title_original":"Olá"})") << ""
                                  << "Olá" << true;
        QTest::newRow("number") << QByteArray(R"({"title":12})") << "12"
                                << "12" << false;
    }
    void readerTextChoosesTranslationOrOriginal()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, shown);
        QFETCH(QString, original);
        QFETCH(bool, hasOriginal);
        const kjson::Object row = kjson::parse(record)->as_object();
        QCOMPARE(readerText(row, QStringLiteral("title")), shown);
        QCOMPARE(readerText(row, QStringLiteral("title"), true), original);
        // One field with a differing original is enough: no row has a "body", so "title" decides.
        QCOMPARE(readerHasOriginal(row, {QStringLiteral("body"), QStringLiteral("title")}),
                 hasOriginal);
    }

    void pendingRows()
    {
        QVERIFY(translationPending(rows(R"([{"id":1},{"id":2,"translation_pending":true}])")));
        // Only the boolean true counts, not the string "true", and an element that is not an
        // object is passed over.
        QVERIFY(!translationPending(rows(R"([{"id":1,"translation_pending":"true"},3])")));
    }
};

QTEST_MAIN(TestReaderTranslation)
#include "tst_reader_translation.moc"
