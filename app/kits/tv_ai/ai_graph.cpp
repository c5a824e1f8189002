// The knowledge graph's state: loading (brains, graph, first feed page), the 20 s feed, the
// first placement of the nodes, the layout worker and its replies, the camera fit and the
// picture of the whole graph.
#include "kits/tv_ai/ai_graph.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/json_shape.h"
#include "core/timers.h"
#include "kits/tv_ai/ai_graph_layout.h"
#include "kits/tv_ai/tv_ai.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>
#include <numbers>

// Graph answers become flat arrays tied together by node index: node i has its coordinates at
// `_pos[2i]` and `_pos[2i + 1]`, and the links are stored as pairs of such indices. `bootTask`
// fetches the answers, `aiPlaceGraph` builds the arrays, `_takePlaced` swaps them all into the
// state together and `_startSim` hands them to the layout. Its position lists replace `_pos` until
// `simDone` fits the camera and asks for the picture. `pollTask` runs beside this and touches only
// the feed, the status and today's figures. After each wait the coroutines check that the state
// still exists before they use it.
Q_LOGGING_CATEGORY(lcAiGraph, "brisel.ai_tv")

namespace ai_graph_data {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kPlaceSeed = 42;
constexpr double kHubBonus = 4;
constexpr double kMaxRadius = 22;
constexpr double kFitSample = 3000;
constexpr int kFitTrimFrom = 200;
constexpr double kFitTrim = 0.004;
constexpr double kMinSpan = 40;
constexpr double kPictureMargin = 30;

const AiTexts &texts()
{
    static const AiTexts table = aiTextsFromFile(QStringLiteral(":/kits/tv/ai/graph_texts.json"));
    return table;
}

// The node sprite: a solid white disc with a soft rim.
double discFalloff(double s)
{
    // `s` is the distance from the centre as a share of the radius: full up to 0.86, then falling
    // in a straight line to 0 at the edge. At 0.93 it gives 0.07 / 0.14 = 0.5.
    if (s < 0.86)
        return 1;
    return aiClamp((1 - s) / 0.14, 0, 1);
}

// One graph picture's inputs, copied for the worker.
struct PictureInput {
    QList<float> pos;
    std::vector<std::int32_t> links;
    std::vector<double> radius;
    std::vector<QRgb> color;
    QImage sprite;
    QRectF rect;
};

QImage drawPicture(const PictureInput &in)
{
    const double w = in.rect.width();
    const double h = in.rect.height();
    // Picture pixels per world unit, chosen so that the longer side comes to 2048. A 4000 × 2000
    // rectangle gives 0.512 and a picture of 2048 × 1024. The margin `cacheTask` adds keeps both
    // sides above zero.
    const double m = VuridudGraphViewState::kPictureSide / std::max(w, h);
    const QSizeF size(std::ceil(w * m), std::ceil(h * m));
    AiCanvas canvas;
    // On the graph's own ground, which is what the frame shows around it: the picture is then
    // opaque, and a flying frame lays its pixels down without composing them.
    canvas.begin(size, 1, graph_style::kGround);
    const double left = in.rect.left();
    const double top = in.rect.top();
    std::vector<AiCanvas::Line> lines;
    lines.reserve(in.links.size() / 2);
    // The link colour keeps its RGB and gets a new alpha byte: 0.22 × 255 rounds to 56.
    const QRgb linkColor = (graph_style::kLink & 0xFFFFFF) | (QRgb(std::lround(0.22 * 255)) << 24);
    for (std::size_t i = 0; i + 1 < in.links.size(); i += 2) {
        // A link holds node indices, while `pos` holds two floats per node, hence the doubling:
        // node 5 starts at element 10.
        const auto a = qsizetype(in.links[i]) * 2;
        const auto b = qsizetype(in.links[i + 1]) * 2;
        lines.push_back({QPointF((in.pos[a] - left) * m, (in.pos[a + 1] - top) * m),
                         QPointF((in.pos[b] - left) * m, (in.pos[b + 1] - top) * m), 1.2,
                         linkColor});
    }
    canvas.drawLines(lines, true);
    std::vector<AiCanvas::Sprite> sprites;
    sprites.reserve(in.radius.size());
    const double spriteSide = in.sprite.width();
    for (std::size_t i = 0; i < in.radius.size(); ++i) {
        // A dot is at least 3.2 picture pixels across, however small the scale. With m = 0.1 a
        // radius of 4 is raised to 16, and 2 × 16 × 0.1 = 3.2.
        const double diameter = 2 * std::max(in.radius[i], 1.6 / m) * m;
        const auto p = qsizetype(i) * 2;
        // `radius` and `color` are read by node index, so a node without a finite position is
        // skipped here and not removed from the arrays, which would shift the others.
        if (!std::isfinite(in.pos[p]) || !std::isfinite(in.pos[p + 1]))
            continue;
        sprites.push_back({QPointF((in.pos[p] - left) * m, (in.pos[p + 1] - top) * m),
                           diameter / spriteSide, 0, QRect(), in.color[i]});
    }
    canvas.drawSprites(in.sprite, sprites, AiCanvas::Blend::sourceOver);
    canvas.end();
    return canvas.image();
}

} // namespace ai_graph_data

