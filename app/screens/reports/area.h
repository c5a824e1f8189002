#pragma once

class KAreaRegistry;

/// Incident and issue reports: the views and helpers every report screen shares, and the
/// report files page.
namespace area::reports {
void registerArea(KAreaRegistry &registry);
}
