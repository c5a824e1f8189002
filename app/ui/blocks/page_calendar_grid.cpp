/*
 * Turns one JSON block into a year of month cards, a month of painted day cells or a week of
 * chips, with the selected day's events listed below in the month and week modes.
 * KPageCalendarGrid keeps the block and the selected date, and build() replaces the whole body
 * from those two. Cells and chips send a date string to choose(), which moves the marks and
 * rebuilds just the detail part. Arrows, month cards and event cards go through open(), which
 * passes a copy of their JSON object to the owner's callback. Days are matched by comparing their
 * "date" text, not parsed dates.
 */
#include "ui/blocks/page_calendar_grid.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "ui/blocks/block_chips.h"
#include "ui/kit/painted_part_accessible.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

// ---- reading rules

bool KCalendarBlock::canOpen(const kjson::Object &map)
{
    // A non-empty route is what makes an entry a link; this one test decides whether arrows and
    // cards react, and open() repeats it before calling the owner.
    return !kjson::str(map, "route").isEmpty();
}

// The fallback count is "0", and trimming removes the space left by an empty word: "3" with
// "events" gives "3 events", "3" with no word gives "3".
QString KCalendarBlock::count(const kjson::Object &map, const QString &word)
{
    return (kjson::textOr(kjson::at(map, "count"), QStringLiteral("0")) + QLatin1Char(' ') + word)
        .trimmed();
}

// Qt counts Monday as 1 and Sunday as 7, so the remainder by 7 gives Sunday 0, Monday 1 and
// Saturday 6. Text that is no date gives -1.
int KCalendarBlock::weekdayFromSunday(const QString &isoDate)
{
    QDate date = QDate::fromString(isoDate, Qt::ISODate);
    // Second try, for text that reads only as a date with a time. A failed parse has an invalid
    // date too, so the check below covers both attempts.
    if (!date.isValid())
        date = QDateTime::fromString(isoDate, Qt::ISODate).date();
    return date.isValid() ? date.dayOfWeek() % 7 : -1;
}

// Takes "#" and six hex digits only. QColor itself would also accept names such as "red" or the
// short "#fff"; those give no colour here, and the caller falls back to its own.
std::optional<QColor> KCalendarBlock::eventColor(const kjson::Object &event)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    const QString color = kjson::str(event, "color");
    if (!pattern.match(color).hasMatch())
        return std::nullopt;
    return QColor(color);
}

