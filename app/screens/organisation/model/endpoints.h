/*
 * Defines one compile-time constant for each server endpoint of the organisation screens, pairing
 * a key with a server path and a flag that is false in every entry; being inline, the constants
 * can be included from several source files without duplicate definitions.
 */
#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/organisation alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::organisation::endpoints {

inline constexpr KConfig::Endpoint kCleaningPage{"cleaningPage",
                                                 "/api/mobile/brisel/v1/cleaning_page.php", false};
inline constexpr KConfig::Endpoint kDepartmentsPage{
    "departmentsPage", "/api/mobile/brisel/v1/departments_page.php", false};
// Its answer is the one DirectorFinancePage::fromJson reads.
inline constexpr KConfig::Endpoint kDirectorFinancePage{
    "directorFinancePage", "/api/mobile/brisel/v1/director_finance_page.php", false};
inline constexpr KConfig::Endpoint kDirectorPeoplePage{
    "directorPeoplePage", "/api/mobile/brisel/v1/director_people_page.php", false};
// One path serves both the list and the single record, which is asked for with an id in the query;
// the query is not part of this constant.
inline constexpr KConfig::Endpoint kDirectory{"directory", "/api/mobile/brisel/v1/directory.php",
                                              false};
inline constexpr KConfig::Endpoint kFleetEnrollPage{
    "fleetEnrollPage", "/api/mobile/brisel/v1/fleet_enroll_page.php", false};
inline constexpr KConfig::Endpoint kRudazo{"rudazo", "/api/mobile/brisel/v1/rudazo.php", false};
inline constexpr KConfig::Endpoint kMastersPage{"mastersPage",
                                                "/api/mobile/brisel/v1/masters_page.php", false};
inline constexpr KConfig::Endpoint kServiceProvisionPage{
    "serviceProvisionPage", "/api/mobile/brisel/v1/service_provision_page.php", false};
inline constexpr KConfig::Endpoint kStaffPage{"staffPage", "/api/mobile/brisel/v1/staff_page.php",
                                              false};
// The key and the script name differ here, systemUsersPage against users_page.php, so neither can
// be derived from the other.
inline constexpr KConfig::Endpoint kSystemUsersPage{"systemUsersPage",
                                                    "/api/mobile/brisel/v1/users_page.php", false};

} // namespace area::organisation::endpoints