// ---- Life cycle

VuridudGraphViewState::VuridudGraphViewState(AiScreenSource *source, QString lang, VaduHost host,
                                             AiViewSurface *surface)
    : AiViewState(std::move(lang), &ai_graph_data::texts(), surface, lcAiGraph()), m_source(source),
      m_host(std::move(host))
{
    _sprite = aiSprite(kSpriteSize, ai_graph_data::discFalloff);
    wallSeconds = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000; };
}

VuridudGraphViewState::~VuridudGraphViewState()
{
    // In this order: the timers, the layout worker (cancelled, never waited for; its later
    // replies find the state closed), the clock's listener, the clock, the label cache, the
    // repaint counter, the picture.
    m_closed = true;
    cancelTimer(_feedTimer);
    cancelTimer(_rebootTimer);
    delete m_clockText; // with its minute timer
    m_clockText = nullptr;
    stopSim();
    closeShared();
    _repaint = 0;
    _cache = QImage();
}

void VuridudGraphViewState::start()
{
    (void)clock();
    _boot();
}

void VuridudGraphViewState::_dirty()
{
    ++_repaint;
    Q_EMIT repaint();
}

void VuridudGraphViewState::rebuild()
{
    Q_EMIT changed();
    _dirty();
}

// The first vault with this key wins; -1 when none has it, which `_vaultColor` takes as an unknown
// brain.
int VuridudGraphViewState::_vaultIndex(const QString &key) const
{
    for (qsizetype i = 0; i < _vaults.size(); ++i) {
        if (_vaults.at(i).key == key)
            return int(i);
    }
    return -1;
}

QRgb VuridudGraphViewState::_vaultColor(int vault) const
{
    if (vault < 0 || vault >= _vaults.size())
        return graph_style::kUnknownVault;
    return aiHex(_vaults.at(vault).texts.value(QStringLiteral("color"), QStringLiteral("null")))
        .rgba();
}

QRgb VuridudGraphViewState::_nodeColor(int vault) const
{
    const QRgb c = _vaultColor(vault);
    const QRgb g = graph_style::kGround;
    // Moves each channel 12 % of the way to the ground colour: 200 over a ground of 0 becomes 176.
    // The result is fully opaque.
    const auto mix = [](int a, int b) { return int(std::lround(a + (b - a) * 0.12)); };
    return qRgba(mix(qRed(c), qRed(g)), mix(qGreen(c), qGreen(g)), mix(qBlue(c), qBlue(g)), 255);
}

// ---- Loading

void VuridudGraphViewState::_boot()
{
    kDetach(bootTask(), QStringLiteral("loading the knowledge graph"));
}

void VuridudGraphViewState::_pollFeed(bool first)
{
    kDetach(pollTask(first), QStringLiteral("polling the knowledge graph"));
}

