/*
 * Draws the calendar's month grid, day rows, month list and year overview, each as one widget that
 * paints its own content and finds what was hit from the same geometry. The constructors lay out
 * or count the entries they are given, so new data needs a new view. CalPaintedView turns mouse
 * events into tapAt and holdAt, and the views answer through the CalHooks callbacks that are set,
 * changing no entry themselves. Free helpers hold the date, lane and height arithmetic shared by
 * layout, hit tests and painting. Days are compared as text keys, which gives date order only
 * while the keys are zero-padded with the year first.
 */
#include "kits/mail/calendar_views.h"

#include "kits/mail/calendar_dates.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace calendar_views_detail {

/// The colour of an entry: its own, else the accent.
QColor calEntryColour(const velmail::CalEntry &entry, const QColor &fallback)
{
    return velmail::hexColor(entry.event.color).value_or(fallback);
}

// Pixel sizes are whole numbers in Qt, so a fractional size is rounded, halves upwards: 12.5 draws
// at 13 and 11.5 at 12. The family and the other traits come from `base`.
QFont calPixelFont(const QFont &base, qreal pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPixelSize(int(std::lround(pixels)));
    font.setWeight(weight);
    return font;
}

/// The day-colour rule: holidays and Sundays red, Saturdays blue, else `normal`.
QColor calDayInk(QDate day, bool holiday, const velmail::CalTheme &theme, const QColor &normal)
{
    // Weekdays count from 0 for Sunday to 6 for Saturday throughout these views. The holiday test
    // comes first, so a holiday that falls on a Saturday is red, not blue.
    const int weekday = velmail::calWeekday(day);
    if (holiday || weekday == 0)
        return theme.sun;
    if (weekday == 6)
        return theme.sat;
    return normal;
}

/// Six week rows from the Sunday on or before the 1st.
QDate calGridStart(QDate first)
{
    // The weekday number is also the count of days to go back. 1 June 2024 is a Saturday (6), so
    // its grid starts on 26 May. At most 6 leading days plus 31 make 37, so six rows of seven hold
    // every month.
    return first.addDays(-velmail::calWeekday(first));
}

/// Minimum size of the painted views: they take the width they are given.
constexpr int kCalMinWidth = 200;

} // namespace calendar_views_detail

namespace velmail {

using namespace calendar_views_detail;

// Picks the light or dark set of calendar colours. The paint methods call it afresh for each
// paint, so a theme switch shows at the next repaint with nothing cached to renew.
CalTheme CalTheme::of(bool dark)
{
    CalTheme theme;
    theme.sun = dark ? palette::kCalSunDark : palette::kCalSunLight;
    theme.sat = dark ? palette::kCalSatDark : palette::kCalSatLight;
    theme.sunBg = dark ? palette::kCalSunBgDark : palette::kCalSunBgLight;
    theme.satBg = dark ? palette::kCalSatBgDark : palette::kCalSatBgLight;
    for (int i = 0; i < 3; ++i)
        theme.heat[i] = dark ? palette::kCalHeatDark[i] : palette::kCalHeatLight[i];
    // The chip's style is shared by both themes; the dark one replaces only its ground and keeps
    // the rest.
    theme.chipOn = palette::kCalChipOn;
    if (dark)
        theme.chipOn.bg = palette::kCalChipOnDarkGround;
    return theme;
}

// The title with an arrow on each side where the entry goes on beyond the days this bar covers.
// The arrows are part of the text, so they take up room inside the bar.
QString CalBar::text() const
{
    return (contL ? QStringLiteral("‹ ") : QString()) + entry.event.title +
           (contR ? QStringLiteral(" ›") : QString());
}

// The days that get a column, in order: seven, or five when weekends are left out. Painting, hit
// tests and bar layout all take their column numbers from this list, so a change here moves all of
// them together.
QList<QDate> calShownDays(QDate weekStart, bool workdaysOnly)
{
    QList<QDate> out;
    for (int i = 0; i < 7; ++i) {
        const QDate day = weekStart.addDays(i);
        const int weekday = calWeekday(day);
        if (workdaysOnly && (weekday == 0 || weekday == 6))
            continue;
        out.append(day);
    }
    return out;
}

// Cuts the multi-day entries down to one week and stacks them in lanes. Columns count shown days
// only. In the workdays view of the week from Sunday 2 June 2024, an entry from Saturday 1 to
// Tuesday 4 June covers Monday and Tuesday: column 0, span 2, with contL set.
QList<CalBar> calWeekBars(const QList<CalEntry> &multi, QDate weekStart, bool workdaysOnly)
{
    const QString startKey = _ymd(weekStart);
    const QString endKey = _addDays(startKey, 6);
    QStringList keys;
    for (const QDate &day : calShownDays(weekStart, workdaysOnly))
        keys.append(_ymd(day));
    QList<CalBar> bars;
    for (const CalEntry &entry : multi) {
        const QString &date = entry.event.date;
        // An entry that starts after this week's Saturday or ended before its Sunday has no bar
        // here. The bounds are the full week even when weekends are hidden.
        if (date > endKey)
            continue;
        const QString end = entry.last();
        if (end < startKey)
            continue;
        int first = -1;
        int last = -1;
        for (int i = 0; i < keys.size(); ++i) {
            // The shown days an entry covers are always neighbours, so the first and last match
            // are enough to describe the bar.
            if (date <= keys[i] && keys[i] <= end) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        // The entry touches this week only on hidden days, such as a Saturday in the workdays
        // view.
        if (first < 0)
            continue;
        CalBar bar;
        bar.column = first;
        bar.span = last - first + 1;
        // Compared with the first covered column, not with the week's start. An entry that begins
        // on a hidden Sunday therefore also counts as continued from the left.
        bar.contL = date < keys[first];
        bar.contR = end > keys[last];
        bar.entry = entry;
        bars.append(bar);
    }
    // Lanes are dealt out from left to right, so the bars must be in column order first. Among
    // bars with the same start the longer one comes first and gets the upper lane; full ties keep
    // the order of the input.
    std::stable_sort(bars.begin(), bars.end(), [](const CalBar &a, const CalBar &b) {
        if (a.column != b.column)
            return a.column < b.column;
        return a.span > b.span;
    });
    // Holds the last occupied column of each lane. A bar takes the topmost lane that ends before
    // its own column. With A on columns 0 to 2, B on 1 to 2 and C on 3, A gets lane 0, B lane 1,
    // and C lane 0 again.
    QList<int> laneEnds;
    for (CalBar &bar : bars) {
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] >= bar.column)
            ++lane;
        // No lane is free, so a new one opens. The 0 is only a placeholder, overwritten just below
        // with the bar's real last column.
        if (lane == laneEnds.size())
            laneEnds.append(0);
        laneEnds[lane] = bar.column + bar.span - 1;
        bar.lane = lane;
    }
    return bars;
}

// Highest lane number plus one, since lanes count from 0; a week without bars gives 0.
int calLaneCount(const QList<CalBar> &bars)
{
    int lanes = 0;
    for (const CalBar &bar : bars)
        lanes = std::max(lanes, bar.lane + 1);
    return lanes;
}

