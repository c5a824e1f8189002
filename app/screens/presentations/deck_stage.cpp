#include "screens/presentations/deck_stage.h"

#include "core/cpu_features.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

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

QColor floorColour(const DxStageInput &in)
{
    return in.light ? prespal::kFloorLight : in.palette.accent;
}

double floorAlpha(const DxStageInput &in)
{
    return in.light ? 0.2 : 0.17;
}

/// The 53 rails about the camera, from the near edge to the far one.
std::array<QLineF, 53> railLines(const DxStageFloor &floor)
{
    std::array<QLineF, 53> rails;
    const int first = int(std::floor(floor.sideways));
    for (int k = first - 26; k <= first + 26; ++k)
        rails[std::size_t(k - first + 26)] =
            QLineF(floor.project(k, kNear), floor.project(k, kFar));
    return rails;
}

/// The cross line at depth `z`: one line of device pixels (two at twice the density and so
/// on) across the whole width, filled as a rectangle: the same pixels as the line at a
/// fraction of the cost.
QRectF crossRow(const DxStageFloor &floor, double z, qreal ratio)
{
    const double y = floor.horizon + floor.eye * 1.6 / z;
    return ratio <= 1 ? QRectF(0, std::floor(y * ratio) / ratio, floor.width, 1 / ratio)
                      : QRectF(0, y - 0.5, floor.width, 1);
}

void floorLayer(QPainter &painter, const DxStageFloor &floor, const DxStageInput &in, qreal ratio)
{
    const QColor colour = floorColour(in);
    const double base = floorAlpha(in);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(at(colour, base), 1));
    // The rails in one call: the pen and clip are looked at once, not once per rail.
    const std::array<QLineF, 53> rails = railLines(floor);
    painter.drawLines(rails.data(), int(rails.size()));
    for (const double z : floor.crossLines(in.time))
        painter.fillRect(crossRow(floor, z, ratio), at(colour, base * (1 - z / kFar)));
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

/// A line of the constellation between two stars, fainter the longer it is.
struct StarLine {
    QLineF line;
    QColor colour;
};

std::array<QPointF, 30> starsOf(QSizeF size, const DxStageInput &in)
{
    const double t = in.time;
    const QList<DxDust> &dust = dxDust();
    std::array<QPointF, 30> stars;
    for (std::size_t n = 0; n < stars.size(); ++n) {
        const DxDust &p = dust[qsizetype(n)];
        stars[n] = {fract(p.x - in.camera * 0.03 * p.z + 0.04 * std::sin(p.phase + 0.05 * t)) *
                        size.width(),
                    fract(p.y + 0.04 * std::cos(p.phase + 0.04 * t)) * size.height() * 0.9};
    }
    return stars;
}

/// The constellation's lines in the order they are drawn: every two stars within reach.
std::vector<StarLine> starLines(const std::array<QPointF, 30> &stars, QSizeF size,
                                const DxStageInput &in)
{
    const double reach = 0.22 * std::min(size.width(), size.height());
    const double strength = in.light ? 0.25 : 0.35;
    // Pairs plainly out of reach are passed over without the slower exact distance.
    const double beyond = reach * reach * (1 + 1e-9);
    std::vector<StarLine> lines;
    for (std::size_t a = 0; a < stars.size(); ++a) {
        for (std::size_t b = a + 1; b < stars.size(); ++b) {
            const double dx = stars[a].x() - stars[b].x();
            const double dy = stars[a].y() - stars[b].y();
            if (dx * dx + dy * dy > beyond)
                continue;
            const double d = std::hypot(dx, dy);
            if (d <= reach)
                lines.push_back(
                    {QLineF(stars[a], stars[b]), at(in.palette.hi, strength * (1 - d / reach))});
        }
    }
    return lines;
}

/// The constellation: its lines (unless `lines` is null: drawn already) and its stars.
void constellation(QPainter &painter, const std::array<QPointF, 30> &stars,
                   const std::vector<StarLine> *lines, const DxStageInput &in)
{
    if (lines) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const StarLine &line : *lines) {
            painter.setPen(QPen(line.colour, 1));
            painter.drawLine(line.line);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    const double opacity = in.light ? 0.5 : 0.85;
    for (std::size_t n = 0; n < stars.size(); ++n) {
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
    makeRuns();
}

void DxStageCache::makeRuns()
{
    m_runStarts.clear();
    m_runColours.clear();
    m_runStart.clear();
    if (m_glow.format() != QImage::Format_RGB32)
        return;
    const int width = m_glow.width();
    const int rows = m_glow.height();
    m_runWords = (width + 63) / 64 + 2;
    m_runStarts.assign(std::size_t(m_runWords) * std::size_t(rows), 0);
    m_runStart.resize(std::size_t(rows) + 1);
    for (int y = 0; y < rows; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_glow.constScanLine(y));
        quint64 *starts = m_runStarts.data() + std::size_t(y) * std::size_t(m_runWords);
        m_runStart[std::size_t(y)] = m_runColours.size();
        m_runColours.push_back(line[0]);
        for (int x = 1; x < width; ++x) {
            if (line[x] != line[x - 1]) {
                starts[x / 64] |= quint64(1) << (x % 64);
                m_runColours.push_back(line[x]);
            }
        }
        m_runColours.insert(m_runColours.end(), kRunPadding, line[width - 1]);
    }
    m_runStart[std::size_t(rows)] = m_runColours.size();
}

