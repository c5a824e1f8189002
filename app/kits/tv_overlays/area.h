#pragma once

class KAreaRegistry;

/// The television overlays: the overlay host ("DadiTvOverlays") that wraps every TV screen,
/// the routes of the TV boards not built yet, and the factory board's process columns.
namespace area::tv_overlays {
void registerArea(KAreaRegistry &registry);
}
