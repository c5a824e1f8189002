// The knowledge galaxy's frame: every layer below the labels is a batch of sprites or lines
// added to the frame, so only saturation depends on their order; the labels then go on top
// through QPainter and the label cache.
#include "kits/tv_ai/ai_galaxy_paint.h"

#include "kits/tv_ai/ai_galaxy.h"
#include "kits/tv_ai/ai_galaxy_style.h"
#include "kits/tv_ai/ai_share.h"
#include "kits/tv_ai/ai_style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace ai_galaxy_paint {

using aigalaxy::Gal;
using aigalaxy::Model;
using aigalaxy::PaintData;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kMaxDashes = 9'000;
using ai_galaxy_style::paint::kHubText;
using ai_galaxy_style::paint::kPill;
using ai_galaxy_style::paint::kWarmWhite;
// Nebulae and clouds from this width (logical pixels) on and glows from the second are drawn
// into the soft layer at a quarter of the frame's resolution each way: their profiles are
// smooth at that scale, and they cover most of the frame's pixels. Smaller ones stay sharp.
constexpr double kSoftCloudFrom = 48;
constexpr double kSoftGlowFrom = 128;
constexpr int kSoftFactor = 4;
constexpr int kLinkFactor = 2;
using ai_galaxy_style::paint::kNebulae;

QRgb argb(QRgb color, double alpha)
{
    const int a = int(std::lround(aiClamp(alpha, 0, 1) * 255));
    return (QRgb(a) << 24) | (color & 0x00FFFFFFu);
}

QRgb mixWhite(QRgb color, double share)
{
    const auto mix = [share](int c) { return int(std::lround(c + (255 - c) * share)); };
    return qRgb(mix(qRed(color)), mix(qGreen(color)), mix(qBlue(color)));
}

double fract(double x)
{
    return x - std::floor(x);
}

// The cosine and sine of `angle`, as std::cos and std::sin give them, from one call where the C
// library has one (a star's turn takes both every frame).
std::pair<double, double> cosSin(double angle)
{
#if defined(__GLIBC__)
    double s = 0;
    double c = 0;
    ::sincos(angle, &s, &c);
    return {c, s};
#else
    return {std::cos(angle), std::sin(angle)};
#endif
}

// A 64-pixel sprite centred at (x, y), `size` pixels wide.
void put(PaintData &d, QRgb color, double x, double y, double size, double alpha)
{
    if (d.sprites.size() >= d.capacity)
        return;
    d.sprites.push_back({QPointF(x, y), size / 64, 0, {}, argb(color, alpha)});
}

struct Frame {
    double w = 0, h = 0, f = 0, cx = 0, cy = 0;
    std::array<double, 3> eye{};
    const std::array<double, 12> *view = nullptr;

    // The screen position of camera coordinates `c`.
    [[nodiscard]] QPointF project(const std::array<double, 3> &c) const
    {
        return QPointF(cx + c[0] * f / -c[2], cy - c[1] * f / -c[2]);
    }
};

// Camera coordinates of a world point.
std::array<double, 3> toCamera(const std::array<double, 12> &m, double x, double y, double z)
{
    return {m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
            m[8] * x + m[9] * y + m[10] * z + m[11]};
}

// A star slot's world position at time t.
std::array<double, 3> world(const Model &model, int s, const std::vector<std::array<double, 12>> &m,
                            double t)
{
    const std::size_t i = std::size_t(s);
    const std::size_t g = model.galaxyOf[i];
    if (g >= m.size())
        return {0, 0, 0};
    const double r = model.polar[3 * i];
    const auto [cosA, sinA] = cosSin(model.polar[3 * i + 1] + 0.11 * t * 80 / (r + 80));
    return toCamera(m[g], r * cosA, model.polar[3 * i + 2], r * sinA);
}

double length(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double tenths(double opacity)
{
    return std::round(aiClamp(opacity, 0, 1) * 10) / 10;
}

QColor withOpacity(QRgb color, double opacity)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(float(aiClamp(opacity, 0, 1)));
    return c;
}

void pillBg(QPainter &p, const QRectF &rect, QRgb color, double a)
{
    const double radius = rect.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(kPill, 0.78 * a));
    p.drawRoundedRect(rect, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withOpacity(color, 0.75 * a), 1.2));
    p.drawRoundedRect(rect, radius, radius);
}

QString vaultText(const aigalaxy::GalaxyVault *vault, const QString &key)
{
    return vault ? vault->text(key) : QString();
}

