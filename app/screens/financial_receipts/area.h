#pragma once

class KAreaRegistry;

/// The expense receipts: the month's ledger of receipts with its exports and department totals.
namespace area::financial_receipts {
void registerArea(KAreaRegistry &registry);
}
