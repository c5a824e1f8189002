#pragma once

class KAreaRegistry;

/// The stock list.
namespace area::stock {
void registerArea(KAreaRegistry &registry);
}
