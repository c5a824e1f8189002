#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

/// The file of an attachment answer's Base64 `content`, decoded strictly; broken Base64 throws
/// a `KApiError` ("bad_content", status 0) like a server failure.
[[nodiscard]] QByteArray receiptDecodeContent(const QString &content);
/// A receipt picture decoded within the picture limit (`kReceiptMaxPixels`, and the reader's
/// allocation limit); a null image when it cannot be read or is larger.
[[nodiscard]] QImage receiptDecodeImage(const QByteArray &bytes);
inline constexpr qint64 kReceiptMaxPixels = 40'000'000;

/// Shows a receipt picture over the whole window under a bar with `title` and a close button,
/// zoomable from 0.5 to 5 times; a picture that cannot be decoded shows "common_error" in its
/// place. Completes when it is closed. UI thread.
QCoro::Task<void> receiptShowImage(QWidget *from, QByteArray bytes, QString title);

/// Asks `question` in an in-window dialog with a text button `no` and a filled red button
/// `yes`; true only for `yes` (closing otherwise is no). View keys "rc-confirm",
/// "rc-confirm-no", "rc-confirm-yes". UI thread.
QCoro::Task<bool> receiptConfirm(QWidget *context, QString question, QString no, QString yes);
