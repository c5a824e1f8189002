/*
 * Draws the stock placeholder and chooses between it and a loaded picture for an item's thumbnail.
 * The painting is a free function, so it can serve any painter and box, while the widget merely
 * applies it to its own area.
 */
#include "screens/stock/stock_thumb.h"

#include "ui/image/image.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"

#include <QPainter>

namespace KStockLook {

void paintPlaceholder(QPainter &p, const QRectF &box)
{
    // Paired with the restore at the end, so the caller's pen, brush and render hints survive.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGround);
    p.drawRoundedRect(box, kRadius, kRadius);
    // The mark takes half the box width: in a box of 48 it is 24 wide and starts 12 from the edge.
    const qreal side = std::round(box.width() * 0.5);
    const QRectF markBox(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    static const QIcon mark = KIcons::named(QString::fromLatin1(kMarkIcon), kMark);
    KKitStyle::paintIcon(p, markBox, mark, kMark);
    p.restore();
}

} // namespace KStockLook

KStockThumbPlaceholder::KStockThumbPlaceholder(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stock-thumb-placeholder"));
    setFixedSize(KStockLook::kSide, KStockLook::kSide);
}

QSize KStockThumbPlaceholder::sizeHint() const
{
    return {KStockLook::kSide, KStockLook::kSide};
}

void KStockThumbPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    KStockLook::paintPlaceholder(p, QRectF(rect()));
}

QWidget *kStockThumb(const QString &photo, QWidget *parent)
{
    // A reference of spaces alone also gets the placeholder.
    if (photo.trimmed().isEmpty())
        return new KStockThumbPlaceholder(parent);
    KImage::Options options;
    options.url = photo;
    options.width = KStockLook::kSide;
    options.height = KStockLook::kSide;
    options.fit = KImage::Fit::Cover;
    options.radius = KStockLook::kRadius;
    options.resize = true;
    options.background = KStockLook::kGround;
    // Two separate widgets, because one widget cannot have two parents or places at once.
    options.placeholder = new KStockThumbPlaceholder;
    options.fallback = new KStockThumbPlaceholder;
    auto *image = new KImage(std::move(options), parent);
    image->setObjectName(QStringLiteral("stock-thumb"));
    return image;
}
