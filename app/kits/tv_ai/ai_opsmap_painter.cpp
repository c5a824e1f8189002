// The operations map's painter.
#include "kits/tv_ai/ai_opsmap_painter.h"

#include "kits/tv_ai/ai_opsmap.h"
#include "kits/tv_ai/ai_style.h"

#include <QLineF>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

// Sizes asked of glow() and ring() are in pixels and are divided by this to give a sprite scale,
// so they hold only while the sprites are 64 units a side; a size of 128 becomes a scale of 2.
constexpr double kOpSpriteSide = 64;
// Margins in pixels around the view, measured from a node's centre. The widest card is 150 * 2.2 =
// 330 pixels, so its half of 165 stays inside the side margin.
constexpr double kOpCullSide = 200;
constexpr double kOpCullTopBottom = 100;
// Trail points kept per pulse. paintPulses() reads up to the last of them, so shortening this also
// shortens the drawn tail.
constexpr int kOpTrailKeep = 12;

struct OpLayerColor {
    const char *level;
    QRgb color;
};
// Looked up by name, so the order here is free, but the names must match aiopsmap::kLevels or a
// layer falls back to kFallbackLayer.
constexpr std::array<OpLayerColor, 7> kOpLayerColors{{
    {"situation", 0xFF38BDF8},
    {"engine", 0xFF3B82F6},
    {"brain", 0xFFA855F7},
    {"context", 0xFF2DD4BF},
    {"agents", 0xFF22C55E},
    {"capabilities", 0xFFFB923C},
    {"result", 0xFFFBBF24},
}};

struct OpLinkLook {
    QRgb color;
    double width;
};

// The top byte is the line's own alpha (0x6B is about 42 %, 0x2E about 18 %). "tree" and kinds not
// named here share the last look. The widths are not multiplied by the zoom.
OpLinkLook opLinkLook(const QString &kind)
{
    if (kind == u"fallback")
        return {0x6BFBBF24, 2};
    if (kind == u"pin")
        return {0x662DD4BF, 1.1};
    if (kind == u"flow")
        return {0x553B82F6, 1.1};
    return {0x2E94A3B8, 1.1};
}

// Scales the alpha the colour already has instead of replacing it: 0.5 on a half transparent
// colour gives about a quarter.
QColor opOpacity(QRgb color, double opacity)
{
    QColor out = QColor::fromRgba(color);
    out.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * out.alphaF()));
    return out;
}

// Mixes each channel, alpha included: f = 0 gives a, f = 1 gives b. f is not clamped here, and
// qRgba() keeps only the low 8 bits of a channel, so a value outside 0 to 1 can wrap to a wrong
// colour.
QRgb opBlend(QRgb a, QRgb b, double f)
{
    const auto mixOne = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    return qRgba(mixOne(qRed(a), qRed(b)), mixOne(qGreen(a), qGreen(b)), mixOne(qBlue(a), qBlue(b)),
                 mixOne(qAlpha(a), qAlpha(b)));
}

} // namespace

// ---- Helpers

int AiOpsPainter::levelIndex(const QString &level)
{
    for (std::size_t i = 0; i < aiopsmap::kLevels.size(); ++i) {
        if (level == QLatin1String(aiopsmap::kLevels[i]))
            return int(i);
    }
    return -1;
}

QRgb AiOpsPainter::layerColor(const QString &level)
{
    for (const OpLayerColor &entry : kOpLayerColors) {
        if (level == QLatin1String(entry.level))
            return entry.color;
    }
    return kFallbackLayer;
}

// The fallback is a parameter because a node's ring and its card's dot use different colours for
// an unknown status.
QRgb AiOpsPainter::statusColor(const QString &status, QRgb fallback)
{
    // Any other word takes the caller's colour.
    const std::optional<KToneKind> kind = status == u"ok"     ? KToneKind::Success
                                          : status == u"warn" ? KToneKind::Warning
                                          : status == u"off"  ? std::optional(KToneKind::Neutral)
                                                              : std::nullopt;
    return kind ? ai_style::kOpsStatusTones.of(*kind).fg.rgba() : fallback;
}

double AiOpsPainter::amplitude(double heat, bool off)
{
    if (off)
        return 0;
    return std::min(0.24, 0.03 + 0.055 * std::log2(heat + 1));
}

