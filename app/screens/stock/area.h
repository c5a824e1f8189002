#pragma once

class KAreaRegistry;

/// The stock list, the stock item, the stock panel, goods receiving, the stocktake and the floor
/// stock catalog.
namespace area::stock {
void registerArea(KAreaRegistry &registry);
}
