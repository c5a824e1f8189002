#pragma once

#include <QPointer>
#include <QWidget>

/// Shows one content widget that can be zoomed (wheel, Ctrl/+/-, up to `kMaxZoom` times) and,
/// once zoomed, panned by dragging. The content is resized to the zoomed size, so painted
/// pictures stay sharp. A press and release without a drag emits `tapped`. Owns the content.
/// UI thread.
class KZoomImageView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 4.0;

    explicit KZoomImageView(QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] double zoom() const { return m_zoom; }
    /// Zooms around `anchor` (in this view's coordinates), kept within the zoom range.
    void setZoom(double zoom, QPointF anchor);
    /// The least and the largest zoom (1 and `kMaxZoom` unless set). Below 1 the content is
    /// centred in the view.
    void setZoomRange(double minZoom, double maxZoom);
    [[nodiscard]] double minZoom() const { return m_minZoom; }
    [[nodiscard]] double maxZoom() const { return m_maxZoom; }
    [[nodiscard]] QWidget *content() const { return m_content; }

Q_SIGNALS:
    void tapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    double m_zoom = 1.0;
    double m_minZoom = 1.0;
    double m_maxZoom = kMaxZoom;
    QPointF m_offset; ///< top-left of the content relative to this view
    QPointF m_pressAt;
    QPointF m_offsetAtPress;
    bool m_pressed = false;
    bool m_dragged = false;
};
