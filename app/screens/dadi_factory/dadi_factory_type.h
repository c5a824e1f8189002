#pragma once

#include <QtGlobal>

// Font sizes of the dadi factory area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_factory_type {

/// Dadi delivery confirmation.
inline constexpr int kDadiDeliveryConfirmationPx = 17;

/// Overview tab.
inline constexpr qreal kOverviewTabPx = 11;

/// Text font.
inline constexpr qreal kTextFontPx = 13;

/// Badge width.
inline constexpr qreal kBadgeWidthPx = 11;

/// Factory cell delegate.
inline constexpr qreal kFactoryCellDelegatePx = 12.5;
inline constexpr qreal kFactoryCellDelegateOverridePx = 12.5;

/// Title font.
inline constexpr qreal kTitleFontPx = 14.5;

/// Factory overview screen.
inline constexpr qreal kOverviewEyebrowTextPx = 10.5;
inline constexpr int kOverviewTitlePx = 16;
inline constexpr int kOverviewProductPx = 10;
inline constexpr qreal kOverviewEmptyPx = 13.5;

/// Factory panel.
inline constexpr int kPanelHeadingPx = 17;
inline constexpr qreal kPanelBodyPx = 13.5;
inline constexpr qreal kPanelEmptyPx = 13.5;
inline constexpr int kPanelPagesTotalPx = 13;

/// Factory panel cards.
inline constexpr qreal kPanelCardsNamePx = 12.5;
inline constexpr int kPanelCardsLabelPx = 11;
inline constexpr int kPanelCardsTextPx = 13;
inline constexpr int kPanelCardsSizePx = 12;
inline constexpr int kPanelCardsRefBoxPx = 12;
inline constexpr qreal kPanelCardsWorkedPx = 12.5;
inline constexpr qreal kPanelCardsResponsiblePx = 12.5;
inline constexpr int kPanelCardsStepLabelPx = 13;
inline constexpr qreal kPanelCardsRefLabelPx = 11.5;
inline constexpr qreal kPanelCardsTitlePx = 14.5;

/// Factory panel site.
inline constexpr int kPanelSiteHeadingPx = 17;
inline constexpr int kPanelSiteLabelPx = 12;
inline constexpr int kPanelSiteBoxesTitlePx = 13;
inline constexpr int kPanelSiteModeNamePx = 12;

/// Factory plan screen.
inline constexpr int kPlanLabelPx = 12;
inline constexpr qreal kPlanNamePx = 12.5;
inline constexpr int kPlanHeadingPx = 17;
inline constexpr int kPlanGroupPx = 14;
inline constexpr int kPlanTitlePx = 14;
inline constexpr int kPlanTotalPx = 13;
inline constexpr qreal kPlanSourcePx = 12.5;
inline constexpr int kPlanCasePx = 12;
inline constexpr qreal kPlanHintPx = 11.5;
inline constexpr qreal kPlanSubPx = 12.5;
inline constexpr int kPlanFactsPx = 12;

/// Factory panel: sizes in its style sheets.
inline constexpr int kPanelPushButtonCssPx = 14;
inline constexpr int kPanelButtonCssPx = 13;

/// Factory panel site: sizes in its style sheets.
inline constexpr int kPanelSiteLineEditCssPx = 14;
inline constexpr int kPanelSiteComboBoxCssPx = 14;
inline constexpr int kPanelSiteNoCssPx = 14;
inline constexpr int kPanelSiteYesCssPx = 14;

/// Factory plan screen: sizes in its style sheets.
inline constexpr int kPlanLineEditCssPx = 14;
inline constexpr int kPlanPushButtonCssPx = 14;
inline constexpr int kPlanSaveCssPx = 15;
inline constexpr int kPlanApplyCssPx = 13;
inline constexpr int kPlanCheckCssPx = 14;
inline constexpr int kPlanPickCssPx = 12;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kPanelCardsFilledButtonCssPx = 13;
inline constexpr int kPanelCardsOutlinedButtonCssPx = 13;
inline constexpr int kPanelCardsFlatButtonCssPx = 13;

} // namespace dadi_factory_type
