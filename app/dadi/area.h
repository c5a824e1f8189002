#pragma once

class KAreaRegistry;

/// The floor kit's services (floor client, QR camera, operator), the hub and home block, and its
/// own routes: the hub, printing, cut labels, the device screens, the purchase and call pages.
/// The station, ticket, factory and stock areas register their routes themselves; the quote
/// builder, the contracts board and the events are the office workflows'.
namespace area::dadi {
void registerArea(KAreaRegistry &registry);
}
