/*
 * Keeps one mail event stream open while the service is running and turns its events into
 * callbacks and local notifications. `startStream` launches `open`, whose stream feeds `onEvent`;
 * a failed or ended stream goes to `restart`, which waits on a timer and calls `startStream`
 * again. `stopStream` breaks that loop and makes an opening still in flight discard its result. A
 * tap on a notification comes back through `handleTap` with the payload that `show` wrote.
 */
#include "kits/mail/notifications.h"

#include "core/detach.h"
#include "core/local_notifier.h"
#include "core/prefs.h"
#include "core/timers.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/mail.h"

#include <QPointer>

namespace velmail {

namespace notify_detail {
const QString kPrefKey = QStringLiteral("notify_new_mail");
} // namespace notify_detail

namespace {

// The pointer turns null by itself when the object is destroyed, so `existing` then reports none
// and `instance` builds a new one.
QPointer<Notifications> &theOne()
{
    static QPointer<Notifications> one;
    return one;
}

} // namespace

Notifications *Notifications::existing()
{
    return theOne().data();
}

Notifications &Notifications::instance()
{
    // Owned by the session: it goes with the kit, never after the application.
    QPointer<Notifications> &one = theOne();
    if (!one) {
        // The pointer is still null while the constructor runs, so nothing called from there may
        // use `instance()`; it would start building a second object.
        one = new Notifications();
        one->setParent(&AppState::instance());
    }
    return *one;
}

Notifications::Notifications()
{
    m_openings.setFollowsContext(false);
    init();
}

void Notifications::init()
{
    // `setEnabled` and `show` call this again; a second connection would handle each tap twice.
    if (m_inited)
        return;
    m_inited = true;
    connect(&KLocalNotifier::instance(), &KLocalNotifier::activated, this,
            &Notifications::handleTap);
    m_permitted = KLocalNotifier::instance().available();
    // A stored "on" counts only while notifications are available, and a missing preference means
    // off.
    if (KPrefs::hasInstance())
        m_enabled =
            m_permitted && KPrefs::instance().getBool(notify_detail::kPrefKey).value_or(false);
}

QCoro::Task<bool> Notifications::requestPermission()
{
    m_permitted = KLocalNotifier::instance().available();
    co_return m_permitted;
}

// Returns the state reached, not the one asked for: switching on without permission stores and
// returns false. Switching off skips the permission step.
QCoro::Task<bool> Notifications::setEnabled(bool on)
{
    init();
    QPointer<Notifications> self(this);
    bool enabled = false;
    if (on) {
        QCoro::Task<bool> asking = requestPermission();
        enabled = co_await std::move(asking);
        // The object may be destroyed during the wait, so its members must not be touched before
        // this check.
        if (!self)
            co_return false;
    }
    m_enabled = enabled;
    if (KPrefs::hasInstance())
        KPrefs::instance().setBool(notify_detail::kPrefKey, m_enabled);
    co_return m_enabled;
}

bool Notifications::restartPending() const
{
    return m_retry && m_retry->isActive();
}

void Notifications::cancelRetry()
{
    if (!m_retry)
        return;
    m_retry->stop();
    // Deleted later because this can run inside the timer's own timeout, through `startStream`.
    m_retry->deleteLater();
    m_retry = nullptr;
}

void Notifications::startStream()
{
    m_running = true;
    cancelRetry();
    // Allows one stream or opening at a time, so repeated starts are harmless.
    if (m_sub || m_opening)
        return;
    const std::optional<QString> &token = AppState::instance().token();
    if (!token || token->isEmpty())
        return;
    kDetach(open(), QStringLiteral("opening the mail event stream"));
}

QCoro::Task<void> Notifications::open()
{
    QPointer<Notifications> self(this);
    const KLoadTicket opening = m_openings.next();
    m_opening = true;
    std::unique_ptr<EventStream> opened;
    bool failed = false;
    try {
        QCoro::Task<std::unique_ptr<EventStream>> opening = AppState::instance().api().stream(
            [self](std::exception_ptr) {
                if (self)
                    self->restart();
            },
            [self](const QString &name, const kjson::Object &data) {
                if (self)
                    self->onEvent(name, data);
            });
        opened = co_await std::move(opening);
    } catch (...) {
        // Just noted here, since members may be used only after the check that the object still
        // exists.
        failed = true;
    }
    if (!self)
        co_return;
    if (!opening) {
        // A stop (and perhaps a new start) overtook this opening: it is not wanted any more.
        if (opened)
            opened->cancel();
        // Leaves `m_opening` alone: it may by now belong to a newer opening.
        co_return;
    }
    m_opening = false;
    if (failed || !m_running) {
        if (opened)
            opened->cancel();
        if (failed)
            restart();
        co_return;
    }
    m_sub = std::move(opened);
    connect(m_sub.get(), &EventStream::ended, this, &Notifications::restart);
    // Catches a stream that ended before the connection above was made, whose signal would have
    // been missed.
    if (m_sub->isEnded())
        restart();
}

// Replaces any earlier timer, so several reports of the same failure leave a single retry pending.
// Nothing is scheduled when stopped or without a token.
void Notifications::restart()
{
    dropSubscription();
    cancelRetry();
    const std::optional<QString> &token = AppState::instance().token();
    if (!m_running || !token || token->isEmpty())
        return;
    // Made for each wait, so a long-lived service runs on the clock of the moment.
    m_retry = KTimers::make(this);
    m_retry->setSingleShot(true);
    connect(m_retry, &KTimer::timeout, this, &Notifications::startStream);
    m_retry->start(kRestart);
}

void Notifications::dropSubscription()
{
    if (!m_sub)
        return;
    // Emptied before cancelling, so a nested call finds nothing to drop. Disconnecting first keeps
    // an `ended` signal raised by `cancel` from scheduling a restart.
    EventStream *sub = m_sub.release();
    sub->disconnect(this);
    sub->cancel();
    // Perhaps inside its own callback: it goes once that has returned.
    sub->deleteLater();
}

void Notifications::stopStream()
{
    m_running = false;
    m_openings.drop();
    m_opening = false;
    cancelRetry();
    dropSubscription();
    // Cleared on a stop but not on a restart, so messages repeated after a reconnect are not
    // announced again.
    m_seen.clear();
}

void Notifications::onEvent(const QString &name, const kjson::Object &data)
{
    if (name == u"sync") {
        if (onSync)
            onSync();
        return;
    }
    if (name != u"new")
        return;
    QList<MailRow> fresh;
    if (const kjson::Array *list = kjson::arr(kjson::at(data, "messages"))) {
        for (const kjson::Value &element : *list) {
            const kjson::Object *object = kjson::obj(&element);
            if (!object)
                continue;
            MailRow row = MailRow::fromJson(*object);
            // Lets a uid through once: batches 7, 8, 7 and then 8, 9 yield 7 and 8, then 9.
            if (m_seen.insert(row.uid).second)
                fresh.append(std::move(row));
        }
    }
    if (fresh.isEmpty())
        return;
    std::optional<qint64> unread;
    if (const kjson::Value *count = kjson::at(data, "inboxUnread"); count && count->is_int64())
        unread = count->as_int64();
    // The handler may destroy this object, hence the check after it. It is called even when
    // notifications are off.
    QPointer<Notifications> self(this);
    if (onNew)
        onNew(fresh, unread);
    if (!self || !m_permitted || !m_enabled)
        return;
    for (const MailRow &row : std::as_const(fresh))
        show(row);
}

void Notifications::show(const MailRow &row)
{
    init();
    KLocalNotifier::instance().show(row.fromName.isEmpty() ? row.fromAddr : row.fromName,
                                    row.subject,
                                    QStringLiteral("INBOX|") + QString::number(row.uid));
}

// Splits "INBOX|42" into the folder and uid 42. A payload without exactly two pieces is ignored,
// but an unreadable number still reports the tap, with uid 0.
void Notifications::handleTap(const QString &payload)
{
    const QStringList pieces = payload.split(QLatin1Char('|'));
    if (pieces.size() != 2)
        return;
    bool ok = false;
    const qint64 uid = pieces.at(1).toLongLong(&ok);
    m_tapped = TappedMessage{pieces.at(0), ok ? uid : 0};
    Q_EMIT tappedChanged();
}

} // namespace velmail
