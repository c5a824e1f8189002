/*
 * Paints one held image either stretched over the whole widget or scaled to fit and centred, with
 * the mode fixed at construction.
 */
#include "ui/image/picture_view.h"

#include <QPainter>

KPictureView::KPictureView(QImage image, Fit fit, QWidget *parent)
    : QWidget(parent), m_image(std::move(image)), m_fit(fit)
{
}

QSize KPictureView::sizeHint() const
{
    return (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
}

void KPictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_fit == Fit::Fill) {
        p.drawImage(rect(), m_image);
        return;
    }
    // A 200×100 image in a 100×100 view becomes 100×50 and starts 25 pixels down.
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    p.drawImage(target, m_image);
}
