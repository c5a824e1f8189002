#pragma once

// The dimension overlay of a drawing view, for one frame: the automatic dimensions, the file's
// own dimensions and the drawing's texts turned into lines, arrowheads, centre crosses and
// labels in view pixels for the present pan and zoom, each label placed at the first of its
// candidate places that crosses nothing (or the least bad one, when that stays acceptable), and
// the labels that found no place counted. Rebuilt for every frame; only the text cache lives
// longer. UI thread.

#include "viewers/dxf/dxf_dims.h"
#include "viewers/dxf/dxf_drawing.h"
#include "viewers/dxf/dxf_fit.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

/// One text laid out left to right without a width limit, lines at 1.15 times the font size.
struct DxfLaidText {
    QString text;
    QStringList lines;
    QFont font;
    QColor color;
    double width = 0;
    double height = 0;
    double lineHeight = 0;
    double ascent = 0;
    double fontHeight = 0;

    /// Paints the text with its top-left corner at `topLeft`, in its own colour.
    void paint(QPainter &p, QPointF topLeft) const;
};

/// Laid-out texts by colour, size, weight and text, kept between frames of one view.
class DxfTextCache final {
public:
    static constexpr qsizetype kMaxEntries = 1500;

    /// The text laid out in the drawing font with that colour, pixel size and weight.
    const DxfLaidText &get(const QString &text, QColor color, double size, int weight = 700);
    /// Empties the cache when it holds more than `kMaxEntries` texts.
    void trim();
    void clear() { m_entries.clear(); }
    [[nodiscard]] qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, std::shared_ptr<const DxfLaidText>> m_entries;
};

/// A placed label: its rectangle in view pixels, its text and where it comes from ("calc",
/// "file" or "text").
struct DxfDimLabel {
    QRectF rect;
    QString text;
    QString source;
    [[nodiscard]] QString toString() const;
};

/// One frame's overlay. Build with `build`, then read the results or `paint`.
class DxfDimScene final {
public:
    struct Line {
        QPointF a;
        QPointF b;
        double width = 1;
        double opacity = 1;
        QColor color;
    };
    struct Arrow {
        QPointF tip;
        QPointF dir;
        QColor color;
    };
    struct Mark {
        QPointF c;
        double m = 0;
    };
    struct Ring {
        QPointF c;
        double r = 0;
    };
    /// One place a label may take, with the leader lines it then draws and the segments that
    /// are tested against other labels and lines while scoring it.
    struct Cand {
        QRectF rect;
        QList<QLineF> lines;
        QList<QLineF> testLines;
    };
    struct Pending {
        const DxfLaidText *tp = nullptr;
        QList<Cand> cands;
        int group = 0;
        bool vertical = false;
        double angle = 0;
        QColor color;
        QString source = QStringLiteral("calc");
        std::optional<QPointF> anchor;
        bool avoidGeometry = true;
    };
    struct Placed {
        Pending label;
        QRectF rect;
    };

    /// `pathBoxes` holds one box per drawing path; `circlePaths` marks the paths that are
    /// circles, which are not indexed as obstacles (a label may sit inside a hole).
    DxfDimScene(QSizeF size, const KDxfFit &fit, const QTransform &matrix, const QRectF &outline,
                DxfTextCache &cache, const QList<QRectF> &pathBoxes,
                const std::vector<bool> &circlePaths = {});

    /// Figures, indexing, placement of their labels, then the drawing's texts.
    void build(const QList<DxfDim> &dims, const DxfDrawing &drawing);
    /// The two halves of `build`: the figures with their pending labels (features, the file's
    /// dimensions, the six rows, slot rows, leaders), then indexing and placement.
    void addFigures(const QList<DxfDim> &dims, const DxfDrawing &drawing);
    void placeAll(const DxfDrawing &drawing);
    /// Lines, centre crosses, arrowheads, labels and, with labels left out, the hint.
    void paint(QPainter &p, const std::function<QString(int)> &hint) const;

