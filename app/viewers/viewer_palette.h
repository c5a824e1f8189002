#pragma once

// The viewers' meanings on the theme's roles and tones: the file viewer's ground, the sheet
// views, the 3D and drawing controls and the info panel. One name per meaning.

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

namespace viewpal {

inline constexpr QColor kInk = KRole::kText;
/// Behind the shown document.
inline constexpr QColor kDocumentGround = KRole::kBorder;
/// Cell lines of the spreadsheet view.
inline constexpr QColor kSheetLine = KRole::kBorder;
/// The soft shadow under floating view buttons.
inline constexpr QColor kButtonShadow = kCssColor(KCSS_BLACK, 51);
/// The head of the layer panel; the measure panel's hint text, ground and line.
inline constexpr QColor kPanelHead = KTone::kSteelBlue;
inline constexpr KToneColors kMeasurePanel{KRole::kTextBody, KTone::kIceGrey, KTone::kSteelSoft};
/// Measuring on a drawing: the picked circle and the measured line; the point markers; the
/// cards' accent; the drawing area's ground and the dimension tab's summary card (its headings,
/// ground and line; its figures are `kInk`).
inline constexpr QColor kMeasureStroke = KTone::kSky600;
inline constexpr QColor kMeasureMarker = KTone::kAmber500;
inline constexpr QColor kMeasureAccent = kCssColor(KCSS_BLUE_100);
inline constexpr QColor kDrawingGround = kCssColor(KCSS_WHITE);
inline constexpr KToneColors kSummaryCard{KRole::kTextMuted, kCssColor(KCSS_WHITE, 235),
                                          KRole::kBorder};

} // namespace viewpal

// The same meanings for style sheets: the values of the info panel.
#define KCSS_VIEWER_VALUE KCSS_SLATE_800
