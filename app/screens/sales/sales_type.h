/*
 * Keeps the text sizes of the sales widgets as compile-time constants, so that a size is changed
 * here and not in the widget code. Nothing here runs or holds state. A constant carries the size
 * alone: the weight word in its name sets nothing, and the caller passes the weight beside it, as
 * SiteQuoteDetailScreen does with kPartsNumBoldPx and QFont::Bold. Sizes with a half are qreal,
 * whole ones are int or qreal. Being inline, the constants can be included by many sources without
 * clashing definitions.
 */
#pragma once

#include <QtGlobal>

// Font sizes of the sales area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace sales_type {

/// Panel button.
inline constexpr qreal kPanelButtonPx = 14;

/// Mark font.
inline constexpr qreal kMarkFontPx = 11.5;

/// Figure font.
inline constexpr qreal kFigureFontPx = 15;

/// Tile height.
inline constexpr qreal kTileHeightPx = 20;
// A font size like the rest, not a height. It equals kSalesKpiTilesLabelPx (12), as kTileHeightPx
// equals kSalesKpiTilesPx (20), but the two pairs are separate constants: a change to one leaves
// the other as it was.
inline constexpr qreal kTileHeightLabelPx = 12;

/// Sales kpi tiles.
inline constexpr qreal kSalesKpiTilesPx = 20;
// The muted label under a tile's value. With the value at 20 it gives the two text lines that
// SalesKpiTiles describes.
inline constexpr qreal kSalesKpiTilesLabelPx = 12;

/// Selectable.
inline constexpr qreal kSelectableShownNormalPx = 13.5;

/// Kv.
inline constexpr int kKvBoldPx = 12;

/// Section.
inline constexpr int kSectionCaptionExtraBoldPx = 14;
// A half size must stay qreal: an int constant set to 11.5 would hold 11.
// SiteQuoteDetailScreen::section() sets its upper-cased card titles in this size and adds letter
// spacing to it.
inline constexpr qreal kSectionCaptionBoldPx = 11.5;

/// Hero.
inline constexpr int kHeroKickerExtraBoldPx = 11;
inline constexpr int kHeroNameExtraBoldPx = 22;
inline constexpr int kHeroPillTextBoldPx = 12;
inline constexpr qreal kHeroCompanyMediumPx = 13.5;
inline constexpr qreal kHeroTextMediumPx = 12.5;

/// Stages.
inline constexpr int kStagesNumberExtraBoldPx = 12;
inline constexpr qreal kStagesCaptionBoldPx = 11.5;
inline constexpr qreal kStagesExtraBoldPx = 13.5;

/// Actions.
inline constexpr int kActionsExtraBoldPx = 12;
inline constexpr int kActionsHintLabelNormalPx = 12;

/// Attachments.
inline constexpr int kAttachmentsBoldPx = 13;
// The file name in an attachment row, half a pixel larger than the bold size of the same group.
// The size text below it uses 12.
inline constexpr qreal kAttachmentsDemiBoldPx = 13.5;
inline constexpr int kAttachmentsBytesNormalPx = 12;

/// Analysis.
inline constexpr qreal kAnalysisExtraBoldPx = 13.5;
inline constexpr int kAnalysisBoldPx = 13;
inline constexpr int kAnalysisNormalPx = 13;

/// Tasks.
inline constexpr int kTasksHintNormalPx = 12;
inline constexpr int kTasksNormalPx = 13;
inline constexpr qreal kTasksBoldPx = 12.5;
inline constexpr qreal kTasksExtraBoldPx = 13.5;

/// Visits.
inline constexpr int kVisitsNormalPx = 13;
inline constexpr qreal kVisitsExtraBoldPx = 13.5;
inline constexpr int kVisitsSummaryNormalPx = 13;

/// History.
inline constexpr int kHistoryNormalPx = 13;
inline constexpr int kHistoryLetterBoldPx = 13;
inline constexpr qreal kHistoryBoldPx = 13.5;
// The digit at the end only keeps names apart that share a group and a weight. History has three
// sizes of normal weight: 13, 12 and 11.
inline constexpr int kHistoryNormalPx2 = 12;
inline constexpr int kHistoryNormalPx3 = 11;

