// The operations cases' painted views at scale. The schedule of 400 cases over 31 days, each
// with its three steps open, scrolled one step: its 95th percentile frame (p95_ms) should stay
// within 1.5 times that of 40 cases, since only the lines in view paint. The table of a page of
// 100 cases laid out again for a new view width should cost at most 12 times a page of 10 (the
// rows are measured once each, nothing grows faster than the page). Run with `make bench`.
#include "bench_support.h"

#include "screens/operations/ops_case_table.h"
#include "screens/operations/ops_schedule.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Varies only with `i`, so two runs of the same size show the same content. Nested objects are
// filled before they are assigned to their parent, because the assignment copies them and a later
// change would not reach the item.
kjson::Object scheduleItem(int i)
{
    kjson::Object ticket;
    ticket["id"] = i;
    // Padded with zeros to four digits: case 7 becomes OP-0007.
    ticket["code"] = kjson::jstr(QStringLiteral("OP-%1").arg(i, 4, 10, QLatin1Char('0')));
    ticket["secondary"] = kjson::jstr(
        QStringLiteral("Welded conveyor bracket with a long description, lot %1").arg(i));
    ticket["owner"] = "Ana Lima";
    ticket["due"] = "2026-12-22";
    kjson::Object stage;
    stage["short"] = "Prod.";
    ticket["stage"] = stage;
    kjson::Object theme;
    theme["text"] = i % 2 ? "#d97706" : "#2563eb";
    ticket["status_theme"] = theme;
    kjson::Object detail;
    detail["priority_label"] = "High";
    ticket["detail"] = detail;
    kjson::Object progress;
    progress["percent"] = i % 100;
    ticket["progress"] = progress;
    kjson::Object item;
    item["ticket"] = ticket;
    // The start stays in 1 to 10 and the end in 18 to 27, so a bar fits the 31 days that
    // `Schedule` passes to the view.
    item["start"] = i % 10 + 1;
    item["end"] = i % 10 + 18;
    kjson::Array children;
    for (int s = 0; s < 3; ++s) {
        kjson::Object step;
        step["label"] = s == 0 ? "Design" : s == 1 ? "Machining" : "Assembly";
        step["responsible_label"] = "Kenji Sato";
        // Three steps of six columns, end to end, fill the case's own span. For i = 7 the case
        // runs from 8 to 25 and its steps cover 8–13, 14–19 and 20–25.
        step["start_column"] = i % 10 + 1 + s * 6;
        step["end_column"] = i % 10 + 6 + s * 6;
        step["accent"] = "#198754";
        step["short"] = "Step";
        step["state_label"] = "In progress";
        children.push_back(step);
    }
    item["children"] = children;
    return item;
}

/// A schedule of `count` cases with every case's steps open, in a page that scrolls down.
struct Schedule {
    QScrollArea scroll;
    // Belongs to `scroll` once setWidget has run, so it is not deleted here.
    OpsScheduleView *view;

    explicit Schedule(int count)
    {
        scroll.resize(1200, 860);
        view = new OpsScheduleView;
        QList<area::operations::OperationsScheduleEntry> items;
        QSet<qint64> open;
        for (int i = 0; i < count; ++i) {
            items.append(area::operations::OperationsScheduleEntry::fromJson(scheduleItem(i)));
            // The same number as the ticket's `id`; the set names the cases whose steps are open.
            open.insert(i);
        }
        view->setItems(items, 31, QStringLiteral("Demand"), open);
        scroll.setWidget(view);
        scroll.show();
        // Lets the pending show and layout events run first, so that the scroll bar has its range
        // before `scheduleScroll` reads it.
        QCoreApplication::processEvents();
    }
};

void scheduleScroll(benchmark::State &state, int count)
{
    Schedule page(count);
    QScrollBar *bar = page.scroll.verticalScrollBar();
    std::vector<double> frames;
    QElapsedTimer clock;
    for (auto _ : state) {
        int next = bar->value() + bar->singleStep() * 3;
        // Back to the top at the end of the range, so any number of iterations keeps moving. That
        // jump is timed as a frame too.
        if (next >= bar->maximum())
            next = 0;
        clock.start();
        bar->setValue(next);
        // repaint() paints before it returns, where update() would only queue the work and leave
        // it outside the clock.
        page.scroll.viewport()->repaint();
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    // The index is cut to a whole number and stays below the size: 50 frames give 47, the 48th
    // shortest. Sorting comes after the loop, so it is not timed.
    state.counters["p95_ms"] = frames.empty() ? 0 : frames.at(size_t(frames.size() * 0.95));
}

void BM_ScheduleScroll400(benchmark::State &state)
{
    scheduleScroll(state, 400);
}
BENCHMARK(BM_ScheduleScroll400)->Unit(benchmark::kMillisecond);

void BM_ScheduleScroll40(benchmark::State &state)
{
    scheduleScroll(state, 40);
}
BENCHMARK(BM_ScheduleScroll40)->Unit(benchmark::kMillisecond);

kjson::Object caseRow(int i)
{
    kjson::Object row;
    row["id"] = i;
    row["number"] = 1000 + i;
    row["created"] = "2026-11-28";
    row["title"] = kjson::jstr(
        QStringLiteral("Stainless steel panel for the packing line, revision %1 with holes")
            .arg(i));
    row["client_no"] = "CL-004";
    row["due"] = "2026-12-18";
    // The remainders mix the rows in similar shares at both sizes: of 10 rows, 2 are overdue, 4
    // high and 3 show a status; of 100 rows, 20, 34 and 25.
    row["due_state"] = i % 5 ? "ok" : "overdue";
    row["priority"] = i % 3 ? "low" : "high";
    row["priority_label"] = i % 3 ? "Low" : "High";
    kjson::Object flow;
    flow["label"] = "Production";
    flow["tone"] = "warning";
    flow["key"] = "production";
    row["flow"] = flow;
    row["show_status"] = i % 4 == 0;
    row["status"] = "Production";
    kjson::Object progress;
    progress["percent"] = i % 100;
    progress["completed_count"] = 2;
    progress["total"] = 5;
    row["progress"] = progress;
    return row;
}

void tableRelayout(benchmark::State &state, int count)
{
    OpsCaseTable table;
    QList<OpsTableRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append(OpsTableRow::from(area::operations::OperationsCase::fromJson(caseRow(i))));
    const QStringList headings = {"Status",   "Priority",  "Number",   "Demand", "Customer",
                                  "Due date", "Delivered", "Progress", "Details"};
    table.setRows(rows, headings, QStringLiteral("due"), QStringLiteral("asc"));
    table.setAvailable(1300);
    table.show();
    QCoreApplication::processEvents();
    bool wide = false;
    for (auto _ : state) {
        // Starts from 1300, so the first pass asks for 1600 and each later one for the other
        // width; repeating a width would not bring the table a new one. No events are processed in
        // the loop, so queued painting stays out of the time.
        wide = !wide;
        table.setAvailable(wide ? 1600 : 1300);
        benchmark::DoNotOptimize(table.height());
    }
}

void BM_TableRelayout100(benchmark::State &state)
{
    tableRelayout(state, 100);
}
BENCHMARK(BM_TableRelayout100)->Unit(benchmark::kMillisecond);

void BM_TableRelayout10(benchmark::State &state)
{
    // The base of the comparison: work that grows with the rows makes the page of 100 cost about
    // 10 times this, while work that grows with their square would come near 100 times.
    tableRelayout(state, 10);
}
BENCHMARK(BM_TableRelayout10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Widgets need a running QApplication, so the cases build theirs inside their own functions;
    // before main they are only registered.
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
