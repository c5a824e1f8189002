#include "viewers/cad3d/cad_views.h"

#include "viewers/cad_format.h"
#include "viewers/viewer_controls.h"
#include "viewers/viewer_strings.h"

#include <QFontMetricsF>
#include <QFuture>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QThread>
#include <QVarLengthArray>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cad_views_impl {

// The model viewer's drawing palette (ARGB): data of its pictures, like the renderer's.
constexpr QRgb kSceneBackground = 0xFFF4F6F9;
constexpr QRgb kAxisX = 0xFFDC2626;
constexpr QRgb kAxisY = 0xFF16A34A;
constexpr QRgb kAxisZ = 0xFF2563EB;
constexpr QRgb kCubeOutline = 0xFF475569;
constexpr QRgb kCubeLabel = 0xFF1E293B;
constexpr QRgb kDimension = 0xFF15803D;
constexpr QRgb kPaper = 0xFFFFFFFF;

struct NamedView {
    const char *name;
    double theta;
    double phi;
};
constexpr NamedView kNamedViews[] = {{"front", 0, 90},  {"back", 180, 90}, {"right", 90, 90},
                                     {"left", -90, 90}, {"top", 0, 0},     {"bottom", 0, 180},
                                     {"iso", -35, 62}};

struct CubeSide {
    const char *name;
    CadVec3 normal;
};
constexpr CubeSide kCubeSides[] = {{"front", {0, 0, 1}}, {"back", {0, 0, -1}},
                                   {"right", {1, 0, 0}}, {"left", {-1, 0, 0}},
                                   {"top", {0, 1, 0}},   {"bottom", {0, -1, 0}}};

inline double dot(const CadVec3 &a, const CadVec3 &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline CadVec3 cross(const CadVec3 &a, const CadVec3 &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// The painter's device pixels per logical pixel, as the kit's model renderer reads it.
double deviceScale(const QPainter &painter)
{
    const QTransform device = painter.deviceTransform();
    return std::clamp(std::hypot(device.m11(), device.m12()), 0.25, 4.0);
}

QFont labelFont(double pixelSize, int weight)
{
    QFont style;
    style.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    style.setWeight(QFont::Weight(weight));
    return vwPaintText(style);
}

/// A dimension line from `a` to `b` with ticks and its label above (or left of) it.
void dimension(QPainter &painter, QPointF a, QPointF b, const QString &text, bool vertical)
{
    painter.setPen(QPen(QColor::fromRgba(kDimension), 1));
    painter.drawLine(a, b);
    const QPointF tick = vertical ? QPointF(6, 0) : QPointF(0, 6);
    painter.drawLine(a - tick, a + tick);
    painter.drawLine(b - tick, b + tick);
    const QFont font = labelFont(12, 700);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    painter.save();
    painter.translate((a + b) / 2);
    if (vertical)
        painter.rotate(-90);
    painter.fillRect(
        QRectF(-(width + 6) / 2, -height / 2 - 2 - (height + 2) / 2, width + 6, height + 2),
        QColor::fromRgba(kPaper));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kDimension));
    painter.drawText(QRectF(-width / 2, -height - 2, width, height), Qt::AlignLeft | Qt::AlignTop,
                     text);
    painter.restore();
}

} // namespace cad_views_impl

std::optional<std::array<double, 2>> cadNamedView(const QString &name)
{
    for (const auto &view : cad_views_impl::kNamedViews) {
        if (name == QLatin1String(view.name))
            return std::array<double, 2>{view.theta, view.phi};
    }
    return std::nullopt;
}

CadAxes cadCameraAxes(double theta, double phi)
{
    const double p = std::clamp(phi, 0.05, 179.95) * std::numbers::pi / 180;
    const double t = theta * std::numbers::pi / 180;
    CadAxes axes;
    axes.fwd = {-std::sin(p) * std::sin(t), -std::cos(p), -std::sin(p) * std::cos(t)};
    axes.right = {std::cos(t), 0, -std::sin(t)};
    axes.up = cad_views_impl::cross(axes.right, axes.fwd);
    return axes;
}

