#pragma once

class KAreaRegistry;

/// The floor module's hub and home block, and its routes: its station, ticket, factory, stock QR,
/// purchase and call pages, and its quote, contract and event screens.
namespace area::dadi {
void registerArea(KAreaRegistry &registry);
}
