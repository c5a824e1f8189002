#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

/// The side-rail menu the server may switch on for a workspace. Until the menus are loaded
/// from the server it stays off; tests switch it on to see the shell's rail layouts.
/// Created on first use, never destroyed; UI thread. Observers follow `changed()`.
class KRailMenu final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static KRailMenu &instance();

    [[nodiscard]] bool enabled() const { return m_enabled; }
    /// Switches the rail (tests); notifies on a change.
    void setEnabled(bool enabled);
    /// Reloads the menu; nothing to load yet.
    QCoro::Task<void> refresh(bool force = false);

Q_SIGNALS:
    void changed();

private:
    KRailMenu() = default;
    bool m_enabled = false;
};
