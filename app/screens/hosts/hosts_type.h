#pragma once

#include <QtGlobal>

// Font sizes of the hosts area in logical pixels, named by the
// text they set and grouped by where it is drawn.
namespace hosts_type {

/// Qr failure screen.
inline constexpr int kQrFailureMessagePx = 16;

} // namespace hosts_type
