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

/// What zvr_fenlo_board.cpp paints.
namespace zvr_fenlo_style::board {

inline constexpr QRgb kTeal = 0xFF0E7490;
inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kOrange = 0xFFF97316;
inline constexpr QRgb kGreen = 0xFF22C55E;
inline constexpr QRgb kSlate = 0xFF5B6B82;
inline constexpr QRgb kInk = 0xFF14213A;
inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kDayNavy = 0xFF184B82;
inline constexpr QRgb kSaturday = 0xFF1D4ED8;
inline constexpr QRgb kDayFill = 0xFFEEF4FB;
inline constexpr QRgb kDayEdge = 0xFF94A3B8;
inline constexpr QRgb kNotePale = 0xFFCFFAFE;
inline constexpr QRgb kTodayRow = 0xFFF0FDFF;
inline constexpr QRgb kZero = 0xFFCBD5E1;
inline constexpr QRgb kChip = 0xFFF1F5F9;
inline constexpr QRgb kAppChip = 0xFFEDE9FE;
inline constexpr QRgb kAppInk = 0xFF6D28D9;
inline constexpr QRgb kAppFact = 0xFF047857;

} // namespace zvr_fenlo_style::board

/// What zvr_fenlo_daskel.cpp paints.
namespace zvr_fenlo_style::daskel {

inline constexpr QRgb kGreen = 0xFF22C55E;
inline constexpr QRgb kBlue = 0xFF1468E8;
inline constexpr QRgb kNavy = 0xFF10264C;
inline constexpr QRgb kInk = 0xFF14213A;
inline constexpr QRgb kSlate = 0xFF5B6B82;
inline constexpr QRgb kGrey = 0xFF94A3B8;
inline constexpr QRgb kAmber = 0xFFD97706;
inline constexpr QRgb kTrack = 0xFFDBEAFE;
inline constexpr QRgb kTrackBar = 0xFFE2E8F0;
inline constexpr QRgb kHighlight = 0xFFEFF5FF;
inline constexpr QRgb kBase = 0xFFDCE6F2;

} // namespace zvr_fenlo_style::daskel

/// What zvr_fenlo_frame.cpp paints.
namespace zvr_fenlo_style::frame {

inline constexpr QRgb kBoardNavy = 0xFF184B82;
inline constexpr QRgb kMuted = 0xFF5B6B82;
inline constexpr QRgb kCardBorder = 0xFFDCE6F2;
inline constexpr QRgb kEmptyFigure = 0xFF94A3B8;
inline constexpr QRgb kTrack = 0xFFE2E8F0;
inline constexpr QRgb kLate = 0xFFDC2626;
inline constexpr QRgb kWorking = 0xFF22C55E;
inline constexpr QRgb kRoute = 0xFFF97316;

} // namespace zvr_fenlo_style::frame

/// What zvr_fenlo_pending.cpp paints.
namespace zvr_fenlo_style::pending {

inline constexpr QRgb kInk = 0xFF14213A;
inline constexpr QRgb kSlate = 0xFF5B6B82;
inline constexpr QRgb kDark = 0xFF334155;
inline constexpr QRgb kNavy = 0xFF184B82;
inline constexpr QRgb kRed = 0xFFDC2626;
inline constexpr QRgb kOrange = 0xFFF97316;
inline constexpr QRgb kAmberAccent = 0xFFF59E0B;
inline constexpr QRgb kRing = 0xFFDCE6F2;
inline constexpr QRgb kSelected = 0xFF1468E8;
inline constexpr QRgb kCardBorder = 0xFFFECACA;
inline constexpr QRgb kCardTop = 0xFFFFF5F5;

} // namespace zvr_fenlo_style::pending
