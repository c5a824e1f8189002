// The AI office's world build, on one thread: the demo layout of the sample server (six
// products, five live processes, an upper floor) with its upper floor widened to four columns,
// so 241 × 72 tiles. The view builds it on the interface thread at every boot and rebuild, so
// one build should take at most a quarter of a 16 ms frame (4 ms). For comparison, the same
// build from an empty layout (the bare building, 192 columns), and the text dump the tests
// compare.
// Run with `make bench` (or build/dev/bench/office_world).
#include "bench_support.h"

#include "core/json.h"
#include "kits/tv_office_world/model/office_world/office_world.h"
#include "test_support.h"

#include <QFile>

namespace {

kjson::Object demoLayout()
{
    QFile file(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the demo layout is missing");
    const std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        qFatal("the demo layout is no map");
    return value->get_object();
}

/// The demo layout with its upper floor widened to four columns (241 × 72 tiles).
kjson::Object widestDemo()
{
    kjson::Object layout = demoLayout();
    layout["upper"].as_array()[0].as_object()["cols"] = 4;
    return layout;
}

void BM_BuildDemoWorld(benchmark::State &state)
{
    const kjson::Object layout = widestDemo();
    for (auto _ : state) {
        std::shared_ptr<office_world::OWorld> world = office_world::buildWorld(layout);
        benchmark::DoNotOptimize(world);
        state.counters["tiles"] = double(world->W() * world->H);
        state.counters["objs"] = double(world->objs.size());
    }
}
BENCHMARK(BM_BuildDemoWorld)->Unit(benchmark::kMillisecond);

void BM_BuildBareWorld(benchmark::State &state)
{
    const kjson::Object layout;
    for (auto _ : state) {
        std::shared_ptr<office_world::OWorld> world = office_world::buildWorld(layout);
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_BuildBareWorld)->Unit(benchmark::kMillisecond);

void BM_DumpDemoWorld(benchmark::State &state)
{
    const std::shared_ptr<office_world::OWorld> world = office_world::buildWorld(widestDemo());
    for (auto _ : state) {
        QString dump = office_world::dumpWorld(*world);
        benchmark::DoNotOptimize(dump);
    }
}
BENCHMARK(BM_DumpDemoWorld)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
