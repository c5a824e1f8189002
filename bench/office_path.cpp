// Walking routes through the AI office, one core, ours against Boost Graph's A* (astar_search
// on a compressed-sparse-row graph of the same grid, costs and estimate) in the same run:
// (a) the demo building (241 × 72), 5,000 seeded pairs of walkable tiles; (b) a 1024 × 1024 grid
// with 25 % seeded blocked tiles, 200 pairs. The figure is the median time of one search. Goals:
// on (a) at most 1.33× Boost's time and at most 0.35 ms (searches run inside a 16 ms frame),
// on (b) at most 0.67× Boost's time; no allocation per search once the heap has grown, beyond
// the returned route (counted). Ours gives up after 40,000 pops, as the office's searches do,
// Boost searches on: on (b) some long routes are found by Boost alone (the "found" counters).
// Run with `make bench BENCH=office_path`.
#include "allocation_count.h"
#include "bench_support.h"

#include "core/json.h"
#include "kits/tv_office_world/model/office_world/office_rng.h"
#include "kits/tv_office_world/model/office_world/office_world.h"
#include "kits/tv_office_world/model/office_world/pathfinder.h"
#include "office_path_oracle.h"
#include "test_support.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {

using office_world::OPathfinder;

struct Grid {
    int w = 0;
    int rows = 0;
    std::vector<std::uint8_t> walk;
    std::shared_ptr<office_world::OWorld> world; // keeps the demo world's layers alive
};

struct Pair {
    int sx, sy, tx, ty;
};

const Grid &demoGrid()
{
    static const Grid grid = [] {
        QFile file(kSampleDataDir() + QStringLiteral("/office/layout.json"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("the demo layout is missing");
        std::optional<kjson::Value> value = kjson::parse(file.readAll());
        if (!value || !value->is_object())
            qFatal("the demo layout is no map");
        kjson::Object layout = value->get_object();
        layout["upper"].as_array()[0].as_object()["cols"] = 4;
        Grid g;
        g.world = office_world::buildWorld(layout);
        g.w = g.world->W();
        g.rows = g.world->H;
        g.walk = g.world->walk();
        return g;
    }();
    return grid;
}

const Grid &largeGrid()
{
    static const Grid grid = [] {
        Grid g;
        g.w = 1024;
        g.rows = 1024;
        office_world::ORng rng(1024);
        g.walk.resize(std::size_t(g.w) * std::size_t(g.rows));
        for (std::uint8_t &tile : g.walk)
            tile = rng.uniform() < 0.25 ? 0 : 1;
        return g;
    }();
    return grid;
}

std::vector<Pair> pairsOf(const Grid &g, std::uint64_t seed, int count)
{
    std::vector<int> walkable;
    for (int i = 0; i < g.w * g.rows; ++i) {
        if (g.walk[std::size_t(i)] == 1)
            walkable.push_back(i);
    }
    office_world::ORng rng(seed);
    std::vector<Pair> pairs;
    while (int(pairs.size()) < count) {
        const int s = walkable[std::size_t(rng.below(int(walkable.size())))];
        const int t = walkable[std::size_t(rng.below(int(walkable.size())))];
        if (s != t)
            pairs.push_back(Pair{s % g.w, s / g.w, t % g.w, t / g.w});
    }
    return pairs;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// Times every pair once per iteration; the counter "search_ms" is the median search.
template <typename Search>
void timeSearches(benchmark::State &state, const std::vector<Pair> &pairs, Search &&search)
{
    std::vector<double> times(pairs.size());
    long found = 0;
    for (auto _ : state) {
        found = 0;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const Pair &p = pairs[k];
            const auto start = std::chrono::steady_clock::now();
            found += search(p) ? 1 : 0;
            times[k] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    }
    state.counters["search_ms"] = median(times);
    state.counters["found"] = double(found);
}

void BM_DemoOurs(benchmark::State &state)
{
    const Grid &g = demoGrid();
    const std::vector<Pair> pairs = pairsOf(g, 5, 5000);
    OPathfinder finder(g.w, g.rows, g.walk);
    timeSearches(state, pairs,
                 [&](const Pair &p) { return finder.find(p.sx, p.sy, p.tx, p.ty).has_value(); });
}
BENCHMARK(BM_DemoOurs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DemoBoost(benchmark::State &state)
{
    const Grid &g = demoGrid();
    const std::vector<Pair> pairs = pairsOf(g, 5, 5000);
    office_path_oracle::BoostGridRouter boost(g.w, g.rows, g.walk);
    timeSearches(state, pairs,
                 [&](const Pair &p) { return boost.cost(p.sx, p.sy, p.tx, p.ty).has_value(); });
}
BENCHMARK(BM_DemoBoost)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargeOurs(benchmark::State &state)
{
    const Grid &g = largeGrid();
    const std::vector<Pair> pairs = pairsOf(g, 6, 200);
    OPathfinder finder(g.w, g.rows, g.walk);
    timeSearches(state, pairs,
                 [&](const Pair &p) { return finder.find(p.sx, p.sy, p.tx, p.ty).has_value(); });
}
BENCHMARK(BM_LargeOurs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LargeBoost(benchmark::State &state)
{
    const Grid &g = largeGrid();
    const std::vector<Pair> pairs = pairsOf(g, 6, 200);
    office_path_oracle::BoostGridRouter boost(g.w, g.rows, g.walk);
    timeSearches(state, pairs,
                 [&](const Pair &p) { return boost.cost(p.sx, p.sy, p.tx, p.ty).has_value(); });
}
BENCHMARK(BM_LargeBoost)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Allocations of one search on the demo building beyond its route, once the heap has grown:
/// the routes of all pairs are found once, then again while counting, less one per route.
void BM_Allocations(benchmark::State &state)
{
    const Grid &g = demoGrid();
    const std::vector<Pair> pairs = pairsOf(g, 5, 1000);
    OPathfinder finder(g.w, g.rows, g.walk);
    for (const Pair &p : pairs)
        benchmark::DoNotOptimize(finder.find(p.sx, p.sy, p.tx, p.ty));
    double perSearch = 0;
    for (auto _ : state) {
        long routes = 0;
        g_allocations = 0;
        g_counting = true;
        for (const Pair &p : pairs) {
            const std::optional<office_world::ORoute> route = finder.find(p.sx, p.sy, p.tx, p.ty);
            routes += route && !route->empty() ? 1 : 0;
        }
        g_counting = false;
        perSearch = double(g_allocations.load() - routes) / double(pairs.size());
    }
    state.counters["allocations"] = perSearch;
}
BENCHMARK(BM_Allocations)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
