#pragma once

#include "core/json.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/items.h"
#include "kits/tv_boards/model/groups_page.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <utility>

/// The rules of the groups board (`kind` "groups"; its variants, timings and groups as read from
/// the map are in model/groups_page.h): the texts of its clock and elapsed times, the text styles
/// its cards are drawn and measured with, and the layout that measures every card, chooses the
/// columns of each group and cuts the groups into pages that fill the body. Pure functions of the
/// board map; UI thread (text measuring).
namespace tvb::groups {

/// The elapsed-time text of a service order: "45 min", "2h", "1h05".
[[nodiscard]] QString svcMinutes(qint64 minutes);
/// Whole minutes from `startedTs` to `epochSeconds`, rounded half away from zero, never below 0.
[[nodiscard]] qint64 serviceMinutes(qint64 epochSeconds, double startedTs);
/// Hours and minutes: "7h05" (below 0 counts as 0).
[[nodiscard]] QString hm(qint64 minutes);
/// The running hours worked: `base` minutes plus the whole minutes since `openTs` (0 when in the
/// future).
[[nodiscard]] QString workedText(qint64 epochSeconds, double openTs, double base);

/// The clock's time and date lines for a Japan wall-clock time.
[[nodiscard]] QString clockTime(const Variant &variant, const QDateTime &jst);
[[nodiscard]] QString clockDate(const Variant &variant, const QDateTime &jst);
/// The "rudazo" footer's updated line: label, ": " and the moment in Japan time.
[[nodiscard]] QString updatedLine(const QString &label, const QDateTime &moment);

/// The edge and value colours of a header KPI tile outside "rudazo": exactly six hexadecimal
/// digits (trimmed, first "#" removed) give that colour for both; else light slate and dark
/// slate.
[[nodiscard]] std::pair<QColor, QColor> kpiColors(const QString &text);

/// The board's font families: Barlow Condensed (shipped), then the Japanese fallbacks.
[[nodiscard]] const QStringList &families();
/// A text style of the board: weight, size, colour, line height (a factor), letter spacing and
/// tabular figures.
[[nodiscard]] tvb::Style bc(int weight, qreal size,
                            QColor color = QColor(boards_style::kGroupsLogicBlack),
                            qreal height = 1.2, qreal letterSpacing = 0, bool tabular = false);
/// The width of a text on one line.
[[nodiscard]] qreal textWidth(const QString &text, const tvb::Style &style);
/// The lines a text takes at a width in a style (1 or 2), as `Txt` draws it.
[[nodiscard]] int lineCount(const QString &text, const tvb::Style &style, qreal width);
/// How many lines items of these widths take when they wrap at `width`, `spacing` apart.
[[nodiscard]] int wrapLines(const QList<qreal> &widths, qreal width, qreal spacing);

/// The styles the cards draw with and the layout measures with.
[[nodiscard]] tvb::Style siteTitle(qreal rem);
[[nodiscard]] tvb::Style siteStatus(qreal rem);
[[nodiscard]] tvb::Style chipText(qreal rem);
[[nodiscard]] tvb::Style serviceTitle(qreal rem);
[[nodiscard]] tvb::Style meetingTitle(qreal rem);
[[nodiscard]] tvb::Style calendarTitle(qreal rem);
[[nodiscard]] tvb::Style calendarDesc(qreal rem);
/// The fixed style pill widths are measured in.
[[nodiscard]] tvb::Style pillMeasure();

/// Rows `from` up to `to` of one group on one page.
struct Slice {
    int group = 0;
    int from = 0;
    int to = 0;
    bool operator==(const Slice &) const = default;
};

/// The measured layout: per group its columns, tile width and row heights, and the pages.
struct Layout {
    QList<int> cols;
    QList<qreal> widths;
    QList<QList<qreal>> heights;
    QList<QList<Slice>> pages;
};

/// Frame allowances of a slice outside "rudazo".
constexpr qreal kFrameWidth = 23;
constexpr qreal kFrameHeight = 40.36;
/// The space between slices.
constexpr qreal kSliceGap = 7;
/// Tile height of the more tile and of compact cards.
constexpr qreal kCompactHeight = 48;

/// The gap between tiles and rows of a group.
[[nodiscard]] qreal tileGap(const Variant &variant, bool compact);
/// The estimated content height of a card at a tile width.
[[nodiscard]] qreal cardH0(const Variant &variant, const tvb::GroupsCard &card, qreal width);
/// The widths of a meeting card's meta items, in order.
[[nodiscard]] QList<qreal> meetingMetaWidths(const tvb::GroupsCard &card, qreal rem);
/// The layout of the groups in a body of `size`.
[[nodiscard]] Layout compute(const Variant &variant, const QList<Group> &groups, QSizeF size);

} // namespace tvb::groups
