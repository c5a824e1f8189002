#pragma once

// The face of the payment statements area. Peers open its screens by route ("mfg_payments",
// with the statement "id" and the "month"); nothing else is shared yet.

/// The route key of the statements list.
inline constexpr const char *kMfgPaymentsRoute = "mfg_payments";
