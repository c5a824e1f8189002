#pragma once

#include "core/config.h"

/// The finance reports' own server endpoints; the registry lists them in the catalogue.
namespace area::finance::endpoints {

/// The dashboards of the finance reports (`report=finance` and the others).
inline constexpr KConfig::Endpoint kDadiDashboards{
    "dadiDashboards", "/api/mobile/brisel/v1/dadi_dashboards.php", false};

/// The finance entry: GET the page (`batch=<token>` for a queue), multipart POST its actions.
inline constexpr KConfig::Endpoint kFinanceEntry{"financeEntry", "/api/mobile/v1/finance_entry.php",
                                                 false};
/// The finance entry's batch files (crops, thumbnails, originals) by query.
inline constexpr KConfig::Endpoint kFinanceEntryFile{
    "financeEntryFile", "/api/mobile/v1/finance_entry_file.php", false};

} // namespace area::finance::endpoints
