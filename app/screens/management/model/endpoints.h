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

inline constexpr KConfig::Endpoint kDirectorsTimePage{
    "directorsTimePage", "/api/mobile/brisel/v1/directors_time_page.php", false};
inline constexpr KConfig::Endpoint kEventsPage{"eventsPage",
                                               "/api/mobile/brisel/v1/events_page.php", false};
inline constexpr KConfig::Endpoint kPmPage{"pmPage", "/api/mobile/brisel/v1/pm_page.php", false};
inline constexpr KConfig::Endpoint kReportsPanelPage{
    "reportsPanelPage", "/api/mobile/brisel/v1/reports_panel_page.php", false};
inline constexpr KConfig::Endpoint kSiteReportPage{
    "siteReportPage", "/api/mobile/brisel/v1/site_report_page.php", false};

} // namespace area::management::endpoints
