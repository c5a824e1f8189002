// What fills the flow board's panels: ranked bars, the table list, task lanes, card grids,
// the four flow strips and the coverage gauge.
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/flow_board.h"
#include "kits/tv_boards/flow_parts.h"

#include <cmath>

namespace tvb_flow_panels {

const QColor kLane{boards_style::kFlowPanelsLane};
const QColor kRouteCard{boards_style::kFlowPanelsRouteCard};
const QColor kConnectorEnd{boards_style::kFlowPanelsConnectorEnd};
const QColor kArrow{boards_style::kFlowPanelsArrow};
const QColor kLegend{boards_style::kFlowPanelsLegend};

/// A plain box with a 1-pixel border and a band of `edge` along its left or top side.
tvb_flow::Block::Paint edged(QColor fill, bool left, qreal edgeWidth, QColor edge, qreal radius = 6)
{
    // Captures by value because the painter runs long after this call has returned.
    return [=](QPainter &painter, const QRectF &box) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(box, radius, radius);
        painter.fillPath(outline, fill);
        // The clip gives the square band the box's rounded corners. It is dropped again before the
        // border is drawn, so that the border's outer edge is not cut by it.
        painter.save();
        painter.setClipPath(outline);
        if (edgeWidth > 0)
            painter.fillRect(left ? QRectF(0, 0, edgeWidth, box.height())
                                  : QRectF(0, 0, box.width(), edgeWidth),
                             edge);
        painter.restore();
        painter.setPen(QPen(tvb_flow::kBorder, 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half a pixel, so a pen 1 wide covers whole pixels inside the box instead of
        // straddling its edge; the radius shrinks by the same half to stay parallel to the fill.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    };
}

/// A 1-pixel rule along the bottom of a row.
tvb_flow::Block::Paint underline()
{
    return [](QPainter &painter, const QRectF &box) {
        painter.fillRect(QRectF(0, box.height() - 1, box.width(), 1), tvb_flow::kRule);
    };
}

/// A filled circle `side` across with something centred on it.
tvb_flow::Block *disc(qreal side, QColor color)
{
    return new tvb_flow::Block({side, side}, [color](QPainter &painter, const QRectF &box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(box);
    });
}

/// Centres `item` vertically in `parent` (of `height`) at `x`.
template <typename T>
T *middle(T *item, QGraphicsItem *parent, qreal x, qreal height)
{
    // Reads the item's height now, so an item must have its final size before it comes here; a
    // later resize would leave it off centre. An item 20 high in a row of 50 lands at y 15.
    return tvb_flow::put(item, parent, {x, (height - item->size().height()) / 2});
}

/// The station icons of a route line by position from 1: two circles, two trucks, then boxes.
const char *stationIcon(qsizetype position)
{
    if (position <= 2)
        return "fa-circle";
    if (position <= 4)
        return "fa-truck";
    return "fa-box";
}

} // namespace tvb_flow_panels

namespace tfp = tvb_flow_panels;
namespace tf = tvb_flow;
namespace flow = tvb::flow;

tf::Content tf::Build::bars(const QList<tvb::FlowItem> &items, QSizeF size)
{
    // An empty list leaves here, before the row height is divided by the number of rows shown.
    if (items.isEmpty())
        return empty("fa-chart-column", size);
    const tvb::Pager pager{items.size(), flow::barsPerPage(size.height())};
    const qsizetype start = pager.start(m_tick);
    // The length does not depend on the tick, so each page shows the same number of rows. The loop
    // below indexes items[start + i] and relies on the pager to keep start + shown within the
    // list.
    const qsizetype shown = pager.length();
    auto *area = new Block(size);
    area->setObjectName(QStringLiteral("flow-bars"));
    const qreal width = std::max<qreal>(0, size.width() - 20);
    // The rows share the full height less 3 above and 3 below, however few there are: 4 rows in
    // 206 are 50 high each, the first at y 3.
    const qreal rowHeight = std::max<qreal>(0, (size.height() - 6) / qreal(shown));
    for (qsizetype i = 0; i < shown; ++i) {
        const tvb::FlowItem &item = items[start + i];
        const QColor color = flow::tone(item.tone);
        const bool divider = i < shown - 1;
        auto *row = new Block({width, rowHeight}, divider ? tfp::underline() : Block::Paint());
        row->setObjectName(QStringLiteral("bar-row"));
        row->divider = divider;
        // Ranks count through the whole list and not within the page: a page that starts at index
        // 5 begins with 06.
        const QString rank = tvb::two(start + i + 1);
        row->note = rank;
        tvb::Txt *rankText = line(rank, px(8.96, color, 900, 0, true), 27);
        rankText->setObjectName(QStringLiteral("bar-rank"));
        tfp::middle(rankText, row, 0, rowHeight);
        tvb::Txt *value = line(item.value, px(10.4, kNavy, 700, 0, true));
        // The value takes the width it needs, up to 40 percent of the row, so that a long figure
        // cannot squeeze out the title. It is sized first because the text column gets what
        // remains.
        value->resize({std::min(value->naturalWidth(), width * 0.4), 0});
        tfp::middle(value, row, width - value->size().width(), rowHeight);
        // 27 for the rank and a gap of 7 on either side of the column: a row 380 wide with a value
        // of 60 leaves 279.
        const qreal columnWidth = std::max<qreal>(0, width - 27 - 7 - 7 - value->size().width());
        // Starts with no height; the real one is known only after the title, the meta text and the
        // bar have been stacked, and is set just before the block is centred.
        Block *texts = new Block({columnWidth, 0});
        tvb::Txt *title = line(item.title, px(9.92, kNavy, 700), columnWidth);
        tvb::Txt *meta = line(item.meta, px(7.84, kSlate), columnWidth);
        V2Item *bar = meter(color, item.progress, columnWidth);
        qreal y = 0;
        put(title, texts, {0, y});
        y += title->size().height() + 2;
        put(meta, texts, {0, y});
        y += meta->size().height() + 4;
        put(bar, texts, {0, y});
        texts->resize({columnWidth, y + bar->size().height()});
        tfp::middle(texts, row, 27 + 7, rowHeight);
        put(row, area, {10, 3 + qreal(i) * rowHeight});
    }
    return {area, pager.pages()};
}

tf::Content tf::Build::list(const QList<tvb::FlowItem> &items, QSizeF size)
{
    if (items.isEmpty())
        return empty("fa-circle-info", size);
    const tvb::Pager pager{items.size(), flow::rowsPerPage(size.height())};
    const qsizetype start = pager.start(m_tick);
    const qsizetype shown = pager.length();
    const bool onePage = pager.pages() <= 1;
    auto *area = new Block(size);
    area->setObjectName(QStringLiteral("flow-list"));
    const qreal rowHeight = size.height() / qreal(shown);
    for (qsizetype i = 0; i < shown; ++i) {
        // The rule under the last row is dropped only when the list fits on one page. With several
        // pages it stays, unlike in bars, where the last row never has one.
        const bool divider = !(onePage && i == shown - 1);
        put(listRow(items[start + i], {size.width(), rowHeight}, divider), area,
            {0, qreal(i) * rowHeight});
    }
    return {area, pager.pages()};
}

V2Item *tf::Build::listRow(const tvb::FlowItem &item, QSizeF size, bool divider)
{
    auto *row = new Block(size, divider ? tfp::underline() : Block::Paint());
    row->setObjectName(QStringLiteral("list-row"));
    row->divider = divider;
    row->note = item.code;
    const qreal h = size.height();
    // 11 of margin on each side. listColumns expects the width without these margins.
    const qreal width = std::max<qreal>(0, size.width() - 22);
    const flow::Columns columns = flow::listColumns(width);
    const QColor color = flow::tone(item.tone);
    // x walks from the left margin across the five cells, adding each cell's width and a gap of 9.
    // In a row 1022 wide the cells start at 11, 92, 568.5, 693.5 and 870.8, and the meter ends at
    // 1011, which is the right margin.
    qreal x = 11;
    // The 72 here and the 116 of the status below are the fixed widths that listColumns has
    // already taken off; a change in one place alone pushes the meter out of the row.
    tfp::middle(line(item.code, t(0.58, m_accent, 400, 0, 0, true), 72), row, x, h);
    x += 72 + 9;
    auto *titles = new Block({columns.title, 0});
    tvb::Txt *title = line(item.title, t(0.66, kNavy, 700), columns.title);
    tvb::Txt *meta = line(item.meta, t(0.51, kSlate), columns.title);
    put(title, titles, {0, 0});
    put(meta, titles, {0, title->size().height()});
    // Sized to the two stacked lines before it is centred, so that the pair and not the title
    // alone sits in the middle of the row.
    titles->resize({columns.title, title->size().height() + meta->size().height()});
    titles->setObjectName(QStringLiteral("list-title"));
    tfp::middle(titles, row, x, h);
    x += columns.title + 9;
    tfp::middle(line(item.status, t(0.52, color, 900), 116), row, x, h);
    x += 116 + 9;
    auto *figure = new Block({columns.value, 0});
    tvb::Txt *value = line(item.value, t(0.67, kNavy, 700, 0, 0, true), columns.value);
    tvb::Txt *unit = line(item.unit, t(0.51, kSlate), columns.value);
    put(value, figure, {0, 0});
    put(unit, figure, {0, value->size().height()});
    figure->resize({columns.value, value->size().height() + unit->size().height()});
    figure->setObjectName(QStringLiteral("list-value"));
    tfp::middle(figure, row, x, h);
    x += columns.value + 9;
    tfp::middle(meter(color, item.progress, columns.meter), row, x, h);
    return row;
}

V2Item *tf::Build::lane(const QString &title, const QList<tvb::FlowItem> &items, QColor color,
                        QSizeF size)
{
    // Each lane pages on its own count, so at the same tick a short lane may stand still while a
    // longer one moves on.
    const tvb::Pager pager{items.size(), flow::cardsPerLane(size.height())};
    const int pages = pager.pages();
    auto *column = new Block(size, tfp::edged(tfp::kLane, false, 0, {}, 8));
    column->setClip(true);
    const qreal w = size.width();
    // The head is 39 high: 36 of white for the texts and a line of 3 in the lane's colour. That is
    // why the badge, the page text and the title are centred in 36.
    auto *head = new Block({w, 39}, [color](QPainter &painter, const QRectF &box) {
        painter.fillRect(box, Qt::white);
        painter.fillRect(QRectF(0, box.height() - 3, box.width(), 3), color);
    });
    put(head, column, {0, 0});
    // The count badge at the right, the page text before it, the title in what is left.
    tvb::Txt *count = line(QString::number(items.size()), t(0.6, Qt::white, 800, 0, 0, true));
    // With at least 22 of width for 22 of height and corners of 11, a short count gives a full
    // circle and a longer one a pill. The number is that of all the lane's items, not of the page.
    const qreal badgeWidth = std::max<qreal>(22, count->size().width() + 12);
    auto *badge = new Block({badgeWidth, 22}, [color](QPainter &painter, const QRectF &box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(box, 11, 11);
    });
    badge->setObjectName(QStringLiteral("lane-badge"));
    badge->note = count->text();
    put(count, badge,
        {(badgeWidth - count->size().width()) / 2, (22 - count->size().height()) / 2});
    // The left edge of what has been placed so far, moving left as pieces are added. In a lane 300
    // wide a badge of 22 starts at 268, and a page text 20 wide then starts at 242.
    qreal right = w - 10 - badgeWidth;
    put(badge, head, {right, (36 - 22) / 2});
    if (pages > 1) {
        const QString pageText =
            QStringLiteral("%1/%2").arg(flow::pageOf(m_tick, pages) + 1).arg(pages);
        tvb::Txt *page = line(pageText, t(0.52, kSlate, 800, 0, 0, true));
        page->setObjectName(QStringLiteral("lane-page"));
        right -= 6 + page->size().width();
        put(page, head, {right, (36 - page->size().height()) / 2});
        head->note = pageText;
    }
    // 10 is the left margin and 8 the gap before whatever stands to the right. With right at 242
    // the title gets 224 and ends at 234.
    tvb::Txt *name = line(title, t(0.68, kNavy, 800), std::max<qreal>(0, right - 8 - 10));
    name->setObjectName(QStringLiteral("lane-title"));
    put(name, head, {10, (36 - name->size().height()) / 2});

    const qreal inner = std::max<qreal>(0, w - 14);
    // An empty lane keeps its head and its count of 0 and shows a dash where the first card would
    // be, so the lanes stay alike in shape.
    if (items.isEmpty()) {
        tvb::Txt *dash = line(QStringLiteral("—"), t(1, kSlate), inner, Qt::AlignHCenter);
        dash->setObjectName(QStringLiteral("lane-empty"));
        put(dash, column, {7, 39 + 7});
        return column;
    }
    const qsizetype start = pager.start(m_tick);
    // The step of 100 is a card's 94 and a gap of 6, the same step cardsPerLane divides by.
    // Changing the card height means changing all three.
    for (qsizetype i = 0; i < pager.length(); ++i)
        put(taskCard(items[start + i], inner), column, {7, 39 + 7 + qreal(i) * 100});
    return column;
}

V2Item *tf::Build::taskCard(const tvb::FlowItem &item, qreal width)
{
    const QColor color = flow::tone(item.tone);
    auto *card = new Block({width, 94}, tfp::edged(Qt::white, true, 4, color));
    card->setObjectName(QStringLiteral("task-card"));
    card->setClip(true);
    card->note = item.code;
    // The coloured edge of 4 and a padding of 7; the right side has the padding only.
    const qreal left = 4 + 7;
    const qreal w = std::max<qreal>(0, width - left - 7);
    tvb::Txt *status = line(item.status, t(0.49, color, 900));
    // The status is held to half the width and sized first, because the code gets the rest less a
    // gap of 6. In a card 286 wide w is 268, so a status of 60 leaves 202 for the code.
    status->resize({std::min(status->naturalWidth(), w * 0.5), 0});
    tvb::Txt *code = line(item.code, t(0.53, color, 400, 0, 0, true),
                          std::max<qreal>(0, w - status->size().width() - 6));
    const qreal top = 7;
    put(code, card, {left, top});
    put(status, card, {left + w - status->size().width(), top});
    // The two texts may differ in height, so the title starts below the taller one.
    qreal y = top + std::max(code->size().height(), status->size().height()) + 5;
    tvb::Txt *title = line(item.title, t(0.62, kNavy, 700, 0, 1.24), w, Qt::AlignLeft, 2);
    put(title, card, {left, y});
    y += title->size().height() + 2;
    put(line(item.meta, t(0.49, kSlate), w), card, {left, y});
    // The foot: a rule, 4 pixels, the figure and its unit, on the bottom margin.
    tvb::Txt *unit = line(item.unit, t(0.46, kSlate));
    unit->resize({std::min(unit->naturalWidth(), w * 0.4), 0});
    tvb::Txt *value = line(item.value, t(0.57, kNavy, 700, 0, 0, true),
                           std::max<qreal>(0, w - unit->size().width() - 6));
    const qreal footHeight = std::max(value->size().height(), unit->size().height());
    // The foot is measured up from the bottom and the title down from the top, so a title of one
    // or two lines leaves the foot where it is. A foot 12 high starts at 75, with the rule at 70
    // and 4 free pixels between them.
    const qreal footTop = 94 - 7 - footHeight;
    put(value, card, {left, footTop});
    put(unit, card, {left + w - unit->size().width(), footTop});
    auto *rule = new Block(
        {w, 1}, [](QPainter &painter, const QRectF &box) { painter.fillRect(box, kRule); });
    put(rule, card, {left, footTop - 4 - 1});
    return card;
}

tf::Content tf::Build::cards(const QList<tvb::FlowItem> &items, Card card, QSizeF size)
{
    if (items.isEmpty())
        return empty("fa-circle-info", size);
    // The two kinds differ in more than looks: route cards go 3 in a row and stretch to fill the
    // height, portfolio cards go 2 in a row and keep their height of 110.
    const bool route = card == Card::Route;
    const int perRow = route ? 3 : 2;
    const qreal cardHeight = route ? 100 : 110;
    const flow::Grid grid = flow::grid(perRow, size.height(), cardHeight);
    // The page size must come from the same grid that lays out the cells; otherwise cards of a
    // page would have no cell.
    const tvb::Pager pager{items.size(), grid.pageSize};
    const qsizetype start = pager.start(m_tick);
    const qsizetype shown = pager.length();
    // Needs the number of cards on this page, so it follows the pager. Route cards get all the
    // grid's rows even when few are filled; portfolio cards get only the rows they need.
    const auto [rows, rowHeight] =
        flow::gridRows(grid, perRow, shown, size.height(), cardHeight, route);
    auto *area = new Block(size);
    area->setObjectName(QStringLiteral("flow-cards"));
    // The margins and the gaps between columns come off first: 3 route cards in a width of 630
    // leave 600, so 200 each, at x 8, 215 and 422.
    const qreal cellWidth =
        std::max<qreal>(0, (size.width() - 2 * grid.margin - (perRow - 1) * grid.gap) / perRow);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < perRow; ++c) {
            // Cells are filled row by row: row 1, column 2 at 3 per row is card 5, counted from 0.
            const qsizetype k = qsizetype(r) * perRow + c;
            const QPointF at(grid.margin + c * (cellWidth + grid.gap),
                             grid.margin + r * (rowHeight + grid.gap));
            V2Item *cell = nullptr;
            if (k < shown) {
                cell = route ? routeCard(items[start + k], {cellWidth, rowHeight})
                             : portfolioCard(items[start + k], {cellWidth, rowHeight});
            } else {
                // Cells past the last card get a block without a painter, so that the grid keeps
                // its full set of cells. 4 route cards in a grid of 3 rows leave 5 of these; 5
                // portfolio cards in 3 rows leave 1.
                cell = new Block({cellWidth, rowHeight});
                cell->setObjectName(QStringLiteral("card-empty"));
            }
            put(cell, area, at);
        }
    }
    return {area, pager.pages()};
}

