// The AI operations map's state: the first load and its retry, the live feed (first replay,
// fresh events, the queue's bound, answers out of order), pulses, flashes, bursts and captions,
// map reloads, the statistics line, the seven-band layout and its fit, camera flights, the tour
// and input, and the map's texts. Answers come from the loopback server; time from the manual
// clock.
#include "test_support.h"

#include "kits/tv_ai/ai_opsmap.h"
#include "kits/tv_ai/ai_opsmap_screen.h"
#include "kits/tv_ai/ai_view_state.h"
#include "kits/tv_frame/tv_frame.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QRegularExpression>
#include <QResizeEvent>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Map and live requests share this path and differ only in the query value "call", so a request
// count on kAi takes in both kinds.
const QString kAi = QStringLiteral("/api/mobile/brisel/v1/ai_screens_page.php");

// A node object.
kjson::Value node(const QString &id, const QString &level, bool root = false)
{
    kjson::Object out;
    out["id"] = kjson::jstr(id);
    out["level"] = kjson::jstr(level);
    // Only roots carry "kind"; further nodes leave the key out, as the view tells the two apart by
    // it.
    if (root)
        out["kind"] = "root";
    return out;
}

// A map with a root per layer and `others` further nodes in layer "agents".
kjson::Object mapWith(int others, const QString &layer = QStringLiteral("agents"))
{
    kjson::Array nodes;
    // The roots go in first and in the order of kLevels, so nodes[0] belongs to the first layer
    // and mapWith(3) yields 7 + 3 = 10 nodes.
    for (const char *level : aiopsmap::kLevels)
        nodes.push_back(node(QStringLiteral("root_") + level, QLatin1String(level), true));
    for (int i = 0; i < others; ++i)
        nodes.push_back(node(QStringLiteral("n%1").arg(i), layer));
    kjson::Object out;
    out["nodes"] = std::move(nodes);
    out["links"] = kjson::Array();
    return out;
}

// Builds one event of the live feed. "big" is written as the number 1 and left out otherwise, so
// the ordinary event also exercises the missing key.
kjson::Value liveEvent(const QString &key, const QStringList &path, const QString &kind = "chat",
                       bool big = false)
{
    kjson::Object out;
    out["k"] = kjson::jstr(key);
    kjson::Array ids;
    for (const QString &id : path)
        ids.push_back(kjson::jstr(id));
    out["path"] = std::move(ids);
    out["kind"] = kjson::jstr(kind);
    if (big)
        out["big"] = 1;
    return out;
}

// A live answer with events e<from> … e<from + count − 1> along two roots.
QByteArray live(int from, int count, int total)
{
    // Events run from oldest to newest, which is the order the replay and the trimming tests count
    // on. The total is a separate argument, so a test can set it above or below the number of
    // events listed.
    kjson::Array events;
    for (int i = from; i < from + count; ++i)
        events.push_back(
            liveEvent(QStringLiteral("e%1").arg(i), {"root_situation", "root_engine"}));
    kjson::Object out;
    out["events"] = std::move(events);
    out["total"] = total;
    return kjson::serialize(out);
}

} // namespace

// Tests come in two styles. Those about loading call makeState() and start() and wait for the
// loopback server; those about drawing, layout and input call builtState(), which skips the
// requests. In both, state time moves only when a test advances the manual clock, so due times and
// flight lengths can be checked to within one 16 ms step.
class TstAiOpsMap : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiAiSource> m_source;
    // A QPointer, because some tests destroy the surface themselves; it then reads null and the
    // delete in cleanup() does nothing.
    QPointer<AiViewSurface> m_surface;
    // Both bodies are read when a request arrives, not when the handler is installed, so assigning
    // to them changes the next answer.
    QByteArray m_map;
    QByteArray m_live;
    // Status and delay apply to the map call; the live call is answered at once with 200.
    int m_mapStatus = 200;
    int m_mapDelayMs = 0;

    // Each call makes a new surface and points m_surface at it, so after a second call the first
    // surface is no longer tracked here.
    AiOpsMapViewState *makeState(const QString &lang = QStringLiteral("en"))
    {
        m_surface = new AiViewSurface(m_env->window.get());
        return new AiOpsMapViewState(m_source.get(), lang, m_surface);
    }
    // A state with the map built and its clock running, without the network.
    AiOpsMapViewState *builtState(const kjson::Object &map)
    {
        // The log is silenced before _build() runs. The clock is started by hand because start(),
        // which would also send the requests, is not called.
        AiOpsMapViewState *state = makeState();
        state->log = [](const QString &) {};
        // On failure QVERIFY leaves the function with a bare return, which does not compile in a
        // function that returns a pointer. The lambda takes that return; the failure is recorded
        // and builtState() goes on.
        [&] { QVERIFY(state->_build(map)); }();
        state->clock().start();
        return state;
    }
    // Moves time in frame-sized steps until the state's clock reaches the target, so it can
    // overshoot by less than 16 ms: 0.1 s takes 7 steps, or 112 ms. The 1e-9 keeps a rounding
    // error from adding a step when the target is a multiple of 16 ms. The state's clock must be
    // running, since the loop ends only when _t() moves.
    void ticks(AiOpsMapViewState *state, double seconds)
    {
        const double until = state->_t() + seconds;
        while (state->_t() < until - 1e-9)
            m_clock->advance(16ms);
    }