// Shared end of every failed load. What follows depends on whether a graph was ever taken in: with
// one on the wall the error text stays unset, without one it is shown and the load is retried
// soon.
void VuridudGraphViewState::failBoot(const QString &failure)
{
    writeLog(QStringLiteral("[ai-tv] graph boot: ") + failure);
    if (_loaded) {
        // A failed reload keeps the graph shown and tries again in six hours.
        rearmTimer(_rebootTimer, kRebootPeriod, true, [this] { _boot(); });
        return;
    }
    _error = _tr(QStringLiteral("load_error"));
    rebuild();
    // `_loaded` is looked at again when the delay is over, because another boot may have succeeded
    // in the meantime.
    KTimers::singleShot(kRetryDelay, this, [this] {
        if (!_loaded && !m_closed)
            _boot();
    });
}

QCoro::Task<void> VuridudGraphViewState::bootTask()
{
    if (!m_surface || !m_source)
        co_return;
    // Taken before the first request and tested after each wait, so an answer that belongs to an
    // earlier load of the surface is dropped. `self` covers the other case, the state having been
    // deleted while the coroutine was suspended.
    const KLoadTicket ticket = m_surface->loadTicket();
    const QPointer<VuridudGraphViewState> self(this);
    QCoro::Task<kjson::Object> bootstrapCall =
        m_source->get(QStringLiteral("graph"), QStringLiteral("bootstrap"), _lang());
    KOutcome<kjson::Object> bootstrap = co_await kAttempt(std::move(bootstrapCall));
    if (!ticket || !self)
        co_return;
    if (!bootstrap) {
        failBoot(aiFailureText(bootstrap.failure()));
        co_return;
    }
    QCoro::Task<kjson::Object> graphCall =
        m_source->get(QStringLiteral("graph"), QStringLiteral("graph"), _lang());
    KOutcome<kjson::Object> graph = co_await kAttempt(std::move(graphCall));
    if (!ticket || !self)
        co_return;
    if (!graph) {
        failBoot(aiFailureText(graph.failure()));
        co_return;
    }
    std::optional<ai_graph_data::GraphBootPage> brains;
    // The brains are read before the graph is placed, and neither is stored until both are good. A
    // malformed answer therefore leaves the old graph and its brains together on a reload.
    try {
        brains = ai_graph_data::GraphBootPage::fromJson(bootstrap.value());
    } catch (const KShapeError &) {
        failBoot(QStringLiteral("the vaults are not a list of objects"));
        co_return;
    }
    // Checked and placed in a worker: an answer may hold a million notes.
    QFuture<std::shared_ptr<AiGraphPlaced>> placing =
        QtConcurrent::run(aiGraphPool(), [answer = std::move(graph.value())] {
            // The result travels through the future as a shared pointer, so handing it back to the
            // UI thread copies a pointer and not the arrays. A null pointer means that the answer
            // did not read.
            std::optional<AiGraphPlaced> read = aiPlaceGraph(answer);
            return read ? std::make_shared<AiGraphPlaced>(std::move(*read))
                        : std::shared_ptr<AiGraphPlaced>();
        });
    const std::shared_ptr<AiGraphPlaced> placed = co_await placing;
    if (!ticket || !self)
        co_return;
    if (!placed) {
        failBoot(QStringLiteral("a node or link entry is malformed"));
        co_return;
    }
    _takePlaced(std::move(*placed));
    _vaults = std::move(brains->vaults);
    _today = std::move(brains->today);
    // `_takePlaced` has already announced a change, but before `_vaults` and `_today` were
    // replaced; this second one brings the new brains' names and colours to the overlays.
    rebuild();
    // Awaited, so that the first page has filled the feed before periodic polling is armed. A poll
    // that fails does not stop the boot: the timers are still set and a later poll can bring the
    // status back.
    co_await pollTask(true);
    if (!ticket || !self)
        co_return;
    rearmTimer(_feedTimer, kFeedPeriod, false, [this] { _pollFeed(false); });
    rearmTimer(_rebootTimer, kRebootPeriod, true, [this] { _boot(); });
    clock().start();
}

// `_seen` answers the lookups and `_seenOrder` remembers the order of arrival for trimming. Both
// must hold the same keys, each once: a duplicate in the queue would later remove a key from the
// set too early.
void VuridudGraphViewState::markSeen(const QString &key)
{
    if (_seen.contains(key))
        return;
    _seen.insert(key);
    _seenOrder.push_back(key);
}