// Label row 22, 16 for each lane, 48 for three chips of 16, and 6 to spare, held between 78 and
// 220. No lanes give 76, raised to 78; one lane gives 92; from nine lanes on the row stays at 220.
// calChipCount repeats the 22 and the 16, so the two must change together.
int calRowHeight(int lanes)
{
    return std::clamp(lanes * 16 + 22 + 48 + 6, 78, 220);
}

// How many chips fit below the label and the bars, never more than there are entries. A row of 78
// without lanes leaves 52 pixels, so 3 chips. At the height limit lanes eat into the chips: 10
// lanes in 220 leave 34, so 2.
int calChipCount(int rowHeight, int lanes, int entries)
{
    const int room = int(std::floor((rowHeight - 22 - lanes * 16 - 4) / 16.0));
    // The lower bound matters in crowded weeks: 13 lanes in a row of 220 give a room of -1, which
    // must become 0 chips.
    return std::min(std::clamp(room, 0, 99), entries);
}

// Entries without a time come first, then by start time, then by title. Start times are compared
// as text, which follows the clock only when hours have two digits: "09:00" sorts before "10:00",
// but "9:00" would not.
void calSortCell(QList<CalEntry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const CalEntry &a, const CalEntry &b) {
        const bool aUntimed = !a.timed();
        const bool bUntimed = !b.timed();
        if (aUntimed != bUntimed)
            return aUntimed;
        if (a.event.start != b.event.start)
            return a.event.start < b.event.start;
        return a.event.title < b.event.title;
    });
}

// Moves one page back or forward from `day`. In the month case `delta` is expected to be -1 or 1,
// because passing either end of the year sets December or January outright.
QDate calStep(QDate day, int delta, bool yearView)
{
    // Day 28 exists in every month, so the result is always a real date: 31 January steps to 28
    // February, and 29 February of a leap year steps to the 28th of the next year. The lost days
    // do not come back on a step in the other direction.
    const int dayOfMonth = std::min(day.day(), 28);
    if (yearView)
        return QDate(day.year() + delta, day.month(), dayOfMonth);
    int year = day.year();
    int month = day.month() + delta;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    return QDate(year, month, dayOfMonth);
}

// The year view shows the year alone. The other modes show the month: "2024.06" in Japanese, a
// capitalised month name with "de" before the year in Portuguese, and month name and year in the
// remaining languages.
QString calTitle(const QString &mode, QDate day, const QString &language)
{
    if (mode == u"year")
        return language == u"ja" ? QString::number(day.year()) + QStringLiteral("年")
                                 : QString::number(day.year());
    const QDate first(day.year(), day.month(), 1);
    if (language == u"ja")
        return QStringLiteral("%1.%2").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0'));
    if (language == u"pt")
        return _cap(_fmt(QStringLiteral("MMMM"), first, language)) + QStringLiteral(" de ") +
               QString::number(day.year());
    return _cap(_fmt(QStringLiteral("MMMM y"), first, language));
}

// Only the 1st names its month, which marks where one month ends and the next begins inside the
// grid.
QString calCellLabel(QDate day, const QString &language)
{
    if (day.day() != 1)
        return QString::number(day.day());
    if (language == u"ja")
        return QString::number(day.month()) + QStringLiteral("月1日");
    QString label = _fmt(QStringLiteral("d MMM"), day, language);
    // Some locales abbreviate months with a full stop; it is taken out to keep the label short.
    label.remove(QLatin1Char('.'));
    return label;
}

// Counts, for each day of `year`, the entries that cover it. A multi-day entry counts once on each
// of its days: one from 30 December 2023 to 2 January 2024 adds 1 to 1 and 2 January when the year
// is 2024. Days without entries have no key, so readers use value(), which gives 0.
QHash<QString, int> calHeatCounts(const QList<CalEntry> &entries, int year)
{
    QHash<QString, int> counts;
    const QDate firstDay(year, 1, 1);
    const QDate lastDay(year, 12, 31);
    const QString firstKey = _ymd(firstDay);
    const QString lastKey = _ymd(lastDay);
    for (const CalEntry &entry : entries) {
        const QString end = entry.last();
        if (end < firstKey || entry.event.date > lastKey)
            continue;
        const std::optional<QDate> from = _parseYmd(entry.event.date);
        const std::optional<QDate> to = _parseYmd(end);
        // Without a readable end there is nothing to stop at, so the entry is left out. An
        // unreadable start is treated as 1 January below.
        if (!to)
            continue;
        QDate day = from && *from > firstDay ? *from : firstDay;
        // The walk ends at the entry's last day or on 31 December, whichever comes first. The cap
        // of 400 is above the 366 days of a leap year, so it never shortens a count.
        for (int walked = 0; walked < 400 && day <= *to && day <= lastDay; ++walked) {
            counts[_ymd(day)] += 1;
            day = day.addDays(1);
        }
    }
    return counts;
}

// Month blocks side by side in the year view. Each result divides 12, so the last line of blocks
// is always full.
int calYearPerRow(int width)
{
    if (width >= 900)
        return 4;
    if (width >= 600)
        return 3;
    return 2;
}

// Heat steps 1, 2 to 3, and 4 or more; 0 means no fill. Levels 1 to 3 are used as index level - 1
// into the theme's heat colours, and the year legend spells out the same steps, so all three
// places belong together.
int calHeatLevel(int count)
{
    if (count <= 0)
        return 0;
    if (count == 1)
        return 1;
    if (count <= 3)
        return 2;
    return 3;
}

// ---- The painted views' gestures.

CalPaintedView::CalPaintedView(QWidget *parent) : QWidget(parent), m_hold(new QTimer(this))
{
    // One press gives at most one hold. The timer is started by each left press and stopped by a
    // release or a drag.
    m_hold->setSingleShot(true);
    m_hold->setInterval(kHoldMs);
    connect(m_hold, &QTimer::timeout, this, [this] {
        if (!m_pressed)
            return;
        // Set before holdAt runs, so the release that follows the hold is not taken for a tap as
        // well.
        m_held = true;
        holdAt(m_pressAt);
    });
    // The height follows from the width through heightForWidth, and the fixed vertical policy
    // keeps a layout from stretching the view past it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, move events arrive only while a button is down, which is all the drag test
    // needs.
    setMouseTracking(false);
}

// A view that has not been laid out yet may be narrower than the minimum, so the height is worked
// out for at least that width.
QSize CalPaintedView::sizeHint() const
{
    const int w = std::max(width(), kCalMinWidth);
    return {w, heightForWidth(w)};
}

QSize CalPaintedView::minimumSizeHint() const
{
    return {kCalMinWidth, heightForWidth(std::max(width(), kCalMinWidth))};
}

// A parent that ignores height-for-width still honours the minimum height, so it is brought in
// line after every change of width. This matters for the year view, whose height depends on its
// width.
void CalPaintedView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int wanted = heightForWidth(width());
    // Setting the minimum height makes the layout run again, so it is done only when the value
    // really changes.
    if (minimumHeight() != wanted)
        setMinimumHeight(wanted);
}

