#include "viewers/dxf/dxf_view.h"

#include "viewers/dxf/dxf_transform.h"

#include "core/lang.h"
#include "l10n/s.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace dxf_view {

/// What a paint of the whole drawing would cost: its points, and each path and text at
/// `kItemCost` (a stroke or a text laid out costs about as much as that many points).
qsizetype paintCost(const KDxfLoaded &loaded)
{
    if (!loaded.drawing)
        return 0;
    const DxfDrawing &drawing = *loaded.drawing;
    qsizetype cost =
        qsizetype(drawing.texts().size() + drawing.paths().size() + drawing.dimPaths().size()) *
        DxfView::kItemCost;
    for (const QPolygonF &path : drawing.paths())
        cost += path.size();
    for (const QPolygonF &path : drawing.dimPaths())
        cost += path.size();
    return cost;
}

} // namespace dxf_view

using dxf_view::paintCost;

DxfView::DxfView(KDxfLoaded drawing, bool showDims, KDxfTransform *transform, QWidget *parent)
    : QWidget(parent), m_drawing(std::move(drawing)), m_showDims(showDims), m_transform(transform)
{
    setObjectName(QStringLiteral("vw-dxf-view"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KRole::kSurface);
    setPalette(palette);
    setMouseTracking(false);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        const auto mix = [t](double a, double b) { return a + (b - a) * t; };
        if (m_transform)
            m_transform->setValue(
                QTransform(mix(m_from.m11(), m_to.m11()), mix(m_from.m12(), m_to.m12()),
                           mix(m_from.m21(), m_to.m21()), mix(m_from.m22(), m_to.m22()),
                           mix(m_from.dx(), m_to.dx()), mix(m_from.dy(), m_to.dy())));
    });
    if (m_transform)
        connect(m_transform, &KDxfTransform::changed, this, qOverload<>(&QWidget::update));
    connect(&m_pictureJob, &QFutureWatcher<Picture>::finished, this, &DxfView::pictureDone);
    m_paintsPicture = paintCost(m_drawing) > m_pictureCost;
}

DxfView::~DxfView() = default;

QString DxfView::hiddenHint(const QString &lang, int hidden)
{
    const QString code =
        KLang::isKnown(lang) ? lang : KLang::fromIso(lang).value_or(QStringLiteral("en"));
    return S::fIn(code, QStringLiteral("dxf_hidden_hint"), {{QStringLiteral("n"), hidden}});
}

void DxfView::setDrawing(KDxfLoaded drawing)
{
    m_drawing = std::move(drawing);
    m_bands = {};
    m_textReach.reset();
    m_picture = {};
    ++m_generation;
    m_paintsPicture = paintCost(m_drawing) > m_pictureCost;
    m_cache.clear();
    m_scene.reset();
    dropLayer();
    update();
}

void DxfView::setPictureCost(qsizetype cost)
{
    m_pictureCost = cost;
    m_paintsPicture = paintCost(m_drawing) > m_pictureCost;
    m_picture = {};
    ++m_generation;
    update();
}

bool DxfView::overlay() const
{
    if (!m_showDims || !m_drawing.drawing)
        return false;
    return !m_drawing.dims.isEmpty() || !m_drawing.drawing->fileDims().isEmpty() ||
           !m_drawing.drawing->texts().isEmpty();
}

KDxfFit DxfView::fit() const
{
    const QRectF bounds = m_drawing.drawing ? m_drawing.drawing->bounds() : QRectF();
    return KDxfFit::of(bounds, QSizeF(size()), pad());
}

bool DxfView::animating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void DxfView::stopAnimation()
{
    m_animation->stop();
}

void DxfView::animateTo(const QTransform &target)
{
    if (!m_transform)
        return;
    stopAnimation();
    m_from = m_transform->value();
    m_to = target;
    const int ms = KMotion::ms(kAnimationMs);
    if (ms <= 0) {
        m_transform->setValue(target);
        return;
    }
    m_animation->setDuration(ms);
    m_animation->start();
}

void DxfView::fitView()
{
    animateTo(QTransform());
}