/// Comments.
inline constexpr int kCommentsNormalPx = 12;
// The digit gives no order by size: here the second constant is the larger one, 13 against 12.
// Look at the value before swapping one for the other.
inline constexpr int kCommentsNormalPx2 = 13;
inline constexpr int kCommentsWhoBoldPx = 13;
inline constexpr qreal kCommentsWhenNormalPx = 11.5;
inline constexpr qreal kCommentsByNormalPx = 11.5;

/// Person.
inline constexpr int kPersonCellExtraBoldPx = 14;

/// Company.
inline constexpr int kCompanyCellBoldPx = 13;

/// Table header.
inline constexpr int kTableHeaderBoldPx = 12;
inline constexpr int kTableHeaderActionsLabelBoldPx = 12;

/// Lead row.
inline constexpr int kLeadRowAgeNormalPx = 12;

/// Lead list.
inline constexpr int kLeadListCountBoldPx = 12;

/// Convert sheet.
inline constexpr int kConvertSheetExtraBoldPx = 17;
inline constexpr int kConvertSheetWhoNormalPx = 13;
inline constexpr int kConvertSheetExtraBoldPx2 = 14;
inline constexpr int kConvertSheetHintNormalPx = 12;

/// Render summary.
inline constexpr int kRenderSummaryLabelBoldPx = 12;
// The largest size in this namespace, so a box built around it needs more height than one for the
// 20 and 22 px figures of other groups.
inline constexpr int kRenderSummaryFigureBlackPx = 26;
inline constexpr int kRenderSummaryHintLabelNormalPx = 12;
inline constexpr int kRenderSummaryExtraBoldPx = 12;
inline constexpr int kRenderSummaryBoldPx = 13;
inline constexpr int kRenderSummaryNormalPx = 13;

/// Money.
inline constexpr int kMoneyBoldPx = 11;
inline constexpr int kMoneyBelowDemiBoldPx = 12;

/// Quotes screen.
inline constexpr int kQuotesScreenNoneNormalPx = 14;

/// Build card.
inline constexpr int kBuildCardCaseLabelBoldPx = 13;
inline constexpr int kBuildCardBoldPx = 15;
inline constexpr int kBuildCardLineNormalPx = 12;
inline constexpr qreal kBuildCardDemiBoldPx = 12.5;

/// Saas overview panel card.
inline constexpr int kSaasOverviewPanelCardHeadingBoldPx = 15;

/// Caption line.
inline constexpr int kCaptionLineNormalPx = 13;
// Equal to the normal size above it, so stressed words can stand in the same line without a jump
// in height. Changing only one of the two would break that.
inline constexpr int kCaptionLineDemiBoldPx = 13;

/// Saas overview panel.
inline constexpr int kSaasOverviewPanelMessageNormalPx = 14;
inline constexpr int kSaasOverviewPanelDemiBoldPx = 13;
inline constexpr int kSaasOverviewPanelSourceNormalPx = 11;

/// Tile.
inline constexpr int kTileNormalPx = 12;
inline constexpr int kTileBoldPx = 22;
inline constexpr int kTileNormalPx2 = 11;

/// Legend.
inline constexpr int kLegendNameNormalPx = 12;

/// Product card.
inline constexpr int kProductCardLineNormalPx = 13;
inline constexpr int kProductCardLineNormalPx2 = 12;

/// Evolution card.
inline constexpr int kEvolutionCardFirstLabelNormalPx = 11;
inline constexpr int kEvolutionCardLastLabelNormalPx = 11;
inline constexpr int kEvolutionCardNormalPx = 12;

/// Revenue card.
inline constexpr int kRevenueCardNoneNormalPx = 13;

/// Recent card.
inline constexpr int kRecentCardEmptyNormalPx = 13;
inline constexpr int kRecentCardLineNormalPx = 13;

/// Empty note.
inline constexpr int kEmptyNoteNormalPx = 13;

/// Active chip.
inline constexpr int kActiveChipDemiBoldPx = 13;

/// Filter block.
inline constexpr int kFilterBlockDemiBoldPx = 12;

/// Kpi block.
inline constexpr int kKpiBlockBoldPx = 20;
inline constexpr int kKpiBlockNormalPx = 12;
inline constexpr int kKpiBlockNormalPx2 = 11;

/// Panel.
inline constexpr int kPanelBoldPx = 15;

/// Funnel content.
inline constexpr int kFunnelContentBoldPx = 13;
inline constexpr int kFunnelContentNormalPx = 11;
inline constexpr int kFunnelContentBoldPx2 = 18;

