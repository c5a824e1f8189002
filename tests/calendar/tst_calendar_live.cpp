#include "screen_test_env.h"

#include "core/detach.h"
#include "core/realtime.h"
#include "core/timers.h"
#include "manual_clock.h"
#include "screens/calendar/calendar_live.h"
#include "screens/calendar/calendar_screen.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPagePath = QStringLiteral("/api/mobile/brisel/v1/calendar_page.php");
const QString kStampPath = QStringLiteral("/api/mobile/brisel/v1/calendar_stamp.php");
const QString kStreamPath = QStringLiteral("/rt/events");

using std::chrono::milliseconds;
using std::chrono::seconds;
constexpr milliseconds kTick{1};
// The server's comment line on an open stream comes this often.
constexpr milliseconds kHeartbeat{20'000};

QStringList g_liveLog;
QtMessageHandler g_previousHandler = nullptr;

void calLiveRecordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_liveLog << text;
    if (g_previousHandler && type != QtDebugMsg)
        g_previousHandler(type, context, text);
}

} // namespace

/// The calendar keeping itself current: stamp checks, the live stream and their triggers,
/// against the loopback server, on a clock the test moves.
class TstCalendarLive : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    QString m_pageStamp;   // the stamp the next page carries
    QString m_serverStamp; // what the stamp check answers
    bool m_withLive = true;
    QByteArray m_token = "tok123";
    QByteArray m_rtUrl = "/rt/events";
    bool m_refuseStream = false;
    QByteArray m_firstLine; // written when a stream opens
    int m_pageDelayMs = 0;
    QList<std::shared_ptr<KLocalHttpExchange>> m_streams;
    QPointer<CalendarScreen> m_screen; // the last one opened
    qint64 m_lastBeat = 0;             // when the open stream last heard a line

    void serve()
    {
        m_env->server->on("GET", kPagePath, [this](const KLocalHttpRequest &) {
            QByteArray page =
                "{\"focus\":\"2024-05-01\",\"days\":[{\"date\":\"2024-05-01\",\"items\":[]}]";
            if (m_withLive)
                page += ",\"live\":{\"from\":\"2024-04-28\",\"to\":\"2024-05-04\",\"stamp\":\"" +
                        m_pageStamp.toUtf8() + "\"}";
            page += "}";
            return KScript::json(200, page).withDelay(m_pageDelayMs);
        });
        m_env->server->on("GET", kStampPath, [this](const KLocalHttpRequest &request) {
            if (request.queryValue("rt") == "1")
                return KScript::json(200, "{\"rt\":{\"token\":\"" + m_token + "\",\"url\":\"" +
                                              m_rtUrl + "\"}}");
            return KScript::json(200, "{\"stamp\":\"" + m_serverStamp.toUtf8() + "\"}");
        });
        m_env->server->onRaw(
            "GET", kStreamPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
                if (m_refuseStream) {
                    exchange->respondJson(404, "{\"error\":\"not_found\"}");
                    return;
                }
                m_streams << exchange;
                exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
                if (!m_firstLine.isEmpty())
                    exchange->write(m_firstLine);
            });
    }
    CalendarScreen *open()
    {
        auto *screen = new CalendarScreen;
        m_screen = screen;
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value(); });
        return screen;
    }
    // Opens the calendar, brings its stream up after the page and lets the checks settle; while
    // the clock moves (`pass`) the stream hears a comment line every 20 s. Answers the stamp
    // checks made so far.
    int openSettled(CalendarScreen *&screen)
    {
        screen = open();
        CalendarScreen *opened = screen;
        kWaitFor([this] { return !m_streams.isEmpty(); });
        m_streams.constLast()->write(": hi\n\n");
        kWaitFor([opened] { return opened->live() && opened->live()->connected(); });
        m_lastBeat = KTimers::now();
        kWaitFor([this, opened] { return stampChecks() >= 1 && !opened->checking(); });
        settle();
        kWaitFor([opened] { return !opened->checking(); });
        return stampChecks();
    }
    [[nodiscard]] int count(const QString &path) const
    {
        return int(m_env->server->requestsTo(path).size());
    }
    [[nodiscard]] int stampChecks() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kStampPath))
            n += request.queryValue("rt") != "1" ? 1 : 0;
        return n;
    }
    [[nodiscard]] int tokenFetches() const { return count(kStampPath) - stampChecks(); }
    [[nodiscard]] bool streamOpen() const
    {
        return !m_streams.isEmpty() && m_streams.constLast()->connected();
    }
    // The stream of the open screen, up on both ends.
    [[nodiscard]] bool liveUp() const
    {
        return m_screen && m_screen->live() && m_screen->live()->connected() && streamOpen();
    }
    // Writes `lines` to the last stream and waits until the screen's client has read them all.
    void hear(const QByteArray &lines)
    {
        QVERIFY(m_screen && m_screen->live());
        const quint64 before = m_screen->live()->linesRead();
        const quint64 count = quint64(lines.count('\n'));
        m_streams.constLast()->write(lines);
        QVERIFY(kWaitFor([&] { return m_screen->live()->linesRead() >= before + count; }));
    }
    // A change on the open stream, heard and past the client's debounce.
    void changed()
    {
        hear("event: calendar_changed\ndata: {}\n\n");
        pass(KCalendarLive::kDebounce);
    }
    // Lets a check that would have started reach the server (nothing is awaited: the absence is
    // what is checked).
    static void settle() { QVERIFY(kSettle()); }
    // Moves the clock on by `by` in steps of a second, letting each step's requests reach the
    // server, the stream hearing its comment line as the server sends it.
    void pass(milliseconds by)
    {
        while (by > milliseconds(0)) {
            const milliseconds step = std::min<milliseconds>(by, seconds(1));
            m_clock->advance(step);
            by -= step;
            QVERIFY(kSettle());
            if (liveUp() && KTimers::now() - m_lastBeat >= kHeartbeat.count()) {
                hear(": hi\n\n");
                m_lastBeat = KTimers::now();
            }
        }
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{"elsewhere.example"});
        m_pageStamp = m_serverStamp = QStringLiteral("s1");
        m_withLive = true;
        m_token = "tok123";
        m_rtUrl = "/rt/events";
        m_refuseStream = false;
        m_firstLine.clear();
        m_pageDelayMs = 0;
        m_streams.clear();
        m_lastBeat = 0;
        serve();
    }
    void cleanup()
    {
        m_streams.clear();
        m_env.reset();
        KCalendarLive::setClock({});
        m_clock.reset();
    }

    // The stream goes to the workspace's own host whatever path the server names, with exactly
    // the calendar's parameters and no credentials; its first line after the page checks once.
    void theStreamStaysOnTheWorkspaceHost_data()
    {
        QTest::addColumn<QByteArray>("rtUrl");
        QTest::addColumn<QString>("path");
        QTest::newRow("the default path") << QByteArray("/rt/events") << "/rt/events";
        QTest::newRow("no leading slash") << QByteArray("rt/events") << "/rt/events";
        QTest::newRow("another origin")
            << QByteArray("https://elsewhere.example/rt") << "/https://elsewhere.example/rt";
        QTest::newRow("a host-relative path")
            << QByteArray("//elsewhere.example/rt") << "/elsewhere.example/rt";
    }
    void theStreamStaysOnTheWorkspaceHost()
    {
        QFETCH(QByteArray, rtUrl);
        QFETCH(QString, path);
        m_rtUrl = rtUrl;
        QList<KLocalHttpRequest> streamRequests;
        m_env->server->setFallback([&streamRequests](std::shared_ptr<KLocalHttpExchange> exchange) {
            streamRequests << exchange->request();
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
        });
        CalendarScreen *screen = open();
        QVERIFY(kWaitFor([&] { return !m_streams.isEmpty() || !streamRequests.isEmpty(); }));
        const KLocalHttpRequest request =
            m_streams.isEmpty() ? streamRequests.constFirst() : m_streams.constFirst()->request();
        QCOMPARE(tokenFetches(), 1);
        QCOMPARE(request.path, path);
        QCOMPARE(request.host(), QStringLiteral("acme.brisel.test"));
        const QList<std::pair<QString, QString>> query = request.queryItems();
        const QList<std::pair<QString, QString>> expected{
            {"t", "tok123"}, {"p", "/modules/calendar"}, {"l", "calendar-app"}};
        QCOMPARE(query, expected);
        QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(request.header("User-Agent"), QByteArray("BRISEL-App calendar"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(!request.hasHeader("Cookie"));
        for (const KLocalHttpRequest &any : m_env->server->requests())
            QCOMPARE(any.host(), QStringLiteral("acme.brisel.test"));

        if (m_streams.isEmpty())
            return; // a path the test does not serve: the stream's first line is not tried
        const int before = stampChecks();
        m_streams.constFirst()->write(": hi\n\n");
        QVERIFY(kWaitFor([&] { return stampChecks() == before + 1 && !screen->checking(); }));
        const KLocalHttpRequest check = m_env->server->requestsTo(kStampPath).constLast();
        QCOMPARE(check.queryValue("from"), QStringLiteral("2024-04-28"));
        QCOMPARE(check.queryValue("to"), QStringLiteral("2024-05-04"));
        QVERIFY(check.hasHeader("Authorization"));
    }

    void aBurstOfChangesGivesOneCheckAfterItsLastEvent()
    {
        CalendarScreen *screen = nullptr;
        const int base = openSettled(screen);
        hear("event: calendar_changed\ndata: {}\n\n");
        pass(milliseconds(300));
        hear("event: calendar_changed\ndata: {}\n\n");
        pass(KCalendarLive::kDebounce - kTick);
        QCOMPARE(stampChecks(), base);
        QVERIFY(!screen->checking());
        pass(kTick);
        QVERIFY(kWaitFor([&] { return stampChecks() == base + 1 && !screen->checking(); }));
        pass(KCalendarLive::kDebounce * 2);
        QCOMPARE(stampChecks(), base + 1);
    }

    void onlyAnotherStampReloads_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("pageLoads");
        QTest::newRow("the same stamp") << "s1" << 1;
        QTest::newRow("another stamp") << "s2" << 2;
        QTest::newRow("an empty stamp") << "" << 1;
    }
    void onlyAnotherStampReloads()
    {
        QFETCH(QString, answer);
        QFETCH(int, pageLoads);
        CalendarScreen *screen = nullptr;
        const int base = openSettled(screen);
        m_serverStamp = answer;
        m_pageStamp = answer;
        changed();
        QVERIFY(kWaitFor([&] { return stampChecks() == base + 1 && !screen->checking(); }));
        QVERIFY(kWaitFor(
            [&] { return screen->loadsInFlight() == 0 && count(kPagePath) == pageLoads; }));
        settle();
        QCOMPARE(count(kPagePath), pageLoads);
        // A reload brought the new stamp: the next check finds nothing new.
        changed();
        QVERIFY(kWaitFor([&] { return stampChecks() == base + 2 && !screen->checking(); }));
        settle();
        QCOMPARE(count(kPagePath), pageLoads);
    }

    // With the stream refused the fallback checks every minute; with it up only once 170 s
    // have passed since the last check.
    void theFallbackFollowsTheStream_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("minGapMs");
        QTest::newRow("stream refused") << true << 60'000;
        QTest::newRow("stream up") << false << 170'000;
    }
    void theFallbackFollowsTheStream()
    {
        QFETCH(bool, refused);
        QFETCH(int, minGapMs);
        m_refuseStream = refused;
        QList<qint64> checkTimes;
        connect(m_env->server.get(), &KLoopbackServer::requestArrived, this,
                [&](const KLocalHttpRequest &request) {
                    if (request.path == kStampPath && request.queryValue("rt") != "1")
                        checkTimes << KTimers::now();
                });
        CalendarScreen *screen = nullptr;
        if (refused)
            screen = open();
        else
            openSettled(screen);
        for (int second = 0; checkTimes.size() < 3 && second < 1000; ++second)
            pass(seconds(1));
        QVERIFY(checkTimes.size() >= 3);
        // The fallback ticks every minute; with the stream up the first tick 170 s after the
        // last check asks.
        const qint64 seen = checkTimes.at(2) - checkTimes.at(1);
        QVERIFY2(seen >= minGapMs && seen < minGapMs + 60'000, qPrintable(QString::number(seen)));
        if (refused) {
            QVERIFY(count(kStreamPath) >= 1);
            QVERIFY(!screen->live()->connected());
        } else {
            QCOMPARE(count(kStreamPath), 1);
        }
        QCOMPARE(count(kPagePath), 1);
    }

    // A stream that drops and comes back checks only when the last check started over 5 s ago.
    void aReconnectChecksOnlyLongAfterTheLastCheck_data()
    {
        QTest::addColumn<int>("sinceCheckMs");
        QTest::addColumn<int>("checks");
        QTest::newRow("3 s after a check") << 3'000 << 1;
        QTest::newRow("6 s after a check") << 6'000 << 2;
    }
    void aReconnectChecksOnlyLongAfterTheLastCheck()
    {
        QFETCH(int, sinceCheckMs);
        QFETCH(int, checks);
        qint64 now = 1'000'000;
        KCalendarLive::setClock([&now] { return now; });
        CalendarScreen *screen = nullptr;
        openSettled(screen);
        m_firstLine = ": hi\n\n";
        screen->onLiveSignal();
        QVERIFY(kWaitFor([&] { return !screen->checking(); }));
        const int base = stampChecks();
        now += sinceCheckMs;
        m_streams.constFirst()->finish();
        QVERIFY(kWaitFor([&] { return !screen->live()->connected(); }));
        // The stream comes back after its retry delay; the calendar's own clock stands still.
        m_clock->advance(VudRealtime::kFailedRetry);
        QVERIFY(kWaitFor([&] { return screen->live()->connected() && m_streams.size() == 2; }));
        QVERIFY(
            kWaitFor([&] { return stampChecks() == base + checks - 1 && !screen->checking(); }));
        settle();
        QCOMPARE(stampChecks(), base + checks - 1);
        QCOMPARE(tokenFetches(), 1); // the reconnection reused the stream URL
    }

    // An empty or failed token backs off 0, 1, 2, 4, 8, then 10 minutes while the client asks
    // every minute; a success resets the count and its URL serves for an hour.
    void theTokenFetchBacksOff()
    {
        qint64 now = 5'000'000;
        KCalendarLive::setClock([&now] { return now; });
        m_token = "";
        KCalendarLive live({}, {});
        QList<int> fetchedAt; // minutes
        for (int minute = 0; minute <= 37; ++minute) {
            now = 5'000'000 + qint64(minute) * 60'000;
            const int before = tokenFetches();
            const std::optional<QUrl> url = kAwait(live.tokenUrl());
            QVERIFY(!url);
            if (tokenFetches() > before)
                fetchedAt << minute;
        }
        QCOMPARE(fetchedAt, (QList<int>{0, 1, 2, 4, 8, 16, 26, 36}));
        QCOMPARE(live.failures(), 8);

        m_token = "tok123";
        now += 10 * 60'000;
        const std::optional<QUrl> first = kAwait(live.tokenUrl());
        QVERIFY(first);
        QCOMPARE(live.failures(), 0);
        const int fetches = tokenFetches();
        now += 59 * 60'000;
        QCOMPARE(kAwait(live.tokenUrl()), first);
        QCOMPARE(tokenFetches(), fetches);
        now += 60'000;
        m_token = "";
        QVERIFY(!kAwait(live.tokenUrl()));
        QVERIFY(!kAwait(live.tokenUrl())); // after one failure the next ask may fetch at once
        QCOMPARE(tokenFetches(), fetches + 2);
        QCOMPARE(live.failures(), 2);
    }

    void aCheckDuringALoadRunsOnceAfterIt()
    {
        CalendarScreen *screen = nullptr;
        const int base = openSettled(screen);
        m_pageDelayMs = 200;
        screen->go(QStringLiteral("2024-05-08"));
        QCOMPARE(screen->loadsInFlight(), 1);
        screen->onLiveSignal();
        screen->onLiveSignal();
        QVERIFY(screen->checkPending());
        QCOMPARE(stampChecks(), base);
        QSignalSpy settled(screen, &CalendarScreen::loadsSettled);
        QVERIFY(settled.wait());
        QCOMPARE(stampChecks(), base);
        QVERIFY(kWaitFor([&] { return stampChecks() == base + 1 && !screen->checking(); }));
        settle();
        QCOMPARE(stampChecks(), base + 1);
        QCOMPARE(count(kPagePath), 2);
    }

    // A page over the calendar stops its stream and its checks; closing it checks at once,
    // reconnects and reloads what changed meanwhile.
    void aCoveringPageHoldsTheChecksUntilItCloses()
    {
        m_env->recordScreens();
        CalendarScreen *screen = nullptr;
        const int base = openSettled(screen);
        m_firstLine = ": hi\n\n";
        QPointer<CalendarScreen> guard(screen);
        kDetach(screen->openAvailability(QStringLiteral("CalendarAvailabilityScreen")),
                QStringLiteral("finder"));
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 3; }));
        QVERIFY(kWaitFor([&] { return !streamOpen(); }));
        QVERIFY(!screen->live()->running());
        m_serverStamp = m_pageStamp = QStringLiteral("s2");
        screen->onLiveSignal();
        QVERIFY(!screen->checking());
        pass(seconds(130));
        QCOMPARE(stampChecks(), base);
        QCOMPARE(count(kStreamPath), 1);

        m_env->navigator->pop();
        QVERIFY(screen->checking());
        QVERIFY(kWaitFor([&] { return count(kStreamPath) == 2 && streamOpen(); }));
        QVERIFY(kWaitFor([&] { return count(kPagePath) == 2 && screen->loadsInFlight() == 0; }));
        QCOMPARE(stampChecks(), base + 1);
        QVERIFY(guard);
    }

    // Under a sheet the calendar stays shown but is not on top: a change waits, retried every
    // 3 s, and is checked as soon as the sheet closes.
    void aSheetPutsTheCheckOffUntilItCloses()
    {
        CalendarScreen *screen = nullptr;
        const int base = openSettled(screen);
        kDetach(screen->openFilters(), QStringLiteral("filters"));
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 1; }));
        m_serverStamp = m_pageStamp = QStringLiteral("s2");
        screen->onLiveSignal();
        QVERIFY(screen->checkPending());
        pass(seconds(30));
        QCOMPARE(stampChecks(), base);
        QVERIFY(streamOpen());

        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        QVERIFY(kWaitFor([&] { return stampChecks() == base + 1; }));
        QVERIFY(kWaitFor([&] { return count(kPagePath) == 2 && screen->loadsInFlight() == 0; }));
        QVERIFY(!screen->checkPending());
    }

    void minimisingPausesAndRestoringChecks()
    {
        CalendarScreen *screen = nullptr;
        const int base = openSettled(screen);
        m_firstLine = ": hi\n\n";
        QVERIFY(streamOpen());
        m_env->window->showMinimized();
        QVERIFY(kWaitFor([&] { return !streamOpen(); }));
        QVERIFY(!screen->live()->running());
        screen->onLiveSignal();
        QVERIFY(!screen->checking());

        QCOMPARE(stampChecks(), base);
        m_env->window->showNormal();
        QVERIFY(kWaitFor([&] { return stampChecks() == base + 1; }));
        QVERIFY(kWaitFor([&] { return count(kStreamPath) == 2 && streamOpen(); }));
    }

    void closingEndsTheStreamAndEveryTimer()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("brisel.*.debug=true"));
        g_liveLog.clear();
        g_previousHandler = qInstallMessageHandler(calLiveRecordMessage);
        CalendarScreen *screen = nullptr;
        openSettled(screen);
        QVERIFY(streamOpen());
        QPointer<CalendarScreen> guard(screen);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return !guard; }));
        QVERIFY(kWaitFor([&] { return !streamOpen(); }));
        m_env->server->clearRequests();
        pass(seconds(70));
        qInstallMessageHandler(g_previousHandler);
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(m_env->server->requests().isEmpty());
        QVERIFY(!g_liveLog.isEmpty());
        for (const QString &line : std::as_const(g_liveLog))
            QVERIFY2(!line.contains(u"tok123"), qPrintable(line));
    }

    void aPageWithoutARangeStampIsNeverChecked()
    {
        m_withLive = false;
        m_firstLine = ": hi\n\n";
        CalendarScreen *screen = open();
        screen->onLiveSignal();
        pass(seconds(130));
        QCOMPARE(stampChecks(), 0);
        QCOMPARE(count(kPagePath), 1);
        // Nor does it open the event stream: there is nothing for it to keep current.
        QCOMPARE(tokenFetches(), 0);
        QVERIFY(m_streams.isEmpty());
        QVERIFY(!screen->live() || !screen->live()->connected());
    }
};

QTEST_MAIN(TstCalendarLive)
#include "tst_calendar_live.moc"
