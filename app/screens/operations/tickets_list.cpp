/*
 * Paints a whole list of tickets in a single widget, as separate cards or, in wide mode, as a
 * table of seven columns under a heading. A change of items, labels, mode, width or text scale
 * leads to measureFrom(), which fills m_tops and m_heights; painting and hit testing then look
 * positions up there. measure() repeats the height arithmetic of paintRow() and paintCard(), so a
 * change to one side needs the same change on the other. A press is remembered by index, and a
 * release on the same ticket opens its drawing or emits activated().
 */
#include "screens/operations/tickets_list.h"

#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/viewer_sources.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>

namespace tickets_list {

constexpr int kPad = 14;
constexpr int kGap = 8;
// The box of a tile is 6 pixels larger than these sizes in both directions: 58 x 58 on a card and
// 46 x 46 in a table row.
constexpr int kCardTile = 52;
constexpr int kRowTile = 40;
constexpr int kAvatarCard = 22;
constexpr int kAvatarRow = 24;
constexpr int kMetaIcon = 14;
constexpr int kMetaGap = 10;
constexpr int kRowPad = 8;
// Relative column widths in the order state, number, title, client, product, due date, person.
// They add up to 22, so the title gets 6/22 of the inner width. heading() and paintRow() rely on
// the same order.
constexpr int kShares[] = {3, 2, 6, 4, 2, 2, 3};

QFont titleFont()
{
    return KKitStyle::font(operations_type::kTitleFontBoldPx, QFont::Bold);
}
QFont smallFont()
{
    return KKitStyle::font(operations_type::kSmallFontPx, QFont::Normal);
}
QFont boldSmallFont()
{
    return KKitStyle::font(operations_type::kBoldSmallFontPx, QFont::Bold);
}
QFont monoFont()
{
    QFont font = KKitStyle::font(operations_type::kMonoFontPx, QFont::DemiBold);
    font.setStyleHint(QFont::Monospace);
    font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    return font;
}

struct Meta {
    QString icon;
    QString text;
};

// Keeps a fixed order and leaves out empty fields. measure() and paintCard() both build their list
// here, so they wrap the same texts.
QList<Meta> metas(const TicketListItem &item, const QHash<QString, QString> &labels)
{
    QList<Meta> out;
    if (!item.productNo.isEmpty())
        out.append({QStringLiteral("qr_code_2"),
                    labels.value(QStringLiteral("product")) + QLatin1Char(' ') + item.productNo});
    if (!item.client.isEmpty())
        out.append({QStringLiteral("business"), item.client});
    if (!item.endUser.isEmpty())
        out.append({QStringLiteral("person_pin"), item.endUser});
    if (!item.qty.isEmpty())
        out.append({QStringLiteral("inventory_2"),
                    labels.value(QStringLiteral("qty")) + QLatin1Char(' ') + item.qty});
    return out;
}

/// Where each meta item stands in a wrap `width` wide starting at 0,0; returns the height.
int placeMetas(const QList<Meta> &items, int width, QList<QRect> *places)
{
    const QFontMetrics fm(smallFont());
    const int lineH = std::max(fm.height(), kMetaIcon) + 2;
    int x = 0;
    int y = 0;
    for (const Meta &meta : items) {
        // Icon, a space of 4, the text and one spare pixel, cut to the full width. In a width of
        // 200, items of 90, 80 and 60 stand at x 0 and x 100, and the third wraps, as 190 + 60
        // passes 200.
        const int w = std::min(width, kMetaIcon + 4 + fm.horizontalAdvance(meta.text) + 1);
        // The test for x > 0 keeps the first item of a line from wrapping, which would leave an
        // empty line above it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += lineH + 4;
        }
        // measure() needs only the height and passes nullptr; paintCard() passes a list and gets
        // one rectangle per item, in the same order.
        if (places)
            places->append(QRect(x, y, w, lineH));
        x += w + kMetaGap;
    }
    return items.isEmpty() ? 0 : y + lineH;
}

QColor cssOr(const QString &css)
{
    return KTheme::fromCss(css, ops::kServerFallback);
}

} // namespace tickets_list

