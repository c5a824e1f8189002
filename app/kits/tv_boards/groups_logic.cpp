/*
 * Turns the groups board's data into display texts, text styles, card heights and pages. `compute`
 * is where the layout comes together: it picks the columns of each group, measures the cards with
 * `cardH0`, takes the tallest tile of each row and cuts the rows into pages. `cardH0` rests on
 * `lineCount`, `wrapLines` and `textWidth`, which measure in the same styles the cards are drawn
 * with. The font list is the shared state here: it is built once, and the styles made by `bc`
 * point to it.
 */
#include "kits/tv_boards/groups_logic.h"

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/pieces.h"
#include "ui/theme/font_asset.h"

#include <algorithm>
#include <cmath>

namespace tvb_groups_logic {

using tvb::production::whole;

const QColor kSlateDark{boards_style::kGroupsLogicSlateDark};
const QColor kSlateLight{boards_style::kGroupsLogicSlateLight};
const QColor kGreyText{boards_style::kGroupsLogicGreyText};

} // namespace tvb_groups_logic

namespace tgl = tvb_groups_logic;
namespace tvg = tvb::groups;

// Traced: 45 stays "45 min", 120 has no remainder and gives "2h", 65 gives 1 and 5, so "1h05".
QString tvg::svcMinutes(qint64 minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const qint64 h = minutes / 60;
    const qint64 r = minutes % 60;
    if (r == 0)
        return QString::number(h) + QLatin1Char('h');
    return QString::number(h) + QLatin1Char('h') + tvb::two(r);
}

qint64 tvg::serviceMinutes(qint64 epochSeconds, double startedTs)
{
    // 90 seconds are 1.5 minutes and round to 2. A start in the future gives a negative number,
    // which the next line raises to 0.
    const double minutes = std::round((double(epochSeconds) - startedTs) / 60.0);
    return std::max<qint64>(0, tgl::whole(minutes));
}

QString tvg::hm(qint64 minutes)
{
    // Clamped before the split, because `%` keeps the sign in C++ and a negative remainder would
    // end up in the text.
    minutes = std::max<qint64>(0, minutes);
    return QString::number(minutes / 60) + QLatin1Char('h') + tvb::two(minutes % 60);
}

QString tvg::workedText(qint64 epochSeconds, double openTs, double base)
{
    const double since = double(epochSeconds) - openTs;
    // An order opened 1500 seconds ago with a base of 400 minutes gives 25 + 400 = 425, which `hm`
    // writes as "7h05".
    const qint64 elapsed = since > 0 ? tgl::whole(since / 60.0) : 0;
    return hm(tgl::whole(base) + elapsed);
}

QString tvg::clockTime(const Variant &variant, const QDateTime &jst)
{
    const QTime t = jst.time();
    QString text = tvb::two(t.hour()) + QLatin1Char(':') + tvb::two(t.minute());
    if (variant.name != u"services")
        text += QLatin1Char(':') + tvb::two(t.second());
    return text;
}

QString tvg::clockDate(const Variant &variant, const QDateTime &jst)
{
    const QDate d = jst.date();
    if (variant.name == u"services") {
        static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // Qt counts Monday as 1 and Sunday as 7, the array from 0: Monday is (1 + 6) % 7 = 0,
        // Sunday (7 + 6) % 7 = 6.
        const QString text = QString::fromLatin1(days[(d.dayOfWeek() + 6) % 7]) +
                             QStringLiteral(" · ") + tvb::two(d.day()) + QLatin1Char(' ') +
                             QString::fromLatin1(months[d.month() - 1]) + QLatin1Char(' ') +
                             QString::number(d.year());
        return text.toUpper();
    }
    return QString::number(d.year()) + QLatin1Char('/') + tvb::two(d.month()) + QLatin1Char('/') +
           tvb::two(d.day());
}

