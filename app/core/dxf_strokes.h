#pragma once

// Paths of a drawing cut into strokes for painting, simplified for a scale: one way for every
// view of drawings.

#include <QList>
#include <QPolygonF>
#include <QRectF>

/// A run of one path for painting: a few thousand points at most, with the box around them,
/// so that a view paints only what it shows and never strokes one huge polyline.
struct KDxfStroke {
    QPolygonF points;
    QRectF box;
};

/// Points of one stroke at most.
inline constexpr qsizetype kDxfStrokeRun = 2048;

/// Appends `path` to `out` as strokes of at most `kDxfStrokeRun` points that share their end
/// points, simplified so that the strokes pass within `merge` of every point left out (the
/// path's ends always kept; a `merge` of 0 keeps every point). Any thread.
void kDxfStrokesOf(const QPolygonF &path, double merge, QList<KDxfStroke> &out);