namespace cad_views_impl {

/// The rows where `bands` bands of a picture `height` rows high meet so that each has about as
/// much to fill: a sample of the triangles (every one up to 4,096 of them), each weighing a
/// setup, a span per row and its pixels (half its box), spread over the 64 slices of rows it
/// covers. `cuts` receives bands + 1 rows, 0 first and `height` last.
void balancedBands(const Vadu3dFrame &frame, int height, int bands, int *cuts)
{
    constexpr int kSlices = 64;
    // An estimate: single precision is plenty, and a triangle within one slice (most of them)
    // takes no division.
    constexpr float kSetup = 24, kRow = 3, kPixel = 0.5f;
    std::array<float, kSlices> work{};
    const int slices = std::min(kSlices, height);
    const float rowSlices = float(slices) / float(height);
    const float bottomRow = float(height);
    const std::size_t count = frame.triangleCount();
    const std::size_t step = std::max<std::size_t>(1, count / 4096);
    for (std::size_t t = 0; t < count; t += step) {
        const float *p = frame.positions.data() + 6 * t;
        const float top = std::clamp(std::min({p[1], p[3], p[5]}), 0.0f, bottomRow);
        const float bottom = std::clamp(std::max({p[1], p[3], p[5]}), 0.0f, bottomRow);
        if (!(top < bottom)) // off the picture, or NaN
            continue;
        const float left = std::min({p[0], p[2], p[4]});
        const float right = std::max({p[0], p[2], p[4]});
        const float rows = bottom - top;
        const float weight =
            kSetup + kRow * rows + kPixel * rows * std::clamp(right - left, 0.0f, 1e5f) / 2;
        const int first = std::min(slices - 1, int(top * rowSlices));
        const int last = std::min(slices - 1, int(bottom * rowSlices));
        if (first == last) {
            work[std::size_t(first)] += weight;
            continue;
        }
        const float share = weight / float(last - first + 1);
        for (int slice = first; slice <= last; ++slice)
            work[std::size_t(slice)] += share;
    }
    const double sliceRows = double(height) / slices;
    double total = 0;
    for (int slice = 0; slice < slices; ++slice)
        total += work[std::size_t(slice)];
    cuts[0] = 0;
    cuts[bands] = height;
    double sum = 0;
    int slice = 0;
    for (int band = 1; band < bands; ++band) {
        if (!(total > 0)) {
            cuts[band] = height * band / bands;
            continue;
        }
        const double want = total * band / bands;
        while (slice < slices - 1 && sum + work[std::size_t(slice)] < want)
            sum += work[std::size_t(slice++)];
        const double within = work[std::size_t(slice)] > 0
                                  ? std::clamp((want - sum) / work[std::size_t(slice)], 0.0, 1.0)
                                  : 0;
        cuts[band] =
            std::clamp(int(std::lround((slice + within) * sliceRows)), cuts[band - 1], height);
    }
}

} // namespace cad_views_impl

void cadFillFrame(QImage &image, const Vadu3dFrame &frame, int bands)
{
    bands = std::clamp(bands, 1, std::max(1, image.height()));
    if (bands == 1) {
        Vadu3dRenderer::fill(image, frame);
        return;
    }
    QVarLengthArray<int, 9> cuts(bands + 1);
    cad_views_impl::balancedBands(frame, image.height(), bands, cuts.data());
    QVarLengthArray<QFuture<void>, 8> running;
    for (int band = 1; band < bands; ++band) {
        const int from = cuts[band];
        const int to = cuts[band + 1];
        if (from < to)
            running.append(QtConcurrent::run(
                [&image, &frame, from, to] { Vadu3dRenderer::fill(image, frame, from, to); }));
    }
    Vadu3dRenderer::fill(image, frame, 0, cuts[1]);
    for (QFuture<void> &future : running)
        future.waitForFinished();
}

void CadScenePainter::paint(QPainter &painter, QSizeF size, QImage &image) const
{
    if (size.width() <= 0 || size.height() <= 0 || !renderer)
        return;
    const double scale = cad_views_impl::deviceScale(painter);
    const QSize pixels(std::max(1, int(std::ceil(size.width() * scale))),
                       std::max(1, int(std::ceil(size.height() * scale))));
    if (image.size() != pixels || image.format() != QImage::Format_ARGB32_Premultiplied)
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(cad_views_impl::kSceneBackground);
    CadRenderer *drawing = style.fast && lodRenderer ? lodRenderer : renderer;
    CadStyle deviceStyle = style;
    deviceStyle.edgeWidth = style.edgeWidth * scale;
    const Vadu3dFrame frame = drawing->build(QSizeF(pixels), camera, deviceStyle);
    cadFillFrame(image, frame, bands > 0 ? bands : std::min(2, QThread::idealThreadCount()));
    image.setDevicePixelRatio(scale);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    if (overlay) {
        painter.save();
        painter.scale(1 / scale, 1 / scale);
        overlay(painter, QSizeF(pixels), *drawing);
        painter.restore();
    }
    if (showAxes) {
        if (const std::optional<CadAxes> axes = drawing->axes())
            cadPaintAxes(painter, size, *axes);
    }
}

