#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/login alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::login::endpoints {

inline constexpr KConfig::Endpoint kLogin{"login", "/api/mobile/brisel/v1/login.php", false};
inline constexpr KConfig::Endpoint kTenantLookup{"tenantLookup",
                                                 "/api/mobile/brisel/v1/tenant_lookup.php", true};
inline constexpr KConfig::Endpoint kSocialExchange{"socialExchange",
                                                   "/api/mobile/social_exchange.php", true};
inline constexpr KConfig::Endpoint kPasswordRecovery{"passwordRecovery", "/password_recover.php",
                                                     false};

} // namespace area::login::endpoints
