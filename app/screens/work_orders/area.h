#pragma once

class KAreaRegistry;

/// The work-order page that stands in for the floor module's ticket ("dadi_ticket").
namespace area::work_orders {
void registerArea(KAreaRegistry &registry);
}
