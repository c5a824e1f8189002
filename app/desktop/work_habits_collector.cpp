/*
 * Turns reported page changes, touches and named actions into queued events, then mirrors the
 * queue to a file and uploads it in batches. Screen time runs between `m_screenStart` and
 * `m_lastTouch`, and `record` is the one place where a new event enters `m_queue`. `syncConsent`
 * opens and closes collection through `m_enabled`, so it has to run after each change of scope or
 * consent. `resetQueue` drops the ticket in `m_runs`, and file writes, restores and uploads check
 * theirs before they change anything. File steps are queued and run later from the event loop, so
 * `save` and `restore` return before the disk is touched.
 */
#include "desktop/work_habits_collector.h"

#include "core/detach.h"
#include "core/support_paths.h"
#include "core/timers.h"
#include "desktop/work_habits_consent.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

QString eventText(const kjson::Value *value)
{
    return value && value->is_string() ? kjson::qstr(value->get_string()) : QString();
}

// Takes whole numbers only: a double gives none, and so does an unsigned value above the signed
// maximum, such as 9223372036854775808, which would turn negative in the cast.
std::optional<qint64> eventInteger(const kjson::Value *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64() && value->get_uint64() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value->get_uint64());
    return std::nullopt;
}

// The pending file goes too, since a write that was cut short may have left one with the same
// events in it.
void removeQueueFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".pending"));
}

} // namespace

// Optional members are left out when unset, not written as null; `fromJson` relies on their
// absence to tell the kinds of event apart.
kjson::Object KHabitEvent::toJson() const
{
    kjson::Object out;
    out["route"] = kjson::jstr(QStringLiteral("app:") + habitPageKey(page));
    out["ts"] = ts;
    out["kind"] = kjson::jstr(kind);
    if (durMs)
        out["dur_ms"] = *durMs;
    if (action)
        out["action"] = kjson::jstr(habitActionKey(*action));
    if (filter) {
        kjson::Object filters;
        filters[habitFilterKey(*filter).toStdString()] = kjson::jstr(habitFilterValue(*filter));
        out["filters"] = std::move(filters);
    }
    return out;
}

// The file's content is checked against the catalogue again, because it may have been written
// under another catalogue or damaged. The kind selects the branch: timed kinds need a duration,
// "filter" needs a known key with its value, and the rest must match an action's kind and key
// together.
std::optional<KHabitEvent> KHabitEvent::fromJson(const kjson::Value &value)
{
    const kjson::Object *object = value.if_object();
    if (!object)
        return std::nullopt;
    const std::optional<qint64> ts = eventInteger(kjson::at(*object, "ts"));
    const std::optional<HabitPage> page =
        habitPageFromRoute(eventText(kjson::at(*object, "route")));
    if (!ts || !page)
        return std::nullopt;
    KHabitEvent event;
    event.page = *page;
    event.ts = *ts;
    const QString kind = eventText(kjson::at(*object, "kind"));
    const std::optional<qint64> duration = eventInteger(kjson::at(*object, "dur_ms"));
    if ((kind == u"screen" || kind == u"perf") && duration) {
        // A "screen" of 1,499 ms is refused, as `endScreen` records none that short, while a
        // "perf" of 1,499 ms or even 0 is valid.
        const qint64 least = kind == u"screen" ? KWorkHabitsCollector::kMinScreenMs : 0;
        if (*duration < least || *duration > KWorkHabitsCollector::kMaxDurationMs)
            return std::nullopt;
        event.kind = kind;
        event.durMs = duration;
        return event;
    }
    if (kind == u"filter") {
        if (const kjson::Object *filters = kjson::obj(kjson::at(*object, "filters"))) {
            for (int i = 0; i < kHabitFilterCount; ++i) {
                const auto filter = static_cast<HabitFilter>(i);
                const kjson::Value *chosen =
                    kjson::at(*filters, habitFilterKey(filter).toStdString());
                if (chosen && chosen->is_string() &&
                    eventText(chosen) == habitFilterValue(filter)) {
                    event.kind = kind;
                    event.filter = filter;
                    return event;
                }
            }
            return std::nullopt;
        }
    }
    const QString key = eventText(kjson::at(*object, "action"));
    for (int i = 0; i < kHabitActionCount; ++i) {
        const auto action = static_cast<HabitAction>(i);
        if (habitActionKind(action) == kind && habitActionKey(action) == key) {
            event.kind = kind;
            event.action = action;
            return event;
        }
    }
    return std::nullopt;
}

