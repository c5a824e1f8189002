/*
 * Shows the bytes of one file over the whole window. open() sends a PDF to its own viewer and puts
 * other bytes into a page whose constructor runs decode() and then adds either the zooming view or
 * an error text. Both branches of open() finish when the shown page closes, so a caller can await
 * it as one step.
 */
#include "screens/pages/drive_preview_page.h"

#include "l10n/s.h"
#include "screens/pages/pages_type.h"
#include "ui/image/picture_view.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QImageReader>
#include <QVBoxLayout>

QImage DrivePreviewPage::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // 100,000,000 pixels at four bytes make 381 whole megabytes. This limit also covers formats
    // that do not tell their size before decoding.
    QImageReader reader(&buffer);
    // Four bytes a pixel at the pixel limit; the size check below refuses earlier.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    // The size is asked for before any pixels are decoded. The product is taken in 64 bits, as two
    // large int sides could overflow: 20000 by 20000 is 400,000,000 and is refused, while 10000 by
    // 10000 passes this check.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

DrivePreviewPage::DrivePreviewPage(QString name, const QByteArray &bytes, QWidget *parent)
    : QWidget(parent), m_name(std::move(name))
{
    setObjectName(QStringLiteral("drive-preview"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The parameter was moved from in the initializer list, so m_name is the one to read from here
    // on.
    KAppBar *bar = kOverlayPageBar(this, m_name, QStringLiteral("drive-preview-close"));
    bar->setObjectName(QStringLiteral("drive-preview-app-bar"));
    bar->setFixedHeight(KTheme::kAppBarHeight);
    column->addWidget(bar);

    QImage image = decode(bytes);
    if (image.isNull()) {
        auto *error =
            new KKitLabel(S::t(QStringLiteral("common_error")),
                          pages_type::kDrivePreviewPageErrorPx, QFont::Normal, KTheme::kMuted);
        error->setObjectName(QStringLiteral("drive-preview-error"));
        error->setTextFormat(Qt::PlainText);
        error->setAlignment(Qt::AlignCenter);
        column->addWidget(error, 1);
        // Leaving here keeps m_view null, which is how view() tells that nothing was decoded.
        return;
    }
    auto *picture = new KPictureView(std::move(image));
    picture->setObjectName(QStringLiteral("drive-preview-picture"));
    m_view = new KZoomImageView(picture, kMinZoom, kMaxZoom, this);
    m_view->setObjectName(QStringLiteral("drive-preview-view"));
    column->addWidget(m_view, 1);
}

QCoro::Task<void> DrivePreviewPage::open(QWidget *from, QString name, QByteArray bytes, bool pdf)
{
    if (!from)
        co_return;
    if (pdf) {
        QCoro::Task<void> shown = KPdfPreviewPage::open(from, std::move(bytes), name);
        co_await std::move(shown);
        co_return;
    }
    KOverlayHost *host = KOverlayHost::of(from);
    auto *page = new DrivePreviewPage(std::move(name), bytes);
    KOverlayOptions options;
    options.objectName = QStringLiteral("drive-preview-overlay");
    options.surface = KTheme::kSurface;
    QCoro::Task<std::optional<QVariant>> shown = host->showFullWindow(page, options);
    // The page closes without a meaningful answer; the wait matters, the value does not.
    const std::optional<QVariant> closed = co_await std::move(shown);
    Q_UNUSED(closed);
}
