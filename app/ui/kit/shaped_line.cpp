#include "ui/kit/shaped_line.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace KShapedLine {

namespace {

/// U+009C splits a text into the length variants `QPainter::drawText` chooses from.
bool holdsLengthVariants(const QString &text)
{
    return text.contains(QChar(0x9c));
}

/// Where `QPainter::drawText` starts a run `extent` long in `room`: at the room's start, at
/// its end or in its middle.
double startIn(double room, double extent, bool atEnd, bool centred)
{
    if (atEnd)
        return room - extent;
    if (centred)
        return (room - extent) / 2;
    return 0;
}

/// Where `QPainter::drawText` starts a line `extent` wide in `room` by the horizontal alignment
/// of `flags`.
double leftIn(double room, double extent, int flags)
{
    return startIn(room, extent, flags & Qt::AlignRight, flags & Qt::AlignHCenter);
}

/// The place of a block of `extent` in a box of `room` by the alignment of `flags`.
QRectF placed(QSizeF room, QSizeF extent, int flags)
{
    return QRectF(
        leftIn(room.width(), extent.width(), flags),
        startIn(room.height(), extent.height(), flags & Qt::AlignBottom, flags & Qt::AlignVCenter),
        extent.width(), extent.height());
}

/// The last steps of `QPainter::drawText`: the first `count` lines of `layout`, a block placed
/// at `bounds` in `box`, each line by its advance and the alignment of `flags`, clipped to the
/// box when the block does not fit in it.
void drawLines(QPainter &p, const QTextLayout &layout, int count, const QRectF &box,
               const QRectF &bounds, int flags)
{
    const bool clip = !box.contains(bounds.translated(box.topLeft()));
    if (clip) {
        p.save();
        p.setClipRect(box, Qt::IntersectClip);
    }
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        line.draw(&p, QPointF(box.x() + leftIn(box.width(), line.horizontalAdvance(), flags),
                              box.y() + bounds.top()));
    }
    if (clip)
        p.restore();
}

} // namespace

bool drawnAsItStands(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20)
            return false;
    return !holdsLengthVariants(text) && !text.isRightToLeft();
}

void draw(QPainter &p, const QTextLayout &layout, const QRectF &rect, Qt::Alignment align)
{
    if (rect.isEmpty())
        return;
    const QTextLine line = layout.lineAt(0);
    const int flags = int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    const QSizeF extent(std::max(0.0, line.naturalTextWidth()), line.ascent() + line.descent());
    drawLines(p, layout, 1, rect, placed(rect.size(), extent, flags), flags);
}

bool laidOutAsDrawn(const QPainter &p, int flags, const QString &text)
{
    if ((flags & ~kLaidOutFlags) != 0 || p.layoutDirection() == Qt::RightToLeft ||
        p.font().pixelSize() <= 0 || holdsLengthVariants(text))
        return false;
    if (!(flags & Qt::AlignRight) || text.isEmpty())
        return true;
    return !text.back().isSpace() && !text.contains(u'\n') &&
           !text.contains(QChar::LineSeparator) && !text.contains(QChar::ParagraphSeparator);
}

Block layOut(const QString &text, const QFont &font, QSizeF size, int flags,
             Qt::LayoutDirection direction)
{
    QString shown = text;
    for (QChar &c : shown) {
        if (c == u'\r' || c == u'\t' || ((flags & Qt::TextSingleLine) && c == u'\n'))
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    Block block;
    block.flags = flags;
    block.layout = std::make_unique<QTextLayout>(shown, font);
    QTextLayout &layout = *block.layout;
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(0x01000000);
        height += leading;
        // Lines start on whole pixels.
        height = std::ceil(height);
        line.setPosition(QPointF(0., height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= size.height())
            break;
    }
    layout.endLayout();
    block.bounds = placed(size, QSizeF(width, height), flags);
    return block;
}

void draw(QPainter &p, const Block &block, const QRectF &box)
{
    drawLines(p, *block.layout, block.layout->lineCount(), box, block.bounds, block.flags);
}

} // namespace KShapedLine
