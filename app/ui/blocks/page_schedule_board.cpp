/*
 * Draws a board of locations by days, each cell a stack of event cards, as a scrolling grid from
 * `kWideFrom` px up and as a strip of day chips over one day's list below that.
 * `KPageScheduleBoard` holds the JSON block and the chosen day, and builds a new body when the
 * block changes or the width crosses that limit. `makeCard` turns each event into a `KBoardCard`;
 * the grid measures its cards once in `setBlock`, while the day list measures them for its current
 * width at every placement. Cards are painted and hit-tested by hand, so the measured heights and
 * the painting must share fonts and constants. A press and release on one linked card emits
 * `cardOpened`, which reaches `open` and starts the owner's callback.
 */
#include "ui/blocks/page_schedule_board.h"
#include "ui/blocks/blocks_type.h"

#include "core/detach.h"
#include "ui/blocks/block_chips.h"
#include "ui/blocks/block_palette.h"
#include "ui/kit/record_row.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace schedule_board {

// Margin and inset are taken off on both sides of a slot: 2 × (3 + 7) = 20 px of its width and
// height are not available to text. `placeCards` subtracts the same sum to get its text width.
constexpr double kCardMargin = 3;
constexpr double kCardInset = 7;
constexpr double kCardRadius = 5;
// A tag with an icon starts its label 14 + 3 = 17 px to the right of the card's text edge.
constexpr int kMarkSize = 14;
constexpr int kMarkGap = 3;
// Used both when a card is measured and when it is painted. If the two differed, tags would run
// out of the card or leave a gap below.
constexpr double kTagMinHeight = 16;
// Space above an entry's label and again below its last line in the day list. `placeCards` and the
// list's `paintEvent` both step by it, so a change to the steps in one has to be made in the
// other.
constexpr int kEntryPadding = 10;
constexpr int kEntryGap = 6;

