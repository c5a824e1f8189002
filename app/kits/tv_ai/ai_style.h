#pragma once

#include "ui/theme/tone_map.h"

#include <QColor>
#include <QRgb>

// The fixed colours of the AI television views' shared parts (a TV design frame: the views
// keep their own look whatever the application theme).
namespace ai_style {

/// What `aiHex` gives for a colour text it cannot read.
inline constexpr QRgb kSlate = 0xFF94A3B8;
/// The ground behind an AI view until its first frame, and behind status texts.
inline constexpr QRgb kGround = 0xFF05070D;
/// Status texts painted by a view (loading, failure).
inline constexpr QRgb kStatusText = 0xFFCBD5E1;
/// The live dot: green while the feed answers, amber otherwise.
inline constexpr QRgb kLive = 0xFF22C55E;
inline constexpr QRgb kOffline = 0xFFF59E0B;
/// An operations node's status: ok green, warn amber, off slate.
inline constexpr KToneMap kOpsStatusTones{
    kToneSolid(kArgb(0xFF64748B)), kToneSolid(kArgb(0xFF64748B)), kToneSolid(kArgb(0xFF64748B)),
    kToneSolid(kArgb(0xFF22C55E)), kToneSolid(kArgb(0xFFF59E0B)), kToneSolid(kArgb(0xFF64748B)),
};
/// Glow and cloud sprites are white; views tint them.
inline constexpr QRgb kSpriteWhite = 0xFFFFFFFF;
/// The masks of the cloud sprite are black.
inline constexpr QRgb kMaskBlack = 0xFF000000;

/// The operations map's sky: a radial glow from its centre out to the edge.
inline constexpr QRgb kOpsSkyCentre = 0xFF0B1A33;
inline constexpr QRgb kOpsSkyMiddle = 0xFF050B18;
inline constexpr QRgb kOpsSkyEdge = 0xFF02060F;
/// Where the operations map's top bar and timeline shade fade out: the sky's middle, clear.
inline constexpr QRgb kOpsShadeClear = 0x00050B18;
/// The operations map's brand mark, a left-to-right blue gradient.
inline constexpr QRgb kOpsMarkFrom = 0xFF1D4ED8;
inline constexpr QRgb kOpsMarkTo = 0xFF38BDF8;

} // namespace ai_style
