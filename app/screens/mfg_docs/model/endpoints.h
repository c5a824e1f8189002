#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/mfg_docs alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::mfg_docs::endpoints {

inline constexpr KConfig::Endpoint kMfgDocsPage{"mfgDocsPage",
                                                "/api/mobile/brisel/v1/mfg_docs_page.php", false};

} // namespace area::mfg_docs::endpoints