void labels(QPainter &p, const Frame &fr, VuridudGalaxyViewState &state, PaintData &d, double t)
{
    const Model &model = *d.model;
    const double u = aiClamp(fr.h / 1080, 0.5, 1.6);
    const std::array<double, 3> target{state._targetX, state._targetY, state._targetZ};
    const int S = model.slotCount();
    std::vector<QRectF> placed;
    const auto free = [&placed](const QRectF &r) {
        for (const QRectF &other : placed) {
            if (r.left() < other.right() && other.left() < r.right() && r.top() < other.bottom() &&
                other.top() < r.bottom())
                return false;
        }
        return true;
    };
    AiLabelCache &cache = state.labelCache();

    // 1. Galaxy names, the largest galaxies first.
    std::vector<int> order(model.galaxies.size());
    for (std::size_t g = 0; g < order.size(); ++g)
        order[g] = int(g);
    std::stable_sort(order.begin(), order.end(), [&model](int a, int b) {
        return model.galaxies[std::size_t(a)].count > model.galaxies[std::size_t(b)].count;
    });
    int focus = -1;
    double focusDistance = 0;
    for (const int g : order) {
        const Gal &gal = model.galaxies[std::size_t(g)];
        const auto &wm = state._galaxyMatrices[std::size_t(g)];
        const std::array<double, 3> c{wm[3], wm[7], wm[11]};
        const double R = gal.radius;
        const double toTarget = length(c, target) / R;
        if (focus < 0 || toTarget < focusDistance) {
            focus = g;
            focusDistance = toTarget;
        }
        const auto cam = toCamera(*fr.view, c[0], c[1], c[2]);
        if (cam[2] > -2)
            continue;
        const double toEye = length(c, fr.eye);
        double fade = aiClamp((toEye - 0.6 * R) / (0.8 * R), 0, 1);
        const double rho = R * fr.f / std::max(toEye, 1e-9);
        if (rho < 4)
            fade = 0;
        if (fade < 0.02)
            continue;
        const double x = fr.cx + cam[0] * fr.f / -cam[2];
        const double y = fr.cy - cam[1] * fr.f / -cam[2] - (std::min(0.45 * rho, 160.0) + 8) * u;
        if (x < -100 || x > fr.w + 100 || y < -40 || y > fr.h + 40)
            continue;
        const aigalaxy::GalaxyVault *vault =
            g < int(state._vaults.size()) ? &state._vaults[g] : nullptr;
        QString name = vaultText(vault, QStringLiteral("name"));
        if (name.isEmpty())
            name = gal.key;
        const QString text = vaultText(vault, QStringLiteral("icon")) + u' ' + name +
                             QStringLiteral("  ") + aiFmt(gal.count);
        AiTextStyle style{19 * u, withOpacity(0xFFFFFFFF, tenths(fade)), 700};
        const AiLabel &label = cache.get(text, style);
        const double halfW = (label.size.width() + 26 * u) / 2;
        const double mid = y - label.size.height() / 2 - 6 * u;
        const double halfH = (label.size.height() + 12 * u) / 2;
        // A pill whose galaxy is on screen stays whole on narrow screens.
        double left = x - halfW;
        if (x >= 0 && x <= fr.w && 2 * halfW <= fr.w)
            left = aiClamp(left, 0, fr.w - 2 * halfW);
        const QRectF pill(left, mid - halfH, 2 * halfW, 2 * halfH);
        if (!free(pill))
            continue;
        placed.push_back(pill);
        d.labels.push_back({PaintData::Label::Kind::galaxy, g, text, pill, tenths(fade)});
        pillBg(p, pill, gal.color, fade);
        label.draw(p, QPointF(pill.left() + 13 * u, pill.top() + 6 * u));
    }

    const int focused = state._pickStar >= 0 ? state._pickStar : state._tourStar;
    // 2. Hub titles near the focus galaxy.
    if (focus >= 0) {
        const Gal &gal = model.galaxies[std::size_t(focus)];
        const auto &wm = state._galaxyMatrices[std::size_t(focus)];
        const std::array<double, 3> c{wm[3], wm[7], wm[11]};
        const double R = gal.radius;
        if (length(c, target) <= 1.3 * R && length(c, fr.eye) <= 4.2 * R) {
            for (const int hub : gal.hubs) {
                if (hub >= S || state._birth[std::size_t(hub)] > t || hub == focused)
                    continue;
                const auto P = world(model, hub, state._galaxyMatrices, t);
                const double nearness = aiClamp(1.6 - length(P, fr.eye) / (3 * R), 0, 0.95);
                if (nearness < 0.05 || !d.vis[std::size_t(hub)])
                    continue;
                AiTextStyle style{16 * u, withOpacity(kHubText, tenths(nearness)), 400};
                const AiLabel &label = cache.get(model.titles[std::size_t(hub)], style, 360 * u);
                const QRectF rect(d.sx[std::size_t(hub)] - label.size.width() / 2,
                                  d.sy[std::size_t(hub)] - label.size.height() - 10 * u,
                                  label.size.width(), label.size.height());
                if (!free(rect))
                    continue;
                placed.push_back(rect);
                d.labels.push_back({PaintData::Label::Kind::hub, hub,
                                    model.titles[std::size_t(hub)], rect, tenths(nearness)});
                label.draw(p, rect.topLeft());
            }
        }
    }

    // 3. The focused star's ring and title, unless an event label names it.
    const bool named =
        std::any_of(state._eventLabels.begin(), state._eventLabels.end(),
                    [focused](const aigalaxy::EventLabel &l) { return l.star == focused; });
    if (focused >= 0 && focused < S && d.vis[std::size_t(focused)] && !named) {
        const std::size_t g = model.galaxyOf[std::size_t(focused)];
        const QRgb color = g < model.galaxies.size() ? model.galaxies[g].color : ai_style::kSlate;
        const double x = d.sx[std::size_t(focused)];
        const double y = d.sy[std::size_t(focused)];
        const double radius = 16 * u * (1 + 0.12 * std::sin(4 * t));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withOpacity(color, 0.9), 2 * u));
        p.drawEllipse(QPointF(x, y), radius, radius);
        AiTextStyle style{20 * u, QColor(Qt::white), 700};
        const AiLabel &label = cache.get(model.titles[std::size_t(focused)], style, 560 * u);
        const double w = label.size.width() + 24 * u;
        const double h = label.size.height() + 10 * u;
        const double cy = y - (radius + 14 * u + label.size.height() / 2);
        const QRectF pill(x - w / 2, cy - h / 2, w, h);
        d.labels.push_back(
            {PaintData::Label::Kind::focus, focused, model.titles[std::size_t(focused)], pill, 1});
        pillBg(p, pill, color, 1);
        label.draw(p, QPointF(pill.left() + 12 * u, pill.top() + 5 * u));
    }

    // 4. The rising pills of new learning.
    for (const aigalaxy::EventLabel &event : state._eventLabels) {
        if (event.star < 0 || event.star >= S || !d.vis[std::size_t(event.star)])
            continue;
        const double age = t - event.at;
        const double fade = aiClamp(age < 0.6 ? age / 0.6 : age > 7.5 ? (9 - age) / 1.5 : 1, 0, 1);
        const std::size_t g = model.galaxyOf[std::size_t(event.star)];
        const QRgb color = g < model.galaxies.size() ? model.galaxies[g].color : ai_style::kSlate;
        AiTextStyle style{19 * u, withOpacity(0xFFFFFFFF, tenths(fade)), 700};
        const AiLabel &label = cache.get(QStringLiteral("✦ ") + event.title, style, 520 * u);
        const double halfW = (label.size.width() + 24 * u) / 2;
        const double mid =
            d.sy[std::size_t(event.star)] - (3 * age + 22) * u - label.size.height() / 2;
        const double halfH = (label.size.height() + 10 * u) / 2;
        const QRectF pill(d.sx[std::size_t(event.star)] - halfW, mid - halfH, 2 * halfW, 2 * halfH);
        d.labels.push_back({PaintData::Label::Kind::event, event.star,
                            QStringLiteral("✦ ") + event.title, pill, tenths(fade)});
        pillBg(p, pill, color, fade);
        label.draw(p, QPointF(pill.left() + 12 * u, pill.top() + 5 * u));
    }
}

