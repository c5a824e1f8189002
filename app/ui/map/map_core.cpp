/*
 * Keeps a tile map's camera, tiles and overlays, and paints them through a cached picture.
 * Functions that move the camera end in clampCamera. The owner asks wantedTiles what is missing,
 * hands the answers to setTile, and calls prune to drop what the view no longer needs. Painting
 * goes through paintScene, which brings m_picture up to date with updatePicture and drawScene, and
 * then adds the attribution. New layers, circles, lines or background drop the picture whole,
 * while a tile only marks its own square stale.
 */
#include "ui/map/map_core.h"

#include "ui/map/map_type.h"
#include "ui/theme/roles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>

KMapCore::KMapCore() : m_background(KTone::kSlate100) {}

KMapCore::KMapCore(KLatLng centre, double zoom)
    : m_centre(centre), m_zoom(zoom), m_background(KTone::kSlate100)
{
    clampCamera();
}

// The picture needs no reset here: paintScene compares its size with the one the new viewport
// wants.
void KMapCore::setViewport(QSize size)
{
    m_viewport = size;
}

void KMapCore::setZoomRange(double minZoom, double maxZoom)
{
    m_minZoom = minZoom;
    // std::clamp needs ordered limits, so a maximum below the minimum is raised to it: 5 and 3
    // give the range 5 to 5.
    m_maxZoom = std::max(minZoom, maxZoom);
    clampCamera();
}

void KMapCore::clampCamera()
{
    // std::clamp would let a NaN through, and it would then spread into every projected position.
    if (!std::isfinite(m_zoom))
        m_zoom = m_minZoom;
    m_zoom = std::clamp(m_zoom, m_minZoom, m_maxZoom);
    m_centre.lat = std::clamp(m_centre.lat, -kmercator::kMaxLatitude, kmercator::kMaxLatitude);
    // Longitude stops at the edge instead of wrapping: 190 becomes 180, not -170.
    m_centre.lng = std::clamp(m_centre.lng, -180.0, 180.0);
}

void KMapCore::moveTo(KLatLng centre, double zoom)
{
    m_centre = centre;
    m_zoom = zoom;
    clampCamera();
}

void KMapCore::fitBounds(const KLatLngBounds &bounds, double insetPx, std::optional<double> maxZoom)
{
    // The caller's limit can lower the map's own maximum but not raise it.
    const double highest = std::min(m_maxZoom, maxZoom.value_or(m_maxZoom));
    moveTo(kmercator::centreOf(bounds),
           kmercator::fitZoom(bounds, QSizeF(m_viewport), insetPx, highest));
}

void KMapCore::fitBounds(const KLatLngBounds &bounds, const QMarginsF &padding, double minZoom,
                         double maxZoom)
{
    // The bounds are measured at zoom 0. A zoom step doubles their size, so log2 of room over size
    // is the zoom that just fits. A view 600 wide with 44 of padding on both sides leaves 512;
    // bounds 2 wide then fit at log2(256) = 8.
    const QPointF a = kmercator::project(bounds.southWest, 0);
    const QPointF b = kmercator::project(bounds.northEast, 0);
    const double w = std::abs(b.x() - a.x());
    const double h = std::abs(b.y() - a.y());
    // At least one pixel, so that padding larger than the view still gives a finite logarithm.
    const double availW = std::max(1.0, m_viewport.width() - padding.left() - padding.right());
    const double availH = std::max(1.0, m_viewport.height() - padding.top() - padding.bottom());
    // Bounds of a single point have neither width nor height and take this zoom; otherwise the
    // tighter side decides.
    double zoom = maxZoom;
    if (w > 0)
        zoom = std::min(zoom, std::log2(availW / w));
    if (h > 0)
        zoom = std::min(zoom, std::log2(availH / h));
    // When the caller's limits cross, the maximum wins. The map's own range comes after and has
    // the last word.
    zoom = std::clamp(zoom, std::min(minZoom, maxZoom), maxZoom);
    zoom = std::clamp(zoom, m_minZoom, m_maxZoom);
    // The bounds' centre goes to the middle of the padded area.
    const QPointF shift((padding.left() - padding.right()) / 2,
                        (padding.top() - padding.bottom()) / 2);
    // The camera moves against the shift: with 100 of padding on the left and 20 on the right it
    // goes 40 pixels left, and the bounds appear 40 pixels right of the view's middle.
    const QPointF centre = kmercator::project(kmercator::centreOf(bounds), zoom) - shift;
    moveTo(kmercator::unproject(centre, zoom), zoom);
}

