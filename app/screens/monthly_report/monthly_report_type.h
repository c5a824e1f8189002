/*
 * Sets the text sizes of the monthly report area as compile-time constants, so a change to one
 * value reaches the code that reads that name once it is rebuilt. Whole sizes are mostly int and
 * half-pixel sizes are qreal; the type matters, because a qreal converted to int drops its
 * fraction and 12.5 becomes 12. The names here end in Px, some with a digit after it, so the
 * values are logical pixels, not points. Being inline, the constants have one shared definition
 * however many source files include them.
 */
#pragma once

#include <QtGlobal>

// Font sizes of the monthly report area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace monthly_report_type {

/// Tab.
inline constexpr int kTabPx = 13;

/// Line chart.
inline constexpr qreal kLineChartPx = 9.5;

/// Ml table.
inline constexpr qreal kMlTableCellPx = 12.5;
inline constexpr qreal kMlTableNamePx = 12.5;
// A whole size kept as qreal like the rest of this group, so code that mixes the table's sizes
// works in one type; std::max over this and an int literal would not compile.
inline constexpr qreal kMlTableHeadingPx = 11;
inline constexpr qreal kMlTableHeadLabelPx = 11.5;
inline constexpr qreal kMlTableHeadMetaPx = 11;
inline constexpr qreal kMlTablePillPx = 10.5;
// The largest size of the table group, whose values run from 10.5 for the pill to this 13.
inline constexpr qreal kMlTableAmountPx = 13;
inline constexpr qreal kMlTablePx = 11;
inline constexpr qreal kMlTableCaptionPx = 11;
inline constexpr qreal kMlTableTogglePx = 12;
inline constexpr qreal kMlTableTotalPx = 12.5;

/// Picker.
inline constexpr qreal kPickerComboPx = 14;

/// Field.
inline constexpr qreal kFieldEditPx = 13;

/// Kmr delta.
inline constexpr qreal kKMrDeltaPx = 11;

/// Notes panel.
inline constexpr qreal kNotesPanelEditPx = 13;

/// Department performance screen.
inline constexpr int kDepartmentPerformanceScreenNormalPx = 12;
inline constexpr int kDepartmentPerformanceScreenLineBoldPx = 13;

/// Build controls.
inline constexpr int kBuildControlsDemiBoldPx = 12;
// The group mixes types: this one is qreal beside an int, and reading it into an int would give
// 10, not 10.5.
inline constexpr qreal kBuildControlsGeneratedNormalPx = 10.5;

/// Disabled monthly pl screen.
inline constexpr int kDisabledMonthlyPlScreenMessageNormalPx = 15;

/// Kpis.
inline constexpr qreal kKpisCaptionDemiBoldPx = 11.5;
inline constexpr int kKpisNormalPx = 11;

/// Signal tiles.
inline constexpr int kSignalTilesCaptionNormalPx = 12;
inline constexpr int kSignalTilesBoldPx = 13;

/// Quality.
inline constexpr qreal kQualityBoldPx = 12.5;
// The digit only keeps the name unique and ranks nothing: the three bold sizes run 12.5, 11, 12,
// so look up the value before swapping one for another.
inline constexpr int kQualityBoldPx2 = 11;
inline constexpr int kQualityNormalPx = 12;
inline constexpr int kQualityBoldPx3 = 12;

/// Dpr blocks card.
inline constexpr int kDprBlocksCardBoldPx = 14;
inline constexpr int kDprBlocksCardMetaLabelNormalPx = 11;

/// Section.
inline constexpr int kSectionBoldPx = 17;

/// Bar.
inline constexpr int kBarNormalPx = 12;
// Equal to the normal size, so normal and bold text differ here in weight, not in size; the two
// names let either change alone.
inline constexpr int kBarBoldPx = 12;

/// Metrics.
inline constexpr int kMetricsCaptionNormalPx = 11;

/// Columns.
inline constexpr qreal kColumnsCaptionNormalPx = 11.5;
inline constexpr qreal kColumnsBoldPx = 11.5;

/// Compare bar.
inline constexpr int kCompareBarTextBoldPx = 12;

