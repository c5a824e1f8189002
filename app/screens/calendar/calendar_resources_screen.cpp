/*
 * Shows how rooms, vehicles and other resources are booked, as day bars, a painted period grid or
 * month cards. The screen's fields hold the mode, dates, kinds and time window; an action changes
 * them and asks for a reload, which sends them as the query. The answer is first written back into
 * those fields and then drawn by rebuilding the whole content, so widgets live only until the next
 * drawing. Choosing a cell in the grid or a month card opens that day and remembers where to
 * return, and choosing a free slot closes the screen with the slot as its result.
 */
#include "screens/calendar/calendar_resources_screen.h"
#include "screens/calendar/calendar_palette.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "desktop/work_habits.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/calendar/calendar_availability_screen.h"
#include "screens/calendar/calendar_filters.h"
#include "screens/calendar/calendar_type.h"
#include "screens/calendar/model/endpoints.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

QColor resAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

QFrame *resCard(const QString &key)
{
    auto *card = new QFrame;
    card->setObjectName(key);
    // Row keys hold ":", which a selector by name cannot match: select by a property.
    card->setProperty("resCard", true);
    // The property selector keeps the frame style on the card itself. QLabel derives from QFrame,
    // so a bare QFrame rule would also draw a border around the labels inside.
    card->setStyleSheet(QStringLiteral("QFrame[resCard=\"true\"] { background: white; border: 1px "
                                       "solid %1; border-radius: 10px; }")
                            .arg(calpal::kGridLine.name()));
    return card;
}

/// A resource's card and the start of its head row: the kind's icon, then its name over its
/// sub line (when it has one). The caller ends the head row and adds it to `body`.
struct ResRowCard {
    QFrame *card = nullptr;
    QVBoxLayout *body = nullptr;
    QHBoxLayout *head = nullptr;
};

// The head layout has no parent when it is returned. Its widgets join the card only when the
// caller adds the head to the body, which lets the caller first append a chip or a count at the
// end of the row.
ResRowCard resRowCard(const QString &key, const ResourceRow &row, int boldPx, int normalPx)
{
    ResRowCard parts;
    parts.card = resCard(key);
    parts.body = new QVBoxLayout(parts.card);
    parts.body->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM,
                                   KTheme::kSpaceM);
    parts.body->setSpacing(KTheme::kSpaceXs);
    parts.head = new QHBoxLayout;
    parts.head->addWidget(
        new KIconView(KIcons::named(kcalres::kindIcon(row.kind)), 20, calpal::kResource));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(new KKitLabel(row.label, boldPx, QFont::Bold, KTheme::kText));
    if (!row.sub.isEmpty())
        names->addWidget(new KKitLabel(row.sub, normalPx, QFont::Normal, KTheme::kMuted));
    // The stretch gives the names all spare width, so whatever the caller appends to the head
    // stands at the right edge.
    parts.head->addLayout(names, 1);
    return parts;
}

/// The column the cards of a view stand in, 10 apart.
QVBoxLayout *resCardColumn(QWidget *list, const QString &name)
{
    list->setObjectName(name);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    return column;
}

// A verdict's colour and icon for the window chip and glyph.
QColor resVerdictColour(const QString &verdict)
{
    // Every verdict other than "free" and "busy" lands on Warning, including an empty one, so a
    // caller that wants no colour for an empty verdict has to test for it first.
    const KToneKind kind = verdict == u"free"   ? KToneKind::Success
                           : verdict == u"busy" ? KToneKind::Danger
                                                : KToneKind::Warning;
    return calpal::kVerdictTones.of(kind).fg;
}

QString resVerdictGlyph(const QString &verdict)
{
    // An empty verdict means there is nothing to show, and callers test the empty result to leave
    // the mark out. An unknown verdict still shows as "!".
    if (verdict.isEmpty())
        return {};
    if (verdict == u"free")
        return QStringLiteral("\u2713");
    if (verdict == u"busy")
        return QStringLiteral("\u2715");
    return QStringLiteral("!");
}

} // namespace

// ---- dates, texts, colours

