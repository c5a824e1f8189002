#include "kits/tv_overlays/overlay_controller.h"

#include "core/config.h"
#include "core/detach.h"
#include "core/realtime.h"
#include "core/timers.h"
#include "kits/tv_overlays/tv_overlays.h"

#include <QDateTime>
#include <QUrlQuery>

#include <algorithm>

namespace vud_controller {

using std::chrono::milliseconds;

constexpr milliseconds kPollMin{5000};
constexpr milliseconds kPollMax{60'000};
constexpr milliseconds kPunchMin{14'000};
constexpr milliseconds kPunchMax{40'000};
constexpr int kPunchMsPerPointJp = 180;
constexpr int kPunchMsPerPoint = 85;
constexpr milliseconds kVoiceLimit{40'000};
constexpr milliseconds kVoiceTailFloor{6500};
constexpr milliseconds kVoiceTailMin{1800};
constexpr milliseconds kNoteTime{10'000};
constexpr milliseconds kAfterPunch{900};
constexpr milliseconds kAfterMaterial{600};
constexpr milliseconds kMaterialTime{9000};
constexpr milliseconds kBadgeTime{8000};
constexpr milliseconds kLeaving{260};
constexpr milliseconds kSoundGap{1500};
constexpr milliseconds kSoundLimit{5000};
constexpr qint64 kPunchMaxAgeS = 180;
constexpr qint64 kProcessMaxAgeS = 120;
constexpr int kPunchBadgesKept = 3;

/// Every key and value percent-encoded in full.
QString encoded(const TvOverlayQuery &items)
{
    QByteArray out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return QString::fromLatin1(out);
}

/// A present, non-null member: what a block reads; null counts as missing.
const kjson::Value *present(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    return value && !value->is_null() ? value : nullptr;
}

/// The map of events of a block as shared copies, each stamped when `stamp` is given.
VudEvent eventOf(const kjson::Object &event, std::optional<qint64> stamp)
{
    auto copy = std::make_shared<kjson::Object>(event);
    if (stamp)
        (*copy)["_received"] = *stamp;
    return copy;
}

QString nowHm()
{
    return QDateTime::fromMSecsSinceEpoch(vud::wallMs())
        .toLocalTime()
        .toString(QStringLiteral("HH:mm"));
}

} // namespace vud_controller

using std::chrono::milliseconds;

void VudSeenIds::insert(const QString &id)
{
    if (m_ids.contains(id))
        return;
    m_ids.insert(id);
    m_order.push_back(id);
    while (qsizetype(m_order.size()) > m_limit) {
        m_ids.remove(m_order.front());
        m_order.pop_front();
    }
}

TvOverlayController::TvOverlayController(std::shared_ptr<TvOverlaySource> source,
                                         TvOverlayAudioFactory audio, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_audioFactory(std::move(audio))
{
    m_runs.setFollowsContext(false);
    m_run = m_runs.current();
    const auto timer = [this](std::function<void()> *action) {
        KTimer *made = KTimers::make(this);
        made->setSingleShot(true);
        if (action)
            connect(made, &KTimer::timeout, this, [action] {
                if (*action)
                    (*action)();
            });
        return made;
    };
    m_feedTimer = timer(&m_feedAction);
    m_eventTimer = timer(nullptr);
    connect(m_eventTimer, &KTimer::timeout, this, [this] {
        if (m_eventRun.newest())
            kDetach(fetchFeed(m_eventRun, false), QStringLiteral("polling the TV overlay"));
    });
    m_punchTimer = timer(&m_punchAction);
    m_materialTimer = timer(&m_materialAction);
    m_noteTimer = timer(nullptr);
    connect(m_noteTimer, &KTimer::timeout, this, [this] { m_punchNote.set(std::nullopt); });
    m_clockTimer = timer(nullptr);
    connect(m_clockTimer, &KTimer::timeout, this, [this] { showClock(); });
    m_clockHideTimer = timer(nullptr);
    connect(m_clockHideTimer, &KTimer::timeout, this, [this] {
        const std::shared_ptr<const VudClockState> shown = m_clock.value();
        if (!shown)
            return;
        auto leaving = std::make_shared<const VudClockState>(shown->leave());
        m_clock.set(leaving);
        KTimers::singleShot(milliseconds(500), this, [this, leaving] {
            if (m_clock.value() == leaving)
                m_clock.set(nullptr);
        });
    });
    if (m_audioFactory)
        m_punchAudio = m_audioFactory();
    if (VudProcessColumns::hasInstance()) {
        VudProcessColumns *columns = &VudProcessColumns::instance();
        m_columns = columns;
        connect(columns, &VudProcessColumns::changed, this, [this] { onColumns(); });
    }
}

TvOverlayController::~TvOverlayController()
{
    dispose();
}

// ---- Screen and stopping

void TvOverlayController::setScreen(std::optional<QString> key, QString lang)
{
    if (m_disposed)
        return;
    if (lang == u"ja")
        lang = QStringLiteral("jp");
    if (key == m_screen && lang == m_lang)
        return;
    // A call on show survives a change to another screen key (none is ever filled here).
    const bool keepCall = key.has_value() && m_call.value() && !m_call.value()->leaving;
    stopAll(keepCall);
    if (!key)
        stopClock();
    m_screen = std::move(key);
    m_lang = std::move(lang);
    if (m_screen) {
        m_run = m_runs.next();
        kDetach(fetchFeed(m_run, true), QStringLiteral("loading the TV overlay"));
    }
}

void TvOverlayController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    if (m_columns)
        m_columns->disconnect(this);
    stopAll(false);
    stopClock();
    m_screen.reset();
    for (std::unique_ptr<TvOverlayAudio> *player : {&m_punchAudio, &m_processAudio}) {
        if (*player)
            (*player)->dispose();
        player->reset();
    }
}

void TvOverlayController::stopAll(bool keepCall)
{
    m_run = m_runs.next();
    m_feedTimer->stop();
    m_feedAction = nullptr;
    m_eventTimer->stop();
    m_punchTimer->stop();
    m_materialTimer->stop();
    m_noteTimer->stop();
    for (QList<QPointer<KTimer>> *timers : {&m_badgeTimers, &m_processTimers}) {
        for (const QPointer<KTimer> &timer : std::as_const(*timers)) {
            if (timer) {
                timer->stop();
                timer->deleteLater();
            }
        }
        timers->clear();
    }
    if (m_realtime) {
        VudRealtime *client = m_realtime;
        m_realtime = nullptr;
        client->stop();
        client->deleteLater();
    }
    m_streamUrl.reset();
    m_live.set(false);
    m_punchQueue.clear();
    m_materialQueue.clear();
    m_processQueue.clear();
    m_punchBadges.set({});
    m_processBadges.set({});
    m_punchCursor.reset();
    m_materialCursor.reset();
    m_processCursor.reset();
    m_rules = {};
    ++m_voiceToken;
    if (m_punchAudio)
        m_punchAudio->stop();
    m_punch.set(nullptr);
    m_punchNote.set(std::nullopt);
    m_material.set(nullptr);
    if (!keepCall)
        m_call.set(nullptr);
}

// ---- Rules

bool TvOverlayController::kindOn(std::string_view kind) const
{
    if (kind == "punch")
        return m_rules.punch;
    if (kind == "material")
        return m_rules.material;
    return kind == "process" && m_rules.process;
}

bool TvOverlayController::anyKindOn() const
{
    return kindOn("punch") || kindOn("material") || kindOn("process");
}

bool TvOverlayController::badgeMode() const
{
    return m_rules.badges;
}

int TvOverlayController::procMax() const
{
    return m_rules.processMax;
}

std::chrono::milliseconds TvOverlayController::procTime() const
{
    return m_rules.processTime;
}

std::optional<QStringList> TvOverlayController::processFilter() const
{
    if (!m_rules.filterByColumns || !m_columns)
        return std::nullopt;
    return static_cast<VudProcessColumns *>(m_columns.data())->value();
}

bool TvOverlayController::processMatches(const kjson::Object &event) const
{
    const std::optional<QStringList> filter = processFilter();
    if (!filter || filter->isEmpty())
        return true;
    return filter->contains(kjson::str(event, "process")) ||
           filter->contains(kjson::str(event, "process_slug"));
}

// ---- Feed

std::optional<QUrl> TvOverlayController::streamUrlOf(const kjson::Object &rt,
                                                     const TvOverlaySource &source,
                                                     const QString &screen)
{
    const QString token = kjson::str(kjson::at(rt, "token"));
    if (token.isEmpty())
        return std::nullopt;
    const kjson::Value *path = vud_controller::present(rt, "url");
    const QString target = path ? kjson::str(path) : QString();
    QUrl url(source.absolute(target.isEmpty() ? QStringLiteral("/rt/events") : target));
    const QUrl base(KConfig::baseUrl());
    // The token is the stream's only credential: it goes to the workspace's https origin alone.
    if (!url.isValid() || url.scheme() != u"https" || base.scheme() != u"https" ||
        url.host() != base.host() || url.port(443) != base.port(443))
        return std::nullopt;
    url.setUserInfo(QString());
    url.setFragment(QString());
    url.setQuery(vud_controller::encoded({{QStringLiteral("t"), token},
                                          {QStringLiteral("p"), QStringLiteral("/tv/") + screen},
                                          {QStringLiteral("l"), QStringLiteral("tv-overlays")}}),
                 QUrl::StrictMode);
    return url;
}

QCoro::Task<void> TvOverlayController::fetchFeed(KLoadTicket run, bool first)
{
    if (!m_screen || !run.newest() || (m_fetching && *m_fetching == run.seq()))
        co_return;
    m_fetching = run.seq();
    TvOverlayQuery extra;
    if (first) {
        extra.append({QStringLiteral("rt"), QStringLiteral("1")});
    } else {
        if (kindOn("punch") && m_punchCursor)
            extra.append({QStringLiteral("punch_after"), QString::number(*m_punchCursor)});
        if (kindOn("material") && m_materialCursor) {
            extra.append({QStringLiteral("material_after"), QString::number(*m_materialCursor)});
            extra.append({QStringLiteral("recent"), QStringLiteral("1")});
        }
        if (kindOn("process") && m_processCursor) {
            extra.append({QStringLiteral("process_after"), QString::number(*m_processCursor)});
            const std::optional<QStringList> filter = processFilter();
            if (filter && !filter->isEmpty())
                extra.append({QStringLiteral("procs"), filter->join(u',')});
        }
    }
    QPointer<TvOverlayController> self(this);
    std::shared_ptr<TvOverlaySource> source = m_source;
    const QString screen = *m_screen;
    const QString lang = m_lang;
    std::optional<kjson::Object> answer;
    try {
        QCoro::Task<kjson::Object> asked = source->feed(screen, lang, std::move(extra));
        answer = co_await std::move(asked);
    } catch (...) {
        answer.reset();
    }
    if (!self || self->m_disposed || !run.newest())
        co_return;
    if (answer) {
        applyAnswer(*answer);
        if (first && m_streamUrl && anyKindOn())
            startRealtime(run);
        next();
    }
    if (m_fetching == run.seq())
        m_fetching.reset();
    if (run.newest())
        scheduleFeed(run);
}

void TvOverlayController::applyAnswer(const kjson::Object &answer)
{
    if (const kjson::Object *rules = kjson::obj(kjson::at(answer, "rules")))
        m_rules = TvOverlayRules::fromJson(*rules);
    if (const std::optional<double> poll = kjson::number(kjson::at(answer, "poll_ms")))
        m_pollMs = milliseconds(std::clamp<qint64>(qint64(std::clamp(*poll, -1e12, 1e12)),
                                                   vud_controller::kPollMin.count(),
                                                   vud_controller::kPollMax.count()));
    if (const kjson::Object *clock = kjson::obj(kjson::at(answer, "clock"))) {
        // The answer's own rules decide: an answer without rules keeps the clock on.
        const bool off = kjson::obj(kjson::at(answer, "rules")) && m_rules.clockOff;
        if (!off)
            setupClock(*clock);
    }
    if (const kjson::Object *rt = kjson::obj(kjson::at(answer, "rt"))) {
        if (!kjson::str(kjson::at(*rt, "token")).isEmpty())
            m_streamUrl = streamUrlOf(*rt, *m_source, m_screen.value_or(QString()));
    }
    if (const kjson::Object *punch = kjson::obj(kjson::at(answer, "punch")))
        if (!applyPunch(*punch))
            return;
    if (const kjson::Object *material = kjson::obj(kjson::at(answer, "material")))
        if (!applyMaterial(*material))
            return;
    if (const kjson::Object *process = kjson::obj(kjson::at(answer, "process")))
        applyProcess(*process);
}

namespace vud_controller {

/// Reads a block's `copy` (map), `cursor` (number) and `events` (list): false at the first
/// wrongly typed one, which ends the answer's application there.
bool readCopy(const kjson::Object &block, kjson::Object &copy)
{
    const kjson::Value *value = present(block, "copy");
    if (!value)
        return true;
    const kjson::Object *map = kjson::obj(value);
    if (!map)
        return false;
    copy = *map;
    return true;
}

bool readCursor(const kjson::Object &block, std::optional<qint64> &cursor)
{
    const kjson::Value *value = present(block, "cursor");
    if (!value)
        return true;
    const std::optional<double> number = kjson::number(value);
    if (!number)
        return false;
    cursor = qint64(std::clamp(*number, -9e15, 9e15));
    return true;
}

bool readList(const kjson::Object &block, std::string_view key, const kjson::Array *&list)
{
    list = nullptr;
    const kjson::Value *value = present(block, key);
    if (!value)
        return true;
    list = kjson::arr(value);
    return list != nullptr;
}

QList<kjson::Object> mapsOf(const kjson::Array &list)
{
    QList<kjson::Object> out;
    for (const kjson::Value &entry : list)
        if (const kjson::Object *map = kjson::obj(&entry))
            out.append(*map);
    return out;
}

} // namespace vud_controller

bool TvOverlayController::applyPunch(const kjson::Object &block)
{
    using namespace vud_controller;
    const kjson::Array *events = nullptr;
    if (!readCopy(block, m_punchCopy) || !readCursor(block, m_punchCursor) ||
        !readList(block, "events", events))
        return false;
    if (events)
        for (const kjson::Object &event : mapsOf(*events))
            takePunch(event);
    return true;
}

bool TvOverlayController::applyMaterial(const kjson::Object &block)
{
    using namespace vud_controller;
    const kjson::Array *recent = nullptr;
    const kjson::Array *events = nullptr;
    if (!readCopy(block, m_materialCopy) || !readCursor(block, m_materialCursor) ||
        !readList(block, "recent", recent))
        return false;
    if (recent)
        m_materialRecent = mapsOf(*recent);
    if (!readList(block, "events", events))
        return false;
    if (events)
        for (const kjson::Object &event : mapsOf(*events))
            takeMaterial(event);
    return true;
}

bool TvOverlayController::applyProcess(const kjson::Object &block)
{
    using namespace vud_controller;
    const kjson::Array *catalog = nullptr;
    const kjson::Array *events = nullptr;
    if (!readCopy(block, m_processCopy) || !readList(block, "catalog", catalog))
        return false;
    if (catalog)
        m_processCatalog = mapsOf(*catalog);
    if (!readCursor(block, m_processCursor) || !readList(block, "events", events))
        return false;
    if (events)
        for (const kjson::Object &event : mapsOf(*events))
            takeProcess(event);
    return true;
}

void TvOverlayController::takePunch(const kjson::Object &event)
{
    const QString id = kjson::str(kjson::at(event, "id"));
    if (m_punchSeen.contains(id))
        return;
    const kjson::Object *phrases = kjson::obj(kjson::at(m_punchCopy, "phrases"));
    const std::string phrase = kjson::str(kjson::at(event, "phrase")).toStdString();
    // Without its text the event waits: a later answer may bring the phrase.
    if (!phrases || !kjson::at(*phrases, phrase))
        return;
    m_punchSeen.insert(id);
    if (m_punchQueue.size() < kPunchQueueLimit)
        m_punchQueue.append(vud_controller::eventOf(event, KTimers::now()));
}

void TvOverlayController::takeMaterial(const kjson::Object &event)
{
    const QString id = kjson::str(kjson::at(event, "id"));
    if (m_materialSeen.contains(id))
        return;
    m_materialSeen.insert(id);
    if (m_materialQueue.size() < kMaterialQueueLimit)
        m_materialQueue.append(vud_controller::eventOf(event, std::nullopt));
}

void TvOverlayController::takeProcess(const kjson::Object &event)
{
    const QString id = kjson::str(kjson::at(event, "id"));
    if (m_processSeen.contains(id))
        return;
    m_processSeen.insert(id);
    if (m_processQueue.size() < kProcessQueueLimit)
        m_processQueue.append(vud_controller::eventOf(event, KTimers::now()));
}

void TvOverlayController::scheduleFeed(const KLoadTicket &run)
{
    m_feedTimer->stop();
    m_feedAction = nullptr;
    if (!run.newest() || !m_screen)
        return;
    bool first = false;
    milliseconds delay{0};
    if (!anyKindOn()) {
        // With rules present the server switched everything off: the feed stays idle.
        if (m_rules.present)
            return;
        first = true;
        delay = kNoRulesRetry;
    } else {
        delay = m_live.value() ? m_pollMs : kOfflinePoll;
    }
    m_feedAction = [this, run, first] {
        if (run.newest())
            kDetach(fetchFeed(run, first), QStringLiteral("polling the TV overlay"));
    };
    m_feedTimer->start(delay);
}

void TvOverlayController::startRealtime(const KLoadTicket &run)
{
    if (m_realtime)
        return;
    m_realtime = new VudRealtime([this, run](QString name) { onStreamEvent(run, name); },
                                 [this, run](bool connected) {
                                     if (!run.newest())
                                         return;
                                     m_live.set(connected);
                                     scheduleFeed(run);
                                 },
                                 [this, run] { return provideStreamUrl(run); },
                                 QByteArrayLiteral("BRISEL-DADI"), this);
    m_realtime->start();
}

QCoro::Task<std::optional<QUrl>> TvOverlayController::provideStreamUrl(KLoadTicket run)
{
    if (!run.newest() || !m_screen)
        co_return std::nullopt;
    if (m_streamUrl) {
        const std::optional<QUrl> url = m_streamUrl;
        m_streamUrl.reset();
        co_return url;
    }
    QPointer<TvOverlayController> self(this);
    std::shared_ptr<TvOverlaySource> source = m_source;
    const QString screen = *m_screen;
    std::optional<QUrl> url;
    try {
        TvOverlayQuery query{{QStringLiteral("rt"), QStringLiteral("1")}};
        QCoro::Task<kjson::Object> asked = source->feed(screen, m_lang, std::move(query));
        const kjson::Object answer = co_await std::move(asked);
        if (const kjson::Object *rt = kjson::obj(kjson::at(answer, "rt")))
            url = streamUrlOf(*rt, *source, screen);
    } catch (...) {
        url.reset();
    }
    if (!self || !run.newest())
        co_return std::nullopt;
    co_return url;
}

void TvOverlayController::onStreamEvent(const KLoadTicket &run, const QString &name)
{
    if (!run.newest())
        return;
    const bool wanted = (name == u"tv_punch" && kindOn("punch")) ||
                        (name == u"tv_material" && kindOn("material")) ||
                        (name == u"fab_process" && kindOn("process"));
    if (!wanted)
        return;
    m_eventRun = run;
    m_eventTimer->start(kEventDelay);
}

void TvOverlayController::onColumns()
{
    QList<VudEvent> dropped;
    for (const std::shared_ptr<const VudProcessBadgeState> &badge : m_processBadges.value())
        if (!badge->leaving && !kjson::isTrue(kjson::at(*badge->event, "demo")) &&
            !processMatches(*badge->event))
            dropped.append(badge->event);
    for (const VudEvent &event : std::as_const(dropped))
        dropProcess(event);
}

// ---- Queue and cards

qint64 TvOverlayController::ageSeconds(const kjson::Object &event) const
{
    const kjson::Value *stamp = kjson::at(event, "_received");
    if (!stamp)
        return 0;
    return std::max<qint64>(0, (KTimers::now() - kjson::integer(stamp)) / 1000);
}

QString TvOverlayController::photoOf(const kjson::Object &event, std::string_view key) const
{
    const QString photo = kjson::str(kjson::at(event, key));
    return photo.isEmpty() ? QString() : m_source->absolute(photo);
}

KTimer *TvOverlayController::oneShot(milliseconds delay, std::function<void()> fn)
{
    KTimer *timer = KTimers::make(this);
    timer->setSingleShot(true);
    connect(timer, &KTimer::timeout, this, [timer, fn = std::move(fn)] {
        timer->deleteLater();
        fn();
    });
    timer->start(delay);
    return timer;
}

void TvOverlayController::after(milliseconds delay, std::function<void()> fn)
{
    KTimers::singleShot(delay, this, [run = m_run, fn = std::move(fn)] {
        if (run.newest())
            fn();
    });
}

void TvOverlayController::next()
{
    if (!m_screen || m_call.value())
        return;
    if (badgeMode()) {
        const QList<VudEvent> queued = std::exchange(m_punchQueue, {});
        for (const VudEvent &event : queued)
            if (ageSeconds(*event) < vud_controller::kPunchMaxAgeS)
                showBadge(event);
    } else if (!m_punch.value()) {
        while (!m_punchQueue.isEmpty()) {
            const VudEvent event = m_punchQueue.takeFirst();
            if (ageSeconds(*event) < vud_controller::kPunchMaxAgeS) {
                showPunch(event);
                break;
            }
        }
    }
    if (!m_material.value() && !m_punch.value() && !m_materialQueue.isEmpty())
        showMaterial(m_materialQueue.takeFirst());
    const QList<VudEvent> processes = std::exchange(m_processQueue, {});
    for (const VudEvent &event : processes) {
        if (!kjson::isTrue(kjson::at(*event, "demo")) && !processMatches(*event))
            continue;
        if (ageSeconds(*event) < vud_controller::kProcessMaxAgeS)
            showProcess(event);
    }
}

void TvOverlayController::showPunch(const VudEvent &event)
{
    using namespace vud_controller;
    const kjson::Object *phrases = kjson::obj(kjson::at(m_punchCopy, "phrases"));
    const QString phraseKey = kjson::str(kjson::at(*event, "phrase"));
    const QString phrase =
        phrases ? kjson::str(kjson::at(*phrases, phraseKey.toStdString())) : QString();
    const qint64 points = phrase.toUcs4().size();
    const qint64 perPoint = m_lang == u"jp" ? kPunchMsPerPointJp : kPunchMsPerPoint;
    const milliseconds duration(
        std::clamp<qint64>(points * perPoint, kPunchMin.count(), kPunchMax.count()));
    m_noteTimer->stop();
    m_punchNote.set(std::nullopt);
    auto state = std::make_shared<VudPunchState>();
    state->event = event;
    state->copy = m_punchCopy;
    state->duration = duration;
    state->photoUrl = photoOf(*event, "photo");
    m_punch.set(state);
    m_punchShownAt = KTimers::now();
    m_punchAction = [this, event] { finishPunch(event); };
    m_punchTimer->start(duration);
    const bool demo = kjson::isTrue(kjson::at(*event, "demo"));
    if ((demo && phrase.isEmpty()) || !m_punchAudio)
        return;
    const quint64 token = ++m_voiceToken;
    const QString url = m_source->punchAudio(m_screen.value_or(QString()), m_lang, phraseKey);
    kDetach(playVoice(token, event, url), QStringLiteral("playing a punch voice"));
}

QCoro::Task<void> TvOverlayController::playVoice(quint64 token, VudEvent event, QString url)
{
    using namespace vud_controller;
    QPointer<TvOverlayController> self(this);
    QCoro::Task<bool> played = m_punchAudio->play(url, kVoiceLimit, m_source->headers());
    const bool done = co_await std::move(played);
    if (!self || !done || m_voiceToken != token || !m_punch.value() ||
        m_punch.value()->event != event)
        co_return;
    const qint64 elapsed = KTimers::now() - m_punchShownAt;
    const qint64 left = m_punch.value()->duration.count() - elapsed;
    qint64 tail = std::max<qint64>(kVoiceTailFloor.count() - elapsed, kVoiceTailMin.count());
    // The card never outstays its display time.
    tail = std::min(tail, std::max<qint64>(left, 0));
    m_punchTimer->start(milliseconds(tail));
}

void TvOverlayController::finishPunch(VudEvent event)
{
    if (!m_punch.value() || m_punch.value()->event != event)
        return;
    ++m_voiceToken;
    if (m_punchAudio)
        m_punchAudio->stop();
    m_punchTimer->stop();
    m_punchAction = nullptr;
    m_punch.set(nullptr);
    if (!kjson::isTrue(kjson::at(*event, "demo"))) {
        const QString action = kjson::str(kjson::at(*event, "action"));
        QString message;
        if (action == u"out")
            message = kjson::str(kjson::at(m_punchCopy, "thanks"));
        else if (action == u"in")
            message = kjson::str(kjson::at(m_punchCopy, "welcome"));
        else if (const kjson::Object *actions = kjson::obj(kjson::at(m_punchCopy, "actions")))
            message = kjson::str(kjson::at(*actions, action.toStdString()));
        m_punchNote.set(VudPunchNote{kjson::str(kjson::at(*event, "name")), message});
        m_noteTimer->start(vud_controller::kNoteTime);
    }
    after(vud_controller::kAfterPunch, [this] { next(); });
}

void TvOverlayController::showBadge(const VudEvent &event)
{
    auto state = std::make_shared<VudPunchBadgeState>();
    state->event = event;
    state->copy = m_punchCopy;
    state->photoUrl = photoOf(*event, "photo");
    for (;;) {
        const VudPunchBadges &shown = m_punchBadges.value();
        const auto standing = std::count_if(shown.begin(), shown.end(),
                                            [](const auto &badge) { return !badge->leaving; });
        if (standing <= vud_controller::kPunchBadgesKept)
            break;
        const auto oldest = std::find_if(shown.begin(), shown.end(),
                                         [](const auto &badge) { return !badge->leaving; });
        dropBadge((*oldest)->event);
    }
    VudPunchBadges list = m_punchBadges.value();
    list.append(state);
    m_punchBadges.set(list);
    m_badgeTimers.removeIf([](const QPointer<KTimer> &timer) { return timer.isNull(); });
    m_badgeTimers.append(oneShot(vud_controller::kBadgeTime, [this, run = m_run, event] {
        if (run.newest())
            dropBadge(event);
    }));
}

void TvOverlayController::dropBadge(VudEvent event)
{
    VudPunchBadges list = m_punchBadges.value();
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&event](const auto &badge) { return badge->event == event; });
    if (at == list.end() || (*at)->leaving)
        return;
    auto leaving = std::make_shared<VudPunchBadgeState>(**at);
    leaving->leaving = true;
    *at = leaving;
    m_punchBadges.set(list);
    after(vud_controller::kLeaving, [this, event] {
        VudPunchBadges kept = m_punchBadges.value();
        kept.removeIf([&event](const auto &badge) { return badge->event == event; });
        m_punchBadges.set(kept);
    });
}

void TvOverlayController::showProcess(const VudEvent &event)
{
    auto state = std::make_shared<VudProcessBadgeState>();
    state->event = event;
    state->copy = m_processCopy;
    state->photoUrl = photoOf(*event, "photo");
    const int max = procMax();
    for (;;) {
        const VudProcessBadges &shown = m_processBadges.value();
        const auto standing = std::count_if(shown.begin(), shown.end(),
                                            [](const auto &badge) { return !badge->leaving; });
        if (standing < max)
            break;
        const auto oldest = std::find_if(shown.begin(), shown.end(),
                                         [](const auto &badge) { return !badge->leaving; });
        dropProcess((*oldest)->event);
    }
    VudProcessBadges list = m_processBadges.value();
    list.append(state);
    m_processBadges.set(list);
    m_processTimers.removeIf([](const QPointer<KTimer> &timer) { return timer.isNull(); });
    m_processTimers.append(oneShot(procTime(), [this, run = m_run, event] {
        if (run.newest())
            dropProcess(event);
    }));
    if (!kjson::isTrue(kjson::at(*event, "demo")))
        processSound();
}

void TvOverlayController::dropProcess(VudEvent event)
{
    VudProcessBadges list = m_processBadges.value();
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&event](const auto &badge) { return badge->event == event; });
    if (at == list.end() || (*at)->leaving)
        return;
    auto leaving = std::make_shared<VudProcessBadgeState>(**at);
    leaving->leaving = true;
    *at = leaving;
    m_processBadges.set(list);
    after(vud_controller::kLeaving, [this, event] {
        VudProcessBadges kept = m_processBadges.value();
        kept.removeIf([&event](const auto &badge) { return badge->event == event; });
        m_processBadges.set(kept);
    });
}

void TvOverlayController::processSound()
{
    const QString &url = m_rules.processSoundUrl;
    if (!m_rules.processSound || url.isEmpty() || m_call.value())
        return;
    const qint64 now = KTimers::now();
    if (m_lastProcessSound && now - *m_lastProcessSound < vud_controller::kSoundGap.count())
        return;
    m_lastProcessSound = now;
    if (!m_processAudio && m_audioFactory)
        m_processAudio = m_audioFactory();
    if (!m_processAudio)
        return;
    kDetach(m_processAudio->play(m_source->absolute(url), vud_controller::kSoundLimit,
                                 m_source->headers()),
            QStringLiteral("playing the process sound"));
}

void TvOverlayController::showMaterial(const VudEvent &event)
{
    auto copy = std::make_shared<kjson::Object>(*event);
    for (const char *key : {"requester_photo", "receiver_photo", "buyer_photo"}) {
        const QString photo = kjson::str(kjson::at(*copy, key));
        if (!photo.isEmpty())
            (*copy)[key] = kjson::jstr(m_source->absolute(photo));
    }
    const VudEvent shown = copy;
    auto state = std::make_shared<VudMaterialState>();
    state->event = shown;
    state->copy = m_materialCopy;
    state->recent = m_materialRecent;
    state->duration = vud_controller::kMaterialTime;
    m_material.set(state);
    m_materialAction = [this, shown] {
        if (!m_material.value() || m_material.value()->event != shown)
            return;
        m_material.set(nullptr);
        after(vud_controller::kAfterMaterial, [this] { next(); });
    };
    m_materialTimer->start(vud_controller::kMaterialTime);
}

// ---- Previews

bool TvOverlayController::previewPunch()
{
    if (!m_screen || m_punchCopy.empty())
        return false;
    static constexpr const char *kPhrases[] = {"ontime", "early", "out_overtime",
                                               "interval_return"};
    const QString phrase = QString::fromLatin1(kPhrases[m_previewCount % 4]);
    ++m_previewCount;
    QString action = QStringLiteral("in");
    if (phrase == u"out_overtime")
        action = QStringLiteral("out");
    else if (phrase == u"interval_return")
        action = QStringLiteral("interval_return");
    const QString demoText = kjson::str(kjson::at(m_punchCopy, "demo"));
    auto event = std::make_shared<kjson::Object>();
    (*event)["id"] = kjson::jstr(QStringLiteral("demo-%1").arg(vud::wallMs()));
    (*event)["name"] = "VELMAR";
    (*event)["phrase"] = kjson::jstr(phrase);
    (*event)["action"] = kjson::jstr(action);
    (*event)["photo"] = "";
    (*event)["time"] = kjson::jstr(vud_controller::nowHm());
    (*event)["location"] = kjson::jstr(demoText.isEmpty() ? QStringLiteral("PREVIEW") : demoText);
    (*event)["demo"] = true;
    (*event)["_received"] = KTimers::now();
    m_punchQueue.append(event);
    next();
    return true;
}

bool TvOverlayController::previewMaterial()
{
    if (!m_screen || m_materialCopy.empty())
        return false;
    const QString unit = kjson::str(kjson::at(m_materialCopy, "unit"));
    auto event = std::make_shared<kjson::Object>();
    (*event)["id"] = -vud::wallMs();
    (*event)["kind"] = "arrived";
    (*event)["title"] = kjson::jstr(kjson::str(kjson::at(m_materialCopy, "arrived")));
    (*event)["item"] = kjson::jstr(QStringLiteral("SS400 PL t9×1219×2438"));
    (*event)["qty"] = kjson::jstr(QStringLiteral("3 ") + unit);
    (*event)["os"] = "#0000";
    (*event)["os_title"] = "VELMAR";
    (*event)["supplier"] = "VELMAR";
    (*event)["requester"] = "VELMAR";
    (*event)["po"] = "PO-0000-0000";
    (*event)["requester_photo"] = "";
    (*event)["time"] = kjson::jstr(vud_controller::nowHm());
    (*event)["demo"] = true;
    m_materialQueue.append(event);
    next();
    return true;
}

bool TvOverlayController::previewProcess()
{
    if (!m_screen || !kindOn("process") || m_processCopy.empty())
        return false;
    kjson::Object entry;
    const std::optional<QStringList> filter = processFilter();
    const QString wanted = filter && !filter->isEmpty() ? filter->constFirst() : QString();
    for (const kjson::Object &candidate : std::as_const(m_processCatalog)) {
        if (!wanted.isEmpty() &&
            (kjson::str(candidate, "key") == wanted || kjson::str(candidate, "slug") == wanted)) {
            entry = candidate;
            break;
        }
    }
    if (entry.empty() && !m_processCatalog.isEmpty())
        entry = m_processCatalog.constFirst();
    const QString icon = kjson::str(entry, "icon");
    const qint64 stamp = vud::wallMs();
    static constexpr const char *kActions[] = {"start", "pause", "complete"};
    for (int i = 0; i < 3; ++i) {
        const QString action = QString::fromLatin1(kActions[i]);
        const QString label = kjson::str(kjson::at(m_processCopy, kActions[i]));
        auto event = std::make_shared<kjson::Object>();
        (*event)["id"] = kjson::jstr(QStringLiteral("demo-%1-%2").arg(stamp).arg(i));
        (*event)["action"] = kjson::jstr(action);
        (*event)["action_label"] = kjson::jstr(label.isEmpty() ? action : label);
        (*event)["process"] = kjson::jstr(kjson::str(entry, "key"));
        (*event)["process_slug"] = kjson::jstr(kjson::str(entry, "slug"));
        (*event)["process_label"] = kjson::jstr(kjson::str(entry, "label"));
        (*event)["process_icon"] = kjson::jstr(icon.isEmpty() ? QStringLiteral("fa-gears") : icon);
        (*event)["process_color"] = kjson::jstr(kjson::str(entry, "color"));
        (*event)["os"] = "#0000";
        (*event)["os_title"] = "VELMAR";
        (*event)["name"] = "VELMAR";
        (*event)["photo"] = "";
        (*event)["time"] = kjson::jstr(vud_controller::nowHm());
        (*event)["demo"] = true;
        (*event)["_received"] = KTimers::now();
        m_processQueue.append(event);
    }
    next();
    return true;
}