void KMapCore::panBy(QPointF deltaPx)
{
    // The centre moves against the drag, so the map follows the pointer: a drag of 10 to the right
    // takes the centre 10 to the left.
    const QPointF centre = kmercator::project(m_centre, m_zoom) - deltaPx;
    m_centre = kmercator::unproject(centre, m_zoom);
    clampCamera();
}

void KMapCore::zoomAbout(QPointF viewPos, double zoom)
{
    // Read before m_zoom changes, because unproject works at the current zoom.
    const KLatLng anchor = unproject(viewPos);
    m_zoom = std::clamp(zoom, m_minZoom, m_maxZoom);
    // The anchor has to stay this far from the view's middle, so the new centre is the anchor's
    // place at the new zoom less this offset. Near the world's edge clampCamera may still move it.
    const QPointF offset = viewPos - QPointF(m_viewport.width(), m_viewport.height()) / 2;
    m_centre = kmercator::unproject(kmercator::project(anchor, m_zoom) - offset, m_zoom);
    clampCamera();
}

// World pixels relative to the camera, with the centre in the middle of the view: in an 800 by 600
// view it lands at (400, 300). The unproject function takes the same steps backwards.
QPointF KMapCore::project(KLatLng position) const
{
    return kmercator::project(position, m_zoom) - kmercator::project(m_centre, m_zoom) +
           QPointF(m_viewport.width(), m_viewport.height()) / 2;
}

KLatLng KMapCore::unproject(QPointF viewPos) const
{
    const QPointF world = kmercator::project(m_centre, m_zoom) + viewPos -
                          QPointF(m_viewport.width(), m_viewport.height()) / 2;
    return kmercator::unproject(world, m_zoom);
}

void KMapCore::replaceLayers(const QList<KTileLayer> &layers)
{
    m_layers.clear();
    m_picture = {};
    for (const KTileLayer &layer : layers)
        addLayer(layer);
}

// Returns the index that tile keys carry as their layer. Layers are painted in this order, later
// ones on top.
int KMapCore::addLayer(const KTileLayer &layer)
{
    m_layers.append(Layer{layer, {}, {}});
    m_picture = {};
    return int(m_layers.size()) - 1;
}

// The zoom whose tiles the layer shows now, or -1 when the layer is not shown at the camera's
// zoom; callers must test for that before using it. With maxZoom 20 and maxNativeZoom 18, a camera
// at 18.6 rounds to 19 and uses tiles of zoom 18, drawn larger. The index must be valid.
int KMapCore::tileZoom(int layer) const
{
    const KTileLayer &l = m_layers[layer].layer;
    const int rounded = int(std::lround(m_zoom));
    if (rounded < l.minZoom || rounded > l.maxZoom)
        return -1;
    return std::min(rounded, l.maxNativeZoom);
}

QString KMapCore::tileUrl(const KTileKey &key) const
{
    QString url = m_layers[key.layer].layer.urlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(key.z));
    url.replace(QLatin1String("{x}"), QString::number(key.x));
    url.replace(QLatin1String("{y}"), QString::number(key.y));
    return url;
}

