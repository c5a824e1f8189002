#pragma once

class KAreaRegistry;

/// Logistics routes: the map preview and the private asset viewer.
namespace area::logistics {
void registerArea(KAreaRegistry &registry);
}
