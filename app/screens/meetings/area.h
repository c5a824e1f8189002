#pragma once

class KAreaRegistry;

/// The company calendar's meetings and scheduling polls.
namespace area::meetings {
void registerArea(KAreaRegistry &registry);
}
