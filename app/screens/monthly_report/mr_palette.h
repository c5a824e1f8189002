#pragma once

#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

// The monthly report screens' colours: what a state or a tone of the report means.
namespace mr {
/// A filled action button of the report: white text on blue.
inline constexpr QColor kPrimary = kCssColor(KCSS_BLUE_600);
inline constexpr QColor kOnPrimary = kCssColor(KCSS_WHITE);
/// The outline of a plain button and its text.
inline constexpr QColor kOutline = kCssColor(KCSS_SLATE_200);
inline constexpr QColor kOutlineText = kCssColor(KCSS_BLUE_600);
/// Status pills by tone: background and text.
inline constexpr QColor kSuccessGround = kCssColor(KCSS_EMERALD_50);
inline constexpr QColor kSuccessText = kCssColor("#047857");
inline constexpr QColor kDangerGround = kCssColor(KCSS_RED_50);
inline constexpr QColor kDangerText = kCssColor(KCSS_RED_700);
inline constexpr QColor kInfoGround = kCssColor(KCSS_BLUE_50);
inline constexpr QColor kInfoText = kCssColor(KCSS_BLUE_700);
inline constexpr QColor kWarningGround = kCssColor(KCSS_AMBER_50);
inline constexpr QColor kWarningText = kCssColor(KCSS_AMBER_700);
/// The status pills' tones: success green, danger red, info blue; any other word (none
/// included) amber.
inline constexpr KToneMap kPillTones{
    kToneOn(kWarningText, kWarningGround), kToneOn(kWarningText, kWarningGround),
    kToneOn(kInfoText, kInfoGround),       kToneOn(kSuccessText, kSuccessGround),
    kToneOn(kWarningText, kWarningGround), kToneOn(kDangerText, kDangerGround),
};
/// The status pill: bold 10.5 on its tone's ground, padding 10 by 4, fully rounded.
inline constexpr KChipStyle kPill =
    kChip.withFont(10.5, QFont::Bold).withPadding(QMargins(10, 4, 10, 4));
/// Hints and field captions: slate grey.
inline constexpr QColor kHint = kCssColor(KCSS_SLATE_500);
/// Cards and sections: white with a light slate border.
inline constexpr QColor kCardBorder = kCssColor(KCSS_SLATE_200);
/// The count line of the line list: light red on the expense side, light blue on the income
/// side.
inline constexpr QColor kOutLine = kCssColor("#FECACA");
inline constexpr QColor kInLine = kCssColor(KCSS_BLUE_200);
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
/// The see-all line under a side panel's header: light blue for money in, light red for out.
inline constexpr QColor kInHead = kCssColor(KCSS_BLUE_200);
inline constexpr QColor kOutHead = kCssColor("#FECACA");
/// The month's status pill: confirmed blue, open green (ground, border, text).
inline constexpr QColor kConfirmedGround = kCssColor(KCSS_BLUE_50);
inline constexpr QColor kConfirmedBorder = kCssColor(KCSS_BLUE_200);
inline constexpr QColor kConfirmedText = kCssColor(KCSS_BLUE_700);
inline constexpr QColor kDraftGround = kCssColor(KCSS_EMERALD_50);
inline constexpr QColor kDraftBorder = kCssColor(KCSS_EMERALD_200);
inline constexpr QColor kDraftText = kCssColor("#047857");
/// Key-figure tones: ground and icon.
inline constexpr QColor kToneRedGround = kCssColor(KCSS_RED_50);
inline constexpr QColor kToneRed = kCssColor(KCSS_RED_600);
inline constexpr QColor kToneTealGround = kCssColor(KCSS_TEAL_50);
inline constexpr QColor kToneTeal = kCssColor(KCSS_TEAL_600);
inline constexpr QColor kTonePurpleGround = kCssColor(KCSS_VIOLET_50);
inline constexpr QColor kTonePurple = kCssColor(KCSS_VIOLET_600);
inline constexpr QColor kToneGreenGround = kCssColor(KCSS_EMERALD_50);
inline constexpr QColor kToneGreen = kCssColor(KCSS_EMERALD_600);
inline constexpr QColor kToneBlueGround = kCssColor(KCSS_BLUE_50);
inline constexpr QColor kToneBlue = kCssColor(KCSS_BLUE_600);
/// A card's split line: violet.
inline constexpr QColor kSplit = kCssColor(KCSS_VIOLET_700);
/// Alert boxes (ground, border, icon): overdue red, due soon amber, low margin blue.
inline constexpr QColor kOverdueGround = kCssColor(KCSS_RED_50);
inline constexpr QColor kOverdueBorder = kCssColor("#FECACA");
inline constexpr QColor kOverdueIcon = kCssColor(KCSS_RED_600);
inline constexpr QColor kDueSoonGround = kCssColor(KCSS_AMBER_50);
inline constexpr QColor kDueSoonBorder = kCssColor(KCSS_AMBER_200);
inline constexpr QColor kDueSoonIcon = kCssColor(KCSS_AMBER_600);
inline constexpr QColor kLowMarginGround = kCssColor(KCSS_BLUE_50);
inline constexpr QColor kLowMarginBorder = kCssColor(KCSS_BLUE_200);
inline constexpr QColor kLowMarginIcon = kCssColor(KCSS_BLUE_600);
/// A ratio bar's track.
inline constexpr QColor kBarTrack = kCssColor("#EEF2F7");
/// The cash flow's warning while no opening balance is entered, and the amber of its figures.
inline constexpr QColor kWarnGround = kCssColor(KCSS_AMBER_50);
inline constexpr QColor kWarnBorder = kCssColor(KCSS_AMBER_200);
inline constexpr QColor kWarnInk = kCssColor("#92400E");
inline constexpr QColor kWarnValue = kCssColor(KCSS_AMBER_600);
/// The closing balance's badge.
inline constexpr QColor kClosingGround = kCssColor("#EEF2FF");
inline constexpr QColor kClosingInk = kCssColor("#4F46E5");
/// The white of cards and panels.
inline constexpr QColor kWhite = kCssColor(KCSS_WHITE);
/// The line list's table: dark grey cells, the rule under each line, a group head's ground
/// under its colour, and the light blue of its notes (ground, border, icon).
inline constexpr QColor kCellInk = kCssColor(KCSS_SLATE_700);
inline constexpr QColor kLineRule = kCssColor(KCSS_SLATE_100);
inline constexpr QColor kHeadGround = kCssColor(KCSS_SLATE_50);
inline constexpr QColor kNoteGround = kCssColor(KCSS_BLUE_50);
inline constexpr QColor kNoteBorder = kCssColor(KCSS_BLUE_200);
inline constexpr QColor kNoteIcon = kCssColor(KCSS_BLUE_600);
} // namespace mr

