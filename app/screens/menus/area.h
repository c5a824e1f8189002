#pragma once

class KAreaRegistry;

/// The menus: the More tab, the side rail and its drawer.
namespace area::menus {
void registerArea(KAreaRegistry &registry);
}