// The frame's steps, in the order `paintGalaxy` takes them.

// The camera's view matrix, looking from the eye at the target with the world's y up.
void aimCamera(const VuridudGalaxyViewState &state, const Frame &fr, PaintData &d)
{
    const std::array<double, 3> T{state._targetX, state._targetY, state._targetZ};
    std::array<double, 3> k{fr.eye[0] - T[0], fr.eye[1] - T[1], fr.eye[2] - T[2]};
    const double kl = std::max(std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]), 1e-9);
    for (double &v : k)
        v /= kl;
    const double il = std::max(std::sqrt(k[0] * k[0] + k[2] * k[2]), 1e-9);
    const std::array<double, 3> i{k[2] / il, 0, -k[0] / il};
    const std::array<double, 3> j{k[1] * i[2] - k[2] * i[1], k[2] * i[0] - k[0] * i[2],
                                  k[0] * i[1] - k[1] * i[0]};
    const auto dot = [](const std::array<double, 3> &a, const std::array<double, 3> &b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    d.view = {i[0], i[1], i[2], -dot(i, fr.eye), j[0], j[1], j[2], -dot(j, fr.eye),
              k[0], k[1], k[2], -dot(k, fr.eye)};
}

// Sky stars and nebulae: directions, turned with the camera only.
void placeSky(const Frame &fr, const aigalaxy::PaintQuality &q, double t, PaintData &d)
{
    const Model &model = *d.model;
    const auto &V = d.view;
    for (int m = 0; m < model.skyCount(); ++m) {
        const double x = model.skyPos[std::size_t(3 * m)];
        const double y = model.skyPos[std::size_t(3 * m + 1)];
        const double z = model.skyPos[std::size_t(3 * m + 2)];
        const double Z = V[8] * x + V[9] * y + V[10] * z;
        if (Z > -1)
            continue;
        const double X = V[0] * x + V[1] * y + V[2] * z;
        const double Y = V[4] * x + V[5] * y + V[6] * z;
        const double px = fr.cx + X * fr.f / -Z;
        const double py = fr.cy - Y * fr.f / -Z;
        if (px < -4 || py < -4 || px > fr.w + 4 || py > fr.h + 4)
            continue;
        const double qm = fract(m * 0.618034);
        const double alpha = 0.8 * (0.55 + 0.45 * std::sin((1.7 * qm + 0.3) * t + 90 * qm));
        put(d, model.skyColor[std::size_t(m)], px, py, model.skySize[std::size_t(m)] * 1.6, alpha);
    }
    if (!q.nebulae)
        return;
    AiRng rng(9090);
    for (int n = 0; n < 7; ++n) {
        const double u1 = rng(), u2 = rng(), u3 = rng(), u4 = rng();
        const double x = std::cos(kTwoPi * u1) * 110'000;
        const double y = (1.4 * u2 - 0.7) * 60'000;
        const double z = std::sin(kTwoPi * u1) * 110'000;
        const double Z = V[8] * x + V[9] * y + V[10] * z;
        if (Z > -1000)
            continue;
        const double X = V[0] * x + V[1] * y + V[2] * z;
        const double Y = V[4] * x + V[5] * y + V[6] * z;
        const double m = std::min(1.4 * fr.h, (70'000 + 50'000 * u3) * fr.f / -Z);
        const double px = fr.cx + X * fr.f / -Z;
        const double py = fr.cy - Y * fr.f / -Z;
        if (px < -m || py < -m || px > fr.w + m || py > fr.h + m)
            continue;
        const AiCanvas::Sprite nebula{
            QPointF(px, py), m / 128, 6 * u4, {}, argb(kNebulae[std::size_t(n % 6)], 140 / 255.0)};
        (m >= kSoftCloudFrom ? d.softClouds : d.clouds)[std::size_t(n % 3)].push_back(nebula);
    }
}

// Each galaxy's model-view matrix: the view times its world matrix.
void multiplyModelViews(const VuridudGalaxyViewState &state, PaintData &d)
{
    const auto &V = d.view;
    const std::size_t G = d.model->galaxies.size();
    d.modelView.resize(G);
    for (std::size_t g = 0; g < G; ++g) {
        const auto &W = state._galaxyMatrices[g];
        auto &M = d.modelView[g];
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                double v = V[std::size_t(4 * r)] * W[std::size_t(c)] +
                           V[std::size_t(4 * r + 1)] * W[std::size_t(4 + c)] +
                           V[std::size_t(4 * r + 2)] * W[std::size_t(8 + c)];
                if (c == 3)
                    v += V[std::size_t(4 * r + 3)];
                M[std::size_t(4 * r + c)] = v;
            }
        }
    }
}

