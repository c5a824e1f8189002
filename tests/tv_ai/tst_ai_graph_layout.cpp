// The knowledge graph's force layout: the stop rules, the pull toward the origin, link springs
// and their degree weights, the repulsion's cut-off, the quadtree's growth and completeness,
// coincident points, the pace of the messages, and the worker on its own pool with its
// cancellation.
#include "test_support.h"

#include "kits/tv_ai/ai_graph_layout.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

struct Message {
    QList<float> positions;
    bool done = false;
    int steps = 0;
};

AiGraphSimInit graphOf(std::vector<double> pos, std::vector<std::pair<int, int>> links = {})
{
    AiGraphSimInit init;
    // The count is taken before `pos` is moved into the graph, since the moved-from vector can no
    // longer be measured. Two numbers make one node, x then y, so four numbers give two nodes.
    init.count = int(pos.size() / 2);
    init.pos = std::move(pos);
    init.mass.assign(std::size_t(init.count), 1);
    for (const auto &[a, b] : links) {
        init.src.push_back(a);
        init.dst.push_back(b);
        init.dist.push_back(1);
    }
    return init;
}

// A knowledge-shaped graph: a few roots, hubs around them and notes on the hubs.
AiGraphSimInit knowledge(int n)
{
    AiGraphSimInit init;
    init.count = n;
    // The seed is fixed, so two calls with the same `n` build the same graph; the test that
    // compares two runs depends on it.
    std::uint32_t seed = 99;
    const auto next = [&seed] {
        seed = seed * 1'664'525u + 1'013'904'223u;
        // The upper 24 bits over 2^24 give a value from 0 up to but not including 1, which puts
        // the coordinates between -200 and 200.
        return double(seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        init.pos.push_back(next() * 400 - 200);
        init.pos.push_back(next() * 400 - 200);
        init.mass.push_back(i < 4 ? 4 : i < 40 ? 2 : 1);
        if (i > 0) {
            // Nodes 4 to 39 hang on root `i % 4` and later ones on a hub from 4 to 39: note 100
            // goes to 4 + 100 % 36 = 32, and hub 32 to root 0.
            init.src.push_back(i < 40 ? i % 4 : 4 + i % 36);
            init.dst.push_back(i);
            init.dist.push_back(i < 40 ? 1.35 : 1);
        }
    }
    return init;
}

// The default clock stands still, so messages paced by elapsed time have nothing to count. A test
// about the pace passes a clock of its own.
std::vector<Message> runAll(
    AiGraphSim &sim, AiGraphSim::Elapsed elapsed = [] { return qint64(0); })
{
    std::vector<Message> out;
    sim.run(
        [&out](QList<float> &&positions, bool done, int steps) {
            out.push_back({std::move(positions), done, steps});
        },
        {}, std::move(elapsed));
    return out;
}

} // namespace

class TstAiGraphLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noNodesStopAfterTheCalmTicks()
    {
        AiGraphSim sim(graphOf({}));
        const std::vector<Message> messages = runAll(sim);
        QCOMPARE(int(messages.size()), 1);
        QVERIFY(messages.back().done);
        // Nothing can move here, so the run ends long before the 219 steps that the other tests
        // allow as a maximum.
        QCOMPARE(messages.back().steps, 87);
        QVERIFY(messages.back().positions.isEmpty());
    }

    void oneNodeMovesOnlyByTheOriginPull()
    {
        AiGraphSim sim(graphOf({100, -50}));
        sim.tick();
        // One tick cools alpha from 1 to 0.972 before the pull uses it, so k = 0.010206. The speed
        // becomes -100 * 0.010206 * 0.58 = -0.591948 and x ends at 99.408052; y rises from -50 to
        // -49.704026.
        const double alpha = 1 - 0.028;
        const double k = 0.0105 * alpha;
        QCOMPARE(sim.alpha(), alpha);
        QCOMPARE(sim.vx()[0], (0 - 100 * k) * 0.58);
        QCOMPARE(sim.x()[0], 100 + (0 - 100 * k) * 0.58);
        QCOMPARE(sim.y()[0], -50 + (0 + 50 * k) * 0.58);
        QCOMPARE(sim.cells(), 0); // no tree for one node
    }

    void linkedNodesAtOnePointPartOnTheFirstTick()
    {
        // Both distance and direction are zero here, so a spring that divided by the distance
        // would give NaN. A difference on one axis is enough to count as parted.
        AiGraphSim sim(graphOf({5, 5, 5, 5}, {{0, 1}}));
        sim.tick();
        QVERIFY(sim.x()[0] != sim.x()[1] || sim.y()[0] != sim.y()[1]);
        for (double v : {sim.x()[0], sim.y()[0], sim.x()[1], sim.y()[1]})
            QVERIFY(std::isfinite(v));
    }

    void linkWeightsFollowTheDegrees()
    {
        // 0–1 alone; 2 is a hub of three notes.
        AiGraphSim sim(graphOf({0, 0, 50, 0, 0, 50, 20, 20, 40, 40, 60, 60},
                               {{0, 1}, {2, 3}, {2, 4}, {2, 5}}));
        // The bias is the source's share of both ends' degrees: 1 / (1 + 1) = 0.5 for the lone
        // link and 3 / (3 + 1) = 0.75 for hub 2 with note 3. Swapped ends would give 0.25.
        QCOMPARE(sim.bias()[0], 0.5);
        QCOMPARE(sim.strength()[0], 1.0);
        QCOMPARE(sim.bias()[1], 0.75);
        QCOMPARE(sim.strength()[1], 1.0);
        // A lone stretched link pulls both ends toward each other by the same amount.
        const auto kick = [](double half, bool linked) {
            AiGraphSim sim(linked ? graphOf({-half, 0, half, 0}, {{0, 1}})
                                  : graphOf({-half, 0, half, 0}));
            sim.tick();
            return std::pair(sim.vx()[0], sim.vx()[1]);
        };
        const auto [a0, a1] = kick(40, true);
        const auto [b0, b1] = kick(40, false);
        QVERIFY(a0 - b0 > 0);
        QVERIFY(a1 - b1 < 0);
        QVERIFY(qFuzzyCompare(a0 - b0, b1 - a1));
    }

    void nodesFarApartDoNotRepel()
    {
        // 1600 apart: only the origin pull; 1500 apart: pushed apart as well.
        AiGraphSim apart(graphOf({-800, 0, 800, 0}));
        AiGraphSim near(graphOf({-750, 0, 750, 0}));
        apart.tick();
        near.tick();
        // Alpha depends on the tick count alone, so the value read from `apart` serves both
        // layouts. Node 1 is pulled left, so a speed above the pure pull shows a push to the
        // right.
        const double k = 0.0105 * apart.alpha();
        QCOMPARE(apart.vx()[1], (0 - 800 * k) * 0.58);
        QCOMPARE(apart.vx()[0], (0 + 800 * k) * 0.58);
        QVERIFY(near.vx()[1] > (0 - 750 * k) * 0.58);
    }

    void clusteredPointsGrowTheTreeAndKeepEveryPoint()
    {
        // Pairs a millionth apart split the tree some twenty levels deep.
        std::vector<double> pos;
        // Eight pairs make 16 points and the three coinciding ones bring them to 19. A tree for so
        // few points starts with room for 2 * 19 + 64 = 102 cells, which the close pairs overrun.
        for (int i = 0; i < 8; ++i) {
            pos.insert(pos.end(), {i * 100.0, 0, i * 100.0 + 1e-6, 1e-6});
        }
        // And points that coincide share one leaf.
        pos.insert(pos.end(), {7, 7, 7, 7, 7, 7});
        AiGraphSimInit init = graphOf(pos);
        init.mass[3] = 4;
        AiGraphSim sim(init);
        const int before = sim.capacity();
        QCOMPARE(before, 2 * 19 + 64);
        sim.build();
        QVERIFY(sim.capacity() >= 2 * before);
        QVERIFY(sim.cells() > before);
        std::vector<int> points = sim.treePoints();
        // The order in which the tree holds its points does not matter, so they are sorted and
        // compared with 0 to 18. A point lost while the storage grows, or listed twice, shows
        // here.
        std::sort(points.begin(), points.end());
        std::vector<int> all(19);
        std::iota(all.begin(), all.end(), 0);
        QCOMPARE(points, all);
        // Eighteen points weigh 1 and point 3 weighs 4, so the root must carry 22.
        QCOMPARE(sim.rootMass(), 19.0 + 3);
    }

    void drawsOfOneHalfKeepEveryPositionFinite()
    {
        // A generator forced to 0.5 cannot part coincident points: they feel nothing.
        AiGraphSimInit init = graphOf({3, 3, 3, 3, 3, 3, 9, 9}, {{0, 1}, {1, 2}});
        // The links join points that stay at distance zero, so a division by that distance would
        // spread NaN through the later ticks.
        AiGraphSim sim(init, [] { return 0.5; });
        const std::vector<Message> messages = runAll(sim);
        QVERIFY(messages.back().done);
        for (float v : messages.back().positions)
            QVERIFY(std::isfinite(v));
    }

    void messagesComeAtMostEvery160msAndOneLastDone()
    {
        qint64 now = 0;
        AiGraphSim sim(knowledge(300));
        // The injected clock moves 45 ms at a reading, so the pace does not depend on the
        // machine's speed.
        const std::vector<Message> messages = runAll(sim, [&now] { return now += 45; });
        QVERIFY(messages.size() > 3);
        QCOMPARE(int(std::count_if(messages.begin(), messages.end(),
                                   [](const Message &m) { return m.done; })),
                 1);
        QVERIFY(messages.back().done);
        // Posts every fourth tick at 45 ms a tick (180 ms > 160 ms).
        for (std::size_t i = 1; i + 1 < messages.size(); ++i)
            QCOMPARE(messages[i].steps - messages[i - 1].steps, 4);
        QVERIFY(messages.back().steps <= 219);
        for (const Message &m : messages)
            QCOMPARE(m.positions.size(), 600);
    }

    void theLayoutRepeatsAndSpreadsTheNodes()
    {
        AiGraphSim a(knowledge(400));
        AiGraphSim b(knowledge(400));
        const std::vector<Message> first = runAll(a);
        const std::vector<Message> second = runAll(b);
        QCOMPARE(first.back().positions, second.back().positions);
        QCOMPARE(first.back().steps, second.back().steps);
        // Linked notes end near their rest length from their hub.
        const QList<float> &p = first.back().positions;
        // Positions are flat, so note 100 is at 200 and 201 and its hub 32 at 64 and 65.
        const double d = std::hypot(p[2 * 100] - p[2 * (4 + 100 % 36)],
                                    p[2 * 100 + 1] - p[2 * (4 + 100 % 36) + 1]);
        QVERIFY2(d > 10 && d < 120, qPrintable(QString::number(d)));
    }

    void theWorkerStreamsAndEnds()
    {
        QFuture<QList<float>> future = aiGraphLayout(knowledge(500));
        future.waitForFinished();
        QVERIFY(!future.isCanceled());
        QVERIFY(future.resultCount() >= 1);
        // A result is a whole layout of two floats a node, so 500 nodes give 1000 and the last
        // result is the final layout.
        QCOMPARE(future.results().back().size(), 1000);
        QVERIFY(future.progressValue() > 75);
        QVERIFY(future.progressValue() <= 219);
    }

    void aCancelledWorkerStopsSoonAndPostsNothingMore()
    {
        // With this many nodes the run is still under way when it is cancelled. `cancel` only asks
        // for the stop and must return at once; the pool is then waited for, because the future is
        // finished only after the worker has left.
        QFuture<QList<float>> future = aiGraphLayout(knowledge(20'000));
        QElapsedTimer watch;
        watch.start();
        future.cancel();
        QVERIFY(watch.elapsed() < 100);
        QVERIFY(aiGraphPool()->waitForDone(10'000));
        QVERIFY(future.isCanceled());
        QVERIFY(future.isFinished());
        QVERIFY(future.progressValue() < 219);
    }
};

QTEST_MAIN(TstAiGraphLayout)
#include "tst_ai_graph_layout.moc"