namespace {

constexpr int kCellRadius = 5;
constexpr int kCellPadding = 4;
constexpr int kCalendarCardRadius = 10;
// Padding, dot and chevron sizes enter both the measured height of an event card and its painting,
// so both must keep using these same constants.
constexpr int kCalendarCardPadding = 12;
constexpr int kDotSize = 10;
constexpr int kChevronSize = 18;

QFont calendarFont(KTheme::Type role)
{
    return KTheme::font(role);
}

QFont weightedFont(KTheme::Type role, QFont::Weight weight)
{
    QFont font = KTheme::font(role);
    font.setWeight(weight);
    return font;
}

// Also serves hover: alpha 40 of 255 while pressed, 18 when the pointer is merely over the cell.
QColor pressTint(bool pressed)
{
    QColor tint = KTheme::kPrimary;
    tint.setAlpha(pressed ? 40 : 18);
    return tint;
}

// Lines of text painted centred in `width` from `y`; returns the y below them.
int paintCentredLines(QPainter &p, const QStringList &lines, const QFont &font, int x, int y,
                      int width)
{
    p.setFont(font);
    const QFontMetrics fm(font);
    for (const QString &line : lines) {
        p.drawText(QRect(x, y, width, fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += fm.height();
    }
    return y;
}

// ---- accessibility of the painted day cells

class MonthCellAccessible final : public QAccessibleInterface {
public:
    // Stands for one day by its index, because a day cell is painted and has no widget of its own.
    MonthCellAccessible(KCalendarMonthCells *grid, int day) : m_grid(grid), m_day(day) {}

    // Assistive software may hold this object after the grid is gone or has been given fewer days,
    // so the name, rectangle and selected state are read only after this check.
    [[nodiscard]] bool isValid() const override { return m_grid && m_day < m_grid->dayCount(); }
    // No QObject stands behind a painted cell; the grid's own interface creates this one directly
    // instead of going through the factory.
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override
    {
        return m_grid ? m_grid->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *parent() const override
    {
        // Links the cell back to the grid's interface, so the tree can be walked upwards as well
        // as down.
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        return m_grid->accessibleDayName(m_day);
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override
    {
        if (!isValid())
            return {};
        // dayRect() is in the grid's coordinates, while accessibility expects screen coordinates.
        const QRect local = m_grid->dayRect(m_day);
        return QRect(m_grid->mapToGlobal(local.topLeft()), local.size());
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Button; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (isValid()) {
            state.selected = m_grid->isChosen(m_day);
            state.invisible = !m_grid->isVisible();
        }
        return state;
    }

private:
    // Becomes null by itself when the grid is destroyed, which isValid() relies on.
    QPointer<KCalendarMonthCells> m_grid;
    int m_day;
};

// Presents the grid as a table whose children are its days. A child index equals the day index, so
// the blank cells before the first day are not counted.
class MonthCellsAccessible final : public QAccessibleWidget {
public:
    explicit MonthCellsAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Table)
    {
    }
    [[nodiscard]] int childCount() const override { return cells()->dayCount(); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        // Also catches the -1 that childAt() passes on when the point lies in a gap or on a blank
        // cell.
        if (index < 0 || index >= childCount())
            return nullptr;
        return m_children.at(index, [&] { return new MonthCellAccessible(cells(), index); });
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_children.indexOf(child);
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        return child(cells()->dayAt(cells()->mapFromGlobal(QPoint(x, y))));
    }

private:
    [[nodiscard]] KCalendarMonthCells *cells() const
    {
        // The cast holds because the factory below creates this class only for widgets whose class
        // name is KCalendarMonthCells.
        return static_cast<KCalendarMonthCells *>(widget());
    }
    mutable KChildInterfaces m_children;
};

// Qt asks installed factories by class name; returning null for other classes lets it go on
// looking for a suitable interface.
QAccessibleInterface *monthCellsFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("KCalendarMonthCells") && object && object->isWidgetType())
        return new MonthCellsAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

// ---- month cells

KCalendarMonthCells::KCalendarMonthCells(QWidget *parent) : QWidget(parent)
{
    // The function-local static runs its initialiser once, so the first grid installs the factory
    // and later ones skip it.
    static const bool installed = [] {
        QAccessible::installFactory(monthCellsFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("calendar-grid-month"));
    // Lets both Tab and a click give the grid focus; without focus the arrow keys would not reach
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the hover tint and
    // cursor would not follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

KCalendarMonthCells::~KCalendarMonthCells() = default;

// Only the first date is used to find a column; the other days fill the following cells in list
// order. The list must therefore run day by day without gaps, or days end up under the wrong
// heading.
void KCalendarMonthCells::setDays(QList<kjson::Object> days, QStringList headings,
                                  QString countWord, QString selected)
{
    m_days = std::move(days);
    // Headings are all or nothing: with any number other than seven the list is dropped and top()
    // leaves no room for a heading row.
    m_headings = headings.size() == 7 ? std::move(headings) : QStringList();
    m_countWord = std::move(countWord);
    m_selected = std::move(selected);
    const int weekday = m_days.isEmpty()
                            ? -1
                            : KCalendarBlock::weekdayFromSunday(kjson::str(m_days.first(), "date"));
    // A first day on Wednesday (3) leaves three blank cells before it; an empty list or unreadable
    // date (-1) leaves none.
    m_blanks = qMax(0, weekday);
    // Both are indexes into the old list and could point at another day, or past the end, in the
    // new one.
    m_pressed = -1;
    m_hovered = -1;
    // The new month may need another number of rows, so the layout has to ask for the size hint
    // again.
    updateGeometry();
    update();
}

// Emits no signal, so the owner can call it while handling chosen() without starting a loop.
void KCalendarMonthCells::setSelected(const QString &date)
{
    m_selected = date;
    update();
}

int KCalendarMonthCells::cellCount() const
{
    const int used = m_blanks + int(m_days.size());
    // Rounds up to whole weeks: 3 blanks and 30 days make 33, (33 + 6) / 7 is 5 rows, so 35 cells.
    return m_days.isEmpty() ? 0 : (used + 6) / 7 * 7;
}

int KCalendarMonthCells::top() const
{
    return m_headings.isEmpty() ? 0 : kHeadingHeight + kGap;
}

QRect KCalendarMonthCells::cellRect(int cell) const
{
    // Seven columns share what six gaps leave. The width stays fractional, so the remainder is
    // spread over the columns and not lost at the right edge.
    const double columnWidth = (width() - 6.0 * kGap) / 7.0;
    const int column = cell % 7;
    const int row = cell / 7;
    // Both edges are rounded from their exact position, not by adding up rounded widths, so errors
    // don't build up and the last column ends at the widget's width.
    const int left = int(std::lround(column * (columnWidth + kGap)));
    const int right = int(std::lround(column * (columnWidth + kGap) + columnWidth));
    return QRect(left, top() + row * (kRowHeight + kGap), right - left, kRowHeight);
}

QRect KCalendarMonthCells::dayRect(int day) const
{
    // Shifts the day past the leading blanks: with three blanks, day 0 sits in cell 3. An index
    // out of range gives an empty rectangle, which contains no point.
    return day >= 0 && day < dayCount() ? cellRect(day + m_blanks) : QRect();
}

int KCalendarMonthCells::dayAt(const QPoint &pos) const
{
    // Tests the same rectangles that are painted, so gaps, headings and blank cells all give -1.
    for (int day = 0; day < dayCount(); ++day) {
        if (dayRect(day).contains(pos))
            return day;
    }
    return -1;
}

bool KCalendarMonthCells::isChosen(int day) const
{
    // Plain text comparison: a "date" that carries a time would not match a selected date without
    // one.
    return day >= 0 && day < dayCount() && kjson::str(m_days.at(day), "date") == m_selected;
}

QString KCalendarMonthCells::cellCountText(int day) const
{
    return day >= 0 && day < dayCount()
               ? kjson::textOr(kjson::at(m_days.at(day), "count"), QStringLiteral("0"))
               : QString();
}

QString KCalendarMonthCells::accessibleDayName(int day) const
{
    if (day < 0 || day >= dayCount())
        return {};
    const kjson::Object &item = m_days.at(day);
    // The painted cell shows the bare number; the spoken name adds the word, so the number makes
    // sense without seeing the page.
    return kjson::str(item, "label") + QStringLiteral(" · ") +
           KCalendarBlock::count(item, m_countWord);
}

QSize KCalendarMonthCells::sizeHint() const
{
    const int rows = cellCount() / 7;
    // One gap fewer than rows: five rows take five row heights and four gaps. Without days only
    // the heading height remains.
    const int height = top() + (rows > 0 ? rows * kRowHeight + (rows - 1) * kGap : 0);
    return {7 * 44 + 6 * kGap, height};
}

QSize KCalendarMonthCells::minimumSizeHint() const
{
    // Columns may shrink from the preferred 44 pixels to 24, but the height stays the same because
    // it doesn't depend on the width.
    return {7 * 24 + 6 * kGap, sizeHint().height()};
}

void KCalendarMonthCells::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_headings.isEmpty()) {
        const QFont font = weightedFont(KTheme::Type::Caption, QFont::DemiBold);
        const QFontMetrics fm(font);
        p.setFont(font);
        p.setPen(KTheme::kMuted);
        for (int column = 0; column < 7; ++column) {
            // Day cells and headings share cellRect(), here for its left edge and width only,
            // which keeps each heading over its column.
            const QRect cell = cellRect(column);
            const QRect heading(cell.left(), 0, cell.width(), kHeadingHeight);
            p.drawText(heading, Qt::AlignCenter,
                       fm.elidedText(m_headings.at(column), Qt::ElideRight, heading.width() - 2));
        }
    }
    const QFont labelFont = calendarFont(KTheme::Type::Label);
    const QFont countFont = weightedFont(KTheme::Type::Body, QFont::DemiBold);
    const QFontMetrics labelMetrics(labelFont);
    const QFontMetrics countMetrics(countFont);
    for (int day = 0; day < dayCount(); ++day) {
        const QRect cell = dayRect(day);
        const bool chosen = isChosen(day);
        // The half-pixel inset centres the one-pixel outline on whole pixels, so it stays sharp
        // and inside the cell.
        const QRectF frame = QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(frame, kCellRadius, kCellRadius);
        p.setPen(QPen(chosen ? KTheme::kPrimary : KTheme::kCardBorder, 1));
        p.setBrush(chosen ? KTheme::kChosenFill : KTheme::kSurface);
        p.drawPath(shape);
        // A cell both pressed and hovered gets one tint, the stronger pressed one.
        if (day == m_pressed || day == m_hovered) {
            p.fillPath(shape, pressTint(day == m_pressed));
        }
        // The arrow keys move the selection itself and there is no separate cursor, so the focus
        // ring belongs on the chosen day. If that day isn't in the list, no ring is drawn.
        if (chosen && hasFocus()) {
            p.setPen(QPen(KTheme::kPrimary, KTheme::kFocusLineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(frame.adjusted(1, 1, -1, -1), kCellRadius, kCellRadius);
        }
        const int inner = cell.width() - 2 * kCellPadding;
        const QStringList lines =
            KRecordRowPaint::elidedLines(kjson::str(m_days.at(day), "label"), labelFont, inner, 2);
        // Label lines and count are centred as one block, so a one-line label starts lower than a
        // two-line one.
        const int contentHeight = int(lines.size()) * labelMetrics.height() + countMetrics.height();
        int y = cell.top() + (cell.height() - contentHeight) / 2;
        p.setPen(KTheme::kText);
        y = paintCentredLines(p, lines, labelFont, cell.left() + kCellPadding, y, inner);
        p.setPen(KTheme::kPrimary);
        p.setFont(countFont);
        p.drawText(QRect(cell.left() + kCellPadding, y, inner, countMetrics.height()),
                   Qt::AlignHCenter | Qt::AlignVCenter,
                   countMetrics.elidedText(cellCountText(day), Qt::ElideRight, inner));
    }
}

void KCalendarMonthCells::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Stores -1 when the press misses the days, which makes the release do nothing.
    m_pressed = dayAt(event->position().toPoint());
    update();
}

void KCalendarMonthCells::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared before choose() can emit, so slots and the next paint no longer see the cell as
    // pressed.
    const int pressed = std::exchange(m_pressed, -1);
    update();
    // Press and release must be on the same day; sliding off before letting go cancels the choice.
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        dayAt(event->position().toPoint()) == pressed)
        choose(pressed);
}

void KCalendarMonthCells::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = dayAt(event->position().toPoint());
    // Repaints only when the pointer crosses into another cell, a gap or a blank, not on each
    // move.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void KCalendarMonthCells::leaveEvent(QEvent *event)
{
    m_hovered = -1;
    update();
    QWidget::leaveEvent(event);
}

void KCalendarMonthCells::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -7;
        break;
    case Qt::Key_Down:
        step = 7;
        break;
    default:
        // Keys not handled here go to the base class, so they can still reach parent widgets.
        QWidget::keyPressEvent(event);
        return;
    }
    int current = -1;
    for (int day = 0; day < dayCount(); ++day) {
        if (isChosen(day)) {
            current = day;
            break;
        }
    }
    // From index 3, Down goes to 10, while Up gives -4 and is ignored by the range check. With no
    // selected day in the list, any arrow picks the first one.
    const int target = current < 0 ? 0 : current + step;
    if (target >= 0 && target < dayCount())
        choose(target);
    // Accepted even when the step leads nowhere, so at the month's edge the key doesn't go on to a
    // parent and scroll it.
    event->accept();
}

