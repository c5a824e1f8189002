#pragma once

class KAreaRegistry;

/// The floor's factory overview: the route "dadi_factory" (key figures, history and the
/// production panels with their plans, site plans and deliveries) and its QA entry.
namespace area::dadi_factory {
void registerArea(KAreaRegistry &registry);
}
