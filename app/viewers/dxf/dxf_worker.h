#pragma once

// Reading a DXF file for the viewer, off the UI thread.

#include "viewers/dxf/dxf_dims.h"
#include "viewers/dxf/dxf_drawing.h"
#include "viewers/dxf/dxf_measure.h"

#include <QByteArray>
#include <QFuture>

#include <atomic>
#include <memory>
#include <vector>

/// What the viewer's reading worker hands back: the drawing, shared read-only, with its
/// automatic dimensions and outline, so that nothing of it is computed on the UI thread.
struct KDxfLoaded {
    std::shared_ptr<const DxfDrawing> drawing;
    QList<DxfDim> dims;
    QRectF outline;
    /// One box per path of the drawing (its finite points), so that a view strokes only what
    /// it shows.
    QList<QRectF> pathBoxes;
    /// Whether each path is a circle (the dimension overlay does not take it for an obstacle,
    /// so that a label may sit inside a large hole).
    std::vector<bool> circlePaths;
    /// The points a measuring tap snaps to, and the dimension tab's summary.
    QList<DxfSnap> snaps;
    DxfDimSummary summary;
};

/// Whether a path of more than 11 points closes on itself, has a box about as wide as high and
/// keeps within 2 % of the box's half width from its centre.
[[nodiscard]] bool dxfPathIsCircle(const QPolygonF &path, const QRectF &box);

/// Decodes `bytes` as UTF-8 (malformed sequences replaced), reads the drawing and computes its
/// automatic dimensions, in a worker of the global thread pool. Any thread; the result is only read
/// afterwards.
/// `cancel`, when given, is read while the dimensions are searched: once set, the search ends
/// with none (the one who asked went away).
[[nodiscard]] QFuture<KDxfLoaded>
dxfLoadAsync(QByteArray bytes, std::shared_ptr<const std::atomic<bool>> cancel = {});

/// The same work on the calling thread (tests, benchmarks and the fuzz target).
[[nodiscard]] KDxfLoaded dxfLoad(const QByteArray &bytes,
                                 const std::atomic<bool> *cancel = nullptr);