void DxStageCache::dispose()
{
    m_glow = QImage();
    m_haze = QImage();
    m_runStarts.clear();
    m_runColours.clear();
    m_runStart.clear();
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

/// The still layers of a frame (glow, rails, cross lines, unless the effect draws between them
/// the haze, and the constellation's lines) composed row by row straight into the pixels of
/// the painter's image, each pixel written once, past the processor's cache (the frame is read
/// next by the screen, not by this thread): a row's cache lines no line touches go straight from
/// the glow picture's runs (under the row's cross line and haze, blended once a run) to the
/// image, the others are finished in a small buffer first, and rows with many lines' pixels are
/// finished whole in it; where the processor can pick one of two colours a pixel in one step,
/// the rails' pixels are taken from the runs too (the run colours under a rail, also blended
/// once a run). The painter would walk the whole frame once per layer, copy the
/// glow picture's every pixel and draw the thin lines pixel by pixel through its general line
/// code. The pixels are those the painter gives: the lines follow the raster engine's aliased
/// line walk (its clipping to the device, 26.6 fixed point, half-pixel caps) and every blend is
/// its source-over with the same rounding.
class DirectFrame {
public:
    /// A frame that can be composed directly: a raster engine on a 32-bit image, moved by
    /// whole device pixels and not scaled (on a denser screen the one-unit rails are wider
    /// than a pixel and the engine draws them as shapes), no clip but one rectangle from the
    /// system, plain source-over at full opacity.
    static std::optional<DirectFrame> of(QPainter &painter, QSizeF size, qreal ratio)
    {
        if (ratio != 1)
            return std::nullopt;
        QPaintEngine *engine = painter.paintEngine();
        if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
            painter.opacity() != 1)
            return std::nullopt;
        QPaintDevice *device = engine->paintDevice();
        if (!device || device->devType() != QInternal::Image)
            return std::nullopt;
        auto *image = static_cast<QImage *>(device);
        if (image->format() != QImage::Format_RGB32 &&
            image->format() != QImage::Format_ARGB32_Premultiplied)
            return std::nullopt;
        const QTransform toDevice = painter.deviceTransform();
        if (toDevice.type() > QTransform::TxScale || toDevice.m11() != ratio ||
            toDevice.m22() != ratio || toDevice.dx() != std::floor(toDevice.dx()) ||
            toDevice.dy() != std::floor(toDevice.dy()))
            return std::nullopt;
        const QRegion system = engine->systemClip();
        if (system.rectCount() > 1)
            return std::nullopt;
        DirectFrame frame;
        frame.m_image = image;
        frame.m_transform = toDevice;
        frame.m_origin = QPoint(int(toDevice.dx()), int(toDevice.dy()));
        frame.m_device = QRect(0, 0, image->width(), image->height());
        frame.m_rect =
            frame.m_device & QRect(frame.m_origin, QSize(int(std::ceil(size.width() * ratio)),
                                                         int(std::ceil(size.height() * ratio))));
        if (!system.isEmpty())
            frame.m_rect &= system.boundingRect();
        return frame;
    }

    /// Composes the frame, the constellation's `stars` too unless null, unless the glow
    /// picture is not held as runs (a see-through background, which must be blended, or rows
    /// of too many colours).
    bool compose(const DxStageFloor &floor, const DxStageInput &in, const DxStageCache &cache,
                 qreal ratio, bool withHaze, const std::vector<StarLine> *stars)
    {
        if (!cache.hasRuns())
            return false;
        if (m_rect.isEmpty())
            return true;
        const int sway = qRound(-std::sin(0.7 * in.camera) * floor.width * 0.02 * ratio);
        const int glowX = cache.margin() - sway - m_origin.x();
        const QColor colour = floorColour(in);
        const double base = floorAlpha(in);
        const QRgb rail = premultiplied(at(colour, base));
        for (const QLineF &line : railLines(floor))
            addLine(m_rails, line, rail);
        for (const double z : floor.crossLines(in.time))
            addCross(crossRow(floor, z, ratio), at(colour, base * (1 - z / kFar)));
        if (stars) {
            for (const StarLine &line : *stars)
                addLine(m_stars, line.line, premultiplied(line.colour));
        }
        const int top = m_rect.top();
        const int end = m_rect.bottom() + 1;
        const int x0 = m_rect.left();
        const int x1 = m_rect.right() + 1;
        RowSpans railSpans;
        RowSpans starSpans;
        walk(m_rails, top, end, x0, x1, railSpans);
        walk(m_stars, top, end, x0, x1, starSpans);
        // The haze image is the same in every column: each of its rows is one colour.
        const QImage &haze = cache.haze();
        const int hazeTop = m_origin.y() + cache.hazeTop();
        const int hazeEnd = haze.isNull() ? hazeTop : hazeTop + haze.height();
        const int hazeX0 = std::max(x0, m_origin.x()) - x0;
        const int hazeX1 = std::min(x1, m_origin.x() + haze.width()) - x0;
        const int count = x1 - x0;
        Row row;
        row.blends.room.resize(m_cross.size() + 1);
        row.pixels.resize(std::size_t(count + kSlack));
        row.spare.resize(row.pixels.size());
        row.touched.resize(std::size_t(count / (16 * 64) + 1));
        row.railBits.resize(std::size_t(count / 64 + 2));
        // The cross lines' rows, each with its lines in drawing order.
        std::vector<std::pair<int, std::size_t>> crossRows;
        for (std::size_t n = 0; n < m_cross.size(); ++n) {
            for (int y = std::max(m_cross[n].top, m_rect.top());
                 y < std::min(m_cross[n].bottom, m_rect.bottom() + 1); ++y)
                crossRows.emplace_back(y, n);
        }
        std::sort(crossRows.begin(), crossRows.end());
        auto nextCross = crossRows.cbegin();
        uchar *bits = const_cast<uchar *>(m_image->constBits());
        const qsizetype stride = m_image->bytesPerLine();
        for (int y = m_rect.top(); y <= m_rect.bottom(); ++y) {
            row.blends.size = 0;
            row.rails = railSpans.of(y - top);
            for (; nextCross != crossRows.cend() && nextCross->first == y; ++nextCross) {
                const Cross &cross = m_cross[nextCross->second];
                row.blends.addBlend(
                    {std::max(x0, cross.left) - x0, std::min(x1, cross.right) - x0, cross.colour});
            }
            const bool hazeRow = y >= hazeTop && y < hazeEnd;
            if (hazeRow && withHaze)
                row.blends.addBlend(
                    {hazeX0, hazeX1,
                     reinterpret_cast<const QRgb *>(haze.constScanLine(y - hazeTop))[0]});
            row.stars = starSpans.of(y - top);
            // Rows the painter draws over next (the haze over the routes' streaks) stay in
            // the cache.
            composeRow(row, reinterpret_cast<QRgb *>(bits + y * stride) + x0, count, cache,
                       y - m_origin.y(), glowX + x0, hazeRow && !withHaze);
        }
        flush(row);
#if defined(__x86_64__) || defined(__i386__)
        _mm_sfence();
#endif
        return true;
    }

private:
    /// A line the engine walks down the rows (one pixel a row): the pixel on row `first` + n
    /// is at (`x` + n · `step`) >> 16.
    struct Steep {
        int first, count;
        qint64 x, step;
    };
    /// A line the engine walks across the columns, its pixels taken in the order their rows
    /// rise: the m-th is on row (`y` + m · `step`) >> 16 (`step` ≥ 0) and in column `column`
    /// + m · `dir`. Each row's pixels are the run from `begin` to `end`, found without a
    /// division: `quotient` and `remainder` are 65536 / `step` and 65536 % `step`, `over` how
    /// far the run's end lies past the row's end.
    struct Flat {
        int column, dir, count;
        qint64 y, step;
        int begin = 0, end = 0, quotient = 0, remainder = 0;
        qint64 over = 0;
        bool started = false;
    };
    /// Lines of one layer. `order` holds them as drawn, each with the rows it touches:
    /// `line` ≥ 0 is `steep`[line], < 0 is `flat`[~line].
    struct Lines {
        struct Entry {
            int line, top, bottom;
            QRgb colour;
        };
        std::vector<Steep> steep;
        std::vector<Flat> flat;
        std::vector<Entry> order;
    };
    /// Pixels a row buffer holds past its row, for blends and spreads that read and write whole
    /// blocks.
    static constexpr int kSlack = 16;
    struct Cross {
        int top, bottom, left, right;
        QRgb colour;
    };

    static uint byteMul(uint x, uint a)
    {
        quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffull) * a;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
        t &= 0x00ff00ff00ff00ffull;
        return uint(t) | uint(t >> 24);
    }
    static QRgb over(QRgb below, QRgb colour) { return colour + byteMul(below, qAlpha(~colour)); }
    static QRgb premultiplied(const QColor &colour)
    {
        return qPremultiply(colour.rgba64()).toArgb32();
    }

    /// Pixels from `from` to `to` of a row under `colour`.
    struct Span {
        int from, to;
        QRgb colour;
    };
    /// Spans in the order they are drawn, with room for as many as there can be.
    struct Spans {
        std::vector<Span> room;
        int size = 0;
        void add(const Span &span) { room[std::size_t(size++)] = span; }
        /// Adds a blend unless it leaves every pixel as it was.
        void addBlend(const Span &span)
        {
            if (span.colour != 0 && span.from < span.to)
                add(span);
        }
        [[nodiscard]] const Span *begin() const { return room.data(); }
        [[nodiscard]] const Span *end() const { return room.data() + size; }
        [[nodiscard]] bool empty() const { return size == 0; }
    };
    /// Some of a row's spans, in the order they are drawn.
    struct SpanList {
        const Span *first = nullptr;
        int size = 0;
        [[nodiscard]] const Span *begin() const { return first; }
        [[nodiscard]] const Span *end() const { return first + size; }
    };
    /// One layer's lines' pixels on every row of the frame, row after row, each row's in the
    /// order the lines are drawn: row `top` + r has `count`[r] spans from `start`[r] on (the
    /// room past them, for lines that have no pixels there, is left unset).
    struct RowSpans {
        std::unique_ptr<Span[]> spans;
        std::vector<int> start;
        std::vector<int> count;
        [[nodiscard]] SpanList of(int r) const
        {
            return {spans.get() + start[std::size_t(r)], count[std::size_t(r)]};
        }
    };
    /// What one row of the frame is made of, and room to make it: the lines' pixels on the
    /// row (rails, then stars) and the blends across it (cross lines, then the haze), in the
    /// order they are drawn; `pixels` holds the parts of the row composed before they are
    /// written (those the lines touch, and the ends short of a whole cache line), `touched`
    /// marks their blocks of 16 pixels, `ranges` lists them, `table` holds the run colours
    /// under the row's blends, `railTable` under the rails and the blends, and `railBits` marks
    /// the rails' pixels (bit x % 64 of word x / 64) when the row is spread from both tables.
    struct Row {
        SpanList rails, stars;
        Spans blends;
        std::vector<QRgb> pixels;
        std::vector<quint64> touched;
        std::vector<Span> ranges;
        std::vector<QRgb> table;
        std::vector<QRgb> railTable;
        std::vector<quint64> railBits;
        /// The last row's blocks when they wait to be written while this row is spread: from
        /// `spare` (from its pixel `pendingHead` on) to `pendingLine`.
        std::vector<QRgb> spare;
        QRgb *pendingLine = nullptr;
        int pendingHead = 0;
        int pendingBlocks = 0;
    };

    /// Writes the last row's blocks, unless written.
    static void flush(Row &row)
    {
        if (row.pendingLine)
            copyBlocks(row.pendingLine, row.spare.data() + row.pendingHead, row.pendingBlocks,
                       false);
        row.pendingLine = nullptr;
    }

    /// Writes row `count` pixels long at `line`, its glow taken from the glow picture's row
    /// `source` from its column `first` on: the blocks of 16 pixels (whole cache lines) no line
    /// touches go straight from the runs (under the row's blends, worked out once a run rather
    /// than once a pixel; on the widest path the rails too) to the image, past the cache unless
    /// `cached`; the others and the row's two ends are composed in `row.pixels` first.
    static void composeRow(Row &row, QRgb *line, int count, const DxStageCache &cache, int source,
                           int first, bool cached)
    {
        int head = int(((64 - (reinterpret_cast<quintptr>(line) & 63)) & 63) / sizeof(QRgb));
        head = std::min(head, count);
        const int blocks = (count - head) / 16;
        const int tail = head + blocks * 16;
        bool across = true;
        for (const Span &blend : row.blends)
            across = across && blend.from <= 0 && blend.to >= count;
        // On the vector paths rails of one colour that cover no pixel twice, under blends across
        // the row, are worked out once a run too: the row is spread from its run colours as
        // they are under the blends, and on the rails' pixels as they are under the rails and
        // the blends.
        const bool railed =
            wideSpread() != Spread::Plain && across && row.rails.size > 0 && markRails(row);
        // Many parts cost more than the whole row.
        const bool whole =
            wideSpread() != Spread::Plain && across &&
            ((railed ? 0 : row.rails.size) + row.stars.size) * kTouchedShare < blocks;
        std::fill(row.touched.begin(), row.touched.end(), 0);
        if (whole) {
            for (const SpanList *spans : {&row.rails, &row.stars}) {
                if (railed && spans == &row.rails)
                    continue;
                for (const Span &span : *spans) {
                    const int from = std::max(span.from, head) - head;
                    const int to = std::min(span.to, tail) - head;
                    for (int b = from / 16; from < to && b <= (to - 1) / 16; ++b)
                        row.touched[std::size_t(b) / 64] |= quint64(1) << (b % 64);
                }
            }
        }
        // A row composed whole is written while the next is spread.
        const bool streaming = !whole && !cached && wideSpread() == Spread::Widest;
        if (!streaming)
            flush(row);
        const quint64 *starts = cache.runStartsOf(source);
        const QRgb *colours = cache.runColoursOf(source);
        const QRgb *under = colours;
        if ((whole || railed) && !row.blends.empty()) {
            const int n = cache.runColourCount(source);
            row.table.resize(std::size_t(n + kSlack));
            std::copy(colours, colours + n, row.table.begin());
            for (const Span &blend : row.blends)
                blendRow(row.table.data(), 0, n, blend.colour);
            under = row.table.data();
        }
        if (railed) {
            const int n = cache.runColourCount(source);
            row.railTable.resize(std::size_t(n + kSlack));
            std::copy(colours, colours + n, row.railTable.begin());
            blendRow(row.railTable.data(), 0, n, row.rails.begin()->colour);
            for (const Span &blend : row.blends)
                blendRow(row.railTable.data(), 0, n, blend.colour);
        }

        // The composed parts: the glow, the rails, the blends, the stars.
        row.ranges.clear();
        if (!whole)
            row.ranges.push_back({0, count, 0});
        else if (head > 0)
            row.ranges.push_back({0, head, 0});
        for (std::size_t word = 0; whole && word < row.touched.size(); ++word) {
            for (quint64 bits = row.touched[word]; bits; bits &= bits - 1) {
                const int from = head + 16 * (int(word) * 64 + std::countr_zero(bits));
                if (!row.ranges.empty() && row.ranges.back().to == from)
                    row.ranges.back().to = from + 16;
                else
                    row.ranges.push_back({from, from + 16, 0});
            }
        }
        if (whole && tail < count) {
            if (!row.ranges.empty() && row.ranges.back().to == tail)
                row.ranges.back().to = count;
            else
                row.ranges.push_back({tail, count, 0});
        }
        int run = countBits(starts, 0, first + 1);
        const int blockRun = run + countBits(starts, first + 1, first + head + 1);
#if defined(__x86_64__) || defined(__i386__)
        if (streaming && railed) {
            // One part: the whole row.
            spreadStreaming<true>(row.pixels.data(), starts, first, run, under, count,
                                  row.pendingLine, row.spare.data() + row.pendingHead,
                                  row.pendingLine ? row.pendingBlocks : 0,
                                  {row.railTable.data(), row.railBits.data()});
            row.pendingLine = nullptr;
        } else if (streaming) {
            // One part: the whole row.
            spreadStreaming<false>(row.pixels.data(), starts, first, run, colours, count,
                                   row.pendingLine, row.spare.data() + row.pendingHead,
                                   row.pendingLine ? row.pendingBlocks : 0);
            row.pendingLine = nullptr;
        } else if (railed && wideSpread() == Spread::Widest) {
            spreadRangesWidest<true>(row.pixels.data(), row.ranges, starts, first, run, under,
                                     {row.railTable.data(), row.railBits.data()});
        } else if (railed) {
            spreadRangesWide<true>(row.pixels.data(), row.ranges, starts, first, run, under,
                                   {row.railTable.data(), row.railBits.data()});
        } else if (wideSpread() == Spread::Widest) {
            spreadRangesWidest<false>(row.pixels.data(), row.ranges, starts, first, run, colours);
        } else
#endif
        {
            int at = first;
            for (const Span &range : row.ranges) {
                run += countBits(starts, at + 1, first + range.from + 1);
                at = first + range.from;
                spreadRuns(row.pixels.data() + range.from, starts, at, run, colours,
                           range.to - range.from);
            }
        }
        if (!railed) {
            applySpans(row.pixels.data(), row.rails);
            for (const Span &blend : row.blends) {
                for (const Span &range : row.ranges)
                    blendRow(row.pixels.data(), std::max(blend.from, range.from),
                             std::min(blend.to, range.to), blend.colour);
            }
        }
        applySpans(row.pixels.data(), row.stars);

        // The row written in address order.
        std::memcpy(line, row.pixels.data(), std::size_t(head) * sizeof(QRgb));
        if (blocks > 0 && streaming) {
            row.pendingLine = line + head;
            row.pendingHead = head;
            row.pendingBlocks = blocks;
            std::memcpy(line + tail, row.pixels.data() + tail,
                        std::size_t(count - tail) * sizeof(QRgb));
            std::swap(row.pixels, row.spare);
            return;
        }
        if (blocks > 0 && !whole)
            copyBlocks(line + head, row.pixels.data() + head, blocks, cached);
#if defined(__x86_64__) || defined(__i386__)
        else if (blocks > 0 && railed && wideSpread() == Spread::Widest)
            writeWidest<true>(line + head, row, head, starts, first + head, blockRun, under, blocks,
                              cached, row.railTable.data());
        else if (blocks > 0 && railed)
            writeWide<true>(line + head, row, head, starts, first + head, blockRun, under, blocks,
                            cached, row.railTable.data());
#endif
        else if (blocks > 0)
            writeBlocks(line + head, row, head, starts, first + head, blockRun, under, blocks,
                        cached);
        std::memcpy(line + tail, row.pixels.data() + tail,
                    std::size_t(count - tail) * sizeof(QRgb));
    }

    /// Marks the row's rails' pixels in `row.railBits`; false when two rails share a pixel or
    /// the rails have more than one colour.
    static bool markRails(Row &row)
    {
        std::fill(row.railBits.begin(), row.railBits.end(), 0);
        quint64 *bits = row.railBits.data();
        for (const Span &span : row.rails) {
            if (span.colour != row.rails.begin()->colour)
                return false;
            // Spans lie within the row: from 0 on, never empty.
            const unsigned a = unsigned(span.from) / 64;
            const unsigned b = unsigned(span.to - 1) / 64;
            const quint64 low = ~quint64(0) << (unsigned(span.from) % 64);
            const quint64 high = ~quint64(0) >> (63 - unsigned(span.to - 1) % 64);
            if (a == b) {
                if (bits[a] & low & high)
                    return false;
                bits[a] |= low & high;
                continue;
            }
            quint64 shared = (bits[a] & low) | (bits[b] & high);
            bits[a] |= low;
            bits[b] |= high;
            for (unsigned i = a + 1; i < b; ++i) {
                shared |= bits[i];
                bits[i] = ~quint64(0);
            }
            if (shared)
                return false;
        }
        return true;
    }

    /// A row with more lines' parts than one for this many blocks is composed whole.
    static constexpr int kTouchedShare = 8;

    /// The run starts among bits `from` to `to` of a row's.
    static int countBits(const quint64 *starts, int from, int to)
    {
#if defined(__x86_64__) || defined(__i386__)
        if (wideSpread() != Spread::Plain)
            return countBitsFast(starts, from, to);
#endif
        return countBitsIn(starts, from, to);
    }