KWorkHabitsCollector::KWorkHabitsCollector(Send send, WorkHabitsConsent *consent, Now now,
                                           Elapsed elapsedMs, CacheFile cacheFile, QObject *parent)
    : QObject(parent), m_send(std::move(send)), m_consent(consent), m_now(std::move(now)),
      m_elapsed(std::move(elapsedMs)), m_cacheFile(std::move(cacheFile))
{
    if (!m_now)
        m_now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!m_elapsed)
        m_elapsed = &KWorkHabitsCollector::systemElapsedMs;
    if (!m_cacheFile)
        m_cacheFile = &KWorkHabitsCollector::applicationCacheFile;
    m_runs.setFollowsContext(false);
}

KWorkHabitsCollector::~KWorkHabitsCollector() = default;

qint64 KWorkHabitsCollector::systemElapsedMs()
{
    // A local static is initialised once, at the first call, so collectors that use this default
    // share one stopwatch and their readings can be compared.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

QString KWorkHabitsCollector::applicationCacheFile()
{
    const QString folder = KSupportPaths::cache();
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QString::fromLatin1(kFileName));
}

// The limit itself is outside: after a touch at 1,000 the user counts as active up to 300,999 and
// as idle from 301,000.
bool KWorkHabitsCollector::isActive() const
{
    return m_lastTouch && m_elapsed() - *m_lastTouch < kIdleMs;
}

// Asks the consent directly besides `m_enabled`, so a withdrawal stops recording even before
// `syncConsent` has run. `m_consent` is a guarded pointer and turns null when the consent object
// is destroyed.
bool KWorkHabitsCollector::canCollect() const
{
    return m_scope && m_enabled && m_consent && m_consent->collect();
}

bool KWorkHabitsCollector::canRecord() const
{
    return canCollect() && m_foreground && m_visible.has_value();
}

void KWorkHabitsCollector::touch()
{
    ++m_touches;
    if (!canCollect() || !m_foreground)
        return;
    // Must come before `m_lastTouch` moves: `endScreen` caps the old stretch at the previous touch
    // plus the idle limit. With the new touch in place, the whole idle gap would count as screen
    // time.
    if (!isActive())
        endScreen();
    m_lastTouch = m_elapsed();
    if (m_visible && !m_screenStart)
        m_screenStart = m_lastTouch;
    if (!m_idleTimer) {
        m_idleTimer = KTimers::make(this);
        m_idleTimer->setSingleShot(true);
        // Closes the stretch when no touch follows. Dropping `m_shownAt` as well keeps `ready`
        // from measuring a load that the user was not there to wait for.
        connect(m_idleTimer, &KTimer::timeout, this, [this] {
            endScreen();
            m_shownAt.reset();
        });
    }
    m_idleTimer->start(std::chrono::milliseconds(kIdleMs));
}

void KWorkHabitsCollector::setVisible(std::optional<KHabitVisible> visible)
{
    if (visible == m_visible)
        return;
    // Runs while `m_visible` still holds the old page, because `record` takes the event's page
    // from it.
    endScreen();
    m_visible = std::move(visible);
    m_shownAt.reset();
    // For an idle user neither mark is set. The next touch then starts the screen time but not
    // `m_shownAt`, so this showing gets no "perf" event.
    if (canRecord() && isActive()) {
        m_screenStart = m_elapsed();
        m_shownAt = m_screenStart;
    }
}

// Closes the current stretch and clears its start first, so a second call records nothing. The end
// is capped at the idle limit: with a start at 10,000, a last touch at 12,000 and a call at
// 400,000, it is 312,000 and the duration 302,000 ms.
void KWorkHabitsCollector::endScreen()
{
    const std::optional<qint64> start = m_screenStart;
    m_screenStart.reset();
    if (!start || !m_lastTouch)
        return;
    const qint64 end = std::min(m_elapsed(), *m_lastTouch + kIdleMs);
    const qint64 duration = end - *start;
    if (duration >= kMinScreenMs)
        record(QStringLiteral("screen"), std::nullopt, duration);
}