void CalPaintedView::mousePressEvent(QMouseEvent *event)
{
    // A right click acts as a hold at once, without the timer, and leaves the state of a left
    // press alone.
    if (event->button() == Qt::RightButton) {
        holdAt(event->position().toPoint());
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The place of the press is kept for two uses: the drag test measures from it, and the hold
    // acts on it rather than on where the pointer has drifted since.
    m_pressAt = event->position().toPoint();
    m_pressed = true;
    m_held = false;
    m_hold->start();
    event->accept();
}

void CalPaintedView::mouseMoveEvent(QMouseEvent *event)
{
    // A drag (the pull, a scroll) is no tap or hold.
    if (m_pressed && (event->position().toPoint() - m_pressAt).manhattanLength() > 8) {
        // The distance is the sum of the horizontal and vertical travel, so 5 across and 4 down is
        // already a drag. Clearing the flag is final for this press: moving back does not make it
        // a tap again.
        m_pressed = false;
        m_hold->stop();
    }
    QWidget::mouseMoveEvent(event);
}

void CalPaintedView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_hold->stop();
    // Read before the flag is cleared below. A drag has already cleared m_pressed and a hold has
    // set m_held, so only a short, still press remains.
    const bool tap = m_pressed && !m_held;
    m_pressed = false;
    if (tap)
        tapAt(event->position().toPoint());
    event->accept();
}

// ---- Month grid.

CalMonthGrid::CalMonthGrid(QList<CalEntry> entries, QDate selected, bool workdaysOnly,
                           CalHooks hooks, QWidget *parent)
    : CalPaintedView(parent), m_entries(std::move(entries)), m_selected(selected),
      m_first(selected.year(), selected.month(), 1), m_workdays(workdaysOnly),
      m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("velmail-cal-month"));
    // Every exposed pixel is painted below, so nothing fills a ground first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Multi-day entries become bars across the cells, all others become chips in the cell of their
    // date. The lists are sorted once here, so painting can take them as they are.
    for (const CalEntry &entry : m_entries) {
        if (entry.multi())
            m_multi.append(entry);
        else
            m_single[entry.event.date].append(entry);
    }
    for (QList<CalEntry> &list : m_single)
        calSortCell(list);
    // Row heights depend only on the number of lanes in each week, so the whole vertical layout
    // can be fixed here; only the column widths are worked out again after a resize.
    const QDate start = calGridStart(m_first);
    int top = kHeader;
    for (int i = 0; i < 6; ++i) {
        Row row;
        row.start = start.addDays(7 * i);
        row.bars = calWeekBars(m_multi, row.start, m_workdays);
        row.lanes = calLaneCount(row.bars);
        row.height = calRowHeight(row.lanes);
        row.top = top;
        top += row.height;
        m_rows.append(row);
    }
    // Has to follow the loop, because heightForWidth reads the last row.
    setMinimumHeight(heightForWidth(kCalMinWidth));
}

// The width does not matter here: the grid ends where its last row ends. Without rows only the
// header is left.
int CalMonthGrid::heightForWidth(int) const
{
    return m_rows.isEmpty() ? kHeader : m_rows.last().top + m_rows.last().height;
}

QList<QDate> CalMonthGrid::shownDays(const Row &row) const
{
    return calShownDays(row.start, m_workdays);
}

// Kept fractional, since a width rarely divides evenly. Callers round each column edge instead of
// adding up rounded widths, so the error does not grow across the row.
double CalMonthGrid::cellWidth() const
{
    return double(width()) / (m_workdays ? 5 : 7);
}

// The rectangle of a day in the grid, including the days of neighbouring months; empty when the
// day lies outside the six weeks or is a hidden weekend day.
QRect CalMonthGrid::cellRect(QDate day) const
{
    for (const Row &row : m_rows) {
        const QList<QDate> days = shownDays(row);
        const qsizetype column = days.indexOf(day);
        if (column >= 0) {
            const double w = cellWidth();
            // The width is the difference of two rounded edges, so neighbours meet exactly. At 360
            // pixels a column is 51.43 wide: column 1 runs from 51 to 102 and column 2 from 102 to
            // 154, one pixel wider.
            return QRect(int(column * w), row.top, int((column + 1) * w) - int(column * w),
                         row.height);
        }
    }
    return {};
}

// A real start or end leaves a gap of 2 pixels to the cell's edge, and a continued side runs right
// up to it. With columns of 50, a bar at column 1 with span 2 and no continuation starts at 52 and
// is 96 wide.
QRect CalMonthGrid::barRect(const Row &row, const CalBar &bar) const
{
    const double w = cellWidth();
    const int left = int(bar.column * w) + (bar.contL ? 0 : 2);
    const int barWidth = int(bar.span * w) - (bar.contL ? 0 : 2) - (bar.contR ? 0 : 2);
    return QRect(left, row.top + bar.lane * kLane + kLabelRow, barWidth, kBarHeight);
}

// The chips to draw for one day. When there are more entries than fit, the last chip shown is
// marked to be faded as the sign of more: 5 entries in a row of 78 without lanes give 3 chips, the
// third one faded.
CalMonthGrid::Chips CalMonthGrid::chipsOf(QDate day) const
{
    Chips chips;
    const QList<CalEntry> list = m_single.value(_ymd(day));
    for (const Row &row : m_rows) {
        if (!shownDays(row).contains(day))
            continue;
        const int count = calChipCount(row.height, row.lanes, int(list.size()));
        chips.shown = list.mid(0, count);
        chips.lastFaded = count > 0 && count < list.size();
    }
    return chips;
}

// The pointer leads into m_rows, so it is valid only as long as the grid and its rows are.
const CalBar *CalMonthGrid::barAt(QPoint point) const
{
    for (const Row &row : m_rows) {
        for (const CalBar &bar : row.bars) {
            if (barRect(row, bar).contains(point))
                return &bar;
        }
    }
    return nullptr;
}

// Turns a point into a day, or nothing when it lies in the header or below the last row.
std::optional<QDate> CalMonthGrid::dayAt(QPoint point) const
{
    for (const Row &row : m_rows) {
        if (point.y() < row.top || point.y() >= row.top + row.height)
            continue;
        const QList<QDate> days = shownDays(row);
        // A release can land slightly outside the widget, as small moves are still taps, so the
        // column is held within the shown days.
        const int column = std::clamp(int(point.x() / cellWidth()), 0, int(days.size()) - 1);
        return days.value(column);
    }
    return std::nullopt;
}

// Bars lie over the cells, so they are asked first. Chips are not hit targets of their own: a tap
// on one selects its day, whose entries can then be opened from the list.
void CalMonthGrid::tapAt(QPoint point)
{
    if (const CalBar *bar = barAt(point)) {
        if (m_hooks.edit)
            m_hooks.edit(bar->entry);
        // A hit on a bar ends here even without an edit hook, so it never selects the day beneath.
        return;
    }
    if (const std::optional<QDate> day = dayAt(point); day && m_hooks.select)
        m_hooks.select(*day);
}

// Follows the same order as tapAt, with other results: a bar opens its menu, and a free place in a
// cell starts a new entry on that day.
void CalMonthGrid::holdAt(QPoint point)
{
    if (const CalBar *bar = barAt(point)) {
        if (m_hooks.menu)
            m_hooks.menu(bar->entry);
        return;
    }
    if (const std::optional<QDate> day = dayAt(point); day && m_hooks.createOn)
        m_hooks.createOn(*day);
}