// Radians per second of the breathing: 1.1 at rest, 1.9 at heat 10, and at most 3.3, reached at
// heat 27.5.
double AiOpsPainter::speed(double heat)
{
    return 1.1 + std::min(2.2, 0.08 * heat);
}

QPointF AiOpsPainter::pulseHead(QPointF from, QPointF to, double u)
{
    // Eases in and out: a quarter of the time covers 0.125 of the way, three quarters cover 0.875.
    const double e = u < 0.5 ? 2 * u * u : 1 - (2 - 2 * u) * (2 - 2 * u) / 2;
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    // The arc is 0 at both ends, so successive segments meet exactly on the nodes. A segment of
    // 200 world units rises by 0.6 * 18 = 10.8 at its middle; from about 289 units on the rise
    // stays at 15.6. It is subtracted because y points downwards.
    const double lift = std::sin(std::numbers::pi * u) * std::min(26.0, 0.09 * length);
    return {from.x() + (to.x() - from.x()) * e, from.y() + (to.y() - from.y()) * e - 0.6 * lift};
}

// Sums event weights per node id. `now` must be on the same clock as the events' times, which is
// why the caller passes the wall clock and not the animation clock. Without live data the result
// is empty, and callers read a missing id as 0.
QHash<QString, double> AiOpsPainter::heat(const aiopsmap::OpsLivePage *live, double now)
{
    QHash<QString, double> out;
    if (!live)
        return out;
    for (const aiopsmap::OpsEvent &event : live->events) {
        // A value of the wrong type counts as absent.
        if (event.t < now - kHeatWindow || !event.path)
            continue;
        // An event without a count weighs 1. An id that appears twice in one path gets the weight
        // twice.
        const double n = event.n.value_or(1);
        for (const QString &id : *event.path)
            out[id] += n;
    }
    return out;
}

// Only queues the sprite; paint() draws the whole batch later. `size` is the diameter in pixels.
// Callers may pass opacities outside 0 to 1: negligible and negative ones are dropped here, larger
// ones are clamped below.
void AiOpsPainter::glow(QPointF at, double size, QRgb color, double opacity)
{
    if (opacity <= 0.01 || size < 1)
        return;
    const double a = std::clamp(opacity, 0.0, 1.0);
    // The opacity replaces the colour's own alpha, so 0xFF in a palette colour has no effect here;
    // 0.22 becomes an alpha byte of 56.
    const QRgb tint = (color & 0x00FFFFFF) | (QRgb(std::lround(a * 255)) << 24);
    m_glows.push_back({at, size / kOpSpriteSide, 0, QRect(), tint});
    if (record)
        record->glows.push_back({at, size, color & 0x00FFFFFF, a});
}

// Works as glow() does but fills the second batch, which is drawn with the ring sprite after all
// glows.
void AiOpsPainter::ring(QPointF at, double size, QRgb color, double opacity)
{
    if (opacity <= 0.01 || size < 1)
        return;
    const double a = std::clamp(opacity, 0.0, 1.0);
    const QRgb tint = (color & 0x00FFFFFF) | (QRgb(std::lround(a * 255)) << 24);
    m_rings.push_back({at, size / kOpSpriteSide, 0, QRect(), tint});
    if (record)
        record->rings.push_back({at, size, color & 0x00FFFFFF, a});
}

// ---- The frame

/// One frame's camera: the view's size, the zoom, the clock and the world-to-screen offset.
struct AiOpsFrame {
    double W = 0;
    double H = 0;
    double z = 0;
    double t = 0;
    double offX = 0;
    double offY = 0;

    [[nodiscard]] QPointF screen(double x, double y) const
    {
        return QPointF(x * z + offX, y * z + offY);
    }
};

AiOpsFrame AiOpsPainter::frameOf(QSizeF size) const
{
    const AiOpsMapViewState &s = m_state;
    const double W = size.width();
    const double H = size.height();
    const double z = s.zoom;
    // The offsets put the camera's centre in the middle of the view. With a width of 1920, zoom 2
    // and camX 100, offX is 960 - 200 = 760, so world x 100 lands on 960 and world x 110 on 980.
    return {W, H, z, s._t(), W / 2 - s.camX * z, H / 2 - s.camY * z};
}