// The department performance dashboard's colours.
namespace dpr {
/// Tones: the main colour (lines, icons, figures, strips) and the soft wash.
inline constexpr QColor kDprBlue = kCssColor("#1D4ED8");
inline constexpr QColor kDprBlueSoft = kCssColor("#E8F1FF");
inline constexpr QColor kDprGreen = kCssColor("#047857");
inline constexpr QColor kDprGreenSoft = kCssColor("#E1F5EB");
inline constexpr QColor kDprAmber = kCssColor("#A85409");
inline constexpr QColor kDprAmberSoft = kCssColor("#FFF2D6");
inline constexpr QColor kDprCyan = kCssColor("#0E7490");
inline constexpr QColor kDprCyanSoft = kCssColor("#E0F4FA");
inline constexpr QColor kDprViolet = kCssColor("#6D28D9");
inline constexpr QColor kDprVioletSoft = kCssColor("#F1EAFF");
/// A server colour that is no colour, links, signal icons and estimates' labels.
inline constexpr QColor kDprDefault = kCssColor("#245AC0");
inline constexpr QColor kDprEstimateBar = kCssColor("#93B4F0");
/// The selected mode chip.
inline constexpr QColor kDprChip = kCssColor("#142C4A");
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
/// The data-quality box.
inline constexpr QColor kDprQualityGround = kCssColor("#FFF8E8");
inline constexpr QColor kDprQualityBorder = kCssColor("#F2D9A6");
inline constexpr QColor kDprQualityInk = kCssColor("#855C13");
inline constexpr QColor kDprQualityPill = kCssColor("#FCE7B8");
/// Table state cells: ground and text per state word.
inline constexpr QColor kDprStateSentGround = kCssColor("#EDE9FE");
inline constexpr QColor kDprStateSentInk = kCssColor("#5B21B6");
inline constexpr QColor kDprStateGreyGround = kCssColor("#F1F5F9");
inline constexpr QColor kDprStateGreyInk = kCssColor("#475569");
inline constexpr QColor kDprStateAcceptedGround = kCssColor("#DCFCE7");
inline constexpr QColor kDprStateAcceptedInk = kCssColor("#166534");
inline constexpr QColor kDprStateLostGround = kCssColor("#FEE2E2");
inline constexpr QColor kDprStateLostInk = kCssColor("#991B1B");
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