bool CadScenePainter::shouldRepaint(const CadScenePainter &old) const
{
    return revision != old.revision || renderer != old.renderer || !(camera == old.camera) ||
           showAxes != old.showAxes;
}

void cadPaintAxes(QPainter &painter, QSizeF size, const CadAxes &axes)
{
    using namespace cad_views_impl;
    const QPointF origin(44, size.height() - 44);
    const struct {
        CadVec3 axis;
        QRgb color;
        const char *label;
    } worldAxes[] = {{{1, 0, 0}, kAxisX, "X"}, {{0, 1, 0}, kAxisY, "Y"}, {{0, 0, 1}, kAxisZ, "Z"}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = labelFont(11, 800);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    for (const auto &world : worldAxes) {
        const QPointF e(dot(world.axis, axes.right) * 24, -dot(world.axis, axes.up) * 24);
        QPen pen(QColor::fromRgba(world.color), 2.2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(origin, origin + e);
        const QString label = QString::fromLatin1(world.label);
        const QPointF at = origin + 1.25 * e;
        const double width = metrics.horizontalAdvance(label);
        painter.drawText(
            QRectF(at.x() - width / 2, at.y() - metrics.height() / 2, width, metrics.height()),
            Qt::AlignCenter, label);
    }
    painter.restore();
}

QList<CadCubeSide> cadCubeSides(const CadCamera &camera)
{
    using namespace cad_views_impl;
    const CadAxes axes = cadCameraAxes(camera.theta, camera.phi);
    QList<CadCubeSide> sides;
    for (const auto &side : kCubeSides) {
        const CadVec3 &n = side.normal;
        const double facing = -dot(n, axes.fwd);
        if (!(facing > 0.02))
            continue;
        const CadVec3 u = n[0] != 0 ? CadVec3{0, 1, 0} : CadVec3{1, 0, 0};
        const CadVec3 v = cross(n, u);
        CadCubeSide out;
        out.name = QString::fromLatin1(side.name);
        out.facing = facing;
        static constexpr double kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (std::size_t c = 0; c < 4; ++c) {
            const double s = kCorners[c][0];
            const double t = kCorners[c][1];
            const CadVec3 p{n[0] + s * u[0] + t * v[0], n[1] + s * u[1] + t * v[1],
                            n[2] + s * u[2] + t * v[2]};
            out.corners[c] = QPointF(42 + dot(p, axes.right) * 22, 42 - dot(p, axes.up) * 22);
        }
        sides.append(out);
    }
    std::stable_sort(sides.begin(), sides.end(), [](const CadCubeSide &a, const CadCubeSide &b) {
        return a.facing < b.facing;
    });
    return sides;
}

QString cadCubeTap(const QList<CadCubeSide> &sides, QPointF point)
{
    // A side is a convex quadrilateral: the point is on it when it lies on the inner side of
    // all four edges, the edges themselves included (so that where two sides meet, the side
    // painted last, which faces the viewer more, takes the tap).
    const auto contains = [&point](const CadCubeSide &side) {
        int positive = 0;
        int negative = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const QPointF a = side.corners[i];
            const QPointF b = side.corners[(i + 1) % 4];
            const double turn =
                (b.x() - a.x()) * (point.y() - a.y()) - (b.y() - a.y()) * (point.x() - a.x());
            const double tolerance = 1e-9 * std::max(1.0, QLineF(a, b).length());
            positive += turn > tolerance ? 1 : 0;
            negative += turn < -tolerance ? 1 : 0;
        }
        return positive == 0 || negative == 0;
    };
    for (qsizetype i = sides.size() - 1; i >= 0; --i) {
        if (contains(sides[i]))
            return sides[i].name;
    }
    return {};
}

CadViewCube::CadViewCube(const ViewerStrings &strings, std::function<void(const QString &)> onView,
                         QWidget *parent)
    : QWidget(parent), m_onView(std::move(onView))
{
    setObjectName(QStringLiteral("vw-cube"));
    setFixedSize(84, 84);
    setAttribute(Qt::WA_TranslucentBackground);
    for (const auto &side : cad_views_impl::kCubeSides) {
        const QString name = QString::fromLatin1(side.name);
        m_labels.insert(name, strings.t(name));
    }
    setToolTip(strings.t(QStringLiteral("front")) + QStringLiteral(" / ") +
               strings.t(QStringLiteral("top")) + QStringLiteral(" / ") +
               strings.t(QStringLiteral("right")) + QStringLiteral("…"));
    setCamera(CadCamera{});
}

void CadViewCube::setCamera(const CadCamera &camera)
{
    m_sides = cadCubeSides(camera);
    update();
}

void CadViewCube::paintEvent(QPaintEvent *)
{
    using namespace cad_views_impl;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const CadCubeSide &side : m_sides) {
        const int c = std::clamp(int(std::lround(20 * side.facing + 235)), 0, 255);
        const QPolygonF polygon(
            {side.corners[0], side.corners[1], side.corners[2], side.corners[3]});
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        painter.fillPath(path, QColor::fromRgb(qRgb(c, c, 255)));
        painter.setPen(QPen(QColor::fromRgba(kCubeOutline), 1));
        painter.drawPath(path);
        if (side.facing < 0.3)
            continue;
        const QString label = m_labels.value(side.name);
        const QFont font = labelFont(9.5 + 2 * side.facing, 700);
        const QFontMetricsF metrics(font);
        const double edge = std::min(QLineF(side.corners[0], side.corners[1]).length(),
                                     QLineF(side.corners[1], side.corners[2]).length());
        const double room = std::min(0.9 * edge, 38.0);
        const double width = metrics.horizontalAdvance(label);
        const double shrink = width > room && width > 0 ? room / width : 1.0;
        const QPointF center =
            (side.corners[0] + side.corners[1] + side.corners[2] + side.corners[3]) / 4;
        painter.save();
        painter.translate(center);
        painter.scale(shrink, shrink);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kCubeLabel));
        painter.drawText(QRectF(-width / 2, -metrics.height() / 2, width, metrics.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, label);
        painter.restore();
    }
}

