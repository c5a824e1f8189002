// The knowledge graph view: graph data and first placement, the boot with its retry, the feed
// (first page, fresh events, cursor, failures), settling and cancelling the layout, the frame
// driver (flights, highlight fade, repaints), feed playback and births, the tour, the top bar
// and the painter, and the host's menu entry. Answers come from the loopback server; time
// from the manual clock.
#include "test_support.h"

#include "kits/tv_ai/ai_graph.h"
#include "kits/tv_ai/ai_graph_layout.h"
#include "kits/tv_frame/tv_frame.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/tv_hosts/tv_screens.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString kAi = QStringLiteral("/api/mobile/brisel/v1/ai_screens_page.php");

// Builds one note in the wire order the graph answer uses: id, brain index, title, weight, time,
// level. All six values are needed: aMalformedEntryChangesNothing shows that an entry of five is
// refused together with the whole graph. The defaults give a plain unlinked note of weight 1 with
// no time.
kjson::Value entry(const QString &id, int vault, const QString &title, int weight = 1,
                   double time = 0, int level = 0)
{
    kjson::Array out;
    out.push_back(kjson::jstr(id));
    out.push_back(vault);
    out.push_back(kjson::jstr(title));
    out.push_back(weight);
    out.push_back(time);
    out.push_back(level);
    return out;
}

// Links are pairs of indexes into `nodes`, not ids, so their meaning depends on the order in which
// the notes were pushed. Nothing is checked here, which lets
// linksOutOfRangeAreSkippedAndRepeatsCount pass indexes such as 3 or -1 on purpose.
kjson::Object graphOf(const kjson::Array &nodes, const std::vector<std::pair<int, int>> &links = {})
{
    kjson::Array list;
    for (const auto &[a, b] : links)
        list.push_back(kjson::Array{a, b});
    kjson::Object out;
    out["nodes"] = nodes;
    out["links"] = std::move(list);
    return out;
}

// A hub per vault and `perVault` notes on it.
kjson::Object starOf(int vaults, int perVault)
{
    // Each hub is directly followed by its notes, so hub v has index v * (perVault + 1). With two
    // vaults of six notes the hubs are 0 and 7, and there are 14 notes and 12 links. Many tests
    // below use these fixed indexes, so a change of order here changes what they point at.
    kjson::Array nodes;
    std::vector<std::pair<int, int>> links;
    for (int v = 0; v < vaults; ++v) {
        const int hub = int(nodes.size());
        nodes.push_back(entry(QStringLiteral("root-%1").arg(v), v,
                              QStringLiteral("Brain %1").arg(v), 300, 0, 2));
        for (int i = 0; i < perVault; ++i) {
            // The link is added before its note, while the list's size is still the index the note
            // is about to get. Swapping the two statements would link the hub to the following
            // entry instead.
            links.emplace_back(hub, int(nodes.size()));
            nodes.push_back(entry(QStringLiteral("n-%1-%2").arg(v).arg(i), v,
                                  QStringLiteral("Note %1 of %2").arg(i).arg(v), i, 1000 + i));
        }
    }
    return graphOf(nodes, links);
}

kjson::Object vault(const QString &key, const QString &color = QStringLiteral("#38BDF8"))
{
    kjson::Object out;
    out["key"] = kjson::jstr(key);
    out["color"] = kjson::jstr(color);
    out["name"] = kjson::jstr(key);
    return out;
}

// The defaults place the event in brain "a" under the title "Fresh note". `at` and `kind` go in
// unchecked, so tests can pass a bare label such as "e0" as the time, or a kind the view has no
// word for.
kjson::Object feedEvent(const QString &at, const QString &note, const QString &kind,
                        const QString &vaultKey = QStringLiteral("a"),
                        const QString &title = QStringLiteral("Fresh note"))
{
    kjson::Object out;
    out["at"] = kjson::jstr(at);
    out["note"] = kjson::jstr(note);
    out["kind"] = kjson::jstr(kind);
    out["vault"] = kjson::jstr(vaultKey);
    out["title"] = kjson::jstr(title);
    return out;
}

// Brains as the state keeps them.
QList<ai_graph_data::GraphVault> brainsOf(const QList<kjson::Object> &vaults)
{
    QList<ai_graph_data::GraphVault> out;
    for (const kjson::Object &v : vaults)
        out.append(ai_graph_data::GraphVault::fromJson(v));
    return out;
}

// A feed event as the state keeps it.
ai_graph_data::GraphEvent played(const kjson::Object &event)
{
    return ai_graph_data::GraphEvent::fromJson(event);
}

// Today's counts as the state keeps them.
ai_graph_data::GraphToday todayOf(const kjson::Object &today)
{
    // fromJson takes a pointer, so the value is given a name here and lives until the call has
    // returned.
    const kjson::Value value(today);
    return ai_graph_data::GraphToday::fromJson(&value);
}

// A feed answer with events e<from> … (newest first: the highest number first).
QByteArray feedOf(int from, int count, const QString &now = QStringLiteral("2026-12-31 09:00:00"),
                  int total = 7)
{
    kjson::Array events;
    // Counting down puts the highest number first. feedOf(0, 7) gives n-0-6 at 08:06 down to n-0-0
    // at 08:00.
    for (int i = from + count - 1; i >= from; --i)
        events.push_back(
            feedEvent(QStringLiteral("2026-12-31 08:%1:00").arg(i % 60, 2, 10, QChar('0')),
                      QStringLiteral("n-0-%1").arg(i), QStringLiteral("updated")));
    kjson::Object out;
    // An empty `now` leaves the key out of the answer altogether, which is how a test asks for a
    // page that must not move the cursor.
    if (!now.isEmpty())
        out["now"] = kjson::jstr(now);
    out["events"] = std::move(events);
    // A negative total leaves "today" out, while 0 still sends a count of zero. The two differ for
    // the view, since a missing count keeps the previous one.
    if (total >= 0)
        out["today"] = kjson::Object{{"total", total}, {"by_vault", kjson::Object{{"a", total}}}};
    return kjson::serialize(out);
}

} // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. A slot whose
// name ends in _data supplies the rows for the slot of the same name without the suffix. The
// helpers stand in the plain private section so that they are not run as tests.
class TstAiGraph : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiAiSource> m_source;
    // Not owned: the surface is a child of the environment's window, and the pointer turns null
    // when the surface is deleted. It follows the latest makeState call, so a surface made earlier
    // in the same test stays with the window until that goes.
    QPointer<AiViewSurface> m_surface;
    // The server's handler reads these answers when a request arrives, not when it is installed. A
    // test can therefore change them between two polls, and the next request gets the new ones.
    QByteArray m_bootstrap;
    QByteArray m_graph;
    QByteArray m_feed;
    int m_bootStatus = 200;
    int m_feedDelayMs = 0;
    QStringList m_log;

    VuridudGraphViewState *makeState(const QString &lang = QStringLiteral("en"), VaduHost host = {})
    {
        // The state hangs on a surface of 1920 by 1080, which is why the tests take 960, 540 as
        // the screen point of the camera's centre.
        m_surface = new AiViewSurface(m_env->window.get());
        m_surface->resize(1920, 1080);
        auto *state = new VuridudGraphViewState(m_source.get(), lang, std::move(host), m_surface);
        // Log lines are collected in the fixture so that tests can check them. The lambda holds
        // `this`, so a state must not outlive the test object.
        state->log = [this](const QString &line) { m_log.append(line); };
        // With a fixed seed, whatever the state draws from this generator comes out the same in
        // each run.
        state->_rng.seed(5);
        return state;
    }
    // A state with the graph set and its layout settled, the clock running.
    VuridudGraphViewState *settled(const kjson::Object &graph, QList<kjson::Object> vaults = {})
    {
        // The order matters: the brains come first, then the running clock, then the data, so that
        // the layout ends with a clock that can time the fit flight. The manual clock is not
        // advanced here, so the first shot is still at its start when the caller gets the state.
        VuridudGraphViewState *state = makeState();
        state->_vaults = brainsOf(vaults);
        state->clock().start();
        // QVERIFY leaves its function with a plain return, which does not compile in a function
        // that returns a pointer. Inside a lambda it does, but a failure then ends the lambda
        // alone: it is recorded, and the helper goes on to the next step.
        [&] { QVERIFY(state->_setData(graph)); }();
        [&] { QVERIFY(kWaitFor([&] { return !state->_settling; }, 20'000)); }();
        // The picture of the settled graph is made after the layout has ended, so a second wait is
        // needed. Without it a caller could start painting while the picture is still missing or
        // being drawn.
        [&] { QVERIFY(kWaitFor([&] { return !state->_cache.isNull() && !state->_cacheBusy; })); }();
        return state;
    }
    // Moves time in frames of 16 ms until at least `seconds` have passed, so the end is rounded up
    // to a whole frame: 0.064 is exactly 4 frames, 0.1 becomes 7 frames or 0.112 s. The state's
    // clock must be running, because the loop ends only when _t() has moved far enough.
    void ticks(VuridudGraphViewState *state, double seconds)
    {
        // The small tolerance used in the loop below keeps a rounding error in _t() from adding a
        // frame when the target is an exact multiple of 16 ms.
        const double until = state->_t() + seconds;
        while (state->_t() < until - 1e-9)
            m_clock->advance(16ms);
    }
    // Counts the requests by their "call" value, so a test can tell how often the graph or the
    // feed was asked for, whatever else went to the same address.
    int callsOf(const QString &call) const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kAi))
            n += request.queryValue("call") == call ? 1 : 0;
        return n;
    }
    // Where node `i` is on screen.
    static QPointF screenOf(const VuridudGraphViewState *state, int i)
    {
        // The camera's centre falls on the middle of the view, and zoom is pixels per world unit.
        // With the camera at x 50, zoom 2 and a width of 1920, a note at x 100 is shown at (100 -
        // 50) * 2 + 960 = 1060. Positions are stored flat, x at 2i and y at 2i + 1.
        return {(state->_pos[2 * i] - state->_cam.x) * state->_cam.zoom + state->_view.width() / 2,
                (state->_pos[2 * i + 1] - state->_cam.y) * state->_cam.zoom +
                    state->_view.height() / 2};
    }
    // The overlays `state` paints on a frame of `size`.
    static const AiGraphOverlays &overlaysOf(VuridudGraphViewState *state, QSizeF size)
    {
        // Paints the overlays on a canvas of their own, without the graph or the top bar. The
        // result is a reference to what the state holds, so a caller that wants to compare two
        // paintings has to copy the first one.
        AiCanvas canvas;
        canvas.begin(size);
        // The state must learn the new size before it paints, since it was made for 1920 by 1080
        // and the card tests use other sizes.
        state->resized(size);
        state->paintOverlays(canvas, size, AiViewSurface::scaleFactorFor(size), 72);
        canvas.end();
        return state->overlays();
    }
    static kjson::Object brain(const QString &key, const QString &name, const QString &icon,
                               const QString &color)
    {
        kjson::Object out;
        out["key"] = kjson::jstr(key);
        out["name"] = kjson::jstr(name);
        // A brain without an icon has no "icon" key at all. cardTexts relies on this for "Beta",
        // whose heading then begins with a bare space.
        if (!icon.isEmpty())
            out["icon"] = kjson::jstr(icon);
        out["color"] = kjson::jstr(color);
        // These three texts are the same for each brain and come back in the brain card, which
        // whichCardShows compares line by line.
        out["what"] = "Sales notes";
        out["how"] = "From the mail";
        out["use"] = "Answers quotes";
        return out;
    }
    // A hub of "Alpha" with twelve notes, a lone note of "Beta", a note of an unknown brain.
    VuridudGraphViewState *cardGraph()
    {
        // The indexes are fixed and used by the card tests: 0 is the hub, 1 to 12 its notes, 13
        // the lone note and 14 the stray. The stray names brain 7 while two brains exist, so it
        // exercises the fallbacks for colour and name.
        kjson::Array nodes;
        std::vector<std::pair<int, int>> links;
        // Level 1 marks a group without making it a root hub. The time falls on 2025-05-01, the
        // date the card has to show.
        nodes.push_back(entry("hub", 0, "Quotes and the way they are priced for the big customers",
                              40, 1746090453, 1));
        for (int i = 1; i <= 12; ++i) {
            nodes.push_back(
                entry(QStringLiteral("n%1").arg(i), 0, QStringLiteral("Note %1").arg(i)));
            links.emplace_back(0, i);
        }
        nodes.push_back(entry("lone", 1, "Lone"));
        nodes.push_back(entry("stray", 7, "Stray"));
        return settled(graphOf(nodes, links), {brain("a", "Alpha", QStringLiteral("🧠"), "#22C55E"),
                                               brain("b", "Beta", {}, "#F472B6")});
    }
    static double dist(const VuridudGraphViewState *state, int i, double x, double y)
    {
        // Distance in world units from note `i` to a point, independent of camera and zoom.
        return std::hypot(state->_pos[2 * i] - x, state->_pos[2 * i + 1] - y);
    }