#if defined(__x86_64__) || defined(__i386__)
    __attribute__((target("popcnt"))) static int countBitsFast(const quint64 *starts, int from,
                                                               int to)
    {
        return countBitsIn(starts, from, to);
    }
#endif

    __attribute__((always_inline)) static int countBitsIn(const quint64 *starts, int from, int to)
    {
        if (to <= from)
            return 0;
        const int a = from / 64;
        const int b = (to - 1) / 64;
        const quint64 low = ~quint64(0) << (from % 64);
        const quint64 high = ~quint64(0) >> (63 - (to - 1) % 64);
        if (a == b)
            return std::popcount(starts[a] & low & high);
        int n = std::popcount(starts[a] & low) + std::popcount(starts[b] & high);
        for (int i = a + 1; i < b; ++i)
            n += std::popcount(starts[i]);
        return n;
    }

    enum class Spread { Plain, Wide, Widest };
    static Spread wideSpread()
    {
#if defined(__x86_64__) || defined(__i386__)
        static const Spread spread = kCpuHas(KCpuFeature::Avx512) ? Spread::Widest
                                     : kCpuHas(KCpuFeature::Avx2) ? Spread::Wide
                                                                  : Spread::Plain;
        return spread;
#else
        return Spread::Plain;
#endif
    }

    /// The colours of `count` pixels from the row's run starts, the first pixel's bit being
    /// `bit` and its run `run` (`to`[i] is `colours`[the run of pixel i]); up to 15 more past
    /// `count` may be written.
    static void spreadRuns(QRgb *to, const quint64 *starts, int bit, int run, const QRgb *colours,
                           int count)
    {
#if defined(__x86_64__) || defined(__i386__)
        switch (wideSpread()) {
        case Spread::Widest:
            spreadWidest(to, starts, bit, run, colours, count);
            return;
        case Spread::Wide:
            spreadWide(to, starts, bit, run, colours, count);
            return;
        case Spread::Plain:
            break;
        }
#endif
        for (int x = 0; x < count; ++x, ++bit) {
            if (x > 0)
                run += int((starts[bit / 64] >> (bit % 64)) & 1);
            to[x] = colours[run];
        }
    }

    /// Writes `blocks` blocks of 16 pixels to `line` (on a cache line's start): the touched
    /// ones from `row.pixels` (from its pixel `head` on), the others from their runs (as
    /// `spreadRuns`), past the cache unless `cached`.
    static void writeBlocks(QRgb *line, const Row &row, int head, const quint64 *starts, int bit,
                            int run, const QRgb *colours, int blocks, bool cached)
    {
#if defined(__x86_64__) || defined(__i386__)
        switch (wideSpread()) {
        case Spread::Widest:
            writeWidest<false>(line, row, head, starts, bit, run, colours, blocks, cached);
            return;
        case Spread::Wide:
            writeWide<false>(line, row, head, starts, bit, run, colours, blocks, cached);
            return;
        case Spread::Plain:
            break;
        }
#endif
        const QRgb *composed = row.pixels.data() + head;
        for (int x = 0; x < 16 * blocks; ++x, ++bit) {
            if (x > 0)
                run += int((starts[bit / 64] >> (bit % 64)) & 1);
            const int b = x / 16;
            line[x] =
                (row.touched[std::size_t(b) / 64] >> (b % 64)) & 1 ? composed[x] : colours[run];
        }
    }

    /// Copies `blocks` blocks of 16 pixels to `line` (on a cache line's start), past the cache
    /// unless `cached`.
    static void copyBlocks(QRgb *line, const QRgb *from, int blocks, bool cached)
    {
        if (cached) {
            std::memcpy(line, from, std::size_t(blocks) * 16 * sizeof(QRgb));
            return;
        }
#if defined(__x86_64__) || defined(__i386__)
        if (wideSpread() == Spread::Widest) {
            copyWidest(line, from, blocks);
            return;
        }
#endif
        stream(line, from, blocks * 16);
    }

