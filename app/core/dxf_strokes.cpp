#include "core/dxf_strokes.h"

#include <algorithm>

void kDxfStrokesOf(const QPolygonF &path, double merge, QList<KDxfStroke> &out)
{
    QPolygonF run;
    run.reserve(std::min(path.size(), kDxfStrokeRun));
    const double merge2 = merge * merge;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QPointF p = path.at(i);
        if (!run.isEmpty() && i + 1 < path.size()) {
            const QPointF last = run.constLast();
            const double dx = p.x() - last.x();
            const double dy = p.y() - last.y();
            if (dx * dx + dy * dy < merge2)
                continue;
        }
        run.append(p);
        if (run.size() == kDxfStrokeRun && i + 1 < path.size()) {
            out.append({run, run.boundingRect()});
            run = QPolygonF{p};
            run.reserve(kDxfStrokeRun);
        }
    }
    if (run.size() >= 2)
        out.append({run, run.boundingRect()});
}
