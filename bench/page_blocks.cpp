// Server page blocks at scale: a schedule board of 200 locations × 31 days × 3 events laid out
// by the painted grid (height estimates included) against the same cards as label widgets in a
// QGridLayout, one sideways drag frame of the board, and a series chart of 5 × 1,000 points
// repainted on hover against a full repaint. Run with `make bench`.
#include "bench_support.h"

#include "core/json.h"
#include "ui/blocks/page_schedule_board.h"
#include "ui/charts/page_series_chart.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

// Together these make 18,600 events. kEvents is also the row stride of the label grid in
// BM_BoardAsLabelGrid, so a cell holding more than kEvents events would run into the next
// location's rows there.
constexpr int kLocations = 200;
constexpr int kDays = 31;
constexpr int kEvents = 3;

// Everything derives from the loop indexes, with no randomness, so each board benchmark gets
// identical content and their times can be compared.
kjson::Object boardBlock()
{
    static const char *const people[] = {"Ana Souza",   "Bruno Lima",  "Carla Dias", "Diego Rocha",
                                         "Eva Martins", "Fábio Neves", "Gil Costa"};
    static const char *const tones[] = {"blue", "green", "amber", "purple", "slate"};
    kjson::Array days;
    for (int d = 0; d < kDays; ++d) {
        kjson::Object day;
        // The day key has to be formatted exactly like the cell keys further down, because events
        // are looked up per location by this string. The day is padded to two digits: d = 0 gives
        // 2026-03-01.
        day["key"] = kjson::jstr(QStringLiteral("2026-03-%1").arg(d + 1, 2, 10, QLatin1Char('0')));
        day["label"] = kjson::jstr(QStringLiteral("Day %1").arg(d + 1));
        days.push_back(day);
    }
    kjson::Array locations;
    int id = 0;
    for (int l = 0; l < kLocations; ++l) {
        kjson::Object cells;
        for (int d = 0; d < kDays; ++d) {
            kjson::Array events;
            for (int e = 0; e < kEvents; ++e) {
                kjson::Object event;
                // Adding the three indexes shifts the names by one per day and location: the first
                // cell starts with Ana Souza, the next day's with Bruno Lima.
                event["title"] = people[(l + d + e) % 7];
                // Shifts last eight hours and start four hours apart: e = 0 reads 6:00–14:00 and e
                // = 2 reads 14:00–22:00. The shift number uses id before it is incremented below,
                // so the first event shows Shift 0 but has id 1.
                event["subtitle"] = kjson::jstr(QStringLiteral("%1:00–%2:00 · Shift %3")
                                                    .arg(6 + e * 4)
                                                    .arg(14 + e * 4)
                                                    .arg(id % 97));
                event["tone"] = tones[(l + e) % 5];
                kjson::Array tags;
                kjson::Object tag;
                tag["label"] = e == 0 ? "On site" : "No position";
                tag["icon"] = e == 0 ? "gps_inside" : "gps_unknown";
                tags.push_back(tag);
                event["tags"] = tags;
                event["route"] = "task";
                // The counter runs across the whole board, not per cell, so ids are unique from 1
                // to 18,600.
                event["id"] = ++id;
                events.push_back(event);
            }
            cells[kjson::jstr(QStringLiteral("2026-03-%1").arg(d + 1, 2, 10, QLatin1Char('0')))] =
                events;
        }
        kjson::Object location;
        location["label"] = kjson::jstr(QStringLiteral("Location %1").arg(l + 1));
        location["cells"] = cells;
        locations.push_back(location);
    }
    kjson::Object block;
    block["location_label"] = "Location";
    block["days"] = days;
    block["locations"] = locations;
    return block;
}