// The index must be valid, since the day is read without a check; both callers make sure of that.
void KCalendarMonthCells::choose(int day)
{
    const QString date = kjson::str(m_days.at(day), "date");
    if (date == m_selected)
        return;
    m_selected = date;
    update();
    // Moving between painted cells causes no focus change in Qt, so it is announced by hand, and
    // only while assistive software is active.
    if (QAccessible::isActive()) {
        if (QAccessibleInterface *own = QAccessible::queryAccessibleInterface(this)) {
            if (QAccessibleInterface *cell = own->child(day)) {
                QAccessibleEvent focused(cell, QAccessible::Focus);
                QAccessible::updateAccessibility(&focused);
            }
        }
    }
    // Emitted last, with the new selection already stored and the date in a local copy, so a slot
    // may replace the days.
    Q_EMIT chosen(date);
}

// ---- cards

KCalendarCard::KCalendarCard(Kind kind, QString title, QString subtitle, QColor dot, bool link,
                             QWidget *parent)
    : KTappable(parent), m_kind(kind), m_title(std::move(title)), m_subtitle(std::move(subtitle)),
      m_dot(dot)
{
    setTappable(link);
    setAccessibleName(m_subtitle.isEmpty() ? m_title
                                           : m_title + QStringLiteral(" · ") + m_subtitle);
    setSizePolicy(QSizePolicy::Expanding,
                  kind == Kind::Month ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    // Event text wraps, so its height depends on the width, and layouts ask heightForWidth() only
    // when this flag is set. Month cards get a fixed row height from the year grid.
    if (kind == Kind::Event) {
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

namespace {

// Used for measuring and for painting, so both break lines at the same place. At width 320 without
// a chevron, 320 - 24 - 10 leaves 286, less the space after the dot. The floor of 40 keeps the
// width positive on very narrow cards.
int eventTextWidth(int width, bool chevron)
{
    return qMax(40, width - 2 * kCalendarCardPadding - kDotSize - KTheme::kSpaceM -
                        (chevron ? kChevronSize + KTheme::kSpaceS : 0));
}

} // namespace

int KCalendarCard::heightForWidth(int width) const
{
    if (m_kind == Kind::Month)
        return KCalendarYearGrid::kRowHeight;
    const int textWidth = eventTextWidth(width, hasChevron());
    const QFont titleFont = weightedFont(KTheme::Type::Body, QFont::DemiBold);
    const QFont subtitleFont = calendarFont(KTheme::Type::Caption);
    // The limits of three title lines and two subtitle lines, and the 2 pixels between them, must
    // match paintEvent(), or text is cut off or space stays empty.
    int h = int(KRecordRowPaint::elidedLines(m_title, titleFont, textWidth, 3).size()) *
            QFontMetrics(titleFont).height();
    if (!m_subtitle.isEmpty()) {
        h += 2 + int(KRecordRowPaint::elidedLines(m_subtitle, subtitleFont, textWidth, 2).size()) *
                     QFontMetrics(subtitleFont).height();
    }
    // Short text still leaves room for the chevron: the smallest height is 18 + 24 = 42.
    return qMax(h, kChevronSize) + 2 * kCalendarCardPadding;
}

QSize KCalendarCard::sizeHint() const
{
    // Just a reference width for the hint; the real height follows from heightForWidth() once the
    // card has its width.
    const int width = 320;
    return {m_kind == Kind::Month ? 120 : width, heightForWidth(width)};
}

QPainterPath KCalendarCard::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCalendarCardRadius,
                        kCalendarCardRadius);
    return path;
}

void KCalendarCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KTheme::kCardBorder, 1));
    p.setBrush(KTheme::kSurface);
    p.drawPath(tapShape());
    // Must come after the surface fill, which would cover it, and before the text, which it would
    // otherwise tint.
    paintFeedback(p);
    if (m_kind == Kind::Month) {
        const QFont labelFont = weightedFont(KTheme::Type::BodyStrong, QFont::DemiBold);
        const QFont countFont = calendarFont(KTheme::Type::Caption);
        const int inner = width() - 2 * KTheme::kSpaceS;
        const QStringList lines = KRecordRowPaint::elidedLines(m_title, labelFont, inner, 2);
        const QFontMetrics countMetrics(countFont);
        const int contentHeight =
            int(lines.size()) * QFontMetrics(labelFont).height() + 2 + countMetrics.height();
        int y = (height() - contentHeight) / 2;
        // A month without a route is muted in both lines, which shows that it can't be opened.
        p.setPen(isTappable() ? KTheme::kText : KTheme::kMuted);
        y = paintCentredLines(p, lines, labelFont, KTheme::kSpaceS, y, inner) + 2;
        p.setFont(countFont);
        p.setPen(isTappable() ? KTheme::kPrimary : KTheme::kMuted);
        p.drawText(QRect(KTheme::kSpaceS, y, inner, countMetrics.height()), Qt::AlignCenter,
                   countMetrics.elidedText(m_subtitle, Qt::ElideRight, inner));
        // Month cards end here; the dot, left-aligned text and chevron below belong to event
        // cards.
        return;
    }
    const QFont titleFont = weightedFont(KTheme::Type::Body, QFont::DemiBold);
    const QFont subtitleFont = calendarFont(KTheme::Type::Caption);
    const QFontMetrics titleMetrics(titleFont);
    const int textLeft = kCalendarCardPadding + kDotSize + KTheme::kSpaceM;
    const int textWidth = eventTextWidth(width(), hasChevron());
    p.setPen(Qt::NoPen);
    p.setBrush(m_dot);
    // Centres the dot on the first title line, not on the card: with a 20-pixel line it starts at
    // 12 + 5 = 17.
    p.drawEllipse(QRectF(kCalendarCardPadding,
                         kCalendarCardPadding + (titleMetrics.height() - kDotSize) / 2.0, kDotSize,
                         kDotSize));
    int y = kCalendarCardPadding;
    p.setFont(titleFont);
    p.setPen(KTheme::kText);
    for (const QString &line : KRecordRowPaint::elidedLines(m_title, titleFont, textWidth, 3)) {
        p.drawText(QRect(textLeft, y, textWidth, titleMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, line);
        y += titleMetrics.height();
    }
    if (!m_subtitle.isEmpty()) {
        y += 2;
        const QFontMetrics subtitleMetrics(subtitleFont);
        p.setFont(subtitleFont);
        p.setPen(KTheme::kMuted);
        for (const QString &line :
             KRecordRowPaint::elidedLines(m_subtitle, subtitleFont, textWidth, 2)) {
            p.drawText(QRect(textLeft, y, textWidth, subtitleMetrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, line);
            y += subtitleMetrics.height();
        }
    }
    if (hasChevron()) {
        const QRect chevron(width() - kCalendarCardPadding - kChevronSize,
                            (height() - kChevronSize) / 2, kChevronSize, kChevronSize);
        KIcons::named(QStringLiteral("chevron_right"), KTheme::kOutline).paint(&p, chevron);
    }
}

// ---- year grid

KCalendarYearGrid::KCalendarYearGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("calendar-grid-year"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A narrower grid may hold fewer columns and so need more rows; the flag makes the layout ask
    // for the height again.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The card becomes the grid's child and is deleted with it. Qt doesn't show a child added to an
// already visible parent, so add cards before the grid is shown, as year() does.
void KCalendarYearGrid::addCard(KCalendarCard *card)
{
    card->setParent(this);
    m_cards.append(card);
    updateGeometry();
    place();
}

int KCalendarYearGrid::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Division rounded up: 12 cards in 5 columns give 16 / 5 = 3 rows, the last one partly filled.
    const int rows = (int(m_cards.size()) + columns - 1) / columns;
    return rows > 0 ? rows * kRowHeight + (rows - 1) * kGap : 0;
}

QSize KCalendarYearGrid::sizeHint() const
{
    return {4 * 120 + 3 * kGap, heightForWidth(4 * 120 + 3 * kGap)};
}

void KCalendarYearGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cards are in no layout, so nothing else would move them when the width changes.
    place();
}