QCoro::Task<void> VuridudGraphViewState::pollTask(bool first)
{
    if (!m_surface || !m_source)
        co_return;
    const KLoadTicket ticket = m_surface->pollTicket();
    const QPointer<VuridudGraphViewState> self(this);
    // Numbered when the request begins, not when it is answered, so `seq` tells which of two
    // overlapping polls was asked later.
    const KLoadTicket poll = m_steps.side(QStringLiteral("poll"));
    std::optional<kjson::Object> extra;
    // Until an answer has given a usable server time there is no lower bound, and the request goes
    // out without `since`.
    if (!_since.isEmpty()) {
        extra.emplace();
        (*extra)["since"] = kjson::jstr(_since);
    }
    QCoro::Task<kjson::Object> request =
        m_source->get(QStringLiteral("graph"), QStringLiteral("feed"), _lang(), extra);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!ticket || !self)
        co_return;
    // An answer older than one already applied does not step the status back.
    const bool newest = poll.seq() > m_appliedPoll;
    if (!answer) {
        // A failure does not move `m_appliedPoll`, so an earlier poll that is answered after this
        // one can still set the status.
        if (newest) {
            _live = false;
            rebuild();
        }
        co_return;
    }
    const ai_graph_data::GraphFeedPage page =
        ai_graph_data::GraphFeedPage::fromJson(answer.value());
    if (newest) {
        // The server's clock is used, not the wall's. Its "date time" form needs a T in place of
        // the blank to be read as an ISO date; a text that does not parse leaves `_since` as it
        // was.
        QString text = page.now;
        const qsizetype blank = text.indexOf(u' ');
        if (blank >= 0)
            text[blank] = u'T';
        const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
        // Asks again for the last two minutes, so that an event stored a little late is not
        // missed: a `now` of 12:00:00 gives 11:58:00. The repeats this brings are filtered out by
        // `_seen`.
        if (!text.isEmpty() && at.isValid())
            _since = at.addSecs(-120).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    const std::optional<QList<ai_graph_data::GraphEvent>> &events = page.events;
    // An answer without an event list counts as a failed poll for the status, although its time
    // has already been taken over.
    if (!events) {
        if (newest) {
            _live = false;
            rebuild();
        }
        co_return;
    }
    // Points into `page.events`. This holds because `page` lives to the end of the coroutine and
    // nothing below suspends or changes the list.
    std::vector<const ai_graph_data::GraphEvent *> fresh;
    for (const ai_graph_data::GraphEvent &event : *events) {
        const QString key = event.key();
        if (_seen.contains(key))
            continue;
        markSeen(key);
        fresh.push_back(&event);
    }
    // With 300 events the limit stays at 5,000; with 4,000 it becomes 8,000. Twice the answer's
    // size is enough that the keys just added, which sit at the back, survive the trimming below.
    m_seenLimit = std::max<int>(kMinSeen, int(events->size()) * 2);
    while (int(_seenOrder.size()) > m_seenLimit) {
        _seen.remove(_seenOrder.front());
        _seenOrder.pop_front();
    }
    // The first page fills the visible rows at once, in the answer's order, and queues nothing.
    // Its keys were marked as seen above, so later polls do not play these events again.
    if (first) {
        _feed.clear();
        for (qsizetype i = 0; i < std::min<qsizetype>(kFeedRows, events->size()); ++i)
            _feed.push_back(events->at(i));
    } else {
        // Queued from the answer's last entry to its first: new events A, B, C enter as C, B, A.
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
            _queue.push_back(**it);
        // Beyond 200 waiting events the ones queued longest are given up, which bounds the
        // backlog.
        while (int(_queue.size()) > kMaxQueue)
            _queue.pop_front();
    }
    if (newest) {
        m_appliedPoll = poll.seq();
        if (page.today)
            _today = *page.today;
        _live = true;
    }
    rebuild();
}

// ---- Graph data

