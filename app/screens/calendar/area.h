#pragma once

class KAreaRegistry;

/// The company calendar's screens.
namespace area::calendar {
void registerArea(KAreaRegistry &registry);
}