#if defined(__x86_64__) || defined(__i386__)
    __attribute__((target("avx512f"))) static void copyWidest(QRgb *line, const QRgb *from,
                                                              int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            _mm512_stream_si512(reinterpret_cast<__m512i *>(line + 16 * b),
                                _mm512_loadu_si512(from + 16 * b));
    }

    /// Reads a row's run starts sixteen pixels at a time, from pixel `bit` of the row on,
    /// `run` being that pixel's run.
    struct RunCursor {
        RunCursor(const quint64 *starts, int bit, int run, const QRgb *colours)
            : bytes(reinterpret_cast<const uchar *>(starts) + unsigned(bit) / 8),
              shift(unsigned(bit) % 8), colour(colours + run)
        {
        }
        /// The run starts of the next sixteen pixels and the one after them (bit 0 the first).
        uint next()
        {
            quint64 bits;
            std::memcpy(&bits, bytes, sizeof bits);
            bytes += 2;
            return uint(bits >> shift);
        }
        const uchar *bytes;
        unsigned shift;
        const QRgb *colour; ///< the colour of the next pixel's run
    };

    // Sixteen pixels lie in at most sixteen runs, numbered on from the first pixel's: their
    // colours are one block of the run colours, picked by how many runs begin after the first
    // pixel up to each.
    __attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) static __m512i
    blockWidest(RunCursor &cursor)
    {
        const __m512i upTo = _mm512_setr_epi32(0, 0x2, 0x6, 0xe, 0x1e, 0x3e, 0x7e, 0xfe, 0x1fe,
                                               0x3fe, 0x7fe, 0xffe, 0x1ffe, 0x3ffe, 0x7ffe, 0xfffe);
        const uint bits = cursor.next();
        const __m512i block = _mm512_permutexvar_epi32(
            _mm512_popcnt_epi32(_mm512_and_si512(_mm512_set1_epi32(int(bits)), upTo)),
            _mm512_loadu_si512(cursor.colour));
        cursor.colour += std::popcount(bits & 0x1fffeu);
        return block;
    }

    __attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) static void
    spreadWidest(QRgb *to, const quint64 *starts, int bit, int run, const QRgb *colours, int count)
    {
        RunCursor cursor(starts, bit, run, colours);
        for (int x = 0; x < count; x += 16)
            _mm512_storeu_si512(to + x, blockWidest(cursor));
    }

    /// The marks of sixteen pixels from pixel `x` on (bit x % 64 of word x / 64 of `rails`).
    static __mmask16 railMask(const quint64 *rails, int x)
    {
        quint64 bits;
        std::memcpy(&bits, reinterpret_cast<const uchar *>(rails) + unsigned(x) / 8, sizeof bits);
        return __mmask16(bits >> (unsigned(x) % 8));
    }

    /// As `blockWidest` from the run colours `cursor` reads, but from `onRails` (the same runs'
    /// colours under the rails, moved on with the cursor) on the pixels `onRail` marks.
    __attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) static __m512i
    blockRailsWidest(RunCursor &cursor, const QRgb *&onRails, __mmask16 onRail)
    {
        const __m512i upTo = _mm512_setr_epi32(0, 0x2, 0x6, 0xe, 0x1e, 0x3e, 0x7e, 0xfe, 0x1fe,
                                               0x3fe, 0x7fe, 0xffe, 0x1ffe, 0x3ffe, 0x7ffe, 0xfffe);
        const uint bits = cursor.next();
        const __m512i index =
            _mm512_popcnt_epi32(_mm512_and_si512(_mm512_set1_epi32(int(bits)), upTo));
        const __m512i block = _mm512_mask_permutexvar_epi32(
            _mm512_permutexvar_epi32(index, _mm512_loadu_si512(cursor.colour)), onRail, index,
            _mm512_loadu_si512(onRails));
        const int runs = std::popcount(bits & 0x1fffeu);
        cursor.colour += runs;
        onRails += runs;
        return block;
    }

    /// The run colours under the rails and the rails' marks (bit x % 64 of word x / 64) of a
    /// row whose rails' pixels are spread from them.
    struct RailRuns {
        const QRgb *colours;
        const quint64 *marks;
    };

    /// `blockWidest`, or `blockRailsWidest` for the pixels from `x` on.
    template <bool withRails>
    __attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) static __m512i
    blockOf(RunCursor &cursor, const QRgb *&onRails, const quint64 *marks, int x)
    {
        if constexpr (withRails)
            return blockRailsWidest(cursor, onRails, railMask(marks, x));
        else
            return blockWidest(cursor);
    }

    /// As `spreadWidest` over each of `ranges` (in order, from pixel `first` of the row on,
    /// its run being `run`), the rails' pixels from `rails` with them.
    template <bool withRails>
    __attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) static void
    spreadRangesWidest(QRgb *to, const std::vector<Span> &ranges, const quint64 *starts, int first,
                       int run, const QRgb *colours, RailRuns rails = {})
    {
        int at = first;
        for (const Span &range : ranges) {
            run += countBitsIn(starts, at + 1, first + range.from + 1);
            at = first + range.from;
            RunCursor cursor(starts, at, run, colours);
            const QRgb *onRails = withRails ? rails.colours + run : nullptr;
            for (int x = range.from; x < range.to; x += 16)
                _mm512_storeu_si512(to + x, blockOf<withRails>(cursor, onRails, rails.marks, x));
        }
    }

    /// As `spreadWidest`, the rails' pixels from `rails` with them, while `blocks` blocks of
    /// 16 pixels of `done` are written to `line` past the cache.
    template <bool withRails>
    __attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) static void
    spreadStreaming(QRgb *to, const quint64 *starts, int bit, int run, const QRgb *colours,
                    int count, QRgb *line, const QRgb *done, int blocks, RailRuns rails = {})
    {
        RunCursor cursor(starts, bit, run, colours);
        const QRgb *onRails = withRails ? rails.colours + run : nullptr;
        int x = 0;
        for (; x < count && x < 16 * blocks; x += 16) {
            _mm512_stream_si512(reinterpret_cast<__m512i *>(line + x),
                                _mm512_loadu_si512(done + x));
            _mm512_storeu_si512(to + x, blockOf<withRails>(cursor, onRails, rails.marks, x));
        }
        for (; x < count; x += 16)
            _mm512_storeu_si512(to + x, blockOf<withRails>(cursor, onRails, rails.marks, x));
        for (; x < 16 * blocks; x += 16)
            _mm512_stream_si512(reinterpret_cast<__m512i *>(line + x),
                                _mm512_loadu_si512(done + x));
    }

    /// `writeBlocks` on the widest path, the rails' pixels of the untouched blocks from
    /// `onRails` (the runs' colours under the rails) where `row.railBits` marks them.
    template <bool withRails>
    __attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) static void
    writeWidest(QRgb *line, const Row &row, int head, const quint64 *starts, int bit, int run,
                const QRgb *colours, int blocks, bool cached, const QRgb *onRails = nullptr)
    {
        const QRgb *composed = row.pixels.data() + head;
        const quint64 *marks = row.railBits.data();
        RunCursor cursor(starts, bit, run, colours);
        if constexpr (withRails)
            onRails += run;
        int b = 0;
        for (std::size_t word = 0; word <= row.touched.size(); ++word) {
            quint64 touched = word < row.touched.size() ? row.touched[word] : 0;
            for (;;) {
                const int end = touched ? int(word) * 64 + std::countr_zero(touched)
                                        : std::min(blocks, int(word) * 64 + 64);
                for (; b < end; ++b) {
                    const __m512i block = blockOf<withRails>(cursor, onRails, marks, head + 16 * b);
                    if (cached)
                        _mm512_storeu_si512(line + 16 * b, block);
                    else
                        _mm512_stream_si512(reinterpret_cast<__m512i *>(line + 16 * b), block);
                }
                if (!touched)
                    break;
                touched &= touched - 1;
                // A composed block.
                const int runs = std::popcount(cursor.next() & 0x1fffeu);
                cursor.colour += runs;
                if constexpr (withRails)
                    onRails += runs;
                const __m512i block = _mm512_loadu_si512(composed + 16 * b);
                if (cached)
                    _mm512_storeu_si512(line + 16 * b, block);
                else
                    _mm512_stream_si512(reinterpret_cast<__m512i *>(line + 16 * b), block);
                ++b;
            }
        }
    }

    /// For seven bits, how many of bits 0 to i − 1 are set, for i from 0 to 7.
    static constexpr std::array<quint64, 128> kCountsBelow = [] {
        std::array<quint64, 128> counts{};
        for (int bits = 0; bits < 128; ++bits) {
            quint64 packed = 0;
            for (int i = 1; i < 8; ++i)
                packed |= quint64(std::popcount(uint(bits) & ((1u << i) - 1))) << (8 * i);
            counts[std::size_t(bits)] = packed;
        }
        return counts;
    }();

    // The same eight pixels at a time.
    __attribute__((target("avx2,popcnt"))) static __m256i blockWide(uint bits, const QRgb *&colour)
    {
        const __m256i numbers = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(&kCountsBelow[(bits >> 1) & 127])));
        const __m256i block = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(colour)), numbers);
        colour += std::popcount(bits & 0x1feu);
        return block;
    }

    /// As `blockWide`, but from `onRails` (the same runs' colours under the rails, moved on
    /// with `colour`) on the pixels whose bits `onRail` sets.
    __attribute__((target("avx2,popcnt"))) static __m256i
    blockRailsWide(uint bits, const QRgb *&colour, const QRgb *&onRails, uint onRail)
    {
        const __m256i numbers = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(&kCountsBelow[(bits >> 1) & 127])));
        const __m256i lanes = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
        const __m256i picked =
            _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(onRail)), lanes), lanes);
        const __m256i block = _mm256_blendv_epi8(
            _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(colour)), numbers),
            _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(onRails)), numbers),
            picked);
        const int runs = std::popcount(bits & 0x1feu);
        colour += runs;
        onRails += runs;
        return block;
    }

    /// The two halves of the block of 16 pixels from `x` on: `blockWide`, or `blockRailsWide`.
    template <bool withRails>
    __attribute__((target("avx2,popcnt"))) static void
    blocksOf(RunCursor &cursor, const QRgb *&onRails, const quint64 *marks, int x, __m256i &low,
             __m256i &high)
    {
        const uint bits = cursor.next();
        if constexpr (withRails) {
            const uint onRail = railMask(marks, x);
            low = blockRailsWide(bits, cursor.colour, onRails, onRail & 0xff);
            high = blockRailsWide(bits >> 8, cursor.colour, onRails, onRail >> 8);
        } else {
            low = blockWide(bits, cursor.colour);
            high = blockWide(bits >> 8, cursor.colour);
        }
    }

    /// `spreadRangesWidest` eight pixels at a time.
    template <bool withRails>
    __attribute__((target("avx2,popcnt"))) static void
    spreadRangesWide(QRgb *to, const std::vector<Span> &ranges, const quint64 *starts, int first,
                     int run, const QRgb *colours, RailRuns rails = {})
    {
        int at = first;
        for (const Span &range : ranges) {
            run += countBitsIn(starts, at + 1, first + range.from + 1);
            at = first + range.from;
            RunCursor cursor(starts, at, run, colours);
            const QRgb *onRails = withRails ? rails.colours + run : nullptr;
            for (int x = range.from; x < range.to; x += 16) {
                __m256i low, high;
                blocksOf<withRails>(cursor, onRails, rails.marks, x, low, high);
                auto *put = reinterpret_cast<__m256i *>(to + x);
                _mm256_storeu_si256(put, low);
                _mm256_storeu_si256(put + 1, high);
            }
        }
    }

    __attribute__((target("avx2,popcnt"))) static void
    spreadWide(QRgb *to, const quint64 *starts, int bit, int run, const QRgb *colours, int count)
    {
        RunCursor cursor(starts, bit, run, colours);
        for (int x = 0; x < count; x += 16) {
            const uint bits = cursor.next();
            auto *at = reinterpret_cast<__m256i *>(to + x);
            _mm256_storeu_si256(at, blockWide(bits, cursor.colour));
            _mm256_storeu_si256(at + 1, blockWide(bits >> 8, cursor.colour));
        }
    }

    /// `writeWidest` eight pixels at a time.
    template <bool withRails>
    __attribute__((target("avx2,popcnt"))) static void
    writeWide(QRgb *line, const Row &row, int head, const quint64 *starts, int bit, int run,
              const QRgb *colours, int blocks, bool cached, const QRgb *onRails = nullptr)
    {
        const QRgb *composed = row.pixels.data() + head;
        const quint64 *marks = row.railBits.data();
        RunCursor cursor(starts, bit, run, colours);
        if constexpr (withRails)
            onRails += run;
        int b = 0;
        for (std::size_t word = 0; word <= row.touched.size(); ++word) {
            quint64 touched = word < row.touched.size() ? row.touched[word] : 0;
            for (;;) {
                const int end = touched ? int(word) * 64 + std::countr_zero(touched)
                                        : std::min(blocks, int(word) * 64 + 64);
                for (; b < end; ++b) {
                    __m256i low, high;
                    blocksOf<withRails>(cursor, onRails, marks, head + 16 * b, low, high);
                    putWide(line + 16 * b, low, high, cached);
                }
                if (!touched)
                    break;
                touched &= touched - 1;
                // A composed block.
                const int runs = std::popcount(cursor.next() & 0x1fffeu);
                cursor.colour += runs;
                if constexpr (withRails)
                    onRails += runs;
                const auto *from = reinterpret_cast<const __m256i *>(composed + 16 * b);
                putWide(line + 16 * b, _mm256_loadu_si256(from), _mm256_loadu_si256(from + 1),
                        cached);
                ++b;
            }
        }
    }

    __attribute__((target("avx2"))) static void putWide(QRgb *line, __m256i low, __m256i high,
                                                        bool cached)
    {
        auto *to = reinterpret_cast<__m256i *>(line);
        if (cached) {
            _mm256_storeu_si256(to, low);
            _mm256_storeu_si256(to + 1, high);
        } else {
            _mm256_stream_si256(to, low);
            _mm256_stream_si256(to + 1, high);
        }
    }
