// The report center's rows at scale: nine pages of 50 reports shown, then the tenth appended
// (rows added, only the new heights measured, the list grown to its full height inside the
// scrolling page) should stay under 50 ms; the counter "measured" shows how many rows the
// append measured (the earlier 450 are not measured again). Scrolling the 500 rows a page per
// step and repainting should stay within 16 ms a frame at the 95th percentile, in the wide
// table and in the narrow cards. Run with `make bench`.
#include "bench_support.h"

#include "screens/reports/report_center_rows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRcbPage = 50;

kjson::Array rcbRows(int count, int first)
{
    kjson::Array rows;
    for (int i = first; i < first + count; ++i) {
        kjson::Object row;
        row["id"] = i + 1;
        row["subject"] = "The guard on press line " + std::to_string(i % 7) +
                         " rattles when the door closes and the sensor reports it open";
        if (i % 5 == 0)
            row["subject_original"] = "プレスラインのガードが閉じるときに音がする";
        row["path"] = i % 3 ? "Floor › Checks › Press line" : "";
        row["type"] = i % 4 ? "idea" : "bug";
        row["type_label"] = i % 4 ? "Idea" : "Bug";
        row["target_label"] = "App";
        row["status_label"] = i % 2 ? "In progress" : "Awaiting confirmation";
        row["status_color"] = i % 2 ? "#7C3AED" : "#D97706";
        row["awaiting_reporter"] = i % 2 == 0;
        row["qa_human_review"] = i % 9 == 4;
        row["reporter"] = "Ana Lima";
        row["agent"] = i % 3 ? "Kenji Sato" : "";
        row["resolver"] = i % 2 ? "" : "Kenji Sato";
        row["open_age"] = std::to_string(i % 40) + " d";
        row["updated_at"] = "03/05";
        row["ai_tokens"] = i % 4 == 1 ? "1 240 tokens" : "";
        rows.push_back(row);
    }
    return rows;
}

double rcbPercentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(double(values.size() - 1) * 0.95)];
}

// The rows at their full height inside a scrolling page, as the center shows them.
struct RcbPage {
    QScrollArea area;
    RcRowsView *view = new RcRowsView;

    RcbPage(RcRowMode mode, QSize size)
    {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(view);
        column->addStretch(1);
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.resize(size);
        view->rowsModel()->setMode(mode);
        QMap<qint64, KRequestTag> tags;
        for (qint64 id = 3; id < 600; id += 11) {
            KRequestTag tag;
            tag.id = id;
            tag.kind = QStringLiteral("FIX");
            tag.kindLabel = QStringLiteral("Fix");
            tag.label = QStringLiteral("Live");
            tag.requesterName = QStringLiteral("Bruno Sato");
            tags.insert(id, tag);
        }
        view->rowsModel()->setTags(tags);
        area.show();
        QCoreApplication::processEvents();
    }
};

void BM_ReportCenterAppendTenthPage(benchmark::State &state)
{
    RcbPage page(RcRowMode::Table, QSize(1440, 900));
    int measured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.view->rowsModel()->setRows(rcbRows(9 * kRcbPage, 0));
        page.view->fitHeight();
        QCoreApplication::processEvents();
        const kjson::Array tenth = rcbRows(kRcbPage, 9 * kRcbPage);
        const int before = page.view->rowsModel()->measuredCount();
        state.ResumeTiming();
        page.view->rowsModel()->appendRows(tenth);
        QCoreApplication::processEvents();
        measured = page.view->rowsModel()->measuredCount() - before;
    }
    state.counters["measured"] = measured;
    state.counters["rows"] = double(page.view->rowsModel()->rowCount());
}
BENCHMARK(BM_ReportCenterAppendTenthPage)->Unit(benchmark::kMillisecond)->Iterations(20);

void rcbScroll(benchmark::State &state, RcRowMode mode, QSize size)
{
    RcbPage page(mode, size);
    page.view->rowsModel()->setRows(rcbRows(10 * kRcbPage, 0));
    QCoreApplication::processEvents();
    QScrollBar *bar = page.area.verticalScrollBar();
    std::vector<double> steps;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int next = bar->value() + bar->pageStep();
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        page.area.viewport()->repaint();
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p95_ms"] = rcbPercentile95(std::move(steps));
}

void BM_ReportCenterScrollTable(benchmark::State &state)
{
    rcbScroll(state, RcRowMode::Table, QSize(1440, 900));
}
BENCHMARK(BM_ReportCenterScrollTable)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReportCenterScrollCards(benchmark::State &state)
{
    rcbScroll(state, RcRowMode::Card, QSize(420, 860));
}
BENCHMARK(BM_ReportCenterScrollCards)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
