/*
 * Decides how a picked file goes to the OCR. A PDF passes by its name, a small picture goes up as
 * it is, and a large one is decoded at reduced size and encoded as PNG in memory. `ok` starts
 * false, so an early return means failure unless it was set first.
 */
#include "screens/financial_receipts/model/receipt_ocr.h"

#include "screens/financial_receipts/model/receipt_draft.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace receipts {

OcrUpload prepareOcrUpload(const QString &path, const QString &name)
{
    OcrUpload upload{false, path, {}, name};
    if (!QFileInfo(path).isReadable())
        return upload;
    if (name.toLower().endsWith(QLatin1String(".pdf"))) {
        upload.ok = true;
        return upload;
    }
    // The allocation limit bounds what one decode may take (megabytes of 32-bit pixels).
    const int allocationMb = int(kReceiptOcrMaxPixels * 4 / (1024 * 1024));
    QSize size;
    {
        QImageReader probe(path);
        probe.setAllocationLimit(allocationMb);
        size = probe.size();
        // Multiplied in 64 bits: 50,000 by 50,000 pixels would overflow an int.
        if (!size.isValid() || qint64(size.width()) * size.height() > kReceiptOcrMaxPixels)
            return upload;
    }
    const std::optional<QSize> target = ocrUploadSize(size);
    if (!target) {
        upload.ok = true;
        return upload;
    }
    QImageReader reader(path);
    reader.setAllocationLimit(allocationMb);
    // The picture is turned as its orientation tag asks, after scaling: 4000 by 3000 is read at
    // 1280 by 960.
    reader.setAutoTransform(true);
    reader.setScaledSize(*target);
    const QImage image = reader.read();
    if (image.isNull())
        return upload;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || buffer.data().isEmpty()) {
        upload.ok = true;
        return upload;
    }
    upload.ok = true;
    upload.bytes = buffer.data();
    upload.name = name + QStringLiteral(".png");
    return upload;
}

} // namespace receipts
