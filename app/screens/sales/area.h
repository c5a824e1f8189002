#pragma once

class KAreaRegistry;

/// Sales: the leads inbox with its lists and actions.
namespace area::sales {
void registerArea(KAreaRegistry &registry);
}
