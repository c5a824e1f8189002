/*
 * Fetches a picture asynchronously and paints it, with a child widget standing in while there is
 * none. Construction and each change of source start a numbered fetch; its bytes are decoded on
 * the thread pool, and the result returns to the widget only if that number is still the latest.
 * Whether the held picture is null then decides the fallback's visibility, the size hint and the
 * painting.
 */
#include "kits/mail/auth_image.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"

#include <QPainter>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace velmail {

namespace auth_image_detail {

QString queryText(const std::optional<kjson::Object> &query)
{
    // No query gives empty text while an empty object gives "{}", so the two count as different
    // sources.
    return query ? QString::fromStdString(boost::json::serialize(*query)) : QString();
}

} // namespace auth_image_detail

AuthImage::AuthImage(QString path, std::optional<kjson::Object> query, Fit fit, QWidget *fallback,
                     int cacheWidth, QWidget *parent)
    : QWidget(parent), m_path(std::move(path)), m_query(std::move(query)), m_fit(fit),
      m_fallback(fallback), m_cacheWidth(cacheWidth)
{
    // Reparenting hides a widget, so `showFallback` must follow to make it visible again.
    if (m_fallback)
        m_fallback->setParent(this);
    showFallback();
    start();
}

QSize AuthImage::sizeHint() const
{
    if (!m_picture.isNull())
        return m_picture.deviceIndependentSize().toSize();
    return m_fallback ? m_fallback->sizeHint() : QSize(64, 64);
}

void AuthImage::setSource(const QString &path, const std::optional<kjson::Object> &query)
{
    // An unchanged source returns here even if its last fetch failed, so this is no way to retry.
    if (path == m_path &&
        auth_image_detail::queryText(query) == auth_image_detail::queryText(m_query))
        return;
    m_path = path;
    m_query = query;
    start();
}

QCoro::Task<QImage> AuthImage::fetch(QString path, std::optional<kjson::Object> query, int width)
{
    QCoro::Task<QByteArray> asking = AppState::instance().api().bytes(path, query);
    const QByteArray bytes = co_await std::move(asking);
    if (bytes.isEmpty())
        co_return QImage();
    QFuture<QImage> decoding =
        QtConcurrent::run([bytes, width] { return KCachedImage::decode(bytes, width); });
    const QImage image = co_await decoding;
    co_return image;
}

void AuthImage::start()
{
    const quint64 fetch = ++m_fetch;
    // The lambda captures nothing: its closure dies with this statement, whereas parameters live
    // on in the coroutine's frame.
    kDetach(
        [](QPointer<AuthImage> self, quint64 fetch, QString path,
           std::optional<kjson::Object> query, int width) -> QCoro::Task<void> {
            QImage image;
            try {
                QCoro::Task<QImage> fetching = AuthImage::fetch(path, query, width);
                image = co_await std::move(fetching);
            } catch (...) {
                // No picture: the fallback stands.
            }
            // With fetches 2 and 3 running, 2 finds `m_fetch` at 3 and ends without `settled`.
            if (!self || self->m_fetch != fetch)
                co_return;
            // After a failure this is a null image, which drops the previous picture and brings
            // the fallback back.
            self->m_picture = image;
            self->showFallback();
            self->update();
            Q_EMIT self->settled();
        }(QPointer<AuthImage>(this), fetch, m_path, m_query, m_cacheWidth),
        QStringLiteral("loading a mail picture"));
}

void AuthImage::showFallback()
{
    if (!m_fallback)
        return;
    m_fallback->setGeometry(rect());
    m_fallback->setVisible(m_picture.isNull());
}

void AuthImage::resizeEvent(QResizeEvent *)
{
    if (m_fallback)
        m_fallback->setGeometry(rect());
}

void AuthImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize natural = m_picture.size();
    // A 200×100 picture in a 100×100 widget becomes 200×100 at x = -50 for Cover, 100×50 at y = 25
    // for Contain.
    const QSize placed = natural.scaled(size(), m_fit == Fit::Cover ? Qt::KeepAspectRatioByExpanding
                                                                    : Qt::KeepAspectRatio);
    const QRect target((width() - placed.width()) / 2, (height() - placed.height()) / 2,
                       placed.width(), placed.height());
    painter.drawImage(target, m_picture);
}

} // namespace velmail