QString tvg::updatedLine(const QString &label, const QDateTime &moment)
{
    // Going through the epoch makes the result independent of the moment's own time zone and of
    // the machine's. Japan has no daylight saving, so nine fixed hours are enough. The value is
    // still marked UTC and serves only to be formatted: 20:30 UTC reads 05:30 on the next day.
    const QDateTime jst =
        QDateTime::fromMSecsSinceEpoch(moment.toMSecsSinceEpoch(), Qt::UTC).addSecs(9 * 3600);
    return label + QStringLiteral(": ") + jst.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

std::pair<QColor, QColor> tvg::kpiColors(const QString &text)
{
    // The invalid default colour is the sign that the text was no colour, and selects the slate
    // pair.
    const QColor color = tvb::hexColor(text, QColor());
    if (!color.isValid())
        return {tgl::kSlateLight, tgl::kSlateDark};
    return {color, color};
}

const QStringList &tvg::families()
{
    // Built at the first call and kept for the life of the program, since styles hold a pointer to
    // this list. Every weight is asked for, even once a name is known; the first name that is not
    // empty is the one used.
    static const QStringList list = [] {
        QString barlow;
        for (const char *weight : {"500", "600", "700", "800", "900"}) {
            const QString name = KFontAsset::family(
                QStringLiteral(":/board-fonts/BarlowCondensed-%1.ttf").arg(QLatin1String(weight)));
            if (barlow.isEmpty())
                barlow = name;
        }
        QStringList result;
        // Without a name for the shipped font the Japanese fallbacks move up to first place.
        if (!barlow.isEmpty())
            result.append(barlow);
        result << QStringLiteral("Noto Sans JP") << QStringLiteral("Noto Sans CJK JP")
               << QStringLiteral("sans-serif");
        return result;
    }();
    return list;
}

tvb::Style tvg::bc(int weight, qreal size, QColor color, qreal height, qreal letterSpacing,
                   bool tabular)
{
    return tvb::Style{size, color, weight, letterSpacing, height, &families(), tabular};
}

qreal tvg::textWidth(const QString &text, const tvb::Style &style)
{
    if (text.isEmpty())
        return 0;
    return tvb::textAdvance(tvb::font(style), text, style.tabular);
}

int tvg::lineCount(const QString &text, const tvb::Style &style, qreal width)
{
    // The negated test also catches a width that is not a number. Such a text still counts as one
    // line, so a card keeps the room for it.
    if (text.isEmpty() || !(width > 0))
        return 1;
    const QStringList lines = tvb::wrap(tvb::font(style), text, width, 2, style.tabular);
    return int(std::clamp<qsizetype>(lines.size(), 1, 2));
}

// Fills lines greedily. Widths 40, 40, 40 at width 100 and spacing 6: two take 86, the third would
// need 132, so the result is 2.
int tvg::wrapLines(const QList<qreal> &widths, qreal width, qreal spacing)
{
    if (widths.isEmpty())
        return 0;
    int lines = 1;
    qreal c = 0;
    for (qreal v : widths) {
        // An item wider than the line counts as a full line, and the `c > 0` below keeps the first
        // item from opening an extra one.
        v = std::min(v, width);
        if (c > 0 && c + spacing + v > width) {
            ++lines;
            c = v;
        } else {
            c += (c > 0 ? spacing : 0) + v;
        }
    }
    return lines;
}

// The size and height factors of the title, description and chip styles are written out again in
// `cardH0` and `section`. Change both together, or cards are measured at another height than their
// text takes.
tvb::Style tvg::siteTitle(qreal rem)
{
    return bc(900, 0.82 * rem, tgl::kSlateDark, 1.1);
}

tvb::Style tvg::siteStatus(qreal rem)
{
    return bc(900, 0.5 * rem, tgl::kSlateDark, 1.2);
}

tvb::Style tvg::chipText(qreal rem)
{
    return bc(500, 0.5 * rem, tgl::kGreyText, 1.1);
}

tvb::Style tvg::serviceTitle(qreal rem)
{
    return bc(900, rem, tgl::kSlateDark, 1.1);
}

tvb::Style tvg::meetingTitle(qreal rem)
{
    return bc(900, 0.98 * rem, tgl::kSlateDark, 1.1);
}

tvb::Style tvg::calendarTitle(qreal rem)
{
    return bc(900, 1.02 * rem, tgl::kSlateDark, 1.08);
}

tvb::Style tvg::calendarDesc(qreal rem)
{
    return bc(600, 0.74 * rem, tgl::kGreyText, 1.25);
}

// Does not grow with `rem`, unlike the other styles here.
tvb::Style tvg::pillMeasure()
{
    return bc(900, 8.5, tgl::kSlateDark, 1.0, 0.34);
}

qreal tvg::tileGap(const Variant &variant, bool compact)
{
    if (variant.bare)
        return 7;
    return compact ? 5 : 6;
}

namespace tvb_groups_logic {

/// The height of a site card's section of chips at the content width `w`.
qreal section(const QStringList &items, qreal w, qreal r)
{
    const qreal label = 0.44 * r * 1.2 + 3;
    if (items.isEmpty())
        return label + 0.52 * r * 1.2;
    QList<qreal> widths;
    widths.reserve(items.size());
    const tvb::Style chip = tvg::chipText(r);
    for (const QString &item : items)
        widths.append(tvg::textWidth(item, chip) + 12 + 2 + 3 + 0.5 * r);
    const int b = tvg::wrapLines(widths, w, 3);
    // Each of the `b` lines is one chip high, with 3 between lines. With `r` 10 and two lines:
    // 8.28 + 2 * 13.5 + 3 = 38.28.
    return label + b * (0.5 * r * 1.1 + 8) + (3 * b - 3);
}

} // namespace tvb_groups_logic

// Time, mode and tag are always there and the room only when named, so the list has three or four
// widths. Texts drawn in capitals are upper-cased before measuring, as capitals are usually wider.
QList<qreal> tvg::meetingMetaWidths(const tvb::GroupsCard &card, qreal r)
{
    QList<qreal> widths;
    const QString &time = card.time;
    const QString &duration = card.duration;
    qreal first = 0.7 * r + 4 + textWidth(time, bc(900, 0.76 * r, tgl::kSlateDark, 1.0, 0, true));
    if (!duration.isEmpty())
        first += textWidth(duration.toUpper(), bc(700, 0.54 * r)) + 4;
    widths.append(first);
    const QString &room = card.room;
    if (!room.isEmpty()) {
        qreal w = 0.62 * r + 4 + textWidth(room, bc(800, 0.66 * r));
        const QString &number = card.roomNo;
        if (!number.isEmpty())
            w += textWidth(number, bc(700, 0.66 * r)) + 4;
        widths.append(w);
    }
    widths.append(textWidth(card.mode.toUpper(), pillMeasure()) + 16);
    widths.append(0.5 * r + 16 + 3 + textWidth(card.tagText.toUpper(), pillMeasure()));
    return widths;
}

qreal tvg::cardH0(const Variant &variant, const tvb::GroupsCard &card, qreal x)
{
    const qreal r = variant.rem;
    const QString &title = card.title;
    switch (variant.card) {
    case Card::Calendar: {
        const qreal a = x - 23;
        const int t = lineCount(title, calendarTitle(r), a);
        const int d = lineCount(card.desc, calendarDesc(r), a);
        return t * 1.02 * r * 1.08 + 59 + 5 + d * 0.74 * r * 1.25 + 5 + 20;
    }
    case Card::Meeting: {
        const qreal a = x - 23;
        const int t = lineCount(title, meetingTitle(r), a);
        // At least three widths go in, so `b` is at least 1 and the `b - 1` gaps below cannot turn
        // negative.
        const int b = wrapLines(meetingMetaWidths(card, r), a, 6);
        const qreal people = card.people.isEmpty() ? 0 : 49;
        return t * 0.98 * r * 1.1 + 37 + 5 + 16 * b + 4 * (b - 1) + people;
    }
    case Card::Staff: {
        if (card.off)
            return 0.9 * r * 1.2 + 66;
        qreal h = 0.52 * r + 12 + 3 + 1.06 * r + 52;
        // Each activity and the place take one row of 18, with 3 between rows. Two activities and
        // a place add 54 + 6 + 14 = 74.
        const qsizetype k = card.acts.size() + (card.place.isEmpty() ? 0 : 1);
        if (k > 0)
            h += 18 * qreal(k) + 3 * qreal(k - 1) + 14;
        return h;
    }
    case Card::Services: {
        const qreal a = x - 23;
        const int t = lineCount(title, serviceTitle(r), a);
        return t * r * 1.1 + 37 + 5 + 15 + 5 + 1 + 1 + 5 + 32;
    }
    case Card::Site:
        break;
    }
    // Site cards outside "rudazo" are not measured.
    if (!variant.bare)
        return 120;
    const qreal w = x - 21;
    const qreal status = textWidth(card.statusLabel.toUpper(), siteStatus(r));
    // The title shares its line with the status. If the status leaves no width, `lineCount`
    // answers 1.
    const int t = lineCount(title, siteTitle(r), w - status - 0.9 * r - 2 - 6);
    return 0.56 * r * 1.2 + t * 0.82 * r * 1.1 + 0.56 * r * 1.3 + 16 + 5 +
           (0.42 * r * 1.2 + 12 + 1 + 0.66 * r * 1.15) + 5 + tgl::section(card.steps, w, r) + 5 +
           tgl::section(card.boxes, w, r) + 5 + 0.56 * r * 1.3;
}

tvg::Layout tvg::compute(const Variant &variant, const QList<Group> &groups, QSizeF size)
{
    Layout layout;
    const qreal frameW = variant.bare ? 0 : kFrameWidth;
    const qreal frameH = variant.bare ? 0 : kFrameHeight;
    const qreal usable = size.width() - frameW;
    for (const Group &g : groups) {
        const qreal m = g.compact ? 144 : variant.minCard;
        const qreal gap = tileGap(variant, g.compact);
        // `n` tiles need `n` widths and `n - 1` gaps, hence the gap added on both sides of the
        // division. Usable 977, minimum 144, gap 5: 982 / 149 gives 6 columns of 158.67. A narrow
        // body still gets one column.
        const int cols = std::max(1, int(std::floor((usable + gap) / (m + gap))));
        const qreal tile = (usable - gap * (cols - 1)) / cols;
        QList<qreal> rows;
        const qsizetype tiles = g.tiles();
        for (qsizetype i = 0; i < tiles; ++i) {
            const qsizetype row = i / cols;
            if (row >= rows.size())
                rows.append(0);
            // Indexes past the cards belong to the more tile, so this has to be known before
            // `g.cards[i]` is read.
            const bool more = i >= g.cards.size();
            const qreal h =
                more || g.compact ? kCompactHeight : cardH0(variant, g.cards[i], tile) + 2;
            rows[row] = std::max(rows[row], h);
        }
        // Appended for every group, even one without tiles, so that these lists share the index of
        // `groups`.
        layout.cols.append(cols);
        layout.widths.append(tile);
        layout.heights.append(rows);
    }

    const qreal limit = size.height() + 0.5;
    QList<Slice> page;
    qreal used = 0;
    for (int gi = 0; gi < groups.size(); ++gi) {
        const QList<qreal> &rows = layout.heights[gi];
        if (rows.isEmpty())
            continue;
        const qreal gap = tileGap(variant, groups[gi].compact);
        int from = 0;
        qreal run = 0;
        // Body height 300, frame 40.36, three rows of 100, gap 6: two rows need 246.36, the third
        // 352.36. Slice 0 to 2 closes the page and slice 2 to 3 opens the next.
        for (int r = 0; r < rows.size(); ++r) {
            const qreal add = (r == from ? frameH : gap) + rows[r];
            const qreal need = (page.isEmpty() ? 0 : kSliceGap) + used + run + add;
            // The first row on an empty page is taken even when it is too tall; otherwise an empty
            // page would come out before it.
            if (need <= limit || (page.isEmpty() && r == from)) {
                run += add;
                continue;
            }
            // When the group's first row is the one that does not fit, there is no slice to close
            // on this page.
            if (r > from)
                page.append(Slice{gi, from, r});
            layout.pages.append(page);
            page.clear();
            used = 0;
            from = r;
            // Row `r` is already counted here, because the loop goes on with the row after it.
            run = frameH + rows[r];
        }
        // Must come before the append, which would make the page look occupied and add a gap for
        // its first slice.
        used += (page.isEmpty() ? 0 : kSliceGap) + run;
        page.append(Slice{gi, from, int(rows.size())});
    }
    // Without any rows the layout still has one page, an empty one.
    if (!page.isEmpty() || layout.pages.isEmpty())
        layout.pages.append(page);
    return layout;
}
