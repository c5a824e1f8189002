#pragma once

#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_slots.h"

#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include <optional>

class DxV2Screen;
class QPainter;

// The flow panel of the operations dashboard: the five-column graph of where the automated work
// stands (origins, queue, accounts, machines, results) painted in two layers, the pointer's
// outline and taps on nodes, the wall layout's pan and zoom, and the day chart with its legend
// under it. The graph is drawn in a layout space 1000 units wide and `DxFlow::height` high.

namespace area::automation_board {

/// The stroke width of an edge in layout units: 1.2 for a fixed edge, else
/// min(7, 1.4 + 1.3 × √count).
[[nodiscard]] double dxEdgeWidth(const DxEdge &edge);
/// An edge is live when it is not fixed and carries tasks; a live edge is drawn by the live
/// layer alone (moving dashes, or a solid line without motion).
[[nodiscard]] bool dxEdgeLive(const DxEdge &edge);
/// The path of an edge in layout units: between two nodes of one column a straight line from
/// the source's bottom side to the target's top side, 18 left of their right ends; otherwise a
/// cubic from the middle of the source's right side to the middle of the target's left side,
/// both control points halfway across, so that it leaves and arrives horizontally. Empty when
/// an end is missing.
[[nodiscard]] QPainterPath dxEdgePath(const DxFlow &flow, const DxEdge &edge);

/// The static layer: column headers, the quiet edges and the nodes (glow of the active ones,
/// body, border, label, sub-text, count). Painted scaled by width / 1000. Value; UI thread.
struct DxFlowNodesPainter {
    const DxFlow *flow = nullptr;
    QStringList headers;
    QString hover;
    QStringList fonts;

    void paint(QPainter &p, QSizeF size) const;
    /// Another flow, another hovered key or other headers.
    [[nodiscard]] bool shouldRepaint(const DxFlowNodesPainter &old) const;
};

/// The live layer: the live edges, their paths flattened once into polylines with running
/// lengths, so that a tick only cuts dashes out of them (3 long every 12, advancing 3 per tick
/// toward the target), or draws them whole without motion. Value; UI thread.
class DxFlowLivePainter {
public:
    DxFlowLivePainter() = default;
    DxFlowLivePainter(const DxFlow &flow, bool animate);

    /// One flattened contour of a live edge.
    struct Contour {
        QPolygonF points;
        /// The length along the contour at each point (first 0).
        QList<double> lengths;
        QPen pen;
        [[nodiscard]] double length() const { return lengths.isEmpty() ? 0 : lengths.last(); }
        /// The piece between the lengths `from` and `to`.
        [[nodiscard]] QPolygonF piece(double from, double to) const;
    };

    [[nodiscard]] bool animate() const { return m_animate; }
    [[nodiscard]] const QList<Contour> &contours() const { return m_contours; }
    /// The dash pieces (start, end) along a contour of `length` at `tick`.
    [[nodiscard]] static QList<std::pair<double, double>> dashes(double length, int tick);
    void paint(QPainter &p, QSizeF size, int tick) const;

private:
    QList<Contour> m_contours;
    bool m_animate = true;
};

/// The wall layout's fit of a graph `h` high into `w` × `hgt`: the scale fills the width and
/// shrinks to the height, never below 80 % of the width-filling scale; centred across, and
/// down when it fits. The signature ("800x400x260") says when to fit again.
struct DxFlowFit {
    double k = 1;
    double tx = 0;
    double ty = 0;
    QString sig;
    [[nodiscard]] QTransform transform() const { return QTransform(k, 0, 0, k, tx, ty); }
    [[nodiscard]] static DxFlowFit of(double w, double hgt, double h);
};

/// What the screen keeps of the flow panel across rebuilds: the hovered node, the wall
/// layout's pan and zoom and the fit signature they were last fitted for. Owned by the screen.
struct DxFlowState {
    QString hover;
    QTransform zoom;
    QString fitSig;
};

/// The graph area ("dx2_flow"): the live layer under the cached raster of the static layer,
/// with the pointer's outline, taps on nodes, and the tick repainting the live layer alone. In
/// the scrolling layout it is drawn at its width (scale width / 1000, height h × scale); in the
/// wall layout it fills the zoom surface ("dx2_flow_zoom", `zoomable`), where the wheel zooms
/// about the pointer between 0.2 and 4 and a drag pans up to 120 beyond the graph, and the
/// transform is fitted again whenever the fit signature changes. UI thread.
class DxFlowGraph final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.2;
    static constexpr double kMaxZoom = 4;
    static constexpr double kPanMargin = 120;

    DxFlowGraph(DxV2Screen &screen, std::optional<DxFlow> flow, QStringList headers, bool zoomable,
                QWidget *parent = nullptr);

    /// The transform from layout units to this widget's pixels.
    [[nodiscard]] QTransform view() const;
    /// The node under a point of this widget, or null.
    [[nodiscard]] const DxNode *nodeAt(QPointF pos) const;
    [[nodiscard]] const QString &hover() const;
    /// How often the static layer was rendered into its raster (tests, the benchmark).
    [[nodiscard]] int staticRenders() const { return m_staticRenders; }
    [[nodiscard]] const DxFlowLivePainter &live() const { return m_live; }
    /// Sets the zoom surface's transform (kept within the zoom and pan limits).
    void setZoom(const QTransform &zoom);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return !m_zoomable; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void setHover(const QString &key);
    [[nodiscard]] QTransform clamped(QTransform t) const;
    const QPixmap &staticLayer();

    QPointer<DxV2Screen> m_screen;
    DxFlowState *m_state = nullptr;
    std::optional<DxFlow> m_flow;
    QStringList m_headers;
    QStringList m_fonts;
    bool m_zoomable = false;
    DxFlowLivePainter m_live;
    QPixmap m_static;
    QString m_staticKey;
    int m_staticRenders = 0;
    std::optional<QPointF> m_pressAt;
    QTransform m_pressZoom;
    bool m_dragged = false;
};

/// The flow panel ("dx2_flow_panel") for the screen's snapshot and arrangement.
[[nodiscard]] QWidget *dxFlowPanel(DxV2Screen &screen, const DxSlotArgs &args);

} // namespace area::automation_board
