#pragma once

#include "screens/sales/sales_type.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QColor>

// The sales quotes' colours: what a quote's status, review marks and figures mean by them.
namespace salespal {
/// A quote's status when the server names none (or an unreadable one), and the header's tile.
inline constexpr QColor kQuoteAmber = KTone::kAmber600;
/// A status chip without a readable colour.
inline constexpr QColor kStatusFallback = KTone::kSlate600;
/// The case number of a card: bold amber-brown.
inline constexpr QColor kCaseNo = kCssColor("#92400E");
/// A review mark: done green, not yet grey.
inline constexpr QColor kReviewDone = KTone::kGreen700;
inline constexpr QColor kReviewOpen = KTone::kSlate400;
/// A money figure: its value near-black, an empty one's dash light grey.
inline constexpr QColor kMoney = KTone::kSlate900;
inline constexpr QColor kMoneyEmpty = kCssColor("#C8CDD8");
/// Grey captions and lines.
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kInk = KRole::kText;

/// The leads pane's tab chip: icon, label, two spaces and the count in 13-pixel bold, 34 high,
/// 14 pixels of padding, the small radius, outlined; slate on white, the icon a shade lighter.
inline constexpr KChipStyle kLeadTab =
    kChip.withFont(sales_type::kSalesPaletteKLeadTabBoldPx, QFont::Bold)
        .withHeight(34)
        .withPadding(QMargins(14, 0, 14, 0))
        .withIcon(16, 6)
        .withSlack(0)
        .withBorder(KTheme::kRadiusSmall)
        .withTone(KToneColors{KTone::kSlate700, KRole::kSurface, KRole::kBorder})
        .withExactIcon(KTone::kSlate600);
/// The chosen lead tab: white on the chosen blue.
inline constexpr KChipStyle kLeadTabChosen =
    kLeadTab.withTone(kToneOn(KRole::kOnAccent, KTone::kChosen)).withExactIcon();
/// The active filter's chip above the leads: its summary in 12-pixel demibold and a 14-pixel
/// close mark 6 after it, 28 high, padding 12 and 10, on the chosen blue at 8 % with a line at
/// 35 %.
[[nodiscard]] inline KChipStyle leadFilterChip()
{
    return kChip.withFont(sales_type::kLeadFilterChipDemiBoldPx, QFont::DemiBold)
        .withHeight(28)
        .withPadding(QMargins(12, 0, 10, 0))
        .withTrailingIcon(14, 6)
        .withSlack(0)
        .withBorder()
        .withInset()
        .withTone(KToneColors{KTone::kChosen, KKitStyle::withAlpha(KTone::kChosen, 0.08),
                              KKitStyle::withAlpha(KTone::kChosen, 0.35)})
        .withExactIcon();
}
/// A lead's badge: the 11.5-pixel bold text at the start (after a 12-pixel icon, 4 before it,
/// when it has one) in its colour, on the colour at 10 %, 8 by 3 pixels of padding and room for
/// a line of at least 12, a pill measured in fractional metrics rounded up, plus 2. A badge in a
/// layout is squeezed to no less than `kLeadBadgeLeast` (all of it when narrower).
inline constexpr qreal kLeadBadgeGround = 0.1;
inline constexpr int kLeadBadgePadX = 8;
inline constexpr int kLeadBadgePadY = 3;
inline constexpr int kLeadBadgeIcon = 12;
inline constexpr int kLeadBadgeLeast = 2 * kLeadBadgePadX + kLeadBadgeIcon + 28;
inline constexpr KChipStyle kLeadBadge =
    kChip.withPadding({kLeadBadgePadX, kLeadBadgePadY, kLeadBadgePadX, kLeadBadgePadY})
        .withFont(sales_type::kSalesPaletteKLeadBadgeBoldPx, QFont::Bold)
        .withIcon(kLeadBadgeIcon, 4)
        .withExactIcon()
        .withRoundUp()
        .withSlack(2)
        .withMinHeight(2 * kLeadBadgePadY + kLeadBadgeIcon)
        .withTextAtStart();

} // namespace salespal

