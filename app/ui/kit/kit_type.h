#pragma once

#include <QtGlobal>

// Font sizes of the kit area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace kit_type {

/// Label font.
inline constexpr qreal kLabelFontPx = 13;

/// Pill font.
inline constexpr qreal kPillFontPx = 11;

/// Text button.
inline constexpr qreal kTextButtonPx = 14;

/// Kdate picker.
inline constexpr qreal kKDatePickerTitlePx = 13;
inline constexpr qreal kKDatePickerPx = 20;
inline constexpr qreal kKDatePickerMonthsYearPx = 15;

/// Stacked font.
inline constexpr qreal kStackedFontPx = 12;

/// Inline font.
inline constexpr qreal kInlineFontPx = 14;

/// Kpi label font.
inline constexpr qreal kKpiLabelFontPx = 12;

/// Name font.
inline constexpr qreal kNameFontPx = 12;

/// Title font.
inline constexpr qreal kTitleFontPx = 14;

/// Subtitle font.
inline constexpr qreal kSubtitleFontPx = 12.5;

/// Trailing font.
inline constexpr qreal kTrailingFontPx = 12;

/// Count font.
inline constexpr qreal kCountFontPx = 11;

/// Font13.
inline constexpr qreal kFont13Px = 13;

/// Chips.
inline constexpr int kStatChipLookPx = 12;
inline constexpr int kMetaChipLookPx = 11;
inline constexpr int kKitPillPx = 12;

/// Error pane.
inline constexpr int kErrorPaneMessagePx = 16;
inline constexpr int kErrorPaneDetailPx = 13;
inline constexpr int kErrorPaneRequiredPx = 13;

/// Info.
inline constexpr int kInfoLabelViewPx = 13;
inline constexpr int kInfoValueViewPx = 14;

/// Page hero.
inline constexpr int kPageHeroEyebrowPx = 11;
inline constexpr int kPageHeroTitlePx = 17;
inline constexpr int kPageHeroSubtitlePx = 13;

/// Panel.
inline constexpr int kPanelEyebrowPx = 10;
inline constexpr int kPanelTitlePx = 15;

/// Panes.
inline constexpr int kEmptyMessagePx = 14;
inline constexpr qreal kHintBarPx = 12.5;
inline constexpr int kAlertMessagePx = 13;
inline constexpr int kFieldLabelPx = 13;
inline constexpr int kFieldLabelRequiredMarkPx = 13;
inline constexpr int kFieldLabelHintPx = 12;
inline constexpr int kSectionTitlePx = 15;

/// Picked files.
inline constexpr int kPickedFilesTitleLabelPx = 15;
inline constexpr qreal kPickedFilesHintLabelPx = 12.5;

/// Sections.
inline constexpr int kSectionsLabelPx = 13;
inline constexpr int kSectionsLabelViewPx = 13;
inline constexpr int kSectionsValueViewPx = 14;

} // namespace kit_type
