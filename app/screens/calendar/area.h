#pragma once

class KAreaRegistry;

/// The company calendar: its screen and route.
namespace area::calendar {
void registerArea(KAreaRegistry &registry);
}