namespace {

/// Draws one line of `text` from the left of `box`, centred on its height. Through the painter's
/// plain text path: no layout is built, which counts with hundreds of chips in a frame.
void calDrawLine(QPainter &p, const QRectF &box, const QString &text)
{
    const QFontMetricsF metrics(p.font());
    // Centres the height of ascent plus descent, then goes down by the ascent to reach the
    // baseline, which is where drawText with a point starts. In a box of 15 with ascent 10 and
    // descent 3 the baseline is 11 below the top.
    const double baseline =
        box.top() + (box.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
    p.drawText(QPointF(box.left(), baseline), text);
}

} // namespace

// Paints row by row: the grounds, labels and chips of all cells first, then the week's bars over
// them, then the line below. Since the widget is declared opaque, any pixel skipped here would
// keep stale content.
void CalMonthGrid::paintEvent(QPaintEvent *event)
{
    const Tokens tokens = currentTokens();
    const CalTheme theme = CalTheme::of(tokens.dark);
    const QString language = L::app().code();
    const QDate today = QDate::currentDate();
    const double w = cellWidth();
    const QRect exposed = event->rect();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The cells fill the rows; the header and what lies below the last row need a ground.
    p.fillRect(QRect(0, 0, width(), kHeader), tokens.card);
    if (const int bottom = heightForWidth(width()); bottom < height())
        p.fillRect(QRect(0, bottom, width(), height() - bottom), tokens.card);

    // Weekday header.
    p.setFont(calPixelFont(font(), mail_type::kWeekdayPx, QFont::DemiBold));
    const QList<int> indexes =
        m_workdays ? QList<int>{1, 2, 3, 4, 5} : QList<int>{0, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < indexes.size(); ++i) {
        const int index = indexes[i];
        p.setPen(index == 0 ? theme.sun : index == 6 ? theme.sat : tokens.muted);
        p.drawText(QRectF(i * w, 0, w, kHeader), Qt::AlignCenter, _kDow(index, language));
    }

    const QFont labelFont = calPixelFont(font(), mail_type::kDayLabelPx, QFont::DemiBold);
    const QFont chipFont = calPixelFont(font(), 11);
    for (const Row &row : m_rows) {
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. Weeks
        // fully outside the exposed area are skipped, which spares their holiday lookups and text.
        if (row.top >= exposed.bottom() + 1 || row.top + row.height <= exposed.top())
            continue;
        const QList<QDate> days = shownDays(row);
        for (int c = 0; c < days.size(); ++c) {
            const QDate day = days[c];
            const QString key = _ymd(day);
            const bool holiday = !_holName(key, language).isEmpty();
            const int weekday = calWeekday(day);
            const QRectF cell(c * w, row.top, w, row.height);
            // The ground on whole pixels, so neighbouring days meet without a blended seam.
            const int groundLeft = int(c * w);
            // The last column reaches to the widget's edge, so rounding leaves no unpainted strip
            // on the right.
            const int groundRight = c == days.size() - 1 ? width() : int((c + 1) * w);
            const QRect groundRect(groundLeft, row.top, groundRight - groundLeft, row.height);
            QColor ground = tokens.card;
            if (holiday || weekday == 0)
                ground = theme.sunBg;
            else if (weekday == 6)
                ground = theme.satBg;
            // A day of another month is drawn at half strength over the card.
            const bool dimmed = day.month() != m_first.month();
            // The half-strength ground needs something solid below it, so the card colour goes
            // down first at full strength.
            if (dimmed)
                p.fillRect(groundRect, tokens.card);
            p.save();
            if (dimmed)
                p.setOpacity(0.5);
            // For a dimmed day whose ground is the card itself, the fill above has already done
            // the work.
            if (!dimmed || ground != tokens.card)
                p.fillRect(groundRect, ground);
            p.setPen(QPen(tokens.line, 1));
            if (c < days.size() - 1)
                p.drawLine(cell.topRight(), cell.bottomRight());
            // Label.
            p.setFont(labelFont);
            const QString label = calCellLabel(day, language);
            // At least as wide as it is high, so the mark for today is a circle around a short
            // number and a pill around a longer label such as "1 Jun".
            const int labelWidth = std::max(19, p.fontMetrics().horizontalAdvance(label) + 8);
            const QRectF box(cell.left() + 3, cell.top() + 2, labelWidth, 19);
            if (day == today) {
                p.setPen(Qt::NoPen);
                p.setBrush(palette::kCalToday);
                p.drawRoundedRect(box, 9.5, 9.5);
                p.setPen(palette::kOnAccent);
            } else {
                p.setPen(calDayInk(day, holiday, theme, tokens.ink));
            }
            p.drawText(box, Qt::AlignCenter, label);
            if (holiday) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme.sun);
                p.drawEllipse(QPointF(box.right() + 5, box.center().y()), 2.5, 2.5);
            }
            // Mini chips under the bars.
            const Chips chips = chipsOf(day);
            p.setFont(chipFont);
            double y = cell.top() + kLabelRow + row.lanes * kLane;
            for (int i = 0; i < chips.shown.size(); ++i) {
                const CalEntry &entry = chips.shown[i];
                p.save();
                // Opacities multiply with the one already set. In a dimmed cell the faded last
                // chip ends up at 0.5 * 0.35 = 0.175. The chip that signals more entries is not
                // faded a second time for being in the past.
                if (i == chips.shown.size() - 1 && chips.lastFaded)
                    p.setOpacity(p.opacity() * 0.35);
                else if (day < today)
                    p.setOpacity(p.opacity() * 0.75);
                const QColor colour = calEntryColour(entry, tokens.accent);
                const QRectF chip(cell.left() + 2, y, w - 4, 15);
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                p.drawEllipse(QPointF(chip.left() + 5, chip.center().y()), 3, 3);
                p.setPen(tokens.ink);
                const QString text = entry.timed()
                                         ? entry.event.start + QLatin1Char(' ') + entry.event.title
                                         : entry.event.title;
                calDrawLine(
                    p, chip.adjusted(11, 0, 0, 0),
                    p.fontMetrics().elidedText(text, Qt::ElideRight, int(chip.width() - 11)));
                p.restore();
                // Must stay equal to the 16 per chip that calChipCount divides by, or chips would
                // run out of the row or leave a gap.
                y += 16;
            }
            p.restore();
            // Drawn after the restore, so the outline keeps full strength on a dimmed day. Today
            // has its filled label instead and gets no outline.
            if (day == m_selected && day != today) {
                p.setPen(QPen(palette::kCalToday, 1.5));
                p.setBrush(Qt::NoBrush);
                // The inset is half the pen's width, which keeps the stroke inside the cell;
                // otherwise the ground of the next cell would cover part of it.
                p.drawRect(cell.adjusted(0.75, 0.75, -0.75, -0.75));
            }
        }
        // Bars over the cells.
        p.setFont(calPixelFont(font(), mail_type::kEventBarPx, QFont::DemiBold));
        for (const CalBar &bar : row.bars) {
            const QRectF r = barRect(row, bar);
            // Bars carry light text on a solid fill, and their fallback colour is the one for
            // today, not the accent that chips fall back to.
            const QColor colour = hexColor(bar.entry.event.color).value_or(palette::kCalToday);
            QPainterPath path;
            const double radius = 3;
            path.addRoundedRect(r, radius, radius);
            // A continued side is squared off by laying a plain strip over its rounded corners, so
            // the bar looks cut at the edge instead of finished.
            if (bar.contL)
                path.addRect(QRectF(r.left(), r.top(), radius, r.height()));
            if (bar.contR)
                path.addRect(QRectF(r.right() - radius, r.top(), radius, r.height()));
            // The winding rule fills the squared ends and the rounded body as one shape.
            path.setFillRule(Qt::WindingFill);
            p.fillPath(path, colour);
            p.setPen(palette::kOnAccent);
            p.save();
            // The bar's text is not elided but cut at the bar's edge. The clip sits between save
            // and restore so it does not reach the next bar or the line below.
            p.setClipRect(r);
            calDrawLine(p, r.adjusted(4, 0, -2, 0), bar.text());
            p.restore();
        }
        p.setPen(QPen(tokens.line, 1));
        p.drawLine(QPointF(0, row.top + row.height - 0.5),
                   QPointF(width(), row.top + row.height - 0.5));
    }
}

