#pragma once

class KAreaRegistry;

/// The television boards: each route opens its screen inside the overlay host
/// ("DadiTvOverlays") under the board's overlay key.
namespace area::tv_overlays {
void registerArea(KAreaRegistry &registry);
}
