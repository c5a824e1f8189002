/*
 * Draws the flow board: a map is decoded to a page, and the page is laid out as a tree of painted
 * graphics items inside a scaled frame. A new context or becoming visible asks the frame to
 * rebuild; the frame then calls back into the board, which makes a short-lived builder for the
 * page and puts its result under the root. The builder works from the outside in: the ground
 * splits its height between header, counters, body and footer, and the body picks one of six
 * layouts and hands sizes down to panels. Clock and countdown repaint from one shared seconds
 * source, which runs while the board is shown. The ring is the one item carried from build to
 * build, so it is taken out of the old content before that is cleared and deleted if the new
 * content did not take it.
 */
#include "kits/tv_boards/flow_board.h"

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/flow_parts.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/timers/screen_visibility.h"

#include <QGraphicsScene>
#include <QVBoxLayout>

#include <cmath>

namespace tvb_flow_board {

// The full disc under the ring's slice; it shows wherever the slice does not reach.
const QColor kTrack{boards_style::kFlowTrack};

/// The ground of a card: its shadow, fill and border, and a band of `edge` along one side,
/// all inside the rounded outline.
tvb_flow::Block::Paint card(QColor fill, qreal radius, std::optional<tvb::Edge> side = {},
                            qreal edgeWidth = 0, QColor edge = {},
                            std::optional<V2Box::Shadow> shadow = {})
{
    // Everything is captured by value, because the painter is kept by its block and runs long
    // after this call has returned.
    return [=](QPainter &painter, const QRectF &box) {
        painter.setRenderHint(QPainter::Antialiasing);
        if (shadow)
            vaduPaintShadow(painter, box, radius, *shadow, fill.alpha() == 255);
        // When the shared painter declines the box, it is drawn here. The outline moves in by half
        // a pixel so that the 1 wide pen lies wholly inside the box.
        if (!vaduPaintBox(painter, box, radius, fill, tvb_flow::kBorder, 1)) {
            painter.setPen(QPen(tvb_flow::kBorder, 1));
            painter.setBrush(fill);
            painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        // Without a side or a width there is no band; the plain panel boxes end here.
        if (!side || edgeWidth <= 0)
            return;
        QPainterPath outline;
        outline.addRoundedRect(box, radius, radius);
        painter.save();
        // Intersecting keeps a clip that is already set, such as that of a clipping parent. The
        // rounded outline cuts the band's square corners, and the save and restore around it keep
        // this clip from reaching later drawing.
        painter.setClipPath(outline, Qt::IntersectClip);
        QRectF band(box.topLeft(), QSizeF(edgeWidth, box.height()));
        if (*side == tvb::Edge::Top)
            band = QRectF(box.topLeft(), QSizeF(box.width(), edgeWidth));
        else if (*side == tvb::Edge::Bottom)
            band = QRectF(QPointF(box.left(), box.bottom() - edgeWidth),
                          QSizeF(box.width(), edgeWidth));
        painter.fillRect(band, edge);
        painter.restore();
    };
}

/// Texts stacked top to bottom, each after its gap, in a block as high as they are.
tvb_flow::Block *stack(const QList<std::pair<V2Item *, qreal>> &items, qreal width)
{
    // Two passes, since the block needs its full height when it is made. The items must have their
    // final sizes by now: heights 10 and 20 with gaps 0 and 2 give a block 32 high, with the
    // second item at 12. A gap before the first item would count too.
    qreal y = 0;
    for (const auto &[item, gap] : items)
        y += gap + item->size().height();
    auto *block = new tvb_flow::Block({width, y});
    y = 0;
    for (const auto &[item, gap] : items) {
        y += gap;
        tvb_flow::put(item, block, {0, y});
        y += item->size().height();
    }
    return block;
}

} // namespace tvb_flow_board

namespace tflow = tvb_flow_board;
namespace tf = tvb_flow;
namespace flow = tvb::flow;

// ---- painted pieces

tf::Block::Block(QSizeF size, Paint paint, QGraphicsItem *parent)
    : V2Item(parent), m_paint(std::move(paint))
{
    // The item takes no mouse buttons, so presses pass through it to whatever lies beneath.
    setAcceptedMouseButtons(Qt::NoButton);
    setSize(size);
}

void tf::Block::resize(QSizeF size)
{
    // Qt must hear of the change while the old bounds still hold, or the scene goes on with stale
    // bounds and leaves traces of the old area.
    prepareGeometryChange();
    setSize(size);
}

// Painters work in the block's own coordinates, from 0,0 to its size. A block without a painter
// draws nothing and serves as a container for placing children.
void tf::Block::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_paint)
        m_paint(*painter, QRectF(QPointF(), m_size));
}

// The percentage is turned into a share of the width once, here; painting just multiplies. The bar
// is 5 high whatever the caller wants, and a negative width becomes 0.
tf::Meter::Meter(QColor color, double percent, qreal width, QGraphicsItem *parent)
    : V2Item(parent), m_color(color), m_share(flow::meterShare(percent))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setSize({std::max<qreal>(0, width), 5});
}