// Each galaxy's cloud, its clusters' clouds and its three glows.
void placeCloudsAndGlows(const VuridudGalaxyViewState &state, const Frame &fr,
                         const aigalaxy::PaintQuality &q, double t, PaintData &d)
{
    const Model &model = *d.model;
    const std::size_t G = model.galaxies.size();
    for (std::size_t g = 0; g < G; ++g) {
        const Gal &gal = model.galaxies[g];
        const auto &M = d.modelView[g];
        const double Zc = M[11];
        if (Zc > -2)
            continue;
        const double R = gal.radius;
        const auto &W = state._galaxyMatrices[g];
        const double near = aiClamp(length({W[3], W[7], W[11]}, fr.eye) / (1.6 * R), 0.18, 1);
        const QPointF c = fr.project({M[3], M[7], M[11]});
        const double opacity = 0.2 * near;
        const double width = std::min(q.cloudCap * fr.h, 2.2 * R * fr.f / -Zc);
        if (width >= 2 && opacity >= 0.03) {
            const double turn = 0.01 * t * (g % 2 ? -1 : 1) + double(g);
            (width >= kSoftCloudFrom ? d.softClouds : d.clouds)[g % 3].push_back(
                {c, width / 128, turn, {}, argb(gal.color, opacity)});
        }
        const auto hsl = aigalaxy::_toHsl(gal.color);
        for (std::size_t cj = 0; cj < gal.clusters.size(); ++cj) {
            const auto [hub, rho] = gal.clusters[cj];
            const auto P = world(model, hub, d.modelView, t);
            if (P[2] > -2)
                continue;
            const double cw = std::min(q.cloudCap * fr.h, 3.4 * rho * fr.f / -P[2]);
            if (cw < 3 || opacity < 0.03)
                continue;
            const QRgb tint = aigalaxy::_hsl(hsl[0] + (cj % 2 ? 0.05 : -0.05), hsl[1], hsl[2]);
            (cw >= kSoftCloudFrom ? d.softClouds : d.clouds)[(g + cj + 1) % 3].push_back(
                {fr.project(P), cw / 128, 1.3 * double(cj), {}, argb(tint, opacity)});
        }
        struct Layer {
            double size, alpha;
            QRgb color;
            double floor;
        };
        const std::array<Layer, 3> layers{{{1.4 * R, 0.5, gal.color, 110},
                                           {0.45 * R, 0.8, mixWhite(gal.color, 0.35), 40},
                                           {0.08 * R, 1.0, kWarmWhite, 9}}};
        for (const Layer &layer : layers) {
            const double gw =
                std::min(q.glowCap * fr.h,
                         std::max(layer.floor * std::min(R / 250, 1.0), layer.size * fr.f / -Zc));
            if (gw < 1)
                continue;
            const double a =
                aiClamp(layer.alpha * near * (0.85 + 0.15 * std::sin(double(g) + 1.3 * t)), 0, 1);
            (gw >= kSoftGlowFrom ? d.softGlows : d.glows)
                .push_back({c, gw / 128, 0, {}, argb(layer.color, a)});
        }
    }
}

// The screen position of star slots `from` up to `to`, and the pixel size, opacity and heat of
// those on screen (births, pulses and waves flare them).
void placeStarRange(const VuridudGalaxyViewState &state, const Frame &fr, double t, PaintData &d,
                    int from, int to)
{
    const Model &model = *d.model;
    const std::size_t G = model.galaxies.size();
    for (int s = from; s < to; ++s) {
        const std::size_t si = std::size_t(s);
        d.vis[si] = 0;
        if (t < state._birth[si])
            continue;
        const std::size_t g = model.galaxyOf[si];
        if (g >= G)
            continue;
        const double r = model.polar[3 * si];
        const auto [cosA, sinA] = cosSin(model.polar[3 * si + 1] + 0.11 * t * 80 / (r + 80));
        const auto cam = toCamera(d.modelView[g], r * cosA, model.polar[3 * si + 2], r * sinA);
        if (cam[2] > -2)
            continue;
        const double px = fr.cx + cam[0] * fr.f / -cam[2];
        const double py = fr.cy - cam[1] * fr.f / -cam[2];
        d.sx[si] = float(px);
        d.sy[si] = float(py);
        if (px < -60 || py < -60 || px > fr.w + 60 || py > fr.h + 60)
            continue;
        double sizeW = model.sizes[si];
        double alpha = model.brightness[si];
        double heat = 0;
        const aigalaxy::Flare flare = aigalaxy::birthFlare(t - state._birth[si]);
        if (t - state._birth[si] < 9) {
            heat = flare.heat;
            alpha += flare.alpha;
            sizeW *= flare.size;
        }
        const double pulse = t - state._pulse[si];
        if (pulse >= 0 && pulse < 4) {
            const double P = std::exp(-1.3 * pulse) * (0.65 + 0.35 * std::sin(11 * pulse));
            heat = std::max(heat, 0.7 * P);
            alpha += 1.6 * P;
            sizeW *= 2.4 * P + 1;
        }
        const double w = t - state._wave[g];
        if (w >= 0 && w < 7) {
            const double x = (r - 125 * w) / 34;
            const double wave = std::exp(-x * x) * (1 - w / 7);
            heat = std::max(heat, 0.55 * wave);
            alpha += 1.8 * wave;
            sizeW *= 1.4 * wave + 1;
        }
        const double phi = model.twinkle[si];
        alpha *= 0.8 + 0.2 * std::sin((2.4 * phi + 0.6) * t + 61 * phi);
        const auto [m, factor] = aigalaxy::smallStar(0.9 * sizeW * fr.f / -cam[2]);
        d.vis[si] = 1;
        d.ps[si] = float(std::min(m, d.starCap));
        d.al[si] = float(alpha * factor);
        d.hot[si] = float(heat);
    }
}

// Every star slot's place, in parts shared with a second thread when the frame's pass has one:
// each slot is placed on its own, so the parts give what one loop gives.
void placeStars(const VuridudGalaxyViewState &state, const Frame &fr, double t, PaintData &d,
                int threads)
{
    constexpr int kParts = 8;
    const int S = d.model->slotCount();
    aikit::shareParts(kParts, threads, [&](int part, int) {
        placeStarRange(state, fr, t, d, int(std::int64_t(S) * part / kParts),
                       int(std::int64_t(S) * (part + 1) / kParts));
    });
}

