/*
 * Loads a preview picture asynchronously and paints it, or a progress ring, into a caller's
 * painter. An empty address settles at once; any other goes through Loading into the coroutine,
 * which ends in Shown or Failed. A newer load outdates the ticket of the one before, whose answer
 * is then dropped without a signal.
 */
#include "screens/work_orders/thumb_source.h"

#include "viewers/viewer_sources.h"

#include <QPainter>
#include <QPointer>

KThumbSource::KThumbSource(QObject *parent) : QObject(parent)
{
    // A picture is the same in every language, and its address names its host: only a newer
    // address drops an answer.
    m_tickets.setFollowsContext(false);
}

KCachedImage KThumbSource::providerFor(const QString &url, int decodeWidth)
{
    const QString absolute = kview::_abs(url);
    return KCachedImage(absolute, kview::authFor(absolute), qMax(0, decodeWidth));
}

void KThumbSource::load(const QString &url, int decodeWidth)
{
    // Taken before the empty check, so clearing the address also drops a picture still on its way.
    KLoadTicket ticket = m_tickets.next();
    if (url.trimmed().isEmpty()) {
        m_url.clear();
        m_image = QImage();
        m_state = State::Empty;
        emit changed();
        return;
    }
    KCachedImage provider = providerFor(url, decodeWidth);
    m_url = provider.url();
    m_state = State::Loading;
    emit changed();
    run(std::move(provider), std::move(ticket));
}

QCoro::Task<void> KThumbSource::run(KCachedImage provider, KLoadTicket ticket)
{
    // The object may be destroyed while the load is awaited; no member may be touched before this
    // is checked.
    QPointer<KThumbSource> guard(this);
    QImage image;
    bool failed = false;
    try {
        image = co_await provider.load();
    } catch (...) {
        failed = true;
    }
    if (!guard || !ticket)
        co_return;
    if (failed || image.isNull()) {
        m_state = State::Failed;
        m_image = QImage();
    } else {
        m_state = State::Shown;
        m_image = std::move(image);
    }
    emit changed();
}

void kPaintFitted(QPainter &p, const QRectF &box, const QImage &image)
{
    if (image.isNull() || box.width() <= 0 || box.height() <= 0)
        return;
    // A 400 × 200 image in a 132 × 110 box becomes 132 × 66, with 22 free above and below.
    const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
    p.restore();
}

void kPaintSpinner(QPainter &p, const QPointF &center, qreal side, const QColor &color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Inset by half the stroke: side 20 gives a ring of 18, whose outer edge spans 20.
    const QRectF ring(center - QPointF(side / 2 - 1, side / 2 - 1), QSizeF(side - 2, side - 2));
    // Angles are sixteenths of a degree: from the top clockwise, leaving the upper left quarter
    // open.
    p.drawArc(ring, 90 * 16, -270 * 16);
    p.restore();
}
