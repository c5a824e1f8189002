#pragma once

class KAreaRegistry;

/// The attendance request form.
namespace area::requests {
void registerArea(KAreaRegistry &registry);
}
