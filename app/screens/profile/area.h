#pragma once

class KAreaRegistry;

/// The profile and settings page: "ProfileScreen" and the route "profile".
namespace area::profile {
void registerArea(KAreaRegistry &registry);
}