void DxfView::setClamped(const QTransform &value)
{
    if (!m_transform)
        return;
    // Scale within its limits; the view may leave the drawing's area by the boundary margin
    // only (centred when the whole area fits inside it).
    const double s = std::clamp(
        std::max(std::hypot(value.m11(), value.m12()), std::hypot(value.m21(), value.m22())),
        kMinScale, kMaxScale);
    const double w = width();
    const double h = height();
    const auto clampAxis = [s](double t, double extent) {
        const double hi = kBoundaryMargin * s;
        const double lo = extent - s * (extent + kBoundaryMargin);
        return lo > hi ? (lo + hi) / 2 : std::clamp(t, lo, hi);
    };
    m_transform->setValue(
        QTransform(s, 0, 0, s, clampAxis(value.dx(), w), clampAxis(value.dy(), h)));
}

void DxfView::zoomAbout(QPointF at, double factor)
{
    if (!m_transform)
        return;
    const QTransform &now = m_transform->value();
    const double z = std::max(std::hypot(now.m11(), now.m12()), 1e-9);
    const double f = std::clamp(z * factor, kMinScale, kMaxScale) / z;
    QTransform about;
    about.translate(at.x(), at.y());
    about.scale(f, f);
    about.translate(-at.x(), -at.y());
    setClamped(now * about);
}

void DxfView::setTapHandler(std::function<void(QPointF)> onTap)
{
    m_onTap = std::move(onTap);
    m_pressAt.reset();
    m_dragging = false;
}

void DxfView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        stopAnimation();
        m_dragFrom = event->position();
        m_pressAt = event->position();
        m_dragging = !m_onTap;
    }
    QWidget::mousePressEvent(event);
}

void DxfView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragFrom && m_pressAt && !m_dragging) {
        // In tap mode a press becomes a drag only once it has moved far enough.
        const QPointF moved = event->position() - *m_pressAt;
        m_dragging = std::hypot(moved.x(), moved.y()) >= kTapSlop;
    }
    if (m_dragFrom && m_dragging && m_transform) {
        const QPointF delta = event->position() - *m_dragFrom;
        setClamped(m_transform->value() * QTransform::fromTranslate(delta.x(), delta.y()));
    }
    if (m_dragFrom && m_dragging)
        m_dragFrom = event->position();
    QWidget::mouseMoveEvent(event);
}

void DxfView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const bool tap = m_onTap && m_pressAt && !m_dragging;
        m_dragFrom.reset();
        m_pressAt.reset();
        if (m_dragging && m_kept) {
            // The drag is over: the overlay is laid out for where the view came to rest.
            dropLayer();
            update();
        }
        m_dragging = false;
        if (tap) {
            // A copy: the handler may replace the one this view holds.
            const std::function<void(QPointF)> onTap = m_onTap;
            onTap(event->position());
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void DxfView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_onTap) {
        // Two quick clicks are two taps: the second press starts a tap of its own.
        mousePressEvent(event);
        return;
    }
    if (!m_transform || event->button() != Qt::LeftButton)
        return;
    const double z = m_transform->scale();
    if (z > 1.01) {
        fitView();
        return;
    }
    const double s = std::min(kMaxScale / z, 2.0);
    const QPointF at = event->position();
    QTransform about;
    about.translate(at.x(), at.y());
    about.scale(s, s);
    about.translate(-at.x(), -at.y());
    animateTo(m_transform->value() * about);
}

void DxfView::wheelEvent(QWheelEvent *event)
{
    stopAnimation();
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomAbout(event->position(), std::pow(1.25, notches));
    event->accept();
}

bool DxfView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            stopAnimation();
            zoomAbout(gesture->position(), 1 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

namespace {

/// The parts of `image` that hold a painted pixel: for each band of `kBand` rows, the runs of
/// `kRun`-pixel cells with anything not fully transparent in them, joined where they touch.
/// The image is premultiplied ARGB: a clear pixel is zero. An overlay is mostly clear, so
/// drawing these parts instead of the whole layer blends a fraction of its pixels.
QList<QRect> paintedParts(const QImage &image)
{
    constexpr int kBand = 16;
    constexpr int kRun = 64;
    const int w = image.width();
    const int h = image.height();
    const int cells = (w + kRun - 1) / kRun;
    QList<QRect> parts;
    std::vector<char> used(std::size_t(cells), 0);
    for (int top = 0; top < h; top += kBand) {
        const int rows = std::min(kBand, h - top);
        std::fill(used.begin(), used.end(), 0);
        for (int y = top; y < top + rows; ++y) {
            const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int c = 0; c < cells; ++c) {
                if (used[std::size_t(c)])
                    continue;
                const int end = std::min(w, (c + 1) * kRun);
                for (int x = c * kRun; x < end; ++x)
                    if (row[x] != 0) {
                        used[std::size_t(c)] = 1;
                        break;
                    }
            }
        }
        for (int c = 0; c < cells;) {
            if (!used[std::size_t(c)]) {
                ++c;
                continue;
            }
            int last = c;
            while (last + 1 < cells && used[std::size_t(last + 1)])
                ++last;
            const int left = c * kRun;
            parts.append(QRect(left, top, std::min(w, (last + 1) * kRun) - left, rows));
            c = last + 1;
        }
    }
    return parts;
}

} // namespace

