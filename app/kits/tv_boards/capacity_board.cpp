/*
 * Draws a full-screen board for a production TV: a top bar, a row with a signal card and metrics,
 * a paged queue of orders, a side panel for decisions and crew, and a footer. The constructor
 * parses the board's data into m_page, contextChanged() parses it again for a new map, and the
 * section builders read m_page. build() splits the given width and height into fixed bands and
 * lets the queue take what is left. While the board runs, a timer calls turn(), which moves
 * m_counter on and asks the frame to rebuild; queue() then turns m_counter into the page of orders
 * to show. Positions are plain pixel sums, so changing one fixed size means changing the offsets
 * that follow from it.
 */
#include "kits/tv_boards/capacity_board.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/production_logic.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsEffect>
#include <QPainter>

#include <cmath>

namespace tvp = tvb::production;

namespace tvb_capacity_board {

// The palette as ready QColor values. kInk and kFaint also serve as default arguments, of t() and
// label(), so they have to be declared above those functions.
const QColor kGround{boards_style::kCapacityGround};
const QColor kInk{boards_style::kCapacityInk};
const QColor kMuted{boards_style::kCapacityMuted};
const QColor kFaint{boards_style::kCapacityFaint};
const QColor kLine{boards_style::kCapacityLine};
const QColor kHead{boards_style::kCapacityHead};
const QColor kHeadSub{boards_style::kCapacityHeadSub};
const QColor kBar{boards_style::kCapacityBar};
const QColor kBarLight{boards_style::kCapacityBarLight};

/// The board's text style: weight, size in sixteenths, colour, line height and letter spacing
/// (a share of the size); digits always tabular.
tvb::Style t(int weight, qreal em, QColor color = kInk, qreal height = 1.2, qreal spacing = 0)
{
    // An em of 0.66 gives a size of 10.56, and a spacing of 0.06 then gives 0.06 * 0.66 * 16,
    // about 0.63. Spacing therefore grows with the text and callers never pass it in pixels.
    return tvb::Style{em * 16, color, weight, spacing * em * 16, height, tvb::appFamilies(), true};
}

/// The logo drawn in white whatever its colours (on the dark bar).
class WhiteEffect final : public QGraphicsEffect {
protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        // The pixmap is taken in device coordinates, already scaled and moved for the screen, with
        // its top left corner in offset.
        QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset);
        if (pixmap.isNull())
            return;
        QPainter tint(&pixmap);
        // SourceIn keeps the alpha of what is already in the pixmap and takes the colour from the
        // fill. Transparent parts stay transparent and soft edges stay soft, while the visible
        // pixels turn white.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), Qt::white);
        // The painter on the pixmap must be finished before the pixmap itself is drawn.
        tint.end();
        painter->save();
        // The offset is in device coordinates, so the item's own transform has to be dropped, or
        // it would be applied a second time. save() and restore() keep this change from reaching
        // later drawing.
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }
};

/// A bar `share` filled (the rest on a pale track).
class Bar final : public V2Item {
public:
    // The share is a fraction from 0 to 1 and is multiplied with the width as it stands, without
    // clamping. The width of 10 set here is only a start value until the bar is laid out.
    Bar(qreal share, QColor fill, QColor track) : m_share(share), m_fill(fill), m_track(track)
    {
        setSize({10, 5});
    }
    // The height asked for is ignored: the bar stays 5 high, which is the height that column() in
    // order() adds up when it centres the stack.
    void resize(QSizeF size) override { setSize({size.width(), 5}); }
    [[nodiscard]] qreal share() const { return m_share; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_track);
        painter->drawRoundedRect(QRectF(QPointF(), m_size), 2.5, 2.5);
        painter->setBrush(m_fill);
        // The fill is painted over the track from the left edge. With a share of 0.4 and a width
        // of 161 it is 64.4 wide, and the track shows in the rest. The radius of 2.5 is half the
        // height, which makes the ends round.
        painter->drawRoundedRect(QRectF(0, 0, m_size.width() * m_share, m_size.height()), 2.5, 2.5);
    }

private:
    qreal m_share;
    QColor m_fill;
    QColor m_track;
};

/// A vertical rule between cells.
V2Item *rule(qreal height)
{
    V2Box *line = tvp::plate(kLine, 0);
    line->resize({1, height});
    return line;
}

/// A white panel with its dark head (icon, title, subtitle); the content goes below `kHeadH`.
constexpr qreal kHeadH = 42;

