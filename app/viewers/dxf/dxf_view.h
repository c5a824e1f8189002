#pragma once

#include "viewers/dxf/dxf_dims.h"
#include "viewers/dxf/dxf_fit.h"
#include "viewers/dxf/dxf_scene.h"
#include "viewers/dxf/dxf_worker.h"

#include "core/dxf_strokes.h"

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KDxfTransform;
class QVariantAnimation;

/// One drawing fitted into the widget, panned by dragging and zoomed by the wheel, a pinch or a
/// double-click (×2 about the point, and back to the fit), through a shared transform that the
/// caller owns. Paints the drawing's paths, its dimension geometry and either its texts or,
/// when asked and there is anything to show, the dimension overlay: the automatic dimensions,
/// the file's own and the drawing's texts placed for every frame where they cross nothing, with
/// a hint of how many appear when zoomed in. Everything heavy arrives with the drawing from the
/// reading worker. A drawing past `kPictureCost` (its points, and its paths and texts counted
/// at `kItemCost` points each) is painted off the UI thread into a picture of the view and a margin
/// of `kPictureMarginPx` about it: a pan within the margin moves the picture, and until the
/// picture of a new zoom or a farther pan arrives the last one is shown moved and scaled, so no
/// frame of such a drawing waits for its paths. UI thread.
class DxfView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 40;
    static constexpr double kBoundaryMargin = 400;
    static constexpr int kAnimationMs = 220;
    static constexpr qsizetype kPictureCost = 100'000;
    static constexpr qsizetype kItemCost = 20;
    static constexpr int kPictureMarginPx = 256;
    /// Texts smaller than this many pixels are drawn as a box of their extent: at that size no
    /// letter reads, and a box costs a fraction of laying the letters out.
    static constexpr double kTextBoxPx = 6;

    /// What one paint of the drawing's strokes and texts stroked and laid out.
    struct PaintCount {
        int stroked = 0;
        qsizetype points = 0;
        int texts = 0;
    };

    DxfView(KDxfLoaded drawing, bool showDims, KDxfTransform *transform, QWidget *parent = nullptr);
    ~DxfView() override;

    /// A new drawing: everything derived from the old one is dropped.
    void setDrawing(KDxfLoaded drawing);
    [[nodiscard]] const KDxfLoaded &drawing() const { return m_drawing; }
    /// Whether the dimension overlay shows: asked for, with anything to show.
    [[nodiscard]] bool overlay() const;
    /// The margin of the fit: 90 px with the overlay, 16 without.
    [[nodiscard]] double pad() const { return overlay() ? 90 : 16; }
    /// The fit of the drawing into the widget's present size.
    [[nodiscard]] KDxfFit fit() const;
    /// Animates back to the fitted view (at once when animations are off).
    void fitView();
    /// Whether a zoom or fit animation runs.
    [[nodiscard]] bool animating() const;
    /// Whether the drawing is painted off the UI thread into a picture.
    [[nodiscard]] bool paintsPicture() const { return m_paintsPicture; }
    /// The cost past which a drawing is painted into a picture (`kPictureCost` unless set; a
    /// benchmark of the painting itself sets the largest number).
    void setPictureCost(qsizetype cost);
    /// Whether a picture is being painted off the UI thread, or is painted and not yet taken in.
    [[nodiscard]] bool paintingPicture() const { return m_pictureBusy; }
    /// How many pictures have been painted off the UI thread.
    [[nodiscard]] int picturesPainted() const { return m_pictures; }
    /// The strokes stroked by the last paint (those whose box reaches the view; for a drawing
    /// painted into a picture, those of the picture last painted): each path is one stroke, or a
    /// run of strokes of at most `kDxfStrokeRun` points.
    [[nodiscard]] int strokedPaths() const { return m_stroked; }
    /// The points of the strokes stroked by the last paint.
    [[nodiscard]] qsizetype strokedPoints() const { return m_strokedPoints; }
    /// How many times the strokes were made for a zoom band (a pan at one zoom makes none).
    [[nodiscard]] int strokeBuilds() const { return m_strokeBuilds; }
    /// The texts painted by the last paint.
    [[nodiscard]] int paintedTexts() const { return m_painted; }
    /// The overlay scene last laid out (none without the overlay). While a drag pans the view,
    /// the overlay painted at its start moves with the drawing and is laid out again only when
    /// the drag has carried it `kKeepOverlayPx` away or ends.
    [[nodiscard]] const DxfDimScene *scene() const { return m_scene.get(); }
    /// How many times the overlay has been laid out.
    [[nodiscard]] int overlayLayouts() const { return m_layouts; }
    static constexpr double kKeepOverlayPx = 96;
    [[nodiscard]] const DxfTextCache &textCache() const { return m_cache; }
    /// The hint's text for `hidden` labels left out, in the session language.
    void setHint(std::function<QString(int)> hint) { m_hint = std::move(hint); }
    /// Tap mode (measuring): a click that moves less than `kTapSlop` pixels calls `onTap` with
    /// its position instead of panning, a longer drag still pans, the wheel still zooms, and a
    /// double-click is two taps instead of a zoom. Empty: the normal gestures.
    void setTapHandler(std::function<void(QPointF)> onTap);
    static constexpr double kTapSlop = 4;

    /// "+N dimensions/texts appear when zoomed in" in `lang` (English for a language without
    /// its own text).
    [[nodiscard]] static QString hiddenHint(const QString &lang, int hidden);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    /// A picture of the drawing for one zoom, with the margin about the view.
    struct Picture {
        QImage image;
        QTransform zoom;
        QSize size;
        qreal dpr = 1;
        quint64 generation = 0;
        int band = 0;
        bool madeBand = false;
        QList<KDxfStroke> paths;
        QList<KDxfStroke> dims;
        PaintCount count;
    };
    void zoomAbout(QPointF at, double factor);
    /// Paints the picture kept, moved and scaled to `zoom`; asks for one of `zoom` when the kept
    /// one is not exactly it.
    void paintPicture(QPainter &p, const QTransform &zoom, const KDxfFit &fitted);
    void startPicture(const QTransform &zoom, const KDxfFit &fitted);
    void pictureDone();
    void setClamped(const QTransform &value);
    void animateTo(const QTransform &target);
    void stopAnimation();
    bool paintKeptOverlay(QPainter &p, const QTransform &zoom) const;
    void paintLayer(QPainter &p, QPointF moved) const;
    void keepOverlay(QPainter &p, const QTransform &zoom, const std::function<QString(int)> &hint);
    void dropLayer();
    /// The paths' and dimension paths' strokes for a zoom band: paths simplified to about half
    /// a pixel at the band's largest scale (each band is a doubling of the scale), cut into
    /// runs with their boxes. Made on the first paint at that band; two bands are kept.
    struct StrokeBand {
        int band = 0;
        bool made = false;
        QList<KDxfStroke> paths;
        QList<KDxfStroke> dims;
    };
    const StrokeBand &strokesFor(double pixelsPerUnit);
    [[nodiscard]] const StrokeBand *keptBand(int band) const;
    StrokeBand &newBand(int band);
    /// How far each text reaches from its anchor at most, in drawing units (made on the first
    /// paint of texts).
    std::shared_ptr<const std::vector<double>> textReach();

    KDxfLoaded m_drawing;
    bool m_showDims = false;
    QPointer<KDxfTransform> m_transform;
    QVariantAnimation *m_animation = nullptr;
    QTransform m_from;
    QTransform m_to;
    std::optional<QPointF> m_dragFrom;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    std::function<void(QPointF)> m_onTap;
    int m_stroked = 0;
    qsizetype m_strokedPoints = 0;
    int m_painted = 0;
    std::array<StrokeBand, 2> m_bands;
    std::size_t m_nextBand = 0;
    int m_strokeBuilds = 0;
    std::shared_ptr<const std::vector<double>> m_textReach;
    qsizetype m_pictureCost = kPictureCost;
    bool m_paintsPicture = false;
    Picture m_picture;
    QFutureWatcher<Picture> m_pictureJob;
    // From a picture's start until the view takes it in. The job's own state turns to finished on
    // the worker, before its result reaches the view: a paint in between must not start another.
    bool m_pictureBusy = false;
    quint64 m_generation = 0;
    int m_pictures = 0;
    DxfTextCache m_cache;
    std::function<QString(int)> m_hint;
    std::unique_ptr<DxfDimScene> m_scene;
    int m_layouts = 0;
    // The overlay kept for a drag: its painted part, where it lay and for which transform.
    bool m_kept = false;
    QImage m_layer;
    QList<QRect> m_layerParts;
    QTransform m_layerZoom;
    QSize m_layerSize;
};
