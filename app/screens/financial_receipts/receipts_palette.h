#pragma once

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

// The expense receipts' colours: the tones of the payment groups and of the key figures, the
// header's buttons and the department totals' notes.
namespace rc {
/// Payment group tones: cash green, card blue, unclassified slate.
inline constexpr QColor kCash = kCssColor("#16804A");
inline constexpr QColor kCard = kCssColor(KCSS_BLUE_700);
inline constexpr QColor kNone = kCssColor(KCSS_SLATE_500);
/// The total and count figures.
inline constexpr QColor kInk = kCssColor(KCSS_SLATE_900);
/// A closed group tile's ground.
inline constexpr QColor kTileGround = kCssColor(KCSS_SLATE_50);
/// The brand pill: the card's blue on light blue.
inline constexpr KToneColors kBrandPill = kToneOn(kCard, kCssColor(KCSS_BLUE_50));
/// Text on the filled buttons and chips.
inline constexpr QColor kOnFilled = kCssColor(KCSS_WHITE);
/// The header's receipt icon tile: white on dark blue.
inline constexpr KToneColors kIconTile = kToneOn(kOnFilled, kCssColor(KCSS_BLUE_900));
/// Plain button text and outline.
inline constexpr QColor kButtonText = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kOutline = kCssColor(KCSS_SLATE_200);
/// The header's buttons: adding white on the cash green, OCR white on near-black, the
/// spreadsheet in the cash green and any other in the plain button text, on the surface inside
/// the outline.
inline constexpr KToneColors kAddButton = kToneOn(kOnFilled, kCash);
inline constexpr KToneColors kOcrButton = kToneOn(kOnFilled, kCssColor("#212529"));
inline constexpr KToneColors kSheetButton{kCash, KRole::kSurface, kOutline};
inline constexpr KToneColors kPlainButton{kButtonText, KRole::kSurface, kOutline};
/// Small grey hints and notes; the orange note of a card without closing day.
inline constexpr QColor kHint = kCssColor(KCSS_SLATE_500);
inline constexpr QColor kUnsetNote = kCssColor("#EA580C");
/// Table heads and dividers.
inline constexpr QColor kHeadGround = kCssColor(KCSS_SLATE_50);
inline constexpr QColor kDivider = kCssColor(KCSS_SLATE_200);
} // namespace rc
