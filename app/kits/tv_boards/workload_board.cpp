/*
 * Shows a workload page as a full-screen board and moves from one group of work to the next on a
 * timer. The free functions at the top hold the rules for dates, number text, sorting and how many
 * rows fit, and the board's methods use them to build a tree of graphics items. The timers change
 * only a little state (current group key, step count, order page tick) and then ask the frame to
 * rebuild, so the drawing code reads that state and keeps no progress of its own. One value flows
 * the other way: ordersList() records how many rows fit, and groupDuration() uses it to give a
 * group time for its pages. A production page switches colours, sidebar layout and panel widths,
 * and adds the order list.
 */
#include "kits/tv_boards/workload_board.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/production_logic.h"
#include "kits/tv_frame/tv_frame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace tvp = tvb::production;
namespace twl = tvb::workload;

// ---- rules ----------------------------------------------------------------------------------

QList<QColor> twl::palette(const QStringList &texts)
{
    // Colours keep the order of the given texts, because tab() picks one by the position of the
    // group.
    QList<QColor> colors;
    for (const QString &text : texts)
        colors.append(tvb::hexColor(text));
    // The result has to hold at least one colour, since tab() takes an index modulo its size. The
    // defaults replace a wholly empty list; they do not top up a short one.
    if (colors.isEmpty())
        colors = {QColor(boards_style::kWorkloadBoardPaletteColorsDodgerBlue),
                  QColor(boards_style::kWorkloadBoardPaletteColorsLightSeaGreen),
                  QColor(boards_style::kWorkloadBoardPaletteColorsMediumPurple),
                  QColor(boards_style::kWorkloadBoardPaletteColorsPeru),
                  QColor(boards_style::kWorkloadBoardPaletteColorsPaleVioletRed),
                  QColor(boards_style::kWorkloadBoardPaletteColorsSteelBlue),
                  QColor(boards_style::kWorkloadBoardPaletteColorsOliveDrab)};
    return colors;
}

// Time in milliseconds that one group stays on screen. Outside production this is just the
// rotation period. In production each page of orders adds 5000 ms as a lower bound: 23 orders at
// 10 rows make 3 pages, so the group stays at least 15000 ms, or longer if rotateMs is longer.
qint64 twl::groupDuration(bool production, qint64 rotateMs, qsizetype orders, int ordersRows)
{
    if (!production)
        return rotateMs;
    // Keeps the division below valid when the row count is still zero.
    const qint64 rows = std::max(1, ordersRows);
    // Rounds up, so a partly filled last page counts in full: (23 + 10 - 1) / 10 = 3. No orders
    // give 0 pages, and rotateMs then decides alone.
    const qint64 pages = (qint64(orders) + rows - 1) / rows;
    return std::max(rotateMs, pages * 5000);
}

// NaN and infinity are turned into 0 before formatting, so a bad figure in the data cannot reach
// the screen as text.
QString twl::num(double value, const QString &lang)
{
    return tvp::factoryNum(std::isfinite(value) ? value : 0, lang == u"pt");
}

// Reads the leading yyyy-MM-dd of a text and always returns a valid date, so callers can format
// the result without a check.
QDate twl::date(const QString &text)
{
    // Anchored at the start only: leading spaces and a trailing time are accepted, and whatever
    // follows the day is ignored. The object is static so that the pattern is compiled once.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                         match.captured(3).toInt());
        // The pattern checks digits, not the calendar: 2001-02-30 matches but is no real day and
        // falls through to the default.
        if (date.isValid())
            return date;
    }
    return QDate(2000, 1, 1);
}

// Day and month without the year, day first in Portuguese and month first otherwise: 25 November
// gives 25/11 or 11/25. A text that date() cannot read shows up as the first of January, not as a
// blank.
QString twl::shortDate(const QString &text, const QString &lang)
{
    const QDate d = date(text);
    return lang == u"pt" ? tvb::two(d.day()) + u'/' + tvb::two(d.month())
                         : tvb::two(d.month()) + u'/' + tvb::two(d.day());
}