// Forgets the running marks without recording; callers that want the screen time call `endScreen`
// first. `m_visible` stays, so a later touch can start a new stretch on the same page.
void KWorkHabitsCollector::cutVisibility()
{
    m_screenStart.reset();
    m_shownAt.reset();
    m_lastTouch.reset();
    if (m_idleTimer)
        m_idleTimer->stop();
}

void KWorkHabitsCollector::record(const QString &kind, std::optional<HabitAction> action,
                                  std::optional<qint64> durMs, std::optional<HabitFilter> filter)
{
    if (!canCollect() || !m_visible)
        return;
    // A full queue refuses the new event and keeps the older ones.
    if (m_queue.size() >= kMaxQueue)
        return;
    KHabitEvent event;
    event.page = m_visible->page;
    event.ts = m_now();
    event.kind = kind;
    event.durMs = durMs;
    event.action = action;
    event.filter = filter;
    event.serial = m_nextEventId++;
    m_queue.append(std::move(event));
}

void KWorkHabitsCollector::action(HabitAction action, std::optional<HabitPage> from)
{
    if (!canRecord())
        return;
    // `canRecord` above has already made sure that `m_visible` holds a value.
    if (from && *from != m_visible->page)
        return;
    // Comes before `record` so that a screen stretch ended by idleness is queued ahead of the
    // action that ended the idleness.
    touch();
    record(habitActionKind(action), action);
}

void KWorkHabitsCollector::filter(HabitFilter filter)
{
    if (!canRecord() || m_visible->page != HabitPage::tasks)
        return;
    touch();
    record(QStringLiteral("filter"), std::nullopt, std::nullopt, filter);
}

void KWorkHabitsCollector::ready(HabitPage page, QWidget *route)
{
    if (!canRecord() || !isActive() || !m_shownAt)
        return;
    // Both page and widget must match, so a late report from a page already left, or from another
    // widget showing the same page, is ignored.
    if (!(*m_visible == KHabitVisible{page, route}))
        return;
    const qint64 took = m_elapsed() - *m_shownAt;
    // Clearing the mark is what limits each showing to one measurement.
    m_shownAt.reset();
    record(QStringLiteral("perf"), std::nullopt, took);
}

void KWorkHabitsCollector::setForeground(bool foreground)
{
    if (foreground == m_foreground)
        return;
    if (foreground) {
        m_foreground = true;
        if (canCollect()) {
            touch();
            startTick();
        }
        return;
    }
    // The order matters: `endScreen` needs `m_lastTouch`, which `cutVisibility` clears. The upload
    // can still start with `m_foreground` false, since `flush` asks `canCollect` and not
    // `canRecord`.
    endScreen();
    cutVisibility();
    if (m_tickTimer)
        m_tickTimer->stop();
    m_foreground = false;
    kDetach(flush(), QStringLiteral("uploading work habits"));
}

void KWorkHabitsCollector::startTick()
{
    if (!m_tickTimer) {
        m_tickTimer = KTimers::make(this);
        connect(m_tickTimer, &KTimer::timeout, this,
                [this] { kDetach(flush(), QStringLiteral("uploading work habits")); });
    }
    // A running timer is left alone; restarting it at each call would push the next upload back.
    if (!m_tickTimer->isActive())
        m_tickTimer->start(std::chrono::milliseconds(kTickMs));
}

// Acts on the change between `m_enabled` and what the consent allows now, so repeated calls with
// the same answer do not restore twice.
void KWorkHabitsCollector::syncConsent()
{
    const bool allowed = m_scope && m_consent && m_consent->collect();
    if (allowed != m_enabled) {
        // Set before `restore` and `touch`, as both depend on `canCollect`, which reads it.
        m_enabled = allowed;
        if (allowed) {
            restore();
            if (m_foreground) {
                touch();
                startTick();
            }
        } else {
            resetQueue(true);
        }
    } else if (!allowed && m_consent && m_consent->loaded()) {
        discardCache();
    }
}

void KWorkHabitsCollector::setScope(std::optional<QString> scope)
{
    if (scope == m_scope)
        return;
    // The first binding after the start keeps the file, so that it can be restored once the
    // consent allows; every other change drops what the previous account left.
    const bool firstBinding = !m_scope && scope;
    m_scope = std::move(scope);
    resetQueue(!firstBinding);
    m_visible.reset();
    // Forces the next `syncConsent` to see a change, so that an allowed new account gets its own
    // restore.
    m_enabled = false;
}