void AiOpsPainter::paintHalos(const AiOpsFrame &f)
{
    AiOpsMapViewState &s = m_state;
    const double z = f.z;
    const double t = f.t;
    const auto screen = [&f](double x, double y) { return f.screen(x, y); };
    // 1. Root halos.
    for (const AiOpsNodePtr &node : s.nodes) {
        if (!node->root())
            continue;
        const QString level = node->level();
        const int j = levelIndex(level);
        // The layer's index shifts the phase by one radian per layer, so the halos do not swell in
        // step. At zoom 1 the diameter runs between 99.2 and 124.8 pixels. An unknown level has
        // index -1, which is harmless as a phase.
        glow(screen(node->x, node->y), (70 + 8 * std::sin(j + 0.9 * t)) * z * 1.6,
             layerColor(level), 0.22);
    }
}

// Rebuilds `out` in place so that its vectors keep their memory between frames. Only the first
// `kinds` entries belong to this call; those after them are left from an earlier one. `glows` is
// false when ground() calls, so the moving dots are queued once per frame, by paintLinks().
void AiOpsPainter::collectLinks(const AiOpsFrame &f, bool glows, std::vector<LinkStroke> &out)
{
    AiOpsMapViewState &s = m_state;
    const double t = f.t;
    const auto screen = [&f](double x, double y) { return f.screen(x, y); };
    // 2. Links, by kind in the order of first appearance.
    std::size_t kinds = 0;
    int fallbackIndex = 0;
    for (const AiOpsLink &link : s.links) {
        const AiOpsNodePtr a = s.nodeById.value(link.source);
        const AiOpsNodePtr b = s.nodeById.value(link.target);
        if (!a || !b)
            continue;
        const QPointF pa = screen(a->x, a->y);
        const QPointF pb = screen(b->x, b->y);
        // The search stops at `kinds`, otherwise a leftover entry of the same kind would match and
        // keep its old lines.
        const auto known =
            std::find_if(out.begin(), out.begin() + std::ptrdiff_t(kinds),
                         [&link](const LinkStroke &k) { return k.kind == link.kind; });
        LinkStroke *stroke = known != out.begin() + std::ptrdiff_t(kinds) ? &*known : nullptr;
        if (!stroke) {
            if (kinds == out.size())
                out.emplace_back();
            // The pointer is taken after the possible emplace_back(), which may move the entries.
            stroke = &out[kinds++];
            const OpLinkLook look = opLinkLook(link.kind);
            stroke->kind = link.kind;
            stroke->color = look.color;
            stroke->width = look.width;
            stroke->lines.clear();
        }
        stroke->lines.emplace_back(pa, pb);
        if (glows && link.kind == u"fallback") {
            // Each further fallback link is shifted by 0.13 * 4 = 0.52 of a cycle, so neighbouring
            // links do not run in step.
            const double o = 4.0 * fallbackIndex++;
            for (int i = 0; i < 3; ++i) {
                // Three dots, a third of the link apart, cover it in 1 / 0.35, about 2.9 seconds.
                // On the first link at t = 1 the second dot is at 0.333 + 0.35 = 0.683. std::fmod
                // keeps the sign, hence the correction below for a negative clock.
                double f = std::fmod(i / 3.0 + 0.35 * t + 0.13 * o, 1.0);
                if (f < 0)
                    f += 1;
                glow(pa + (pb - pa) * f, 10, kAmber, 0.8);
            }
        }
    }
    // Drops the leftovers, so ground() compares this frame's strokes alone.
    out.resize(kinds);
}

// Used both for the kept ground and for the frame itself, so links look the same whichever way
// they are drawn.
void AiOpsPainter::strokeLinks(QPainter &p, const std::vector<LinkStroke> &strokes)
{
    p.setBrush(Qt::NoBrush);
    for (const LinkStroke &stroke : strokes) {
        QPen pen(QColor::fromRgba(stroke.color), stroke.width);
        // QPen's default square cap would extend every line past its ends by half its width.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLines(stroke.lines.data(), int(stroke.lines.size()));
    }
}

void AiOpsPainter::paintLinks(QPainter &p, const AiOpsFrame &f)
{
    // Runs even when the ground already shows the links, because the dots on the fallback links
    // move on every frame.
    collectLinks(f, true, m_nextStrokes);
    // A ground that holds them leaves only the glows to queue.
    if (std::exchange(m_groundShown, false))
        return;
    strokeLinks(p, m_nextStrokes);
}