// Weekday name in the board's language; any language other than "jp" and "pt" gets English. The
// tables start on Monday, as Qt's dayOfWeek() does with 1 for Monday and 7 for Sunday.
QString twl::weekday(const QDate &date, const QString &lang, bool longForm)
{
    // Qt returns 0 for an invalid date. The clamp turns that into Monday, so the tables are not
    // read at index -1.
    const int i = std::clamp(date.dayOfWeek(), 1, 7) - 1;
    if (lang == u"jp") {
        static const char16_t *const jp[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
        // The short form is the single character, and the long form adds the same ending to each
        // day.
        return QString::fromUtf16(jp[i]) + (longForm ? QStringLiteral("曜日") : QString());
    }
    if (lang == u"pt") {
        static const char *const shortPt[] = {"seg.", "ter.", "qua.", "qui.",
                                              "sex.", "sáb.", "dom."};
        static const char *const longPt[] = {"segunda-feira", "terça-feira", "quarta-feira",
                                             "quinta-feira",  "sexta-feira", "sábado",
                                             "domingo"};
        // The Portuguese names contain accented letters, so they must be decoded as UTF-8; the
        // English ones below are plain ASCII.
        return QString::fromUtf8(longForm ? longPt[i] : shortPt[i]);
    }
    static const char *const shortEn[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const longEn[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                         "Friday", "Saturday", "Sunday"};
    return QString::fromLatin1(longForm ? longEn[i] : shortEn[i]);
}

// Long date line under the clock. The time passed in must already be in JST, because the suffix is
// fixed text and nothing is converted here. 1 January 2000 gives "Saturday, Jan 1 · JST" in
// English and "sábado, 1 de jan. · JST" in Portuguese.
QString twl::clockDate(const QDateTime &jst, const QString &lang)
{
    const QDate d = jst.date();
    const QString day = weekday(d, lang, true);
    if (lang == u"jp")
        return QStringLiteral("%1月%2日%3 · JST").arg(d.month()).arg(d.day()).arg(day);
    // An invalid date has month 0, which would index before the start of the month tables.
    const int m = std::clamp(d.month(), 1, 12) - 1;
    if (lang == u"pt") {
        static const char *const months[] = {"jan.", "fev.", "mar.", "abr.", "mai.", "jun.",
                                             "jul.", "ago.", "set.", "out.", "nov.", "dez."};
        return QStringLiteral("%1, %2 de %3 · JST").arg(day).arg(d.day()).arg(months[m]);
    }
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1, %2 %3 · JST").arg(day, QLatin1String(months[m])).arg(d.day());
}

// Uses the first two entries as the first and last day of a period and ignores later ones. With
// fewer than two the text is empty, so the line on the period card stays blank.
QString twl::range(const QStringList &days, const QString &lang)
{
    if (days.size() < 2)
        return {};
    const QString &first = days.at(0);
    const QString &second = days.at(1);
    // Compares the raw texts, so a period of a single day is written once and not as a range from
    // a day to itself.
    if (first == second)
        return shortDate(first, lang);
    return shortDate(first, lang) + QStringLiteral(" – ") + shortDate(second, lang);
}

// Tells an unknown time from a true zero. Zero minutes with some items missing their data is shown
// as a dash; zero minutes with nothing missing is a real "0 h". `total` chooses which of the two
// minute figures is tested.
bool twl::dashed(const tvb::WorkloadBlock &block, bool total)
{
    return (total ? block.totalMinutes : block.minutes) == 0 && block.missing > 0;
}

// Share of the items that are not missing data, in percent, with its text. 40 items with 6 missing
// give (40 - 6) / 40 * 100 = 85.
std::pair<double, QString> twl::coverage(const tvb::WorkloadBlock &backlog, const QString &lang)
{
    const double count = backlog.count;
    const double missing = backlog.missing;
    // With no items there is nothing to divide by. The share of 100 makes the bar in quality()
    // full, while the text is a dash so that no percentage is claimed.
    if (!(count > 0))
        return {100, QStringLiteral("—")};
    const double share = (count - missing) / count * 100;
    return {share, num(share, lang) + u'%'};
}

// Fourteen days in a row from the first day of the week, written as yyyy-MM-dd. chart() uses the
// same texts as lookup keys for the minutes per day, so the format has to match the keys in the
// data.
QStringList twl::chartDates(const QStringList &weekDays)
{
    // Used when the page has no week. The list is then still fourteen long, which lets panels()
    // call first() and last() without a check.
    QDate start(2000, 1, 1);
    if (!weekDays.isEmpty())
        start = date(weekDays.first());
    QStringList dates;
    for (int i = 0; i < 14; ++i)
        dates.append(start.addDays(i).toString(QStringLiteral("yyyy-MM-dd")));
    return dates;
}

// Groups for the comparison panel, largest week first. The result holds pointers into `groups`, so
// it may be used only while that list exists unchanged; comparison() builds it anew for each
// drawing.
QList<const tvb::WorkloadGroup *> twl::compared(const QList<tvb::WorkloadGroup> &groups)
{
    QList<const tvb::WorkloadGroup *> list;
    for (const tvb::WorkloadGroup &group : groups) {
        // The "all" group has a tab in the sidebar but is not ranked against the single groups.
        if (group.key != u"all")
            list.append(&group);
    }
    const QString week = QStringLiteral("week");
    // Groups equal in both minutes and count keep their order from the page, so rows do not swap
    // places between rebuilds.
    std::stable_sort(list.begin(), list.end(),
                     [&](const tvb::WorkloadGroup *a, const tvb::WorkloadGroup *b) {
                         const tvb::WorkloadBlock wa = a->metric(week);
                         const tvb::WorkloadBlock wb = b->metric(week);
                         // Minutes decide first and the item count only breaks ties. Groups with
                         // 300 min and 4 items, 300 min and 7 items, and 500 min and 1 item come
                         // out as the third, the second, the first.
                         if (wa.totalMinutes != wb.totalMinutes)
                             return wa.totalMinutes > wb.totalMinutes;
                         return wa.count > wb.count;
                     });
    return list;
}

// Rows of at least 62 px that fit once 22 px are kept for the pager: a height of 400 gives 378 /
// 62 = 6.09, so 6. The lower limit of 1 matters because the caller divides by the result.
int twl::compareRows(qreal height)
{
    return int(std::clamp<qreal>(std::floor((height - 22) / 62), 1, 7));
}

// Leaves out 22 px for the pager and 19 px for the header, then counts rows of 26 px: a height of
// 300 gives 259 / 26 = 9.96, so 9. The 19 and 26 must stay equal to the offsets used in
// ordersList(), or rows would run into the pager.
int twl::orderRows(qreal height)
{
    return int(std::clamp<qreal>(std::floor((height - 22 - 19) / 26), 1, 30));
}

// After the 14 px gap the comparison takes 1 part of 2.45 and the chart the rest. A row of 994 px
// gives 980 / 2.45 = 400 for the comparison and 580 for the chart. On a narrow row the comparison
// keeps 300 and the chart shrinks.
qreal twl::comparisonWidth(qreal rowWidth)
{
    return std::max<qreal>(300, (rowWidth - 14) / 2.45);
}

// Takes a page counted from zero and writes it counted from one, so page 0 of 3 reads "1 / 3". A
// single page needs no pager and gives an empty text.
QString twl::pager(int page, int pages)
{
    return pages >= 2 ? QStringLiteral("%1 / %2").arg(page + 1).arg(pages) : QString();
}

// ---- look -----------------------------------------------------------------------------------

namespace tvb_workload_board {

/// The current group tab's shadow: how far it drops below the tab, and its blur.
constexpr qreal kTabShadowDrop = 4;
constexpr qreal kTabShadowBlur = 14;

// Colour roles in two sets, chosen by one flag. It holds nothing else, so drawing lambdas can
// capture it by value and use it long after the method that made it has returned.
struct Theme {
    bool production = false;
    [[nodiscard]] QColor ground() const
    {
        return production ? QColor(boards_style::kGroundWhiteSmoke)
                          : QColor(boards_style::kGroundAliceBlue);
    }
    [[nodiscard]] QColor ink() const
    {
        return production ? QColor(boards_style::kInkDarkSlateGray)
                          : QColor(boards_style::kInkDarkSlateGray2);
    }
    // Worked, remaining and total keep the same colour on the period cards, in the chart and its
    // legend, in the comparison and in the order list. The viewer reads the figures by colour, so
    // change a role here and not in one panel.
    [[nodiscard]] QColor worked() const
    {
        return production ? QColor(boards_style::kWorkedSeaGreen)
                          : QColor(boards_style::kWorkedTeal);
    }
    [[nodiscard]] QColor remaining() const
    {
        return production ? QColor(boards_style::kRemainingDarkGoldenrod)
                          : QColor(boards_style::kRemainingPeru);
    }
    [[nodiscard]] QColor total() const
    {
        return production ? QColor(boards_style::kTotalDarkSlateBlue)
                          : QColor(boards_style::kTotalDodgerBlue);
    }
    // Accent for whatever belongs to the current state: the rotation progress, the current group's
    // name in the comparison, the week badge and the coverage bar.
    [[nodiscard]] QColor highlight() const
    {
        return production ? QColor(boards_style::kHighlightTeal)
                          : QColor(boards_style::kHighlightRoyalBlue);
    }
    [[nodiscard]] QColor muted() const
    {
        return production ? QColor(boards_style::kMutedDimGray)
                          : QColor(boards_style::kMutedSlateGray);
    }
    [[nodiscard]] QColor line() const
    {
        return production ? QColor(boards_style::kLineGainsboro)
                          : QColor(boards_style::kLineLavender);
    }
};

/// An element drawn by a function in its own box.
class Painted final : public V2Item {
public:
    using Draw = std::function<void(QPainter &, const QSizeF &)>;
    /// `overflow`: how far the drawing may reach outside the size (a shadow).
    Painted(QSizeF size, Draw draw, QMarginsF overflow = {})
        : m_draw(std::move(draw)), m_overflow(overflow)
    {
        setSize(size);
    }
    void resize(QSizeF size) override { setSize(size); }
    [[nodiscard]] QRectF boundingRect() const override
    {
        // Qt repaints only what this rectangle covers. A drawing that reaches outside it, such as
        // a tab's shadow, would be cut off or leave traces behind, so the overflow has to be added
        // here.
        return QRectF(QPointF(), m_size).marginsAdded(m_overflow);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        // Draw functions can rely on starting without an outline; one that needs a border sets its
        // own pen.
        painter->setPen(Qt::NoPen);
        m_draw(*painter, m_size);
    }

private:
    // Called at each repaint, long after the method that created the item has ended. Captures must
    // therefore be values, or objects that live at least as long as the item.
    Draw m_draw;
    // Widens the bounding rectangle only. The draw function still receives the plain size and lays
    // itself out by that.
    QMarginsF m_overflow;
};

/// A bar `height` high with rounded ends: the segments (share of the width, colour) from the left
/// on a track.
V2Item *bar(qreal width, qreal height, QColor track, QList<std::pair<qreal, QColor>> segments)
{
    // Everything is captured by value because the painting happens later. Segments follow one
    // another: shares of 0.5 and 0.25 on 200 px cover 0 to 100 and 100 to 150, and the track shows
    // through from there on.
    return new Painted({width, height}, [=](QPainter &p, const QSizeF &size) {
        const qreal r = size.height() / 2;
        p.setBrush(track);
        p.drawRoundedRect(QRectF(QPointF(), size), r, r);
        qreal x = 0;
        for (const auto &[share, color] : segments) {
            // The clamp works on each segment alone. Shares that together exceed 1 would run past
            // the track, so the caller has to choose a scale that covers their sum.
            const qreal w = size.width() * std::clamp<qreal>(share, 0, 1);
            if (w <= 0)
                continue;
            p.setBrush(color);
            p.drawRoundedRect(QRectF(x, 0, w, size.height()), r, r);
            x += w;
        }
    });
}

/// A centred line in a smaller size when it would not fit `width` (never below 6).
tvb::Line *fitted(const QString &text, tvb::Style style, qreal width)
{
    // The text is measured at its full size first, and the line is made a second time only when it
    // turns out too wide.
    auto *line = new tvb::Line(text, style, Qt::AlignHCenter);
    const qreal natural = line->naturalWidth();
    // One pixel of slack is counted in. The tests for zero protect the division below, for an
    // empty text, and skip columns that have no width at all.
    if (natural + 1 > width && natural > 0 && width > 0) {
        // Scales the size to the width, takes 90 % of that and rounds down to a tenth. Size 12
        // with a natural width of 60 in 41 px: 12 * 40 / 60 = 8, times 9 is 72, over 10 gives 7.2.
        style.size = std::max<qreal>(6, std::floor(style.size * (width - 1) / natural * 9) / 10);
        // The first line has no parent yet, so nothing else would free it.
        delete line;
        line = new tvb::Line(text, style, Qt::AlignHCenter);
    }
    return line;
}

/// Places `item` with its right edge at `right`, its natural width (at most `max`).
V2Item *atRight(V2Item *item, QGraphicsItem *parent, qreal right, qreal y, qreal max = 1e9)
{
    // The width comes from the content and the left edge follows from it: a natural width of 79 at
    // right edge 300 gives w = 80 and x = 220. When `max` is smaller the item is narrowed but
    // still ends at `right`.
    const qreal w = std::min(item->naturalWidth() + 1, max);
    return tvp::place(item, parent, right - w, y, w);
}

} // namespace tvb_workload_board

namespace twb = tvb_workload_board;

// ---- board ----------------------------------------------------------------------------------

WorkloadBoard::WorkloadBoard(const TvBoardContext &context, QWidget *parent)
    : WorkloadBoard(context, tvb::WorkloadPage::fromJson(*context.data), parent)
{
}

// The base class is initialised before the members, so page.production is read for the ground
// colour before the page is moved into m_data. The constructor above ends up here after parsing
// the JSON, for which context.data must not be null.
WorkloadBoard::WorkloadBoard(const TvBoardContext &context, tvb::WorkloadPage page, QWidget *parent)
    : BoardBase(context, twb::Theme{page.production}.ground(), parent), m_data(std::move(page)),
      m_groupTimer(KTimers::make(this)), m_groupStart(tvb::nowMs())
{
    setObjectName(QStringLiteral("tv-board-workload"));
    // Each group may need a different time on screen, so the timer does not repeat by itself;
    // step() arms it again through schedule().
    m_groupTimer->setSingleShot(true);
    connect(m_groupTimer, &KTimer::timeout, this, [this] { step(); });
    // Comes last, when the data is in place and the group timer is connected.
    begin();
}

QWidget *WorkloadBoard::make(const TvBoardContext &context, QWidget *parent)
{
    return new WorkloadBoard(context, parent);
}

WorkloadBoard::~WorkloadBoard()
{
    // The page timer is null unless a production page has started running, hence the check.
    m_groupTimer->stop();
    if (m_pageTimer)
        m_pageTimer->stop();
}

bool WorkloadBoard::production() const
{
    return m_data.production;
}

// Parses the page again only when there is new data. The current key and both counters stay, so
// the board remains on the same group over a data update.
void WorkloadBoard::contextChanged(bool newMap)
{
    if (newMap)
        m_data = tvb::WorkloadPage::fromJson(data());
}

// The group whose key is m_currentKey, else the first group, else null when the page has none. The
// fallback covers the start, before step() has set a key, and a group that has vanished from new
// data. The pointer leads into the page's list, so do not keep it across contextChanged().
const tvb::WorkloadGroup *WorkloadBoard::current() const
{
    const QList<tvb::WorkloadGroup> &all = groups();
    for (const tvb::WorkloadGroup &group : all) {
        if (group.key == m_currentKey)
            return &group;
    }
    return all.isEmpty() ? nullptr : &all.first();
}

// Key of the group that is really on screen. It differs from m_currentKey while current() falls
// back to the first group, so highlighting has to compare with this one.
QString WorkloadBoard::shownKey() const
{
    const tvb::WorkloadGroup *group = current();
    return group ? group->key : QString();
}

// The two reserved keys take their name from the page's texts; the other groups bring their own
// label.
QString WorkloadBoard::name(const tvb::WorkloadGroup &group) const
{
    if (group.key == u"all")
        return copy("all");
    if (group.key == u"none")
        return copy("none");
    return group.label;
}

// Applies the rule to the shown group, with the row count measured when the order list was last
// drawn. Without a group it counts zero orders, which leaves the plain rotation period.
qint64 WorkloadBoard::groupDuration() const
{
    const tvb::WorkloadGroup *group = current();
    const qsizetype orders = group ? group->orders.size() : 0;
    return twl::groupDuration(production(), m_data.rotateMs, orders, m_ordersRows);
}

// Common text style of the board. An invalid colour stands for "not given" and is replaced by the
// theme's ink, so callers can leave the colour out.
tvb::Style WorkloadBoard::st(qreal size, int weight, QColor color, qreal height) const
{
    const QColor ink = color.isValid() ? color : twb::Theme{production()}.ink();
    return tvb::Style{size, ink, weight, 0, height, tvb::appFamilies(), true};
}

// Turns minutes into an hour figure followed by a smaller " h": 90 minutes is shown as 1.5 hours,
// subject to the rounding of the number format.
V2Item *WorkloadBoard::hours(double minutes, const tvb::Style &style, qreal small) const
{
    auto *strip = new V2Strip;
    strip->add(new tvb::Line(twl::num(minutes / 60, lang()), style));
    tvb::Style unit = style;
    unit.size = small;
    unit.weight = 500;
    // The line height is a factor of the font size, so the smaller unit needs a larger factor to
    // get a line as tall as the figure. At size 26, factor 1.0 and a unit of 14 it is 26 / 14 =
    // 1.857, and 14 * 1.857 is 26 again. Without it the two texts would not share a line box.
    unit.lineHeight = style.lineHeight * style.size / small;
    strip->add(new tvb::Line(QStringLiteral(" h"), unit));
    // Callers read size() to work out positions before they place the strip, so it is given its
    // own natural size here.
    strip->resize(strip->size());
    return strip;
}

V2Item *WorkloadBoard::metricHours(const tvb::WorkloadBlock &block, const tvb::Style &style,
                                   qreal small) const
{
    // Remaining time can be unknown, and then a dash replaces the figure. Worked time is passed
    // straight to hours() elsewhere, so it shows zero as zero.
    if (twl::dashed(block))
        return new tvb::Line(QStringLiteral("—"), style);
    return hours(block.minutes, style, small);
}

V2Item *WorkloadBoard::totalHours(const tvb::WorkloadBlock &block, const tvb::Style &style) const
{
    // Tests the total minutes, not the remaining ones: a block can have an unknown rest and still
    // have a total to show.
    if (twl::dashed(block, true))
        return new tvb::Line(QStringLiteral("—"), style);
    return hours(block.totalMinutes, style, 11);
}

// ---- rotation -------------------------------------------------------------------------------

void WorkloadBoard::runningChanged(bool running)
{
    // Pausing stops both timers but keeps the current group, so a later start goes on with the
    // same one.
    if (!running) {
        m_groupTimer->stop();
        if (m_pageTimer)
            m_pageTimer->stop();
        return;
    }
    // The first start only sets things up. Each later start goes back to the first page of orders
    // and rebuilds, since the items date from before the pause.
    if (!m_shown) {
        m_shown = true;
        if (production()) {
            // Made at the first start and only for a production page, which is the one with an
            // order list to turn. Other code therefore checks the pointer before using it.
            m_pageTimer = KTimers::make(this);
            m_pageTimer->setInterval(kPagePeriod);
            connect(m_pageTimer, &KTimer::timeout, this, [this] {
                // A tick that is delivered after the board has been paused must not turn the page
                // or rebuild.
                if (!this->running())
                    return;
                // Only counts up; ordersList() reduces it to a page number, because the number of
                // pages is known only once the height is.
                ++m_pageTick;
                frame()->rebuild();
            });
        }
    } else {
        m_pageTick = 0;
        frame()->rebuild();
    }
    schedule();
    if (m_pageTimer)
        m_pageTimer->start();
}

void WorkloadBoard::schedule()
{
    // Starts a full period for the group now shown and notes its start for the progress bar. The
    // length depends on the group, so this has to run after m_currentKey has changed.
    m_groupTimer->stop();
    m_groupStart = tvb::nowMs();
    // Kept so that step() can wait for the same time again when there are no groups.
    m_armedMs = groupDuration();
    m_groupTimer->start(std::chrono::milliseconds(m_armedMs));
}

void WorkloadBoard::step()
{
    // Guards against a timeout that arrives after the board was paused; going on would start the
    // rotation again through schedule().
    if (!running())
        return;
    const QList<tvb::WorkloadGroup> &all = groups();
    if (all.isEmpty()) {
        // Nothing to rotate through now; look again after the same period, so the rotation
        // resumes once groups come back.
        m_groupTimer->start(std::chrono::milliseconds(m_armedMs));
        return;
    }
    qsizetype index = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).key == m_currentKey) {
            index = i;
            break;
        }
    }
    // An unknown key counts as index 0, because current() was showing the first group, so the
    // rotation goes on with the second. With 3 groups: not found gives 1, index 2 wraps to 0. A
    // single group leads back to itself, and the step still redraws the board.
    const qsizetype next = (std::max<qsizetype>(index, 0) + 1) % all.size();
    m_currentKey = all.at(next).key;
    // Never reset here: comparison() takes its page from this counter, so its list turns by one
    // page per group change. The page of orders, in contrast, starts from the top for each group.
    ++m_steps;
    m_pageTick = 0;
    // Each group's first page stays a whole tick.
    if (m_pageTimer)
        m_pageTimer->start();
    frame()->rebuild();
    schedule();
}

