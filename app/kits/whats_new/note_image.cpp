#include "kits/whats_new/note_image.h"

#include "core/attempt.h"
#include "core/error_hook.h"
#include "kits/whats_new/type_chip.h"
#include "kits/whats_new/whats_new.h"
#include "ui/theme/theme.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

/// Decodes at `width` device pixels wide (never above the picture's own width). Pure; runs
/// off the UI thread.
QImage decodeAt(const QByteArray &bytes, int width)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > width)
        reader.setScaledSize(QSize(width, std::max(1, size.height() * width / size.width())));
    return reader.read();
}

} // namespace

WhatsNewImage::WhatsNewImage(std::optional<QString> url, WhatsNewType type, Fit fit,
                             std::optional<QString> offlineLabel, std::optional<int> cacheWidth,
                             QWidget *parent)
    : QWidget(parent), m_url(std::move(url)), m_type(type), m_fit(fit),
      m_offlineLabel(std::move(offlineLabel)), m_cacheWidth(cacheWidth)
{
    setObjectName(QStringLiteral("velmar_whats_new_image"));
    m_cycle = new KLoadCycle(this);
    m_spin.setInterval(40);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        m_spinAngle = (m_spinAngle + 18) % 360;
        update();
    });
    start();
}

void WhatsNewImage::setUrl(std::optional<QString> url)
{
    if (url == m_url)
        return;
    m_url = std::move(url);
    start();
}

int WhatsNewImage::decodeWidth(std::optional<int> cacheWidth, int boxWidth, qreal ratio)
{
    if (cacheWidth)
        return *cacheWidth;
    return std::clamp(int(std::lround(boxWidth * ratio)), kMinDecodeWidth, kMaxDecodeWidth);
}

int WhatsNewImage::wantedDecodeWidth() const
{
    int box = width();
    if (box <= 0 && screen())
        box = screen()->size().width();
    return decodeWidth(m_cacheWidth, box, devicePixelRatioF());
}

bool WhatsNewImage::isCompact() const
{
    return height() < kCompactBelow || width() < kCompactBelow;
}

bool WhatsNewImage::showsSpinner() const
{
    return m_state == State::Loading && !isCompact();
}

QString WhatsNewImage::shownLabel() const
{
    if (m_state != State::Offline || isCompact() || m_assetMissing)
        return {};
    return m_offlineLabel.value_or(QString());
}

void WhatsNewImage::setState(State state)
{
    m_state = state;
    if (state == State::Loading && !isCompact())
        m_spin.start();
    else
        m_spin.stop();
    update();
    Q_EMIT stateChanged();
}

void WhatsNewImage::start()
{
    m_pictureTicket = m_cycle->side(QStringLiteral("picture"));
    m_bytes.clear();
    m_assetMissing = false;
    if (!m_url || m_url->isEmpty()) {
        m_picture = {};
        setState(State::Empty);
        return;
    }
    const QString url = *m_url;
    if (url.startsWith(QLatin1String("http://"))) {
        // Cleartext pictures are never fetched.
        setState(State::Offline);
        return;
    }
    if (url.startsWith(QLatin1String("https://"))) {
        setState(State::Loading);
        fetch(url, m_pictureTicket);
        return;
    }
    QFile asset(QStringLiteral(":/") + url);
    if (!asset.open(QIODevice::ReadOnly)) {
        m_assetMissing = true;
        m_picture = {};
        setState(State::Offline);
        return;
    }
    m_bytes = asset.readAll();
    decode(m_pictureTicket);
}

QCoro::Task<void> WhatsNewImage::fetch(QString url, KLoadTicket ticket)
{
    QPointer guard(this);
    if (!WhatsNewImageCache::hasInstance()) {
        setState(State::Offline);
        co_return;
    }
    QCoro::Task<std::optional<QByteArray>> getting = WhatsNewImageCache::instance().get(url);
    const KOutcome<std::optional<QByteArray>> bytes = co_await kAttempt(std::move(getting));
    if (!bytes) {
        KErrorHook::report(QStringLiteral("showing a release-note picture"), bytes.failure());
        co_return;
    }
    if (!guard || !ticket)
        co_return;
    if (!*bytes) {
        setState(State::Offline);
        co_return;
    }
    m_bytes = **bytes;
    QCoro::Task<void> decoding = decode(ticket);
    co_await std::move(decoding);
}

