/*
 * Builds the flow panel: a graph of nodes and edges with a day chart and a legend beneath it, in a
 * fixed or a scrolling arrangement. Geometry is kept in layout units, and view() maps it to pixels
 * for painting and, inverted, for hit testing. A frame draws the live edges first and a cached
 * pixmap of headers, quiet edges and nodes over them, so a tick reuses the pixmap while a change
 * of hover, size or zoom renders it again. Hover, zoom and fit signature sit in a DxFlowState
 * reached through the screen, so a graph built later for the same screen picks them up.
 * dxFlowPanel() assembles the widgets and hands them to the screen.
 */
#include "screens/automation_board/dx_v2_flow_panel.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

// Left edges of the five columns in layout units; a header is matched to its column by index
// alone.
constexpr std::array<double, 5> kColumnX{6, 204, 404, 612, 830};
constexpr double kHeaderBaseline = 16;
// Must cover the glow in paintNode(): an outline 2 outside the box with a pen 6 wide reaches 2 + 3
// = 5 units out, so a pad below 5 would cut it off at the layer's edge.
constexpr double kLayerPad = 6;
constexpr double kQuietOpacity = 0.6 * 77 / 255;
constexpr double kLiveAlpha = 0.85;
constexpr double kIdleOpacity = 0.55;
constexpr double kDashLength = 3;
constexpr double kDashEvery = 12;
constexpr int kLabelWidth = 15;
constexpr int kSubWidth = 24;
// The scrolling layout draws the graph at least this wide, scrolling sideways below it.
constexpr int kMinGraphWidth = 700;
constexpr double kDayAspect = 120.0 / 1000.0;
constexpr int kWallDayHeight = 64;
// Wheel zoom: a notch of 120 scales by 2^(1/4).
constexpr double kWheelNotch = 480;
// Manhattan distance in widget pixels that a press may wander and still count as a tap: a move of
// (2, 1) gives 3 and stays a tap, (2, 2) gives 4 and starts a drag.
constexpr int kDragSlop = 3;

struct LegendEntry {
    const char *key;
    QRgb color;
};
constexpr LegendEntry kLegend[] = {
    {"d_started", kCyan}, {"d_done", kGreen}, {"d_failed", kRed}, {"d_builds", kViolet}};

double flowHeight(const std::optional<DxFlow> &flow)
{
    return flow ? flow->height : DxFlow::kEmptyHeight;
}

/// One line of text at a baseline, left to right, at the style's own size.
void drawLine(QPainter &p, const DxStyle &style, QPointF baseline, const QString &text)
{
    p.setFont(style.font);
    p.setPen(style.color);
    p.drawText(baseline, text);
}

