#pragma once

// The reports screens' meanings on the theme's roles and tones: one name per meaning, shared by
// the tab, the report center, the panel and the detail.

#include "screens/reports/reports_type.h"
#include "ui/theme/brightness.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>

namespace reportspal {

/// Report numbers, the chosen queue, links and the search button.
inline constexpr QColor kLink = KTone::kChosen;
/// Fills behind chosen and linked things (target chips, the narrow search button).
inline constexpr QColor kLinkFill = KTone::kChosenFill;
inline constexpr QColor kTargetInk = KTone::kNavyText;
/// Dates, ages, people and other secondary lines of a row.
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kSlate = KRole::kTextSecondary;
inline constexpr QColor kBorder = KRole::kBorder;
inline constexpr QColor kQuietFill = KRole::kSurfaceMuted;
/// Where a report came from (origin chips) and the search's navy marks.
inline constexpr QColor kOrigin = KTone::kSlate800;
inline constexpr QColor kNavy = KTone::kNavy;
/// Solved and confirmed; reopened and bugs; waiting for the reporter.
inline constexpr QColor kDone = KRole::kSuccess;
inline constexpr QColor kProblem = KRole::kDanger;
inline constexpr QColor kWaiting = KRole::kWarning;
inline constexpr QColor kWaitingText = KRole::kWarningStrong;
inline constexpr QColor kWaitingFill = KRole::kWarningSoft;
/// The box of a report waiting for the user's confirmation: deep amber on a pale amber ground.
inline constexpr KToneColors kAlert = kToneOn(KRole::kWarningDeep, KRole::kWarningTint);
/// Reports a person must review.
inline constexpr QColor kReview = KTone::kViolet600;
/// Failure snack bars of the detail.
inline constexpr QColor kFailure = KRole::kDangerStrong;
/// System notes in the compose chat.
inline constexpr QColor kSystemNoteFill = KRole::kDangerTint;
/// The panel's and the reply cards' own blue.
inline constexpr QColor kPanelAccent = KTone::kFloorBlue;
/// The ground of a video before its picture.
inline constexpr QColor kVideoTile = KRole::kText;

/// A report's status pill, tinted in the status colour (`tinted`): the detail header's in bold
/// 12 with padding 10 by 3; the compact one of lists and panels in bold 11.5, padding 8 by 2.
inline constexpr KChipStyle kStatusPill =
    kChip.withFont(reports_type::kReportsPaletteKStatusPillBoldPx, QFont::Bold)
        .withPadding(QMargins(10, 3, 10, 3));
inline constexpr KChipStyle kStatusPillCompact =
    kChip.withFont(reports_type::kReportsPaletteKStatusPillCompactBoldPx, QFont::Bold)
        .withPadding(QMargins(8, 2, 8, 2));

/// A request's kind on its tag and its roadmap sheet: extra bold 11, padding 8 by 3, a pill
/// half a pixel inside with a border in the kind's ink at 0.35, measured to the text exactly.
inline constexpr KChipStyle kRequestKindPill =
    kChip.withFont(reports_type::kReportsPaletteKRequestKindPillExtraBoldPx, QFont::ExtraBold)
        .withPadding(QMargins(8, 3, 8, 3))
        .withSlack(0)
        .withBorder()
        .withInset();

/// The count pills of the folder rail and the folder title: bold 11.5, padding 7 by 2, at least
/// 22 wide, measured to the text exactly.
inline constexpr KChipStyle kCountPill =
    kChip.withFont(reports_type::kReportsPaletteKCountPillBoldPx, QFont::Bold)
        .withPadding(QMargins(7, 2, 7, 2))
        .withMinWidth(22)
        .withSlack(0);

/// The report panel's status pill: demi-bold 11, padding 9 by 3, measured to the text exactly.
inline constexpr KChipStyle kPanelPill =
    kChip.withFont(reports_type::kReportsPaletteKPanelPillDemiBoldPx, QFont::DemiBold)
        .withPadding(QMargins(9, 3, 9, 3))
        .withSlack(0);
/// The small word beside a name in the panel's conversation ("AI assistant"): demi-bold 10,
/// padding 6 by 1, measured to the text exactly.
inline constexpr KChipStyle kNameTag =
    kChip.withFont(reports_type::kReportsPaletteKNameTagDemiBoldPx, QFont::DemiBold)
        .withPadding(QMargins(6, 1, 6, 1))
        .withSlack(0);

/// A reply card's version tab: the card's 14-pixel text at the left, 12 pixels at the sides,
/// 30 high, a pill half a pixel inside, measured in bold so that a tab keeps its width whether
/// it is the shown version (bold white on the panel's blue) or not (outlined on the card's
/// ground). A translated version ends in a 14-pixel translation mark 3 after the text and 13
/// from the edge.
inline constexpr int kReplyTabHeight = 30;
inline constexpr int kReplyTabPad = 12;
inline constexpr int kReplyTabMark = 14;
inline constexpr int kReplyTabMarkGap = 3;
inline constexpr int kReplyTabMarkEdge = 13;
inline constexpr KChipStyle kReplyTab =
    kChip.withFont(reports_type::kReportsPaletteKReplyTabNormalPx, QFont::Normal)
        .withHeight(kReplyTabHeight)
        .withPadding({kReplyTabPad, 0, kReplyTabPad, 0})
        .withSlack(0)
        .withInset()
        .withTextAtStart()
        .withSizeWeight(QFont::Bold);
/// The tab of a version, shown or not, translated or not, with the card's `text`, `line` and
/// `ground` colours for a tab that is not shown.
[[nodiscard]] inline KChipStyle replyTab(bool shown, bool translated, QColor text, QColor line,
                                         QColor ground)
{
    KChipStyle style = shown ? kReplyTab.withFont(reports_type::kReplyTabBoldPx, QFont::Bold)
                                   .withTone(kToneOn(KTone::kWhite, kPanelAccent))
                             : kReplyTab.withBorder().withInset().withTone({text, ground, line});
    if (translated)
        style = style.withTrailingIcon(kReplyTabMark, kReplyTabMarkGap)
                    .withPadding({kReplyTabPad, 0, kReplyTabMarkEdge, 0});
    return style;
}

/// A panel chip of `style` in `base`: the colour at `lightGround` behind its text in it; in the
/// dark look at `darkGround`, the text moved 40 % toward white.
[[nodiscard]] inline KChipStyle panelChip(const KChipStyle &style, QColor base, bool dark,
                                          double lightGround, double darkGround)
{
    const QColor ground = kWithAlpha(base, dark ? darkGround : lightGround);
    return style.withTone(kToneOn(dark ? kMixed(base, Qt::white, 0.4) : base, ground));
}

/// A request's stage: live and done green, stalled amber, any other grey.
inline constexpr KToneMap kStageTones{
    kToneSolid(KRole::kTextSecondary), kToneSolid(KRole::kTextSecondary),
    kToneSolid(KRole::kTextSecondary), kToneSolid(KRole::kSuccess),
    kToneSolid(KRole::kWarning),       kToneSolid(KRole::kTextSecondary),
};

} // namespace reportspal

// The same meanings for style sheets.
#define KCSS_REPORTS_LINK KCSS_CHOSEN
#define KCSS_REPORTS_LINK_FILL KCSS_CHOSEN_FILL
