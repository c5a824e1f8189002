#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class KZoomImageView;

/// A previewed drive file over the whole window. A PDF opens `KPdfPreviewPage` (print, "Save a
/// copy…", "Open with…", all under the file's name made safe); any other file is decoded as a
/// picture and shown centred in a view that pans and zooms between 0.25 and 8 times, or, when
/// it cannot be decoded (or claims more than 100 megapixels), the shared "something went
/// wrong" text. The bar shows the name and a close button ("drive-preview-close"). Owned by its
/// overlay; UI thread.
class DrivePreviewPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 8.0;
    static constexpr qint64 kMaxPixels = 100'000'000;

    /// The picture page (not for PDFs).
    DrivePreviewPage(QString name, const QByteArray &bytes, QWidget *parent = nullptr);

    /// Shows the preview over `from`'s window and completes when it closes.
    static QCoro::Task<void> open(QWidget *from, QString name, QByteArray bytes, bool pdf);
    /// The picture in `bytes`, or a null image when it is none or too large to decode.
    [[nodiscard]] static QImage decode(const QByteArray &bytes);

    [[nodiscard]] const QString &name() const { return m_name; }
    /// The zooming view, or null when the picture could not be decoded.
    [[nodiscard]] KZoomImageView *view() const { return m_view; }

private:
    QString m_name;
    KZoomImageView *m_view = nullptr;
};
