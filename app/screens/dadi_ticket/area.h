#pragma once

class KAreaRegistry;

/// The floor's work-order ticket: the route "dadi_ticket" (the ticket lookup with the planned
/// demands, or one ticket with its steps, parts, files and history) and its QA entry.
namespace area::dadi_ticket {
void registerArea(KAreaRegistry &registry);
}
