// The operations dashboard on a wall display: the sample workspace's busy day scaled to 300
// tasks, 40 machines, 12 accounts and 60 scheduled jobs, taken in by the screen (the flow graph
// built, the panels whose data moved built again) up to the end of the next frame of the window
// at 1920 × 1080 in the wall layout, against three 16 ms frames: one stutter of the wall at
// most, once per 10 s poll. The figure is the footer's "render" time, counted by the screen;
// each iteration's own time also holds the loopback round trip and the answer's decoding. As on
// a real wall, every poll is 10 s later than the one before and its answer moves on: the
// running tasks progress, a machine's memory reading and the day's figures change, the rest
// (jobs, engines, accounts) stays. Run with `make bench`.
#include "bench_support.h"

#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/api.h"
#include "core/workspace.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "screens/automation_board/dx_v2_slots.h"
#include "screens/automation_board/model/endpoints.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTasks = 300;
constexpr int kMachines = 40;
constexpr int kAccounts = 12;
constexpr int kJobs = 60;
/// Distinct answers the loopback server cycles through, one per poll.
constexpr int kPolls = 32;
constexpr qint64 kPollSeconds = 10;

/// The sample workspace's busy day (the core company's), with its texts.
kjson::Object sampleDay()
{
    std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
    if (!sample)
        return {};
    KHttpTransport::instance().setDevHosts(KWorkspace::core().host() + "=" + sample->origin());
    KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
    kjson::Object query;
    query["parte"] = "snapshot";
    query["t"] = 1;
    try {
        return kAwait(KApi::instance().get(area::automation_board::endpoints::kDxV2Page.url(),
                                           std::move(query)));
    } catch (const std::exception &e) {
        qWarning("dx_wall: the sample workspace failed: %s", e.what());
        return {};
    }
}

/// `list` repeated up to `count` entries, each copy's `key` made unique with a suffix.
kjson::Array scaled(const kjson::Value *list, int count, std::string_view key)
{
    kjson::Array out;
    const kjson::Array *source = kjson::arr(list);
    if (!source || source->empty())
        return out;
    for (int i = 0; i < count; ++i) {
        kjson::Value copy = (*source)[std::size_t(i) % source->size()];
        if (copy.is_object() && i >= int(source->size())) {
            kjson::Object &o = copy.as_object();
            const QString base = kjson::fullText(kjson::at(o, key));
            o[key] = kjson::jstr(base + u'-' + QString::number(i));
        }
        out.push_back(std::move(copy));
    }
    return out;
}

kjson::Object wallDay(kjson::Object day)
{
    day["tasks"] = scaled(kjson::at(day, "tasks"), kTasks, "name");
    day["machines"] = scaled(kjson::at(day, "machines"), kMachines, "id");
    if (kjson::Object *quota = day["quota"].if_object())
        (*quota)["accounts"] = scaled(kjson::at(*quota, "accounts"), kAccounts, "name");
    if (kjson::Object *crons = day["crons"].if_object())
        (*crons)["brisel"] = scaled(kjson::at(*crons, "brisel"), kJobs, "key");
    return day;
}

/// The answer of poll `k`: `k` × 10 s after `day`, its running tasks further on, one machine's
/// memory reading and the day's done count changed.
kjson::Object pollOf(kjson::Object day, int k, qint64 base)
{
    day["generated_at"] = base + k * kPollSeconds;
    day["build_ms"] = 40 + k % 7;
    if (kjson::Array *tasks = day["tasks"].if_array()) {
        for (kjson::Value &task : *tasks) {
            kjson::Object *o = task.if_object();
            if (o && kjson::fullText(kjson::at(*o, "state")) == u"running")
                (*o)["progress_pct"] =
                    (kjson::integerOrHex(kjson::at(*o, "progress_pct")) + k) % 100;
        }
    }
    if (kjson::Array *machines = day["machines"].if_array(); machines && !machines->empty()) {
        if (kjson::Object *m = (*machines)[std::size_t(k) % machines->size()].if_object())
            (*m)["mem_used_pct"] =
                (kjson::integerOrHex(kjson::at(*m, "mem_used_pct")) + 3 * k) % 100;
    }
    if (kjson::Object *kpis = day["kpis"].if_object())
        (*kpis)["done"] = kjson::integerOrHex(kjson::at(*kpis, "done")) + k;
    return day;
}