V2Item *tf::Build::routeCard(const tvb::FlowItem &item, QSizeF size)
{
    const QColor color = flow::tone(item.tone);
    auto *card = new Block(size, tfp::edged(tfp::kRouteCard, true, 4, color));
    card->setObjectName(QStringLiteral("route-card"));
    card->setClip(true);
    card->note = item.code;
    const qreal left = 4 + 8;
    const qreal w = std::max<qreal>(0, size.width() - left - 8);
    tvb::Txt *status = line(item.status, t(0.52, color, 900));
    // Held to half the width before the code is made, since the code's width is what the status
    // leaves.
    status->resize({std::min(status->naturalWidth(), w * 0.5), 0});
    tvb::Txt *code = line(item.code, t(0.57, color, 400, 0, 0, true),
                          std::max<qreal>(0, w - status->size().width() - 6));
    put(code, card, {left, 8});
    put(status, card, {left + w - status->size().width(), 8});
    qreal y = 8 + std::max(code->size().height(), status->size().height()) + 6;
    tvb::Txt *title = line(item.title, t(0.68, kNavy, 700), w);
    put(title, card, {left, y});
    y += title->size().height() + 2;
    put(line(item.meta, t(0.51, kSlate), w), card, {left, y});
    // From the bottom: the meter, 4 pixels, the figure with its unit on one baseline edge.
    V2Item *bar = meter(color, item.progress, w);
    // Code, title and meta run down from the top, while the meter and the figure are placed from
    // the bottom, so a stretched card gets its extra height between the two groups. A bar 5 high
    // in a card of 100 starts at 87, and the figure ends at 83.
    const qreal meterTop = size.height() - 8 - bar->size().height();
    put(bar, card, {left, meterTop});
    tvb::Txt *value = line(item.value, t(1, color, 800, 0, 1, true));
    // The figure may take up to 70 percent of the width; the unit gets what remains after a gap of
    // 5.
    value->resize({std::min(value->naturalWidth(), w * 0.7), 0});
    tvb::Txt *unit =
        line(item.unit, t(0.48, kSlate), std::max<qreal>(0, w - value->size().width() - 5));
    const qreal bottom = meterTop - 4;
    put(value, card, {left, bottom - value->size().height()});
    // Value and unit share their bottom edge, not their top, as the value is set much larger.
    put(unit, card, {left + value->size().width() + 5, bottom - unit->size().height()});
    return card;
}

