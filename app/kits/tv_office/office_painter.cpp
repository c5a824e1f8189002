// The office scene painter: the frame's composition, the sprite batch and its primitives, the
// night veil, the glows, the dusk tint, the V3 caches and overlays.
#include "kits/tv_office/office_painter.h"

#include "kits/tv_office/office_fixtures.h"
#include "kits/tv_office/office_palette.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace office_world;

namespace ai_office {

namespace {

// Side of the largest piece `rect` puts in the batch, in world pixels.
constexpr int kBlock = 64;
// Height of the sky strip from the top of the world. The eight bands that `drawSky` fills, 6 px
// each, add up to this height, so the two must change together.
constexpr int kSkyH = 48;

/// Rounds halves away from zero.
double roundAway(double v)
{
    return std::round(v);
}

// True when none of the values is infinite or NaN. Arguments left out count as 0, so one call can
// check from one to four numbers.
bool finite(double a, double b = 0, double c = 0, double d = 0)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

QColor withAlpha(QRgb rgb, double alpha)
{
    // `fromRgb` drops the alpha held in `rgb`, so the opacity comes from `alpha` alone. It is
    // clamped first because `setAlphaF` takes only 0 to 1.
    QColor colour = QColor::fromRgb(rgb);
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

} // namespace

AiOfficePainter::AiOfficePainter(AiOfficeV2View &view) : m_view(view)
{
    // The world image is only read where it stands (scaled into the view, its bits blended):
    // its painter stays begun from frame to frame.
    m_world.setKeepsPainter(true);
}

// --- Frame table --------------------------------------------------------------------------

void AiOfficePainter::installBake()
{
    // Frame numbers are positions in `m_rects`, so they mean nothing once the atlas changes. The
    // numbers remembered in `m_thingFrames` therefore go together with the tables they point into.
    m_frames.clear();
    m_rects.clear();
    m_keys.clear();
    m_thingFrames.clear();
    m_white = m_glow = -1;
    const std::optional<office_art::OBaked> &baked = m_view.baked();
    // Without a bake the tables stay empty, and `paint` calls this again in the first frame that
    // has one.
    if (!baked)
        return;
    m_rects.reserve(std::size_t(baked->rects.size()));
    for (auto it = baked->rects.cbegin(); it != baked->rects.cend(); ++it) {
        const office_art::OAtlasRect &r = it.value();
        // The number is read before the rectangle is appended, so the first key gets 0 and finds
        // its place in `m_rects[0]` and its name in `m_keys[0]`. The two lists must grow in step,
        // or `keyOf` would name the wrong frame.
        m_frames.insert(it.key(), int(m_rects.size()));
        m_rects.emplace_back(r.x, r.y, r.w, r.h);
        m_keys.append(it.key());
    }
    // `drawBatch` reads the atlas as premultiplied 32-bit words straight from memory, so the
    // format is settled once here and not in each frame.
    m_atlas = m_view.images().atlas.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_background = m_view.images().background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Sprites with a fixed role are looked up by name once, and drawing then works with plain
    // numbers.
    m_white = frameOf(QStringLiteral("white"));
    m_shadow = frameOf(QStringLiteral("shadow"));
    m_elevator = frameOf(QStringLiteral("elevator"));
    m_forklift[0] = frameOf(office_art::forkliftKey(-1));
    m_forklift[1] = frameOf(office_art::forkliftKey(1));
    m_robot[0] = frameOf(office_art::robotKey(0));
    m_robot[1] = frameOf(office_art::robotKey(1));
    m_glow = frameOf(QStringLiteral("glow"));
}

QString AiOfficePainter::keyOf(int frame) const
{
    // A negative or too large number gives a null string, so the result of a failed lookup can be
    // passed in without a check.
    return frame >= 0 && frame < m_keys.size() ? m_keys.at(frame) : QString();
}

// --- Primitives ---------------------------------------------------------------------------

QRgb AiOfficePainter::cc(const QString &colour)
{
    // One table for the whole program's office painters (the interface thread's).
    static QHash<QString, QRgb> cache;
    // No lock guards the table, so every caller has to be on that one thread.
    const auto found = cache.constFind(colour);
    if (found != cache.constEnd())
        return found.value();
    const QRgb argb = office_art::pxColor(colour);
    cache.insert(colour, argb);
    return argb;
}

void AiOfficePainter::rect(double x, double y, double w, double h, QRgb colour)
{
    // Written as `!(w > 0)` so that NaN is turned away too, which `w <= 0` would let through. An
    // infinite size must not get past this line, since the loops below would not end.
    if (!(w > 0) || !(h > 0) || !finite(x, y, w, h))
        return;
    // Cuts the area into blocks of at most 64 × 64, the last in each direction holding the rest. A
    // rectangle of 150 × 10 becomes three entries, 64, 64 and 22 wide, at offsets 0, 64 and 128.
    for (double dy = 0; dy < h; dy += kBlock) {
        for (double dx = 0; dx < w; dx += kBlock)
            m_batch.push_back({x + dx, y + dy, m_white, colour, std::min(w - dx, double(kBlock)),
                               std::min(h - dy, double(kBlock))});
    }
}

void AiOfficePainter::line(QPointF from, QPointF to, QRgb colour)
{
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    if (!finite(from.x(), from.y(), dx, dy))
        return;
    // One step per pixel of the longer axis leaves no gap in the line. From (0, 0) to (4, 2) n is
    // 4, and the dots fall on (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2), the halves being rounded
    // up.
    const int n = int(std::ceil(std::max(std::abs(dx), std::abs(dy))));
    for (int i = 0; i <= n; ++i) {
        // When both ends are the same point n is 0. The loop still runs once, and this test avoids
        // dividing by zero, so a single dot is drawn.
        const double f = n == 0 ? 0 : double(i) / n;
        rect(roundAway(from.x() + dx * f), roundAway(from.y() + dy * f), 1, 1, colour);
    }
}

const char *AiOfficePainter::glyph(QChar c)
{
    // The office art's pixel font; its patterns are string literals, so the view ends in a NUL.
    return office_art::pixelGlyph(c).data();
}

void AiOfficePainter::text(const QString &t, double x, double y, QRgb colour)
{
    // The text is put in upper case before its patterns are looked up, so small and capital
    // letters look alike.
    const QString upper = t.toUpper();
    for (const QChar c : upper) {
        const char *bits = glyph(c);
        // A pattern is five rows of three cells, read left to right and top to bottom: j = 7 is
        // column 1 of row 2. All fifteen characters are read, so a pattern may not be shorter.
        for (int j = 0; j < 15; ++j) {
            if (bits[j] == '1')
                rect(x + j % 3, y + j / 3, 1, 1, colour);
        }
        // Three columns and one empty one, so a word of five letters covers 19 px. `benchPlate`
        // reckons the width of its plate with the same step of 4.
        x += 4;
    }
}

void AiOfficePainter::sprFrame(int frame, double x, double y, QRgb tint)
{
    // A negative number stands for a sprite that isn't in the atlas. It is dropped quietly here,
    // so callers can pass on a lookup's result unchecked.
    if (frame < 0 || !finite(x, y))
        return;
    // The size stays 0 because `drawBatch` takes it from the frame's rectangle. Only the white
    // block carries a width and height of its own.
    m_batch.push_back({x, y, frame, tint, 0, 0});
}

QRgb AiOfficePainter::mixed(int pair, const QString &a, const QString &b, double t)
{
    // The upper half of the key is the pair and the lower half the share in millionths, so t = 0.5
    // is stored as 500000. The colours themselves aren't in the key: one `pair` number must stand
    // for the same `a` and `b` in every call, or a caller gets the colours of another.
    const quint64 key = (quint64(pair) << 32) | quint32(std::lround(std::clamp(t, 0.0, 1.0) * 1e6));
    const auto found = m_mixed.constFind(key);
    if (found != m_mixed.constEnd())
        return found.value();
    const QRgb colour = cc(office_art::mix(a, b, t));
    // The share drifts with the light, so new keys keep coming. Emptying the whole table past 4096
    // entries bounds it, and as colours are handed out by value no caller is left with a dangling
    // one.
    if (m_mixed.size() > 4096)
        m_mixed.clear();
    m_mixed.insert(key, colour);
    return colour;
}

void AiOfficePainter::spr(const QString &key, double x, double y, QRgb tint)
{
    // The key is looked up on each call. For things drawn in every frame a remembered frame number
    // and `sprFrame` are the cheaper way.
    const int frame = frameOf(key);
    if (frame < 0 || !finite(x, y))
        return;
    m_batch.push_back({x, y, frame, tint, 0, 0});
}

bool AiOfficePainter::passes(const QRectF &v, double x, double y, double w, double h)
{
    // Tells whether a box is near enough to the view to be drawn. The margin is 8 px at the left,
    // right and bottom, but 40 px above: with the view's top at 200, a box that ends at 165 passes
    // and one that ends at 155 does not. NaN fails every comparison and so counts as out of view.
    return x < v.right() + 8 && x + w > v.left() - 8 && y < v.bottom() + 8 && y + h > v.top() - 40;
}

// --- Lights -------------------------------------------------------------------------------

double AiOfficePainter::lightLevel(const OLight &light, double dark)
{
    // A monitor glows by day as well, from 0.22 with no darkness to 0.47 at full darkness. One
    // that is off, or has no object behind it, gives nothing.
    if (light.kind == u"monitor") {
        if (light.refObj && light.refObj->state != u"off")
            return 0.22 + 0.25 * dark;
        return 0;
    }
    // Street lights start at a darkness of 0.2 with a small jump, from 0 to about 0.07, and reach
    // 0.35 at full darkness.
    if (light.kind == u"street")
        return dark > 0.2 ? 0.35 * dark : 0;
    // A ceiling light also follows its room's light, so at half light and full darkness it gives
    // 0.05.
    if (light.kind == u"ceiling") {
        if (light.room && light.room->lit > 0 && dark > 0.2)
            return 0.1 * dark * light.room->lit;
        return 0;
    }
    // The strength comes from the light's own `glow` and not from the darkness. It can change from
    // frame to frame, which is why `drawGlows` keeps this kind out of the cached light map.
    if (light.kind == u"dyn")
        return 0.35 * light.glow;
    // A kind not named above gives no light, and the callers skip a level that isn't above 0.
    return 0;
}

double AiOfficePainter::roomVeil(const ORoom &room, double dark)
{
    // Outdoors no light counts, so the veil is at full strength. A room marked `dark` is treated
    // as at least 0.45 lit. At full darkness the veil is 1 outdoors, 0.22 in a fully lit room and
    // about 0.65 in an unlit room marked `dark`.
    const double l = room.outdoor ? 0 : room.dark ? std::max(room.lit, 0.45) : room.lit;
    return (1 - 0.78 * l) * dark;
}

void AiOfficePainter::addGlow(std::vector<AiCanvas::Sprite> &out, const OLight &light, double k,
                              double scale, QPointF shift) const
{
    // Without the glow sprite there is nothing to draw, and this test also guards the index into
    // `m_rects` below.
    if (m_glow < 0 || !finite(light.x, light.y, light.r))
        return;
    // Monitors get a smaller disc. `drawGlows` uses the same factor when it leaves out lights
    // beyond the view, so a change here has to be made there too, or discs would vanish at the
    // edges while still partly visible.
    const double r = light.r * (light.kind == u"monitor" ? 0.8 : 1);
    if (!(r > 0))
        return;
    const QRgb rgb = cc(light.color);
    // The strength travels as the tint's alpha, with the light's colour in the other channels. A k
    // of 0.5 becomes 128.
    const int alpha = int(std::lround(std::clamp(k, 0.0, 1.0) * 255));
    const QRect &glow = m_rects[std::size_t(m_glow)];
    // The 64 × 64 disc scaled to 2r, its centre on the light.
    out.push_back({QPointF((light.x + shift.x()) * scale, (light.y + shift.y()) * scale),
                   2 * r / 64 * scale, 0, QRect(glow.x(), glow.y(), 64, 64),
                   qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), alpha)});
}

