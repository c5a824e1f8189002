#pragma once

#include "core/config.h"

/// The operations dashboard's own server endpoints; the registry lists them in the catalogue.
namespace area::automation_board::endpoints {

/// One snapshot of the day (`parte=snapshot`) and the detail of a task (`parte=task`).
inline constexpr KConfig::Endpoint kDxV2Page{"dxV2Page", "/api/mobile/brisel/v1/dx_v2_page.php",
                                             false};

} // namespace area::automation_board::endpoints
