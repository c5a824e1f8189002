#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>

#include <functional>
#include <optional>
#include <utility>

class QGraphicsItem;

/// One line of a paged block: its height, one action per cell the remote cursor can stand on
/// (a line without cells cannot be selected) and the function that draws it. The builder gets
/// the cursor's cell when the cursor stands on this line (else none), the line's box size and
/// the parent to draw under; it answers the item it made, placed at (0, 0).
struct V2Line {
    using Builder =
        std::function<QGraphicsItem *(std::optional<int> cell, QSizeF size, QGraphicsItem *parent)>;

    qreal height = 0;
    QList<std::function<void()>> cells;
    Builder builder;
    /// Everything the builder's item shows besides its box and the cursor's cell, for a line
    /// that reads nothing else (what changes with time is drawn by live items): after a new
    /// page, a line with the same key, cell and box as one on show in the same block takes that
    /// item again instead of building one. Empty: built anew after every change.
    QByteArray key;
};

/// The paging state of one block of a V2 view, kept by the view under the block's id from the
/// first time the block is asked for until the view closes. The block shows as many whole
/// lines as fit its height; the rest go to further pages. Its `page` survives new data and is
/// reset only when the number of pages falls below it. Value type; UI thread.
class V2Block final {
public:
    /// The page on show, from 0.
    int page = 0;
    /// The first line of each page; its length is the number of pages.
    QList<int> starts{0};
    QList<V2Line> lines;
    /// Entry i is the top of line i; one entry more than there are lines.
    QList<qreal> tops{0.0};
    /// The height the lines had at the last layout.
    qreal avail = 0;

    /// Stores the lines and splits them into pages for `avail` pixels; true when the number of
    /// pages changed.
    bool layout(QList<V2Line> lines, qreal avail);
    /// The lines of `page` as [start, end); never empty while there are lines.
    [[nodiscard]] std::pair<int, int> range(int page) const;
    /// The page that holds `line`.
    [[nodiscard]] int pageOf(int line) const;
    /// The top of line `i`; 0 past the end.
    [[nodiscard]] qreal topOf(int i) const;
    [[nodiscard]] int pageCount() const { return int(starts.size()); }

    /// Where the lines column stood when last drawn (the card slides from there).
    qreal shownTop = 0;
};