// Call it before paint() of the same frame, with the same size. It returns either the caller's own
// background or the kept copy with the links on it, by reference, so the background must outlive
// the use. After a camera move the first call returns the background, the second with unchanged
// links builds the copy, and later ones reuse it.
const QImage &AiOpsPainter::ground(QSizeF size, const QImage &background)
{
    // Cleared first, so the early return below leaves the links to paintLinks().
    m_groundShown = false;
    collectLinks(frameOf(size), false, m_nextStrokes);
    // Exactly where they were (no fuzzy compare): the kept pixels are those strokes'.
    const auto sameLine = [](const QLineF &a, const QLineF &b) {
        return a.x1() == b.x1() && a.y1() == b.y1() && a.x2() == b.x2() && a.y2() == b.y2();
    };
    // Colour, width and lines decide the pixels, so the kind's name is not compared. The
    // four-iterator std::equal also reports lists of different lengths as unequal.
    const bool steady =
        std::equal(m_nextStrokes.begin(), m_nextStrokes.end(), m_strokes.begin(), m_strokes.end(),
                   [&sameLine](const LinkStroke &a, const LinkStroke &b) {
                       return a.color == b.color && a.width == b.width &&
                              std::equal(a.lines.begin(), a.lines.end(), b.lines.begin(),
                                         b.lines.end(), sameLine);
                   });
    // Swapped whether steady or not: m_strokes must hold this frame's strokes for the next
    // comparison, while the old ones become the buffer that paintLinks() overwrites.
    std::swap(m_strokes, m_nextStrokes);
    if (!steady || background.isNull() ||
        background.format() != QImage::Format_ARGB32_Premultiplied) {
        // Moving links are drawn on the frame itself: a ground for one frame would cost a copy.
        m_groundKey = 0;
        return background;
    }
    // QImage's cache key changes when the image is replaced or its pixels are modified, so an
    // equal key means the copy still matches.
    if (m_groundKey != background.cacheKey()) {
        // If someone still shares the old copy, bits() would first duplicate pixels that are about
        // to be overwritten; a fresh image avoids that and leaves the holder's pixels alone.
        if (m_ground.size() != background.size() || m_ground.format() != background.format() ||
            !m_ground.isDetached())
            m_ground = QImage(background.size(), background.format());
        // Set before the painter starts, so that link positions, which are in logical pixels, fall
        // on the same spots as on a scaled screen.
        m_ground.setDevicePixelRatio(background.devicePixelRatio());
        std::memcpy(m_ground.bits(), background.constBits(), std::size_t(background.sizeInBytes()));
        // As the canvas's painter draws them on the frame: same hints, same transform.
        QPainter p(&m_ground);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        strokeLinks(p, m_strokes);
        p.end();
        m_groundKey = background.cacheKey();
    }
    m_groundShown = true;
    return m_ground;
}