private Q_SLOTS:
    void init()
    {
        // Everything is built anew for each test and each data row, so requests, time and answers
        // do not carry over.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<DadiAiSource>();
        kjson::Object boot;
        // The bootstrap reports a total of 3 and the feed one of 7. The different numbers let the
        // boot test see that the feed's count replaced the first one.
        boot["vaults"] = kjson::Array{vault("a"), vault("b", "#F472B6")};
        boot["today"] = kjson::Object{{"total", 3}};
        m_bootstrap = kjson::serialize(boot);
        m_graph = kjson::serialize(starOf(2, 6));
        m_feed = feedOf(0, 7);
        m_bootStatus = 200;
        m_feedDelayMs = 0;
        m_log.clear();
        m_env->server->on("GET", kAi, [this](const KLocalHttpRequest &request) {
            const QString call = request.queryValue("call");
            if (call == u"bootstrap")
                return KScript::json(m_bootStatus, m_bootstrap);
            if (call == u"graph")
                return KScript::json(200, m_graph);
            // Any call other than "bootstrap" and "graph" gets the feed answer. The delay applies
            // to this answer alone, so a test can keep the feed pending while the graph has
            // already arrived.
            KScript answer = KScript::json(200, m_feed);
            answer.withDelay(m_feedDelayMs);
            return answer;
        });
    }
    void cleanup()
    {
        // The surface goes first, as that cancels a running layout; the pool can then empty within
        // the limit below. Deleting is harmless when a test has already done so, since the pointer
        // is then null.
        delete m_surface.data();
        // The wait keeps a worker of this test from running on into the next one. Source, clock
        // and environment are released after it, the environment last because it holds the window
        // and the server.
        QVERIFY(aiGraphPool()->waitForDone(20'000));
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Graph data

    void emptyGraphLoadsAndSettlesAfterTheCalmTicks()
    {
        // A graph without notes is valid: it counts as loaded and goes through settling like any
        // other. There is nothing to fit, so _fitCam gives no camera and the default one stays, at
        // the origin with zoom 1.
        VuridudGraphViewState *state = makeState();
        QVERIFY(state->_setData(graphOf(kjson::Array())));
        QVERIFY(state->_loaded);
        QVERIFY(!state->_fitCam());
        QCOMPARE(state->_cam.x, 0.0);
        QCOMPARE(state->_cam.zoom, 1.0);
        QVERIFY(kWaitFor([&] { return !state->_settling; }));
        // The step count is exact here, and the log line must carry the same number. A change to
        // the rule by which the layout stops shows up in this test first.
        QCOMPARE(state->_settledSteps, 87);
        QVERIFY(m_log.contains("[ai-tv] graph assentou em 87 passos"));
    }

    void oneNodeIsCentredAtTheLargestZoom()
    {
        VuridudGraphViewState *state = makeState();
        QVERIFY(state->_setData(graphOf(kjson::Array{entry("x", 0, "X")})));
        // The fit keeps 100 pixels of the width and 220 of the height free, and one note counts as
        // 40 units. Here that leaves 200 - 100 = 100 and 300 - 220 = 80; at 1920 by 1080 it leaves
        // 1820 and 860, which are the 45.5 and 21.5 below.
        state->_view = QSizeF(200, 300);
        const std::optional<AiGraphCam> fit = state->_fitCam();
        QVERIFY(fit);
        QCOMPARE(fit->x, double(state->_pos[0]));
        QCOMPARE(fit->zoom, 2.0); // min(100 / 40, 80 / 40)
        state->_view = QSizeF(1920, 1080);
        QCOMPARE(state->_fitCam({}, 0.55)->zoom, 3.0); // min(45.5, 21.5) × 0.55, held at 3
    }

    void linksOutOfRangeAreSkippedAndRepeatsCount()
    {
        VuridudGraphViewState *state = makeState();
        // Three notes, so valid indexes are 0 to 2. Of the six links the first three reach outside
        // and the fourth joins a note to itself, so they are dropped without failing the graph.
        // The pair 0, 1 is sent twice and kept twice.
        const kjson::Array nodes{entry("a", 0, "A"), entry("b", 0, "B", 1, 0, 1),
                                 entry("c", 0, "C")};
        QVERIFY(state->_setData(graphOf(nodes, {{3, 3}, {-1, 2}, {0, 3}, {1, 1}, {0, 1}, {0, 1}})));
        // Links are stored flat, two numbers each. The repeated link also appears twice in each
        // neighbour list, so the length of such a list counts links and not distinct notes.
        QCOMPARE(state->_links, (std::vector<std::int32_t>{0, 1, 0, 1}));
        QCOMPARE(state->_adj[0], (std::vector<int>{1, 1}));
        QCOMPARE(state->_adj[1], (std::vector<int>{0, 0}));
        QVERIFY(state->_adj[2].empty());
        // The arrays run in parallel: two floats for each note in _pos, one byte in _mark. Code
        // that adds a note has to extend both.
        QCOMPARE(state->_pos.size(), 6);
        QCOMPARE(int(state->_mark.size()), 3);
    }

    void nodeFieldsAndRadii()
    {
        VuridudGraphViewState *state = makeState();
        const kjson::Array nodes{entry("d", 0, "First", 0), entry("heavy", 1, "Heavy", 1000),
                                 entry("d", 0, "Second"), entry("root", 1, "Root", 0, 5, 2)};
        QVERIFY(state->_setData(graphOf(nodes)));
        // The id "d" is sent twice. Both notes stay in the graph, but the index by id keeps the
        // later one, so feed events for "d" reach note 2.
        QCOMPARE(state->_noteIndex.value("d"), 2);
        // The radius comes from weight and level. Weight 0 gives 2.1 for a plain note and 6.1 for
        // a root hub, and a weight of 1000 gives 22.
        QCOMPARE(state->_nodes[1].radius, 22.0);
        QCOMPARE(state->_nodes[0].radius, 2.1);
        QCOMPARE(state->_nodes[3].radius, 6.1);
        QCOMPARE(state->_nodes[3].time, 5.0);
        QCOMPARE(state->_nodes[3].level, 2);
    }

    void aMalformedEntryChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("graph");
        // Each row breaks the format in one place: the number of values, the shape of an entry,
        // the type of a value, the shape of a link, the type of its ends, or the type of the list
        // itself.
        QTest::newRow("five values") << QByteArray(R"({"nodes":[["a",0,"A",1,0]]})");
        QTest::newRow("not a list") << QByteArray(R"({"nodes":[{"id":"a"}]})");
        QTest::newRow("weight a text") << QByteArray(R"({"nodes":[["a",0,"A","1",0,0]]})");
        QTest::newRow("link of three") << QByteArray(R"({"nodes":[],"links":[[0,1,2]]})");
        QTest::newRow("link of texts") << QByteArray(R"({"nodes":[],"links":[["0","1"]]})");
        QTest::newRow("nodes an object") << QByteArray(R"({"nodes":{}})");
    }
    void aMalformedEntryChangesNothing()
    {
        QFETCH(QByteArray, graph);
        VuridudGraphViewState *state = makeState();
        // A good graph of three notes goes in first, so the test can see that a refused one leaves
        // notes and positions as they were instead of being taken in part.
        QVERIFY(state->_setData(starOf(1, 2)));
        const QList<float> pos = state->_pos;
        const std::optional<kjson::Value> parsed = kjson::parse(graph);
        // The answer must be valid JSON with an object at the top. The refusal checked next then
        // comes from the graph's own rules and not from the parser.
        QVERIFY(parsed && kjson::obj(&*parsed));
        QVERIFY(!state->_setData(*kjson::obj(&*parsed)));
        QCOMPARE(int(state->_nodes.size()), 3);
        QCOMPARE(state->_pos.size(), pos.size());
        // Through the boot: the error shows while nothing is loaded.
        m_graph = graph;
        // A second state that has nothing loaded yet, since the error text is shown in that
        // situation alone. A failed reload over a loaded graph stays silent, as
        // aFailedReloadKeepsTheGraphAndTriesAgainLater checks.
        VuridudGraphViewState *booted = makeState();
        booted->start();
        QVERIFY(kWaitFor([&] { return !booted->_error.isEmpty(); }));
        QVERIFY(!booted->_loaded);
        QVERIFY(m_log.last().startsWith("[ai-tv] graph boot: "));
    }

    void placementPutsHubsOnARingAndNotesNearThem()
    {
        VuridudGraphViewState *state = makeState();
        QVERIFY(state->_setData(starOf(3, 4)));
        // The ring grows with the square root of the number of notes. For three hubs with four
        // notes each that is 15 notes: 7 * 3.873 + 30 = 57.11, times 0.55 gives a radius of about
        // 31.4.
        const double ring = 0.55 * (7 * std::sqrt(15.0) + 30);
        for (int v = 0; v < 3; ++v) {
            const int hub = v * 5;
            const double phi = 2 * M_PI * v / 3;
            // Hubs are spread evenly by brain index, here 0, 120 and 240 degrees. The tolerance of
            // 0.001 is there because positions are stored as float while the expected values are
            // double.
            QVERIFY(dist(state, hub, ring * std::cos(phi), ring * std::sin(phi)) < 1e-3);
            for (int i = 1; i <= 4; ++i) {
                const double d =
                    dist(state, hub + i, state->_pos[2 * hub], state->_pos[2 * hub + 1]);
                QVERIFY(d >= 8 - 1e-3 && d <= 30 + 1e-3);
            }
        }
        // The same data, the same placement.
        VuridudGraphViewState *again = makeState();
        QVERIFY(again->_setData(starOf(3, 4)));
        QCOMPARE(again->_pos, state->_pos);
    }

    // ---- Boot and feed

    void bootAsksInOrderAndStartsTheTimers()
    {
        // The language "ja" goes out as "jp" in each request, so the query strings below differ
        // from the code the state was given.
        VuridudGraphViewState *state = makeState(QStringLiteral("ja"));
        state->start();
        // The running clock is the sign that the boot is through. By then bootstrap, graph and
        // feed have been asked for in that order, each as one request.
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        const QList<KLocalHttpRequest> asked = m_env->server->requestsTo(kAi);
        QCOMPARE(KScreenTestEnv::ownQuery(asked.at(0)),
                 QString("screen=graph&call=bootstrap&screen_lang=jp"));
        QCOMPARE(KScreenTestEnv::ownQuery(asked.at(1)),
                 QString("screen=graph&call=graph&screen_lang=jp"));
        QCOMPARE(KScreenTestEnv::ownQuery(asked.at(2)),
                 QString("screen=graph&call=feed&screen_lang=jp"));
        QCOMPARE(state->_vaults.size(), 2);
        QCOMPARE(int(state->_nodes.size()), 14);
        QVERIFY(state->_live);
        // The cursor is set two minutes before the server's "now", 09:00:00 giving 08:58:00.
        // Successive pages therefore overlap, and a late event is not missed; the price is that
        // events come twice and have to be recognised.
        QCOMPARE(state->_since, QString("2026-12-31 08:58:00"));
        // The first page fills the rows with its first five events, and queues nothing.
        QCOMPARE(int(state->_feed.size()), 5);
        // Seven events came and the rows hold five, newest first. The rest are still remembered as
        // seen, so they do not turn up again as new in a later poll.
        QCOMPARE(state->_feed.front().note.text(), QString("n-0-6"));
        QVERIFY(state->_queue.empty());
        QCOMPARE(int(state->_today.total.value_or(0)), 7);
        // 20 s later the next poll carries the cursor.
        ticks(state, 20.1);
        // Three requests belong to the boot, so the fourth is the first poll made by the timer.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kAi).size() == 4; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kAi).at(3)),
                 QString("screen=graph&call=feed&screen_lang=jp&since=2026-12-31 08:58:00"));
    }

    void laterPollsQueueOnlyUnseenEventsOldestFirst()
    {
        VuridudGraphViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        // A reboot's first page shows five rows even when they were seen.
        m_feed = feedOf(4, 6, QString(), -1);
        // The argument marks a first page. It fills the rows directly from n-0-9 down to n-0-5 and
        // leaves the playback queue empty.
        state->_pollFeed(true);
        QVERIFY(kWaitFor([&] { return state->_feed.front().note.text() == u"n-0-9"; }));
        QCOMPARE(int(state->_feed.size()), 5);
        QVERIFY(state->_queue.empty());
        // No "now": the cursor stays; no "today": the day's count stays.
        QCOMPARE(state->_since, QString("2026-12-31 08:58:00"));
        QCOMPARE(int(state->_today.total.value_or(0)), 7);
        // Overlapping pages: only the unseen ones, oldest first, each once.
        m_feed = feedOf(8, 5, QStringLiteral("2026-12-31 09:01:30"));
        // The page holds n-0-8 to n-0-12. Events 8 and 9 were on the previous page, so three are
        // new, and they are queued in the order they happened so that playback runs forward.
        state->_pollFeed();
        QVERIFY(kWaitFor([&] { return state->_queue.size() == 3; }));
        // The same page again. Its events are known now, so the queue must stay at three; kSettle
        // gives the answer time to arrive before the count is checked.
        state->_pollFeed();
        QVERIFY(kSettle());
        QCOMPARE(int(state->_queue.size()), 3);
        QCOMPARE(state->_queue[0].note.text(), QString("n-0-10"));
        QCOMPARE(state->_queue[2].note.text(), QString("n-0-12"));
        QCOMPARE(state->_since, QString("2026-12-31 08:59:30"));
    }

    void aFailedPollGoesOfflineAndKeepsTheRest()
    {
        VuridudGraphViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        QCOMPARE(state->_statusColor(), graph_style::kLive);
        const auto rows = state->_feed.size();
        // The answer is valid JSON and has a "now", but its events are numbers. One unreadable
        // event fails the whole answer, which counts like a failed request: the view goes offline
        // and the rows stay.
        m_feed = R"({"events":[1,2],"now":"2026-12-31 10:00:00"})";
        state->_pollFeed();
        QVERIFY(kWaitFor([&] { return !state->_live; }));
        QCOMPARE(state->_feed.size(), rows);
        QCOMPARE(state->_statusColor(), graph_style::kOffline);
        QCOMPARE(state->_tr(QStringLiteral("offline")),
                 QString("Offline — showing the last state"));
    }

    void anOlderFeedAnswerKeepsTheNewerStatus()
    {
        VuridudGraphViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // The exchanges are kept unanswered, so the test decides in which order the two polls are
        // answered.
        m_env->server->onRaw("GET", kAi, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        state->_pollFeed();
        state->_pollFeed();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // The second poll is answered first, with two new events. Its "now" moves the cursor to
        // 09:58:00, and its total is 40.
        held.at(1)->respondJson(200, feedOf(20, 2, QStringLiteral("2026-12-31 10:00:00"), 40));
        QVERIFY(kWaitFor([&] { return state->_queue.size() == 2; }));
        // The older poll fails after the newer one has succeeded. Its failure is out of date and
        // must not switch the view to offline, nor touch the count or the cursor.
        held.at(0)->respondJson(500, QByteArray("{}"));
        QVERIFY(kSettle());
        QVERIFY(state->_live);
        QCOMPARE(int(state->_today.total.value_or(0)), 40);
        QCOMPARE(state->_since, QString("2026-12-31 09:58:00"));
    }

    void aFailedFirstBootShowsTheErrorAndRetries()
    {
        m_bootStatus = 500;
        VuridudGraphViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return !state->_error.isEmpty(); }));
        QCOMPARE(state->_error, QString("Could not load the brain. Retrying…"));
        // Whatever the failure text contains, the log line has to stay a single line.
        QVERIFY(!m_log.last().contains("\n"));
        // The retry comes 10 s after the failure: at 9.9 s there is still one request, and another
        // 0.1 s brings the second. Each attempt makes one request here, because it already fails
        // at the bootstrap.
        m_clock->advance(9'900ms);
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kAi).size(), 1);
        m_clock->advance(100ms);
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kAi).size() == 2; }));
        // The second failure has to arrive before time moves on, since the next retry is counted
        // from it. Advancing the clock earlier would pass the 10 s before they had begun.
        QVERIFY(kSettle());
        m_bootStatus = 200;
        m_clock->advance(10s);
        QVERIFY(kWaitFor([&] { return state->_loaded; }));
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        QVERIFY(state->_error.isEmpty());
    }

    void aFailedReloadKeepsTheGraphAndTriesAgainLater()
    {
        VuridudGraphViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        // The layout is left to finish first, so that the last log line can come from the failed
        // reload and not from the settling.
        QVERIFY(kWaitFor([&] { return !state->_settling; }, 20'000));
        m_bootStatus = 500;
        state->_boot();
        QVERIFY(kWaitFor([&] { return m_log.last().startsWith("[ai-tv] graph boot: "); }));
        QVERIFY(state->_loaded);
        QVERIFY(state->_error.isEmpty());
        QCOMPARE(int(state->_nodes.size()), 14);
        // Two timers run after a failed reload: one for the next attempt at the graph, and the
        // feed's, which keeps polling for the graph that is still shown.
        QVERIFY(state->_rebootTimer && state->_rebootTimer->isActive());
        QVERIFY(state->_feedTimer && state->_feedTimer->isActive());
    }

    // ---- Settling and cancellation

    void settlingEndsWithThePictureAndAFitFlight()
    {
        VuridudGraphViewState *state = makeState();
        // The clock has to run before the data is set, because the flight at the end of the layout
        // takes its start time from it.
        state->clock().start();
        QVERIFY(state->_setData(starOf(2, 30)));
        QVERIFY(state->_settling);
        QVERIFY(state->_autoFit);
        QVERIFY(kWaitFor([&] { return !state->_settling; }, 20'000));
        QVERIFY(!state->_autoFit);
        // The end of settling starts a flight of 0.9 s to the fitted view and turns off the
        // automatic fit that followed the graph until then. The first shot of the tour also counts
        // from this moment.
        QVERIFY(state->_camTo);
        QCOMPARE(state->_camDur, 0.9);
        QCOMPARE(state->_shotT0, state->_t());
        QVERIFY(m_log.contains(
            QStringLiteral("[ai-tv] graph assentou em %1 passos").arg(state->_settledSteps)));
        QVERIFY(kWaitFor([&] { return !state->_cache.isNull(); }));
        QVERIFY(!state->_cacheBusy);
        // The longer side of the picture is 2048 pixels whatever the extent of the graph, so its
        // resolution per world unit falls as the graph grows.
        QCOMPARE(std::max(state->_cache.width(), state->_cache.height()), 2048);
        // The picture covers every node with 30 units to spare.
        for (int i = 0; i < int(state->_nodes.size()); ++i)
            QVERIFY(state->_cacheRect.adjusted(30, 30, -30, -30)
                        .adjusted(-1e-3, -1e-3, 1e-3, 1e-3)
                        .contains(QPointF(state->_pos[2 * i], state->_pos[2 * i + 1])));
        // It stands on the graph's own ground, opaque to its rim (where it is the ground), so a
        // flying frame lays its pixels down without composing them.
        const QImage &picture = state->_cache;
        QCOMPARE(picture.pixel(0, 0), graph_style::kGround);
        QCOMPARE(picture.pixel(picture.width() - 1, picture.height() - 1), graph_style::kGround);
        int translucent = 0;
        // Every fifth pixel in each direction is enough to find a translucent area and keeps the
        // check quick.
        for (int y = 0; y < picture.height(); y += 5)
            for (int x = 0; x < picture.width(); x += 5)
                translucent += qAlpha(picture.pixel(x, y)) != 255;
        QCOMPARE(translucent, 0);
    }

    void aBirthWhileSettlingDropsTheWorkersPositions()
    {
        VuridudGraphViewState *state = makeState();
        state->_vaults = brainsOf({vault("a")});
        state->clock().start();
        // The star has 401 notes, so the born note gets index 401 and makes 402. The worker still
        // calculates for 401 and its results have 802 floats instead of 804.
        QVERIFY(state->_setData(starOf(1, 400)));
        state->_queue.push_back(played(feedEvent("t", "born", "new")));
        state->_playQueue();
        QCOMPARE(int(state->_nodes.size()), 402);
        // The place is noted before the worker finishes. If its shorter result were taken over,
        // the arrays would no longer match and the new note would lose its position.
        const QPointF placed(state->_pos[2 * 401], state->_pos[2 * 401 + 1]);
        QVERIFY(!state->_camTo); // no jump to it while settling
        QVERIFY(kWaitFor([&] { return !state->_settling; }, 20'000));
        QCOMPARE(state->_pos.size(), 804);
        QCOMPARE(QPointF(state->_pos[2 * 401], state->_pos[2 * 401 + 1]), placed);
    }

    void newDataWhileSettlingCancelsTheFirstWorker()
    {
        VuridudGraphViewState *state = makeState();
        QVERIFY(state->_setData(starOf(4, 3000)));
        // The future is copied before the second graph is set, as the state then holds the next
        // one. Copies of a QFuture share their state, so this one still shows the cancellation.
        QFuture<QList<float>> first = state->simFuture();
        QVERIFY(state->_setData(starOf(1, 3)));
        // About 12,000 notes keep the first worker busy while four notes replace them. The first
        // worker must end as cancelled, and nothing it had calculated may reach the new graph.
        QFuture<QList<float>> second = state->simFuture();
        QVERIFY(first.isCanceled());
        QVERIFY(kWaitFor([&] { return first.isFinished(); }));
        QVERIFY(kWaitFor([&] { return !state->_settling; }, 20'000));
        QCOMPARE(state->_pos.size(), 8);
        // The layout reports its steps as the future's progress and its positions as results, the
        // last result being the final one. The state must agree with both, which shows that it
        // listened to the second worker.
        QCOMPARE(state->_settledSteps, second.progressValue());
        QCOMPARE(state->_pos, second.results().back());
    }

    void closingMidLayoutReturnsAtOnce()
    {
        VuridudGraphViewState *state = makeState();
        QVERIFY(state->_setData(starOf(4, 5000)));
        QFuture<QList<float>> running = state->simFuture();
        // Deleting the surface may cancel the layout but not wait for it, or closing would block
        // the interface for as long as a step takes. The pool is given time afterwards to let the
        // worker end.
        QElapsedTimer watch;
        watch.start();
        delete m_surface.data();
        QVERIFY2(watch.elapsed() < 500, qPrintable(QString::number(watch.elapsed())));
        QVERIFY(running.isCanceled());
        QVERIFY(aiGraphPool()->waitForDone(10'000));
        QVERIFY(kSettle());
    }

    // ---- Frame driver

    void flightsEaseAndZoomGeometrically()
    {
        VuridudGraphViewState *state = settled(starOf(1, 5));
        QVERIFY(kWaitFor([&] { return !state->_cacheBusy; }));
        // The fit flight started by the settling is dropped, so that the flight made here begins
        // at the camera set on the next line.
        state->_camTo.reset();
        state->_cam = {0, 0, 0.5};
        state->_animCam({100, -40, 2}, 2600);
        // Moving the start back by 1.3 s puts the flight at half of its 2.6 s without advancing
        // the clock. The easing is symmetrical, so the position is exactly halfway, at 50, -20.
        // Zoom moves by ratio: from 0.5 to 2 the middle is 0.5 * sqrt(4) = 1, where an even change
        // would give 1.25.
        state->_camT0 = state->_t() - 1.3;
        state->_frame();
        QCOMPARE(state->_cam.x, 50.0);
        QCOMPARE(state->_cam.y, -20.0);
        QVERIFY(std::abs(state->_cam.zoom - 1.0) < 1e-12);
        // At its full length the flight is removed and the camera stands exactly on the target,
        // with no remainder from the easing.
        state->_camT0 = state->_t() - 2.6;
        state->_frame();
        QVERIFY(!state->_camTo);
        QCOMPARE(state->_cam.zoom, 2.0);
    }

    void theHighlightFadesAndSnaps()
    {
        VuridudGraphViewState *state = settled(starOf(1, 5));
        state->_tour = false;
        // The tour resumes 25 s after the last input. A last input far in the future keeps it from
        // coming back during the test, so no shot moves the camera or the highlight.
        state->_lastInput = 1e9;
        state->_setHl(1);
        // The chosen note is marked 2, its neighbours 1 and the rest 0. Note 1 of the star has the
        // hub, index 0, as its one neighbour.
        QCOMPARE(state->_mark, (std::vector<std::uint8_t>{1, 2, 0, 0, 0, 0}));
        ticks(state, 0.064);
        // The fade approaches its goal exponentially, with a time constant of 0.07 s going in and
        // 0.14 s going out. After 0.064 s it stands at 1 - exp(-0.914), about 0.6, on the way in
        // and at about 0.63 on the way out.
        QVERIFY(std::abs(state->_hlFade - (1 - std::exp(-0.064 / 0.07))) < 1e-6);
        ticks(state, 0.5);
        // The curve alone would still be about 0.0003 short of 1 here. The value must snap to the
        // end, since a fade that does not end would keep asking for frames.
        QCOMPARE(state->_hlFade, 1.0);
        state->_setHl(-1);
        ticks(state, 0.064);
        QVERIFY(std::abs(state->_hlFade - std::exp(-0.064 / 0.14)) < 1e-6);
        ticks(state, 1.2);
        QCOMPARE(state->_hlFade, 0.0);
    }

    void anIdleGraphAsksForNoFrame()
    {
        VuridudGraphViewState *state = settled(starOf(1, 5));
        state->_tour = false;
        state->_lastInput = 1e9;
        // The fit flight of 0.9 s needs time to finish, or its frames would count as the idle
        // graph's.
        ticks(state, 1.5);
        const int before = state->_repaint;
        ticks(state, 2);
        QCOMPARE(state->_repaint, before);
        // A flash asks for frames for 2.6 s.
        state->_nodes[2].flash = state->_t();
        ticks(state, 0.1);
        QVERIFY(state->_repaint > before);
    }

    void theSurfacePaintsOnlyWhileSomethingMoves()
    {
        auto *view = new VuridudGraphView(m_source.get(), QStringLiteral("en"), VaduHost(),
                                          m_env->window.get());
        view->resize(800, 600);
        view->show();
        VuridudGraphViewState *state = view->state();
        // The view starts its own boot, so there is no call to start() here as there is for a bare
        // state.
        QVERIFY(kWaitFor([&] { return state->_loaded && !state->_settling; }, 20'000));
        QVERIFY(kWaitFor([&] { return !state->_cache.isNull() && !state->_cacheBusy; }));
        state->_tour = false;
        state->_lastInput = 1e9;
        ticks(state, 1.5);
        QVERIFY(kSettle());
        // Only the bar's clock may repaint, once for each turn of the wall clock's minute.
        auto *barClock = state->findChild<AiClockText *>();
        QVERIFY(barClock);
        // The spy is created before the paint count is read, so a turn of the minute between the
        // two makes the limit looser and cannot fail the test. The bar's clock shows the real
        // time, which the manual clock does not hold still.
        QSignalSpy minute(barClock, &AiClockText::changed);
        const int painted = view->surface()->paintCount();
        ticks(state, 2);
        QVERIFY(kSettle());
        QVERIFY(view->surface()->paintCount() <= painted + int(minute.count()));
        const int still = view->surface()->paintCount();
        state->_setHl(1);
        ticks(state, 0.1);
        QVERIFY(kWaitFor([&] { return view->surface()->paintCount() > still; }));
        delete view;
    }

    // ---- Playback

    void eventsPlayApartAndTheRowsStayFive()
    {
        VuridudGraphViewState *state = settled(starOf(1, 5), {vault("a")});
        state->_tour = false;
        state->_lastInput = 1e9;
        // Four old rows and three played events would make seven. The list is cut to five from its
        // old end, leaving e2 in front.
        for (int i = 0; i < 4; ++i)
            state->_feed.push_back(played(feedEvent("old", "n-0-0", "read")));
        for (int i = 0; i < 3; ++i)
            state->_queue.push_back(
                played(feedEvent(QStringLiteral("e%1").arg(i), "n-0-1", "updated")));
        // The first event plays at once; the next has to wait for a gap of 2.8 s. After 2.7 s more
        // the queue still holds two, and another 0.12 s brings it to one.
        ticks(state, 0.02);
        QCOMPARE(int(state->_queue.size()), 2);
        QCOMPARE(state->_feed.front().at.text(), QString("e0"));
        ticks(state, 2.7);
        QCOMPARE(int(state->_queue.size()), 2);
        ticks(state, 0.12);
        QCOMPARE(int(state->_queue.size()), 1);
        ticks(state, 2.8);
        QVERIFY(state->_queue.empty());
        QCOMPARE(int(state->_feed.size()), 5);
        QCOMPARE(state->_feed.front().at.text(), QString("e2"));
        // A known note only flashes.
        QVERIFY(!state->_nodes[2].flashNew);
        // Index 2 is n-0-1, after the hub at 0 and n-0-0 at 1. An "updated" event on a known note
        // lights it up without the mark for something learned.
        QVERIFY(state->_nodes[2].flash > 0);
        QCOMPARE(int(state->_nodes.size()), 6);
    }

    void birthsFollowTheKindAndTheVault()
    {
        // Brain "a" has a root hub of level 2. Brain "b" has a group of level 1, which does not
        // count as a root hub, so a note born there finds nothing to be linked to.
        kjson::Array nodes{entry("hub", 0, "Hub", 50, 0, 2), entry("n1", 0, "N1"),
                           entry("m1", 1, "M1", 1, 0, 1), entry("m2", 1, "M2")};
        VuridudGraphViewState *state =
            settled(graphOf(nodes, {{0, 1}, {2, 3}}), {vault("a"), vault("b")});
        state->_tour = false;
        const auto play = [&](const kjson::Object &e) {
            state->_queue.push_back(played(e));
            // Setting the last playback far into the past makes the gap count as over, so the
            // event plays in this call and the clock need not move.
            state->_lastPlay = -1e9;
            state->_playQueue();
        };
        // An "updated" event for an unknown note creates nothing, and neither does a "new" one in
        // an unknown brain. A birth needs both a kind that means something was learned and a brain
        // that exists.
        play(feedEvent("1", "ghost", "updated", "a"));
        QCOMPARE(int(state->_nodes.size()), 4);
        play(feedEvent("2", "nowhere", "new", "zz"));
        QCOMPARE(int(state->_nodes.size()), 4);
        // No root hub in "b": an unconnected note 30 to 80 from the origin.
        play(feedEvent("3", "fresh-b", "remembered", "b", "Fresh B"));
        QCOMPARE(int(state->_nodes.size()), 5);
        QVERIFY(state->_adj[4].empty());
        // Still two links, stored as four numbers. The note was added without one.
        QCOMPARE(int(state->_links.size()), 4);
        const double d = dist(state, 4, 0, 0);
        QVERIFY(d >= 30 - 1e-3 && d <= 80 + 1e-3);
        QCOMPARE(state->_nodes[4].title, QString("Fresh B"));
        QCOMPARE(state->_nodes[4].radius, 3.5);
        QVERIFY(state->_nodes[4].flashNew);
        // In "a", beside its root hub and linked to it.
        play(feedEvent("4", "fresh-a", "new", "a"));
        QCOMPARE(state->_adj[5], (std::vector<int>{0}));
        // The link is stored with the hub first and the new note last. It has to appear in the
        // neighbour list as well, which the line above checks.
        QCOMPARE(state->_links.back(), 5);
        const double h = dist(state, 5, state->_pos[0], state->_pos[1]);
        QVERIFY(h >= 30 - 1e-3 && h <= 80 + 1e-3);
        QCOMPARE(state->_noteIndex.value("fresh-a"), 5);
        // A learning event on a known note flashes it as learned.
        play(feedEvent("5", "n1", "proposed", "a"));
        QCOMPARE(int(state->_nodes.size()), 6);
        QVERIFY(state->_nodes[1].flashNew);
        // Two notes were born, so the marks must have grown from four to six along with them.
        // Otherwise the next highlight would write past the end.
        QCOMPARE(int(state->_mark.size()), 6);
    }

    void aBirthWhileTouringTakesTheCamera()
    {
        VuridudGraphViewState *state = settled(starOf(1, 5), {vault("a")});
        QVERIFY(kWaitFor([&] { return !state->_cacheBusy; }));
        // The cache key of a QImage changes with its content, so it tells whether the picture was
        // drawn again. That must happen after a birth, as the old picture lacks the new note.
        const qint64 picture = state->_cache.cacheKey();
        const double shotT0 = state->_shotT0;
        state->_queue.push_back(played(feedEvent("x", "born", "edit_create")));
        state->_lastPlay = -1e9;
        state->_playQueue();
        QCOMPARE(state->_shot, QString("node"));
        QCOMPARE(state->_hl, 6);
        // The birth takes over the camera and the highlight, but the shot's start time stays, so a
        // run of births does not hold up the tour.
        QCOMPARE(state->_shotT0, shotT0);
        QVERIFY(state->_camTo);
        QVERIFY(kWaitFor([&] { return state->_cache.cacheKey() != picture; }));
    }

    // ---- Tour

    void theTourStartsAfterTheFirstShot()
    {
        VuridudGraphViewState *state = settled(starOf(2, 5), {vault("a"), vault("b")});
        QCOMPARE(state->_shot, QString("overview"));
        // Time has stood still since the layout ended, so these seconds count from the start of
        // the first shot. It holds at 10.5 s and has changed by 10.7 s.
        ticks(state, 10.5);
        QCOMPARE(state->_shot, QString("overview"));
        ticks(state, 0.2);
        QCOMPARE(state->_shot, QString("vault"));
        QCOMPARE(state->_camDur, 2.6);
        ticks(state, 10.7);
        QCOMPARE(state->_shot, QString("node"));
        QVERIFY(state->_hl >= 0);
        // The note shown after a brain shot belongs to that same brain, so the tour goes from the
        // overview to a brain and then to one of its notes.
        QCOMPARE(state->_nodes[std::size_t(state->_hl)].vault, state->_tourVault);
        QVERIFY(state->_camTo->zoom <= 2.2);
        QCOMPARE(state->_camDur, 2.2);
        QCOMPARE(state->_shotDur, 7.5);
    }

    void vaultStepsSkipEmptyVaults()
    {
        // Vaults a, b, c with nodes in a and c only.
        kjson::Array nodes{entry("a0", 0, "A0", 1, 0, 2), entry("a1", 0, "A1"),
                           entry("c0", 2, "C0", 1, 0, 2), entry("c1", 2, "C1")};
        VuridudGraphViewState *state =
            settled(graphOf(nodes, {{0, 1}, {2, 3}}), {vault("a"), vault("b"), vault("c")});
        // The shot is set by hand, so each call of _nextShot takes the same step from the overview
        // to a brain. From 0 it passes over the empty brain 1 to 2, and from there it wraps to 0.
        state->_tourVault = 0;
        state->_shot = QStringLiteral("overview");
        state->_nextShot();
        QCOMPARE(state->_tourVault, 2);
        state->_shot = QStringLiteral("overview");
        state->_nextShot();
        QCOMPARE(state->_tourVault, 0);
        // A vault whose notes are root hubs or unconnected has no note shot.
        QCOMPARE(state->_pickNode(1), -1);
        // A brain shot is normally followed by one of its notes. When _pickNode finds none, the
        // tour goes back to the overview and does not stay on an empty brain.
        state->_shot = QStringLiteral("vault");
        state->_tourVault = 1;
        state->_nextShot();
        QCOMPARE(state->_shot, QString("overview"));
    }

    void oneVaultAlwaysShowsItself()
    {
        VuridudGraphViewState *state = settled(starOf(1, 5), {vault("a")});
        // With one brain the search for the next has to come round to the same index and end
        // there. Several rounds show that it neither stops nor falls back to the overview.
        for (int i = 0; i < 6; ++i) {
            state->_shot = QStringLiteral("overview");
            state->_nextShot();
            QCOMPARE(state->_shot, QString("vault"));
            QCOMPARE(state->_tourVault, 0);
        }
    }

    void inputPausesTheTourFor25Seconds()
    {
        VuridudGraphViewState *state = settled(starOf(1, 5), {vault("a")});
        state->_tourVault = 0;
        state->_onTap(QPointF(-500, -500)); // empty space
        QVERIFY(!state->_tour);
        QCOMPARE(state->_shot, QString("free"));
        QCOMPARE(state->_hl, -1);
        // The pause is checked from both sides of its limit: 24.9 s leaves the tour off, and 0.2 s
        // more passes the 25 s.
        ticks(state, 24.9);
        QVERIFY(!state->_tour);
        QCOMPARE(state->_shot, QString("free"));
        ticks(state, 0.2);
        QVERIFY(state->_tour);
        QCOMPARE(state->_shot, QString("node")); // a "free" shot resumes with a note
        // A drag: the 25 s count from its end.
        state->_onScaleStart(QPointF(600, 400));
        QVERIFY(!state->_tour);
        // Ten seconds go by while the finger is down. They must not count, so the last input is
        // the time of _onScaleEnd and the full pause follows it.
        ticks(state, 10);
        state->_onScaleUpdate(QPointF(700, 400), 1);
        state->_onScaleEnd();
        QCOMPARE(state->_lastInput, state->_t());
        ticks(state, 24.9);
        QVERIFY(!state->_tour);
        ticks(state, 0.2);
        QVERIFY(state->_tour);
    }

    // ---- Top bar

    void topBarTextsAndActions()
    {
        int closed = 0;
        QStringList langs;
        VaduHost host;
        host.close = [&closed] { ++closed; };
        host.onLang = [&langs](const QString &code) { langs.append(code); };
        auto *view =
            new VuridudGraphView(m_source.get(), QStringLiteral("ja"), host, m_env->window.get());
        view->resize(1280, 720);
        view->show();
        QVERIFY(kWaitFor([&] { return view->state()->_loaded; }));
        // The hit areas are made while painting, so the surface has to be painted once before they
        // can be read.
        const QImage frame = view->surface()->grab().toImage();
        const QList<AiHitArea> &hits = view->surface()->hitAreas();
        // The first area is the back button and the other four are the languages. The indexes
        // given to press() below follow this order, so 3 is "EN".
        QCOMPARE(hits.size(), 5);
        QCOMPARE(hits.at(0).tooltip, QString("戻る"));
        QStringList chips;
        for (int i = 1; i < 5; ++i)
            chips.append(hits.at(i).tooltip);
        QCOMPARE(chips, (QStringList{"JP", "PT", "EN", "TL"}));
        const QRectF jp = hits.at(1).rect;
        const qreal dpr = frame.devicePixelRatio();
        // The sample lies 3 pixels inside the chip's left edge, clear of its text. The areas are
        // in logical pixels and the image in device pixels, hence the factor.
        QCOMPARE(frame.pixelColor(QPoint(int((jp.left() + 3) * dpr), int(jp.center().y() * dpr))),
                 QColor::fromRgba(graph_style::kChipOn));
        const QRectF pt = hits.at(2).rect;
        QCOMPARE(frame.pixelColor(QPoint(int((pt.left() + 3) * dpr), int(pt.center().y() * dpr))),
                 QColor::fromRgba(graph_style::kChipOff));
        view->surface()->press(3);
        view->surface()->press(0);
        // The language call is checked after the close has come through, and the close is waited
        // for because it need not happen within press().
        QVERIFY(kWaitFor([&] { return closed == 1; }));
        QCOMPARE(langs, QStringList{"en"});
        // Without the host's actions: no back, no chips.
        auto *bare = new VuridudGraphView(m_source.get(), QStringLiteral("en"), VaduHost(),
                                          m_env->window.get());
        bare->resize(1280, 720);
        bare->show();
        (void)bare->surface()->grab();
        QVERIFY(bare->surface()->hitAreas().isEmpty());
        delete bare;
        delete view;
    }

    void topBarCounts()
    {
        VuridudGraphViewState *state = makeState();
        kjson::Array nodes;
        for (int i = 0; i < 1234; ++i)
            nodes.push_back(entry(QStringLiteral("n%1").arg(i), 0, "N"));
        state->_vaults = brainsOf({vault("a"), vault("b"), vault("c")});
        QVERIFY(state->_setData(graphOf(nodes, {{0, 1}, {1, 2}})));
        QCOMPARE(state->_countsText(), QString("1,234 notes · 2 links · 3 brains"));
        // Past the caps, the bar says how many of how many are laid out.
        kjson::Array crowd;
        // Five notes more than the cap, with one link between the last two. All three links
        // survive, so the notes kept are those with links and not simply the first 20,000.
        const int sent = ai_graph_data::GraphData::kMaxNotes + 5;
        for (int i = 0; i < sent; ++i)
            crowd.push_back(entry(QStringLiteral("c%1").arg(i), 0, "C"));
        QVERIFY(state->_setData(graphOf(crowd, {{0, 1}, {1, 2}, {sent - 2, sent - 1}})));
        QCOMPARE(state->_countsText(),
                 QString("20,000 of 20,005 notes (the most linked) · 3 links · 3 brains"));
        QCOMPARE(state->_settlingText(), QString("Settling 20,000 notes…"));
        QVERIFY(state->_setData(
            graphOf(kjson::Array{entry("a", 0, "A"), entry("b", 0, "B"), entry("c", 0, "C")})));
        QCOMPARE(state->_settlingText(), QString("Settling 3 notes…"));
        // A total that is no number counts as 0 and does not fail the answer or show the text.
        state->_today = todayOf(kjson::Object{{"total", "many"}});
        QCOMPARE(state->_todayText(), QString("0 learned today"));
        state->_today = todayOf(kjson::Object{{"total", 4321}});
        QCOMPARE(state->_todayText(), QString("4,321 learned today"));
    }

    /// A graph answer of a million notes (generated here) is checked and placed on the
    /// layout's pool, not on the UI thread: with the pool held, the answer has arrived and the
    /// UI thread goes on answering, and nothing is taken in until the pool runs.
    void aMillionNotesAreCheckedOffTheUiThread()
    {
        constexpr int notes = 1'000'000;
        QByteArray graph = "{\"nodes\":[";
        // The longest entry, such as ["n999999",1,null,1,0,0] with its comma, takes 25 bytes.
        // Reserving 28 for each note avoids growing the buffer while it is filled.
        graph.reserve(notes * 28);
        for (int i = 0; i < notes; ++i) {
            if (i > 0)
                graph += ',';
            // The notes alternate between two brains, and the first two are the root hubs. The
            // title is null, which the format allows where a title text is expected.
            graph += "[\"n" + QByteArray::number(i) + "\"," + QByteArray::number(i % 2) +
                     ",null,1,0," + (i < 2 ? "2" : "0") + ']';
        }
        graph += "],\"links\":[[0,2],[1,3],[2,3]]}";
        m_graph = graph;
        QSemaphore held;
        QSemaphore running;
        // Each thread of the pool gets a job that reports in and then blocks. With fewer jobs a
        // free thread could take the graph, and the test would prove nothing.
        const int threads = aiGraphPool()->maxThreadCount();
        for (int i = 0; i < threads; ++i)
            aiGraphPool()->start([&] {
                running.release();
                held.acquire();
            });
        // The pool goes free however the test ends.
        const auto freed = qScopeGuard([&] { held.release(threads); });
        // Waits until all the jobs are really running. A job still in the queue would leave its
        // thread free for the graph's check.
        QVERIFY(running.tryAcquire(threads, 20'000));
        VuridudGraphViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return callsOf(QStringLiteral("graph")) == 1; }, 20'000));
        QVERIFY(kSettle());
        QVERIFY(!state->_loaded);
        QVERIFY(state->_nodes.empty());
        // The feed is asked for after the graph has been taken in, so no feed request may exist
        // while the pool is held.
        QCOMPARE(callsOf(QStringLiteral("feed")), 0);
        held.release(threads);
        QVERIFY(kWaitFor([&] { return state->_loaded; }, 60'000));
        QCOMPARE(int(state->_nodes.size()), ai_graph_data::GraphData::kMaxNotes);
        // The number of notes sent is kept apart from the number laid out, as the bar has to name
        // both once the cap is reached.
        QCOMPARE(state->_sentNotes, qsizetype(notes));
        QCOMPARE(state->_nodes.front().level, 2);
        QVERIFY(kWaitFor([&] { return callsOf(QStringLiteral("feed")) == 1; }));
        // Its layout stops with its surface.
        delete m_surface.data();

        // A malformed entry among the million fails the boot there too.
        graph.replace("],\"links\"", ",[\"short\",0]],\"links\"");
        m_graph = graph;
        VuridudGraphViewState *broken = makeState();
        broken->start();
        QVERIFY(kWaitFor([&] { return !broken->_error.isEmpty(); }, 60'000));
        QVERIFY(!broken->_loaded);
    }

    // ---- Painter

    void nothingIsDrawnWithoutPositionsForEveryNode()
    {
        VuridudGraphViewState *state = makeState();
        AiGraphPainter painter(state);
        AiCanvas canvas;
        canvas.begin(QSizeF(400, 300));
        painter.paint(canvas, QSizeF(400, 300));
        QVERIFY(!painter.stats().drewLive && !painter.stats().drewPicture);
        QVERIFY(state->_setData(starOf(1, 3)));
        // Removing one float leaves seven for four notes. The painter must draw nothing then,
        // since the last note's y would be read past the end.
        state->_pos.removeLast();
        painter.paint(canvas, QSizeF(400, 300));
        QVERIFY(!painter.stats().drewLive && !painter.stats().drewPicture);
        canvas.end();
    }

    void thePictureStandsInOnlyAfterSettling()
    {
        VuridudGraphViewState *state = settled(starOf(1, 5));
        QVERIFY(kWaitFor([&] { return !state->_cache.isNull() && !state->_cacheBusy; }));
        AiGraphPainter painter(state);
        painter.record = true;
        AiCanvas canvas;
        canvas.begin(QSizeF(1920, 1080));
        state->_cam = {state->_cam.x, state->_cam.y, 2};
        // The picture stands in while the camera flies, so a flight is started before painting.
        // The camera itself stays where it was set, because no frame is run.
        state->_animCam({0, 0, 1}, 2000);
        painter.paint(canvas, QSizeF(1920, 1080));
        QVERIFY(painter.stats().drewPicture);
        QVERIFY(!painter.stats().drewLive);
        // Settling outranks the flight: the notes are still moving and the picture would show old
        // places, so they are drawn live.
        state->_settling = true;
        painter.paint(canvas, QSizeF(1920, 1080));
        QVERIFY(painter.stats().drewLive);
        QVERIFY(!painter.stats().labelled.isEmpty()); // the root hub at least
        canvas.end();
    }

    void thePictureIsScaledAndComposedAsThePainterWould()
    {
        // A picture with a transparent rim, an opaque block and a soft translucent one, drawn at
        // several zooms and pixel ratios, half off the frame in one case: every pixel as
        // QPainter's bilinear drawing gives it, within rounding.
        VuridudGraphViewState *state = settled(starOf(1, 5));
        QVERIFY(kWaitFor([&] { return !state->_cache.isNull() && !state->_cacheBusy; }));
        QImage picture(64, 48, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.fillRect(QRect(8, 8, 20, 12), QColor(0x38, 0xBD, 0xF8));
            p.fillRect(QRect(30, 20, 24, 20), QColor(244, 114, 182, 90));
        }
        state->_cache = picture;
        // The picture is 64 by 48 pixels on an area of 64 by 48 units, so zoom 1 shows it pixel
        // for pixel and the other cases scale it by exactly the zoom.
        state->_cacheRect = QRectF(-32, -24, 64, 48);
        struct Case {
            double zoom;
            qreal dpr;
            QPointF cam;
        };
        const QList<Case> cases = {{1, 1, {0, 0}},   {3.7, 1, {0, 0}},   {0.6, 1, {5, -3}},
                                   {2.2, 2, {0, 0}}, {5.3, 1, {30, 10}}, {1.5, 1.5, {-7, 4}}};
        const QSizeF size(320, 200);
        for (const Case &c : cases) {
            state->_cam = {c.cam.x(), c.cam.y(), c.zoom};
            state->_animCam({0, 0, 1}, 2000);
            AiGraphPainter painter(state);
            AiCanvas canvas;
            canvas.begin(size, c.dpr, graph_style::kGround);
            painter.paint(canvas, size);
            canvas.end();
            QVERIFY(painter.stats().drewPicture);
            QImage expected(canvas.image().size(), QImage::Format_ARGB32_Premultiplied);
            expected.setDevicePixelRatio(c.dpr);
            expected.fill(QColor::fromRgba(graph_style::kGround));
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                // The screen position of the world's origin. For zoom 5.3 with the camera at x 30
                // it is 160 - 159 = 1, so the picture runs from about -169 to 171 on a frame 320
                // wide and its left half is cut off.
                const double ox = size.width() / 2 - c.cam.x() * c.zoom;
                const double oy = size.height() / 2 - c.cam.y() * c.zoom;
                p.drawImage(QRectF(-32 * c.zoom + ox, -24 * c.zoom + oy, 64 * c.zoom, 48 * c.zoom),
                            picture);
            }
            int worst = 0;
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb a = canvas.image().pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    // The largest difference of a single colour channel over the whole frame, so a
                    // small displaced edge cannot be hidden by an average.
                    worst =
                        std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                }
            }
            QVERIFY2(
                worst <= 4,
                qPrintable(
                    QStringLiteral("zoom %1, ratio %2: %3 off").arg(c.zoom).arg(c.dpr).arg(worst)));
        }
    }

    void birthsGrowAndTheirLinksWait()
    {
        kjson::Array nodes{entry("a", 0, "Alpha", 50, 0, 2), entry("b", 0, "Beta", 50)};
        VuridudGraphViewState *state = settled(graphOf(nodes, {{0, 1}}));
        state->_tour = false;
        state->_camTo.reset();
        // Fixed places, 100 units apart with the camera midway at zoom 1, put the notes at x 910
        // and 1010. The flight is removed first so that the notes are drawn live.
        state->_pos = {0, 0, 100, 0};
        state->_cam = {50, 0, 1};
        AiGraphPainter painter(state);
        painter.record = true;
        AiCanvas canvas;
        canvas.begin(QSizeF(1920, 1080));
        const double t = state->_t();
        // Finds a note's sprite by its x on the screen, as the recorded sprites are matched by
        // place and not by index. An empty result means the note was not drawn.
        const auto spriteOf = [&](int i) {
            const double x = state->_pos[2 * i] - 50 + 960;
            for (const AiCanvas::Sprite &s : painter.stats().sprites)
                if (std::abs(s.center.x() - x) < 1e-6)
                    return std::optional<AiCanvas::Sprite>(s);
            return std::optional<AiCanvas::Sprite>();
        };
        const double r = std::max(state->_nodes[1].radius, 1.5);
        state->_nodes[1].born = t - 0.35;
        painter.paint(canvas, QSizeF(1920, 1080));
        // At 0.35 s the note is half faded in, which puts the growth at 0.7 s in all. Its size is
        // then already 1.075 times the final radius, so it swells past its size and comes back to
        // it by 0.75 s.
        QVERIFY(std::abs(qAlpha(spriteOf(1)->tint) - 127.5) <= 1);
        QVERIFY(std::abs(spriteOf(1)->scale * 64 / 2 - 1.075 * r) < 1e-6);
        QCOMPARE(painter.stats().links, 0);
        state->_nodes[1].born = t - 0.75;
        painter.paint(canvas, QSizeF(1920, 1080));
        QCOMPARE(qAlpha(spriteOf(1)->tint), 255);
        QVERIFY(std::abs(spriteOf(1)->scale * 64 / 2 - r) < 1e-6);
        QCOMPARE(painter.stats().links, 0);
        // The link appears after 0.8 s, when the note has finished growing: missing at 0.75 s,
        // drawn at 0.801 s. A birth in the future, tested next, hides the note and its label as
        // well.
        state->_nodes[1].born = t - 0.801;
        painter.paint(canvas, QSizeF(1920, 1080));
        QCOMPARE(painter.stats().links, 1);
        state->_nodes[1].born = t + 1;
        painter.paint(canvas, QSizeF(1920, 1080));
        QVERIFY(!spriteOf(1));
        QVERIFY(!painter.stats().labelled.contains(1));
        canvas.end();
    }

    void manyNeighboursDimTheHighlightLines()
    {
        const auto alphaWith = [&](int neighbours) {
            VuridudGraphViewState *state = settled(starOf(1, neighbours));
            state->_camTo.reset();
            state->_setHl(0);
            state->_hlFade = 1;
            AiGraphPainter painter(state);
            AiCanvas canvas;
            canvas.begin(QSizeF(800, 600));
            painter.paint(canvas, QSizeF(800, 600));
            canvas.end();
            return painter.stats().highlightAlpha;
        };
        // The lines keep their full strength of 0.6 up to and including 60 neighbours. From 61
        // they are dimmed by a factor of 0.75 to 0.45.
        const double sixty = alphaWith(60);
        QCOMPARE(sixty, 0.6);
        QCOMPARE(alphaWith(61), 0.6 * 0.75);
    }

    void labelsAreCutPlacedAndFaded()
    {
        // The limit includes the ellipsis: at 34 a text of 35 letters keeps 33 and gains one sign.
        // A text within the limit comes back unchanged.
        QCOMPARE(AiGraphPainter::cut(QString(35, u'x'), 34), QString(33, u'x') + "…");
        QCOMPARE(AiGraphPainter::cut(QString(35, u'x'), 40), QString(35, u'x'));
        QVERIFY(std::abs(AiGraphPainter::visibility(14, 1) - 0.52) < 0.01);
        // Two equal notes at one point: only the first is labelled, unless the second is the
        // highlighted one; a root hub keeps its long title.
        const QString longTitle(35, u'y');
        kjson::Array nodes{entry("r", 0, longTitle, 14, 0, 2), entry("a", 0, "First", 14),
                           entry("b", 0, "Second", 14)};
        VuridudGraphViewState *state = settled(graphOf(nodes));
        state->_tour = false;
        state->_camTo.reset();
        // The root hub stands 200 units above the two notes, clear of their labels. Notes 1 and 2
        // share one point, so their labels compete for the same space.
        state->_pos = {0, -200, 0, 0, 0, 0};
        state->_cam = {0, 0, 1};
        AiGraphPainter painter(state);
        painter.record = true;
        AiCanvas canvas;
        canvas.begin(QSizeF(1920, 1080));
        painter.paint(canvas, QSizeF(1920, 1080));
        QCOMPARE(painter.stats().labelled, (QList<int>{0, 1}));
        QCOMPARE(painter.stats().labelTexts.at(0), longTitle);
        QCOMPARE(painter.stats().labelOpacity.at(1), 0.5);
        state->_setHl(2);
        state->_hlFade = 1;
        painter.paint(canvas, QSizeF(1920, 1080));
        // The highlighted note is labelled before the others and so wins the space that note 1 had
        // taken in the first painting.
        QCOMPARE(painter.stats().labelled.first(), 2);
        state->_nodes[1].title = QString(35, u'z');
        state->_setHl(-1);
        state->_hlFade = 0;
        painter.paint(canvas, QSizeF(1920, 1080));
        QVERIFY(painter.stats().labelTexts.contains(QString(33, u'z') + "…"));
        canvas.end();
    }

    void learnedNotesRipple()
    {
        VuridudGraphViewState *state = settled(starOf(1, 2));
        state->_tour = false;
        state->_camTo.reset();
        AiGraphPainter painter(state);
        painter.record = true;
        AiCanvas canvas;
        canvas.begin(QSizeF(800, 600));
        state->_nodes[1].flashNew = true;
        // Each flash sends out two rings, the second 0.65 s behind the first. At 1.3 s the first
        // has reached its full radius of 33, and the second, at half its time, stands at 18. The
        // 1e-7 keeps the moment just inside the end of the first ring.
        state->_nodes[1].flash = state->_t() - (1.3 - 1e-7);
        painter.paint(canvas, QSizeF(800, 600));
        QCOMPARE(painter.stats().ripples.size(), 2);
        QVERIFY(std::abs(painter.stats().ripples.at(0).second - 33) < 1e-4);
        QVERIFY(std::abs(painter.stats().ripples.at(1).second - 18) < 1e-4);
        // The first ring is over and the second is now at its own 1.3 s, again with radius 33. A
        // millisecond past 1.95 s nothing is left.
        state->_nodes[1].flash = state->_t() - (1.95 - 1e-7);
        painter.paint(canvas, QSizeF(800, 600));
        QCOMPARE(painter.stats().ripples.size(), 1);
        QVERIFY(std::abs(painter.stats().ripples.at(0).second - 33) < 1e-4);
        state->_nodes[1].flash = state->_t() - 1.951;
        painter.paint(canvas, QSizeF(800, 600));
        QVERIFY(painter.stats().ripples.isEmpty());
        canvas.end();
    }

    // ---- Input

    void wheelZoomsAboutThePointer_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("expected");
        // One wheel event counts for at most 240, and the zoom changes by exp(-0.0022 * dy): 240
        // gives exp(-0.528), one notch of -120 gives exp(0.264). The zoom is held between 0.02 and
        // 12.
        QTest::newRow("dy 1000 as far as 240") << 1.0 << 1000.0 << std::exp(-0.528);
        QTest::newRow("dy 240") << 1.0 << 240.0 << std::exp(-0.528);
        QTest::newRow("one notch in") << 2.0 << -120.0 << 2 * std::exp(0.264);
        QTest::newRow("at 0.02 further out") << 0.02 << 120.0 << 0.02;
        QTest::newRow("at 12 further in") << 12.0 << -120.0 << 12.0;
    }
    void wheelZoomsAboutThePointer()
    {
        QFETCH(double, zoom);
        QFETCH(double, dy);
        QFETCH(double, expected);
        VuridudGraphViewState *state = settled(starOf(2, 6));
        ticks(state, 1.5);
        state->_cam = {10, -20, zoom};
        const QPointF at(1500, 300);
        // The world point under the pointer is taken before the zoom. Afterwards it has to be
        // shown at the same pixel, so the camera must move along with the zoom.
        const QPointF world = state->_toWorld(at);
        state->_onWheel(dy, at);
        QVERIFY(std::abs(state->_cam.zoom - expected) <= 1e-12 * expected);
        const QPointF shown((world.x() - state->_cam.x) * state->_cam.zoom + 960,
                            (world.y() - state->_cam.y) * state->_cam.zoom + 540);
        QVERIFY(std::abs(shown.x() - at.x()) <= 0.5 && std::abs(shown.y() - at.y()) <= 0.5);
        // At a limit the zoom does not change, so the camera must not shift either. It still
        // counts as input, as the checks below show.
        if (expected == zoom) {
            QCOMPARE(state->_cam.x, 10.0);
            QCOMPARE(state->_cam.y, -20.0);
        }
        // Any input stops the tour, a flight and the fit.
        QVERIFY(!state->_tour);
        QVERIFY(!state->_camTo);
        QVERIFY(!state->_autoFit);
        QCOMPARE(state->_lastInput, state->_t());
    }

    void pinchAndDragMoveTheCamera()
    {
        VuridudGraphViewState *state = settled(starOf(2, 6));
        ticks(state, 1.5);
        state->_cam = {0, 0, 8};
        state->_onScaleStart(QPointF(960, 540));
        state->_onScaleUpdate(QPointF(960, 540), 2);
        // Twice 8 would be 16, so the pinch is held at the same upper limit of 12 as the wheel.
        QCOMPARE(state->_cam.zoom, 12.0);
        // A drag of 100 px to the right at zoom 2.
        state->_cam = {5, 5, 2};
        state->_onScaleStart(QPointF(300, 300));
        state->_onScaleUpdate(QPointF(400, 300), 1);
        // The world follows the finger: 100 pixels at zoom 2 are 50 units, and the camera moves
        // the other way, from 5 to -45.
        QCOMPARE(state->_cam.x, 5 - 100 / 2.0);
        QCOMPARE(state->_cam.y, 5.0);
        // Two fingers: the world point under the first focal point follows the focal point.
        state->_cam = {0, 0, 1};
        const QPointF world = state->_toWorld(QPointF(1000, 600));
        state->_onScaleStart(QPointF(1000, 600));
        // The scale is relative to the start of the gesture, here zoom 1, and the focal point
        // moves at the same time. Zoom and shift have to be worked out together for the point to
        // stay under the fingers.
        state->_onScaleUpdate(QPointF(1200, 500), 1.5);
        QCOMPARE(state->_cam.zoom, 1.5);
        const QPointF now = state->_toWorld(QPointF(1200, 500));
        QVERIFY(std::abs(now.x() - world.x()) < 1e-9 && std::abs(now.y() - world.y()) < 1e-9);
        QVERIFY(!state->_tour);
    }

    void thePickReachFollowsTheZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("pixels");
        QTest::addColumn<bool>("picked");
        // The reach is 6 pixels beyond the shown radius, with the limit itself outside: for radius
        // 3 that is 3 + 6 = 9 at zoom 1 and 6 + 6 = 12 at zoom 2. At zoom 0.1 it is about 7.6,
        // more than 0.3 + 6, so tiny notes can still be hit.
        QTest::newRow("zoom 1, 8.9 px") << 1.0 << 8.9 << true;
        QTest::newRow("zoom 1, 9 px") << 1.0 << 9.0 << false;
        QTest::newRow("zoom 2, 11.9 px") << 2.0 << 11.9 << true;
        QTest::newRow("zoom 2, 12 px") << 2.0 << 12.0 << false;
        QTest::newRow("zoom 0.1, 7.59 px") << 0.1 << 7.59 << true;
        QTest::newRow("zoom 0.1, 7.61 px") << 0.1 << 7.61 << false;
    }
    void thePickReachFollowsTheZoom()
    {
        QFETCH(double, zoom);
        QFETCH(double, pixels);
        QFETCH(bool, picked);
        VuridudGraphViewState *state = settled(starOf(1, 3));
        // All the notes are moved far away, so that none but those placed by hand below can be
        // within reach.
        for (qsizetype i = 0; i < state->_pos.size(); ++i)
            state->_pos[i] = float(1e6 + double(i) * 1e4);
        state->_pos[2] = 0;
        state->_pos[3] = 0;
        state->_nodes[1].radius = 3;
        state->_cam = {0, 0, zoom};
        QCOMPARE(state->_pick(QPointF(960 + pixels, 540)), picked ? 1 : -1);
        // Of two nodes as near, the lower index.
        state->_pos[4] = 0;
        state->_pos[5] = 0;
        state->_nodes[2].radius = 3;
        QCOMPARE(state->_pick(QPointF(960 + pixels / 2, 540)), 1);
    }

    void aTapHighlightsTheNoteAndItsNeighbours()
    {
        VuridudGraphViewState *state = settled(starOf(2, 4), {vault("a"), vault("b")});
        ticks(state, 1.5);
        state->_tourVault = 0;
        // In this graph the hubs are 0 and 5, so note 7 belongs to the second brain and has hub 5
        // as its neighbour. The tour's brain was set to 0 first, so that its change to 1 can be
        // seen.
        state->_onTap(screenOf(state, 7));
        QCOMPARE(state->_hl, 7);
        QCOMPARE(state->_shot, QString("node"));
        QCOMPARE(state->_tourVault, 1);
        QVERIFY(!state->_tour);
        for (int i = 0; i < int(state->_nodes.size()); ++i)
            QCOMPARE(int(state->_mark[std::size_t(i)]), i == 7 ? 2 : i == 5 ? 1 : 0);
        // Empty space clears the highlight and keeps the brain.
        state->_onTap(QPointF(-5000, -5000));
        QCOMPARE(state->_hl, -1);
        QCOMPARE(state->_shot, QString("free"));
        QCOMPARE(state->_tourVault, 1);
        QVERIFY(std::all_of(state->_mark.begin(), state->_mark.end(),
                            [](std::uint8_t m) { return m == 0; }));
    }

    void beforeTheDataNoInputAndTheLoadingText()
    {
        VuridudGraphViewState *state = makeState(QStringLiteral("ja"));
        QCOMPARE(state->_tr(QStringLiteral("loading")), QString("グラフを作成中…"));
        QCOMPARE(makeState()->_tr(QStringLiteral("loading")), QString("Building the graph…"));
        state = makeState();
        state->_onTap(QPointF(500, 500));
        state->_onWheel(120, QPointF(500, 500));
        state->_onScaleStart(QPointF(500, 500));
        state->_onScaleUpdate(QPointF(600, 500), 2);
        state->_onScaleEnd();
        // Input is ignored while there is no graph. The tour stays on and the last input keeps its
        // starting value, so early touches do not delay the first shots.
        QVERIFY(state->_tour);
        QCOMPARE(state->_lastInput, -1e9);
        QCOMPARE(state->_cam.zoom, 1.0);
        QCOMPARE(state->_hl, -1);
        // The view shows the status and the top bar, no overlays.
        m_bootStatus = 500;
        VaduHost host;
        // An empty function is enough for the back button to appear. The language action is
        // missing, so it is the one area counted below.
        host.close = [] {};
        auto *view =
            new VuridudGraphView(m_source.get(), QStringLiteral("en"), host, m_env->window.get());
        view->resize(1280, 720);
        view->state()->log = [](const QString &) {};
        QVERIFY(kWaitFor([&] { return !view->state()->_error.isEmpty(); }));
        (void)view->grab();
        QVERIFY(view->state()->barHeight() > 0);
        QVERIFY(view->state()->overlays().feedTitle.isEmpty());
        QCOMPARE(view->surface()->hitAreas().size(), 1);
        delete view;
    }

    // ---- Overlays

    void cardTexts()
    {
        VuridudGraphViewState *state = cardGraph();
        QCOMPARE(state->_nodeHead(0), QString("🧠 Alpha · group"));
        QCOMPARE(state->_nodeMeta(0), QString("12 links · 2025-05-01"));
        // The heading is icon, space, name, so a brain without an icon leaves the space in front.
        // The note of the unknown brain has neither and shows the space alone.
        QCOMPARE(state->_nodeHead(13), QString(" Beta"));
        QCOMPARE(state->_nodeMeta(13), QString("0 links"));
        QCOMPARE(state->_nodeHead(14), QString(" "));
        QCOMPARE(state->_vaultColor(7), QRgb(0xFF94A3B8));
        QCOMPARE(state->_vaultText(7, "name"), QString());
        state->_today = todayOf(kjson::Object{{"by_vault", kjson::Object{{"a", 0}, {"b", 3.9}}}});
        // Counts are worked out from the notes of the graph: the hub and its twelve make 13.
        // Learned notes are added when there are some, with 3.9 cut to 3 and 0 left out.
        QCOMPARE(state->_vaultCount(0), QString("13 notes"));
        QCOMPARE(state->_vaultCount(1), QString("1 notes · +3 learned today"));
        QCOMPARE(state->_vaultCount(2), QString());
        // The day changes at 1746111600, which is 15:00 UTC and midnight at UTC+9. Seconds are
        // rounded to milliseconds first: .9994 stays in the old day and .9996 goes up to the next.
        // Zero and negative times count as no date.
        for (const auto &[seconds, date] :
             {std::pair{1746090453.0, "2025-05-01"}, std::pair{1746111599.9994, "2025-05-01"},
              std::pair{1746111599.9996, "2025-05-02"}, std::pair{0.0, ""}, std::pair{-5.0, ""}}) {
            QCOMPARE(VuridudGraphViewState::_cardDate(seconds), QString(date));
        }
    }

    void whichCardShows_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("hl");
        QTest::addColumn<int>("vault");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("first");
        // The columns are shot, highlight, brain, expected card and its first line. Card 1 is the
        // note's, 2 the brain's and 0 none. A highlight takes precedence over a brain shot, and a
        // brain index past the list gives no card.
        QTest::newRow("a highlight in a brain shot")
            << "vault" << 0 << 1 << 1 << "🧠 Alpha · group";
        QTest::newRow("a tapped note") << "node" << 13 << 1 << 1 << " Beta";
        QTest::newRow("a brain shot") << "vault" << -1 << 0 << 2 << "🧠 Alpha  13 notes";
        QTest::newRow("the overview") << "overview" << -1 << 0 << 0 << "";
        QTest::newRow("free") << "free" << -1 << 0 << 0 << "";
        QTest::newRow("a brain past the list") << "vault" << -1 << 5 << 0 << "";
    }
    void whichCardShows()
    {
        QFETCH(QString, mode);
        QFETCH(int, hl);
        QFETCH(int, vault);
        QFETCH(int, card);
        QFETCH(QString, first);
        VuridudGraphViewState *state = cardGraph();
        state->_shot = mode;
        state->_setHl(hl);
        state->_tourVault = vault;
        const AiGraphOverlays &out = overlaysOf(state, QSizeF(1920, 1080));
        QCOMPARE(int(out.card), card);
        QCOMPARE(out.cardLines.value(0), first);
        if (card == 1) {
            QCOMPARE(out.cardLines.size(), 3);
            QCOMPARE(out.cardColor, state->_vaultColor(state->_nodes[std::size_t(hl)].vault));
        }
        if (card == 2) {
            QCOMPARE(out.cardLines, QStringList({"🧠 Alpha  13 notes", "What it is  Sales notes",
                                                 "How it learns  From the mail",
                                                 "What it does with it  Answers quotes"}));
            QCOMPARE(out.cardColor, QRgb(0xFF22C55E));
        }
        if (card != 0) {
            // At this size the scale is 1, so the card sits 24 pixels from the left and the bottom
            // edge.
            QCOMPARE(out.cardRect.left(), 24.0);
            QCOMPARE(out.cardRect.bottom(), 1080.0 - 24);
        }
    }

    void theCardWidthFollowsTheScreen_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("width");
        // The width is 760 at a height of 1080 and scales with the height, giving about 506.7 at
        // 720. On narrower frames it gives way: to 540 beside the feed at 1100, and at 420 by 900
        // to 420 - 40 = 380.
        QTest::newRow("1920 x 1080") << QSizeF(1920, 1080) << 760.0;
        QTest::newRow("1280 x 720") << QSizeF(1280, 720) << 760 * 720 / 1080.0;
        QTest::newRow("1100 x 1080: less the feed") << QSizeF(1100, 1080) << 540.0;
        QTest::newRow("420 x 900: the frame less its margins")
            << QSizeF(420, 900) << 420 - 48 * (900 / 1080.0);
    }
    void theCardWidthFollowsTheScreen()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, width);
        VuridudGraphViewState *state = cardGraph();
        state->_setHl(0);
        const AiGraphOverlays &out = overlaysOf(state, size);
        QVERIFY2(std::abs(out.cardRect.width() - width) < 1e-6,
                 qPrintable(QString::number(out.cardRect.width())));
        QVERIFY(QRectF(QPointF(0, 0), size).contains(out.feedRect));
        // Card and feed must both fit the frame without touching, also on the tall narrow one,
        // where the feed is cut to the same 380 as the card.
        QVERIFY(!out.feedRect.intersects(out.cardRect));
        const double s = AiViewSurface::scaleFactorFor(size);
        QVERIFY(std::abs(out.feedRect.width() - std::min(470 * s, size.width() - 48 * s)) < 1e-6);
    }

    void feedAndLegend()
    {
        // The time is taken from its place in the text, so at least 16 characters are needed, with
        // or without seconds. Anything shorter gives an empty text and not a part of a time.
        QCOMPARE(VuridudGraphViewState::_feedTime("2025-05-01 09:07:33"), QString("09:07"));
        QCOMPARE(VuridudGraphViewState::_feedTime("2025-05-01 09:07"), QString("09:07"));
        QCOMPARE(VuridudGraphViewState::_feedTime("2025-05-01 09:0"), QString());
        QCOMPARE(VuridudGraphViewState::_feedTime("2025-05-01"), QString());
        VuridudGraphViewState *state = cardGraph();
        state->_feed.clear();
        const AiGraphOverlays &empty = overlaysOf(state, QSizeF(1920, 1080));
        QCOMPARE(empty.feedTitle, QString("⚡ Live"));
        QCOMPARE(empty.feedRows, QStringList{"Nothing learned in the last hours."});
        state->_feed.push_back(
            played(feedEvent("2025-05-01 09:07:33", "n1", "edit_save", "b", "Priced")));
        // An event with no time, an unknown kind and an unknown brain still gets its row. The kind
        // has no word, so its key "ev_zz" is shown in place of one.
        state->_feed.push_back(played(feedEvent("2025-05-01", "n2", "zz", "x", "Odd")));
        QCOMPARE(overlaysOf(state, QSizeF(1920, 1080)).feedRows,
                 QStringList({"09:07|edited|Priced", "|ev_zz|Odd"}));
        // One legend line per brain in the server's order; the chosen one only off the overview.
        state->_tourVault = 1;
        state->_shot = QStringLiteral("overview");
        // Copied, not held by reference, because the painting for the brain shot below would
        // replace what a reference shows.
        const AiGraphOverlays overview = overlaysOf(state, QSizeF(1920, 1080));
        QCOMPARE(overview.legend, QStringList({"Alpha", "Beta"}));
        QCOMPARE(overview.legendBold, QList<bool>({false, false}));
        QCOMPARE(overview.legendColors, QList<QRgb>({0xFF9CA3AF, 0xFF9CA3AF}));
        QCOMPARE(overview.legendRect.top(), 96.0);
        state->_shot = QStringLiteral("vault");
        const AiGraphOverlays shot = overlaysOf(state, QSizeF(1920, 1080));
        // The chosen brain is bold and white in a brain shot. In the overview the same _tourVault
        // has no effect on the legend.
        QCOMPARE(shot.legendBold, QList<bool>({false, true}));
        QCOMPARE(shot.legendColors, QList<QRgb>({0xFF9CA3AF, 0xFFFFFFFF}));
        // Japanese: the same rows in its words.
        VuridudGraphViewState *japanese = makeState(QStringLiteral("ja"));
        QCOMPARE(japanese->_tr(QStringLiteral("ev_edit_save")), QString("編集"));
        QCOMPARE(japanese->_tr(QStringLiteral("feed_empty")),
                 QString("ここ数時間の学習はありません。"));
    }

    // ---- Closing

    void closingMidLayoutWithTheFeedHeldLeavesNothingBehind()
    {
        // The delay keeps the feed request open while the view is deleted, and the graph of 10,004
        // notes keeps the layout busy. Both have to end without touching the deleted state.
        m_feedDelayMs = 2000;
        m_graph = kjson::serialize(starOf(4, 2500));
        auto *view =
            new VuridudGraphView(m_source.get(), QStringLiteral("en"), {}, m_env->window.get());
        view->resize(1280, 720);
        view->show();
        view->state()->log = [](const QString &) {};
        QVERIFY(kWaitFor([&] { return callsOf("feed") == 1; }));
        QVERIFY(view->state()->simRunning());
        QFuture<QList<float>> running = view->state()->simFuture();
        QPointer<AiViewSurface> surface = view->surface();
        delete view;
        QVERIFY(surface.isNull());
        QVERIFY(running.isCanceled());
        QVERIFY(kSettle());
        QVERIFY(aiGraphPool()->waitForDone(20'000));
        // The requests are counted once everything pending has ended. Then seven hours pass in
        // steps of a minute, in which a surviving poll or retry timer would have sent more.
        const int requests = int(m_env->server->requestsTo(kAi).size());
        for (int i = 0; i < 7 * 60; ++i)
            m_clock->advance(60s);
        kDrainEvents();
        QVERIFY(kSettle());
        QCOMPARE(int(m_env->server->requestsTo(kAi).size()), requests);
    }

    // ---- Host

    void aLookShowsItsCardOnceTheBrainsAreIn_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<int>("card");
        QTest::newRow("node") << "node" << 1;
        QTest::newRow("vault") << "vault" << 2;
        QTest::newRow("another") << "star" << 0;
    }
    void aLookShowsItsCardOnceTheBrainsAreIn()
    {
        QFETCH(QString, look);
        QFETCH(int, card);
        // Brain "b" holds the most notes; its first note the most links.
        kjson::Array nodes{entry("a0", 0, "A0"), entry("b0", 1, "B0"), entry("b1", 1, "B1"),
                           entry("b2", 1, "B2"), entry("a1", 0, "A1")};
        // Brain "b" has three notes against two, and note 1 has two links where the others have
        // one. Neither is first in its list, so a look that simply took index 0 would fail.
        m_graph = kjson::serialize(graphOf(nodes, {{1, 2}, {1, 3}, {0, 4}}));
        auto *screen = new AiScreenTvScreen(QStringLiteral("graph"), look, m_env->window.get());
        screen->resize(1280, 720);
        auto *view = qobject_cast<VuridudGraphView *>(screen->view());
        QVERIFY(view);
        VuridudGraphViewState *state = view->state();
        state->log = [](const QString &) {};
        // The look cannot be applied yet, since its brains and notes come with the boot. It has to
        // be remembered and carried out when they arrive.
        QCOMPARE(state->_hl, -1);
        QVERIFY(kWaitFor([&] { return !state->_vaults.empty(); }));
        const AiGraphOverlays &out = overlaysOf(state, QSizeF(1280, 720));
        QCOMPARE(int(out.card), card);
        if (card == 1) {
            QCOMPARE(state->_hl, 1);
            QCOMPARE(state->_shot, QString("node"));
            // A chosen look counts as a choice by the user, so the tour is off and does not move
            // on from the note.
            QVERIFY(!state->_tour);
        }
        if (card == 2) {
            QCOMPARE(state->_tourVault, 1);
            QCOMPARE(state->_shot, QString("vault"));
        }
        delete screen;
        QVERIFY(kSettle());
    }

    void theMenuEntryOpensTheGraph()
    {
        AiScreenTvScreen screen(QStringLiteral("graph"));
        QVERIFY(qobject_cast<VuridudGraphView *>(screen.view()));
        // The menu's name for the screen and the key it maps to differ, so both are part of what
        // the host relies on.
        QCOMPARE(AiScreenTvScreen::keyOf("graph"), QString("vuridud"));
    }
};

// Provides main(), which creates the application and runs the slots. The class is declared in this
// source file, so its moc output has to be included after it.
QTEST_MAIN(TstAiGraph)
#include "tst_ai_graph.moc"
