#pragma once

class KAreaRegistry;

/// Sales: the leads inbox with its lists and actions, the monthly sales revenue, the sales
/// dashboard, the hosted-service area.
namespace area::sales {
void registerArea(KAreaRegistry &registry);
}