void BM_BoardLayOut(benchmark::State &state)
{
    const kjson::Object block = boardBlock();
    KScheduleBoardGrid grid;
    // The width is set before the first setBlock(), so every timed pass lays out for the same 1400
    // pixels.
    grid.resize(1400, grid.height());
    for (auto _ : state) {
        grid.setBlock(block);
        // Reading the last row's height inside the loop counts any work the grid leaves until that
        // height is asked for, and DoNotOptimize keeps the compiler from discarding the result.
        benchmark::DoNotOptimize(grid.rowHeight(kLocations - 1));
    }
}
BENCHMARK(BM_BoardLayOut)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BoardAsLabelGrid(benchmark::State &state)
{
    const kjson::Object block = boardBlock();
    const QList<kjson::Object> locations = kjson::objects(kjson::at(block, "locations"));
    const QList<kjson::Object> days = kjson::objects(kjson::at(block, "days"));
    for (auto _ : state) {
        // The host lives for one pass and owns the layout and, once added, the labels. Its
        // destructor runs inside the loop, so deleting 18,600 labels is part of the measured time.
        QWidget host;
        auto *grid = new QGridLayout(&host);
        for (int l = 0; l < locations.size(); ++l) {
            for (int d = 0; d < days.size(); ++d) {
                int e = 0;
                for (const kjson::Object &event :
                     KScheduleBlock::events(locations.at(l), kjson::str(days.at(d), "key"))) {
                    auto *label = new QLabel(kjson::str(event, "title") + QLatin1Char('\n') +
                                             kjson::str(event, "subtitle"));
                    label->setWordWrap(true);
                    // Each location takes kEvents consecutive grid rows and each day one column:
                    // the second event of location index 2 lands in row 2 * 3 + 1 = 7.
                    grid->addWidget(label, l * kEvents + e++, d);
                }
            }
        }
        // The host is 31 * 164 = 5084 pixels wide. It is never shown and no events run in the
        // loop, so activate() is what forces the layout to be computed here.
        host.resize(kDays * 164, 600);
        grid->activate();
        benchmark::DoNotOptimize(host.sizeHint());
    }
}
BENCHMARK(BM_BoardAsLabelGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BoardDragFrame(benchmark::State &state)
{
    KScheduleBoardGrid grid;
    grid.setBlock(boardBlock());
    grid.resize(1400, grid.height());
    grid.show();
    // Handles the events queued by show() before timing starts, so they don't count towards the
    // first drag frame.
    QCoreApplication::processEvents();
    int direction = 1;
    for (auto _ : state) {
        grid.move(direction * 12);
        // The test follows the move, so on reaching either end the next frame heads back. Without
        // the flip the loop would keep pushing against the end and repaint a board that no longer
        // scrolls.
        if (grid.horizontalOffset() == 0 || grid.horizontalOffset() == grid.maxHorizontalOffset())
            direction = -direction;
        // repaint() paints at once, whereas update() would only queue a paint event that this loop
        // never processes.
        grid.repaint();
    }
}
BENCHMARK(BM_BoardDragFrame)->Unit(benchmark::kMillisecond);

kjson::Object seriesBlock()
{
    static const char *const tones[] = {"blue", "red", "slate", "green", "blue"};
    kjson::Array labels;
    for (int i = 0; i < 1000; ++i)
        labels.push_back(kjson::jstr(QStringLiteral("P%1").arg(i)));
    kjson::Array series;
    for (int s = 0; s < 5; ++s) {
        kjson::Array values;
        // The largest product, 999 * 7 * 7919, is about 55 million and fits an int. Point 1 of
        // series 0 is 23757 % 1000 = 757. Each later series sits 200 lower, so the last spans at
        // most -800 to 199 and the chart has to handle negative values.
        for (int i = 0; i < 1000; ++i)
            values.push_back(double((i * (s + 3) * 7919) % 1000) - 200.0 * s);
        kjson::Object one;
        one["label"] = kjson::jstr(QStringLiteral("Series %1").arg(s + 1));
        one["tone"] = tones[s];
        one["values"] = values;
        series.push_back(one);
    }
    kjson::Object block;
    block["labels"] = labels;
    block["series"] = series;
    return block;
}

void BM_SeriesHoverRepaint(benchmark::State &state)
{
    KPageSeriesChart chart(seriesBlock());
    chart.resize(1200, 320);
    chart.show();
    QCoreApplication::processEvents();
    int index = 0;
    for (auto _ : state) {
        // 7 and 1000 share no factor, so the selection visits all 1000 points before repeating and
        // changes on every pass: after 994 comes 1.
        chart.select(index = (index + 7) % 1000);
        chart.plot()->repaint();
    }
}
BENCHMARK(BM_SeriesHoverRepaint)->Unit(benchmark::kMillisecond);

void BM_SeriesFullRepaint(benchmark::State &state)
{
    KPageSeriesChart chart(seriesBlock());
    chart.resize(1200, 320);
    chart.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // The cache is dropped before every repaint, otherwise later passes could reuse it and the
        // result would no longer be a full-repaint baseline for BM_SeriesHoverRepaint.
        chart.plot()->dropCache();
        chart.plot()->repaint();
    }
}
BENCHMARK(BM_SeriesFullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmarks create widgets, which Qt allows only once a QApplication exists. None is created
// here, so kWidgetBenchMain has to provide it before running them.
int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
