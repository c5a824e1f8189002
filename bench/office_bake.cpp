// The office bake, on one thread: the demo layout of the sample server with 300 characters
// (people and agents of every look the demo requests use, each under its own key), the whole of
// what the office view waits for in its worker before its first picture. Goal: well within a
// second of the view's boot. For comparison, the same bake without characters.
// Counters: the time of each step (world, background, sprites, characters, bytes, in ms), and
// peak_growth, the process's peak resident memory growth during the first bake over the bytes
// of its result (the atlas is built straight into its byte list, so it is held once).
// Run with `make bench BENCH=office_bake` (or build/bench/bench/office_bake).
#include "bench_support.h"

#include "core/json.h"
#include "kits/tv_office_world/model/office_art/bake.h"
#include "test_support.h"

#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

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

/// 300 characters: the demo requests' looks again and again, each under a key of its own.
std::vector<office_art::OCharReq> crowd()
{
    const std::vector<office_art::OCharReq> looks = office_art::demoCharRequests();
    std::vector<office_art::OCharReq> requests;
    for (int n = 0; n < 300; ++n) {
        office_art::OCharReq request = looks[std::size_t(n) % looks.size()];
        request.key = QStringLiteral("c:%1").arg(n);
        request.name += QStringLiteral(" %1").arg(n);
        requests.push_back(request);
    }
    return requests;
}

double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

double bakedBytes(const office_art::OBaked &baked)
{
    return double(baked.backgroundBytes.size() + baked.atlasBytes.size() +
                  baked.skylineBytes.size() + baked.hazedSkylineBytes.size());
}

/// The growth of the first bake in this process (later bakes reuse freed memory); the case that
/// measures it runs first.
double firstPeakGrowth(const kjson::Object &layout,
                       const std::vector<office_art::OCharReq> &requests)
{
    static const double growth = [&] {
        const double before = residentBytes();
        const office_art::OBaked baked = office_art::bakeOffice(layout, requests);
        return (peakResidentBytes() - before) / bakedBytes(baked);
    }();
    return growth;
}

void bake(benchmark::State &state, const std::vector<office_art::OCharReq> &requests,
          bool measureMemory)
{
    const kjson::Object layout = demoLayout();
    if (measureMemory)
        state.counters["peak_growth"] = firstPeakGrowth(layout, requests);
    office_art::OBakeTimes sum;
    qint64 runs = 0;
    for (auto _ : state) {
        office_art::OBakeTimes times;
        office_art::OBaked baked = office_art::bakeOffice(layout, requests, &times);
        benchmark::DoNotOptimize(baked);
        sum.world += times.world;
        sum.background += times.background;
        sum.sprites += times.sprites;
        sum.characters += times.characters;
        sum.bytes += times.bytes;
        ++runs;
        state.counters["atlas_rows"] = baked.atlasHeight;
    }
    const double n = double(std::max<qint64>(runs, 1));
    state.counters["world_ms"] = sum.world / n;
    state.counters["background_ms"] = sum.background / n;
    state.counters["sprites_ms"] = sum.sprites / n;
    state.counters["characters_ms"] = sum.characters / n;
    state.counters["bytes_ms"] = sum.bytes / n;
}

void BM_BakeDemo300(benchmark::State &state)
{
    bake(state, crowd(), true);
}
BENCHMARK(BM_BakeDemo300)->Unit(benchmark::kMillisecond);

void BM_BakeDemoNoCharacters(benchmark::State &state)
{
    bake(state, {}, false);
}
BENCHMARK(BM_BakeDemoNoCharacters)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
