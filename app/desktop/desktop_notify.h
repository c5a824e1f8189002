#pragma once

#include "core/json.h"
#include "core/single_instance.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <QCoro/QCoroTask>

class KTimer;

/// A client of the freedesktop notification service ("org.freedesktop.Notifications" on the
/// session bus): reaches it and reads its capabilities, shows notifications with a "default"
/// action (the click) and reports the service's "ActionInvoked" and "NotificationClosed"
/// signals. Bodies are plain text: escaped when the service reads "body-markup". Shared by the
/// program's notification poller and the local notifications of the kits. UI thread.
class KFreedesktopNotifications final : public QObject {
    Q_OBJECT
public:
    explicit KFreedesktopNotifications(QObject *parent = nullptr);
    ~KFreedesktopNotifications() override;

    /// Whether the service is on the session bus now (registered or activatable).
    [[nodiscard]] static bool present();
    /// Listens to the service's signals and reads its capabilities; false (logged) when it
    /// cannot be reached.
    QCoro::Task<bool> connectService();
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] bool markup() const { return m_markup; }
    /// Shows one notification with the "default" action; the service's id, or 0 (logged) when
    /// it failed.
    QCoro::Task<uint> notify(QString title, QString body, QString actionLabel);
    [[nodiscard]] static QString escapeMarkup(QString text);

Q_SIGNALS:
    void actionInvoked(uint id, const QString &action);
    void closed(uint id);

private Q_SLOTS:
    void onAction(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    bool m_ready = false;
    bool m_listening = false;
    bool m_markup = false;
};

/// The user's new server notifications as desktop notifications. Once a minute it asks the
/// workspace for the latest unread notifications and shows those with an id above the highest
/// it has seen for this user (remembered in the preferences), one by one, or one summary when
/// more than five are new. A user's first poll on this machine shows nothing. A click on a
/// notification raises the window, marks it read on the server and opens its target screen.
///
/// Notifications go to the freedesktop notification service ("org.freedesktop.Notifications"
/// on the session bus) with a "default" action; the id the service returns maps to the click's
/// payload. Without the service polls still run and keep the stored id current, but nothing
/// shows. Owned by the composition root; UI thread.
class KDesktopNotify final : public QObject, public KSingleInstance<KDesktopNotify> {
    Q_OBJECT
public:
    KDesktopNotify();
    ~KDesktopNotify() override;

    /// Reaches the notification service when not yet done, starts the 60-second poll once and
    /// polls now (without waiting). Nothing without a composition root.
    static QCoro::Task<void> start();
    [[nodiscard]] static bool started();

    /// One poll; nothing while another runs or nobody is signed in.
    QCoro::Task<void> poll();
    /// A click on the notification the service knows as `id` ("default" action).
    QCoro::Task<void> open(kjson::Object payload);

    /// The preferences key of the signed-in user's highest seen id.
    [[nodiscard]] static QString lastIdKey();
    [[nodiscard]] bool serviceReady() const { return m_service->ready(); }
    [[nodiscard]] bool polling() const { return m_busy; }

private:
    QCoro::Task<void> show(qint64 id, QString title, QString body, kjson::Object payload);
    void onAction(uint id, const QString &action);

    KFreedesktopNotifications *m_service = nullptr;
    bool m_busy = false;
    KTimer *m_timer = nullptr;
    QHash<uint, kjson::Object> m_payloads; ///< service id → click payload
};
