#pragma once

class KAreaRegistry;

/// Finance dashboards: the monthly finance report and the building blocks of the finance and
/// usage dashboards.
namespace area::finance {
void registerArea(KAreaRegistry &registry);
}
