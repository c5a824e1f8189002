#pragma once

#include <QtGlobal>

// Font sizes of the qr scanner area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace qr_scanner_type {

/// Label font.
inline constexpr qreal kLabelFontPx = 12;

/// Velmar qr scanner page.
inline constexpr qreal kVelmarQrScannerPageAimPx = 16;
inline constexpr qreal kVelmarQrScannerPagePrivacyPx = 12.5;
inline constexpr qreal kVelmarQrScannerPageTitlePx = 18;

/// Show error.
inline constexpr qreal kShowErrorTitlePx = 18;

/// Qr result sheet.
inline constexpr int kResultSheetTitleLabelPx = 17;
inline constexpr int kResultSheetBodyLabelPx = 14;
inline constexpr int kResultSheetHostPx = 14;
inline constexpr qreal kResultSheetNotePx = 12.5;

/// Result sheet: the code as read.
inline constexpr int kResultRawPx = 13;

} // namespace qr_scanner_type