// Serves both measuring in `makeCard` and painting in `paintCard`, so a change here keeps height
// and drawing in step. The same holds for `bodyFont` and `tagFont`.
QFont titleFont()
{
    QFont font = KTheme::font(KTheme::Type::Body);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont bodyFont()
{
    return KTheme::font(KTheme::Type::Body);
}

QFont tagFont()
{
    QFont font = KTheme::font(KTheme::Type::Body);
    font.setPixelSize(KTheme::px(blocks_type::kScheduleTagPx));
    return font;
}

QFont boldFont()
{
    QFont font = KTheme::font(KTheme::Type::Body);
    font.setWeight(QFont::Bold);
    return font;
}

/// Measures of one build: card texts repeat across a board (the same people, the same
/// places), so each text is laid out once per font and width.
class Measures {
public:
    // Returns the height of `text`, from the cache if it was measured before. `role` stands in the
    // key for both the font and the line limit, so a call with another font or limit needs a
    // letter of its own, or it would get a height measured under different rules.
    double of(const QString &text, const QFont &font, char role, int maxLines, double maxWidth)
    {
        // For example, the title "Anna" at 144 px has the key "t144|Anna". The bar ends the
        // number, so a text that begins with a digit can't be confused with another width.
        const QString key = QLatin1Char(role) + QString::number(maxWidth) + QLatin1Char('|') + text;
        const auto found = m_heights.constFind(key);
        if (found != m_heights.constEnd())
            return *found;
        const double height = KScheduleBlock::measure(text, font, maxLines, maxWidth);
        m_heights.insert(key, height);
        return height;
    }

private:
    QHash<QString, double> m_heights;
};

// Reads what a card shows out of its event JSON and keeps the event itself for the tap. Without
// `measures` the height is left at its default; the day list uses that, since it doesn't know its
// width yet.
KBoardCard makeCard(kjson::Object event, double textWidth, Measures *measures)
{
    KBoardCard card;
    card.title = kjson::str(kjson::at(event, "title"));
    card.subtitle = kjson::str(kjson::at(event, "subtitle"));
    card.color = KScheduleBlock::cardColor(event);
    card.tooltip = KScheduleBlock::tooltip(event);
    // An event with a route can be opened. This flag gives the card its pressed look and hand
    // cursor and lets a release emit `cardOpened`.
    card.link = !kjson::str(kjson::at(event, "route")).isEmpty();
    for (const kjson::Object &tag : kjson::objects(kjson::at(event, "tags"))) {
        card.tags.append({kjson::str(kjson::at(tag, "label")),
                          KScheduleBlock::tone(kjson::str(kjson::at(tag, "tone"))),
                          KScheduleBlock::gpsIcon(kjson::str(kjson::at(tag, "icon")))});
    }
    if (measures) {
        const QFont title = titleFont();
        const QFont body = bodyFont();
        const QFont tags = tagFont();
        // The 24 covers the 20 px of margin and inset that `paintCard` takes off the top and
        // bottom, and leaves 4 px over. The title counts for at most two lines, the limit it is
        // painted with.
        double height = 24 + measures->of(card.title, title, 't', 2, textWidth);
        if (!card.subtitle.isEmpty())
            height += measures->of(card.subtitle, body, 's', 2, textWidth);
        // Each tag takes one row, at least 16 px tall. With font rows of 14 px, two tags add 32
        // px, not 28.
        for (const KBoardCard::Mark &tag : std::as_const(card.tags))
            height +=
                std::max(kTagMinHeight, measures->of(tag.label, tags, 'g', 1, textWidth - 20));
        card.height = height;
    }
    // Moved last, because the fields above are read from `event`.
    card.event = std::move(event);
    return card;
}

// Lines of `text` painted from (x, y) in `width`; returns the y below them.
double paintLines(QPainter &p, const QString &text, const QFont &font, double x, double y,
                  double width, int maxLines)
{
    p.setFont(font);
    const QFontMetricsF fm(font);
    // The font's own line height is the step from line to line, and the y handed back is where the
    // next block of text begins. When there are no lines, y comes back unchanged.
    for (const QString &line : KRecordRowPaint::elidedLines(text, font, int(width), maxLines)) {
        p.drawText(QRectF(x, y, width, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.height();
    }
    return y;
}

// Paints one card inside `slot`, the full area reserved for it: a faint fill and border in the
// card's colour, then title, subtitle and tags from top to bottom. The painter's state is restored
// at the end, so pen, font and clip don't leak into the next card.
void paintCard(QPainter &p, const QRectF &slot, const KBoardCard &card, bool pressed)
{
    // Neighbouring slots touch, so the margin on each side leaves 6 px between two stacked cards.
    // A slot of 6 px or less in either direction has no face left and is skipped.
    const QRectF face = slot.adjusted(kCardMargin, kCardMargin, -kCardMargin, -kCardMargin);
    if (face.width() <= 0 || face.height() <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = card.color;
    fill.setAlphaF(pressed ? 0.16 : 0.07);
    QColor border = card.color;
    border.setAlphaF(0.35);
    QPainterPath shape;
    // The half-pixel inset puts the middle of the 1 px border on pixel centres, which keeps its
    // straight edges sharp under antialiasing.
    shape.addRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawPath(shape);
    // Intersecting keeps the clip the caller set. Replacing it would let a half-scrolled card draw
    // over the grid's header or name column.
    p.setClipPath(shape, Qt::IntersectClip);
    const QRectF inner = face.adjusted(kCardInset, kCardInset, -kCardInset, -kCardInset);
    double y = inner.top();
    p.setPen(KTheme::kText);
    y = paintLines(p, card.title, titleFont(), inner.left(), y, inner.width(), 2);
    if (!card.subtitle.isEmpty()) {
        p.setPen(KRole::kTextSecondary);
        y = paintLines(p, card.subtitle, bodyFont(), inner.left(), y, inner.width(), 2);
    }
    const QFont tags = tagFont();
    const QFontMetricsF tagMetrics(tags);
    const double tagHeight = std::max(kTagMinHeight, tagMetrics.height());
    p.setFont(tags);
    for (const KBoardCard::Mark &tag : card.tags) {
        double x = inner.left();
        if (!tag.icon.isEmpty()) {
            KIcons::named(tag.icon, tag.color)
                .paint(&p,
                       QRect(int(x), int(y + (tagHeight - kMarkSize) / 2), kMarkSize, kMarkSize));
            x += kMarkSize + kMarkGap;
        }
        // In a very narrow card the icon may already pass the right edge. The width then stops at
        // 0 instead of going negative.
        const double width = std::max(0.0, inner.right() - x);
        p.setPen(tag.color);
        p.drawText(QRectF(x, y, width, tagHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   tagMetrics.elidedText(tag.label, Qt::ElideRight, width));
        y += tagHeight;
    }
    p.restore();
}

// Shows `tip` at the pointer, or hides the current tool tip when there is nothing to show. The
// text is escaped so that markup in an event's title is shown as characters and not rendered.
void showTip(QHelpEvent *help, QWidget *widget, const QString &tip)
{
    if (tip.isEmpty()) {
        QToolTip::hideText();
        help->ignore();
        return;
    }
    QToolTip::showText(help->globalPos(), tip.toHtmlEscaped(), widget);
}

} // namespace schedule_board

// ---- reading and measuring rules

namespace page_schedule_board {

// A card's colour name and its colour; another name is blue.
constexpr KPaletteRow<QColor> kBoardColours[] = {
    {u"red", KBlockPalette::kBoardRed},     {u"amber", KBlockPalette::kBoardAmber},
    {u"green", KBlockPalette::kBoardGreen}, {u"purple", KBlockPalette::kBoardPurple},
    {u"slate", KBlockPalette::kBoardSlate},
};

} // namespace page_schedule_board

QColor KScheduleBlock::tone(const QString &word)
{
    return kPaletteOf(page_schedule_board::kBoardColours, word, KBlockPalette::kBoardBlue);
}

// An empty name means no icon: `paintCard` then starts the label at the text edge instead of
// leaving room for a mark.
QString KScheduleBlock::gpsIcon(const QString &word)
{
    if (word == u"gps_inside")
        return QStringLiteral("check_circle");
    if (word == u"gps_warning")
        return KIcons::kWarning;
    if (word == u"gps_outside")
        return QStringLiteral("cancel");
    if (word == u"gps_unknown")
        return QStringLiteral("help");
    return {};
}

// The events of one cell: `cells` maps a day's key to a list of events. A location without `cells`
// gives an empty list, which the grid shows as a blank cell and the day list as its empty text.
QList<kjson::Object> KScheduleBlock::events(const kjson::Object &location, const QString &dayKey)
{
    const kjson::Object *cells = kjson::obj(kjson::at(location, "cells"));
    if (!cells)
        return {};
    // The string view points into this byte array, so the array has to live until the lookup is
    // done.
    const QByteArray key = dayKey.toUtf8();
    return kjson::objects(kjson::at(*cells, std::string_view(key.constData(), key.size())));
}

// A colour found by `KCalendarBlock::eventColor` wins; the event's tone word is the fallback, and
// an unknown word ends at blue.
QColor KScheduleBlock::cardColor(const kjson::Object &event)
{
    return KCalendarBlock::eventColor(event).value_or(tone(kjson::str(kjson::at(event, "tone"))));
}

QString KScheduleBlock::tooltip(const kjson::Object &event)
{
    QStringList parts{kjson::str(kjson::at(event, "title")),
                      kjson::str(kjson::at(event, "subtitle"))};
    for (const kjson::Object &tag : kjson::objects(kjson::at(event, "tags")))
        parts.append(kjson::str(kjson::at(tag, "label")));
    // Drops empty parts so that no separator stands alone: title "Anna", no subtitle and a tag
    // "Late" give "Anna · Late".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

// Wraps `text` at `maxWidth` and adds up the heights of its first `maxLines` lines. Text beyond
// the limit doesn't count, since painting elides it; a text that ends sooner yields an invalid
// line and stops the loop.
double KScheduleBlock::measure(const QString &text, const QFont &font, int maxLines,
                               double maxWidth)
{
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    double height = 0;
    for (int lines = 0; lines < maxLines; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(maxWidth);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Measures a single event with a cache that lives for this call. `setBlock` and `placeCards` share
// one cache over all their cards instead.
double KScheduleBlock::eventHeight(const kjson::Object &event, double textWidth)
{
    schedule_board::Measures measures;
    return schedule_board::makeCard(event, textWidth, &measures).height;
}

// A row is as tall as its fullest day, but not below the minimum. Days holding cards of 60 + 50
// and of 80 px ask for 110 and 80, so the row gets 110 if the minimum is not larger.
double KScheduleBlock::rowHeight(const QList<QList<double>> &cardHeightsPerDay)
{
    double height = KScheduleBoardGrid::kMinRowHeight;
    for (const QList<double> &day : cardHeightsPerDay) {
        double sum = 0;
        for (double card : day)
            sum += card;
        height = std::max(height, sum);
    }
    return height;
}

KBoardCard KBoardCard::of(kjson::Object event, double textWidth)
{
    schedule_board::Measures measures;
    return schedule_board::makeCard(std::move(event), textWidth, &measures);
}

// ---- wide layout

KScheduleBoardGrid::KScheduleBoardGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("schedule-board-grid"));
    // Needed for the hand cursor: without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->setObjectName(QStringLiteral("schedule-board-days-bar"));
    m_hbar->setSingleStep(kDayWidth / 4);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_vbar->setObjectName(QStringLiteral("schedule-board-rows-bar"));
    m_vbar->setSingleStep(24);
    m_vbar->hide();
    // The bars hold the scroll offsets and painting reads them from there, so a changed value
    // needs just a repaint and no new layout.
    connect(m_hbar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_vbar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(listTop() + kListHeight);
}

// Where the rows begin. The horizontal bar lies between the day headers and the rows, so its
// thickness is part of this sum, and of the height the board reports for its wide form.
int KScheduleBoardGrid::listTop() const
{
    return kHeaderHeight + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QSize KScheduleBoardGrid::sizeHint() const
{
    return {kNameWidth + 4 * kDayWidth, listTop() + kListHeight};
}

QSize KScheduleBoardGrid::minimumSizeHint() const
{
    return {kNameWidth + kDayWidth / 2, listTop() + kListHeight};
}

// Replaces the whole content: days, rows, cards and their heights. The cards are measured for a
// fixed text width, so a later resize only has to rearrange the bars. Rows are stored from top to
// bottom with rising `top`, which the binary searches in `cardAt` and `paintEvent` depend on.
void KScheduleBoardGrid::setBlock(const kjson::Object &block)
{
    m_locationLabel = kjson::str(kjson::at(block, "location_label"));
    m_dayKeys.clear();
    m_dayLabels.clear();
    m_dayOff.clear();
    // The three day lists are filled together and share one index, the same that picks a cell
    // within a row.
    for (const kjson::Object &day : kjson::objects(kjson::at(block, "days"))) {
        m_dayKeys.append(kjson::str(kjson::at(day, "key")));
        m_dayLabels.append(kjson::str(kjson::at(day, "label")));
        m_dayOff.append(kjson::isTrue(kjson::at(day, "off")));
    }
    m_rows.clear();
    schedule_board::Measures measures;
    double top = 0;
    for (const kjson::Object &location : kjson::objects(kjson::at(block, "locations"))) {
        Row row;
        row.label = kjson::str(kjson::at(location, "label"));
        QList<QList<double>> heights;
        for (const QString &key : std::as_const(m_dayKeys)) {
            QList<KBoardCard> cards;
            QList<double> cardHeights;
            for (kjson::Object &event : KScheduleBlock::events(location, key)) {
                cards.append(schedule_board::makeCard(std::move(event), 144, &measures));
                cardHeights.append(cards.constLast().height);
            }
            // Added even when the day has no cards, so each row has exactly one cell per day and
            // `cells.at(day)` holds for every valid day.
            row.cells.append(std::move(cards));
            heights.append(std::move(cardHeights));
        }
        row.height = KScheduleBlock::rowHeight(heights);
        // Each top is the sum of the heights before it: rows of 100, 150 and 80 px start at 0, 100
        // and 250, with a total of 330.
        row.top = top;
        top += row.height;
        m_rows.append(std::move(row));
    }
    m_totalHeight = top;
    // The pressed card is remembered by indexes into the old rows, which may now name another card
    // or none.
    m_pressed = {};
    m_pressing = false;
    place();
    update();
}

// The width left for the day columns. `isVisibleTo` is asked because `isVisible` is false for each
// child until the grid itself is on screen, and the first layout would then ignore the vertical
// bar.
int KScheduleBoardGrid::cellsWidth() const
{
    return std::max(0, width() - kNameWidth - (m_vbar->isVisibleTo(this) ? m_vbar->width() : 0));
}

// Sets the geometry and ranges of both bars. The vertical bar comes first, since `cellsWidth`
// depends on whether it is shown and how wide it is. Narrowing a range also pulls the bar's value
// into it, so no offset stays beyond the end of new or resized content.
void KScheduleBoardGrid::place()
{
    const int barHeight = listTop() - kHeaderHeight;
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Rounded up so that the last fraction of a pixel can be reached: 700.2 px of rows scroll as
    // 701. A result of 0 means all rows fit, and the bar is hidden.
    const int verticalRange = std::max(0, int(std::ceil(m_totalHeight)) - kListHeight);
    m_vbar->setVisible(verticalRange > 0);
    m_vbar->setGeometry(width() - barWidth, listTop(), barWidth, kListHeight);
    m_vbar->setRange(0, verticalRange);
    m_vbar->setPageStep(kListHeight);
    const int cells = cellsWidth();
    m_hbar->setGeometry(kNameWidth, kHeaderHeight, cells, barHeight);
    // When all days fit the range is 0 to 0. The bar stays in place then, as its strip is part of
    // `listTop`.
    m_hbar->setRange(0, std::max(0, int(m_dayKeys.size()) * kDayWidth - cells));
    m_hbar->setPageStep(std::max(1, cells));
    m_hbar->show();
}

void KScheduleBoardGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

int KScheduleBoardGrid::horizontalOffset() const
{
    return m_hbar->value();
}

int KScheduleBoardGrid::maxHorizontalOffset() const
{
    return m_hbar->maximum();
}

int KScheduleBoardGrid::verticalOffset() const
{
    return m_vbar->value();
}

// Scrolls sideways by `delta` px, positive towards later days, and stops at either end.
void KScheduleBoardGrid::move(int delta)
{
    m_hbar->setValue(std::clamp(m_hbar->value() + delta, 0, m_hbar->maximum()));
}

// In widget coordinates, as are `cellRect` and `cardRect`. Only the sideways offset applies here,
// so the headers follow the days but stay put when the rows scroll.
QRectF KScheduleBoardGrid::dayHeaderRect(int day) const
{
    return {double(kNameWidth + day * kDayWidth - horizontalOffset()), 0, double(kDayWidth),
            double(kHeaderHeight)};
}

QRectF KScheduleBoardGrid::cellRect(int row, int day) const
{
    const Row &r = m_rows.at(row);
    return {double(kNameWidth + day * kDayWidth - horizontalOffset()),
            listTop() + r.top - verticalOffset(), double(kDayWidth), r.height};
}

// Adds the heights of the cards before `index` to the cell's top, the same stacking as in
// `paintEvent` and `cardAt`. All three indexes must be valid; there is no fallback.
QRectF KScheduleBoardGrid::cardRect(int row, int day, int index) const
{
    const QRectF cell = cellRect(row, day);
    const QList<KBoardCard> &cards = m_rows.at(row).cells.at(day);
    double y = cell.top();
    for (int i = 0; i < index; ++i)
        y += cards.at(i).height;
    return {cell.left(), y, cell.width(), cards.at(index).height};
}

const KBoardCard &KScheduleBoardGrid::card(int row, int day, int index) const
{
    return m_rows.at(row).cells.at(day).at(index);
}

// Finds the card under a widget position by undoing the scroll offsets. The header, the bars, the
// name column and the free space in a cell give a hit that isn't valid.
KScheduleBoardGrid::Hit KScheduleBoardGrid::cardAt(const QPoint &pos) const
{
    const int cells = cellsWidth();
    if (pos.x() < kNameWidth || pos.x() >= kNameWidth + cells || pos.y() < listTop() ||
        pos.y() >= listTop() + kListHeight)
        return {};
    const double contentY = pos.y() - listTop() + verticalOffset();
    // Finds the first row that starts below the position; the one before it is the candidate. With
    // tops 0, 100 and 250 a y of 120 finds the row at 250 and steps back to the one at 100.
    const auto after = std::upper_bound(m_rows.cbegin(), m_rows.cend(), contentY,
                                        [](double y, const Row &row) { return y < row.top; });
    if (after == m_rows.cbegin())
        return {};
    const int row = int(std::distance(m_rows.cbegin(), after)) - 1;
    const int day = (pos.x() - kNameWidth + horizontalOffset()) / kDayWidth;
    if (day < 0 || day >= m_dayKeys.size())
        return {};
    const QList<KBoardCard> &cards = m_rows.at(row).cells.at(day);
    double y = m_rows.at(row).top;
    for (int i = 0; i < cards.size(); ++i) {
        // The upper edge belongs to the card and the lower edge to the next one, so a point where
        // two cards meet hits just one of them. Below the last card nothing matches.
        if (contentY >= y && contentY < y + cards.at(i).height)
            return {row, day, i};
        y += cards.at(i).height;
    }
    return {};
}

void KScheduleBoardGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int cells = cellsWidth();
    const int hoff = horizontalOffset();
    const int voff = verticalOffset();
    const int top = listTop();
    const QPen grid(KBlockPalette::kBoardGrid, 1);
    const QFont bold = schedule_board::boldFont();
    const QFont body = schedule_board::bodyFont();
    // The span of days that can be seen, partly visible ones included. A last day that only
    // touches the right edge is cut off by the clip, and without days `lastDay` is -1 and no
    // column is drawn.
    const int firstDay = std::max(0, hoff / kDayWidth);
    const int lastDay = std::min(int(m_dayKeys.size()) - 1, (hoff + cells) / kDayWidth);

    // Header: the locations' heading, then the day headers under the same sideways offset.
    p.setFont(bold);
    p.setPen(KTheme::kText);
    p.drawText(QRect(KTheme::kSpaceS, 0, kNameWidth - 2 * KTheme::kSpaceS, kHeaderHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(bold).elidedText(m_locationLabel, Qt::ElideRight,
                                             kNameWidth - 2 * KTheme::kSpaceS));
    p.save();
    // Keeps headers that are scrolled halfway out from covering the locations' heading on the
    // left.
    p.setClipRect(QRect(kNameWidth, 0, cells, kHeaderHeight));
    for (int day = firstDay; day <= lastDay; ++day) {
        const QRectF r = dayHeaderRect(day);
        if (m_dayOff.at(day))
            p.fillRect(r, KBlockPalette::kBoardOffHeader);
        p.setPen(grid);
        // Half a pixel inside the right edge, so the 1 px line falls within this column and not on
        // the border between two pixels. The other grid lines are shifted for the same reason.
        p.drawLine(QPointF(r.right() - 0.5, r.top()), QPointF(r.right() - 0.5, r.bottom()));
        p.setPen(KTheme::kText);
        p.setFont(bold);
        const QFontMetricsF fm(bold);
        const QStringList lines =
            KRecordRowPaint::elidedLines(m_dayLabels.at(day), bold, kDayWidth - 8, 2);
        // Centres the lines as one block: two lines of 20 px in a header whose middle is at 30
        // start at 10.
        double y = r.center().y() - fm.height() * lines.size() / 2;
        for (const QString &line : lines) {
            p.drawText(QRectF(r.left() + 4, y, kDayWidth - 8, fm.height()), Qt::AlignCenter, line);
            y += fm.height();
        }
    }
    p.restore();
    p.setPen(grid);
    p.drawLine(QPointF(0, kHeaderHeight - 0.5), QPointF(width(), kHeaderHeight - 0.5));

    // Rows: only those in view.
    m_paintedRows.clear();
    p.save();
    p.setClipRect(QRect(0, top, kNameWidth + cells, kListHeight));
    const auto first = std::upper_bound(m_rows.cbegin(), m_rows.cend(), double(voff),
                                        [](double y, const Row &row) { return y < row.top; });
    // Starts at the row that contains the scroll offset, so rows above it cost nothing. With no
    // rows the step back gives -1, which is raised to 0 and ends the loop at once.
    int index = std::max(0, int(std::distance(m_rows.cbegin(), first)) - 1);
    for (; index < m_rows.size(); ++index) {
        const Row &row = m_rows.at(index);
        const double y = top + row.top - voff;
        if (y >= top + kListHeight)
            break;
        if (y + row.height <= top)
            continue;
        m_paintedRows.append(index);
        const QRectF name(0, y, kNameWidth, row.height);
        p.setPen(KTheme::kText);
        p.setFont(body);
        const QFontMetricsF fm(body);
        double lineY = y + KTheme::kSpaceS;
        for (const QString &line :
             KRecordRowPaint::elidedLines(row.label, body, kNameWidth - 2 * KTheme::kSpaceS, 3)) {
            p.drawText(
                QRectF(KTheme::kSpaceS, lineY, kNameWidth - 2 * KTheme::kSpaceS, fm.height()),
                Qt::AlignLeft | Qt::AlignVCenter, line);
            lineY += fm.height();
        }
        p.setPen(grid);
        p.drawLine(QPointF(name.right() - 0.5, name.top()),
                   QPointF(name.right() - 0.5, name.bottom()));
        p.drawLine(QPointF(0, name.bottom() - 0.5), QPointF(kNameWidth, name.bottom() - 0.5));

        p.save();
        // `setClipRect` replaces the outer clip instead of narrowing it, so the list's top and
        // height are repeated here. The name above was drawn under the wider clip that includes
        // its column.
        p.setClipRect(QRect(kNameWidth, top, cells, kListHeight));
        for (int day = firstDay; day <= lastDay; ++day) {
            const QRectF cell = cellRect(index, day);
            // Filled before the cards, whose own fill is nearly transparent and lets the off-day
            // colour show through.
            if (m_dayOff.at(day))
                p.fillRect(cell, KBlockPalette::kBoardOffCell);
            double cardTop = cell.top();
            const QList<KBoardCard> &cards = row.cells.at(day);
            for (int k = 0; k < cards.size(); ++k) {
                const QRectF slot(cell.left(), cardTop, cell.width(), cards.at(k).height);
                // The pressed look ends as soon as the press becomes a drag, since its release
                // will no longer open the card.
                schedule_board::paintCard(p, slot, cards.at(k),
                                          m_pressing && !m_dragging &&
                                              m_pressed == Hit{index, day, k} && cards.at(k).link);
                cardTop += cards.at(k).height;
            }
            p.setPen(grid);
            p.drawLine(QPointF(cell.right() - 0.5, cell.top()),
                       QPointF(cell.right() - 0.5, cell.bottom()));
            p.drawLine(QPointF(cell.left(), cell.bottom() - 0.5),
                       QPointF(cell.right(), cell.bottom() - 0.5));
        }
        p.restore();
    }
    p.restore();
}

// Starts a press that may turn into a tap or a drag. It also counts where there is no card, so the
// board can be dragged by its free space.
void KScheduleBoardGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press position stays fixed to measure the drag threshold, while `m_lastDragX` moves
    // along and gives the distance of each step.
    m_pressPos = event->position().toPoint();
    m_lastDragX = m_pressPos.x();
    m_pressing = true;
    m_dragging = false;
    m_pressed = cardAt(m_pressPos);
    update();
    event->accept();
}

// Without a press this only sets the cursor. With one, a sideways move beyond `kDragSlop` makes it
// a drag, and it stays one until the release, even if the pointer returns to where it began.
void KScheduleBoardGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!m_pressing) {
        const Hit hit = cardAt(pos);
        setCursor(hit.valid() && card(hit.row, hit.day, hit.card).link ? Qt::PointingHandCursor
                                                                       : Qt::ArrowCursor);
        return;
    }
    if (!m_dragging && std::abs(pos.x() - m_pressPos.x()) > kDragSlop)
        m_dragging = true;
    if (m_dragging) {
        // The content follows the pointer.
        move(m_lastDragX - pos.x());
        m_lastDragX = pos.x();
        update();
    }
    event->accept();
}

// A tap needs three things: no drag, a card under the press, and the same card under the release.
// The hit is taken again here, so letting go on another card does nothing.
void KScheduleBoardGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressing || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressing = false;
    const Hit pressed = m_pressed;
    // The pressed state is cleared before the signal goes out, because the receiver may replace
    // the board's content while it is being handled.
    m_pressed = {};
    update();
    if (!m_dragging && pressed.valid() && cardAt(event->position().toPoint()) == pressed) {
        const KBoardCard &tapped = card(pressed.row, pressed.day, pressed.card);
        if (tapped.link)
            Q_EMIT cardOpened(tapped.event);
    }
    m_dragging = false;
    event->accept();
}

// Pixel deltas are used when the device reports them, otherwise half the angle: a common wheel
// notch of 120 scrolls 60 px. An event with a sideways part moves the days alone; its vertical
// part is dropped.
void KScheduleBoardGrid::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const int dx = !pixels.isNull() ? pixels.x() : angle.x() / 2;
    const int dy = !pixels.isNull() ? pixels.y() : angle.y() / 2;
    if (angle.x() != 0 || pixels.x() != 0) {
        // Claimed, so that no enclosing scroll area also moves.
        move(-dx);
        event->accept();
        return;
    }
    const int before = m_vbar->value();
    m_vbar->setValue(before - dy);
    // Accepted only if the rows really moved. At the top or bottom end the event goes on to the
    // parent, so an enclosing page can scroll further.
    if (m_vbar->value() != before)
        event->accept();
    else
        event->ignore();
}

void KScheduleBoardGrid::leaveEvent(QEvent *event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

bool KScheduleBoardGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // `help->pos()` is in widget coordinates, as `cardAt` expects. Without a hit the empty
        // text makes `showTip` hide a tip left from the card before.
        const Hit hit = cardAt(help->pos());
        schedule_board::showTip(help, this,
                                hit.valid() ? card(hit.row, hit.day, hit.card).tooltip : QString());
        return true;
    }
    return QWidget::event(event);
}

// ---- narrow layout

KScheduleDayList::KScheduleDayList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("schedule-board-day"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The enclosing scroll area reads this flag from the size policy before it asks
    // `heightForWidth`. Without it the list would not get the height its wrapped cards need.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Loads one day: an entry for each location, with its cards or with the text for an empty cell.
// Heights are left out here, since they depend on the width and are worked out in `placeCards`.
void KScheduleDayList::setDay(const kjson::Object &block, const QString &dayKey)
{
    // A missing or null label is shown as a dash.
    const kjson::Value *emptyCell = kjson::at(block, "empty_cell_label");
    m_emptyCell =
        emptyCell == nullptr || emptyCell->is_null() ? QStringLiteral("—") : kjson::str(emptyCell);
    m_entries.clear();
    for (const kjson::Object &location : kjson::objects(kjson::at(block, "locations"))) {
        Entry entry;
        entry.label = kjson::str(kjson::at(location, "label"));
        for (kjson::Object &event : KScheduleBlock::events(location, dayKey)) {
            KBoardCard card = schedule_board::makeCard(std::move(event), 0, nullptr);
            entry.cards.append(std::move(card));
        }
        entry.empty = entry.cards.isEmpty() ? m_emptyCell : QString();
        m_entries.append(std::move(entry));
    }
    // A press in progress refers to an entry of the previous day, so it is dropped.
    m_pressedEntry = -1;
    updateGeometry();
    update();
}

QString KScheduleDayList::emptyText(int entry) const
{
    return m_entries.at(entry).empty;
}

QList<KBoardCard> KScheduleDayList::cards(int entry) const
{
    return m_entries.at(entry).cards;
}

// Lays out the whole list for `width` and returns each card's rectangle in painting order,
// followed by a marker with entry -1 whose top is the total height. Painting, hit tests and
// `heightForWidth` all go through here, so they agree on where a card is.
QList<KScheduleDayList::Placed> KScheduleDayList::placeCards(int width) const
{
    QList<Placed> placed;
    // A width of 360 leaves 340 px for text. The lower limit of 1 keeps the wrapping width
    // positive while the widget is still very narrow.
    const double textWidth =
        std::max(1.0, width - 2 * (schedule_board::kCardMargin + schedule_board::kCardInset));
    const QFontMetricsF boldMetrics(schedule_board::boldFont());
    const QFontMetricsF bodyMetrics(schedule_board::bodyFont());
    schedule_board::Measures measures;
    double y = 0;
    for (int e = 0; e < m_entries.size(); ++e) {
        const Entry &entry = m_entries.at(e);
        y += schedule_board::kEntryPadding;
        y += boldMetrics.height() + schedule_board::kEntryGap / 2.0;
        if (!entry.empty.isEmpty())
            y += bodyMetrics.height();
        // The stored cards have no height, so each is made again from its event for this width.
        // The cache saves repeated texts within one call, not across calls.
        for (int c = 0; c < entry.cards.size(); ++c) {
            const double height =
                schedule_board::makeCard(entry.cards.at(c).event, textWidth, &measures).height;
            placed.append({e, c, QRectF(0, y, width, height)});
            y += height;
        }
        y += schedule_board::kEntryPadding;
    }
    // The list's own height rides along as an empty marker.
    placed.append({-1, -1, QRectF(0, y, 0, 0)});
    return placed;
}

int KScheduleDayList::heightForWidth(int width) const
{
    // The marker is present even for an empty list, so there is always a last element to read.
    // Rounding up keeps the bottom line from being cut off.
    return int(std::ceil(placeCards(width).constLast().rect.top()));
}

QSize KScheduleDayList::sizeHint() const
{
    return {360, heightForWidth(360)};
}

// The card's place at the current width, or a null rectangle if the list has no such card.
QRectF KScheduleDayList::cardRect(int entry, int index) const
{
    for (const Placed &one : placeCards(width())) {
        if (one.entry == entry && one.card == index)
            return one.rect;
    }
    return {};
}

// Goes through the entries with the same vertical steps as `placeCards`: padding, label, empty
// text or cards, padding. The label and line positions are computed here and the card positions
// are taken from there, so the two sequences must stay equal.
void KScheduleDayList::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QFont bold = schedule_board::boldFont();
    const QFont body = schedule_board::bodyFont();
    const QFontMetricsF boldMetrics(bold);
    const QFontMetricsF bodyMetrics(body);
    const QList<Placed> placed = placeCards(width());
    const QRect visible = event->rect();
    double y = 0;
    int next = 0;
    for (int e = 0; e < m_entries.size(); ++e) {
        const Entry &entry = m_entries.at(e);
        y += schedule_board::kEntryPadding;
        p.setFont(bold);
        p.setPen(KTheme::kText);
        p.drawText(QRectF(0, y, width(), boldMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   boldMetrics.elidedText(entry.label, Qt::ElideRight, width()));
        y += boldMetrics.height() + schedule_board::kEntryGap / 2.0;
        if (!entry.empty.isEmpty()) {
            p.setFont(body);
            p.setPen(KTheme::kMuted);
            p.drawText(QRectF(0, y, width(), bodyMetrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       bodyMetrics.elidedText(entry.empty, Qt::ElideRight, width()));
            y += bodyMetrics.height();
        }
        // The placed cards are sorted by entry, so `next` passes over them once for the whole
        // list. It stops at the marker too, as -1 matches no entry.
        while (next < placed.size() && placed.at(next).entry == e) {
            const Placed &one = placed.at(next);
            // Cards outside the area to be repainted are skipped, but y still moves past them so
            // that the following entries keep their place.
            if (one.rect.toAlignedRect().intersects(visible)) {
                schedule_board::paintCard(p, one.rect, entry.cards.at(one.card),
                                          m_pressedEntry == e && m_pressedCard == one.card &&
                                              entry.cards.at(one.card).link);
            }
            y = one.rect.bottom();
            ++next;
        }
        y += schedule_board::kEntryPadding;
        p.setPen(QPen(KBlockPalette::kBoardGrid, 1));
        p.drawLine(QPointF(0, y - 0.5), QPointF(width(), y - 0.5));
    }
}

void KScheduleDayList::mousePressEvent(QMouseEvent *event)
{
    m_pressedEntry = -1;
    m_pressedCard = -1;
    for (const Placed &one : placeCards(width())) {
        // The entry check skips the height marker. `QRectF::contains` counts the edges as inside,
        // so where two stacked cards meet the later one wins: with cards at 40–90 and 90–130, y =
        // 90 picks the second.
        if (one.entry >= 0 && one.rect.contains(event->position())) {
            m_pressedEntry = one.entry;
            m_pressedCard = one.card;
        }
    }
    update();
    event->accept();
}

void KScheduleDayList::mouseReleaseEvent(QMouseEvent *event)
{
    // Copied and cleared before the signal, so that the list is no longer in a pressed state while
    // the receiver runs.
    const int entry = m_pressedEntry;
    const int card = m_pressedCard;
    m_pressedEntry = -1;
    m_pressedCard = -1;
    update();
    // The press is recorded for any button, but only a left release opens a card. A press beside
    // the cards left the entry at -1 and ends here.
    if (entry < 0 || event->button() != Qt::LeftButton)
        return;
    const QRectF rect = cardRect(entry, card);
    const KBoardCard &tapped = m_entries.at(entry).cards.at(card);
    if (rect.contains(event->position()) && tapped.link)
        Q_EMIT cardOpened(tapped.event);
}

bool KScheduleDayList::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QString tip;
        for (const Placed &one : placeCards(width())) {
            if (one.entry >= 0 && one.rect.contains(help->pos()))
                tip = m_entries.at(one.entry).cards.at(one.card).tooltip;
        }
        schedule_board::showTip(help, this, tip);
        return true;
    }
    return QWidget::event(event);
}

// ---- the block

KPageScheduleBoard::KPageScheduleBoard(kjson::Object block, OpenFn onOpen, QWidget *parent)
    : QWidget(parent), m_block(std::move(block)), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("schedule-board"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A first guess, as the widget may not have its final width yet. `resizeEvent` builds again if
    // the real width falls on the other side of the limit.
    m_wide = width() >= kWideFrom;
    build();
}

KPageScheduleBoard::~KPageScheduleBoard() = default;

// Without days or without locations there is no cell to show, and `build` puts the empty label in
// place of the board.
bool KPageScheduleBoard::empty() const
{
    return kjson::objects(kjson::at(m_block, "days")).isEmpty() ||
           kjson::objects(kjson::at(m_block, "locations")).isEmpty();
}

// Takes a new block and rebuilds. The chosen day survives if its key is still among the days;
// otherwise the choice is forgotten and the first day is shown, even if a later block brings the
// old key back.
void KPageScheduleBoard::setBlock(kjson::Object block)
{
    m_block = std::move(block);
    if (m_selectedDay) {
        bool stillThere = false;
        for (const kjson::Object &day : kjson::objects(kjson::at(m_block, "days"))) {
            if (kjson::str(kjson::at(day, "key")) == *m_selectedDay) {
                stillThere = true;
                break;
            }
        }
        if (!stillThere)
            m_selectedDay.reset();
    }
    build();
}

// The key of the day the narrow form shows: the selected one if the block has it, else the first.
// It is empty when there are no days.
QString KPageScheduleBoard::chosenDay() const
{
    const QList<kjson::Object> days = kjson::objects(kjson::at(m_block, "days"));
    if (m_selectedDay) {
        for (const kjson::Object &day : days) {
            const QString key = kjson::str(kjson::at(day, "key"));
            if (key == *m_selectedDay)
                return key;
        }
    }
    return days.isEmpty() ? QString() : kjson::str(kjson::at(days.constFirst(), "key"));
}

// Switches the day in place, so the chip strip isn't rebuilt and keeps its scroll position. In the
// wide form there are no chips and no list; the choice is just kept for the next narrow build.
void KPageScheduleBoard::chooseDay(const QString &key)
{
    if (key == chosenDay())
        return;
    m_selectedDay = key;
    // Asked again instead of using `key`, because an unknown key falls back to the first day, and
    // chips and list must show the same one.
    const QString chosen = chosenDay();
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(m_chips.at(i)->property("dayKey").toString() == chosen);
    if (m_dayList)
        m_dayList->setDay(m_block, chosen);
}

// Receives `cardOpened` from either layout. Without a callback or without a route nothing happens;
// otherwise the routine is started and not awaited.
void KPageScheduleBoard::open(const kjson::Object &event)
{
    if (!m_onOpen || kjson::str(kjson::at(event, "route")).isEmpty())
        return;
    // The owner may replace this board while its routine runs: only the copy travels.
    OpenFn onOpen = m_onOpen;
    kDetach(onOpen(event), QStringLiteral("opening a schedule board card"));
}

// Answers for any width, not just the current form. The wide height is the grid's header, bar and
// rows; the narrow one is chip strip, gap and list. Both lists have a fixed height and scroll
// inside it, so the number of locations doesn't matter.
int KPageScheduleBoard::heightForWidth(int width) const
{
    if (empty())
        return m_empty ? m_empty->heightForWidth(width) : 0;
    if (width >= kWideFrom)
        return KScheduleBoardGrid::kHeaderHeight +
               style()->pixelMetric(QStyle::PM_ScrollBarExtent) + KScheduleBoardGrid::kListHeight;
    // While the board is wide there is no strip to ask, so the height of a sample chip stands in
    // for it.
    const int strip = m_chipScroll ? m_chipScroll->height()
                                   : KBlockPalette::kDayChip.sizeFor(QStringLiteral("0")).height();
    return strip + KTheme::kSpaceS + KScheduleBoardGrid::kListHeight;
}

QSize KPageScheduleBoard::sizeHint() const
{
    return {kWideFrom, heightForWidth(kWideFrom)};
}

void KPageScheduleBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideFrom;
    // Only crossing the limit swaps the layout; other resizes just stretch the body. The empty
    // label is the same in both forms and needs no rebuild.
    if (wide != m_wide) {
        m_wide = wide;
        if (!empty())
            build();
    }
    if (m_body)
        m_body->setGeometry(rect());
}

