#pragma once

#include "core/config.h"

/// The management pages' own server endpoints; the registry lists them in the catalogue.
namespace area::management::endpoints {

/// The invoices of a month, one invoice (`id`) and the decisions on it (POST).
inline constexpr KConfig::Endpoint kInvoicesPage{"invoicesPage",
                                                 "/api/mobile/brisel/v1/invoices_page.php", false};
/// The payment statements of a month, one statement and the stamp on it (POST).
inline constexpr KConfig::Endpoint kPaymentsPage{"paymentsPage",
                                                 "/api/mobile/brisel/v1/payments_page.php", false};
/// The registrations waiting for a decision, and the approval or rejection (POST).
inline constexpr KConfig::Endpoint kRegistrationsPage{
    "registrationsPage", "/api/mobile/brisel/v1/registrations_page.php", false};

} // namespace area::management::endpoints
