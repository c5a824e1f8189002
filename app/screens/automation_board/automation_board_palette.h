#pragma once

#include "screens/automation_board/automation_board_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QRgb>

// The operations dashboard's own look: a dark control room whose colours carry fixed meanings
// (green free, done or safe; red out, failed, full or braked; amber waiting, projected or
// stale; cyan running and panel titles). They are the screen's own, apart from the theme's
// light and dark roles. Colours are ARGB.
namespace dx_palette {

inline constexpr QRgb kBackground = 0xFF04070E;
inline constexpr QRgb kText = 0xFFE7F0FF;
inline constexpr QRgb kMuted = 0xFF93A7C8;
inline constexpr QRgb kDim = 0xFF62759A;
inline constexpr QRgb kCyan = 0xFF3EE6FF;
inline constexpr QRgb kGreen = 0xFF3DFFA8;
inline constexpr QRgb kAmber = 0xFFFFC24A;
inline constexpr QRgb kRed = 0xFFFF5D7A;
inline constexpr QRgb kViolet = 0xFFA98BFF;
inline constexpr QRgb kOrange = 0xFFFF9A5C;
inline constexpr QRgb kPink = 0xFFFF8AD8;
inline constexpr QRgb kBlue = 0xFF6AA8FF;
inline constexpr QRgb kSky = 0xFF9FD3FF;
/// A task's state: running cyan, waiting on quota or paused amber, stale orange (severe), done
/// green, failed red, queued and any other muted.
inline constexpr KToneMap kStateTones{
    kToneSolid(kArgb(kMuted)),  kToneSolid(kArgb(kCyan)),  kToneSolid(kArgb(kMuted)),
    kToneSolid(kArgb(kGreen)),  kToneSolid(kArgb(kAmber)), kToneSolid(kArgb(kRed)),
    kToneSolid(kArgb(kOrange)),
};
/// Text on a filled chip.
inline constexpr QRgb kOnChip = 0xFF04101C;
/// Card and pill ground (#0C1324 at 78 %) and their border (#78AAFF at 16 %, 30 % strong).
inline constexpr QRgb kCard = 0xC70C1324;
inline constexpr QRgb kLineBase = 0xFF78AAFF;
inline constexpr QRgb kLine = 0x2978AAFF;
inline constexpr QRgb kLineStrong = 0x4D78AAFF;
/// The office button's ground (#111B32 at 72 %).
inline constexpr QRgb kButton = 0xB8111B32;

// Backdrop glows and grid.
inline constexpr QRgb kGlowCyan = 0x213EE6FF;
inline constexpr QRgb kGlowViolet = 0x24A98BFF;
inline constexpr QRgb kGlowGreen = 0x123DFFA8;
inline constexpr QRgb kGrid = 0x0B78AAFF;
// Glass edge of the panels.
inline constexpr QRgb kGlassCyan = 0x383EE6FF;
inline constexpr QRgb kGlassViolet = 0x38A98BFF;
// Day chart: the current hour's band and the baseline.
inline constexpr QRgb kHourBand = 0x123EE6FF;
inline constexpr QRgb kBaseline = 0x4078AAFF;

// Flow graph: the node body (#111B32 at 0xF2) and an idle node's border (#78AAFF at 0x4D).
inline constexpr QRgb kNodeBody = 0xF2111B32;
inline constexpr QRgb kIdleBorder = 0x4D78AAFF;
// Now panel: the task card's ground (#111B32 at 72 %), the queue row's (white at 2.4 %) and
// the progress bar's track (white at 7 %).
inline constexpr QRgb kTaskCard = 0xB8111B32;
inline constexpr QRgb kQueueRow = 0x06FFFFFF;
inline constexpr QRgb kBarTrack = 0x12FFFFFF;
// Detail drawer: its ground and the log box's.
inline constexpr QRgb kDrawer = 0xFF0A1120;
inline constexpr QRgb kLogGround = 0xFF060B16;

// Machines, engines and accounts panels: the cards' ground (#111B32 at 72 %), a busy
// machine's border and glow (#3EE6FF at 50 %), an agent slot in use (its glow at 70 %) and a
// free one (white at 8 %), the model bars' track (white at 6 %), an account card's border
// (#78AAFF at 16 %) and the white a quota bar's fill is mixed towards.
inline constexpr QRgb kResourceCard = 0xB8111B32;
inline constexpr QRgb kBusyBorder = 0x803EE6FF;
inline constexpr QRgb kSlotGlow = 0xB33EE6FF;
inline constexpr QRgb kSlotFree = 0x14FFFFFF;
inline constexpr QRgb kModelTrack = 0x0FFFFFFF;
inline constexpr QRgb kAccountBorder = 0x2978AAFF;
inline constexpr QRgb kWhite = 0xFFFFFFFF;

/// `c` with its alpha replaced by `opacity` (0..1).
[[nodiscard]] inline QColor withOpacity(QRgb c, double opacity)
{
    QColor out = QColor::fromRgba(c);
    out.setAlphaF(float(opacity));
    return out;
}

[[nodiscard]] inline QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

/// The dashboard's chip (a state, an account, a probe, a panel's count): 10.5-pixel semibold
/// text 7 from the ends, a pill half a pixel inside, measured in fractional metrics rounded up
/// with 2 pixels to spare, at least 24 wide.
inline constexpr KChipStyle kDxChip =
    kChip.withFont(automation_board_type::kPaletteDxChipPx, QFont::DemiBold)
        .withPadding(QMargins(7, 2, 7, 2))
        .withInset()
        .withRoundUp()
        .withSlack(2)
        .withMinWidth(24);

/// The chip in `c`: not solid, the colour at 10 % with a border and the text in the colour;
/// solid, the colour with dark text.
[[nodiscard]] inline KChipStyle dxChipIn(QRgb c, bool solid)
{
    if (solid)
        return kDxChip.withTone(KToneColors{color(kOnChip), color(c), color(c)});
    return kDxChip.withBorder().withTone(KToneColors{color(c), withOpacity(c, 0.10), color(c)});
}

/// The live status pill of the top bar: 12 from the ends and 8 above and below, a pill half a
/// pixel inside on the card's ground and line; a 9-pixel dot 8 before the word, glowing 10
/// out at 48 % of its strength and at 45 % every other second; the word in 11.5-pixel bold
/// letters 1.6 apart in the state's colour; the age 8 after it in 12-pixel muted text, kept to
/// the width of its widest digits (the whole measure rounded up, 2 to spare). Its face is drawn
/// once per state and size.
inline constexpr int kStatusPadX = 12;
inline constexpr int kStatusPadY = 8;
inline constexpr int kStatusDot = 9;
inline constexpr int kStatusDotGap = 8;
inline constexpr qreal kStatusGlow = 10;
inline constexpr double kStatusGlowStrength = 0.8;
inline constexpr double kStatusGlowShare = 0.6;
inline constexpr double kStatusDimmed = 0.45;
inline constexpr qreal kStatusWordPx = 11.5;
inline constexpr qreal kStatusWordSpacing = 1.6;
inline constexpr qreal kStatusAgePx = 12;
inline constexpr qreal kStatusAgeGap = 8;
inline constexpr KChipStyle kStatusPill =
    kChip.withFont(kStatusWordPx, QFont::Bold)
        .withLetterSpacing(kStatusWordSpacing)
        .withPadding(QMargins(kStatusPadX, kStatusPadY, kStatusPadX, kStatusPadY))
        .withBorder()
        .withInset()
        .withRoundUp()
        .withSlack(2)
        .withTextAtStart()
        .withTextOnFontLine()
        .withTail(kStatusAgePx, QFont::Normal, kStatusAgeGap)
        .withCachedFace();

/// The status pill in the state's colour `c` (dimmed: the dot's off second) in `families`.
[[nodiscard]] inline KChipStyle statusPillIn(QRgb c, bool dimmed, const QStringList &families)
{
    const double opacity = dimmed ? kStatusDimmed : 1.0;
    return kStatusPill.withFamilies(families)
        .withTone(KToneColors{color(c), color(kCard), color(kLine)})
        .withTail(kStatusAgePx, QFont::Normal, kStatusAgeGap, color(kMuted))
        .withDot(withOpacity(c, opacity), kStatusDot, kStatusDotGap)
        .withDotGlow(withOpacity(c, kStatusGlowStrength * opacity * kStatusGlowShare), kStatusGlow);
}

} // namespace dx_palette