// The links with their travelling dashes, and the filaments of born stars.
void placeLinks(const VuridudGalaxyViewState &state, const aigalaxy::PaintQuality &q, double t,
                PaintData &d)
{
    const Model &model = *d.model;
    const std::size_t G = model.galaxies.size();
    const int S = model.slotCount();
    d.lines.clear();
    d.lineKeys.clear();
    d.dashPos.clear();
    d.dashCol.clear();
    for (std::size_t b = 0; b + 1 < model.bucketStart.size(); ++b) {
        const int key = model.bucketKeys[b];
        const std::size_t g = std::size_t(key / 4);
        const QRgb base = g < G ? model.galaxies[g].color : ai_style::kSlate;
        const QRgb color =
            argb(base, aiClamp(((key % 4) + 0.5) / 3 * q.lineFactor * 2.2, 0.02, 0.5));
        for (int o = model.bucketStart[b]; o < model.bucketStart[b + 1]; ++o) {
            const int li = model.linkOrder[std::size_t(o)];
            const std::size_t a = std::size_t(model.links[std::size_t(2 * li)]);
            const std::size_t e = std::size_t(model.links[std::size_t(2 * li + 1)]);
            if (!d.vis[a] && !d.vis[e])
                continue;
            const QPointF pa(d.sx[a], d.sy[a]);
            const QPointF pe(d.sx[e], d.sy[e]);
            if (std::abs(pa.x() - pe.x()) + std::abs(pa.y() - pe.y()) < 0.6)
                continue;
            d.lines.push_back({pa, pe, 1, color});
            d.lineKeys.push_back(std::uint32_t(o));
            if (li % q.dashStride == 0 && int(d.dashPos.size()) < kMaxDashes) {
                const double u = fract(0.16 * t + 0.5 - model.linkPhase[std::size_t(li)]) / 1.3;
                d.dashPos.push_back(pa + (pe - pa) * u);
                d.dashCol.push_back(
                    argb(model.colors[a], aiClamp(0.55 * model.linkAlpha[std::size_t(li)], 0, 1)));
            }
        }
    }
    auto born = std::uint32_t(model.linkOrder.size());
    for (const auto &[a, b] : state._bornLinks) {
        ++born;
        if (a < 0 || b < 0 || a >= S || b >= S)
            continue;
        if (!d.vis[std::size_t(a)] && !d.vis[std::size_t(b)])
            continue;
        const double e = t - state._birth[std::size_t(b)] - 0.4;
        if (e < 0)
            continue;
        const double opacity =
            aiClamp(std::min(e / 2.5, 1.0) * (4 * std::exp(-0.8 * e) + 1) * 0.12, 0, 0.8);
        d.lines.push_back({QPointF(d.sx[std::size_t(a)], d.sy[std::size_t(a)]),
                           QPointF(d.sx[std::size_t(b)], d.sy[std::size_t(b)]), 1,
                           argb(model.colors[std::size_t(b)], opacity)});
        d.lineKeys.push_back(born);
    }
}

// Whether `a` and `b` are within `limit` of each other on both axes.
bool within(QPointF a, QPointF b, double limit)
{
    return std::abs(a.x() - b.x()) <= limit && std::abs(a.y() - b.y()) <= limit;
}

// Whether two straight colours differ by at most two in every channel.
bool closeColor(QRgb a, QRgb b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2)
            return false;
    }
    return true;
}

// Whether sprites of a `side`-pixel source drawn at `now` cover what those drawn at `then` did
// within `area`: each off it both times, or within `limit` pixels (centre, rim, turn) and two of
// 255 in colour. A sprite magnified beyond its source is as soft as half a source texel, which
// then is the limit when larger (a near galaxy's cloud a screen wide).
bool sameSprites(std::span<const AiCanvas::Sprite> now, std::span<const AiCanvas::Sprite> then,
                 double side, double limit, const QRectF &area)
{
    if (now.size() != then.size())
        return false;
    // A square turned by r reaches (|cos r| + |sin r|) times its half side from its centre
    // along either axis, as the box it is drawn in does: √2 at most, one when not turned (a
    // glow, or a near galaxy's cloud that hangs below the frame).
    const auto off = [&area, side](const AiCanvas::Sprite &s) {
        const double reach =
            side * s.scale / 2 * (std::abs(std::cos(s.rotation)) + std::abs(std::sin(s.rotation)));
        return s.center.x() + reach < area.left() || s.center.x() - reach > area.right() ||
               s.center.y() + reach < area.top() || s.center.y() - reach > area.bottom();
    };
    for (std::size_t n = 0; n < now.size(); ++n) {
        const AiCanvas::Sprite &a = now[n];
        const AiCanvas::Sprite &b = then[n];
        if (off(a) && off(b))
            continue;
        const double half = side * std::max(a.scale, b.scale) / 2;
        const double soft = std::max(limit, 0.5 * std::max(a.scale, b.scale));
        if (!within(a.center, b.center, soft) || std::abs(a.scale - b.scale) * side > soft ||
            std::abs(a.rotation - b.rotation) * half > soft || a.source != b.source ||
            !closeColor(a.tint, b.tint))
            return false;
    }
    return true;
}

// The part from `s0` to `s1` (0 ≤ s0 ≤ s1 ≤ 1 of the way from `a` to `b`) of a line within
// `area`; false when it misses the area.
bool clipLine(QPointF a, QPointF b, const QRectF &area, double &s0, double &s1)
{
    s0 = 0;
    s1 = 1;
    // Both ends within the area (most links on screen): the whole line, as the bounds below
    // would give it, without their divisions.
    const auto inside = [&area](QPointF p) {
        return p.x() >= area.left() && p.x() <= area.right() && p.y() >= area.top() &&
               p.y() <= area.bottom();
    };
    if (inside(a) && inside(b))
        return true;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{a.x() - area.left(), area.right() - a.x(), a.y() - area.top(),
                                  area.bottom() - a.y()};
    for (std::size_t i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            s0 = std::max(s0, r);
        else
            s1 = std::min(s1, r);
        if (s0 > s1)
            return false;
    }
    return true;
}

