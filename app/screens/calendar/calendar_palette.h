#pragma once

// The calendar screens' meanings on the theme's roles and tones: the month and list, the event
// sheet and form, the filters, the availability and resource boards. One name per meaning.

#include "screens/calendar/calendar_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QColor>

namespace calpal {

inline constexpr QColor kInk = KRole::kText;
inline constexpr QColor kSlate = KRole::kTextSecondary;
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kFieldBorder = KRole::kBorderStrong;
/// Grid lines of the boards.
inline constexpr QColor kGridLine = KRole::kDivider;
/// The calendar's own blue: chosen views and chips, an item or event without a colour of its own.
inline constexpr QColor kChosen = KTone::kChosen;
/// Holidays (and Sundays) when the server names no colour.
inline constexpr QColor kHoliday = KRole::kDanger;
/// Failures, required marks and the boards' Sundays.
inline constexpr QColor kFailure = KRole::kDangerStrong;
/// Free time: its line and text, its fill, the hovered and idle add mark, the mark's ink and a
/// free cell's text.
inline constexpr QColor kFree = KRole::kSuccess;
inline constexpr QColor kFreeFill = KRole::kSuccessTint;
inline constexpr QColor kFreeHover = KTone::kGreen200;
inline constexpr QColor kFreeIdle = KRole::kSuccessSoft;
inline constexpr QColor kFreeMark = KTone::kGreen900;
inline constexpr QColor kFreeDeep = KRole::kSuccessDeep;
/// Busy time, and the partly and fully booked cells of the resource board.
inline constexpr QColor kBusy = KRole::kAttention;
inline constexpr QColor kBusyDeep = KRole::kAttentionDeep;
inline constexpr QColor kPartialFill = KTone::kOrange200;
inline constexpr QColor kFull = KTone::kOrange900;
/// Meetings and absences.
inline constexpr QColor kMeeting = KTone::kViolet500;
/// Notices above a board: information, and limits (cut or clamped ranges).
inline constexpr QColor kNotice = KRole::kAccent;
inline constexpr QColor kLimit = KRole::kWarningBright;
/// The resource board: resource icons, today's head and Saturdays; today's fill; weekdays; a
/// cell without state.
inline constexpr QColor kResource = KTone::kBrand;
inline constexpr QColor kTodayFill = KTone::kBrandTint;
inline constexpr QColor kWeekday = KTone::kCharcoal;
inline constexpr QColor kNoState = KTone::kSteelGrey;
/// A resource cell's state as tones (text, fill, line): free success, partial warning, full
/// danger (white on deep orange); no state neutral.
inline constexpr KToneMap kCellTones{
    {kNoState, KRole::kSurfaceMuted, KRole::kBorder},
    {kNoState, KRole::kSurfaceMuted, KRole::kBorder},
    {kNoState, KRole::kSurfaceMuted, KRole::kBorder},
    {kFreeDeep, kFreeFill, kFree},
    {kBusyDeep, kPartialFill, kBusy},
    {KTone::kWhite, kFull, kFull},
};
/// A resource's verdict as tones, one colour each: free green, busy red, anything else amber.
inline constexpr KToneMap kVerdictTones{
    kToneSolid(kBusy), kToneSolid(kBusy), kToneSolid(kBusy),
    kToneSolid(kFree), kToneSolid(kBusy), kToneSolid(kFailure),
};

/// A free time of the availability finder: the times in bold dark green, then two spaces and
/// the length in plain grey (14 pixels), after a 16-pixel add mark 12 from the left and 6
/// before the text; 34 high, 12 free at the end, a line of the free green at half strength
/// (90 % under the pointer) half a pixel inside, corners of the theme's small radius, measured
/// to the texts' advances.
inline constexpr KChipStyle kFreeSlotChip =
    kChip.withFont(calendar_type::kCalendarPaletteKFreeSlotChipNormalPx, QFont::Normal)
        .withLead(QFont::Bold, 0, kFreeMark)
        .withLeadSlack(1)
        .withIcon(16, 6)
        .withHeight(34)
        .withPadding(QMargins(12, 0, 12, 0))
        .withSlack(0)
        .withBorder(KTheme::kRadiusSmall)
        .withInset()
        .withTextOverPadding();
/// The free time's ground and line, idle and under the pointer, its length's ink.
[[nodiscard]] inline KChipStyle freeSlotChip(bool hovered)
{
    QColor line = kFree;
    line.setAlphaF(hovered ? 0.9 : 0.5);
    return kFreeSlotChip.withTone(
        KToneColors{KTheme::kMuted, hovered ? kFreeHover : kFreeIdle, line});
}

/// A pill of the filter sheet: 13-pixel semibold text 12 from the ends, at least 38 high (8
/// above and below the text), corners of 10 on a ground whose 1-pixel outline sits a pixel
/// inside, measured to the text's advance; an 18-pixel icon 6 before the text and a 16-pixel
/// end mark (a chosen person's remove mark) 6 after it, both centred exactly.
inline constexpr KChipStyle kFilterPill =
    kChip.withFont(calendar_type::kCalendarPaletteKFilterPillDemiBoldPx, QFont::DemiBold)
        .withPadding(QMargins(12, 8, 12, 8))
        .withMinHeight(38)
        .withSlack(0)
        .withBorder(10)
        .withGroundInset(1)
        .withTextAtStart();
inline constexpr int kFilterPillIcon = 18;
inline constexpr int kFilterPillIconGap = 6;
inline constexpr int kFilterPillEndIcon = 16;
inline constexpr int kFilterPillEndIconGap = 6;
/// The pill with room for an icon and an end mark as asked: chosen, white on the calendar's blue;
/// not, dark text on white in a grey line, the icon in the blue and the end mark grey.
[[nodiscard]] inline KChipStyle filterPill(bool icon, bool endIcon, bool chosen)
{
    KChipStyle style = chosen ? kFilterPill.withTone(KToneColors{Qt::white, kChosen, kChosen})
                              : kFilterPill.withTone(KToneColors{kInk, Qt::white, kFieldBorder});
    if (icon)
        style = style.withIcon(kFilterPillIcon, kFilterPillIconGap)
                    .withExactIcon(chosen ? QColor(Qt::white) : kChosen);
    if (endIcon)
        style = style.withEndIcon(kFilterPillEndIcon, kFilterPillEndIconGap,
                                  chosen ? QColor(Qt::white) : kMuted);
    return style;
}

} // namespace calpal

// The same meanings for style sheets.
#define KCSS_CALENDAR_SWATCH_LINE KCSS_FLOOR_GREY_500
#define KCSS_CALENDAR_NO_STATE KCSS_STEEL_GREY