// Takes the width and ignores the height asked for, so a layout cannot make the bar thicker.
void tf::Meter::resize(QSizeF size)
{
    prepareGeometryChange();
    setSize({size.width(), 5});
}

void tf::Meter::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // Half the height wins over 6 here: at a height of 5 the radius is 2.5, which makes the ends
    // fully round.
    const qreal radius = std::min<qreal>(6, m_size.height() / 2);
    painter->setBrush(kRule);
    painter->drawRoundedRect(QRectF(QPointF(), m_size), radius, radius);
    // With no share the bare track stays. Otherwise the fill lies over it from the left: a share
    // of 0.25 on a bar 200 wide fills 50.
    if (m_share <= 0)
        return;
    painter->setBrush(m_color);
    painter->drawRoundedRect(QRectF(0, 0, m_size.width() * m_share, m_size.height()), radius,
                             radius);
}

// The size has to be set before the paths are made, as they are computed from it. Painting then
// reuses the paths until the value or the size changes.
FlowRing::FlowRing(double value, QColor color, qreal side, QGraphicsItem *parent)
    : V2Item(parent), m_value(value), m_color(color)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setSize({side, side});
    makePaths();
}

// Lets a kept ring take the values of a new build. An equal value and colour cost nothing and
// leave the change count alone; the bounds stay the same, so a repaint is enough.
void FlowRing::set(double value, QColor color)
{
    // A value that is not a number never equals the one before.
    if (value == m_value && color == m_color)
        return;
    m_value = value;
    m_color = color;
    ++m_changes;
    makePaths();
    update();
}

// The paths hold absolute coordinates, so a new size needs new ones; the same size again is
// skipped.
void FlowRing::resize(QSizeF size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    setSize(size);
    makePaths();
}

// Computes the slice and the white middle from the current value and size. Whatever changes either
// of them has to call this afterwards, or the ring goes on painting the old shape.
void FlowRing::makePaths()
{
    const QRectF box(QPointF(), m_size);
    const qreal r = std::min(box.width(), box.height()) / 2;
    const QPointF c = box.center();
    const QRectF disc(c - QPointF(r, r), QSizeF(2 * r, 2 * r));
    m_slice = QPainterPath();
    const qreal sweep = flow::sweepDegrees(m_value);
    // A full turn is a plain ellipse without a centre point or straight edges. A sweep of 0 or
    // less leaves the slice empty, and the track alone is seen.
    if (sweep >= 360) {
        m_slice.addEllipse(disc);
    } else if (sweep > 0) {
        // Starting at the centre makes a pie: the arc first draws a line out to twelve o'clock,
        // and closing the path leads back to the centre. A sweep of 90 runs from 90 down to 0
        // degrees, that is from twelve to three o'clock.
        m_slice.moveTo(c);
        // Qt's angles run counter-clockwise from three o'clock: twelve is 90, clockwise is
        // negative.
        m_slice.arcTo(disc, 90, -sweep);
        m_slice.closeSubpath();
    }
    m_middle = QPainterPath();
    // The band of the ring is 17 wide: a side of 100 gives a radius of 50 and a middle of 33. With
    // a side of 34 or less the middle shrinks to nothing and a full pie is left.
    const qreal inner = std::max<qreal>(0, r - 17);
    m_middle.addEllipse(c, inner, inner);
}