// ---- layout ---------------------------------------------------------------------------------

void WorkloadBoard::build(QGraphicsWidget *root, const VaduMetrics &metrics)
{
    const qreal width = metrics.w;
    const qreal height = metrics.h;
    // Without a real area there is nothing to lay out. Written as a negation so that NaN is caught
    // too.
    if (!(width > 0) || !(height > 0))
        return;
    ++m_builds;
    const qreal inner = width - 30;
    V2Item *top = tvp::place(hero(inner), root, 15, 12, inner);
    // The middle part starts below the hero: 12 px margin, the hero of 56 px and a gap of 10 px
    // put it at 78.
    const qreal mainTop = 12 + top->size().height() + 10;
    const qreal footerTop = height - 8 - 25;
    // Space between hero and footer with 10 px gaps. At a height of 1080 the footer starts at 1080
    // - 8 - 25 = 1047 and the middle is 1047 - 10 - 78 = 959 high. A very low board gives 0 and
    // not a negative height.
    const qreal mainHeight = std::max<qreal>(0, footerTop - 10 - mainTop);
    const qreal side = production() ? 230 : 180;
    tvp::place(sidebar({side, mainHeight}), root, 15, mainTop, side, mainHeight);
    const tvb::WorkloadGroup *shown = current();
    // With no groups, or with a group marked blank, the right side stays empty while sidebar and
    // footer are still drawn.
    if (shown && !shown->blank) {
        const tvb::WorkloadGroup &group = *shown;
        const qreal contentWidth = std::max<qreal>(0, inner - side - 12);
        tvp::place(content(group, {contentWidth, mainHeight}), root, 15 + side + 12, mainTop,
                   contentWidth, mainHeight);
    }
    tvp::place(footer(inner), root, 15, footerTop, inner, 25);
}

