#pragma once

// The kit's small DXF reader: the text of a DXF file becomes a flat drawing of point chains
// (every curve flattened while reading) and texts, for the detail preview of an order's
// drawings. Widget-free; a pure function of the text, run in a one-shot worker.

#include "core/dxf_strokes.h"

#include <QFuture>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <utility>

class QByteArray;

/// One text of a drawing, in drawing units (y upward).
struct VaduDxfText {
    QPointF at;
    double height = 0;
    double rotation = 0; ///< radians, counter-clockwise
    QString text;        ///< may hold line breaks
};

/// A run of one path for painting (the strokes every view of drawings paints).
using VaduDxfStroke = KDxfStroke;

/// A DXF drawing reduced to what the preview paints: polylines of at least two points, texts
/// and the box around every path point and text position (the zero rectangle when nothing was
/// drawn). Immutable once read.
class VaduDxfDrawing final {
public:
    /// A drawing stops growing once it holds this many points (a text counts its characters,
    /// at least one), also in the middle of one long entity, and stops expanding insertions
    /// after this many entity visits: nested block fan-out ends. Coordinates beyond ±1e150
    /// are left out like non-finite ones, so the box always has a finite size.
    static constexpr qsizetype kMaxPoints = 2'000'000;
    static constexpr qsizetype kMaxVisits = 8'000'000;

    /// Reads the text of a DXF file (UTF-8, CR LF or LF). Never fails: what cannot be read is
    /// skipped.
    [[nodiscard]] static VaduDxfDrawing parse(const QByteArray &text);

    [[nodiscard]] const QList<QPolygonF> &paths() const { return m_paths; }
    [[nodiscard]] const QList<VaduDxfText> &texts() const { return m_texts; }
    [[nodiscard]] QRectF bounds() const { return m_bounds; }
    [[nodiscard]] bool isEmpty() const { return m_paths.isEmpty() && m_texts.isEmpty(); }
    /// Points of every path together.
    [[nodiscard]] qsizetype pointCount() const;
    /// Paths of more points than this are painted from strokes; shorter ones as they are.
    static constexpr qsizetype kStrokeFrom = 64;
    /// The paths of more than kStrokeFrom points cut into strokes for painting at
    /// `unitsPerPixel` drawing units per device pixel: simplified (points closer than about
    /// half a pixel merged) where that scale allows, exact otherwise. Made with the drawing, in
    /// its reading worker.
    [[nodiscard]] const QList<VaduDxfStroke> &strokes(double unitsPerPixel) const;
    /// Points of the strokes at that scale together.
    [[nodiscard]] qsizetype strokePointCount(double unitsPerPixel) const;

private:
    friend class VaduDxfBuilder;
    QList<QPolygonF> m_paths;
    QList<VaduDxfText> m_texts;
    QRectF m_bounds;
    /// Stroke levels from the coarsest to the exact one, each with the merge distance it used.
    QList<std::pair<double, QList<VaduDxfStroke>>> m_levels;
};

/// Reads `text` in a one-shot worker of the global thread pool; any thread.
[[nodiscard]] QFuture<VaduDxfDrawing> vaduParseDxfAsync(QByteArray text);