void KWorkHabitsCollector::resetQueue(bool save)
{
    // Ends the old run first, so uploads and file writes begun for the old queue cannot bring it
    // back. The `save` below then takes a ticket of the new run and, with the queue empty, removes
    // the file.
    m_runs.drop();
    cutVisibility();
    if (m_tickTimer)
        m_tickTimer->stop();
    m_queue.clear();
    if (save)
        this->save();
}

void KWorkHabitsCollector::discardCache()
{
    m_queue.clear();
    save();
}

// Takes a snapshot of the queue now and writes it in a later step. Steps run in order, so the
// newest snapshot is the one that stays. An empty queue or a missing scope leaves `text` unset,
// which means removal.
void KWorkHabitsCollector::save()
{
    const KLoadTicket run = m_runs.current();
    std::optional<QByteArray> text;
    if (!m_queue.isEmpty() && m_scope) {
        kjson::Array events;
        events.reserve(std::size_t(m_queue.size()));
        for (const KHabitEvent &event : std::as_const(m_queue))
            events.push_back(event.toJson());
        kjson::Object file;
        file["scope"] = kjson::jstr(*m_scope);
        file["events"] = std::move(events);
        text = kjson::serialize(file);
    }
    enqueueFile([this, run, text] {
        const QString path = m_cacheFile();
        if (path.isEmpty())
            return;
        // Removal comes before the consent and run checks, because it is needed exactly when
        // collection has just been switched off.
        if (!text) {
            removeQueueFiles(path);
            return;
        }
        if (!canCollect() || !run)
            return;
        const QString pending = path + QStringLiteral(".pending");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(pending);
        // The queue says what the user did and when: readable by the user alone, whatever
        // the umask, also when an older file is written over.
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // The flush brings a write error, such as a full disk, to light while the old file is
        // still in place; on failure only the pending file is lost.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) ||
            !out.setPermissions(ownerOnly) || out.write(*text) != text->size() || !out.flush()) {
            out.close();
            QFile::remove(pending);
            return;
        }
        out.close();
        // rename(2) replaces the old file in one step; QFile::rename refuses an existing one.
        if (std::rename(QFile::encodeName(pending).constData(),
                        QFile::encodeName(path).constData()) != 0)
            QFile::remove(pending);
    });
}

void KWorkHabitsCollector::restore()
{
    const KLoadTicket run = m_runs.current();
    const QString scope = m_scope.value_or(QString());
    enqueueFile([this, run, scope] { restoreFrom(run, scope); });
}

void KWorkHabitsCollector::restoreFrom(const KLoadTicket &run, const QString &scope)
{
    if (!canCollect() || !run)
        return;
    const QString path = m_cacheFile();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        removeQueueFiles(path);
        return;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    // Checked again after the read, before the queue is touched.
    if (!canCollect() || !run)
        return;
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    const kjson::Object *file = parsed ? parsed->if_object() : nullptr;
    const kjson::Array *events = file ? kjson::arr(kjson::at(*file, "events")) : nullptr;
    const kjson::Value *owner = file ? kjson::at(*file, "scope") : nullptr;
    // The stored scope must be that of the account bound when the restore was asked for; a file of
    // another account falls through to the removal at the end.
    if (events && owner && owner->is_string() && kjson::qstr(owner->get_string()) == scope) {
        QList<KHabitEvent> restored;
        const std::size_t count = std::min<std::size_t>(events->size(), kMaxQueue);
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<KHabitEvent> event = KHabitEvent::fromJson((*events)[i]);
            if (!event)
                continue;
            // Serials are not stored, so each restored event takes a fresh one; `flush` needs them
            // to be unique in the queue.
            event->serial = m_nextEventId++;
            restored.append(std::move(*event));
        }
        // Restored events go first; what was recorded since the start is what overflows.
        m_queue = restored + m_queue;
        // With 1,150 restored and 80 recorded since, the queue holds 1,230 and the last 30 go.
        if (m_queue.size() > kMaxQueue)
            m_queue.resize(kMaxQueue);
        prune();
        if (!m_queue.isEmpty()) {
            if (m_foreground)
                kDetach(flush(), QStringLiteral("uploading work habits"));
            return;
        }
    }
    // Reached when the file does not parse, belongs to another scope or leaves no event to keep.
    removeQueueFiles(path);
}

