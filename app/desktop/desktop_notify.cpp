/*
 * Polls the server for unread notifications and shows the new ones through the D-Bus notification
 * service. KDesktopNotify::start connects the service, then creates the timer; a poll compares
 * item ids with the mark stored under lastIdKey, advances the mark and passes fresh items to show.
 * The payload is filed under the id the service returned, and a click takes it out again for open.
 * Objects may be deleted while a coroutine waits, so a QPointer is tested before members are used
 * again.
 */
#include "desktop/desktop_notify.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/timers.h"
#include "core/workspace.h"
#include "desktop/desk_tray.h"
#include "nav/hub.h"
#include "nav/nav.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDebug>
#include <QPointer>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kNotifyService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotifyPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kPollSeconds = 60;
// Five fresh items still appear one by one; six become one summary.
constexpr int kSummaryAbove = 5;
constexpr int kBodyLimit = 200;
bool s_notifyStarted = false;

/// Awaits a D-Bus reply; the bus's own time-out ends the wait when the service never answers.
QCoro::Task<QDBusMessage> callService(QString method, QVariantList arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(kNotifyService, kNotifyPath, kNotifyService, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message);
    auto *watcher = new QDBusPendingCallWatcher(pending);
    co_await qCoro(watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher->reply();
    watcher->deleteLater();
    // Errors and time-outs arrive as messages of another type; throwing lets the callers handle
    // them in their catch blocks.
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error(
            (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString());
    co_return reply;
}

QString summaryBody(int count)
{
    const QString n = QString::number(count);
    const QString lang = KSession::instance().lang();
    if (lang == u"jp")
        return QStringLiteral("新しいお知らせが ") + n + QStringLiteral(" 件あります");
    if (lang == u"pt")
        return n + QStringLiteral(" avisos novos");
    return n + QStringLiteral(" new notifications");
}

// Builds what open reads after a click: id is the target's id, notification_id the item's own. An
// item without a target or route falls back to the notification route.
kjson::Object payloadOf(const kjson::Object &item)
{
    kjson::Object target;
    if (const kjson::Object *t = kjson::obj(kjson::at(item, "target")))
        target = *t;
    const kjson::Value *route = kjson::at(target, "route");
    kjson::Object args;
    if (const kjson::Object *a = kjson::obj(kjson::at(target, "args")))
        args = *a;
    return kjson::Object{
        {"route", kjson::jstr(!route || route->is_null() ? QStringLiteral("notification")
                                                         : kjson::str(route))},
        {"id", kjson::integer(target, "id")},
        {"args", std::move(args)},
        {"web_url", kjson::jstr(kjson::str(item, "web_url"))},
        {"notification_id", kjson::integer(item, "id")},
    };
}

/// An item's id; a value that is not a whole number fails the poll.
qint64 idOf(const kjson::Object &item)
{
    const kjson::Value *id = kjson::at(item, "id");
    // A missing or null id counts as 0. The marks that poll stores are 0 or higher, so such an
    // item is not treated as new.
    if (!id || id->is_null())
        return 0;
    if (id->is_int64())
        return id->get_int64();
    // Clearing the top bit keeps the result from turning negative: 2^63 + 5 becomes 5.
    if (id->is_uint64())
        return qint64(id->get_uint64() & 0x7FFFFFFFFFFFFFFFULL);
    if (id->is_double())
        return qint64(id->get_double());
    throw std::runtime_error("a notification id is not a number");
}

} // namespace

KFreedesktopNotifications::KFreedesktopNotifications(QObject *parent) : QObject(parent) {}

// Takes back both signal subscriptions; the arguments must match those in connectService, or
// nothing is disconnected.
KFreedesktopNotifications::~KFreedesktopNotifications()
{
    if (m_listening) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.disconnect(kNotifyService, kNotifyPath, kNotifyService, QStringLiteral("ActionInvoked"),
                       this, SLOT(onAction(uint, QString)));
        bus.disconnect(kNotifyService, kNotifyPath, kNotifyService,
                       QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
    }
}

bool KFreedesktopNotifications::present()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusConnectionInterface *names = bus.interface();
    if (names->isServiceRegistered(kNotifyService).value())
        return true;
    // A service that is installed but not running counts as present too, since the bus can start
    // it on the first call.
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kNotifyService);
}

