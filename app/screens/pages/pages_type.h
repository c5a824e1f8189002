#pragma once

#include <QtGlobal>

// Font sizes of the pages area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace pages_type {

/// Label width.
inline constexpr int kLabelWidthPx = 13;

/// Native page bar.
inline constexpr int kNativePageBarLabelPx = 13;

/// Drive log screen.
inline constexpr int kDriveLogPickLabelPx = 13;
inline constexpr int kDriveLogTitlePx = 15;

/// Drive name dialog.
inline constexpr int kDriveNameDialogHeadingPx = 18;
inline constexpr int kDriveNameDialogFieldLabelPx = 13;

/// Drive preview page.
inline constexpr int kDrivePreviewPageErrorPx = 15;

/// Drive screen.
inline constexpr int kDriveHeadingPx = 17;
inline constexpr int kDriveLinesPx = 14;
inline constexpr int kDriveCountPx = 13;
inline constexpr int kDriveNoticePx = 13;
inline constexpr int kDriveLimitedPx = 13;
inline constexpr int kDriveEmptyPx = 14;
inline constexpr int kDriveNamePx = 14;
inline constexpr int kDrivePathPx = 11;
inline constexpr int kDriveSubPx = 12;
inline constexpr int kDriveCellPx = 13;

/// Native page block views.
inline constexpr int kPageBlockViewsHeadingPx = 15;
inline constexpr int kPageBlockViewsSubtitlePx = 13;
inline constexpr int kPageBlockViewsWordsPx = 14;
inline constexpr int kPageBlockViewsFirstPx = 12;
inline constexpr int kPageBlockViewsSecondPx = 12;
inline constexpr int kPageBlockViewsLabelPx = 12;
inline constexpr int kPageBlockViewsShownPx = 14;
inline constexpr int kPageBlockViewsEmptyPx = 14;
inline constexpr int kPageBlockViewsManualLabelPx = 12;
inline constexpr int kPageBlockViewsManualPx = 22;
inline constexpr int kPageBlockViewsTextPx = 12;

/// Native page block views.
inline constexpr int kPageBlockViewsBadgePx = 12;
inline constexpr int kPageBlockViewsLegendPx = 12;

/// Native page blocks.
inline constexpr int kNativePageBlocksBlockBodyPx = 14;
inline constexpr int kNativePageBlocksFooterPx = 12;

/// Native page filters.
inline constexpr int kNativePageFiltersCaptionPx = 13;
inline constexpr int kNativePageFiltersTitlePx = 17;

/// Native page screen.
inline constexpr int kNativePageMessagePx = 15;
inline constexpr int kNativePageSubtitlePx = 13;
inline constexpr int kNativePageCurrentPx = 14;

/// Native page table.
inline constexpr int kNativePageTableBoldPx = 13;
inline constexpr int kNativePageTableTextPx = 13;
inline constexpr int kNativePageTableMainPx = 14;
inline constexpr int kNativePageTableSmallPx = 12;
inline constexpr int kNativePageTableLabelPx = 12;
inline constexpr int kNativePageTableValuePx = 13;
inline constexpr int kNativePageTableBadgePx = 12;
inline constexpr int kNativePageTableInitialsPx = 10;

} // namespace pages_type
