#pragma once

class KAreaRegistry;

/// Receivables: the ledger of receivable and payable entries with its actions.
namespace area::receivables {
void registerArea(KAreaRegistry &registry);
}