// Draws bodies and status rings at once and queues glows and rings for the batches. Returns the
// nodes near enough to the view for paintCards(); the pointers are borrowed from the state's list
// and hold only while it is unchanged.
std::vector<const AiOpsNode *> AiOpsPainter::paintNodes(QPainter &p, const AiOpsFrame &f)
{
    AiOpsMapViewState &s = m_state;
    const double W = f.W;
    const double H = f.H;
    const double z = f.z;
    const double t = f.t;
    const auto screen = [&f](double x, double y) { return f.screen(x, y); };
    // 3. Heat and 4. live state.
    const aiopsmap::OpsLivePage *live = s.liveData ? &*s.liveData : nullptr;
    const QHash<QString, double> heats = heat(live, s._now());
    QSet<QString> thinking;
    // The live answer names the engine without its prefix: "a" marks the node "engine_a".
    QString inUseEngine = QStringLiteral("engine_");
    if (live) {
        thinking = QSet<QString>(live->thinking.cbegin(), live->thinking.cend());
        inUseEngine += live->inUse;
    }

    // 5. Nodes.
    std::vector<const AiOpsNode *> shown;
    shown.reserve(s.nodes.size());
    p.setPen(Qt::NoPen);
    for (const AiOpsNodePtr &node : s.nodes) {
        const QPointF at = screen(node->x, node->y);
        if (at.x() < -kOpCullSide || at.x() > W + kOpCullSide || at.y() < -kOpCullTopBottom ||
            at.y() > H + kOpCullTopBottom)
            continue;
        shown.push_back(node.get());
        const QString id = node->id();
        const bool root = node->root();
        const QString &status = node->record.status;
        const bool off = status == u"off";
        const double f = node->flash;
        QRgb c = layerColor(node->level());
        // Capped because opBlend() may wrap above 1; the radius and glow below use the flash
        // uncapped.
        if (f > 0)
            c = opBlend(c, node->flashColor, std::min(1.0, f));
        const double w = heats.value(id, 0);
        const double A = amplitude(w, off);
        const double v = speed(w);
        const double sn = std::sin(v * t + node->phase);
        // A root without heat at zoom 1 breathes between 8.73 and 9.27 pixels; a flash of 1 adds
        // 55 %, about 13.95 in the middle of a breath.
        const double r = (root ? 9 : 5.3) * z * (1 + A * sn + 0.55 * f);
        const double glowOpacity = (off ? 0.15 : 0.45) + 0.4 * f;
        glow(at, (root ? 6 : 5) * r, c, glowOpacity);
        const double bodyOpacity = off ? 0.38 : 1;
        const double highlightOpacity = off ? 0.1 : 0.35;
        p.setPen(Qt::NoPen);
        p.setBrush(opOpacity(c, bodyOpacity));
        p.drawEllipse(at, r, r);
        p.setBrush(opOpacity(0xFFFFFFFF, highlightOpacity));
        p.drawEllipse(at + QPointF(-0.3 * r, -0.3 * r), 0.45 * r, 0.45 * r);
        const QRgb ringColor = statusColor(status, ai_opsmap_style::painter::kRingFallback);
        const double ringOpacity = status == u"ok" ? 0.45 : 0.85;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(opOpacity(ringColor, ringOpacity), std::max(1.0, 0.7 * z)));
        // drawEllipse() takes radii, hence the halving: a root gets a flat ring of 26 by 8 pixels
        // at zoom 1.
        p.drawEllipse(at, (root ? 26 : 16) * z / 2, (root ? 8 : 5) * z / 2);
        if (thinking.contains(id)) {
            // Two rings half a cycle apart, each growing for 1 / 0.75, about 1.33 seconds. Opacity
            // reaches 0 as m reaches 1, so the jump back to the small size does not show.
            for (int j = 0; j < 2; ++j) {
                const double m = std::fmod(0.5 * j + 0.75 * t, 1.0);
                ring(at, ((root ? 18 : 11) + 44 * m) * z * 2, kThinking, 0.85 * (1 - m));
            }
            for (int j = 0; j < 3; ++j) {
                // 2.094 is about a third of a turn, which spaces the three dots evenly. The
                // vertical angle runs 1.3 times as fast, so they weave instead of following one
                // ellipse.
                const double a = 2.094 * j + 2.6 * t;
                glow(QPointF(at.x() + std::cos(a) * (root ? 17 : 12) * z,
                             at.y() + std::sin(1.3 * a) * 4 * z),
                     10 * z, kThinking, 1);
            }
        }
        // Either source is enough: the live answer's engine or the mark in the node's own record.
        if (id == inUseEngine || node->inUse())
            ring(at, (30 + 3 * std::sin(2.4 * t)) * z * 1.6, kAmber,
                 0.75 + 0.2 * std::sin(2.4 * t));
        if (record)
            record->nodes.push_back({id, at, r, c, bodyOpacity, highlightOpacity, glowOpacity,
                                     ringColor, ringOpacity, A, v});
    }
    p.setPen(Qt::NoPen);
    return shown;
}

// Also writes to the state: each call adds one point to every pulse's trail, so it must run once
// per frame, and the tail's length depends on the frames painted.
void AiOpsPainter::paintPulses(const AiOpsFrame &f)
{
    AiOpsMapViewState &s = m_state;
    const double z = f.z;
    const auto screen = [&f](double x, double y) { return f.screen(x, y); };
    // 6. Pulses.
    for (AiOpsPulse &pulse : s.pulses) {
        if (pulse.path.empty())
            continue;
        const double S = pulse.size * std::max(1.0, z);
        const std::size_t last = pulse.path.size() - 1;
        // Keeps both indices inside the path. In a path of three nodes, seg 1 runs from node 1 to
        // node 2, while seg 2 gives node 2 for both ends and the head rests there.
        const std::size_t seg = std::min(std::size_t(std::max(0, pulse.seg)), last);
        const AiOpsNode &from = *pulse.path[seg];
        const AiOpsNode &to = *pulse.path[std::min(seg + 1, last)];
        const QPointF head =
            pulseHead(QPointF(from.x, from.y), QPointF(to.x, to.y), pulse.progress);
        if (record)
            record->heads.push_back(head);
        const QPointF at = screen(head.x(), head.y());
        // Added before the tail is drawn, so the trail is never empty when it is indexed below.
        // The points are screen positions and do not follow a later camera move.
        pulse.trail.prepend(at);
        if (pulse.trail.size() > kOpTrailKeep)
            pulse.trail.removeLast();
        glow(at, 1.4 * S, pulse.color, 1);
        for (int k = 0; k < 4; ++k) {
            // Asks for points 3, 6, 9 and 12 and takes the oldest one when the trail is shorter. A
            // full trail of 12 ends at index 11; on a pulse's first frame all four glows sit on
            // the head.
            const qsizetype index = std::min<qsizetype>(pulse.trail.size() - 1, 3 * (k + 1));
            glow(pulse.trail.at(index), (0.75 - 0.14 * k) * 1.4 * S, pulse.color, 0.5 - 0.1 * k);
        }
    }
}

