#pragma once

class KAreaRegistry;

/// The manufacturing documents: delivery notes and invoices.
namespace area::mfg_docs {
void registerArea(KAreaRegistry &registry);
}