void FlowRing::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box(QPointF(), m_size);
    const qreal r = std::min(box.width(), box.height()) / 2;
    const QPointF c = box.center();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tflow::kTrack);
    painter->drawEllipse(c, r, r);
    if (!m_slice.isEmpty())
        painter->fillPath(m_slice, m_color);
    // The slice is a whole pie reaching the centre, so the middle has to be painted after it to
    // turn it into a ring.
    painter->fillPath(m_middle, Qt::white);
    // The same radius as in makePaths; the two must change together, or the thin line leaves the
    // edge of the white middle.
    const qreal inner = std::max<qreal>(0, r - 17);
    painter->setPen(QPen(tf::kBorder, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(c, inner, inner);
}

// ---- the board

FlowBoard::FlowBoard(const TvBoardContext &context, QWidget *parent)
    : TvBoard(parent), m_frame(tvb::boardScale(this, QColor(boards_style::kFlowBoardAliceBlue))),
      m_seconds(new tvb::Seconds(this))
{
    setObjectName(QStringLiteral("tv-board-flow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // The host's typeface, with the kit's families behind it for the scripts it lacks.
    m_families = QStringList{font().family()};
    // The order matters, as earlier families are tried first; a family already in the list is not
    // added again.
    for (const QString &family : vaduFontFamilies()) {
        if (!m_families.contains(family))
            m_families.append(family);
    }
    m_context = context;
    if (!m_context.data)
        m_context.data = std::make_shared<const kjson::Object>();
    // The page is read before the builder is set and before the board can start running, so a
    // build finds it filled. The map pointer was replaced by an empty object if it was null, which
    // makes the dereference valid.
    m_page = tvb::FlowPage::fromJson(*m_context.data);
    // The ring goes on from build to build: out of the content before it is cleared.
    m_frame->setBeforeClear([this] {
        if (m_ring)
            m_ring->setParentItem(nullptr);
    });
    // Sizes are known to the frame, so building is left to it: the board asks for a rebuild, and
    // this callback does the work with the metrics of the moment.
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
    tvb::runWhileShown(this, [this](bool visible) { setRunning(visible); });
}

// Cuts the visibility signals to this object first, so that none starts the board again while it
// is being taken down, then stops the seconds.
FlowBoard::~FlowBoard()
{
    disconnect(KScreenVisibility::of(this), nullptr, this, nullptr);
    m_seconds->setRunning(false);
}

// Takes the next map, tick and refresh time. The page is decoded again for another map object,
// while the rebuild happens in either case, because panel captions depend on the tick and the
// footer on the refresh time.
void FlowBoard::setContext(const TvBoardContext &context)
{
    // Holding the old map until the comparison is done also keeps its address in use, so a new map
    // cannot land there and pass for the old one.
    const std::shared_ptr<const kjson::Object> before = m_context.data;
    m_context = context;
    if (!m_context.data)
        m_context.data = std::make_shared<const kjson::Object>();
    // A tick brings the same map again: it was read when it arrived.
    if (m_context.data != before)
        m_page = tvb::FlowPage::fromJson(*m_context.data);
    m_frame->rebuild();
}

void FlowBoard::flush()
{
    m_frame->flush();
}

// Starts and stops the seconds with visibility; a repeated state does nothing. The rebuild on
// starting also measures the footer's countdown afresh from the current time.
void FlowBoard::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    m_seconds->setRunning(running);
    if (running)
        m_frame->rebuild();
}

void FlowBoard::build(QGraphicsWidget *root, const VaduMetrics &metrics)
{
    const QSizeF size(metrics.w, metrics.h);
    // Written as a negated comparison so that a size that is not a number is turned away together
    // with zero and negative ones.
    if (!(size.width() > 0) || !(size.height() > 0)) {
        // Nothing is built: the ring taken out of the old content must not stay on the canvas.
        delete m_ring.data();
        return;
    }
    // The builder lives on the stack for this one call. Painters that run later, such as the clock
    // and the countdown, therefore hold copies of what they need. The family list and the seconds
    // are passed as pointers to what the board keeps, and the ring by the address of the board's
    // pointer, so that a build can reuse or replace it.
    tf::Build build(m_page, m_context.tick, m_context.nextAt, &m_families, m_seconds, &m_ring);
    tf::put(build.board(size), root, {0, 0});
    // A ring the new content did not take (another layout) goes.
    if (m_ring && !m_ring->parentItem())
        delete m_ring.data();
}

// ---- the build: frame

tf::Build::Build(const tvb::FlowPage &board, qint64 tick, QDateTime nextAt,
                 const QStringList *families, tvb::Seconds *seconds, QPointer<FlowRing> *ring)
    : m_board(board), m_copy(board.copy), m_accent(board.accent), m_tick(tick),
      m_nextAt(std::move(nextAt)), m_families(families), m_seconds(seconds), m_ring(ring)
{
}

tvb::Style tf::Build::t(qreal scale, QColor color, int w, qreal ls, qreal h, bool tabular) const
{
    const qreal size = 16 * scale;
    return tvb::Style{size, color, w, ls * size, h, m_families, tabular};
}

// The same for a size given in pixels, with no letter spacing; the header's title sets its own
// afterwards, in pixels.
tvb::Style tf::Build::px(qreal size, QColor color, int w, qreal h, bool tabular) const
{
    return tvb::Style{size, color, w, 0, h, m_families, tabular};
}

// Without a width the text gets its natural one, and a negative width becomes 0. Callers read the
// item's size right after this to centre it or to place its neighbours, so the width is settled
// here.
tvb::Txt *tf::Build::line(const QString &text, const tvb::Style &style, std::optional<qreal> width,
                          Qt::Alignment align, int lines) const
{
    auto *item = new tvb::Txt(text, style, lines, align);
    item->resize({std::max<qreal>(0, width.value_or(item->naturalWidth())), 0});
    return item;
}

// A key the map does not have gives an empty text.
QString tf::Build::copy(const char *key) const
{
    return m_copy.value(QLatin1String(key));
}

// Stacks the four parts from the top and gives the body what is left. On a board 1080 high with a
// header of 78, the counters start at 102 and the body at 195; the footer's top is at 1052, so the
// body is 848 high and ends 9 above it.
V2Item *tf::Build::board(QSizeF size)
{
    const QColor accent = m_accent;
    auto *ground = new Block(size, [accent](QPainter &painter, const QRectF &box) {
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, QColor(boards_style::kBoardWhite));
        fill.setColorAt(0.38, QColor(boards_style::kBoardAliceBlue));
        fill.setColorAt(1, QColor(boards_style::kBoardAliceBlue2));
        painter.fillRect(box, fill);
        painter.fillRect(QRectF(box.topLeft(), QSizeF(box.width(), 5)), accent);
    });
    ground->setObjectName(QStringLiteral("flow-board"));
    // The column lies inside a margin of its own under the accent edge.
    const qreal x = 14;
    const qreal width = size.width() - 2 * x;
    qreal y = 5 + 10;
    V2Item *top = put(header(width), ground, {x, y});
    y += top->size().height() + 9;
    put(kpis(width), ground, {x, y});
    y += 84 + 9;
    const qreal bottom = size.height() - 8;
    // On a very low board the remainder would be negative; the body is then built with no height.
    // The 84 for the counters and the 20 for the footer are repeated in kpis and footer and must
    // match them.
    const qreal bodyHeight = std::max<qreal>(0, bottom - 20 - 9 - y);
    put(body({width, bodyHeight}), ground, {x, y});
    put(footer(width), ground, {x, bottom - 20});
    return ground;
}

// Places its parts from the right edge inwards: clock, divider, badge. What remains after the icon
// tile on the left goes to the titles, so a long title cannot push the clock.
V2Item *tf::Build::header(qreal width)
{
    const QString code = m_board.code;
    const QString period = m_board.period;
    // The right side first: the badge and the clock keep their widths, the titles take the
    // rest.
    const tvb::Style liveStyle = t(0.6, kGreen, 900);
    tvb::Txt *live = line(copy("live").toUpper(), liveStyle);
    const tvb::Style timeStyle = t(1.15, m_accent, 800, 0, 0, true);
    const tvb::Style dateStyle = t(0.52, kSlate, 400, 0, 0, true);
    const QFont timeFont = tvb::font(timeStyle);
    const QFont dateFont = tvb::font(dateStyle);
    const qreal timeLine = tvb::lineHeight(timeStyle);
    const qreal dateLine = tvb::lineHeight(dateStyle);
    // Measured on sample texts with fixed-width digits instead of the current time, so the clock
    // keeps its width while it ticks and nothing to its left moves. The 2 are slack.
    const qreal clockWidth = std::max(tvb::tabularWidth(timeFont, u"00:00:00"),
                                      tvb::tabularWidth(dateFont, u"JST · 0000/00/00")) +
                             2;
    const qreal innerHeight = 58;
    const qreal height = std::max<qreal>(78, innerHeight + 20);
    const QColor accent = m_accent;
    auto *headerCard = new Block(
        {width, height},
        tflow::card(QColor::fromRgba(boards_style::kHeaderWhiteAlpha93), 10, tvb::Edge::Left, 5,
                    accent,
                    V2Box::Shadow{
                        QColor::fromRgba(boards_style::kHeaderShadowSteelBlueAlpha7), {0, 4}, 14}));
    headerCard->setObjectName(QStringLiteral("flow-header"));
    const qreal left = 5 + 14;
    const qreal right = width - 16;

    auto *tile = new Block({46, 46}, [accent](QPainter &painter, const QRectF &box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(mixWhite(accent, 0.35), 1));
        painter.setBrush(mixWhite(accent, 0.11));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    });
    auto *icon = new tvb::IconItem(tvb::faIcon(m_board.icon), 19.2, accent);
    put(icon, tile, {(46 - 19.2) / 2, (46 - 19.2) / 2});
    put(tile, headerCard, {left, (height - 46) / 2});

    // Clock behind its divider, right-aligned.
    const qreal clockHeight = timeLine + dateLine;
    // Runs on every tick without a rebuild, so fonts, line heights and colours are copied in.
    auto *clock = new tvb::Ticker1s(
        {clockWidth, clockHeight},
        [=](QPainter &painter, const QRectF &box, const QDateTime &jst) {
            const QStringList texts = flow::clockTexts(jst);
            const QFontMetricsF tm(timeFont);
            const QFontMetricsF dm(dateFont);
            painter.setPen(accent);
            // Right-aligned, with the baseline found by centring ascent and descent in the line.
            // In a line of 22 with ascent 14 and descent 4 it lies at 2 + 14 = 16. The date below
            // uses the same sum, moved down by the time's line.
            tvb::drawTabular(painter, timeFont,
                             QPointF(box.right() - tvb::tabularWidth(timeFont, texts[0]),
                                     (timeLine - tm.ascent() - tm.descent()) / 2 + tm.ascent()),
                             texts[0]);
            painter.setPen(kSlate);
            tvb::drawTabular(
                painter, dateFont,
                QPointF(box.right() - tvb::tabularWidth(dateFont, texts[1]),
                        timeLine + (dateLine - dm.ascent() - dm.descent()) / 2 + dm.ascent()),
                texts[1]);
        },
        m_seconds);
    clock->setObjectName(QStringLiteral("flow-clock"));
    const qreal clockX = right - clockWidth;
    put(clock, headerCard, {clockX, (height - clockHeight) / 2});
    auto *divider = new Block(
        {1, 40}, [](QPainter &painter, const QRectF &box) { painter.fillRect(box, kBorder); });
    const qreal dividerX = clockX - 12 - 1;
    put(divider, headerCard, {dividerX, (height - 40) / 2});

    // The live badge: the green dot with its halo and the word.
    const qreal badgeRight = dividerX - 10;
    const qreal liveX = badgeRight - live->size().width();
    put(live, headerCard, {liveX, (height - live->size().height()) / 2});
    auto *dot = new Block({16, 16}, [](QPainter &painter, const QRectF &box) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor halo = kGreen;
        halo.setAlphaF(0.12f);
        painter.setBrush(halo);
        painter.drawEllipse(box);
        painter.setBrush(kGreen);
        painter.drawEllipse(box.center(), 4, 4);
    });
    dot->setObjectName(QStringLiteral("flow-live-dot"));
    // The block is 16 wide for the halo, but its core is 8. Starting 18 before the word puts the
    // core's right edge 6 before it, with the halo reaching 4 further.
    put(dot, headerCard, {liveX - 6 - 12, (height - 16) / 2});

    // The titles between the tile and the badge.
    const qreal titlesX = left + 46 + 12;
    // Measured from the dot's core, not its halo: 6 and 8 lead back to the core's left edge and 18
    // is the gap. On a narrow board the width stops at 0.
    const qreal titlesWidth = std::max<qreal>(0, liveX - 6 - 8 - 18 - titlesX);
    tvb::Style titleStyle = px(25.6, kNavy, 800, 1.05);
    titleStyle.letterSpacing = -0.9;
    tvb::Txt *codeLine = line((code + QStringLiteral(" · ") + period).toUpper(),
                              t(0.61, m_accent, 900, 0.11), titlesWidth);
    codeLine->setObjectName(QStringLiteral("flow-code"));
    tvb::Txt *title = line(m_board.title, titleStyle, titlesWidth);
    title->setObjectName(QStringLiteral("flow-title"));
    tvb::Txt *subtitle = line(m_board.subtitle, t(0.7, kSlate), titlesWidth);
    Block *titles = tflow::stack({{codeLine, 0}, {title, 2}, {subtitle, 1}}, titlesWidth);
    put(titles, headerCard, {titlesX, (height - titles->size().height()) / 2});
    return headerCard;
}

