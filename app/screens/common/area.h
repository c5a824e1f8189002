#pragma once

class KAreaRegistry;

/// The shared record views (feasibility card, stages, record pictures): they register nothing
/// of their own; the screens that place them belong to their areas.
namespace area::common_views {
void registerArea(KAreaRegistry &registry);
}
