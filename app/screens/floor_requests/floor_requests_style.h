#pragma once

#include "screens/floor_requests/floor_requests_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QStringView>

namespace area::floor_requests {

/// The colours and sizes of the floor's purchase screen.
struct PurchaseStyle {
    /// The widest the form and the orders list get.
    static constexpr int kMaxWidth = 1040;
    static constexpr int kPadding = 16;
    /// Room below the last control for the floating action bar.
    static constexpr int kBarRoom = 88;
    static constexpr int kBarGap = 16;
    static constexpr int kThumb = 52;
    static constexpr int kHeaderTile = 48;
    static constexpr int kStepMarker = 22;
    static constexpr int kDetailLabelWidth = 110;
    static constexpr int kSwatch = 12;
    static constexpr int kStockRows = 6;
    static constexpr int kSupplierRows = 5;
    static constexpr int kCaseRows = 8;
    static constexpr int kLocationMax = 150;
    static constexpr double kSheetHeight = 0.7;

    static constexpr QColor kAccent = KRole::kAccent;
    static constexpr QColor kAccentSoft = KRole::kAccentSoft;
    static constexpr QColor kText = KRole::kText;
    static constexpr QColor kMuted = KRole::kTextMuted;
    static constexpr QColor kLine = KRole::kFloorBorder;
    static constexpr QColor kGround = KRole::kSurface;
    static constexpr QColor kStepIdle = KTone::kSlate200;
    static constexpr QColor kOk = KTone::kGreen700;
    static constexpr QColor kFailed = KTone::kRed700;
    static constexpr QColor kStockCard = KTone::kAmber50;
    static constexpr QColor kStockCardLine = KTone::kAmber200;
    static constexpr QColor kActiveBox = KTone::kBlue50;
    static constexpr QColor kActiveInk = KTone::kBlue700;
    static constexpr QColor kThumbGround = KTone::kSlate100;
    static constexpr QColor kThumbIcon = KTone::kBlue50;
    static constexpr QColor kTimelineWaiting = KTone::kSlate400;
};

/// The form's choice chips: 13-pixel demi-bold text, 12 by 6 of padding, a pill inside a line;
/// unselected on white with a line, selected in the accent's tint, locked grey. A colour's chip
/// shows its swatch before the text: 12 wide, ringed by the form's line, 6 before the text.
inline constexpr int kPurchaseSwatchGap = 6;
inline constexpr KChipStyle kPurchaseChip =
    kChip.withFont(floor_requests_type::kFloorRequestsStyleKPurchaseChipDemiBoldPx, QFont::DemiBold)
        .withPadding(QMargins(12, 6, 12, 6))
        .withBorder();
[[nodiscard]] constexpr KChipStyle purchaseChipStyle(bool chosen)
{
    if (chosen)
        return kPurchaseChip.withTone(KToneColors{
            PurchaseStyle::kAccent, PurchaseStyle::kAccentSoft, PurchaseStyle::kAccent});
    return kPurchaseChip.withTone(
        KToneColors{PurchaseStyle::kText, PurchaseStyle::kGround, PurchaseStyle::kLine});
}
inline constexpr KChipStyle kPurchaseChipLocked = kPurchaseChip.withTone(
    KToneColors{PurchaseStyle::kMuted, PurchaseStyle::kThumbGround, PurchaseStyle::kStepIdle});
/// `style` with a colour's swatch.
[[nodiscard]] constexpr KChipStyle withPurchaseSwatch(KChipStyle style, QColor swatch)
{
    return style.withDot(swatch, PurchaseStyle::kSwatch, kPurchaseSwatchGap)
        .withDotLine(PurchaseStyle::kLine);
}

/// The slate text and lines on white that the help-call wizard and the problem report share.
struct FloorSlate {
    static constexpr QColor kText = KTone::kSlate900;
    static constexpr QColor kMuted = KTone::kSlate500;
    static constexpr QColor kLine = KTone::kSlate200;
    static constexpr QColor kSurface = KRole::kSurface;
    static constexpr QColor kOnAccent = QColor(0xFF, 0xFF, 0xFF);
};

/// The help-call wizard's colours and sizes: a red accent, reason tones, place fallbacks.
struct CallStyle : FloorSlate {
    static constexpr int kMaxWidth = 1140;
    static constexpr int kMaxHeight = 960;
    static constexpr int kGap = 16;
    static constexpr int kRailWidth = 300;
    static constexpr int kNoRailWidth = 900;
    static constexpr int kCompactWidth = 600;
    static constexpr int kDenseWidth = 1366;
    static constexpr int kDenseHeight = 860;
    static constexpr double kSheetHeight = 0.94;
    static constexpr int kAvatar = 50;
    static constexpr int kRailAvatar = 42;
    static constexpr int kReasonTile = 38;
    static constexpr int kButtonHeight = 48;
    static constexpr int kPrimaryMinWidth = 170;
    static constexpr int kSuccessMaxWidth = 620;
    static constexpr int kCustomPlaceMax = 80;
    static constexpr int kPersonDecode = 160;
    static constexpr int kPlaceDecode = 480;
    static constexpr qreal kPressedOpacity = 0.82;
    static constexpr qreal kInertOpacity = 0.45;

