// The AI operations map's frame on one core (the process is pinned to one processor),
// 1920 × 1080: 120 nodes, 60 pulses with full trails, 7 bursts of 110 sparks, thinking and
// in-use marks and every overlay (top bar with back and pills, layer, now and detail cards,
// timeline, caption banner) within half a 16 ms tick; the overlays copied from their layer
// against laying them out and drawing them again every frame.
// Run with `make bench BENCH=ai_opsmap`.
#include "bench_support.h"

#include "kits/tv_ai/ai_opsmap_screen.h"

#include <cmath>

namespace {

const QSizeF kFrame(1920, 1080);
// The seven level roots are part of this number: mapAnswer() adds 113 plain nodes to them, so a
// change here changes the plain nodes alone.
constexpr int kNodes = 120;
constexpr int kPulses = 60;
constexpr int kBursts = 7;
constexpr int kSparks = 110;
// A fixed time in Unix seconds. Event times and agent starts are counted back from it and the
// view's wall clock returns it, so ages come out the same in every frame and every run.
constexpr double kNow = 1'767'157'407;

// Builds the map's answer: a root per level, then plain nodes dealt to the levels in turn. Each
// plain node is linked from its level's root, and from the eighth on also from the node seven
// before it, which makes 113 + 106 = 219 links.
kjson::Object mapAnswer()
{
    kjson::Array nodes;
    kjson::Array links;
    for (const char *level : aiopsmap::kLevels) {
        kjson::Object root;
        root["id"] = kjson::jstr(QStringLiteral("root_") + QLatin1String(level));
        root["level"] = level;
        root["kind"] = "root";
        root["label"] = kjson::jstr(QLatin1String(level).toString().toUpper());
        root["value"] = 12'345;
        root["unit"] = "itens";
        nodes.push_back(std::move(root));
    }
    static const std::array<const char *, 4> kStatuses{"ok", "warn", "off", "ok"};
    for (int i = 0; i < kNodes - 7; ++i) {
        // Node i goes to level i % 7, so n2, n9 and n16 share a level. The index relies on kLevels
        // having at least seven entries.
        const char *level = aiopsmap::kLevels[std::size_t(i % 7)];
        kjson::Object node;
        const QString id = QStringLiteral("n%1").arg(i);
        node["id"] = kjson::jstr(id);
        node["level"] = level;
        node["label"] = kjson::jstr(QStringLiteral("Node %1").arg(i));
        node["status"] = kStatuses[std::size_t(i) % kStatuses.size()];
        node["value"] = 100 * i + 7;
        node["unit"] = "notas";
        // True for i = 0, 17, 34, 51, 68, 85 and 102: seven nodes carry the in-use mark.
        node["in_use"] = i % 17 == 0;
        nodes.push_back(std::move(node));
        kjson::Object link;
        link["source"] = kjson::jstr(QStringLiteral("root_") + QLatin1String(level));
        link["target"] = kjson::jstr(id);
        links.push_back(std::move(link));
        // The first seven nodes have no predecessor on their level. From there on i - 7 has the
        // same remainder by 7, so these links chain nodes of one level: n9 hangs on its root and
        // on n2.
        if (i >= 7) {
            kjson::Object more;
            more["source"] = kjson::jstr(QStringLiteral("n%1").arg(i - 7));
            more["target"] = kjson::jstr(id);
            more["kind"] = i % 3 == 0 ? "fallback" : i % 3 == 1 ? "flow" : "pin";
            links.push_back(std::move(more));
        }
    }
    kjson::Object out;
    out["nodes"] = std::move(nodes);
    out["links"] = std::move(links);
    out["offline"] = kjson::Array{"n2", "n9"};
    return out;
}

// Builds the live page that goes with mapAnswer(): the node ids used here (n0 to n55) must exist
// there, so lowering kNodes far enough would leave events and thinking marks without a node.
kjson::Object liveAnswer()
{
    kjson::Array events;
    for (int i = 0; i < 40; ++i) {
        kjson::Object event;
        event["k"] = kjson::jstr(QStringLiteral("ev-%1").arg(i));
        // Newest first, five seconds apart: the last of the 40 lies 195 seconds before kNow.
        event["t"] = kNow - 5.0 * i;
        event["n"] = 1 + i % 4;
        event["kind"] = "chat";
        // The two ends are seven apart, so the path runs along a link that mapAnswer() made. The
        // highest id is n46, for i = 39.
        event["path"] = kjson::Array{kjson::jstr(QStringLiteral("n%1").arg(i)),
                                     kjson::jstr(QStringLiteral("n%1").arg(i + 7))};
        events.push_back(std::move(event));
    }
    kjson::Array thinking;
    for (int i = 0; i < 6; ++i)
        thinking.push_back(kjson::jstr(QStringLiteral("n%1").arg(i * 11)));
    kjson::Array accounts;
    for (const char *name : {"contact", "tamsel", "orlun", "quillmind", "codex"}) {
        kjson::Object account;
        account["engine_id"] = name;
        account["label"] = kjson::jstr(QStringLiteral("Claude %1 Velmar").arg(QLatin1String(name)));
        account["exhausted"] = QLatin1String(name) == u"contact";
        accounts.push_back(std::move(account));
    }
    kjson::Array running;
    for (int i = 0; i < 6; ++i) {
        kjson::Object agent;
        agent["name"] = kjson::jstr(QStringLiteral("delegate_%1").arg(i));
        agent["model"] = "tamsel-large";
        agent["started"] = kNow - 70.0 * i;
        running.push_back(std::move(agent));
    }
    kjson::Array hist;
    kjson::Array big;
    for (int i = 0; i < 30; ++i) {
        hist.push_back(10 + i % 7);
        big.push_back(i % 4 == 0 ? 1 : 0);
    }
    kjson::Object state;
    state["thinking"] = std::move(thinking);
    // The account in use is named by its engine_id and is one of the accounts that are not
    // exhausted.
    state["cascade"] = kjson::Object{{"in_use", "tamsel"}, {"accounts", std::move(accounts)}};
    state["resolver"] = kjson::Object{
        {"working", kjson::Array{"a", "b"}}, {"workers", 4}, {"queue", 3}, {"today", 17}};
    state["ops"] = kjson::Object{{"running", std::move(running)}, {"today", 9}};
    state["velia"] = kjson::Object{{"vibe_runs", 2}};
    kjson::Object out;
    out["events"] = std::move(events);
    out["total"] = 40;
    out["state"] = std::move(state);
    out["counts"] = kjson::Object{{"velia", 5}, {"ocr", 2}};
    out["hist"] = std::move(hist);
    out["hist_big"] = std::move(big);
    return out;
}

/// The view with the whole scene in place; the frame clock stands still, so every frame is the
/// same work.
AiOpsMapView &view()
{
    // Built on the first call, by whichever benchmark runs first, and then shared. It is never
    // deleted, so what one benchmark changes in its state is there for the next.
    static AiOpsMapView *made = [] {
        VaduHost host;
        host.close = [] {};
        host.onLang = [](const QString &) {};
        auto *out = new AiOpsMapView(nullptr, QStringLiteral("en"), host);
        out->resize(kFrame.toSize());
        AiOpsMapViewState *s = out->state();
        s->wallNow = [] { return kNow; };
        (void)s->_build(mapAnswer());
        // Set straight into the state from a parsed answer, with no request made. It follows the
        // build, so the nodes its events name are already in the map.
        s->liveData = aiopsmap::OpsLivePage::fromJson(liveAnswer());
        // The constant seed gives the same pulses and sparks in every run. The order of the draws
        // below is part of the scene: one draw more or less shifts all that follow.
        AiRng rng(7);
        for (int i = 0; i < kPulses; ++i) {
            AiOpsPulse pulse;
            for (int k = 0; k < 3; ++k)
                pulse.path.push_back(s->nodes[std::size_t(rng() * double(s->nodes.size()))]);
            pulse.color = aiopsmap::kindColor(QStringLiteral("resolved"));
            pulse.size = 15 + 10 * rng();
            pulse.progress = rng();
            // Twelve points scattered over the whole frame, not along the pulse's path, so the
            // trails cover far more of the picture than short ones would.
            for (int k = 0; k < 12; ++k)
                pulse.trail.append(QPointF(rng() * kFrame.width(), rng() * kFrame.height()));
            s->pulses.push_back(std::move(pulse));
        }
        for (int i = 0; i < kBursts; ++i) {
            AiOpsBurst burst;
            // Picks nodes 0, 13, up to 78, which needs the node list filled by the build above.
            burst.node = s->nodes[std::size_t(i * 13)];
            burst.color = aiopsmap::kindColor(QStringLiteral("release"));
            burst.label = QStringLiteral("🚀 News published #%1").arg(i);
            // Births run from 0 back to -1.5, so the seven bursts are drawn at different ages.
            burst.born = -0.25 * i;
            for (int k = 0; k < kSparks; ++k) {
                // A random direction and a length from 40 to 150, turned into x and y below. With
                // a = 0 and v = 100 the spark is (100, 0).
                const double a = 2 * M_PI * rng();
                const double v = 40 + 110 * rng();
                burst.sparks.emplace_back(v * std::cos(a), v * std::sin(a));
            }
            s->bursts.push_back(std::move(burst));
        }
        s->recentEvents.assign(6, aiopsmap::OpsEvent::fromJson(kjson::Object{
                                      {"kind", "resolved"}, {"lbl", "#1042"}, {"t", kNow}}));
        s->selected = s->nodes[20];
        s->focusIndex = 2; // the layer card, without the flight into the layer
        s->caption = QStringLiteral("✅ Report answered #1042");
        // The fields above were written directly, which tells nobody. One signal after the last of
        // them makes the view take the finished scene.
        Q_EMIT s->changed();
        return out;
    }();
    return *made;
}

// Sends no change signal inside the loop, so the overlays can be copied from their layer. The
// difference to BM_FrameRelayingOverlays is the cost of laying them out and drawing them.
void BM_Frame(benchmark::State &state)
{
    AiOpsMapView &v = view();
    // One canvas for all iterations, so its buffers can be reused from frame to frame.
    AiCanvas canvas;
    for (auto _ : state) {
        canvas.begin(kFrame, 1, 0);
        v.paintFrame(canvas, kFrame);
        canvas.end();
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_FrameRelayingOverlays(benchmark::State &state)
{
    AiOpsMapView &v = view();
    AiCanvas canvas;
    for (auto _ : state) {
        // Nothing in the state has changed. The signal alone makes the overlays be laid out and
        // drawn anew, and it must come before the paint, inside the timed part.
        Q_EMIT v.state()->changed();
        canvas.begin(kFrame, 1, 0);
        v.paintFrame(canvas, kFrame);
        canvas.end();
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_FrameRelayingOverlays)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    // Comes before any benchmark builds the scene, so building and painting both run pinned.
    kPinToOneCore();
    return kWidgetBenchMain(argc, argv);
}
