/*
 * Polls a feed for one screen and turns its answers into cards, notes and badges. An answer
 * updates rules, texts and cursors and fills the queues; next() moves events from there into the
 * observed values, and when a punch or material card ends it calls next() again. A realtime
 * connection merely hurries the next poll, as the events themselves come from the feed. Run
 * tickets hold this together: stopAll() starts a new run, and coroutines and delayed callbacks
 * with an older ticket stop short. setScreen() starts the work and dispose() ends it for good.
 */
#include "kits/tv_overlays/overlay_controller.h"

#include "core/api.h"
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
// Compared with whole seconds from ageSeconds(): 179,900 ms counts as 179 and is still shown,
// 180,000 ms counts as 180 and is dropped.
constexpr qint64 kPunchMaxAgeS = 180;
constexpr qint64 kProcessMaxAgeS = 120;
constexpr int kPunchBadgesKept = 3;

/// A shared copy of an event of a block, stamped with the time it was taken.
template <class Event>
std::shared_ptr<const Event> stamped(const Event &event, std::optional<qint64> stamp)
{
    auto copy = std::make_shared<Event>(event);
    copy->receivedMs = stamp;
    return copy;
}

// Unlike the clock card, this uses the machine's own time zone; neither the server offset nor
// tzMin enters.
QString nowHm()
{
    return QDateTime::fromMSecsSinceEpoch(vud::wallMs())
        .toLocalTime()
        .toString(QStringLiteral("HH:mm"));
}

} // namespace vud_controller

using std::chrono::milliseconds;

// Keeps at most m_limit ids and forgets the oldest first. Inserting a known id again does not
// renew its place: with a limit of 2, the sequence a, b, a, c forgets a.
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
    // Connects the timeout once to a std::function member, passed by address, so that later code
    // can swap or clear the action without reconnecting. An empty action makes the timeout do
    // nothing; a null pointer leaves the connecting to the lines below.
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
        // The card goes in two steps: a copy flagged as leaving is published, and 500 ms later the
        // value is cleared. The pointer comparison spares a new clock card shown in between,
        // because that is a different object.
        auto leaving = std::make_shared<const VudClockState>(shown->leave());
        m_clock.set(leaving);
        KTimers::singleShot(milliseconds(500), this, [this, leaving] {
            if (m_clock.value() == leaving)
                m_clock.set(nullptr);
        });
    });
    if (m_audioFactory)
        m_punchAudio = m_audioFactory();
    // The column filter is optional. Without an instance m_columns stays null and processFilter()
    // gives no value, so process events of all columns pass.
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
    // Must come before the comparison below, so that going from "jp" to "ja" counts as no change
    // and does not restart the feed.
    if (lang == u"ja")
        lang = QStringLiteral("jp");
    if (key == m_screen && lang == m_lang)
        return;
    // A call on show survives a change to another screen key (none is ever filled here).
    const bool keepCall = key.has_value() && m_call.value() && !m_call.value()->leaving;
    stopAll(keepCall);
    // stopAll() leaves the clock alone, so its schedule and a clock card on show outlast a change
    // from one screen key to another.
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
    // Set before the teardown. It makes a second call return at once, such as the destructor's
    // after an explicit dispose(), and a fetchFeed() that is still waiting checks it when it
    // resumes.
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