private Q_SLOTS:
    // QTest calls this before each test function and each data row. The one test object serves
    // them all, so the answer fields are set back here as well.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<DadiAiSource>();
        // The default answers: a map of ten nodes, and the events e0 to e19 with a total of 57.
        // The numbers in the feed tests follow from these.
        m_map = kjson::serialize(mapWith(3));
        m_live = live(0, 20, 57);
        m_mapStatus = 200;
        m_mapDelayMs = 0;
        m_env->server->on("GET", kAi, [this](const KLocalHttpRequest &request) {
            if (request.queryValue("call") == u"map") {
                KScript answer = KScript::json(m_mapStatus, m_map);
                answer.withDelay(m_mapDelayMs);
                return answer;
            }
            return KScript::json(200, m_live);
        });
    }
    // The surface goes first, because the state attached to it holds a plain pointer to the
    // source. The environment goes last, since its window and server are used by everything before
    // it.
    void cleanup()
    {
        delete m_surface.data();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- The feed

    void firstPollReplaysTheLastEight()
    {
        AiOpsMapViewState *state = makeState();
        state->start();
        // The clock starts only after the first load has succeeded, so a running clock marks the
        // end of the load. No time has passed at this point.
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        QCOMPARE(state->liveData->total, 57.0);
        // The count starts at the total less the replayed events, 57 − 8 = 49, and each replayed
        // event then adds one.
        QCOMPARE(state->eventCount, 49);
        // All 20 keys are remembered, also those of the 12 events that are not replayed; otherwise
        // the next poll would queue them as new.
        QCOMPARE(int(state->seenKeys.size()), 20);
        QCOMPARE(int(state->eventQueue.size()), 8);
        for (int i = 0; i < 8; ++i) {
            // The replay starts after 0.6 s and is spaced by 0.7 s, so the eighth event is due at
            // 0.6 + 4.9 = 5.5 s.
            QCOMPARE(state->eventQueue[std::size_t(i)].due, 0.6 + 0.7 * i);
            QCOMPARE(state->eventQueue[std::size_t(i)].event.key,
                     QStringLiteral("e%1").arg(12 + i));
        }
        // The steps end at 5.456 s, just before the last event is due: seven have played and 49 +
        // 7 = 56. The next 0.1 s passes 5.5 s and brings 57.
        ticks(state, 5.45);
        QCOMPARE(state->eventCount, 56);
        ticks(state, 0.1);
        QCOMPARE(state->eventCount, 57);
        QVERIFY(state->eventQueue.empty());
        QCOMPARE(state->statusText, QString());
        QVERIFY(state->loaded);
        // The live poll asks for the 15-minute window in the view's language.
        const QList<KLocalHttpRequest> asked = m_env->server->requestsTo(kAi);
        QCOMPARE(KScreenTestEnv::ownQuery(asked.at(0)),
                 QString("screen=opsmap&call=map&screen_lang=en"));
        QCOMPARE(KScreenTestEnv::ownQuery(asked.at(1)),
                 QString("screen=opsmap&call=live&screen_lang=en&window=15m"));
    }

    void fewerEventsThanTheTotalNeverCountsPast()
    {
        // Three events with a total of 2 would start the count at −1; it starts at 0 instead.
        m_live = live(0, 3, 2);
        AiOpsMapViewState *state = makeState(QStringLiteral("ja"));
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        QCOMPARE(state->eventCount, 0);
        int most = 0;
        // 200 steps are 3.2 s, past the third event's due time of 2.0 s. The highest value is
        // kept, so even a count of 3 that lasted one frame would fail the test.
        for (int i = 0; i < 200; ++i) {
            m_clock->advance(16ms);
            most = std::max(most, state->eventCount);
        }
        QCOMPARE(most, 2);
        // The view's language "ja" goes out to the server as "jp".
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kAi).at(0)),
                 QString("screen=opsmap&call=map&screen_lang=jp"));
    }

    void laterPollsQueueOnlyFreshEvents()
    {
        AiOpsMapViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        // Six seconds let the whole replay finish, so whatever is queued later comes from the
        // polls below.
        ticks(state, 6);
        QVERIFY(state->eventQueue.empty());
        // Three new events behind the known ones.
        m_live = live(0, 23, 60);
        // No time is advanced from here on, so the due times can be compared with t exactly. Fresh
        // events start at once and are spaced by 0.45 s, tighter than the 0.7 s of the first
        // replay.
        const double t = state->_t();
        state->_pollLive();
        QVERIFY(kWaitFor([&] { return state->eventQueue.size() == 3; }));
        QCOMPARE(state->eventQueue[0].due, t);
        QCOMPARE(state->eventQueue[1].due, t + 0.45);
        QCOMPARE(state->eventQueue[2].due, t + 0.9);
        QCOMPARE(state->eventQueue[0].event.key, QString("e20"));
        // Nothing new: nothing queued.
        state->_pollLive();
        QVERIFY(kSettle());
        QCOMPARE(int(state->eventQueue.size()), 3);
        // 45 new ones: the 5 oldest entries go.
        m_live = live(100, 45, 200);
        state->_pollLive();
        // The applied sequence number reaches the last one sent when the newest answer has been
        // taken in. The queue's size would be a poor sign to wait for, as it is the value under
        // test.
        QVERIFY(kWaitFor([&] { return state->appliedPollSeq == state->pollSeq; }));
        QVERIFY(kSettle());
        // The three waiting events and the 45 new ones make 48. The queue holds 40 and drops from
        // the front, which leaves e105 to e144.
        QCOMPARE(int(state->eventQueue.size()), 40);
        QCOMPARE(state->eventQueue.front().event.key, QString("e105"));
    }

    void anOlderAnswerArrivingLateIsIgnored()
    {
        AiOpsMapViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Replaces the handler set in init() by one that keeps each exchange open, so the test
        // decides when and in which order the answers leave.
        m_env->server->onRaw("GET", kAi, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        state->_pollLive();
        state->_pollLive();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // The second request is answered first. The first one's answer then carries a lower
        // sequence number than the one already applied and is dropped, so the total stays at 70
        // and does not fall back to 65.
        held.at(1)->respondJson(200, live(0, 22, 70));
        QVERIFY(kWaitFor([&] { return state->appliedPollSeq == state->pollSeq; }));
        held.at(0)->respondJson(200, live(0, 21, 65));
        QVERIFY(kSettle());
        QCOMPARE(state->liveTotal, 70);
        QCOMPARE(state->liveData->total, 70.0);
    }

    void seenKeysKeepTheNewestOnly()
    {
        // Two answers of 2600 events without a common key make 5200 keys, more than the usual
        // 5000. The limit has risen to 5200 here so that none of them is forgotten.
        m_live = live(0, 2600, 2600);
        AiOpsMapViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        m_live = live(2600, 2600, 5200);
        state->_pollLive();
        QVERIFY(kWaitFor([&] { return state->seenKeys.size() == 5200; }));
        QCOMPARE(state->seenLimit(), 5200);
        // After a short answer the limit is back at 5000. Of the keys e0 to e5299 the oldest 300
        // go, so e299 is forgotten and e300 is the first one kept.
        m_live = live(5200, 100, 5300);
        state->_pollLive();
        QVERIFY(kWaitFor([&] { return state->seenLimit() == 5000; }));
        QCOMPARE(int(state->seenKeys.size()), 5000);
        QVERIFY(!state->seenKeys.contains("e299"));
        QVERIFY(state->seenKeys.contains("e300"));
        QVERIFY(state->seenKeys.contains("e5299"));
    }

    void aFailedPollMarksTheLiveDataStale()
    {
        AiOpsMapViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        const int queued = int(state->eventQueue.size());
        // Valid JSON with status 200, but an event that is a number and not an object. The answer
        // is refused as a whole: its total of 3 is not taken, the queue stays as it was, and the
        // earlier data remains, marked stale.
        m_live = "{\"events\":[1],\"total\":3}";
        state->_pollLive();
        QVERIFY(kWaitFor([&] { return state->liveData->stale; }));
        QCOMPARE(int(state->eventQueue.size()), queued);
        QCOMPARE(state->liveTotal, 57);
    }

    void aFailedFirstLoadRetriesEveryTenSeconds()
    {
        m_mapStatus = 500;
        AiOpsMapViewState *state = makeState();
        QStringList lines;
        state->log = [&lines](const QString &line) { lines << line; };
        state->start();
        // The ellipsis is the status shown after a failed first load, so waiting for it also waits
        // for the failure to be handled.
        QVERIFY(kWaitFor([&] { return state->statusText == u"…"; }));
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.at(0).startsWith(QStringLiteral("[ai-tv] opsmap: ")));
        QVERIFY(!state->loaded);
        // Stops 10 ms short of the retry, and the missing 10 ms below then trigger it. The single
        // request so far is the map's: without a map the live call is not sent.
        m_clock->advance(9'990ms);
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kAi).size(), 1);
        m_clock->advance(10ms);
        QVERIFY(kWaitFor([&] { return lines.size() == 2; }));
        QCOMPARE(m_env->server->requestsTo(kAi).size(), 2);
        m_mapStatus = 200;
        // The third attempt succeeds. Only then do the clock and the two repeating timers run.
        m_clock->advance(10'000ms);
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        QVERIFY(state->loaded);
        QCOMPARE(state->statusText, QString());
        QVERIFY(state->liveTimer && state->liveTimer->isActive());
        QVERIFY(state->mapTimer && state->mapTimer->isActive());
        m_env->server->clearRequests();
        // Four seconds is the period of the live poll, and the map's is a minute, so one request
        // is expected.
        m_clock->advance(4'000ms);
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kAi).size(), 1);
    }

    void aViewClosedDuringARequestChangesNothing()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kAi, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        AiOpsMapViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // Destroys the view while its request is still open. The answer that follows must find
        // nobody to act on it.
        delete m_surface.data();
        held.at(0)->respondJson(200, m_map);
        QVERIFY(kSettle());
        // Twenty seconds would cover two retries of a failed load and several live polls, had a
        // timer outlived the view.
        m_clock->advance(20'000ms);
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kAi).size(), 1);
    }

    void aViewClosedWhileItsMapIsHeldLeavesNothingBehind()
    {
        // The delay keeps the map's answer back, so the server has seen the request while the view
        // is still without a map.
        m_mapDelayMs = 2000;
        // Uses the whole widget, not makeState(), because its destructor is what is being tested.
        auto *view =
            new AiOpsMapView(m_source.get(), QStringLiteral("en"), {}, m_env->window.get());
        view->resize(1280, 720);
        view->show();
        view->state()->log = [](const QString &) {};
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kAi).size() == 1; }));
        // Both are watched through QPointer, so their destruction together with the view can be
        // read off afterwards.
        QPointer<AiViewSurface> surface = view->surface();
        QPointer<AiFrameClock> clock = &view->state()->clock();
        QVERIFY(!clock->running());
        // Counted while the view exists but its clock is idle. The same number after the delete
        // shows that closing the view neither leaves a receiver behind nor removes another's.
        const int receivers = aiFrameTimingsReceivers();
        delete view;
        QVERIFY(surface.isNull());
        QVERIFY(clock.isNull());
        QCOMPARE(aiFrameTimingsReceivers(), receivers);
        QVERIFY(kSettle());
        // Seven hours in steps of a minute. Many steps give a timer left behind many chances to
        // fire, and the request count would show it.
        for (int i = 0; i < 7 * 60; ++i)
            m_clock->advance(60s);
        kDrainEvents();
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kAi).size(), 1);
    }

    void twoMapsStartedAlikePlaceEveryNodeAlike()
    {
        const auto started = [this] {
            AiOpsMapViewState *state = makeState();
            state->log = [](const QString &) {};
            state->start();
            // Wrapped for the same reason as in builtState(): the outer lambda returns a pointer.
            [&] { QVERIFY(kWaitFor([&] { return state->loaded; })); }();
            return state;
        };
        AiOpsMapViewState *first = started();
        AiOpsMapViewState *second = started();
        // Equal generator states mean that both maps made the same number of draws from the same
        // seed. Each state needs a generator of its own for this; a shared one would give the
        // second map other values.
        QCOMPARE(first->rng.state(), second->rng.state());
        QCOMPARE(first->nodes.size(), second->nodes.size());
        QVERIFY(!first->nodes.empty());
        for (std::size_t i = 0; i < first->nodes.size(); ++i) {
            QCOMPARE(first->nodes[i]->id(), second->nodes[i]->id());
            QCOMPARE(first->nodes[i]->x, second->nodes[i]->x);
            QCOMPARE(first->nodes[i]->y, second->nodes[i]->y);
            QCOMPARE(first->nodes[i]->phase, second->nodes[i]->phase);
        }
        // And the same as a generator seeded with 3 draws.
        AiRng three(3);
        // The first draw becomes the first node's phase. An extra draw ahead of it, or another
        // seed, would shift every phase and change how the map looks.
        QCOMPARE(first->nodes[0]->phase, 2 * M_PI * three());
    }

    void theMapReloadsEveryMinuteKeepingTheCamera()
    {
        AiOpsMapViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        // The next reload brings 7 + 5 = 12 nodes in place of 10, so the node count shows when it
        // has arrived.
        m_map = kjson::serialize(mapWith(5));
        ticks(state, 59.9);
        QVERIFY(kSettle());
        QCOMPARE(int(state->nodes.size()), 10);
        // The camera is at rest here. The tour's last step was at 54 s with a flight of 1.4 s, and
        // the next is due at 63 s, so a change of camX around 60 s could come only from the
        // reload.
        const double camX = state->camX;
        const int focus = state->focusIndex;
        ticks(state, 0.11);
        QVERIFY(kWaitFor([&] { return state->nodes.size() == 12; }));
        QCOMPARE(state->camX, camX);
        QCOMPARE(state->focusIndex, focus);
        // A reload that cannot be read keeps the model.
        m_map = "{\"nodes\":[1]}";
        ticks(state, 60);
        QVERIFY(kSettle());
        QCOMPARE(int(state->nodes.size()), 12);
    }

    // ---- Pulses, flashes, bursts, captions

    void aPathOfOneKnownNodeFlashesIt_data()
    {
        QTest::addColumn<bool>("big");
        QTest::newRow("normal") << false;
        QTest::newRow("big") << true;
    }
    void aPathOfOneKnownNodeFlashesIt()
    {
        QFETCH(bool, big);
        AiOpsMapViewState *state = builtState(mapWith(0));
        state->liveTotal = 10;
        // Ids that the map does not know are dropped, which leaves root_brain alone. A pulse needs
        // two nodes to travel between, so the node flashes at once instead, and a big event also
        // bursts there.
        state->_startPulse(aiopsmap::OpsEvent::fromJson(
            liveEvent("a", {"nope", "root_brain", "gone"}, "ocr", big).as_object()));
        QVERIFY(state->pulses.empty());
        QCOMPARE(state->nodeById.value("root_brain")->flash, big ? 1.4 : 0.9);
        QCOMPARE(state->nodeById.value("root_brain")->flashColor, QRgb(0xFFA3E635));
        QCOMPARE(int(state->bursts.size()), big ? 1 : 0);
        // The event counts and is listed although no pulse was made. The count is held at the
        // total, which is why the test sets liveTotal first.
        QCOMPARE(state->eventCount, 1);
        QCOMPARE(int(state->recentEvents.size()), 1);
    }

    void sixtyPulsesLeaveRoomOnlyForBigOnes()
    {
        AiOpsMapViewState *state = builtState(mapWith(0));
        state->liveTotal = 1000;
        // No time passes in the loop, so all sixty pulses are still under way when the next event
        // comes.
        for (int i = 0; i < 60; ++i)
            state->_startPulse(aiopsmap::OpsEvent::fromJson(
                liveEvent(QString::number(i), {"root_situation", "root_result"}).as_object()));
        QCOMPARE(int(state->pulses.size()), 60);
        state->_startPulse(aiopsmap::OpsEvent::fromJson(
            liveEvent("n", {"root_situation", "root_result"}).as_object()));
        // An ordinary event beyond the sixtieth gets no pulse, yet it is counted and goes to the
        // front of the recent events, which keep six.
        QCOMPARE(int(state->pulses.size()), 60);
        QCOMPARE(state->eventCount, 61);
        QCOMPARE(state->recentEvents.front().key, QString("n"));
        QCOMPARE(int(state->recentEvents.size()), 6);
        state->_startPulse(aiopsmap::OpsEvent::fromJson(
            liveEvent("b", {"root_situation", "root_result"}, "chat", true).as_object()));
        // A big event takes the place of the oldest pulse, "0". The number stays at 60, "1" is now
        // in front and "b" at the back.
        QCOMPARE(int(state->pulses.size()), 60);
        QCOMPARE(state->pulses.front().event.key, QString("1"));
        QCOMPARE(state->pulses.back().event.key, QString("b"));
        QCOMPARE(state->pulses.back().size, 24 + 2.5);
    }

    void segmentsTakeBetweenAFifthAndThreeQuartersOfASecond_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("seconds");
        // Pulses run at 300 units a second within limits: 150 units take 0.5 s, 30 would take 0.1
        // s and are raised to 0.22 s, and 600 would take 2 s and are cut to 0.75 s.
        QTest::newRow("30") << 30.0 << 0.22;
        QTest::newRow("150") << 150.0 << 0.5;
        QTest::newRow("600") << 600.0 << 0.75;
        QTest::newRow("0") << 0.0 << 0.22;
    }
    void segmentsTakeBetweenAFifthAndThreeQuartersOfASecond()
    {
        QFETCH(double, length);
        QFETCH(double, seconds);
        QCOMPARE(AiOpsMapViewState::segmentSeconds(length), seconds);
    }

    void aBigPulseEndsInABurstOnItsLastNode()
    {
        AiOpsMapViewState *state = builtState(mapWith(2));
        state->liveTotal = 5;
        // n0 and n1 are 102 apart: 0.34 s.
        state->_startPulse(
            aiopsmap::OpsEvent::fromJson(liveEvent("b", {"n0", "n1"}, "brain", true).as_object()));
        QCOMPARE(state->nodeById.value("n0")->flash, 0.6);
        // The first step ends at 0.304 s, with the pulse still on its way; the second ends at
        // 0.416 s, after its arrival.
        ticks(state, 0.3);
        QCOMPARE(int(state->pulses.size()), 1);
        ticks(state, 0.1);
        QVERIFY(state->pulses.empty());
        QCOMPARE(int(state->bursts.size()), 1);
        QCOMPARE(state->bursts.front().node, state->nodeById.value("n1"));
        QCOMPARE(int(state->bursts.front().sparks.size()), 110);
        QCOMPARE(*state->caption, QString("🧬 Brain learned"));
        // By now the burst is about 2.4 s old and has gone. The caption is given a little longer
        // and is checked as gone about 2.8 s after the arrival.
        ticks(state, 2.3);
        QVERIFY(state->bursts.empty());
        ticks(state, 0.4);
        QVERIFY(!state->caption);
    }

    void sparksFollowTheQuality()
    {
        QCOMPARE(AiOpsMapViewState::sparkCount(AiQuality::low), 50);
        QCOMPARE(AiOpsMapViewState::sparkCount(AiQuality::mid), 110);
        QCOMPARE(AiOpsMapViewState::sparkCount(AiQuality::high), 110);
    }

    void captions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRgb>("color");
        // This kind has a fixed caption, so the event's label "build 12" does not appear in it.
        QTest::newRow("done") << "ops_done"
                              << "build 12"
                              << "🏁 Delegated agent finished" << QRgb(0xFFFDBA74);
        // A kind without an entry is shown by its own name behind a general sign, in the same blue
        // as "chat".
        QTest::newRow("unknown") << "xyz"
                                 << ""
                                 << "✺ xyz" << QRgb(0xFF38BDF8);
        QTest::newRow("chat") << "chat"
                              << "hello"
                              << "💬 AI chat hello" << QRgb(0xFF38BDF8);
    }
    void captions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, caption);
        QFETCH(QRgb, color);
        AiOpsMapViewState *state = builtState(mapWith(0));
        // A big event along a single node bursts at once, so the caption and the colour can be
        // read without moving the clock.
        kjson::Object e = liveEvent("c", {"root_agents"}, kind, true).as_object();
        if (!label.isEmpty())
            e["lbl"] = kjson::jstr(label);
        state->_startPulse(aiopsmap::OpsEvent::fromJson(e));
        QCOMPARE(*state->caption, caption);
        QCOMPARE(state->bursts.front().color, color);
    }

    void aLongCaptionIsCutOnlyInTheMap()
    {
        AiOpsMapViewState *state = builtState(mapWith(0));
        kjson::Object e = liveEvent("c", {"root_agents"}, "chat", true).as_object();
        // "💬 AI chat " is 11 code units.
        e["lbl"] = kjson::jstr(QString(39, u'x'));
        state->_startPulse(aiopsmap::OpsEvent::fromJson(e));
        QCOMPARE(state->caption->size(), 50);
        QCOMPARE(state->bursts.front().label, state->caption->left(34));
    }

    void aReloadLetsPulsesFinishOnTheirOwnNodes()
    {
        AiOpsMapViewState *state = builtState(mapWith(2));
        state->_startPulse(aiopsmap::OpsEvent::fromJson(liveEvent("p", {"n0", "n1"}).as_object()));
        // Holds the old node after the reload has dropped it from the map. The colour set next
        // must not pass to any new node.
        const AiOpsNodePtr former = state->nodeById.value("n0");
        former->flashColor = 0xFF123456;
        // The second argument marks a reload, which keeps what is under way instead of starting
        // afresh.
        QVERIFY(state->_build(mapWith(0), true));
        QVERIFY(!state->nodeById.contains("n0"));
        QCOMPARE(state->nodeById.value("root_agents")->flashColor, QRgb(0xFFFFFFFF));
        QCOMPARE(int(state->pulses.size()), 1);
        // The flight of 102 units takes 0.34 s, so the pulse has ended. It did so on the nodes it
        // started with: the agents root was not given the flash in their place.
        ticks(state, 0.5);
        QVERIFY(state->pulses.empty());
        QVERIFY(state->nodeById.value("root_agents")->flash == 0);
        // New events skip the node that is gone.
        state->_startPulse(aiopsmap::OpsEvent::fromJson(
            liveEvent("q", {"n0", "root_agents", "root_result"}).as_object()));
        // n0 is unknown by now and falls out of the path. The two roots left are enough for a
        // pulse.
        QCOMPARE(int(state->pulses.back().path.size()), 2);
    }

    void aReloadKeepsPhaseAndFlashAndTheSelection()
    {
        AiOpsMapViewState *state = builtState(mapWith(2));
        const AiOpsNodePtr former = state->nodeById.value("n1");
        former->flash = 0.7;
        former->flashColor = 0xFF00FF00;
        state->selected = former;
        QVERIFY(state->_build(mapWith(2), true));
        const AiOpsNodePtr now = state->nodeById.value("n1");
        // A reload makes new node objects and carries the phase and the strength of the flash over
        // by id, so the drawing does not jump. The colour of the flash is not carried and starts
        // as white.
        QVERIFY(now != former);
        QCOMPARE(now->phase, former->phase);
        QCOMPARE(now->flash, 0.7);
        QCOMPARE(now->flashColor, QRgb(0xFFFFFFFF));
        // The selection moves to the new object with the same id. Kept on the old one, it would
        // refer to a node that is no longer drawn. When the id is gone, as in the reload below,
        // the selection is cleared.
        QCOMPARE(state->selected, now);
        QVERIFY(state->_build(mapWith(0), true));
        QVERIFY(!state->selected);
    }

    void statisticsEveryFifteenSeconds()
    {
        AiOpsMapViewState *state = builtState(mapWith(0));
        QStringList lines;
        state->log = [&lines](const QString &line) { lines << line; };
        // The steps end at 14.912 s, before the first line is due; the next 0.2 s pass 15 s, and
        // the last advance passes 30 s.
        ticks(state, 14.9);
        QVERIFY(lines.isEmpty());
        ticks(state, 0.2);
        QCOMPARE(lines.size(), 1);
        // The measured figures differ from run to run, so their form is checked: one decimal each,
        // nothing before or after. The number of pulses is fixed at 0, as none was started.
        QVERIFY2(QRegularExpression(
                     R"(^\[ai-tv\] opsmap fps=\d+\.\d ui=\d+\.\dms raster=\d+\.\dms pulsos=0$)")
                     .match(lines.at(0))
                     .hasMatch(),
                 qPrintable(lines.at(0)));
        ticks(state, 15.1);
        QCOMPARE(lines.size(), 2);
    }

    // ---- Layout and fit

    void layerRows_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("1") << 1 << QList<int>{1};
        QTest::newRow("9") << 9 << QList<int>{9};
        QTest::newRow("10") << 10 << QList<int>{5, 5};
        // Nodes are spread evenly over as few rows as nine a row allows: 20 need three rows, and
        // 20 / 3 rounded up gives 7, 7 and 6, not 9, 9 and 2. In the same way 10 become 5 and 5.
        QTest::newRow("20") << 20 << QList<int>{7, 7, 6};
    }
    void layerRows()
    {
        QFETCH(int, others);
        QFETCH(QList<int>, rows);
        AiOpsMapViewState *state = builtState(mapWith(others));
        // A view taller than wide: nine a row shows the tree largest.
        state->viewSize = QSizeF(800, 1400);
        state->_positions();
        const double rootY = state->nodeById.value("root_agents")->y;
        int k = 0;
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r]; ++c, ++k) {
                const AiOpsNode &n = *state->nodeById.value(QStringLiteral("n%1").arg(k));
                // Each row is centred on x = 0 with 102 units between nodes. In a row of nine the
                // first node is at (0 − 4) × 102 = −408 and the last at 408.
                QCOMPARE(n.x, (c - (rows[r] - 1) / 2.0) * 102);
                // The first row lies 40 below the layer's root, and each further row 33 lower.
                QCOMPARE(n.y, rootY + 40 + r * 33);
            }
        }
        if (others == 9) {
            QCOMPARE(state->nodeById.value("n0")->x, -408.0);
            QCOMPARE(state->nodeById.value("n8")->x, 408.0);
        }
    }

    void aFocusedLayerSpreadsOut()
    {
        AiOpsMapViewState *state = builtState(mapWith(10));
        state->viewSize = QSizeF(800, 1400);
        state->_positions();
        const auto y = [state](const char *id) { return state->nodeById.value(id)->y; };
        // Both distances are taken before the focus changes, because the lambda reads the nodes'
        // current places.
        const double above = y("root_agents") - y("root_context");
        const double below = y("root_capabilities") - y("root_agents");
        // Layer 4 is "agents", counted from 0 in the order of kLevels.
        state->_focusLayer(4);
        QCOMPARE(y("root_agents") - y("root_context"), above + 24);
        // The gap below grows by more than the one above: besides the 24 units of space, the
        // layer's second row moves down by 40 − 33 = 7 units.
        QCOMPARE(y("root_capabilities") - y("root_agents"), below + 24 + 7);
        QCOMPARE(y("n5") - y("n0"), 40.0);
        QCOMPARE(state->nodeById.value("n1")->x - state->nodeById.value("n0")->x, 150.0);
        QCOMPARE(state->camDuration, 1.4);
        // A camStart of zero or more means that a flight is under way; without one it is −1.
        QVERIFY(state->camStart >= 0);
        // An empty layer keeps its band.
        QCOMPARE(y("root_brain") - y("root_engine"), 112.0);
    }

    // The sample company's tree (layers of 12, 10, 9, 14, 15, 12 and 9 beside their roots) is
    // twice as tall as wide at nine a row. On a wide view the bands take longer rows, as
    // long as that shows the tree larger: no row length fits it larger, the fit is no longer
    // held by the height alone, and a focused layer keeps nine a row while the others stay
    // where the overview put them.
    void aWideViewGivesTheBandsLongerRows_data()
    {
        QTest::addColumn<QSizeF>("size");
        // The least height of a node's title in the overview (9.6 units at the fit's zoom).
        QTest::addColumn<double>("title");
        QTest::newRow("1920x1080") << QSizeF(1920, 1080) << 9.0;
        QTest::newRow("1600x1000") << QSizeF(1600, 1000) << 8.0;
        QTest::newRow("1440x900") << QSizeF(1440, 900) << 7.0;
    }
    void aWideViewGivesTheBandsLongerRows()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, title);
        const int sizes[] = {12, 10, 9, 14, 15, 12, 9};
        kjson::Array list;
        for (std::size_t layer = 0; layer < aiopsmap::kLevels.size(); ++layer) {
            const QString level = QLatin1String(aiopsmap::kLevels[layer]);
            list.push_back(node(QStringLiteral("root_") + level, level, true));
            for (int i = 0; i < sizes[layer]; ++i)
                list.push_back(node(level + QString::number(i), level));
        }
        kjson::Object map;
        map["nodes"] = std::move(list);
        map["links"] = kjson::Array();
        AiOpsMapViewState *state = makeState();
        state->log = [](const QString &) {};
        // Set before _build(), because both the row length and the fit depend on the view's size.
        state->viewSize = size;
        QVERIFY(state->_build(map));
        const double zoom = state->zoom;
        QCOMPARE(zoom, state->_fitOf(state->nodes).zoom);
        QVERIFY2(9.6 * zoom >= title, qPrintable(QString::number(9.6 * zoom)));
        // The longest row of the layout.
        QHash<QString, int> perRow;
        for (const AiOpsNodePtr &n : state->nodes) {
            // Nodes of one layer with the same y form a row, so the level and y together serve as
            // its key. Roots stand alone above the rows and are left out.
            if (!n->root())
                ++perRow[n->level() + QString::number(n->y)];
        }
        int longest = 0;
        for (const int count : std::as_const(perRow))
            longest = std::max(longest, count);
        QVERIFY2(longest > 9, qPrintable(QString::number(longest)));
        // Rows of nine, the layout of a narrow view, give a smaller tree here.
        const QSizeF wide = state->viewSize;
        // A tall size makes _positions() lay the tree out at nine a row. The wide size is then put
        // back before fitting, so both layouts are measured against the same view.
        state->viewSize = QSizeF(800, 1400);
        state->_positions();
        state->viewSize = wide;
        const double nineARow = state->_fitOf(state->nodes).zoom;
        QVERIFY2(zoom > nineARow * 1.05,
                 qPrintable(QStringLiteral("%1 against %2 at nine a row").arg(zoom).arg(nineARow)));
        // Neither side of the free area is left mostly empty: the width holds the fit too.
        state->_positions();
        double left = 1e9, right = -1e9;
        for (const AiOpsNodePtr &n : state->nodes) {
            // A node takes up 60 units to each side of its centre, so the tree is wider than the
            // span of the centres by 120.
            left = std::min(left, n->x - 60);
            right = std::max(right, n->x + 60);
        }
        // The fit keeps 40 pixels free on the left and 470 on the right; at 1920 wide this leaves
        // 1410.
        const double freeWidth = size.width() - 40 - 470;
        QVERIFY2((right - left) * zoom > 0.8 * freeWidth,
                 qPrintable(QString::number((right - left) * zoom)));
        // A focused layer spreads out with nine a row; the other layers keep their places.
        const double before = state->nodeById.value("engine0")->x;
        state->_focusLayer(4);
        QCOMPARE(state->nodeById.value("engine0")->x, before);
        QCOMPARE(state->nodeById.value("agents1")->x - state->nodeById.value("agents0")->x, 150.0);
        // The 15 agents stand in two rows of 8 and 7 once focused, so agents7 ends the first row
        // and agents8 starts the second, 40 lower.
        QCOMPARE(state->nodeById.value("agents7")->y, state->nodeById.value("agents0")->y);
        QCOMPARE(state->nodeById.value("agents8")->y - state->nodeById.value("agents0")->y, 40.0);
    }

    void theFitLeavesRoomForTheNowCard_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("right");
        QTest::newRow("1200") << 1200.0 << 470.0;
        // On the narrower view the wide right margin is given up, and both sides keep 40.
        QTest::newRow("1000") << 1000.0 << 40.0;
    }
    void theFitLeavesRoomForTheNowCard()
    {
        QFETCH(double, width);
        QFETCH(double, right);
        AiOpsMapViewState *state = makeState();
        state->viewSize = QSizeF(width, 900);
        auto lone = std::make_shared<AiOpsNode>();
        // 1000 world units wide, 400 high: the width decides.
        auto far = std::make_shared<AiOpsNode>();
        // With 60 units on each side, the two centres span 880 + 120 = 1000 units across.
        far->x = 880;
        far->y = 340;
        const AiOpsCamera view = state->_fitOf({lone, far});
        const double zoom = (width - 40 - right) / 1000;
        QCOMPARE(view.zoom, zoom);
        // The camera is shifted so that the tree sits in the middle of the free area, not of the
        // view. At 1200 wide the zoom is 0.69 and x is 440 + 215 / 0.69, about 751.6, which moves
        // the tree to the left; at 1000 the margins are equal and x is 440.
        QCOMPARE(view.x, 440 - (40 - right) / 2 / zoom);
        // Without nodes there is no extent to divide by, and the zoom stays at 1.
        const AiOpsCamera none = state->_fitOf({});
        QCOMPARE(none.zoom, 1.0);
    }

    // ---- Camera, tour and input

    void theTourVisitsEveryLayerThenTheWholeTree()
    {
        AiOpsMapViewState *state = builtState(mapWith(3));
        ticks(state, 8.9);
        QCOMPARE(state->focusIndex, -1);
        for (int step = 0; step < 7; ++step) {
            // Looks half a second after each step of the tour, which comes every 9 s. Taking _t()
            // off the absolute time keeps the overshoot of earlier calls from adding up.
            ticks(state, 9 * (step + 1) + 0.5 - state->_t());
            QCOMPARE(state->focusIndex, step);
            QCOMPARE(state->focusLevel, QLatin1String(aiopsmap::kLevels[std::size_t(step)]));
        }
        // The eighth step, at 72 s, goes back to the whole tree, shown by the focus −1. Its flight
        // takes 1.2 s, against 1.4 s to a layer. At 81 s the round begins again with layer 0.
        ticks(state, 72.5 - state->_t());
        QCOMPARE(state->focusIndex, -1);
        QCOMPARE(state->camDuration, 1.2);
        ticks(state, 81.5 - state->_t());
        QCOMPARE(state->focusIndex, 0);
        QCOMPARE(state->camDuration, 1.4);
        // The flight reaches its target.
        ticks(state, 1.5);
        QCOMPARE(state->camStart, -1.0);
        QCOMPARE(state->camX, state->toX);
        QCOMPARE(state->zoom, state->toZoom);
    }

    void inputPausesTheTourForFortySeconds()
    {
        AiOpsMapViewState *state = builtState(mapWith(3));
        ticks(state, 10);
        QCOMPARE(state->tourStep, 1);
        state->_onTap(QPointF(0, 0));
        QVERIFY(!state->tvOn);
        const double at = state->_t();
        // An unpaused tour would have stepped at 18, 27, 36 and 45 s in this time; the step count
        // shows that it did not.
        ticks(state, 39.9);
        QCOMPARE(state->tourStep, 1);
        ticks(state, at + 40.1 - state->_t());
        // The tour comes back by itself 40 s after the tap and takes its next step at once, going
        // on from where it was: step 2, layer 1.
        QVERIFY(state->tvOn);
        QCOMPARE(state->tourStep, 2);
        QCOMPARE(state->focusIndex, 1);
    }

    void theWheelZoomsAroundThePointer()
    {
        AiOpsMapViewState *state = builtState(mapWith(3));
        // Puts the camera at a known place, away from whatever the fit chose.
        state->zoom = 1;
        state->camX = 0;
        state->camY = 0;
        const QPointF pointer(1200, 300);
        // Turns a screen point into a world point for a view of 1920 × 1080 with its centre at
        // (960, 540). At zoom 1 the pointer lies over (240, −240), and it must still do so after
        // the zoom.
        const auto world = [state](QPointF p) {
            return QPointF(state->camX + (p.x() - 960) / state->zoom,
                           state->camY + (p.y() - 540) / state->zoom);
        };
        const QPointF before = world(pointer);
        state->_onWheel(-120, pointer);
        // The factor is the exponential of 0.0022 per wheel unit: 120 units give 0.264, and a
        // negative delta zooms in.
        QVERIFY(qFuzzyCompare(state->zoom, std::exp(0.264)));
        QVERIFY(std::abs(world(pointer).x() - before.x()) < 1e-9);
        QVERIFY(std::abs(world(pointer).y() - before.y()) < 1e-9);
        QVERIFY(!state->tvOn);
        state->zoom = 1;
        // One wheel event counts for at most 240 units, so 1000 has the effect of 240: 240 ×
        // 0.0022 = 0.528.
        state->_onWheel(1000, pointer);
        QVERIFY(qFuzzyCompare(state->zoom, std::exp(-0.528)));
        // Twenty steps of 0.528 would go far beyond the upper limit of 6, and forty the other way
        // far below the lower limit of 0.2. Both must stop exactly at the limit.
        for (int i = 0; i < 20; ++i)
            state->_onWheel(-240, pointer);
        QCOMPARE(state->zoom, 6.0);
        for (int i = 0; i < 40; ++i)
            state->_onWheel(240, pointer);
        QCOMPARE(state->zoom, 0.2);
    }

    void aTapSelectsTheNodeWithinThirtyPixels_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("hit");
        QTest::newRow("29") << 29.0 << true;
        QTest::newRow("31") << 31.0 << false;
    }
    void aTapSelectsTheNodeWithinThirtyPixels()
    {
        QFETCH(double, offset);
        QFETCH(bool, hit);
        kjson::Object map;
        kjson::Array nodes;
        nodes.push_back(node("only", "brain", true));
        map["nodes"] = std::move(nodes);
        AiOpsMapViewState *state = builtState(map);
        state->camX = 0;
        state->camY = 0;
        state->zoom = 2;
        const AiOpsNode &only = *state->nodes.front();
        // The tap is aimed beside a point 14 units above the node's own position, from which the
        // distance is measured. The offset is in screen pixels and does not grow with the zoom: at
        // zoom 2, 31 pixels are only 15.5 world units and still miss.
        const QPointF spot(960 + only.x * 2 + offset, 540 + (only.y - 14) * 2);
        state->_onTap(spot);
        QCOMPARE(bool(state->selected), hit);
    }

    void aPinchKeepsTheFocalPointUnderTheFingers()
    {
        AiOpsMapViewState *state = builtState(mapWith(3));
        state->zoom = 1;
        state->camX = 10;
        state->camY = 20;
        // The start fixes the zoom and the world point under the fingers; each update is worked
        // out from these and not from the update before.
        state->_onScaleStart(QPointF(500, 400));
        state->_onScaleUpdate(QPointF(600, 450), 2);
        QCOMPARE(state->zoom, 2.0);
        // The world point under (500, 400) at the start is under (600, 450) now.
        QCOMPARE(state->camX + (600 - 960) / 2.0, 10 + (500 - 960) / 1.0);
        QCOMPARE(state->camY + (450 - 540) / 2.0, 20 + (400 - 540) / 1.0);
        // The scale counts from the start of the gesture, so 100 asks for zoom 100 and is held at
        // 6.
        state->_onScaleUpdate(QPointF(600, 450), 100);
        QCOMPARE(state->zoom, 6.0);
    }

    void aResizeRefitsTheView()
    {
        AiOpsMapViewState *state = builtState(mapWith(3));
        // With the whole tree in view, a resize sets the new fit at once and starts no flight.
        state->resized(QSizeF(1000, 700));
        QCOMPARE(state->camStart, -1.0);
        const AiOpsCamera overview = state->_fitOf(state->nodes);
        QCOMPARE(state->zoom, overview.zoom);
        QCOMPARE(state->camX, overview.x);
        state->_focusLayer(2);
        // Two seconds let the flight to the layer end, so the flight found after the next resize
        // was started by that resize. The focused layer stays the same.
        ticks(state, 2);
        state->resized(QSizeF(1920, 1080));
        QVERIFY(state->camStart >= 0);
        QCOMPARE(state->camDuration, 1.4);
        QCOMPARE(state->focusIndex, 2);
    }

    void twoStatesDrawAlike()
    {
        AiOpsMapViewState *one = builtState(mapWith(4));
        // Both states share one surface and one source; only their own generators can give them
        // the same phases.
        AiOpsMapViewState *two = new AiOpsMapViewState(m_source.get(), "en", m_surface);
        QVERIFY(two->_build(mapWith(4)));
        for (std::size_t i = 0; i < one->nodes.size(); ++i)
            QCOMPARE(two->nodes[i]->phase, one->nodes[i]->phase);
        // Guards the comparison above, which would also hold if every node had the same phase.
        QVERIFY(one->nodes[0]->phase != one->nodes[1]->phase);
    }

    void attachWiresTheSurface()
    {
        AiOpsMapViewState *state = builtState(mapWith(3));
        m_surface->resize(1600, 900);
        // attach() takes over the surface's present size and sets its callbacks, so the wheel call
        // below reaches the state as one from the window would.
        state->attach();
        QCOMPARE(state->viewSize, QSizeF(1600, 900));
        const double zoom = state->zoom;
        m_surface->onWheel(-120, QPointF(800, 450));
        QVERIFY(qFuzzyCompare(state->zoom, zoom * std::exp(0.264)));
        QVERIFY(!state->tvOn);
        // The hidden surface gets the event a shown one would.
        m_surface->resize(1000, 700);
        QResizeEvent resize(QSize(1000, 700), QSize(1600, 900));
        // Qt holds back the resize event of a hidden widget until it is shown, so the test sends
        // it itself.
        QCoreApplication::sendEvent(m_surface, &resize);
        // The event alone changes nothing yet; the new size is taken over on the next frame,
        // together with the new fit.
        QCOMPARE(state->viewSize, QSizeF(1600, 900));
        m_clock->advance(16ms);
        QCOMPARE(state->viewSize, QSizeF(1000, 700));
        QCOMPARE(state->zoom, state->_fitOf(state->nodes).zoom);
    }

    // ---- Texts
    // ---- Texts

    void texts_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("result");
        QTest::newRow("s ja") << "ja"
                              << "s"
                              << "live"
                              << "ライブ";
        // A key without a text comes back as itself, so a gap in the tables shows on the screen
        // and does not leave an empty place.
        QTest::newRow("s unknown") << "en"
                                   << "s"
                                   << "nothing_here"
                                   << "nothing_here";
        // A language without a table falls back to English.
        QTest::newRow("s other lang") << "xx"
                                      << "s"
                                      << "timeline"
                                      << "Timeline";
        QTest::newRow("kind tl") << "tl"
                                 << "kind"
                                 << "brain"
                                 << "Natuto ang utak";
        QTest::newRow("kind unknown") << "pt"
                                      << "kind"
                                      << "xyz"
                                      << "xyz";
        QTest::newRow("tok en") << "en"
                                << "tok"
                                << "na vez"
                                << "on duty";
        QTest::newRow("tok jp") << "jp"
                                << "tok"
                                << "na vez"
                                << "担当中";
        // The tokens are Portuguese words already, so for "pt" they come back as they are.
        QTest::newRow("tok pt") << "pt"
                                << "tok"
                                << "na vez"
                                << "na vez";
        // A token without a word in the view's language stays unchanged and does not borrow the
        // English word, which does exist, as the next row shows.
        QTest::newRow("tok jp proposals") << "jp"
                                          << "tok"
                                          << "propostas_"
                                          << "propostas_";
        QTest::newRow("tok en proposals") << "en"
                                          << "tok"
                                          << "propostas_"
                                          << "proposals";
        QTest::newRow("text en") << "en"
                                 << "text"
                                 << R"({"pt":"Motor","en":"Engine"})"
                                 << "Engine";
        // A server text without the view's language falls back to "pt", even when "en" is there.
        // This differs from the built-in texts, which fall back to English.
        QTest::newRow("text jp") << "jp"
                                 << "text"
                                 << R"({"pt":"Motor","en":"Engine"})"
                                 << "Motor";
        QTest::newRow("text plain") << "en"
                                    << "text"
                                    << R"("Inbox")"
                                    << "Inbox";
        // A bare number is accepted as a text and written out in full, without grouping or an
        // exponent.
        QTest::newRow("text number") << "en"
                                     << "text"
                                     << "1234567"
                                     << "1234567";
    }
    void texts()
    {
        QFETCH(QString, lang);
        QFETCH(QString, call);
        QFETCH(QString, argument);
        QFETCH(QString, result);
        AiOpsMapViewState *state = makeState(lang);
        QString got;
        if (call == u"s")
            got = state->_s(argument);
        else if (call == u"kind")
            got = state->_kind(argument);
        else if (call == u"tok")
            got = state->_tok(argument);
        else {
            // For this call the argument is JSON, because the server may send a text as an object
            // by language, a plain string or a number.
            const kjson::Value value = kjson::parse(argument.toUtf8()).value();
            got = state->_text(aiopsmap::LocalText::fromJson(&value));
        }
        QCOMPARE(got, result);
        // A missing field arrives as a null pointer and gives an empty text, whatever the
        // language.
        QCOMPARE(state->_text(aiopsmap::LocalText::fromJson(nullptr)), QString());
    }

    void textTables()
    {
        AiOpsMapViewState *state = makeState(QStringLiteral("en"));
        // The names stand in the order of kLevels, since both are looked up by the layer's index.
        QCOMPARE(state->_sl("levels"), QStringList({"Inputs", "Engines", "Brain", "Context",
                                                    "Agents", "Capabilities", "Outputs"}));
        QVERIFY(state->_sl("missing").isEmpty());
        const aiopsmap::Texts &table = aiopsmap::texts();
        // The counts are checked for each language, so an entry added to or lost from just one
        // table is noticed.
        for (const QString &lang : {"pt", "en", "jp", "tl"}) {
            QCOMPARE(table.plain.value(lang).keys().size(), 17);
            QCOMPARE(table.lists.value(lang).value("level_desc").size(), 7);
            QCOMPARE(table.kinds.value(lang).value("kinds").size(), 17);
        }
        // The word tables need not be equally long: "propostas_", for example, has an English word
        // but no Japanese one.
        QCOMPARE(table.words.value("en").size(), 74);
        QCOMPARE(table.words.value("jp").size(), 73);
        QCOMPARE(table.words.value("tl").size(), 73);
        // Times are shown nine hours ahead of UTC, so second 0 reads 09:00:00. 1700000000 is
        // 22:13:20 UTC, which becomes 07:13:20 on the next day; the fraction of a second does not
        // show.
        QCOMPARE(AiOpsMapViewState::_hhmm(0), QString("09:00:00"));
        QCOMPARE(AiOpsMapViewState::_hhmm(1700000000.4), QString("07:13:20"));
        // An identifier the server left out still reads as a key of its own.
        QCOMPARE(aiopsmap::OpsNodeRecord::fromJson({}).id, QString("null"));
    }
};

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstAiOpsMap)
#include "tst_ai_opsmap.moc"