void CadViewCube::mouseReleaseEvent(QMouseEvent *event)
{
    const QString name = cadCubeTap(m_sides, event->position());
    if (!name.isEmpty() && m_onView)
        m_onView(name);
}

CadOrthoLayout cadOrthoLayout(QSizeF area, const CadVec3 &modelSize)
{
    const double sx = std::max(modelSize[0], 1e-6);
    const double sy = std::max(modelSize[1], 1e-6);
    const double sz = std::max(modelSize[2], 1e-6);
    const double w = area.width();
    const double h = area.height();
    CadOrthoLayout out;
    out.scale = std::max(std::min((w - 168) / (sx + sz), (h - 168) / (sz + sy)), 1e-6);
    const double a = out.scale;
    const double ox = (w - (sx + sz) * a - 168) / 2;
    const double oy = (h - (sz + sy) * a - 168) / 2;
    out.top = QRectF(ox + 56, oy + 56, sx * a, sz * a);
    out.front = QRectF(ox + 56, oy + 112 + sz * a, sx * a, sy * a);
    out.right = QRectF(ox + 112 + sx * a, oy + 112 + sz * a, sz * a, sy * a);
    return out;
}

QString cadDimensionText(const QString &lang, double value)
{
    QString text = cadMm(lang, value);
    if (text.endsWith(QStringLiteral(" mm")))
        text.chop(3);
    return text;
}

