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

/// What ops_boards.cpp paints.
namespace people_style::ops_boards {

inline constexpr QRgb kIn = 0xFF22C55E;
inline constexpr QRgb kInInk = 0xFF16A34A;
inline constexpr QRgb kOut = 0xFF1468E8;
inline constexpr QRgb kAmber = 0xFFF59E0B;
inline constexpr QRgb kAmberInk = 0xFFD97706;
inline constexpr QRgb kRedEdge = 0xFFDC2626;
inline constexpr QRgb kSlate = 0xFF94A3B8;
inline constexpr QRgb kViolet2 = 0xFF8B5CF6;
inline constexpr QRgb kBlue2 = 0xFF3B82F6;
inline constexpr QRgb kAgeLight = 0xFF184B82;
inline constexpr QRgb kAgeDark = 0xFF93C5FD;
inline constexpr QRgb kTileLight = 0xFFF1F5F9;
inline constexpr QRgb kTileDark = 0xFF0F1830;
inline constexpr QRgb kCellLight = 0xFFF8FAFC;
inline constexpr QRgb kChipLight = 0xFFFFFFFF;
inline constexpr QRgb kFilterFill = 0xFFFEF3C7;
inline constexpr QRgb kFilterRule = 0xFFFCD34D;
inline constexpr QRgb kFilterInk = 0xFFB45309;
inline constexpr QRgb kNoteFill = 0xFFF8FAFC;
inline constexpr QRgb kNoteRule = 0xFFDCE6F2;
inline constexpr QRgb kFaceRing = 0xFFDCE6F2;

} // namespace people_style::ops_boards

/// What ops_tasks.cpp paints.
namespace people_style::ops_tasks {

inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kCyan = 0xFF06B6D4;
inline constexpr QRgb kViolet = 0xFF8B5CF6;
inline constexpr QRgb kYellow = 0xFFF7B500;
inline constexpr QRgb kAmber = 0xFFF59E0B;
inline constexpr QRgb kGreen = 0xFF22C55E;
inline constexpr QRgb kSlate = 0xFF94A3B8;
inline constexpr QRgb kDoingInk = 0xFF0891B2;
inline constexpr QRgb kDoneLight = 0xFF16A34A;
inline constexpr QRgb kDoneDark = 0xFF4ADE80;
inline constexpr QRgb kTodayInk = 0xFF1468E8;
inline constexpr QRgb kMiniLead = 0xFF475569;
inline constexpr QRgb kWashLight = 0xFFFFF1F1;
inline constexpr QRgb kWashDark = 0xFF3B1414;
inline constexpr QRgb kDoingFillDark = 0xFF083344;
inline constexpr QRgb kDoingFill = 0xFFCFFAFE;
inline constexpr QRgb kDoingTextDark = 0xFF67E8F9;
inline constexpr QRgb kDoingText = 0xFF0E7490;
inline constexpr QRgb kReviewFillDark = 0xFF2E1F5E;
inline constexpr QRgb kReviewFill = 0xFFEDE9FE;
inline constexpr QRgb kReviewInkDark = 0xFFC4B5FD;
inline constexpr QRgb kReviewInk = 0xFF6D28D9;
inline constexpr QRgb kFigureInkDark = 0xFFE2E8F0;
inline constexpr QRgb kFigureInk = 0xFF10264C;
inline constexpr QRgb kTintFillDark = 0xFF132447;
inline constexpr QRgb kTintFill = 0xFFEFF6FF;
inline constexpr QRgb kTintBorderDark = 0xFF1E40AF;
inline constexpr QRgb kTintBorder = 0xFF93C5FD;

} // namespace people_style::ops_tasks

/// What ops_time.cpp paints.
namespace people_style::ops_time {

inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kAmber = 0xFFF59E0B;
inline constexpr QRgb kCyan = 0xFF06B6D4;
inline constexpr QRgb kGreen = 0xFF22C55E;
inline constexpr QRgb kDoingGreen = 0xFF16A34A;
inline constexpr QRgb kIdleInk = 0xFFD97706;
inline constexpr QRgb kDate = 0xFF1468E8;
inline constexpr QRgb kFaceRing = 0xFFDCE6F2;
inline constexpr QRgb kCardLabel = 0xFF5B6B82;
inline constexpr QRgb kCardValue = 0xFF14213A;
inline constexpr QRgb kTaskFillDark = 0xFF083344;
inline constexpr QRgb kTaskFill = 0xFFCFFAFE;
inline constexpr QRgb kTaskInkDark = 0xFF67E8F9;
inline constexpr QRgb kTaskInk = 0xFF0E7490;
inline constexpr QRgb kWaitInkDark = 0xFFFBBF24;
inline constexpr QRgb kWaitInk = 0xFFB45309;
inline constexpr QRgb kWorkInkDark = 0xFF4ADE80;
inline constexpr QRgb kWorkInk = 0xFF15803D;
inline constexpr QRgb kAlertFill = 0xFFFFF1F1;
inline constexpr QRgb kRowFill = 0xFFF8FAFC;
inline constexpr QRgb kAlertBorder = 0xFFFCA5A5;
inline constexpr QRgb kRowBorder = 0xFFDCE6F2;

} // namespace people_style::ops_time

