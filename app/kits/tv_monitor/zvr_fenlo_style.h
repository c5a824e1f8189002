#pragma once

#include "ui/theme/tone_map.h"

#include <QRgb>

// Fixed colours and font sizes of the production monitor's cards (a TV design frame: the monitor
// keeps its own look whatever the application theme).
namespace zvr_fenlo_style {

/// A shift timeline's box: cyan while the step has a time, slate-white while it has none.
inline constexpr QRgb kTimelineFill = 0xFFECFEFF;
inline constexpr QRgb kTimelineBorder = 0xFFA5F3FC;
inline constexpr QRgb kTimelineEmptyFill = 0xFFF8FAFC;
inline constexpr QRgb kTimelineEmptyBorder = 0xFFDCE6F2;

/// The ring around a driver's photo.
inline constexpr QRgb kDriverRing = 0xFFE2E8F0;

/// A pending item's ground by its severity: danger, warning, anything else.
inline constexpr QRgb kPendingDanger = 0xFFFEF2F2;
inline constexpr QRgb kPendingWarn = 0xFFFFFBEB;
inline constexpr QRgb kPendingPlain = 0xFFF8FAFC;
/// A pending item's ground by its severity: danger red, warn amber, any other plain.
inline constexpr KToneMap kPendingTones{
    kToneSolid(kArgb(kPendingPlain)), kToneSolid(kArgb(kPendingPlain)),
    kToneSolid(kArgb(kPendingPlain)), kToneSolid(kArgb(kPendingPlain)),
    kToneSolid(kArgb(kPendingWarn)),  kToneSolid(kArgb(kPendingDanger)),
};

/// A detail modal's body text.
inline constexpr QRgb kModalInk = 0xFF14213A;

/// A detail modal's body text size, in logical pixels.
inline constexpr int kModalBodyPx = 15;

} // namespace zvr_fenlo_style
