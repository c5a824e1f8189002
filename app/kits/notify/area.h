#pragma once

class KAreaRegistry;

/// The notification settings page ("VelmarNotificationSettingsScreen").
namespace area::notify {
void registerArea(KAreaRegistry &registry);
}
