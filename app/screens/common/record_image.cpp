/*
 * Draws a record's picture and opens the full view when it is clicked. picture() picks the widget:
 * an SVG address goes through trustedSvgUrl() and KSvgPicture, or ends as a placeholder, and other
 * addresses go to KImage. It is static so that the full view can reuse it without the fixed
 * height.
 */
#include "screens/common/record_image.h"
#include "screens/common/common.h"

#include "core/media.h"
#include "nav/nav.h"
#include "screens/common/record_image_page.h"
#include "ui/image/image.h"
#include "ui/image/svg_picture.h"
#include "ui/kit/links.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr QColor kGround = KRole::kSurfaceMuted;

// Returned without a parent, so whoever receives it has to place it in a layout or hand it on.
QWidget *placeholder()
{
    auto *box = new QLabel;
    box->setObjectName(QStringLiteral("record-image-placeholder"));
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(KIcons::pixmap(QStringLiteral("image"), 40, KTheme::kIconMuted, 2.0));
    box->setStyleSheet(
        QStringLiteral("background:%1;border-radius:%2px;").arg(kGround.name()).arg(8));
    return box;
}

} // namespace

KRecordImage::KRecordImage(QString imageUrl, int height, QString title, QWidget *parent)
    : QWidget(parent), m_imageUrl(std::move(imageUrl)), m_title(std::move(title))
{
    setObjectName(QStringLiteral("record-image"));
    setFixedHeight(height);
    setAccessibleName(m_title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture(m_imageUrl, m_title, height, false));
    if (tappable())
        setCursor(Qt::PointingHandCursor);
}

bool KRecordImage::isSvg(const QString &imageUrl)
{
    const QUrl url(imageUrl.trimmed());
    return url.isValid() && url.path().endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

std::optional<QString> KRecordImage::trustedSvgUrl(const QString &imageUrl)
{
    QString url = KMedia::of(imageUrl).url;
    if (url.startsWith(QLatin1String("http://")))
        url = QStringLiteral("https://") + url.mid(7);
    if (!kIsTrustedWebUrl(url))
        return std::nullopt;
    return url;
}

QWidget *KRecordImage::picture(const QString &imageUrl, const QString &title,
                               std::optional<int> height, bool original)
{
    if (isSvg(imageUrl)) {
        const std::optional<QString> url = trustedSvgUrl(imageUrl);
        if (!url)
            return placeholder();
        auto *svg = new KSvgPicture(*url, KMedia::of(imageUrl).headers, placeholder());
        svg->setObjectName(QStringLiteral("record-image-svg"));
        svg->setAccessibleName(title);
        // Lets the mouse through to the widget around the picture, which handles the click.
        svg->setAttribute(Qt::WA_TransparentForMouseEvents);
        return svg;
    }
    KImage::Options options;
    options.url = imageUrl;
    if (height)
        options.height = *height;
    options.fit = KImage::Fit::Contain;
    options.radius = KTheme::kRadiusSmall;
    options.background = kGround;
    options.semanticLabel = title;
    // The full view asks for no resizing, so zooming in has the full resolution to work with.
    options.resize = !original;
    auto *image = new KImage(options);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

void KRecordImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the widget does not count, so dragging off the picture cancels the click.
    if (event->button() != Qt::LeftButton || !tappable() || !rect().contains(event->pos()))
        return QWidget::mouseReleaseEvent(event);
    KNav::instance().push(new KRecordImagePage(m_imageUrl, m_title));
}

QWidget *kRecordImageView(const QString &imageUrl, int height, const QString &title)
{
    return new KRecordImage(imageUrl, height, title);
}
