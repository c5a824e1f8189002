#pragma once

#include "core/single_instance.h"

#include <QCoro/QCoroTask>

/// The tray object. This program shows no tray icon and no menu: activating it does nothing,
/// it never keeps the program running when the window closes, and `reveal` brings the window
/// to the front. Owned by the composition root (`KServices`, `instance()`); UI thread.
class KDeskTray final : public KSingleInstance<KDeskTray> {
public:
    KDeskTray() = default;

    /// Whether closing the window should leave the program running in the tray: never.
    [[nodiscard]] bool keepsRunningOnClose() const { return m_keepsRunning; }
    QCoro::Task<void> activate();
    /// Restores the window when minimised, shows it and gives it the focus.
    QCoro::Task<void> reveal();

private:
    bool m_keepsRunning = false;
};
