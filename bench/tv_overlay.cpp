// The TV overlay over a 1920 × 1080 board: one second of frames (16 ms each) with a material
// card, five process badges and the running bars. Each frame is the layer's tick and the
// repaint of what it asked for, within one 16 ms frame; the share of the frame's pixels it
// repaints, averaged over the second, at most 5 %. Run with `make bench`.
#include "bench_support.h"
#include "manual_clock.h"
#include "test_support.h"

#include "kits/tv_overlays/tv_overlays.h"
#include "ui/theme/motion.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrameMs = 16;
constexpr int kFramesPerSecond = 1000 / kFrameMs;

/// The feed of the benchmark: one answer with the texts and the rules, at once.
class BenchSource final : public TvOverlaySource {
public:
    QCoro::Task<kjson::Object> feed(QString, QString, TvOverlayQuery) override
    {
        kjson::Object answer = m_answer;
        co_return answer;
    }
    [[nodiscard]] KMediaHeaders headers() const override { return {}; }
    [[nodiscard]] QString absolute(const QString &path) const override { return path; }
    [[nodiscard]] QString punchAudio(const QString &, const QString &,
                                     const QString &) const override
    {
        return {};
    }
    kjson::Object m_answer = answer();

private:
    static kjson::Object answer()
    {
        const char *json =
            R"({"rules":{"punch":true,"material":true,"process":true,"process_max":5,)"
            R"("process_ms":20000},"material":{"copy":{"arrived":"Material arrived","unit":"pcs"},)"
            R"("events":[]},"process":{"copy":{"start":"Start","pause":"Pause","complete":"Done"},)"
            R"("processes":[{"key":"cut","label":"Cutting","color":"#2563EB"}],"events":[]}})";
        return kjson::parse(QByteArray(json))->as_object();
    }
};

/// A silent player.
class BenchAudio final : public TvOverlayAudio {
public:
    QCoro::Task<bool> play(QString, std::chrono::milliseconds, KMediaHeaders) override
    {
        co_return false;
    }
    void stop() override {}
    void dispose() override {}
};

/// A board under the overlay: a painted ground with rows.
class BenchBoard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF1, 0xF5, 0xF9));
        for (int y = 80; y < height(); y += 44)
            painter.fillRect(QRect(24, y, width() - 48, 40), QColor(0xFF, 0xFF, 0xFF));
    }
};

void BM_OverlaySecond(benchmark::State &state)
{
    KMotion::setFactor(1);
    KManualClock clock;
    QWidget host;
    host.resize(kWidth, kHeight);
    auto *board = new BenchBoard(&host);
    board->setGeometry(host.rect());
    auto source = std::make_shared<BenchSource>();
    auto *controller = new TvOverlayController(
        source, [] { return std::make_unique<BenchAudio>(); }, &host);
    auto *layer = new TvOverlayLayer(controller, &host);
    layer->setGeometry(host.rect());
    controller->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("en"));
    kDrainEvents();
    controller->previewMaterial();
    controller->previewProcess();
    controller->previewProcess();
    // Past the entrances: the bars run, the cards rest.
    clock.advance(std::chrono::milliseconds(1000));
    kDrainEvents();
    (void)layer->takeRepainted();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    double pixels = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        clock.advance(std::chrono::milliseconds(kFrameMs));
        const QRegion dirty = layer->takeRepainted();
        if (!dirty.isEmpty())
            host.render(&frame, dirty.boundingRect().topLeft(), dirty, QWidget::DrawChildren);
        for (const QRect &rect : dirty)
            pixels += double(rect.width()) * rect.height();
        ++frames;
        benchmark::DoNotOptimize(frame.bits());
    }
    state.counters["repaint_pct"] =
        frames ? 100.0 * pixels / (double(frames) * kWidth * kHeight) : 0;
    state.counters["badges"] = double(controller->processBadges().value().size());
    state.counters["material"] = controller->material().value() ? 1 : 0;
    controller->dispose();
}
BENCHMARK(BM_OverlaySecond)->Unit(benchmark::kMillisecond)->Iterations(kFramesPerSecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
