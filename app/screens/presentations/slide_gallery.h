#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class DxImageView;
class DxTween;
class DxSlideHost;

// The gallery slide: one large picture at a time, changed by the slide clock, over a strip of
// thumbnails that pick a picture by hand. UI thread.

/// One thumbnail of the strip, outlined in accent2 (2 wide) while its picture is on show, in
/// accent at 30 % (1 wide) otherwise; a change eases over 300 ms. Named "dx-gallery-thumb-<i>".
class DxGalleryThumb final : public QAbstractButton {
    Q_OBJECT
public:
    DxGalleryThumb(DxSlideHost *host, const QString &address, int index, bool shown,
                   QWidget *parent = nullptr);
    /// The outline as painted now, and its width.
    [[nodiscard]] QColor outline() const;
    [[nodiscard]] double stroke() const;

protected:
    void paintEvent(QPaintEvent *) override;
    /// The gallery decides what is checked: a click only asks.
    void nextCheckState() override {}

private:
    QPointer<DxSlideHost> m_host;
    double m_on = 0;
    double m_onFrom = 0;
    DxTween *m_tween = nullptr;
};

/// The pictures of the gallery slide `index`; `frame` puts the large picture in its bezel.
/// Named "dx-gallery-<index>".
class DxGallery final : public QWidget {
    Q_OBJECT
public:
    DxGallery(DxSlideHost *host, QStringList images, int index,
              const std::function<QWidget *(QWidget *)> &frame, QWidget *parent = nullptr);
    /// The picture on show: the one picked by hand, else the clock's.
    [[nodiscard]] int showing() const { return m_picked.value_or(m_shown); }
    [[nodiscard]] bool hasStrip() const { return m_strip != nullptr; }
    [[nodiscard]] QList<DxGalleryThumb *> thumbs() const { return m_thumbs; }
    [[nodiscard]] DxImageView *picture() const { return m_picture; }
    void pick(int index);

private:
    void tick();
    void showPicture();

    QPointer<DxSlideHost> m_host;
    QStringList m_images;
    int m_index;
    int m_shown = 0;
    std::optional<int> m_picked;
    QWidget *m_stage = nullptr;
    DxImageView *m_picture = nullptr;
    QWidget *m_strip = nullptr;
    QList<DxGalleryThumb *> m_thumbs;
};
