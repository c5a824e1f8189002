#pragma once

class KAreaRegistry;

/// The floor's station queue: the route "dadi_station" (a step's queue, or an order at that
/// step) and its QA entry.
namespace area::dadi_station {
void registerArea(KAreaRegistry &registry);
}
