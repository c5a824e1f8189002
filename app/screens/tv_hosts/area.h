#pragma once

class KAreaRegistry;

/// The TV host screens: every TV route opens its full-window screen with its data source.
namespace area::tv_hosts {
void registerArea(KAreaRegistry &registry);
}