/// The day chart: the day painter scaled to the widget.
class DayChart final : public QWidget {
public:
    DayChart(DxDayPainter painter, bool fixedHeight) : m_painter(std::move(painter))
    {
        setObjectName(QStringLiteral("dx2_day"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (fixedHeight) {
            setFixedHeight(kWallDayHeight);
        } else {
            // Height-for-width has to be switched on in the policy as well, since
            // hasHeightForWidth() below reads it from there; the fixed variant leaves it off.
            QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            policy.setHeightForWidth(true);
            setSizePolicy(policy);
        }
    }
    [[nodiscard]] bool hasHeightForWidth() const override
    {
        return sizePolicy().hasHeightForWidth();
    }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return int(std::lround(width * kDayAspect));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Before the first layout the width may be 0, so a nominal 400 is used, which gives a
        // height of 48 at the 0.12 aspect.
        const int w = width() > 0 ? width() : 400;
        return QSize(w, hasHeightForWidth() ? heightForWidth(w) : kWallDayHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_painter.paint(p, QSizeF(size()));
    }

private:
    DxDayPainter m_painter;
};

/// The day chart's legend: coloured squares with their words, wrapping.
class Legend final : public QWidget {
public:
    Legend(const DxText &t, const QStringList &families)
        : m_style(dxTs(families, automation_board_type::kFlowLegendPx, kMuted))
    {
        setObjectName(QStringLiteral("dx2_legend"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        for (const LegendEntry &e : kLegend)
            m_entries.append({t(e.key), e.color});
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        QStringList words;
        for (const auto &[text, color] : m_entries)
            words.append(text);
        // The words are painted, not held in child labels, so the accessible name is what carries
        // them to assistive tools.
        setAccessibleName(words.join(QStringLiteral(", ")));
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return int(std::ceil(layout(width, nullptr)));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int w = width() > 0 ? width() : 300;
        return QSize(w, heightForWidth(w));
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // A width of a million keeps all entries on one row, so this yields the height of a single
        // line.
        return QSize(60, int(std::ceil(layout(1e6, nullptr))));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        layout(width(), &p);
    }

private:
    static constexpr double kSquare = 10;
    static constexpr double kGapAfterSquare = 4;
    static constexpr double kGapBetween = 12;
    static constexpr double kLineGap = 4;

    // Measures and paints with the same code, so the height reported to the layout system matches
    // what is drawn. A null painter means measure only; the return value is the total height of
    // the rows.
    double layout(double width, QPainter *p) const
    {
        const QFontMetricsF fm(m_style.font);
        const double lineHeight = std::max(kSquare, fm.height());
        double x = 0;
        double y = 0;
        for (const auto &[text, color] : m_entries) {
            const double w = kSquare + kGapAfterSquare + fm.horizontalAdvance(text);
            // The x > 0 test keeps an entry wider than the widget on its own row instead of
            // wrapping forever onto empty ones. With width 100 and entries 60 wide, the second
            // would start at 72 and end at 132, so it moves down a row.
            if (x > 0 && x + w > width) {
                x = 0;
                y += lineHeight + kLineGap;
            }
            if (p) {
                p->setPen(Qt::NoPen);
                p->setBrush(QColor::fromRgba(color));
                p->drawRoundedRect(QRectF(x, y + (lineHeight - kSquare) / 2, kSquare, kSquare), 3,
                                   3);
                drawLine(*p, m_style,
                         QPointF(x + kSquare + kGapAfterSquare,
                                 y + (lineHeight - fm.height()) / 2 + fm.ascent()),
                         text);
            }
            x += w + kGapBetween;
        }
        return y + lineHeight;
    }

    DxStyle m_style;
    QList<std::pair<QString, QRgb>> m_entries;
};

/// The scrolling layout's graph: the full width from 700 up, else 700 wide, scrolling sideways.
class Scroller final : public QScrollArea {
public:
    explicit Scroller(DxFlowGraph *graph) : m_graph(graph)
    {
        setObjectName(QStringLiteral("dx2_flow_scroll"));
        setFrameShape(QFrame::NoFrame);
        // fit() sets the graph's size itself; a resizable scroll area would squeeze the graph to
        // the viewport and compete with it.
        setWidgetResizable(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        // The scroll area takes ownership of the graph here; m_graph is only a borrowed pointer to
        // it.
        setWidget(graph);
        // A scroll area fills its widget with the window colour; the panel shows through.
        graph->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        fit(kMinGraphWidth);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return QSize(kMinGraphWidth, m_graph->heightForWidth(kMinGraphWidth));
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return QSize(80, sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        fit(width());
    }

private:
    // Sizes the graph to the larger of 700 and w, then fixes this widget's height to the graph
    // plus, below 700, the horizontal bar. At w = 500 the graph stays 700 wide and the bar's
    // height is added, so the bar does not cover the graph's bottom.
    void fit(int w)
    {
        const int graphWidth = std::max(kMinGraphWidth, w);
        const int graphHeight = m_graph->heightForWidth(graphWidth);
        m_graph->resize(graphWidth, graphHeight);
        const int bar = w < kMinGraphWidth ? horizontalScrollBar()->sizeHint().height() : 0;
        // Changing the fixed height can cause another resizeEvent(), which calls fit() again; the
        // comparison ends that cycle once the height matches.
        if (height() != graphHeight + bar)
            setFixedHeight(graphHeight + bar);
    }

    DxFlowGraph *m_graph;
};

} // namespace

double dxEdgeWidth(const DxEdge &edge)
{
    if (edge.fixed)
        return 1.2;
    // The square root lets small counts differ clearly while large ones level off: 1 gives 2.7, 4
    // gives 4.0, 9 gives 5.3, and from 19 on the cap of 7 holds. A negative count is treated as 0
    // and keeps the root defined.
    return std::min(7.0, 1.4 + 1.3 * std::sqrt(double(std::max(0, edge.count))));
}

// Both layers decide by this one test, paintStatic() skipping live edges and DxFlowLivePainter
// skipping the rest, so an edge is drawn by exactly one of them.
bool dxEdgeLive(const DxEdge &edge)
{
    return !edge.fixed && edge.count > 0;
}

QPainterPath dxEdgePath(const DxFlow &flow, const DxEdge &edge)
{
    const DxNode *a = flow.node(edge.from);
    const DxNode *b = flow.node(edge.to);
    QPainterPath path;
    // An edge naming an absent node yields an empty path, which draws nothing and produces no
    // contour in the live layer.
    if (!a || !b)
        return path;
    constexpr double kSameColumnInset = 18;
    const double w = DxFlow::kNodeWidth;
    const double h = DxFlow::kNodeHeight;
    if (a->col == b->col) {
        path.moveTo(a->x + w - kSameColumnInset, a->y + h);
        path.lineTo(b->x + w - kSameColumnInset, b->y);
        return path;
    }
    const double m = (a->x + w + b->x) / 2;
    path.moveTo(a->x + w, a->y + h / 2);
    path.cubicTo(m, a->y + h / 2, m, b->y + h / 2, b->x, b->y + h / 2);
    return path;
}

// --- static layer ----------------------------------------------------------------------------

namespace {

/// Paints one node, in layout units, on a painter already placed.
void paintNode(QPainter &p, const DxNode &n, bool hovered, const QStringList &fonts)
{
    // The same condition is used in paintStatic() to choose the opacity; the two must stay in
    // step, or a node could glow while dimmed.
    const bool active = n.count > 0 || n.build;
    const QRectF box(n.x, n.y, DxFlow::kNodeWidth, DxFlow::kNodeHeight);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (active) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withOpacity(n.color, 0.22), 6));
        p.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 12, 12);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kNodeBody));
    p.drawRoundedRect(box, 10, 10);
    const QColor border = hovered  ? QColor::fromRgba(kCyan)
                          : active ? QColor::fromRgba(n.color)
                                   : QColor::fromRgba(kIdleBorder);
    p.setPen(QPen(border, hovered ? 1.5 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 10, 10);
    drawLine(p, dxTs(fonts, automation_board_type::kFlowNodeNamePx, kText, 0, 600),
             QPointF(n.x + 11, n.y + 19), dxClip(n.label, kLabelWidth));
    if (!n.sub.isEmpty())
        drawLine(p, dxTs(fonts, automation_board_type::kFlowNodeSubPx, kMuted, 0, 500),
                 QPointF(n.x + 11, n.y + 36), dxClip(n.sub, kSubWidth));
    DxStyle count = dxMono(fonts, automation_board_type::kFlowNodeCountPx, n.color, 700);
    const QString digits = QString::number(n.count);
    // Right-aligns the count: its measured width is subtracted from a fixed right edge at 154
    // units, so more digits grow to the left, toward the label.
    const double advance = QFontMetricsF(count.font).horizontalAdvance(digits);
    drawLine(p, count, QPointF(n.x + 154 - advance, n.y + 29), digits);
}

/// The static layer in layout units; `scale` is device pixels per layout unit (for the
/// rasters each node is composited from).
void paintStatic(const DxFlowNodesPainter &painter, QPainter &p, double scale)
{
    if (!painter.flow)
        return;
    const DxFlow &flow = *painter.flow;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DxStyle header =
        dxTs(painter.fonts, automation_board_type::kFlowColumnHeadPx, kMuted, 1.3, 600);
    // Stops at whichever is shorter, the five columns or the header list, so neither is indexed
    // past its end.
    for (qsizetype i = 0; i < std::min<qsizetype>(5, painter.headers.size()); ++i)
        drawLine(p, header, QPointF(kColumnX[std::size_t(i)] + 2, kHeaderBaseline),
                 painter.headers[i].toUpper());
    p.setBrush(Qt::NoBrush);
    for (const DxEdge &e : flow.edges) {
        if (dxEdgeLive(e))
            continue;
        QPen pen(withOpacity(kLineBase, kQuietOpacity), dxEdgeWidth(e));
        p.setPen(pen);
        p.drawPath(dxEdgePath(flow, e));
    }
    // Each node is drawn into a layer of its own (its box grown by 6) and composited at full
    // opacity when active, dimmed when idle, so that its parts dim together.
    const double s = std::max(0.05, scale);
    const QSizeF layerSize(DxFlow::kNodeWidth + 2 * kLayerPad, DxFlow::kNodeHeight + 2 * kLayerPad);
    const QSize pixels(int(std::ceil(layerSize.width() * s)),
                       int(std::ceil(layerSize.height() * s)));
    // One image serves all nodes in turn, which is why it is cleared at the start of each pass;
    // otherwise the previous node would show through.
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    for (const QString &key : flow.order) {
        const DxNode *n = flow.node(key);
        if (!n)
            continue;
        layer.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image is read by drawImage() and
            // refilled for the next node.
            QPainter lp(&layer);
            lp.scale(s, s);
            // Moves the node's padded corner to the image origin, so paintNode() can keep using
            // the node's own layout coordinates.
            lp.translate(-(n->x - kLayerPad), -(n->y - kLayerPad));
            paintNode(lp, *n, key == painter.hover, painter.fonts);
        }
        const bool active = n->count > 0 || n->build;
        p.save();
        p.setOpacity(active ? 1.0 : kIdleOpacity);
        // The target size is worked back from the rounded-up pixel size, not from layerSize, so
        // one image pixel covers one device pixel and the node is not slightly squeezed.
        p.drawImage(QRectF(QPointF(n->x - kLayerPad, n->y - kLayerPad),
                           QSizeF(pixels.width() / s, pixels.height() / s)),
                    layer);
        p.restore();
    }
}

} // namespace