namespace kcalres {

QString t(const QString &lang, const QString &key)
{
    const QString text = kCalResourcesText(lang, key);
    // Only a null text falls back to the key. A text that is present but empty is returned as it
    // is.
    return text.isNull() ? key : text;
}

// Writes 2024-05-01 as "2024年5月1日" with the weekday in brackets for "jp", and as "01/05/2024" with
// the weekday after it for any other language. A text that is no date comes back unchanged, so a
// label shows what the server sent rather than nothing.
QString dayLabel(const QString &text, const QString &lang)
{
    const std::optional<QDate> day = kcalav::parse(text);
    if (!day)
        return text;
    if (lang == u"jp")
        return QStringLiteral("%1年%2月%3日(%4)")
            .arg(day->year())
            .arg(day->month())
            .arg(day->day())
            .arg(kcalav::dowOf(text, lang));
    return QStringLiteral("%1/%2/%3 %4")
        .arg(day->day(), 2, 10, QLatin1Char('0'))
        .arg(day->month(), 2, 10, QLatin1Char('0'))
        .arg(day->year())
        .arg(kcalav::dowOf(text, lang));
}

// The order of day and month depends on the language: 2024-05-01 is "5/1" for "jp" and "1/5"
// otherwise. Neither form pads with zeros.
QString shortDay(const QString &text, const QString &lang)
{
    const std::optional<QDate> day = kcalav::parse(text);
    if (!day)
        return text;
    if (lang == u"jp")
        return QStringLiteral("%1/%2").arg(day->month()).arg(day->day());
    return QStringLiteral("%1/%2").arg(day->day()).arg(day->month());
}

// Works on the text's parts without parsing a date: "2024-05" becomes "2024年5月" for "jp" and
// "05/2024" otherwise. Going through a number drops the leading zero; a month part that is no
// number is shown as written, and a text without "-" is returned whole.
QString monthLabel(const QString &text, const QString &lang)
{
    const QStringList parts = text.split(u'-');
    if (parts.size() < 2)
        return text;
    if (lang == u"jp") {
        bool ok = false;
        const int month = parts[1].toInt(&ok);
        return parts[0] + QStringLiteral("年") + (ok ? QString::number(month) : parts[1]) +
               QStringLiteral("月");
    }
    return parts[1] + u'/' + parts[0];
}

// Finds a month to start from in three tries: the month text, then the month of the day, then the
// current month. It then moves one month, and every direction that is not negative counts as
// forward. "2024-12" with 1 becomes 2025-01-01, and cutting the last three characters leaves
// "2025-01".
QString stepMonth(const QString &month, const QString &day, int direction)
{
    std::optional<QDate> first = kcalav::parse(month + QStringLiteral("-01"));
    if (!first)
        first = kcalav::parse(day);
    const QDate base = first ? QDate(first->year(), first->month(), 1)
                             : QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const QDate moved = base.addMonths(direction < 0 ? -1 : 1);
    return kcalav::ymd(moved).left(kcalav::ymd(moved).size() - 3);
}

KToneColors cellColors(const QString &state)
{
    // A state that is none of the three, an empty one included, gets the neutral tones, so a new
    // server state still draws a readable cell.
    const KToneKind kind = state == u"free"      ? KToneKind::Success
                           : state == u"partial" ? KToneKind::Warning
                           : state == u"full"    ? KToneKind::Danger
                                                 : KToneKind::Neutral;
    return calpal::kCellTones.of(kind);
}

QColor legendColor(const QString &state)
{
    // A legend entry's swatch by its state; another state has the muted ground.
    static const KPaletteRow<QColor> kLegendSwatches[] = {
        {u"free", calpal::kFreeFill},      {u"partial", calpal::kPartialFill},
        {u"booked", calpal::kPartialFill}, {u"meeting", resAlpha(calpal::kMeeting, 0.35)},
        {u"full", calpal::kFull},
    };
    return kPaletteOf(kLegendSwatches, state, KRole::kSurfaceMuted);
}

QString kindIcon(const QString &kind)
{
    if (kind == u"room")
        return QStringLiteral("meeting_room");
    if (kind == u"vehicle")
        return QStringLiteral("directions_car");
    return QStringLiteral("devices");
}

// The time must follow a "T" or a space: "2024-05-01T09:30" gives "09:30", while a date alone or a
// bare "09:30" gives an empty text. The day rows use that empty result to fall back to the slot's
// own times.
QString timeOf(const QString &dateTime)
{
    static const QRegularExpression pattern(QStringLiteral("[T ](\\d{2}:\\d{2})"));
    const QRegularExpressionMatch match = pattern.match(dateTime);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The last hour is forced above the first, so the span that x() divides by is at least one hour: 9
// to 9 becomes 9 to 10.
DayBarGeometry::DayBarGeometry(qint64 fromHour, qint64 toHour, qreal barWidth)
    : first(int(fromHour)), last(toHour > fromHour ? int(toHour) : int(fromHour) + 1),
      width(barWidth)
{
}

// Maps a minute of the day to a pixel and clamps it to the bar. For hours 8 to 20 over 360 pixels
// the span is 720 minutes, so 10:00 (600) lies at (600 - 480) / 720 * 360 = 60. Minutes before the
// first hour give 0 and those after the last give the full width.
qreal DayBarGeometry::x(qint64 minute) const
{
    const qreal span = qreal(last - first) * 60;
    const qreal at = std::clamp(qreal(minute) - qreal(first) * 60, 0.0, span);
    return at / span * width;
}

// On a 360-pixel bar from 8 to 20, a booking from 10:00 to 10:05 would be 2.5 pixels wide and is
// widened to 3, so short bookings stay visible.
QRectF DayBarGeometry::booking(qint64 startMin, qint64 endMin, qreal height) const
{
    const qreal left = x(startMin);
    // At least 3 px, at most the bar; in a bar narrower than 3 px the segment fills it.
    const qreal segment = std::min(std::max(x(endMin) - left, 3.0), width);
    return {left, 0, segment, height};
}

QList<int> DayBarGeometry::ticks() const
{
    QList<int> out;
    // Beyond twelve hours only every second hour is marked, counted from the first. 8 to 20 gives
    // 13 marks; 8 to 21 gives 8, 10 and so on up to 20, and the last hour itself gets none.
    const int step = last - first > 12 ? 2 : 1;
    for (int hour = first; hour <= last; hour += step)
        out << hour;
    return out;
}

qreal DayBarGeometry::past(qint64 nowMin) const
{
    // A negative minute means the day shown has no current time, so nothing of it counts as past.
    return nowMin < 0 ? 0 : x(nowMin);
}

// Centres a 28-pixel label on its hour and keeps it inside the bar. For 8 to 20 over 360 pixels,
// hour 8 would start at -14 and moves to 0, and hour 20 would start at 346 and moves to 332.
qreal DayBarGeometry::labelLeft(int hour) const
{
    // std::clamp needs its lower bound not above its upper one, which width - 28 would break in a
    // narrower bar.
    if (width < 28)
        return 0;
    return std::clamp(x(qint64(hour) * 60) - 14, 0.0, width - 28);
}

} // namespace kcalres

// ---- day bar

KResDayBar::KResDayBar(QList<ResourceBooking> items, qint64 fromHour, qint64 toHour, qint64 nowMin,
                       QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_from(fromHour), m_to(toHour), m_now(nowMin)
{
    // 22 pixels of bar and 16 of hour labels below it. The size hints and the rectangles in
    // paintEvent repeat these numbers and have to change with them.
    setFixedHeight(22 + 16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize KResDayBar::sizeHint() const
{
    return {300, 38};
}

QSize KResDayBar::minimumSizeHint() const
{
    // No minimum width, so the bar shrinks with its card; the geometry works for any width, down
    // to zero.
    return {0, 38};
}

// Paints from back to front: the free ground, the hour lines, the bookings, then the shade over
// the time gone by. Each layer covers the one before, so the shade also dims bookings that are
// over. The outline and hour labels come last, outside the clip.
void KResDayBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Built anew on each paint because the positions depend on the current width.
    const kcalres::DayBarGeometry bar(m_from, m_to, width());
    const QRectF box(0, 0, width(), 22);
    QPainterPath clip;
    clip.addRoundedRect(box, 6, 6);
    // The clip rounds the ends of everything filled inside the bar. It has to be undone by the
    // restore below, since the hour labels stand under the box and would be cut away entirely.
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(box, calpal::kFreeFill);
    for (const int hour : bar.ticks())
        painter.fillRect(QRectF(bar.x(qint64(hour) * 60), 0, 1, 22), resAlpha(Qt::white, 0.7));
    for (const ResourceBooking &item : m_items)
        painter.fillRect(bar.booking(item.startMin, item.endMin, 22),
                         item.meeting() ? resAlpha(calpal::kMeeting, 0.75)
                                        : resAlpha(calpal::kBusy, 0.85));
    if (m_now >= 0)
        painter.fillRect(QRectF(0, 0, bar.past(m_now), 22), resAlpha(KRole::kTextFaint, 0.55));
    painter.restore();
    painter.setPen(QPen(resAlpha(calpal::kFree, 0.5), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inside, so the one-pixel line covers whole pixels instead of blurring over two.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    QFont small = font();
    small.setPixelSize(calendar_type::kKResDayBarPx);
    painter.setFont(small);
    painter.setPen(calpal::kNoState);
    for (const int hour : bar.ticks())
        painter.drawText(QRectF(bar.labelLeft(hour), 22, 28, 16), Qt::AlignCenter,
                         QString::number(hour));
}

// ---- period grid

namespace {

// One painted cell of the grid, announced as a button.
class ResGridCellAccessible final : public QAccessibleInterface {
public:
    ResGridCellAccessible(KResGridCanvas *canvas, int index) : m_canvas(canvas), m_index(index) {}
    // Assistive tools can keep an interface longer than the widget lives. The guarded pointer
    // turns null with the canvas, and the cell then reports itself invalid and answers with empty
    // values.
    bool isValid() const override { return m_canvas && m_index < m_canvas->cellCount(); }
    // A painted cell has no QObject behind it. It is therefore registered by hand and found again
    // by its id, not through an object.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_canvas ? m_canvas->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_canvas.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    // Only the name is answered; descriptions, values and other kinds of text are empty.
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || kind != QAccessible::Name)
            return {};
        return m_canvas->cellAt(m_index).name;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Cell rectangles are in canvas coordinates, while accessibility expects screen
        // coordinates. Only the corner needs mapping, as the size is the same in both.
        const QRect local = m_canvas->cellAt(m_index).rect;
        return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<KResGridCanvas> m_canvas;
    int m_index;
};

// Presents the canvas as a table whose children are the painted cells. A cell's interface is made
// when it is first asked for and kept by id, so the same index gives the same interface from then
// on. The destructor deletes those that were made.
class ResGridAccessible final : public QAccessibleWidget {
public:
    explicit ResGridAccessible(KResGridCanvas *canvas)
        : QAccessibleWidget(canvas, QAccessible::Table)
    {
    }
    int childCount() const override { return canvas()->cellCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto found = m_children.constFind(index);
        if (found != m_children.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *cell = new ResGridCellAccessible(canvas(), index);
        // Registering hands the interface to Qt's cache, which owns it from here. That is why only
        // the id is stored and the destructor deletes through QAccessible instead of using delete.
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(cell);
        m_children.insert(index, id);
        return cell;
    }
    // Looks only among the cells already handed out. An interface that child() did not create
    // gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    ~ResGridAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

private:
    KResGridCanvas *canvas() const { return static_cast<KResGridCanvas *>(widget()); }
    // Index to registered id. It is mutable because child() is const and fills it on demand.
    mutable QHash<int, QAccessible::Id> m_children;
};

// Qt offers each class name of an object's inheritance chain to the factories, and a null answer
// lets it go on looking. The name test is also what makes the cast valid, so the literal has to
// follow any renaming of the canvas class.
QAccessibleInterface *resGridAccessibleFactory(const QString &className, QObject *object)
{
    if (className == u"KResGridCanvas" && object && object->isWidgetType())
        return new ResGridAccessible(static_cast<KResGridCanvas *>(object));
    return nullptr;
}

} // namespace

KResGridCanvas::KResGridCanvas(CalendarResourcesPage page, QWidget *parent)
    : QWidget(parent), m_page(std::move(page))
{
    // A function-local static runs its initialiser once per process, so the factory is installed
    // with the first canvas and not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(resGridAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("res-grid"));
    setCursor(Qt::PointingHandCursor);
    // Flattens the cells row by row into one index, used by painting's helpers, the mouse and
    // accessibility alike. Rows may differ in length, so an index cannot be computed from a column
    // count. In each point x is the row and y the column, the reverse of screen coordinates.
    for (int r = 0; r < m_page.rows.size(); ++r)
        for (int c = 0; c < m_page.rows[r].cells.size(); ++c)
            m_index << QPoint(r, c);
    // The size follows from the page, which does not change during the canvas's life, so it is
    // fixed once, after the page is in place.
    setFixedSize(sizeHint());
}

QSize KResGridCanvas::sizeHint() const
{
    // The wider of the day heads and the longest row decides, so neither heads nor cells are cut
    // when their counts differ.
    qsizetype columns = m_page.days.size();
    for (const ResourceRow &row : m_page.rows)
        columns = std::max(columns, row.cells.size());
    return {int(columns) * kColumn, kHead + int(m_page.rows.size()) * kRow};
}

int KResGridCanvas::cellCount() const
{
    return int(m_index.size());
}

// Works out one cell on request: its rectangle, its date, and the key and spoken name built from
// the row. The name is put together in the session's current language at each call. An index out
// of range gives an empty cell.
KResGridCanvas::Cell KResGridCanvas::cellAt(int index) const
{
    if (index < 0 || index >= m_index.size())
        return {};
    const QPoint at = m_index[index];
    const ResourceRow &row = m_page.rows[at.x()];
    const ResourceCell &cell = row.cells[at.y()];
    Cell out;
    out.date = cell.date;
    // The same pattern as the object names of the month cards' day buttons, so a cell is found by
    // row and date in either view.
    out.key = QStringLiteral("res-cell-") + row.key + u'-' + out.date;
    // Three pixels short of the grid step, which leaves a gap between neighbours. A click in that
    // gap belongs to no cell.
    out.rect = QRect(at.y() * kColumn + 1, kHead + at.x() * kRow + 1, kColumn - 3, kRow - 3);
    const QString lang = kcalav::lang(KSession::instance().lang());
    out.name = row.label + QStringLiteral(", ") + kcalres::dayLabel(out.date, lang) +
               QStringLiteral(": ") + m_page.stateLabel(cell.state);
    if (cell.count >= 1)
        out.name += QStringLiteral(", ") + QString::number(cell.count);
    return out;
}

// Searches all cells in order; an unknown key gives an empty rectangle.
QRect KResGridCanvas::cellRect(const QString &key) const
{
    for (int index = 0; index < m_index.size(); ++index) {
        const Cell cell = cellAt(index);
        if (cell.key == key)
            return cell.rect;
    }
    return {};
}

// Draws only the columns and rows that the dirty rectangle touches, so scrolling a long period
// sideways does not repaint every cell. Each loop is also bounded by the actual number of days,
// rows and cells.
void KResGridCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect dirty = event->rect();
    const int firstColumn = std::max(0, dirty.left() / kColumn);
    const int lastColumn = dirty.right() / kColumn;
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(calendar_type::kKResGridCanvasPx);
    QFont small = font();
    small.setPixelSize(calendar_type::kKResGridCanvasPx2);
    // Day heads.
    if (dirty.top() < kHead) {
        for (int c = firstColumn; c <= lastColumn && c < m_page.days.size(); ++c) {
            const ResourceDay &day = m_page.days[c];
            const QRectF box(c * kColumn + 1.5, 1.5, 46, 52);
            painter.setPen(QPen(day.today ? calpal::kResource : calpal::kGridLine, 1));
            painter.setBrush(day.today ? calpal::kTodayFill : QColor(Qt::white));
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            // A holiday takes the Sunday colour whatever its weekday, so a holiday on a Saturday
            // is red and not in the Saturday colour.
            const QColor colour = day.holiday || day.dow == 0 ? calpal::kFailure
                                  : day.dow == 6              ? calpal::kResource
                                                              : calpal::kWeekday;
            painter.setPen(colour);
            painter.setFont(bold);
            painter.drawText(QRectF(box.left(), box.top() + 6, 46, 20), Qt::AlignCenter,
                             QString::number(day.day));
            painter.setFont(small);
            painter.drawText(QRectF(box.left(), box.top() + 26, 46, 18), Qt::AlignCenter,
                             day.dowLabel);
        }
    }
    // Cells, by position under the heads.
    const int firstRow = std::max(0, (dirty.top() - kHead) / kRow);
    const int lastRow = (dirty.bottom() - kHead) / kRow;
    for (int r = firstRow; r <= lastRow && r < m_page.rows.size(); ++r) {
        const QList<ResourceCell> &cells = m_page.rows[r].cells;
        for (int c = firstColumn; c <= lastColumn && c < cells.size(); ++c) {
            const ResourceCell &cell = cells[c];
            const KToneColors colours = kcalres::cellColors(cell.state);
            const QRectF box(c * kColumn + 1.5, kHead + r * kRow + 1.5, 46, 48);
            painter.setPen(QPen(resAlpha(colours.line, 0.6), 1));
            painter.setBrush(colours.bg);
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.setPen(colours.fg);
            const qint64 count = cell.count;
            // The count takes the upper part of the cell and the verdict mark the lower. Without a
            // count the mark is centred over the cell's full 48 pixels. A cell with neither shows
            // only its colours.
            const QString glyph = resVerdictGlyph(cell.win);
            if (count > 0) {
                painter.setFont(bold);
                painter.drawText(QRectF(box.left(), box.top() + 6, 46, 20), Qt::AlignCenter,
                                 QString::number(count));
            }
            if (!glyph.isEmpty()) {
                painter.setFont(small);
                painter.drawText(QRectF(box.left(), count > 0 ? box.top() + 26 : box.top(), 46,
                                        count > 0 ? 18 : 48),
                                 Qt::AlignCenter, glyph);
            }
        }
    }
}

void KResGridCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    // Other buttons go to the base class.
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // Tests the same rectangles that accessibility reports, so a click on a day head or between
    // cells finds nothing. The function returns straight after the signal and touches no cell once
    // the listener has run.
    for (int index = 0; index < m_index.size(); ++index) {
        const Cell cell = cellAt(index);
        if (cell.rect.contains(at)) {
            Q_EMIT drill(cell.date);
            return;
        }
    }
}

// ---- screen

CalendarResourcesScreen::CalendarResourcesScreen(QString focus, QWidget *parent) : KScreen(parent)
{
    // The first drawing happens at the end of this constructor, before any page exists, and shows
    // the waiting view. The fields set here decide what the first load asks for.
    setObjectName(QStringLiteral("CalendarResourcesScreen"));
    // A failed reload shows the red banner inside the list (drawn by `render`).
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    static const QRegularExpression dated(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    // A focus that does not begin like a date is replaced by today. The month is the first seven
    // characters, so 2024-05-01 also prepares "2024-05" for the month mode.
    m_day = dated.match(focus).hasMatch() ? focus : kcalav::ymd(QDate::currentDate());
    m_month = m_day.left(7);

    // The progress of a reload over the page sits in the header, above the list.
    KScreenFrameOptions frameOptions;
    frameOptions.header = true;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("res"), frameOptions);
    frame.bar->setTitle(tx("title"));
    m_progress = KLoading::bar(nullptr, 3);
    m_progress->setObjectName(QStringLiteral("res-progress"));
    frame.headerLayout->addWidget(m_progress);
    // The list shows its own loading view until the first page.
    m_scroll = frame.scroll;
    m_scroll->setObjectName(QStringLiteral("res-list"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    frame.body->setCurrentWidget(m_scroll);
    // Reloads start and end without a drawing at the start, so the progress bar and arrows follow
    // this signal.
    connect(this, &KScreen::loadingChanged, this, [this](bool) { syncBusy(); });
    render();
}

CalendarResourcesScreen::~CalendarResourcesScreen() = default;

QString CalendarResourcesScreen::language() const
{
    return kcalav::lang(KSession::instance().lang());
}

QString CalendarResourcesScreen::tx(const char *key) const
{
    return kcalres::t(language(), QString::fromLatin1(key));
}

// Keeps the progress bar and the arrows in step with the load cycle. The bar shows only over an
// existing page, because before that the list has its own waiting view. The arrows do not exist
// until the first page has been drawn, hence the tests.
void CalendarResourcesScreen::syncBusy()
{
    m_progress->setVisible(loadCycle().isLoading() && m_page);
    if (m_prev)
        m_prev->setEnabled(!loadCycle().isLoading());
    if (m_next)
        m_next->setEnabled(!loadCycle().isLoading());
}

void CalendarResourcesScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    // The handler is installed at the first show; if that did not succeed, the flag stays false
    // and the next show tries again.
    if (m_backInstalled)
        return;
    // The handler may be called after the screen is gone, so it holds a guarded pointer. With no
    // screen or no back point it answers false.
    QPointer<CalendarResourcesScreen> self(this);
    // While a drill has a back point, back returns to the period or month.
    m_backInstalled = kSetPageBackHandler(this, [self] { return self && self->goBack(); });
}

bool CalendarResourcesScreen::hasWindow() const
{
    // Comparing as text works because the times are zero-padded "HH:mm": "09:00" sorts before
    // "10:00". Both ends must be set and the end strictly later, so equal times are no window.
    return !m_timeFrom.isEmpty() && !m_timeTo.isEmpty() && m_timeTo > m_timeFrom;
}

// Sends only the fields of the current mode, though the others keep their values for a return to
// theirs. A period without a start goes out without a range, and apply() then takes over the range
// the server chose. The free-only wish goes along only with a complete time window.
kjson::Object CalendarResourcesScreen::query() const
{
    kjson::Object out;
    out["mode"] = kjson::jstr(m_mode);
    if (m_mode == u"day")
        out["date"] = kjson::jstr(m_day);
    if (m_mode == u"period" && !m_start.isEmpty()) {
        out["start"] = kjson::jstr(m_start);
        out["end"] = kjson::jstr(m_end);
    }
    if (m_mode == u"month" && !m_month.isEmpty())
        out["month"] = kjson::jstr(m_month);
    if (!m_kinds.isEmpty())
        out["kinds"] = kjson::jstr(m_kinds.join(u','));
    if (hasWindow()) {
        out["time_from"] = kjson::jstr(m_timeFrom);
        out["time_to"] = kjson::jstr(m_timeTo);
        if (m_onlyFree)
            out["only_free"] = "1";
    }
    return out;
}

// Fetches the page for the current query and draws it. The answer passes through apply(), which
// stores it in the fields, and render() draws from those. A first load that fails throws on to the
// caller, as there is nothing to keep on screen.
QCoro::Task<void> CalendarResourcesScreen::load(KLoadTicket ticket)
{
    // The page is rebuilt when the answer comes; the control that started this load may still
    // be inside its own signal, so nothing is torn down here.
    m_error.clear();
    if (auto *banner = findChild<QWidget *>(QStringLiteral("res-error")))
        banner->hide();
    QCoro::Task<kcalav::Fetched> pending = kcalav::fetchPage(
        area::calendar::endpoints::kCalendarResourcesPage.url(), query(), ticket,
        [this](const kjson::Object &answer) { apply(CalendarResourcesPage::fromJson(answer)); });
    const std::exception_ptr failure = (co_await std::move(pending)).failure;
    // Anything may have happened during the wait. A ticket that no longer holds ends the load
    // here, before a member is read or the content rebuilt.
    if (!ticket)
        co_return;
    if (failure) {
        if (!m_page)
            std::rethrow_exception(failure);
        // With a page on screen a failed reload keeps it and shows the banner.
        m_error = kFailureText(failure);
    }
    // Also reached after a failed reload, where it draws the kept page again, now with the banner.
    render();
}

// Takes over the range, month or day the server actually answered for, so labels and later steps
// start from what is on screen and not from what was asked. An empty month or date leaves the
// field as it was, while the period's ends are taken as they come.
void CalendarResourcesScreen::apply(CalendarResourcesPage page)
{
    if (m_mode == u"period") {
        m_start = page.rangeStart;
        m_end = page.rangeEnd;
    } else if (m_mode == u"month") {
        if (!page.month.isEmpty())
            m_month = page.month;
    } else {
        if (!page.date.isEmpty())
            m_day = page.date;
    }
    // Comes last because the branches above still read the page.
    m_page = std::move(page);
}

// ---- actions

void CalendarResourcesScreen::setMode(const QString &mode)
{
    // A click on the current mode reaches this too, and must not cost a reload.
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Choosing a mode by hand ends the drill, so the back button and the back key no longer lead
    // to the earlier view.
    m_back.reset();
    reload();
}

// Sets the mode for the first load and starts none itself. Once a page is there it does nothing,
// and a text other than "period" or "month" leaves the mode as it is.
void CalendarResourcesScreen::startIn(const QString &mode)
{
    if (!m_page && (mode == u"period" || mode == u"month"))
        m_mode = mode;
}

// Moves one day, period or month using the neighbours the server sent with the page. Those belong
// to the page on screen, so while a load runs the step is ignored; a second click would otherwise
// ask for the same neighbour again.
void CalendarResourcesScreen::shift(int direction)
{
    if (!m_page || loadCycle().isLoading())
        return;
    const CalendarResourcesPage &page = *m_page;
    if (m_mode == u"day") {
        m_day = direction < 0 ? page.prevDay : page.nextDay;
    } else if (m_mode == u"period") {
        const ResourceShortcut &step = direction < 0 ? page.prevPeriod : page.nextPeriod;
        m_start = step.start;
        m_end = step.end;
    } else {
        const QString month = direction < 0 ? page.monthPrev : page.monthNext;
        // When the server names no neighbouring month it is worked out here, for example "2024-12"
        // forward to "2025-01".
        m_month = month.isEmpty() ? kcalres::stepMonth(m_month, m_day, direction) : month;
    }
    reload();
}

void CalendarResourcesScreen::goToday()
{
    if (!m_page)
        return;
    // The server's today, not this computer's, so the two cannot disagree about the date. The mode
    // stays, and the button for this appears in day mode only.
    m_day = m_page->today;
    reload();
}

// A shortcut is always a period, so it also leaves the day or month view, and like a hand-picked
// mode it drops the back point.
void CalendarResourcesScreen::useShortcut(const ResourceShortcut &shortcut)
{
    m_mode = QStringLiteral("period");
    m_back.reset();
    m_start = shortcut.start;
    m_end = shortcut.end;
    reload();
}

// Opens one day out of the period grid or a month card. The view being left is saved before the
// mode changes, because goBack() needs the old mode and range.
void CalendarResourcesScreen::drill(const QString &date)
{
    m_back = Back{m_mode, m_start, m_end, m_month};
    m_mode = QStringLiteral("day");
    m_day = date;
    reload();
}

bool CalendarResourcesScreen::goBack()
{
    if (!m_back)
        return false;
    // Copied out and cleared before the reload, so the drawing that follows has no back button and
    // a second call returns false. The result tells the back handler whether there was anywhere to
    // return to.
    const Back back = *m_back;
    m_back.reset();
    m_mode = back.mode;
    m_start = back.start;
    m_end = back.end;
    m_month = back.month;
    reload();
    return true;
}

// Kinds are sent in the order they were chosen. With the last one removed the query has no kinds
// entry at all.
void CalendarResourcesScreen::toggleKind(const QString &kind)
{
    if (m_kinds.contains(kind))
        m_kinds.removeAll(kind);
    else
        m_kinds << kind;
    reload();
}

// Sets one end of the window and fills in the other where that is needed. Choosing only an end
// starts the window at 09:00. Choosing a start moves an empty, equal or earlier end to one hour
// later: 14:30 gives 15:30.
void CalendarResourcesScreen::setTime(bool start, const QString &time)
{
    if (!start) {
        m_timeTo = time;
        if (m_timeFrom.isEmpty())
            m_timeFrom = QStringLiteral("09:00");
    } else {
        m_timeFrom = time;
        if (m_timeTo.isEmpty() || m_timeTo <= time) {
            const QTime chosen = QTime::fromString(time, QStringLiteral("HH:mm"));
            // An hour after 23:xx would fall on the next day, so the window stops at 23:59, the
            // last minute of the day. The same end serves a text that is no time.
            m_timeTo =
                !chosen.isValid() || chosen.hour() == 23
                    ? QStringLiteral("23:59")
                    : QTime(chosen.hour() + 1, chosen.minute()).toString(QStringLiteral("HH:mm"));
        }
    }
    reload();
}

void CalendarResourcesScreen::clearWindow()
{
    m_timeFrom.clear();
    m_timeTo.clear();
    // The wish for free resources only has a meaning inside a window, and its checkbox disappears
    // with it, so it is switched off as well.
    m_onlyFree = false;
    reload();
}

void CalendarResourcesScreen::setOnlyFree(bool on)
{
    m_onlyFree = on;
    reload();
}

// Closes the screen and gives the chosen slot to whoever opened it, as a map with the start, the
// end, the resource's key and its label. A slot without creation data does nothing, and so does a
// screen outside a navigator.
void CalendarResourcesScreen::pickSlot(const ResourceRow &row, const ResourceSlot &slot)
{
    if (!slot.hasCreate)
        return;
    QVariantMap result;
    result.insert(QStringLiteral("start"), slot.createStart);
    result.insert(QStringLiteral("end"), slot.createEnd);
    // The slot may name its own resource key; the row's key stands in when it does not.
    result.insert(QStringLiteral("rb"), slot.createRb.isEmpty() ? row.key : slot.createRb);
    result.insert(QStringLiteral("rb_label"), row.label);
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(result);
}

QCoro::Task<void> CalendarResourcesScreen::pickDate()
{
    QPointer<CalendarResourcesScreen> guard(this);
    const QDate today = QDate::currentDate();
    KDatePickerOptions options;
    options.mode = KDatePickerOptions::Mode::Day;
    // The picker offers one year back and two ahead. The day on screen can lie outside that, so
    // the initial date is clamped into the range; a day that does not parse starts at today.
    options.minimum = today.addDays(-365);
    options.maximum = today.addDays(730);
    options.initial =
        std::clamp(kcalav::parse(m_day).value_or(today), options.minimum, options.maximum);
    options.objectName = QStringLiteral("res-date-picker");
    QCoro::Task<std::optional<KDatePick>> asked = KDatePicker::pick(this, std::move(options));
    const std::optional<KDatePick> picked = co_await std::move(asked);
    // The screen can be destroyed while the picker is open. The guard is tested first, before any
    // member is used; a cancelled or invalid pick leaves the day as it was and loads nothing.
    if (!guard || !picked || !picked->date.isValid())
        co_return;
    m_day = kcalav::ymd(picked->date);
    reload();
}

QCoro::Task<void> CalendarResourcesScreen::pickRange()
{
    QPointer<CalendarResourcesScreen> guard(this);
    KDatePickerOptions options = kcalav::rangePickerOptions(m_start, m_end, 365);
    options.objectName = QStringLiteral("res-range-picker");
    QCoro::Task<std::optional<KDatePick>> asked = KDatePicker::pick(this, std::move(options));
    const std::optional<KDatePick> picked = co_await std::move(asked);
    if (!guard || !picked || !picked->date.isValid())
        co_return;
    m_start = kcalav::ymd(picked->date);
    // A pick without an end is a single day, so start and end are the same date.
    m_end = kcalav::ymd(picked->end.isValid() ? picked->end : picked->date);
    reload();
}

QCoro::Task<void> CalendarResourcesScreen::pickTime(bool start)
{
    QPointer<CalendarResourcesScreen> guard(this);
    const QString current = start ? m_timeFrom : m_timeTo;
    // An end not yet chosen opens the picker at its default, 09:00 for the start and 10:00 for the
    // end.
    const QStringList parts =
        (current.isEmpty() ? (start ? QStringLiteral("09:00") : QStringLiteral("10:00")) : current)
            .split(u':');
    bool ok = false;
    // value() gives an empty text for a part that is not there, so a damaged time cannot index out
    // of the list. An hour that is no number becomes 9, and such a minute becomes 0.
    int hour = parts.value(0).toInt(&ok);
    if (!ok)
        hour = 9;
    const int minute = parts.value(1).toInt();
    // Clamped so the picker always receives a valid time: "25:70" would open at 23:59.
    QCoro::Task<std::optional<QTime>> asked =
        kPickTime(this, QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59)));
    const std::optional<QTime> picked = co_await std::move(asked);
    if (!guard || !picked || !picked->isValid())
        co_return;
    setTime(start, picked->toString(QStringLiteral("HH:mm")));
}

// ---- view

void CalendarResourcesScreen::render()
{
    // Builds the whole content anew from the page and the fields, with no widget carried over.
    // Until the first page there is only the waiting view.
    m_progress->setVisible(loadCycle().isLoading() && m_page);
    if (!m_page) {
        kcalav::showWaiting(m_scroll, QStringLiteral("res-loading"));
        return;
    }
    const CalendarResourcesPage &page = *m_page;
    // Read before the content is replaced and handed over with the new one, so a reload does not
    // throw the reader back to the top.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (auto *bar = findChild<KAppBar *>(QStringLiteral("res-app-bar")))
        bar->setTitle(page.title.isEmpty() ? tx("title") : page.title);
    const QHash<QString, QString> &labels = page.labels;

    const kcalav::ListContent list = kcalav::listContent(QStringLiteral("res-content"));
    QVBoxLayout *column = list.column;

    if (page.reviewFixture && !page.notice.isEmpty())
        column->addWidget(
            kcalav::noticeBox(page.notice, calpal::kNotice, QStringLiteral("res-notice")));
    column->addWidget(modeBar());
    column->addWidget(navBlock());
    column->addWidget(filters());
    if (!m_error.isEmpty())
        column->addWidget(errorBanner());
    // The server shortened the range that was asked for. A single day has no range, so day mode
    // leaves the notice out.
    if (m_mode != u"day" && page.rangeClamped)
        column->addWidget(kcalav::noticeBox(labels.value(QStringLiteral("limit_hint")),
                                            calpal::kLimit, QStringLiteral("res-clamped")));

    // Three outcomes: the service is not ready, there are rows to draw, or there are none. The
    // legend belongs to the rows and is left out of the other two.
    if (!page.ready) {
        column->addWidget(emptyState(tx("unavailable"), QStringLiteral("event_busy"),
                                     QStringLiteral("res-unavailable")));
    } else if (!page.rows.isEmpty()) {
        column->addWidget(legend());
        if (m_mode == u"day") {
            column->addWidget(dayRows());
        } else if (m_mode == u"period") {
            column->addWidget(periodGrid());
            auto *hint =
                new KKitLabel(tx("tap_cell"), calendar_type::kCalendarResourcesScreenHintNormalPx,
                              QFont::Normal, KTheme::kHint);
            hint->setObjectName(QStringLiteral("res-tap-cell"));
            column->addWidget(hint);
        } else {
            column->addWidget(monthCards());
        }
    } else {
        const QString none = labels.value(QStringLiteral("none"));
        // When the free-only filter is on, it may be what emptied the list, so that text comes
        // first. Otherwise the server's own wording is used, and the built-in one if it sent none.
        const QString text = hasWindow() && m_onlyFree ? labels.value(QStringLiteral("no_match"))
                             : !none.isEmpty()         ? none
                                                       : tx("no_rows");
        column->addWidget(
            emptyState(text, QStringLiteral("search_off"), QStringLiteral("res-empty")));
    }
    kcalav::showContent(m_scroll, list, scrolled);
    // navBlock() has just made new arrows that know nothing of a running load, so their state is
    // set once more here.
    syncBusy();
    BriselWorkHabits::instance().ready(this, HabitPage::calendar);
}

QWidget *CalendarResourcesScreen::emptyState(const QString &text, const QString &icon,
                                             const QString &key)
{
    auto *empty = new KEmpty(text, KIcons::named(icon, KTheme::kIconMuted));
    empty->setObjectName(key);
    return empty;
}

QWidget *CalendarResourcesScreen::errorBanner()
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("res-error"));
    // Selected by object name, so the tint stays on the banner and is not repeated behind the
    // label inside it.
    box->setStyleSheet(QStringLiteral("QFrame#res-error { background: " KCSS_DANGER_TINT
                                      "; border-radius: 10px; }"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS);
    row->addWidget(new KIconView(KIcons::named(QStringLiteral("error")), 18, calpal::kFailure));
    auto *text = new KKitLabel(m_error, calendar_type::kErrorBannerTextMediumPx, QFont::Medium,
                               calpal::kFailure);
    text->setObjectName(QStringLiteral("res-error-text"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto *retry = new QPushButton(tx("retry"));
    retry->setObjectName(QStringLiteral("res-retry"));
    retry->setProperty("kind", QStringLiteral("text"));
    kcalav::btn(retry);
    connect(retry, &QPushButton::clicked, this, [this] { reload(); });
    row->addWidget(retry);
    return box;
}

QWidget *CalendarResourcesScreen::modeBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("res-modes"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    // Present only after a drill. The label names the saved mode, which is where goBack() leads:
    // the month, or otherwise the period.
    if (m_back) {
        auto *back =
            new QPushButton(KIcons::named(QStringLiteral("arrow_back"), KTheme::kPrimary),
                            m_back->mode == u"month" ? tx("back_month") : tx("back_period"));
        back->setObjectName(QStringLiteral("res-back"));
        back->setProperty("kind", QStringLiteral("text"));
        kcalav::btn(back);
        connect(back, &QPushButton::clicked, this, [this] { goBack(); });
        row->addWidget(back);
    }
    QList<ResourceChoice> modes = m_page->modes;
    // A page that names no modes still gets all three, so the user is not stuck in the current
    // view.
    if (modes.isEmpty())
        modes = {{QStringLiteral("day"), QStringLiteral("Day")},
                 {QStringLiteral("period"), QStringLiteral("Period")},
                 {QStringLiteral("month"), QStringLiteral("Month")}};
    auto *segments = new QFrame;
    segments->setObjectName(QStringLiteral("res-segments"));
    segments->setStyleSheet(
        QStringLiteral(
            "QFrame#res-segments { border: 1px solid %1; border-radius: " KCSS_RADIUS_SMALL
            "; background: white; }")
            .arg(calpal::kGridLine.name()));
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(2, 2, 2, 2);
    segmentRow->setSpacing(2);
    for (const ResourceChoice &mode : std::as_const(modes)) {
        // Copied for the click handler, which outlives this local list.
        const QString value = mode.value;
        auto *segment = new QPushButton(kPlainButtonText(mode.label));
        segment->setObjectName(QStringLiteral("res-mode-") + value);
        segment->setCheckable(true);
        segment->setChecked(value == m_mode);
        segment->setMinimumHeight(36);
        segment->setStyleSheet(
            QStringLiteral(
                "QPushButton { border: none; border-radius: 6px; padding: 4px 12px; background: "
                "transparent; color: %1; }"
                "QPushButton:checked { background: %2; color: white; font-weight: 600; }")
                .arg(KTheme::kText.name(), KTheme::kPrimary.name()));
        // A checkable button flips itself on a click, before the handler runs. The first line puts
        // back the mode really on screen, so a click on the current segment does not leave it
        // unchecked; the new mode is marked when the page has loaded and the bar is rebuilt.
        connect(segment, &QPushButton::clicked, this, [this, segment, value] {
            segment->setChecked(value == m_mode);
            setMode(value);
        });
        segmentRow->addWidget(segment);
    }
    row->addWidget(segments);
    row->addStretch(1);
    return bar;
}

QWidget *CalendarResourcesScreen::navBlock()
{
    const CalendarResourcesPage &page = *m_page;
    const QString lang = language();
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("res-nav"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *row = new QHBoxLayout;
    const auto arrow = [this](const QString &key, const QString &icon, const QString &tip,
                              int direction) {
        auto *button = new QToolButton;
        button->setObjectName(key);
        button->setIcon(KIcons::named(icon, KTheme::kText));
        button->setToolTip(tip);
        // The button has only an icon, so the tip is also what a screen reader announces.
        button->setAccessibleName(tip);
        button->setAutoRaise(true);
        button->setMinimumSize(44, 44);
        connect(button, &QToolButton::clicked, this, [this, direction] { shift(direction); });
        return button;
    };
    // Kept in fields so that syncBusy() can disable them during a load. Each drawing replaces
    // both.
    m_prev = arrow(QStringLiteral("res-prev"), QStringLiteral("chevron_left"), tx("prev"), -1);
    m_next = arrow(QStringLiteral("res-next"), QStringLiteral("chevron_right"), tx("next"), 1);
    QString label;
    // The day and month come from the fields, which apply() has already brought in line with the
    // answer. The period is read from the page itself.
    if (m_mode == u"day") {
        label = kcalres::dayLabel(m_day, lang);
    } else if (m_mode == u"month") {
        label = kcalres::monthLabel(m_month, lang);
    } else {
        label = kcalres::shortDay(page.rangeStart, lang) + QStringLiteral(" – ") +
                kcalres::shortDay(page.rangeEnd, lang);
    }
    auto *range = new QPushButton(label);
    range->setObjectName(QStringLiteral("res-range"));
    range->setProperty("kind", QStringLiteral("text"));
    kcalav::btn(range);
    QFont bold = range->font();
    bold.setWeight(QFont::Bold);
    range->setFont(bold);
    // Day and period open a picker from the label. There is none for months, so in that mode the
    // button is only a flat text that takes no focus.
    if (m_mode != u"month") {
        range->setIcon(KIcons::named(QStringLiteral("edit_calendar"), KTheme::kMuted));
        // Reversing the direction puts the icon after the text instead of before it.
        range->setLayoutDirection(Qt::RightToLeft);
        connect(range, &QPushButton::clicked, this, [this] {
            // A click cannot wait for a coroutine, so the picker runs detached; it guards against
            // the screen closing in the meantime.
            if (m_mode == u"day")
                kDetach(pickDate(), QStringLiteral("resources date"));
            else
                kDetach(pickRange(), QStringLiteral("resources range"));
        });
    } else {
        range->setFocusPolicy(Qt::NoFocus);
        range->setFlat(true);
    }
    row->addWidget(m_prev);
    row->addWidget(range, 1);
    row->addWidget(m_next);
    column->addLayout(row);

    const QList<ResourceShortcut> &shortcuts = page.shortcuts;
    // Day mode needs the row for its today button even when the server sends no shortcuts.
    if (!shortcuts.isEmpty() || m_mode == u"day") {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("res-shortcuts"));
        auto *flow = new KFlowLayout(chips, 8, 4);
        const auto chip = [flow](const QString &key, const QString &text) {
            auto *button = new QPushButton(kPlainButtonText(text));
            button->setObjectName(key);
            button->setProperty("kind", QStringLiteral("outlined"));
            button->setMinimumHeight(36);
            flow->addWidget(button);
            return button;
        };
        if (m_mode == u"day")
            connect(chip(QStringLiteral("res-today"), tx("today")), &QPushButton::clicked, this,
                    [this] { goToday(); });
        // The handler holds its own copy of the shortcut. A reference into the page would dangle
        // as soon as a reload replaces the page.
        for (const ResourceShortcut &shortcut : shortcuts)
            connect(chip(QStringLiteral("res-sc-") + shortcut.key, shortcut.label),
                    &QPushButton::clicked, this, [this, shortcut] { useShortcut(shortcut); });
        column->addWidget(chips);
    }
    return block;
}

// Draws the filters from the fields alone: the kinds as toggles, the two times, and what depends
// on them. Each control changes a field and reloads, and the next drawing shows the result.
QWidget *CalendarResourcesScreen::filters()
{
    const QHash<QString, QString> &labels = m_page->labels;
    QFrame *panel = resCard(QStringLiteral("res-filters"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM);
    column->setSpacing(KTheme::kSpaceS);
    const QList<ResourceChoice> &kinds = m_page->kinds;
    if (!kinds.isEmpty()) {
        auto *chips = new QWidget;
        auto *flow = new KFlowLayout(chips, 8, 4);
        for (const ResourceChoice &kind : kinds) {
            const QString value = kind.value;
            const bool selected = m_kinds.contains(value);
            // The icon does not follow the style sheet's checked colour, so it is drawn in white
            // or dark here to match the state.
            auto *chip = new QPushButton(
                KIcons::named(kcalres::kindIcon(value), selected ? Qt::white : KTheme::kText),
                kind.label);
            chip->setObjectName(QStringLiteral("res-kind-") + value);
            chip->setCheckable(true);
            chip->setChecked(selected);
            chip->setFixedHeight(34);
            chip->setStyleSheet(
                QStringLiteral(
                    "QPushButton { border: 1px solid %1; border-radius: 12px; padding: 0 12px; "
                    "min-height: 0; background: white; color: %3; }"
                    "QPushButton:checked { background: %2; border-color: %2; color: white; }")
                    .arg(calpal::kGridLine.darker(115).name(), KTheme::kPrimary.name(),
                         KTheme::kText.name()));
            connect(chip, &QPushButton::clicked, this, [this, value] { toggleKind(value); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    auto *caption =
        new KKitLabel(labels.value(QStringLiteral("window")),
                      calendar_type::kFiltersCaptionDemiBoldPx, QFont::DemiBold, KTheme::kMuted);
    caption->setObjectName(QStringLiteral("res-window-caption"));
    column->addWidget(caption);
    auto *times = new QHBoxLayout;
    const auto timeButton = [this](const QString &key, const QString &value, bool start) {
        auto *button = new QPushButton(KIcons::named(QStringLiteral("schedule"), KTheme::kMuted),
                                       value.isEmpty() ? QStringLiteral("--:--") : value);
        button->setObjectName(key);
        button->setProperty("kind", QStringLiteral("outlined"));
        kcalav::btn(button);
        // The flag says which end of the window the button sets, so one lambda serves both.
        connect(button, &QPushButton::clicked, this,
                [this, start] { kDetach(pickTime(start), QStringLiteral("resources time")); });
        return button;
    };
    times->addWidget(timeButton(QStringLiteral("res-tf"), m_timeFrom, true));
    times->addWidget(new QLabel(QStringLiteral("–")));
    times->addWidget(timeButton(QStringLiteral("res-tt"), m_timeTo, false));
    // Offered as soon as either end is set, not only for a complete window, so times that do not
    // form one can be removed too.
    if (!m_timeFrom.isEmpty() || !m_timeTo.isEmpty()) {
        auto *clear = new QPushButton(tx("clear"));
        clear->setObjectName(QStringLiteral("res-clear"));
        clear->setProperty("kind", QStringLiteral("text"));
        kcalav::btn(clear);
        connect(clear, &QPushButton::clicked, this, [this] { clearWindow(); });
        times->addWidget(clear);
    }
    times->addStretch(1);
    column->addLayout(times);
    // query() sends the wish only with a complete window, so the box appears under the same
    // condition.
    if (hasWindow()) {
        auto *onlyFree = new QCheckBox(kPlainButtonText(labels.value(QStringLiteral("only_free"))));
        onlyFree->setObjectName(QStringLiteral("res-onlyfree"));
        // Checked before the signal is connected. The other way round, drawing a checked box would
        // fire toggled, start a reload and so lead to another drawing, without end.
        onlyFree->setChecked(m_onlyFree);
        onlyFree->setMinimumHeight(36);
        connect(onlyFree, &QCheckBox::toggled, this, [this](bool on) { setOnlyFree(on); });
        column->addWidget(onlyFree);
    }
    return panel;
}

QWidget *CalendarResourcesScreen::legend()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("res-legend"));
    auto *flow = new KFlowLayout(box, 12, 4);
    for (const ResourceChoice &entry : m_page->legend) {
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceXs);
        auto *swatch = new QFrame;
        swatch->setFixedSize(14, 14);
        // The colour is written with its alpha because the meeting swatch is translucent; a plain
        // name would show it solid.
        swatch->setStyleSheet(
            QStringLiteral("QFrame { background: %1; border: 1px solid " KCSS_CALENDAR_SWATCH_LINE
                           "; border-radius: 3px; }")
                .arg(kcalres::legendColor(entry.value).name(QColor::HexArgb)));
        row->addWidget(swatch);
        row->addWidget(new KKitLabel(entry.label, calendar_type::kLegendNormalPx, QFont::Normal,
                                     KTheme::kMuted));
        flow->addWidget(item);
    }
    return box;
}

// Draws one card per resource, from top to bottom: the verdict for the window, the day bar, the
// bookings in words, the notes and the free slots. Sections without data are left out, except that
// a resource without free slots says so.
QWidget *CalendarResourcesScreen::dayRows()
{
    const CalendarResourcesPage &page = *m_page;
    const QHash<QString, QString> &labels = page.labels;
    const qint64 fromHour = page.fromHour;
    const qint64 toHour = page.toHour;
    const qint64 nowMin = page.nowMin;
    auto *list = new QWidget;
    QVBoxLayout *column = resCardColumn(list, QStringLiteral("res-day-rows"));
    for (const ResourceRow &row : page.rows) {
        const QString &key = row.key;
        // The three names are copies of pointers. The head is still loose here and is added to the
        // body once the verdict chip is in it.
        const auto [card, body, head] =
            resRowCard(QStringLiteral("res-row-") + key, row, calendar_type::kDayRowsBoldPx,
                       calendar_type::kDayRowsNormalPx);
        const QString &verdict = row.win;
        // Without a verdict there is no chip, rather than one with a warning mark.
        if (!verdict.isEmpty()) {
            const QColor colour = resVerdictColour(verdict);
            auto *chip = new QLabel(resVerdictGlyph(verdict) + u' ' + page.verdicts.value(verdict));
            chip->setObjectName(QStringLiteral("res-win-") + key);
            chip->setTextFormat(Qt::PlainText);
            chip->setStyleSheet(
                QStringLiteral(
                    "QLabel { background: %1; border: 1px solid %2; color: %3; border-radius: "
                    "11px; padding: 2px 8px; font-size: %4px; font-weight: 600; }")
                    .arg(resAlpha(colour, 0.12).name(QColor::HexArgb),
                         resAlpha(colour, 0.6).name(QColor::HexArgb), colour.name())
                    .arg(calendar_type::kResourcesChipCssPx));
            head->addWidget(chip);
        }
        body->addLayout(head);
        body->addSpacing(KTheme::kSpaceS);
        const QList<ResourceBooking> &items = row.items;
        auto *bar = new KResDayBar(items, fromHour, toHour, nowMin);
        bar->setObjectName(QStringLiteral("res-bar-") + key);
        body->addWidget(bar);
        body->addSpacing(KTheme::kSpaceS);
        const QString freeDay = labels.value(QStringLiteral("free_day"));
        if (row.freeAllDay && !freeDay.isEmpty())
            body->addWidget(new KKitLabel(freeDay, calendar_type::kDayRowsMediumPx, QFont::Medium,
                                          calpal::kFree));
        for (const ResourceBooking &item : items) {
            auto *line = new QHBoxLayout;
            auto *dot = new QFrame;
            dot->setFixedSize(8, 8);
            // The same two colours as the segments of the bar above, so a line can be matched to
            // its segment.
            dot->setStyleSheet(
                QStringLiteral("QFrame { background: %1; border-radius: 4px; }")
                    .arg((item.meeting() ? calpal::kMeeting : calpal::kBusy).name()));
            line->addWidget(dot);
            QString text =
                item.from + QStringLiteral("–") + item.to + QStringLiteral("  ") + item.title;
            if (!item.userName.isEmpty())
                text += QStringLiteral(" · ") + item.userName;
            auto *label = new KKitLabel(text, calendar_type::kDayRowsLabelNormalPx, QFont::Normal,
                                        KTheme::kText);
            label->setWordWrap(true);
            line->addWidget(label, 1);
            body->addLayout(line);
        }
        for (const QString &note : row.notes) {
            auto *label =
                new KKitLabel(QStringLiteral("• ") + note, calendar_type::kDayRowsLabelNormalPx,
                              QFont::Normal, calpal::kBusy);
            label->setWordWrap(true);
            body->addWidget(label);
        }
        QList<ResourceSlot> shown;
        bool anyPickable = false;
        // Slots already over are dropped before anything is decided, so a day with nothing but
        // past slots counts as having none. The hint about clicking is worth showing only if at
        // least one remaining slot can be booked.
        for (const ResourceSlot &slot : row.freeSlots) {
            if (slot.past)
                continue;
            shown << slot;
            anyPickable = anyPickable || slot.canCreate;
        }
        if (shown.isEmpty()) {
            auto *none = new KKitLabel(tx("no_slots"), calendar_type::kDayRowsNoneNormalPx,
                                       QFont::Normal, KTheme::kMuted);
            none->setObjectName(QStringLiteral("res-no-slots-") + key);
            body->addWidget(none);
        } else {
            const QString hint = labels.value(QStringLiteral("click_free"));
            if (!hint.isEmpty() && anyPickable) {
                auto *label = new KKitLabel(hint, calendar_type::kDayRowsLabelNormalPx2,
                                            QFont::Normal, KTheme::kHint);
                label->setObjectName(QStringLiteral("res-hint-") + key);
                body->addWidget(label);
            }
            auto *chips = new QWidget;
            auto *flow = new KFlowLayout(chips, 6, 6);
            const QString &rowLabel = row.label;
            for (const ResourceSlot &slot : std::as_const(shown)) {
                const bool pickable = slot.canCreate;
                const QString from = kcalres::timeOf(slot.createStart);
                const QString to = kcalres::timeOf(slot.createEnd);
                // A bookable slot shows the times it would be created with, which is what the
                // click hands on. If either cannot be read, or the slot is not bookable, the
                // slot's own from and to are shown.
                const QString times = pickable && !from.isEmpty() && !to.isEmpty()
                                          ? from + QStringLiteral("–") + to
                                          : slot.from + QStringLiteral("–") + slot.to;
                auto *chip = new QPushButton(times);
                chip->setObjectName(QStringLiteral("res-slot-") + key + u'-' + slot.from);
                chip->setAccessibleName(rowLabel + u' ' + times);
                chip->setFixedHeight(32);
                chip->setCursor(Qt::PointingHandCursor);
                // A slot that cannot be booked stays enabled and only looks grey, because a click
                // on it explains the refusal.
                chip->setStyleSheet(
                    pickable ? QStringLiteral("QPushButton { background: " KCSS_SUCCESS_TINT
                                              "; border: 1px solid " KCSS_SUCCESS
                                              "; color: " KCSS_SUCCESS_DEEP
                                              "; border-radius: 12px; padding: 0 12px; min-height: "
                                              "0; font-size: %1px; font-weight: 600; }")
                                   .arg(calendar_type::kResourcesPushButtonCssPx)
                             : QStringLiteral("QPushButton { background: " KCSS_SURFACE_MUTED
                                              "; border: 1px solid " KCSS_BLACK_RGBA_66
                                              "; color: " KCSS_CALENDAR_NO_STATE
                                              "; border-radius: 12px; padding: 0 12px; min-height: "
                                              "0; font-size: %1px; font-weight: 600; }")
                                   .arg(calendar_type::kResourcesPushButtonCssPx));
                // Still reachable with the Tab key, but a mouse click does not move the focus to
                // it.
                if (!pickable)
                    chip->setFocusPolicy(Qt::TabFocus);
                const QString refused = labels.value(QStringLiteral("no_create"));
                // Row and slot are captured by value, since the page they come from may be
                // replaced by a reload while the button still exists.
                connect(chip, &QPushButton::clicked, this, [this, row, slot, pickable, refused] {
                    if (pickable)
                        pickSlot(row, slot);
                    else
                        KSnackBar::show(this, refused);
                });
                flow->addWidget(chip);
            }
            body->addWidget(chips);
        }
        column->addWidget(card);
    }
    return list;
}

// Sets the resource names beside the painted grid. Only the grid sits in the scroll area, so the
// names stay in view while the days move sideways.
QWidget *CalendarResourcesScreen::periodGrid()
{
    QFrame *box = resCard(QStringLiteral("res-period"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    auto *names = new QWidget;
    names->setFixedWidth(112);
    auto *nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(0);
    // The empty space matches the grid's day heads, and each name below is exactly one grid row
    // high. The column has no spacing or margins, as any extra pixel would shift the names against
    // their rows.
    nameColumn->addSpacing(KResGridCanvas::kHead);
    for (const ResourceRow &resource : m_page->rows) {
        auto *name = new QWidget;
        name->setFixedHeight(KResGridCanvas::kRow);
        auto *line = new QHBoxLayout(name);
        line->setContentsMargins(6, 0, 4, 0);
        line->setSpacing(KTheme::kSpaceXs);
        line->addWidget(
            new KIconView(KIcons::named(kcalres::kindIcon(resource.kind)), 16, calpal::kResource));
        auto *label = new KKitLabel(resource.label, calendar_type::kPeriodGridLabelDemiBoldPx,
                                    QFont::DemiBold, KTheme::kText);
        label->setWordWrap(true);
        // Caps the wrapped name, so a long one cannot grow beyond its row.
        label->setMaximumHeight(34);
        line->addWidget(label, 1);
        nameColumn->addWidget(name);
    }
    nameColumn->addStretch(1);
    row->addWidget(names);
    // The canvas receives the whole page and reads nothing from the screen later; it reports a
    // chosen date through its signal.
    auto *canvas = new KResGridCanvas(*m_page);
    connect(canvas, &KResGridCanvas::drill, this, [this](const QString &date) { drill(date); });
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("res-grid-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The list around it does the vertical scrolling. The height below fits the canvas exactly,
    // plus the horizontal bar, which would otherwise cover part of the last row.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(canvas);
    scroll->setFixedHeight(canvas->height() + scroll->horizontalScrollBar()->sizeHint().height());
    row->addWidget(scroll, 1);
    return box;
}

// Draws one small month calendar per resource. The weeks come from the page and are the same for
// all cards, while the cells belong to the resource.
QWidget *CalendarResourcesScreen::monthCards()
{
    const CalendarResourcesPage &page = *m_page;
    const QString lang = language();
    auto *list = new QWidget;
    QVBoxLayout *column = resCardColumn(list, QStringLiteral("res-month-cards"));
    for (const ResourceRow &row : page.rows) {
        const QString &key = row.key;
        // The weeks list dates, not cells, so the cells are put under their dates first and looked
        // up for each square.
        QHash<QString, ResourceCell> byDate;
        for (const ResourceCell &cell : row.cells)
            byDate.insert(cell.date, cell);
        const auto [card, body, head] =
            resRowCard(QStringLiteral("res-month-") + key, row, calendar_type::kMonthCardsBoldPx,
                       calendar_type::kMonthCardsNormalPx);
        auto *freeDays = new KKitLabel(QString::number(row.freeDays) + u' ' + tx("free_days"),
                                       calendar_type::kMonthCardsFreeDaysDemiBoldPx,
                                       QFont::DemiBold, calpal::kFree);
        freeDays->setObjectName(QStringLiteral("res-free-days-") + key);
        head->addWidget(freeDays);
        body->addLayout(head);
        auto *grid = new QGridLayout;
        grid->setSpacing(3);
        int gridRow = 0;
        // The weekday heads are optional; the row counter moves on only when they are there, so
        // the weeks start right below.
        if (page.weekdayHeader) {
            int c = 0;
            for (const QString &text : *page.weekdayHeader) {
                auto *label = new KKitLabel(text, calendar_type::kMonthCardsLabelNormalPx,
                                            QFont::Normal, KTheme::kMuted);
                label->setAlignment(Qt::AlignCenter);
                grid->addWidget(label, gridRow, c++);
            }
            ++gridRow;
        }
        for (const QStringList &week : page.weeks) {
            int c = 0;
            for (const QString &date : week) {
                // An empty date pads the week, and a date may have no cell for this resource. Both
                // become a gap as high as a day button, and the column still advances, so the
                // following days stay under their weekday.
                const auto found = date.isEmpty() ? byDate.constEnd() : byDate.constFind(date);
                if (found == byDate.constEnd()) {
                    auto *gap = new QWidget;
                    gap->setFixedHeight(36);
                    grid->addWidget(gap, gridRow, c++);
                    continue;
                }
                const ResourceCell &cell = *found;
                const QString &state = cell.state;
                const KToneColors colours = kcalres::cellColors(state);
                const std::optional<QDate> parsed = kcalav::parse(date);
                const QString glyph = resVerdictGlyph(cell.win);
                // The day number, with the verdict mark on a second line when there is one.
                QString text = parsed ? QString::number(parsed->day()) : QString();
                if (!glyph.isEmpty())
                    text += u'\n' + glyph;
                auto *button = new QPushButton(text);
                button->setObjectName(QStringLiteral("res-cell-") + key + u'-' + date);
                button->setAccessibleName(row.label + QStringLiteral(", ") +
                                          kcalres::dayLabel(date, lang) + QStringLiteral(": ") +
                                          page.stateLabel(state));
                button->setFixedHeight(36);
                button->setMinimumWidth(0);
                // Ignoring the text's width lets the button shrink to its column, so the columns
                // do not widen with their content.
                button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                button->setCursor(Qt::PointingHandCursor);
                button->setStyleSheet(
                    QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: "
                                   "%3; border-radius: 6px; font-size: %4px; padding: 0; }")
                        .arg(colours.bg.name(), resAlpha(colours.line, 0.6).name(QColor::HexArgb),
                             colours.fg.name())
                        .arg(calendar_type::kResourcesSlotButtonCssPx));
                // The handler keeps its own copy of the date, because the page's weeks may be gone
                // after a reload.
                connect(button, &QPushButton::clicked, this, [this, date] { drill(date); });
                grid->addWidget(button, gridRow, c++);
            }
            ++gridRow;
        }
        // Equal stretch for every column, which together with the ignored button widths gives
        // seven-day weeks columns of the same width. The count is read after filling, when the
        // grid knows its columns.
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setColumnStretch(c, 1);
        body->addLayout(grid);
        column->addWidget(card);
    }
    return list;
}