V2Item *WorkloadBoard::hero(qreal width)
{
    const bool prod = production();
    const qreal height = 56;
    const QColor ink = prod ? QColor(boards_style::kHeroInkDarkSlateGray) : Qt::white;
    // The production hero is a white card with a border, the other one a gradient. The border is
    // inset by half a pixel so that its 1 px line stays inside the item.
    V2Item *bar = new twb::Painted({width, height}, [prod](QPainter &p, const QSizeF &size) {
        const QRectF box(QPointF(), size);
        if (prod) {
            p.setBrush(Qt::white);
            p.setPen(QPen(QColor(boards_style::kHeroGainsboro), 1));
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
            p.setPen(Qt::NoPen);
            // Clips to the left 6 px and fills the whole card shape again, so the coloured edge
            // follows the rounded corners.
            p.setClipRect(QRectF(0, 0, 6, size.height()));
            p.setBrush(QColor(boards_style::kHeroBurlyWood));
            p.drawRoundedRect(box, 14, 14);
        } else {
            QLinearGradient fill(box.topLeft(), box.topRight());
            fill.setColorAt(0, QColor(boards_style::kHeroDarkSlateBlue));
            fill.setColorAt(1, QColor(boards_style::kHeroDarkSlateBlue2));
            p.setBrush(fill);
            p.drawRoundedRect(box, 14, 14);
        }
    });
    bar->setObjectName(QStringLiteral("hero"));
    // Gives the position where the title may start, which depends on the logo.
    const qreal x = tvp::heroLogo(m_data.logo, host(), bar, 20, height);
    const tvb::Style timeStyle = st(24, 800, ink, 1.0);
    const tvb::Style dateStyle = st(11, 600,
                                    prod ? QColor(boards_style::kHeroDateStyleDimGray)
                                         : QColor(boards_style::kHeroDateStyleLavender));
    const QFont timeFont = tvb::font(timeStyle);
    const QFont dateFont = tvb::font(dateStyle);
    // Measured with a fixed sample time and at least 200 px, so the title's room does not change
    // as the clock runs.
    const qreal clockWidth = std::max<qreal>(tvb::tabularWidth(timeFont, u"00:00:00") + 4, 200);
    auto *title = new tvb::Line(copy("title"), st(24, 800, ink, 1.1));
    title->setObjectName(QStringLiteral("title"));
    // The title gets what is left between logo and clock: 36 px cover the 18 px right margin and
    // an equal gap before the clock.
    tvp::place(title, bar, x, (height - title->size().height()) / 2,
               std::max<qreal>(0, width - x - clockWidth - 36));
    const qreal timeLine = tvb::lineHeight(timeStyle);
    const qreal dateLine = tvb::lineHeight(dateStyle);
    const QString language = lang();
    // The fonts, styles and language are copied into the lambda, since it paints long after this
    // method has returned. It shares m_seconds with the rotation bar in the sidebar.
    auto *clock = new tvb::Ticker1s(
        {clockWidth, timeLine + dateLine},
        [=](QPainter &painter, const QRectF &box, const QDateTime &jst) {
            tvb::drawClockTime(painter, timeFont, timeStyle.color, jst, box.right(), 0, timeLine);
            const QString date = tvb::elided(dateFont, twl::clockDate(jst, language), box.width());
            const QFontMetricsF dm(dateFont);
            painter.setPen(dateStyle.color);
            // Text is drawn from its left end, so the right alignment is worked out from the
            // measured width. The y is a baseline: height of the time line plus the ascent of the
            // date font.
            tvb::drawTabular(
                painter, dateFont,
                QPointF(box.right() - tvb::tabularWidth(dateFont, date), timeLine + dm.ascent()),
                date);
        },
        m_seconds);
    clock->setObjectName(QStringLiteral("clock"));
    tvp::place(clock, bar, width - 18 - clockWidth, (height - timeLine - dateLine) / 2, clockWidth);
    return bar;
}

V2Item *WorkloadBoard::sidebar(QSizeF size)
{
    const twb::Theme th{production()};
    V2Item *area = tvp::holder(size);
    area->setObjectName(QStringLiteral("sidebar"));
    // The lambda is called on the spot; it exists only to set the letter spacing, which st() has
    // no argument for.
    auto *scope = new tvb::Line(copy("scope").toUpper(), [&] {
        tvb::Style style = st(11, 800, th.muted());
        style.letterSpacing = 1.2;
        return style;
    }());
    tvp::place(scope, area, 2, 0, size.width());
    const qreal tabsTop = scope->size().height() + 8;
    auto *autoLine = new tvb::Line(copy("auto"), st(10, 600, th.muted()));
    // Height kept at the bottom for the caption, a 6 px gap and the 3 px progress bar. It is taken
    // off before the tabs share out the rest.
    const qreal bottom = autoLine->size().height() + 6 + 3;
    const qreal free = std::max<qreal>(0, size.height() - tabsTop - bottom - 10);
    V2Box *tabs = tvp::plate(Qt::transparent, 0);
    // Tabs that are taller than the free space are cut off here and do not cover the rotation line
    // below.
    tabs->setClip(true);
    tvp::place(tabs, area, 0, tabsTop, size.width(), free);
    const QList<tvb::WorkloadGroup> &all = groups();
    const int n = int(all.size());
    if (n > 0) {
        if (production()) {
            // The first tab has a row to itself and the others go in pairs: 1 tab makes 1 row, 2
            // or 3 make 2, 4 or 5 make 3.
            const int rows = (n + 2) / 2;
            // The rows share the free height but stop at 58 px. With 400 px and 3 rows, (400 - 12)
            // / 3 = 129 is cut to 58.
            const qreal rowHeight = std::min<qreal>(58, (free - (rows - 1) * 6) / rows);
            const qreal half = (size.width() - 6) / 2;
            for (int i = 0; i < n; ++i) {
                // Tabs 1 and 2 fall in row 1, tabs 3 and 4 in row 2. Odd positions go to the left
                // half, even ones to the right.
                const int row = i == 0 ? 0 : (i + 1) / 2;
                const bool wide = i == 0;
                const qreal x = wide || i % 2 == 1 ? 0 : half + 6;
                tvp::place(tab(all.at(i), i, {wide ? size.width() : half, rowHeight}), tabs, x,
                           row * (rowHeight + 6), wide ? size.width() : half, rowHeight);
            }
        } else {
            // Outside production the tabs stand in one column and fill it completely: 4 tabs in
            // 400 px get (400 - 21) / 4 = 94.75 each.
            const qreal each = (free - (n - 1) * 7) / n;
            for (int i = 0; i < n; ++i)
                tvp::place(tab(all.at(i), i, {size.width(), each}), tabs, 0, i * (each + 7),
                           size.width(), each);
        }
    }
    const qreal autoTop = size.height() - bottom;
    tvp::place(autoLine, area, 2, autoTop, size.width());
    const QColor highlight = th.highlight();
    auto *progress = new tvb::Ticker1s(
        {size.width(), 3},
        [this, highlight](QPainter &p, const QRectF &box, const QDateTime &) {
            // Asked for at each painting, because the duration changes with the group and the rows
            // that fit. The lower limit of 1 keeps the division valid.
            const qreal duration = qreal(std::max<qint64>(1, groupDuration()));
            // Share of the time still left, so the bar shrinks from full to empty: 5000 ms into a
            // period of 20000 gives 1 - 0.25 = 0.75. The clamp covers the moment after the period
            // has run out.
            const qreal share =
                std::clamp<qreal>(1 - qreal(tvb::nowMs() - m_groupStart) / duration, 0, 1);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(boards_style::kSidebarGainsboro));
            p.drawRoundedRect(box, 1.5, 1.5);
            if (share > 0) {
                p.setBrush(highlight);
                p.drawRoundedRect(QRectF(box.topLeft(), QSizeF(box.width() * share, 3)), 1.5, 1.5);
            }
        },
        m_seconds);
    progress->setObjectName(QStringLiteral("rotation"));
    tvp::place(progress, area, 0, autoTop + autoLine->size().height() + 6, size.width(), 3);
    return area;
}

V2Item *WorkloadBoard::tab(const tvb::WorkloadGroup &group, int index, QSizeF size)
{
    const bool prod = production();
    // The current group is the first one while the current key is missing from the data.
    const bool on = group.key == shownKey();
    const QList<QColor> colors = twl::palette(m_data.colors);
    // Group colours repeat when there are more groups than colours: with 7 colours, index 9 takes
    // colour 2. The current tab has a fixed strip colour instead.
    const QColor strip = on ? (prod ? QColor(boards_style::kTabStripBurlyWood)
                                    : QColor(boards_style::kTabStripLightSkyBlue))
                            : colors.at(index % colors.size());
    // The current tab lifts off the sidebar with a soft shadow in its own tone.
    const V2Box::Shadow lift{prod ? QColor::fromRgba(boards_style::kTabLiftTealAlpha33)
                                  : QColor::fromRgba(boards_style::kTabLiftDarkSlateBlueAlpha33),
                             QPointF(0, twb::kTabShadowDrop), twb::kTabShadowBlur};
    const qreal reach = lift.blur / 2;
    // Room for the shadow on each side. With blur 14 the reach is 7; the shadow is moved down by
    // 4, so the margins are 7 left and right, 3 above and 11 below. Change these together with the
    // shadow constants.
    const QMarginsF overflow = on ? QMarginsF(reach, std::max<qreal>(0, reach - lift.offset.y()),
                                              reach, reach + lift.offset.y())
                                  : QMarginsF();
    V2Item *card = new twb::Painted(
        size,
        [=](QPainter &p, const QSizeF &s) {
            const QRectF box(QPointF(), s);
            if (on)
                vaduPaintShadow(p, box, 10, lift, true);
            // The order of the cases matters: being current wins over being first. The first tab
            // has its own tint in production only when it is not the current one.
            if (on && !prod) {
                QLinearGradient fill(box.topLeft(), box.topRight());
                fill.setColorAt(0, QColor(boards_style::kTabDarkSlateBlue));
                fill.setColorAt(1, QColor(boards_style::kTabDodgerBlue));
                p.setBrush(fill);
            } else if (on) {
                p.setBrush(QColor(boards_style::kTabTeal));
            } else if (prod && index == 0) {
                p.setBrush(QColor(boards_style::kTabMintCream));
            } else {
                p.setBrush(prod ? QColor::fromRgba(boards_style::kTabWhiteAlpha72)
                                : QColor(Qt::white));
            }
            p.drawRoundedRect(box, 10, 10);
            // The strip is clipped to the rounded card so that it does not stick out at the
            // corners. save() and restore() keep that clip from affecting later painting.
            p.save();
            QPainterPath clip;
            clip.addRoundedRect(box, 10, 10);
            p.setClipPath(clip);
            p.setBrush(strip);
            p.drawRect(QRectF(0, 0, 3, s.height()));
            p.restore();
        },
        overflow);
    card->setObjectName(on ? QStringLiteral("tab-current") : QStringLiteral("tab"));
    const QColor ink = on ? QColor(Qt::white) : twb::Theme{prod}.ink();
    const QColor light = on ? QColor(boards_style::kTabLightLavender) : twb::Theme{prod}.muted();
    const tvb::WorkloadBlock backlog = group.metric(QStringLiteral("backlog"));
    auto *title = new tvb::Line(name(group), st(13, 700, ink));
    const qreal blockHeight = title->size().height() + 20;
    const qreal y = std::max<qreal>(4, (size.height() - blockHeight) / 2);
    tvp::place(title, card, 12, y, size.width() - 20);
    auto *count = new tvb::Line(twl::num(backlog.count, lang()) + u' ' + copy("items"),
                                st(10, on ? 400 : 600, light), Qt::AlignRight);
    // Placed before the hour figure, because the figure may only use the width that the count
    // leaves free.
    V2Item *countItem = twb::atRight(count, card, size.width() - 8, y + title->size().height() + 4,
                                     (size.width() - 20) / 2);
    V2Item *figure = metricHours(backlog, st(16, 800, ink, 1.1));
    // The figure starts at 12 and may be countItem x - 16 wide, so it ends at least 4 px before
    // the count.
    tvp::place(figure, card, 12, y + title->size().height() + 1,
               std::max<qreal>(0, std::min(figure->size().width(), countItem->pos().x() - 16)));
    return card;
}