// The sales revenue screen's colours: what a tone of its figures means.
namespace salesrev {
/// Key figure values by tone.
inline constexpr QColor kToneGreen = kCssColor(KCSS_GREEN_700);
inline constexpr QColor kToneBlue = kCssColor(KCSS_BLUE_700);
inline constexpr QColor kToneOrange = kCssColor(KCSS_ORANGE_700);
inline constexpr QColor kTonePurple = kCssColor("#673AB7"); // deep purple
inline constexpr QColor kToneTeal = kCssColor("#009688");
inline constexpr QColor kToneInk = kCssColor(KCSS_SLATE_900);
/// Subtitles, hints, inactive states, old values.
inline constexpr QColor kMuted = kCssColor(KCSS_SLATE_500);
/// The internal-information banner: white bold text on near-black.
inline constexpr KToneColors kBanner = kToneOn(kCssColor(KCSS_WHITE), kCssColor(KCSS_SLATE_900));
/// Gross profit and active settings: green; a loss and deactivation: red.
inline constexpr QColor kGain = kCssColor(KCSS_GREEN_700);
inline constexpr QColor kLoss = kCssColor(KCSS_RED_600);
/// Tiles and boxes.
inline constexpr QColor kTileBorder = kCssColor(KCSS_SLATE_200);
inline constexpr QColor kTile = kCssColor(KCSS_WHITE);
/// A field's error line.
inline constexpr QColor kError = kCssColor(KCSS_RED_600);
} // namespace salesrev

// The sales dashboard's tones, stripes and boxes.
namespace salesdash {
inline constexpr QColor kPrimary = kCssColor(KCSS_BLUE_700);
inline constexpr QColor kAccent = kCssColor(KCSS_GREEN_600);
inline constexpr QColor kDanger = kCssColor(KCSS_RED_600);
inline constexpr QColor kWarning = kCssColor(KCSS_AMBER_600);
inline constexpr QColor kInk = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kMuted = kCssColor(KCSS_SLATE_500);
/// The shared tone words in the dashboard's colours (one colour a tone; success stays ink).
inline constexpr KToneMap kTones{
    kToneSolid(kInk), kToneSolid(kPrimary), kToneSolid(kCssColor(KCSS_BLUE_600)),
    kToneSolid(kInk), kToneSolid(kWarning), kToneSolid(kDanger),
};
/// The active navigation item's chip.
inline constexpr QColor kActiveNav = kCssColor(KCSS_BLUE_100);
/// A funnel step's box and its figure.
inline constexpr QColor kFunnelBox = kCssColor(KCSS_BLUE_50);
inline constexpr QColor kFunnelValue = kCssColor("#1E5DC8");
/// The track under a bar.
inline constexpr QColor kTrack = kCssColor(KCSS_SLATE_200);
} // namespace salesdash

// The hosted-service area's series and cards: each series keeps its colour in every chart.
namespace saasarea {
/// Active customers, new entries and the status bars; the tiles' figures.
inline constexpr QColor kActive = kCssColor("#4257B5");
/// Trial customers and the revenue bars.
inline constexpr QColor kTrial = kCssColor("#16836D");
/// Other customers and cancellations.
inline constexpr QColor kOther = kCssColor("#D38A21");
/// Warnings: a partial overview, a product without figures.
inline constexpr QColor kWarning = kCssColor("#E64A19");
/// The cards: white inside a thin light border.
inline constexpr QColor kCard = kCssColor(KCSS_WHITE);
inline constexpr QColor kCardLine = kCssColor("#E0E5EE");
/// The empty part of a product's bar and the plot's base line.
inline constexpr QColor kTrack = kCssColor(KCSS_SLATE_100);
inline constexpr QColor kInk = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kMuted = kCssColor(KCSS_SLATE_500);
} // namespace saasarea