std::optional<AiGraphPlaced> aiPlaceGraph(const kjson::Object &graph)
{
    std::optional<ai_graph_data::GraphData> data;
    try {
        data = ai_graph_data::GraphData::fromJson(graph);
    } catch (const KShapeError &) {
        return std::nullopt;
    }
    std::vector<AiGraphNode> nodes;
    QHash<QString, int> index;
    nodes.reserve(data->notes.size());
    for (const ai_graph_data::GraphNote &note : data->notes) {
        AiGraphNode node;
        node.id = note.id;
        node.vault = note.vault;
        node.title = note.title;
        node.weight = note.weight;
        node.time = note.time;
        node.level = note.level;
        // The radius grows with the square root of the weight. Weight 100 gives 7 + 2.1 = 9.1, or
        // 13.1 for a root hub; weight 900 would give 23.1 and is cut to 22. A negative weight
        // counts as 0.
        node.radius = std::min(std::sqrt(std::max(0, node.weight)) * 0.7 + 2.1 +
                                   (node.level == 2 ? ai_graph_data::kHubBonus : 0),
                               ai_graph_data::kMaxRadius);
        // When two notes share an id both stay as nodes, and the index leads to the later one.
        index.insert(node.id, int(nodes.size()));
        nodes.push_back(std::move(node));
    }
    const int n = int(nodes.size());
    std::vector<std::int32_t> links;
    std::vector<double> factors;
    for (const auto &[a, b] : data->links) {
        // Links to itself or to a note outside the list are dropped here. The code below, the
        // layout's input and the picture index the nodes with these numbers without checking
        // again.
        if (a == b || a < 0 || b < 0 || a >= n || b >= n)
            continue;
        links.push_back(a);
        links.push_back(b);
        // One factor per link, while `links` grows by two entries, so link k has its ends at 2k
        // and 2k + 1. A link touching any hub gets 1.35.
        factors.push_back(nodes[std::size_t(a)].level > 0 || nodes[std::size_t(b)].level > 0 ? 1.35
                                                                                             : 1);
    }
    std::vector<std::vector<int>> adj(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i + 1 < links.size(); i += 2) {
        // Each link is entered at both ends, so a node's neighbours can be found whichever way the
        // link was sent.
        adj[std::size_t(links[i])].push_back(links[i + 1]);
        adj[std::size_t(links[i + 1])].push_back(links[i]);
    }
    // First placement: hubs on a ring, a direction per vault, and the notes around what is
    // already placed.
    AiRng rng{std::uint64_t(ai_graph_data::kPlaceSeed)};
    // Numbers the vaults by first appearance, whatever their own values: vaults 7, 3, 7 get 7 → 0
    // and 3 → 1. Dividing by the count then spreads their directions evenly round the circle.
    std::unordered_map<int, int> rank;
    for (const AiGraphNode &node : nodes)
        rank.try_emplace(node.vault, int(rank.size()));
    const double vaultCount = std::max<double>(1, double(rank.size()));
    // Growing with the square root of the count keeps the density about even as the graph grows:
    // 100 notes give 100, 10,000 give 730.
    const double ring = 7 * std::sqrt(double(n)) + 30;
    std::vector<double> pos(static_cast<std::size_t>(n) * 2, 0);
    std::vector<bool> placed(static_cast<std::size_t>(n), false);
    // The first pass places the hubs and whatever is linked to something placed earlier in the
    // list. A note that comes before its hub is left for the second pass, which finds the hub
    // there. The second pass also places notes with no placed neighbour, so afterwards every node
    // has a position.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < std::size_t(n); ++i) {
            if (placed[i])
                continue;
            int near = -1;
            for (int j : adj[i]) {
                if (placed[std::size_t(j)]) {
                    near = j;
                    break;
                }
            }
            if (near >= 0) {
                const double a = ai_graph_data::kTwoPi * rng();
                // Keeps a note at least 8 units from the neighbour it starts beside, so the two do
                // not begin on one point. A draw of 0.5 puts it 19 away.
                const double d = 22 * rng() + 8;
                pos[2 * i] = pos[2 * std::size_t(near)] + d * std::cos(a);
                pos[2 * i + 1] = pos[2 * std::size_t(near) + 1] + d * std::sin(a);
                placed[i] = true;
            } else if (pass == 1 || nodes[i].level > 0) {
                const double phi = ai_graph_data::kTwoPi * rank[nodes[i].vault] / vaultCount;
                // A root hub sits exactly on its vault's point, 0.55 of the ring from the origin.
                // Others scatter around that point, and the square root of the draw spreads them
                // evenly over the disc instead of crowding its middle. With 100 notes and a draw
                // of 0.25 the offset is 0.3 × 100 × 0.5 = 15.
                const double spread = nodes[i].level == 2 ? 0 : 0.3 * ring * std::sqrt(rng());
                const double psi = ai_graph_data::kTwoPi * rng();
                pos[2 * i] = 0.55 * ring * std::cos(phi) + spread * std::cos(psi);
                pos[2 * i + 1] = 0.55 * ring * std::sin(phi) + spread * std::sin(psi);
                placed[i] = true;
            }
        }
    }
    AiGraphPlaced out;
    out.sentNotes = data->sentNotes;
    // Below the caps this is the number of links kept after the filter above, so dropped ones are
    // not counted. Past the caps it is the number the answer held.
    out.sentLinks = data->capped() ? data->sentLinks : qsizetype(links.size() / 2);
    out.nodes = std::move(nodes);
    out.index = std::move(index);
    out.links = std::move(links);
    out.factors = std::move(factors);
    out.adj = std::move(adj);
    out.pos = std::move(pos);
    return out;
}

