#pragma once

class KAreaRegistry;

/// The floor's requests: the purchase screen (route "dadi_purchase", and the purchase request of
/// stock by QR) with its request form and the worker's orders.
namespace area::floor_requests {
void registerArea(KAreaRegistry &registry);
}
