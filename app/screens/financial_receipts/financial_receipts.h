#pragma once

// The face of the expense receipts area. Peers open the ledger by route ("financial_receipts",
// with the arguments "month", "from" and "dept"); the ledger's readers and sums are the
// widget-free model part (screens/financial_receipts/model/receipt_ledger.h).

/// The route key of the expense receipts ledger.
inline constexpr const char *kFinancialReceiptsRoute = "financial_receipts";