// The returned box is already sized and has its head in place. Callers add their content as
// children of the box and must start at kHeadH or lower, or they would cover the head.
V2Box *panel(QSizeF size, char32_t glyph, const QString &title, const QString &sub,
             const QString &name)
{
    V2Box *box = tvp::plate(Qt::white, 14, kLine);
    box->setObjectName(name);
    box->resize(size);
    box->setClip(true);
    V2Box *head = tvp::plate(kHead, 0);
    tvp::place(head, box, 0, 0, size.width(), kHeadH);
    tvp::place(tvp::icon(glyph, 17, QColor(boards_style::kPanelLightSkyBlue)), head, 14,
               (kHeadH - 17) / 2, 17);
    auto *heading = new tvb::Line(title, t(800, 1.0, Qt::white));
    // The title gets its natural width plus 2, but at most 55% of the panel, so a long title
    // cannot push the subtitle out. In a panel 370 wide the limit is 203.5.
    const qreal titleWidth = std::min(heading->naturalWidth() + 2, size.width() * 0.55);
    tvp::place(heading, head, 40, (kHeadH - heading->size().height()) / 2, titleWidth);
    auto *subtitle = new tvb::Line(sub, t(500, 0.78, kHeadSub));
    subtitle->setObjectName(name + QStringLiteral("-sub"));
    // The subtitle takes what the title leaves, less a gap of 12 and a right margin of 14. With
    // the title at its limit in a panel 370 wide, it starts at 255.5 and is 100.5 wide. In a very
    // narrow panel the width stops at 0 instead of going negative.
    tvp::place(subtitle, head, 40 + titleWidth + 12, (kHeadH - subtitle->size().height()) / 2,
               std::max<qreal>(0, size.width() - 40 - titleWidth - 12 - 14));
    return box;
}

/// An upper-cased section label.
tvb::Line *label(const QString &value, QColor color = kFaint)
{
    return new tvb::Line(value.toUpper(), t(700, 0.66, color, 1.2, 0.06));
}

} // namespace tvb_capacity_board

namespace tcb = tvb_capacity_board;

// m_pageMs is copied out of m_page, so m_page has to be initialised before it.
CapacityBoard::CapacityBoard(const TvBoardContext &context, QWidget *parent)
    : BoardBase(context, tcb::kGround, parent), m_page(tvb::CapacityPage::fromJson(data())),
      m_timer(KTimers::make(this)), m_pageMs(m_page.pageMs)
{
    setObjectName(QStringLiteral("tv-board-capacity"));
    m_timer->setInterval(std::chrono::milliseconds(m_pageMs));
    connect(m_timer, &KTimer::timeout, this, &CapacityBoard::turn);
    // begin() comes last, when the page is parsed and the timer has its interval and its
    // connection.
    begin();
}

CapacityBoard::~CapacityBoard()
{
    m_timer->stop();
}

void CapacityBoard::contextChanged(bool newMap)
{
    // Only a new map is parsed again. m_counter is left as it is, even if the new data has fewer
    // pages; queue() folds it back into range.
    if (newMap)
        m_page = tvb::CapacityPage::fromJson(data());
}

void CapacityBoard::runningChanged(bool running)
{
    // The timer ticks only while the board runs. turn() checks running() as well, so a timeout
    // that arrives after a stop changes nothing.
    if (running)
        m_timer->start();
    else
        m_timer->stop();
}

void CapacityBoard::turn()
{
    if (!running())
        return;
    // The page count is worked out at each tick, because contextChanged() may have replaced the
    // orders since the last one. With a single page there is nothing to turn, and the rebuild is
    // skipped.
    const int pages = tvp::pagesOf(m_page.orders.size(), m_page.pageSize);
    if (pages <= 1)
        return;
    // With 3 pages the counter runs 0, 1, 2 and then 0 again. It must change before rebuild() is
    // called, since queue() picks its page from it. m_turns is not wrapped and counts the turns
    // really made.
    m_counter = (m_counter + 1) % pages;
    ++m_turns;
    frame()->rebuild();
}

void CapacityBoard::build(QGraphicsWidget *root, const VaduMetrics &metrics)
{
    const qreal width = metrics.w;
    const qreal height = metrics.h;
    // Written as a negated comparison so that a NaN size is turned away too, along with zero and
    // negative ones.
    if (!(width > 0) || !(height > 0))
        return;
    // A light diagonal wash over the ground.
    auto *wash = new V2Box;
    wash->gradient = V2Box::Gradient{QColor(boards_style::kCapacityBoardBuildGradientGhostWhite),
                                     QColor(boards_style::kCapacityBoardBuildGradientAliceBlue),
                                     {-1, -1},
                                     {1, 1}};
    // The wash is placed first and the sections after it, so that it lies behind them.
    tvp::place(wash, root, 0, 0, width, height);

    const qreal inner = width - 28;
    tvp::place(topbar(inner), root, 14, 10, inner, 78);
    tvp::place(situation(inner), root, 14, 98, inner, 154);
    // The bands run from the top: bar at 10 to 88, situation at 98 to 252, main area from 262. The
    // footer is fixed to the bottom, 28 high with 6 below it, and the main area ends 10 above it.
    // At a height of 1080 the main area is 774 high and the footer starts at 1046.
    const qreal mainTop = 98 + 154 + 10;
    const qreal mainHeight = std::max<qreal>(0, height - 6 - 28 - 10 - mainTop);
    // The side panel keeps its 370 and the queue takes the rest. At a width of 1920, inner is 1892
    // and the queue is 1512 wide. The value 370 is used again in the two lines below and has to
    // stay the same in all three places.
    const qreal queueWidth = std::max<qreal>(0, inner - 370 - 10);
    tvp::place(queue({queueWidth, mainHeight}), root, 14, mainTop, queueWidth, mainHeight);
    tvp::place(aside({370, mainHeight}), root, 14 + queueWidth + 10, mainTop, 370, mainHeight);
    tvp::place(footer(inner), root, 14, height - 6 - 28, inner, 28);
}

