#pragma once

#include <QRectF>
#include <QString>

class QPainter;
class QTextLayout;

/// One line of text shaped once, measured and drawn again from its shapes, in the places
/// `QPainter::drawText` gives it. UI thread.
namespace KShapedLine {

/// True when `QPainter::drawText` would lay `text` out as it stands, in one left-to-right
/// line: no characters it rewrites (tabs, returns, line feeds, length variants) and no
/// right-to-left start.
[[nodiscard]] bool drawnAsItStands(const QString &text);

/// Draws the first line of `layout`, a line holding the whole text, in `rect` as
/// `QPainter::drawText(rect, align | Qt::AlignVCenter, text)` draws the text with a painter
/// that is not right-to-left (the same place, the same clip when it does not fit), without
/// shaping it again.
void draw(QPainter &p, const QTextLayout &layout, const QRectF &rect, Qt::Alignment align);

} // namespace KShapedLine
