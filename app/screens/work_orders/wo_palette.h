#pragma once

// The work-order views' meanings on the theme's roles and tones: the drawing thumbnails, the
// case files and the piece detail. One name per meaning.

#include "screens/work_orders/work_orders_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QColor>

namespace wopal {

inline constexpr QColor kInk = KRole::kText;
inline constexpr QColor kStrong = KTone::kSlate800; ///< the piece number, headings of the sheet
inline constexpr QColor kBody = KRole::kTextBody;
inline constexpr QColor kSlate = KRole::kTextSecondary;
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kFaint = KRole::kTextFaint;
inline constexpr QColor kLine = KRole::kBorder;
inline constexpr QColor kLineStrong = KRole::kBorderStrong;
/// The ground of thumbnails and of the piece sheet.
inline constexpr QColor kThumbGround = KTone::kPanelGrey;
inline constexpr QColor kSheetGround = KRole::kSurfaceMuted;
/// Piece marks and the 3D badge; the badge of a drawing; the process section.
inline constexpr QColor kMark = KRole::kAccent;
inline constexpr QColor kBadgeShade = kCssColor(KCSS_TEXT, 0xB8);
inline constexpr QColor kProcess = KRole::kAccentStrong;
/// 3D models: their file chips and the drawing peek's open button.
inline constexpr QColor kModel = KTone::kViolet600;
/// Warnings of a piece: its text, the fill of a highlighted card and the mark (the badge's
/// ground, the highlighted card's line).
inline constexpr KToneColors kWarn{KRole::kWarningStrong, KRole::kWarningSoft,
                                   KRole::kWarningBright};
inline constexpr QColor kDone = KRole::kSuccessStrong;

/// The ground of a case file's chip (its icon, name and extension are drawn over it): the
/// theme's small corners, half a pixel inside its border line.
inline constexpr KChipStyle kFileChip = kChip.withBorder(KTheme::kRadiusSmall).withInset();
/// The extension badge of a case file's chip: black 10, 6 at the sides, 16 high, corners of 4,
/// measured to the text's advance.
inline constexpr KChipStyle kFileExtension =
    kChip.withFont(work_orders_type::kWoPaletteFileExtensionPx, QFont::Black)
        .withPadding(QMargins(6, 0, 6, 0))
        .withHeight(16)
        .withRadius(4)
        .withSlack(0)
        .withTextOverPadding();

} // namespace wopal

// The same meanings for style sheets.
#define KCSS_WO_MODEL KCSS_VIOLET_600
#define KCSS_WO_MODEL_HOVER KCSS_VIOLET_700
#define KCSS_WO_STRONG KCSS_SLATE_800
#define KCSS_WO_SAVE KCSS_BRAND