TicketListItem TicketListItem::of(const area::operations::TicketsItem &item)
{
    TicketListItem out;
    out.id = item.id;
    out.caseNo = item.caseNo;
    out.title = item.title;
    out.stateLabel = item.stateLabel;
    out.stateColor = tickets_list::cssOr(item.stateColor);
    out.stateIcon = item.stateIcon;
    out.sectionLabel = item.sectionLabel;
    out.sectionColor = tickets_list::cssOr(item.sectionColor);
    out.drawing = item.drawing;
    // The tile's values are read only when there is a drawing; otherwise they keep their defaults.
    // A count without a hero is dropped to 0, and mouseReleaseEvent() also asks for a hero before
    // it opens the peek.
    if (item.drawing) {
        const WorkOrderDrawing read = WorkOrderDrawing::fromJson(*item.drawing);
        out.tile.hero = read.hero;
        out.tile.count = read.hero ? read.count : 0;
        out.tile.thumbUrl = read.thumbUrl;
    }
    out.productNo = item.productNo;
    out.client = item.client;
    out.endUser = item.endUser;
    out.qty = item.qty;
    out.due = item.due;
    out.overdue = item.overdue;
    out.responsible = item.responsible;
    // Made absolute once here rather than at each paint. An empty address stays empty, which
    // paintPerson() takes as "no photo".
    out.responsiblePhoto =
        item.responsiblePhoto.isEmpty() ? QString() : kview::_abs(item.responsiblePhoto);
    return out;
}

TicketsListView::TicketsListView(QWidget *parent)
    : QWidget(parent), m_pictures(new KRecordPictures(this))
{
    // The height follows from the width, because titles and meta items wrap. The layout therefore
    // asks heightForWidth() and does not stretch the list beyond it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Without tracking, move events would come only while a button is held, and the hover colour
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // Pictures of the workspace go with its sign-in, and only to it.
    m_pictures->setHeaders([](const QString &address) { return kview::authFor(address); });
    // A new text scale changes the font metrics, and with them every stored height and position.
    KKitStyle::followTextScale(this, [this] { remeasure(); });
}

void TicketsListView::setLabels(QHash<QString, QString> labels)
{
    // Labels are part of the meta texts, so a longer one can move an item to another line and make
    // its card taller.
    m_labels = std::move(labels);
    remeasure();
}

void TicketsListView::setDrawingTexts(kjson::Object texts)
{
    // Read only when a drawing is opened, so neither measuring nor painting depends on it.
    m_drawingTexts = std::move(texts);
}

void TicketsListView::setItems(QList<TicketListItem> items)
{
    m_items = std::move(items);
    // Both values are indexes into the list just replaced and would point at other tickets, or
    // past the end.
    m_hover = -1;
    m_pressed = -1;
    remeasure();
}

void TicketsListView::appendItems(QList<TicketListItem> items)
{
    // Must be read before the append: it is the index of the first new ticket, from which
    // measuring goes on.
    const int first = count();
    m_items += std::move(items);
    // A negative width means that nothing has been measured yet, so there are no positions to
    // continue from.
    if (m_measuredWidth < 0) {
        remeasure();
        return;
    }
    measureFrom(first);
}

void TicketsListView::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    remeasure();
}

int TicketsListView::headerHeight() const
{
    // An empty table has no heading and no height. Otherwise it is one line of the bold small font
    // with 10 pixels above and below.
    return m_wide && !m_items.isEmpty()
               ? QFontMetrics(tickets_list::boldSmallFont()).height() + 2 * 10
               : 0;
}

void TicketsListView::remeasure()
{
    m_heights.clear();
    m_tops.clear();
    m_total = 0;
    m_measuredWidth = width();
    measureFrom(0);
}

// Measures the tickets from index first on and keeps the results before it, so appending a page
// costs only the new tickets. Tops and heights for all earlier indexes must already be valid for
// the current width and mode.
void TicketsListView::measureFrom(int first)
{
    const int w = std::max(width(), 1);
    m_measuredWidth = width();
    m_heights.resize(first);
    m_tops.resize(first);
    // Starting from 0 must not look at back(), since both lists are empty then; the heading, if
    // there is one, sets the start. Otherwise the next ticket follows the last one kept.
    int y = first == 0 ? headerHeight()
                       : m_tops.back() + m_heights.back() + (m_wide ? 0 : tickets_list::kGap);
    for (int i = first; i < count(); ++i) {
        const int h = measure(m_items.at(i), w);
        m_tops.push_back(y);
        m_heights.push_back(h);
        y += h + (m_wide ? 0 : tickets_list::kGap);
    }
    // The loop also adds a gap after the last card, which must not count. Cards of 150, 150 and
    // 172 get the tops 0, 158 and 316; y ends at 496 and the total is 488. Table rows have no
    // gaps, so y is the total as it stands.
    m_total = m_items.isEmpty() ? 0 : (m_wide ? y : y - tickets_list::kGap);
    updateGeometry();
    update();
}