V2Item *CapacityBoard::topbar(qreal width)
{
    auto *bar = new V2Box;
    bar->gradient = V2Box::Gradient{tcb::kBar, tcb::kBarLight, {-1, -1}, {1, 1}};
    bar->radius = 16;
    bar->setObjectName(QStringLiteral("topbar"));
    bar->resize({width, 78});
    // x is the left edge of the next item in the bar. The logo moves it on by 128 + 14 and the
    // divider by 1 + 16, so the title starts at 179 with a logo and at 20 without one.
    qreal x = 20;
    const QString &logo = m_page.logo;
    if (!logo.isEmpty()) {
        tvb::Avatar::Config picture;
        picture.photo = logo;
        picture.size = 128;
        picture.height = 34;
        picture.radius = 0;
        picture.contain = true;
        picture.placeholder = false;
        picture.decodeWidth = 256;
        auto *image = new tvb::Avatar(picture, host());
        image->setObjectName(QStringLiteral("logo"));
        image->setGraphicsEffect(new tcb::WhiteEffect);
        tvp::place(image, bar, x, (78 - 34) / 2.0, 128);
        x += 128 + 14;
        V2Box *divider = tvp::plate(QColor::fromRgba(boards_style::kTopbarDividerWhiteAlpha25), 0);
        tvp::place(divider, bar, x, 18, 1, 42);
        x += 1 + 16;
    }
    const qreal clockWidth = 190;
    // The title stops short of the clock. In a bar 1892 wide with a logo it gets 1499 and ends at
    // 1678, while the clock column starts at 1682.
    const qreal titleWidth = std::max<qreal>(0, width - x - clockWidth - 24);
    auto *title = new tvb::Line(m_page.title, tcb::t(800, 1.45, Qt::white));
    auto *subtitle = new tvb::Line(m_page.subtitle, tcb::t(500, 0.82, tcb::kHeadSub));
    // Title, a gap of 3 and subtitle are measured as one block, and the block is centred in the
    // bar's height of 78. The date and the time are handled the same way below, with a gap of 2.
    const qreal block = title->size().height() + 3 + subtitle->size().height();
    tvp::place(title, bar, x, (78 - block) / 2, titleWidth);
    tvp::place(subtitle, bar, x, (78 - block) / 2 + title->size().height() + 3, titleWidth);

    auto *date = new tvb::Line(m_page.date.toUpper(), tcb::t(700, 0.7, tcb::kHeadSub, 1.2, 0.08),
                               Qt::AlignRight);
    const tvb::Style timeStyle = tcb::t(800, 1.6, Qt::white, 1.0);
    const QFont timeFont = tvb::font(timeStyle);
    const qreal timeLine = tvb::lineHeight(timeStyle);
    const qreal clockBlock = date->size().height() + 2 + timeLine;
    tvp::place(date, bar, width - 20 - clockWidth, (78 - clockBlock) / 2, clockWidth);
    auto *clock = new tvb::Ticker1s(
        {clockWidth, timeLine},
        [=](QPainter &painter, const QRectF &box, const QDateTime &jst) {
            tvb::drawClockTime(painter, timeFont, Qt::white, jst, box.right(), 0, timeLine);
        },
        m_seconds);
    clock->setObjectName(QStringLiteral("clock"));
    tvp::place(clock, bar, width - 20 - clockWidth,
               (78 - clockBlock) / 2 + date->size().height() + 2, clockWidth);
    return bar;
}