// The tiles of zoom z that the view touches, widened by ring tiles on all sides and cut at the
// world's edge. With 256-pixel tiles, a camera zoom equal to z and a view from world x 600 to
// 1400, the columns are floor(2.34) = 2 to ceil(5.47) - 1 = 5; a ring of 1 makes them 1 to 6.
QRect KMapCore::tileRange(int z, int ring) const
{
    // Camera pixels per pixel of zoom z; the view's half size is divided by it to get into the
    // world of zoom z.
    const double scale = std::exp2(m_zoom - z);
    const QPointF centre = kmercator::project(m_centre, z);
    const QPointF half = QPointF(m_viewport.width(), m_viewport.height()) / (2 * scale);
    const double t = kmercator::kTileSize;
    // The world is 2^z tiles wide and high, so zoom 3 has indices 0 to 7.
    const int last = (1 << z) - 1;
    const int x0 = std::clamp(int(std::floor((centre.x() - half.x()) / t)) - ring, 0, last);
    const int y0 = std::clamp(int(std::floor((centre.y() - half.y()) / t)) - ring, 0, last);
    // Ceil less one leaves out a tile that only touches the view's far edge: an edge at exactly 5
    // tiles ends the range at index 4.
    const int x1 = std::clamp(int(std::ceil((centre.x() + half.x()) / t)) - 1 + ring, 0, last);
    const int y1 = std::clamp(int(std::ceil((centre.y() + half.y()) / t)) - 1 + ring, 0, last);
    // The range holds at least one tile, even when the view has no size.
    return QRect(QPoint(x0, y0), QPoint(std::max(x0, x1), std::max(y0, y1)));
}

// Lists the tiles that the view lacks, nearest to its middle first. It keeps no record of what was
// asked for, so a tile still on its way is listed again at the next call.
QList<KTileWant> KMapCore::wantedTiles() const
{
    struct Ranked {
        double distance;
        int layer;
        KTileWant want;
    };
    QList<Ranked> ranked;
    // Needed because tileRange gives at least one tile even for an empty view.
    if (m_viewport.isEmpty())
        return {};
    for (int i = 0; i < int(m_layers.size()); ++i) {
        const int z = tileZoom(i);
        if (z < 0)
            continue;
        const QRect range = tileRange(z, 0);
        const QPointF centre = kmercator::project(m_centre, z) / kmercator::kTileSize;
        for (int y = range.top(); y <= range.bottom(); ++y) {
            for (int x = range.left(); x <= range.right(); ++x) {
                const KTileKey key{i, z, x, y};
                // A failed tile counts as answered and is not asked for again.
                if (m_layers[i].tiles.contains(key) || m_layers[i].failed.contains(key))
                    continue;
                // Measured in tiles, from the middle of the tile to the camera's centre.
                const double dx = x + 0.5 - centre.x();
                const double dy = y + 0.5 - centre.y();
                ranked.append({dx * dx + dy * dy,
                               i,
                               {key, tileUrl(key), m_layers[i].layer.userAgentPackage,
                                m_layers[i].layer.colourMatrix, m_layers[i].layer.tilePixels}});
            }
        }
    }
    // At equal distance the lower layer comes first, and the stable sort leaves the remaining ties
    // in row order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        return a.distance != b.distance ? a.distance < b.distance : a.layer < b.layer;
    });
    QList<KTileWant> out;
    out.reserve(ranked.size());
    for (const Ranked &r : ranked)
        out.append(r.want);
    return out;
}

// Takes the answer for a wanted tile. A null image means that loading failed: the key is
// remembered as failed and an image held for it is dropped.
void KMapCore::setTile(const KTileKey &key, const QImage &image)
{
    // An answer whose layer index is out of range is ignored.
    if (key.layer < 0 || key.layer >= int(m_layers.size()))
        return;
    Layer &layer = m_layers[key.layer];
    if (image.isNull()) {
        layer.failed.insert(key);
        layer.tiles.remove(key);
    } else {
        layer.tiles.insert(key, image);
    }
    touchTile(key);
}