void KCalendarYearGrid::place()
{
    const int columns = columnsFor(width());
    const double columnWidth = (width() - (columns - 1.0) * kGap) / columns;
    for (int i = 0; i < m_cards.size(); ++i) {
        const int column = i % columns;
        const int row = i / columns;
        // Edges are rounded as in the month cells, so the last column ends exactly at the right
        // edge.
        const int left = int(std::lround(column * (columnWidth + kGap)));
        const int right = int(std::lround(column * (columnWidth + kGap) + columnWidth));
        m_cards.at(i)->setGeometry(left, row * (kRowHeight + kGap), right - left, kRowHeight);
    }
}

// ---- the block

KPageCalendarGrid::KPageCalendarGrid(kjson::Object block, OpenFn onOpen, QWidget *parent)
    : QWidget(parent), m_block(std::move(block)), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("calendar-grid"));
    // The selection starts at the block's focus date and must be set before build(), which marks
    // that day and lists its events.
    m_selected = kjson::str(m_block, "focus");
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    build();
}

KPageCalendarGrid::~KPageCalendarGrid() = default;

void KPageCalendarGrid::setBlock(kjson::Object block)
{
    // Has to be compared before the new block is moved into m_block, which is still the old one
    // here.
    const bool sameFrame = kjson::str(block, "focus") == kjson::str(m_block, "focus") &&
                           kjson::str(block, "mode") == kjson::str(m_block, "mode");
    bool stillThere = false;
    for (const kjson::Object &day : kjson::objects(block, "days")) {
        if (kjson::str(day, "date") == m_selected) {
            stillThere = true;
            break;
        }
    }
    m_block = std::move(block);
    // A refresh keeps the user's day if focus and mode are unchanged and the day is still listed.
    // Moving to another month changes the focus, so the selection jumps to the new one.
    if (!sameFrame || !stillThere)
        m_selected = kjson::str(m_block, "focus");
    build();
}

