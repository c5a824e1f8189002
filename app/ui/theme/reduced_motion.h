#pragma once

#include <QObject>

/// Whether the user asked for less motion: animations are off in the program (`KMotion`, as in
/// tests and QA runs) or in the desktop (GNOME's "enable-animations" false). Qt 6.4 has no
/// query for it, so the desktop setting is read once, in the background, through `gsettings`;
/// until it answers (and where it is missing) only `KMotion` counts. Process-wide, created on
/// first use; UI thread.
class KReducedMotion final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static KReducedMotion &instance();
    [[nodiscard]] bool active() const;
    /// The desktop setting as read (false until read).
    [[nodiscard]] bool desktopOff() const { return m_desktopOff; }

Q_SIGNALS:
    /// The desktop setting was read and differs from what was assumed.
    void changed();

private:
    KReducedMotion();
    bool m_desktopOff = false;
};
