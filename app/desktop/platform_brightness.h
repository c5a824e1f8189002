#pragma once

#include "core/single_instance.h"
#include "ui/theme/brightness.h"

#include <QObject>

#include <optional>

/// Whether the desktop asks for a dark or a light look. Qt 6.4 has no colour-scheme query, so
/// the answer comes from the desktop portal's appearance setting ("org.freedesktop.appearance"
/// / "color-scheme": 1 = dark, 2 = light, 0 = no preference) read over the session bus, and
/// without a usable answer from the lightness of the application palette's window colour. The
/// portal is asked without blocking on first use and followed through its change signal; a
/// palette change is re-read. Tests force an answer with `setOverride`; the environment
/// variable `BRISEL_COLOR_SCHEME` ("dark" or "light") forces one for a whole run (QA pictures).
///
/// Owned by the composition root (`KServices`); while no root stands, `instance()` is null,
/// `current()` reads the palette and `setOverride` does nothing. UI thread.
class KPlatformBrightness final : public QObject, public KSingleInstance<KPlatformBrightness> {
    Q_OBJECT
public:
    KPlatformBrightness();
    /// The root's instance, following the desktop from its first use; null without a root.
    [[nodiscard]] static KPlatformBrightness *instance();
    /// The brightness now.
    [[nodiscard]] static KBrightness current();
    [[nodiscard]] static bool dark() { return current() == KBrightness::dark; }
    /// Forces an answer (tests, QA runs); nullopt goes back to the desktop's.
    static void setOverride(std::optional<KBrightness> brightness);

    /// The portal's value as a brightness: 1 dark, 2 light, anything else none.
    [[nodiscard]] static std::optional<KBrightness> fromPortal(int colorScheme);

Q_SIGNALS:
    /// The answer of `current` may have changed.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void portalSettingChanged(const QString &group, const QString &key, const QVariant &value);

private:
    void follow();
    void askPortal();
    void setPortal(std::optional<KBrightness> value);

    std::optional<KBrightness> m_override;
    std::optional<KBrightness> m_portal;
    bool m_following = false;
};