// Reads and places on the calling thread, unlike `bootTask`, which has the same function run in a
// worker.
bool VuridudGraphViewState::_setData(const kjson::Object &graph)
{
    std::optional<AiGraphPlaced> placed = aiPlaceGraph(graph);
    if (!placed)
        return false;
    _takePlaced(std::move(*placed));
    return true;
}

void VuridudGraphViewState::_takePlaced(AiGraphPlaced placed)
{
    // Read before the nodes are moved out, since a moved-from vector no longer tells the size.
    const int n = int(placed.nodes.size());
    _nodes = std::move(placed.nodes);
    _noteIndex = std::move(placed.index);
    _links = std::move(placed.links);
    _sentNotes = placed.sentNotes;
    _sentLinks = placed.sentLinks;
    _adj = std::move(placed.adj);
    const std::vector<double> &pos = placed.pos;
    // The drawn positions are floats, the type the layout reports. The doubles in `placed.pos` are
    // kept for `_startSim`, which starts from the full precision.
    _pos = QList<float>(qsizetype(pos.size()));
    for (std::size_t i = 0; i < pos.size(); ++i)
        _pos[qsizetype(i)] = float(pos[i]);
    // The marks and the highlight refer to node indices, which mean other notes after a reload, so
    // both start over.
    _mark.assign(std::size_t(n), 0);
    _hl = -1;
    _loaded = true;
    _settling = true;
    _autoFit = true;
    _error.clear();
    // Set directly, without a flight, and at 0.55 of the zoom that would fill the view. An empty
    // graph has no fit and leaves the camera alone.
    if (const std::optional<AiGraphCam> fit = _fitCam({}, 0.55))
        _cam = *fit;
    rebuild();
    // Must come after the nodes and links are in place: the layout's masses and link ends are read
    // from `_nodes` and `_links`, not from the arguments.
    _startSim(pos, placed.factors);
}

// ---- The layout worker

void VuridudGraphViewState::stopSim()
{
    // The worker sees the cancel at its next tick; nothing waits for it here.
    m_simFuture.cancel();
    // Deleting the watcher also ends its connections, so results of the old layout that are still
    // on their way no longer reach `simResult`.
    delete m_simWatcher;
    m_simWatcher = nullptr;
}

