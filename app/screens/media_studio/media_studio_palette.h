#pragma once

#include "screens/media_studio/media_studio_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"

#include <QColor>

// The print-media studio's colours.
namespace media_studio {
/// The studio's blue: tree icons, captions, check marks, outlined button labels.
inline constexpr QColor kBlue = kCssColor("#1372B9");
/// Body text, hints and badges, the rules between tree groups.
inline constexpr QColor kInk = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kHint = kCssColor(KCSS_SLATE_500);
inline constexpr QColor kRule = kCssColor(KCSS_SLATE_200);
/// Panels: ink on white inside a thin grey-blue border (the size picker's choices too), the
/// header on a light ground.
inline constexpr KToneColors kPanel{kInk, kCssColor(KCSS_WHITE), kCssColor(KCSS_SLATE_200)};
inline constexpr QColor kPanelHead = kCssColor(KCSS_SLATE_50);
/// The selected model's leaf.
inline constexpr QColor kSelected = kCssColor(KCSS_BLUE_50);

/// The size picker's choices: demibold 13 in a box 32 high with corners of 8 and a border, its
/// ground half a pixel inside, measured to the text's advance, the text at the start; ink on
/// the panel, the chosen one blue on the selected ground after a 14-pixel check.
inline constexpr KChipStyle kSizeChip =
    kChip.withFont(media_studio_type::kPaletteSizeChipPx, QFont::DemiBold)
        .withHeight(32)
        .withPadding(QMargins(14, 0, 14, 0))
        .withSlack(0)
        .withTextAtStart()
        .withTextOverPadding()
        .withBorder(8)
        .withInset()
        .withTone(kPanel);
inline constexpr KChipStyle kSizeChipChosen = kSizeChip.withPadding(QMargins(10, 0, 16, 0))
                                                  .withIcon(14, 4)
                                                  .withExactIcon()
                                                  .withTone({kBlue, kSelected, kBlue});
} // namespace media_studio
