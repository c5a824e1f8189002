#pragma once

#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QFont;
class QPainter;

/// Text shaped once, measured and drawn again from its shapes, in the places
/// `QPainter::drawText` gives it: one line a caller shaped itself, or a text laid out here for
/// a box of one size. UI thread.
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

/// The flags `layOut` lays a text out with as `QPainter::drawText` does: one alignment
/// (neither justified nor on the baseline), no wrapping, tabs, mnemonics or clipping choices.
inline constexpr int kLaidOutFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter |
                                     Qt::AlignAbsolute | Qt::AlignTop | Qt::AlignBottom |
                                     Qt::AlignVCenter | Qt::TextSingleLine;

/// A text laid out as `QPainter::drawText` lays it out in a box of one size: its lines, and
/// where they sit in the box.
struct Block {
    std::unique_ptr<QTextLayout> layout;
    /// The lines' place and size in the box (lines that do not fit are clipped to it).
    QRectF bounds;
    /// The flags it was laid out with; each line's left follows their alignment.
    int flags = 0;
};

/// True when `layOut` and `draw` paint what `p.drawText(box, flags, text)` paints with the
/// painter's font: flags among `kLaidOutFlags`, a painter that is not right-to-left, a font
/// sized in pixels (the pixels of a point size follow the painter's device, which a layout made
/// apart does not see), no length variants, and no right alignment of a text that ends a line
/// in a space (or may), which a right-to-left text would place by its trailing spaces.
[[nodiscard]] bool laidOutAsDrawn(const QPainter &p, int flags, const QString &text);

/// Lays `text` out in a box of `size` with `flags` as `QPainter::drawText` does for `font` and
/// a painter laying out in `direction`: the same lines at the same places (returns and tabs
/// drawn as spaces, line feeds as line breaks, or as spaces on a single line), so that
/// drawing the block paints the same pixels.
[[nodiscard]] Block layOut(const QString &text, const QFont &font, QSizeF size, int flags,
                           Qt::LayoutDirection direction);

/// Draws `block` in `box`, a box of the size it was laid out for, as `QPainter::drawText`
/// draws its text there (the same places, the same clip when it does not fit).
void draw(QPainter &p, const Block &block, const QRectF &box);

} // namespace KShapedLine