/// Compare.
inline constexpr int kCompareBoldPx = 14;
inline constexpr int kCompareNormalPx = 11;
inline constexpr qreal kCompareDemiBoldPx = 12.5;
// Three pixels below kCompareBoldPx. Both are int, so the compiler accepts either where the other
// is meant.
inline constexpr int kCompareBoldPx2 = 11;

/// Links.
inline constexpr qreal kLinksNormalPx = 11.5;
inline constexpr int kLinksTextBoldPx = 12;

/// Rows list.
inline constexpr qreal kRowsListBoldPx = 12.5;
inline constexpr int kRowsListNormalPx = 11;

/// Table.
inline constexpr int kTableExtraBoldPx = 11;
// The one fractional size among the table's three; truncated to int it would be 10, a full pixel
// below kTableExtraBoldPx instead of half.
inline constexpr qreal kTableDemiBoldPx = 10.5;
inline constexpr int kTableTextBoldPx = 12;

/// People.
inline constexpr int kPeopleNormalPx = 12;
inline constexpr int kPeopleExtraBoldPx = 13;
inline constexpr int kPeopleNormalPx2 = 11;
inline constexpr qreal kPeopleBoldPx = 11.5;

/// State tag.
inline constexpr int kStateTagBoldPx = 11;

/// Header.
inline constexpr int kHeaderBoldPx = 20;
inline constexpr qreal kHeaderDemiBoldPx = 11.5;
// An int, while kHeaderDemiBoldPx is the qreal 11.5. Truncating that one to int gives 11, and the
// two sizes become the same.
inline constexpr int kHeaderDemiBoldPx2 = 11;

/// Accordion.
inline constexpr int kAccordionBoldPx = 13;

/// Element.
inline constexpr int kElementHeadingBoldPx = 11;

/// Chart.
inline constexpr int kChartTitleBoldPx = 14;
inline constexpr int kChartNormalPx = 11;
inline constexpr qreal kChartCellBoldPx = 10.5;
inline constexpr int kChartDemiBoldPx = 12;

/// Donut.
inline constexpr qreal kDonutUnitNormalPx = 10.5;
inline constexpr int kDonutNormalPx = 12;
inline constexpr int kDonutBoldPx = 12;

/// Kpi detail dialog.
inline constexpr int kKpiDetailDialogNameBoldPx = 14;
// The largest size in this header, eight pixels above the dialog's name at 14.
inline constexpr int kKpiDetailDialogTotalBoldPx = 22;
inline constexpr int kKpiDetailDialogMessageNormalPx = 13;
inline constexpr qreal kKpiDetailDialogFooterTextNormalPx = 11.5;
inline constexpr int kKpiDetailDialogPageTextDemiBoldPx = 12;

/// Print dialog.
inline constexpr int kPrintDialogBoldPx = 17;
inline constexpr int kPrintDialogNormalPx = 12;
inline constexpr int kPrintDialogBoldPx2 = 12;
inline constexpr int kPrintDialogHintBoldPx = 12;

/// Item box.
inline constexpr int kItemBoxBoldPx = 13;
inline constexpr int kItemBoxNameNormalPx = 12;
inline constexpr qreal kItemBoxLinkedBoldPx = 12.5;

/// Purchase view.
inline constexpr int kPurchaseViewHeadingBoldPx = 16;
inline constexpr int kPurchaseViewNormalPx = 12;
inline constexpr int kPurchaseViewUnpricedNormalPx = 12;

/// Build header.
inline constexpr int kBuildHeaderExtraBoldPx = 20;
inline constexpr int kBuildHeaderBoldPx = 18;
inline constexpr int kBuildHeaderPillTextBoldPx = 12;

/// Build main.
inline constexpr int kBuildMainBoldPx = 14;
inline constexpr int kBuildMainNormalPx = 12;
inline constexpr int kBuildMainEmptyNormalPx = 12;
// Half a pixel above kBuildMainNormalPx; truncation to int gives 12 and loses the difference,
// while qRound gives 13.
inline constexpr qreal kBuildMainNormalPx2 = 12.5;

