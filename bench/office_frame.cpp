// One frame of the AI office scene, painted on one thread into an image (offscreen): the
// sample office (its layout, live and world answers from the sample server's data) at
// 1920 × 1080, device pixel ratio 1, at Japan 21:00.
// - A V3 close-up at the close-up zoom, with the light map and the night veil cached: the
//   median within half a 60 Hz tick.
// - The same frame rebuilding light map and veil each time: at most 3 × the cached close-up.
// - The V2 overview at the whole-world zoom with every glow: the 95th percentile within one
//   tick; at 3840 × 2160 at most 4.5 × the 1920 × 1080 overview.
// - The whole window as a user sees it: the TV office (top bar, card and feed over the scene)
//   and the office page (its bar and panels over the scene), shown at 1920 × 1080 and repainted
//   as the frame clock does, overview and close-up: the 95th percentile within 20 ms (50 frames
//   a second) and the median within one tick.
// The process runs on one core (Qt's raster engine would otherwise spread large fills over
// others, and the frame is judged on one).
// Counters: p95_ms (the 95th percentile of the frames), allocs_per_frame (heap allocations of
// one frame after the first second's frames).
// Run with `make bench BENCH=office_frame` (or build/bench/bench/office_frame).
#include "allocation_count.h"
#include "bench_support.h"

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "test_support.h"

#include "kits/tv_ai/ai_view_surface.h"

#include <QFile>

#include <algorithm>
#include <chrono>

namespace {

kjson::Object readJson(const QString &name, const char *lang = nullptr)
{
    QFile file(kSampleDataDir() + QStringLiteral("/office/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("sample office data missing");
    const std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        qFatal("sample office data is no map");
    if (!lang)
        return value->as_object();
    return kjson::object(kjson::at(value->as_object(), lang));
}

/// The sample office's answers without a server.
class SampleOffice final : public AiScreenSource {
public:
    QCoro::Task<kjson::Object> get(QString, QString call, QString,
                                   std::optional<kjson::Object>) override
    {
        kjson::Object answer;
        if (call == u"access") {
            answer["allowed"] = true;
        } else if (call == u"layout") {
            answer["layout"] = readJson(QStringLiteral("layout.json"));
        } else if (call == u"live") {
            answer = readJson(QStringLiteral("live.json"), "en");
        } else if (call == u"world") {
            answer = readJson(QStringLiteral("world.json"), "en");
        } else if (call == u"mapa" || call == u"arte") {
            answer = readJson(call + QStringLiteral(".json"));
        }
        co_return answer;
    }
};

struct Office {
    SampleOffice source;
    std::unique_ptr<AiOfficeV2View> view;
};

/// The booted views, one per mode, kept for the whole run (closed before the application).
std::unique_ptr<Office> g_offices[2];

AiOfficeV2View &office(bool v3)
{
    std::unique_ptr<Office> &slot = g_offices[v3 ? 1 : 0];
    if (!slot)
        slot = std::make_unique<Office>();
    Office &o = *slot;
    if (!o.view) {
        AiOfficeViewInput input;
        input.source = &o.source;
        input.lang = QStringLiteral("en");
        input.v3 = v3;
        o.view = std::make_unique<AiOfficeV2View>(input);
        o.view->setWallClock([] { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); });
        if (!kRunUntil([&] { return o.view->ready() && !o.view->baking(); }, 120000))
            qFatal("the sample office did not boot");
        // The clock stands still: frames differ by the camera only.
        o.view->clock()->pause(true);
        o.view->setEnv(o.view->currentEnv());
    }
    return *o.view;
}

void frames(benchmark::State &state, AiOfficeV2View &view, QSizeF size,
            const std::function<void()> &before = {})
{
    AiCanvas canvas;
    canvas.setKeepsPainter(true); // as the view's surface keeps it
    std::vector<double> times;
    auto once = [&] {
        if (before)
            before();
        canvas.begin(size, 1, 0xFF000000);
        view.painter().paint(canvas, size);
        canvas.end();
    };
    // The first second's frames fill the caches.
    for (int i = 0; i < 60; ++i)
        once();
    g_allocations = 0;
    g_counting = true;
    once();
    g_counting = false;
    const long allocations = g_allocations.load();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        once();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] =
        times.empty() ? 0 : times[std::min(times.size() - 1, std::size_t(times.size() * 0.95))];
    state.counters["allocs_per_frame"] = double(allocations);
}

ai_office::AiOfficeEnv night(AiOfficeV2View &view);

/// The shown view's surface repainted as a tick of its frame clock does: the scene, what the
/// screen lays over it, and the frame put on the window's backing store.
void windowFrames(benchmark::State &state, AiOfficeV2View &view, QSizeF size,
                  const std::function<void(AiOfficeV2View &, QSizeF)> &place)
{
    view.resize(size.toSize());
    view.show();
    // The page's own first layout (a V3 page frames its floor after its first resize).
    kRunUntil([&] { return view.surface()->paintCount() > 0; }, 5000);
    kRunUntil([] { return false; }, 50);
    place(view, size);
    view.setEnv(night(view));
    AiViewSurface &surface = *view.surface();
    std::vector<double> times;
    auto once = [&] { surface.repaint(); };
    for (int i = 0; i < 60; ++i)
        once();
    g_allocations = 0;
    g_counting = true;
    once();
    g_counting = false;
    const long allocations = g_allocations.load();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        once();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    view.hide();
    std::sort(times.begin(), times.end());
    state.counters["p95_ms"] =
        times.empty() ? 0 : times[std::min(times.size() - 1, std::size_t(times.size() * 0.95))];
    state.counters["allocs_per_frame"] = double(allocations);
}

void closeUp(AiOfficeV2View &view, QSizeF size)
{
    ai_office::AiOfficeCamera &cam = view.camera();
    cam.viewSize = size;
    cam.dpr = 1;
    cam.zoom = view.roomZ();
    cam.x = 640;
    cam.y = 420;
}

void overview(AiOfficeV2View &view, QSizeF size)
{
    ai_office::AiOfficeCamera &cam = view.camera();
    cam.viewSize = size;
    cam.dpr = 1;
    cam.zoom = view.fitZ();
    cam.x = view.world()->W() * 8.0;
    cam.y = 576;
}

ai_office::AiOfficeEnv night(AiOfficeV2View &view)
{
    view.setWallClock([] { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); });
    ai_office::AiOfficeEnv env = view.currentEnv();
    env.dark = 0.62;
    env.sun = 0;
    env.dusk = 0;
    env.hour = 21;
    return env;
}