/// Phases content.
inline constexpr int kPhasesContentNormalPx = 13;
inline constexpr int kPhasesContentBoldPx = 13;

/// Ranking content.
inline constexpr int kRankingContentBoldPx = 12;
inline constexpr int kRankingContentNormalPx = 13;
inline constexpr int kRankingContentBoldPx2 = 13;

/// Alerts block.
inline constexpr int kAlertsBlockBoldPx = 13;
inline constexpr int kAlertsBlockNormalPx = 12;

/// Stalled block.
inline constexpr int kStalledBlockBoldPx = 12;
inline constexpr int kStalledBlockCellNormalPx = 13;
inline constexpr int kStalledBlockBoldPx2 = 13;
inline constexpr int kStalledBlockNormalPx = 13;
inline constexpr int kStalledBlockNormalPx2 = 12;

/// Sales form.
inline constexpr int kSalesFormHintNormalPx = 12;

/// Add field.
inline constexpr int kAddFieldCaptionDemiBoldPx = 12;
inline constexpr int kAddFieldErrorNormalPx = 12;

/// Add select.
inline constexpr int kAddSelectDemiBoldPx = 12;

/// Sales palette.
inline constexpr int kSalesPaletteKLeadTabBoldPx = 13;
inline constexpr qreal kSalesPaletteKLeadBadgeBoldPx = 11.5;

/// Lead filter chip.
inline constexpr int kLeadFilterChipDemiBoldPx = 12;

/// Sales revenue screen.
inline constexpr int kSalesRevenueScreenBannerTextBoldPx = 13;

/// Period block.
inline constexpr int kPeriodBlockBoxDemiBoldPx = 12;
inline constexpr int kPeriodBlockSearchBoxDemiBoldPx = 12;

/// Summary box.
inline constexpr int kSummaryBoxHeadingBoldPx = 14;
inline constexpr int kSummaryBoxDemiBoldPx = 13;

/// Ask deactivate.
inline constexpr int kAskDeactivateHeadingBoldPx = 17;
inline constexpr int kAskDeactivateTextNormalPx = 14;

/// Contact.
inline constexpr qreal kContactNormalPx = 13.5;

/// Request.
inline constexpr qreal kRequestBoldPx = 11.5;
// Shown in place of the request rows when a quote has no fields. The field labels of the same card
// use the bold 11.5.
inline constexpr int kRequestEmptyNormalPx = 13;

/// Parts.
inline constexpr int kPartsNumBoldPx = 13;
inline constexpr qreal kPartsDemiBoldPx = 13.5;
// The note on what a part is linked to. It stays below the 13.5 of the shape text, as it shares
// that row and is capped in width.
inline constexpr int kPartsNoteNormalPx = 12;
// Equal to kPartsDemiBoldPx, because the shape and the quantity stand at the two ends of one row
// and differ only in weight.
inline constexpr qreal kPartsBoldPx = 13.5;

/// Materials.
inline constexpr qreal kMaterialsBoldPx = 13.5;
inline constexpr int kMaterialsNormalPx = 12;
// Equal to kMaterialsBoldPx: the quantity on the right stands level with the material's name on
// the left, as both begin at the top of the row.
inline constexpr qreal kMaterialsQtyBoldPx = 13.5;
// The unit price under the quantity, equal to kMaterialsNormalPx for the details under the name,
// so the second lines of both sides match.
inline constexpr int kMaterialsShownNormalPx = 12;

/// Scope.
inline constexpr qreal kScopeDemiBoldPx = 13.5;
inline constexpr qreal kScopeNormalPx = 12.5;

/// Preview.
inline constexpr int kPreviewBoldPx = 11;
// The figure in a preview cell, over which the 11 px caption stands. Four such cells share one
// row, so a larger size soon makes the figures wrap.
inline constexpr int kPreviewBoldPx2 = 17;

/// Title block.
inline constexpr int kTitleBlockTitleLabelBoldPx = 14;
inline constexpr int kTitleBlockSummaryNormalPx = 12;

/// Dropdown.
inline constexpr int kDropdownBoldPx = 12;

/// Site quote row.
inline constexpr int kSiteQuoteRowNumberBoldPx = 13;
inline constexpr int kSiteQuoteRowBoldPx = 13;
inline constexpr int kSiteQuoteRowNormalPx = 12;
inline constexpr int kSiteQuoteRowDateNormalPx = 12;

} // namespace sales_type