// --- V3 caches ----------------------------------------------------------------------------

} // namespace ai_office

const QImage &ai_office::AiOfficeV3State::sprite(const QString &key,
                                                 const std::function<void(QPainter &)> &draw,
                                                 double w, double h, double scale)
{
    // The scale is part of the key with two decimals, so 1.501 and 1.504 share one picture while
    // 1.50 and 1.51 get one each.
    const QString cacheKey = key + QLatin1Char('|') + QString::number(scale, 'f', 2);
    const auto found = spriteIndex.find(cacheKey);
    if (found != spriteIndex.end()) {
        // The list runs from the least to the most recently used picture. `splice` moves the entry
        // to the end without copying it, and the iterator kept in `spriteIndex` stays valid.
        spriteOrder.splice(spriteOrder.end(), spriteOrder, found.value());
        return spriteOrder.back().second;
    }
    // Rounded up so that a part of a pixel at the edge isn't cut off: 10.2 at a scale of 1.5 needs
    // 16. At least 1, because an image without width or height is null and can't be painted on.
    const int iw = std::max(1, int(std::ceil(w * scale)));
    const int ih = std::max(1, int(std::ceil(h * scale)));
    QImage image(iw, ih, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in a block of its own, as it has to be finished before the image is
        // moved into the list.
        QPainter painter(&image);
        painter.scale(scale, scale);
        if (draw)
            draw(painter);
    }
    // Room is made before the new picture goes in, so the list doesn't grow past `kMaxSprites`.
    // The index entry goes first, since its key is read from the list entry. A reference handed
    // out earlier is dead once its picture is dropped here, so callers shouldn't keep one across
    // calls.
    while (spriteOrder.size() >= kMaxSprites) {
        spriteIndex.remove(spriteOrder.front().first);
        spriteOrder.pop_front();
    }
    spriteOrder.emplace_back(cacheKey, std::move(image));
    spriteIndex.insert(cacheKey, std::prev(spriteOrder.end()));
    return spriteOrder.back().second;
}

bool ai_office::AiOfficeV3State::hasSprite(const QString &key, double scale) const
{
    // The key has to be built exactly as in `sprite`. Asking doesn't count as a use: the order in
    // which pictures are dropped stays as it is.
    return spriteIndex.contains(key + QLatin1Char('|') + QString::number(scale, 'f', 2));
}

const QImage &ai_office::AiOfficeV3State::lightmap(const OWorld &world,
                                                   const std::function<void(AiCanvas &)> &draw,
                                                   double t)
{
    // Tells the caller whether this very call drew the map, so it is cleared at each call and set
    // only at the end of a rebuild.
    lightRebuilt = false;
    // The map is kept until `t` has moved on by 1. Lights that change in between show at the next
    // rebuild.
    if (!lightImg.isNull() && t - lightAt < 1)
        return lightImg;
    const int w = world.W.isSet() ? world.W() : 1;
    if (!lightCanvas)
        lightCanvas = std::make_unique<AiCanvas>();
    // Four pixels a tile, cleared to 0 so that places no light reaches add nothing to the scene.
    // The caller's `draw` has to place its lights at this same scale.
    lightCanvas->begin(QSizeF(w * 4, kWorldRows * 4), 1, 0);
    // `draw` is called within this call and isn't stored, so it may refer to the caller's local
    // variables, as the one in `drawGlows` does.
    if (draw)
        draw(*lightCanvas);
    lightCanvas->end();
    // A copy of its own: the canvas is drawn again at the next rebuild.
    lightImg = lightCanvas->image().copy();
    lightAt = t;
    lightRebuilt = true;
    return lightImg;
}

