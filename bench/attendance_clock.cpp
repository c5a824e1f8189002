// The punch clock's company clock: one tick (the time recomputed from the device clock, the
// skew and the zone offset, then the dark band repainted on its own; goal 0.5 ms). Run with
// `make bench`.
#include "bench_support.h"
#include "screens/attendance/attendance_widgets.h"

#include <QApplication>
#include <QDateTime>

namespace {

void clockTick(benchmark::State &state)
{
    QWidget screen;
    screen.resize(420, 200);
    auto *clock = new AttLiveClock(&screen, QStringLiteral("Company time"),
                                   QDateTime::currentSecsSinceEpoch() + 3600, 32400, &screen);
    clock->setGeometry(12, 12, 396, 84);
    screen.show();
    for (auto _ : state)
        clock->tick();
    benchmark::DoNotOptimize(clock->shownTime());
}
BENCHMARK(clockTick)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
