// The report panel opened on a report with 500 messages (every 50th a reply card), with
// animations on, in a 1440 × 900 window:
//   "frames_to_end"   painted frames of the conversation until it shows its last message
//                     (goal: at most 7, counted from its first frame);
//   "max_frame_ms"    the longest gap between two turns of a 5 ms timer while the panel slides
//                     in (goal: at most 32 ms);
//   "first_frame_ms"  that gap in the first opening of the process alone (it also pays for
//                     starting the network stack and the first glyphs), "later_frame_ms" in
//                     the openings after it;
//   "open_ms"         from the route to the first frame of the conversation (both loopback
//                     answers included).
// Run with `make bench`.
#include "bench_support.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "desktop/platform_brightness.h"
#include "screens/reports/report_panel.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kRpanelBenchMessages = 500;

QByteArray rpanelBenchPage()
{
    kjson::Array timeline;
    for (int i = 0; i < kRpanelBenchMessages; ++i) {
        kjson::Object item{{"kind", "comment"}, {"id", 1000 + i}, {"at", "2026-12-16 10:00"}};
        const int who = i % 4;
        item["user_id"] = who == 0 ? 7 : who == 1 ? 43 : 20 + who;
        item["is_mine"] = who == 0;
        item["user_name"] = who == 0 ? "Ana Lima" : who == 1 ? "Pellix" : "Kenji Sato";
        item["text"] = kjson::jstr(QStringLiteral("Message %1: the guard still <b>rattles</b> when "
                                                  "the door closes at the top of the stroke.")
                                       .arg(i));
        if (i % 50 == 49) {
            kjson::Object tab{{"lang", "en"},
                              {"label", "English"},
                              {"title", "Fixed"},
                              {"summary", "Replaced the panel and tightened the bracket."}};
            item["card"] = kjson::Object{{"state", "done"}, {"tabs", kjson::Array{tab}}};
        }
        timeline.push_back(item);
    }
    kjson::Object report{{"id", 12},
                         {"subject", "Press line 3 stops by itself"},
                         {"status_label", "In progress"},
                         {"reporter", kjson::Object{{"id", 7}}}};
    return kjson::serialize(
        kjson::Value(kjson::Object{{"ok", true}, {"report", report}, {"timeline", timeline}}));
}

// Counts the paints of one widget.
class RpanelBenchPaints final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void BM_ReportPanelOpen(benchmark::State &state)
{
    KScreenTestEnv env(QSize(1440, 900));
    KPlatformBrightness::setOverride(KBrightness::light);
    const QByteArray page = rpanelBenchPage();
    env.server->on("GET", QStringLiteral("/api/mobile/brisel/v1/report_view_page.php"),
                   KScript::json(200, page));
    env.server->on("GET", QStringLiteral("/api/mobile/brisel/v1/report_panel.php"),
                   KScript::json(200, "{\"me\":7,\"items\":[],\"group\":{\"exists\":true}}"));
    KMotion::setFactor(1);
    double worstFrames = 0;
    double worstGap = 0;
    double firstGap = -1;
    double laterGap = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The event loop's turns while the panel slides in: a 5 ms timer that notes its gaps.
        qint64 last = 0;
        qint64 gap = 0;
        QTimer ticks;
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            gap = std::max(gap, now - last);
            last = now;
        });
        ticks.start();
        kDetach(KNav::instance().open(QStringLiteral("report"), KOpenParams{12, {}, {}, {}}),
                QStringLiteral("bench"));
        ReportPanelHome *home = nullptr;
        kRunUntil(
            [&] {
                auto *panel = env.window->findChild<KReportPanel *>();
                home = panel ? panel->home() : nullptr;
                return home && home->conversationScroll();
            },
            60000);
        QScrollArea *scroll = home->conversationScroll();
        RpanelBenchPaints paints;
        scroll->viewport()->installEventFilter(&paints);
        const double openMs = double(clock.nsecsElapsed()) / 1e6;
        kRunUntil(
            [&] {
                QScrollBar *bar = scroll->verticalScrollBar();
                return paints.paints > 0 && bar->maximum() > 0 && bar->value() == bar->maximum();
            },
            20000);
        const int frames = paints.paints;
        // The slide takes 240 ms; keep ticking a little past it.
        kRunUntil([&] { return clock.elapsed() > 400; }, 2000);
        ticks.stop();
        state.SetIterationTime(openMs / 1e3);
        worstFrames = std::max(worstFrames, double(frames));
        worstGap = std::max(worstGap, double(gap));
        if (firstGap < 0)
            firstGap = double(gap);
        else
            laterGap = std::max(laterGap, double(gap));
        if (auto *panel = env.window->findChild<KReportPanel *>())
            panel->close();
        kWaitFor([&] { return !env.window->findChild<KReportPanel *>(); }, 5000);
    }
    KMotion::setFactor(0);
    state.counters["messages"] = kRpanelBenchMessages;
    state.counters["frames_to_end"] = worstFrames;
    state.counters["max_frame_ms"] = worstGap;
    state.counters["first_frame_ms"] = firstGap;
    state.counters["later_frame_ms"] = laterGap;
}
BENCHMARK(BM_ReportPanelOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::None);
}
