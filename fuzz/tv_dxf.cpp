// DXF text through the television kit's drawing reader: it ends, stays within its point limit,
// and every path it keeps has at least two finite points inside the drawing's bounds.
#include "kits/tv_frame/dxf_drawing.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const VaduDxfDrawing drawing = VaduDxfDrawing::parse(text);
    if (drawing.pointCount() > VaduDxfDrawing::kMaxPoints)
        __builtin_trap();
    const QRectF box = drawing.bounds();
    const double slack = 1e-9 * (1 + std::abs(box.left()) + std::abs(box.right()) +
                                 std::abs(box.top()) + std::abs(box.bottom()));
    auto inside = [&](QPointF p) {
        return std::isfinite(p.x()) && std::isfinite(p.y()) && p.x() >= box.left() - slack &&
               p.x() <= box.right() + slack && p.y() >= box.top() - slack &&
               p.y() <= box.bottom() + slack;
    };
    for (const QPolygonF &path : drawing.paths()) {
        if (path.size() < 2)
            __builtin_trap();
        for (const QPointF &p : path) {
            if (!inside(p))
                __builtin_trap();
        }
    }
    for (const VaduDxfText &text : drawing.texts()) {
        if (!inside(text.at) || !(text.height >= 0.1) || text.text.trimmed().isEmpty())
            __builtin_trap();
    }
    if (drawing.isEmpty() != (drawing.paths().isEmpty() && drawing.texts().isEmpty()))
        __builtin_trap();
    return 0;
}
