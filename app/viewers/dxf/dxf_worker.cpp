#include "viewers/dxf/dxf_worker.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>

KDxfLoaded dxfLoad(const QByteArray &bytes)
{
    KDxfLoaded loaded;
    loaded.drawing = std::make_shared<const DxfDrawing>(DxfDrawing::parse(QByteArrayView(bytes)));
    if (!loaded.drawing->isEmpty()) {
        loaded.dims = computeDxfDims(*loaded.drawing);
        loaded.outline = dxfOutlineBounds(*loaded.drawing);
    }
    loaded.pathBoxes.reserve(loaded.drawing->paths().size());
    for (const QPolygonF &path : loaded.drawing->paths()) {
        double minX = std::numeric_limits<double>::infinity();
        double minY = minX;
        double maxX = -minX;
        double maxY = -minX;
        for (const QPointF &p : path) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
        loaded.pathBoxes.append(
            std::isfinite(minX) ? QRectF(QPointF(minX, minY), QPointF(maxX, maxY)) : QRectF());
    }
    return loaded;
}

QFuture<KDxfLoaded> dxfLoadAsync(QByteArray bytes)
{
    return QtConcurrent::run([bytes = std::move(bytes)] { return dxfLoad(bytes); });
}