V2Item *WorkloadBoard::content(const tvb::WorkloadGroup &group, QSizeF size)
{
    const bool prod = production();
    const twb::Theme th{prod};
    V2Item *area = tvp::holder(size);
    area->setObjectName(QStringLiteral("content"));
    const tvb::WorkloadBlock backlog = group.metric(QStringLiteral("backlog"));
    const qreal headline = 48;
    auto *count =
        new tvb::Line(twl::num(backlog.count, lang()), st(24, 800, th.ink(), 1.0), Qt::AlignRight);
    auto *countCaption = new tvb::Line(copy("items"), st(11, 600, th.muted()), Qt::AlignRight);
    // The wider of number and caption sets the column, so both end at the same right edge and the
    // parts to the left can be measured from it.
    const qreal countWidth = std::max(count->naturalWidth(), countCaption->naturalWidth()) + 2;
    tvp::place(countCaption, area, size.width() - countWidth, 0, countWidth);
    tvp::place(count, area, size.width() - countWidth, 16, countWidth);
    tvp::place(tvp::plate(th.line(), 0), area, size.width() - countWidth - 14, 4, 1, 40);
    const QColor amber = prod ? QColor(boards_style::kWorkloadBoardContentAmberPeru)
                              : QColor(boards_style::kWorkloadBoardContentAmberDarkSlateBlue);
    V2Item *figure = metricHours(backlog, st(26, 800, amber, 1.0), 14);
    figure->setObjectName(QStringLiteral("backlog"));
    // The right-hand column, then 14 px to the divider and another 14 px to the backlog figure.
    const qreal figureRight = size.width() - countWidth - 28;
    twb::atRight(figure, area, figureRight, 16);
    auto *backlogCaption = new tvb::Line(copy("backlog"), st(11, 600, th.muted()), Qt::AlignRight);
    twb::atRight(backlogCaption, area, figureRight, 0);
    // The headline is laid out from right to left, and the group name takes what remains. A long
    // name therefore gives way to the figures.
    const qreal nameWidth = std::max<qreal>(0, figureRight - figure->size().width() - 20);
    tvp::place(new tvb::Line(copy("scope"), st(11, 600, th.muted())), area, 0, 0, nameWidth);
    auto *title = new tvb::Line(name(group), st(26, 800, th.ink(), 1.0));
    title->setObjectName(QStringLiteral("group-name"));
    tvp::place(title, area, 0, 16, nameWidth);

    qreal y = headline + 9;
    const qreal periodsHeight = 146;
    tvp::place(periods(group, size.width(), periodsHeight), area, 0, y, size.width(),
               periodsHeight);
    y += periodsHeight + 9;
    // The quality row is fixed to the bottom and the panels take the height in between. At a
    // height of 959 the panels start at 48 + 9 + 146 + 9 = 212 and end 9 px above 863, which
    // leaves 642.
    const qreal qualityTop = size.height() - 96;
    const qreal panelsHeight = std::max<qreal>(0, qualityTop - 9 - y);
    tvp::place(panels(group, {size.width(), panelsHeight}), area, 0, y, size.width(), panelsHeight);
    tvp::place(quality(group, size.width()), area, 0, qualityTop, size.width(), 96);
    return area;
}

V2Item *WorkloadBoard::periods(const tvb::WorkloadGroup &group, qreal width, qreal height)
{
    const bool prod = production();
    const twb::Theme th{prod};
    V2Item *row = tvp::holder({width, height});
    const QList<tvb::WorkloadPeriod> &periodList = m_data.periods;
    const qsizetype n = periodList.size();
    // Returns an empty row of the right size; going on would divide by zero.
    if (n == 0)
        return row;
    // Equal cards with 10 px between them: 3 periods in 920 px get (920 - 20) / 3 = 300 each.
    const qreal each = (width - (n - 1) * 10) / n;
    // The special wording for pending items is optional in the page's texts; the general one takes
    // over when it is empty.
    const QString items = copy("pending_items").isEmpty() ? copy("items") : copy("pending_items");
    const QString language = lang();
    int k = 0;
    for (const tvb::WorkloadPeriod &period : periodList) {
        const QString &key = period.key;
        const tvb::WorkloadBlock block = group.metric(key);
        const bool week = key == u"week";
        const bool next = key == u"next_week";
        V2Item *card = new twb::Painted({each, height}, [=](QPainter &p, const QSizeF &s) {
            const QRectF box(QPointF(), s);
            // The current week stands out in both looks, by a coloured top edge in production and
            // by a thicker border elsewhere. "next_week" gets a tint only in production.
            if (week && prod) {
                p.setBrush(QColor(boards_style::kPeriodsMintCream));
                p.setPen(QPen(QColor(boards_style::kPeriodsGainsboro), 1));
                p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
                QPainterPath clip;
                clip.addRoundedRect(box, 12, 12);
                // The top edge is a plain rectangle, so the clip is needed to round it off with
                // the card.
                p.setClipPath(clip);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(boards_style::kPeriodsSeaGreen));
                p.drawRect(QRectF(0, 0, s.width(), 4));
            } else if (week) {
                QLinearGradient fill(box.topLeft(), box.bottomLeft());
                fill.setColorAt(0, QColor(boards_style::kPeriodsAliceBlue));
                fill.setColorAt(1, QColor(boards_style::kPeriodsGhostWhite));
                p.setBrush(fill);
                p.setPen(QPen(QColor(boards_style::kPeriodsDodgerBlue), 2));
                p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 14, 14);
            } else {
                p.setBrush(next && prod ? QColor(boards_style::kPeriodsFloralWhite)
                                        : QColor(Qt::white));
                p.setPen(QPen(th.line(), 1));
                p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), prod ? 12 : 14,
                                  prod ? 12 : 14);
            }
        });
        card->setObjectName(QStringLiteral("period-") + key);
        tvp::place(card, row, k * (each + 10), 0, each, height);
        const qreal inner = each - 28;
        // Running position down the card. The helper below moves it on by itself, so the order of
        // the calls is the order on the card.
        qreal y = 10;
        tvp::place(new tvb::Line(m_data.text(key), st(14, 800)), card, 14, y, inner);
        y += 22;
        // Puts a caption on the left and a value on the right, then moves y past them. It captures
        // by reference, which is fine because it is called only inside this loop pass.
        const auto line = [&](const QString &caption, V2Item *value, QColor color, bool bold,
                              bool top) {
            auto *label = new tvb::Line(caption, st(12, bold ? 600 : 500, color));
            // A long figure may take at most 60 % of the width, so the caption keeps some room.
            const qreal valueWidth = std::min(value->size().width(), inner * 0.6);
            tvp::place(value, card, 14 + inner - valueWidth, y, valueWidth);
            tvp::place(label, card, 14, y + (value->size().height() - label->size().height()) / 2,
                       inner - valueWidth - 6);
            y += value->size().height() + 2;
            if (top) {
                tvp::place(tvp::plate(th.line(), 0), card, 14, y, inner, 1);
                y += 3;
            }
        };
        // Total and remaining become a dash when their time is unknown, each by its own minutes.
        // Worked time goes through hours() and is shown even when it is zero.
        line(copy("total"), totalHours(block, st(17, 800, th.total(), 1.1)), th.total(), true,
             true);
        line(copy("worked"), hours(block.workedMinutes, st(15, 700, th.worked(), 1.1)), th.worked(),
             false, false);
        line(copy("remaining"), metricHours(block, st(15, 700, th.remaining(), 1.1)),
             th.remaining(), false, false);
        y += 2;
        tvp::place(new tvb::Line(twl::range(period.days, language), st(11, 600, th.muted())), card,
                   14, y, inner);
        y += 15;
        auto *countLine = new V2Strip;
        countLine->add(
            new tvb::Line(twl::num(block.count, language) + u' ' + items, st(11, 600, th.muted())));
        // One rounded number decides on both the warning icon and the line below, so the two
        // cannot disagree.
        const qint64 missing = tvp::whole(block.missing);
        if (missing > 0) {
            tvb::IconItem *warn =
                tvp::icon(0xF06A, 11, QColor(boards_style::kPeriodsWarnDarkGoldenrod));
            warn->setObjectName(QStringLiteral("warning"));
            countLine->add(warn, 5);
        }
        countLine->resize(countLine->size());
        tvp::place(countLine, card, 14, y, std::min(countLine->size().width(), inner));
        y += 14;
        if (missing > 0) {
            auto *missingLine =
                new tvb::Line(QString::number(missing) + u' ' + copy("missing"),
                              st(11, 600, QColor(boards_style::kPeriodsMissingLineDarkGoldenrod)));
            missingLine->setObjectName(QStringLiteral("period-missing"));
            tvp::place(missingLine, card, 14, y, inner);
        }
        ++k;
    }
    return row;
}

