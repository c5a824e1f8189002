#pragma once

class KAreaRegistry;

/// Finance dashboards: the monthly finance report, the AI and hosting usage dashboards and the
/// building blocks they share.
namespace area::finance {
void registerArea(KAreaRegistry &registry);
}
