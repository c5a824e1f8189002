#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/common alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::common_views::endpoints {

inline constexpr KConfig::Endpoint kFactoryFeasibility{
    "factoryFeasibility", "/api/mobile/brisel/v1/factory_feasibility.php", false};
inline constexpr KConfig::Endpoint kRecordAssistantPage{
    "recordAssistantPage", "/api/mobile/brisel/v1/record_assistant_page.php", false};

} // namespace area::common_views::endpoints
