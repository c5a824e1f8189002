#pragma once

#include "ui/theme/tone_map.h"

#include <QRgb>

// Fixed colours of the staff boards' page rules (a TV design frame: they stay the same in
// both themes).
namespace staff_style {

/// A person's status: live, online, anything else.
inline constexpr QRgb kLive = 0xFFDC2626;
inline constexpr QRgb kOnline = 0xFF16A34A;
inline constexpr QRgb kOffline = 0xFF94A3B8;
/// A person's status as tones: live red, online green, any other grey.
inline constexpr KToneMap kStatusTones{
    kToneSolid(kArgb(kOffline)), kToneSolid(kArgb(kOffline)), kToneSolid(kArgb(kOffline)),
    kToneSolid(kArgb(kOnline)),  kToneSolid(kArgb(kOffline)), kToneSolid(kArgb(kLive)),
};
/// An app session that is not online.
inline constexpr QRgb kAppAway = 0xFFD97706;
/// Zone tags: the text of a tag without a position; the slate of the zone rows.
inline constexpr QRgb kNoPositionInk = 0xFF5B6B82;
inline constexpr QRgb kSlate = 0xFF475569;

} // namespace staff_style