QString KPageCalendarGrid::label(std::string_view key) const
{
    return kjson::str(kjson::object(m_block, "labels"), key);
}

QList<kjson::Object> KPageCalendarGrid::days() const
{
    return kjson::objects(m_block, "days");
}

QList<KCalendarCard *> KPageCalendarGrid::eventCards() const
{
    // Gives an empty list when no events are shown, because buildDetail() then leaves m_events
    // null.
    return m_events ? m_events->findChildren<KCalendarCard *>(QString(), Qt::FindDirectChildrenOnly)
                    : QList<KCalendarCard *>();
}

void KPageCalendarGrid::open(kjson::Object target)
{
    // Checked again here so that no caller can pass the owner an object without a route.
    if (!m_onOpen || !KCalendarBlock::canOpen(target))
        return;
    // The owner may replace this block while its routine runs: only the copy travels.
    OpenFn onOpen = m_onOpen;
    kDetach(onOpen(std::move(target)), QStringLiteral("opening a calendar link"));
}

void KPageCalendarGrid::build()
{
    // The control whose signal got us here may be in the body being replaced.
    if (m_body) {
        // Hidden at once because deleteLater() waits for the event loop; until then the old body
        // would show beside the new one.
        m_body->hide();
        m_body->deleteLater();
    }
    // These point into the old body. Cleared first, they can't lead choose() or buildDetail() to
    // widgets about to be deleted when the new mode doesn't create its own.
    m_cells = nullptr;
    m_year = nullptr;
    m_weekScroll = nullptr;
    m_chips.clear();
    m_selectedLine = nullptr;
    m_emptyLine = nullptr;
    m_events = nullptr;
    m_detail.clear();

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("calendar-grid-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(header());

    const QString mode = kjson::str(m_block, "mode");
    // The year view has no day selection, so it gets no detail part and m_detail stays null.
    if (mode == u"year") {
        column->addWidget(year());
    } else {
        if (mode == u"month") {
            m_cells = new KCalendarMonthCells;
            // Headings: every item by its text form, and only a list of exactly seven.
            QStringList headings;
            const kjson::Object labels = kjson::object(m_block, "labels");
            if (const kjson::Array *weekdays = kjson::arr(kjson::at(labels, "weekdays"))) {
                for (const kjson::Value &item : *weekdays)
                    headings.append(kjson::str(&item));
            }
            m_cells->setDays(days(), headings, label("event_count"), m_selected);
            connect(m_cells, &KCalendarMonthCells::chosen, this, &KPageCalendarGrid::choose);
            column->addWidget(m_cells);
        } else if (mode == u"week") {
            column->addWidget(week());
        }
        // Also reached with an unknown mode, which then shows just the header and the detail of
        // the selected date.
        auto *detail = new QWidget;
        detail->setObjectName(QStringLiteral("calendar-grid-detail"));
        auto *detailColumn = new QVBoxLayout(detail);
        detailColumn->setContentsMargins(0, KTheme::kSpaceXs, 0, 0);
        detailColumn->setSpacing(KTheme::kSpaceS);
        column->addWidget(detail);
        // Must be set before buildDetail(), which returns at once without it.
        m_detail = detail;
        buildDetail();
    }
    m_column->addWidget(body);
    m_body = body;
}

QWidget *KPageCalendarGrid::header()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("calendar-grid-header"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceS);
    m_previous = navigation("previous", QStringLiteral("chevron_left"));
    m_next = navigation("next", QStringLiteral("chevron_right"));
    auto *period =
        new QLabel(kjson::str(m_block, "from") + QStringLiteral(" — ") + kjson::str(m_block, "to"));
    period->setObjectName(QStringLiteral("calendar-grid-period"));
    // The period comes from the block, so markup in it is shown as plain characters.
    period->setTextFormat(Qt::PlainText);
    period->setAlignment(Qt::AlignCenter);
    period->setWordWrap(true);
    period->setFont(weightedFont(KTheme::Type::TitleSmall, QFont::DemiBold));
    layout->addWidget(m_previous);
    layout->addWidget(period, 1);
    layout->addWidget(m_next);
    return row;
}

