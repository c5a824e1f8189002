#include "ui/kit/shaped_line.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace KShapedLine {

bool drawnAsItStands(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x9c)
            return false;
    return !text.isRightToLeft();
}

void draw(QPainter &p, const QTextLayout &layout, const QRectF &rect, Qt::Alignment align)
{
    // The steps of `QPainter::drawText` for one unwrapped line, from the layout at hand.
    if (rect.isEmpty())
        return;
    const QTextLine line = layout.lineAt(0);
    const double width = std::max(0.0, line.naturalTextWidth());
    const double height = line.ascent() + line.descent();
    const double top = (rect.height() - height) / 2;
    double left = 0;
    if (align & Qt::AlignRight)
        left = rect.width() - width;
    else if (align & Qt::AlignHCenter)
        left = (rect.width() - width) / 2;
    const bool clip = !rect.contains(QRectF(rect.x() + left, rect.y() + top, width, height));
    if (clip) {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    const double advance = line.horizontalAdvance();
    double x = 0;
    if (align & Qt::AlignRight)
        x = rect.width() - advance;
    else if (align & Qt::AlignHCenter)
        x = (rect.width() - advance) / 2;
    line.draw(&p, QPointF(rect.x() + x, rect.y() + top));
    if (clip)
        p.restore();
}

} // namespace KShapedLine