const QImage &ai_office::AiOfficeV3State::veil(const OWorld &world, double alpha, double t)
{
    veilRebuilt = false;
    // Between rebuilds a new `alpha` isn't looked at, so the darkness moves in steps, one for each
    // 1 of `t`.
    if (!veilImg.isNull() && t - veilAt < 1)
        return veilImg;
    const int w = world.W.isSet() ? world.W() : 1;
    // One pixel stands for one tile. The image's memory is used again as long as the world keeps
    // its size.
    if (veilImg.size() != QSize(w, kWorldRows))
        veilImg = QImage(w, kWorldRows, QImage::Format_ARGB32_Premultiplied);
    veilImg.fill(Qt::transparent);
    {
        QPainter painter(&veilImg);
        // Source mode replaces pixels instead of blending them. With blending, a lit room would
        // keep the full outdoor shade beneath its own lighter one. Where rooms overlap, the later
        // one wins.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(0, 0, w, kWorldRows), withAlpha(palette::kVeil, alpha));
        for (const ORoom &room : world.rooms)
            painter.fillRect(QRect(room.x, room.y, room.w, room.h),
                             withAlpha(palette::kVeil, AiOfficePainter::roomVeil(room, alpha)));
    }
    veilAt = t;
    veilAlpha = alpha;
    veilRebuilt = true;
    return veilImg;
}

