#pragma once

class KAreaRegistry;

/// The charts hosts open from their own buttons (the comparison chart). Nothing is routed.
namespace area::charts {
void registerArea(KAreaRegistry &registry);
}
