#pragma once

// The kit's small DXF reader: the text of a DXF file becomes a flat drawing of point chains
// (every curve flattened while reading) and texts, for the detail preview of an order's
// drawings. Widget-free; a pure function of the text, run in a one-shot worker.

#include <QFuture>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class QByteArray;

/// One text of a drawing, in drawing units (y upward).
struct VaduDxfText {
    QPointF at;
    double height = 0;
    double rotation = 0;  ///< radians, counter-clockwise
    QString text;         ///< may hold line breaks
};

/// A DXF drawing reduced to what the preview paints: polylines of at least two points, texts
/// and the box around every path point and text position (the zero rectangle when nothing was
/// drawn). Immutable once read.
class VaduDxfDrawing final {
public:
    /// A drawing stops growing once it holds this many points (texts count as one each), and
    /// stops expanding insertions after this many entity visits: nested block fan-out ends.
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

private:
    friend class VaduDxfBuilder;
    QList<QPolygonF> m_paths;
    QList<VaduDxfText> m_texts;
    QRectF m_bounds;
};

/// Reads `text` in a one-shot worker of the global thread pool; any thread.
[[nodiscard]] QFuture<VaduDxfDrawing> vaduParseDxfAsync(QByteArray text);
