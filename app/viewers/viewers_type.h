#pragma once

#include <QtGlobal>

// Font sizes of the viewers area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace viewers_type {

/// Kfile viewer screen.
inline constexpr qreal kKFileViewerScreenNamePt = 15;
inline constexpr qreal kKFileViewerScreenPosPt = 12;

/// Sheet font.
inline constexpr qreal kSheetFontPt = 12.5;

/// Vw section title.
inline constexpr int kVwSectionTitlePx = 11;

/// Vw material card.
inline constexpr int kVwMaterialCardPx = 15;

/// Paint numbers.
inline constexpr qreal kPaintNumbersPt = 12;

/// Cad3d view.
inline constexpr int kCad3dViewLoading3dPx = 13;
inline constexpr int kCad3dViewError3dPx = 15;

/// Pdf preview page.
inline constexpr qreal kPdfPreviewPageHintPx = 12.5;

/// Viewer controls.
inline constexpr qreal kViewerControlsLabelPx = 12.5;
inline constexpr int kViewerControlsTitlePx = 15;
inline constexpr int kViewerControlsLabelNormalPx = 14;
inline constexpr int kViewerControlsHintLabelPx = 13;

/// Viewer doc views.
inline constexpr int kViewerDocViewsHeadingPx = 15;
inline constexpr qreal kViewerDocViewsSlidePx = 11.5;

/// Viewer views.
inline constexpr int kViewerViewsLabelPx = 13;
inline constexpr int kViewerViewsTimePx = 12;
inline constexpr int kViewerViewsTitlePx = 15;
inline constexpr int kViewerViewsFactPx = 12;
inline constexpr int kViewerViewsNotePx = 14;

/// Viewer info: sizes in its style sheets.
inline constexpr int kViewerInfoLabelCssPx = 13;
inline constexpr int kViewerInfoLabelCssPx2 = 12;
inline constexpr int kViewerInfoValueCssPx = 13;
inline constexpr int kViewerInfoFileCssPx = 14;

} // namespace viewers_type