// Throws the old body away and creates the one that fits: the empty label, the grid, or the chips
// with the day list. The scroll offsets start at 0 again; the chosen day is kept in
// `m_selectedDay` and survives.
void KPageScheduleBoard::build()
{
    if (m_body) {
        m_body->hide();
        // Deleted later, because the call may come from a handler of one of the body's own
        // widgets, which must outlive it. Until then it is hidden so that the two bodies don't
        // overlap.
        m_body->deleteLater();
    }
    // These pointers lead into the old body. Each is set again only by the branch that creates its
    // widget, so a null pointer also tells the other methods which form is shown.
    m_grid = nullptr;
    m_dayList = nullptr;
    m_chipScroll = nullptr;
    m_chips.clear();
    m_empty = nullptr;

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("schedule-board-body"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    if (empty()) {
        m_empty = new QLabel(kjson::str(kjson::at(m_block, "empty_label")));
        m_empty->setObjectName(QStringLiteral("schedule-board-empty"));
        m_empty->setTextFormat(Qt::PlainText);
        m_empty->setWordWrap(true);
        column->addWidget(m_empty);
    } else if (m_wide) {
        m_grid = new KScheduleBoardGrid;
        m_grid->setBlock(m_block);
        connect(m_grid, &KScheduleBoardGrid::cardOpened, this, &KPageScheduleBoard::open);
        column->addWidget(m_grid);
    } else {
        const QString chosen = chosenDay();
        auto *strip = new QWidget;
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceS);
        for (const kjson::Object &day : kjson::objects(kjson::at(m_block, "days"))) {
            const QString key = kjson::str(kjson::at(day, "key"));
            auto *chip = kBlockChip(kjson::str(kjson::at(day, "label")));
            chip->setObjectName(QStringLiteral("schedule-board-day-") + key);
            // Kept on the chip so that `chooseDay` can find the one that belongs to the chosen
            // day.
            chip->setProperty("dayKey", key);
            chip->setChecked(key == chosen);
            connect(chip, &QAbstractButton::clicked, this, [this, chip, key] {
                // A click on the checked chip would switch it off, and `chooseDay` returns early
                // for the day already shown. Checking it here keeps the chosen day marked.
                chip->setChecked(true);
                chooseDay(key);
            });
            row->addWidget(chip);
            m_chips.append(chip);
        }
        row->addStretch(1);
        m_chipScroll = new KBlockChipScroll;
        m_chipScroll->setObjectName(QStringLiteral("schedule-board-days"));
        m_chipScroll->setFrameShape(QFrame::NoFrame);
        m_chipScroll->setWidgetResizable(true);
        m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_chipScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Taken once all chips are in the row, since the hint depends on them. `heightForWidth`
        // reads this height back.
        m_chipScroll->setFixedHeight(strip->sizeHint().height());
        m_chipScroll->setWidget(strip);
        m_chipScroll->viewport()->setAutoFillBackground(false);
        // Has to follow `setWidget`, which turns the background fill of its widget on.
        strip->setAutoFillBackground(false);
        column->addWidget(m_chipScroll);

        m_dayList = new KScheduleDayList;
        m_dayList->setDay(m_block, chosen);
        // Connected to the same slot as the grid, so a tap takes one path in both forms.
        connect(m_dayList, &KScheduleDayList::cardOpened, this, &KPageScheduleBoard::open);
        auto *list = new QScrollArea;
        list->setObjectName(QStringLiteral("schedule-board-day-scroll"));
        list->setFrameShape(QFrame::NoFrame);
        list->setWidgetResizable(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFixedHeight(KScheduleBoardGrid::kListHeight);
        list->setWidget(m_dayList);
        list->viewport()->setAutoFillBackground(false);
        column->addWidget(list);
    }
    // The board places its body itself, so that its own height for a width is what the
    // enclosing layout asks (a widget's layout would answer instead of it).
    body->setGeometry(rect());
    // A child created after its parent became visible stays hidden until it is shown explicitly,
    // as happens on each rebuild.
    body->show();
    m_body = body;
    // The new form may have another height, so the enclosing layout is told to ask again.
    updateGeometry();
}
