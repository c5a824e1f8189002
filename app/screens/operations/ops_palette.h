#pragma once

#include "screens/operations/operations_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

#include <array>

// The operations screens' colours: what the tickets and work orders mean by them.
namespace ops {
/// A small tag of the cases' views: 12-pixel bold text over the whole tag, 8 pixels at the sides
/// and 4 above and below at the user's text scale, corners of 6, its ground and line half a
/// pixel inside; measured to the text's advance (`OpsPaint::tagStyle` gives its colours).
inline constexpr int kCaseTagRadius = 6;
inline constexpr KChipStyle kCaseTag =
    kChip.withFont(operations_type::kOpsPaletteKCaseTagBoldPx, QFont::Bold)
        .withPadding(QMargins(8, 4, 8, 4))
        .withScaledPadding()
        .withSlack(0)
        .withBorder(kCaseTagRadius)
        .withInset()
        .withTextOverPadding();
/// Chips of a ticket: stage grey, priority amber, due blue (late: deep red, today: amber).
inline constexpr char kStageCss[] = KCSS_STEEL_GREY;
inline constexpr char kPriorityCss[] = KCSS_AMBER_500;
inline constexpr char kDueCss[] = KCSS_BRAND;
inline constexpr char kLateCss[] = KCSS_RED_700;
inline constexpr char kTodayCss[] = KCSS_AMBER_500;
/// A grey for the stage, client and person lines of a ticket row.
inline constexpr QColor kRowMuted = kCssColor(KCSS_STEEL_GREY);
/// The ticket code of a row.
inline constexpr QColor kCode = kCssColor(KCSS_BRAND);
/// My comments are tinted blue.
inline constexpr QColor kMineBubble = kCssColor(KCSS_BRAND_TINT);

/// The tickets list: header accent, the "all" flow chip, server colours that are no colour.
inline constexpr QColor kListAccent = kCssColor(KCSS_INDIGO_600);
inline constexpr QColor kFlowAll = kCssColor("#3D5AFE");
inline constexpr QColor kServerFallback = kCssColor(KCSS_SLATE_600);
/// Key-figure tones: indigo, blue, violet, red; any other the chosen blue.
inline constexpr QColor kKpiIndigo = kCssColor(KCSS_INDIGO_500);
inline constexpr QColor kKpiBlue = kCssColor(KCSS_BLUE_500);
inline constexpr QColor kKpiViolet = kCssColor("#A855F7");
inline constexpr QColor kKpiRed = kCssColor("#E11D48");
inline constexpr QColor kKpiOther = kCssColor(KCSS_CHOSEN);
/// A late ticket: red due text, a light red row and a red-tinted card border.
inline constexpr KToneColors kLate{kCssColor(KCSS_RED_600), kCssColor("#FFF5F5"),
                                   kCssColor(KCSS_RED_300)};
/// Person avatars of the list: indigo initials on light indigo.
inline constexpr KToneColors kAvatar =
    kToneOn(kCssColor(KCSS_INDIGO_600), kCssColor(KCSS_INDIGO_50));
} // namespace ops

// The operations cases: their teal, and the tones of a case's flow tag.
namespace ops {
inline constexpr QColor kCaseTeal = kCssColor(KCSS_TEAL_700);
/// A case card: its code, grey lines, an overdue due date, the fixed tag and a due date in time.
inline constexpr QColor kCaseCode = kCssColor(KCSS_CHOSEN);
inline constexpr QColor kCaseMuted = kCssColor(KCSS_SLATE_500);
inline constexpr QColor kCaseOverdue = kCssColor(KCSS_RED_600);
inline constexpr QColor kCaseFixed = kCssColor(KCSS_TEAL_600);
/// The shared tone words in the work-flow steps' colours (one colour a tone).
inline constexpr KToneMap kFlowTones{
    kToneSolid(kCssColor(KCSS_STEEL_GREY)), kToneSolid(kCssColor(KCSS_BLUE_600)),
    kToneSolid(kCssColor(KCSS_CYAN_600)),   kToneSolid(kCssColor(KCSS_FLOOR_GREEN)),
    kToneSolid(kCssColor(KCSS_AMBER_600)),  kToneSolid(kCssColor(KCSS_FLOOR_RED)),
};
/// The month views: day and track lines, a day outside the month, today's border, dark
/// headings and the white of a day.
inline constexpr QColor kCaseLine = kCssColor(KCSS_SLATE_200);
inline constexpr QColor kCaseOutside = kCssColor(KCSS_SLATE_100);
inline constexpr QColor kCaseToday = kCssColor(KCSS_CHOSEN);
inline constexpr QColor kCaseInk = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kCaseWhite = kCssColor(KCSS_WHITE);
} // namespace ops

// The operations chart: sixteen colours, point i in colour i modulo 16.
namespace ops {
inline constexpr std::array<QColor, 16> kChartPalette{
    kCssColor("#2563EB"), kCssColor("#DC2626"), kCssColor("#059669"), kCssColor("#D97706"),
    kCssColor("#7C3AED"), kCssColor("#DB2777"), kCssColor("#0891B2"), kCssColor("#65A30D"),
    kCssColor("#EA580C"), kCssColor("#9333EA"), kCssColor("#0D9488"), kCssColor("#B91C1C"),
    kCssColor("#4F46E5"), kCssColor("#16A34A"), kCssColor("#CA8A04"), kCssColor("#0284C7")};
/// The chart's texts and its grid.
inline constexpr QColor kChartText = KRole::kTextMuted;
inline constexpr QColor kChartGrid = KRole::kBorder;
} // namespace ops