// Clears what belongs to the current screen, while the seen ids, the texts and the poll interval
// stay. Because the cursors go but the ids stay, a new feed that repeats old events does not show
// them again as long as their ids are remembered.
void TvOverlayController::stopAll(bool keepCall)
{
    // Comes first, so that callbacks and coroutines of the old run already find their ticket
    // outdated, whatever the steps below set off.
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
        // The member has to be cleared here: startRealtime() does nothing while it is set, and the
        // next screen would get no connection.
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
    // Raised before stop(), so that a playVoice() waiting for the player finds a different token
    // and does not restart the punch timer.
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

// No value and an empty list both mean no restriction: processMatches() then accepts the event and
// fetchFeed() sends no "procs".
std::optional<QStringList> TvOverlayController::processFilter() const
{
    if (!m_rules.filterByColumns || !m_columns)
        return std::nullopt;
    return static_cast<VudProcessColumns *>(m_columns.data())->value();
}

bool TvOverlayController::processMatches(const TvOverlayProcess &event) const
{
    const std::optional<QStringList> filter = processFilter();
    if (!filter || filter->isEmpty())
        return true;
    return filter->contains(event.process) || filter->contains(event.processSlug);
}

// ---- Feed

std::optional<QUrl> TvOverlayController::streamUrlOf(const TvOverlayStream &rt,
                                                     const TvOverlaySource &source,
                                                     const QString &screen)
{
    const QString &token = rt.token;
    if (token.isEmpty())
        return std::nullopt;
    QUrl url(source.absolute(rt.path.isEmpty() ? QStringLiteral("/rt/events") : rt.path));
    // The origin check below uses port(443) to fill in the default, so an address without a port
    // and one with ":443" count as the same origin.
    const QUrl base(KConfig::baseUrl());
    // The token is the stream's only credential: it goes to the workspace's https origin alone.
    if (!url.isValid() || url.scheme() != u"https" || base.scheme() != u"https" ||
        url.host() != base.host() || url.port(443) != base.port(443))
        return std::nullopt;
    // User info and fragment from the path are dropped, and setQuery() replaces a query the path
    // may have brought along. The stream thus gets the three parameters below and no others.
    url.setUserInfo(QString());
    url.setFragment(QString());
    url.setQuery(
        QString::fromLatin1(kQueryText({{QStringLiteral("t"), token},
                                        {QStringLiteral("p"), QStringLiteral("/tv/") + screen},
                                        {QStringLiteral("l"), QStringLiteral("tv-overlays")}})),
        QUrl::StrictMode);
    return url;
}

// The ticket is taken by value because it must outlast the wait, while the timer action it came
// from may be replaced. One request per run is in flight at a time: a second call returns at once,
// and the running one schedules the next poll when it ends.
QCoro::Task<void> TvOverlayController::fetchFeed(KLoadTicket run, bool first)
{
    if (!m_screen || !run.newest() || (m_fetching && *m_fetching == run.seq()))
        co_return;
    m_fetching = run.seq();
    TvOverlayQuery extra;
    // The first request of a run asks for the stream data and has no cursors to send. Later ones
    // name the last position of a kind, provided that kind is switched on and a cursor has arrived
    // for it.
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
    // The controller can be destroyed during the wait. The guard pointer reveals that afterwards,
    // and the shared pointer keeps the source alive for as long as the request needs it.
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
    // self is tested first, since the member tests need a living object. An outdated run leaves
    // m_fetching as it is, because a newer run may have put its own number there.
    if (!self || self->m_disposed || !run.newest())
        co_return;
    // A failed request skips the applying but still reaches scheduleFeed(), so an error costs one
    // interval and does not end the polling.
    if (answer) {
        const TvOverlayFeed feed = TvOverlayFeed::fromJson(*answer);
        applyAnswer(feed);
        if (first && m_streamUrl && anyKindOn())
            startRealtime(run);
        next();
    }
    if (m_fetching == run.seq())
        m_fetching.reset();
    if (run.newest())
        scheduleFeed(run);
}

void TvOverlayController::applyAnswer(const TvOverlayFeed &feed)
{
    // Rules go first because the clock test below and the later kindOn() calls read them. An
    // answer without a rules block leaves the earlier rules in force.
    if (feed.rules)
        m_rules = *feed.rules;
    if (feed.poll)
        m_pollMs = *feed.poll;
    // The answer's own rules decide: an answer without rules keeps the clock on.
    if (feed.clock && !(feed.rules && m_rules.clockOff))
        setupClock(*feed.clock);
    if (feed.stream)
        m_streamUrl = streamUrlOf(*feed.stream, *m_source, m_screen.value_or(QString()));
    // A punch block that is not complete ends the reading here. The material and process blocks of
    // this answer are then not applied and their cursors stay where they were.
    if (feed.punch && !applyPunch(*feed.punch))
        return;
    if (feed.material && !applyMaterial(*feed.material))
        return;
    if (feed.process)
        applyProcess(*feed.process);
}

bool TvOverlayController::applyPunch(const TvOverlayPunchBlock &block)
{
    // The texts have to be stored before the events are taken, because takePunch() looks up the
    // phrase in m_punchCopy. A phrase that arrives together with its first event is thus found.
    if (block.copy)
        m_punchCopy = *block.copy;
    if (block.cursor)
        m_punchCursor = block.cursor;
    for (const TvOverlayPunch &event : block.events)
        takePunch(event);
    return block.complete;
}

bool TvOverlayController::applyMaterial(const TvOverlayMaterialBlock &block)
{
    if (block.copy)
        m_materialCopy = *block.copy;
    if (block.cursor)
        m_materialCursor = block.cursor;
    if (block.recent)
        m_materialRecent = *block.recent;
    for (const TvOverlayMaterial &event : block.events)
        takeMaterial(event);
    return block.complete;
}

bool TvOverlayController::applyProcess(const TvOverlayProcessBlock &block)
{
    if (block.copy)
        m_processCopy = *block.copy;
    if (block.catalog)
        m_processCatalog = *block.catalog;
    if (block.cursor)
        m_processCursor = block.cursor;
    for (const TvOverlayProcess &event : block.events)
        takeProcess(event);
    return block.complete;
}

void TvOverlayController::takePunch(const TvOverlayPunch &event)
{
    if (m_punchSeen.contains(event.id))
        return;
    // Without its text the event waits: a later answer may bring the phrase.
    if (!m_punchCopy.phrases.contains(event.phrase))
        return;
    m_punchSeen.insert(event.id);
    if (m_punchQueue.size() < kPunchQueueLimit)
        m_punchQueue.append(vud_controller::stamped(event, KTimers::now()));
}

void TvOverlayController::takeMaterial(const TvOverlayMaterial &event)
{
    if (m_materialSeen.contains(event.id))
        return;
    // The id is marked even if the queue is full. Overflow therefore drops the newest event, and a
    // repeat in a later answer does not bring it back while the id is remembered.
    m_materialSeen.insert(event.id);
    // Material events get no time stamp, since next() shows them whatever their age; punch and
    // process events are stamped and can expire.
    if (m_materialQueue.size() < kMaterialQueueLimit)
        m_materialQueue.append(std::make_shared<const TvOverlayMaterial>(event));
}

void TvOverlayController::takeProcess(const TvOverlayProcess &event)
{
    if (m_processSeen.contains(event.id))
        return;
    m_processSeen.insert(event.id);
    if (m_processQueue.size() < kProcessQueueLimit)
        m_processQueue.append(vud_controller::stamped(event, KTimers::now()));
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
        // No rules have arrived yet, for instance because the first request failed. That request
        // is repeated in its first form, so that it asks for the stream data again.
        first = true;
        delay = kNoRulesRetry;
    } else {
        // While the stream is connected it announces news, so the feed runs at the interval
        // m_pollMs; without it the feed follows kOfflinePoll.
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
    // The callbacks and the address provider carry the ticket of the run that made the client, and
    // they check it before acting. A client left over from an earlier screen cannot change the
    // state of the current one.
    m_realtime = new VudRealtime([this, run](QString name) { onStreamEvent(run, name); },
                                 [this, run](bool connected) {
                                     if (!run.newest())
                                         return;
                                     m_live.set(connected);
                                     // The pending poll was timed for the old connection state.
                                     // Rescheduling applies the new pace now and not after the old
                                     // delay has run out.
                                     scheduleFeed(run);
                                 },
                                 [this, run] { return provideStreamUrl(run); },
                                 QByteArrayLiteral("BRISEL-DADI"), this);
    m_realtime->start();
}

// The address that came with the feed is handed out once; later calls ask the feed for a new one.
// The result is empty if the run is outdated, the request throws, the answer has no stream block
// or streamUrlOf() refuses the address.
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
        if (const std::optional<TvOverlayStream> rt = tvOverlayStreamOf(answer))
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
    // The event brings a name and no data, so it leads to a normal poll with cursors. Starting the
    // timer again for a further event gathers a burst into one request, kEventDelay after the last
    // of them.
    m_eventRun = run;
    m_eventTimer->start(kEventDelay);
}

