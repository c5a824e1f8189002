/*
 * Shows notifications through its own KFreedesktopNotifications client and turns clicks back into
 * payloads. A call to show starts a detached task that connects if needed, sends the notification
 * and stores the payload under the id the service returned, where the click handler looks it up.
 * When the connection fails or the id is 0, no payload is stored.
 */
#include "desktop/desktop_local_notifier.h"

#include "core/detach.h"
#include "desktop/desktop_notify.h"

#include <QPointer>

namespace {

[[maybe_unused]] const bool kDesktopNotifierInstalled = [] {
    KLocalNotifier::setPlatformFactory([] { return std::make_unique<KDesktopLocalNotifier>(); });
    return true;
}();

} // namespace

KDesktopLocalNotifier::KDesktopLocalNotifier() : m_service(new KFreedesktopNotifications(this))
{
    connect(m_service, &KFreedesktopNotifications::actionInvoked, this,
            [this](uint id, const QString &action) {
                // Other clients in this program hear the same bus signals, so the id lookup drops
                // clicks on their notifications. Taking the payload out lets one notification
                // activate once.
                if (action != u"default" || !m_payloads.contains(id))
                    return;
                Q_EMIT activated(m_payloads.take(id));
            });
    connect(m_service, &KFreedesktopNotifications::closed, this,
            [this](uint id) { m_payloads.remove(id); });
}

KDesktopLocalNotifier::~KDesktopLocalNotifier() = default;

bool KDesktopLocalNotifier::available() const
{
    return m_service->ready() || KFreedesktopNotifications::present();
}

void KDesktopLocalNotifier::show(const QString &title, const QString &body, const QString &payload)
{
    // The values travel as coroutine parameters, because captures of this temporary lambda would
    // be gone after the first suspension.
    kDetach(
        [](QPointer<KDesktopLocalNotifier> self, QString title, QString body,
           QString payload) -> QCoro::Task<void> {
            if (!self)
                co_return;
            if (!self->m_service->ready()) {
                QCoro::Task<bool> reaching = self->m_service->connectService();
                const bool reached = co_await std::move(reaching);
                if (!self || !reached)
                    co_return;
            }
            QCoro::Task<uint> showing =
                self->m_service->notify(title, body, QStringLiteral("Open"));
            const uint id = co_await std::move(showing);
            if (self && id != 0)
                self->m_payloads.insert(id, payload);
        }(QPointer<KDesktopLocalNotifier>(this), title, body, payload),
        QStringLiteral("showing a local notification"));
}