V2Item *WorkloadBoard::article(V2Item *headerItem, const QString &title, QSizeF size,
                               const std::function<V2Item *(QSizeF)> &body)
{
    const bool prod = production();
    V2Box *card = tvp::plate(Qt::white, prod ? 12 : 17, twb::Theme{prod}.line());
    card->setClip(true);
    card->resize(size);
    const qreal pad = 12;
    const qreal inner = std::max<qreal>(0, size.width() - 2 * pad);
    // The badge or date range keeps its natural width up to half of the card; the title is given
    // the rest.
    const qreal itemWidth = std::min(headerItem->naturalWidth() + 1, inner / 2);
    tvp::place(headerItem, card, pad + inner - itemWidth, pad, itemWidth);
    auto *heading = new tvb::Line(title, st(14, 800));
    tvp::place(heading, card, pad, pad, std::max<qreal>(0, inner - itemWidth - 8));
    // The body starts below the taller of title and header item, so a high badge does not overlap
    // it.
    const qreal top = pad + std::max(heading->size().height(), headerItem->size().height()) + 9;
    const QSizeF bodySize(inner, std::max<qreal>(0, size.height() - top - pad));
    // The body function is called right here, once, with the space that is left. Callers can
    // therefore pass a lambda that captures by reference.
    tvp::place(body(bodySize), card, pad, top, bodySize.width(), bodySize.height());
    return card;
}

V2Item *WorkloadBoard::panels(const tvb::WorkloadGroup &group, QSizeF size)
{
    const bool prod = production();
    const twb::Theme th{prod};
    V2Item *row = tvp::holder(size);
    // Holds fourteen dates even without a week in the data, so first() and last() below are valid.
    const QStringList dates = twl::chartDates(m_data.periodDays(QStringLiteral("week")));
    const QString language = lang();
    const QString chartRange = twl::shortDate(dates.first(), language) + QStringLiteral(" – ") +
                               twl::shortDate(dates.last(), language);
    qreal chartWidth = 0;
    qreal compareWidth = 0;
    qreal ordersWidth = 0;
    if (prod) {
        // Chart, comparison and orders share the width 9 : 9 : 12 after two gaps of 14 px. A width
        // of 928 gives a unit of 900 / 30 = 30, so 270, 270 and 360.
        const qreal unit = std::max<qreal>(0, size.width() - 28) / 30;
        chartWidth = unit * 9;
        compareWidth = unit * 9;
        ordersWidth = unit * 12;
    } else {
        compareWidth = twl::comparisonWidth(size.width());
        chartWidth = std::max<qreal>(0, size.width() - 14 - compareWidth);
    }
    V2Item *chartCard =
        article(new tvb::Line(chartRange, st(11, 600, th.muted())), copy("daily"),
                {chartWidth, size.height()}, [&](QSizeF body) { return chart(group, body); });
    chartCard->setObjectName(QStringLiteral("panel-chart"));
    tvp::place(chartCard, row, 0, 0, chartWidth, size.height());
    auto *badge = tvb::pill(new tvb::Line(copy("week"), st(10, 700, th.highlight())),
                            prod ? QColor(boards_style::kPanelsBadgeMintCream)
                                 : QColor(boards_style::kPanelsBadgeAliceBlue),
                            QMarginsF(8, 2, 8, 2));
    V2Item *compareCard = article(badge, copy("comparison"), {compareWidth, size.height()},
                                  [&](QSizeF body) { return comparison(body); });
    compareCard->setObjectName(QStringLiteral("panel-comparison"));
    tvp::place(compareCard, row, chartWidth + 14, 0, compareWidth, size.height());
    if (prod) {
        // Counts all orders of the group, not just those on the visible page.
        const qsizetype n = group.orders.size();
        auto *count =
            tvb::pill(new tvb::Line(twl::num(double(n), language), st(10, 800, Qt::white)),
                      QColor(boards_style::kPanelsCountSeaGreen), QMarginsF(8, 2, 8, 2));
        V2Item *ordersCard = article(count, copy("order_list"), {ordersWidth, size.height()},
                                     [&](QSizeF body) { return ordersList(body); });
        ordersCard->setObjectName(QStringLiteral("panel-orders"));
        tvp::place(ordersCard, row, chartWidth + compareWidth + 28, 0, ordersWidth, size.height());
    }
    return row;
}

V2Item *WorkloadBoard::chart(const tvb::WorkloadGroup &group, QSizeF size)
{
    const bool prod = production();
    const twb::Theme th{prod};
    V2Item *area = tvp::holder(size);
    area->setObjectName(QStringLiteral("chart"));
    const QStringList dates = twl::chartDates(m_data.periodDays(QStringLiteral("week")));
    const QString &today = m_data.today;
    QList<double> r, w;
    // Starts at one hour. This keeps the division for the bar heights valid on empty days, and a
    // day with a few minutes does not fill the whole column.
    double scale = 60;
    for (const QString &d : dates) {
        // A date that is not in the data counts as zero minutes, so each list has one entry per
        // date and can be read by index.
        r.append(group.days.value(d));
        w.append(group.daysWorked.value(d));
        // The tallest stack, worked plus remaining, sets the scale for all fourteen days.
        scale = std::max(scale, r.last() + w.last());
    }
    const qreal legendHeight = 14;
    const qreal columnsHeight = std::max<qreal>(0, size.height() - legendHeight - 7);
    const qreal gap = prod ? 3 : 7;
    // Fourteen columns, 13 gaps and 5 px extra between the two weeks: 600 px with a gap of 7 gives
    // (600 - 91 - 5) / 14 = 36.
    const qreal colWidth = std::max<qreal>(0, (size.width() - 13 * gap - 5) / 14);
    const QString language = lang();
    const qreal totalHeight = 16;
    const qreal dayHeight = 14;
    const qreal dateHeight = 18;
    const qreal barHeight =
        std::max<qreal>(0, columnsHeight - totalHeight - dayHeight - dateHeight - 4);
    for (int i = 0; i < 14; ++i) {
        // From the eighth day on the columns move 5 px to the right, which makes room for the line
        // between the weeks.
        const qreal x = i * (colWidth + gap) + (i >= 7 ? 5 : 0);
        V2Item *column = tvp::holder({colWidth, columnsHeight});
        column->setObjectName(QStringLiteral("day"));
        tvp::place(column, area, x, 0, colWidth, columnsHeight);
        if (i == 7)
            tvp::place(tvp::plate(QColor(boards_style::kChartThistle), 0), area, x - 5, 0, 1,
                       columnsHeight);
        const double sum = r.at(i) + w.at(i);
        auto *total = twb::fitted(sum > 0 ? twl::num(sum / 60, language) : QStringLiteral("—"),
                                  st(12, 700, th.total()), colWidth);
        total->setObjectName(QStringLiteral("day-total"));
        tvp::place(total, column, 0, 0, colWidth);
        // Goes by position, not by the date itself: days 5, 6, 12 and 13 are shaded. This fits as
        // long as the first date is a Monday.
        const bool weekend = i % 7 >= 5;
        const double worker = w.at(i);
        const double rest = r.at(i);
        V2Item *barArea =
            new twb::Painted({colWidth, barHeight}, [=](QPainter &p, const QSizeF &s) {
                const QRectF box(QPointF(), s);
                if (weekend) {
                    p.setBrush(QColor(boards_style::kChartWhiteSmoke));
                } else {
                    QLinearGradient fill(box.bottomLeft(), box.topLeft());
                    fill.setColorAt(0, QColor(boards_style::kChartAliceBlue));
                    fill.setColorAt(1, QColor(boards_style::kChartWhite));
                    p.setBrush(fill);
                }
                p.drawRoundedRect(box, 6, 6);
                // Covers the lower half with square corners, so that only the top of the column
                // looks rounded.
                p.drawRect(QRectF(0, s.height() / 2, s.width(), s.height() / 2));
                p.setBrush(QColor(boards_style::kChartGainsboro));
                p.drawRect(QRectF(0, s.height() - 1, s.width(), 1));
            });
        tvp::place(barArea, column, 0, totalHeight + 2, colWidth, barHeight);
        // The pieces are stacked upwards from here. Worked comes first in the list and so lies at
        // the bottom, with the remaining time on top of it.
        qreal bottom = barHeight;
        const qreal pieceWidth = colWidth * 0.72;
        for (const auto &[value, color, key] :
             {std::tuple{worker, th.worked(), "piece-worked"},
              std::tuple{rest, th.remaining(), "piece-remaining"}}) {
            if (!(value > 0))
                continue;
            // Height in proportion to the scale: 120 of 480 minutes in a column of 240 px make 60
            // px.
            const qreal h = value / scale * barHeight;
            V2Box *piece = tvp::plate(color, 2);
            piece->setObjectName(QLatin1String(key));
            tvp::place(piece, barArea, (colWidth - pieceWidth) / 2, bottom - h, pieceWidth, h);
            bottom -= h;
        }
        const QDate date = twl::date(dates.at(i));
        auto *dayName = twb::fitted(
            twl::weekday(date, language),
            st(10, 600, weekend ? QColor(boards_style::kChartDayNameTan) : th.muted()), colWidth);
        tvp::place(dayName, column, 0, totalHeight + 2 + barHeight + 2, colWidth);
        // A comparison of texts, so today's date must be written as yyyy-MM-dd like the chart's
        // dates.
        const bool isToday = dates.at(i) == today;
        auto *dateLine = twb::fitted(
            twl::shortDate(dates.at(i), language),
            st(10, isToday ? 800 : 500, isToday ? QColor(Qt::white) : th.ink()), colWidth - 2);
        const qreal dateTop = totalHeight + 2 + barHeight + 2 + dayHeight;
        if (isToday) {
            // Placed before the date line: siblings are painted in the order they were added, and
            // the badge must lie behind the white text.
            V2Box *badge = tvp::plate(QColor(boards_style::kChartBadgeRoyalBlue), 7);
            badge->setObjectName(QStringLiteral("today"));
            tvp::place(badge, column, 0, dateTop, colWidth, 16);
        }
        tvp::place(dateLine, column, 1, dateTop + (16 - dateLine->size().height()) / 2,
                   colWidth - 2);
    }
    auto *legend = new V2Strip;
    bool first = true;
    for (const auto &[key, color] :
         {std::pair{"worked", th.worked()}, std::pair{"remaining", th.remaining()},
          std::pair{"total", th.total()}}) {
        V2Box *square = tvp::plate(color, 2);
        square->resize({8, 8});
        legend->add(square, first ? 0 : 12);
        legend->add(new tvb::Line(copy(key), st(10, 600, color)), 4);
        first = false;
    }
    legend->resize(legend->size());
    // The legend is centred, and narrowed to the panel when the texts are too long for it.
    const qreal legendWidth = std::min(legend->size().width(), size.width());
    tvp::place(legend, area, (size.width() - legendWidth) / 2, columnsHeight + 7, legendWidth);
    return area;
}