V2Item *CapacityBoard::situation(qreal width)
{
    V2Item *row = tvp::holder({width, 154});
    const QList<tvb::CapacityMetric> &metrics = m_page.metrics;
    // The width is shared by weight: 14 for the signal card and 10 for a metric, after taking off
    // a gap of 8 per metric. With 4 metrics in 1892, free is 1860, unit is 34.44, the card is
    // 482.2 wide and a metric 344.4. The 14 keeps the divisor above zero, and with no metrics the
    // card fills the whole row.
    const qreal flexes = 14 + 10.0 * qreal(metrics.size());
    const qreal free = std::max<qreal>(0, width - 8 * qreal(metrics.size()));
    const qreal unit = free / flexes;

    // The signal card: green when all is well, else red.
    const bool ok = m_page.signalOk;
    auto *card = new V2Box;
    // The object name carries the state, so it differs between a good and a bad signal just as the
    // gradient does.
    card->setObjectName(ok ? QStringLiteral("signal-ok") : QStringLiteral("signal-alert"));
    card->gradient = ok ? V2Box::Gradient{QColor(boards_style::kSituationGradientSeaGreen),
                                          QColor(boards_style::kSituationGradientMediumSeaGreen),
                                          {-1, -1},
                                          {1, 1}}
                        : V2Box::Gradient{QColor(boards_style::kSituationGradientBrown),
                                          QColor(boards_style::kSituationGradientCrimson),
                                          {-1, -1},
                                          {1, 1}};
    card->radius = 16;
    const qreal cardWidth = unit * 14;
    tvp::place(card, row, 0, 0, cardWidth, 154);
    const QColor labelColor = ok ? QColor(boards_style::kSituationLabelColorLightCyan)
                                 : QColor(boards_style::kSituationLabelColorMistyRose);
    // 18 is left free on both sides of the card. The label starts at 40 to clear the icon, 22
    // further in than the other texts, hence the 22 taken off its width.
    const qreal innerWidth = std::max<qreal>(0, cardWidth - 36);
    tvp::place(tvp::icon(0xF071, 15, labelColor), card, 18, 18, 15);
    tvp::place(tcb::label(m_page.signalLabel, labelColor), card, 40, 18, innerWidth - 22);
    auto *value = new tvb::Line(m_page.signalValue, tcb::t(900, 2.9, Qt::white, 1.0));
    tvp::place(value, card, 18, 40, innerWidth);
    auto *note = new tvb::Txt(m_page.signalText, tcb::t(500, 0.8, labelColor, 1.25), 2);
    tvp::place(note, card, 18, 40 + value->size().height() + 8, innerWidth);

    qreal x = cardWidth;
    for (const tvb::CapacityMetric &metric : metrics) {
        // The gap is added before the metric, not after it, so the last metric ends exactly at the
        // right edge of the row.
        x += 8;
        const qreal w = unit * 10;
        tvb::EdgeBox::Config look;
        look.edgeColor = tvp::toneStrip(metric.tone);
        look.fill = Qt::white;
        look.borderColor = tcb::kLine;
        look.edge = tvb::Edge::Top;
        look.edgeWidth = 4;
        look.radius = 14;
        look.inset = QMarginsF(14, 12, 14, 12);
        look.height = 154;
        V2Item *content = tvp::holder({std::max<qreal>(0, w - 28), 154 - 27});
        auto *box = new tvb::EdgeBox(look, content);
        box->setObjectName(QStringLiteral("metric"));
        tvp::place(box, row, x, 0, w, 154);
        const qreal cw = content->size().width();
        auto *caption =
            new tvb::Txt(metric.label.toUpper(), tcb::t(700, 0.66, tcb::kMuted, 1.2, 0.05), 2);
        tvp::place(caption, content, 0, 0, cw);
        V2TextStyle big;
        big.color = tvp::valueTone(metric.valueTone);
        big.size = 34;
        big.weight = 900;
        big.lineHeight = 1.1;
        big.tabular = true;
        auto *figure = new V2Text(metric.value, big);
        figure->setShrink(true);
        // The figure sits at a fixed 34 and not below the measured caption, which keeps the
        // figures of all the cards level. A caption of two lines, at 10.56 * 1.2 each, is about 25
        // high and still clears it.
        tvp::place(figure, content, 0, 34, cw);
        auto *sub = new tvb::Txt(metric.sub, tcb::t(500, 0.74, tcb::kMuted, 1.25), 2);
        tvp::place(sub, content, 0, 34 + figure->size().height() + 6, cw);
        x += w;
    }
    return row;
}

V2Item *CapacityBoard::queue(QSizeF size)
{
    const QList<tvb::CapacityOrder> &all = m_page.orders;
    const int rowsPerPage = m_page.pageSize;
    const int pages = tvp::pagesOf(all.size(), rowsPerPage);
    // The double remainder brings a counter of any size or sign into 0 to pages - 1: a counter of
    // 4 with 3 pages gives page 1. pagesOf() must give at least 1, also for an empty list, because
    // pages is the divisor here.
    const int page = int(((m_counter % pages) + pages) % pages);
    V2Box *box =
        tcb::panel(size, 0xF275, m_page.queueTitle,
                   tvp::capacitySubtitle(m_page.queueSub, page, pages), QStringLiteral("queue"));
    // m_rows holds indexes into m_page.orders for the page on show. It is set before the check for
    // an empty list, so it never keeps the rows of an earlier build.
    m_rows = tvp::capacityRows(all.size(), rowsPerPage, page);
    const qreal top = tcb::kHeadH;
    const qreal area = std::max<qreal>(0, size.height() - top);
    if (all.isEmpty()) {
        auto *empty =
            new tvb::Line(m_page.queueEmpty, tcb::t(600, 1.0, tcb::kMuted), Qt::AlignHCenter);
        // The icon ends at the middle of the free area and the message starts 8 below the middle,
        // which makes the pair look centred.
        tvp::place(tvp::icon(0xF058, 34, QColor(boards_style::kQueueMediumSeaGreen)), box,
                   (size.width() - 34) / 2, top + area / 2 - 34, 34);
        tvp::place(empty, box, 20, top + area / 2 + 8, size.width() - 40);
        return box;
    }
    // The rows in a layer of their own, one pixel apart over the rule colour.
    V2Box *rows = tvp::plate(tcb::kLine, 0);
    rows->setObjectName(QStringLiteral("queue-rows"));
    tvp::place(rows, box, 0, top, size.width(), area);
    // The height is shared among rowsPerPage rows, not among the orders present, so rows keep
    // their size on a last page that is not full. With an area of 732 and 6 rows, 5 pixels go to
    // the gaps and a row is about 121.2 high. The page size has to be above zero.
    const qreal rowHeight = std::max<qreal>(0, (area - (rowsPerPage - 1)) / rowsPerPage);
    for (int i = 0; i < rowsPerPage; ++i) {
        const qreal y = i * (rowHeight + 1);
        if (i < m_rows.size()) {
            tvp::place(order(all.at(m_rows.at(i)), {size.width(), rowHeight}), rows, 0, y,
                       size.width(), rowHeight);
        } else {
            // White rows fill up a short page. Without them the rule colour of the layer beneath
            // would show as one large block.
            V2Box *blank = tvp::plate(Qt::white, 0);
            blank->setObjectName(QStringLiteral("blank-row"));
            tvp::place(blank, rows, 0, y, size.width(), rowHeight);
        }
    }
    return box;
}

