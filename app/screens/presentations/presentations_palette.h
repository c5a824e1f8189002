#pragma once

#include "ui/theme/chip_style.h"
#include "ui/theme/tone_map.h"

#include <QColor>

#include <array>

/// The decks' colours: the defaults of a deck's palette, the shades drawn over a card's
/// picture and the player's own theme.
namespace prespal {
inline constexpr QColor kAccent = QColor(0x29, 0xB6, 0xC8);
inline constexpr QColor kAccent2 = QColor(0xE8, 0x8A, 0x46);
inline constexpr QColor kDeep = QColor(0x05, 0x09, 0x0F);
inline constexpr QColor kFloor = QColor(0x0A, 0x11, 0x18);
inline constexpr QColor kHi = QColor(0x7F, 0xE3, 0xF3);
inline constexpr QColor kHi2 = QColor(0xFF, 0xB2, 0x7A);
inline constexpr QColor kTitleShadow = QColor(0, 0, 0, 90);
inline constexpr QColor kCardShadow = QColor(0, 0, 0, 22);
inline constexpr QColor kProgressTrack = QColor(255, 255, 255, 60);

/// A ground shaded from one colour (the top, or the first of a row of cards) to another.
struct Shade {
    QColor from;
    QColor to;
};

/// The player's own theme, light or dark: its ink and muted text and the ground of the slides'
/// cards.
struct ThemeColors {
    QColor ink;
    QColor muted;
    QColor card;
};
inline constexpr ThemeColors kLightTheme{QColor(0x10, 0x26, 0x35), QColor(0x4C, 0x66, 0x76),
                                         QColor(0xFF, 0xFF, 0xFF)};
inline constexpr ThemeColors kDarkTheme{QColor(0xED, 0xFA, 0xFF), QColor(0x9D, 0xB9, 0xC9),
                                        QColor(0x08, 0x12, 0x1C, 0xD9)};
/// The light theme's colours, or the dark theme's.
[[nodiscard]] constexpr const ThemeColors &themeColors(bool light)
{
    return light ? kLightTheme : kDarkTheme;
}
// The stage of the light theme (the dark stage takes the deck's `deep` and `accent`).
inline constexpr QColor kStageLight = QColor(0xE6, 0xED, 0xF1);
inline constexpr QColor kFloorLight = QColor(0x0A, 0x7F, 0x99);

// The slides' frames: the cover disc, the screen bezel grounds, the model slide's button text,
// the video fallback bar, the coupon band's text, the product tiles' names on their ground and
// a QR code's modules on its ground.
inline constexpr QColor kDisc = QColor(0xF4, 0xF8, 0xFB, 0xF2);
inline constexpr Shade kBezel{QColor(0x1B, 0x26, 0x31), QColor(0x06, 0x0B, 0x11)};
inline constexpr QColor kBezelShadow = QColor(0, 0, 0, 140);
inline constexpr QColor kScreen = QColor(0x02, 0x04, 0x06);
inline constexpr QColor kOnAccent = QColor(0x04, 0x13, 0x1A);
inline constexpr QColor kVideoBar = QColor(0x10, 0x27, 0x36, 0xEE);
inline constexpr QColor kVideoBarText = QColor(0xFF, 0xFF, 0xFF);
inline constexpr QColor kCouponText = QColor(0x2A, 0x14, 0x05);
inline constexpr KToneColors kTile = kToneOn(QColor(0x10, 0x1C, 0x26), QColor(0xF7, 0xF9, 0xFB));
inline constexpr KToneColors kQr = kToneOn(QColor(0, 0, 0), QColor(0xFF, 0xFF, 0xFF));

// The code window: its syntax colours, frame, title bar and its three window dots (red, amber,
// green, left to right), gutter and cursor; the architecture slide's layers.
inline constexpr QRgb kCodeDefault = 0xFFD7E6EE;
inline constexpr QRgb kCodeComment = 0xFF6B8796;
inline constexpr QRgb kCodeString = 0xFF9FE39B;
inline constexpr QRgb kCodeDollar = 0xFFFFB27A;
inline constexpr QRgb kCodeNumber = 0xFFF7C873;
inline constexpr QRgb kCodeKeyword = 0xFFC792EA;
inline constexpr QRgb kCodeCall = 0xFF7FD8FF;
inline constexpr QRgb kCodeType = 0xFFFFD479;
inline constexpr QRgb kCodeOperator = 0xFF89A8B8;
inline constexpr Shade kCodeGround{QColor(0x0A, 0x12, 0x1B, 0xF5), QColor(0x06, 0x0B, 0x11, 0xF5)};
inline constexpr QColor kCodeBar = QColor(0xFF, 0xFF, 0xFF, 0x0D);
inline constexpr std::array<QColor, 3> kCodeDots{QColor(0xFF, 0x5F, 0x57), QColor(0xFE, 0xBC, 0x2E),
                                                 QColor(0x28, 0xC8, 0x40)};
inline constexpr QColor kCodeCaption = QColor(0xDC, 0xEC, 0xF4, 0xBF);
inline constexpr QColor kCodeGutter = QColor(0x8C, 0xAA, 0xB9, 0x73);
inline constexpr QColor kCodeCursor = QColor(0x7F, 0xE3, 0xF3);
inline constexpr QColor kCodeOutline = QColor(0x6E, 0xD9, 0xED, 0x59);
inline constexpr Shade kLayers{QColor(0x0F, 0x24, 0x33), QColor(0x15, 0x5D, 0x6B)};
inline constexpr QColor kLayerShadow = QColor(0, 0, 0, 0x66);
inline constexpr QColor kLayerText = QColor(0xB6, 0xD6, 0xDF);
inline constexpr QColor kLayerTitle = QColor(0xFF, 0xFF, 0xFF);
// The flow slide's step cards on the dark stage.
inline constexpr QColor kStepCurrent = QColor(0x10, 0x26, 0x33, 0xE6);
inline constexpr QColor kStepOther = QColor(0x0B, 0x18, 0x22, 0xB3);
// The showcase: the logo cards' glass (near-white to a pale blue-grey), their outline, icon,
// name and shadow; the device frame's stand, preview badge and caption shade.
inline constexpr Shade kLogoGlass{QColor(0xFB, 0xFD, 0xFE), QColor(0xD5, 0xE0, 0xE8)};
inline constexpr QColor kLogoEdge = QColor(0xFF, 0xFF, 0xFF, 0x59);
inline constexpr QColor kLogoIcon = QColor(0x0E, 0x4D, 0x5C);
inline constexpr QColor kLogoInk = QColor(0x10, 0x1C, 0x26);
inline constexpr QColor kLogoShadow = QColor(0, 0, 0, 0x38);
inline constexpr QColor kDeviceStand = QColor(0x2A, 0x36, 0x42);
inline constexpr QColor kDeviceShadow = QColor(0, 0, 0, 0x50);
inline constexpr QColor kPreviewPill = QColor(0x05, 0x0B, 0x11, 0xCC);
inline constexpr QColor kCaptionShade = QColor(0x02, 0x04, 0x06, 0xE6);

/// The badge in the featured product's screen: bold 11-pixel text spaced a pixel apart, a
/// 13-pixel play or pause sign (in the deck's accent, to the half pixel) 6 before it, 10 pixels
/// at the sides and 4 above and below, on the dark pill; measured in fractions rounded up.
inline constexpr int kPreviewBadgePadX = 10;
inline constexpr int kPreviewBadgePadY = 4;
inline constexpr int kPreviewBadgeIcon = 13;
inline constexpr int kPreviewBadgeIconGap = 6;
inline constexpr qreal kPreviewBadgeText = 11;
inline constexpr qreal kPreviewBadgeSpacing = 1;
inline constexpr KChipStyle kPreviewBadge =
    kChip.withFont(kPreviewBadgeText, QFont::Bold)
        .withLetterSpacing(kPreviewBadgeSpacing)
        .withPadding({kPreviewBadgePadX, kPreviewBadgePadY, kPreviewBadgePadX, kPreviewBadgePadY})
        .withIcon(kPreviewBadgeIcon, kPreviewBadgeIconGap)
        .withRoundUp()
        .withSlack(0)
        .withTextAtStart()
        .withTextOverPadding()
        .withTone(kToneOn(kVideoBarText, kPreviewPill));
} // namespace prespal