// Whether the line `now` lies within `limit` of the line `then` wherever either crosses `area`:
// a point a part s of the way moves by the ends' moves mixed by s, so the most any point of a
// stretch moves is at one of its ends. A link to a star far beyond the frame swings its far
// end by many pixels while its part on screen hardly moves.
bool closeLine(const AiCanvas::Line &now, const AiCanvas::Line &then, const QRectF &area,
               double limit)
{
    // Both ends within the limit (most links of a slow turn): so is every point between them,
    // wherever the line crosses the area.
    if (within(now.a, then.a, limit) && within(now.b, then.b, limit))
        return true;
    double s0 = 0, s1 = 0, t0 = 0, t1 = 0;
    const bool was = clipLine(then.a, then.b, area, s0, s1);
    const bool is = clipLine(now.a, now.b, area, t0, t1);
    if (!was && !is)
        return true;
    const QPointF moveA = now.a - then.a;
    const QPointF moveB = now.b - then.b;
    const double from = !is ? s0 : !was ? t0 : std::min(s0, t0);
    const double to = !is ? s1 : !was ? t1 : std::max(s1, t1);
    for (const double s : {from, to}) {
        const QPointF move = moveA + (moveB - moveA) * s;
        if (std::abs(move.x()) > limit || std::abs(move.y()) > limit)
            return false;
    }
    return true;
}

// What the layers under the stars drawn from `scene` still show of this frame: their clouds and
// glows, and their links. Each thing is within half a pixel of the finer layer, so what a frame
// keeps is less than the layer's own blur. The tour turns the camera by about a pixel a frame; a
// flight or a new star draws both afresh, a link coming into view or a near star's link
// sweeping by only the links.
struct SceneHolds {
    bool soft = false;
    bool links = false;
};

SceneHolds sceneHolds(const PaintData::LayerScene &scene, const PaintData &d, QSizeF size,
                      qreal dpr, int linkFactor)
{
    if (!scene.drawn || scene.size != size || scene.dpr != dpr || scene.linkFactor != linkFactor)
        return {};
    // What lies beyond the frame by more than a quarter-resolution texel (how far a magnified
    // texel reaches), the limit and a pixel of a line's rim shows nowhere.
    const double limit = 0.5 * linkFactor / dpr;
    const double margin = kSoftFactor / dpr + limit + 1;
    const QRectF area(-margin, -margin, size.width() + 2 * margin, size.height() + 2 * margin);
    const aigalaxy::Sprites &sp = aigalaxy::sprites();
    const double softLimit = 0.5 * kSoftFactor / dpr;
    for (std::size_t n = 0; n < 3; ++n) {
        if (!sameSprites(d.softClouds[n], scene.clouds[n], sp.clouds[n].width(), softLimit, area))
            return {};
    }
    if (!sameSprites(d.softGlows, scene.glows, sp.glow.width(), softLimit, area))
        return {};
    // The lines of both lists in their drawing order: one in a list only (a link whose stars
    // came into view or left it) must miss the frame.
    const auto misses = [&area](const AiCanvas::Line &l) {
        double s0 = 0, s1 = 0;
        return !clipLine(l.a, l.b, area, s0, s1);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < d.lines.size() || j < scene.lines.size()) {
        const std::uint32_t now = i < d.lines.size() ? d.lineKeys[i] : ~std::uint32_t(0);
        const std::uint32_t then = j < scene.lines.size() ? scene.lineKeys[j] : ~std::uint32_t(0);
        if (now < then) {
            if (!misses(d.lines[i++]))
                return {true, false};
            continue;
        }
        if (then < now) {
            if (!misses(scene.lines[j++]))
                return {true, false};
            continue;
        }
        const AiCanvas::Line &a = d.lines[i++];
        const AiCanvas::Line &b = scene.lines[j++];
        if (a.width != b.width || !closeColor(a.color, b.color) || !closeLine(a, b, area, limit))
            return {true, false};
    }
    return {true, true};
}

// The large soft shapes under everything else (all of it is added, so only saturation tells
// the order), at a quarter of the resolution, and the links over them at half of it: a link is
// about a pixel wide and faint, and magnified twice it keeps its light. Each layer is kept while
// its scene holds. The layers' canvases are their own and this reads only the soft shapes and
// lines placed, so a second thread draws them while the first prepares the frame's batches.
void drawLayers(QSizeF size, qreal dpr, const aigalaxy::PaintQuality &q, int threads, PaintData &d)
{
    const aigalaxy::Sprites &sp = aigalaxy::sprites();
    AiCanvas &soft = *d.soft;
    AiCanvas &links = *d.links;
    const bool softLinks = q.linkFactor == kSoftFactor;
    const int factor = softLinks ? kSoftFactor : kLinkFactor;
    // The links go over the soft layer as one canvas drawing both in turn draws them (at the
    // lowest quality over a copy of it at its own resolution), so that links sweeping by leave
    // the soft shapes drawn.
    PaintData::LayerScene &scene = d.layerScene;
    const SceneHolds holds = sceneHolds(scene, d, size, dpr, q.linkFactor);
    if (holds.links)
        return;
    if (!holds.soft) {
        soft.setPassThreads(1);
        soft.begin(size, dpr / kSoftFactor);
        for (int n = 0; n < 3; ++n)
            soft.drawSprites(sp.clouds[std::size_t(n)], d.softClouds[std::size_t(n)],
                             AiCanvas::Blend::plus);
        soft.drawSprites(sp.glow, d.softGlows, AiCanvas::Blend::plus);
        soft.end();
        for (std::size_t n = 0; n < 3; ++n)
            scene.clouds[n].assign(d.softClouds[n].begin(), d.softClouds[n].end());
        scene.glows.assign(d.softGlows.begin(), d.softGlows.end());
        d.softPaints += 1;
    }
    links.setPassThreads(threads);
    links.begin(size, dpr / factor);
    // Anti-aliased at a fraction of a layer pixel: the light of a one-pixel line, whatever
    // the quality.
    links.drawLines(d.lines, true, AiCanvas::Blend::plus);
    if (softLinks)
        links.cover(soft.image());
    else
        links.underlay(soft.image(), kSoftFactor / kLinkFactor);
    links.end();
    scene.lines.assign(d.lines.begin(), d.lines.end());
    scene.lineKeys.assign(d.lineKeys.begin(), d.lineKeys.end());
    scene.size = size;
    scene.dpr = dpr;
    scene.linkFactor = q.linkFactor;
    scene.drawn = true;
    d.layerPaints += 1;
}