V2Item *tf::Build::portfolioCard(const tvb::FlowItem &item, QSizeF size)
{
    const QColor color = flow::tone(item.tone);
    auto *card = new Block(size, tfp::edged(Qt::white, false, 4, color));
    card->setObjectName(QStringLiteral("portfolio-card"));
    card->setClip(true);
    card->note = item.code;
    const qreal left = 9;
    const qreal w = std::max<qreal>(0, size.width() - 18);
    // The chip is made before the code, whose width depends on it. It may take 55 percent of the
    // width, its own padding included.
    V2Item *chip = status(item.status, color, w * 0.55);
    tvb::Txt *code = line(item.code, t(0.56, color, 400, 0, 0, true),
                          std::max<qreal>(0, w - chip->size().width() - 6));
    const qreal top = 4 + 9 - 1;
    // Code and chip are each centred in the height of the taller one, so they line up whichever
    // that is.
    const qreal headHeight = std::max(code->size().height(), chip->size().height());
    put(code, card, {left, top + (headHeight - code->size().height()) / 2});
    put(chip, card,
        {left + w - chip->size().width(), top + (headHeight - chip->size().height()) / 2});
    qreal y = top + headHeight + 9;
    tvb::Txt *title = line(item.title, t(0.72, kNavy, 700), w);
    put(title, card, {left, y});
    y += title->size().height() + 3;
    tvb::Txt *meta = line(item.meta, t(0.53, kSlate), w);
    put(meta, card, {left, y});
    y += meta->size().height() + 8;
    tvb::Txt *value = line(item.value, t(1, color, 800, 0, 1, true));
    value->resize({std::min(value->naturalWidth(), w * 0.7), 0});
    tvb::Txt *unit =
        line(item.unit, t(0.51, kSlate), std::max<qreal>(0, w - value->size().width() - 4));
    // Here the figure follows the texts downward instead of standing on the bottom margin. With y
    // at 70, a value 16 high and a unit 8 high, both end at 86, so the value starts at 70 and the
    // unit at 78.
    const qreal bottom = y + std::max(value->size().height(), unit->size().height());
    put(value, card, {left, bottom - value->size().height()});
    put(unit, card, {left + value->size().width() + 4, bottom - unit->size().height()});
    return card;
}