    static constexpr QColor kAccent = KTone::kRed600;
    static constexpr QColor kAccentSoft = KTone::kRed50;
    static constexpr QColor kAccentLine = KTone::kRed300;
    static constexpr QColor kAccentDeep = KTone::kRed800;
    static constexpr QColor kDone = KTone::kGreen600;
    static constexpr QColor kIdle = KTone::kSlate100;
    static constexpr QColor kCard = KTone::kSlate50;
    static constexpr QColor kReasonLine = KTone::kAmber600;
    static constexpr QColor kCodeGround = KTone::kSlate800;
    static constexpr QColor kBadgeGround = KTone::kSlate900;
    /// Fallbacks of the server's place colours.
    static constexpr QColor kGroupFallback = QColor(0xCB, 0xD5, 0xE1);
    static constexpr QColor kPlaceFallback = QColor(0x64, 0x74, 0x8B);
    static constexpr QColor kSoftFallback = QColor(0xF1, 0xF5, 0xF9);
    static constexpr QColor kTileFallback = QColor(0xE2, 0xE8, 0xF0);
};

/// The floor problem report's colours: an orange accent, the chat bubbles, the notices.
struct ReportStyle : FloorSlate {
    static constexpr QColor kAccent = KTone::kOrange600;
    static constexpr QColor kWarm = KTone::kOrange50;
    static constexpr QColor kSlate = KTone::kSlate700;
    static constexpr QColor kFaint = KTone::kSlate100;
    static constexpr QColor kDisabled = KTone::kSlate300;
    static constexpr QColor kUserBubble = KTone::kSlate900;
    static constexpr QColor kAssistantBubble = KTone::kSlate100;
    static constexpr QColor kFailure = KTone::kRed800;
    static constexpr QColor kError = KTone::kRed600;
    static constexpr QColor kOk = KTone::kGreen600;
};

/// The reason tones by word: urgent, equipment, material, quality, come, assist. Each gives the
/// text on the tint (`fg`), the background (`bg`), and the border, icon and selected tile
/// (`line`).
inline constexpr KPaletteRow<KToneColors> kEcaKinds[] = {
    {u"urgent", {QColor(0x99, 0x1B, 0x1B), QColor(0xFE, 0xF2, 0xF2), QColor(0xDC, 0x26, 0x26)}},
    {u"equipment", {QColor(0x9A, 0x34, 0x12), QColor(0xFF, 0xF7, 0xED), QColor(0xEA, 0x58, 0x0C)}},
    {u"material", {QColor(0x1E, 0x40, 0xAF), QColor(0xEF, 0xF6, 0xFF), QColor(0x25, 0x63, 0xEB)}},
    {u"quality", {QColor(0x5B, 0x21, 0xB6), QColor(0xF5, 0xF3, 0xFF), QColor(0x7C, 0x3A, 0xED)}},
    {u"come", {QColor(0x11, 0x5E, 0x59), QColor(0xF0, 0xFD, 0xFA), QColor(0x0F, 0x76, 0x6E)}},
};
[[nodiscard]] inline KToneColors ecaToneColors(QStringView word)
{
    return kPaletteOf(
        kEcaKinds, word,
        {QColor(0x99, 0x1B, 0x1B), QColor(0xFF, 0xF1, 0xF2), QColor(0xB9, 0x1C, 0x1C)});
}

} // namespace area::floor_requests