void VuridudGraphViewState::_startSim(const std::vector<double> &pos,
                                      const std::vector<double> &factors)
{
    stopSim();
    // The handlers below capture this ticket. Once a later layout takes its own, `newest()` turns
    // false for this one and its replies are ignored.
    const KLoadTicket layout = m_steps.side(QStringLiteral("layout"));
    AiGraphSimInit init;
    init.count = int(_nodes.size());
    init.maxTicks = kMaxTicks;
    init.pos = pos;
    init.mass.reserve(_nodes.size());
    // A root hub weighs 4, another hub 2 and a plain note 1.
    for (const AiGraphNode &node : _nodes)
        init.mass.push_back(node.level == 2 ? 4 : node.level < 1 ? 1 : 2);
    init.dist = factors;
    init.src.reserve(_links.size() / 2);
    init.dst.reserve(_links.size() / 2);
    for (std::size_t i = 0; i + 1 < _links.size(); i += 2) {
        init.src.push_back(_links[i]);
        init.dst.push_back(_links[i + 1]);
    }
    m_simWatcher = new QFutureWatcher<QList<float>>(this);
    connect(m_simWatcher, &QFutureWatcherBase::resultReadyAt, this,
            [this, layout](int i) { simResult(layout, i); });
    connect(m_simWatcher, &QFutureWatcherBase::finished, this, [this, layout] { simDone(layout); });
    m_simFuture = aiGraphLayout(std::move(init));
    // Last, after both connections and after `m_simFuture` is set: the watcher can report at once
    // what the future already holds, and the handlers read their results from `m_simFuture`.
    m_simWatcher->setFuture(m_simFuture);
}

void VuridudGraphViewState::simResult(const KLoadTicket &layout, int index)
{
    if (m_closed || !layout.newest() || m_simFuture.isCanceled())
        return;
    // Shared, not copied: the list the worker made becomes the positions.
    QList<float> positions = m_simFuture.resultAt(index);
    // A list of another length would break the rule of two floats per node, so the old positions
    // stay.
    if (positions.size() == _pos.size())
        _pos = std::move(positions);
    _dirty();
}

// `finished` also arrives for a layout that was cancelled or gave no positions. Those leave the
// state untouched; only a layout with a result counts as settled.
void VuridudGraphViewState::simDone(const KLoadTicket &layout)
{
    if (m_closed || !layout.newest() || m_simFuture.isCanceled() || m_simFuture.resultCount() == 0)
        return;
    _settling = false;
    _autoFit = false;
    // The layout's progress value is its step count. It has to be read before the future is
    // cleared below.
    _settledSteps = m_simFuture.progressValue();
    // The finished layout's messages are no longer needed (the positions keep their own).
    m_simWatcher->deleteLater();
    m_simWatcher = nullptr;
    m_simFuture = {};
    writeLog(QStringLiteral("[ai-tv] graph assentou em %1 passos").arg(_settledSteps));
    _buildCache();
    // Now at full scale, flown to in 0.9 s from wherever the camera stands.
    if (const std::optional<AiGraphCam> fit = _fitCam())
        _animCam(*fit, 900);
    _shotT0 = _t();
    rebuild();
}

// ---- Camera

std::optional<AiGraphCam>
VuridudGraphViewState::_fitCam(const std::optional<std::vector<int>> &only, double scale,
                               int vault) const
{
    const int n = int(_nodes.size());
    if (n == 0)
        return std::nullopt;
    std::vector<double> xs;
    std::vector<double> ys;
    const auto take = [&](int i) {
        // Guards against indices outside the graph and against a position list that is shorter
        // than the node list.
        if (i < 0 || i >= n || 2 * qsizetype(i) + 1 >= _pos.size())
            return;
        const double x = _pos[2 * qsizetype(i)];
        const double y = _pos[2 * qsizetype(i) + 1];
        // A position that is not a number would spread to the whole fit.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        xs.push_back(x);
        ys.push_back(y);
    };
    if (only) {
        for (int i : *only)
            take(i);
    } else {
        // Looks at roughly 3,000 nodes or a few more instead of all: 10,000 nodes give a stride of
        // 3, while up to 5,999 each one is taken. The stride runs over the whole list, so a single
        // brain in a large graph is sampled as well.
        const int every =
            n / int(ai_graph_data::kFitSample) > 1 ? n / int(ai_graph_data::kFitSample) : 1;
        for (int i = 0; i < n; i += every) {
            if (vault >= 0 && _nodes[std::size_t(i)].vault != vault)
                continue;
            take(i);
        }
    }
    if (xs.empty())
        return std::nullopt;
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const auto count = qsizetype(xs.size());
    // Leaves out the outermost 0.4 % at each end of each axis, so a few stray notes do not shrink
    // everything else. 3,000 samples lose 12 per end; 200 or fewer lose none.
    const qsizetype trim = count <= ai_graph_data::kFitTrimFrom
                               ? 0
                               : qsizetype(std::floor(count * ai_graph_data::kFitTrim));
    const auto lo = std::size_t(trim);
    const auto hi = std::size_t(count - 1 - trim);
    // Keeps 100 pixels of width and 220 of height free: 1920 × 1080 leaves 1820 × 860. The floor
    // of 80 keeps the zoom positive in a tiny view.
    const double w = std::max(_view.width() - 100, 80.0);
    const double h = std::max(_view.height() - 220, 80.0);
    const double spanX = std::max(xs[hi] - xs[lo], ai_graph_data::kMinSpan);
    const double spanY = std::max(ys[hi] - ys[lo], ai_graph_data::kMinSpan);
    // The tighter axis decides. Spans of 3640 × 860 in that view give min(0.5, 1) = 0.5. For a
    // single note the minimum span of 40 avoids a division by zero, and the upper limit then holds
    // the zoom at 3.
    const double zoom = aiClamp(std::min(w / spanX, h / spanY) * scale, 0.02, 3);
    return AiGraphCam{(xs[lo] + xs[hi]) / 2, (ys[lo] + ys[hi]) / 2, zoom};
}

