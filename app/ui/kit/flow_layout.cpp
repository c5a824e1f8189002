/*
 * Lays widgets out in wrapping rows. Measuring and placing share one pass, doLayout:
 * heightForWidth runs it without moving anything, setGeometry runs it with placing on, so the
 * height announced and the rows placed follow the same wrapping rules. The layout owns its items,
 * and every removal goes through takeAt, which also drops the cached geometry.
 */
#include "ui/kit/flow_layout.h"

#include <QWidget>

KFlowLayout::KFlowLayout(QWidget *parent, int hGap, int vGap)
    : QLayout(parent), m_hGap(hGap), m_vGap(vGap)
{
    setContentsMargins(0, 0, 0, 0);
}

KFlowLayout::~KFlowLayout()
{
    // Deletes the layout items only; the widgets they wrap belong to their parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void KFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    // As Qt's own layouts do: a layout that was placed already (showing a child activates its
    // parent's layout at once) must place the new item too.
    invalidate();
}

QLayoutItem *KFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *KFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int KFlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize KFlowLayout::minimumSize() const
{
    // The widest and the tallest single item are enough, since a narrow flow can put each item on
    // its own row.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize KFlowLayout::sizeHint() const
{
    // One row of everything: the width a flow would like when nothing forces a wrap.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        width += (width > 0 ? m_hGap : 0) + s.width();
        height = qMax(height, s.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void KFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

void KFlowLayout::clear()
{
    kClearLayout(this);
}

void kClearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deletion waits for the event loop, so the widget is hidden now to vanish at once.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

int KFlowLayout::doLayout(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Placed {
        QLayoutItem *item;
        QSize size;
    };
    QList<Placed> row;
    int y = area.y();
    int rowWidth = 0;
    int rowHeight = 0;
    bool any = false;
    auto flush = [&] {
        // QRect::right() is the last pixel inside, hence the + 1: an area from 0, 100 wide, with a
        // 60 wide row starts at 40.
        int x = m_right ? area.right() + 1 - rowWidth : area.x();
        for (const Placed &pl : row) {
            if (apply)
                pl.item->setGeometry(QRect(QPoint(x, y), pl.size));
            x += pl.size.width() + m_hGap;
        }
        row.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        QSize s = item->sizeHint();
        // An item wider than the area is cut to it, and its height is then asked for that final
        // width.
        s.setWidth(qMin(s.width(), area.width()));
        if (item->hasHeightForWidth())
            s.setHeight(item->heightForWidth(s.width()));
        // With width 100, gap 6 and three items of 40, two take 86; the third would need 132 and
        // wraps.
        if (!row.isEmpty() && rowWidth + m_hGap + s.width() > area.width()) {
            flush();
            y += rowHeight + m_vGap;
            rowWidth = 0;
            rowHeight = 0;
        }
        rowWidth += (row.isEmpty() ? 0 : m_hGap) + s.width();
        rowHeight = qMax(rowHeight, s.height());
        row.append({item, s});
        any = true;
    }
    // The loop flushes a row only when the next one starts, so the last row is still waiting here.
    flush();
    const QMargins m = contentsMargins();
    // Subtracting rect.y() makes the height independent of where the layout stands.
    return any ? y + rowHeight - rect.y() + m.bottom() : m.top() + m.bottom();
}