V2Item *CapacityBoard::order(const tvb::CapacityOrder &order, QSizeF size)
{
    V2Box *row = tvp::plate(Qt::white, 0);
    row->setObjectName(QStringLiteral("order"));
    row->resize(size);
    // The risk value picks the colours of the strip and the chip; the words on the chip come from
    // riskLabel.
    const QString &risk = order.risk;
    V2Box *strip = tvp::plate(tvp::riskStrip(risk), 0);
    strip->setObjectName(QStringLiteral("risk-strip"));
    tvp::place(strip, row, 0, 0, 6, size.height());

    const qreal due = 175;
    const qreal stage = 185;
    const qreal people = 220;
    // The order column takes what the strip and the three fixed columns leave. In a row 1512 wide
    // that is 1512 - 6 - 175 - 185 - 220 = 926.
    const qreal rest = std::max<qreal>(0, size.width() - 6 - due - stage - people);
    const qreal pad = 12;
    // Stacks the items of one column and centres the stack in the row. Three items of 20 with gaps
    // of 4 total 68 and start at 26 in a row 120 high. A stack taller than the row starts at 0 and
    // runs over at the bottom only. The list must not be empty, since the gaps are counted as one
    // less than the items.
    const auto column = [&](qreal x, qreal w, const QList<V2Item *> &items, qreal gap) {
        qreal total = 0;
        for (V2Item *item : items)
            total += item->size().height();
        total += gap * qreal(items.size() - 1);
        qreal y = std::max<qreal>(0, (size.height() - total) / 2);
        for (V2Item *item : items) {
            tvp::place(item, row, x + pad, y, std::max<qreal>(0, w - 2 * pad));
            y += item->size().height() + gap;
        }
    };

    // Order: risk chip and reference, title, tags.
    qreal x = 6;
    {
        V2Item *line = tvp::holder({rest - 2 * pad, 24});
        auto *chipText =
            new tvb::Line(order.riskLabel.toUpper(), tcb::t(800, 0.62, Qt::white, 1.2, 0.04));
        V2Box *chip = tvb::pill(chipText, tvp::riskChip(risk), QMarginsF(8, 3, 8, 3));
        chip->setObjectName(QStringLiteral("risk-chip"));
        chip->fit();
        // The chip may take at most half of the line, so a long risk label still leaves room for
        // the reference beside it.
        const qreal chipWidth = std::min(chip->size().width(), line->size().width() * 0.5);
        tvp::place(chip, line, 0, (24 - chip->size().height()) / 2, chipWidth,
                   chip->size().height());
        auto *ref = new tvb::Line(order.ref, tcb::t(900, 1.2, tcb::kInk, 1.0));
        tvp::place(ref, line, chipWidth + 8, (24 - ref->size().height()) / 2,
                   std::max<qreal>(0, line->size().width() - chipWidth - 8));
        auto *title = new tvb::Line(order.title, tcb::t(500, 0.8, tcb::kMuted));
        V2Item *tags = tvp::holder({rest - 2 * pad, 20});
        qreal tx = 0;
        for (const tvb::CapacityTag &tag : order.tags) {
            const bool warn = tag.warn;
            const QColor ink = warn ? QColor(boards_style::kOrderInkSaddleBrown)
                                    : QColor(boards_style::kOrderInkDarkSlateGray);
            auto *content = new V2Strip;
            content->add(tvp::icon(tvp::tagIcon(tag.icon), 10, ink));
            content->add(new tvb::Line(tag.text, tcb::t(600, 0.66, ink)), 5);
            V2Box *pill = tvb::pill(content,
                                    warn ? QColor(boards_style::kOrderPillPapayaWhip)
                                         : QColor(boards_style::kOrderPillAliceBlue),
                                    QMarginsF(7, 2, 7, 2));
            pill->setObjectName(QStringLiteral("tag"));
            pill->fit();
            // Tags are laid from the left until 20 or less is left. A tag wider than the room is
            // narrowed to it, and it is then the last one, as tx has moved past the right edge.
            const qreal room = tags->size().width() - tx;
            if (room <= 20)
                break;
            tvp::place(pill, tags, tx, 0, std::min(pill->size().width(), room),
                       pill->size().height());
            tx += pill->size().width() + 6;
        }
        // The tag holder is part of the stack even with no tags in it. Its 20 pixels keep the
        // reference and the title at the same height in all rows.
        column(x, rest, {line, title, tags}, 4);
    }
    x += rest;
    // The rule stops 8 short of the row's top and bottom. It takes no width of its own: it lies at
    // the column's left edge, inside the padding of 12 that column() leaves free.
    tvp::place(tcb::rule(size.height() - 16), row, x, 8, 1, size.height() - 16);

    // Due date, with the overtime note beside the label.
    {
        V2Item *head = tvp::holder({due - 2 * pad, 14});
        auto *dueLabel = tcb::label(m_page.dueLabel);
        // The label gets only the width it needs, capped at the holder's 151, so that the overtime
        // note can follow directly after it in the remaining width.
        const qreal labelWidth = std::min(dueLabel->naturalWidth() + 1, head->size().width());
        tvp::place(dueLabel, head, 0, 0, labelWidth);
        // The overtime entry is optional and may be read only after this check. Its need flag
        // chooses between the two note colours.
        if (order.overtime) {
            const bool need = order.overtime->need;
            auto *note = new tvb::Line(QStringLiteral(" · ") + order.overtime->text,
                                       tcb::t(700, 0.66,
                                              need ? QColor(boards_style::kOrderNoteFirebrick)
                                                   : QColor(boards_style::kOrderNoteSeaGreen)));
            note->setObjectName(QStringLiteral("zangyo"));
            tvp::place(note, head, labelWidth, 0,
                       std::max<qreal>(0, head->size().width() - labelWidth));
        }
        const bool late = order.late;
        auto *date = new tvb::Line(
            order.due,
            tcb::t(800, 1.05, late ? QColor(boards_style::kOrderDateTomato) : tcb::kInk));
        date->setObjectName(QStringLiteral("due"));
        auto *forecast = new tvb::Line(order.forecast, tcb::t(500, 0.72, tcb::kMuted));
        column(x, due, {head, date, forecast}, 4);
    }
    x += due;
    tvp::place(tcb::rule(size.height() - 16), row, x, 8, 1, size.height() - 16);

    // Stage and progress.
    {
        auto *head = tcb::label(m_page.stageLabel);
        auto *step = new V2Strip;
        step->add(tvp::icon(0xF013, 12, QColor(boards_style::kOrderDodgerBlue)));
        auto *stepText = new tvb::Line(order.step, tcb::t(700, 0.86, tcb::kInk));
        stepText->flex = 1;
        step->add(stepText, 6);
        // The strip has to get its size here: 185 - 24 = 161 wide and as high as its text.
        // column() reads the height when it centres the stack.
        step->resize({stage - 2 * pad, stepText->size().height()});
        auto *remaining = new tvb::Line(order.remaining, tcb::t(500, 0.72, tcb::kMuted));
        auto *bar = new tcb::Bar(tvp::progressShare(order.progress),
                                 QColor(boards_style::kOrderBarDodgerBlue),
                                 QColor(boards_style::kOrderBarAliceBlue));
        bar->setObjectName(QStringLiteral("progress"));
        column(x, stage, {head, step, remaining, bar}, 4);
    }
    x += stage;
    tvp::place(tcb::rule(size.height() - 16), row, x, 8, 1, size.height() - 16);

    // The people recommended: the first two.
    {
        auto *head = tcb::label(m_page.recommendLabel);
        V2Item *pair = tvp::holder({people - 2 * pad, 31});
        const QList<tvb::CapacityPerson> &persons = order.people;
        // The pair is 196 wide, so each person has 95 and the second starts at 101. The avatar
        // ring and its gap use 36 of that, which leaves 59 for the name.
        const qreal each = (pair->size().width() - 6) / 2;
        // Further people are not shown. With fewer than two the places stay empty, but the holder
        // keeps its height of 31, so the label above does not move.
        for (int i = 0; i < std::min<int>(2, persons.size()); ++i) {
            tvb::Avatar::Config look;
            look.photo = persons.at(i).photo;
            look.name = persons.at(i).name;
            look.size = 27;
            look.border = Qt::white;
            auto *avatar = new tvb::Avatar(look, host());
            // The radius is half of 31, which makes the plate a circle. The avatar of 27 sits 2 in
            // from its edges, so a ring of 2 stays visible.
            V2Box *ring = tvp::plate(QColor(boards_style::kOrderRingLavender), 15.5);
            tvp::place(ring, pair, i * (each + 6), 0, 31, 31);
            tvp::place(avatar, ring, 2, 2, 27);
            auto *name = new tvb::Line(look.name, tcb::t(600, 0.74, tcb::kInk));
            tvp::place(name, pair, i * (each + 6) + 36, (31 - name->size().height()) / 2,
                       std::max<qreal>(0, each - 36));
        }
        column(x, people, {head, pair}, 6);
    }
    return row;
}

