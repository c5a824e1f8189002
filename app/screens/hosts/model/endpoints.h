#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/hosts alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::hosts::endpoints {

inline constexpr KConfig::Endpoint kMailTicket{"mailTicket",
                                               "/api/mobile/brisel/v1/mail_ticket.php", false};
inline constexpr KConfig::Endpoint kOfficeV3{"officeV3", "/api/mobile/brisel/v1/office_v3.php",
                                             false};

} // namespace area::hosts::endpoints
