// The deck player's stage and slide flight, one core, within one run:
// - a stage frame at 3840 × 2160 within 4.5× of one at 1920 × 1080 (the glow and the haze come
//   from their cached images, made by a first frame outside the timing);
// - a stage frame at 1920 × 1080 in at most 4 ms, a tenth of its 40 ms tick (one full-window
//   `drawImage` of that size is measured beside it for reference);
// - a second of playing repaints the stage and the progress line only: the slide is painted
//   no more (counted);
// - a frame of the whole player during a slide flight within 2× of a still one.
// Run with `make bench BENCH=deck_stage`.
#include "bench_support.h"

#include "core/json.h"
#include "screens/presentations/deck_player.h"
#include "screens/presentations/deck_stage.h"
#include "screens/presentations/slide_switcher.h"
#include "ui/theme/motion.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

namespace {

void stageFrames(benchmark::State &state, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    DxStageCache cache;
    DxStageInput input;
    input.effect = QStringLiteral("constellation");
    // The frames measured are those a playing stage paints: with its glow and haze pictures
    // made. Their one-off making (when the player opens or its size, theme or palette changes)
    // is the first frame, timed apart and shown as a counter.
    QElapsedTimer first;
    first.start();
    {
        QPainter painter(&image);
        dxPaintStage(painter, QSizeF(size), input, cache);
    }
    state.counters["first_frame_ms"] = double(first.nsecsElapsed()) / 1e6;
    input.time += 0.04;
    input.camera += 0.01;
    for (auto _ : state) {
        QPainter painter(&image);
        dxPaintStage(painter, QSizeF(size), input, cache);
        input.time += 0.04;
        input.camera += 0.01;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cache_builds"] = cache.builds();
}

void BM_Stage1080(benchmark::State &state)
{
    stageFrames(state, QSize(1920, 1080));
}
BENCHMARK(BM_Stage1080)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_Stage2160(benchmark::State &state)
{
    stageFrames(state, QSize(3840, 2160));
}
BENCHMARK(BM_Stage2160)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DrawImage1080(benchmark::State &state)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkBlue);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), picture);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawImage1080)->Unit(benchmark::kMillisecond)->Iterations(40);

std::unique_ptr<DxPresentationScreen> playerOf(int slides)
{
    KMotion::setFactor(0);
    QString list;
    for (int i = 0; i < slides; ++i)
        list += QStringLiteral("%1{\"title\":\"Linha %2\",\"duration\":30}")
                    .arg(i ? QStringLiteral(",") : QString())
                    .arg(i + 1);
    const kjson::Object deck =
        kjson::parse(QStringLiteral("{\"schema_version\":2,\"effect\":\"constellation\","
                                    "\"slides\":[%1]}")
                         .arg(list)
                         .toUtf8())
            .value()
            .as_object();
    DxPresentationScreen::Options options;
    options.deck = QStringLiteral("bench");
    options.lang = QStringLiteral("en");
    options.loader = [deck]() -> QCoro::Task<kjson::Object> { co_return deck; };
    auto screen = std::make_unique<DxPresentationScreen>(std::move(options));
    screen->resize(1920, 1080);
    screen->show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return screen;
}

// Counts paints of one widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void BM_PlayingSecond(benchmark::State &state)
{
    const std::unique_ptr<DxPresentationScreen> screen = playerOf(3);
    PaintCounter slide;
    PaintCounter stage;
    screen->slideWidget()->installEventFilter(&slide);
    screen->findChild<QWidget *>(QStringLiteral("dx-stage"))->installEventFilter(&stage);
    for (auto _ : state) {
        QElapsedTimer second;
        second.start();
        while (second.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    state.counters["slide_paints"] = slide.paints;
    state.counters["stage_paints"] = stage.paints;
}
BENCHMARK(BM_PlayingSecond)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void playerFrames(benchmark::State &state, bool flight)
{
    const std::unique_ptr<DxPresentationScreen> screen = playerOf(3);
    if (flight)
        screen->go(1);
    QImage image(screen->size(), QImage::Format_ARGB32_Premultiplied);
    double progress = 0.1;
    for (auto _ : state) {
        if (flight) {
            screen->slideSwitcher()->setFlight(progress);
            progress = progress > 0.85 ? 0.1 : progress + 0.02;
        }
        screen->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_StillFrame(benchmark::State &state)
{
    playerFrames(state, false);
}
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FlightFrame(benchmark::State &state)
{
    playerFrames(state, true);
}
BENCHMARK(BM_FlightFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