#endif

    /// Copies `count` pixels with stores that bypass the cache.
    static void stream(QRgb *to, const QRgb *from, int count)
    {
        int x = 0;
#if defined(__x86_64__) || defined(__i386__)
        for (; x < count && (reinterpret_cast<quintptr>(to + x) & 15); ++x)
            to[x] = from[x];
        for (; x + 4 <= count; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i *>(to + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + x)));
#endif
        std::memcpy(to + x, from + x, std::size_t(count - x) * sizeof(QRgb));
    }

    /// `colour` over the pixels from `from` to `to` of a row with room for `kSlack` more
    /// pixels past `to`.
    static void blendRow(QRgb *line, int from, int to, QRgb colour)
    {
        if (colour == 0 || to <= from)
            return;
        if (qAlpha(colour) == 255) {
            std::fill(line + from, line + to, colour);
            return;
        }
        int x = from;
#if defined(__x86_64__) || defined(__i386__)
        static const bool wide = kCpuHas(KCpuFeature::Avx2);
        if (wide)
            x = blendWide(line, x, to, colour);
        else
            x = blendSse2(line, x, to, colour);
#endif
        const uint rest = qAlpha(~colour);
        for (; x < to; ++x)
            line[x] = colour + byteMul(line[x], rest);
    }