void DxFlowNodesPainter::paint(QPainter &p, QSizeF size) const
{
    const double k = size.width() / DxFlow::kWidth;
    p.save();
    p.scale(k, k);
    // The painter's scale is in logical pixels, so the device ratio is multiplied in to give the
    // node layers full resolution on dense displays; a painter without a device counts as 1.
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    paintStatic(*this, p, k * dpr);
    p.restore();
}

bool DxFlowNodesPainter::shouldRepaint(const DxFlowNodesPainter &old) const
{
    // The flow is compared by address, so a change made inside the same DxFlow object is not
    // noticed here.
    return old.flow != flow || old.hover != hover || old.headers != headers;
}

// --- live layer ------------------------------------------------------------------------------

DxFlowLivePainter::DxFlowLivePainter(const DxFlow &flow, bool animate) : m_animate(animate)
{
    for (const DxEdge &e : flow.edges) {
        if (!dxEdgeLive(e))
            continue;
        QColor color = QColor::fromRgba(e.color);
        // Multiplies the edge colour's own alpha instead of replacing it, so a translucent colour
        // stays proportionally translucent.
        color.setAlphaF(float(color.alphaF() * kLiveAlpha));
        QPen pen(color, dxEdgeWidth(e));
        // Flat caps keep a dash at its cut length; square or round caps would extend it by half
        // the pen width at both ends and, on wide edges, close much of the 9 unit gap.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        const QList<QPolygonF> polygons = dxEdgePath(flow, e).toSubpathPolygons();
        for (const QPolygonF &poly : polygons) {
            if (poly.size() < 2)
                continue;
            Contour c;
            c.points = poly;
            c.pen = pen;
            c.lengths.reserve(poly.size());
            double run = 0;
            c.lengths.append(0);
            for (qsizetype i = 1; i < poly.size(); ++i) {
                // Running totals never decrease, which the binary search in piece() relies on.
                // There is one entry per point, so an index found in lengths is valid in points
                // too.
                run += QLineF(poly[i - 1], poly[i]).length();
                c.lengths.append(run);
            }
            m_contours.append(std::move(c));
        }
    }
}

