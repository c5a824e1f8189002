/*
 * Runs the state behind the operations map: it loads the nodes and links, polls for live events
 * and turns each new event into moving pulses, bursts, flashes and a caption. `start` loads the
 * map, then polls once, and only then starts the periodic timers and the frame clock. Polls put
 * events into `eventQueue` with a due time. `_frame` takes them out when due, hands them to
 * `_startPulse` and advances all the animations. Coroutines and frames share the same members, so
 * each coroutine checks its ticket and a `QPointer` to the state after waiting, before it touches
 * them.
 */
#include "kits/tv_ai/ai_opsmap.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/json_shape.h"
#include "core/timers.h"
#include "kits/tv_ai/ai_opsmap_style.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <numbers>

Q_LOGGING_CATEGORY(lcAiTv, "brisel.ai_tv")

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Peak brightness of a node's flash for each cause. They are applied through a maximum, so they do
// not add up: a node at 1 that gets an arrival flash of 0.55 stays at 1.
constexpr double kBigFlash = 1;
constexpr double kArrivalFlash = 0.55;
constexpr double kStartFlash = 0.6;
constexpr double kLoneFlash = 0.9;
constexpr double kBurstFlash = 1.4;
// Base pulse sizes; the event's count adds at most `kMaxSizeBonus`, so a big pulse reaches 34 and
// a normal one 25.
constexpr double kBigSize = 24;
constexpr double kNormalSize = 15;
constexpr double kMaxSizeBonus = 10;
constexpr double kSparkMinSpeed = 40;
constexpr double kSparkSpeedRange = 110;
constexpr int kSparksLow = 50;
constexpr int kSparksOther = 110;
constexpr int kSpriteSize = 64;

// An event kind's colour and caption emoji.
struct KindLook {
    const char *kind;
    QRgb color;
    const char *emoji;
};
constexpr std::array<KindLook, 17> kKinds{{
    {"chat", 0xFF38BDF8, "💬"},
    {"velia", 0xFF2DD4BF, "🧠"},
    {"ocr", 0xFFA3E635, "📷"},
    {"report_in", 0xFFF472B6, "📝"},
    {"resolver", 0xFF60A5FA, "🛠"},
    {"resolved", 0xFFFBBF24, "✅"},
    {"pellix", 0xFFFB7185, "🗣"},
    {"aviso", 0xFFC084FC, "📣"},
    {"push", 0xFF94A3B8, "🔔"},
    {"learn", 0xFFE879F9, "🌱"},
    {"audit", 0xFFA78BFA, "🔎"},
    {"brain", 0xFFF0ABFC, "🧬"},
    {"release", 0xFFF59E0B, "🚀"},
    {"ops_start", 0xFFFB923C, "⚙"},
    {"ops_done", 0xFFFDBA74, "🏁"},
    {"cron", 0xFF64748B, "⏱"},
    {"tv", 0xFF22D3EE, "📺"},
}};
using ai_opsmap_style::layout::kUnknownColor;

// Exact, case-sensitive search of the table. Null means an unknown kind, for which each caller
// picks its own fallback.
const KindLook *lookOf(const QString &kind)
{
    for (const KindLook &look : kKinds) {
        if (kind == QLatin1String(look.kind))
            return &look;
    }
    return nullptr;
}

// Receives the squared distance from the centre, as `aiSprite` passes it, and takes the root
// because the curve's points are given by plain distance. For 0.25 the distance is 0.5, between
// 0.35 and 0.7, which gives an opacity of about 0.147.
double glowFalloff(double squared)
{
    const double r = std::sqrt(std::max(0.0, squared));
    return aiPiecewise(r, {{0, 1}, {0.12, 0.75}, {0.35, 0.22}, {0.7, 0.05}, {1, 0}});
}