QCoro::Task<bool> KFreedesktopNotifications::connectService()
{
    QPointer<KFreedesktopNotifications> self(this);
    try {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            throw std::runtime_error(bus.lastError().message().isEmpty()
                                         ? std::string("no session bus")
                                         : bus.lastError().message().toStdString());
        // Set before the await, so an overlapping or later call does not subscribe again. The
        // destructor reads the flag to know whether there is something to disconnect.
        if (!m_listening) {
            m_listening = true;
            bus.connect(kNotifyService, kNotifyPath, kNotifyService,
                        QStringLiteral("ActionInvoked"), this, SLOT(onAction(uint, QString)));
            bus.connect(kNotifyService, kNotifyPath, kNotifyService,
                        QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
        }
        // This call also proves that the service answers: when the first attempt fails, m_ready
        // stays false and a later call can try again.
        const QDBusMessage reply = co_await callService(QStringLiteral("GetCapabilities"), {});
        if (!self)
            co_return false;
        const QStringList capabilities = reply.arguments().value(0).toStringList();
        m_markup = capabilities.contains(QStringLiteral("body-markup"));
        m_ready = true;
    } catch (const std::exception &error) {
        qWarning().noquote() << "brisel-desktop notificações:" << error.what();
    }
    co_return self &&m_ready;
}

QCoro::Task<uint> KFreedesktopNotifications::notify(QString title, QString body,
                                                    QString actionLabel)
{
    if (m_markup)
        body = escapeMarkup(body);
    try {
        const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("brisel")}};
        // The argument types must match the service's signature, hence 0u for the unsigned id to
        // replace, where 0 asks for a new notification. Actions are pairs of key and label, and -1
        // leaves the display time to the service.
        const QDBusMessage reply =
            co_await callService(QStringLiteral("Notify"),
                                 {QStringLiteral("BRISEL"), 0u, QString(), title, body,
                                  QStringList{QStringLiteral("default"), actionLabel}, hints, -1});
        co_return reply.arguments().value(0).toUInt();
    } catch (const std::exception &error) {
        qWarning().noquote() << "brisel-desktop notificação falhou:" << error.what();
    }
    co_return 0u;
}

// The ampersand is replaced first; done last, it would also escape the ampersands that the other
// two replacements insert.
QString KFreedesktopNotifications::escapeMarkup(QString text)
{
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return text;
}

void KFreedesktopNotifications::onAction(uint id, const QString &action)
{
    Q_EMIT actionInvoked(id, action);
}

void KFreedesktopNotifications::onClosed(uint id, uint reason)
{
    Q_UNUSED(reason);
    Q_EMIT closed(id);
}

KDesktopNotify::KDesktopNotify() : m_service(new KFreedesktopNotifications(this))
{
    connect(m_service, &KFreedesktopNotifications::actionInvoked, this, &KDesktopNotify::onAction);
    connect(m_service, &KFreedesktopNotifications::closed, this,
            [this](uint id) { m_payloads.remove(id); });
}

KDesktopNotify::~KDesktopNotify()
{
    if (m_timer)
        m_timer->stop();
}

bool KDesktopNotify::started()
{
    return s_notifyStarted;
}

QCoro::Task<void> KDesktopNotify::start()
{
    // Set even when there is no instance, so started() tells that start was called, not that
    // polling runs.
    s_notifyStarted = true;
    if (!hasInstance())
        co_return;
    QPointer<KDesktopNotify> self(&instance());
    if (!self->m_service->ready())
        co_await self->m_service->connectService();
    if (!self)
        co_return;
    // Tested after the await, so two overlapping starts still create one timer. The timer is also
    // created when the service could not be reached.
    if (!self->m_timer) {
        self->m_timer = KTimers::make(self);
        connect(self->m_timer, &KTimer::timeout, self, [target = self.data()] {
            kDetach(target->poll(), QStringLiteral("polling desktop notifications"));
        });
        self->m_timer->start(std::chrono::seconds(kPollSeconds));
    }
    kDetach(self->poll(), QStringLiteral("polling desktop notifications"));
}

// User 7 gets desktop_notify_last_id:7 in the core workspace and desktop_notify_last_id:acme:7 in
// a workspace whose key is acme.
QString KDesktopNotify::lastIdKey()
{
    const QString user = KSession::instance().userId();
    const KWorkspace &workspace = KWorkspaceStore::instance().current();
    // One user id may exist in two workspaces: each keeps its own mark, the core one the plain key.
    if (workspace.isCore())
        return QStringLiteral("desktop_notify_last_id:") + user;
    return QStringLiteral("desktop_notify_last_id:") + workspace.key() + QLatin1Char(':') + user;
}

