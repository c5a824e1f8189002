#pragma once

#include "core/local_notifier.h"

#include <QHash>

class KFreedesktopNotifications;

/// The program's local notifications on the desktop: the freedesktop notification service,
/// reached on first use. Available while the service is on the session bus; a click ("default"
/// action) of a notification it showed gives its payload. Installed as the platform's
/// `KLocalNotifier`; UI thread.
class KDesktopLocalNotifier final : public KLocalNotifier {
    Q_OBJECT
public:
    KDesktopLocalNotifier();
    ~KDesktopLocalNotifier() override;

    [[nodiscard]] bool available() const override;
    void show(const QString &title, const QString &body, const QString &payload) override;

private:
    KFreedesktopNotifications *m_service = nullptr;
    QHash<uint, QString> m_payloads; ///< service id → payload
};
