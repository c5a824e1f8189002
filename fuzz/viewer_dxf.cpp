// DXF text through the drawing viewer's reader: it ends within its limits; paths hold at least
// two points; every finite path point and text anchor lies inside the bounds; texts are
// never blank and at least 0.1 high; arcs sweep (0, 360]; a drawing too big holds nothing; the
// automatic dimensions computed with it label everything but their marks.
#include "viewers/dxf/dxf_drawing.h"
#include "viewers/dxf/dxf_worker.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const KDxfLoaded loaded = dxfLoad(bytes);
    const DxfDrawing &drawing = *loaded.drawing;
    if (drawing.tooBig() && !drawing.isEmpty())
        __builtin_trap();
    const QRectF box = drawing.bounds();
    const double slack = 1e-9 * (1 + std::abs(box.left()) + std::abs(box.right()) +
                                 std::abs(box.top()) + std::abs(box.bottom()));
    auto inside = [&](QPointF p) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return true;
        return p.x() >= box.left() - slack && p.x() <= box.right() + slack &&
               p.y() >= box.top() - slack && p.y() <= box.bottom() + slack;
    };
    qsizetype points = 0;
    for (const QList<QPolygonF> *paths : {&drawing.paths(), &drawing.dimPaths()}) {
        for (const QPolygonF &path : *paths) {
            if (path.size() < 2)
                __builtin_trap();
            points += path.size();
            for (const QPointF &p : path) {
                if (!inside(p))
                    __builtin_trap();
            }
        }
    }
    if (points > DxfDrawing::kMaxPoints)
        __builtin_trap();
    for (const DxfText &text : drawing.texts()) {
        if (!inside(text.pos) || !(text.height >= 0.1) || text.text.trimmed().isEmpty())
            __builtin_trap();
    }
    for (const DxfCircle &circle : drawing.circles()) {
        if (!(circle.radius > 0) || !std::isfinite(circle.radius))
            __builtin_trap();
    }
    for (const DxfArc &arc : drawing.arcs()) {
        if (!(arc.sweep > 0 && arc.sweep <= 360))
            __builtin_trap();
    }
    for (const DxfFileDim &dim : drawing.fileDims()) {
        if (dim.label.isEmpty() && dim.kind == 2)
            __builtin_trap();
    }
    if (drawing.isEmpty() !=
        (drawing.paths().isEmpty() && drawing.texts().isEmpty() && drawing.fileDims().isEmpty()))
        __builtin_trap();
    // The automatic dimensions come with the drawing: labelled ones have text, marks none.
    for (const DxfDim &dim : loaded.dims) {
        const bool mark = dim.kind == DxfDimKind::center || dim.kind == DxfDimKind::slot;
        if (mark != dim.text.isEmpty())
            __builtin_trap();
        if (dim.dirs.size() > dim.points.size() || dim.points.size() > 1'000'000)
            __builtin_trap();
    }
    if (drawing.isEmpty() && !loaded.dims.isEmpty())
        __builtin_trap();
    return 0;
}
