#pragma once

// The calendar screens' meanings on the theme's roles and tones: the month and list, the event
// sheet and form, the filters, the availability and resource boards. One name per meaning.

#include "ui/theme/roles.h"

#include <QColor>

namespace calpal {

inline constexpr QColor kInk = KRole::kText;
inline constexpr QColor kSlate = KRole::kTextSecondary;
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kFieldBorder = KRole::kBorderStrong;
/// Grid lines of the boards.
inline constexpr QColor kGridLine = KRole::kDivider;
/// The calendar's own blue: chosen views and chips, an item or event without a colour of its own.
inline constexpr QColor kChosen = KTone::kChosen;
/// Holidays (and Sundays) when the server names no colour.
inline constexpr QColor kHoliday = KRole::kDanger;
/// Failures, required marks and the boards' Sundays.
inline constexpr QColor kFailure = KRole::kDangerStrong;
/// Free time: its line and text, its fill, the hovered and idle add mark, the mark's ink and a
/// free cell's text.
inline constexpr QColor kFree = KRole::kSuccess;
inline constexpr QColor kFreeFill = KRole::kSuccessTint;
inline constexpr QColor kFreeHover = KTone::kGreen200;
inline constexpr QColor kFreeIdle = KRole::kSuccessSoft;
inline constexpr QColor kFreeMark = KTone::kGreen900;
inline constexpr QColor kFreeDeep = KRole::kSuccessDeep;
/// Busy time, and the partly and fully booked cells of the resource board.
inline constexpr QColor kBusy = KRole::kAttention;
inline constexpr QColor kBusyDeep = KRole::kAttentionDeep;
inline constexpr QColor kPartialFill = KTone::kOrange200;
inline constexpr QColor kFull = KTone::kOrange900;
/// Meetings and absences.
inline constexpr QColor kMeeting = KTone::kViolet500;
/// Notices above a board: information, and limits (cut or clamped ranges).
inline constexpr QColor kNotice = KRole::kAccent;
inline constexpr QColor kLimit = KRole::kWarningBright;
/// The resource board: resource icons, today's head and Saturdays; today's fill; weekdays; a
/// cell without state.
inline constexpr QColor kResource = KTone::kBrand;
inline constexpr QColor kTodayFill = KTone::kBrandTint;
inline constexpr QColor kWeekday = KTone::kCharcoal;
inline constexpr QColor kNoState = KTone::kSteelGrey;

} // namespace calpal

// The same meanings for style sheets.
#define KCSS_CALENDAR_SWATCH_LINE KCSS_FLOOR_GREY_500
#define KCSS_CALENDAR_NO_STATE KCSS_STEEL_GREY