QList<int> TicketsListView::columnWidths() const
{
    const int inner = std::max(width() - 2 * tickets_list::kPad, 1);
    int sum = 0;
    for (int share : tickets_list::kShares)
        sum += share;
    QList<int> out;
    int used = 0;
    for (int i = 0; i < 7; ++i) {
        // The last column takes what integer division left over, so the widths add up to the inner
        // width exactly. A width of 1000 leaves 972 inside: 132, 88, 265, 176, 88 and 88 make 837,
        // and the last column gets 135.
        const int w = i == 6 ? inner - used : inner * tickets_list::kShares[i] / sum;
        out.append(w);
        used += w;
    }
    return out;
}

QString TicketsListView::heading(int column) const
{
    static const char *const keys[] = {"col_state", "col_no", "col_title",  "client",
                                       "product",   "due",    "responsible"};
    if (column < 0 || column > 6)
        return {};
    // A missing label falls back to "No." for the number column and to a dash for the others, so
    // no heading is blank.
    const QString label = m_labels.value(QLatin1String(keys[column]));
    if (!label.isEmpty())
        return label;
    return column == 1 ? QStringLiteral("No.") : QStringLiteral("—");
}

int TicketsListView::measure(const TicketListItem &item, int width) const
{
    const QFontMetrics title(tickets_list::titleFont());
    if (m_wide) {
        const QList<int> cols = columnWidths();
        // paintRow() breaks the title at this same width, with the same floor of 20. If the two
        // differed, the painted title could have more lines than the row was measured for.
        const int titleW = std::max(cols[2] - (tickets_list::kRowTile + 6) - 16, 20);
        const int titleLines = std::max<qsizetype>(
            1,
            KRecordRowPaint::elidedLines(item.title, tickets_list::titleFont(), titleW, 2).size());
        const int clientLines = std::max<qsizetype>(
            1, KRecordRowPaint::elidedLines(item.client, tickets_list::smallFont(), cols[3] - 8, 2)
                   .size());
        const int text =
            std::max(titleLines * title.lineSpacing(),
                     clientLines * QFontMetrics(tickets_list::smallFont()).lineSpacing());
        // The taller of tile and text decides. With a single short line the tile wins, and the row
        // is 46 + 16 = 62 pixels high.
        return std::max(tickets_list::kRowTile + 6, text) + 2 * tickets_list::kRowPad;
    }
    const int inner = std::max(width - 2 * tickets_list::kPad, 1);
    // Follows paintCard() from top to bottom: padding, the 22 pixel line with the state, a gap,
    // tile or title, then the optional meta and due lines. With a title no taller than the tile
    // and neither optional line, that is 44 + 58 + 14 = 116; a due date adds 32.
    int h = tickets_list::kPad + 22 + tickets_list::kGap;
    const int titleW = std::max(inner - (tickets_list::kCardTile + 6) - 10, 20);
    const int titleLines = std::max<qsizetype>(
        1, KRecordRowPaint::elidedLines(item.title, tickets_list::titleFont(), titleW, 2).size());
    h += std::max(tickets_list::kCardTile + 6, titleLines * title.lineSpacing());
    const int metaH = tickets_list::placeMetas(tickets_list::metas(item, m_labels), inner, nullptr);
    if (metaH > 0)
        h += tickets_list::kGap + metaH;
    // One line serves both due date and person, so either of them alone takes the full 8 + 24
    // pixels.
    if (!item.due.isEmpty() || !item.responsible.isEmpty())
        h += tickets_list::kGap + 24;
    return h + tickets_list::kPad;
}

int TicketsListView::heightForWidth(int width) const
{
    // Layouts ask for the same width again and again; the stored total answers without measuring
    // any ticket.
    if (width == m_measuredWidth)
        return m_total;
    if (m_items.isEmpty())
        return 0;
    int y = m_wide ? headerHeight() : 0;
    for (const TicketListItem &item : m_items)
        y += measure(item, width) + (m_wide ? 0 : tickets_list::kGap);
    return m_wide ? y : y - tickets_list::kGap;
}