V2Item *tf::Build::status(const QString &text, QColor color, qreal maxWidth)
{
    tvb::Txt *word = line(text, t(0.52, color, 900));
    // The limit is for the whole chip, so its padding of 6 on each side comes off first: with a
    // limit of 110 a word 120 wide is cut to 98, and the chip is 110 wide.
    word->resize({std::min(word->naturalWidth(), std::max<qreal>(0, maxWidth - 12)), 0});
    auto *chip = new Block({word->size().width() + 12, word->size().height() + 6},
                           [color](QPainter &painter, const QRectF &box) {
                               painter.setRenderHint(QPainter::Antialiasing);
                               painter.setPen(QPen(mixWhite(color, 0.36), 1));
                               painter.setBrush(mixWhite(color, 0.08));
                               painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
                           });
    chip->setObjectName(QStringLiteral("status-chip"));
    put(word, chip, {6, 3});
    return chip;
}

V2Item *tf::Build::funnel(const QList<tvb::FlowItem> &items, QSizeF size)
{
    auto *strip = new Block(size);
    strip->setObjectName(QStringLiteral("flow-funnel"));
    if (items.isEmpty())
        return strip;
    const qreal n = qreal(items.size());
    // Margins of 12 at both ends and gaps of 6 between the stages: 5 stages in 1248 leave 1200, so
    // 240 each. They start 246 apart, and the last one ends at 1236.
    const qreal stageWidth = std::max<qreal>(0, (size.width() - 24 - 6 * (n - 1)) / n);
    // Comes to the same as centring the 88 of a stage in the whole height, as the margins of 9 are
    // equal above and below.
    const qreal stageTop = 9 + (size.height() - 18 - 88) / 2;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const tvb::FlowItem &item = items[i];
        const QColor color = flow::tone(item.tone);
        const bool notch = i > 0;
        // All stages after the first have the same size and notch, so a strip needs at most two
        // outlines, and later builds at the same width find them in the cache.
        const QPainterPath outline = flow::arrowOutline({stageWidth, 88}, notch);
        auto *stage =
            new Block({stageWidth, 88}, [color, outline](QPainter &painter, const QRectF &box) {
                QLinearGradient fill(box.topLeft(), box.bottomRight());
                fill.setColorAt(0, mixWhite(color, 0.13));
                fill.setColorAt(1, Qt::white);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.fillPath(outline, fill);
            });
        stage->setObjectName(QStringLiteral("funnel-stage"));
        stage->divider = notch;
        stage->note = item.label;
        // A notched stage starts its text at 14 to clear the fold of 10; the 14 kept free on the
        // right clears the tip, which is 12 long.
        const qreal left = notch ? 14 : 10;
        const qreal w = std::max<qreal>(0, stageWidth - left - 14);
        tvb::Txt *label = line(item.label, px(9.6, kDarkBlue, 800), w);
        tvb::Txt *text = line(item.text, px(24, color, 800, 0, true), w);
        const qreal blockHeight = label->size().height() + 9 + text->size().height();
        // Centres the texts between 12 from the top and 8 from the bottom of the stage. A block 48
        // high starts at 22.
        const qreal y = 12 + (88 - 12 - 8 - blockHeight) / 2;
        put(label, stage, {left, y});
        put(text, stage, {left, y + label->size().height() + 9});
        put(stage, strip, {12 + qreal(i) * (stageWidth + 6), stageTop});
    }
    return strip;
}