QCoro::Task<void> WhatsNewImage::decode(KLoadTicket ticket)
{
    QPointer guard(this);
    const int width = wantedDecodeWidth();
    m_decoding = true;
    QFuture<QImage> decoding = QtConcurrent::run(decodeAt, m_bytes, width);
    const QImage image = co_await decoding;
    if (!guard || !ticket)
        co_return;
    m_decoding = false;
    m_decodedWidth = width;
    if (image.isNull()) {
        m_picture = {};
        setState(State::Offline);
        co_return;
    }
    m_picture = image;
    setState(State::Picture);
    // The box may have grown while this decoded; decode again, sharper, when it matters.
    if (wantedDecodeWidth() > width && image.width() >= width)
        decode(ticket);
}

void WhatsNewImage::resizeEvent(QResizeEvent *)
{
    if (!m_bytes.isEmpty() && !m_decoding && m_state == State::Picture &&
        wantedDecodeWidth() > m_decodedWidth && m_picture.width() >= m_decodedWidth)
        decode(m_pictureTicket);
    if (showsSpinner())
        m_spin.start();
    else
        m_spin.stop();
}

void WhatsNewImage::setCornerRadius(int radius)
{
    m_radius = radius;
    update();
}

void WhatsNewImage::setTappable(bool tappable)
{
    m_tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void WhatsNewImage::mousePressEvent(QMouseEvent *event)
{
    if (m_tappable && event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void WhatsNewImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tappable && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    else
        QWidget::mouseReleaseEvent(event);
}

void WhatsNewImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
    }
    QColor back = KTheme::kPage;
    back.setAlphaF(0.6);
    p.fillRect(rect(), back);
    if (m_state != State::Picture || m_picture.isNull()) {
        paintPlaceholder(p);
        return;
    }
    const QSizeF source = m_picture.deviceIndependentSize();
    QSizeF target =
        source.scaled(QSizeF(size()),
                      m_fit == Fit::Contain ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    const QRectF box(QPointF((width() - target.width()) / 2, (height() - target.height()) / 2),
                     target);
    p.drawImage(box, m_picture);
}

void WhatsNewImage::paintPlaceholder(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor typeColor = whatsNewTypeColor(m_type);
    const int icon = placeholderIconSize();
    const bool spinner = showsSpinner();
    const QString label = shownLabel();
    QFont font = KTheme::font(KTheme::Type::Caption);
    const QRect inner = rect().adjusted(8, 8, -8, -8);
    const QFontMetrics fm(font);
    const QRect labelRect = label.isEmpty()
                                ? QRect()
                                : fm.boundingRect(QRect(0, 0, inner.width(), 1000),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, label);
    const int total =
        icon + (spinner ? 10 + 18 : 0) + (label.isEmpty() ? 0 : 8 + labelRect.height());
    int y = inner.top() + (inner.height() - total) / 2;
    QColor iconColor = typeColor;
    iconColor.setAlphaF(0.55);
    whatsNewPaintTypeIcon(p, QRectF(inner.center().x() - icon / 2.0, y, icon, icon), m_type,
                          iconColor);
    y += icon;
    if (spinner) {
        y += 10;
        QColor c = typeColor;
        c.setAlphaF(0.7);
        p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(inner.center().x() - 8, y + 1, 16, 16), -m_spinAngle * 16, 270 * 16);
        y += 18;
    }
    if (!label.isEmpty()) {
        y += 8;
        p.setFont(font);
        p.setPen(KTheme::kMuted);
        p.drawText(QRect(inner.left(), y, inner.width(), labelRect.height()),
                   Qt::AlignHCenter | Qt::TextWordWrap, label);
    }
}
