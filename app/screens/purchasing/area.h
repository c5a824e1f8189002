#pragma once

class KAreaRegistry;

/// Purchasing: the purchasing board and the detail of one purchase.
namespace area::purchasing {
void registerArea(KAreaRegistry &registry);
}