QSize TicketsListView::sizeHint() const
{
    return {400, m_total};
}

QRect TicketsListView::itemRect(int index) const
{
    // Out of range gives a null rectangle. The hover code counts on this, as it passes -1 when no
    // ticket is under the pointer.
    if (index < 0 || index >= int(m_tops.size()))
        return {};
    return QRect(0, m_tops[index], width(), m_heights[index]);
}

int TicketsListView::indexAt(const QPoint &pos) const
{
    if (m_tops.empty() || pos.x() < 0 || pos.x() >= width())
        return -1;
    // Finds the first ticket that starts below the point and steps back by one. A point above the
    // first top, such as one on the table heading, has no ticket.
    auto it = std::upper_bound(m_tops.begin(), m_tops.end(), pos.y());
    if (it == m_tops.begin())
        return -1;
    const int index = int(std::distance(m_tops.begin(), it)) - 1;
    // The ticket found may end above the point, because cards have gaps between them. With a card
    // from 0 to 150 and the next at 158, y = 155 finds the first card and is then rejected.
    return pos.y() < m_tops[index] + m_heights[index] ? index : -1;
}

QRect TicketsListView::tileRect(int index) const
{
    const QRect r = itemRect(index);
    if (r.isNull())
        return {};
    if (m_wide) {
        const QList<int> cols = columnWidths();
        const int x = tickets_list::kPad + cols[0] + cols[1] + 8;
        return QRect(x, r.top() + (r.height() - (tickets_list::kRowTile + 6)) / 2,
                     tickets_list::kRowTile + 6, tickets_list::kRowTile + 6);
    }
    // The same steps as in paintCard(): padding, the 22 pixel line and a gap lie above the tile.
    // They have to change together, or clicks would miss the drawing.
    return QRect(r.left() + tickets_list::kPad,
                 r.top() + tickets_list::kPad + 22 + tickets_list::kGap,
                 tickets_list::kCardTile + 6, tickets_list::kCardTile + 6);
}

void TicketsListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Height changes, among them those that follow from this widget's own measuring, alter no line
    // break. Only a new width calls for measuring again.
    if (width() != m_measuredWidth)
        remeasure();
}

// ---- painting

QImage TicketsListView::preview(const QString &address, int side)
{
    if (address.isEmpty())
        return {};
    // The side is part of the key because cards and table rows show the same picture in different
    // sizes.
    const QString key = QString::number(side) + QLatin1Char('/') + address;
    const auto found = m_previews.constFind(key);
    if (found != m_previews.constEnd())
        return *found;
    const QPixmap tile = m_pictures->tile(address, false, side, devicePixelRatioF());
    // A null tile is not stored, so a later paint asks for the picture again instead of finding an
    // empty one in the cache.
    if (tile.isNull())
        return {};
    const QImage image = tile.toImage();
    m_previews.insert(key, image);
    return image;
}

void TicketsListView::paintTileAt(QPainter &p, const QRectF &area, const TicketListItem &item,
                                  qreal size)
{
    // Without a drawing the address stays empty and preview() returns a null image at once; the
    // tile is still painted, from its default values.
    const QString address = item.drawing ? kview::_abs(item.tile.thumbUrl) : QString();
    drawings::paintTile(p, area, &item.tile, preview(address, int(size)), size);
}

void TicketsListView::paintPerson(QPainter &p, const QPoint &topLeft, int side,
                                  const TicketListItem &item)
{
    const QRect disc(topLeft, QSize(side, side));
    // The photo, once there is one, fills the disc's square. Until then, or without an address,
    // the initials below are drawn in its place.
    const QPixmap photo =
        item.responsiblePhoto.isEmpty()
            ? QPixmap()
            : m_pictures->tile(item.responsiblePhoto, true, side, devicePixelRatioF());
    if (!photo.isNull()) {
        p.drawPixmap(disc, photo);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ops::kAvatar.bg);
    p.drawEllipse(disc);
    QString initials;
    // Takes the first letter of each word and stops at two: "ab cd ef" gives "AC", a single word
    // gives one letter. Repeated blanks are skipped and add nothing.
    for (const QString &part : item.responsible.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        initials += part.left(1).toUpper();
        if (initials.size() == 2)
            break;
    }
    p.setPen(ops::kAvatar.fg);
    p.setFont(KKitStyle::font(side * 0.42, QFont::Bold));
    p.drawText(disc, Qt::AlignCenter, initials);
}