// Cuts out the stretch between two lengths, keeping the corners inside it. For points (0,0),
// (10,0), (10,10) with lengths 0, 10, 20, piece(5, 15) returns (5,0), (10,0), (10,5). An empty or
// reversed range returns nothing.
QPolygonF DxFlowLivePainter::Contour::piece(double from, double to) const
{
    QPolygonF out;
    if (points.size() < 2 || to <= from)
        return out;
    const auto at = [this](double s) {
        const auto it = std::lower_bound(lengths.begin(), lengths.end(), s);
        // Finds the segment ending at or after s. The lower bound of 1 gives s = 0 a preceding
        // point, and the upper bound keeps s past the end on the last segment.
        const qsizetype i = std::clamp<qsizetype>(it - lengths.begin(), 1, lengths.size() - 1);
        const double span = lengths[i] - lengths[i - 1];
        // Repeated points make a segment of zero length; its start is used then, avoiding a
        // division by zero.
        const double f = span > 0 ? (s - lengths[i - 1]) / span : 0;
        return std::pair{points[i - 1] + (points[i] - points[i - 1]) * f, i};
    };
    const auto [start, first] = at(from);
    const auto [end, last] = at(to);
    out.append(start);
    for (qsizetype i = first; i < last; ++i)
        out.append(points[i]);
    out.append(end);
    return out;
}

