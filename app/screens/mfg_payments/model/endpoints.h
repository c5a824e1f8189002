#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/mfg_payments alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::mfg_payments::endpoints {

inline constexpr KConfig::Endpoint kMfgPaymentPage{
    "mfgPaymentPage", "/api/mobile/brisel/v1/mfg_payment_page.php", false};

} // namespace area::mfg_payments::endpoints
