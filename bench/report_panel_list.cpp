// The report panel's list with 1,000 held rows (every third waiting for my confirmation, every
// fifth with a picture) in the "pending" tab of a 1440 × 900 window:
//   "p95_frame_ms"  scrolling the list 90 px a frame from its top to its end: the 95th
//                   percentile of the time to move and paint one frame (goal: under 16 ms);
//   "max_frame_ms"  the slowest of those frames;
//   "rebuild_ms"    a local confirmation of a row in the middle: the rows, the count and the
//                   face updated and painted again (goal: under 16 ms);
//   "rows_read"     rows read when the list first shows (only those in view are read).
// Run with `make bench`.
#include "bench_support.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "desktop/platform_brightness.h"
#include "screens/reports/report_panel.h"
#include "screens/reports/report_panel_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kRplBenchRows = 1000;

QByteArray rplBenchList()
{
    kjson::Array items;
    for (int i = 0; i < kRplBenchRows; ++i) {
        const bool awaiting = i % 3 == 0;
        kjson::Object row{
            {"id", 1000 + i},
            {"subject",
             kjson::jstr(
                 QStringLiteral(
                     "Report %1: the guard of press line %2 rattles at the top of the stroke")
                     .arg(i)
                     .arg(i % 7))},
            {"status", awaiting ? "awaiting_confirmation" : "in_progress"},
            {"status_label", awaiting ? "Awaiting" : "In progress"},
            {"status_color", "#1E5DC8"},
            {"awaiting", awaiting},
            {"working", i % 4 == 1},
            {"created_label", "2026-12-16 10:00"}};
        if (i % 2 == 0)
            row["last"] = kjson::Object{
                {"mine", i % 4 == 0},
                {"who", "Kenji Sato"},
                {"at_label", "2026-12-16 11:00"},
                {"text", "The bracket was loose; we tightened it and moved the cable."}};
        if (i % 5 == 0)
            row["thumb_url"] =
                kjson::jstr(QStringLiteral("https://acme.brisel.test/uploads/r/%1.jpg").arg(i));
        items.push_back(row);
    }
    return kjson::serialize(kjson::Value(kjson::Object{{"me", 7},
                                                       {"counts", kjson::Object{{"pending", 334}}},
                                                       {"has_more", false},
                                                       {"items", items}}));
}

double rplPercentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

void BM_ReportPanelList(benchmark::State &state)
{
    KScreenTestEnv env(QSize(1440, 900));
    KPlatformBrightness::setOverride(KBrightness::light);
    env.server->on("GET", QStringLiteral("/api/mobile/brisel/v1/report_panel.php"),
                   KScript::json(200, rplBenchList()));
    env.server->on("GET", QStringLiteral("/uploads/r/"), KScript::json(404, "{}"));
    double p95 = 0;
    double worst = 0;
    double rebuild = 0;
    double read = 0;
    for (auto _ : state) {
        kDetach(KNav::instance().openReportPanel(nullptr, true), QStringLiteral("bench"));
        ReportPanelHome *home = nullptr;
        kWaitFor(
            [&] {
                auto *panel = env.window->findChild<KReportPanel *>();
                home = panel ? panel->home() : nullptr;
                return home && home->items().size() == kRplBenchRows;
            },
            60000);
        home->selectTab(QStringLiteral("pending"));
        kWaitFor(
            [&] {
                return home->items().size() == kRplBenchRows && home->rowsView() &&
                       home->rowsView()->isVisible();
            },
            60000);
        ReportPanelRowsView *view = home->rowsView();
        view->viewport()->repaint();
        read = std::max(read, double(view->rowsModel()->readCount()));

        // Scrolling, one frame at a time.
        std::vector<double> frames;
        QScrollBar *bar = view->verticalScrollBar();
        QElapsedTimer clock;
        for (int offset = 0; offset <= bar->maximum(); offset += 90) {
            clock.start();
            bar->setValue(offset);
            view->viewport()->repaint();
            frames.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        p95 = std::max(p95, rplPercentile(frames, 0.95));
        worst = std::max(worst, *std::max_element(frames.begin(), frames.end()));

        // A local confirmation in the middle of the list.
        bar->setValue(bar->maximum() / 2);
        view->viewport()->repaint();
        ReportActionResult ok;
        ok.ok = true;
        clock.start();
        home->applyConfirmLocally(1000 + 3 * 166, ok, true);
        QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);
        view->doItemsLayout();
        view->viewport()->repaint();
        const double rebuildMs = double(clock.nsecsElapsed()) / 1e6;
        rebuild = std::max(rebuild, rebuildMs);
        state.SetIterationTime(rebuildMs / 1e3);

        if (auto *panel = env.window->findChild<KReportPanel *>())
            panel->close();
        kWaitFor([&] { return !env.window->findChild<KReportPanel *>(); }, 5000);
    }
    state.counters["rows"] = kRplBenchRows;
    state.counters["p95_frame_ms"] = p95;
    state.counters["max_frame_ms"] = worst;
    state.counters["rebuild_ms"] = rebuild;
    state.counters["rows_read"] = read;
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_ReportPanelList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::None);
}
