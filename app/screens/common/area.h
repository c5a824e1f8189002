#pragma once

class KAreaRegistry;

/// The stand-in pages that hold the shared record panels (report, ticket, stock edit).
namespace area::common_views {
void registerArea(KAreaRegistry &registry);
}