/// The dashboard on the scaled day in a window of 1920 × 1080.
struct Wall {
    KScreenTestEnv env{QSize(1920, 1080)};
    DxV2Screen *screen = nullptr;
    QString error;
    std::shared_ptr<int> poll = std::make_shared<int>(0);
    qint64 base = 0;

    ~Wall() { DxFmt::setClock({}); }

    /// The next poll: the clock 10 s on.
    void next()
    {
        ++*poll;
        const qint64 at = base + *poll * kPollSeconds;
        DxFmt::setClock([at] { return at; });
    }

    Wall()
    {
        const kjson::Object day = sampleDay();
        // Back to the test workspace, whose loopback server answers with the scaled day.
        env.server->mapHosts({QStringLiteral("acme.brisel.test")});
        const auto acme = KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
        KWorkspaceStore::instance().applyEphemeral(*acme);
        (void)kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        if (day.empty()) {
            error = QStringLiteral("the sample workspace gave no day");
            return;
        }
        const kjson::Object wall = wallDay(day);
        base = kjson::integerOrHex(kjson::at(wall, "generated_at"));
        DxFmt::setClock([at = base] { return at; });
        QList<QByteArray> bodies;
        for (int k = 0; k < kPolls; ++k)
            bodies.append(kjson::serialize(pollOf(wall, k, base)));
        env.server->onRaw("GET", QStringLiteral("/api/mobile/brisel/v1/dx_v2_page.php"),
                          [bodies, poll = poll](std::shared_ptr<KLocalHttpExchange> exchange) {
                              exchange->respondJson(200, bodies.at(*poll % kPolls));
                          });
        screen = new DxV2Screen;
        env.navigator->push(screen);
        (void)kRunUntil([this] { return screen->page().has_value(); });
        (void)kSettle();
        if (!screen->page()) {
            error = QStringLiteral("the dashboard did not load");
            return;
        }
        if (!screen->currentLayout().fixed)
            error = QStringLiteral("not the wall layout");
        // Every panel is there: no slot is left as an empty space.
        for (const DxSlot slot :
             {DxSlot::Kpis, DxSlot::Flow, DxSlot::Accounts, DxSlot::Now, DxSlot::Engines,
              DxSlot::Machines, DxSlot::Resolver, DxSlot::Crons}) {
            if (screen->findChild<QWidget *>(dxSlotKey(slot)))
                error = QStringLiteral("a panel is missing: ") + dxSlotKey(slot);
        }
    }
};

void BM_DxWallSnapshot(benchmark::State &state)
{
    Wall wall;
    if (!wall.error.isEmpty()) {
        state.SkipWithError(wall.error.toStdString().c_str());
        return;
    }
    double renders = 0;
    for (auto _ : state) {
        const int rev = wall.screen->rev();
        wall.next();
        wall.screen->requestLoad();
        if (!kRunUntil([&wall, rev] { return wall.screen->rev() != rev; })) {
            state.SkipWithError("the poll did not arrive");
            return;
        }
        // The next frame of the window: the new panels laid out, painted and flushed.
        if (!kRunUntil([&wall] { return wall.screen->renderedRev() == wall.screen->rev(); })) {
            state.SkipWithError("the poll was not painted");
            return;
        }
        renders += double(wall.screen->renderMs());
    }
    // The footer's "render" figure: from taking the answer in to the end of the next frame.
    state.counters["footer_render_ms"] =
        benchmark::Counter(renders, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DxWallSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