// The strip keeps its height of 84 even without items, because the board places the body below it
// by that fixed number.
V2Item *tf::Build::kpis(qreal width)
{
    auto *strip = new Block({width, 84});
    strip->setObjectName(QStringLiteral("flow-kpis"));
    const QList<tvb::FlowItem> &items = m_board.kpis;
    if (items.isEmpty())
        return strip;
    const qreal n = qreal(items.size());
    // n cards share the width with n - 1 gaps of 7: five cards on 1892 are (1892 - 28) / 5 = 372.8
    // wide each.
    const qreal cardWidth = std::max<qreal>(0, (width - 7 * (n - 1)) / n);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const tvb::FlowItem &item = items[i];
        const QColor color = flow::tone(item.tone);
        auto *kpi = new Block(
            {cardWidth, 84},
            tflow::card(Qt::white, 8, tvb::Edge::Top, 3, color,
                        V2Box::Shadow{QColor::fromRgba(boards_style::kKpisShadowSteelBlueAlpha6),
                                      {0, 3},
                                      10}));
        kpi->setObjectName(QStringLiteral("flow-kpi"));
        kpi->setClip(true);
        auto *tile = new Block({30, 30}, [color](QPainter &painter, const QRectF &box) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(mixWhite(color, 0.1));
            painter.drawRoundedRect(box, 7, 7);
        });
        put(new tvb::IconItem(tvb::faIcon(item.icon), 15, color), tile, {7.5, 7.5});
        // Centred in the 81 below the 3 high coloured edge, as the texts beside it are.
        put(tile, kpi, {12, 3 + (81 - 30) / 2});
        // What is left after the padding of 12, the tile of 30, the gap of 9 and 10 on the right:
        // a card of 372.8 leaves 311.8.
        const qreal textWidth = std::max<qreal>(0, cardWidth - 12 - 30 - 9 - 10);
        tvb::Txt *label = line(item.label, t(0.61, kSlate, 800), textWidth);
        // The figure scales down to fit its width, never up; its line keeps its height.
        const QString valueText = item.value;
        tvb::Style valueStyle = t(1.55, kNavy, 800, -0.04, 1, true);
        const qreal full = tvb::textAdvance(tvb::font(valueStyle), valueText, true);
        if (full > textWidth && full > 0 && textWidth > 0) {
            // A figure 200 wide in a space of 100 gets factor 0.5: its size drops from 24.8 to
            // 12.4 while the line height factor rises from 1 to 2, so the line stays 24.8 high and
            // the note below does not move. The spacing is in pixels and has to shrink along. The
            // checks above rule out a division by zero.
            const qreal factor = textWidth / full;
            valueStyle.lineHeight = 1 / factor;
            valueStyle.size *= factor;
            valueStyle.letterSpacing *= factor;
        }
        tvb::Txt *value = line(valueText, valueStyle, textWidth);
        value->setObjectName(QStringLiteral("flow-kpi-value"));
        tvb::Txt *note = line(item.note.toUpper(), t(0.54, color, 800), textWidth);
        Block *texts = tflow::stack({{label, 0}, {value, 2}, {note, 2}}, textWidth);
        put(texts, kpi, {12 + 30 + 9, 3 + (81 - texts->size().height()) / 2});
        put(kpi, strip, {qreal(i) * (cardWidth + 7), 0});
    }
    return strip;
}

