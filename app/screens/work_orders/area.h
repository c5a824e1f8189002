#pragma once

class KAreaRegistry;

/// The work-order page that stands in for the floor module's ticket ("DadiTicketScreen").
namespace area::work_orders {
void registerArea(KAreaRegistry &registry);
}