CadOrtho2D::CadOrtho2D(CadRenderer *renderer, QWidget *parent)
    : QWidget(parent), m_renderer(renderer)
{
    setObjectName(QStringLiteral("vw-2d"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CadOrtho2D::setView(std::vector<uint8_t> hidden, const QString &lang)
{
    if (hidden == m_hidden && lang == m_lang && !m_builtFor.isEmpty())
        return;
    m_hidden = std::move(hidden);
    m_lang = lang;
    m_builtFor = QSizeF();
    update();
}

void CadOrtho2D::rebuild()
{
    m_builtFor = QSizeF(size());
    m_positions.clear();
    m_colors.clear();
    const CadModel &model = m_renderer->model();
    CadVec3 modelSize = model.size();
    for (double &s : modelSize)
        s = std::max(s, 1e-6);
    m_layout = cadOrthoLayout(m_builtFor, modelSize);
    CadStyle style;
    style.mode = CadRenderMode::drawing;
    style.hidden = m_hidden;
    style.edgeWidth = 1.3;
    const auto target = std::make_shared<const CadVec3>(model.center());
    const std::pair<const char *, QRectF> views[] = {
        {"top", m_layout.top}, {"front", m_layout.front}, {"right", m_layout.right}};
    for (const auto &[name, rect] : views) {
        const std::array<double, 2> angles = *cadNamedView(QString::fromLatin1(name));
        CadCamera camera;
        camera.theta = angles[0];
        camera.phi = angles[1];
        camera.ortho = true;
        camera.orthoScale = m_layout.scale;
        camera.target = target;
        // Kept and filled again through the pan and zoom: every triangle stays in the list.
        const Vadu3dFrame frame = m_renderer->build(rect.size(), camera, style, false);
        const std::size_t at = m_positions.size();
        m_positions.insert(m_positions.end(), frame.positions.begin(), frame.positions.end());
        for (std::size_t i = at; i < m_positions.size(); i += 2) {
            m_positions[i] += float(rect.left());
            m_positions[i + 1] += float(rect.top());
        }
        m_colors.insert(m_colors.end(), frame.colors.begin(), frame.colors.end());
    }
    m_labels = {
        cadDimensionText(m_lang, model.size()[0]), cadDimensionText(m_lang, model.size()[1]),
        cadDimensionText(m_lang, model.size()[2]), cadDimensionText(m_lang, model.size()[2])};
}

void CadOrtho2D::zoomBy(double factor, QPointF anchor)
{
    const double zoom = std::clamp(m_zoom * factor, 0.5, 12.0);
    // The drawing point under the anchor stays there.
    const QPointF drawing = (anchor - m_pan) / m_zoom;
    m_zoom = zoom;
    m_pan = anchor - drawing * m_zoom;
    clampPan();
    update();
}

void CadOrtho2D::panBy(QPointF delta)
{
    m_pan += delta;
    clampPan();
    update();
}

void CadOrtho2D::clampPan()
{
    // The drawing (the widget's size at zoom 1) may move until 200 pixels of margin show.
    const double w = width() * m_zoom;
    const double h = height() * m_zoom;
    const double minX = std::min(0.0, width() - w) - 200;
    const double maxX = std::max(0.0, width() - w) + 200;
    const double minY = std::min(0.0, height() - h) - 200;
    const double maxY = std::max(0.0, height() - h) + 200;
    m_pan = QPointF(std::clamp(m_pan.x(), minX, maxX), std::clamp(m_pan.y(), minY, maxY));
}

void CadOrtho2D::paintEvent(QPaintEvent *)
{
    using namespace cad_views_impl;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kPaper));
    if (width() <= 0 || height() <= 0)
        return;
    if (m_builtFor != QSizeF(size()))
        rebuild();
    const double scale = deviceScale(painter);
    const QSize pixels(std::max(1, int(std::ceil(width() * scale))),
                       std::max(1, int(std::ceil(height() * scale))));
    if (m_image.size() != pixels)
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(kPaper);
    // The kept triangles through pan and zoom, in device pixels.
    m_transformed.resize(m_positions.size());
    const double k = m_zoom * scale;
    for (std::size_t i = 0; i < m_positions.size(); i += 2) {
        m_transformed[i] = float(m_positions[i] * k + m_pan.x() * scale);
        m_transformed[i + 1] = float(m_positions[i + 1] * k + m_pan.y() * scale);
    }
    Vadu3dRenderer::fill(m_image, {m_transformed, m_colors});
    m_image.setDevicePixelRatio(scale);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), m_image);

    painter.save();
    painter.translate(m_pan);
    painter.scale(m_zoom, m_zoom);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF &f = m_layout.front;
    const QRectF &t = m_layout.top;
    const QRectF &r = m_layout.right;
    dimension(painter, QPointF(f.left(), f.bottom() + 22), QPointF(f.right(), f.bottom() + 22),
              m_labels.value(0), false);
    dimension(painter, QPointF(f.left() - 22, f.top()), QPointF(f.left() - 22, f.bottom()),
              m_labels.value(1), true);
    dimension(painter, QPointF(t.left() - 22, t.top()), QPointF(t.left() - 22, t.bottom()),
              m_labels.value(2), true);
    dimension(painter, QPointF(r.left(), f.bottom() + 22), QPointF(r.right(), f.bottom() + 22),
              m_labels.value(3), false);
    painter.restore();
}

void CadOrtho2D::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clampPan();
}

void CadOrtho2D::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position();
}

void CadOrtho2D::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    panBy(event->position() - m_dragFrom);
    m_dragFrom = event->position();
}

void CadOrtho2D::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomBy(std::pow(1.15, steps), event->position());
}