// ---- The selected day's rows.

QList<CalDayItem> calDayItems(const QList<CalEntry> &entries, QDate day, QDate today, int nowMinute)
{
    QList<CalDayItem> items;
    const QList<CalEntry> rows = calForDay(entries, _ymd(day));
    for (const CalEntry &entry : rows)
        items.append({entry, {}});
    if (day == today)
        items.insert(calNowIndex(rows, nowMinute), CalDayItem{std::nullopt, _fmtMin(nowMinute)});
    return items;
}

// Returns one or two texts, never none. A multi-day entry counts as all day here even when it has
// a start time, since its dates are shown on a line of their own.
QStringList calRowTimes(const CalEntry &entry)
{
    if (entry.event.allDay || entry.event.start.isEmpty() || entry.multi())
        return {L::app().t(QStringLiteral("cal_allday"))};
    QStringList out = {_kTime(entry.event.start)};
    if (!entry.event.end.isEmpty())
        out.append(_kTime(entry.event.end));
    return out;
}

CalDayRows::CalDayRows(QList<CalDayItem> items, CalHooks hooks, QWidget *parent)
    : CalPaintedView(parent), m_items(std::move(items)), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("velmail-cal-day-rows"));
    setMinimumHeight(heightForWidth(kCalMinWidth));
}

// One line for the title, plus one each for the dates, the place and the badge. Up to two lines
// fit the minimum of 56; three give 73 and four give 92. The conditions must match those in
// paintEvent, or text would run into the next row.
int CalDayRows::rowHeight(int index) const
{
    const CalDayItem &item = m_items[index];
    if (!item.entry)
        return kNowRow;
    const CalEntry &entry = *item.entry;
    int lines = 1;
    if (entry.multi())
        ++lines;
    if (!entry.event.location.isEmpty())
        ++lines;
    if (entry.isBrisel() || entry.event.source == u"google")
        ++lines;
    return std::max(56, 16 + lines * 19);
}

// Tops are not stored, so each call adds up the rows above. The index must be a valid row.
QRect CalDayRows::rowRect(int index) const
{
    int top = 0;
    for (int i = 0; i < index; ++i)
        top += rowHeight(i);
    return QRect(0, top, width(), rowHeight(index));
}

// The tap area of the menu button, 40 pixels square and centred in the row. The icon is painted 10
// pixels further in on each side, so it is easier to hit than it looks.
QRect CalDayRows::moreRect(int index) const
{
    const QRect row = rowRect(index);
    return QRect(row.right() - 44, row.top() + (row.height() - 40) / 2, 40, 40);
}

int CalDayRows::heightForWidth(int) const
{
    int total = 0;
    for (int i = 0; i < m_items.size(); ++i)
        total += rowHeight(i);
    return total;
}

int CalDayRows::indexAt(QPoint point) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (rowRect(i).contains(point))
            return i;
    }
    return -1;
}

void CalDayRows::tapAt(QPoint point)
{
    const int index = indexAt(point);
    // The now line is a row like the others in the layout, but there is nothing to open on it.
    if (index < 0 || !m_items[index].entry)
        return;
    // The button lies inside the row, so it has to be tested before the row's own action.
    if (moreRect(index).contains(point)) {
        if (m_hooks.menu)
            m_hooks.menu(*m_items[index].entry);
        return;
    }
    if (m_hooks.edit)
        m_hooks.edit(*m_items[index].entry);
}

// A hold anywhere on an entry's row opens its menu, the same one as the button on the right.
void CalDayRows::holdAt(QPoint point)
{
    const int index = indexAt(point);
    if (index >= 0 && m_items[index].entry && m_hooks.menu)
        m_hooks.menu(*m_items[index].entry);
}

