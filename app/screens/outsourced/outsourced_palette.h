#pragma once

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

/// The colours that carry meaning on the outsourced workers screens.
namespace ospal {

inline constexpr QColor kBlue = KTone::kFloorBlue;
inline constexpr QColor kGrey = KTone::kSteelGrey;
inline constexpr QColor kGreen = KTone::kFloorGreen;
inline constexpr QColor kRed = KTone::kFloorRed;
inline constexpr QColor kAmber = KTone::kFloorYellow;
inline constexpr QColor kAmberInk{0x99, 0x74, 0x04};
inline constexpr QColor kCyan = KTone::kCyan600;
inline constexpr QColor kOutlineInk = KTone::kSlate600;
inline constexpr QColor kDarkInk{0x21, 0x25, 0x29};
inline constexpr QColor kOnSolid = KTone::kWhite;
inline constexpr QColor kFace = KTone::kWhite;
inline constexpr QColor kSky{0x0E, 0xA5, 0xE9};
inline constexpr QColor kLine = KTone::kSlate200;
inline constexpr QColor kInk = KTone::kSlate900;
inline constexpr QColor kMuted = KTone::kSlate500;
/// An active or inactive worker: the status badge's text on its ground, and the row's left
/// edge (line).
inline constexpr KToneColors kActive{KTone::kGreen700, KTone::kGreen100, QColor{0x22, 0xC5, 0x5E}};
inline constexpr KToneColors kInactive{KTone::kSlate600, KTone::kSlate100,
                                       QColor{0xCB, 0xD5, 0xE1}};
inline constexpr QColor kChosen = KTone::kFloorBlueSoft;
inline constexpr QColor kCountBox = KTone::kSlate100;
inline constexpr QColor kFallbackDot = KTone::kAmber500;

// The worker form: the tab accent, input outlines, the refused-save box, the edit badge.
inline constexpr QColor kTeal = KTone::kTeal700;
inline constexpr QColor kTealSoft = KTone::kTeal50;
inline constexpr QColor kInputLine = KTone::kSlate300;
inline constexpr KToneColors kSaveError = kToneOn(KTone::kRed800, KTone::kRed50);
inline constexpr KToneColors kEditBadge = kToneOn(kAmberInk, KTone::kAmber100);
inline constexpr QColor kMint{0xF2, 0xFB, 0xF8};
inline constexpr QColor kQrDark = KTone::kBlack;

// Snack bars.
inline constexpr QColor kToastOk = KTone::kGreen600;
inline constexpr QColor kToastError = KTone::kRed700;

} // namespace ospal
