// A side panel sliding in over a busy 1440 × 900 window (600 labels and fields) and out again,
// animations on: "enter_max_ms" / "leave_max_ms" the longest gap between two turns of a 5 ms
// timer while it moves, "enter_mean_ms" / "leave_mean_ms" the mean gap (about one frame).
// Goal: a frame of the scrim costs little beside the panel's own content. Run with `make bench`.
#include "bench_support.h"
#include "test_support.h"

#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

struct Gaps {
    double max = 0;
    double mean = 0;
};

/// Runs the event loop until `done` (at most 5 s), noting the gaps between turns of a 5 ms timer.
Gaps measure(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    int turns = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
        ++turns;
    });
    ticks.start();
    kRunUntil(done, 5000);
    return {double(worst) / 1e6, turns ? double(last) / 1e6 / turns : 0.0};
}

void sidePanelSlide(benchmark::State &state)
{
    QWidget window;
    window.resize(1440, 900);
    auto *grid = new QGridLayout(&window);
    for (int i = 0; i < 300; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("Order %1, press line").arg(i)), i / 10,
                        (i % 10) * 2);
        grid->addWidget(new QLineEdit(QString::number(i * 7)), i / 10, (i % 10) * 2 + 1);
    }
    window.show();
    kWaitFor([&] { return window.isVisible(); }, 1000);
    KOverlayHost *host = KOverlayHost::of(&window);
    KMotion::setFactor(1);
    Gaps enter;
    Gaps leave;
    for (auto _ : state) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        for (int i = 0; i < 12; ++i)
            column->addWidget(new QLabel(QStringLiteral("Line %1 of the panel").arg(i)));
        auto pending = host->showSidePanel(content);
        QWidget *surface = host->surfaceAt(0);
        const int home = window.width() - 480;
        const Gaps in = measure([&] { return surface->x() == home; });
        host->dismissAll();
        const Gaps out = measure([&] { return !host->isVisible(); });
        enter.max = std::max(enter.max, in.max);
        enter.mean = std::max(enter.mean, in.mean);
        leave.max = std::max(leave.max, out.max);
        leave.mean = std::max(leave.mean, out.mean);
    }
    KMotion::setFactor(0);
    state.counters["enter_max_ms"] = enter.max;
    state.counters["enter_mean_ms"] = enter.mean;
    state.counters["leave_max_ms"] = leave.max;
    state.counters["leave_mean_ms"] = leave.mean;
}
BENCHMARK(sidePanelSlide)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
