#pragma once

class KAreaRegistry;

/// Logistics: the drivers' live map, the delivery history, the operation map and the private
/// asset viewer.
namespace area::logistics {
void registerArea(KAreaRegistry &registry);
}
