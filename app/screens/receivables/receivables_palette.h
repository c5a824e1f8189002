#pragma once

// The ledger's meanings on the theme's tones.

#include "ui/theme/roles.h"

#include <QColor>

namespace rvpal {

inline constexpr QColor kInk = KTone::kSlate900;
inline constexpr QColor kMuted = KTone::kSlate600;
inline constexpr QColor kFaint = KTone::kSlate500;
inline constexpr QColor kLine = KTone::kSlate200;
inline constexpr QColor kHeadFill = KTone::kSlate50;
inline constexpr QColor kSelectedFill = KTone::kBlue50;
/// The hero's tile and primary buttons.
inline constexpr QColor kNavy = KTone::kNavy;
/// Pills without a tone of their own; the client and manual-source pills.
inline constexpr QColor kBlue = KTone::kChosen;
inline constexpr QColor kGrey = KTone::kSlate600;
inline constexpr QColor kImported = KTone::kGreen600;
inline constexpr QColor kSettle = KTone::kGreen600;
inline constexpr QColor kDanger = KTone::kRed600;

} // namespace rvpal

// The finance overview's urgency and card colours.
namespace finpal {

inline constexpr QColor kAccent = KTone::kTeal600;
inline constexpr QColor kOverdue = KTone::kRed700;
inline constexpr QColor kSoon = KTone::kAmber500;
inline constexpr QColor kLater = KTone::kBrand;
inline constexpr QColor kGrey = KTone::kSteelGrey;
inline constexpr QColor kBorder = KTone::kLineGrey;

} // namespace finpal
