#include "screens/presentations/deck_stage.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kFar = 42;
constexpr double kNear = 0.9;

double fract(double x)
{
    return x - std::floor(x);
}

QColor at(QColor colour, double opacity)
{
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

QColor background(bool light, const DxPalette &palette)
{
    return light ? prespal::kStageLight : palette.deep;
}

/// SplitMix64: a small generator whose every seed gives its own even stream.
class SplitMix64 {
public:
    explicit SplitMix64(quint64 seed) : m_state(seed) {}
    double next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    quint64 m_state;
};

void dot(QPainter &painter, QPointF centre, double radius, QColor colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
}

void floorLayer(QPainter &painter, const DxStageFloor &floor, const DxStageInput &in, qreal ratio)
{
    const QColor colour = in.light ? prespal::kFloorLight : in.palette.accent;
    const double base = in.light ? 0.2 : 0.17;
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int first = int(std::floor(floor.sideways));
    painter.setPen(QPen(at(colour, base), 1));
    // The rails in one call: the pen and clip are looked at once, not once per rail.
    std::array<QLineF, 53> rails;
    for (int k = first - 26; k <= first + 26; ++k)
        rails[std::size_t(k - first + 26)] =
            QLineF(floor.project(k, kNear), floor.project(k, kFar));
    painter.drawLines(rails.data(), int(rails.size()));
    // Each cross line is one line of device pixels (two at twice the density and so on) across
    // the whole width: filled as a rectangle, the same pixels as the line at a fraction of the
    // cost.
    for (const double z : floor.crossLines(in.time)) {
        const double y = floor.horizon + floor.eye * 1.6 / z;
        const QRectF row = ratio <= 1
                               ? QRectF(0, std::floor(y * ratio) / ratio, floor.width, 1 / ratio)
                               : QRectF(0, y - 0.5, floor.width, 1);
        painter.fillRect(row, at(colour, base * (1 - z / kFar)));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void routes(QPainter &painter, const DxStageFloor &floor, const DxStageInput &in)
{
    const QList<DxDust> &dust = dxDust();
    const double strength = in.light ? 0.35 : 0.7;
    for (int k = -6; k <= 4; k += 2) {
        const DxDust &p = dust[3 * (k + 6)];
        for (int j = 0; j < 3; ++j) {
            const double s = std::fmod((2 * p.z + 2.2) * in.time + 13 * j + 40 * p.x, 41.1);
            const double head = kFar - s;
            const double tail = std::max(head - 1.6, kNear);
            QPen pen(at(in.palette.accent2, strength * (1 - head / kFar)), 2);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawLine(floor.project(k + 0.5, head), floor.project(k + 0.5, tail));
        }
    }
}

void dustLayer(QPainter &painter, QSizeF size, const DxStageInput &in)
{
    const QColor colour = in.light ? prespal::kFloorLight : in.palette.hi;
    const double base = in.light ? 0.3 : 0.55;
    const double t = in.time;
    for (const DxDust &p : dxDust()) {
        const double x = fract(p.x - in.camera * 0.035 * p.z + 0.004 * t * p.z);
        const double y = fract(p.y - 0.012 * t * p.z);
        const double opacity = base * p.z * (0.6 + 0.4 * std::sin(p.phase + 1.3 * t));
        dot(painter, {x * size.width(), y * size.height() * 0.96}, 1.7 * p.z + 0.7,
            at(colour, opacity));
    }
}

void sparks(QPainter &painter, QSizeF size, const DxStageInput &in)
{
    const double t = in.time;
    const QList<DxDust> &dust = dxDust();
    for (int i = 0; i < dust.size(); ++i) {
        const DxDust &p = dust[i];
        const double r = fract(p.y + (0.07 * p.z + 0.05) * t);
        const double x = fract(p.x - in.camera * 0.03 * p.z);
        const QPointF centre(x * size.width() + std::sin(p.phase + 1.7 * t) * 10 * p.z,
                             (1.02 - 0.9 * r) * size.height());
        const double flicker = std::abs(std::sin(p.phase + 6 * t));
        const double opacity = (0.5 * flicker + 0.5) * (1 - r) * (in.light ? 0.45 : 0.8);
        dot(painter, centre, 1.6 * p.z * (1 - r) + 0.8,
            at(i % 2 ? in.palette.hi2 : in.palette.accent2, opacity));
    }
}

void confetti(QPainter &painter, QSizeF size, const DxStageInput &in)
{
    const double t = in.time;
    const QList<DxDust> &dust = dxDust();
    const QColor colours[] = {in.palette.accent, in.palette.accent2, in.palette.hi, in.palette.hi2};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < dust.size(); ++i) {
        const DxDust &p = dust[i];
        const double x = fract(p.x - in.camera * 0.03 * p.z + 0.01 * std::sin(p.phase + 0.6 * t));
        const double y = fract(p.y + 0.02 * t * p.z);
        painter.save();
        painter.translate(x * size.width(), y * size.height());
        painter.rotate(((p.z + 0.6) * t + p.phase) * 180 / std::numbers::pi);
        const double s = 4 * p.z + 2.5;
        painter.setBrush(at(colours[i % 4], in.light ? 0.45 : 0.7));
        painter.drawRect(QRectF(-s / 2, -s / 4, s, s / 2));
        painter.restore();
    }
}

void constellation(QPainter &painter, QSizeF size, const DxStageInput &in)
{
    const double t = in.time;
    const QList<DxDust> &dust = dxDust();
    QPointF stars[30];
    for (int n = 0; n < 30; ++n) {
        const DxDust &p = dust[n];
        stars[n] = {fract(p.x - in.camera * 0.03 * p.z + 0.04 * std::sin(p.phase + 0.05 * t)) *
                        size.width(),
                    fract(p.y + 0.04 * std::cos(p.phase + 0.04 * t)) * size.height() * 0.9};
    }
    const double reach = 0.22 * std::min(size.width(), size.height());
    const double strength = in.light ? 0.25 : 0.35;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int a = 0; a < 30; ++a) {
        for (int b = a + 1; b < 30; ++b) {
            const double d = std::hypot(stars[a].x() - stars[b].x(), stars[a].y() - stars[b].y());
            if (d > reach)
                continue;
            painter.setPen(QPen(at(in.palette.hi, strength * (1 - d / reach)), 1));
            painter.drawLine(stars[a], stars[b]);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double opacity = in.light ? 0.5 : 0.85;
    for (int n = 0; n < 30; ++n) {
        const bool big = n % 5 == 0;
        dot(painter, stars[n], big ? 2.6 : 1.6,
            at(big ? in.palette.accent2 : in.palette.hi, opacity));
    }
}

/// A radial glow centred at (`cx`, `cy`) in rectangle units ((-1, -1) top left, (1, 1)
/// bottom right), `radius` a share of the shorter side.
void paintGlow(QPainter &painter, QRectF rect, double cx, double cy, double radius, QColor colour,
               double opacity)
{
    const QPointF centre(rect.center().x() + cx * rect.width() / 2,
                         rect.center().y() + cy * rect.height() / 2);
    QRadialGradient gradient(centre, radius * std::min(rect.width(), rect.height()));
    gradient.setColorAt(0, at(colour, opacity));
    gradient.setColorAt(1, at(colour, 0));
    painter.fillRect(rect, gradient);
}

} // namespace

const QList<DxDust> &dxDust()
{
    static const QList<DxDust> dust = [] {
        QList<DxDust> list;
        for (int i = 0; i < 32; ++i) {
            SplitMix64 random(quint64(i) * 7919 + 3);
            const double r1 = random.next(), r2 = random.next(), r3 = random.next(),
                         r4 = random.next();
            list.append({r1, r2, 0.25 + 0.75 * r3, 2 * std::numbers::pi * r4});
        }
        return list;
    }();
    return dust;
}

DxStageFloor DxStageFloor::of(QSizeF size, double camera)
{
    DxStageFloor floor;
    floor.width = size.width();
    floor.height = size.height();
    floor.horizon = 0.56 * size.height();
    floor.eye = 0.55 * size.height();
    floor.vanishX = size.width() / 2 + std::sin(1.3 * camera) * size.width() * 0.05;
    floor.sideways = 2.4 * camera;
    return floor;
}

QPointF DxStageFloor::project(double x, double z) const
{
    return {vanishX + (x - sideways) * eye / z * 0.9, horizon + eye * 1.6 / z};
}

QList<double> DxStageFloor::crossLines(double time) const
{
    QList<double> depths;
    const double m = fract(0.35 * time);
    for (int i = 0; i <= 33; ++i) {
        const double z = i + kNear + 1 - m;
        if (horizon + eye * 1.6 / z <= height)
            depths.append(z);
    }
    return depths;
}

namespace {

/// The haze over a canvas of `size` (the same in every column): a band below the horizon
/// fading from the background to nothing (it hides the far floor), the background at 0.55
/// above the horizon (it dims the glow) and the horizon line.
void paintHaze(QPainter &painter, QSizeF size, bool light, const DxPalette &palette)
{
    const QColor back = background(light, palette);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h0 = 0.56 * size.height();
    const QRectF band(0, h0 - 1, size.width(), 0.16 * size.height());
    QLinearGradient fade(band.topLeft(), band.bottomLeft());
    fade.setColorAt(0, back);
    fade.setColorAt(1, at(back, 0));
    painter.fillRect(band, fade);
    painter.fillRect(QRectF(0, 0, size.width(), h0), at(back, 0.55));
    painter.setPen(QPen(at(palette.accent, light ? 0.14 : 0.2), 1.2));
    painter.drawLine(QPointF(0, h0), QPointF(size.width(), h0));
}

/// An image `width` wide whose every row is the pixel of `column` on that row, from row `top`
/// to `bottom`.
QImage widened(const QImage &column, int width, int top, int bottom)
{
    QImage wide(width, bottom - top, QImage::Format_ARGB32_Premultiplied);
    if (wide.isNull())
        return wide;
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(wide.scanLine(y - top));
        std::fill(line, line + width, column.pixel(0, y));
    }
    return wide;
}

} // namespace

void DxStageCache::ensure(QSizeF size, bool light, const DxPalette &palette, qreal ratio)
{
    const QString key =
        QStringLiteral("%1x%2|%3|%4|%5")
            .arg(qRound(size.width()))
            .arg(qRound(size.height()))
            .arg(light ? u"true" : u"false")
            .arg(qHashMulti(0, palette.accent.rgba(), palette.accent2.rgba(), palette.deep.rgba(),
                            palette.floor.rgba(), palette.hi.rgba(), palette.hi2.rgba()))
            .arg(ratio);
    if (key == m_key && !m_glow.isNull())
        return;
    dispose();
    m_key = key;
    ++m_builds;
    const double w = size.width();
    const double h = size.height();
    const QColor back = background(light, palette);
    const int rows = std::max(1, int(std::ceil(h * ratio)));
    m_margin = int(std::ceil(0.02 * w * ratio)) + 1;
    const int width = std::max(1, int(std::ceil(w * ratio))) + 2 * m_margin;

    // The haze, one pixel wide (it is the same in every column): drawn in canvas pixels as
    // the other layers, then taken to device rows.
    QImage haze(1, std::max(1, int(std::ceil(h))), QImage::Format_ARGB32_Premultiplied);
    QImage column(1, rows, QImage::Format_ARGB32_Premultiplied);
    if (haze.isNull() || column.isNull())
        return;
    haze.fill(Qt::transparent);
    column.fill(Qt::transparent);
    {
        QPainter painter(&haze);
        paintHaze(painter, size, light, palette);
    }
    {
        QPainter painter(&column);
        painter.scale(ratio, ratio);
        painter.drawImage(QRectF(0, 0, 1, h), haze);
    }
    // The floor's band: from the far end of the rails (less a cap and a smoothed edge) down to
    // the last row the haze covers.
    const DxStageFloor floor = DxStageFloor::of(size, 0);
    m_hazeTop = std::clamp(int(std::floor((floor.project(0, kFar).y() - 2) * ratio)), 0, rows);
    int bottom = rows;
    while (bottom > m_hazeTop && qAlpha(column.pixel(0, bottom - 1)) == 0)
        --bottom;

    // The glow picture at camera 0: the background, the two glows drawn into the canvas grown
    // by 2.5 % of its width on every side, and the haze outside the floor's band.
    m_glow =
        QImage(width, rows,
               back.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (m_glow.isNull())
        return;
    m_glow.fill(back);
    {
        QPainter painter(&m_glow);
        painter.save();
        painter.translate(m_margin, 0);
        painter.scale(ratio, ratio);
        const QRectF rect(QPointF(0, 0), size);
        const QRectF grown = rect.adjusted(-0.025 * w, -0.025 * w, 0.025 * w, 0.025 * w);
        painter.translate(grown.topLeft());
        painter.scale(grown.width() / rect.width(), grown.height() / rect.height());
        paintGlow(painter, rect, -0.55, -0.75, 1.1, palette.accent, light ? 0.14 : 0.18);
        paintGlow(painter, rect, 0.85, 0.95, 0.9, palette.accent2, light ? 0.10 : 0.11);
        painter.restore();
        painter.drawImage(0, 0, widened(column, width, 0, m_hazeTop));
        painter.drawImage(0, bottom, widened(column, width, bottom, rows));
    }
    m_glow.setDevicePixelRatio(ratio);
    m_haze = widened(column, width - 2 * m_margin, m_hazeTop, bottom);
    m_haze.setDevicePixelRatio(ratio);
}

void DxStageCache::dispose()
{
    m_glow = QImage();
    m_haze = QImage();
    m_margin = 0;
    m_hazeTop = 0;
    m_key.clear();
}

namespace {

/// Device pixels per canvas unit: the painter's scale when it only scales and moves, else 1.
qreal pixelRatio(const QPainter &painter)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() <= QTransform::TxScale && device.m11() > 0 &&
        qFuzzyCompare(device.m11(), device.m22()))
        return device.m11();
    return 1;
}

} // namespace

