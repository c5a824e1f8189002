// The resource booking screen's period grid: 60 resources by 31 days. Building the painted
// grid and its first paint (goal 50 ms), and one frame of a horizontal scroll, a viewport of
// 900 x 700 painted at a new offset (goal 16 ms at the 95th percentile). Run with `make bench`.
#include "bench_support.h"
#include "screens/calendar/calendar_resources_screen.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

kjson::Object resourceGridPage()
{
    const QDate first(2024, 5, 1);
    const char *const states[] = {"free", "partial", "full", "closed"};
    const char *const verdicts[] = {"", "free", "busy", "maybe"};
    kjson::Array days;
    for (int d = 0; d < 31; ++d) {
        const QDate day = first.addDays(d);
        kjson::Object head;
        head["day"] = day.day();
        head["dow"] = day.dayOfWeek() % 7;
        head["dow_label"] = kjson::jstr(day.toString(QStringLiteral("ddd")));
        head["is_holiday"] = d == 2;
        head["today"] = d == 14;
        days.push_back(head);
    }
    kjson::Array rows;
    for (int r = 0; r < 60; ++r) {
        kjson::Array cells;
        for (int d = 0; d < 31; ++d) {
            kjson::Object cell;
            cell["date"] = kjson::jstr(first.addDays(d).toString(Qt::ISODate));
            cell["state"] = states[(r * 7 + d) % 4];
            cell["win"] = verdicts[(r + d) % 4];
            cell["count"] = (r + d) % 5;
            cells.push_back(cell);
        }
        kjson::Object row;
        row["key"] = kjson::jstr(QStringLiteral("room:%1").arg(r));
        row["label"] = kjson::jstr(QStringLiteral("Room %1").arg(r));
        row["kind"] = "room";
        row["cells"] = cells;
        rows.push_back(row);
    }
    kjson::Object page;
    page["days"] = days;
    page["rows"] = rows;
    return page;
}

void BM_ResourceGridFirstPaint(benchmark::State &state)
{
    // The answer is decoded once where it arrives; the canvas draws the typed page.
    const CalendarResourcesPage page = CalendarResourcesPage::fromJson(resourceGridPage());
    QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        KResGridCanvas canvas(page);
        image.fill(Qt::white);
        canvas.render(&image, QPoint(), QRegion(0, 0, 900, 700));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ResourceGridFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ResourceGridScrollFrame(benchmark::State &state)
{
    const CalendarResourcesPage page = CalendarResourcesPage::fromJson(resourceGridPage());
    KResGridCanvas canvas(page);
    QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
    const int reach = std::max(1, canvas.width() - 900);
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 37) % reach;
        image.fill(Qt::white);
        canvas.render(&image, QPoint(), QRegion(offset, 0, 900, 700));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ResourceGridScrollFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ComputeStatistics("p95", [](const std::vector<double> &v) {
        std::vector<double> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    });

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