// Where the frame takes the layers under it (`layered`), the sky stars and the small clouds and
// glows go over them; else the soft shapes and links are drawn onto the frame first.
void drawUnderStars(AiCanvas &canvas, const aigalaxy::PaintQuality &q, PaintData &d, bool layered)
{
    const aigalaxy::Sprites &sp = aigalaxy::sprites();
    if (!layered) {
        for (int n = 0; n < 3; ++n)
            canvas.drawSprites(sp.clouds[std::size_t(n)], d.softClouds[std::size_t(n)],
                               AiCanvas::Blend::plus);
        canvas.drawSprites(sp.glow, d.softGlows, AiCanvas::Blend::plus);
    }
    canvas.drawSprites(sp.sky, d.sprites, AiCanvas::Blend::plus);
    for (int n = 0; n < 3; ++n)
        canvas.drawSprites(sp.clouds[std::size_t(n)], d.clouds[std::size_t(n)],
                           AiCanvas::Blend::plus);
    canvas.drawSprites(sp.glow, d.glows, AiCanvas::Blend::plus);
    if (!layered)
        canvas.drawLines(d.lines, q.antialias, AiCanvas::Blend::plus);
}

// The stars on screen and the links' dashes.
void drawStars(AiCanvas &canvas, PaintData &d)
{
    const Model &model = *d.model;
    const int S = model.slotCount();
    d.sprites.clear();
    for (int s = 0; s < S; ++s) {
        const std::size_t si = std::size_t(s);
        if (!d.vis[si])
            continue;
        double alpha = d.al[si];
        double m = d.ps[si];
        if (alpha > 1) {
            m *= 1 + 0.35 * (alpha - 1);
            alpha = 1;
        }
        QRgb color = model.colors[si];
        if (d.hot[si] > 0.05)
            color = mixWhite(color, aiClamp(0.7 * d.hot[si], 0, 1));
        put(d, color, d.sx[si], d.sy[si], std::min(2.6 * m, 2.6 * d.starCap), alpha);
    }
    for (std::size_t n = 0; n < d.dashPos.size() && d.sprites.size() + 1 < d.capacity; ++n)
        d.sprites.push_back({d.dashPos[n], 4.2 / 64, 0, {}, d.dashCol[n]});
    canvas.drawSprites(aigalaxy::sprites().star, d.sprites, AiCanvas::Blend::plus);
}

// The stars' rings and glows of this moment's effects, and the birth particles.
void drawEffects(AiCanvas &canvas, const VuridudGalaxyViewState &state, const Frame &fr, double t,
                 PaintData &d)
{
    const Model &model = *d.model;
    const int S = model.slotCount();
    d.sprites.clear();
    d.rings.clear();
    for (const aigalaxy::Fx &fx : state._fx) {
        const double p = (t - fx.start) / fx.duration;
        if (p >= 1 || fx.star < 0 || fx.star >= S)
            continue;
        const auto P = world(model, fx.star, d.modelView, t);
        if (P[2] > -2)
            continue;
        const double e = 1 - p;
        const double width =
            std::min(2 * fr.h, (fx.size0 + (fx.size1 - fx.size0) * (1 - e * e * e)) * fr.f / -P[2]);
        const QPointF c = fr.project(P);
        if (fx.ring)
            d.rings.push_back({c, width / 64, 0, {}, argb(fx.color, fx.alpha * e * e)});
        else
            put(d, fx.color, c.x(), c.y(), width, fx.alpha * e * e);
    }
    for (const aigalaxy::Burst &burst : state._bursts) {
        if (d.sprites.size() >= d.capacity)
            break;
        const auto P = toCamera(d.view, burst.x, burst.y, burst.z);
        if (P[2] > -2)
            continue;
        const double life = 1 - (t - burst.start) / burst.duration;
        const QPointF c = fr.project(P);
        put(d, burst.color, c.x(), c.y(), std::max(30 * fr.f / -P[2], 3.0), life * life);
    }
    const aigalaxy::Sprites &sp = aigalaxy::sprites();
    canvas.drawSprites(sp.ring, d.rings, AiCanvas::Blend::plus);
    canvas.drawSprites(sp.star, d.sprites, AiCanvas::Blend::plus);
}

} // namespace ai_galaxy_paint