/// Build card.
inline constexpr int kBuildCardNormalPx = 12;
inline constexpr int kBuildCardFigureExtraBoldPx = 20;
inline constexpr int kBuildCardNormalPx2 = 11;
inline constexpr int kBuildCardLineDemiBoldPx = 11;

/// Caption.
inline constexpr int kCaptionLabelBoldPx = 11;

/// Hint.
inline constexpr int kHintLabelNormalPx = 11;

/// Details.
inline constexpr int kDetailsHeadingDemiBoldPx = 13;

/// Name cell.
inline constexpr qreal kNameCellBoldPx = 12.5;

/// Plain cell.
inline constexpr qreal kPlainCellLabelNormalPx = 12.5;

/// Th.
inline constexpr int kThLabelBoldPx = 11;

/// Total.
inline constexpr int kTotalNormalPx = 12;
inline constexpr int kTotalFigureExtraBoldPx = 15;

/// Panel.
inline constexpr int kPanelHeadingBoldPx = 15;
inline constexpr int kPanelLabelBoldPx = 12;

/// Mr palette.
inline constexpr qreal kMrPaletteKPillBoldPx = 10.5;

/// Donut column.
inline constexpr qreal kDonutColumnCaptionDemiBoldPx = 10.5;
inline constexpr qreal kDonutColumnNameNormalPx = 11.5;
inline constexpr qreal kDonutColumnNormalPx = 11.5;
inline constexpr qreal kDonutColumnShareNormalPx = 11.5;

/// Top list.
inline constexpr int kTopListBoldPx = 13;

/// Alert box.
inline constexpr int kAlertBoxTitleBoldPx = 13;
inline constexpr qreal kAlertBoxNormalPx = 11.5;
inline constexpr qreal kAlertBoxExtraBoldPx = 11.5;
inline constexpr qreal kAlertBoxBoldPx = 11.5;
// An int half a pixel below kAlertBoxNormalPx, so the digit marks a separate, smaller size, not a
// copy.
inline constexpr int kAlertBoxNormalPx2 = 11;

/// Alerts panel.
inline constexpr int kAlertsPanelNoneNormalPx = 12;

/// Doc list.
inline constexpr int kDocListNormalPx = 12;
inline constexpr int kDocListLabelNormalPx = 12;
inline constexpr int kDocListNormalPx2 = 11;

/// Personnel manual.
inline constexpr int kPersonnelManualNormalPx = 11;

/// Personnel breakdown.
inline constexpr int kPersonnelBreakdownRuleNormalPx = 12;

/// Labor alloc.
inline constexpr int kLaborAllocNormalPx = 12;

/// Cashflow.
inline constexpr int kCashflowDemiBoldPx = 12;
inline constexpr int kCashflowFigureBoldPx = 12;
inline constexpr int kCashflowFigureExtraBoldPx = 17;
inline constexpr int kCashflowFigureExtraBoldPx2 = 14;
inline constexpr int kCashflowDemiBoldPx2 = 13;
inline constexpr int kCashflowNormalPx = 11;
// The three demi-bold sizes run 12, 13, 10.5, and only this one is qreal: an int taking it would
// hold 10.
inline constexpr qreal kCashflowDemiBoldPx3 = 10.5;
inline constexpr int kCashflowBoldPx = 13;
inline constexpr qreal kCashflowNoteNormalPx = 10.5;

/// Expenses.
inline constexpr int kExpensesLineDemiBoldPx = 12;
inline constexpr int kExpensesBoldPx = 12;
// All three sizes of this group are 12, so size does not tell these texts apart.
inline constexpr int kExpensesNormalPx = 12;

/// Docs.
inline constexpr int kDocsOutsourcingBoldPx = 13;
inline constexpr int kDocsPersonnelViewsBoldPx = 13;

/// Kmr table.
inline constexpr int kKMrTableEmptyNormalPx = 12;
inline constexpr qreal kKMrTableLabelNormalPx = 11.5;

/// Purchase dialog: the totals' labels and texts.
inline constexpr int kDprPurchaseTotalPx = 13;

} // namespace monthly_report_type
