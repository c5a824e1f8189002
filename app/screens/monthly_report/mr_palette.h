#pragma once

#include "screens/monthly_report/monthly_report_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

// The monthly report screens' colours: what a state or a tone of the report means.
namespace mr {
/// The report's buttons: a filled one white on blue; a plain one blue on the surface inside a
/// light slate outline.
inline constexpr KToneColors kFilledButton =
    kToneOn(kCssColor(KCSS_WHITE), kCssColor(KCSS_BLUE_600));
inline constexpr KToneColors kPlainButton{kCssColor(KCSS_BLUE_600), KRole::kSurface,
                                          kCssColor(KCSS_SLATE_200)};
/// The status pills' tones, text on its ground: success green, danger red, info blue; any
/// other word (none included) amber.
inline constexpr KToneColors kPillOther =
    kToneOn(kCssColor(KCSS_AMBER_700), kCssColor(KCSS_AMBER_50));
inline constexpr KToneMap kPillTones{
    kPillOther,
    kPillOther,
    kToneOn(kCssColor(KCSS_BLUE_700), kCssColor(KCSS_BLUE_50)),
    kToneOn(kCssColor("#047857"), kCssColor(KCSS_EMERALD_50)),
    kPillOther,
    kToneOn(kCssColor(KCSS_RED_700), kCssColor(KCSS_RED_50)),
};
/// The status pill: bold 10.5 on its tone's ground, padding 10 by 4, fully rounded.
inline constexpr KChipStyle kPill =
    kChip.withFont(monthly_report_type::kMrPaletteKPillBoldPx, QFont::Bold)
        .withPadding(QMargins(10, 4, 10, 4));
/// Hints and field captions: slate grey.
inline constexpr QColor kHint = kCssColor(KCSS_SLATE_500);
/// The line of a side of the money: light blue for money in, light red for out (the line
/// list's count line, the see-all line under a side panel's header).
inline constexpr QColor kInLine = kCssColor(KCSS_BLUE_200);
inline constexpr QColor kOutLine = kCssColor("#FECACA");
/// The ring of a side panel's donut with nothing to share.
inline constexpr QColor kDonutEmpty = kCssColor("#E2E8F0");
/// Dark text of names and figures beside titles; slate of figures; the light grey of a share,
/// a flat change, a colour that does not read and a link's underline.
inline constexpr QColor kInk = kCssColor(KCSS_SLATE_900);
inline constexpr QColor kSlate = kCssColor(KCSS_SLATE_500);
inline constexpr QColor kGrey = kCssColor(KCSS_SLATE_400);
/// Links and the see-all text.
inline constexpr QColor kLink = kCssColor(KCSS_BLUE_600);
/// A change that is good or bad.
inline constexpr QColor kGood = kCssColor(KCSS_EMERALD_600);
inline constexpr QColor kBad = kCssColor(KCSS_RED_600);
/// Tables: the header, striped rows and the total row; the rules between rows.
inline constexpr QColor kTableGround = kCssColor(KCSS_SLATE_50);
inline constexpr QColor kRule = kCssColor(KCSS_SLATE_200);
/// The month's status pill (text and icon, ground, border): confirmed blue, open green.
inline constexpr KToneColors kConfirmed{kCssColor(KCSS_BLUE_700), kCssColor(KCSS_BLUE_50),
                                        kCssColor(KCSS_BLUE_200)};
inline constexpr KToneColors kDraft{kCssColor("#047857"), kCssColor(KCSS_EMERALD_50),
                                    kCssColor(KCSS_EMERALD_200)};
/// Key-figure tones: the icon on its ground.
inline constexpr KToneColors kToneRed = kToneOn(kCssColor(KCSS_RED_600), kCssColor(KCSS_RED_50));
inline constexpr KToneColors kToneTeal = kToneOn(kCssColor(KCSS_TEAL_600), kCssColor(KCSS_TEAL_50));
inline constexpr KToneColors kTonePurple =
    kToneOn(kCssColor(KCSS_VIOLET_600), kCssColor(KCSS_VIOLET_50));
inline constexpr KToneColors kToneGreen =
    kToneOn(kCssColor(KCSS_EMERALD_600), kCssColor(KCSS_EMERALD_50));
inline constexpr KToneColors kToneBlue = kToneOn(kCssColor(KCSS_BLUE_600), kCssColor(KCSS_BLUE_50));
/// A card's split line: violet.
inline constexpr QColor kSplit = kCssColor(KCSS_VIOLET_700);
/// Alert boxes (icon, ground, border): overdue red, due soon amber, low margin blue.
inline constexpr KToneColors kOverdue{kCssColor(KCSS_RED_600), kCssColor(KCSS_RED_50),
                                      kCssColor("#FECACA")};
inline constexpr KToneColors kDueSoon{kCssColor(KCSS_AMBER_600), kCssColor(KCSS_AMBER_50),
                                      kCssColor(KCSS_AMBER_200)};
inline constexpr KToneColors kLowMargin{kCssColor(KCSS_BLUE_600), kCssColor(KCSS_BLUE_50),
                                        kCssColor(KCSS_BLUE_200)};
/// A ratio bar's track.
inline constexpr QColor kBarTrack = kCssColor("#EEF2F7");
/// The cash flow's warning while no opening balance is entered (text and icon, ground,
/// border), and the amber of its figures.
inline constexpr KToneColors kOpeningWarn{kCssColor("#92400E"), kCssColor(KCSS_AMBER_50),
                                          kCssColor(KCSS_AMBER_200)};
inline constexpr QColor kWarnValue = kCssColor(KCSS_AMBER_600);
/// The closing balance's badge: the icon on its ground.
inline constexpr KToneColors kClosing = kToneOn(kCssColor("#4F46E5"), kCssColor("#EEF2FF"));
/// The white of cards and panels.
inline constexpr QColor kWhite = kCssColor(KCSS_WHITE);
/// The line list's table: dark grey cells, the rule under each line, a group head's ground
/// under its colour, and the light blue of its notes (icon, ground, border).
inline constexpr QColor kCellInk = kCssColor(KCSS_SLATE_700);
inline constexpr QColor kLineRule = kCssColor(KCSS_SLATE_100);
inline constexpr QColor kHeadGround = kCssColor(KCSS_SLATE_50);
inline constexpr KToneColors kNote{kCssColor(KCSS_BLUE_600), kCssColor(KCSS_BLUE_50),
                                   kCssColor(KCSS_BLUE_200)};
} // namespace mr