void TvOverlayController::onColumns()
{
    // Matching badges are collected first because dropProcess() replaces the list that the loop
    // walks through. Demo badges stay whatever the filter says, and queued events are checked
    // later in next().
    QList<VudProcessEvent> dropped;
    for (const std::shared_ptr<const VudProcessBadgeState> &badge : m_processBadges.value())
        if (!badge->leaving && !badge->event->demo && !processMatches(*badge->event))
            dropped.append(badge->event);
    for (const VudProcessEvent &event : std::as_const(dropped))
        dropProcess(event);
}

// ---- Queue and cards

qint64 TvOverlayController::ageSeconds(std::optional<qint64> receivedMs) const
{
    // An event without a stamp counts as new and so does not expire.
    if (!receivedMs)
        return 0;
    return std::max<qint64>(0, (KTimers::now() - *receivedMs) / 1000);
}

QString TvOverlayController::photoOf(const QString &photo) const
{
    return photo.isEmpty() ? QString() : m_source->absolute(photo);
}

// The caller gets the pointer so that stopAll() can stop the timer early. Otherwise the timer
// disposes of itself: deleteLater() waits for the event loop, so the running callback stays
// intact, and the QPointer kept in a list turns null afterwards.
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

// Binds fn to the run current at the time of the call. If stopAll() comes before the delay is
// over, the ticket is outdated and fn is not called.
void TvOverlayController::after(milliseconds delay, std::function<void()> fn)
{
    KTimers::singleShot(delay, this, [run = m_run, fn = std::move(fn)] {
        if (run.newest())
            fn();
    });
}

