#pragma once

#include <QWidget>

class KZoomImageView;

/// The full view of a record's picture: black, with a black bar holding the title in white
/// and a close button, and the picture at full resolution in a pan-and-zoom area (0.25 to 8
/// times). Pushed on the navigator; closes with back. objectName "record-image-page".
/// UI thread.
class KRecordImagePage final : public QWidget {
    Q_OBJECT
public:
    KRecordImagePage(const QString &imageUrl, const QString &title, QWidget *parent = nullptr);
    [[nodiscard]] KZoomImageView *zoomView() const { return m_zoom; }

private:
    KZoomImageView *m_zoom;
};