QToolButton *KPageCalendarGrid::navigation(const char *which, const QString &icon)
{
    // Without this object in the block there is no route, and the button below ends up disabled.
    const kjson::Object target = kjson::object(m_block, which);
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("calendar-grid-") + QLatin1String(which));
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setIcon(KIcons::named(icon, KTheme::kText));
    // The target's own label comes first; otherwise the block's "labels" entry under the same key
    // is used.
    QString tip = kjson::str(target, "label");
    if (tip.isEmpty())
        tip = label(which);
    // Tooltips guess whether their text is rich, so tags are escaped; the accessible name is
    // always plain and stays as it is.
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setEnabled(KCalendarBlock::canOpen(target));
    button->setCursor(Qt::PointingHandCursor);
    // Captures its own copy of the target, so the click doesn't depend on m_block staying the
    // same.
    connect(button, &QToolButton::clicked, this, [this, target] { open(target); });
    return button;
}

QWidget *KPageCalendarGrid::week()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("calendar-grid-week"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceS);
    const QString word = label("event_count");
    for (const kjson::Object &day : days()) {
        const QString date = kjson::str(day, "date");
        auto *chip = kBlockChip(kjson::str(day, "label") + QStringLiteral(" · ") +
                                KCalendarBlock::count(day, word));
        // choose() finds the chip through this name, so the prefix and date form must match the
        // ones there.
        chip->setObjectName(QStringLiteral("calendar-grid-day-") + date);
        chip->setChecked(date == m_selected);
        connect(chip, &QAbstractButton::clicked, this, [this, chip, date] {
            // A click may toggle the chip off, and choose() returns early for the day already
            // selected; without this line that day would lose its mark.
            chip->setChecked(true);
            choose(date);
        });
        layout->addWidget(chip);
        m_chips.append(chip);
    }
    layout->addStretch(1);
    m_weekScroll = new KBlockChipScroll;
    m_weekScroll->setObjectName(QStringLiteral("calendar-grid-week-scroll"));
    m_weekScroll->setFrameShape(QFrame::NoFrame);
    m_weekScroll->setWidgetResizable(true);
    m_weekScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_weekScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_weekScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // There is no vertical scroll bar, so the area takes the full height of the row, measured once
    // the chips are in it.
    m_weekScroll->setFixedHeight(row->sizeHint().height());
    m_weekScroll->setWidget(row);
    m_weekScroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which turns background filling on for the widget it receives.
    row->setAutoFillBackground(false);
    return m_weekScroll;
}

