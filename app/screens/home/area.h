#pragma once

class KAreaRegistry;

/// The home dashboard (narrow and desktop) and the notifications list.
namespace area::home {
void registerArea(KAreaRegistry &registry);
}
