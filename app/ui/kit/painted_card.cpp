/*
 * Derives the card's shapes from a widget's rectangle and uses the inner one to clip list rows as
 * they are painted.
 */
#include "ui/kit/painted_card.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/theme.h"

#include <QListView>
#include <QPainter>

QMargins KPaintedCard::frameMargins()
{
    return KKitStyle::shadowPad() + QMargins(1, 1, 1, 1);
}

QRectF KPaintedCard::cardRect(const QRect &r)
{
    // Takes off the shadow margins only; the border's pixel stays part of the card.
    return QRectF(r.marginsRemoved(frameMargins() - QMargins(1, 1, 1, 1)));
}

QPainterPath KPaintedCard::innerPath(const QRect &r)
{
    QPainterPath path;
    path.addRoundedRect(cardRect(r).adjusted(1, 1, -1, -1), kInnerRadius, kInnerRadius);
    return path;
}

void KPaintedCard::paintFrame(QPainter &p, const QRect &r)
{
    KKitStyle::paintCardDecoration(p, cardRect(r));
}

KPaintedCardDelegate::KPaintedCardDelegate(QListView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

void KPaintedCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const bool last = index.row() + 1 == index.model()->rowCount(index.parent());
    QRect r = option.rect;
    // A row 48 pixels high leaves 47 for `paintRow`, and the divider fills the last one.
    if (!last)
        r.setHeight(r.height() - 1);
    painter->save();
    // The path is in the view's coordinates but the painter works in the viewport's, hence the
    // shift. The clip stays put while rows scroll under it.
    painter->setClipPath(
        KPaintedCard::innerPath(m_view->rect()).translated(-m_view->viewport()->pos()),
        Qt::IntersectClip);
    paintRow(*painter, r, option, index);
    if (!last)
        painter->fillRect(QRect(r.left(), r.bottom() + 1, r.width(), 1), KTheme::kCardBorder);
    painter->restore();
}

QSize KPaintedCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int width = m_view->viewport()->width();
    return {width, rowHeight(index, width)};
}