// The department performance dashboard's colours.
namespace dpr {
/// A tone of the dashboard: its main colour for texts, icons and figures and for lines, bars
/// and strips, on its soft wash.
[[nodiscard]] constexpr KToneColors dprTone(QColor main, QColor soft)
{
    return {main, soft, main};
}
inline constexpr KToneColors kDprBlue = dprTone(kCssColor("#1D4ED8"), kCssColor("#E8F1FF"));
inline constexpr KToneColors kDprGreen = dprTone(kCssColor("#047857"), kCssColor("#E1F5EB"));
inline constexpr KToneColors kDprAmber = dprTone(kCssColor("#A85409"), kCssColor("#FFF2D6"));
inline constexpr KToneColors kDprCyan = dprTone(kCssColor("#0E7490"), kCssColor("#E0F4FA"));
inline constexpr KToneColors kDprViolet = dprTone(kCssColor("#6D28D9"), kCssColor("#F1EAFF"));
/// A server colour that is no colour, links, signal icons and estimates' labels.
inline constexpr QColor kDprDefault = kCssColor("#245AC0");
inline constexpr QColor kDprEstimateBar = kCssColor("#93B4F0");
/// Texts: dark headings, grey notes, red errors and alerts.
inline constexpr QColor kDprInk = kCssColor("#142C4A");
inline constexpr QColor kDprGrey = kCssColor("#62748C");
inline constexpr QColor kDprError = kCssColor("#B42318");
/// Cards: border, untoned header, bar track, metric tile.
inline constexpr QColor kDprCardBorder = kCssColor("#DCE4EF");
inline constexpr QColor kDprHeaderGround = kCssColor("#F5F8FC");
inline constexpr QColor kDprTrack = kCssColor("#EDF2F8");
inline constexpr QColor kDprTile = kCssColor("#F7F9FC");
inline constexpr QColor kDprPrev = kCssColor("#94A3B8");
/// The data-quality box (text and icons, ground, border) and the ground of its count.
inline constexpr KToneColors kDprQuality{kCssColor("#855C13"), kCssColor("#FFF8E8"),
                                         kCssColor("#F2D9A6")};
inline constexpr QColor kDprQualityPill = kCssColor("#FCE7B8");
/// Table state cells: text on its ground per state word (grey for any other word, a team's
/// count and an avatar without a picture).
inline constexpr KToneColors kDprStateSent = kToneOn(kCssColor("#5B21B6"), kCssColor("#EDE9FE"));
inline constexpr KToneColors kDprStateGrey = kToneOn(kCssColor("#475569"), kCssColor("#F1F5F9"));
inline constexpr KToneColors kDprStateAccepted =
    kToneOn(kCssColor("#166534"), kCssColor("#DCFCE7"));
inline constexpr KToneColors kDprStateLost = kToneOn(kCssColor("#991B1B"), kCssColor("#FEE2E2"));
/// A table row's badge chip and a person's metric track.
inline constexpr QColor kDprBadge = kCssColor("#EAF0F7");
inline constexpr QColor kDprPersonTrack = kCssColor("#E3EAF3");
inline constexpr QColor kDprWhite = kCssColor("#FFFFFF");
// Charts: the value grid and the ring of a donut with nothing to share.
inline constexpr QColor kDprGrid = kCssColor("#E2E8F0");
/// The section chip of a key figure's record: grey-blue.
inline constexpr QColor kDprSectionChip = kCssColor("#4F6A8F");
inline constexpr QColor kDprDonutEmpty = kCssColor("#E8EDF4");
} // namespace dpr
