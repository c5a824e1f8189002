#pragma once

#include "core/json.h"
#include "kits/tv_frame/tv_frame.h"

#include <optional>
#include <string_view>

/// The small parts the operations boards' panels and modals share (ops_v2_board0.cpp).
namespace ops_parts {

/// The map entries of a list value; any other kind of value reads as none.
[[nodiscard]] QList<kjson::Object> list(const kjson::Object &row, std::string_view key);
/// The red fade of a line that needs attention: pale red at the left to white at 40 %.
[[nodiscard]] V2Box::Gradient redFade();
/// An element at a fixed width, its child centred in it (or at its left) and narrowed to it.
[[nodiscard]] V2Item *sized(V2Item *child, qreal width, bool centred = true);
/// A fact's text: one line, or up to six with `wrap`; with a colour in that colour at 900.
[[nodiscard]] VaduPart factText(const QString &text, std::optional<QColor> color = {},
                                bool wrap = false);
/// Elements laid out left to right under `parent`, wrapping at `width`; the height used.
qreal flow(QGraphicsItem *parent, const QList<V2Item *> &items, qreal width, qreal spacing);
/// The description box: the whole text, wrapped, in a light rounded box.
[[nodiscard]] VaduPart descBox(const QString &text);
/// `item` resized to `rect` and placed there under `parent`.
void place(V2Item *parent, V2Item *item, QRectF rect);

/// The boards' panels in a box of `size`: three columns of weights 145, 100 and 100 with `gap`
/// between them, each an upper and a lower entry `gap` apart; the first column's upper entry
/// takes 170/270 of the height, the others' 145/245.
struct BoardGrid {
    BoardGrid(QSizeF size, qreal gap);
    [[nodiscard]] QRectF upper(int column) const;
    [[nodiscard]] QRectF lower(int column) const;

    qreal gap = 0;
    qreal widths[3] = {};
    qreal lefts[3] = {};
    qreal height = 0;
    qreal uppers[3] = {};
};

} // namespace ops_parts