void BM_V3CloseUpNight(benchmark::State &state)
{
    AiOfficeV2View &view = office(true);
    const QSizeF size(1920, 1080);
    closeUp(view, size);
    view.setEnv(night(view));
    frames(state, view, size);
}
BENCHMARK(BM_V3CloseUpNight)->Unit(benchmark::kMillisecond);

void BM_V3CloseUpNightRebuilt(benchmark::State &state)
{
    AiOfficeV2View &view = office(true);
    const QSizeF size(1920, 1080);
    closeUp(view, size);
    view.setEnv(night(view));
    frames(state, view, size, [&] {
        view.v3State().lightImg = QImage();
        view.v3State().veilImg = QImage();
    });
}
BENCHMARK(BM_V3CloseUpNightRebuilt)->Unit(benchmark::kMillisecond);

void BM_V2OverviewNight(benchmark::State &state)
{
    AiOfficeV2View &view = office(false);
    const QSizeF size(1920, 1080);
    overview(view, size);
    view.setEnv(night(view));
    frames(state, view, size);
}
BENCHMARK(BM_V2OverviewNight)->Unit(benchmark::kMillisecond);

void BM_V2OverviewNight4K(benchmark::State &state)
{
    AiOfficeV2View &view = office(false);
    const QSizeF size(3840, 2160);
    overview(view, size);
    view.setEnv(night(view));
    frames(state, view, size);
}
BENCHMARK(BM_V2OverviewNight4K)->Unit(benchmark::kMillisecond);

void BM_TvOfficeWindowOverview(benchmark::State &state)
{
    windowFrames(state, office(false), QSizeF(1920, 1080), overview);
}
BENCHMARK(BM_TvOfficeWindowOverview)->Unit(benchmark::kMillisecond);

void BM_TvOfficeWindowCloseUp(benchmark::State &state)
{
    windowFrames(state, office(false), QSizeF(1920, 1080), closeUp);
}
BENCHMARK(BM_TvOfficeWindowCloseUp)->Unit(benchmark::kMillisecond);

void BM_OfficeWindowOverview(benchmark::State &state)
{
    windowFrames(state, office(true), QSizeF(1920, 1080), overview);
}
BENCHMARK(BM_OfficeWindowOverview)->Unit(benchmark::kMillisecond);

void BM_OfficeWindowCloseUp(benchmark::State &state)
{
    windowFrames(state, office(true), QSizeF(1920, 1080), closeUp);
}
BENCHMARK(BM_OfficeWindowCloseUp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kPinToOneCore();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<KServices> services = KServices::forTests(dir.path());
    const int result = kRunBenchmarks(argc, argv);
    for (std::unique_ptr<Office> &office : g_offices)
        office.reset();
    return result;
}