V2Item *tf::Build::steps(const QList<tvb::FlowItem> &items, QSizeF size)
{
    auto *strip = new Block(size);
    strip->setObjectName(QStringLiteral("flow-steps"));
    if (items.isEmpty())
        return strip;
    // Starts at 1, so that a strip of zeros has something to divide by. An amount that is not a
    // number never wins the comparison and is passed over.
    double largest = 1;
    for (const tvb::FlowItem &item : items)
        largest = std::max(largest, item.amount);
    const qreal n = qreal(items.size());
    // No gaps here: the steps touch, and the line between two of them is the last pixel column
    // inside the left one.
    const qreal stepWidth = std::max<qreal>(0, (size.width() - 18) / n);
    const qreal stepHeight = std::max<qreal>(0, size.height() - 18);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const tvb::FlowItem &item = items[i];
        const QColor color = flow::tone(item.tone);
        const bool divider = i < items.size() - 1;
        auto *step =
            new Block({stepWidth, stepHeight},
                      divider ? Block::Paint([](QPainter &painter, const QRectF &box) {
                          painter.fillRect(QRectF(box.width() - 1, 0, 1, box.height()), kRule);
                      })
                              : Block::Paint());
        step->setObjectName(QStringLiteral("flow-step"));
        step->divider = divider;
        const qreal w = std::max<qreal>(0, stepWidth - 24);
        tvb::Txt *number = line(tvb::two(i + 1), px(8.32, color, 900, 0, true));
        tvb::Txt *text = line(item.text, px(17.92, kNavy, 800, 0, true));
        // The number keeps its natural width and the text is cut to what is left beside it, less a
        // gap of 6. Its final width is needed below, where it is set against the right edge.
        text->resize(
            {std::min(text->naturalWidth(), std::max<qreal>(0, w - number->size().width() - 6)),
             0});
        tvb::Txt *label = line(item.label, px(9.76, kDarkBlue, 700), w);
        // The bars compare steps with the largest one, which gets the full width, and not with a
        // total. The static_cast checks nothing at run time, so meter() must keep returning a
        // Meter here.
        auto *bar = static_cast<Meter *>(meter(color, flow::stepPercent(item.amount, largest), w));
        const qreal headHeight = std::max(number->size().height(), text->size().height());
        // Number and text on one line, 3, the label, 7 and 5 for the bar. The sum must follow the
        // y steps below, or the block is no longer centred.
        const qreal blockHeight = headHeight + 3 + label->size().height() + 7 + 5;
        qreal y = (stepHeight - blockHeight) / 2;
        put(number, step, {12, y + (headHeight - number->size().height()) / 2});
        put(text, step,
            {12 + w - text->size().width(), y + (headHeight - text->size().height()) / 2});
        y += headHeight + 3;
        put(label, step, {12, y});
        y += label->size().height() + 7;
        put(bar, step, {12, y});
        put(step, strip, {9 + qreal(i) * stepWidth, 9});
    }
    return strip;
}