QWidget *KPageCalendarGrid::year()
{
    m_year = new KCalendarYearGrid;
    const QString word = label("event_count");
    for (const kjson::Object &month : kjson::objects(m_block, "months")) {
        auto *card = new KCalendarCard(KCalendarCard::Kind::Month, kjson::str(month, "label"),
                                       KCalendarBlock::count(month, word), KTheme::kPrimary,
                                       KCalendarBlock::canOpen(month));
        card->setObjectName(QStringLiteral("calendar-grid-month-") + kjson::str(month, "date"));
        // The month is captured by value, so the card keeps its target whatever happens to the
        // loop variable or the block.
        connect(card, &QAbstractButton::clicked, this, [this, month] { open(month); });
        m_year->addCard(card);
    }
    return m_year;
}

void KPageCalendarGrid::choose(const QString &date)
{
    // Choosing the same day again leaves the detail part, and the widgets in it, untouched.
    if (date == m_selected)
        return;
    m_selected = date;
    // Needed when the change didn't start in the cells; when it did, they already hold this date
    // and are merely repainted.
    if (m_cells)
        m_cells->setSelected(date);
    // Goes through all the chips so that the previously chosen one is unchecked as well, and
    // scrolls the new one into view.
    for (KTappable *chip : std::as_const(m_chips)) {
        const bool chosen = chip->objectName() == QStringLiteral("calendar-grid-day-") + date;
        chip->setChecked(chosen);
        if (chosen && m_weekScroll)
            m_weekScroll->ensureWidgetVisible(chip);
    }
    // Rebuilding only this part leaves the cells and chips alive, so they keep keyboard focus and
    // the scroll position.
    buildDetail();
}