// Keeps events from 36 hours back to 5 minutes ahead of the wall clock, both limits included. The
// allowance ahead covers a clock that was set back a little after the event.
void KWorkHabitsCollector::prune()
{
    const qint64 now = m_now();
    m_queue.removeIf([now](const KHabitEvent &event) {
        return event.ts < now - kKeepPastMs || event.ts > now + kKeepFutureMs;
    });
}

void KWorkHabitsCollector::enqueueFile(std::function<void()> step)
{
    m_fileOps.push_back(std::move(step));
    // At most one wake-up is outstanding. While a step runs, it is enough to append, since
    // `runNextFileStep` schedules what is left.
    if (m_fileScheduled || m_fileRunning)
        return;
    m_fileScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { runNextFileStep(); }, Qt::QueuedConnection);
}

void KWorkHabitsCollector::runNextFileStep()
{
    m_fileScheduled = false;
    if (!m_fileOps.empty()) {
        // Taken off the queue before it runs, because a step may add others: `restoreFrom` can
        // call `flush`, which calls `save`.
        std::function<void()> step = std::move(m_fileOps.front());
        m_fileOps.pop_front();
        m_fileRunning = true;
        step();
        m_fileRunning = false;
    }
    if (m_fileOps.empty()) {
        Q_EMIT filesDone();
        return;
    }
    m_fileScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { runNextFileStep(); }, Qt::QueuedConnection);
}

QCoro::Task<void> KWorkHabitsCollector::flush()
{
    if (!canCollect())
        co_return;
    prune();
    // Comes before the check for a running upload, so events recorded during one still reach the
    // file at each trigger.
    save();
    if (m_flushing || m_queue.isEmpty())
        co_return;
    QPointer guard(this);
    const KLoadTicket run = m_runs.current();
    // Taken before sending: if the user makes a newer choice while the batch is under way, a
    // refusal in its answer no longer counts.
    const KLoadTicket consentRequest = m_consent->requestTicket();
    m_flushing = true;
    try {
        // All conditions are read again for each batch, as they may change during the wait. A
        // queue of 300 goes out as 120, 120 and 60.
        while (m_scope && m_enabled && m_consent && m_consent->collect() && run &&
               !m_queue.isEmpty()) {
            const qsizetype count = std::min<qsizetype>(kBatch, m_queue.size());
            kjson::Array batch;
            QList<quint64> sent;
            for (qsizetype i = 0; i < count; ++i) {
                batch.push_back(m_queue.at(i).toJson());
                sent.append(m_queue.at(i).serial);
            }
            QCoro::Task<kjson::Object> pending = m_send(std::move(batch));
            const kjson::Object answer = co_await std::move(pending);
            // The collector may have been destroyed during the wait, so no member may be read
            // before this check.
            if (!guard)
                co_return;
            // The run ended, so the queue now belongs to a new one. Leaving by `break` still
            // reaches the reset of `m_flushing`, without which no later upload would start.
            if (!run)
                break;
            const kjson::Value *collect = kjson::at(answer, "collect");
            if (collect && collect->is_bool() && !collect->get_bool()) {
                // The consent is told first, because `syncConsent` reads it to decide whether to
                // empty the queue and remove the file.
                if (m_consent)
                    m_consent->refuseCollection(consentRequest,
                                                eventText(kjson::at(answer, "status")));
                syncConsent();
                break;
            }
            // An answer without both flags true confirms nothing, so the batch stays queued.
            if (!kjson::isTrue(kjson::at(answer, "ok")) || !kjson::isTrue(collect))
                break;
            // Goes by serial and not by position, since the queue may have been pruned or added to
            // during the wait.
            m_queue.removeIf(
                [&sent](const KHabitEvent &event) { return sent.contains(event.serial); });
            // Saved after each batch, so that a restart does not send confirmed events again.
            save();
        }
    } catch (...) {
        // A failed upload keeps the events for the next trigger.
    }
    if (guard)
        m_flushing = false;
}
