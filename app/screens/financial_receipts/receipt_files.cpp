/*
 * Decodes a receipt attachment and puts it, or a yes/no question, into the overlay of the window a
 * widget belongs to. Base64 text becomes bytes, and `receiptShowImage` turns such bytes into a
 * picture through `receiptDecodeImage`, which answers a refused or unreadable picture with a null
 * image. The two dialog coroutines look up the overlay host first, build their widgets and then
 * stay suspended until the overlay closes. Without a host they finish at once with nothing shown.
 */
#include "screens/financial_receipts/receipt_files.h"

#include "screens/financial_receipts/receipts_palette.h"

#include "core/api_error.h"
#include "l10n/s.h"
#include "screens/financial_receipts/financial_receipts_type.h"
#include "ui/image/picture_view.h"
#include "ui/image/zoom_image_view.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/theme.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QByteArray receiptDecodeContent(const QString &content)
{
    auto decoded =
        QByteArray::fromBase64Encoding(content.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Latin-1 turns characters beyond it into "?", which the strict decoder refuses.
    if (!decoded)
        throw KApiError(QStringLiteral("bad_content"), 0, {});
    return std::move(*decoded);
}

QImage receiptDecodeImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader keeps only a pointer to `buffer`, so the buffer is declared first and outlives
    // it. Qt keeps the allocation limit set below for the whole process, not for this reader
    // alone: 160,000,000 bytes over 1,048,576 come to 152 megabytes after the integer division.
    QImageReader reader(&buffer);
    // Four bytes a pixel at the pixel limit; the size check refuses a larger picture earlier.
    reader.setAllocationLimit(int(kReceiptMaxPixels * 4 / (1024 * 1024)));
    // The size is asked for before the pixels are decoded. The product is taken in 64 bits, so
    // long sides cannot overflow an int: 8000 by 5000 is exactly the limit and passes, 8000 by
    // 5001 is refused. A picture whose size is not known goes on to `read`, where the allocation
    // limit still holds.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kReceiptMaxPixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

QCoro::Task<void> receiptShowImage(QWidget *from, QByteArray bytes, QString title)
{
    KOverlayHost *host = KOverlayHost::of(from);
    if (!host)
        co_return;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("rc-image-page"));
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    KAppBar *bar = kOverlayPageBar(page, title, QStringLiteral("rc-image-close"));
    bar->setFixedHeight(KTheme::kAppBarHeight);
    column->addWidget(bar);
    QImage image = receiptDecodeImage(bytes);
    // The coroutine's frame lives until the overlay is closed, so the encoded file is let go here
    // instead of staying in memory beside the decoded picture.
    bytes.clear();
    if (image.isNull()) {
        auto *failed = new KKitLabel(S::t(QStringLiteral("common_error")),
                                     financial_receipts_type::kReceiptShowImageFailedNormalPx,
                                     QFont::Normal, rc::kHint);
        failed->setObjectName(QStringLiteral("rc-image-error"));
        failed->setAlignment(Qt::AlignCenter);
        column->addWidget(failed, 1);
    } else {
        auto *picture = new KPictureView(std::move(image));
        picture->setObjectName(QStringLiteral("rc-image"));
        auto *zoom = new KZoomImageView(picture, 0.5, 5.0);
        zoom->setObjectName(QStringLiteral("rc-image-zoom"));
        column->addWidget(zoom, 1);
    }
    KOverlayOptions options;
    options.objectName = QStringLiteral("rc-image-overlay");
    options.surface = KTheme::kSurface;
    QCoro::Task<std::optional<QVariant>> shown = host->showFullWindow(page, options);
    // How the overlay was closed carries no meaning for a picture, so the answer is dropped.
    [[maybe_unused]] const std::optional<QVariant> closed = co_await std::move(shown);
}

QCoro::Task<bool> receiptConfirm(QWidget *context, QString question, QString no, QString yes)
{
    KOverlayHost *host = KOverlayHost::of(context);
    // With no host nothing can be asked, and the caller gets the same answer as for a refusal.
    if (!host)
        co_return false;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("rc-confirm-body"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceL);
    auto *text = new KKitLabel(question, financial_receipts_type::kReceiptConfirmTextDemiBoldPx,
                               QFont::DemiBold, KTheme::kText);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *noButton = new QPushButton(no);
    noButton->setObjectName(QStringLiteral("rc-confirm-no"));
    KTheme::setKind(noButton, KTheme::ButtonKind::Text);
    auto *yesButton = new QPushButton(yes);
    yesButton->setObjectName(QStringLiteral("rc-confirm-yes"));
    KTheme::setKind(yesButton, KTheme::ButtonKind::Danger);
    yesButton->setMinimumHeight(38);
    row->addWidget(noButton);
    row->addWidget(yesButton);
    column->addLayout(row);
    // `box` is also the context of the connection, so the connection ends with it and the captured
    // pointer is not used after the box is gone.
    QObject::connect(noButton, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, QVariant(false)); });
    QObject::connect(yesButton, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, QVariant(true)); });
    KOverlayOptions options;
    options.objectName = QStringLiteral("rc-confirm");
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(box, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    co_return answer && answer->toBool();
}
