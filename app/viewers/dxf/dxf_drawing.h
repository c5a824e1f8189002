#pragma once

// The drawing model of the DXF viewer: the text of a DXF file read into flattened paths (blocks
// expanded, old polylines joined, curves tessellated), texts, the circle, arc and segment
// records that measuring and dimensioning need, the file's own dimensions and the bounds of it
// all. Widget-free and pure: a drawing is read once, in a worker, and only read afterwards.

#include <QByteArrayView>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <optional>

/// One text of a drawing (TEXT or MTEXT), in drawing coordinates (y up).
struct DxfText {
    QPointF pos;         ///< anchor point
    QString text;        ///< cleaned; may hold line breaks; never blank
    double height = 0.1; ///< drawing units, at least 0.1
    double rotation = 0; ///< radians, counter-clockwise
    double alignX = 0;   ///< 0 left edge on the anchor, 0.5 centre, 1 right edge
    double alignY = 0;   ///< 0 bottom on the anchor, 0.5 middle, 1 top
};

/// One full circle of the drawing.
struct DxfCircle {
    QPointF center;
    double radius = 0;
};

/// One circular arc; before its insertion's transform it runs counter-clockwise from `start`
/// through `mid` to `end`.
struct DxfArc {
    QPointF center;
    QPointF start;
    QPointF mid;
    QPointF end;
    double radius = 0;
    double sweep = 0; ///< degrees, in (0, 360]
};

/// One straight segment of the drawing (a LINE or a straight polyline edge).
struct DxfSegment {
    QPointF p;
    QPointF q;
};

/// One of the file's own dimensions.
struct DxfFileDim {
    /// 0 linear, 1 aligned, 3 diameter, 4 radius; 2 for a dimension shown by its label alone.
    int kind = 2;
    QString label;    ///< empty only for kinds 0, 1, 3 and 4
    double value = 0; ///< length in the dimension's own units, or degrees; NaN when none
    QPointF a;        ///< first end of the dimension line
    QPointF b;        ///< second end (the point on the curve for diameters and radii)
    std::optional<QPointF> ext1;
    std::optional<QPointF> ext2;
    std::optional<QPointF> textPos;
    QString axis; ///< "x", "y" or empty
    double lo = 0;
    double hi = 0;

    [[nodiscard]] bool isLinear() const { return kind == 0 || kind == 1; }
};

/// A parsed DXF drawing. Value type, read-only after `parse`; any thread.
class DxfDrawing final {
public:
    /// Expansion stops past this many path points (a text counts its characters) or this many
    /// drawn entities (a drawing that multiplies blocks beyond any real part); such a drawing is
    /// `tooBig` and holds nothing.
    static constexpr qsizetype kMaxPoints = 8'000'000;
    static constexpr qsizetype kMaxEntities = 2'000'000;

    /// Reads the whole text of a DXF file. Never fails: whatever can be read is drawn.
    [[nodiscard]] static DxfDrawing parse(const QString &text);
    /// Reads the bytes of a DXF file, UTF-8, as they are read into text (a leading byte order
    /// mark and a character cut short at the very end dropped, bytes that are no UTF-8 read as
    /// U+FFFD), without decoding more than the values that become text.
    [[nodiscard]] static DxfDrawing parse(QByteArrayView file);

    [[nodiscard]] const QList<QPolygonF> &paths() const { return m_paths; }
    [[nodiscard]] const QList<DxfText> &texts() const { return m_texts; }
    /// Smallest and largest x and y of every finite point; left/top are the smallest values.
    [[nodiscard]] QRectF bounds() const { return m_bounds; }
    /// The same of the paths' points alone (the dimensions' geometry and texts left out);
    /// none when no path has a finite point.
    [[nodiscard]] std::optional<QRectF> pathBounds() const { return m_pathBounds; }
    [[nodiscard]] const QList<DxfCircle> &circles() const { return m_circles; }
    [[nodiscard]] const QList<DxfArc> &arcs() const { return m_arcs; }
    [[nodiscard]] const QList<DxfSegment> &segments() const { return m_segments; }
    [[nodiscard]] const QList<DxfFileDim> &fileDims() const { return m_fileDims; }
    /// Geometry of the dimension blocks drawn as they are.
    [[nodiscard]] const QList<QPolygonF> &dimPaths() const { return m_dimPaths; }
    /// Nothing to show: no path, text or file dimension (dimension geometry alone is nothing).
    [[nodiscard]] bool isEmpty() const
    {
        return m_paths.isEmpty() && m_texts.isEmpty() && m_fileDims.isEmpty();
    }
    /// True when expansion passed the limits; the drawing is then empty.
    [[nodiscard]] bool tooBig() const { return m_tooBig; }

private:
    friend class DxfBuilder;
    [[nodiscard]] static DxfDrawing read(QByteArrayView utf8);
    QList<QPolygonF> m_paths;
    QList<DxfText> m_texts;
    QRectF m_bounds;
    std::optional<QRectF> m_pathBounds;
    QList<DxfCircle> m_circles;
    QList<DxfArc> m_arcs;
    QList<DxfSegment> m_segments;
    QList<DxfFileDim> m_fileDims;
    QList<QPolygonF> m_dimPaths;
    bool m_tooBig = false;
};

/// The text of a DXF TEXT, MTEXT or dimension without its formatting codes: unicode escapes,
/// paragraph breaks, stacked fractions as "top/bottom", font and size codes, switches, braces
/// and the percent codes of diameter, degree and plus-minus. Linear in the text's length.
[[nodiscard]] QString dxfCleanText(const QString &text);

/// The label text of a finite number: rounded to two decimals, trailing zeros dropped, whole
/// numbers without a point ("0.13", "100", "-3.25"; -0.004 gives "0").
[[nodiscard]] QString dxfFormatNumber(double value);
