#pragma once

// The reports screens' meanings on the theme's roles and tones: one name per meaning, shared by
// the tab, the report center, the panel and the detail.

#include "ui/theme/roles.h"

#include <QColor>

namespace reportspal {

/// Report numbers, the chosen queue, links and the search button.
inline constexpr QColor kLink = KTone::kChosen;
/// Fills behind chosen and linked things (target chips, the narrow search button).
inline constexpr QColor kLinkFill = KTone::kChosenFill;
inline constexpr QColor kTargetInk = KTone::kNavyText;
/// Dates, ages, people and other secondary lines of a row.
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kSlate = KRole::kTextSecondary;
inline constexpr QColor kBorder = KRole::kBorder;
inline constexpr QColor kQuietFill = KRole::kSurfaceMuted;
/// Where a report came from (origin chips) and the search's navy marks.
inline constexpr QColor kOrigin = KTone::kSlate800;
inline constexpr QColor kNavy = KTone::kNavy;
/// Solved and confirmed; reopened and bugs; waiting for the reporter.
inline constexpr QColor kDone = KRole::kSuccess;
inline constexpr QColor kProblem = KRole::kDanger;
inline constexpr QColor kWaiting = KRole::kWarning;
inline constexpr QColor kWaitingText = KRole::kWarningStrong;
inline constexpr QColor kWaitingFill = KRole::kWarningSoft;
inline constexpr QColor kAlertFill = KRole::kWarningTint;
inline constexpr QColor kAlertInk = KRole::kWarningDeep;
/// Reports a person must review.
inline constexpr QColor kReview = KTone::kViolet600;
/// Failure snack bars of the detail.
inline constexpr QColor kFailure = KRole::kDangerStrong;
/// System notes in the compose chat.
inline constexpr QColor kSystemNoteFill = KRole::kDangerTint;
/// The panel's and the reply cards' own blue.
inline constexpr QColor kPanelAccent = KTone::kFloorBlue;
/// The ground of a video before its picture.
inline constexpr QColor kVideoTile = KRole::kText;

} // namespace reportspal

// The same meanings for style sheets.
#define KCSS_REPORTS_LINK KCSS_CHOSEN
#define KCSS_REPORTS_LINK_FILL KCSS_CHOSEN_FILL