namespace aigalaxy {

const Sprites &sprites()
{
    using namespace ai_galaxy_paint;
    static const Sprites made = [] {
        Sprites s;
        s.star = aiSprite(64, [](double u) {
            return (std::exp(-18 * u) + 0.55 * std::exp(-4 * u)) * (1 - u) / 1.15;
        });
        s.sky = aiSprite(64, [](double u) { return std::exp(-5 * u); });
        s.glow = aiSprite(128, [](double u) {
            return aiPiecewise(std::sqrt(std::max(0.0, u)),
                               {{0, 1}, {0.12, 0.75}, {0.35, 0.22}, {0.7, 0.05}, {1, 0}});
        });
        s.ring = aiSprite(64, aiRingFalloff);
        for (int i = 0; i < 3; ++i)
            s.clouds[std::size_t(i)] = aiCloudSprite(i);
        return s;
    }();
    return made;
}

PaintData::PaintData(std::shared_ptr<Model> m) : model(std::move(m))
{
    const std::size_t S = std::size_t(model->slotCount());
    sx.assign(S, 0);
    sy.assign(S, 0);
    ps.assign(S, 0);
    al.assign(S, 0);
    hot.assign(S, 0);
    vis.assign(S, 0);
    capacity = S + std::size_t(model->skyCount()) + 10'200;
    sprites.reserve(capacity);
    lines.reserve(std::size_t(model->linkCount()) + 301);
    lineKeys.reserve(lines.capacity());
    dashPos.reserve(9'000);
    dashCol.reserve(9'000);
}

int PaintData::pick(QPointF point) const
{
    int best = -1;
    double bestD = 676;
    const int end = std::min(model->noteCount + kSpareSlots, int(vis.size()));
    for (int s = 0; s < end; ++s) {
        if (!vis[std::size_t(s)])
            continue;
        const double dx = sx[std::size_t(s)] - point.x();
        const double dy = sy[std::size_t(s)] - point.y();
        const double d2 = dx * dx + dy * dy;
        if (d2 < bestD) {
            bestD = d2;
            best = s;
        }
    }
    return best;
}

PaintQuality paintQuality(AiQuality quality)
{
    switch (quality) {
    case AiQuality::low:
        // At the lowest quality the links share the soft layer: a link a quarter of a layer
        // pixel wide keeps its light magnified four times, drawn in half the steps.
        return {0.85, 0.55, 34, 5, false, 0.11, false, 4};
    case AiQuality::mid:
        return {1.6, 1, 110, 2, true, 0.085, true, 2};
    default:
        return {2.6, 1.5, 240, 1, true, 0.085, true, 2};
    }
}

std::pair<double, double> smallStar(double pixels)
{
    if (pixels >= 1.6)
        return {pixels, 1};
    return {1.6, std::max(pixels / 1.6, 0.12)};
}

Flare birthFlare(double age)
{
    Flare out;
    if (age < 0 || age >= 9)
        return out;
    const double c = std::exp(-0.85 * age);
    const double grow = aiClamp(age / 0.3, 0, 1);
    out.heat = c;
    out.alpha = 3 * c;
    out.size = grow * grow * (3 - 2 * grow) * (9 * c + 1);
    return out;
}

void paintGalaxy(AiCanvas &canvas, QSizeF size, VuridudGalaxyViewState &state, PaintData &d,
                 AiQuality quality)
{
    using namespace ai_galaxy_paint;
    const Model &model = *d.model;
    if (state._galaxyMatrices.size() < model.galaxies.size() || state._model.get() != &model)
        return;
    // The helper stays awake through the frame's passes.
    const bool shared = canvas.passThreads() > 1;
    std::optional<aikit::HelperAwake> awake;
    if (shared)
        awake.emplace();
    const PaintQuality q = paintQuality(quality);
    d.starCap = q.starCap;
    d.frames += 1;
    const double t = state._t();
    Frame fr;
    fr.w = size.width();
    fr.h = size.height();
    fr.cx = fr.w / 2;
    fr.cy = fr.h / 2;
    fr.f = (fr.h / 2) / std::tan(VuridudGalaxyViewState::kHalfFov);
    fr.eye = state.eye();
    fr.view = &d.view;
    aimCamera(state, fr, d);

    d.sprites.clear();
    for (auto &batch : d.clouds)
        batch.clear();
    for (auto &batch : d.softClouds)
        batch.clear();
    d.glows.clear();
    d.softGlows.clear();
    placeSky(fr, q, t, d);
    multiplyModelViews(state, d);
    placeCloudsAndGlows(state, fr, q, t, d);
    placeStars(state, fr, t, d, canvas.passThreads());
    placeLinks(state, q, t, d);
    // The layers under the stars are drawn on the helper (where there is one) while this thread
    // prepares the frame's batches; they are laid under the batches before the frame's pass.
    if (!d.soft)
        d.soft = std::make_unique<AiCanvas>();
    if (!d.links)
        d.links = std::make_unique<AiCanvas>();
    const bool layered = canvas.takesUnderlay();
    {
        // On the helper the links layer's pass is shared with this thread once it waits.
        aikit::BesideWork layers([size, dpr = canvas.dpr(), q, threads = canvas.passThreads(),
                                  &d] { drawLayers(size, dpr, q, threads, d); },
                                 layered && shared);
        drawUnderStars(canvas, q, d, layered);
        drawStars(canvas, d);
        drawEffects(canvas, state, fr, t, d);
    }
    if (layered)
        canvas.underlay(d.links->image(), q.linkFactor == kSoftFactor ? kSoftFactor : kLinkFactor);

    // The labels.
    d.labels.clear();
    QPainter &painter = canvas.painter();
    painter.setRenderHint(QPainter::Antialiasing, true);
    labels(painter, fr, state, d, t);
}

QString feedTime(const QString &at)
{
    return at.size() >= 16 ? at.mid(11, 5) : QString();
}

std::vector<CardItem> noteCardItems(const GalaxyNote &note,
                                    const std::function<QString(const QString &)> &tr)
{
    std::vector<CardItem> items;
    const QString by = tr(QStringLiteral("by_") + note.learnedBy);
    if (!by.startsWith(QStringLiteral("by_")))
        items.push_back({tr(QStringLiteral("card_by")), by});
    const QString &created = note.created;
    const QString &updated = note.updated;
    if (created.size() >= 10)
        items.push_back({tr(QStringLiteral("card_created")), created.left(10)});
    if (updated.size() >= 10 && updated.left(10) != created.left(10))
        items.push_back({tr(QStringLiteral("card_updated")), updated.left(10)});
    items.push_back({tr(QStringLiteral("card_links")), aiFmt(note.links)});
    return items;
}

} // namespace aigalaxy