V2Item *tf::Build::routeLine(const QList<tvb::FlowItem> &items, QSizeF size)
{
    auto *strip = new Block(size);
    strip->setObjectName(QStringLiteral("flow-route"));
    if (items.isEmpty())
        return strip;
    const qreal n = qreal(items.size());
    const qreal stationWidth = std::max<qreal>(0, (size.width() - 32) / n);
    const qreal h = std::max<qreal>(0, size.height() - 16);
    // The connectors first, under every station.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        const QColor color = flow::tone(items[i].tone);
        // Runs from 22 inside its own station to 8 inside the next. The discs are 29 across, so
        // both ends lie hidden under them. With stations 240 wide it is 226 long, from 38 to 264,
        // and the next disc starts at 256.
        const qreal length = std::max<qreal>(0, stationWidth - 22 + 8);
        auto *connector = new Block({length, 3}, [color](QPainter &painter, const QRectF &box) {
            QLinearGradient fill(box.topLeft(), box.topRight());
            fill.setColorAt(0, color);
            fill.setColorAt(1, tfp::kConnectorEnd);
            painter.fillRect(box, fill);
        });
        connector->setObjectName(QStringLiteral("route-connector"));
        // Added to the strip before any station: Qt paints siblings of equal z value in the order
        // they were added, so the discs cover the ends.
        put(connector, strip, {16 + qreal(i) * stationWidth + 22, 8 + (h - 3) / 2});
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const tvb::FlowItem &item = items[i];
        const QColor color = flow::tone(item.tone);
        auto *station = new Block({stationWidth, h});
        station->setObjectName(QStringLiteral("route-station"));
        // The icon's name is kept in the note and read back from there two steps below, so it has
        // to be set first. stationIcon counts from 1, hence i + 1.
        station->note = QLatin1String(tfp::stationIcon(i + 1));
        Block *circle = tfp::disc(29, color);
        put(new tvb::IconItem(tvb::faIcon(station->note), 12, Qt::white), circle,
            {(29 - 12) / 2.0, (29 - 12) / 2.0});
        tfp::middle(circle, station, 0, h);
        // What the disc, the gap of 6 after it and 4 of free space before the next station leave
        // for the texts.
        const qreal w = std::max<qreal>(0, stationWidth - 29 - 6 - 4);
        tvb::Txt *label = line(item.label, px(8.8, kSlate, 800), w);
        tvb::Txt *text = line(item.text, px(18.4, color, 800, 1, true), w);
        const qreal blockHeight = label->size().height() + 8 + text->size().height();
        const qreal y = (h - blockHeight) / 2;
        // The block is made with its final height, as both texts have been measured by now, and
        // its centre falls on that of the disc.
        auto *texts = new Block({w, blockHeight});
        put(label, texts, {0, 0});
        put(text, texts, {0, label->size().height() + 8});
        put(texts, station, {29 + 6, y});
        put(station, strip, {16 + qreal(i) * stationWidth, 8});
    }
    return strip;
}

