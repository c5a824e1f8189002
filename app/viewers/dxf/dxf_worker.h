#pragma once

// Reading a DXF file for the viewer, off the UI thread.

#include "viewers/dxf/dxf_dims.h"
#include "viewers/dxf/dxf_drawing.h"

#include <QByteArray>
#include <QFuture>

#include <memory>

/// What the viewer's reading worker hands back: the drawing, shared read-only, with its
/// automatic dimensions and outline, so that nothing of it is computed on the UI thread.
struct KDxfLoaded {
    std::shared_ptr<const DxfDrawing> drawing;
    QList<DxfDim> dims;
    QRectF outline;
    /// One box per path of the drawing (its finite points), so that a view strokes only what
    /// it shows.
    QList<QRectF> pathBoxes;
};

/// Decodes `bytes` as UTF-8 (malformed sequences replaced), reads the drawing and computes its
/// automatic dimensions, in a worker of the global thread pool. Any thread; the result is only read
/// afterwards.
[[nodiscard]] QFuture<KDxfLoaded> dxfLoadAsync(QByteArray bytes);

/// The same work on the calling thread (tests, benchmarks and the fuzz target).
[[nodiscard]] KDxfLoaded dxfLoad(const QByteArray &bytes);
