/*
 * Turns the bytes of a DXF file into one value holding the drawing and what is derived from it.
 * The asynchronous entry runs the synchronous one on Qt's global thread pool. After parsing,
 * dimensions and outline are computed only for a drawing with content, then each path gets a box,
 * and the circle test works from that box.
 */
#include "viewers/dxf/dxf_worker.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>

bool dxfPathIsCircle(const QPolygonF &path, const QRectF &box)
{
    if (path.size() <= 11 || box.isNull())
        return false;
    const double shorter = std::min(box.width(), box.height());
    const double longer = std::max(box.width(), box.height());
    const QPointF gap = path.first() - path.last();
    if (std::hypot(gap.x(), gap.y()) > 0.01 * shorter)
        return false;
    if (std::abs(box.width() - box.height()) > 0.01 * longer)
        return false;
    const QPointF c = box.center();
    const double r = box.width() / 2;
    // For a 10 by 10 box the radius is 5, so each point must lie between 4.9 and 5.1 from the
    // centre.
    return std::all_of(path.begin(), path.end(), [&](QPointF p) {
        return std::abs(std::hypot(p.x() - c.x(), p.y() - c.y()) - r) <= 0.02 * r;
    });
}

KDxfLoaded dxfLoad(const QByteArray &bytes, const std::atomic<bool> *cancel)
{
    KDxfLoaded loaded;
    loaded.drawing = std::make_shared<const DxfDrawing>(DxfDrawing::parse(QByteArrayView(bytes)));
    if (!loaded.drawing->isEmpty()) {
        loaded.dims = computeDxfDims(*loaded.drawing, cancel);
        loaded.outline = dxfOutlineBounds(*loaded.drawing);
        loaded.snaps = dxfSnapPoints(*loaded.drawing);
        loaded.summary = dxfDimSummary(*loaded.drawing);
    }
    loaded.pathBoxes.reserve(loaded.drawing->paths().size());
    loaded.circlePaths.reserve(std::size_t(loaded.drawing->paths().size()));
    for (const QPolygonF &path : loaded.drawing->paths()) {
        double minX = std::numeric_limits<double>::infinity();
        double minY = minX;
        double maxX = -minX;
        double maxY = -minX;
        for (const QPointF &p : path) {
            // A coordinate that is not finite is left out, as one infinite value would stretch the
            // box without bound.
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
        const QRectF box =
            std::isfinite(minX) ? QRectF(QPointF(minX, minY), QPointF(maxX, maxY)) : QRectF();
        // A path without finite points still adds a null box, so both lists keep the path's index.
        loaded.pathBoxes.append(box);
        loaded.circlePaths.push_back(dxfPathIsCircle(path, box));
    }
    return loaded;
}

QFuture<KDxfLoaded> dxfLoadAsync(QByteArray bytes, std::shared_ptr<const std::atomic<bool>> cancel)
{
    // The job owns the bytes and shares the flag, so neither depends on the caller's lifetime.
    return QtConcurrent::run([bytes = std::move(bytes), cancel = std::move(cancel)] {
        return dxfLoad(bytes, cancel.get());
    });
}
