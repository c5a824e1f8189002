#pragma once

#include "core/json.h"
#include "core/single_instance.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <QCoro/QCoroTask>

class KTimer;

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
    [[nodiscard]] bool serviceReady() const { return m_ready; }
    [[nodiscard]] bool polling() const { return m_busy; }

private Q_SLOTS:
    void onAction(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    QCoro::Task<void> connectService();
    QCoro::Task<void> show(qint64 id, QString title, QString body, kjson::Object payload);

    bool m_ready = false;
    bool m_listening = false; ///< connected to the service's signals
    bool m_busy = false;
    bool m_markup = false;
    KTimer *m_timer = nullptr;
    QHash<uint, kjson::Object> m_payloads; ///< service id → click payload
};