// The factory list's tags: text, ground and border of each tone the server names.
namespace ops {
/// The list's own words: a tag under review amber, any word it does not know slate.
inline constexpr KToneColors kTagReview{kCssColor("#B45309"), kCssColor("#FFFBEB"),
                                        kCssColor("#FCD34D")};
inline constexpr KToneColors kTagOther{kCssColor(KCSS_SLATE_500), kCssColor(KCSS_SLATE_100),
                                       kCssColor(KCSS_SLATE_200)};
/// The shared tone words in the factory list's tag colours.
inline constexpr KToneMap kFactoryTagTones{
    {kCssColor(KCSS_SLATE_600), kCssColor(KCSS_SLATE_50), kCssColor(KCSS_SLATE_300)},
    {kCssColor(KCSS_BLUE_700), kCssColor(KCSS_BLUE_50), kCssColor(KCSS_BLUE_300)},
    {kCssColor("#0F766E"), kCssColor("#ECFEFF"), kCssColor("#5EEAD4")},
    {kCssColor(KCSS_GREEN_700), kCssColor(KCSS_GREEN_50), kCssColor(KCSS_GREEN_300)},
    {kCssColor("#C2410C"), kCssColor("#FFF7ED"), kCssColor("#FDBA74")},
    {kCssColor("#B91C1C"), kCssColor("#FEF2F2"), kCssColor("#FCA5A5")},
};
/// A tag of the factory list (or, with its icon, a count): bold 11-point text (at the text
/// scale) with letters 0.3 apart, 8 from the ends and 3 above and below, measured in fractional
/// metrics with the spacing counted again and 2 to spare, corners of 6 on a ground half a pixel
/// inside; a squeezed tag goes down to 24. A count's 13-pixel line icon sits 4 before the number.
inline constexpr KChipStyle kFactoryTag = kChip.withFont(11 * 4.0 / 3.0, QFont::Bold)
                                              .withLetterSpacing(0.3, true)
                                              .withPadding(QMargins(8, 3, 8, 3))
                                              .withRoundUp()
                                              .withSlack(2)
                                              .withBorder(6)
                                              .withInset()
                                              .withTextAtStart()
                                              .withLeastWidth(24);
inline constexpr int kFactoryCountIcon = 13;
inline constexpr int kFactoryCountIconGap = 4;
/// The tag in `colours`.
[[nodiscard]] constexpr KChipStyle factoryTag(const KToneColors &colours)
{
    return kFactoryTag.withTone(colours);
}
/// The list's panel, its row rules and grey texts, the hero's tile.
inline constexpr QColor kFactoryPanel = KRole::kSurface;
inline constexpr QColor kFactoryRule = KRole::kBorder;
inline constexpr QColor kFactoryMuted = KRole::kTextMuted;
inline constexpr QColor kFactoryInk = KRole::kText;
inline constexpr QColor kFactoryTile = kCssColor(KCSS_INDIGO_600);
inline constexpr QColor kFactoryTileGround = kCssColor(KCSS_INDIGO_50);
/// The business worklist: each kind's colours (its dark texts and icons, its light ground, and
/// its main colour of lines, bars, tiles and filled buttons), and the status pills' text on
/// their ground.
inline constexpr KToneColors kGyoumuReceiving{kCssColor(KCSS_CYAN_700), kCssColor("#E0F5FA"),
                                              kCssColor(KCSS_CYAN_600)};
inline constexpr KToneColors kGyoumuDelivery{kCssColor(KCSS_VIOLET_700), kCssColor("#F1EBFE"),
                                             kCssColor(KCSS_VIOLET_600)};
inline constexpr KToneColors kGyoumuBilling{kCssColor("#BE185D"), kCssColor("#FCE7F2"),
                                            kCssColor("#DB2777")};
inline constexpr KToneColors kGyoumuDraft = kToneOn(kCssColor("#B45309"), kCssColor("#FDF1DB"));
inline constexpr KToneColors kGyoumuDone = kToneOn(kCssColor(KCSS_GREEN_700), kCssColor("#E8F7EE"));
inline constexpr KToneColors kGyoumuOther =
    kToneOn(kCssColor(KCSS_SLATE_500), kCssColor(KCSS_SLATE_100));
/// A worklist pill's word: draft amber, published or sent green, in review the kind's own
/// colours (the map `with` them as its accent), any other word grey.
inline constexpr KToneMap kGyoumuPillTones{kGyoumuOther, kGyoumuOther, kGyoumuOther,
                                           kGyoumuDone,  kGyoumuDraft, kGyoumuOther};
/// The worklist's lines and borders, table heads, grey texts, green of done work, the
/// progress track and the white on filled buttons.
inline constexpr QColor kGyoumuLine = kCssColor(KCSS_SLATE_200);
inline constexpr QColor kGyoumuHead = kCssColor(KCSS_SLATE_50);
inline constexpr QColor kGyoumuGrey = kCssColor(KCSS_SLATE_500);
inline constexpr QColor kGyoumuInk = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kGyoumuGreen = kCssColor(KCSS_GREEN_600);
inline constexpr QColor kGyoumuTrack = kCssColor("#E6EAF3");
inline constexpr QColor kGyoumuWhite = kCssColor(KCSS_WHITE);
/// The ground of a tickets' flow chip (its disc, label and count are drawn over it): a pill
/// half a pixel inside its border line.
inline constexpr KChipStyle kFlowChip = kChip.withBorder().withInset();
/// The count of a flow chip: bold 11, 6 at the sides, 18 high, measured to the count's
/// advance.
inline constexpr KChipStyle kFlowCount =
    kChip.withFont(operations_type::kOpsPaletteKFlowCountBoldPx, QFont::Bold)
        .withPadding(QMargins(6, 0, 6, 0))
        .withHeight(18)
        .withSlack(0)
        .withTextOverPadding();

} // namespace ops