// Marks the part of the picture that a tile covers, so that the next paint draws only that again.
void KMapCore::touchTile(const KTileKey &key)
{
    // A picture that is missing or of another zoom is drawn whole at the next paint, so there is
    // nothing to mark.
    if (m_picture.image.isNull() || m_picture.zoom != m_zoom || key.z < 0 || key.z > 30)
        return;
    // The tile's square at the camera's zoom on whole world pixels, as `paintLayer` lays it (a
    // coarser tile standing in covers the squares of its parts), and a device pixel around it
    // for what a smooth scaling reads across its edge.
    const double size = kmercator::kTileSize * std::exp2(m_zoom - key.z);
    // With 256-pixel tiles and the camera at zoom 15, a tile of zoom 14 has size 512, and its
    // column 3 runs from 1536 to 2048.
    const QPointF from(std::floor(key.x * size), std::floor(key.y * size));
    const QPointF to(std::floor((key.x + 1) * size), std::floor((key.y + 1) * size));
    const double scale = m_picture.scale;
    const QRectF square(from * scale, to * scale);
    const QRect held(m_picture.origin, m_picture.image.size());
    if (!square.intersects(QRectF(held)))
        return;
    // Cut to the picture, so that the stale region stays inside it.
    m_picture.stale += square.toAlignedRect().adjusted(-1, -1, 1, 1) & held;
}

bool KMapCore::holds(const KTileKey &key) const
{
    return key.layer >= 0 && key.layer < int(m_layers.size()) &&
           m_layers[key.layer].tiles.contains(key);
}

// Gives a null image for a tile that is not held as well as for a layer index out of range.
QImage KMapCore::tile(const KTileKey &key) const
{
    if (key.layer < 0 || key.layer >= int(m_layers.size()))
        return {};
    return m_layers[key.layer].tiles.value(key);
}

bool KMapCore::failed(const KTileKey &key) const
{
    return key.layer >= 0 && key.layer < int(m_layers.size()) &&
           m_layers[key.layer].failed.contains(key);
}

int KMapCore::heldTiles() const
{
    int n = 0;
    for (const Layer &layer : m_layers)
        n += int(layer.tiles.size());
    return n;
}

// Drops tiles that the view no longer needs. At the layer's current zoom it keeps the view and
// keepBuffer tiles around it. Tiles of other zooms stay until the view is complete, since
// paintLayer lets coarser ones stand in for missing tiles.
void KMapCore::prune()
{
    for (int i = 0; i < int(m_layers.size()); ++i) {
        Layer &layer = m_layers[i];
        const int z = tileZoom(i);
        if (z < 0) {
            // Reset only if tiles were held, so that pruning a hidden layer again does not force a
            // full redraw.
            if (!layer.tiles.isEmpty())
                m_picture = {};
            layer.tiles.clear();
            continue;
        }
        const QRect kept = tileRange(z, std::max(0, layer.layer.keepBuffer));
        const QRect view = tileRange(z, 0);
        // Complete means that each tile in view has either arrived or failed; a failed one will
        // not come, so waiting for it would keep the old zooms for good.
        bool complete = true;
        for (int y = view.top(); y <= view.bottom() && complete; ++y)
            for (int x = view.left(); x <= view.right() && complete; ++x)
                complete =
                    layer.tiles.contains({i, z, x, y}) || layer.failed.contains({i, z, x, y});
        for (auto it = layer.tiles.begin(); it != layer.tiles.end();) {
            const bool keep = it.key().z == z ? kept.contains(it.key().x, it.key().y) : !complete;
            if (keep) {
                ++it;
            } else {
                // The dropped tile may be showing in the picture. It is marked before the erase,
                // while its key can still be read.
                touchTile(it.key());
                it = layer.tiles.erase(it);
            }
        }
    }
}

// The attribution is painted after the scene and outside the cached picture, so it stays in its
// corner while the map moves. The save and restore also undo the font and pen that it sets.
void KMapCore::paint(QPainter &painter) const
{
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), m_viewport));
    paintScene(painter);
    paintAttribution(painter);
    painter.restore();
}