QList<std::pair<double, double>> DxFlowLivePainter::dashes(double length, int tick)
{
    QList<std::pair<double, double>> out;
    // The doubled remainder keeps a negative tick in 0 to 7. The pattern moves 3 units per tick
    // and repeats after 12, so eight ticks are two whole periods and the wrap shows no jump.
    const double phase = double(((tick % 8) + 8) % 8) * kDashLength;
    // Starts one period early so that a dash entering at the source is not missed. With length 20
    // and tick 1 the phase is 3: the dash at -9 is dropped as empty, and (3, 6) and (15, 18)
    // remain.
    for (double s = phase - kDashEvery; s < length; s += kDashEvery) {
        const double a = std::max(0.0, s);
        const double b = std::min(length, s + kDashLength);
        if (b > a)
            out.append({a, b});
    }
    return out;
}

void DxFlowLivePainter::paint(QPainter &p, QSizeF size, int tick) const
{
    p.save();
    const double k = size.width() / DxFlow::kWidth;
    p.scale(k, k);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    for (const Contour &c : m_contours) {
        p.setPen(c.pen);
        if (!m_animate) {
            p.drawPolyline(c.points);
            continue;
        }
        for (const auto &[a, b] : dashes(c.length(), tick))
            p.drawPolyline(c.piece(a, b));
    }
    p.restore();
}

// --- fit -------------------------------------------------------------------------------------

