#pragma once

#include <QtGlobal>

// Font sizes of the attendance admin area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace attendance_admin_type {

/// Att pick field.
inline constexpr qreal kAttPickFieldPx = 15;

/// Name font.
inline constexpr qreal kNameFontPx = 15;

/// Date font.
inline constexpr qreal kDateFontPx = 12.5;

/// Pill font.
inline constexpr qreal kPillFontPx = 11.5;

/// Punch font.
inline constexpr qreal kPunchFontPx = 13;

/// Notes font.
inline constexpr qreal kNotesFontPx = 12.5;

/// Section label.
inline constexpr int kSectionLabelExtraBoldPx = 13;

/// Ask delete reason.
inline constexpr int kAskDeleteReasonCaptionBoldPx = 13;
inline constexpr qreal kAskDeleteReasonCounterNormalPx = 11.5;

/// Attendance admin palette.
inline constexpr int kAttendanceAdminPaletteKStatusPillExtraBoldPx = 12;

/// Person line.
inline constexpr qreal kPersonLineBoldPx = 13.5;
inline constexpr int kPersonLineNormalPx = 12;
inline constexpr int kPersonLineEndExtraBoldPx = 13;

/// Attendance control screen.
inline constexpr int kAttendanceControlScreenPeriodLineBoldPx = 13;
inline constexpr int kAttendanceControlScreenHeadingExtraBoldPx = 15;

/// Notice.
inline constexpr qreal kNoticeTextNormalPx = 14.5;

/// Attendance bulk page.
inline constexpr qreal kAttendanceBulkPageNormalPx = 12.5;
inline constexpr int kAttendanceBulkPageCountBoldPx = 14;
inline constexpr int kAttendanceBulkPageEmptyNormalPx = 13;
inline constexpr int kAttendanceBulkPageProgressLineNormalPx = 12;
inline constexpr qreal kAttendanceBulkPageDemiBoldPx = 13.5;

/// Attendance edit record page.
inline constexpr int kAttendanceEditRecordPageNameExtraBoldPx = 17;
inline constexpr int kAttendanceEditRecordPageBoldPx = 13;
inline constexpr int kAttendanceEditRecordPageBoxDemiBoldPx = 13;

/// Build field.
inline constexpr int kBuildFieldNormalPx = 12;

/// Attendance manual page.
inline constexpr int kAttendanceManualPageNormalPx = 12;
inline constexpr int kAttendanceManualPagePeriodNormalPx = 14;
inline constexpr int kAttendanceManualPageAutoHelpNormalPx = 12;

/// Render hits.
inline constexpr int kRenderHitsNoneNormalPx = 13;
inline constexpr qreal kRenderHitsBoldPx = 13.5;
inline constexpr int kRenderHitsNormalPx = 12;

/// Tile.
inline constexpr qreal kTileTopBoldPx = 11.5;
inline constexpr int kTileFigureExtraBoldPx = 16;

/// Att record sheet.
inline constexpr qreal kAttRecordSheetWhereNormalPx = 12.5;
inline constexpr qreal kAttRecordSheetShownNormalPx = 12.5;
inline constexpr int kAttRecordSheetTitleExtraBoldPx = 15;
inline constexpr qreal kAttRecordSheetNormalPx = 12.5;
inline constexpr int kAttRecordSheetExtraBoldPx = 14;
inline constexpr qreal kAttRecordSheetBoldPx = 11.5;
inline constexpr qreal kAttRecordSheetPreviewLineNormalPx = 12.5;

/// Build header.
inline constexpr int kBuildHeaderNameExtraBoldPx = 18;
inline constexpr int kBuildHeaderDateBoldPx = 13;

/// Hint.
inline constexpr int kHintNormalPx = 12;

/// Problem.
inline constexpr int kProblemShownNormalPx = 12;

/// Attendance managed request page.
inline constexpr int kAttendanceManagedRequestPageSuggestionDemiBoldPx = 13;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kManageButtonCssPx = 14;
inline constexpr int kControlChipCssPx = 13;

} // namespace attendance_admin_type