// Whether the shown layers have an answer for each tile in view. Failed tiles count, so one broken
// tile does not hold back the picture's margin.
bool KMapCore::viewComplete() const
{
    for (int i = 0; i < int(m_layers.size()); ++i) {
        const int z = tileZoom(i);
        if (z < 0)
            continue;
        const QRect view = tileRange(z, 0);
        for (int y = view.top(); y <= view.bottom(); ++y)
            for (int x = view.left(); x <= view.right(); ++x)
                if (!m_layers[i].tiles.contains({i, z, x, y}) &&
                    !m_layers[i].failed.contains({i, z, x, y}))
                    return false;
    }
    return true;
}

void KMapCore::paintScene(QPainter &painter) const
{
    const QPointF topLeft =
        kmercator::project(m_centre, m_zoom) - QPointF(m_viewport.width(), m_viewport.height()) / 2;
    // A pan moves the whole picture of tiles and lines without changing it, so it is drawn
    // once per zoom (with a margin around the view once the view's tiles are all there) and
    // laid on whole device pixels, as the tiles themselves are; what changes is drawn again
    // alone (the band a pan brings in, a tile's square), and new lines or a new zoom draw it
    // all. Painters that rotate, shear or scale unevenly are drawn into directly.
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    if (device.type() > QTransform::TxScale || scale <= 0 || !qFuzzyCompare(scale, device.m22())) {
        painter.translate(-topLeft);
        drawScene(painter, QRectF(topLeft, QSizeF(m_viewport)));
        painter.translate(topLeft);
        return;
    }
    const QSize viewPx = (QSizeF(m_viewport) * scale).toSize();
    const QPointF topLeftPx = topLeft * scale;
    // The corner is rounded down and one pixel added, so partly covered pixels at both ends are
    // included: a view from 10.6 to 110.6 takes pixels 10 to 110.
    const QRect view(QPoint(int(std::floor(topLeftPx.x())), int(std::floor(topLeftPx.y()))),
                     viewPx + QSize(1, 1));
    // The picture holds the view and, once the view's tiles are all there, a margin around
    // it; the view leaving it (or the margin coming) moves the picture to hold the view again.
    const int margin = viewComplete() ? int(std::ceil(256 * scale)) : 0;
    const QRect held(m_picture.origin, m_picture.image.size());
    const bool same =
        !m_picture.image.isNull() && m_picture.zoom == m_zoom && m_picture.scale == scale;
    const QSize wanted = view.size() + QSize(2 * margin, 2 * margin);
    // While the view stays inside the margin the picture keeps its place, and updatePicture only
    // draws what is stale. Otherwise the picture is laid out around the view again.
    if (!same || !held.contains(view) || held.size() != wanted)
        updatePicture(view.adjusted(-margin, -margin, margin, margin), scale);
    else
        updatePicture(held, scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Where the picture's corner falls in the view, in device pixels. It is rounded there and only
    // then divided by the scale, so picture pixels land on device pixels and need no smoothing.
    const QPointF at = QPointF(m_picture.origin) - topLeftPx;
    painter.drawImage(QRectF(QPointF(std::round(at.x()), std::round(at.y())) / scale,
                             QSizeF(m_picture.image.size()) / scale),
                      m_picture.image);
    painter.restore();
}

namespace {

/// Copies `rect` of `from` to `at` in `to` (images of one format, four bytes a pixel); `from`
/// may be `to`, the two places overlapping.
void copyPixels(const QImage &from, QImage &to, const QRect &rect, QPoint at)
{
    // Nothing is clipped here: the caller must give a source and a target that lie inside their
    // images.
    if (rect.isEmpty())
        return;
    // Tested before bits(), which may detach the target and move its pixels. An in-place copy then
    // reads from the address that bits() returned.
    const bool inPlace = from.constBits() == to.constBits();
    uchar *target = to.bits();
    const uchar *source = inPlace ? target : from.constBits();
    const qsizetype sourceLine = from.bytesPerLine();
    const qsizetype targetLine = to.bytesPerLine();
    const std::size_t bytes = std::size_t(rect.width()) * 4;
    // Rows downwards go from the last, so that a row is read before it is written over.
    const bool upwards = inPlace && at.y() > rect.y();
    for (int i = 0; i < rect.height(); ++i) {
        const int row = upwards ? rect.height() - 1 - i : i;
        // A sideways move in place makes a row overlap itself, which memmove allows and memcpy
        // does not.
        std::memmove(target + (at.y() + row) * targetLine + qsizetype(at.x()) * 4,
                     source + (rect.y() + row) * sourceLine + qsizetype(rect.x()) * 4, bytes);
    }
}

} // namespace

// Makes the picture cover the given area, in device pixels counted from the world's origin, and
// draws only what it cannot reuse. A picture of another zoom or scale is not reused at all: held
// is then empty, and the whole area becomes stale.
void KMapCore::updatePicture(const QRect &area, double scale) const
{
    Picture &picture = m_picture;
    bool same = !picture.image.isNull() && picture.zoom == m_zoom && picture.scale == scale;
    // Drawn in parts, the picture meets itself pixel for pixel where the device's pixels are
    // the world's; on a scaled device (a frame fitted to another window) a change draws it all.
    if (same && scale != 1.0 &&
        (QRect(picture.origin, picture.image.size()) != area || !picture.stale.isEmpty()))
        same = false;
    const QRect held = same ? QRect(picture.origin, picture.image.size()) : QRect();
    // Stale squares are counted from the world's origin, not from the picture's corner, so they
    // stay right when the picture moves.
    QRegion stale = same ? picture.stale & area : QRegion(area);
    if (held != area) {
        // What the picture holds of the area moves to its place there; only the rest is
        // drawn. A pan within the map's bounds thus draws a band along one or two edges.
        const QRect kept = held & area;
        if (picture.image.size() != area.size() || kept.isEmpty()) {
            // Four bytes a pixel, as copyPixels needs. The new image starts with undefined pixels,
            // but those not copied into it are added to the stale region and drawn below.
            QImage image(area.size(), QImage::Format_RGB32);
            if (!kept.isEmpty())
                copyPixels(picture.image, image, kept.translated(-held.topLeft()),
                           kept.topLeft() - area.topLeft());
            picture.image = std::move(image);
        } else {
            // When a picture 1000 wide moves from x 0 to x 30, columns 30 to 999 are copied to 0
            // to 969, and only the band from 1000 to 1029 is drawn.
            copyPixels(picture.image, picture.image, kept.translated(-held.topLeft()),
                       kept.topLeft() - area.topLeft());
        }
        stale += QRegion(area).subtracted(QRegion(kept));
        picture.origin = area.topLeft();
        picture.zoom = m_zoom;
        picture.scale = scale;
    }
    picture.stale = {};
    if (stale.isEmpty())
        return;
    // The picture holds device pixels; its painter scales by hand, since a device pixel
    // ratio below 1 (a frame scaled down to a small window) is not applied to an image's
    // painter.
    QPainter p(&picture.image);
    const QPointF worldTopLeft = QPointF(area.topLeft()) / scale;
    for (const QRect &rect : stale) {
        // Reset for each rectangle, or the scales and shifts would add up. The clip is set before
        // them because it is given in the image's own pixels.
        p.resetTransform();
        p.setClipRect(rect.translated(-area.topLeft()));
        p.scale(scale, scale);
        p.translate(-worldTopLeft);
        drawScene(p, QRectF(QPointF(rect.topLeft()) / scale, QSizeF(rect.size()) / scale));
        m_pictureDrawn += qint64(rect.width()) * rect.height();
    }
}

// Draws the given part of the world, back to front: background, tile layers, circles, lines. The
// painter must already map world pixels at the camera's zoom to its device.
void KMapCore::drawScene(QPainter &painter, const QRectF &world) const
{
    painter.fillRect(world, m_background);
    for (int i = 0; i < int(m_layers.size()); ++i)
        paintLayer(painter, i, world);
    paintCircles(painter);
    strokeLines(painter, QPointF(0, 0), world);
}

void KMapCore::paintCircles(QPainter &painter) const
{
    if (m_circles.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const KMapCircle &circle : m_circles) {
        // Metres per pixel depend on latitude, so the circle's own is used: 100 metres at 2 metres
        // a pixel give a radius of 50.
        const double r = circle.radiusMetres / kmercator::metresPerPixel(circle.centre.lat, m_zoom);
        if (!std::isfinite(r) || r <= 0)
            continue;
        const QPointF centre = kmercator::project(circle.centre, m_zoom);
        painter.setBrush(circle.fill);
        // No pen at all for a missing outline, since Qt draws a pen of width 0 as a one-pixel
        // line.
        if (circle.outlineWidth > 0 && circle.outline.alpha() > 0)
            painter.setPen(QPen(circle.outline, circle.outlineWidth));
        else
            painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, r, r);
    }
    painter.restore();
}