bool DxfView::paintKeptOverlay(QPainter &p, const QTransform &zoom) const
{
    if (!m_kept || m_layerSize != size() || zoom.m11() != m_layerZoom.m11() ||
        zoom.m12() != m_layerZoom.m12() || zoom.m21() != m_layerZoom.m21() ||
        zoom.m22() != m_layerZoom.m22())
        return false;
    const QPointF moved(zoom.dx() - m_layerZoom.dx(), zoom.dy() - m_layerZoom.dy());
    if (std::abs(moved.x()) + std::abs(moved.y()) > kKeepOverlayPx)
        return false;
    paintLayer(p, QPointF(std::round(moved.x()), std::round(moved.y())));
    return true;
}

void DxfView::paintLayer(QPainter &p, QPointF moved) const
{
    const qreal dpr = m_layer.devicePixelRatio();
    for (const QRect &part : m_layerParts)
        p.drawImage(QRectF(QPointF(part.topLeft()) / dpr + moved, QSizeF(part.size()) / dpr),
                    m_layer, QRectF(part));
}

void DxfView::keepOverlay(QPainter &p, const QTransform &zoom,
                          const std::function<QString(int)> &hint)
{
    // Painted once into a clear layer the size of the view; the frames
    // of the drag that follow draw the layer moved with the drawing instead of painting the
    // overlay's lines, arrows and texts again.
    const qreal dpr = std::max<qreal>(1, p.device()->devicePixelRatioF());
    const QSize pixels = size() * dpr;
    if (m_layer.size() != pixels || m_layer.devicePixelRatio() != dpr) {
        m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(dpr);
        m_layer.fill(Qt::transparent);
    } else {
        // The same layer again, for every layout of the drag: a new one each time would cost
        // the whole view's memory afresh. Only what the last layout painted is cleared.
        for (const QRect &part : std::as_const(m_layerParts))
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::memset(m_layer.scanLine(y) + std::size_t(part.left()) * 4, 0,
                            std::size_t(part.width()) * 4);
    }
    {
        QPainter lp(&m_layer);
        lp.setRenderHints(p.renderHints());
        m_scene->paint(lp, hint);
    }
    m_layerParts = paintedParts(m_layer);
    m_layerZoom = zoom;
    m_layerSize = size();
    m_kept = true;
    paintLayer(p, QPointF());
}

void DxfView::dropLayer()
{
    m_kept = false;
    m_layer = QImage();
    m_layerParts.clear();
}