double distance(const AiOpsNode &a, const AiOpsNode &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

namespace aiopsmap {

QRgb kindColor(const QString &kind)
{
    const KindLook *look = lookOf(kind);
    return look ? look->color : kUnknownColor;
}

bool knownKind(const QString &kind)
{
    return lookOf(kind) != nullptr;
}

QString kindEmoji(const QString &kind)
{
    const KindLook *look = lookOf(kind);
    return look ? QString::fromUtf8(look->emoji) : QStringLiteral("✺");
}

// Takes seconds since the epoch and returns the Japan time with seconds included: 0 gives
// "09:00:00". The value is rounded to whole milliseconds first, and the fixed shift of 32,400 s is
// nine hours, independent of the machine's time zone.
QString hhmm(double seconds)
{
    const qint64 ms = std::llround(seconds * 1000);
    const QDateTime japan = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).addSecs(32'400);
    return japan.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace aiopsmap

// ---- Life cycle

AiOpsMapViewState::AiOpsMapViewState(AiScreenSource *source, QString lang, AiViewSurface *surface)
    : AiViewState(std::move(lang), nullptr, surface, lcAiTv()), m_source(source)
{
    // Both sprites are computed pixel by pixel, so they are made once here and kept for the life
    // of the state.
    glowSprite = aiSprite(kSpriteSize, glowFalloff);
    ringSprite = aiSprite(kSpriteSize, aiRingFalloff);
}

AiOpsMapViewState::~AiOpsMapViewState()
{
    // The timers first, then the clock's listener, the clock and the label cache.
    cancelTimer(liveTimer);
    cancelTimer(mapTimer);
    closeShared();
}

void AiOpsMapViewState::start()
{
    (void)clock();
    _load();
}

// Wall-clock seconds since the epoch; `wallNow`, when set, replaces the system clock. Animations
// use `_t()` instead, so the two values must not be compared.
double AiOpsMapViewState::_now() const
{
    if (wallNow)
        return wallNow();
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// ---- Loading and the feed

void AiOpsMapViewState::_load()
{
    kDetach(loadTask(), QStringLiteral("loading the AI operations map"));
}

void AiOpsMapViewState::_pollLive()
{
    kDetach(pollTask(), QStringLiteral("polling the AI operations map"));
}

QCoro::Task<void> AiOpsMapViewState::loadTask()
{
    if (!m_surface || !m_source)
        co_return;
    const KLoadTicket ticket = m_surface->loadTicket();
    // The state can be destroyed while the request is pending. The coroutine then resumes with a
    // dangling `this`, so no member may be read before this pointer has been checked.
    const QPointer<AiOpsMapViewState> self(this);
    QCoro::Task<kjson::Object> request =
        m_source->get(QStringLiteral("opsmap"), QStringLiteral("map"), _lang());
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!ticket || !self)
        co_return;
    QString failure;
    if (!answer)
        failure = aiFailureText(answer.failure());
    else if (!_build(answer.value()))
        failure = QStringLiteral("the map answer holds an item that is not an object");
    if (!failure.isEmpty()) {
        writeLog(QStringLiteral("[ai-tv] opsmap: ") + failure);
        statusText = QStringLiteral("…");
        Q_EMIT changed();
        // The timer is bound to this object, and the retry looks at `mapData` again because
        // another load may have succeeded during the delay.
        KTimers::singleShot(kRetryDelay, this, [this] {
            if (!mapData)
                _load();
        });
        co_return;
    }
    // The first poll finishes before the timers start, so periodic polls do not overlap it. A
    // failed poll does not hold them back: the timers and the clock start anyway.
    co_await pollTask();
    if (!ticket || !self)
        co_return;
    startTimers();
    clock().start();
}

void AiOpsMapViewState::startTimers()
{
    rearmTimer(liveTimer, kLivePeriod, false, [this] { _pollLive(); });
    rearmTimer(mapTimer, kMapPeriod, false, [this] {
        kDetach(reloadTask(), QStringLiteral("reloading the AI operations map"));
    });
}

// Refreshes the map behind a running view. It uses its own "map" side ticket, and a failed request
// changes nothing and is not retried here, since `mapTimer` comes round again.
QCoro::Task<void> AiOpsMapViewState::reloadTask()
{
    if (!m_surface || !m_source)
        co_return;
    const KLoadTicket ticket = m_surface->cycle()->side(QStringLiteral("map"));
    const QPointer<AiOpsMapViewState> self(this);
    QCoro::Task<kjson::Object> request =
        m_source->get(QStringLiteral("opsmap"), QStringLiteral("map"), _lang());
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!ticket || !self || !answer)
        co_return;
    // A reload that cannot be read keeps the model shown.
    (void)_build(answer.value(), true);
}

QCoro::Task<void> AiOpsMapViewState::pollTask()
{
    if (!m_surface || !m_source)
        co_return;
    const KLoadTicket ticket = m_surface->pollTicket();
    const QPointer<AiOpsMapViewState> self(this);
    // Numbers the polls in the order they were sent, because answers can arrive in another order.
    // If poll 5 has been applied, a late answer to poll 4 is dropped below.
    const int seq = ++pollSeq;
    kjson::Object extra;
    extra["window"] = "15m";
    QCoro::Task<kjson::Object> request =
        m_source->get(QStringLiteral("opsmap"), QStringLiteral("live"), _lang(), extra);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!ticket || !self)
        co_return;
    // An answer older than one already applied would step the state back.
    if (seq < appliedPollSeq)
        co_return;
    std::optional<aiopsmap::OpsLivePage> page;
    if (answer) {
        try {
            page = aiopsmap::OpsLivePage::fromJson(answer.value());
        } catch (const KShapeError &) {
            // Read below as a failed poll.
        }
    }
    // A failed poll keeps the last data and only marks it stale. `appliedPollSeq` and `firstPoll`
    // stay as they were, so an older good answer can still be applied and the next success still
    // counts as the first.
    if (!page) {
        if (liveData)
            liveData->stale = true;
        Q_EMIT changed();
        co_return;
    }
    appliedPollSeq = seq;
    const QList<aiopsmap::OpsEvent> &events = page->events;
    // The total is limited before the conversion because a double outside the range of `int` has
    // no defined result; 2e9 still fits in 32 bits.
    liveTotal = int(std::trunc(aiClamp(page->total, -2e9, 2e9)));
    // The memory of seen keys grows with the answer: 300 events keep room for at least 600 keys.
    // With a limit below the page size, events still listed would be forgotten and played again.
    m_seenLimit = std::max<int>(kMinSeenKeys, int(events.size()) * 2);
    const double t = _t();
    if (firstPoll) {
        const int replay = int(std::min<qsizetype>(kFirstReplay, events.size()));
        // Starts the counter short by the number of replayed events, so it climbs as they play.
        // With a total of 50 and 6 replays it starts at 44 and reaches 50 if all six are playable.
        eventCount = std::max(0, liveTotal - replay);
        // Marks the whole page, not just the replayed tail, so the next poll does not queue the
        // older events as new.
        for (const aiopsmap::OpsEvent &event : events)
            markSeen(event.key);
        const qsizetype from = events.size() - replay;
        for (int i = 0; i < replay; ++i)
            eventQueue.push_back({t + kFirstDelay + kFirstSpacing * i, events.at(from + i)});
        firstPoll = false;
    } else {
        int i = 0;
        for (const aiopsmap::OpsEvent &event : events) {
            const QString &key = event.key;
            if (seenKeys.contains(key))
                continue;
            markSeen(key);
            // `i` counts only new events, so known ones leave no gaps in the spacing. Entries are
            // not sorted by due time: one due earlier still waits behind a later head.
            eventQueue.push_back({t + kLaterSpacing * i, event});
            ++i;
        }
        while (int(eventQueue.size()) > kMaxQueue)
            eventQueue.pop_front();
    }
    while (int(seenOrder.size()) > m_seenLimit) {
        seenKeys.erase(seenOrder.front());
        seenOrder.pop_front();
    }
    // `events` refers into `page`, so the page may be moved only after the last use of that list.
    liveData = std::move(page);
    Q_EMIT changed();
}

void AiOpsMapViewState::markSeen(const QString &key)
{
    if (seenKeys.insert(key).second)
        seenOrder.push_back(key);
}

// Replaces the model from an answer. Parsing comes before any member is changed, so a false return
// leaves the shown map intact. Without `keepCamera` the view is fitted again.
bool AiOpsMapViewState::_build(const kjson::Object &answer, bool keepCamera)
{
    std::optional<aiopsmap::OpsMapPage> page;
    try {
        page = aiopsmap::OpsMapPage::fromJson(answer);
    } catch (const KShapeError &) {
        return false;
    }
    QHash<QString, AiOpsNodePtr> former;
    for (const AiOpsNodePtr &node : nodes)
        former.insert(node->id(), node);
    std::vector<AiOpsNodePtr> built;
    QHash<QString, AiOpsNodePtr> byId;
    built.reserve(std::size_t(page->nodes.size()));
    for (const aiopsmap::OpsNodeRecord &item : std::as_const(page->nodes)) {
        auto node = std::make_shared<AiOpsNode>();
        node->record = item;
        const QString id = node->id();
        // A node that survives the reload keeps its phase and flash, so its animation does not
        // jump; a new one gets a random phase so that nodes do not move in step.
        if (const AiOpsNodePtr old = former.value(id)) {
            node->phase = old->phase;
            node->flash = old->flash;
        } else {
            node->phase = kTwoPi * rng();
        }
        built.push_back(node);
        byId.insert(id, node);
    }
    std::vector<AiOpsLink> builtLinks;
    for (const aiopsmap::OpsLinkRecord &item : std::as_const(page->links)) {
        // Links with an unknown end are dropped, so both ends of every kept link can be found in
        // `nodeById`.
        if (!byId.contains(item.source) || !byId.contains(item.target))
            continue;
        builtLinks.push_back({item.source, item.target, item.kind});
    }
    nodes = std::move(built);
    nodeById = std::move(byId);
    links = std::move(builtLinks);
    // The selection follows its node's reloaded self, so card and outline agree.
    if (selected)
        selected = nodeById.value(selected->id());
    _positions();
    mapData = std::move(page);
    loaded = true;
    statusText.clear();
    Q_EMIT changed();
    if (!keepCamera)
        _fitView(0);
    return true;
}

// Advances everything by one tick. A waiting resize is applied even before a map exists; the rest
// needs `mapData`. Due events start before the pulses move, so a new pulse already advances in the
// same frame.
void AiOpsMapViewState::_frame()
{
    if (m_pendingSize) {
        const QSizeF size = *m_pendingSize;
        m_pendingSize.reset();
        resized(size);
    }
    if (!mapData)
        return;
    const double t = _t();
    const double dt = m_clock ? m_clock->dt() : 0;

    // The camera flight.
    if (camStart >= 0) {
        // A flight without a duration counts as finished, which avoids a division by zero and
        // jumps to the target. `camStart` of -1 means that no flight is running.
        const double p = aiClamp(camDuration > 0 ? (t - camStart) / camDuration : 1, 0, 1);
        const double e = aiEaseInOut(p);
        camX = fromX + (toX - fromX) * e;
        camY = fromY + (toY - fromY) * e;
        // Zoom is blended by its logarithm so that it changes by equal ratios: from 1 to 4, `e` =
        // 0.5 gives 2, not 2.5. Both zooms must be above zero.
        zoom = std::exp(std::log(fromZoom) + (std::log(toZoom) - std::log(fromZoom)) * e);
        if (p >= 1)
            camStart = -1;
    }
    // The tour.
    if (tvOn) {
        if (t - lastTourAt > kTourEvery)
            _tvStep();
    } else if (t - lastInputAt > kTourPause) {
        tvOn = true;
        _tvStep();
    }
    // Due events: only the head is tested.
    while (!eventQueue.empty() && eventQueue.front().due <= t) {
        const aiopsmap::OpsEvent event = std::move(eventQueue.front().event);
        eventQueue.pop_front();
        _startPulse(event);
    }
    // Pulses, newest first.
    for (auto index = qsizetype(pulses.size()) - 1; index >= 0; --index) {
        AiOpsPulse &pulse = pulses[std::size_t(index)];
        const AiOpsNode &from = *pulse.path[std::size_t(pulse.seg)];
        AiOpsNode &to = *pulse.path[std::size_t(pulse.seg) + 1];
        pulse.progress += dt / segmentSeconds(distance(from, to));
        if (pulse.progress >= 1) {
            to.flash = std::max(to.flash, pulse.big ? kBigFlash : kArrivalFlash);
            to.flashColor = pulse.color;
            pulse.seg += 1;
            pulse.progress = 0;
        }
        // A path of three nodes has two segments, so the pulse ends when `seg` reaches 2.
        // `_startPulse` makes pulses only from two or more nodes, so `seg + 1` exists while one is
        // running.
        if (pulse.seg >= int(pulse.path.size()) - 1) {
            // Moved out before the erase, because `pulse` refers into the container and the burst
            // still needs its last node, colour and event.
            const AiOpsPulse ended = std::move(pulse);
            pulses.erase(pulses.begin() + index);
            if (ended.big)
                _burst(ended.path.back(), ended.color, ended.event);
        }
    }
    // Bursts.
    std::erase_if(bursts, [t](const AiOpsBurst &burst) { return t - burst.born > kBurstLife; });
    // Flashes.
    for (const AiOpsNodePtr &node : nodes) {
        if (node->flash > 0)
            node->flash = std::max(0.0, node->flash - kFlashFall * dt);
    }
    // The caption.
    if (caption && t - captionAt > kCaptionLife) {
        caption.reset();
        Q_EMIT changed();
    }
    // Statistics.
    if (t - lastStatsAt > kStatsEvery) {
        lastStatsAt = t;
        writeLog(QStringLiteral("[ai-tv] opsmap fps=%1 ui=%2ms raster=%3ms pulsos=%4")
                     .arg(m_clock->fps(), 0, 'f', 1)
                     .arg(m_clock->buildMs(), 0, 'f', 1)
                     .arg(m_clock->rasterMs(), 0, 'f', 1)
                     .arg(pulses.size()));
    }
}

// Travel time grows with length within fixed bounds. Lengths below 1 count as 1, so nodes on the
// same spot are treated like near neighbours.
double AiOpsMapViewState::segmentSeconds(double length)
{
    return aiClamp(std::max(length, 1.0) / kPulseSpeed, kMinSegment, kMaxSegment);
}

int AiOpsMapViewState::sparkCount(AiQuality quality)
{
    return quality == AiQuality::low ? kSparksLow : kSparksOther;
}

// Plays one due event: two or more known nodes make a pulse, a single one flashes, and none only
// updates the counter and the recent list.
void AiOpsMapViewState::_startPulse(const aiopsmap::OpsEvent &event)
{
    // An event that cannot be read plays nothing.
    if (!event.playable)
        return;
    std::vector<AiOpsNodePtr> path;
    if (event.path) {
        for (const QString &id : *event.path) {
            // Unknown ids are skipped, not fatal: a path A, X, C without a node X runs straight
            // from A to C.
            if (AiOpsNodePtr node = nodeById.value(id))
                path.push_back(std::move(node));
        }
    }
    const QRgb color = aiopsmap::kindColor(event.kindKey());
    const bool big = event.big;
    // Capped at the total of the latest poll, so the counter does not overtake it.
    eventCount = std::min(liveTotal, eventCount + 1);
    recentEvents.push_front(event);
    if (int(recentEvents.size()) > kMaxRecent)
        recentEvents.pop_back();
    if (path.size() >= 2) {
        // When full, a normal event gets no pulse though it is already counted and listed; a big
        // one pushes out the oldest pulse.
        if (int(pulses.size()) >= kMaxPulses) {
            if (!big)
                return;
            pulses.pop_front();
        }
        const double n = event.n.value_or(1);
        AiOpsPulse pulse;
        // The bonus grows with the logarithm of the count: 1 adds 2.5, 7 adds 7.5, and from 15 on
        // it stays at 10. The lower bound keeps the logarithm's argument positive.
        pulse.size = (big ? kBigSize : kNormalSize) +
                     std::min(kMaxSizeBonus, 2.5 * std::log2(std::max(n + 1, 1e-9)));
        pulse.path = std::move(path);
        pulse.color = color;
        pulse.big = big;
        pulse.event = event;
        pulses.push_back(std::move(pulse));
        // `path` has been moved into the pulse, so the first node is read from there.
        _flash(*pulses.back().path.front(), color, kStartFlash);
    } else if (path.size() == 1) {
        _flash(*path.front(), color, kLoneFlash);
        if (big)
            _burst(path.front(), color, event);
    }
}

// Keeps the stronger brightness but takes the newest colour, so a weak flash can recolour a bright
// node.
void AiOpsMapViewState::_flash(AiOpsNode &node, QRgb color, double amount)
{
    node.flash = std::max(node.flash, amount);
    node.flashColor = color;
}

void AiOpsMapViewState::_burst(const AiOpsNodePtr &node, QRgb color,
                               const aiopsmap::OpsEvent &event)
{
    if (int(bursts.size()) >= kMaxBursts)
        bursts.pop_front();
    const QString kind = event.kindKey();
    QString text = aiopsmap::kindEmoji(kind) + u' ' + _kind(kind);
    if (!event.label.isEmpty() && kind != u"ops_done")
        text += u' ' + event.label;
    AiOpsBurst burst;
    burst.node = node;
    burst.color = color;
    // Only the burst's label is cut, counted in UTF-16 units; the caption below keeps the full
    // text.
    burst.label = text.size() > kLabelUnits ? text.left(kLabelUnits) : text;
    burst.born = _t();
    const int sparks = sparkCount(m_clock ? m_clock->quality() : AiQuality::high);
    burst.sparks.reserve(std::size_t(sparks));
    for (int i = 0; i < sparks; ++i) {
        // Each spark is a vector in a random direction with a length from 40 to just under 150.
        const double a = kTwoPi * rng();
        const double s = kSparkMinSpeed + kSparkSpeedRange * rng();
        burst.sparks.emplace_back(s * std::cos(a), s * std::sin(a));
    }
    bursts.push_back(std::move(burst));
    _flash(*node, color, kBurstFlash);
    caption = text;
    // Restarts the caption's life, so a new burst replaces the text and shows it for the full
    // time.
    captionAt = _t();
    Q_EMIT changed();
}
