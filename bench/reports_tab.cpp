// The reports tab with 20 pages of 20 reports appended one after the other (400 cards, every
// third waiting for my confirmation) in a 420 × 860 window:
//   "p95_frame_ms"  scrolling the cards 90 px a frame from the top to the end: the 95th
//                   percentile of the time to move and paint one frame (goal: under 16 ms);
//   "max_frame_ms"  the slowest of those frames;
//   "folder_ms"     a folder's answer (20 reports) from its arrival until it shows, painted
//                   (goal: under 16 ms).
// Run with `make bench`.
#include "bench_support.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/reports/reports_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrlQuery>

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The totals written out in rtPage(), 400 reports and 134 awaiting, follow from these two sizes
// and have to change with them.
constexpr int kRtPages = 20;
constexpr int kRtPageSize = 20;

// Pages count from 1: page 1 holds ids 1 to 20, page 20 holds ids 381 to 400.
QByteArray rtPage(int page)
{
    QStringList items;
    for (int i = (page - 1) * kRtPageSize; i < page * kRtPageSize; ++i) {
        // Over i = 0 to 399 this holds for 134 reports, the count given for the "awaiting" folder.
        const bool awaiting = i % 3 == 0;
        items.append(
            QStringLiteral(
                R"({"id":%1,"subject":"The guard on press line %2 rattles when the door closes",)"
                R"("updated_at":"2026-12-1%3 09:30","type_label":"Issue","status_label":"%4",)"
                R"("final_name":"Kenji Sato","can_confirm":%5,"bulk_confirmable":%5})")
                .arg(i + 1)
                .arg(i % 7)
                .arg(i % 9)
                .arg(awaiting ? QStringLiteral("Awaiting your confirmation")
                              : QStringLiteral("In progress"))
                .arg(awaiting ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // QString::arg fills only numbered markers, so the "%d" in the label stays as it is. The items
    // go in first, which works because their text holds no numbered marker that the later calls
    // could fill.
    return QStringLiteral(
               R"({"ok":true,"title":"My reports","intro":"Everything you reported.",)"
               R"("folders":[{"key":"sent","label":"Sent","count":400},{"key":"awaiting","label":"Awaiting me","count":134}],)"
               R"("labels":{"new":"New report","bulk_selected":"%d selected"},"total":400,)"
               R"("items":[%1],"page":%2,"total_pages":%3})")
        .arg(items.join(QLatin1Char(',')))
        .arg(page)
        .arg(kRtPages)
        .toUtf8();
}

// Takes a copy because it sorts. With 400 values and a share of 0.95 the index is 380, the 381st
// smallest; a share of 1 is capped at the last value.
double rtPercentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

void BM_ReportsTab(benchmark::State &state)
{
    KScreenTestEnv env(QSize(420, 860));
    const QString path = QStringLiteral("/api/mobile/brisel/v1/reports_page.php");
    // While hold is set, the handler parks the request here unanswered, so the benchmark decides
    // when the answer leaves.
    std::shared_ptr<KLocalHttpExchange> held;
    bool hold = false;
    env.server->onRaw("GET", path, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
        const QUrlQuery query(QUrl::fromEncoded(exchange->request().target).query());
        if (hold) {
            held = std::move(exchange);
            return;
        }
        // A missing or unreadable page number converts to 0 and is raised to page 1.
        exchange->respondJson(
            200, rtPage(std::max(1, query.queryItemValue(QStringLiteral("page")).toInt())));
    });
    double p95 = 0;
    double worst = 0;
    double folder = 0;
    for (auto _ : state) {
        auto *screen = new ReportsScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("bench"));
        kWaitFor([&] { return screen->page().has_value(); }, 60000);
        for (int page = 2; page <= kRtPages; ++page) {
            // One page at a time: the next is asked for only after the wait for the last one's
            // pageShown.
            QSignalSpy shown(screen, &ReportsScreen::pageShown);
            screen->loadMore();
            shown.wait(60000);
        }
        auto *area = screen->findChild<QScrollArea *>(QStringLiteral("reports-scroll"));
        // Pending layout and the first paint are dealt with here, so the scroll range is up to
        // date and neither counts towards the first frame.
        QCoreApplication::processEvents();
        area->viewport()->repaint();

        std::vector<double> frames;
        QScrollBar *bar = area->verticalScrollBar();
        QElapsedTimer clock;
        // A range of 1,000 gives 12 frames, at 0 to 990. Offset 0 is measured even when nothing
        // scrolls, so max_element below has a value to point to.
        for (int offset = 0; offset <= bar->maximum(); offset += 90) {
            clock.start();
            bar->setValue(offset);
            // repaint() paints before it returns, which keeps the painting inside the measured
            // time; update() would only schedule it.
            area->viewport()->repaint();
            frames.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        p95 = std::max(p95, rtPercentile(frames, 0.95));
        worst = std::max(worst, *std::max_element(frames.begin(), frames.end()));

        // A folder's answer, from its arrival to its painting.
        hold = true;
        screen->setFolder(QStringLiteral("awaiting"));
        // Waiting until the request is parked keeps its way to the server out of folder_ms.
        kWaitFor([&] { return bool(held); }, 60000);
        // Cleared before the answer, so that later requests, the next iteration's first page among
        // them, are answered at once.
        hold = false;
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        clock.start();
        held->respondJson(200, rtPage(1));
        shown.wait(60000);
        area->viewport()->repaint();
        const double folderMs = double(clock.nsecsElapsed()) / 1e6;
        folder = std::max(folder, folderMs);
        // Without this the next iteration's wait would end at once on the old exchange.
        held.reset();
        // Only the folder's answer becomes the benchmark's own time, in seconds; the scrolling is
        // reported through the counters.
        state.SetIterationTime(folderMs / 1e3);
        // Each iteration pushes a new screen, so the old one leaves the navigator first and
        // screens don't pile up.
        KNav::instance().rootNavigator()->pop();
        QCoreApplication::processEvents();
    }
    state.counters["reports"] = kRtPages * kRtPageSize;
    state.counters["p95_frame_ms"] = p95;
    state.counters["max_frame_ms"] = worst;
    state.counters["folder_ms"] = folder;
    state.counters["goal_ms"] = 16;
}
BENCHMARK(BM_ReportsTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::None);
}
