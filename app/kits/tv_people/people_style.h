#pragma once

#include "ui/theme/chip_style.h"
#include "ui/theme/tone_map.h"

#include <QRgb>
#include <QtGlobal>

// Fixed colours and font sizes of the people boards (a TV design frame: the boards keep their own
// look whatever the application theme). The staff multi-board's themed palette is people_palette.h.
namespace people_style {

/// A person's zone pill (`StaffZonePill`): a full pill with a 1-pixel border half a pixel
/// inside, in the zone's colours, laid out in fractions of its size.
inline constexpr KChipStyle kZonePill = kChip.withBorder().withInset();

/// Texts and rules of the staff sheets, list and map.
inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kInk = 0xFF14213A;
inline constexpr QRgb kMuted = 0xFF5B6B82;
inline constexpr QRgb kSlate = 0xFF475569;
inline constexpr QRgb kGreyText = 0xFF64748B;
inline constexpr QRgb kGrey = 0xFF94A3B8;
inline constexpr QRgb kLine = 0xFFDCE6F2;
inline constexpr QRgb kTeal = 0xFF0E7490;
/// A staff list's panel ground and the staff map's ground.
inline constexpr QRgb kPanel = 0xFFEEF2F7;
/// A person live on the map, and the glow round them.
inline constexpr QRgb kLive = 0xFFDC2626;
inline constexpr QRgb kLiveGlow = 0x66DC2626;
inline constexpr QRgb kAvatarBlue = 0xFF1468E8;
inline constexpr QRgb kOfficeBlue = 0xFF2563EB;

/// Row washes (light end, dark end) of the operations and time boards: goods in and out today,
/// a shortage or overtime, an idle person.
inline constexpr QRgb kInWashLight = 0xFFF0FDF4;
inline constexpr QRgb kInWashDark = 0xFF0F2E1C;
inline constexpr QRgb kOutWashLight = 0xFFEFF6FF;
inline constexpr QRgb kOutWashDark = 0xFF13254A;
inline constexpr QRgb kAlertWashLight = 0xFFFFF1F1;
inline constexpr QRgb kAlertWashDark = 0xFF3B1414;
inline constexpr QRgb kIdleWashLight = 0xFFFFFBEB;
inline constexpr QRgb kIdleWashDark = 0xFF33270B;

/// Chips: blue (ink, ground) and the overtime fire (ink, ground).
inline constexpr QRgb kBlueChipInk = 0xFF1468E8;
inline constexpr QRgb kBlueChipGround = 0xFFE8F1FF;
inline constexpr QRgb kFireChipInk = 0xFFB91C1C;
inline constexpr QRgb kFireChipGround = 0xFFFEE2E2;

/// The loading board's order accents: reserved, open, closed.
inline constexpr QRgb kReservedAccent = 0xFFEAB308;
inline constexpr QRgb kOpenAccent = 0xFF2563EB;
inline constexpr QRgb kClosedAccent = 0xFF22C55E;

/// The services board's states: overdue, today, soon, ok, anything else.
inline constexpr QRgb kServiceOverdue = 0xFFDC2626;
inline constexpr QRgb kServiceToday = 0xFFF7B500;
inline constexpr QRgb kServiceSoon = 0xFFF59E0B;
inline constexpr QRgb kServiceOk = 0xFF1FD05F;
inline constexpr QRgb kServiceOther = 0xFF94A3B8;
inline constexpr KToneMap kServiceTones{
    kToneSolid(kArgb(kServiceOther)), kToneSolid(kArgb(kServiceOther)),
    kToneSolid(kArgb(kServiceOther)), kToneSolid(kArgb(kServiceOk)),
    kToneSolid(kArgb(kServiceSoon)),  kToneSolid(kArgb(kServiceOverdue)),
    kToneSolid(kArgb(kServiceToday)),
};

/// The mural's fade mask: opaque at the centre, clear at the edge.
inline constexpr QRgb kMaskOpaque = 0xFF000000;
inline constexpr QRgb kMaskClear = 0x00000000;

/// Font sizes in logical pixels: the staff map's tile credit, its empty pill, a pin's label and a
/// cluster's count; the staff sheets' values, notes and zone rule.
inline constexpr int kMapCreditPx = 10;
inline constexpr int kMapEmptyPillPx = 13;
inline constexpr int kPinLabelPx = 11;
inline constexpr int kClusterCountPx = 14;
inline constexpr qreal kSheetValuePx = 14.7;
inline constexpr qreal kSheetNotePx = 12.5;
inline constexpr qreal kSheetZoneRulePx = 12.5;

} // namespace people_style
