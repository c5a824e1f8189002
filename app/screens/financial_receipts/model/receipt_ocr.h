#pragma once

#include <QByteArray>
#include <QString>

namespace receipts {

/// What one picked file goes up as to the OCR: unchanged from its file (a PDF, or a picture
/// whose longer side is 1280 pixels or less; `bytes` empty, the upload streams `path`), or as
/// the PNG of the picture shrunk to 1280 pixels on its longer side (`bytes`, named after the
/// file with ".png" appended).
struct OcrUpload {
    bool ok = false;
    QString path;
    QByteArray bytes;
    QString name;
};

/// Prepares the picked file at `path` named `name` for the OCR upload. A name ending in ".pdf"
/// (any case) is a PDF and is not opened. A picture is read from its file twice: once for its
/// size, once decoded at the upload size (`ocrUploadSize`) and encoded as PNG; a picture of
/// more than `kReceiptOcrMaxPixels` pixels, or one that cannot be read or decoded, fails
/// (`ok` false). When the encoder gives nothing, the file goes up unchanged. Pure: safe on a
/// worker thread.
[[nodiscard]] OcrUpload prepareOcrUpload(const QString &path, const QString &name);

/// The most pixels an OCR picture may claim before it is decoded.
inline constexpr qint64 kReceiptOcrMaxPixels = 100'000'000;

} // namespace receipts