void TvOverlayController::next()
{
    // A call on show holds everything back. The events stay queued, but punch and process events
    // go on ageing from the moment they were taken.
    if (!m_screen || m_call.value())
        return;
    if (badgeMode()) {
        const QList<VudPunchEvent> queued = std::exchange(m_punchQueue, {});
        for (const VudPunchEvent &event : queued)
            if (ageSeconds(event->receivedMs) < vud_controller::kPunchMaxAgeS)
                showBadge(event);
    } else if (!m_punch.value()) {
        // Expired events are discarded until a fresh one turns up, so a queue that was held up for
        // long does not replay old punches one card after another.
        while (!m_punchQueue.isEmpty()) {
            const VudPunchEvent event = m_punchQueue.takeFirst();
            if (ageSeconds(event->receivedMs) < vud_controller::kPunchMaxAgeS) {
                showPunch(event);
                break;
            }
        }
    }
    // Tested after the punch part, which may just have set m_punch: a waiting punch goes first and
    // material follows when finishPunch() leads back here. The reverse does not hold, as a punch
    // card may come while a material card is on show.
    if (!m_material.value() && !m_punch.value() && !m_materialQueue.isEmpty())
        showMaterial(m_materialQueue.takeFirst());
    // Process badges wait for neither card. The queue is emptied in one go, and events that fail
    // the filter or are too old are dropped for good.
    const QList<VudProcessEvent> processes = std::exchange(m_processQueue, {});
    for (const VudProcessEvent &event : processes) {
        if (!event->demo && !processMatches(*event))
            continue;
        if (ageSeconds(event->receivedMs) < vud_controller::kProcessMaxAgeS)
            showProcess(event);
    }
}