/// What people_calendar.cpp paints.
namespace people_style::calendar {

inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kBlue = 0xFF1468E8;
inline constexpr QRgb kViolet = 0xFF6D28D9;
inline constexpr QRgb kAmber = 0xFFF59E0B;
inline constexpr QRgb kGreen = 0xFF047857;
inline constexpr QRgb kAmberInk = 0xFFB45309;
inline constexpr QRgb kHalo = 0xFFDCE6F2;
inline constexpr QRgb kRespRule = 0xFFF59E0B;
inline constexpr QRgb kRespFill = 0xFFFFFBEB;
inline constexpr QRgb kChipRule = 0xFFDCE6F2;
inline constexpr QRgb kHeadFillDark = 0xFF0F1830;
inline constexpr QRgb kHeadFill = 0xFFF8FAFC;

} // namespace people_style::calendar

/// What people_header.cpp paints.
namespace people_style::header {

inline constexpr QRgb kKicker = 0xFFBFDBFE;
inline constexpr QRgb kTitleIcon = 0xD9FFFFFF; // white at 85 %
inline constexpr QRgb kSubtitle = 0xFFDBEAFE;
inline constexpr QRgb kTileFill = 0x14FFFFFF;   // white at 8 %
inline constexpr QRgb kTileBorder = 0x2EFFFFFF; // white at 18 %
inline constexpr QRgb kTileLabel = 0xFFCFE0FF;
inline constexpr QRgb kGreen = 0xFF4ADE80;
inline constexpr QRgb kAmber = 0xFFFBBF24;
inline constexpr QRgb kRed = 0xFFF87171;
inline constexpr QRgb kBlue = 0xFF93C5FD;
inline constexpr QRgb kViolet = 0xFFC4B5FD;
inline constexpr QRgb kSlate = 0xFFE2E8F0;
inline constexpr QRgb kUrgentInk = 0xFF991B1B;
inline constexpr QRgb kUrgentFill = 0xFFFEE2E2;
inline constexpr QRgb kUrgentBorder = 0xFFFCA5A5;
inline constexpr QRgb kNoticeInk = 0xFFB45309;
inline constexpr QRgb kNoticeFill = 0xFFFEF3C7;
inline constexpr QRgb kNoticeBorder = 0xFFFCD34D;
inline constexpr QRgb kIdleDot = 0xFFF59E0B;
inline constexpr QRgb kNoAccent = 0xFF94A3B8;
inline constexpr QRgb kWorked = 0xFF047857;

} // namespace people_style::header

/// What people_mural.cpp paints.
namespace people_style::mural {

inline constexpr QRgb kFocusRing = 0xFF1468E8;
inline constexpr QRgb kEmptyGlyphLight = 0xFFCBD5E1;
inline constexpr QRgb kEmptyGlyphDark = 0xFF334155;
inline constexpr QRgb kBodyLight = 0xFF1E293B;
inline constexpr QRgb kBodyDark = 0xFFE2E8F0;
inline constexpr QRgb kPictureLight = 0xFFF1F5F9;
inline constexpr QRgb kPictureDark = 0xFF0F1830;
inline constexpr QRgb kAuthorRing = 0xFFDCE6F2;
inline constexpr QRgb kSheetBadge = 0xFFE2E8F0;
inline constexpr QRgb kSheetBadgeInk = 0xFF475569;

} // namespace people_style::mural

/// What people_rudazo.cpp paints.
namespace people_style::rudazo {

inline constexpr QRgb kBlue = 0xFF1468E8;
inline constexpr QRgb kGreenInk = 0xFF047857;
inline constexpr QRgb kSlate = 0xFF94A3B8;
inline constexpr QRgb kRefInk = 0xFF475569;
inline constexpr QRgb kBoxEdge = 0xFFDCE6F2;
inline constexpr QRgb kBoxAccent = 0xFF64748B;
inline constexpr QRgb kCardLabel = 0xFF5B6B82;
inline constexpr QRgb kCardValue = 0xFF14213A;
inline constexpr QRgb kOpenFill = 0xFFEFF6FF;
inline constexpr QRgb kClosedFill = 0xFFF8FAFC;
inline constexpr QRgb kOpenBorder = 0xFF93C5FD;
inline constexpr QRgb kClosedBorder = 0xFFDCE6F2;
inline constexpr QRgb kOnInk = 0xFF047857;
inline constexpr QRgb kOffInk = 0xFF5B6B82;
inline constexpr QRgb kOnGround = 0xFFDCFCE7;
inline constexpr QRgb kOffGround = 0xFFE2E8F0;

} // namespace people_style::rudazo

/// What people_services.cpp paints.
namespace people_style::services {

inline constexpr QRgb kWaitInk = 0xFFB45309;
inline constexpr QRgb kRunInk = 0xFF047857;
inline constexpr QRgb kLateInk = 0xFFDC2626;
inline constexpr QRgb kRefInk = 0xFF475569;
inline constexpr QRgb kHintFill = 0xFFF8FAFC;
inline constexpr QRgb kHintRule = 0xFFDCE6F2;

} // namespace people_style::services

/// What people_staff.cpp paints.
namespace people_style::staff {

inline constexpr QRgb kNoAccent = 0xFF94A3B8;
inline constexpr QRgb kFocusBorder = 0xFF1468E8;

} // namespace people_style::staff

/// The site-install legend's states.
namespace people_style::legend {

inline constexpr QRgb kSitePending = 0xFF64748B;
inline constexpr QRgb kSiteReserved = 0xFFEAB308;
inline constexpr QRgb kSiteOpen = 0xFF2563EB;
inline constexpr QRgb kSiteClosed = 0xFF22C55E;

} // namespace people_style::legend
