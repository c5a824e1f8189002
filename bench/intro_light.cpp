// One light frame of the intro at 1280 × 800 must stay well inside the 16 ms of a 60 fps
// ticker (goal: under 4 ms), and the intro's first frame must come quickly after start-up.
// The shader path runs only where a GL context exists (for example under Xvfb).
#include "bench_support.h"
#include "kits/intro/intro.h"
#include "kits/intro/velmar_light_field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The box is centred on `center`, which sits 0.35 of `size` above the canvas's middle: at 1280 ×
// 800 the centre is (640, 358) and the box runs from (586, 262) to (694, 454). Apart from `flash`
// the rest is fixed, so both painting benchmarks, which pass 0.5, measure the same frame.
VelmarLightFrame frameFor(QSizeF canvas, double flash)
{
    const double size = 120;
    const QPointF center(canvas.width() / 2, canvas.height() / 2 - 0.35 * size);
    return {QRectF(center.x() - 0.45 * size, center.y() - 0.8 * size, 0.9 * size, 1.6 * size),
            center,
            QColor(0x007BFF),
            1.5,
            0.65 * 0.8 + 0.35,
            0.8,
            flash,
            0.3};
}

void fallbackFrame(benchmark::State &state)
{
    QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const VelmarLightFrame frame = frameFor(canvas.size(), 0.5);
    for (auto _ : state) {
        // Cleared each time so that every frame is painted over the same white pixels; the clear
        // and the painter's set-up count in the measured time.
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        paintVelmarLight(p, canvas.size(), frame);
    }
}
BENCHMARK(fallbackFrame)->Unit(benchmark::kMillisecond);

void shaderFrame(benchmark::State &state)
{
    VelmarLightShader::preload();
    QElapsedTimer wait;
    wait.start();
    // Pumping events lets work queued on this thread's event loop run during the wait, which ends
    // after 5 s at the latest.
    while (!VelmarLightShader::finished() && wait.elapsed() < 5000)
        QCoreApplication::processEvents();
    // Held until the loop is over, because the paint call gets only a bare pointer.
    auto shader = VelmarLightShader::instance();
    if (!shader) {
        state.SkipWithError("no GL context here: the gradient fallback paints every frame");
        return;
    }
    QImage canvas(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const VelmarLightFrame frame = frameFor(canvas.size(), 0.5);
    for (auto _ : state) {
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        paintVelmarLight(p, canvas.size(), frame, shader.get());
    }
}
BENCHMARK(shaderFrame)->Unit(benchmark::kMillisecond);

void firstIntroFrame(benchmark::State &state)
{
    for (auto _ : state) {
        VelmarIntro::resetShownForTests();
        VelmarIntroSettings settings;
        settings.bootstrap = [](std::shared_ptr<VelmarIntroProgress>) -> QCoro::Task<void> {
            co_return;
        };
        // The bootstrap returns at once and adds no work of its own, while the hour's minimum is
        // far longer than the 5 s the loop below may wait.
        settings.minimumDuration = std::chrono::hours(1);
        QElapsedTimer clock;
        clock.start();
        VelmarIntro intro(settings);
        intro.resize(1280, 800);
        intro.show();
        QWidget *splash = nullptr;
        while (!splash && clock.elapsed() < 5000) {
            QCoreApplication::processEvents();
            splash = intro.findChild<QWidget *>(QStringLiteral("velmar-intro-desktop"));
        }
        // One more round so that the window has painted the splash.
        QCoreApplication::processEvents();
        // Manual time is given in seconds. It covers construction, showing and event rounds, but
        // not the intro's destruction at the end of the scope.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(firstIntroFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before any benchmark creates a widget, and to outlive them all.
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