void CalDayRows::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont title = calPixelFont(font(), mail_type::kAgendaTitlePx, QFont::DemiBold);
    const QFont small = calPixelFont(font(), 12.5);
    const QFont badge = calPixelFont(font(), mail_type::kAgendaBadgePx, QFont::DemiBold);
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect row = rowRect(i);
        const CalDayItem &item = m_items[i];
        if (!item.entry) {
            // The now line.
            p.setPen(palette::kCalNow);
            p.setFont(calPixelFont(font(), mail_type::kNowLinePx, QFont::DemiBold));
            const QRect time(row.left() + 12, row.top(), kTimeColumn - 16, row.height());
            p.drawText(time, Qt::AlignVCenter | Qt::AlignRight, item.now);
            // The word is measured first, because the line between the dot and the word has to
            // stop short of it.
            const QString nowText = l.t(QStringLiteral("app_cal_now"));
            const int nowWidth = p.fontMetrics().horizontalAdvance(nowText);
            const double y = row.center().y() + 0.5;
            p.setBrush(palette::kCalNow);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(row.left() + kTimeColumn + 4, y), 4, 4);
            p.setPen(QPen(palette::kCalNow, 1.5));
            p.drawLine(QPointF(row.left() + kTimeColumn + 8, y),
                       QPointF(row.right() - nowWidth - 20, y));
            p.drawText(QRect(row.right() - nowWidth - 14, row.top(), nowWidth + 2, row.height()),
                       Qt::AlignVCenter | Qt::AlignRight, nowText);
            continue;
        }
        const CalEntry &entry = *item.entry;
        const QColor colour = calEntryColour(entry, tokens.accent);
        // Time column.
        const QStringList times = calRowTimes(entry);
        p.setFont(small);
        p.setPen(times.size() == 1 && !entry.timed() ? tokens.muted : colour);
        // Comes after the choice above and overrides it: for a multi-day entry the time column is
        // always muted.
        if (entry.multi())
            p.setPen(tokens.muted);
        p.drawText(QRect(row.left() + 12, row.top() + 10, kTimeColumn - 12, 18),
                   Qt::AlignLeft | Qt::AlignVCenter, times.value(0));
        if (times.size() > 1) {
            p.setPen(tokens.muted);
            p.drawText(QRect(row.left() + 12, row.top() + 28, kTimeColumn - 12, 18),
                       Qt::AlignLeft | Qt::AlignVCenter, times[1]);
        }
        // Bar.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(row.left() + 12 + kTimeColumn, row.top() + 11, 4, 34), 2, 2);
        // Main column.
        const int left = row.left() + 12 + kTimeColumn + 14;
        // The text's right limit. It starts left of the menu button and moves in by another 22
        // pixels when the lock of a read-only entry is drawn.
        int right = moreRect(i).left() - 4;
        if (entry.readonly()) {
            icon(QStringLiteral("lock"), tokens.muted)
                .paint(&p, QRect(right - 18, row.top() + (row.height() - 16) / 2, 16, 16));
            right -= 22;
        }
        icon(QStringLiteral("more"), tokens.muted)
            .paint(&p, moreRect(i).adjusted(10, 10, -10, -10));
        // Keeps a usable positive width when the view is very narrow.
        const int textWidth = std::max(10, right - left);
        // The running top of the next text line. Each optional line moves it down by 19, the same
        // step rowHeight counts with.
        int y = row.top() + 8;
        p.setFont(title);
        p.setPen(tokens.ink);
        p.drawText(QRect(left, y, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(entry.event.title, Qt::ElideRight, textWidth));
        y += 20;
        p.setFont(small);
        p.setPen(tokens.muted);
        if (entry.multi()) {
            p.drawText(QRect(left, y, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       entry.event.date + QStringLiteral(" – ") + entry.last());
            y += 19;
        }
        if (!entry.event.location.isEmpty()) {
            p.drawText(QRect(left, y, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(entry.event.location, Qt::ElideRight, textWidth));
            y += 19;
        }
        QString badgeText;
        // The first match decides, so at most one badge is drawn. A calendar's own name is
        // preferred to the general label.
        if (entry.isBrisel())
            badgeText = entry.calendarName().isEmpty() ? l.t(QStringLiteral("cal_brisel"))
                                                       : entry.calendarName();
        else if (entry.event.source == u"google")
            badgeText = l.t(QStringLiteral("cal_google"));
        if (!badgeText.isEmpty()) {
            p.setFont(badge);
            const QString shown =
                p.fontMetrics().elidedText(badgeText, Qt::ElideRight, textWidth - 16);
            const QRectF box(left, y + 1, p.fontMetrics().horizontalAdvance(shown) + 16, 18);
            p.setPen(Qt::NoPen);
            p.setBrush(tokens.accentWeak);
            p.drawRoundedRect(box, 9, 9);
            p.setPen(tokens.accentInk);
            p.drawText(box, Qt::AlignCenter, shown);
        }
        p.setPen(QPen(tokens.line, 1));
        p.drawLine(QPointF(left, row.bottom() + 0.5), QPointF(row.right(), row.bottom() + 0.5));
    }
}

// ---- Month list.

QString calListTime(const CalEntry &entry)
{
    if (entry.multi()) {
        const auto shortDay = [](const QString &key) {
            const std::optional<QDate> day = _parseYmd(key);
            // A key that cannot be read as a date is shown as it stands instead of being dropped.
            return day ? QStringLiteral("%1/%2").arg(day->month()).arg(day->day()) : key;
        };
        return shortDay(entry.event.date) + QStringLiteral(" – ") + shortDay(entry.last());
    }
    if (entry.event.allDay || entry.event.start.isEmpty())
        return L::app().t(QStringLiteral("cal_allday"));
    return _kTime(entry.event.start);
}

// Collects the days of the selected month that have entries, each with its position, so painting
// and hit tests need no further search. The selected day must be a valid date, as the walk ends
// when the month number changes.
CalMonthList::CalMonthList(const QList<CalEntry> &entries, QDate selected, bool workdaysOnly,
                           CalHooks hooks, QWidget *parent)
    : CalPaintedView(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("velmail-cal-list"));
    const QDate first(selected.year(), selected.month(), 1);
    int top = 8;
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        const int weekday = calWeekday(day);
        if (workdaysOnly && (weekday == 0 || weekday == 6))
            continue;
        const QList<CalEntry> list = calForDay(entries, _ymd(day));
        if (list.isEmpty())
            continue;
        // Each entry takes one kRow, with 6 pixels above and 6 below the block; hit and paintEvent
        // start their rows at the same offset of 6. The minimum leaves room for the day number and
        // the holiday name even with a single entry.
        Day item{day, list, top, std::max(56, int(list.size()) * kRow + 12)};
        top += item.height;
        m_days.append(item);
    }
    // Leaves 88 pixels free after the last day, so the last rows can be scrolled well clear of the
    // lower edge.
    m_bottom = top + 88;
    setMinimumHeight(heightForWidth(kCalMinWidth));
}

// An empty month still gets 160 pixels, where paintEvent centres its message.
int CalMonthList::heightForWidth(int) const
{
    return m_days.isEmpty() ? 160 : m_bottom;
}

// Gives the day's index and the entry's row, with row -1 for the column that shows the date.
// Nothing is returned for the space below a day's last entry or outside the days.
std::optional<std::pair<int, int>> CalMonthList::hit(QPoint point) const
{
    for (int d = 0; d < m_days.size(); ++d) {
        const Day &day = m_days[d];
        if (point.y() < day.top || point.y() >= day.top + day.height)
            continue;
        if (point.x() < kDayColumn + 8)
            return std::pair{d, -1};
        const int row = (point.y() - day.top - 6) / kRow;
        if (row >= 0 && row < day.entries.size())
            return std::pair{d, row};
        return std::nullopt;
    }
    return std::nullopt;
}

// The date column leads to that day in the month view, while a row opens its entry.
void CalMonthList::tapAt(QPoint point)
{
    const std::optional<std::pair<int, int>> at = hit(point);
    if (!at)
        return;
    const Day &day = m_days[at->first];
    if (at->second < 0) {
        if (m_hooks.openMonth)
            m_hooks.openMonth(day.day);
    } else if (m_hooks.edit) {
        m_hooks.edit(day.entries[at->second]);
    }
}

void CalMonthList::holdAt(QPoint point)
{
    const std::optional<std::pair<int, int>> at = hit(point);
    // The date column has no menu, so a hold on it does nothing.
    if (at && at->second >= 0 && m_hooks.menu)
        m_hooks.menu(m_days[at->first].entries[at->second]);
}

