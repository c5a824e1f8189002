// The knowledge galaxy's frame on one core (the process is pinned to one processor), 1920 ×
// 1080: the 10,000-note universe at quality high (about 5,400 dust stars, 4,200 sky stars, 7
// nebulae) with three births in flight painted within 12 ms, inside the 14.17 ms line below
// which a 16 ms tick keeps the quality; at quality low within 6 ms. Each frame the camera turns
// as the tour's overview orbits it at 60 frames a second, so a frame shows what the wall shows
// between two ticks. The two-core rows
// share the frame's pass between two threads on two processors (wall time).
// Run with `make bench BENCH=ai_galaxy_frame`.
#include "ai_galaxy_payload.h"
#include "bench_support.h"

#include "kits/tv_ai/ai_galaxy.h"
#include "kits/tv_ai/ai_galaxy_model.h"
#include "kits/tv_ai/ai_galaxy_paint.h"

#include <QDir>
#include <QFile>

#include <sched.h>

#include <chrono>
#include <memory>

namespace {

const QSizeF kFrame(1920, 1080);
/// The camera's turn between two ticks of the tour's overview (0.035 radians a second, 60 Hz).
constexpr double kOrbitStep = 0.035 / 60;
/// The processors the process was allowed at its start.
cpu_set_t g_machine;

// The time the calling thread has waited for a processor while ready to run (ms; −1 where the
// kernel does not tell).
double queuedMs()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    bool ok = false;
    const double waited = fields.size() >= 2 ? fields[1].toDouble(&ok) : 0;
    return ok ? waited / 1e6 : -1;
}

// A galaxy state at `quality` seen from the overview, three stars just born.
std::unique_ptr<VuridudGalaxyViewState> galaxyAt(int quality)
{
    const kjson::Object boot = kGalaxyBenchBoot(10'000, 15'000, 8);
    aigalaxy::BuildInput input;
    input.vaults = std::make_shared<const kjson::Array>(*kjson::arr(kjson::at(boot, "vaults")));
    input.nodes = std::make_shared<const kjson::Array>(*kjson::arr(kjson::at(boot, "nodes")));
    input.links = std::make_shared<const kjson::Array>(*kjson::arr(kjson::at(boot, "links")));
    input.quality = quality;
    auto galaxy = std::make_unique<VuridudGalaxyViewState>(nullptr, QStringLiteral("en"), nullptr);
    galaxy->log = [](const QString &) {};
    galaxy->install(std::make_shared<aigalaxy::Model>(aigalaxy::_build(input)), boot);
    galaxy->_updateGalaxies();
    galaxy->_targetX = galaxy->_targetY = galaxy->_targetZ = 0;
    galaxy->_distance = galaxy->_overviewDist() * 0.6;
    galaxy->_azimuth = 0.6;
    galaxy->_polar = 1;
    for (int i = 0; i < 3; ++i) {
        kjson::Object event;
        event["at"] = kjson::jstr(QStringLiteral("2024-05-02 10:00:0%1").arg(i));
        event["note"] = "";
        event["kind"] = "new";
        event["vault"] = kjson::jstr(QStringLiteral("vault%1").arg(i));
        event["title"] = "A new note";
        galaxy->_playEvent(aigalaxy::GalaxyEvent::fromJson(event));
    }
    galaxy->_birth[std::size_t(galaxy->_model->noteCount)] = -0.3;
    return galaxy;
}

void paintFrames(benchmark::State &state, int quality, AiQuality paint, int threads = 1)
{
    const std::unique_ptr<VuridudGalaxyViewState> galaxy = galaxyAt(quality);
    AiCanvas canvas;
    canvas.setPassThreads(threads);
    // On a loaded machine the wall time holds the calling thread's waits for a processor: beside
    // it the wall time without them (what a free core would show of the calling thread's frame).
    const double queuedFrom = queuedMs();
    const auto wallFrom = std::chrono::steady_clock::now();
    for (auto _ : state) {
        galaxy->_azimuth += kOrbitStep;
        canvas.begin(kFrame, 1, 0xFF02020A);
        aigalaxy::paintGalaxy(canvas, kFrame, *galaxy, *galaxy->_paintData, paint);
        canvas.end();
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallFrom)
            .count();
    if (state.iterations() > 0 && queuedFrom >= 0)
        state.counters["wall without queueing ms"] =
            (wall - (queuedMs() - queuedFrom)) / double(state.iterations());
    const aigalaxy::PaintData &data = *galaxy->_paintData;
    // The share of frames whose layers under the stars were drawn afresh.
    state.counters["fresh layers"] = data.frames > 0 ? double(data.layerPaints) / data.frames : 0;
    // And of those the share whose soft layer (clouds and glows) was drawn afresh too.
    state.counters["fresh soft layers"] =
        data.frames > 0 ? double(data.softPaints) / data.frames : 0;
    state.counters["dust"] = galaxy->_model->dustCount;
    state.counters["sky"] = galaxy->_model->skyCount();
}

void BM_FrameHigh(benchmark::State &state)
{
    paintFrames(state, 2, AiQuality::high);
}
BENCHMARK(BM_FrameHigh)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_FrameLow(benchmark::State &state)
{
    paintFrames(state, 0, AiQuality::low);
}
BENCHMARK(BM_FrameLow)->Unit(benchmark::kMillisecond)->Iterations(30);

/// Every thread of the process (the thread pool's too) allowed `cores` processors, the first
/// it may run on; false when the machine has fewer.
bool pinTo(int cores)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &g_machine)) {
            CPU_SET(cpu, &allowed);
            ++taken;
        }
    }
    if (CPU_COUNT(&allowed) < cores)
        return false;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sched_setaffinity(pid_t(task.toInt()), sizeof(allowed), &allowed);
    return true;
}

// The same frames with the pass's bands shared by two threads on two cores: beside the one-core
// rows, what the view shows on a machine with a second core.
void BM_FrameHighTwoCores(benchmark::State &state)
{
    if (!pinTo(2)) {
        state.SkipWithError("one processor only");
        return;
    }
    paintFrames(state, 2, AiQuality::high, 2);
    pinTo(1);
}
BENCHMARK(BM_FrameHighTwoCores)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

void BM_FrameLowTwoCores(benchmark::State &state)
{
    if (!pinTo(2)) {
        state.SkipWithError("one processor only");
        return;
    }
    paintFrames(state, 0, AiQuality::low, 2);
    pinTo(1);
}
BENCHMARK(BM_FrameLowTwoCores)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The processors this run may use, read before the one-core rows take the first of them.
    if (sched_getaffinity(0, sizeof(g_machine), &g_machine) != 0)
        CPU_ZERO(&g_machine);
    kPinToOneCore();
    return kWidgetBenchMain(argc, argv);
}
