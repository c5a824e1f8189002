#pragma once

#include <QtGlobal>

// Font sizes of the finance area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace finance_type {

/// Avatar.
inline constexpr int kAvatarPx = 15;

/// List row.
inline constexpr int kListRowBoldPx = 14;
inline constexpr int kListRowNormalPx = 13;

/// Ai usage screen.
inline constexpr int kAiUsageScreenNormalPx = 12;

/// Render people.
inline constexpr int kRenderPeopleNormalPx = 14;
inline constexpr int kRenderPeopleCostBoldPx = 14;
inline constexpr int kRenderPeopleShareNormalPx = 12;

/// Build departments.
inline constexpr int kBuildDepartmentsNormalPx = 14;
inline constexpr int kBuildDepartmentsNormalPx2 = 12;

/// Build breakdown.
inline constexpr int kBuildBreakdownNormalPx = 14;
inline constexpr int kBuildBreakdownNormalPx2 = 12;
inline constexpr int kBuildBreakdownSumExtraBoldPx = 20;
inline constexpr int kBuildBreakdownShareBoldPx = 13;

/// Show summary.
inline constexpr int kShowSummaryExtraBoldPx = 22;
inline constexpr int kShowSummaryNormalPx = 13;
inline constexpr int kShowSummaryCostBoldPx = 14;
inline constexpr int kShowSummaryInnerNormalPx = 12;

/// Build content.
inline constexpr int kBuildContentPeriodBoldPx = 15;
inline constexpr int kBuildContentStatusDemiBoldPx = 13;
inline constexpr int kBuildContentNormalPx = 13;
inline constexpr int kBuildContentDemiBoldPx = 13;
inline constexpr int kBuildContentBoldPx = 13;
inline constexpr int kBuildContentHealthBoldPx = 15;
inline constexpr int kBuildContentHealthNormalPx = 13;
inline constexpr int kBuildContentNoneDemiBoldPx = 14;

/// Build side.
inline constexpr int kBuildSideExtraBoldPx = 22;
inline constexpr int kBuildSideBoldPx = 18;
inline constexpr int kBuildSideNormalPx = 13;
inline constexpr int kBuildSideBoldPx2 = 14;

/// Build body.
inline constexpr int kBuildBodyDemiBoldPx = 14;
inline constexpr int kBuildBodyNormalPx = 13;

/// Select month.
inline constexpr int kSelectMonthBoldPx = 18;

/// Show notes.
inline constexpr int kShowNotesBoldPx = 20;
inline constexpr int kShowNotesDemiBoldPx = 14;
inline constexpr int kShowNotesNormalPx = 14;

/// Build services.
inline constexpr int kBuildServicesCardNormalPx = 13;
inline constexpr int kBuildServicesCardNormalPx2 = 12;
inline constexpr int kBuildServicesNormalPx = 12;

} // namespace finance_type