void TicketsListView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect clip = event->rect();
    if (m_wide && !m_items.isEmpty()) {
        // One card around the table.
        const QRectF card = QRectF(0.5, 0.5, width() - 1, m_total - 1);
        p.setPen(QPen(KRole::kBorder, 1));
        p.setBrush(KRole::kSurface);
        p.drawRoundedRect(card, 12, 12);
        if (clip.top() < headerHeight())
            paintHeader(p, QRect(0, 0, width(), headerHeight()));
    }
    // The first ticket whose bottom reaches the painted area (binary search: a paint costs what
    // is in view, whatever the length of the list).
    int first = 0;
    if (!m_tops.empty()) {
        // Finds the last ticket that starts at or above the painted area. With tops 0, 158 and 316
        // and an area from 200 on, that is index 1. The maximum with 0 covers an area that begins
        // above the first ticket, on the table heading.
        auto it = std::upper_bound(m_tops.begin(), m_tops.end(), clip.top());
        first = std::max(0, int(std::distance(m_tops.begin(), it)) - 1);
    }
    for (int i = first; i < count(); ++i) {
        const QRect r = itemRect(i);
        if (r.top() > clip.bottom())
            break;
        // The first candidate may end above the painted area, when the area begins in the gap
        // below a card.
        if (!r.intersects(clip))
            continue;
        if (m_wide)
            paintRow(p, r, m_items.at(i), i == m_hover, i == count() - 1);
        else
            paintCard(p, r, m_items.at(i), i == m_hover);
    }
}

void TicketsListView::paintHeader(QPainter &p, const QRect &r)
{
    // Save and restore limit the clip to the background fill; the line and the headings below are
    // drawn without it.
    p.save();
    QPainterPath clipPath;
    clipPath.addRoundedRect(QRectF(r).adjusted(1, 1, -1, 0), KTheme::kRadiusControl,
                            KTheme::kRadiusControl);
    clipPath.addRect(QRectF(r).adjusted(1, r.height() / 2.0, -1, 0));
    p.setClipPath(clipPath.simplified());
    p.fillRect(r, KRole::kSurfaceSubtle);
    p.restore();
    p.setPen(KRole::kBorder);
    p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    p.setFont(tickets_list::boldSmallFont());
    p.setPen(KRole::kTextSecondary);
    const QList<int> cols = columnWidths();
    int x = tickets_list::kPad;
    for (int c = 0; c < 7; ++c) {
        const QRect cell(x, r.top(), cols[c] - 6, r.height());
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(heading(c), Qt::ElideRight, cell.width()));
        x += cols[c];
    }
}

