#pragma once

#include "core/config.h"

/// The management screens's own server endpoints; the registry lists them in the catalogue.
namespace area::management::endpoints {

/// The invoices of a month, one invoice (`id`) and the decisions on it (POST).
inline constexpr KConfig::Endpoint kInvoicesPage{"invoicesPage",
                                                 "/api/mobile/brisel/v1/invoices_page.php", false};

} // namespace area::management::endpoints