void AiOpsPainter::paintBursts(QPainter &p, const AiOpsFrame &f)
{
    AiOpsMapViewState &s = m_state;
    const double z = f.z;
    const double t = f.t;
    const auto screen = [&f](double x, double y) { return f.screen(x, y); };
    // 7. Bursts.
    const double reach = 1 / std::log(1 / 0.12);
    for (const AiOpsBurst &burst : s.bursts) {
        if (!burst.node)
            continue;
        const QPointF c = screen(burst.node->x, burst.node->y);
        const double E = t - burst.born;
        // The same life as AiOpsMapViewState::kBurstLife, written out here; the two must change
        // together. Past it v exceeds 1, and the sparks' negative opacity makes glow() drop them.
        const double v = E / 2.2;
        const double D = (1 - std::pow(0.12, E)) * reach;
        for (const QPointF &spark : burst.sparks)
            glow(c + spark * D * z, 8 * z * (1 - 0.5 * v) * 1.6, burst.color, 1 - v);
        // The coloured ring fades out at v = 0.87. The white one below starts growing at v = 0.15
        // and is gone at 0.8.
        ring(c, (10 + 170 * v) * z, burst.color, std::max(0.0, 1 - 1.15 * v));
        ring(c, (6 + 120 * std::max(0.0, v - 0.15)) * z, 0xFFFFFFFF, std::max(0.0, 0.8 - v));
        // The caption stays full for 70 % of the life, 1.54 seconds, then fades evenly: v = 0.85
        // gives 0.5.
        const double opacity = v < 0.7 ? 1 : 1 - (v - 0.7) / 0.3;
        const double bottom = c.y() - (20 + 34 * v) * z;
        if (record)
            record->captions.push_back({burst.label, c.x(), bottom, std::clamp(opacity, 0.0, 1.0)});
        if (opacity > 0 && !burst.label.isEmpty()) {
            const AiLabel &label = s.labelCache().get(
                burst.label, AiTextStyle{18.0, QColor::fromRgba(burst.color), 800}, 420);
            p.setOpacity(std::clamp(opacity, 0.0, 1.0));
            label.draw(p, QPointF(c.x() - label.size.width() / 2, bottom - label.size.height()));
            // Restored at once, or whatever is drawn next with this painter would be faded too.
            p.setOpacity(1);
        }
    }
}

