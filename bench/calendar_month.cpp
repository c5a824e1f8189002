// The calendar's month grid and year: preparing and laying out a month of 500 items, 120 of
// them over several days (day lists, spans, lanes of the six weeks; goal 8 ms), the same with
// the grid's widgets built and placed at 1200 x 800, and laying out and painting the year
// view with a count on every day (goal 16 ms). Run with `make bench`.
#include "bench_support.h"
#include "kits/calendar/month_view.h"
#include "kits/calendar/year_view.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>

namespace {

const QDate kFirst(2024, 5, 1);

QList<KCalItem> busyMonth(int count, int spans)
{
    QRandomGenerator random(20240501);
    const QStringList scopes = {"internal", "external", "visitor", ""};
    QList<KCalItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        KCalItem item;
        item.id = QString::number(i);
        item.title = QStringLiteral("Meeting %1 with the design team").arg(i);
        item.subtitle = QStringLiteral("Room %1").arg(i % 12);
        const QDate day = kFirst.addDays(random.bounded(35) - 3);
        item.start = QDateTime(day, QTime(7 + random.bounded(13), random.bounded(4) * 15));
        item.timed = true;
        item.scope = scopes[i % scopes.size()];
        item.visitorCount = i % 5;
        item.accent = QColor::fromHsv((i * 37) % 360, 180, 200);
        if (i < spans) {
            item.allDay = true;
            item.timed = false;
            item.end = QDateTime(day.addDays(1 + random.bounded(9)), QTime(23, 59));
        } else {
            item.end = item.start.addSecs(60 * (15 + random.bounded(8) * 15));
            item.task = i % 17 == 0;
        }
        items.append(item);
    }
    return items;
}

KCalMonthInputs monthInputs(QList<KCalItem> items)
{
    KCalMonthInputs in;
    in.anchor = kFirst;
    in.today = QDate(2024, 5, 15);
    in.items = std::move(items);
    in.labels = KCalLabels::of(QStringLiteral("en"));
    return in;
}

void BM_PlaceMonth(benchmark::State &state)
{
    const QList<KCalItem> items = busyMonth(500, 120);
    for (auto _ : state) {
        KCalMonthLayout layout = KCalMonthLayout::place(kFirst, items);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_PlaceMonth)->Unit(benchmark::kMillisecond);

void BM_BuildMonthView(benchmark::State &state)
{
    const QList<KCalItem> items = busyMonth(500, 120);
    KCalMonthView view(monthInputs({}));
    view.resize(1200, 800);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        view.setInputs(monthInputs(items));
        // The old rows go later; let them go inside the measured step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(view.week(5));
    }
}
BENCHMARK(BM_BuildMonthView)->Unit(benchmark::kMillisecond);

void BM_LayOutAndPaintYear(benchmark::State &state)
{
    KCalYearInputs in;
    in.year = 2024;
    in.labels = KCalLabels::of(QStringLiteral("en"));
    in.today = QDate(2024, 5, 15);
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1))
        in.yearCounts.insert(kcalYmd(day), 1 + day.dayOfYear() % 6);
    KCalYearView view(in);
    view.resize(1200, 800);
    view.show();
    QCoreApplication::processEvents();
    QImage frame(view.page()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.setInputs(in);
        view.page()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_LayOutAndPaintYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