    // Primitives (figures and tests).
    [[nodiscard]] QPointF scr(QPointF p) const { return m_matrix.map(m_fit.map(p)); }
    [[nodiscard]] double rad(double r) const { return r * m_fit.k() * m_zoom; }
    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] QRectF viewRect() const { return QRectF(QPointF(0, 0), m_size); }
    const DxfLaidText &tp(const QString &text, QColor color);
    const DxfLaidText &tp(const QString &text);
    void addLine(const Line &line, std::optional<int> group = {});
    void arrow(QPointF tip, QPointF dir, QColor color);
    int nextGroup() { return ++m_group; }
    void addPending(Pending label) { m_pending.append(std::move(label)); }
    void addObstacle(const QRectF &box) { m_obstacles.append(box); }
    void addRing(QPointF c, double r) { m_rings.append({c, r}); }
    void indexObstacles();
    void indexGeometry(const DxfDrawing &drawing);
    /// The chosen candidate's index and whether it is accepted.
    [[nodiscard]] std::pair<int, bool> choose(const Pending &label);
    void place(const Pending &label);

    // Results.
    [[nodiscard]] const QList<Line> &lines() const { return m_lines; }
    [[nodiscard]] const QList<Arrow> &arrows() const { return m_arrows; }
    [[nodiscard]] const QList<Mark> &marks() const { return m_marks; }
    [[nodiscard]] const QList<Placed> &placed() const { return m_placed; }
    [[nodiscard]] const QList<DxfDimLabel> &labels() const { return m_labels; }
    [[nodiscard]] const QList<Pending> &pending() const { return m_pending; }
    [[nodiscard]] int hidden() const { return m_hidden; }
    /// Entries in the grid of each kind (0 box, 1 ring, 2 label, 3 segment); drawing segments
    /// are the kind-3 entries of group −1.
    [[nodiscard]] int gridCount(int kind, std::optional<int> group = {}) const;

private:
    struct Entry {
        QPointF b;
        QPointF c;
        int g = 0;
        int kind = 0;
        double r = 0;
        QRectF rect;
    };
    class Grid;
    class Reach;

    void features(const QList<DxfDim> &dims);
    void fileDim(const DxfFileDim &d);
    void linear(const QList<const DxfDim *> &dims, const std::function<double(QPointF)> &foot,
                bool vertical, double side, double at);
    void leader(const QString &text, const QList<std::pair<QPointF, QPointF>> &starts);
    void texts(const DxfDrawing &drawing);
    [[nodiscard]] double featureX(double x, double side) const;
    [[nodiscard]] double featureY(double y, double side) const;
    /// `featureX` (`alongX`) or `featureY`.
    [[nodiscard]] double featureAt(bool alongX, double at, double side) const;
    [[nodiscard]] QRectF outlineView() const;
    [[nodiscard]] std::vector<Entry> near(const QRectF &rect);
    /// The objects `near` lists beyond the grid, by list: boxes, slot boxes, mark boxes, rings,
    /// labels, lines. The box an object is filed by, and the entry it adds when it touches.
    [[nodiscard]] qsizetype listSize(int list) const;
    [[nodiscard]] QRectF reachBox(int list, qsizetype i) const;
    void listIfTouching(int list, qsizetype i, const QRectF &rect, std::vector<Entry> &out) const;
    Grid &grid();

    QSizeF m_size;
    KDxfFit m_fit;
    QTransform m_matrix;
    double m_zoom = 1;
    QRectF m_outline;
    DxfTextCache &m_cache;
    const QList<QRectF> &m_pathBoxes;
    const std::vector<bool> &m_circlePaths;
    QList<DxfDim> m_features;
    int m_group = 0;
    QList<Line> m_lines;
    QList<int> m_lineGroups;
    QList<Arrow> m_arrows;
    QList<Mark> m_marks;
    QList<QRectF> m_markBoxes;
    QList<Ring> m_rings;
    QList<QRectF> m_slotBoxes;
    QList<QRectF> m_obstacles;
    QList<Pending> m_pending;
    QList<Placed> m_placed;
    QList<DxfDimLabel> m_labels;
    int m_hidden = 0;
    std::shared_ptr<Grid> m_grid;
    std::shared_ptr<Reach> m_reach;
};