void AiOpsPainter::paintCards(QPainter &cp, const AiOpsFrame &f,
                              const std::vector<const AiOpsNode *> &shown)
{
    AiOpsMapViewState &s = m_state;
    const double z = f.z;
    const auto screen = [&f](double x, double y) { return f.screen(x, y); };
    // 9. Node cards.
    const double k = aiClamp(z, 0.35, 2.2);
    const double u = std::max(0.8, 0.8 * k);
    for (const AiOpsNode *node : shown) {
        const QPointF at = screen(node->x, node->y);
        const bool root = node->root();
        const QString &status = node->record.status;
        const bool off = status == u"off";
        const bool inUse = node->inUse();
        const bool selected = s.selected.get() == node;
        const QRgb layer = layerColor(node->level());
        const double cw = (root ? 150 : 94) * k;
        const double ch = (root ? 39 : 24.5) * k;
        // The card hangs above its node: for a root at zoom 1 it spans from 61 to 22 pixels above
        // the centre.
        const QRectF rect(at.x() - cw / 2, at.y() - (root ? 22 : 10) * k - ch, cw, ch);
        const double fillOpacity = off ? 0.55 : 0.9;
        const double borderWidth = inUse || selected ? 2.2 * u : u;
        QRgb border = layer;
        double borderOpacity = off ? 0.4 : 0.9;
        if (inUse || selected) {
            // In use wins over selected when both apply.
            border = inUse ? kAmber : 0xFFFFFFFF;
            borderOpacity = 1;
        }
        cp.setPen(QPen(opOpacity(border, borderOpacity), borderWidth));
        cp.setBrush(opOpacity(kCardFill, fillOpacity));
        cp.drawRoundedRect(rect, 5 * k, 5 * k);
        const QRgb dot = statusColor(status, kDotFallback);
        cp.setPen(Qt::NoPen);
        cp.setBrush(QColor::fromRgba(dot));
        cp.drawEllipse(QPointF(rect.right() - 6 * k, rect.top() + 6 * k), 2.2 * k, 2.2 * k);

        const double titleSize = (root ? 13 : 9.6) * k;
        const QRgb titleColor = off ? kTitleOff : kTitle;
        // A root's title is at least 13 * 0.35 = 4.55, so it shows at every zoom; other titles
        // appear from a zoom of about 0.47. Values come later, at about 0.42 for roots and 0.65
        // for the rest.
        const bool textShown = titleSize >= 4.5;
        QString title;
        QString value;
        const double valueSize = (root ? 9.5 : 6.2) * k;
        bool valueShown = false;
        // The record takes the texts even when they are too small to draw.
        if (textShown || record) {
            title = s._text(node->record.label);
            if (!node->record.value.isEmpty()) {
                value = node->record.valueShort;
                const QString &unit = node->record.unit;
                if (!unit.isEmpty())
                    value += u' ' + s._tok(unit);
            }
            valueShown = textShown && !value.isEmpty() && valueSize >= 4;
        }
        if (textShown) {
            const double maxWidth = cw - 10 * k;
            const AiLabel &titleLabel = s.labelCache().get(
                title, AiTextStyle{titleSize, QColor::fromRgba(titleColor), 800}, maxWidth);
            // Depends on whether a value exists, not on whether it is drawn, so the title does not
            // jump when zooming in makes the value appear.
            const double titleTop = value.isEmpty()
                                        ? rect.top() + (ch - titleLabel.size.height()) / 2
                                        : rect.top() + 0.12 * ch;
            titleLabel.draw(cp, QPointF(at.x() - titleLabel.size.width() / 2, titleTop));
            if (valueShown) {
                const AiLabel &valueLabel = s.labelCache().get(
                    value,
                    AiTextStyle{valueSize, QColor::fromRgba(inUse ? kValueInUse : layer), 700},
                    maxWidth);
                valueLabel.draw(cp, QPointF(at.x() - valueLabel.size.width() / 2,
                                            rect.bottom() - 0.08 * ch - valueLabel.size.height()));
            }
        }
        if (record)
            record->cards.push_back({node->id(), rect, fillOpacity, border, borderOpacity,
                                     borderWidth, dot, title, titleSize, titleColor, textShown,
                                     value, valueSize, valueShown});
    }
}

// The order of the calls is the stacking order. Glows and rings are only queued by the first five
// steps and drawn together afterwards, so they add their light over links, bodies and burst
// captions; the cards come last and stay readable on top.
void AiOpsPainter::paint(AiCanvas &canvas, QSizeF size)
{
    AiOpsMapViewState &s = m_state;
    if (record)
        record->clear();
    // Emptied here and not after drawing, so sprites of the previous frame are never drawn again.
    m_glows.clear();
    m_rings.clear();
    const AiOpsFrame f = frameOf(size);
    QPainter &p = canvas.painter();

    paintHalos(f);
    paintLinks(p, f);
    const std::vector<const AiOpsNode *> shown = paintNodes(p, f);
    paintPulses(f);
    paintBursts(p, f);

    // 8. The two sprite batches.
    if (!m_glows.empty()) {
        canvas.drawSprites(s.glowSprite, m_glows, AiCanvas::Blend::plus);
        if (record)
            record->batches.append(QStringLiteral("glow"));
    }
    if (!m_rings.empty()) {
        canvas.drawSprites(s.ringSprite, m_rings, AiCanvas::Blend::plus);
        if (record)
            record->batches.append(QStringLiteral("ring"));
    }

    paintCards(canvas.painter(), f, shown);
}
