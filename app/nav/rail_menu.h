#pragma once

#include "core/single_instance.h"

#include <QObject>

#include <QCoro/QCoroTask>

/// The side-rail menu the server may switch on for a workspace. Until the menus are loaded
/// from the server it stays off; tests switch it on to see the shell's rail layouts.
/// Owned by the composition root (`KServices`); UI thread. Observers follow `changed()`.
class KRailMenu final : public QObject, public KSingleInstance<KRailMenu> {
    Q_OBJECT
public:
    KRailMenu() = default;

    [[nodiscard]] bool enabled() const { return m_enabled; }
    /// Switches the rail (tests); notifies on a change.
    void setEnabled(bool enabled);
    /// Reloads the menu; nothing to load yet.
    QCoro::Task<void> refresh(bool force = false);

Q_SIGNALS:
    void changed();

private:
    bool m_enabled = false;
};
