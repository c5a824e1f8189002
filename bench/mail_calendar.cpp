// The mail calendar's views with 2,000 entries in one month (a tenth of them over several
// days): building and painting the month grid, the month list and the year overview's heat map
// at 1200 px, as each redraw of the page does (goal: a 16 ms frame for the month and the list;
// the year at most twice the month). Run with `make bench BENCH=mail_calendar`.
#include "bench_support.h"
#include "kits/mail/calendar_dates.h"
#include "kits/mail/calendar_views.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>

namespace {

const QDate kFirst(2025, 3, 1);

QList<velmail::CalEntry> busyMonth(int count)
{
    QRandomGenerator random(20250301);
    QList<velmail::CalEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDate day = kFirst.addDays(random.bounded(35) - 3);
        kjson::Object json;
        json["id"] = kjson::jstr(QString::number(i));
        json["title"] = kjson::jstr(QStringLiteral("Reunião %1 da obra Norte").arg(i));
        json["date"] = kjson::jstr(velmail::_ymd(day));
        if (i % 10 == 0) {
            json["endDate"] = kjson::jstr(velmail::_ymd(day.addDays(1 + random.bounded(6))));
            json["allDay"] = true;
        } else {
            const int start = 7 * 60 + random.bounded(12 * 4) * 15;
            json["start"] = kjson::jstr(velmail::_fmtMin(start));
            json["end"] = kjson::jstr(velmail::_fmtMin(start + 60));
            json["location"] = kjson::jstr(QStringLiteral("Sala %1").arg(i % 9));
        }
        json["color"] = kjson::jstr(i % 3 == 0 ? QString() : QStringLiteral("#188038"));
        entries.append(velmail::CalEntry::fromJson(json));
    }
    return entries;
}

/// Builds the view and paints what a 1200 × 2400 page shows of it into `frame`, as a redraw
/// of the page does (a longer view is scrolled; the page shows its top).
template <typename View>
void redraw(benchmark::State &state)
{
    const QList<velmail::CalEntry> entries = busyMonth(2000);
    QImage frame(1200, 2400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        View view(entries, QDate(2025, 3, 12), false, {});
        view.resize(1200, view.heightForWidth(1200));
        view.render(&frame, QPoint(), QRegion(frame.rect()));
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_MonthView(benchmark::State &state)
{
    redraw<velmail::CalMonthGrid>(state);
}
BENCHMARK(BM_MonthView)->Unit(benchmark::kMillisecond);

void BM_MonthList(benchmark::State &state)
{
    redraw<velmail::CalMonthList>(state);
}
BENCHMARK(BM_MonthList)->Unit(benchmark::kMillisecond);

void BM_YearView(benchmark::State &state)
{
    redraw<velmail::CalYearView>(state);
}
BENCHMARK(BM_YearView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