#if defined(__x86_64__) || defined(__i386__)
    // Four or eight pixels at a time, with the same rounding as one at a time: per channel
    // c + (t + (t >> 8) + 128) >> 8 for t = d · (255 − alpha).
    static int blendSse2(QRgb *line, int x, int to, QRgb colour)
    {
        const __m128i add = _mm_set1_epi32(int(colour));
        const __m128i keep = _mm_set1_epi16(short(qAlpha(~colour)));
        const __m128i half = _mm_set1_epi16(0x80);
        const __m128i zero = _mm_setzero_si128();
        for (; x + 4 <= to; x += 4) {
            auto *at = reinterpret_cast<__m128i *>(line + x);
            const __m128i below = _mm_loadu_si128(at);
            __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(below, zero), keep);
            __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(below, zero), keep);
            low =
                _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
            high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half),
                                  8);
            _mm_storeu_si128(at, _mm_add_epi8(_mm_packus_epi16(low, high), add));
        }
        return x;
    }

    /// `add` over the eight pixels `below`, `keep` being 255 − its alpha in every lane.
    __attribute__((target("avx2"))) static __m256i over8(__m256i below, __m256i add, __m256i keep)
    {
        const __m256i zero = _mm256_setzero_si256();
        const __m256i half = _mm256_set1_epi16(0x80);
        __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(below, zero), keep);
        __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(below, zero), keep);
        low = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(low, _mm256_srli_epi16(low, 8)), half), 8);
        high = _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(high, _mm256_srli_epi16(high, 8)), half), 8);
        return _mm256_add_epi8(_mm256_packus_epi16(low, high), add);
    }

    __attribute__((target("avx2"))) static int blendWide(QRgb *line, int x, int to, QRgb colour)
    {
        const __m256i add = _mm256_set1_epi32(int(colour));
        const __m256i keep = _mm256_set1_epi16(short(qAlpha(~colour)));
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        for (; x < to; x += 8) {
            auto *at = reinterpret_cast<__m256i *>(line + x);
            const __m256i below = _mm256_loadu_si256(at);
            __m256i blended = over8(below, add, keep);
            // The last few: the pixels past the end are put back as they were.
            if (to - x < 8)
                blended = _mm256_blendv_epi8(below, blended,
                                             _mm256_cmpgt_epi32(_mm256_set1_epi32(to - x), lanes));
            _mm256_storeu_si256(at, blended);
        }
        return x;
    }