void KMapCore::setCircles(QList<KMapCircle> circles)
{
    m_circles = std::move(circles);
    m_picture = {};
}

double KMapCore::pixelsOf(double metres, KLatLng position) const
{
    return metres / kmercator::metresPerPixel(position.lat, m_zoom);
}

void KMapCore::setBackground(const QColor &colour)
{
    m_background = colour;
    m_picture = {};
}

// Draws the layer's tiles that touch the given area. A missing tile is filled from a coarser one
// if there is one, and otherwise shows what was painted before.
void KMapCore::paintLayer(QPainter &painter, int index, const QRectF &world) const
{
    const int z = tileZoom(index);
    if (z < 0)
        return;
    const Layer &layer = m_layers[index];
    if (layer.tiles.isEmpty())
        return;
    // With 256-pixel tiles, a camera at 15.5 uses tiles of zoom 16 at a scale of about 0.707, some
    // 181 pixels wide.
    const double scale = std::exp2(m_zoom - z);
    const double size = kmercator::kTileSize * scale;
    const bool scaled = std::abs(scale - 1.0) > 1e-6;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    // The painter's world pixels at the camera's zoom; tiles from the world's origin.
    const QPointF origin(0, 0);
    const int last = (1 << z) - 1;
    // Taken from the area being drawn, not from the view, because updatePicture also asks for
    // narrow bands and for the margin.
    const QRect range(QPoint(std::clamp(int(std::floor(world.left() / size)), 0, last),
                             std::clamp(int(std::floor(world.top() / size)), 0, last)),
                      QPoint(std::clamp(int(std::ceil(world.right() / size)) - 1, 0, last),
                             std::clamp(int(std::ceil(world.bottom() / size)) - 1, 0, last)));
    for (int y = range.top(); y <= range.bottom(); ++y) {
        for (int x = range.left(); x <= range.right(); ++x) {
            // Whole-pixel edges, so that neighbouring tiles meet without seams.
            const QPoint topLeft(int(std::floor(origin.x() + x * size)),
                                 int(std::floor(origin.y() + y * size)));
            // The width comes from the next tile's edge, not from a rounded size: at size 181.5
            // the columns start at 0, 181 and 363, so they are 181 and 182 wide.
            const QPoint next(int(std::floor(origin.x() + (x + 1) * size)),
                              int(std::floor(origin.y() + (y + 1) * size)));
            const QRect target(topLeft, QSize(next.x() - topLeft.x(), next.y() - topLeft.y()));
            const auto found = layer.tiles.constFind({index, z, x, y});
            if (found != layer.tiles.constEnd()) {
                // A tile that fits its square exactly is copied without any scaling.
                if (!scaled && found->width() == target.width() &&
                    found->height() == target.height())
                    painter.drawImage(target.topLeft(), *found);
                else
                    painter.drawImage(target, *found);
                continue;
            }
            // A coarser tile held from before stands in for the missing one.
            for (int up = 1; up <= 4 && z - up >= 0; ++up) {
                // A step up halves the indices, so column 13 at zoom 10 lies in column 3 at zoom
                // 8. The search starts at the nearest coarser zoom and goes up four at most.
                const KTileKey parent{index, z - up, x >> up, y >> up};
                const auto p = layer.tiles.constFind(parent);
                if (p == layer.tiles.constEnd())
                    continue;
                // The part of the coarser tile that covers this square. For column 13 in parent
                // column 3, two zooms up, it is part 13 - 12 = 1 of 4: in an image 256 wide,
                // pixels 64 to 128.
                const int parts = 1 << up;
                const double part = double(p->width()) / parts;
                const QRectF source((x - (parent.x << up)) * part, (y - (parent.y << up)) * part,
                                    part, part);
                // A part is usually enlarged, so it is smoothed even at a whole zoom; the layer's
                // own setting is put back for the next tile.
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(QRectF(target), *p, source);
                painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
                break;
            }
        }
    }
}

