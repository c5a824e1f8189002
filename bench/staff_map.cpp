// The staff map's pin layout on a large company: 500 people around one office, laid out at
// zoom 12 (the grid gathers them) and at zoom 18 (every group spread on its ring). The layout
// runs after every build and zoom change, so each should take at most an eighth of the 16 ms
// frame (2 ms).
// Run with `make bench` (or build/bench/bench/staff_map).
#include "bench_support.h"

#include "core/map/mercator.h"
#include "kits/tv_people/model/staff_pins.h"

#include <QCoreApplication>

#include <cmath>

namespace {

/// 500 entries scattered over about 20 km around Toyohashi, a third of them crowded into the
/// office, and their screen offsets at `zoom`.
std::pair<QList<staff_map::MapEntry>, QList<QPointF>> crowd(double zoom)
{
    QList<staff_map::MapEntry> entries;
    QList<QPointF> offsets;
    std::uint64_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(seed >> 11) / double(1ULL << 53);
    };
    for (int i = 0; i < 500; ++i) {
        const bool office = i % 3 == 0;
        const double lat = 34.769 + (office ? 0.0005 : 0.18) * (next() - 0.5);
        const double lng = 137.391 + (office ? 0.0005 : 0.22) * (next() - 0.5);
        staff_map::MapEntry e;
        e.key = QStringLiteral("p%1").arg(i);
        e.status = QStringLiteral("online");
        e.pos = {lat, lng};
        entries.append(e);
        offsets.append(kmercator::project(e.pos, zoom));
    }
    return {entries, offsets};
}

void layoutAt(benchmark::State &state, double zoom)
{
    const auto [entries, offsets] = crowd(zoom);
    std::size_t groups = 0;
    for (auto _ : state) {
        staff_map::Layout layout = staff_map::layout(entries, offsets, zoom);
        groups = layout.clusters.size() + layout.singles.size();
        benchmark::DoNotOptimize(layout.spread.size());
    }
    state.counters["pins and clusters"] = double(groups);
}

void BM_Layout500Zoom12(benchmark::State &state)
{
    layoutAt(state, 12);
}
BENCHMARK(BM_Layout500Zoom12)->Unit(benchmark::kMillisecond);

void BM_Layout500Zoom18(benchmark::State &state)
{
    layoutAt(state, 18);
}
BENCHMARK(BM_Layout500Zoom18)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