V2Item *CapacityBoard::aside(QSizeF size)
{
    V2Box *box =
        tcb::panel(size, 0xF14E, m_page.decisionTitle, m_page.decisionSub, QStringLiteral("aside"));
    const qreal pad = 12;
    const qreal w = size.width() - 2 * pad;
    // y runs down the panel: each block below starts at y and moves it past its own height, so the
    // order of the blocks is the order on the screen.
    qreal y = tcb::kHeadH + 10;

    // The decision box.
    {
        V2Box *card = tvp::plate(QColor(boards_style::kAsideCardOldLace), 12,
                                 QColor(boards_style::kAsideCardWheat));
        card->setObjectName(QStringLiteral("decision"));
        auto *headline = new tvb::Txt(m_page.headline, tcb::t(800, 0.9, tcb::kInk, 1.2), 2);
        auto *note = new tvb::Txt(m_page.decisionText, tcb::t(500, 0.74, tcb::kMuted, 1.25), 2);
        tvp::place(headline, card, 12, 9, w - 24);
        // cy grows with the card's content, and the card itself is placed only when cy is
        // complete. A text is placed at its width before its height is read, so a height that
        // depends on the width is already the final one.
        qreal cy = 9 + headline->size().height() + 4;
        tvp::place(note, card, 12, cy, w - 24);
        cy += note->size().height() + 6;
        auto *otLabel =
            new tvb::Line(m_page.overtimeLabel,
                          tcb::t(600, 0.74, QColor(boards_style::kAsideOtLabelSaddleBrown)));
        auto *otValue =
            new tvb::Txt(m_page.overtimeValue,
                         tcb::t(900, 1.05, QColor(boards_style::kAsideOtValueFirebrick), 1.1), 2,
                         Qt::AlignRight);
        // At a panel width of 370, w is 346 and the card's inner width 322. The value gets 177.1
        // at the right and the label 136.9, with 8 between them.
        const qreal valueWidth = (w - 24) * 0.55;
        tvp::place(otValue, card, 12 + (w - 24) - valueWidth, cy, valueWidth);
        // The label is centred against the value's height, so it stays in the middle if the value
        // is taller. This is why the value is placed first.
        tvp::place(otLabel, card, 12,
                   cy + (otValue->size().height() - otLabel->size().height()) / 2,
                   (w - 24) - valueWidth - 8);
        cy += otValue->size().height() + 9;
        tvp::place(card, box, pad, y, w, cy);
        y += cy + 10;
    }

    // The scenarios, side by side.
    {
        auto *head = tcb::label(m_page.scenariosTitle);
        tvp::place(head, box, pad, y, w);
        y += head->size().height() + 5;
        const QList<tvb::CapacityScenario> &items = m_page.scenarios;
        // The check guards the division by the number of items. Without scenarios y does not move
        // on and the crew follows right below the title.
        if (!items.isEmpty()) {
            // Three scenarios in 346 get (346 - 12) / 3, about 111.3 each; more of them get
            // narrower, as there is no second row.
            const qreal each = (w - 6 * qreal(items.size() - 1)) / qreal(items.size());
            for (int i = 0; i < items.size(); ++i) {
                const tvb::CapacityScenario &item = items.at(i);
                const tvp::ScenarioLook look = tvp::scenarioLook(item.key);
                tvb::EdgeBox::Config config;
                config.edgeColor = look.strip;
                config.fill = look.ground;
                config.borderColor = look.ground;
                config.edge = tvb::Edge::Top;
                config.edgeWidth = 3;
                config.radius = 10;
                config.inset = QMarginsF(8, 7, 8, 7);
                config.height = 91;
                V2Item *content = tvp::holder({std::max<qreal>(0, each - 16), 91 - 16});
                auto *card = new tvb::EdgeBox(config, content);
                card->setObjectName(QStringLiteral("scenario"));
                tvp::place(card, box, pad + i * (each + 6), y, each, 91);
                const qreal cw = content->size().width();
                tvp::place(tvp::icon(look.icon, 11, look.text), content, 0, 2, 11);
                tvp::place(new tvb::Line(item.label, tcb::t(700, 0.68, look.text)), content, 15, 0,
                           std::max<qreal>(0, cw - 15));
                V2TextStyle big;
                big.color = look.text;
                big.size = 19;
                big.weight = 900;
                big.tabular = true;
                auto *date = new V2Text(item.date, big);
                date->setShrink(true);
                tvp::place(date, content, 0, 17, cw);
                // Adds one line with an icon to the foot of the card, with fy as its top inside
                // the content. The figure has a weight of its own, 800, while the word after it
                // leaves its weight unset.
                const auto foot = [&](char32_t glyph, const QString &figure, const QString &word,
                                      qreal fy) {
                    V2TextStyle small;
                    small.color = look.text;
                    small.size = 10.5;
                    small.weight = 600;
                    small.tabular = true;
                    auto *line =
                        new V2Text(QList<V2Span>{V2Span{figure, std::nullopt, 800, std::nullopt},
                                                 V2Span{QLatin1Char(' ') + word, std::nullopt,
                                                        std::nullopt, std::nullopt}},
                                   small);
                    line->setShrink(true);
                    tvp::place(tvp::icon(glyph, 10, look.text), content, 0, fy + 2, 10);
                    tvp::place(line, content, 14, fy, std::max<qreal>(0, cw - 14));
                };
                foot(0xF0C0, item.workers, item.workersLabel, 44);
                foot(0xF017, item.overtime, item.overtimeLabel, 60);
            }
            y += 91 + 10;
        }
    }

    // The crew: people two a row in the height left, then the coverage chips.
    {
        auto *head = tcb::label(m_page.crewTitle);
        tvp::place(head, box, pad, y, w);
        y += head->size().height() + 5;
        const QList<tvb::CapacityCoverage> &coverage = m_page.coverage;
        const qreal chipsHeight = coverage.isEmpty() ? 0 : 36;
        // The coverage chips are fixed to the bottom, so their 36, the gap of 6 above them and the
        // margin of 10 are taken off before the crew gets its area. In a panel 774 high the crew
        // may reach down to 722, or to 764 without coverage.
        const qreal bottom = size.height() - 10 - chipsHeight - (coverage.isEmpty() ? 0 : 6);
        const qreal area = std::max<qreal>(0, bottom - y);
        const QList<tvb::CapacityPerson> &people = m_page.crew;
        // crewFit() has to count on the same grid as the loop below: two chips in a row and 39
        // from one row to the next, that is 34 for the chip and 5 for the gap. People beyond that
        // number are left out.
        m_crewShown = int(std::min<qsizetype>(people.size(), tvp::crewFit(area)));
        const qreal each = (w - 6) / 2;
        for (int i = 0; i < m_crewShown; ++i) {
            const tvb::CapacityPerson &person = people.at(i);
            V2Box *chip = tvp::plate(QColor(boards_style::kAsideChipAliceBlue), 17, tcb::kLine);
            chip->setObjectName(QStringLiteral("crew-person"));
            // i % 2 is the column and the whole-number i / 2 the row. With each at 170, person 3
            // goes to column 1 of row 1, at x 12 + 176 = 188 and 39 below y.
            tvp::place(chip, box, pad + (i % 2) * (each + 6), y + (i / 2) * 39, each, 34);
            tvb::Avatar::Config look;
            look.photo = person.photo;
            look.name = person.name;
            look.size = 25;
            look.border = QColor(boards_style::kAsideBorderLavender);
            look.icon = VaduIcon{0xF007};
            tvp::place(new tvb::Avatar(look, host()), chip, 5, 4.5, 25);
            auto *name = new tvb::Line(look.name, tcb::t(600, 0.74, tcb::kInk));
            tvp::place(name, chip, 36, (34 - name->size().height()) / 2,
                       std::max<qreal>(0, each - 44));
        }
        if (!coverage.isEmpty()) {
            const qreal cy = size.height() - 10 - chipsHeight;
            // The chips share one row whatever their number: four of them in 346 are (346 - 18) /
            // 4 = 82 wide. The division is safe from zero because of the check above.
            const qreal cw = (w - 6 * qreal(coverage.size() - 1)) / qreal(coverage.size());
            for (int i = 0; i < coverage.size(); ++i) {
                V2Box *chip = tvp::plate(QColor(boards_style::kAsideChipAliceBlue2), 10);
                chip->setObjectName(QStringLiteral("coverage"));
                tvp::place(chip, box, pad + i * (cw + 6), cy, cw, chipsHeight);
                auto *caption = new tvb::Line(coverage.at(i).label, tcb::t(600, 0.62, tcb::kMuted),
                                              Qt::AlignHCenter);
                auto *figure = new tvb::Line(coverage.at(i).value,
                                             tcb::t(900, 0.86, tcb::kInk, 1.1), Qt::AlignHCenter);
                const qreal block = caption->size().height() + figure->size().height();
                tvp::place(caption, chip, 4, (chipsHeight - block) / 2, cw - 8);
                tvp::place(figure, chip, 4, (chipsHeight - block) / 2 + caption->size().height(),
                           cw - 8);
            }
        }
    }
    return box;
}

