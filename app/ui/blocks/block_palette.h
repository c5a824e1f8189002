#pragma once

#include "ui/blocks/blocks_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

/// The colours of the server page blocks (schedule board, series chart, correspondence): the
/// tone words the server sends and the fixed fills of each block, on the program's tones plus
/// the few swatches of their own. Pure constants.
namespace KBlockPalette {

// ---- tone words of board cards and tags
inline constexpr QColor kBoardRed = KTone::kRed700;
inline constexpr QColor kBoardAmber = KTone::kAmber800;
inline constexpr QColor kBoardGreen = KTone::kEmerald700;
inline constexpr QColor kBoardPurple = KTone::kPurple700;
inline constexpr QColor kBoardSlate = KTone::kSlate600;
inline constexpr QColor kBoardBlue = KTone::kBlue700; ///< any other word

// ---- board surfaces
inline constexpr QColor kBoardGrid = KTone::kSlate200;
inline constexpr QColor kBoardOffHeader = KTone::kSlate100;
inline constexpr QColor kBoardOffCell = KTone::kSlate50;

// ---- series lines and legend dots
inline constexpr QColor kSeriesRed = KTone::kRed500;
inline constexpr QColor kSeriesSlate = KTone::kSlate400;
inline constexpr QColor kSeriesBlue = KTone::kBlue500;
inline constexpr QColor kSeriesGreen = KTone::kEmerald500; ///< any other word
inline constexpr QColor kChartGrid = KTone::kSlate200;
inline constexpr QColor kChartText = KTone::kSlate500;
inline constexpr QColor kChartSelection = KTone::kSlate500;

// ---- correspondence bubbles
inline constexpr QColor kBubbleOwn = KTone::kPaleMint;
inline constexpr QColor kBubbleOther = KTone::kCloudGrey;
inline constexpr QColor kBubbleBorder = KTone::kSlate200;
inline constexpr QColor kBubbleMuted = KTone::kSlate500;

// ---- day and filter chips
/// A chip of a block's strip: demibold 13, padding 12 by 8, a pill half a pixel inside with a
/// border, measured to the text's advance, the text drawn over the whole chip; the text on the
/// surface, the chosen one filled in the primary colour.
inline constexpr KChipStyle kDayChip =
    kChip.withFont(blocks_type::kDayChipPx, QFont::DemiBold)
        .withPadding(QMargins(12, 8, 12, 8))
        .withSlack(0)
        .withBorder()
        .withInset()
        .withTextOverPadding()
        .withTone({KTheme::kText, KTheme::kSurface, KTheme::kCardBorder});
inline constexpr KChipStyle kDayChipChosen =
    kDayChip.withTone({KTheme::kOnPrimary, KTheme::kPrimary, KTheme::kPrimary});

} // namespace KBlockPalette