DxFlowFit DxFlowFit::of(double w, double hgt, double h)
{
    DxFlowFit fit;
    const double byWidth = w / DxFlow::kWidth;
    // With w = 1000, hgt = 200, h = 400 the width scale is 1 and the height scale 0.5, but the
    // floor of 0.8 wins. The graph is then 320 high in 200, so ty stays 0 and the top is what
    // shows. An h of 0 falls back to the width scale.
    fit.k = std::min(byWidth, std::max(h > 0 ? hgt / h : byWidth, 0.8 * byWidth));
    fit.tx = (w - DxFlow::kWidth * fit.k) / 2;
    fit.ty = std::max(0.0, (hgt - fit.k * h) / 2);
    // Rounding to whole numbers means that differences too small to change the rounded values do
    // not trigger a new fit.
    const auto whole = [](double v) { return QString::number(qint64(std::round(v))); };
    fit.sig = whole(w) + u'x' + whole(hgt) + u'x' + whole(h);
    return fit;
}

// --- graph area ------------------------------------------------------------------------------

DxFlowGraph::DxFlowGraph(DxV2Screen &screen, std::optional<DxFlow> flow, QStringList headers,
                         bool zoomable, QWidget *parent)
    : QWidget(parent), m_screen(&screen), m_state(&screen.flowState()), m_flow(std::move(flow)),
      m_headers(std::move(headers)), m_fonts(screen.families()), m_zoomable(zoomable)
{
    setObjectName(QStringLiteral("dx2_flow"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (m_flow) {
        m_live = DxFlowLivePainter(*m_flow, !screen.reduced());
        setMouseTracking(true);
        // Passing this as the context ends the connection with the widget. The repaint is skipped
        // when nothing moves, either because motion is reduced or because no live edge exists.
        connect(&screen, &DxV2Screen::tickChanged, this, [this] {
            if (m_live.animate() && !m_live.contours().isEmpty())
                update();
        });
    } else {
        // Without a flow there is nothing to point at, so mouse events pass through to whatever
        // lies behind.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (zoomable) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

QTransform DxFlowGraph::view() const
{
    if (m_zoomable)
        return m_state->zoom;
    const double k = width() / DxFlow::kWidth;
    return QTransform::fromScale(k, k);
}

const DxNode *DxFlowGraph::nodeAt(QPointF pos) const
{
    if (!m_flow)
        return nullptr;
    bool invertible = false;
    const QTransform inverse = view().inverted(&invertible);
    // A widget of width 0 has a zero scale that cannot be inverted; no node is reported in that
    // case.
    if (!invertible)
        return nullptr;
    const QPointF at = inverse.map(pos);
    return m_flow->hit(at.x(), at.y());
}

const QString &DxFlowGraph::hover() const
{
    return m_state->hover;
}

QSize DxFlowGraph::sizeHint() const
{
    return QSize(kMinGraphWidth, heightForWidth(kMinGraphWidth));
}

int DxFlowGraph::heightForWidth(int width) const
{
    return int(std::lround(flowHeight(m_flow) * width / DxFlow::kWidth));
}

void DxFlowGraph::setZoom(const QTransform &zoom)
{
    // Wheel and drag both store their transform through here, so the limits are applied in one
    // place.
    m_state->zoom = clamped(zoom);
    update();
}

// Rebuilds the transform from its scale and offsets alone, so shear or unequal scales cannot enter
// the stored state.
QTransform DxFlowGraph::clamped(QTransform t) const
{
    const double s = std::clamp(t.m11(), kMinZoom, kMaxZoom);
    // Bounds an offset so that at most kPanMargin layout units beyond either end show. For an 800
    // pixel viewport, content 1000 and s = 1 the range is -320 to 120.
    const auto limit = [s](double offset, double viewport, double content) {
        const double a = viewport - s * (content + kPanMargin);
        const double b = s * kPanMargin;
        // When the content is smaller than the viewport the two bounds swap: at s = 0.2 in the
        // same case a is 576 and b is 24. Ordering them is required, since std::clamp is undefined
        // for a low bound above the high one.
        return std::clamp(offset, std::min(a, b), std::max(a, b));
    };
    const double tx = limit(t.dx(), width(), DxFlow::kWidth);
    const double ty = limit(t.dy(), height(), flowHeight(m_flow));
    return QTransform(s, 0, 0, s, tx, ty);
}

void DxFlowGraph::setHover(const QString &key)
{
    // Mouse moves call this constantly; leaving early when the node is unchanged avoids a repaint
    // per move.
    if (key == m_state->hover)
        return;
    m_state->hover = key;
    if (key.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
    update();
}

// Returns the cached raster, rendering it again only when the key differs. The key holds what can
// change during the widget's life; flow, headers and fonts are set in the constructor and so are
// left out. Anything new that alters the static picture must be added to the key, or stale pixels
// stay on screen.
const QPixmap &DxFlowGraph::staticLayer()
{
    const qreal dpr = devicePixelRatioF();
    const QTransform v = view();
    const QString key = QStringLiteral("%1|%2x%3|%4|%5,%6,%7")
                            .arg(m_state->hover)
                            .arg(width())
                            .arg(height())
                            .arg(dpr)
                            .arg(v.m11())
                            .arg(v.dx())
                            .arg(v.dy());
    if (key == m_staticKey && !m_static.isNull())
        return m_static;
    m_staticKey = key;
    ++m_staticRenders;
    // Allocated in device pixels and tagged with the ratio, so that the painter below and
    // drawPixmap() in paintEvent() can both work in widget coordinates.
    m_static = QPixmap((QSizeF(size()) * dpr).toSize());
    m_static.setDevicePixelRatio(dpr);
    m_static.fill(Qt::transparent);
    QPainter p(&m_static);
    p.setTransform(v);
    DxFlowNodesPainter painter{m_flow ? &*m_flow : nullptr, m_headers, m_state->hover, m_fonts};
    paintStatic(painter, p, v.m11() * dpr);
    return m_static;
}

void DxFlowGraph::paintEvent(QPaintEvent *)
{
    if (!m_flow)
        return;
    QPainter p(this);
    if (m_zoomable)
        p.setClipRect(rect());
    {
        p.save();
        p.setTransform(view());
        // The live painter scales by width / 1000 itself: hand it the layout width.
        m_live.paint(p, QSizeF(DxFlow::kWidth, m_flow->height), m_screen ? m_screen->tick() : 0);
        p.restore();
    }
    // Drawn last so the opaque parts of nodes cover the ends of live edges, and after restore()
    // because the raster already contains the view transform.
    p.drawPixmap(0, 0, staticLayer());
}

void DxFlowGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_zoomable)
        return;
    const DxFlowFit fit = DxFlowFit::of(width(), height(), flowHeight(m_flow));
    // Fits only when the rounded sizes differ from the last fit. A rebuilt graph of the same size
    // therefore keeps the user's pan and zoom, while a real change of size replaces them.
    if (fit.sig != m_state->fitSig) {
        m_state->fitSig = fit.sig;
        m_state->zoom = fit.transform();
    }
}

void DxFlowGraph::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressAt && m_zoomable && (event->buttons() & Qt::LeftButton)) {
        const QPointF delta = event->position() - *m_pressAt;
        if (m_dragged || delta.manhattanLength() > kDragSlop) {
            m_dragged = true;
            // The offset is always taken from the transform at the press, not added to the current
            // one, so clamping does not build up an error: a pointer that overshoots a limit and
            // returns finds the graph back under it.
            setZoom(m_pressZoom * QTransform::fromTranslate(delta.x(), delta.y()));
        }
    }
    // Looked up after any pan above, so the hover matches the transform just set.
    const DxNode *n = nodeAt(event->position());
    setHover(n ? n->key : QString());
    QWidget::mouseMoveEvent(event);
}

void DxFlowGraph::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressAt = event->position();
    // Starting point for a drag; mouseMoveEvent() applies the whole pointer offset to it.
    m_pressZoom = m_state->zoom;
    m_dragged = false;
    event->accept();
}