namespace dxf_view {

/// A band per doubling of the scale; a scale that is no number takes the exact strokes.
int bandOf(double pixelsPerUnit)
{
    const double octave = std::log2(pixelsPerUnit);
    return std::isfinite(octave) ? int(std::clamp(std::floor(octave), -1000.0, 1000.0))
                                 : std::numeric_limits<int>::max();
}

/// The paths' and dimension paths' strokes of `band`, simplified to half a pixel at the band's
/// largest scale. Any thread.
void makeBand(const DxfDrawing &drawing, int band, QList<KDxfStroke> &paths,
              QList<KDxfStroke> &dims)
{
    const double merge = band == std::numeric_limits<int>::max() ? 0 : 0.5 / std::exp2(band + 1);
    for (const QPolygonF &path : drawing.paths())
        kDxfStrokesOf(path, merge, paths);
    for (const QPolygonF &path : drawing.dimPaths())
        kDxfStrokesOf(path, merge, dims);
}

/// The letters of a text's longest line, and its lines.
std::pair<qsizetype, qsizetype> textLines(const QString &text)
{
    qsizetype longest = 0;
    qsizetype lines = 1;
    qsizetype run = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    return {longest, lines};
}

/// What a paint of the drawing's layer needs; copied into a worker for a picture.
struct LayerInput {
    KDxfFit fitted;
    QTransform zoom;
    /// The view area painted, in view pixels (the view, or the view and a picture's margin).
    QRectF area;
    const QList<KDxfStroke> *paths = nullptr;
    const QList<KDxfStroke> *dims = nullptr;
    /// With texts: how far each reaches, and the font they are laid out in.
    const std::vector<double> *reach = nullptr;
    QFont font;
};

/// Strokes the paths and dimension paths that reach `in.area`, then (with `in.reach`) the texts
/// that may reach it: those smaller than `kTextBoxPx` as a box of their extent. The painter's
/// transform is the view's. Any thread, on a painter of that thread.
DxfView::PaintCount paintDrawingLayer(QPainter &p, const DxfDrawing &drawing, const LayerInput &in)
{
    DxfView::PaintCount count;
    const KDxfFit &fitted = in.fitted;
    // The drawing area in view: paths whose box lies outside it are not stroked.
    const QRectF screen = in.zoom.inverted().mapRect(in.area).adjusted(-2, -2, 2, 2);
    const QPointF a = fitted.unmap(screen.topLeft());
    const QPointF b = fitted.unmap(screen.bottomRight());
    const QRectF visible = QRectF(a, b).normalized();
    const auto shows = [&visible](const QRectF &box) {
        return box.right() >= visible.left() && box.left() <= visible.right() &&
               box.bottom() >= visible.top() && box.top() <= visible.bottom();
    };

    QPen pen(KRole::kText, 1.1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QPolygonF mapped;
    const auto stroke = [&](const QList<KDxfStroke> &strokes) {
        for (const KDxfStroke &run : strokes) {
            if (!shows(run.box))
                continue;
            mapped.resize(run.points.size());
            for (qsizetype k = 0; k < run.points.size(); ++k)
                mapped[k] = fitted.map(run.points[k]);
            p.drawPolyline(mapped);
            ++count.stroked;
            count.points += run.points.size();
        }
    };
    stroke(*in.paths);
    const int pathStrokes = count.stroked;
    QPen dimPen(KRole::kAccentStrong, 0.8);
    dimPen.setCosmetic(true);
    p.setPen(dimPen);
    p.setOpacity(0.8);
    stroke(*in.dims);
    count.stroked = pathStrokes;
    p.setOpacity(1);
    if (!in.reach)
        return count;

    // Texts at their fitted size: those smaller than 3 px at the fit never show.
    QFont font = in.font;
    constexpr int kLayoutPx = 100;
    font.setPixelSize(kLayoutPx);
    p.setFont(font);
    p.setPen(KRole::kAccentStrong);
    const QFontMetricsF metrics(font);
    const double zoomScale = std::max(std::hypot(in.zoom.m11(), in.zoom.m12()), 1e-9);
    QColor boxColor = KRole::kAccentStrong;
    boxColor.setAlphaF(0.35f);
    const std::vector<double> &reach = *in.reach;
    const QList<DxfText> &texts = drawing.texts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const DxfText &text = texts[i];
        const double px = text.height * fitted.k();
        if (!(px >= 3))
            continue;
        // Only texts that may reach the view are laid out.
        const double r = reach[std::size_t(i)];
        if (!shows(QRectF(text.pos.x() - r, text.pos.y() - r, 2 * r, 2 * r)))
            continue;
        p.save();
        p.translate(fitted.map(text.pos));
        p.rotate(-text.rotation * 180 / 3.14159265358979323846);
        if (px * zoomScale < DxfView::kTextBoxPx) {
            // About as wide as its longest line's letters, a little narrower than high.
            const auto [longest, lines] = textLines(text.text);
            const double h = 0.9 * px * double(lines);
            const double w = 0.6 * px * double(longest);
            p.fillRect(QRectF(-text.alignX * w, -h + text.alignY * h, w, h), boxColor);
        } else {
            const QRectF box =
                metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text.text);
            const double scale = 0.9 * px / kLayoutPx;
            p.scale(scale, scale);
            p.drawText(QRectF(-text.alignX * box.width(),
                              -box.height() + text.alignY * box.height(), box.width(),
                              box.height()),
                       Qt::AlignLeft | Qt::TextDontClip, text.text);
        }
        p.restore();
        ++count.texts;
    }
    return count;
}

