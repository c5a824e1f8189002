#pragma once

#include <QImage>
#include <QWidget>

/// A decoded picture painted smoothly at whatever size the widget is given (the content of a
/// `KZoomImageView`, which sizes it): over the whole widget, or as large as fits and centred,
/// never distorted. It wants the picture's own size in logical pixels. UI thread.
class KPictureView final : public QWidget {
public:
    enum class Fit { Fill, Contain };

    explicit KPictureView(QImage image, Fit fit = Fit::Fill, QWidget *parent = nullptr);

    [[nodiscard]] const QImage &image() const { return m_image; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    Fit m_fit;
};
