#pragma once

class KAreaRegistry;

/// The workspace-wide search screen.
namespace area::search {
void registerArea(KAreaRegistry &registry);
}