V2Item *tf::Build::footer(qreal width)
{
    auto *row = new Block({width, 20});
    row->setObjectName(QStringLiteral("flow-footer"));
    auto *shield = new tvb::IconItem(tvb::faIcon(QStringLiteral("fa-shield-halved")), 9, kGreen);
    put(shield, row, {0, 5.5});

    const tvb::Style plain = t(0.51, kSlate, 400, 0, 0, true);
    tvb::Style emphasis = plain;
    emphasis.color = kDarkBlue;
    emphasis.weight = 700;
    const QFont plainFont = tvb::font(plain);
    const QFont emphasisFont = tvb::font(emphasis);
    const QHash<QString, QString> copyMap = m_copy;
    const QString updated = m_board.updated;
    const QDateTime nextAt = m_nextAt;
    // Each span is measured in the font it is drawn with, since strong spans are wider. The same
    // function sizes the item and aligns the line, which keeps the two in step.
    const auto spansWidth = [=](const QList<std::pair<QString, bool>> &spans) {
        qreal w = 0;
        for (const auto &[text, strong] : spans)
            w += tvb::tabularWidth(strong ? emphasisFont : plainFont, text);
        return w;
    };
    // As wide as the line at build time and one digit more: the countdown only shrinks.
    const qreal lineWidth = std::min(
        width * 0.6,
        spansWidth(flow::refreshSpans(copyMap, updated, flow::secondsLeft(nextAt, tvb::nowMs()))) +
            tvb::tabularWidth(emphasisFont, u"0") + 2);
    auto *refresh = new tvb::Ticker1s(
        {lineWidth, 20},
        [=](QPainter &painter, const QRectF &box, const QDateTime &) {
            // The spans are made anew at each paint from the current time, so the countdown moves
            // on without a rebuild.
            const QList<std::pair<QString, bool>> spans =
                flow::refreshSpans(copyMap, updated, flow::secondsLeft(nextAt, tvb::nowMs()));
            const QFontMetricsF metrics(plainFont);
            const qreal baseline =
                (box.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
            // The line ends at the right edge. If it is wider than the item, which is held to 60 %
            // of the footer, its beginning runs out on the left and the clip below cuts it.
            qreal x = box.right() - spansWidth(spans);
            painter.save();
            painter.setClipRect(box);
            for (const auto &[text, strong] : spans) {
                const QFont &font = strong ? emphasisFont : plainFont;
                painter.setPen(strong ? kDarkBlue : kSlate);
                tvb::drawTabular(painter, font, QPointF(x, baseline), text);
                x += tvb::tabularWidth(font, text);
            }
            painter.restore();
        },
        m_seconds);
    refresh->setObjectName(QStringLiteral("flow-refresh"));
    put(refresh, row, {width - lineWidth, 0});
    // Takes the rest of the row after the icon of 9, its gap of 5 and a gap of 12 before the
    // refresh line.
    tvb::Txt *privacy =
        line(copy("privacy"), t(0.51, kSlate), std::max<qreal>(0, width - lineWidth - 9 - 5 - 12));
    privacy->setObjectName(QStringLiteral("flow-privacy"));
    put(privacy, row, {9 + 5, (20 - privacy->size().height()) / 2});
    return row;
}

// Picks the layout from the map's panel. Four layouts have a strip on top with panels below; the
// other two are columns over the full height. The callbacks are run while this method is still on
// the stack, so they may use its locals by reference.
V2Item *tf::Build::body(QSizeF size)
{
    auto *area = new Block(size);
    area->setObjectName(QStringLiteral("flow-body"));
    const qreal w = size.width();
    const qreal h = size.height();
    const flow::Layout layout = flow::layout(m_board.panel);
    const auto sideFn = [this](QSizeF s) { return sidePanel(s); };
    const auto tableFn = [this](QSizeF s) { return tablePanel(s); };
    // A top strip of `top` pixels and what lies below it, 9 apart.
    const auto stacked = [&](qreal top, V2Item *upper,
                             const std::function<V2Item *(QSizeF)> &lower) {
        // The upper part comes ready made, while the lower one is built here, once its size is
        // known: in a body 848 high a strip of 170 leaves 669, starting at 179.
        put(upper, area, {0, 0});
        put(lower({w, std::max<qreal>(0, h - top - 9)}), area, {0, top + 9});
    };
    switch (layout) {
    case flow::Layout::Zvr: {
        // The strip never gets higher than the body. When it fills the body, the lower part is
        // built with height 0; the layouts below do the same with their own heights.
        const qreal top = std::min<qreal>(170, h);
        V2Item *upper = split([this](QSizeF s) { return flowPanel(&Build::funnel, s); }, sideFn,
                              1.7, 310, {w, top});
        stacked(top, upper, tableFn);
        break;
    }
    case flow::Layout::Logistics: {
        const qreal top = std::min<qreal>(122, h);
        stacked(top, flowPanel(&Build::routeLine, {w, top}), [&](QSizeF s) {
            return split(
                [this](QSizeF c) {
                    return panel(
                        "table", [this](QSizeF in) { return cards(m_board.rows, Card::Route, in); },
                        c);
                },
                sideFn, 1.7, 310, s);
        });
        break;
    }
    case flow::Layout::Cmr: {
        const qreal top = std::min<qreal>(120, h);
        stacked(top, flowPanel(&Build::steps, {w, top}), [&](QSizeF s) {
            return split(
                [this](QSizeF c) {
                    return panel(
                        "table",
                        [this](QSizeF in) { return cards(m_board.rows, Card::Portfolio, in); }, c);
                },
                sideFn, 1.65, 320, s);
        });
        break;
    }
    case flow::Layout::Dx: {
        const qreal top = std::min<qreal>(124, h);
        stacked(top, flowPanel(&Build::dxNodes, {w, top}),
                [&](QSizeF s) { return split(tableFn, sideFn, 1.7, 320, s); });
        break;
    }
    case flow::Layout::Tasks: {
        const qreal sideWidth = std::min<qreal>(305, w);
        // Three lanes and two gaps of 8 share what the side panel leaves. In a width of 1892 that
        // is 1892 - 305 - 8 = 1579, so each lane is (1579 - 16) / 3 = 521 wide.
        const qreal lanesWidth = std::max<qreal>(0, w - sideWidth - 8);
        const qreal laneWidth = std::max<qreal>(0, (lanesWidth - 2 * 8) / 3);
        const std::array<std::pair<const char *, QColor>, 3> names{
            {{"urgent", kUrgent}, {"doing", kDoing}, {"queue", kQueue}}};
        for (int i = 0; i < 3; ++i) {
            // One name serves as key for the lane's title and its entries and as part of the
            // object name. A lane missing from the map is still drawn, with no entries.
            const char *name = names[i].first;
            V2Item *column =
                lane(flow::panelTitle(m_board.section(name)),
                     m_board.lanes.value(QLatin1String(name)), names[i].second, {laneWidth, h});
            column->setObjectName(QStringLiteral("lane-") + QLatin1String(name));
            put(column, area, {qreal(i) * (laneWidth + 8), 0});
        }
        put(sidePanel({sideWidth, h}), area, {w - sideWidth, 0});
        break;
    }
    case flow::Layout::Gauge: {
        // The gauge takes 0.58 and the side 0.7 of 2.63 parts, and the table gets the remaining
        // 1.35. In a width of 1892, less two gaps of 9, that is about 413, 499 and 962. On a
        // narrow body the minimum widths of 250 and 300 hold and the table gives way, down to 0.
        const qreal gaugeWidth = std::max<qreal>(250, 0.58 * (w - 18) / 2.63);
        const qreal sideWidth = std::max<qreal>(300, 0.7 * (w - 18) / 2.63);
        const qreal tableWidth = std::max<qreal>(0, w - gaugeWidth - sideWidth - 18);
        // The gauge sits in a bare box without the title row of the other panels, so it gets the
        // full height.
        V2Item *gaugeBox = box({gaugeWidth, h}, gauge({gaugeWidth, h}));
        gaugeBox->setObjectName(QStringLiteral("panel-gauge"));
        put(gaugeBox, area, {0, 0});
        put(tablePanel({tableWidth, h}), area, {gaugeWidth + 9, 0});
        put(sidePanel({sideWidth, h}), area, {gaugeWidth + 9 + tableWidth + 9, 0});
        break;
    }
    }
    return area;
}

V2Item *tf::Build::sidePanel(QSizeF size)
{
    return panel(
        "side", [this](QSizeF in) { return bars(m_board.side, in); }, size);
}

V2Item *tf::Build::tablePanel(QSizeF size)
{
    return panel(
        "table", [this](QSizeF in) { return list(m_board.rows, in); }, size);
}

// Takes the strip's drawing method as a pointer to member, so funnel, route line, steps and nodes
// share one frame. A strip shows its steps on a single page, hence the page count of 1.
V2Item *tf::Build::flowPanel(V2Item *(Build::*strip)(const QList<tvb::FlowItem> &, QSizeF),
                             QSizeF size)
{
    return panel(
        "flow",
        [this, strip](QSizeF in) {
            return Content{(this->*strip)(m_board.steps, in), 1};
        },
        size);
}

V2Item *tf::Build::box(QSizeF size, V2Item *child)
{
    auto *panelBox = new Block(
        size,
        tflow::card(
            Qt::white, 8, {}, 0, {},
            V2Box::Shadow{QColor::fromRgba(boards_style::kBoxShadowSteelBlueAlpha5), {0, 5}, 18}));
    // Content larger than the box is cut at its edge and does not run into the neighbouring panel.
    panelBox->setClip(true);
    if (child)
        put(child, panelBox, {0, 0});
    return panelBox;
}

// Draws a white box with a title row of 36 and the filler's content below it. The filler gets the
// inner size and must give back both the item and its number of pages.
V2Item *tf::Build::panel(const char *name, const Filler &fill, QSizeF size)
{
    const QStringList texts = m_board.section(name);
    const QSizeF inner(size.width(), std::max<qreal>(0, size.height() - 36));
    // Filled before the title row is made, because the caption there depends on the number of
    // pages, which is known only once the content has been laid out.
    const Content content = fill(inner);
    V2Item *panelBox = box(size);
    panelBox->setObjectName(QStringLiteral("panel-") + QLatin1String(name));
    const QColor accent = m_accent;
    auto *head = new Block({size.width(), 36}, [accent](QPainter &painter, const QRectF &box) {
        QLinearGradient fill(box.topLeft(), box.topRight());
        fill.setColorAt(0, mixWhite(accent, 0.07));
        fill.setColorAt(1, Qt::white);
        painter.fillRect(box, fill);
        painter.fillRect(QRectF(0, box.height() - 1, box.width(), 1), kBorder);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawRoundedRect(QRectF(12, (box.height() - 1 - 17) / 2, 4, 17), 2, 2);
    });
    put(head, panelBox, {0, 0});
    const QString captionText = flow::panelCaption(texts, content.pages, m_tick).toUpper();
    qreal right = size.width() - 12;
    if (!captionText.isEmpty()) {
        tvb::Txt *caption = line(captionText, t(0.52, kSlate, 800, 0.08, 0, true));
        // A caption takes at most 60 % of the panel and the title gets the rest. In a panel 600
        // wide, a caption of 100 starts at 488; after a gap of 10 the title runs from 23 to 478,
        // so it is 455 wide.
        caption->resize({std::min(caption->naturalWidth(), size.width() * 0.6), 0});
        caption->setObjectName(QStringLiteral("panel-caption"));
        right -= caption->size().width();
        put(caption, head, {right, (35 - caption->size().height()) / 2});
        right -= 10;
    }
    tvb::Txt *title =
        line(flow::panelTitle(texts), t(0.7, kNavy, 800, 0.03), std::max<qreal>(0, right - 23));
    title->setObjectName(QStringLiteral("panel-title"));
    put(title, head, {23, (35 - title->size().height()) / 2});
    // A filler may return no item; the panel then shows its title row over an empty box.
    if (content.item)
        put(content.item, panelBox, {0, 36});
    return panelBox;
}

V2Item *tf::Build::split(const std::function<V2Item *(QSizeF)> &left,
                         const std::function<V2Item *(QSizeF)> &right, qreal ratio, qreal minRight,
                         QSizeF size)
{
    auto *row = new Block(size);
    const qreal w = size.width();
    // The widths relate as ratio to 0.7, with a least width for the right side. With ratio 1.7 and
    // a minimum of 310, a width of 1892 gives about 549 on the right and 1334 on the left. At 900
    // the share would be about 260, so the right gets 310 and the left 581.
    const qreal rightWidth = std::max(minRight, (w - 9) * 0.7 / (ratio + 0.7));
    const qreal leftWidth = std::max<qreal>(0, w - 9 - rightWidth);
    put(left({leftWidth, size.height()}), row, {0, 0});
    put(right({rightWidth, size.height()}), row, {leftWidth + 9, 0});
    return row;
}

// Stands in for a panel's content when there is nothing to list, and counts as one page. Icon, gap
// and text are centred as one group: in a width of 300 a text of 80 makes a group of 100, with the
// icon at 100 and the text at 120.
tf::Content tf::Build::empty(const char *icon, QSizeF size)
{
    auto *area = new Block(size);
    area->setObjectName(QStringLiteral("flow-empty"));
    tvb::Txt *text = line(copy("no_data"), t(0.65, kSlate));
    // Holding the text to the width less 40 leaves a margin of 10 on each side of the group, as
    // icon and gap take 20.
    const qreal textWidth = std::min(text->naturalWidth(), std::max<qreal>(0, size.width() - 40));
    text->resize({textWidth, 0});
    const qreal total = 12 + 8 + textWidth;
    const qreal x = (size.width() - total) / 2;
    put(new tvb::IconItem(tvb::faIcon(QLatin1String(icon)), 12, m_accent), area,
        {x, (size.height() - 12) / 2});
    put(text, area, {x + 20, (size.height() - text->size().height()) / 2});
    return {area, 1};
}

V2Item *tf::Build::meter(QColor color, double percent, qreal width)
{
    auto *bar = new Meter(color, percent, width);
    bar->setObjectName(QStringLiteral("flow-meter"));
    return bar;
}