#endif

    /// Cuts the line to the device grown by a pixel or two, as the engine does before walking
    /// it; false when nothing is left.
    bool clipLine(qreal &x1, qreal &y1, qreal &x2, qreal &y2) const
    {
        const qreal xmin = m_device.left() - 1, xmax = m_device.right() + 2;
        const qreal ymin = m_device.top() - 1, ymax = m_device.bottom() + 2;
        if (x1 < xmin) {
            if (x2 <= xmin)
                return false;
            y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
            x1 = xmin;
        } else if (x1 > xmax) {
            if (x2 >= xmax)
                return false;
            y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
            x1 = xmax;
        }
        if (x2 < xmin) {
            y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
            x2 = xmin;
        } else if (x2 > xmax) {
            y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
            x2 = xmax;
        }
        if (y1 < ymin) {
            if (y2 <= ymin)
                return false;
            x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
            y1 = ymin;
        } else if (y1 > ymax) {
            if (y2 >= ymax)
                return false;
            x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
            y1 = ymax;
        }
        if (y2 < ymin) {
            x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
            y2 = ymin;
        } else if (y2 > ymax) {
            x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
            y2 = ymax;
        }
        return true;
    }

    static int fixedDiv(int x, int y) { return int((qint64(x) * 65536) / y); }

    void addLine(Lines &to, const QLineF &line, QRgb colour)
    {
        const QPointF a = m_transform.map(line.p1());
        const QPointF b = m_transform.map(line.p2());
        if (a == b)
            return;
        qreal rx1 = a.x(), ry1 = a.y(), rx2 = b.x(), ry2 = b.y();
        if (!clipLine(rx1, ry1, rx2, ry2))
            return;
        int x1 = int(rx1 * 64.), y1 = int(ry1 * 64.), x2 = int(rx2 * 64.), y2 = int(ry2 * 64.);
        // The pen's square caps: half a pixel more at both ends.
        if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
            if (y1 > y2) {
                std::swap(y1, y2);
                std::swap(x1, x2);
            }
            const int inc = fixedDiv(x2 - x1, y2 - y1);
            int x = x1 * 1024 - (inc >> 1);
            y1 -= 32;
            y2 += 32;
            const int y = (y1 + 32) >> 6;
            const int ys = (y2 + 32) >> 6;
            const int round = inc > 0 ? 32 : 0;
            if (y == ys)
                return;
            x += (((y << 6) + round - y1) * inc) >> 6;
            to.order.push_back({int(to.steep.size()), y, ys, colour});
            to.steep.push_back({y, ys - y, x, inc});
        } else {
            if (x1 == x2)
                return;
            if (x1 > x2) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            const int inc = fixedDiv(y2 - y1, x2 - x1);
            int y = y1 * 1024 - (inc >> 1);
            x1 -= 32;
            x2 += 32;
            const int x = (x1 + 32) >> 6;
            const int xs = (x2 + 32) >> 6;
            const int round = inc > 0 ? 32 : 0;
            if (x == xs)
                return;
            y += (((x << 6) + round - x1) * inc) >> 6;
            Flat flat;
            flat.count = xs - x;
            if (inc >= 0) {
                flat.column = x;
                flat.dir = 1;
                flat.y = y;
                flat.step = inc;
            } else {
                // Walked backwards its rows rise.
                flat.column = xs - 1;
                flat.dir = -1;
                flat.y = y + qint64(flat.count - 1) * inc;
                flat.step = -qint64(inc);
            }
            if (flat.step > 0) {
                flat.quotient = int(65536 / flat.step);
                flat.remainder = int(65536 % flat.step);
            }
            to.order.push_back({~int(to.flat.size()), int(flat.y >> 16),
                                int((flat.y + qint64(flat.count - 1) * flat.step) >> 16) + 1,
                                colour});
            to.flat.push_back(flat);
        }
    }

    void addCross(const QRectF &rect, const QColor &colour)
    {
        const QRgb premultipliedColour = premultiplied(colour);
        if (qAlpha(premultipliedColour) == 0)
            return;
        // The engine's aliased fill of a rectangle mapped to the device: its edges rounded.
        const QRectF mapped = m_transform.mapRect(rect);
        int left = qRound(mapped.x()), top = qRound(mapped.y());
        int right = qRound(mapped.right()), bottom = qRound(mapped.bottom());
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
        m_cross.push_back({top, bottom, left, right, premultipliedColour});
    }

    /// The first pixel of a flat rail on a row at or after the fixed-point row start `start`.
    static int firstAt(const Flat &rail, qint64 start)
    {
        if (rail.y >= start)
            return 0;
        const qint64 n = (start - rail.y + rail.step - 1) / rail.step;
        return int(std::min<qint64>(n, rail.count));
    }

    /// Finds the pixels `lines` have on rows `top` to `end` between columns `x0` and `x1`
    /// (counted from `x0`), line after line as the painter draws them.
    static void walk(Lines &lines, int top, int end, int x0, int x1, RowSpans &to)
    {
        const int rows = std::max(0, end - top);
        // Room on each row for every line that reaches it.
        to.start.assign(std::size_t(rows) + 1, 0);
        to.count.assign(std::size_t(rows), 0);
        for (const Lines::Entry &entry : lines.order) {
            const int from = std::max(entry.top, top);
            const int past = std::min(entry.bottom, end);
            if (from < past) {
                ++to.start[std::size_t(from - top)];
                --to.start[std::size_t(past - top)];
            }
        }
        int room = 0;
        int at = 0;
        for (int r = 0; r < rows; ++r) {
            room += to.start[std::size_t(r)];
            to.start[std::size_t(r)] = at;
            at += room;
        }
        to.spans.reset(new Span[std::size_t(at)]);
        Span *spans = to.spans.get();
        // Rows counted from `top`.
        const int *start = to.start.data();
        int *count = to.count.data();
        for (const Lines::Entry &entry : lines.order) {
            const int from = std::max(entry.top, top);
            const int past = std::min(entry.bottom, end);
            if (entry.line >= 0) {
                const Steep &rail = lines.steep[std::size_t(entry.line)];
                const int first = std::max(from, rail.first);
                const int last = std::min(past, rail.first + rail.count);
                qint64 x = rail.x + qint64(first - rail.first) * rail.step;
                for (int y = first; y < last; ++y, x += rail.step) {
                    const int column = int(x >> 16);
                    if (column >= x0 && column < x1)
                        spans[start[y - top] + count[y - top]++] = {column - x0, column - x0 + 1,
                                                                    entry.colour};
                }
                continue;
            }
            // The first row sets the walk up; on a sloping line the rows after it step on.
            Flat &rail = lines.flat[std::size_t(~entry.line)];
            int y = from;
            for (; y < past && !(rail.started && rail.step != 0); ++y) {
                int left, right;
                if (!pixels(rail, y, left, right))
                    continue;
                left = std::max(left, x0) - x0;
                right = std::min(right, x1) - x0;
                if (left < right)
                    spans[start[y - top] + count[y - top]++] = {left, right, entry.colour};
            }
            if (y < past)
                walkOn(rail, y, past, x0, x1, entry.colour, spans, start, count, top);
        }
    }

    /// Walks a sloping flat line on from row `y` (the one after its first) to row `end`, as
    /// `pixels` would row by row (`start` and `count` count rows from `top`).
    static void walkOn(Flat &rail, int y, int end, int x0, int x1, QRgb colour, Span *spans,
                       const int *start, int *count, int top)
    {
        int begin = rail.begin;
        int last = rail.end;
        qint64 over = rail.over;
        for (; y < end && begin < rail.count; ++y) {
            const bool more = over < rail.remainder;
            begin = last;
            last = begin + rail.quotient + int(more);
            over += (more ? rail.step : 0) - rail.remainder;
            const int past = std::min(last, rail.count);
            if (past <= begin)
                continue;
            int left = rail.dir > 0 ? rail.column + begin : rail.column - past + 1;
            int right = rail.dir > 0 ? rail.column + past : rail.column - begin + 1;
            left = std::max(left, x0) - x0;
            right = std::min(right, x1) - x0;
            if (left < right)
                spans[start[y - top] + count[y - top]++] = {left, right, colour};
        }
        rail.begin = begin;
        rail.end = last;
        rail.over = over;
    }

    /// Draws `spans` in order over `row` (with room for `kSlack` more pixels past them).
    static void applySpans(QRgb *row, const SpanList &spans)
    {
#if defined(__x86_64__) || defined(__i386__)
        static const bool wide = kCpuHas(KCpuFeature::Avx2);
        if (wide) {
            applySpansWide(row, spans);
            return;
        }
#endif
        for (const Span &span : spans) {
            for (int x = span.from; x < span.to; ++x)
                row[x] = over(row[x], span.colour);
        }
    }