void TvOverlayController::showPunch(const VudPunchEvent &event)
{
    using namespace vud_controller;
    const QString &phraseKey = event->phrase;
    const QString phrase = m_punchCopy.phrases.value(phraseKey);
    // Counts code points and not UTF-16 units, so a character outside the basic plane counts once.
    // A text of 100 points stays 100 × 180 = 18,000 ms in "jp"; in another language 100 × 85 =
    // 8,500 ms is raised to the minimum of 14,000 ms.
    const qint64 points = phrase.toUcs4().size();
    const qint64 perPoint = m_lang == u"jp" ? kPunchMsPerPointJp : kPunchMsPerPoint;
    const milliseconds duration(
        std::clamp<qint64>(points * perPoint, kPunchMin.count(), kPunchMax.count()));
    // The note of the previous punch lasts ten seconds, but the next card can come 900 ms after
    // the last one ended. The note therefore gives way here, together with its timer.
    m_noteTimer->stop();
    m_punchNote.set(std::nullopt);
    auto state = std::make_shared<VudPunchState>();
    state->event = event;
    state->copy = m_punchCopy;
    state->duration = duration;
    state->photoUrl = photoOf(event->photo);
    m_punch.set(state);
    m_punchShownAt = KTimers::now();
    m_punchAction = [this, event] { finishPunch(event); };
    m_punchTimer->start(duration);
    if ((event->demo && phrase.isEmpty()) || !m_punchAudio)
        return;
    // A new token makes an earlier playVoice() that is still waiting give up, so the end of an old
    // voice cannot shorten this card.
    const quint64 token = ++m_voiceToken;
    const QString url = m_source->punchAudio(m_screen.value_or(QString()), m_lang, phraseKey);
    kDetach(playVoice(token, event, url), QStringLiteral("playing a punch voice"));
}

// Shortens the card once its voice has been played. If playing fails, the timer set by showPunch()
// stays and the card keeps its full duration. The arguments are taken by value, since they must
// live through the wait.
QCoro::Task<void> TvOverlayController::playVoice(quint64 token, VudPunchEvent event, QString url)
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
    // A card stays at least 6,500 ms in total and 1,800 ms after the voice, as far as its duration
    // allows. For an 18,000 ms card, a voice ending at 3,000 ms leaves 3,500 ms more, one ending
    // at 10,000 ms leaves 1,800 ms, and one ending at 17,000 ms leaves the last 1,000 ms.
    qint64 tail = std::max<qint64>(kVoiceTailFloor.count() - elapsed, kVoiceTailMin.count());
    // The card never outstays its display time.
    tail = std::min(tail, std::max<qint64>(left, 0));
    m_punchTimer->start(milliseconds(tail));
}

// The event is taken by value because clearing m_punchAction below destroys the closure that holds
// the caller's copy.
void TvOverlayController::finishPunch(VudPunchEvent event)
{
    if (!m_punch.value() || m_punch.value()->event != event)
        return;
    // Raised before the player stops, so that a voice cut off here cannot start the punch timer
    // again.
    ++m_voiceToken;
    if (m_punchAudio)
        m_punchAudio->stop();
    m_punchTimer->stop();
    m_punchAction = nullptr;
    m_punch.set(nullptr);
    if (!event->demo) {
        const QString &action = event->action;
        QString message;
        if (action == u"out")
            message = m_punchCopy.thanks;
        else if (action == u"in")
            message = m_punchCopy.welcome;
        else
            message = m_punchCopy.actions.value(action);
        // An action other than "in" and "out" takes its text from the actions table; if the table
        // has no entry, the note shows the name with an empty message.
        m_punchNote.set(VudPunchNote{event->name, message});
        m_noteTimer->start(vud_controller::kNoteTime);
    }
    after(vud_controller::kAfterPunch, [this] { next(); });
}