void DxFlowGraph::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Kept in a local because the press state is cleared before the tap is decided. In the
    // scrolling layout m_dragged is never set, so a release there always counts as a tap.
    const bool dragged = m_dragged;
    m_pressAt.reset();
    m_dragged = false;
    event->accept();
    if (dragged)
        return;
    // The node under the release point decides, not the one under the press.
    const DxNode *n = nodeAt(event->position());
    if (n && m_screen)
        m_screen->openDetail(QStringLiteral("node:") + n->key);
}

void DxFlowGraph::leaveEvent(QEvent *event)
{
    setHover(QString());
    QWidget::leaveEvent(event);
}

void DxFlowGraph::wheelEvent(QWheelEvent *event)
{
    // Left to the base class in the scrolling layout, so the wheel event is not consumed here as a
    // zoom.
    if (!m_zoomable || !m_flow) {
        QWidget::wheelEvent(event);
        return;
    }
    const QTransform t = m_state->zoom;
    const double s = t.m11();
    const double next =
        std::clamp(s * std::pow(2.0, event->angleDelta().y() / kWheelNotch), kMinZoom, kMaxZoom);
    // Taken from the clamped scale, so at a zoom limit f is 1 and the wheel does not shift the
    // graph.
    const double f = s > 0 ? next / s : 1;
    const QPointF at = event->position();
    // Factors apply from left to right: move the pointer to the origin, scale, move back, which
    // keeps the point under the pointer still. From scale 1 and offset 0, one notch at x = 100
    // gives f of about 1.189 and an offset of about -18.9. The pan limits in setZoom() may still
    // move it.
    setZoom(t * QTransform::fromTranslate(-at.x(), -at.y()) * QTransform::fromScale(f, f) *
            QTransform::fromTranslate(at.x(), at.y()));
    event->accept();
}