void KPageCalendarGrid::buildDetail()
{
    if (!m_detail)
        return;
    // The cast relies on build() having given this widget a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(m_detail->layout());
    // The line and the cards are made anew in a fresh container; the old one goes later.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands over the layout item, which doesn't own its widget; the two are therefore
        // disposed of separately.
        delete item;
    }
    m_selectedLine = nullptr;
    m_emptyLine = nullptr;
    m_events = nullptr;

    // Stays empty when the selected date isn't among the days; the line then shows the focus date
    // and the list counts as empty.
    std::optional<kjson::Object> chosenDay;
    for (const kjson::Object &day : days()) {
        if (kjson::str(day, "date") == m_selected) {
            chosenDay = day;
            break;
        }
    }
    auto *line =
        new QLabel(chosenDay ? kjson::str(*chosenDay, "date") : kjson::str(m_block, "focus"));
    line->setObjectName(QStringLiteral("calendar-grid-selected-date"));
    line->setTextFormat(Qt::PlainText);
    line->setFont(weightedFont(KTheme::Type::Body, QFont::DemiBold));
    column->addWidget(line);
    m_selectedLine = line;

    const QList<kjson::Object> events =
        chosenDay ? kjson::objects(*chosenDay, "events") : QList<kjson::Object>();
    // A day without events and a missing day look the same: the "empty" text, with m_events left
    // null.
    if (events.isEmpty()) {
        auto *empty = new QLabel(label("empty"));
        empty->setObjectName(QStringLiteral("calendar-grid-empty"));
        empty->setTextFormat(Qt::PlainText);
        empty->setWordWrap(true);
        empty->setFont(calendarFont(KTheme::Type::Body));
        QPalette palette = empty->palette();
        palette.setColor(QPalette::WindowText, KTheme::kMuted);
        empty->setPalette(palette);
        column->addWidget(empty);
        m_emptyLine = empty;
        return;
    }
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("calendar-grid-events"));
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(KTheme::kSpaceS);
    for (const kjson::Object &event : events) {
        // A missing or malformed colour falls back to the primary colour, so the dot is still
        // visible.
        const QColor dot = KCalendarBlock::eventColor(event).value_or(KTheme::kPrimary);
        auto *card = new KCalendarCard(KCalendarCard::Kind::Event, kjson::str(event, "title"),
                                       kjson::str(event, "subtitle"), dot,
                                       KCalendarBlock::canOpen(event), list);
        card->setObjectName(QStringLiteral("calendar-grid-event-") + kjson::str(event, "id"));
        // The event is copied into the handler, so a click still has its data if the block has
        // been replaced.
        connect(card, &QAbstractButton::clicked, this, [this, event] { open(event); });
        listColumn->addWidget(card);
    }
    column->addWidget(list);
    m_events = list;
}
