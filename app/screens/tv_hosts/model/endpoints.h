/*
 * Pairs each page of this area with a lookup key and a server path, as compile-time constants that
 * every including source shares as one object. A key is its constant's name without the leading k
 * and with a small first letter. The path ends in the same words in snake case, except
 * peopleV2Page, whose script is tv_people_v2_page.php. When adding or renaming an entry, check the
 * key and the path separately, since both are plain text and the compiler cannot notice a
 * mismatch. The third member is false throughout.
 */
#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/tv_hosts alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::tv_hosts::endpoints {

inline constexpr KConfig::Endpoint kFactoryBoardPage{
    "factoryBoardPage", "/api/mobile/brisel/v1/factory_board_page.php", false};
inline constexpr KConfig::Endpoint kFactoryV2Page{
    "factoryV2Page", "/api/mobile/brisel/v1/factory_v2_page.php", false};
inline constexpr KConfig::Endpoint kFactoryV3Page{
    "factoryV3Page", "/api/mobile/brisel/v1/factory_v3_page.php", false};
inline constexpr KConfig::Endpoint kFlowPage{"flowPage", "/api/mobile/brisel/v1/flow_page.php",
                                             false};
inline constexpr KConfig::Endpoint kLiveMapPage{"liveMapPage",
                                                "/api/mobile/brisel/v1/live_map_page.php", false};
inline constexpr KConfig::Endpoint kOperationsV2Page{
    "operationsV2Page", "/api/mobile/brisel/v1/operations_v2_page.php", false};
inline constexpr KConfig::Endpoint kPeopleV2Page{
    "peopleV2Page", "/api/mobile/brisel/v1/tv_people_v2_page.php", false};
inline constexpr KConfig::Endpoint kProductionWorkloadPage{
    "productionWorkloadPage", "/api/mobile/brisel/v1/production_workload_page.php", false};
inline constexpr KConfig::Endpoint kSalesDesignPage{
    "salesDesignPage", "/api/mobile/brisel/v1/sales_design_page.php", false};
inline constexpr KConfig::Endpoint kServiceWorkloadPage{
    "serviceWorkloadPage", "/api/mobile/brisel/v1/service_workload_page.php", false};
inline constexpr KConfig::Endpoint kTvBoardPage{"tvBoardPage",
                                                "/api/mobile/brisel/v1/tv_board_page.php", false};
inline constexpr KConfig::Endpoint kZvrFenloPage{"zvrFenloPage",
                                                 "/api/mobile/brisel/v1/zvr_fenlo_page.php", false};

} // namespace area::tv_hosts::endpoints