V2Item *WorkloadBoard::comparison(QSizeF size)
{
    const bool prod = production();
    const twb::Theme th{prod};
    V2Item *area = tvp::holder(size);
    area->setObjectName(QStringLiteral("comparison"));
    const QList<const tvb::WorkloadGroup *> list = twl::compared(groups());
    const QString currentKey = shownKey();
    const int rows = twl::compareRows(size.height());
    m_compareRows = rows;
    const int pages = tvp::pagesOf(list.size(), rows);
    // The step count turns the list by one page at each group change and wraps at the end. It
    // relies on pagesOf() giving at least 1 for an empty list.
    const int page = int(m_steps % pages);
    // Taken over all groups, not only the visible page, so bars stay comparable from page to page.
    // The start value of 1 avoids dividing by zero when no group has any time.
    double scale = 1;
    for (const tvb::WorkloadGroup *group : list)
        scale = std::max(scale, group->metric(QStringLiteral("week")).totalMinutes);
    // The rows share the height above the 17 px pager evenly, so they can be a little taller than
    // the 62 px used for counting: 383 / 6 = 63.8 at a height of 400.
    const qreal rowHeight = std::max<qreal>(0, (size.height() - 17) / rows);
    const QString language = lang();
    const QString pending = copy("pending_items");
    for (int i = 0; i < rows; ++i) {
        const qsizetype index = qsizetype(page) * rows + i;
        // The last page may be short: 8 groups at 6 rows leave indexes 6 and 7 for page 1.
        if (index >= list.size())
            break;
        const tvb::WorkloadGroup &group = *list.at(index);
        const tvb::WorkloadBlock week = group.metric(QStringLiteral("week"));
        const bool on = group.key == currentKey;
        V2Item *row;
        // Only production puts a tinted plate behind the current group; otherwise the colour of
        // the name alone marks it.
        if (prod && on)
            row = tvp::plate(QColor(boards_style::kComparisonRowMintCream), 8);
        else
            row = tvp::holder({size.width(), rowHeight});
        row->setObjectName(on ? QStringLiteral("compare-current") : QStringLiteral("compare"));
        tvp::place(row, area, 0, i * rowHeight, size.width(), rowHeight);
        const qreal inset = 4;
        const qreal w = size.width() - 2 * inset;
        auto *groupName = new tvb::Line(
            name(group), st(13, 700,
                            on ? th.highlight()
                               : (prod ? QColor(boards_style::kComparisonGroupNameDarkSlateGray)
                                       : QColor(boards_style::kComparisonGroupNameDarkSlateBlue))));
        groupName->setObjectName(QStringLiteral("compare-name"));
        V2Item *total = totalHours(week, st(15, 800, th.total(), 1.1));
        // Centres a content block taken as 45 px high, but keeps at least 2 px above it in low
        // rows.
        const qreal top = std::max<qreal>(2, (rowHeight - 45) / 2);
        twb::atRight(total, row, inset + w, top);
        // The name ends 8 px before the total, which was placed first so that its width is known.
        tvp::place(groupName, row, inset, top, std::max<qreal>(0, w - total->size().width() - 8));
        QString sub = twl::num(week.count, language) + u' ' + pending;
        const qint64 partial = tvp::whole(week.missing);
        if (partial >= 1)
            sub += QStringLiteral(" · ") + QString::number(partial) + u' ' + copy("partial");
        auto *subLine = new tvb::Line(sub, st(10, 500, th.muted()));
        auto *figures = new V2Strip;
        figures->add(new twb::Painted({8, 8}, [c = th.worked()](QPainter &p, const QSizeF &) {
            tvb::paintDot(p, QPointF(0, 4), c);
        }));
        figures->add(hours(week.workedMinutes, st(11, 700, th.worked()), 10));
        figures->add(new twb::Painted({8, 8},
                                      [c = th.remaining()](QPainter &p, const QSizeF &) {
                                          tvb::paintDot(p, QPointF(0, 4), c);
                                      }),
                     9);
        figures->add(metricHours(week, st(11, 700, th.remaining()), 10));
        figures->resize(figures->size());
        const qreal line2 = top + total->size().height() + 1;
        twb::atRight(figures, row, inset + w, line2);
        tvp::place(subLine, row, inset, line2, std::max<qreal>(0, w - figures->size().width() - 8));
        const qreal barTop =
            line2 + std::max(subLine->size().height(), figures->size().height()) + 6;
        // Both shares use the same scale: with 600 as the largest total, 150 worked and 300
        // remaining minutes fill 25 % and then 50 % of the bar.
        tvp::place(twb::bar(w, 5, QColor(boards_style::kComparisonAliceBlue),
                            {{week.workedMinutes / scale, th.worked()},
                             {week.minutes / scale, th.remaining()}}),
                   row, inset, barTop, w, 5);
    }
    auto *pagerLine =
        new tvb::Line(twl::pager(page, pages), st(10, 600, th.muted()), Qt::AlignRight);
    pagerLine->setObjectName(QStringLiteral("compare-pager"));
    tvp::place(pagerLine, area, 0, size.height() - 17, size.width(), 17);
    return area;
}

