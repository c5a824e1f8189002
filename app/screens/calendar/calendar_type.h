#pragma once

#include <QtGlobal>

// Font sizes of the calendar area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace calendar_type {

/// Kres day bar.
inline constexpr int kKResDayBarPx = 10;

/// Kres grid canvas.
inline constexpr int kKResGridCanvasPx = 13;
inline constexpr int kKResGridCanvasPx2 = 10;

/// Kcal filter button.
inline constexpr qreal kKCalFilterButtonPx = 13;
inline constexpr qreal kKCalFilterButtonBoldPx = 11;
inline constexpr qreal kKCalFilterButtonBadgePx = 11;

/// Kcal people delegate.
inline constexpr qreal kKCalPeopleDelegateNamePx = 14;
inline constexpr qreal kKCalPeopleDelegateDepartmentPx = 12;

/// Notice box.
inline constexpr int kNoticeBoxLabelMediumPx = 13;

/// Calendar availability screen.
inline constexpr int kCalendarAvailabilityScreenHeadingDemiBoldPx = 15;
inline constexpr int kCalendarAvailabilityScreenHintNormalPx = 12;
inline constexpr int kCalendarAvailabilityScreenTextNormalPx = 14;
inline constexpr int kCalendarAvailabilityScreenNoteNormalPx = 12;

/// Error banner.
inline constexpr int kErrorBannerTextMediumPx = 13;

/// Selection card.
inline constexpr int kSelectionCardDemiBoldPx = 15;
inline constexpr int kSelectionCardNoneNormalPx = 13;

/// Period card.
inline constexpr int kPeriodCardDemiBoldPx = 15;
inline constexpr int kPeriodCardHintNormalPx = 12;
inline constexpr int kPeriodCardLabelMediumPx = 13;

/// Day header.
inline constexpr int kDayHeaderLabelBoldPx = 14;

/// Candidate card.
inline constexpr int kCandidateCardNormalPx = 12;
inline constexpr int kCandidateCardNameMediumPx = 13;
inline constexpr int kCandidateCardDemiBoldPx = 12;

/// Others section.
inline constexpr int kOthersSectionWhoNormalPx = 12;

/// Error label.
inline constexpr int kErrorLabelMediumPx = 12;

/// Calendar event create screen.
inline constexpr int kCalendarEventCreateScreenNormalPx = 14;
inline constexpr int kCalendarEventCreateScreenNoteLabelDemiBoldPx = 14;
inline constexpr int kCalendarEventCreateScreenHelpLabelNormalPx = 12;

/// Moment field.
inline constexpr int kMomentFieldShownNormalPx = 15;

/// Calendar palette.
inline constexpr int kCalendarPaletteKFreeSlotChipNormalPx = 14;
inline constexpr int kCalendarPaletteKFilterPillDemiBoldPx = 13;

/// Calendar resources screen.
inline constexpr int kCalendarResourcesScreenHintNormalPx = 12;

/// Filters.
inline constexpr int kFiltersCaptionDemiBoldPx = 12;

/// Legend.
inline constexpr int kLegendNormalPx = 12;

/// Day rows.
inline constexpr int kDayRowsBoldPx = 14;
inline constexpr int kDayRowsNormalPx = 12;
inline constexpr int kDayRowsMediumPx = 13;
inline constexpr int kDayRowsLabelNormalPx = 13;
inline constexpr int kDayRowsNoneNormalPx = 13;
inline constexpr int kDayRowsLabelNormalPx2 = 12;

/// Period grid.
inline constexpr int kPeriodGridLabelDemiBoldPx = 12;

/// Month cards.
inline constexpr int kMonthCardsBoldPx = 14;
inline constexpr int kMonthCardsNormalPx = 12;
inline constexpr int kMonthCardsFreeDaysDemiBoldPx = 13;
inline constexpr int kMonthCardsLabelNormalPx = 11;

/// Calendar screen.
inline constexpr int kCalendarScreenTextNormalPx = 13;

/// Info line.
inline constexpr int kInfoLineLabelNormalPx = 14;

/// Kcal event sheet.
inline constexpr int kKCalEventSheetTitleBoldPx = 20;
inline constexpr int kKCalEventSheetParagraphNormalPx = 14;

/// Kcal filter sheet.
inline constexpr int kKCalFilterSheetTitleBoldPx = 17;

/// Heading.
inline constexpr int kHeadingBoldPx = 14;

/// Build people.
inline constexpr int kBuildPeopleNoneNormalPx = 13;
inline constexpr int kBuildPeopleHintLabelNormalPx = 12;

/// Availability picker sheet: sizes in its style sheets.
inline constexpr int kAvailabilityPickerSheetTitleCssPx = 17;

/// Calendar resources screen: sizes in its style sheets.
inline constexpr int kResourcesPushButtonCssPx = 13;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kAvailabilityBadgeCssPx = 11;
inline constexpr int kResourcesChipCssPx = 12;
inline constexpr int kResourcesSlotButtonCssPx = 11;

} // namespace calendar_type