void TvOverlayController::showBadge(const VudPunchEvent &event)
{
    auto state = std::make_shared<VudPunchBadgeState>();
    state->event = event;
    state->copy = m_punchCopy;
    state->photoUrl = photoOf(event->photo);
    for (;;) {
        // Read afresh in each round, because dropBadge() publishes a new list. Badges already
        // leaving are not counted, so each drop lowers the number by one.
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
    // Timers that have fired delete themselves and leave null pointers behind. Clearing these out
    // keeps the list from growing through a long run.
    m_badgeTimers.removeIf([](const QPointer<KTimer> &timer) { return timer.isNull(); });
    m_badgeTimers.append(oneShot(vud_controller::kBadgeTime, [this, run = m_run, event] {
        if (run.newest())
            dropBadge(event);
    }));
}

// A badge leaves in two steps: it is flagged first and removed after 260 ms. The test for leaving
// makes a second call harmless, as when the badge's own timer fires after it was already pushed
// out by a newer one.
void TvOverlayController::dropBadge(VudPunchEvent event)
{
    VudPunchBadges list = m_punchBadges.value();
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&event](const auto &badge) { return badge->event == event; });
    if (at == list.end() || (*at)->leaving)
        return;
    // A new state object replaces the old one in the list, so whoever still holds the previous
    // state sees no change in it.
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

void TvOverlayController::showProcess(const VudProcessEvent &event)
{
    auto state = std::make_shared<VudProcessBadgeState>();
    state->event = event;
    state->copy = m_processCopy;
    state->photoUrl = photoOf(event->photo);
    const int max = procMax();
    for (;;) {
        const VudProcessBadges &shown = m_processBadges.value();
        const auto standing = std::count_if(shown.begin(), shown.end(),
                                            [](const auto &badge) { return !badge->leaving; });
        // Room is made before the new badge is added. With a maximum of 3 and 3 standing, the
        // first round flags the oldest, the second counts 2 and ends the loop, and the new badge
        // makes it 3 again.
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
    if (!event->demo)
        processSound();
}

// Called from the badge's timer, from showProcess() to make room and from onColumns(). Taking the
// event by value keeps it alive while the list it came from is replaced.
void TvOverlayController::dropProcess(VudProcessEvent event)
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
    // Badges that arrive close together share one sound. With badges at 0, 1,000 and 1,600 ms the
    // sound plays at 0 and 1,600 ms, since the gap is measured from the last sound started and not
    // from the last badge.
    if (m_lastProcessSound && now - *m_lastProcessSound < vud_controller::kSoundGap.count())
        return;
    m_lastProcessSound = now;
    // The player is made when the first sound is due. It is separate from the punch player, so
    // finishPunch() does not cut off a process sound when it stops the voice.
    if (!m_processAudio && m_audioFactory)
        m_processAudio = m_audioFactory();
    if (!m_processAudio)
        return;
    kDetach(m_processAudio->play(m_source->absolute(url), vud_controller::kSoundLimit,
                                 m_source->headers()),
            QStringLiteral("playing the process sound"));
}

void TvOverlayController::showMaterial(const VudMaterialEvent &event)
{
    // The queued event is const, so the photo addresses are completed in a copy. That copy is the
    // event of the card from here on: the timer action must compare with shown, because event is a
    // different object and would not match.
    auto copy = std::make_shared<TvOverlayMaterial>(*event);
    for (QString *photo : {&copy->requesterPhoto, &copy->receiverPhoto, &copy->buyerPhoto})
        *photo = photoOf(*photo);
    const VudMaterialEvent shown = copy;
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
    if (!m_screen || !m_punchCopy.present)
        return false;
    static constexpr const char *kPhrases[] = {"ontime", "early", "out_overtime",
                                               "interval_return"};
    // Successive previews go through the four phrases in turn. If the feed's texts lack the
    // phrase, the card still appears for the minimum time, but showPunch() plays no voice.
    const QString phrase = QString::fromLatin1(kPhrases[m_previewCount % 4]);
    ++m_previewCount;
    QString action = QStringLiteral("in");
    if (phrase == u"out_overtime")
        action = QStringLiteral("out");
    else if (phrase == u"interval_return")
        action = QStringLiteral("interval_return");
    const QString &demoText = m_punchCopy.demo;
    auto event = std::make_shared<TvOverlayPunch>();
    event->id = QStringLiteral("demo-%1").arg(vud::wallMs());
    event->name = QStringLiteral("VELMAR");
    event->phrase = phrase;
    event->action = action;
    event->time = vud_controller::nowHm();
    event->location = demoText.isEmpty() ? QStringLiteral("PREVIEW") : demoText;
    event->demo = true;
    event->receivedMs = KTimers::now();
    // Goes straight into the queue, past the seen ids, the phrase check and the queue limit of
    // takePunch(). The preview still waits its turn behind queued punches, and in badge mode it
    // appears as a badge.
    m_punchQueue.append(event);
    next();
    return true;
}

