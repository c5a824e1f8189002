// The calendar's week view with a busy week: placing 1,000 items over seven days (per-day
// lists, hour range, lanes; goal 10 ms) and one repaint of the view at 1920 × 1080 (goal
// 16 ms). Run with `make bench`.
#include "bench_support.h"
#include "kits/calendar/week_view.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>

namespace {

const QDate kSunday(2024, 4, 28);

QList<QDate> week()
{
    QList<QDate> days;
    for (int i = 0; i < 7; ++i)
        days << kSunday.addDays(i);
    return days;
}

/// A thousand items: mostly timed meetings between 07:00 and 20:00 that overlap, some all-day
/// entries, tasks and items over two days.
QList<KCalItem> busyWeek(int count)
{
    QRandomGenerator random(20240428);
    const QStringList scopes = {"internal", "external", "visitor", ""};
    QList<KCalItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        KCalItem item;
        item.id = QString::number(i);
        item.title = QStringLiteral("Meeting %1 with the design team").arg(i);
        item.subtitle = QStringLiteral("Room %1").arg(i % 12);
        const QDate day = kSunday.addDays(random.bounded(7));
        const QTime from(7 + random.bounded(13), random.bounded(4) * 15);
        item.start = QDateTime(day, from);
        item.end = item.start.addSecs(60 * (15 + random.bounded(8) * 15));
        item.timed = true;
        item.scope = scopes[i % scopes.size()];
        item.visitorCount = i % 5;
        item.accent = QColor::fromHsv((i * 37) % 360, 180, 200);
        switch (i % 20) {
        case 0:
            item.allDay = true;
            item.timed = false;
            break;
        case 1:
            item.task = true;
            item.icon = QStringLiteral("fa-solid fa-list-check");
            break;
        case 2:
            item.end = item.start.addDays(1);
            break;
        default:
            break;
        }
        items.append(item);
    }
    return items;
}

KCalWeekInputs inputsOf(QList<KCalItem> items)
{
    KCalWeekInputs in;
    in.days = week();
    in.items = std::move(items);
    in.labels = KCalLabels::of(QStringLiteral("en"));
    in.today = QDate(2024, 5, 1);
    in.now = QDateTime(in.today, QTime(10, 30));
    return in;
}

void BM_PlaceThousandItems(benchmark::State &state)
{
    const QList<KCalItem> items = busyWeek(1000);
    const QList<QDate> days = week();
    for (auto _ : state) {
        KCalWeekLayout layout = KCalWeekLayout::place(days, items);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_PlaceThousandItems)->Unit(benchmark::kMillisecond);

void BM_RepaintWeek(benchmark::State &state)
{
    KCalWeekView view(inputsOf(busyWeek(1000)));
    view.resize(1920, 1080);
    view.show();
    QCoreApplication::processEvents();
    // Rendered into a picture, so that every child paints in full each time.
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RepaintWeek)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
