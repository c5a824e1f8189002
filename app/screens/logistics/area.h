#pragma once

class KAreaRegistry;

/// Logistics: the drivers' live map, the map preview and the private asset viewer.
namespace area::logistics {
void registerArea(KAreaRegistry &registry);
}