#if defined(__x86_64__) || defined(__i386__)
    __attribute__((target("avx2"))) static void applySpansWide(QRgb *row, const SpanList &spans)
    {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        for (const Span &span : spans) {
            if (span.to - span.from == 1) {
                row[span.from] = over(row[span.from], span.colour);
                continue;
            }
            const __m256i add = _mm256_set1_epi32(int(span.colour));
            const __m256i keep = _mm256_set1_epi16(short(qAlpha(~span.colour)));
            for (int x = span.from; x < span.to; x += 8) {
                auto *at = reinterpret_cast<__m256i *>(row + x);
                const __m256i below = _mm256_loadu_si256(at);
                _mm256_storeu_si256(
                    at,
                    _mm256_blendv_epi8(below, over8(below, add, keep),
                                       _mm256_cmpgt_epi32(_mm256_set1_epi32(span.to - x), lanes)));
            }
        }
    }
#endif

    /// The columns from `from` to `to` a flat line has on row `y` (called for its rows in
    /// order); false when none.
    static bool pixels(Flat &rail, int y, int &from, int &to)
    {
        const qint64 rowEnd = qint64(y + 1) << 16;
        if (rail.y >= rowEnd || (rail.started && rail.begin >= rail.count))
            return false;
        if (rail.step == 0) {
            // Level: the whole line on its one row.
            rail.begin = 0;
            rail.end = rail.count;
            rail.started = true;
            if ((rail.y >> 16) != y)
                return false;
        } else if (!rail.started) {
            rail.begin = firstAt(rail, qint64(y) << 16);
            rail.end = firstAt(rail, rowEnd);
            rail.over = rail.y + rail.end * rail.step - rowEnd;
            rail.started = true;
        } else {
            const bool more = rail.over < rail.remainder;
            rail.begin = rail.end;
            rail.end = rail.begin + rail.quotient + int(more);
            rail.over += (more ? rail.step : 0) - rail.remainder;
        }
        const int end = std::min(rail.end, rail.count);
        const int begin = rail.begin;
        if (rail.step == 0)
            rail.begin = rail.count;
        if (end <= begin)
            return false;
        if (rail.dir > 0) {
            from = rail.column + begin;
            to = rail.column + end;
        } else {
            from = rail.column - end + 1;
            to = rail.column - begin + 1;
        }
        return true;
    }

    QImage *m_image = nullptr;
    QTransform m_transform;
    QPoint m_origin;
    QRect m_device;
    QRect m_rect;
    Lines m_rails;
    Lines m_stars;
    std::vector<Cross> m_cross;
};

} // namespace

void dxPaintStage(QPainter &painter, QSizeF size, const DxStageInput &in, DxStageCache &cache)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    const qreal ratio = pixelRatio(painter);
    const double w = size.width();
    const DxStageFloor floor = DxStageFloor::of(size, in.camera);
    // The routes' streaks go between the floor and the haze.
    const bool streaks = in.effect == u"routes";
    cache.ensure(size, in.light, in.palette, ratio);
    const bool stars = in.effect == u"constellation";
    const std::array<QPointF, 30> starPoints =
        stars ? starsOf(size, in) : std::array<QPointF, 30>();
    const std::vector<StarLine> lines =
        stars ? starLines(starPoints, size, in) : std::vector<StarLine>();
    // A line of two stars in one place is a dot, which the painter draws.
    const bool linesInRows = std::none_of(lines.begin(), lines.end(), [](const StarLine &line) {
        return line.line.p1() == line.line.p2();
    });
    std::optional<DirectFrame> direct = DirectFrame::of(painter, size, ratio);
    if (direct &&
        !direct->compose(floor, in, cache, ratio, !streaks, linesInRows ? &lines : nullptr))
        direct.reset();
    painter.save();
    // A clip of whole device pixels lets the raster engine draw thin lines straight into the
    // pixels rather than span by span.
    painter.setClipRect(
        QRectF(0, 0, std::ceil(w * ratio) / ratio, std::ceil(size.height() * ratio) / ratio),
        Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!direct) {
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
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (streaks)
        routes(painter, floor, in);
    if ((!direct || streaks) && !cache.haze().isNull())
        painter.drawImage(QPointF(0, cache.hazeTop() / ratio), cache.haze());
    if (in.effect == u"sparks")
        sparks(painter, size, in);
    else if (in.effect == u"confetti")
        confetti(painter, size, in);
    else if (stars)
        constellation(painter, starPoints, direct && linesInRows ? nullptr : &lines, in);
    else
        dustLayer(painter, size, in);
    painter.restore();
}