/// Whether `t` only moves by whole pixels.
bool wholeShift(const QTransform &t)
{
    return t.type() <= QTransform::TxTranslate && std::abs(t.dx() - std::round(t.dx())) < 1e-6 &&
           std::abs(t.dy() - std::round(t.dy())) < 1e-6;
}

} // namespace dxf_view

using dxf_view::bandOf;
using dxf_view::LayerInput;
using dxf_view::makeBand;

const DxfView::StrokeBand *DxfView::keptBand(int band) const
{
    for (const StrokeBand &kept : m_bands) {
        if (kept.made && kept.band == band)
            return &kept;
    }
    return nullptr;
}

DxfView::StrokeBand &DxfView::newBand(int band)
{
    StrokeBand &made = m_bands[m_nextBand];
    m_nextBand = (m_nextBand + 1) % m_bands.size();
    made = StrokeBand{band, true, {}, {}};
    return made;
}

const DxfView::StrokeBand &DxfView::strokesFor(double pixelsPerUnit)
{
    const int band = bandOf(pixelsPerUnit);
    if (const StrokeBand *kept = keptBand(band))
        return *kept;
    StrokeBand &made = newBand(band);
    makeBand(*m_drawing.drawing, band, made.paths, made.dims);
    ++m_strokeBuilds;
    return made;
}

std::shared_ptr<const std::vector<double>> DxfView::textReach()
{
    const QList<DxfText> &texts = m_drawing.drawing->texts();
    if (m_textReach && m_textReach->size() == std::size_t(texts.size()))
        return m_textReach;
    // A letter is at most about its height wide: the longest line's letters, and a height for
    // each line, bound the text however it turns about its anchor.
    auto reach = std::make_shared<std::vector<double>>();
    reach->reserve(std::size_t(texts.size()));
    for (const DxfText &text : texts) {
        const auto [longest, lines] = dxf_view::textLines(text.text);
        reach->push_back(text.height * double(longest + lines + 1));
    }
    m_textReach = std::move(reach);
    return m_textReach;
}

void DxfView::paintPicture(QPainter &p, const QTransform &zoom, const KDxfFit &fitted)
{
    const qreal dpr = std::max<qreal>(1, devicePixelRatioF());
    const bool sameFrame = !m_picture.image.isNull() && m_picture.size == size() &&
                           m_picture.dpr == dpr && m_picture.generation == m_generation;
    // From the picture's view to the present one: the fit is the same for the same size.
    const QTransform moved = sameFrame ? m_picture.zoom.inverted() * zoom : QTransform();
    const double margin = kPictureMarginPx;
    const bool exact = sameFrame && dxf_view::wholeShift(moved) && std::abs(moved.dx()) <= margin &&
                       std::abs(moved.dy()) <= margin;
    if (sameFrame) {
        // The last picture, moved with the drawing (and scaled while a new one is painted).
        p.save();
        p.resetTransform();
        if (exact)
            p.translate(std::round(moved.dx()), std::round(moved.dy()));
        else
            p.setTransform(moved);
        p.drawImage(QRectF(-margin, -margin, width() + 2 * margin, height() + 2 * margin),
                    m_picture.image);
        p.restore();
    }
    if (!exact)
        startPicture(zoom, fitted);
}

void DxfView::startPicture(const QTransform &zoom, const KDxfFit &fitted)
{
    if (m_pictureBusy)
        return; // its end paints again, and asks for the zoom of then
    m_pictureBusy = true;
    const qreal dpr = std::max<qreal>(1, devicePixelRatioF());
    const double zoomScale = std::max(std::hypot(zoom.m11(), zoom.m12()), 1e-9);
    const int band = bandOf(fitted.k() * zoomScale * dpr);
    Picture job;
    job.zoom = zoom;
    job.size = size();
    job.dpr = dpr;
    job.generation = m_generation;
    job.band = band;
    if (const StrokeBand *kept = keptBand(band)) {
        job.paths = kept->paths;
        job.dims = kept->dims;
    } else {
        job.madeBand = true;
    }
    std::shared_ptr<const std::vector<double>> reach;
    if (!overlay())
        reach = textReach();
    const QFont font = dxfPaintFont();
    const QPainter::RenderHints hints = QPainter::Antialiasing;
    std::shared_ptr<const DxfDrawing> drawing = m_drawing.drawing;
    m_pictureJob.setFuture(
        QtConcurrent::run([job = std::move(job), fitted, reach = std::move(reach), font, hints,
                           drawing = std::move(drawing)]() mutable {
            if (job.madeBand)
                makeBand(*drawing, job.band, job.paths, job.dims);
            const int margin = kPictureMarginPx;
            const QSize pixels = (job.size + QSize(2 * margin, 2 * margin)) * job.dpr;
            job.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            job.image.setDevicePixelRatio(job.dpr);
            job.image.fill(Qt::transparent);
            QPainter p(&job.image);
            p.setRenderHints(hints);
            p.translate(margin, margin);
            p.setTransform(job.zoom, true);
            LayerInput in;
            in.fitted = fitted;
            in.zoom = job.zoom;
            in.area = QRectF(-margin, -margin, job.size.width() + 2.0 * margin,
                             job.size.height() + 2.0 * margin);
            in.paths = &job.paths;
            in.dims = &job.dims;
            in.reach = reach.get();
            in.font = font;
            job.count = dxf_view::paintDrawingLayer(p, *drawing, in);
            p.end();
            return std::move(job);
        }));
}

