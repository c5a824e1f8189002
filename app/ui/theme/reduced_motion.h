#pragma once

#include "core/single_instance.h"

#include <QObject>

class QProcess;

/// Whether the user asked for less motion: animations are off in the program (`KMotion`, as in
/// tests and QA runs) or in the desktop (GNOME's "enable-animations" false). Qt 6.4 has no
/// query for it, so the desktop setting is read once, in the background, through `gsettings`,
/// starting with the first `instance()`; until it answers (and where it is missing) only
/// `KMotion` counts. Owned by the composition root (`KServices`); without a root, `current()`
/// is `KMotion` alone. UI thread.
class KReducedMotion final : public QObject, public KSingleInstance<KReducedMotion> {
    Q_OBJECT
public:
    KReducedMotion() = default;
    ~KReducedMotion() override;
    /// The root's instance, its desktop read started.
    [[nodiscard]] static KReducedMotion &instance();
    /// Whether motion is reduced now (the root's answer, or `KMotion` alone without a root).
    [[nodiscard]] static bool current();
    [[nodiscard]] bool active() const;
    /// The desktop setting as read (false until read).
    [[nodiscard]] bool desktopOff() const { return m_desktopOff; }

Q_SIGNALS:
    /// The desktop setting was read and differs from what was assumed.
    void changed();

private:
    void readDesktop();
    QProcess *m_reading = nullptr;
    bool m_read = false;
    bool m_desktopOff = false;
};
