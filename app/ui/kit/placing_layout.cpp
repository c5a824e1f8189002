#include "ui/kit/placing_layout.h"

KPlacingLayout::KPlacingLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

KPlacingLayout::~KPlacingLayout()
{
    qDeleteAll(m_items);
}

void KPlacingLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    // A layout that was placed already (showing a child activates its parent's layout at once)
    // must place the new item too.
    invalidate();
}

QLayoutItem *KPlacingLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem *KPlacingLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int KPlacingLayout::heightForWidth(int width) const
{
    return place(QRect(0, 0, width, 0), false);
}

void KPlacingLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

void KPlacingWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
}