V2Item *CapacityBoard::footer(qreal width)
{
    V2Item *line = tvp::holder({width, 28});
    auto *updated = new tvb::Line(m_page.updated, tcb::t(600, 0.74, tcb::kMuted), Qt::AlignRight);
    // The update text is sized first, at most 35% of the width, because the dot and the method
    // text are placed relative to it. At 1892 the limit is 662.2.
    const qreal updatedWidth = std::min(updated->naturalWidth() + 2, width * 0.35);
    tvp::place(updated, line, width - updatedWidth, (28 - updated->size().height()) / 2,
               updatedWidth);
    V2Box *dot = tvp::plate(QColor(boards_style::kFooterDotMediumSeaGreen), 4);
    // The dot is 8 wide and starts 14 before the update text, which leaves a gap of 6. From 10 to
    // 18 it is centred in the height of 28.
    tvp::place(dot, line, width - updatedWidth - 14, 10, 8, 8);
    tvp::place(tvp::icon(0xF05A, 13, tcb::kFaint), line, 2, 7.5, 13);
    auto *method = new tvb::Line(m_page.method, tcb::t(500, 0.74, tcb::kMuted));
    // The method text ends 30 before the update text and so 16 before the dot. Its width stops at
    // 0 when the footer is too narrow for both.
    tvp::place(method, line, 22, (28 - method->size().height()) / 2,
               std::max<qreal>(0, width - 22 - updatedWidth - 30));
    return line;
}