V2Item *WorkloadBoard::ordersList(QSizeF size)
{
    // Fixed to the production colours, because panels() adds this list only on a production page.
    const twb::Theme th{true};
    V2Item *area = tvp::holder(size);
    area->setObjectName(QStringLiteral("orders"));
    const tvb::WorkloadGroup *shown = current();
    const QList<tvb::WorkloadOrder> orders = shown ? shown->orders : QList<tvb::WorkloadOrder>();
    const int rows = twl::orderRows(size.height());
    // Read by the rotation from the next group on; the list is already drawn with it.
    m_ordersRows = rows;
    const int pages = tvp::pagesOf(orders.size(), rows);
    // The page tick grows without limit and wraps here. It is reset at each group change, so a
    // group starts on its first page.
    const int page = int(m_pageTick % pages);
    const QString language = lang();
    const QString &today = m_data.today;
    const qreal gap = 6;
    // Column widths in the ratio 9 : 8 : 10 : 10 : 10, which add up to 47. A width of 494 gives a
    // unit of 470 / 47 = 10. Change the divisor together with the widths.
    const qreal unit = std::max<qreal>(0, size.width() - 4 * gap) / 47;
    const qreal widths[] = {unit * 9, unit * 8, unit * 10, unit * 10, unit * 10};
    // Left edge and width of a column: with a unit of 10, column 2 starts at 90 + 6 + 80 + 6 =
    // 182. Header and rows both use it, which keeps them in line.
    const auto cols = [&](int i) {
        qreal x = 0;
        for (int c = 0; c < i; ++c)
            x += widths[c] + gap;
        return std::pair{x, widths[i]};
    };
    const QString headers[] = {QStringLiteral("OS"), copy("order_due"), copy("order_st"),
                               copy("worked"), copy("remaining")};
    for (int c = 0; c < 5; ++c) {
        const auto [x, w] = cols(c);
        tvp::place(new tvb::Line(headers[c], st(10, 700, th.muted()),
                                 c == 0 ? Qt::AlignLeft : Qt::AlignRight),
                   area, x, 2, w);
    }
    tvp::place(tvp::plate(th.line(), 0), area, 0, 18, size.width(), 1);
    // The loop below ends at once in this case, so the message stands alone under the header.
    if (orders.isEmpty()) {
        auto *empty = new tvb::Line(copy("order_empty"), st(12, 600, th.muted()), Qt::AlignHCenter);
        empty->setObjectName(QStringLiteral("orders-empty"));
        tvp::place(empty, area, 0, 19 + 16, size.width());
    }
    const auto b = [&](QColor color) { return st(12, 800, color, 1.1); };
    for (int i = 0; i < rows; ++i) {
        const qsizetype index = qsizetype(page) * rows + i;
        if (index >= orders.size())
            break;
        const tvb::WorkloadOrder &order = orders.at(index);
        const bool missing = order.missing;
        V2Item *row = i % 2 == 1 ? static_cast<V2Item *>(tvp::plate(
                                       QColor(boards_style::kOrdersListRowWhiteSmoke), 0))
                                 : tvp::holder({size.width(), 26});
        row->setObjectName(QStringLiteral("order"));
        tvp::place(row, area, 0, 19 + i * 26, size.width(), 26);
        tvp::place(tvp::plate(QColor(boards_style::kOrdersListWhiteSmoke), 0), row, 0, 25,
                   size.width(), 1);
        {
            const auto [x, w] = cols(0);
            auto *code = new V2Strip;
            code->add(new tvb::Line(order.code, b(th.ink())));
            if (missing) {
                auto *mark = new tvb::Line(QStringLiteral("!"),
                                           b(QColor(boards_style::kOrdersListMarkPeru)));
                mark->setObjectName(QStringLiteral("order-missing"));
                code->add(mark, 2);
            }
            code->resize(code->size());
            tvp::place(code, row, x, 5, std::min(code->size().width(), w));
        }
        {
            const auto [x, w] = cols(1);
            const QString &due = order.due;
            // Texts in yyyy-MM-dd order sort like dates, so no parsing is needed. An order due
            // today is not late, and neither is one without a due date.
            const bool late = !due.isEmpty() && due < today;
            auto *dueLine = new tvb::Line(
                due.isEmpty() ? QStringLiteral("—") : twl::shortDate(due, language),
                st(12, 600, late ? QColor(boards_style::kOrdersListDueLineBrown) : th.muted()),
                Qt::AlignRight);
            dueLine->setObjectName(late ? QStringLiteral("order-late")
                                        : QStringLiteral("order-due"));
            tvp::place(dueLine, row, x, 5, w);
        }
        // Same idea as the dash for blocks, but decided per order: a zero is unknown only when the
        // order is marked as missing data. Worked time passes false and shows zero as a figure.
        const auto hrs = [&](double value, QColor color, bool dashable) -> V2Item * {
            if (dashable && missing && value == 0)
                return new tvb::Line(QStringLiteral("—"), b(color));
            return hours(value, b(color), 9);
        };
        const std::tuple<int, const char *, double, QColor, bool> figures[] = {
            {2, "planned_minutes", order.plannedMinutes, th.total(), true},
            {3, "worked_minutes", order.workedMinutes, th.worked(), false},
            {4, "remaining_minutes", order.remainingMinutes, th.remaining(), true}};
        for (const auto &[c, key, value, color, dashable] : figures) {
            const auto [x, w] = cols(c);
            V2Item *figure = hrs(value, color, dashable);
            figure->setObjectName(QLatin1String(key));
            // The column width is the limit, so a long figure is narrowed and does not run into
            // the column to its left.
            twb::atRight(figure, row, x + w, 5, w);
        }
    }
    auto *pagerLine =
        new tvb::Line(twl::pager(page, pages), st(10, 600, th.muted()), Qt::AlignRight);
    pagerLine->setObjectName(QStringLiteral("orders-pager"));
    tvp::place(pagerLine, area, 0, size.height() - 17, size.width(), 17);
    return area;
}

V2Item *WorkloadBoard::quality(const tvb::WorkloadGroup &group, qreal width)
{
    const bool prod = production();
    const twb::Theme th{prod};
    V2Item *row = tvp::holder({width, 96});
    const tvb::WorkloadBlock backlog = group.metric(QStringLiteral("backlog"));
    const tvb::WorkloadBlock overdue = group.metric(QStringLiteral("overdue"));
    const tvb::WorkloadBlock noDue = group.metric(QStringLiteral("no_due"));
    const QString language = lang();
    // Four cards in the ratio 12 : 10 : 10 : 14, which add up to 46, with three gaps of 10 px. A
    // width of 950 gives a unit of 20, so 240, 200, 200 and 280.
    const qreal unit = std::max<qreal>(0, width - 30) / 46;
    const qreal widths[] = {unit * 12, unit * 10, unit * 10, unit * 14};
    const QColor tints[] = {QColor(Qt::white), QColor(boards_style::kQualityTintsSeashell),
                            QColor(Qt::white), QColor(boards_style::kQualityTintsOldLace)};
    qreal x = 0;
    for (int i = 0; i < 4; ++i) {
        const qreal w = widths[i];
        V2Box *stat = tvb::box(tvp::holder({1, 1}), tints[i], 12, {}, th.line());
        stat->setObjectName(QStringLiteral("quality"));
        tvp::place(stat, row, x, 0, w, 96);
        const qreal inner = std::max<qreal>(0, w - 24);
        QString caption;
        if (i == 0) {
            const auto [share, text] = twl::coverage(backlog, language);
            auto *percent = new tvb::Line(text, st(20, 800, th.ink(), 1.0), Qt::AlignRight);
            percent->setObjectName(QStringLiteral("coverage"));
            // The percentage is placed first and limited to half the card; the caption then gets
            // what is left beside it.
            V2Item *placed = twb::atRight(percent, stat, 12 + inner, 10, inner / 2);
            tvp::place(new tvb::Line(copy("coverage"), st(12, 700, th.muted())), stat, 12, 14,
                       std::max<qreal>(0, inner - placed->size().width() - 6));
            V2Item *fill = twb::bar(inner, 5, QColor(boards_style::kQualityFillAliceBlue),
                                    {{share / 100, th.highlight()}});
            fill->setObjectName(QStringLiteral("coverage-bar"));
            // Stores the drawn share on the item itself, from 0 to 1, because the bar keeps its
            // segments inside the drawing function.
            fill->setData(0, std::clamp<qreal>(share / 100, 0, 1));
            tvp::place(fill, stat, 12, 42, inner, 5);
            QString sourcesLine = group.sourceOrders + u' ' + copy("orders");
            // A page limited to production has no tasks to name as a source, so only the orders
            // are listed.
            if (!m_data.productionOnly)
                sourcesLine += QStringLiteral(" · ") + group.sourceTasks + u' ' + copy("tasks");
            auto *note = new tvb::Txt(sourcesLine, st(11, 500, th.muted()), 2);
            note->setObjectName(QStringLiteral("sources"));
            tvp::place(note, stat, 12, 56, inner);
        } else {
            V2Item *figure = nullptr;
            QString note;
            if (i == 1) {
                caption = copy("overdue");
                figure = metricHours(
                    overdue, st(20, 800, QColor(boards_style::kQualityFigureIndianRed), 1.0), 13);
                note = twl::num(overdue.count, language) + u' ' + copy("items");
            } else if (i == 2) {
                caption = copy("no_due");
                figure = metricHours(noDue, st(20, 800, th.ink(), 1.0), 13);
                note = twl::num(noDue.count, language) + u' ' + copy("items");
            } else {
                caption = copy("missing");
                // This card shows how many backlog items lack data, so its figure is a count and
                // not hours.
                figure = new tvb::Line(twl::num(backlog.missing, language) + u' ' + copy("items"),
                                       st(20, 800, QColor(boards_style::kQualityFigurePeru), 1.0));
                note = copy("quality_note");
            }
            tvp::place(new tvb::Line(caption, st(12, 700, th.muted())), stat, 12, 10, inner);
            tvp::place(figure, stat, 12, 28, std::min(figure->size().width(), inner));
            tvp::place(new tvb::Txt(note, st(11, 500, th.muted()), 2), stat, 12, 56, inner);
        }
        x += w + 10;
    }
    return row;
}

V2Item *WorkloadBoard::footer(qreal width)
{
    const twb::Theme th{production()};
    V2Item *bar = tvp::holder({width, 25});
    V2Item *dot = new twb::Painted({8, 8}, [](QPainter &p, const QSizeF &) {
        tvb::paintDot(p, QPointF(0, 4), QColor(boards_style::kFooterMediumSeaGreen2));
    });
    tvp::place(dot, bar, 0, 8, 8, 8);
    auto *live =
        new tvb::Line(copy("live"), st(11, 800, QColor(boards_style::kFooterLiveMediumSeaGreen)));
    const qreal liveWidth = live->naturalWidth() + 1;
    tvp::place(live, bar, 10, 5, liveWidth);
    auto *updated = new tvb::Line(copy("updated") + u' ' + m_data.updated + QStringLiteral(" JST"),
                                  st(11, 600, th.muted()), Qt::AlignRight);
    updated->setObjectName(QStringLiteral("updated"));
    // Placed before the method text, and limited to a third of the width, since its left edge
    // tells where that text has to stop.
    V2Item *placed = twb::atRight(updated, bar, width, 5, width / 3);
    auto *method = new tvb::Txt(copy("method"), st(10, 500, th.muted()), 2);
    // Fills the middle with 12 px on either side: it starts 12 px after the live label and ends 12
    // px before the update time. When they leave no room the width is 0.
    tvp::place(method, bar, 10 + liveWidth + 12, 0,
               std::max<qreal>(0, placed->pos().x() - 10 - liveWidth - 24));
    return bar;
}
