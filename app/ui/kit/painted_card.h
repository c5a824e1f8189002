#pragma once

#include <QMargins>
#include <QPainterPath>
#include <QRectF>
#include <QStyledItemDelegate>

class QListView;
class QPainter;

/// The kit's painted card around a list of rows: the card decoration (white, 1-pixel border,
/// radius 12, the soft shadow) inside the margins its shadow needs, rows clipped to its inner
/// rounded shape. Pure functions; UI thread.
namespace KPaintedCard {
/// The corner radius of the rows' clip inside the card's border.
inline constexpr qreal kInnerRadius = 11;
/// The space between a widget's edge and its rows: the shadow, then the border.
[[nodiscard]] QMargins frameMargins();
/// The card's rectangle in a widget of rectangle `r`.
[[nodiscard]] QRectF cardRect(const QRect &r);
/// The rounded shape inside the card's border, which clips the rows.
[[nodiscard]] QPainterPath innerPath(const QRect &r);
/// Paints the card (shadow, ground, border) in a widget of rectangle `r`.
void paintFrame(QPainter &p, const QRect &r);
} // namespace KPaintedCard

/// The base of a delegate that paints a list view's rows as one painted card: each row is
/// clipped to the card's inner shape (the view's rectangle through `KPaintedCard`), and a
/// 1-pixel divider follows every row but the last. Subclasses paint a row's inside and give
/// its height; the divider's pixel is part of the height they give. UI thread.
class KPaintedCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit KPaintedCardDelegate(QListView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const final;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const final;

protected:
    /// Paints the row at `index` into `rect` (the divider excluded), already clipped.
    virtual void paintRow(QPainter &painter, const QRect &rect, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const = 0;
    /// The row's height at `width`, its divider included when it is not the last row.
    [[nodiscard]] virtual int rowHeight(const QModelIndex &index, int width) const = 0;
    [[nodiscard]] QListView *view() const { return m_view; }

private:
    QListView *m_view;
};