bool TvOverlayController::previewMaterial()
{
    if (!m_screen || !m_materialCopy.present)
        return false;
    auto event = std::make_shared<TvOverlayMaterial>();
    // The negative wall time is the id here, whereas the other two previews use a "demo-" prefix.
    // The event does not pass through takeMaterial(), so the id is not remembered as seen.
    event->id = QString::number(-vud::wallMs());
    event->kind = QStringLiteral("arrived");
    event->title = m_materialCopy.arrived;
    event->item = QStringLiteral("SS400 PL t9×1219×2438");
    event->qty = QStringLiteral("3 ") + m_materialCopy.unit;
    event->os = QStringLiteral("#0000");
    event->osTitle = QStringLiteral("VELMAR");
    event->supplier = QStringLiteral("VELMAR");
    event->requester = QStringLiteral("VELMAR");
    event->po = QStringLiteral("PO-0000-0000");
    event->time = vud_controller::nowHm();
    event->demo = true;
    m_materialQueue.append(event);
    next();
    return true;
}

bool TvOverlayController::previewProcess()
{
    // Unlike the other two previews, this one also requires its kind to be switched on in the
    // rules.
    if (!m_screen || !kindOn("process") || !m_processCopy.present)
        return false;
    TvOverlayProcessKind entry;
    bool found = false;
    const std::optional<QStringList> filter = processFilter();
    // The preview prefers the first column of the filter, matched by key or slug, so that it looks
    // like what this screen shows. Without a match it takes the first catalog entry, and with an
    // empty catalog the fields stay at their defaults apart from the icon.
    const QString wanted = filter && !filter->isEmpty() ? filter->constFirst() : QString();
    for (const TvOverlayProcessKind &candidate : std::as_const(m_processCatalog)) {
        if (!wanted.isEmpty() && (candidate.key == wanted || candidate.slug == wanted)) {
            entry = candidate;
            found = true;
            break;
        }
    }
    if (!found && !m_processCatalog.isEmpty())
        entry = m_processCatalog.constFirst();
    const qint64 stamp = vud::wallMs();
    static constexpr const char *kActions[] = {"start", "pause", "complete"};
    for (int i = 0; i < 3; ++i) {
        const QString action = QString::fromLatin1(kActions[i]);
        const QString label = m_processCopy.actionName(action);
        auto event = std::make_shared<TvOverlayProcess>();
        // The three events share one stamp, so the index is needed to keep their ids apart.
        event->id = QStringLiteral("demo-%1-%2").arg(stamp).arg(i);
        event->action = action;
        event->actionLabel = label.isEmpty() ? action : label;
        event->process = entry.key;
        event->processSlug = entry.slug;
        event->processLabel = entry.label;
        event->processIcon = entry.icon.isEmpty() ? QStringLiteral("fa-gears") : entry.icon;
        event->processColor = entry.color;
        event->os = QStringLiteral("#0000");
        event->osTitle = QStringLiteral("VELMAR");
        event->name = QStringLiteral("VELMAR");
        event->time = vud_controller::nowHm();
        // The demo flag lets the events past the column filter in next() and keeps showProcess()
        // from playing the sound.
        event->demo = true;
        event->receivedMs = KTimers::now();
        m_processQueue.append(event);
    }
    next();
    return true;
}
