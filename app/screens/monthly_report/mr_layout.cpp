/*
 * Works out cells and heights for two layouts whose height depends on their width: a grid cut into
 * rows by flexes, and a line that folds into a stack. In both, `place` always adds up the height
 * and sets geometries only when `apply` is true, so the measured and the applied height come from
 * the same arithmetic. Items that report themselves empty, such as hidden widgets, are dropped
 * before placing and take neither a cell nor a gap.
 */
#include "screens/monthly_report/mr_layout.h"

#include <QWidget>

#include <cmath>

int mr::itemHeight(const QLayoutItem *item, int width)
{
    // Qt answers -1 when an item has no height for its width, hence the test first.
    if (item->hasHeightForWidth())
        return item->heightForWidth(width);
    return item->sizeHint().height();
}

// ---- grid

KMrGridLayout::KMrGridLayout(QWidget *parent, int hGap, int vGap)
    : KPlacingLayout(parent), m_hGap(hGap), m_vGap(vGap)
{
}

void KMrGridLayout::setFlexes(QList<double> flexes)
{
    m_flexes = [flexes = std::move(flexes)](int) { return flexes; };
    invalidate();
}

void KMrGridLayout::setFlexes(Flexes flexes)
{
    m_flexes = std::move(flexes);
    invalidate();
}

QList<double> KMrGridLayout::flexesAt(int width) const
{
    QList<double> flexes = m_flexes ? m_flexes(width) : QList<double>();
    // `place` advances by the number of flexes, so an empty list would keep its row loop from
    // ending.
    if (flexes.isEmpty())
        flexes = {1.0};
    return flexes;
}

// At width 1000 with a gap of 16, flexes 2, 1 and 1 leave 968 pixels for 400 shares: 484, 242 and
// 242. Pixels lost to rounding stay free at the right.
QList<int> KMrGridLayout::cellWidths(int width) const
{
    const QList<double> flexes = flexesAt(width);
    const int room = std::max(0, width - int(flexes.size() - 1) * m_hGap);
    qint64 shares = 0;
    for (double flex : flexes)
        shares += std::lround(flex * 100);
    QList<int> widths;
    // Flexes that add up to nothing would divide by zero; one zero width per flex still cuts the
    // rows as usual.
    if (shares <= 0) {
        widths.fill(0, flexes.size());
        return widths;
    }
    // Whole pixels, rounded down: cells of equal flexes are equally wide.
    for (double flex : flexes)
        widths.append(int(qint64(room) * std::lround(flex * 100) / shares));
    return widths;
}

QSize KMrGridLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

QSize KMrGridLayout::sizeHint() const
{
    int width = 0;
    for (const QLayoutItem *item : items())
        width = std::max(width, item->sizeHint().width());
    const QMargins m = contentsMargins();
    const int w = width + m.left() + m.right();
    return {w, heightForWidth(w)};
}

int KMrGridLayout::place(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<int> widths = cellWidths(area.width());
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : items())
        if (!item->isEmpty())
            shown.append(item);
    int y = area.y();
    for (qsizetype start = 0; start < shown.size(); start += widths.size()) {
        // The row is measured before it is placed, as the next one starts below its highest item.
        // A short last row keeps the usual cell widths.
        int rowHeight = 0;
        for (qsizetype i = 0; i < widths.size() && start + i < shown.size(); ++i)
            rowHeight = std::max(rowHeight, mr::itemHeight(shown[start + i], widths[i]));
        if (apply) {
            int x = area.x();
            for (qsizetype i = 0; i < widths.size() && start + i < shown.size(); ++i) {
                QLayoutItem *item = shown[start + i];
                item->setGeometry(QRect(x, y, widths[i], mr::itemHeight(item, widths[i])));
                x += widths[i] + m_hGap;
            }
        }
        y += rowHeight + m_vGap;
    }
    // Each row added a gap below itself, and the last one is taken back: rows of 40 and 60 with a
    // gap of 16 give 116.
    if (!shown.isEmpty())
        y -= m_vGap;
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}

// ---- spread

KMrSpreadLayout::KMrSpreadLayout(QWidget *parent, int hGap, int vGap)
    : KPlacingLayout(parent), m_hGap(hGap), m_vGap(vGap)
{
}

// `width` includes the margins, so `place` passes the whole rectangle's width. Items of 100 and 80
// with a gap of 12 and no margins share a line at 192 and stack at 191.
bool KMrSpreadLayout::oneLineAt(int width) const
{
    int natural = 0;
    int shown = 0;
    for (const QLayoutItem *item : items()) {
        if (item->isEmpty())
            continue;
        natural += item->sizeHint().width();
        ++shown;
    }
    if (shown > 1)
        natural += m_hGap;
    const QMargins m = contentsMargins();
    return natural <= width - m.left() - m.right();
}

QSize KMrSpreadLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : items())
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    // The width leaves the items out, so the layout can be squeezed until it folds.
    return {m.left() + m.right(), size.height() + m.top() + m.bottom()};
}

QSize KMrSpreadLayout::sizeHint() const
{
    int width = 0;
    for (const QLayoutItem *item : items())
        if (!item->isEmpty())
            width += (width ? m_hGap : 0) + item->sizeHint().width();
    const QMargins m = contentsMargins();
    const int w = width + m.left() + m.right();
    return {w, heightForWidth(w)};
}

int KMrSpreadLayout::place(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : items())
        if (!item->isEmpty())
            shown.append(item);
    const QMargins m = contentsMargins();
    // The code below reads `shown[0]` and takes off a trailing gap, so it needs at least one item.
    if (shown.isEmpty())
        return m.top() + m.bottom();
    if (oneLineAt(rect.width())) {
        // The first at the left, the rest packed to the right; each at its natural width.
        int height = 0;
        QList<int> widths;
        for (QLayoutItem *item : shown) {
            widths.append(item->sizeHint().width());
            height = std::max(height, mr::itemHeight(item, widths.last()));
        }
        if (apply) {
            shown[0]->setGeometry(QRect(area.x(), area.y(), widths[0], height));
            // `QRect::right` is the last pixel inside, hence the added one. Going backwards keeps
            // the items' order: in a line of 300 pixels from 0, a last item 80 wide starts at 220.
            int x = area.right() + 1;
            for (qsizetype i = shown.size() - 1; i >= 1; --i) {
                x -= widths[i];
                shown[i]->setGeometry(QRect(x, area.y(), widths[i], height));
                x -= m_hGap;
            }
        }
        return height + m.top() + m.bottom();
    }
    int y = area.y();
    for (QLayoutItem *item : shown) {
        const int h = mr::itemHeight(item, area.width());
        if (apply)
            item->setGeometry(QRect(area.x(), y, area.width(), h));
        y += h + m_vGap;
    }
    y -= m_vGap;
    return y - area.y() + m.top() + m.bottom();
}