void dxPaintStage(QPainter &painter, QSizeF size, const DxStageInput &in, DxStageCache &cache)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const qreal ratio = pixelRatio(painter);
    cache.ensure(size, in.light, in.palette, ratio);
    const double w = size.width();
    painter.save();
    // A clip of whole device pixels lets the raster engine draw thin lines straight into the
    // pixels rather than span by span.
    painter.setClipRect(
        QRectF(0, 0, std::ceil(w * ratio) / ratio, std::ceil(size.height() * ratio) / ratio),
        Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const DxStageFloor floor = DxStageFloor::of(size, in.camera);
    const QImage &glow = cache.glow();
    if (glow.isNull()) {
        painter.fillRect(QRectF(QPointF(0, 0), size), background(in.light, in.palette));
    } else {
        // The glow sways by whole device pixels.
        const int sway = qRound(-std::sin(0.7 * in.camera) * w * 0.02 * ratio);
        painter.drawImage(
            QPointF(0, 0), glow,
            QRectF(cache.margin() - sway, 0, glow.width() - 2 * cache.margin(), glow.height()));
    }
    floorLayer(painter, floor, in, ratio);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (in.effect == u"routes")
        routes(painter, floor, in);
    if (!cache.haze().isNull())
        painter.drawImage(QPointF(0, cache.hazeTop() / ratio), cache.haze());
    if (in.effect == u"sparks")
        sparks(painter, size, in);
    else if (in.effect == u"confetti")
        confetti(painter, size, in);
    else if (in.effect == u"constellation")
        constellation(painter, size, in);
    else
        dustLayer(painter, size, in);
    painter.restore();
}
