#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/operations alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::operations::endpoints {

inline constexpr KConfig::Endpoint kCasesPage{"casesPage", "/api/mobile/brisel/v1/cases_page.php",
                                              false};
inline constexpr KConfig::Endpoint kFactoryListPage{
    "factoryListPage", "/api/mobile/brisel/v1/factory_list_page.php", false};
inline constexpr KConfig::Endpoint kGyoumuWorklistPage{
    "gyoumuWorklistPage", "/api/mobile/brisel/v1/gyoumu_worklist_page.php", false};
inline constexpr KConfig::Endpoint kOperationsPage{
    "operationsPage", "/api/mobile/brisel/v1/operations_page.php", false};
inline constexpr KConfig::Endpoint kOperationsChartPage{
    "operationsChartPage", "/api/mobile/brisel/v1/operations_chart_page.php", false};
inline constexpr KConfig::Endpoint kTicketComment{"ticketComment", "/api/mobile/ticket_comment.php",
                                                  false};
inline constexpr KConfig::Endpoint kTickets{"tickets", "/api/mobile/brisel/v1/tickets.php", false};

} // namespace area::operations::endpoints