void KMapCore::setPolylines(QList<KMapPolyline> lines)
{
    m_lines = std::move(lines);
    m_picture = {};
}

// The factor that makes a whole number of dash repetitions fill the length. A pattern of 10 and 5
// on a length of 100 fits 6 times, so it is stretched by 100 / 90, about 1.11.
double kDashStretch(const QList<double> &dash, double length)
{
    double period = 0;
    for (const double d : dash)
        period += d;
    // An odd pattern counts its last entry twice, because strokeLines repeats that entry to make
    // the pattern even.
    if (dash.size() % 2)
        period += dash.last();
    // An empty or all-zero pattern, or a line no longer than one repetition, is left unstretched;
    // this also avoids dividing by zero below.
    if (period <= 0 || !(length > period))
        return 1;
    const double repetitions = std::floor(length / period);
    return length / (repetitions * period);
}

void KMapCore::strokeLines(QPainter &painter, QPointF origin, const QRectF &within) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF points;
    for (const KMapPolyline &line : m_lines) {
        if (line.points.size() < 2)
            continue;
        points.clear();
        for (const KLatLng &point : line.points)
            points.append(kmercator::project(point, m_zoom) - origin);
        // A line whose stroke cannot reach the area draws nothing there.
        const double reach = line.width / 2 + 2;
        // An empty area means no limit. The widening also gives a level or upright line's box some
        // area, without which intersects would not find it.
        if (!within.isEmpty() &&
            !points.boundingRect().adjusted(-reach, -reach, reach, reach).intersects(within))
            continue;
        QPainterPath path;
        path.addPolygon(points);
        QPen pen(line.colour, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Dash lengths are divided by the width below, so it must not be zero.
        if (!line.dash.isEmpty() && line.width > 0) {
            // Stretched so that the line holds a whole number of repetitions.
            const double stretch = line.wholeDashes ? kDashStretch(line.dash, path.length()) : 1;
            // Qt counts dashes in pen widths.
            QList<qreal> pattern;
            for (const double length : line.dash)
                pattern.append(std::max(0.01, stretch * length / line.width));
            // Qt wants dashes and gaps in pairs, so a single 6 becomes 6 and 6.
            if (pattern.size() % 2)
                pattern.append(pattern.last());
            pen.setDashPattern(pattern);
        }
        painter.strokePath(path, pen);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void KMapCore::paintAttribution(QPainter &painter) const
{
    if (m_attribution.isEmpty())
        return;
    QFont font = painter.font();
    font.setPixelSize(map_type::kPaintAttributionPx);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double pad = 4;
    const QSizeF text(metrics.horizontalAdvance(m_attribution), metrics.height());
    // The box sits in the view's bottom right corner: a text of 100 by 12 in an 800 by 600 view
    // gets a box of 108 by 20 at (692, 580).
    const QRectF box(m_viewport.width() - text.width() - 2 * pad,
                     m_viewport.height() - text.height() - 2 * pad, text.width() + 2 * pad,
                     text.height() + 2 * pad);
    QColor fill = KTone::kWhite;
    // Slightly see-through, so the map still shows behind the text.
    fill.setAlphaF(0.8);
    painter.fillRect(box, fill);
    painter.setPen(KTone::kSlate700);
    painter.drawText(box, Qt::AlignCenter, m_attribution);
}