namespace ai_office {

namespace {

/// The painter's composition mode, opacity and filtering hints, put back when it goes: what
/// `save` and `restore` do for these, without the heap copy of the whole state they make
/// (the frame draws with it several times, and allocates nothing once warm).
class PainterMode {
public:
    // Reads the settings and changes none; the code that follows sets what it needs. Pen, brush
    // and transform aren't kept, so code that changes those still has to use `save` and `restore`,
    // as `drawWorldOverlay` does.
    explicit PainterMode(QPainter &painter)
        : m_painter(painter), m_mode(painter.compositionMode()), m_opacity(painter.opacity()),
          m_smooth(painter.testRenderHint(QPainter::SmoothPixmapTransform)),
          m_antialias(painter.testRenderHint(QPainter::Antialiasing))
    {
    }
    // The settings go back when the scope ends, so the painter has to be still alive and begun at
    // that moment.
    ~PainterMode()
    {
        m_painter.setCompositionMode(m_mode);
        m_painter.setOpacity(m_opacity);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
        m_painter.setRenderHint(QPainter::Antialiasing, m_antialias);
    }
    // A copy would put the old settings back a second time, perhaps over newer ones.
    PainterMode(const PainterMode &) = delete;
    PainterMode &operator=(const PainterMode &) = delete;

private:
    QPainter &m_painter;
    QPainter::CompositionMode m_mode;
    qreal m_opacity;
    bool m_smooth;
    bool m_antialias;
};

/// Rows of the device one scaled or blended fill covers at most. Qt's raster engine hands a
/// fill of more rows than about 96 to its thread pool in pieces and waits for them; on a busy
/// machine those hand-offs cost more than the drawing, and the frame waits on other threads.
/// A band of rows is drawn on the calling thread.
constexpr int kBandRows = 64;

} // namespace

// --- The frame ----------------------------------------------------------------------------

QRectF AiOfficePainter::visibleBox(QSizeF size) const
{
    // The camera names the centre of the view in world pixels. A view of 1920 × 1080 at zoom 2
    // shows 960 × 540 of them, beginning 480 left of `cam.x`. The zoom must not be 0; `paint`
    // checks that before it calls.
    const AiOfficeCamera &cam = m_view.camera();
    const double z = cam.zoom;
    const double vw = size.width() / z;
    const double vh = size.height() / z;
    return {cam.x - vw / 2, cam.y - vh / 2, vw, vh};
}

void AiOfficePainter::paint(AiCanvas &canvas, QSizeF size)
{
    // The counts belong to one frame. They are cleared before the early returns, so a frame that
    // draws nothing reports zeros.
    m_stats = {};
    OWorld *world = m_view.world();
    const AiOfficeImages &images = m_view.images();
    if (!world || !m_view.sim() || !m_view.baked() || images.atlas.isNull() ||
        images.background.isNull())
        return;
    if (m_frames.isEmpty())
        installBake();
    const AiOfficeCamera &cam = m_view.camera();
    const double z = cam.zoom;
    // `!(z > 0)` also turns NaN away, and infinity is caught by the second test. Everything below
    // divides or multiplies by the zoom.
    if (!(z > 0) || !std::isfinite(z))
        return;
    const QRectF box = visibleBox(size);
    m_box = box;
    const AiOfficeEnv &env = m_view.env();
    // Draws the scene at one image pixel to one world pixel, whatever the zoom. Scaling comes
    // afterwards, while names and bubbles are drawn at the view's own resolution.
    compose(box, env);

    // The world image at the zoom, at its sub-pixel place; crisp from zoom 1 up.
    const QImage &image = m_world.image();
    if (!image.isNull()) {
        // The image begins at a whole world pixel and the view need not. With the image's origin
        // at 100, the view's left edge at 103.5 and zoom 2, the target starts at -7, so the scene
        // slides smoothly as the camera moves.
        const QRectF target((m_origin.x() - box.left()) * z, (m_origin.y() - box.top()) * z,
                            image.width() * z, image.height() * z);
        m_stats.smooth = z < 1;
        // Far out, the image is first halved (2 × 2 averages) until the rest of the way is at
        // most a halving: bilinear sampling alone would skip pixels there.
        const QImage *source = &image;
        double scale = z;
        // At zoom 0.2 the scale goes to 0.4 and then 0.8, so two halvings are made and the third
        // level isn't used. Each level reads the one before it. The target stays the same, as a
        // smaller source is just stretched over the same place.
        for (std::size_t level = 0; scale < 0.5 && level < std::size(m_halves); ++level) {
            halve(*source, m_halves[level]);
            source = &m_halves[level];
            scale *= 2;
        }
        // A smooth (bilinear) scale is a fill of every row in view, drawn by the canvas on this
        // thread; the close-up's plain scale is drawn on this thread by Qt in any case.
        if (m_stats.smooth) {
            canvas.drawScaled(*source, target);
        } else {
            QPainter &painter = canvas.painter();
            const PainterMode mode(painter);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.drawImage(target, *source);
        }
    }
    QPainter &painter = canvas.painter();
    // Names over rooms and figures, at view resolution.
    officeLabelPlan(m_view, size, box.left(), box.top(), z, m_labelPlan);
    paintOfficeLabels(m_view, painter, m_labelPlan, canvas.dpr() > 0 ? canvas.dpr() : 1);
    if (m_view.isV3())
        drawBubbles(painter, size, box, z);
}

void AiOfficePainter::halve(const QImage &from, QImage &to)
{
    // An odd last column or row is left out: a width of 101 gives 50.
    const int w = std::max(1, from.width() / 2);
    const int h = std::max(1, from.height() / 2);
    // The target keeps its memory from frame to frame and is made anew only for another size or
    // format.
    if (to.size() != QSize(w, h) || to.format() != QImage::Format_ARGB32_Premultiplied)
        to = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    // There is no 2 × 2 block to average in an image this narrow, and the loop would read past its
    // edge. The corner pixel fills the result, or 0 if the source is null.
    if (from.width() < 2 || from.height() < 2) {
        to.fill(from.isNull() ? 0u : from.pixel(0, 0));
        return;
    }
    // Rows are stepped in pixels, not bytes, so the source must have four bytes a pixel, like the
    // premultiplied target.
    const int fstride = int(from.bytesPerLine() / 4);
    const auto *src = reinterpret_cast<const quint32 *>(from.constBits());
    for (int y = 0; y < h; ++y) {
        const quint32 *a = src + std::ptrdiff_t(2 * y) * fstride;
        const quint32 *b = a + fstride;
        auto *out = reinterpret_cast<quint32 *>(to.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 p = a[2 * x], q = a[2 * x + 1], r = b[2 * x], t = b[2 * x + 1];
            // Two channels are added at once, each with 16 bits to itself. Four bytes and the 2
            // for rounding come to at most 1022, so no sum runs into its neighbour. Channel values
            // of 10, 11, 11 and 11 give 43 + 2 = 45, and a quarter of that is 11.
            const quint32 rb = (p & 0x00FF00FF) + (q & 0x00FF00FF) + (r & 0x00FF00FF) +
                               (t & 0x00FF00FF) + 0x00020002;
            const quint32 ag = (p >> 8 & 0x00FF00FF) + (q >> 8 & 0x00FF00FF) +
                               (r >> 8 & 0x00FF00FF) + (t >> 8 & 0x00FF00FF) + 0x00020002;
            // The mask after the shift removes the two bits that slide down from the upper channel
            // into the lower one.
            out[x] = (rb >> 2 & 0x00FF00FF) | (ag >> 2 & 0x00FF00FF) << 8;
        }
    }
}

void AiOfficePainter::compose(const QRectF &box, const AiOfficeEnv &env)
{
    OWorld &world = *m_view.world();
    const double worldW = double(world.W()) * kTilePx;
    const double worldH = double(kWorldRows) * kTilePx;
    // The part of the world in view, 2 px around it; beyond the world is the ground.
    // The part begins on a multiple of four world pixels: the quarter-size light map is then
    // added from whole texels (its fast runs), and a far view's halvings keep their pixel
    // pairs as the camera moves.
    const int left = std::max(0, int(std::floor(box.left())) - 2) & ~3;
    // A view that begins at 103.5 gives 103, less 2 is 101, and clearing the two lowest bits gives
    // 100. The limit at 0 comes before the masking, so the result stays a multiple of four.
    const int top = std::max(0, int(std::floor(box.top())) - 2) & ~3;
    const int right = int(std::min(worldW, std::ceil(box.right()) + 2));
    const int bottom = int(std::min(worldH, std::ceil(box.bottom()) + 2));
    // World position of the image's first pixel. Whatever writes to the image without the
    // translated painter, such as the batch, the veil and the glows, has to subtract it.
    m_origin = QPoint(left, top);
    m_world.begin(QSizeF(std::max(0, right - left), std::max(0, bottom - top)), 1,
                  AiCanvas::premultiplied(palette::kGround));
    // The view lies wholly outside the world. The canvas has been begun, so it is ended on this
    // way out too.
    if (right <= left || bottom <= top) {
        m_world.end();
        return;
    }
    // The background is copied in, and the sky goes under it (the same as the sky first and
    // the background over it, without blending every pixel of the background); where it holds
    // the whole part in view, in place of the ground's fill.
    const QImage &bg = m_background;
    const bool covered = m_world.cover(bg, m_origin);
    QPainter &painter = m_world.painter();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // What is drawn through this painter can now use world coordinates. `drawBatch` writes the
    // pixels directly and isn't affected by it.
    painter.translate(-left, -top);
    // A `QRect` made from two corners includes the second one, hence the -1.
    const QRect bgPart = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & bg.rect();
    if (!covered && !bgPart.isEmpty()) {
        // The background's transparent pixels must replace the ground's fill instead of letting it
        // show through. `drawSky` paints beneath what is there, and over a filled ground it would
        // find no gap.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(bgPart.topLeft(), bg, bgPart);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    drawSky(painter, box, env);

    // Collects the sprites only; `drawBatch` then blends them in the order they were added. The
    // veil has to follow so that it darkens them, and the glows come after the veil so that they
    // brighten the darkened scene.
    fillBatch(box, env);
    drawBatch(painter);
    drawNight(painter, box, env);
    drawGlows(box, env);
    // A painter is begun again only for what needs one (a begin costs a heap block or two).
    const std::shared_ptr<OActor> selected =
        m_view.isV3() ? m_view.v3State().selActor.lock() : nullptr;
    // The actor is held by a shared pointer here, so it can't go away between this test and the
    // drawing of its ring.
    const bool ring = selected && selected->visible && finite(selected->x, selected->y);
    if (!(env.dusk > 0.05) && !ring) {
        m_world.end();
        return;
    }
    // The glows may have ended the painter: the one from here on is placed anew.
    QPainter &after = m_world.painter();
    // If the painter is still the one from above, it already carries the shift. Without the reset
    // the translation would be applied twice.
    after.resetTransform();
    after.translate(-left, -top);
    if (env.dusk > 0.05) {
        const PainterMode mode(after);
        after.setCompositionMode(QPainter::CompositionMode_SoftLight);
        // In bands of rows, each a fill of its own (see `kBandRows`).
        const QColor dusk = withAlpha(palette::kDusk, env.dusk * 0.35);
        // The world image isn't scaled, so 64 world pixels are 64 rows of the device. A view 150
        // high is tinted in bands of 64, 64 and 22.
        for (double y = box.top(); y < box.bottom(); y += kBandRows)
            after.fillRect(
                QRectF(box.left(), y, box.width(), std::min<double>(kBandRows, box.bottom() - y)),
                dusk);
    }
    // The ring comes last, so that neither the night nor the dusk changes its colour.
    if (ring)
        drawWorldOverlay(after);
    m_world.end();
}

void AiOfficePainter::drawSky(QPainter &painter, const QRectF &box, const AiOfficeEnv &env)
{
    // A view that begins 48 px or more below the top of the world shows no sky.
    if (!(box.top() < kSkyH))
        return;
    m_stats.sky = true;
    const OWorld &world = *m_view.world();
    const double worldW = double(world.W()) * kTilePx;
    // The bands' colours change with the daylight and the dusk only.
    if (m_skyKey != QPointF(env.sun, env.dusk) || m_skyBands.empty()) {
        // The point serves as a pair of numbers. `QPointF` compares with a small tolerance, so a
        // tiny drift of the light doesn't mix the colours again. The test for an empty list makes
        // sure the first frame has its bands even if both values are 0.
        m_skyKey = QPointF(env.sun, env.dusk);
        // First from night to day by the sun, then towards dusk. The upper colour goes at most 70
        // % of the way to its dusk colour, the lower one all the way, which leaves the horizon the
        // stronger tint.
        const QString upper =
            office_art::mix(office_art::mix(palette::kSkyTopNight, palette::kSkyTopDay, env.sun),
                            palette::kSkyTopDusk, env.dusk * 0.7);
        const QString lower =
            office_art::mix(office_art::mix(palette::kSkyLowNight, palette::kSkyLowDay, env.sun),
                            palette::kSkyLowDusk, env.dusk);
        m_skyBands.clear();
        // Dividing by 7.0 makes band 0 the pure upper colour and band 7 the pure lower one; a
        // whole-number division would give 0 for the first seven.
        for (int l = 0; l < 8; ++l)
            m_skyBands.push_back(cc(office_art::mix(upper, lower, l / 7.0)));
    }
    const double x = std::max(box.left(), 0.0);
    const double width = std::min(box.width(), worldW);
    // Under what is there (the background): the day skyline, the night skyline, the bands.
    const PainterMode mode(painter);
    // Each layer goes beneath those already there, so the order is from front to back: what is
    // drawn first hides what follows.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    const AiOfficeImages &images = m_view.images();
    const double sx = std::max(box.left(), 0.0);
    const double sw = std::min(box.width(), images.skyNight.width() - sx);
    // Nothing is left to draw when the view begins to the right of the skyline picture, or when
    // that picture is null.
    if (sw > 0) {
        const QRectF part(sx, 0, sw, kSkyH);
        if (!images.skyDay.isNull()) {
            // The two skylines share the opacity: with the sun at 0.25 the day picture is drawn at
            // 0.25 and the night picture at 0.75.
            painter.setOpacity(env.sun);
            painter.drawImage(part, images.skyDay, part);
        }
        if (!images.skyNight.isNull()) {
            painter.setOpacity(1 - env.sun);
            painter.drawImage(part, images.skyNight, part);
        }
        // Without this the bands below would be drawn with the night skyline's opacity and fade
        // out by day.
        painter.setOpacity(1);
    }
    for (int l = 7; l >= 0; --l)
        painter.fillRect(QRectF(x, 6 * l, width, 6), QColor::fromRgba(m_skyBands[std::size_t(l)]));
}

void AiOfficePainter::fillBatch(const QRectF &box, const AiOfficeEnv &env)
{
    m_batch.clear();
    OSim &sim = *m_view.sim();
    OWorld &world = *m_view.world();
    // The remembered frames are keyed partly by the addresses of objects. In another world an
    // address may belong to a different object, which would then get the wrong sprite, so the
    // table starts afresh.
    if (m_cachedWorld != &world) {
        m_thingFrames.clear();
        m_cachedWorld = &world;
    }
    const double t = m_view.clockTime();
    m_box = box;

    // The batch has no depth of its own: what is added later covers what was added earlier.
    // Windows, wall fixtures and elevators therefore come first, then the shadows, so that no
    // shadow falls on top of a desk.
    windows(box, env);
    AiOfficeFixtures(*this).wallFixtures(box, env, t);
    elevators(box);

    // Shadows under every visible figure.
    for (const std::shared_ptr<OActor> &actor : sim.actors) {
        // An actor's position is at its feet. The box tested reaches 10 px to each side, 30 px up
        // and 4 px down.
        if (actor->visible && finite(actor->x, actor->y) &&
            passes(box, actor->x - 10, actor->y - 30, 20, 34))
            sprFrame(m_shadow, actor->x - 5, actor->y - 3, palette::kShadowTint);
    }

    // Movers by depth (equal depths keep the simulation's order).
    m_movers.clear();
    for (const std::shared_ptr<OActor> &actor : sim.actors) {
        if (actor->visible && finite(actor->x, actor->y) &&
            passes(box, actor->x - 10, actor->y - 30, 20, 34))
            m_movers.push_back({actor->y, 0, actor.get(), m_movers.size()});
    }
    // The second value, 0 for actors, 1 for robots and 2 for cars, tells `drawMover` which type to
    // cast the untyped pointer back to. The pointers serve this frame only; the list is cleared
    // and refilled at the next.
    for (const ORobot &robot : sim.robots) {
        if (finite(robot.x, robot.y) && passes(box, robot.x - 13, robot.y - 19, 26, 22))
            m_movers.push_back({robot.y, 1, &robot, m_movers.size()});
    }
    for (const OCar &car : sim.cars) {
        if (finite(car.x, car.y) && passes(box, car.x - 20, car.y - 20, 40, 24))
            m_movers.push_back({car.y, 2, &car, m_movers.size()});
    }
    // A plain sort with the order as the tie-break: the stable sort takes a buffer each frame.
    std::sort(m_movers.begin(), m_movers.end(), [](const Mover &a, const Mover &b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    std::size_t cursor = 0;
    auto drawMover = [&](const Mover &mover) {
        if (mover.kind == 0) {
            actor(*static_cast<const OActor *>(mover.thing));
        } else if (mover.kind == 1) {
            const auto &robot = *static_cast<const ORobot *>(mover.thing);
            if (robot.forklift)
                sprFrame(robot.dir < 0 ? m_forklift[0] : m_forklift[1], roundAway(robot.x - 13),
                         roundAway(robot.y - 19));
            else
                sprFrame(m_robot[int(std::floor(t * 4)) & 1], roundAway(robot.x - 7),
                         roundAway(robot.y - 8));
        } else {
            const auto &car = *static_cast<const OCar *>(mover.thing);
            const int side = car.dir < 1 ? -1 : 1;
            // All cars share one id and are told apart by the variant, which is even for left and
            // odd for right: look 3 driving right is 7.
            sprFrame(frameFor(quint64(0xCA7) << 32, car.look * 2 + (side > 0 ? 1 : 0),
                              [&] { return office_art::carKey(car.look, side); }),
                     roundAway(car.x - 18), roundAway(car.y - 16));
        }
    };
    // Merges the sorted movers with the fixed objects: before an object is drawn, every mover not
    // yet drawn with a depth up to its `base` is. With movers at 90 and 120 and a desk at 100, the
    // first goes behind the desk and the second in front. This relies on `staticOrder` rising by
    // `base`, as the cursor doesn't go back.
    auto upTo = [&](double depth) {
        while (cursor < m_movers.size() && m_movers[cursor].depth <= depth)
            drawMover(m_movers[cursor++]);
    };
    for (const AiOfficeStatic &thing : m_view.staticOrder()) {
        if (OObj *const *obj = std::get_if<OObj *>(&thing)) {
            OObj &o = **obj;
            // A chair that is taken is left out here. Its back is drawn with the seated figure in
            // `actor`, after the figure.
            if (o.floorDecor || (o.kind == u"chair" && o.held))
                continue;
            // An object without a width is tested as 40 px wide, and 60 px serves as the height of
            // all. Passing over one does no harm to the order, as the next `upTo` also draws the
            // movers due by then.
            if (!finite(o.x, o.y) || !passes(box, o.x, o.y, o.w.value_or(40), 60))
                continue;
            upTo(o.base);
            object(o, env, t);
        } else if (ODoor *const *d = std::get_if<ODoor *>(&thing)) {
            const ODoor &dr = **d;
            if (!finite(dr.x, dr.y, dr.w, dr.h) || !passes(box, dr.x, dr.y, dr.w, dr.h))
                continue;
            upTo(dr.base);
            door(dr);
        }
    }
    // Draws the movers in front of the last object. Their depths were checked to be finite, so
    // none is left behind.
    upTo(std::numeric_limits<double>::infinity());
    Q_UNUSED(world);
    particles();
    AiOfficeFixtures(*this).markers(box, t);
}

void AiOfficePainter::actor(const OActor &a)
{
    const int index = office_art::charPoseIndex(a.facing, a.pose, a.walkFrame, a.altFrame);
    // Figures are told apart by kind and id (a departed figure's place may go to another).
    const quint64 kind = a.kind == u"agent" ? 1 : a.kind == u"person" ? 2 : 3;
    // The id takes bits 4 to 35 and the kind begins at bit 40, so agent 5 and person 5 get
    // different keys. The cast to `quint32` keeps the sign of a negative id from filling the bits
    // of the kind.
    const quint64 who = (kind << 40) | (quint64(quint32(a.id)) << 4);
    sprFrame(frameFor(who, index,
                      [&] {
                          return QStringLiteral("ch:") + officeActorKey(a) + QLatin1Char(':') +
                                 QString::number(index);
                      }),
             roundAway(a.x - 8), roundAway(a.y - 25));
    // The back of a taken chair covers the seated figure.
    if (a.chair && a.chair->held)
        sprFrame(frameFor(quint64(quintptr(a.chair)), 8,
                          [&] {
                              return office_art::chairKey(
                                  a.chair->color.value_or(palette::kChairDefault), 4);
                          }),
                 a.chair->x, a.chair->y);
}

void AiOfficePainter::object(OObj &o, const AiOfficeEnv &env, double t)
{
    // Monitors and the animated kinds.
    if (AiOfficeFixtures(*this).object(o, env, t))
        return;
    const QString &k = o.kind;
    // Turns a rising number into the steps 0, 1, 2, 1, so three pictures swing back and forth
    // without a jump at the end.
    auto sway = [](double v) {
        const int n = int(std::floor(v)) & 3;
        return n == 3 ? 1 : n;
    };
    // Each object's keys are made once per bake and animation frame.
    auto put = [&](int variant, auto make, double x, double y) {
        // The object's address is its identity in the frame table, with `variant` for the picture.
        // This holds as long as the world stays the same, which `fillBatch` checks.
        sprFrame(frameFor(quint64(quintptr(&o)), variant, make), x, y);
    };
    using office_art::KeyValue;
    if (k == u"desk") {
        put(
            0,
            [&] {
                return o.deskImg == u"deskDark" ? QStringLiteral("deskDark")
                                                : QStringLiteral("desk");
            },
            o.x, o.y);
    } else if (k == u"chair") {
        // The mask wraps the number into 0 to 7, below zero as well: 9.6 gives 1 and -0.5 gives 7.
        const int n = int(std::floor(o.frame)) & 7;
        put(
            n, [&] { return office_art::chairKey(o.color.value_or(palette::kChairDefault), n); },
            o.x, o.y);
    } else if (k == u"plant") {
        // `phase` shifts the swing, so plants with different phases don't move in step.
        const int n = sway(1.2 * t + o.phase);
        put(
            n, [&] { return office_art::plantKey(KeyValue(o.species), n); }, o.x, o.y);
    } else if (k == u"bookshelf" || k == u"cabinet" || k == u"roundTable" || k == u"coffee" ||
               k == u"fridge" || k == u"workbench" || k == u"shelfRack" || k == u"ashtray" ||
               k == u"planter" || k == u"clientDesk" || k == u"locker") {
        put(
            0, [&] { return k; }, o.x, o.y);
    } else if (k == u"toolcart") {
        put(
            0, [] { return QStringLiteral("toolCart"); }, o.x, o.y);
    } else if (k == u"sofa") {
        put(
            0, [&] { return office_art::sofaKey(KeyValue(o.color), KeyValue(o.w)); }, o.x, o.y);
    } else if (k == u"counter") {
        put(
            0, [&] { return office_art::counterKey(KeyValue(o.w)); }, o.x, o.y);
    } else if (k == u"meetingTable") {
        put(
            0, [&] { return office_art::meetingTableKey(KeyValue(o.w), KeyValue(o.h)); }, o.x, o.y);
    } else if (k == u"longTable") {
        put(
            0, [&] { return office_art::longTableKey(KeyValue(o.w)); }, o.x, o.y);
    } else if (k == u"bench") {
        put(
            0, [&] { return office_art::benchKey(KeyValue(o.w)); }, o.x, o.y);
    } else if (k == u"vending") {
        put(
            0, [&] { return k; }, o.x - 1, o.y);
    } else if (k == u"cooler") {
        put(
            0, [&] { return k; }, o.x + 2, o.y);
    } else if (k == u"pallet") {
        put(
            0, [&] { return k; }, o.x - 2, o.y);
    } else if (k == u"machine") {
        put(
            0, [&] { return o.flip ? QStringLiteral("machineF") : QStringLiteral("machine"); }, o.x,
            o.y);
    } else if (k == u"tree") {
        const int n = sway(0.6 * t + o.phase);
        put(
            n, [&] { return office_art::treeKey(n); }, o.x, o.y);
    } else if (k == u"lamp") {
        put(
            0, [&] { return k; }, o.x, o.y);
        // Added after the lamp's sprite so that it lies on top of it.
        if (env.dark > 0.25)
            rect(o.x + 3, o.y + 5, 6, 2, tv_office_style::kObjectLightGoldenrod);
    } else if (k == u"booth") {
        put(
            0, [&] { return k; }, o.x, o.y);
        text(QStringLiteral("TENKO"), o.x + 13, o.y + 1, 0xFFFFFFFF);
    } else if (k == u"flag") {
        const int n = int(std::floor(1.6 * t)) & 3;
        put(
            n, [&] { return office_art::flagKey(n); }, o.x, o.y);
    }
}

void AiOfficePainter::door(const ODoor &d)
{
    const double a = d.open;
    // A door in a side wall is seen edge on and gets shorter as it opens: 18 px when shut and 3 px
    // when fully open, since 0.15 × 18 = 2.7 is rounded.
    if (d.orient == u"v") {
        const double h = roundAway((1 - 0.85 * a) * 18);
        rect(d.x + 5, d.y - 1, 6, h, palette::kDoorGlassSide);
        rect(d.x + 5, d.y - 1, 6, 1, palette::kDoorEdge);
        return;
    }
    const double half = d.w / 2;
    // Each pane moves by up to 92 % of its width, so a sliver stays in sight. For a door 32 px
    // wide a pane is 16 px, and fully open it moves by 15.
    const double slide = roundAway(half * a * 0.92);
    const double top = d.y - 10;
    auto pane = [&](double left, double width) {
        if (width <= 0)
            return;
        // A pane is cut off 1 px beyond the door's opening, as if it slid into the wall. With
        // `d.x` at 0 and the panes moved by 15, the left one spans -15 to 1 and is cut to -1 to 1,
        // which leaves 2 px.
        const double l = std::max(left, d.x - 1);
        const double r = std::min(left + width, d.x + d.w + 1);
        if (r <= l)
            return;
        rect(l, top, r - l, 24, palette::kDoorGlass);
        rect(l, top, r - l, 1, palette::kDoorEdge);
    };
    pane(d.x - slide, half);
    pane(d.x + half + slide, half);
    rect(d.x - 3, top - 2, d.w + 6, 2, palette::kDoorHead);
    // One dot above the frame shows the state. It changes as soon as the door is more than 5 %
    // open.
    p1(d.x + d.w / 2, top - 4, cc(a > 0.05 ? palette::kDoorOpen : palette::kDoorShut));
}

void AiOfficePainter::windows(const QRectF &box, const AiOfficeEnv &env)
{
    for (const OWindow &w : m_view.world()->windows) {
        if (!w.south || !passes(box, w.x, w.y, w.w, w.h))
            continue;
        const double light = w.room ? w.room->lit : 0;
        // Glass lights up with the room's light and the darkness together, and stays dark by day
        // however bright the room. Fully lit at a darkness of 0.5 it is 0.7; the 1.4 brings it to
        // 1 from a darkness of about 0.71.
        const double f = std::min(light * env.dark * 1.4, 1.0);
        // The number 1 stands for this pair of colours in the table of `mixed`. Another pair needs
        // a number of its own.
        rect(w.x, w.y, w.w, w.h, mixed(1, palette::kGlassDark, palette::kGlassLit, f));
        rect(w.x + 2, w.y + 1, 3, w.h - 2, palette::kGlassShine);
    }
}

void AiOfficePainter::elevators(const QRectF &box)
{
    AiOfficeFixtures(*this).elevators(box);
}

void AiOfficePainter::particles()
{
    AiOfficeFixtures(*this).particles();
}

void AiOfficePainter::benchPlate(const OObj &rack)
{
    const OV3Layer *layer = m_view.v3Layer();
    if (!layer)
        return;
    for (const OV3Bench &bench : layer->benches) {
        // A bench may have several racks, but its plate hangs above the first one alone; for the
        // others nothing is drawn.
        if (!bench.machine || bench.racks.empty() || bench.racks.front() != &rack)
            continue;
        const kjson::Object &data = *bench.machine;
        const QString label = kjson::str(kjson::at(data, "label")).toUpper();
        // Four pixels a letter and 2 px at the left, so a label of 6 letters gets a plate of 28.
        // The height of 7 is the five rows of the font with one above and one below.
        rect(rack.x, rack.y - 8, label.size() * 4 + 4, 7, palette::kPlateGround);
        auto used = [&](const char *key) {
            const kjson::Object *part = kjson::obj(kjson::at(data, key));
            // A missing part, or one without a number, counts as unused.
            return part ? kjson::num(kjson::at(*part, "used")).value_or(0) : 0.0;
        };
        const bool online = kjson::isTrue(kjson::at(data, "online"));
        // Being offline goes before the load: a machine that isn't online shows the offline colour
        // even if its data still lists work.
        const QString &colour = !online                           ? palette::kPlateOffline
                                : used("build") + used("emu") > 0 ? palette::kPlateBusy
                                                                  : palette::kPlateIdle;
        text(label, rack.x + 2, rack.y - 7, colour);
    }
}

namespace {

/// Premultiplied source over of one pixel.
inline quint32 over(quint32 dst, quint32 src)
{
    // The share of the old pixel that stays. At 0 the new pixel is opaque and simply replaces it.
    const quint32 a = 255 - (src >> 24);
    if (a == 0)
        return src;
    // Two channels are scaled at once, with a shift by 8 in place of a division by 255. A channel
    // of 200 under an alpha of 128 keeps 200 × 127 + 128 = 25528, which shifts down to 99.
    const quint32 rb = ((dst & 0x00FF00FF) * a + 0x00800080) >> 8 & 0x00FF00FF;
    const quint32 ag = ((dst >> 8 & 0x00FF00FF) * a + 0x00800080) & 0xFF00FF00;
    // `src` must be premultiplied. Its channels are then no larger than its alpha, and the old
    // pixel's part is at most 255 minus that alpha, so the sum can't carry into the next channel.
    return src + (rb | ag);
}

} // namespace

void AiOfficePainter::drawBatch(QPainter &painter)
{
    Q_UNUSED(painter);
    m_stats.batchEntries = 0;
    QImage &image = m_world.image();
    if (m_atlas.isNull() || image.isNull())
        return;
    // The batch is blended straight into the world image's pixels: whole-pixel places, no
    // scaling, premultiplied source over.
    auto *dst = reinterpret_cast<quint32 *>(image.bits());
    const int stride = int(image.bytesPerLine() / 4);
    const int iw = image.width();
    const int ih = image.height();
    const auto *atlas = reinterpret_cast<const quint32 *>(m_atlas.constBits());
    const int astride = int(m_atlas.bytesPerLine() / 4);
    bool any = false;
    for (const AiOfficeItem &item : m_batch) {
        // Numbers that don't belong to the current table are passed over before they are used as
        // an index.
        if (item.frame < 0 || item.frame >= int(m_rects.size()))
            continue;
        any = true;
        ++m_stats.batchEntries;
        // Places far outside any world are held where they still fit an int.
        auto whole = [](double v) { return int(std::lround(std::clamp(v, -1e8, 1e8))); };
        const int ox = whole(item.x) - m_origin.x();
        const int oy = whole(item.y) - m_origin.y();
        if (item.frame == m_white) {
            // The white block times the tint is the tint.
            const int x1 = std::min(iw, whole(item.x + item.w) - m_origin.x());
            // The far edge is rounded from `item.y + item.h` and not from a rounded height, so the
            // pieces `rect` cuts meet exactly. A piece from 10.4 with a height of 64 covers 10 to
            // 73, and the next, from 74.4, begins at 74.
            const int y1 = std::min(ih, whole(item.y + item.h) - m_origin.y());
            const quint32 src = qPremultiply(item.tint);
            // Not merely a saving: `over` with an empty source would still turn a 255 into 254, so
            // invisible colours must not reach it.
            if (qAlpha(item.tint) == 0)
                continue;
            for (int y = std::max(0, oy); y < y1; ++y) {
                quint32 *row = dst + std::ptrdiff_t(y) * stride;
                for (int x = std::max(0, ox); x < x1; ++x)
                    row[x] = over(row[x], src);
            }
            continue;
        }
        const QRect &r = m_rects[std::size_t(item.frame)];
        const bool plain = item.tint == 0xFFFFFFFF;
        const quint32 ta = qAlpha(item.tint);
        const quint32 tr = qRed(item.tint);
        const quint32 tg = qGreen(item.tint);
        const quint32 tb = qBlue(item.tint);
        const int x0 = std::max(0, ox);
        const int y0 = std::max(0, oy);
        const int x1 = std::min(iw, ox + r.width());
        const int y1 = std::min(ih, oy + r.height());
        for (int y = y0; y < y1; ++y) {
            quint32 *row = dst + std::ptrdiff_t(y) * stride;
            // The pointer is set so that `src[x]` takes the column of the target. The clipping
            // above keeps `x` and `y` within the sprite, also where it sticks out at the left or
            // top.
            const quint32 *src = atlas + std::ptrdiff_t(r.y() + y - oy) * astride + r.x() - ox;
            for (int x = x0; x < x1; ++x) {
                quint32 p = src[x];
                // A fully transparent pixel has to leave the target exactly as it is, and `over`
                // would round it down a little.
                if (p == 0)
                    continue;
                if (!plain) {
                    // The atlas pixel is premultiplied, so its colours are multiplied by the
                    // tint's colour and also by the tint's alpha. That keeps the result
                    // premultiplied, as `over` needs it.
                    const quint32 a = (p >> 24) * ta / 255;
                    const quint32 cr = (p >> 16 & 0xFF) * tr / 255 * ta / 255;
                    const quint32 cg = (p >> 8 & 0xFF) * tg / 255 * ta / 255;
                    const quint32 cb = (p & 0xFF) * tb / 255 * ta / 255;
                    p = a << 24 | cr << 16 | cg << 8 | cb;
                }
                row[x] = over(row[x], p);
            }
        }
    }
    if (any)
        ++m_stats.batchCalls;
}

void AiOfficePainter::drawNight(QPainter &painter, const QRectF &box, const AiOfficeEnv &env)
{
    OWorld &world = *m_view.world();
    const double dark = env.dark;
    // By day there is no veil over the world. Only rooms marked `dark` get a shade, of a fixed
    // strength.
    if (dark < 0.02) {
        for (const ORoom &room : world.rooms) {
            if (room.dark)
                painter.fillRect(
                    QRectF(room.x * kTilePx, room.y * kTilePx, room.w * kTilePx, room.h * kTilePx),
                    withAlpha(palette::kDayVeil, palette::kDayVeilAlpha));
        }
        return;
    }
    if (m_view.isV3()) {
        AiOfficeV3State &state = m_view.v3State();
        const QImage &veil = state.veil(world, dark, m_view.clockTime());
        m_stats.veilRebuilt = state.veilRebuilt;
        // One shade a tile, stretched unfiltered over the world image's part (the canvas's
        // own blocks: Qt's scaled draw of it was the frame's largest cost).
        m_world.drawBlocks(veil, kTilePx, m_origin);
        return;
    }
    // The rooms and the ground between them are whole tiles: each tile gets one shade (a room
    // its own, later rooms over earlier ones, the rest the full darkness), filled in runs of
    // equal shade over the tiles in view.
    const int w = world.W();
    const std::size_t tiles = std::size_t(w) * kWorldRows;
    // The list is sized again only when the number of tiles changes; its values are overwritten in
    // each frame.
    if (m_veilTiles.size() != tiles)
        m_veilTiles.assign(tiles, 0);
    const QRgb outside = withAlpha(palette::kVeil, dark).rgba();
    std::fill(m_veilTiles.begin(), m_veilTiles.end(), outside);
    for (const ORoom &room : world.rooms) {
        const QRgb shade = withAlpha(palette::kVeil, roomVeil(room, dark)).rgba();
        // The room is cut to the world's edges, which keeps the index below inside the list.
        for (int y = std::max(0, room.y); y < std::min(kWorldRows, room.y + room.h); ++y)
            for (int x = std::max(0, room.x); x < std::min(w, room.x + room.w); ++x)
                m_veilTiles[std::size_t(y) * std::size_t(w) + std::size_t(x)] = shade;
    }
    // Rounded outwards, so tiles partly in view are included, and held within the world. If the
    // view misses the world the range is empty and nothing is filled.
    const int tx0 = std::clamp(int(std::floor(box.left() / kTilePx)), 0, w);
    const int tx1 = std::clamp(int(std::ceil(box.right() / kTilePx)), 0, w);
    const int ty0 = std::clamp(int(std::floor(box.top() / kTilePx)), 0, kWorldRows);
    const int ty1 = std::clamp(int(std::ceil(box.bottom() / kTilePx)), 0, kWorldRows);
    for (int ty = ty0; ty < ty1; ++ty) {
        const QRgb *row = m_veilTiles.data() + std::size_t(ty) * std::size_t(w);
        int start = tx0;
        // Goes one step past the last tile so that the final run is closed too. With the shades A
        // A B B, runs are filled at steps 2 and 4. The test `tx < tx1` comes first, so the tile
        // after the last isn't read.
        for (int tx = tx0 + 1; tx <= tx1; ++tx) {
            if (tx < tx1 && row[tx] == row[start])
                continue;
            if (qAlpha(row[start]) > 0)
                painter.fillRect(
                    QRect(start * kTilePx, ty * kTilePx, (tx - start) * kTilePx, kTilePx),
                    QColor::fromRgba(row[start]));
            start = tx;
        }
    }
}

void AiOfficePainter::drawGlows(const QRectF &box, const AiOfficeEnv &env)
{
    OWorld &world = *m_view.world();
    const QImage &atlas = m_view.images().atlas;
    m_glows.clear();
    // The glows are placed in the image's own pixels, so the image's origin is taken off their
    // world positions.
    const QPointF shift(-m_origin.x(), -m_origin.y());
    if (m_view.isV3()) {
        AiOfficeV3State &state = m_view.v3State();
        // Two references, which the std::function holds in place: no heap block each frame
        // for a light map that is mostly cached.
        struct Still {
            const OWorld &world;
            const AiOfficeEnv &env;
            const QImage &atlas;
        } still{world, env, atlas};
        const QImage &lights = state.lightmap(
            world,
            [this, &still](AiCanvas &canvas) {
                std::vector<AiCanvas::Sprite> sprites;
                for (const OLight &light : still.world.lights) {
                    // The map can lag by up to 1 of the clock, too slow for lights that change at
                    // once. These are drawn in each frame further down.
                    if (light.kind == u"dyn")
                        continue;
                    const double k = lightLevel(light, still.env.dark);
                    if (k > 0)
                        addGlow(sprites, light, k, 0.25, QPointF());
                }
                if (!sprites.empty()) {
                    // Plus mode adds light to light, so overlapping discs get brighter instead of
                    // covering each other.
                    canvas.drawSprites(still.atlas, sprites, AiCanvas::Blend::plus);
                    ++m_stats.glowCalls;
                }
            },
            m_view.clockTime());
        m_stats.lightsRebuilt = state.lightRebuilt;
        // The light map has four pixels a tile: the world image's part of it, magnified and
        // added on this thread without a heap block (a smooth scaled draw of the whole map
        // would be Qt's, in clipped bands).
        constexpr int kLightMapFactor = kTilePx / 4;
        m_world.addLayer(lights, kLightMapFactor, m_origin);
        for (const OLight &light : world.lights) {
            if (light.kind != u"dyn")
                continue;
            const double k = lightLevel(light, env.dark);
            if (k > 0)
                addGlow(m_glows, light, k, 1, shift);
        }
        m_stats.glows += int(m_glows.size());
        if (!m_glows.empty()) {
            m_world.drawSprites(atlas, m_glows, AiCanvas::Blend::plus);
            ++m_stats.glowCalls;
        }
        return;
    }
    for (const OLight &light : world.lights) {
        const double k = lightLevel(light, env.dark);
        if (!(k > 0))
            continue;
        // The radius must match the one in `addGlow`. A light whose centre is out of view still
        // counts as long as its disc reaches in.
        const double r = light.r * (light.kind == u"monitor" ? 0.8 : 1);
        if (light.x + r >= box.left() && light.x - r <= box.right() && light.y + r >= box.top() &&
            light.y - r <= box.bottom())
            addGlow(m_glows, light, k, 1, shift);
    }
    m_stats.glows += int(m_glows.size());
    if (m_glows.empty())
        return;
    // The glows are soft discs: drawn into a layer of a quarter of the world image's
    // resolution each way and added magnified, they cost a sixteenth of their pixels.
    constexpr int kLightFactor = 4;
    // The canvas keeps the logical size of the world image and has a quarter of its pixel density.
    // The glows can thus keep the positions computed above for full size.
    m_lights.begin(m_world.logicalSize(), m_world.dpr() / kLightFactor);
    m_lights.drawSprites(atlas, m_glows, AiCanvas::Blend::plus);
    m_lights.end();
    // The layer begins where the world image does, so no origin is passed, unlike for the light
    // map, which covers the whole world.
    m_world.addLayer(m_lights.image(), kLightFactor);
    ++m_stats.glowCalls;
}

void AiOfficePainter::drawWorldOverlay(QPainter &painter)
{
    const std::shared_ptr<OActor> actor = m_view.v3State().selActor.lock();
    if (!actor || !actor->visible || !finite(actor->x, actor->y))
        return;
    const double t = m_view.clockTime();
    const QColor colour = aiHex(actor->color);
    // Swings between 0.2 and 1, so the ring breathes from 18.4 to 20 px in width and from 7.2 to 8
    // px in height.
    const double s = 0.6 + 0.4 * std::sin(5 * t);
    // Pen and brush change below, so the whole state is kept here.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor ring = colour;
    ring.setAlphaF(0.9f);
    painter.setPen(QPen(ring, 1.2));
    painter.setBrush(Qt::NoBrush);
    const double rw = 18 + 2 * s;
    const double rh = 7 + s;
    painter.drawEllipse(QPointF(actor->x, actor->y + 1), rw / 2, rh / 2);
    // The marker floats about 34 px above the feet and bobs by 1.5 px. Its positions are world
    // pixels, so the painter must already carry the shift `compose` gives it.
    const double y0 = actor->y - 34 + 1.5 * std::sin(4 * t);
    QPainterPath marker;
    marker.moveTo(actor->x - 3, y0);
    marker.lineTo(actor->x + 3, y0);
    marker.lineTo(actor->x, y0 + 4);
    marker.closeSubpath();
    painter.fillPath(marker, colour);
    painter.restore();
}

void AiOfficePainter::drawBubbles(QPainter &painter, QSizeF size, const QRectF &box, double zoom)
{
    if (zoom < 0.9)
        return;
    // Bubbles follow the height of the view and not the zoom, so their text stays readable. At a
    // height of 1080 the factor is 1, at 720 it is held at 0.75, and from 1512 on at 1.4.
    const double k = std::clamp(size.height() / 1080, 0.75, 1.4);
    for (const std::shared_ptr<OActor> &a : m_view.sim()->actors) {
        if (a->kind != u"task" || !a->visible || !a->bubble || a->bubble->isEmpty())
            continue;
        const double x = (a->x - box.left()) * zoom;
        // The 80 px of margin keep a bubble whose figure has just left the view at the side, since
        // it is wider than the point it belongs to. NaN fails the test and is skipped.
        if (!(x >= -80 && x <= size.width() + 80))
            continue;
        // The bubble hangs from a point 30 world pixels above the feet.
        const double y = (a->y - 30 - box.top()) * zoom;
        if (!(y >= 40 && y <= size.height()))
            continue;
        const KToneColors &tone = a->bubbleTone == u"alert" ? palette::kBubbleAlert
                                  : a->bubbleTone == u"ok"  ? palette::kBubbleOk
                                                            : palette::kBubble;
        AiTextStyle style;
        style.size = 12 * k;
        style.weight = 700;
        style.color = tone.fg;
        const AiLabel &label = m_view.labels().get(*a->bubble, style, 220 * k);
        const QColor boxColour = tone.bg;
        // Padding at each side and also the radius of the corners. The box is 12 k wider than its
        // text, which is twice this value.
        const double m = 6 * k;
        // Clear of the room signs: a builder at the top of the builds room would cover its sign.
        const QRectF bubble = officeBubbleClear(
            QRectF(x - label.size.width() / 2 - m, y - label.size.height() - 8 * k,
                   label.size.width() + 12 * k, label.size.height() + 6 * k),
            m_labelPlan, 2 * k, size.width());
        const double left = bubble.left();
        const double top = bubble.top();
        // The tail points down at the figure from wherever the bubble went.
        const double tip = std::clamp(x, bubble.left() + m, bubble.right() - m);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(boxColour);
        painter.drawRoundedRect(bubble, m, m);
        QPainterPath tail;
        tail.moveTo(tip - 4 * k, bubble.bottom());
        tail.lineTo(tip + 4 * k, bubble.bottom());
        tail.lineTo(tip, bubble.bottom() + 4 * k);
        tail.closeSubpath();
        painter.fillPath(tail, boxColour);
        painter.restore();
        label.draw(painter, QPointF(left + m, top + 3 * k));
        ++m_stats.bubbles;
    }
}

} // namespace ai_office