void DxfView::pictureDone()
{
    m_pictureBusy = false;
    if (m_pictureJob.isCanceled() || m_pictureJob.future().resultCount() == 0)
        return;
    Picture done = m_pictureJob.future().takeResult();
    if (done.generation != m_generation)
        return update(); // painted for a drawing that is gone: the next paint asks again
    if (done.madeBand && !keptBand(done.band)) {
        StrokeBand &band = newBand(done.band);
        band.paths = done.paths;
        band.dims = done.dims;
        ++m_strokeBuilds;
    }
    done.paths.clear();
    done.dims.clear();
    m_stroked = done.count.stroked;
    m_strokedPoints = done.count.points;
    m_painted = done.count.texts;
    m_picture = std::move(done);
    ++m_pictures;
    update();
}

void DxfView::paintEvent(QPaintEvent *)
{
    if (!m_paintsPicture) {
        m_stroked = 0;
        m_strokedPoints = 0;
        m_painted = 0;
    }
    if (!m_drawing.drawing)
        return;
    const DxfDrawing &drawing = *m_drawing.drawing;
    const QRectF bounds = drawing.bounds();
    if (bounds.width() <= 0 && bounds.height() <= 0)
        return;
    const KDxfFit fitted = fit();
    const QTransform zoom = m_transform ? m_transform->value() : QTransform();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(zoom);

    const bool withOverlay = overlay();
    if (m_paintsPicture) {
        paintPicture(p, zoom, fitted);
    } else {
        // The strokes of this zoom band, simplified below a pixel; only those in view.
        const double zoomScale = std::max(std::hypot(zoom.m11(), zoom.m12()), 1e-9);
        const double dpr = std::max<qreal>(1, devicePixelRatioF());
        const StrokeBand &band = strokesFor(fitted.k() * zoomScale * dpr);
        std::shared_ptr<const std::vector<double>> reach;
        if (!withOverlay)
            reach = textReach();
        LayerInput in;
        in.fitted = fitted;
        in.zoom = zoom;
        in.area = QRectF(rect());
        in.paths = &band.paths;
        in.dims = &band.dims;
        in.reach = reach.get();
        if (reach)
            in.font = dxfPaintFont();
        const PaintCount count = dxf_view::paintDrawingLayer(p, drawing, in);
        m_stroked = count.stroked;
        m_strokedPoints = count.points;
        m_painted = count.texts;
    }
    if (withOverlay) {
        // The overlay lies in view pixels, over the zoomed drawing.
        p.resetTransform();
        if (m_dragging && paintKeptOverlay(p, zoom))
            return;
        m_cache.trim();
        m_scene =
            std::make_unique<DxfDimScene>(QSizeF(size()), fitted, zoom, m_drawing.outline, m_cache,
                                          m_drawing.pathBoxes, m_drawing.circlePaths);
        m_scene->build(m_drawing.dims, drawing);
        ++m_layouts;
        const std::function<QString(int)> hint =
            m_hint ? m_hint : [](int n) { return hiddenHint(S::lang(), n); };
        if (m_dragging) {
            keepOverlay(p, zoom, hint);
            return;
        }
        if (!m_layer.isNull())
            dropLayer();
        m_scene->paint(p, hint);
        return;
    }
    m_scene.reset();
    if (!m_layer.isNull())
        dropLayer();
}
