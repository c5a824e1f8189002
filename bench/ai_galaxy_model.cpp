// The knowledge galaxy's model on one core (the process is pinned to one processor): 10,000
// notes, 15,000 links and 8 vaults built at quality high within 150 ms, and the finished model
// installed on the UI thread (arrays, the painter's buffers) within 2 ms, an eighth of a 16 ms
// tick. The comparison in the same run is the build of a tenth of that universe.
// Run with `make bench BENCH=ai_galaxy_model`.
#include "ai_galaxy_payload.h"
#include "bench_support.h"

#include "kits/tv_ai/ai_galaxy.h"
#include "kits/tv_ai/ai_galaxy_model.h"

#include <memory>

namespace {

struct Payload {
    kjson::Object boot;
    aigalaxy::BuildInput input;
};

Payload payload(int notes, int links, int vaults)
{
    Payload p;
    p.boot = kGalaxyBenchBoot(notes, links, vaults);
    p.input.vaults = std::make_shared<const kjson::Array>(*kjson::arr(kjson::at(p.boot, "vaults")));
    p.input.nodes = std::make_shared<const kjson::Array>(*kjson::arr(kjson::at(p.boot, "nodes")));
    p.input.links = std::make_shared<const kjson::Array>(*kjson::arr(kjson::at(p.boot, "links")));
    p.input.quality = 2;
    return p;
}

const Payload &full()
{
    static const Payload p = payload(10'000, 15'000, 8);
    return p;
}

void BM_Build(benchmark::State &state)
{
    const Payload &p = full();
    for (auto _ : state) {
        aigalaxy::Model model = aigalaxy::_build(p.input);
        benchmark::DoNotOptimize(model.polar.data());
    }
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildTenth(benchmark::State &state)
{
    static const Payload p = payload(1'000, 1'500, 8);
    for (auto _ : state) {
        aigalaxy::Model model = aigalaxy::_build(p.input);
        benchmark::DoNotOptimize(model.polar.data());
    }
}
BENCHMARK(BM_BuildTenth)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Install(benchmark::State &state)
{
    const Payload &p = full();
    VuridudGalaxyViewState galaxy(nullptr, QStringLiteral("en"), nullptr);
    galaxy.log = [](const QString &) {};
    galaxy.install(std::make_shared<aigalaxy::Model>(aigalaxy::_build(p.input)), p.boot);
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_shared<aigalaxy::Model>(aigalaxy::_build(p.input));
        state.ResumeTiming();
        galaxy.install(std::move(model), p.boot);
        benchmark::DoNotOptimize(galaxy._birth.data());
    }
}
BENCHMARK(BM_Install)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    kPinToOneCore();
    return kWidgetBenchMain(argc, argv);
}
