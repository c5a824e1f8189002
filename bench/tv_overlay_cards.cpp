// The TV overlay's punch card at 1920 × 1080: laid out and painted whole (its first frame)
// against one 16 ms frame, and the share of the frame's pixels that one timed-bar frame asks
// to repaint (the card at rest otherwise), at most 1 %. Run with `make bench`.
#include "bench_support.h"

#include "kits/tv_overlays/tv_overlays.h"
#include "ui/theme/motion.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The event's phrase and action values, "out_overtime" and "out", are also the keys under which
// the copy holds its texts, so a change to either has to be made in both places.
std::shared_ptr<const VudPunchState> punchState()
{
    auto state = std::make_shared<VudPunchState>();
    kjson::Object event;
    event["id"] = "b1";
    event["action"] = "out";
    event["phrase"] = "out_overtime";
    event["name"] = "Ana Lima Nakamura";
    event["location"] = "Fábrica Nagoya";
    event["time"] = "18:42";
    state->event = std::make_shared<const TvOverlayPunch>(TvOverlayPunch::fromJson(event));
    kjson::Object phrases;
    phrases["out_overtime"] =
        "今日は残業お疲れさまでした。ゆっくり休んで、気をつけて帰ってください。"
        "Thank you for the overtime today. Rest well and get home safely.";
    kjson::Object actions;
    actions["out"] = "退勤";
    kjson::Object copy;
    copy["phrases"] = std::move(phrases);
    copy["actions"] = std::move(actions);
    copy["thanks"] = "お疲れさまでした!";
    copy["overtime"] = "残業を記録しました";
    copy["report"] = "日報の提出をお忘れなく";
    copy["return"] = "名古屋工場で打刻しました";
    state->copy = TvOverlayPunchCopy::fromJson(copy);
    state->duration = std::chrono::milliseconds(14000);
    return state;
}

void BM_PunchCardFrame(benchmark::State &state)
{
    KMotion::setFactor(1);
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const auto punch = punchState();
    // The card's time in milliseconds, moved on by 16 per pass: the first pass paints at 600, the
    // tenth at 744.
    qint64 t = 600;
    for (auto _ : state) {
        // Built anew in each pass so that the layout is timed along with the painting; only the
        // image and the punch state are shared between passes.
        VudPunchCard card(punch);
        card.layout(QSizeF(kWidth, kHeight));
        QPainter painter(&frame);
        // Centres the card, which needs the size that the layout above has worked out.
        painter.translate((kWidth - card.size().width()) / 2, (kHeight - card.size().height()) / 2);
        card.paint(painter, t);
        painter.end();
        t += 16;
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_PunchCardFrame)->Unit(benchmark::kMillisecond);

void BM_TimedBarRepaintShare(benchmark::State &state)
{
    KMotion::setFactor(1);
    VudPunchCard card(punchState());
    card.layout(QSizeF(kWidth, kHeight));
    double share = 0;
    for (auto _ : state) {
        double pixels = 0;
        // Adds up the areas one by one, so overlapping rectangles would count twice. The frame has
        // 2,073,600 pixels: a single 1000 × 10 rectangle would give about 0.48 %.
        for (const QRectF &rect : card.motionRects(5000))
            pixels += rect.width() * rect.height();
        share = 100.0 * pixels / (double(kWidth) * kHeight);
        benchmark::DoNotOptimize(share);
    }
    // Every pass asks about the same moment, 5000, and the counter takes the last pass's share.
    state.counters["repaint_pct"] = share;
}
BENCHMARK(BM_TimedBarRepaintShare);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