QCoro::Task<void> KDesktopNotify::poll()
{
    KSession &session = KSession::instance();
    // Polls must not overlap: two at once could read the same mark and show the same items twice.
    if (m_busy || session.bearer().isEmpty())
        co_return;
    QPointer<KDesktopNotify> self(this);
    m_busy = true;
    const QString token = session.bearer();
    const QString key = lastIdKey();
    try {
        const kjson::Object answer = co_await KApi::instance().get(
            KConfig::notifications(), kjson::Object{{"unread", 1}, {"per_page", 15}});
        if (!self)
            co_return;
        // A sign-out or another user while the answer was on its way: it is not theirs.
        if (KSession::instance().bearer() != token || lastIdKey() != key) {
            // The mark is left unchanged, so after a mere change of token the next poll finds the
            // same items again.
            m_busy = false;
            co_return;
        }
        const QList<kjson::Object> items = kjson::objects(kjson::at(answer, "items"));
        KPrefs &prefs = KPrefs::instance();
        const std::optional<qint64> last = prefs.getInt(key);
        qint64 highest = last.value_or(0);
        for (const kjson::Object &item : items)
            highest = std::max(highest, idOf(item));
        // Without a mark, the items already there become the baseline. An empty answer stores 0,
        // so the next poll has a mark to compare with and can show what is new.
        if (!last) {
            prefs.setInt(key, highest);
            m_busy = false;
            co_return;
        }
        QList<kjson::Object> fresh;
        // With a mark of 10 and items 13, 12, 9, highest is 13 and fresh holds 12, 13. Walking
        // backwards puts the oldest first when the server lists the newest first.
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            if (idOf(*it) > *last)
                fresh.append(*it);
        if (fresh.isEmpty()) {
            m_busy = false;
            co_return;
        }
        // Stored before anything is shown, so a slow or failed display does not repeat the items
        // at the next poll. An unusable id has thrown before this point and leaves the mark as it
        // was.
        prefs.setInt(key, highest);
        kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the hub"));
        if (m_service->ready()) {
            if (fresh.size() > kSummaryAbove) {
                co_await show(0, QStringLiteral("BRISEL"), summaryBody(int(fresh.size())),
                              kjson::Object{{"route", "notification"}});
            } else {
                for (const kjson::Object &item : fresh) {
                    if (!self)
                        co_return;
                    const kjson::Value *title = kjson::at(item, "title");
                    co_await show(idOf(item) & 0x7FFFFFFF,
                                  !title || title->is_null() ? QStringLiteral("BRISEL")
                                                             : kjson::str(title),
                                  kjson::str(item, "body"), payloadOf(item));
                }
            }
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "brisel-desktop poll:" << error.what();
    }
    // Reached after a logged exception too; a flag left set would block every later poll.
    if (self)
        m_busy = false;
}

QCoro::Task<void> KDesktopNotify::show(qint64 id, QString title, QString body,
                                       kjson::Object payload)
{
    Q_UNUSED(id); // the service numbers its notifications itself
    QPointer<KDesktopNotify> self(this);
    // Cut before notify escapes the text, so no escape sequence is split. A body of 250 characters
    // becomes 197 plus the ellipsis; one of exactly 200 stays whole.
    if (body.size() > kBodyLimit)
        body = body.left(kBodyLimit - 3) + QChar(0x2026);
    const uint shown = co_await m_service->notify(title, body, QStringLiteral("Open"));
    if (self && shown != 0)
        m_payloads.insert(shown, std::move(payload));
}

// Ids that this object did not show are missing from the map and ignored. Taking the payload out
// means a second click signal for the same id does nothing.
void KDesktopNotify::onAction(uint id, const QString &action)
{
    if (action != u"default" || !m_payloads.contains(id))
        return;
    kDetach(open(m_payloads.take(id)), QStringLiteral("opening a notification"));
}

QCoro::Task<void> KDesktopNotify::open(kjson::Object payload)
{
    if (payload.empty())
        co_return;
    co_await KDeskTray::instance().reveal();
    if (!KNav::hasInstance())
        co_return;
    const QString route = kjson::str(payload, "route");
    // This route brings up the window and stops there; the notification is not marked read either.
    if (route == u"none")
        co_return;
    const qint64 notificationId = kjson::integer(payload, "notification_id");
    // Detached, so the target screen opens without waiting for the server's answer. An id of 0 or
    // less marks nothing.
    if (notificationId > 0) {
        kDetach(
            [](qint64 id) -> QCoro::Task<void> {
                try {
                    const kjson::Object done = co_await KApi::instance().post(
                        KConfig::notifications(), kjson::Object{{"action", "read"}, {"id", id}});
                    Q_UNUSED(done);
                    if (KHub::hasInstance())
                        co_await KHub::instance().refresh();
                } catch (...) {
                    // A mark that does not arrive is set again when the user opens it on the web.
                }
            }(notificationId),
            QStringLiteral("marking a notification read"));
    }
    KOpenParams params;
    params.id = kjson::integer(payload, "id");
    params.webUrl = kjson::str(payload, "web_url");
    if (const kjson::Object *args = kjson::obj(kjson::at(payload, "args")))
        params.args = *args;
    try {
        const QVariant result = co_await KNav::instance().open(
            route.isEmpty() ? QStringLiteral("notification") : route, params);
        Q_UNUSED(result);
    } catch (...) {
        // Opening never throws; a target that cannot open is the navigator's business.
    }
}