// Starts from the present camera, so a new target set in mid-flight continues from there without a
// jump. `_moving` is true from here until `_camTo` is cleared.
void VuridudGraphViewState::_animCam(const AiGraphCam &target, int ms)
{
    _camFrom = _cam;
    _camTo = target;
    _camT0 = _t();
    _camDur = ms / 1000.0;
    _dirty();
}

// ---- The picture of the whole graph

void VuridudGraphViewState::_buildCache()
{
    kDetach(cacheTask(), QStringLiteral("drawing the knowledge graph's picture"));
}

QCoro::Task<void> VuridudGraphViewState::cacheTask()
{
    // One drawing at a time: a request made while another is being drawn is dropped, not queued.
    if (_cacheBusy || _nodes.empty() || _sprite.isNull())
        co_return;
    ai_graph_data::PictureInput input;
    input.pos = _pos;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    for (qsizetype i = 0; i + 1 < _pos.size(); i += 2) {
        const double x = _pos[i];
        const double y = _pos[i + 1];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        // The first finite position sets all four bounds. Starting from 0 would pull the origin
        // into the rectangle even when no note is near it.
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (!any || _pos.size() < qsizetype(_nodes.size()) * 2)
        co_return;
    // Set only after the last early return, so no path leaves it on without a drawing under way.
    _cacheBusy = true;
    input.rect =
        QRectF(QPointF(minX - ai_graph_data::kPictureMargin, minY - ai_graph_data::kPictureMargin),
               QPointF(maxX + ai_graph_data::kPictureMargin, maxY + ai_graph_data::kPictureMargin));
    input.links = _links;
    input.radius.reserve(_nodes.size());
    input.color.reserve(_nodes.size());
    for (const AiGraphNode &node : _nodes) {
        input.radius.push_back(node.radius);
        input.color.push_back(_nodeColor(node.vault));
    }
    input.sprite = _sprite;
    // Copied because `input` is moved into the worker below, and the rectangle is needed again
    // when the picture arrives.
    const QRectF rect = input.rect;
    const QPointer<VuridudGraphViewState> self(this);
    QFuture<QImage> drawing = QtConcurrent::run(aiGraphPool(), [input = std::move(input)] {
        // A picture that cannot be drawn is none; the next request tries again.
        try {
            // An exception must not leave the worker: it would be thrown again at the wait below
            // and skip the line that clears `_cacheBusy`.
            return ai_graph_data::drawPicture(input);
        } catch (...) {
            return QImage();
        }
    });
    const QImage image = co_await drawing;
    if (!self)
        co_return;
    // Cleared before the result is looked at, so an empty picture does not block later requests.
    _cacheBusy = false;
    if (m_closed || image.isNull())
        co_return;
    _cache = image;
    // Changes together with `_cache`: it is the part of the world the picture covers, without
    // which its pixels cannot be placed.
    _cacheRect = rect;
    _dirty();
}
