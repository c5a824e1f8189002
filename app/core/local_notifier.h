#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

/// Notifications that the program shows on this machine by itself (new mail of the mail kit),
/// outside the workspace's own notification feed. The platform layer installs its
/// implementation (the desktop's notification service); tests inject their own with
/// `setInstance`. Titles and bodies are plain text; the payload is the caller's and comes back
/// with `activated` when the user clicks the notification. UI thread.
class KLocalNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~KLocalNotifier() override = default;

    /// Whether notifications can be shown here now.
    [[nodiscard]] virtual bool available() const = 0;
    /// Shows one notification (nothing when none can be shown).
    virtual void show(const QString &title, const QString &body, const QString &payload) = 0;

    /// The notifier in use: the injected one, else the platform's (made on first use).
    [[nodiscard]] static KLocalNotifier &instance();
    /// Injects a notifier (not owned); null returns to the platform's.
    static void setInstance(KLocalNotifier *notifier);
    /// Installed once by the platform layer when the program loads.
    static void setPlatformFactory(std::function<std::unique_ptr<KLocalNotifier>()> factory);

Q_SIGNALS:
    /// The user clicked a notification shown with `payload`.
    void activated(const QString &payload);
};
