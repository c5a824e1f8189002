#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/approvals alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::approvals::endpoints {

inline constexpr KConfig::Endpoint kApprovals{"approvals", "/api/mobile/brisel/v1/approvals.php",
                                              false};
inline constexpr KConfig::Endpoint kPendingApprovals{
    "pendingApprovals", "/api/mobile/brisel/v1/pending_approvals.php", false};

} // namespace area::approvals::endpoints