void CalMonthList::paintEvent(QPaintEvent *event)
{
    // In its scroller only the exposed days are drawn: a month of many entries is long.
    const QRect exposed = event->rect();
    const Tokens tokens = currentTokens();
    const CalTheme theme = CalTheme::of(tokens.dark);
    const L l = L::app();
    const QString language = l.code();
    const QDate today = QDate::currentDate();
    const QString todayKey = _ymd(today);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_days.isEmpty()) {
        p.setPen(tokens.muted);
        p.setFont(calPixelFont(font(), 14));
        p.drawText(rect(), Qt::AlignCenter, l.t(QStringLiteral("cal_list_empty_month")));
        return;
    }
    const QFont number = calPixelFont(font(), mail_type::kListDayNumberPx, QFont::Bold);
    const QFont small = calPixelFont(font(), 11.5);
    const QFont title = calPixelFont(font(), 14);
    const QFont tabular = calPixelFont(font(), 12.5);
    for (const Day &day : m_days) {
        // Skips whole days first; the rows of a long day that is only partly exposed are tested
        // again below.
        if (day.top + day.height < exposed.top() || day.top > exposed.bottom())
            continue;
        const QString key = _ymd(day.day);
        const QString holiday = _holName(key, language);
        const int weekday = calWeekday(day.day);
        const QRectF circle(10, day.top + 6, 30, 30);
        if (day.day == today) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette::kCalToday);
            p.drawEllipse(circle);
            p.setPen(palette::kOnAccent);
        } else {
            p.setPen(calDayInk(day.day, !holiday.isEmpty(), theme, tokens.ink));
        }
        p.setFont(number);
        p.drawText(circle, Qt::AlignCenter, QString::number(day.day.day()));
        p.setFont(small);
        // The colour is chosen anew, because today's number was drawn in the colour for text on a
        // filled circle, which would not be readable on the bare ground.
        p.setPen(calDayInk(day.day, !holiday.isEmpty(), theme, tokens.muted));
        p.drawText(QRectF(42, day.top + 6, kDayColumn - 40, 30), Qt::AlignVCenter | Qt::AlignLeft,
                   _kDow(weekday, language));
        if (!holiday.isEmpty()) {
            p.setPen(theme.sun);
            p.setFont(calPixelFont(font(), 10));
            p.drawText(QRectF(4, day.top + 38, kDayColumn, 14), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(holiday, Qt::ElideRight, kDayColumn));
        }
        const bool past = key < todayKey;
        for (int r = 0; r < day.entries.size(); ++r) {
            const CalEntry &entry = day.entries[r];
            const QRectF row(kDayColumn + 8, day.top + 6 + r * kRow, width() - kDayColumn - 16,
                             kRow);
            // Has to stay before the save, so that a skipped row leaves the painter's save stack
            // balanced.
            if (row.bottom() < exposed.top() || row.top() > exposed.bottom())
                continue;
            p.save();
            if (past)
                p.setOpacity(0.72);
            p.setFont(tabular);
            p.setPen(tokens.muted);
            p.drawText(QRectF(row.left(), row.top(), kTimeColumn, row.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, calListTime(entry));
            p.setPen(Qt::NoPen);
            p.setBrush(hexColor(entry.event.color).value_or(palette::kCalToday));
            p.drawEllipse(QPointF(row.left() + kTimeColumn + 5, row.center().y()), 4, 4);
            double right = row.right();
            if (entry.readonly()) {
                icon(QStringLiteral("lock"), tokens.muted)
                    .paint(&p, QRect(int(right) - 16, int(row.center().y()) - 8, 16, 16));
                right -= 22;
            }
            p.setFont(title);
            p.setPen(tokens.ink);
            const QRectF text(row.left() + kTimeColumn + 16, row.top(),
                              right - row.left() - kTimeColumn - 16, row.height());
            p.drawText(
                text, Qt::AlignVCenter | Qt::AlignLeft,
                p.fontMetrics().elidedText(entry.event.title, Qt::ElideRight, int(text.width())));
            p.restore();
        }
        p.setPen(QPen(tokens.line, 1));
        p.drawLine(QPointF(8, day.top + day.height - 0.5),
                   QPointF(width() - 8, day.top + day.height - 0.5));
    }
}

// ---- Year overview.

CalYearView::CalYearView(const QList<CalEntry> &entries, QDate selected, bool workdaysOnly,
                         CalHooks hooks, QWidget *parent)
    : CalPaintedView(parent), m_counts(calHeatCounts(entries, selected.year())),
      m_selected(selected), m_workdays(workdaysOnly), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("velmail-cal-year"));
    setMinimumHeight(heightForWidth(kCalMinWidth));
}

// All measures follow from the width and the number of columns, and every method derives its
// positions from here, so drawing and taps agree. At 360 pixels with seven columns there are 2
// blocks per line, each 166 wide; a column is 23.7, the circle 20 and the block 24 + 18 + 6 * 23 +
// 20 = 200 high.
CalYearView::Geometry CalYearView::geometry(int width) const
{
    Geometry g;
    g.perRow = calYearPerRow(width);
    g.columns = m_workdays ? 5 : 7;
    // Two outer margins of 8 and a gap of 12 between blocks are taken off before the rest is
    // shared out.
    g.monthWidth = (width - 16 - (g.perRow - 1) * 12) / double(g.perRow);
    g.cellWidth = g.monthWidth / g.columns;
    // The limits keep the numbers readable in narrow blocks and stop the circles from growing with
    // wide ones.
    g.circle = std::clamp(int(g.cellWidth - 3), 16, 28);
    // Header, weekday labels, six weeks and the count line.
    g.blockHeight = 24 + 18 + 6 * (g.circle + 3) + 20;
    return g;
}

QPoint CalYearView::blockOrigin(int month, const Geometry &g) const
{
    const int index = month - 1;
    const int column = index % g.perRow;
    const int line = index / g.perRow;
    return QPoint(8 + int(column * (g.monthWidth + 12)), 8 + line * (g.blockHeight + 14));
}

// Rounds the number of lines up, then adds 40 for the legend and 88 of free space below. At 360
// pixels that is 8 + 6 * 214 + 40 + 88 = 1420.
int CalYearView::heightForWidth(int width) const
{
    const Geometry g = geometry(width);
    const int lines = (12 + g.perRow - 1) / g.perRow;
    return 8 + lines * (g.blockHeight + 14) + 40 + 88;
}

QRect CalYearView::headerRect(int month) const
{
    const Geometry g = geometry(width());
    const QPoint origin = blockOrigin(month, g);
    return QRect(origin, QSize(int(g.monthWidth), 22));
}

// The circle of a day; empty for another year and for a weekend day in the workdays view. Painting
// relies on the empty result to skip such days.
QRect CalYearView::dayRect(QDate day) const
{
    if (day.year() != m_selected.year())
        return {};
    const Geometry g = geometry(width());
    const QPoint origin = blockOrigin(day.month(), g);
    const QDate first(day.year(), day.month(), 1);
    const QDate start = calGridStart(first);
    for (int week = 0; week < 6; ++week) {
        const QList<QDate> days = calShownDays(start.addDays(7 * week), m_workdays);
        const qsizetype column = days.indexOf(day);
        if (column < 0)
            continue;
        const double cx = origin.x() + (column + 0.5) * g.cellWidth;
        // The 24 and 18 are the heights of the month's name and the weekday row, as in the block
        // height. Weeks are one circle plus 3 pixels apart.
        const double cy = origin.y() + 24 + 18 + week * (g.circle + 3) + g.circle / 2.0;
        return QRect(int(cx - g.circle / 2.0), int(cy - g.circle / 2.0), g.circle, g.circle);
    }
    return {};
}

std::optional<QDate> CalYearView::dayAt(QPoint point) const
{
    for (int month = 1; month <= 12; ++month) {
        const QDate first(m_selected.year(), month, 1);
        for (QDate day = first; day.month() == month; day = day.addDays(1)) {
            // The target is one pixel larger on each side than the circle. Weeks are 3 pixels
            // apart, so targets above and below each other still do not overlap.
            if (dayRect(day).adjusted(-1, -1, 1, 1).contains(point))
                return day;
        }
    }
    return std::nullopt;
}