V2Item *tf::Build::dxNodes(const QList<tvb::FlowItem> &items, QSizeF size)
{
    auto *strip = new Block(size);
    strip->setObjectName(QStringLiteral("flow-nodes"));
    if (items.isEmpty())
        return strip;
    const qreal n = qreal(items.size());
    // Nodes share the width less 12 at each end and have no gaps; the space between them comes out
    // of each node's own text width.
    const qreal nodeWidth = std::max<qreal>(0, (size.width() - 24) / n);
    const qreal h = std::max<qreal>(0, size.height() - 18);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const tvb::FlowItem &item = items[i];
        const QColor color = flow::tone(item.tone);
        const bool last = i == items.size() - 1;
        auto *node = new Block({nodeWidth, h});
        node->setObjectName(QStringLiteral("flow-node"));
        node->divider = !last;
        Block *circle = tfp::disc(31, color);
        tvb::Txt *number =
            line(tvb::two(i + 1), px(8.64, Qt::white, 900, 0, true), 31, Qt::AlignHCenter);
        put(number, circle, {0, (31 - number->size().height()) / 2});
        tfp::middle(circle, node, 0, h);
        // The last node has no arrow and gives its 18 to the texts. In nodes 250 wide the texts
        // get 190, and 208 in the last; the arrow then starts at 232, 4 after the texts end.
        const qreal arrow = last ? 0 : 11 + 7;
        const qreal w = std::max<qreal>(0, nodeWidth - 31 - 7 - arrow - 4);
        tvb::Txt *label = line(item.label, px(8.48, kSlate), w);
        tvb::Txt *text = line(item.text, px(16.8, color, 800, 0, true), w);
        Block *texts = new Block({w, label->size().height() + text->size().height()});
        put(label, texts, {0, 0});
        put(text, texts, {0, label->size().height()});
        tfp::middle(texts, node, 31 + 7, h);
        if (!last) {
            auto *icon =
                new tvb::IconItem(tvb::faIcon(QStringLiteral("fa-arrow-right")), 11, tfp::kArrow);
            icon->setObjectName(QStringLiteral("node-arrow"));
            tfp::middle(icon, node, nodeWidth - 7 - 11, h);
        }
        put(node, strip, {12 + qreal(i) * nodeWidth, 9});
    }
    return strip;
}

