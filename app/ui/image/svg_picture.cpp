/*
 * Fetches an SVG when the widget is first shown, filters it through kSafeSvg and renders it. The
 * state goes from Idle to Loading and then to Shown or Failed, and setState keeps the placeholder,
 * the repaint and the settled signal in step with it.
 */
#include "ui/image/svg_picture.h"

#include "core/http_transport.h"
#include "ui/image/safe_svg.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

KSvgPicture::KSvgPicture(QString url, KMediaHeaders headers, QWidget *placeholder, QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_headers(std::move(headers)),
      m_placeholder(placeholder)
{
    if (m_placeholder)
        m_placeholder->setParent(this);
}

void KSvgPicture::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only Idle starts a load, so hiding and showing again neither repeats a running request nor
    // retries a failed one.
    if (m_state == State::Idle)
        load();
}

void KSvgPicture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_placeholder)
        m_placeholder->setGeometry(rect());
}

void KSvgPicture::setState(State state)
{
    m_state = state;
    if (m_placeholder)
        m_placeholder->setVisible(state != State::Shown);
    update();
    if (state == State::Shown || state == State::Failed)
        Q_EMIT settled();
}

QCoro::Task<void> KSvgPicture::load()
{
    // The widget can be destroyed while the request is awaited, so after the await no member may
    // be touched before this guard is tested.
    QPointer<KSvgPicture> guard(this);
    setState(State::Loading);
    KHttpRequest request;
    request.url = QUrl(m_url);
    request.maxBodyBytes = kMaxSvgBytes;
    for (const std::pair<QString, QString> &header : std::as_const(m_headers))
        request.headers.append({header.first.toUtf8(), header.second.toUtf8()});
    QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
    const KHttpResponse response = co_await std::move(sending);
    if (!guard)
        co_return;
    const std::optional<QByteArray> safe =
        response.ok() && response.status == 200 ? kSafeSvg(response.body) : std::nullopt;
    if (!safe || !m_renderer.load(*safe) || !m_renderer.isValid()) {
        setState(State::Failed);
        co_return;
    }
    setState(State::Shown);
}

void KSvgPicture::paintEvent(QPaintEvent *)
{
    if (m_state != State::Shown)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    painter.setClipPath(clip);
    // A picture without a default size takes the whole view. Otherwise 100×50 in an 80×80 view
    // becomes 80×40, placed 20 pixels down.
    QSizeF size = m_renderer.defaultSize();
    if (size.isEmpty())
        size = QSizeF(rect().size());
    size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
    const QRectF box(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0),
                     size);
    m_renderer.render(&painter, box);
}
