#pragma once

#include "core/json.h"
#include "kits/tv_boards/items.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <utility>

/// The rules of the groups board (`kind` "groups"): its variants, timings, the texts of its
/// clock and elapsed times, the text styles its cards are drawn and measured with, and the
/// layout that measures every card, chooses the columns of each group and cuts the groups into
/// pages that fill the body. Pure functions of the board map; UI thread (text measuring).
namespace tvb::groups {

/// The card kind of a variant.
enum class Card { Site, Calendar, Meeting, Staff, Services };

/// What the `variant` text decides: the card kind, the text unit, whether slices go without
/// group frames, the bars' heights and gap, and whether elapsed times run.
struct Variant {
    QString name;
    Card card = Card::Site;
    qreal rem = 17;
    bool bare = false;
    qreal footer = 30;
    qreal gap = 8;
    bool elapsed = false;
    /// The minimum tile width of a non-compact group.
    qreal minCard = 208;

    [[nodiscard]] bool rudazo() const { return bare; }
    /// The header height (80; in "rudazo" grown with the text unit).
    [[nodiscard]] qreal header() const;
};

/// The variant of a board map. `font_px` counts only in "rudazo" (when above 0), kept to 120.
[[nodiscard]] Variant variantOf(const kjson::Object &map);

/// The page period: `page_ms` truncated (numeric text read too), 11000 when not above 0,
/// then kept to 4000..120000.
[[nodiscard]] qint64 pageMs(const kjson::Object &map);

/// How long the urgent notice shows and how often it comes back.
struct UrgentTiming {
    qint64 display = 5000;
    qint64 interval = 10000;
};
/// The timing of an `urgent` map: display 5000..600000; interval at least display + 1000,
/// then 10000..3600000.
[[nodiscard]] UrgentTiming urgentTiming(const kjson::Object &urgent);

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
[[nodiscard]] tvb::Style bc(int weight, qreal size, QColor color = QColor(0x0F, 0x17, 0x2A),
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

/// One entry of `groups`.
struct Group {
    QString name;
    QString more;
    QColor color;
    qint64 count = 0;
    bool compact = false;
    QList<kjson::Object> cards;

    /// The cards plus the more tile.
    [[nodiscard]] qsizetype tiles() const { return cards.size() + (more.isEmpty() ? 0 : 1); }
};
[[nodiscard]] QList<Group> groupsOf(const kjson::Object &map);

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
[[nodiscard]] qreal cardH0(const Variant &variant, const kjson::Object &card, qreal width);
/// The widths of a meeting card's meta items, in order.
[[nodiscard]] QList<qreal> meetingMetaWidths(const kjson::Object &card, qreal rem);
/// The layout of the groups in a body of `size`.
[[nodiscard]] Layout compute(const Variant &variant, const QList<Group> &groups, QSizeF size);

} // namespace tvb::groups