V2Item *tf::Build::gauge(QSizeF size)
{
    auto *area = new Block(size);
    area->setObjectName(QStringLiteral("flow-gauge"));
    const qreal w = std::max<qreal>(0, size.width() - 24);
    const double coverage = m_board.coverage;
    // The ring: the board's own when it has one, told the new value and colour.
    FlowRing *ring = m_ring ? m_ring->data() : nullptr;
    // A kept ring asks for a repaint only when its value or colour differs, so a rebuild with the
    // same coverage leaves its paths alone.
    if (ring)
        ring->set(coverage, m_accent);
    else
        ring = new FlowRing(coverage, m_accent, 190);
    // Hands a new ring to the board, so that the next build finds it. For a kept ring this stores
    // the same pointer again.
    if (m_ring)
        *m_ring = ring;
    ring->setObjectName(QStringLiteral("flow-ring"));
    auto *dial = new Block({190, 190});
    // Added to the dial before the texts, so that figure and caption are painted over the ring's
    // white middle.
    put(ring, dial, {0, 0});
    tvb::Txt *figure =
        line(m_board.coverageText, t(2, m_accent, 800, 0, 0, true), 150, Qt::AlignHCenter);
    tvb::Txt *caption = line(m_board.coverageLabel, t(0.58, kSlate, 800), 140, Qt::AlignHCenter);
    const qreal middleHeight = figure->size().height() + caption->size().height();
    // Both texts are centred by their fixed widths: 150 at x 20 and 140 at x 25 each have their
    // middle at 95, half of 190. Together they are centred vertically as one block.
    put(figure, dial, {20, (190 - middleHeight) / 2});
    put(caption, dial, {25, (190 - middleHeight) / 2 + figure->size().height()});

    // The legend: equal tiles 5 apart.
    const QList<tvb::FlowItem> &legend = m_board.legend;
    // Starts with no height and keeps it when there is no legend, so the sums at the end work in
    // both cases.
    auto *tiles = new Block({w, 0});
    tiles->setObjectName(QStringLiteral("flow-legend"));
    if (!legend.isEmpty()) {
        const qreal n = qreal(legend.size());
        // 4 tiles in a width of 315 have 3 gaps of 5 between them, which leaves 75 for each.
        const qreal tileWidth = std::max<qreal>(0, (w - 5 * (n - 1)) / n);
        const qreal inner = std::max<qreal>(0, tileWidth - 12);
        // Two passes are needed: every tile is as high as the tallest pair of texts asks for,
        // which is known only after all of them have been made. Until the second pass puts them
        // into their tiles the texts have no parent.
        QList<std::pair<tvb::Txt *, tvb::Txt *>> texts;
        qreal tallest = 0;
        for (const tvb::FlowItem &item : legend) {
            const QColor color = flow::tone(item.tone);
            tvb::Txt *label = line(item.label, px(7.84, kSlate), inner, Qt::AlignHCenter, 2);
            tvb::Txt *text =
                line(item.text, px(12.16, color, 800, 0, true), inner, Qt::AlignHCenter);
            texts.append(std::pair<tvb::Txt *, tvb::Txt *>(label, text));
            tallest = std::max(tallest, label->size().height() + 2 + text->size().height());
        }
        // The coloured band of 3, then 6 of padding above and below the tallest pair.
        const qreal tileHeight = 3 + 6 + tallest + 6;
        tiles->resize({w, tileHeight});
        for (qsizetype i = 0; i < legend.size(); ++i) {
            const QColor color = flow::tone(legend[i].tone);
            auto *tile =
                new Block({tileWidth, tileHeight}, [color](QPainter &painter, const QRectF &box) {
                    painter.fillRect(box, tfp::kLegend);
                    painter.fillRect(QRectF(0, 0, box.width(), 3), color);
                });
            tile->setObjectName(QStringLiteral("legend-tile"));
            const auto &[label, text] = texts[i];
            const qreal blockHeight = label->size().height() + 2 + text->size().height();
            // Shorter pairs are centred in the space under the band, so only the tallest one keeps
            // exactly 6 above and below.
            const qreal y = 3 + (tileHeight - 3 - blockHeight) / 2;
            put(label, tile, {6, y});
            put(text, tile, {6, y + label->size().height() + 2});
            put(tile, tiles, {qreal(i) * (tileWidth + 5), 0});
        }
    }
    const qreal total = 190 + 14 + tiles->size().height();
    // Dial and legend are centred as one group but never start above 12, so in a low panel the
    // group runs past the bottom and not the top. With a height of 400 and tiles 60 high the total
    // is 264 and the dial starts at 68.
    const qreal top = 12 + std::max<qreal>(0, (size.height() - 24 - total) / 2);
    put(dial, area, {12 + (w - 190) / 2, top});
    put(tiles, area, {12, top + 190 + 14});
    return area;
}