// Paints one table row: background, divider, then the seven cells from left to right. Each cell
// starts where the widths of the columns before it end, so x has to advance even when a cell stays
// empty.
void TicketsListView::paintRow(QPainter &p, const QRect &r, const TicketListItem &item,
                               bool hovered, bool last)
{
    if (item.overdue || hovered) {
        p.save();
        QPainterPath shape;
        if (last) {
            shape.addRoundedRect(QRectF(r).adjusted(1, 0, -1, -1), KTheme::kRadiusControl,
                                 KTheme::kRadiusControl);
            shape.addRect(QRectF(r).adjusted(1, 0, -1, -r.height() / 2.0));
            shape = shape.simplified();
        } else {
            shape.addRect(QRectF(r).adjusted(1, 0, -1, 0));
        }
        // Overdue wins over hover: an overdue row keeps its colour under the pointer.
        p.fillPath(shape, item.overdue ? ops::kLate.bg : KRole::kSurfaceSubtle);
        p.restore();
    }
    if (!last) {
        p.setPen(KRole::kDivider);
        p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
    }
    const QList<int> cols = columnWidths();
    int x = tickets_list::kPad;
    const int cy = r.center().y();
    // State pill.
    if (!item.stateLabel.isEmpty()) {
        p.setFont(tickets_list::boldSmallFont());
        const QFontMetrics fm(p.font());
        // The whole-pixel advance can fall short of the drawn text by a fraction: two pixels
        // of slack keep a label that fits from being cut ("Shippi…").
        const int w = std::min(cols[0] - 8, fm.horizontalAdvance(item.stateLabel) + 18);
        // The pill is 22 pixels high and centred on the row's middle line; its label is elided
        // when the column is too narrow.
        const QRectF pill(x, cy - 11, w, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(item.stateColor);
        p.drawRoundedRect(pill, KTheme::kRadiusControl, KTheme::kRadiusControl);
        p.setPen(KRole::kOnAccent);
        p.drawText(pill.adjusted(7, 0, -7, 0), Qt::AlignCenter,
                   fm.elidedText(item.stateLabel, Qt::ElideRight, w - 14));
    }
    x += cols[0];
    p.setFont(tickets_list::monoFont());
    p.setPen(KRole::kAccent);
    p.drawText(QRect(x, r.top(), cols[1] - 6, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(item.caseNo, Qt::ElideRight, cols[1] - 6));
    x += cols[1];
    // Drawing tile and title.
    const QRect tile(x + 8 - 8, cy - (tickets_list::kRowTile + 6) / 2, tickets_list::kRowTile + 6,
                     tickets_list::kRowTile + 6);
    paintTileAt(p, tile, item, tickets_list::kRowTile);
    {
        const int tx = tile.right() + 8;
        const int tw = std::max(cols[2] - (tickets_list::kRowTile + 6) - 16, 20);
        const QStringList lines =
            KRecordRowPaint::elidedLines(item.title, tickets_list::titleFont(), tw, 2);
        p.setFont(tickets_list::titleFont());
        p.setPen(KRole::kText);
        const int lh = QFontMetrics(p.font()).lineSpacing();
        // Centres the block of lines on the row: two lines start one line height above the middle,
        // a single line half of one.
        int ty = cy - int(lines.size()) * lh / 2;
        for (const QString &line : lines) {
            p.drawText(QRect(tx, ty, tw, lh), Qt::AlignLeft | Qt::AlignVCenter, line);
            ty += lh;
        }
    }
    x += cols[2];
    {
        const QStringList lines =
            KRecordRowPaint::elidedLines(item.client, tickets_list::smallFont(), cols[3] - 8, 2);
        p.setFont(tickets_list::smallFont());
        p.setPen(KRole::kTextBody);
        const int lh = QFontMetrics(p.font()).lineSpacing();
        int ty = cy - int(lines.size()) * lh / 2;
        for (const QString &line : lines) {
            p.drawText(QRect(x, ty, cols[3] - 8, lh), Qt::AlignLeft | Qt::AlignVCenter, line);
            ty += lh;
        }
    }
    x += cols[3];
    p.setFont(tickets_list::monoFont());
    p.setPen(KRole::kTextBody);
    p.drawText(QRect(x, r.top(), cols[4] - 6, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(item.productNo, Qt::ElideRight, cols[4] - 6));
    x += cols[4];
    p.setFont(tickets_list::boldSmallFont());
    p.setPen(item.overdue ? ops::kLate.fg : KRole::kText);
    p.drawText(QRect(x, r.top(), cols[5] - 6, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(item.due, Qt::ElideRight, cols[5] - 6));
    x += cols[5];
    if (!item.responsible.isEmpty()) {
        paintPerson(p, QPoint(x, cy - tickets_list::kAvatarRow / 2), tickets_list::kAvatarRow,
                    item);
        p.setFont(tickets_list::smallFont());
        p.setPen(KRole::kTextMuted);
        // The name gets what the avatar leaves of the last column, less 6 pixels between the two
        // and 6 at the end.
        const int tw = cols[6] - tickets_list::kAvatarRow - 12;
        p.drawText(QRect(x + tickets_list::kAvatarRow + 6, r.top(), tw, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(p.font()).elidedText(item.responsible, Qt::ElideRight, tw));
    }
}

void TicketsListView::paintCard(QPainter &p, const QRect &r, const TicketListItem &item,
                                bool hovered)
{
    // Moved by half a pixel, so that the one pixel wide border falls on whole pixels and is not
    // blurred by antialiasing.
    const QRectF card = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(item.overdue ? ops::kLate.line : KRole::kBorder, 1));
    p.setBrush(hovered ? KRole::kSurfaceSubtle : KRole::kSurface);
    p.drawRoundedRect(card, KTheme::kRadiusCard, KTheme::kRadiusCard);

    const int left = r.left() + tickets_list::kPad;
    const int inner = r.width() - 2 * tickets_list::kPad;
    int y = r.top() + tickets_list::kPad;
    // Line 1: state pill with its icon, section tag, case number at the right.
    int x = left;
    p.setFont(tickets_list::boldSmallFont());
    QFontMetrics fm(p.font());
    if (!item.stateLabel.isEmpty()) {
        const bool icon = !item.stateIcon.isEmpty();
        // A long state label gets at most half of the line, so tag and case number keep some room.
        // The icon takes 16 pixels, 12 for itself and 4 before the text. With an icon, a label of
        // 60 makes a pill of 92, and its text starts 24 pixels in.
        const int w =
            std::min(inner / 2, fm.horizontalAdvance(item.stateLabel) + 16 + (icon ? 16 : 0));
        const QRectF pill(x, y, w, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(item.stateColor);
        p.drawRoundedRect(pill, KTheme::kRadiusControl, KTheme::kRadiusControl);
        int tx = x + 8;
        if (icon) {
            KIcons::of(item.stateIcon, KRole::kOnAccent).paint(&p, QRect(tx, y + 5, 12, 12));
            tx += 16;
        }
        p.setPen(KRole::kOnAccent);
        p.drawText(QRect(tx, y, w - (tx - x) - 8, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(item.stateLabel, Qt::ElideRight, w - (tx - x) - 8));
        x += w + 6;
    }
    if (!item.sectionLabel.isEmpty()) {
        p.setFont(KKitStyle::font(operations_type::kPaintCardPx, QFont::DemiBold));
        const QFontMetrics sm(p.font());
        // At most a third of the line. On a card 360 wide the inner width is 332, so pill and tag
        // take at most 166 and 110, and with two spaces of 6 the case number still has 44.
        const int w = std::min(inner / 3, sm.horizontalAdvance(item.sectionLabel) + 12);
        const QRectF tag(x, y + 2, w, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(item.sectionColor);
        p.drawRoundedRect(tag, 5, 5);
        p.setPen(KRole::kOnAccent);
        p.drawText(tag, Qt::AlignCenter, sm.elidedText(item.sectionLabel, Qt::ElideRight, w - 12));
        x += w + 6;
    }
    p.setFont(tickets_list::monoFont());
    p.setPen(KRole::kAccent);
    // The case number takes the rest of the line at the right and is cut at its beginning, so its
    // last characters stay readable.
    p.drawText(QRect(x, y, left + inner - x, 22), Qt::AlignRight | Qt::AlignVCenter,
               QFontMetrics(p.font()).elidedText(item.caseNo, Qt::ElideLeft, left + inner - x));
    y += 22 + tickets_list::kGap;

    // Line 2: drawing tile beside the title.
    const QRect tile(left, y, tickets_list::kCardTile + 6, tickets_list::kCardTile + 6);
    paintTileAt(p, tile, item, tickets_list::kCardTile);
    // QRect::right() is the last pixel inside the rectangle, so 1 is added before the space of 10.
    // The text then starts 68 pixels from the left padding, matching the 58 + 10 taken off its
    // width below.
    const int tx = tile.right() + 1 + 10;
    const int tw = std::max(inner - (tickets_list::kCardTile + 6) - 10, 20);
    p.setFont(tickets_list::titleFont());
    p.setPen(KRole::kText);
    const int lh = QFontMetrics(p.font()).lineSpacing();
    const QStringList lines =
        KRecordRowPaint::elidedLines(item.title, tickets_list::titleFont(), tw, 2);
    int ty = y;
    for (const QString &line : lines) {
        p.drawText(QRect(tx, ty, tw, lh), Qt::AlignLeft | Qt::AlignVCenter, line);
        ty += lh;
    }
    // Moves on by the taller of tile and title, the same amount that measure() counted.
    y += std::max(tickets_list::kCardTile + 6, int(lines.size()) * lh);

    // Line 3: the meta items.
    const QList<tickets_list::Meta> items = tickets_list::metas(item, m_labels);
    QList<QRect> places;
    const int metaH = tickets_list::placeMetas(items, inner, &places);
    if (metaH > 0) {
        y += tickets_list::kGap;
        p.setFont(tickets_list::smallFont());
        const QFontMetrics mm(p.font());
        for (int i = 0; i < items.size(); ++i) {
            // The places were worked out from 0,0; here they move to the card's left padding and
            // the current line.
            const QRect place = places[i].translated(left, y);
            KIcons::of(items[i].icon, KRole::kTextMuted)
                .paint(&p, QRect(place.left(), place.center().y() - tickets_list::kMetaIcon / 2,
                                 tickets_list::kMetaIcon, tickets_list::kMetaIcon));
            p.setPen(KRole::kTextMuted);
            const QRect text = place.adjusted(tickets_list::kMetaIcon + 4, 0, 0, 0);
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                       mm.elidedText(items[i].text, Qt::ElideRight, text.width()));
        }
        y += metaH;
    }

    // Line 4: due date and the person in charge.
    if (!item.due.isEmpty() || !item.responsible.isEmpty()) {
        y += tickets_list::kGap;
        const QRect line(left, y, inner, 24);
        // The person is laid out first, from the right, and moves this edge inwards; the due date
        // then gets what is left of it.
        int rightEdge = line.right();
        if (!item.responsible.isEmpty()) {
            p.setFont(tickets_list::smallFont());
            const QFontMetrics pm(p.font());
            // The name takes at most half of the line, with 2 spare pixels when it is shorter.
            const int nameW = std::min(pm.horizontalAdvance(item.responsible) + 2, inner / 2);
            p.setPen(KRole::kTextMuted);
            p.drawText(QRect(line.right() - nameW, y, nameW, 24), Qt::AlignRight | Qt::AlignVCenter,
                       pm.elidedText(item.responsible, Qt::ElideRight, nameW));
            const int ax = line.right() - nameW - 6 - tickets_list::kAvatarCard;
            paintPerson(p, QPoint(ax, y + (24 - tickets_list::kAvatarCard) / 2),
                        tickets_list::kAvatarCard, item);
            rightEdge = ax - 8;
        }
        if (!item.due.isEmpty()) {
            const QColor colour = item.overdue ? ops::kLate.fg : KRole::kText;
            KIcons::of(QStringLiteral("calendar_today"), colour)
                .paint(&p, QRect(left, y + 5, tickets_list::kMetaIcon, tickets_list::kMetaIcon));
            p.setFont(tickets_list::boldSmallFont());
            p.setPen(colour);
            const int dw = std::max(rightEdge - left - tickets_list::kMetaIcon - 4, 10);
            p.drawText(QRect(left + tickets_list::kMetaIcon + 4, y, dw, 24),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(p.font()).elidedText(item.due, Qt::ElideRight, dw));
        }
    }
}

// ---- pointer

void TicketsListView::mouseMoveEvent(QMouseEvent *event)
{
    const int hover = indexAt(event->position().toPoint());
    if (hover != m_hover) {
        // The old rectangle is looked up by the old index, so this comes before m_hover changes.
        // Only the two tickets concerned are repainted, not the whole list.
        const QRect old = itemRect(m_hover);
        m_hover = hover;
        update(old);
        update(itemRect(m_hover));
    }
    QWidget::mouseMoveEvent(event);
}

void TicketsListView::leaveEvent(QEvent *event)
{
    const QRect old = itemRect(m_hover);
    m_hover = -1;
    update(old);
    QWidget::leaveEvent(event);
}

void TicketsListView::mousePressEvent(QMouseEvent *event)
{
    // Any other button stores -1, so its release cannot complete a click begun with the left one.
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
    event->accept();
}

void TicketsListView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int index = indexAt(pos);
    // Cleared on each release, whatever follows. A press on one ticket released on another, or in
    // a gap, does nothing.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || index < 0 || index != pressed)
        return;
    const TicketListItem &item = m_items.at(index);
    // A click on the tile opens the drawing only if there is one with a hero picture. Without it
    // the tile acts like the rest of the ticket.
    if (tileRect(index).contains(pos) && item.drawing && item.tile.hero) {
        openPeek(index);
        return;
    }
    emit activated(index);
}

// The index must be valid and the ticket must have a drawing, since it is dereferenced here
// unchecked; mouseReleaseEvent() tests both before the call.
void TicketsListView::openPeek(int index)
{
    const TicketListItem &item = m_items.at(index);
    showDrawingPeek(this, *item.drawing, std::nullopt, m_drawingTexts, item.caseNo);
}
