#pragma once

#include <QPointer>
#include <QWidget>

/// Shows one content widget that can be zoomed (wheel, +/-, 0 for the fitted size) within a
/// range (1 to `kMaxZoom` times unless told otherwise; trackpad pinches zoom too) and panned
/// by dragging while it is larger than the view. The content is resized to the zoomed size, so
/// painted pictures stay sharp; below 1× it is centred in the view. A press and release without a
/// drag emits `tapped`. Owns the content. UI thread.
///
///     new KZoomImageView(picture, 0.25, 8.0, this);   // 0.25–8×
class KZoomImageView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 4.0;

    explicit KZoomImageView(QWidget *content, QWidget *parent = nullptr);
    /// With its own range; `minZoom` > 0 (below 1 zooms out), `maxZoom` ≥ `minZoom`. The view
    /// starts at 1× kept within the range.
    KZoomImageView(QWidget *content, double minZoom, double maxZoom, QWidget *parent = nullptr);

    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] double minZoom() const { return m_minZoom; }
    [[nodiscard]] double maxZoom() const { return m_maxZoom; }
    /// Zooms around `anchor` (in this view's coordinates), kept within the range.
    void setZoom(double zoom, QPointF anchor);
    /// Changes the range; the zoom is brought into it.
    void setZoomRange(double minZoom, double maxZoom);
    [[nodiscard]] QWidget *content() const { return m_content; }

Q_SIGNALS:
    void tapped();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    double m_minZoom = kMinZoom;
    double m_maxZoom = kMaxZoom;
    double m_zoom = 1.0;
    QPointF m_offset; ///< top-left of the content relative to this view
    QPointF m_pressAt;
    QPointF m_offsetAtPress;
    bool m_pressed = false;
    bool m_dragged = false;
};
