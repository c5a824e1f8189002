#pragma once

// What the 3D model viewer paints with its renderer: the scene (background, the frame, the
// screen's overlay, the axes gizmo), the orientation cube that turns the camera to a named
// view, and the flat third-angle drawing of the top, front and right views with the model's
// overall dimensions, in a view that pans and zooms. UI thread.

#include "viewers/cad3d/cad_renderer.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class ViewerStrings;

/// The camera angles (theta, phi) of a named view: "front", "back", "right", "left", "top",
/// "bottom" or "iso"; none for another name.
[[nodiscard]] std::optional<std::array<double, 2>> cadNamedView(const QString &name);

/// The screen axes of a camera of these angles (the renderer's, without any distance).
[[nodiscard]] CadAxes cadCameraAxes(double theta, double phi);

/// Clears `image` to `background` and fills `frame` into it, its rows shared out among up to
/// `bands` threads (the calling one among them, the others from the global pool), which hand
/// rows over to each other as they go; each thread clears the rows it has just before filling
/// them, and every row takes the triangles in order. Returns without waiting for a helper that
/// has not started by the time the picture is done.
void cadFillFrame(QImage &image, QRgb background, const Vadu3dFrame &frame, int bands = 1);

/// One frame of the 3D view. `overlay` paints over the model with the renderer that drew it,
/// in device pixels (the painter is scaled so), with the device size.
struct CadScenePainter {
    CadRenderer *renderer = nullptr;
    CadRenderer *lodRenderer = nullptr;
    CadCamera camera;
    CadStyle style;
    int revision = 0;
    bool showAxes = false;
    std::function<void(QPainter &, QSizeF, const CadRenderer &)> overlay;
    /// Row bands filled in parallel; 0: two where the machine has two cores.
    int bands = 0;

    /// Paints `size` (logical pixels) at `scale` device pixels each into the whole of `image`,
    /// which it makes that size (rounded up) and device pixel ratio if it is not already.
    void paint(QImage &image, QSizeF size, double scale) const;
    [[nodiscard]] bool shouldRepaint(const CadScenePainter &old) const;
};

/// The axes gizmo of `axes` at (44, height − 44): X red, Y green, Z blue, 24 pixels long.
void cadPaintAxes(QPainter &painter, QSizeF size, const CadAxes &axes);

/// A visible side of the view cube: its view name, its corners on the 84-pixel cube and how
/// much it faces the viewer.
struct CadCubeSide {
    QString name;
    std::array<QPointF, 4> corners;
    double facing = 0;
};

/// The sides a camera sees, the one facing the viewer most last.
[[nodiscard]] QList<CadCubeSide> cadCubeSides(const CadCamera &camera);
/// The side under `point`, the last painted first; empty for none.
[[nodiscard]] QString cadCubeTap(const QList<CadCubeSide> &sides, QPointF point);

/// The orientation cube, 84 × 84 ("vw-cube"): a tap on a side calls `onView` with its name.
class CadViewCube final : public QWidget {
    Q_OBJECT
public:
    CadViewCube(const ViewerStrings &strings, std::function<void(const QString &)> onView,
                QWidget *parent = nullptr);

    void setCamera(const CadCamera &camera);
    [[nodiscard]] const QList<CadCubeSide> &sides() const { return m_sides; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<CadCubeSide> m_sides;
    QHash<QString, QString> m_labels;
    std::function<void(const QString &)> m_onView;
};

/// The three views' places in an area: pixels per model unit and the top, front and right
/// rectangles (third-angle, 56-pixel margins and gaps, centred).
struct CadOrthoLayout {
    double scale = 1e-6;
    QRectF top;
    QRectF front;
    QRectF right;
};
[[nodiscard]] CadOrthoLayout cadOrthoLayout(QSizeF area, const CadVec3 &modelSize);

/// A dimension label: the length without " mm" ("120.0", "120,0" in Portuguese).
[[nodiscard]] QString cadDimensionText(const QString &lang, double value);

/// The flat drawing ("vw-2d"): the top, front and right views through `renderer` in the
/// drawing mode, with the overall width, height and depth; pans by dragging and zooms with the
/// wheel from 0.5 to 12 times, 200 pixels of margin beyond the drawing. The three triangle
/// lists are kept and filled again through the pan and zoom at every paint, so the lines stay
/// sharp when zoomed; they are rebuilt when the model, the hidden parts, the language or the
/// size change.
class CadOrtho2D final : public QWidget {
    Q_OBJECT
public:
    CadOrtho2D(CadRenderer *renderer, QWidget *parent = nullptr);

    /// The hidden parts (one byte per part) and the language of the labels.
    void setView(std::vector<uint8_t> hidden, const QString &lang);
    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] QPointF pan() const { return m_pan; }
    [[nodiscard]] const CadOrthoLayout &layout() const { return m_layout; }
    /// The labels of the last rebuild: width, height, depth and depth again.
    [[nodiscard]] const QStringList &labels() const { return m_labels; }
    /// Zooms by `factor` about `anchor` (widget pixels), within 0.5..12.
    void zoomBy(double factor, QPointF anchor);
    void panBy(QPointF delta);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void rebuild();
    void clampPan();

    CadRenderer *m_renderer;
    std::vector<uint8_t> m_hidden;
    QString m_lang;
    QSizeF m_builtFor;
    CadOrthoLayout m_layout;
    QStringList m_labels;
    std::vector<float> m_positions;
    std::vector<uint32_t> m_colors;
    std::vector<float> m_transformed;
    QImage m_image;
    double m_zoom = 1;
    QPointF m_pan;
    QPointF m_dragFrom;
};