// A month's name opens that month on its 1st, a day opens the month with that day.
void CalYearView::tapAt(QPoint point)
{
    for (int month = 1; month <= 12; ++month) {
        if (headerRect(month).contains(point)) {
            if (m_hooks.openMonth)
                m_hooks.openMonth(QDate(m_selected.year(), month, 1));
            return;
        }
    }
    if (const std::optional<QDate> day = dayAt(point); day && m_hooks.openMonth)
        m_hooks.openMonth(*day);
}

// Date, holiday and number of entries, joined by dots; the parts that do not apply are left out.
QString CalYearView::tipOf(QDate day) const
{
    const L l = L::app();
    QStringList parts = {_fmt(QStringLiteral("d MMM y"), day, l.code())};
    const QString holiday = _holName(_ymd(day), l.code());
    if (!holiday.isEmpty())
        parts.append(holiday);
    const int count = m_counts.value(_ymd(day));
    if (count == 1)
        parts.append(l.t(QStringLiteral("cal_year_item_one")));
    else if (count > 1)
        parts.append(
            l.t(QStringLiteral("cal_year_items"), {{QStringLiteral("n"), QString::number(count)}}));
    return parts.join(QStringLiteral(" · "));
}

bool CalYearView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const std::optional<QDate> day = dayAt(help->pos()))
            QToolTip::showText(help->globalPos(), tipOf(*day).toHtmlEscaped(), this);
        else
            QToolTip::hideText();
        // Tooltip events are finished here, also when no day was hit; everything else goes on to
        // the base class.
        return true;
    }
    return CalPaintedView::event(event);
}

void CalYearView::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    const CalTheme theme = CalTheme::of(tokens.dark);
    const L l = L::app();
    const QString language = l.code();
    const QDate today = QDate::currentDate();
    const Geometry g = geometry(width());
    const int year = m_selected.year();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont header = calPixelFont(font(), mail_type::kYearHeaderPx, QFont::Bold);
    const QFont dow = calPixelFont(font(), 10.5);
    // The number grows with the circle between 9 and 12.5 pixels, and calPixelFont then rounds: a
    // circle of 20 gives 9, one of 28 gives 13.
    const QFont number = calPixelFont(font(), std::clamp(g.circle * 0.45, 9.0, 12.5));
    QFont heavy = number;
    heavy.setWeight(QFont::ExtraBold);
    const QList<int> indexes =
        m_workdays ? QList<int>{1, 2, 3, 4, 5} : QList<int>{0, 1, 2, 3, 4, 5, 6};
    int lastBottom = 0;
    for (int month = 1; month <= 12; ++month) {
        const QPoint origin = blockOrigin(month, g);
        const QDate first(year, month, 1);
        p.setFont(header);
        p.setPen(today.year() == year && today.month() == month ? palette::kCalToday : tokens.ink);
        const QString name = language == u"ja"
                                 ? QString::number(month) + QStringLiteral("月")
                                 : _cap(_fmt(QStringLiteral("MMMM"), first, language));
        p.drawText(QRect(origin, QSize(int(g.monthWidth), 22)), Qt::AlignVCenter | Qt::AlignLeft,
                   name);
        p.setFont(dow);
        for (int c = 0; c < indexes.size(); ++c) {
            const int index = indexes[c];
            p.setPen(index == 0 ? theme.sun : index == 6 ? theme.sat : tokens.muted);
            p.drawText(QRectF(origin.x() + c * g.cellWidth, origin.y() + 24, g.cellWidth, 16),
                       Qt::AlignCenter, _kDow(index, language));
        }
        int sum = 0;
        for (QDate day = first; day.month() == month; day = day.addDays(1)) {
            const QRect circle = dayRect(day);
            // Leaving before the sum keeps the entries of hidden weekend days out of the month's
            // total.
            if (circle.isEmpty())
                continue;
            const QString key = _ymd(day);
            const int count = m_counts.value(key);
            // Adds up days, not entries: a single entry of three days raises the total by 3.
            sum += count;
            const bool holiday = !_holName(key, language).isEmpty();
            p.setPen(Qt::NoPen);
            // Today's fill takes the place of the heat colour, so its number of entries is told
            // only by the tooltip and the month's total.
            if (day == today) {
                p.setBrush(palette::kCalToday);
                p.drawEllipse(circle);
            } else if (const int level = calHeatLevel(count); level > 0) {
                p.setBrush(theme.heat[level - 1]);
                p.drawEllipse(circle);
            }
            // Bold numbers mark today, holidays and the highest heat step, which begins at 4
            // entries.
            p.setFont(day == today || holiday || count >= 4 ? heavy : number);
            p.setPen(day == today ? palette::kOnAccent
                                  : calDayInk(day, holiday, theme, tokens.ink));
            p.drawText(circle, Qt::AlignCenter, QString::number(day.day()));
        }
        const int countTop = origin.y() + 24 + 18 + 6 * (g.circle + 3);
        if (sum > 0) {
            p.setFont(dow);
            p.setPen(tokens.muted);
            const QString text = sum == 1 ? l.t(QStringLiteral("cal_year_item_one"))
                                          : l.t(QStringLiteral("cal_year_items"),
                                                {{QStringLiteral("n"), QString::number(sum)}});
            p.drawText(QRect(origin.x(), countTop, int(g.monthWidth), 18),
                       Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        // Blocks in one line share a bottom edge, so after the loop this is the lower end of the
        // last line, where the legend starts.
        lastBottom = std::max(lastBottom, origin.y() + g.blockHeight);
    }
    // Legend.
    int x = 8;
    const int y = lastBottom + 10;
    p.setFont(dow);
    p.setPen(tokens.muted);
    const QString legend = l.t(QStringLiteral("cal_year_legend")) + QStringLiteral(": ");
    p.drawText(QRect(x, y, width(), 22), Qt::AlignVCenter | Qt::AlignLeft, legend);
    x += p.fontMetrics().horizontalAdvance(legend) + 4;
    // Draws one legend sample at `x` and moves `x` past it. An invalid fill colour means an
    // outlined sample that explains only the colour of its text.
    const auto pill = [&](const QString &text, const QColor &fill, const QColor &ink) {
        const int w = p.fontMetrics().horizontalAdvance(text) + 16;
        // A sample that would pass the right margin is left out without moving `x`, so a shorter
        // one after it may still find room.
        if (x + w > width() - 8) {
            return;
        }
        p.setPen(fill.isValid() ? Qt::NoPen : QPen(tokens.line, 1));
        p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(QRectF(x, y + 2, w, 18), 9, 9);
        p.setPen(ink);
        p.drawText(QRect(x, y + 2, w, 18), Qt::AlignCenter, text);
        x += w + 6;
    };
    pill(QStringLiteral("1"), theme.heat[0], tokens.ink);
    pill(QStringLiteral("2–3"), theme.heat[1], tokens.ink);
    pill(QStringLiteral("4+"), theme.heat[2], tokens.ink);
    pill(_kDow(0, language), QColor(), theme.sun);
    pill(_kDow(6, language), QColor(), theme.sat);
    pill(l.t(QStringLiteral("cal_holiday")), QColor(), theme.sun);
}

} // namespace velmail
