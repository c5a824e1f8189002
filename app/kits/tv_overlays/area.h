#pragma once

class KAreaRegistry;

/// The television overlays: the overlay host ("DadiTvOverlays") that wraps every TV screen,
/// the factory board's process columns, and the flow display's route until its screen lands
/// (the wall displays' routes are the TV host screens').
namespace area::tv_overlays {
void registerArea(KAreaRegistry &registry);
}