// --- panel -----------------------------------------------------------------------------------

QWidget *dxFlowPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    Q_UNUSED(args);
    const DxText t = screen.t();
    const QStringList fam = screen.families();
    // The order must follow kColumnX, since paintStatic() pairs them by position.
    const QStringList headers{t("f_request"), t("f_queue"), t("f_account"), t("f_machine"),
                              t("f_result")};
    // Used when the screen has no page yet, so the day chart is built from default values instead
    // of a null pointer; static so that the reference stays valid.
    static const DxV2Page none;
    const DxV2Page &page = screen.page() ? *screen.page() : none;
    const bool fixed = screen.currentLayout().fixed;
    DxDayPainter day{page.hours, DxDayPainter::hourNow(page.day0, DxFmt::nowS()), screen.fb()};

    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *graph = new DxFlowGraph(screen, screen.flow(), headers, fixed);
    if (fixed) {
        auto *zoom = new QWidget;
        zoom->setObjectName(QStringLiteral("dx2_flow_zoom"));
        auto *box = new QVBoxLayout(zoom);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(graph);
        // The stretch of 1 gives the zoom surface the height left over by the title, day chart and
        // legend.
        col->addWidget(zoom, 1);
        col->addSpacing(6);
        auto *title =
            new DxLine(t("s_day").toUpper(),
                       dxTs(fam, automation_board_type::kFlowDayTitlePx, kMuted, 1.3, 700));
        col->addWidget(title);
        col->addSpacing(4);
        col->addWidget(new DayChart(std::move(day), true));
        col->addSpacing(2);
    } else {
        // Here the graph's height follows from its width, so it goes into a Scroller that fixes
        // its own height instead of taking a stretch.
        col->addWidget(new Scroller(graph));
        col->addWidget(dxH3(t("s_day"), fam));
        col->addWidget(new DayChart(std::move(day), false));
        col->addSpacing(4);
    }
    col->addWidget(new Legend(t, fam));
    DxPanelHead head;
    head.title = t("s_flow");
    head.sub = t("s_flow_sub");
    head.hint = t("f_hint");
    head.selfSized = fixed;
    return screen.panel(content, QStringLiteral("dx2_flow_panel"), head);
}

} // namespace area::automation_board
