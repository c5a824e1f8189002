#include "kits/tv_frame/tv_frame.h"

#include "core/cpu_features.h"

#include <QPainter>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using ModelVec = std::array<double, 3>;

constexpr double kModelHalfFov = std::numbers::pi / 12; // half the vertical field of view
constexpr int kModelBuckets = 4096;

double modelDot(const ModelVec &a, const ModelVec &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

ModelVec modelCross(const ModelVec &a, const ModelVec &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

ModelVec modelUnit(const ModelVec &v)
{
    const double length = std::sqrt(modelDot(v, v));
    return length > 0 ? ModelVec{v[0] / length, v[1] / length, v[2] / length} : v;
}

double modelRadians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

/// Blurs a coverage plane (0..1 per pixel) in place with three box passes each way (close to a
/// normal blur of `sigma` pixels).
void modelBlur(std::vector<float> &plane, std::vector<float> &line, int width, int height,
               double sigma)
{
    const int radius = std::max(0, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    if (radius == 0)
        return;
    line.resize(std::size_t(std::max(width, height)));
    const auto pass = [&](int count, int length, int step, int stride) {
        for (int i = 0; i < count; ++i) {
            float *base = plane.data() + std::ptrdiff_t(i) * stride;
            for (int p = 0; p < 3; ++p) {
                double sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += base[std::ptrdiff_t(std::clamp(k, 0, length - 1)) * step];
                for (int j = 0; j < length; ++j) {
                    line[std::size_t(j)] = float(sum / (2 * radius + 1));
                    const int out = std::clamp(j - radius, 0, length - 1);
                    const int in = std::clamp(j + radius + 1, 0, length - 1);
                    sum += base[std::ptrdiff_t(in) * step] - base[std::ptrdiff_t(out) * step];
                }
                for (int j = 0; j < length; ++j)
                    base[std::ptrdiff_t(j) * step] = line[std::size_t(j)];
            }
        }
    };
    pass(height, width, 1, width);
    pass(width, height, width, 1);
}

} // namespace

Vadu3dCamera Vadu3dCamera::copyWith(std::optional<double> newTheta, std::optional<double> newPhi,
                                    std::optional<double> newZoom) const
{
    return {newTheta.value_or(theta), std::clamp(newPhi.value_or(phi), 0.0, 180.0),
            std::clamp(newZoom.value_or(zoom), kMinZoom, kMaxZoom)};
}

const std::array<std::uint8_t, 1024> &Vadu3dRenderer::srgbTable()
{
    static const std::array<std::uint8_t, 1024> table = [] {
        std::array<std::uint8_t, 1024> out{};
        for (int i = 0; i < 1024; ++i) {
            const double x = i / 1023.0;
            const double s = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
            out[std::size_t(i)] = std::uint8_t(std::clamp(std::round(255 * s), 0.0, 255.0));
        }
        return out;
    }();
    return table;
}

Vadu3dRenderer::Vadu3dRenderer(std::shared_ptr<const Vadu3dModel> model) : m_model(std::move(model))
{
    const Vadu3dModel &mesh = *m_model;
    m_center = mesh.center();
    const double dx = mesh.max[0] - mesh.min[0];
    const double dy = mesh.max[1] - mesh.min[1];
    const double dz = mesh.max[2] - mesh.min[2];
    const double half = std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
    m_radius = std::isfinite(half) ? std::max(half, 1e-6) : 1e-6;

    const std::size_t vertices = mesh.vertexCount();
    const std::size_t triangles = mesh.triangleCount();
    m_sx.resize(vertices);
    m_sy.resize(vertices);
    m_sz.resize(vertices);
    m_rgb.resize(vertices);
    m_key.resize(triangles);
    m_order.resize(triangles);
    m_sorted.resize(triangles);
    m_outPos.resize(triangles * 6);
    m_outCol.resize(triangles * 3);
    m_hist.resize(kModelBuckets + 1);
}

Vadu3dBasis Vadu3dRenderer::basis(QSizeF size, const Vadu3dCamera &camera) const
{
    const double theta = modelRadians(camera.theta);
    const double phi = modelRadians(std::clamp(camera.phi, 0.05, 179.95));
    const double aspect = size.width() / std::max(size.height(), 1.0);
    const double beta = std::atan(aspect * std::tan(kModelHalfFov));
    const double fit = std::max(m_radius / std::sin(kModelHalfFov), m_radius / std::sin(beta));

    Vadu3dBasis b;
    b.distance = fit * 1.08 / camera.zoom;
    const ModelVec toEye{std::sin(phi) * std::sin(theta), std::cos(phi),
                         std::sin(phi) * std::cos(theta)};
    b.eye = {m_center[0] + b.distance * toEye[0], m_center[1] + b.distance * toEye[1],
             m_center[2] + b.distance * toEye[2]};
    b.forward = {-toEye[0], -toEye[1], -toEye[2]};
    const ModelVec side{std::sin(phi) * std::cos(theta), 0, -std::sin(phi) * std::sin(theta)};
    const double t = std::sqrt(modelDot(side, side));
    b.right = t < 1e-6 ? ModelVec{std::cos(theta), 0, -std::sin(theta)}
                       : ModelVec{side[0] / t, side[1] / t, side[2] / t};
    b.up = modelCross(b.right, b.forward);
    b.focal = (size.height() / 2) / std::tan(kModelHalfFov);
    b.nearDistance = 0.01 * b.distance;
    return b;
}

Vadu3dFrame Vadu3dRenderer::build(QSizeF size, const Vadu3dCamera &camera)
{
    const Vadu3dModel &mesh = *m_model;
    const Vadu3dBasis b = basis(size, camera);
    const ModelVec &F = b.forward;
    const ModelVec &R = b.right;
    const ModelVec &U = b.up;
    const ModelVec L =
        modelUnit({-0.8 * F[0] + 0.45 * U[0] - 0.3 * R[0], -0.8 * F[1] + 0.45 * U[1] - 0.3 * R[1],
                   -0.8 * F[2] + 0.45 * U[2] - 0.3 * R[2]});
    const double halfW = size.width() / 2;
    const double halfH = size.height() / 2;
    const double nearZ = b.nearDistance;
    const auto &srgb = srgbTable();

    const std::size_t vertices = mesh.vertexCount();
    const float *pos = mesh.positions.data();
    const bool hasNormals = mesh.normals.size() >= vertices * 3;
    const bool hasColors = mesh.colors.size() >= vertices * 3;
    for (std::size_t v = 0; v < vertices; ++v) {
        const ModelVec d{pos[3 * v] - b.eye[0], pos[3 * v + 1] - b.eye[1],
                         pos[3 * v + 2] - b.eye[2]};
        const double z = modelDot(d, F);
        const double zc = std::max(z, nearZ);
        m_sx[v] = float(modelDot(d, R) / zc * b.focal + halfW);
        m_sy[v] = float(halfH - modelDot(d, U) / zc * b.focal);
        m_sz[v] = float(z);

        double diffuse = 0;
        if (hasNormals) {
            const ModelVec n{mesh.normals[3 * v], mesh.normals[3 * v + 1], mesh.normals[3 * v + 2]};
            double m = modelDot(n, L);
            if (modelDot(n, F) > 0)
                m = -m; // lit from the side that faces the viewer
            diffuse = m > 0 ? m : 0;
        }
        const double intensity = 0.42 + 0.58 * diffuse;
        std::uint32_t argb = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const double channel = hasColors ? mesh.colors[3 * v + std::size_t(c)] : 0.8;
            const double lit = std::clamp(channel * intensity, 0.0, 1.0);
            const int index = std::isfinite(lit) ? int(lit * 1023) : 0;
            argb |= std::uint32_t(srgb[std::size_t(index)]) << (16 - 8 * c);
        }
        m_rgb[v] = argb;
    }

    // Visible triangles in model order, with their depth keys.
    const double keyBase = b.distance - 1.05 * m_radius;
    const double keySpan = std::max(2.1 * m_radius, 1e-9);
    const std::size_t triangles = mesh.triangleCount();
    const std::uint32_t *idx = mesh.indices.data();
    const bool hasSides = mesh.doubleSided.size() >= triangles;
    std::size_t kept = 0;
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint32_t a = idx[3 * t];
        const std::uint32_t bb = idx[3 * t + 1];
        const std::uint32_t c = idx[3 * t + 2];
        if (a >= vertices || bb >= vertices || c >= vertices)
            continue;
        const float za = m_sz[a];
        const float zb = m_sz[bb];
        const float zc = m_sz[c];
        if (za < nearZ && zb < nearZ && zc < nearZ)
            continue;
        const double w = (double(m_sx[bb]) - m_sx[a]) * (double(m_sy[c]) - m_sy[a]) -
                         (double(m_sy[bb]) - m_sy[a]) * (double(m_sx[c]) - m_sx[a]);
        const double mean = (double(za) + zb + zc) / 3;
        if (!std::isfinite(w) || !std::isfinite(mean))
            continue; // a non-finite corner has no place on screen or in the order
        if (w >= 0 && !(hasSides && mesh.doubleSided[t]))
            continue;
        const double key = std::clamp((mean - keyBase) / keySpan * 4095, 0.0, 4095.0);
        m_key[kept] = std::uint16_t(key);
        m_order[kept] = std::uint32_t(t);
        ++kept;
    }
    m_kept = kept;
    countingSort(m_key.data(), m_order.data(), kept, m_hist.data(), m_sorted.data());

    for (std::size_t i = 0; i < kept; ++i) {
        const std::size_t t = m_sorted[i];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = idx[3 * t + std::size_t(k)];
            m_outPos[6 * i + 2 * std::size_t(k)] = m_sx[v];
            m_outPos[6 * i + 2 * std::size_t(k) + 1] = m_sy[v];
            m_outCol[3 * i + std::size_t(k)] = m_rgb[v];
        }
    }
    return {{m_outPos.data(), kept * 6}, {m_outCol.data(), kept * 3}};
}

void Vadu3dRenderer::countingSort(const std::uint16_t *keys, const std::uint32_t *order,
                                  std::size_t count, std::uint32_t *hist, std::uint32_t *out)
{
    std::fill(hist, hist + kModelBuckets + 1, 0u);
    for (std::size_t i = 0; i < count; ++i)
        ++hist[kModelBuckets - 1 - keys[i]];
    std::uint32_t start = 0;
    for (int bucket = 0; bucket < kModelBuckets; ++bucket) {
        const std::uint32_t n = hist[bucket];
        hist[bucket] = start;
        start += n;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[hist[kModelBuckets - 1 - keys[i]]++] = order[i];
}

std::optional<QRectF> Vadu3dRenderer::floor(QSizeF size, const Vadu3dCamera &camera) const
{
    if (camera.phi < 12)
        return std::nullopt;
    const Vadu3dModel &mesh = *m_model;
    const Vadu3dBasis b = basis(size, camera);
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (int corner = 0; corner < 4; ++corner) {
        const ModelVec p{corner & 1 ? mesh.max[0] : mesh.min[0], mesh.min[1],
                         corner & 2 ? mesh.max[2] : mesh.min[2]};
        const ModelVec d{p[0] - b.eye[0], p[1] - b.eye[1], p[2] - b.eye[2]};
        const double z = modelDot(d, b.forward);
        if (!(z > b.nearDistance))
            return std::nullopt;
        const double x = modelDot(d, b.right) / z * b.focal + size.width() / 2;
        const double y = size.height() / 2 - modelDot(d, b.up) / z * b.focal;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
        !std::isfinite(bottom) || !(left < right) || !(top < bottom))
        return std::nullopt;
    const double w = 0.9 * (right - left);
    const double h = std::max(0.9 * (bottom - top), 6.0);
    const QPointF middle((left + right) / 2, (top + bottom) / 2);
    return QRectF(middle.x() - w / 2, middle.y() - h / 2, w, h);
}

namespace {

/// The smallest whole number not below `v`, for values within a few thousand of the picture
/// (callers clamp first): a truncation and a compare, where std::ceil is a library call.
inline int ceilInt(double v)
{
    const int i = int(v);
    return i + (double(i) < v ? 1 : 0);
}

/// The first pixel (row or column) from `lo` whose centre lies at or beyond `v`, at most `hi`.
inline int firstCentre(double v, int lo, int hi)
{
    return std::clamp(ceilInt(std::clamp(v - 0.5, lo - 1.0, hi + 1.0)), lo, hi);
}

/// A colour channel in 16.16 fixed point, with the half that rounds it already added.
inline std::int32_t fixedChannel(double v)
{
    return std::int32_t(std::clamp(v, -1024.0, 1024.0) * 65536.0 + 32768.0);
}

/// A channel's step from one pixel to the next, in 16.16 fixed point.
inline std::int32_t fixedStep(double v)
{
    return std::int32_t(std::clamp(v, -1024.0, 1024.0) * 65536.0);
}

/// The byte of a fixed-point channel, clamped to 0 … 255.
inline std::uint32_t channelByte(std::int32_t v)
{
    return std::uint32_t(std::clamp(v >> 16, 0, 255));
}

/// `firstCentre` of `a` and of `b`, both within `lo` … `hi`.
inline void firstCentres(double a, double b, int lo, int hi, int &firstA, int &firstB)
{
#if defined(__x86_64__)
    // The same steps two at a time: clamp, truncate and compare, clamp.
    const __m128d one = _mm_set1_pd(1);
    const __m128d low = _mm_set1_pd(lo);
    const __m128d high = _mm_set1_pd(hi);
    __m128d v = _mm_sub_pd(_mm_set_pd(b, a), _mm_set1_pd(0.5));
    v = _mm_min_pd(_mm_max_pd(v, _mm_sub_pd(low, one)), _mm_add_pd(high, one));
    const __m128d whole = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
    const __m128d up = _mm_add_pd(whole, _mm_and_pd(_mm_cmplt_pd(whole, v), one));
    const auto both =
        std::uint64_t(_mm_cvtsi128_si64(_mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(up, low), high))));
    firstA = int(std::int32_t(both));
    firstB = int(std::int32_t(both >> 32));
#else
    firstA = firstCentre(a, lo, hi);
    firstB = firstCentre(b, lo, hi);
#endif
}

/// x / 255 for each of the two 16-bit halves of `x`, each below 2^16: (x + 1 + (x >> 8)) >> 8.
inline std::uint32_t divide255x2(std::uint32_t x)
{
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

/// One triangle set up for filling: its edge functions E(x, y) = A·x + B·y + C (positive inside;
/// the weight of a corner is the edge opposite it over the area) and, per channel (alpha, red,
/// green, blue), the plane of the blended value: value(x, y) = dx·x + dy·y + c, with its step per
/// pixel in fixed point. Only the planes a triangle's fill reads are made.
///
/// Each edge that bounds a row's span is kept in two lanes, so that the span takes no branch:
/// lane 0 gives the x where the edge meets the row if it bounds the span on the left (A > 0),
/// lane 1 minus that x if it bounds it on the right (A < 0). A lane the edge does not bound holds
/// B = 0, C = 1e300 and the factor −1, which gives −1e300 and never counts. A level edge (A = 0)
/// bounds neither: it runs through the triangle's top or bottom corner, and every row whose
/// centre lies between those lies on its inner side, B·y + C ≥ 0 exactly: C is −(B·y) of that
/// corner, B's sign follows the winding, and rounding keeps B·y on the same side of B·y_corner.
struct FillSetup {
#if defined(__x86_64__)
    __m128d edgeB[3], edgeC[3], edgeFactor[3];
#else
    double edgeB[3][2], edgeC[3][2], edgeFactor[3][2];
#endif
    double dx[4], dy[4], c[4];
    std::int32_t step[4];
    int y0, y1; ///< rows to fill
};

/// Puts the three edges `e` (A, B, C each) into their lanes.
inline void setEdges(FillSetup &s, const double (&e)[3][3])
{
    for (int k = 0; k < 3; ++k) {
        const double a = e[k][0];
        const double inverse = 1 / (a != 0 ? a : 1.0);
        // x = (B·y + C)·(−1/A) on the left, −x = (B·y + C)·(1/A) on the right: as a change of
        // sign is exact, the same numbers as −(B·y + C)·(1/A).
        const bool left = a > 0;
        const bool right = a < 0;
        const double b[2] = {left ? e[k][1] : 0, right ? e[k][1] : 0};
        const double c[2] = {left ? e[k][2] : 1e300, right ? e[k][2] : 1e300};
        const double factor[2] = {left ? -inverse : -1, right ? inverse : -1};
#if defined(__x86_64__)
        s.edgeB[k] = _mm_set_pd(b[1], b[0]);
        s.edgeC[k] = _mm_set_pd(c[1], c[0]);
        s.edgeFactor[k] = _mm_set_pd(factor[1], factor[0]);
#else
        for (int lane = 0; lane < 2; ++lane) {
            s.edgeB[k][lane] = b[lane];
            s.edgeC[k][lane] = c[lane];
            s.edgeFactor[k][lane] = factor[lane];
        }
#endif
    }
}

/// The span of row `y` inside the triangle: pixels x0 … x1 − 1, whose centres lie within it.
/// False when the row holds none.
inline bool rowSpan(const FillSetup &s, int y, int width, int &x0, int &x1)
{
    const double py = y + 0.5;
#if defined(__x86_64__)
    const __m128d row = _mm_set1_pd(py);
    __m128d bound = _mm_set_pd(-double(width), 0.0);
    for (int k = 0; k < 3; ++k) {
        const __m128d meets =
            _mm_mul_pd(_mm_add_pd(_mm_mul_pd(s.edgeB[k], row), s.edgeC[k]), s.edgeFactor[k]);
        bound = _mm_max_pd(bound, meets);
    }
    const double left = _mm_cvtsd_f64(bound);
    const double right = -_mm_cvtsd_f64(_mm_unpackhi_pd(bound, bound));
#else
    double left = 0, right = -double(width);
    for (int k = 0; k < 3; ++k) {
        left = std::max(left, (s.edgeB[k][0] * py + s.edgeC[k][0]) * s.edgeFactor[k][0]);
        right = std::max(right, (s.edgeB[k][1] * py + s.edgeC[k][1]) * s.edgeFactor[k][1]);
    }
    right = -right;
#endif
    firstCentres(left, right, 0, width, x0, x1);
    return x0 < x1;
}

/// The channels of a row's first pixel `x0` on row `y`, channels `from` … 3.
inline void rowStart(const FillSetup &s, int x0, int y, int from, std::int32_t (&ch)[4])
{
    const double px = x0 + 0.5;
    const double py = y + 0.5;
    for (int c = from; c < 4; ++c)
        ch[c] = fixedChannel(s.dx[c] * px + s.dy[c] * py + s.c[c]);
}

/// Pixels x0 … x1 − 1 of a row composed with one colour whose alpha is below 255 (source over
/// the premultiplied picture), the numbers worked out once per colour.
///
/// Each channel comes out as (source · a + ground · rest + 127) / 255 exactly, rest = 255 − a;
/// the alpha channel takes 255 as its source, which makes it a + (ground · rest + 127) / 255.
/// Every sum stays below 2^16 (a + rest = 255), and (x + 1 + (x >> 8)) >> 8 is x / 255 for
/// every such x.
class SpanBlend {
public:
    explicit SpanBlend(std::uint32_t colour)
        : m_rest(255 - (colour >> 24)),
          // Two channels per multiplication, each in its own 16 bits: red with blue, alpha with
          // green.
          m_sourceRb(((colour >> 16 & 0xFF) << 16 | (colour & 0xFF)) * (colour >> 24) +
                     0x007F007Fu),
          m_sourceAg((0x00FF0000u | (colour >> 8 & 0xFF)) * (colour >> 24) + 0x007F007Fu)
    {
#if defined(__SSE2__)
        // The same sums per 16-bit lane, four channels of two pixels: blue, green, red, alpha.
        const auto lane = [](std::uint32_t v) { return short(std::uint16_t(v)); };
        const short blue = lane(m_sourceRb), green = lane(m_sourceAg);
        const short red = lane(m_sourceRb >> 16), alpha = lane(m_sourceAg >> 16);
        m_source = _mm_setr_epi16(blue, green, red, alpha, blue, green, red, alpha);
        m_restLanes = _mm_set1_epi16(short(m_rest));
#endif
    }

    /// Composes pixels x0 … x1 − 1 of `row`, a row `width` pixels wide; x0 is below x1.
    void operator()(std::uint32_t *row, int x0, int x1, int width) const
    {
        int x = x0;
#if defined(__SSE2__)
        // Four pixels at a time while four lie within the row: the pixels past the span are
        // read and written back as they were (a row belongs to one band, so to one thread).
        const __m128i zero = _mm_setzero_si128();
        // x / 255 as (x · 0x8081) >> 23, exact for every x below 2^16.
        const __m128i reciprocal = _mm_set1_epi16(short(0x8081));
        const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
        while (x <= width - 4) {
            auto *at = reinterpret_cast<__m128i *>(row + x);
            const __m128i ground = _mm_loadu_si128(at);
            const __m128i low = _mm_add_epi16(
                _mm_mullo_epi16(_mm_unpacklo_epi8(ground, zero), m_restLanes), m_source);
            const __m128i high = _mm_add_epi16(
                _mm_mullo_epi16(_mm_unpackhi_epi8(ground, zero), m_restLanes), m_source);
            const __m128i composed =
                _mm_packus_epi16(_mm_srli_epi16(_mm_mulhi_epu16(low, reciprocal), 7),
                                 _mm_srli_epi16(_mm_mulhi_epu16(high, reciprocal), 7));
            // The lanes of the span: those before its end.
            const __m128i inside = _mm_cmpgt_epi32(_mm_set1_epi32(x1 - x), lanes);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(inside, composed),
                                              _mm_andnot_si128(inside, ground)));
            x += 4;
            if (x >= x1)
                return;
        }
#endif
        oneByOne(row, x, x1);
    }

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
    /// The same on processors with AVX2: each pixel's channels widened to 16 bits in one step
    /// and the four pixels worked in one register.
    [[gnu::target("avx2")]] void wide(std::uint32_t *row, int x0, int x1, int width) const
    {
        int x = x0;
        const __m256i source = _mm256_broadcastsi128_si256(m_source);
        const __m256i rest = _mm256_broadcastsi128_si256(m_restLanes);
        const __m256i reciprocal = _mm256_set1_epi16(short(0x8081));
        const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
        while (x <= width - 4) {
            auto *at = reinterpret_cast<__m128i *>(row + x);
            const __m128i ground = _mm_loadu_si128(at);
            const __m256i sum =
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(ground), rest), source);
            const __m256i channels = _mm256_srli_epi16(_mm256_mulhi_epu16(sum, reciprocal), 7);
            const __m128i composed = _mm_packus_epi16(_mm256_castsi256_si128(channels),
                                                      _mm256_extracti128_si256(channels, 1));
            const __m128i inside = _mm_cmpgt_epi32(_mm_set1_epi32(x1 - x), lanes);
            _mm_storeu_si128(at, _mm_blendv_epi8(ground, composed, inside));
            x += 4;
            if (x >= x1)
                return;
        }
        oneByOne(row, x, x1);
    }
#endif

private:
    /// Composes pixels x0 … x1 − 1 one at a time.
#if defined(__SSE2__)
    [[gnu::noinline]] // only the last pixels of a row take it
#endif
    void
    oneByOne(std::uint32_t *row, int x0, int x1) const
    {
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t d = row[x];
            row[x] = divide255x2(m_sourceRb + (d & 0x00FF00FFu) * m_rest) |
                     divide255x2(m_sourceAg + ((d >> 8) & 0x00FF00FFu) * m_rest) << 8;
        }
    }

    std::uint32_t m_rest, m_sourceRb, m_sourceAg;
#if defined(__SSE2__)
    __m128i m_source, m_restLanes;
#endif
};

/// The rows of triangles of one colour, worked out ahead of drawing them: a triangle's set-up
/// is arithmetic on the frame alone, so a run of them overlaps well, while drawing reads and
/// writes the picture, where a triangle has to wait for those drawn before it. Drawn in the
/// order they were added.
class SpanRun {
public:
    static constexpr int kCapacity = 512;

    /// `wide`: composed spans take `SpanBlend::wide` (only on processors with AVX2).
    SpanRun(std::uint32_t *bits, std::ptrdiff_t stride, int width, bool wide)
        : m_bits(bits), m_stride(stride), m_width(width), m_wide(wide)
    {
    }
    ~SpanRun() { draw(); }
    SpanRun(const SpanRun &) = delete;
    SpanRun &operator=(const SpanRun &) = delete;

    /// Adds triangle `s` of one colour, or draws it at once (after the ones waiting) when it has
    /// more rows than a run holds.
    void add(const FillSetup &s, std::uint32_t colour)
    {
        if (m_count + (s.y1 - s.y0) > kCapacity) {
            draw();
            if (s.y1 - s.y0 > kCapacity) {
                for (int y = s.y0; y < s.y1; ++y) {
                    m_blended = colour < 0xFF000000u;
                    Span &span = m_spans[0];
                    span.y = y;
                    span.colour = colour;
                    m_count = rowSpan(s, y, m_width, span.x0, span.x1) ? 1 : 0;
                    draw();
                }
                return;
            }
        }
        m_blended |= colour < 0xFF000000u;
        for (int y = s.y0; y < s.y1; ++y) {
            Span &span = m_spans[m_count];
            span.y = y;
            span.colour = colour;
            m_count += rowSpan(s, y, m_width, span.x0, span.x1) ? 1 : 0;
        }
    }

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
    /// `add` for a triangle given by its edges' lanes (edge, (B, C, factor), (left, right)) and
    /// rows y0 … y1 − 1, two rows at a time; only on processors with AVX2.
    [[gnu::target("avx2")]] void addLanes(const double (&edges)[3][3][2], int y0, int y1,
                                          std::uint32_t colour);

    /// `addLanes` for a triangle of more rows than the run has room for.
    [[gnu::target("avx2")]] void addManyLanes(const double (&edges)[3][3][2], int y0, int y1,
                                              std::uint32_t colour);
#endif

    /// Adds the one row `y` of a triangle of one colour, pixels x0 … x1 − 1 (none when x0 is
    /// not below x1), as `add` does for a triangle of one row.
    void addRow(int y, int x0, int x1, std::uint32_t colour)
    {
        if (m_count + 1 > kCapacity)
            draw();
        Span &span = m_spans[m_count];
        span.y = y;
        span.x0 = x0;
        span.x1 = x1;
        span.colour = colour;
        m_count += x0 < x1 ? 1 : 0;
        m_blended |= colour < 0xFF000000u;
    }

    /// Draws the rows waiting: opaque ones written, the others composed over the picture, the
    /// numbers of a colour kept while the spans keep to it (as most runs do).
    void draw()
    {
        // Held here: the picture's pixels could otherwise alias the run's own numbers.
        const int count = m_count;
        std::uint32_t *const bits = m_bits;
        const std::ptrdiff_t stride = m_stride;
        if (!m_blended) {
            for (int i = 0; i < count; ++i) {
                const Span &span = m_spans[i];
                std::uint32_t *row = bits + stride * span.y;
                for (int x = span.x0; x < span.x1; ++x)
                    row[x] = span.colour;
            }
            m_count = 0;
            return;
        }
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
        if (m_wide)
            drawMixedWide(m_spans, count, bits, stride, m_width);
        else
#endif
            drawMixed(m_spans, count, bits, stride, m_width);
        m_count = 0;
        m_blended = false;
    }

private:
    struct Span {
        int y, x0, x1;
        std::uint32_t colour;
    };

    /// Draws `count` spans of any colours, as `draw` does, `compose(blend, row, x0, x1)`
    /// composing a span.
    template <typename Compose>
    [[gnu::always_inline]] static inline void drawEach(const Span *spans, int count,
                                                       std::uint32_t *bits, std::ptrdiff_t stride,
                                                       const Compose &compose)
    {
        std::uint32_t blended = 0xFF000000u; // opaque: no composed span has this colour
        SpanBlend blend(blended);
        for (const Span *span = spans, *end = spans + count; span != end; ++span) {
            const std::uint32_t colour = span->colour;
            std::uint32_t *row = bits + stride * span->y;
            int x = span->x0;
            const int x1 = span->x1;
            if (colour >> 24 == 255) {
                // Every span waiting holds a pixel; mostly one or two, not worth a wide loop.
#if defined(__clang__)
#pragma clang loop vectorize(disable) unroll(disable)
#endif
                do
                    row[x] = colour;
                while (++x < x1);
                continue;
            }
            if (colour != blended) {
                blended = colour;
                blend = SpanBlend(colour);
            }
            compose(blend, row, x, x1);
        }
    }

    static void drawMixed(const Span *spans, int count, std::uint32_t *bits, std::ptrdiff_t stride,
                          int width)
    {
        drawEach(spans, count, bits, stride,
                 [width](const SpanBlend &blend, std::uint32_t *row, int x0, int x1) {
                     blend(row, x0, x1, width);
                 });
    }

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
    [[gnu::target("avx2")]] static void drawMixedWide(const Span *spans, int count,
                                                      std::uint32_t *bits, std::ptrdiff_t stride,
                                                      int width)
    {
        drawEach(
            spans, count, bits, stride,
            [width](const SpanBlend &blend, std::uint32_t *row, int x0, int x1)
                __attribute__((target("avx2"))) { blend.wide(row, x0, x1, width); });
    }
#endif

    std::uint32_t *m_bits;
    std::ptrdiff_t m_stride;
    int m_width;
    bool m_wide;
    int m_count = 0;
    bool m_blended = false; ///< whether a span waiting is to be composed
    // One spare: `addLanes` writes a pair's second row before it knows whether it counts.
    Span m_spans[kCapacity + 1];
};

/// One triangle whose corners are not all opaque and not all of one colour: colour and alpha
/// blended across it, each pixel composed over the premultiplied image (source over), with the
/// rounding of `SpanBlend`.
void fillBlended(std::uint32_t *bits, std::ptrdiff_t stride, int width, const FillSetup &s,
                 const std::uint32_t (&corners)[3], bool flatAlpha)
{
    const std::uint32_t a = corners[0] >> 24;
    const std::uint32_t rest = 255 - a;
    for (int y = s.y0; y < s.y1; ++y) {
        int x0 = 0, x1 = 0;
        if (!rowSpan(s, y, width, x0, x1))
            continue;
        std::int32_t ch[4];
        std::uint32_t *row = bits + stride * y;
        if (flatAlpha) {
            rowStart(s, x0, y, 1, ch);
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t d = row[x];
                const std::uint32_t sourceRb = channelByte(ch[1]) << 16 | channelByte(ch[3]);
                const std::uint32_t sourceAg = 0x00FF0000u | channelByte(ch[2]);
                const std::uint32_t rb =
                    divide255x2(sourceRb * a + (d & 0x00FF00FFu) * rest + 0x007F007Fu);
                const std::uint32_t ag =
                    divide255x2(sourceAg * a + ((d >> 8) & 0x00FF00FFu) * rest + 0x007F007Fu);
                row[x] = rb | ag << 8;
                ch[1] += s.step[1];
                ch[2] += s.step[2];
                ch[3] += s.step[3];
            }
            continue;
        }
        rowStart(s, x0, y, 0, ch);
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t pa = channelByte(ch[0]);
            const std::uint32_t prest = 255 - pa;
            const std::uint32_t d = row[x];
            const auto mix = [&](std::uint32_t source, int shift) {
                return (source * pa + ((d >> shift) & 0xFF) * prest + 127) / 255;
            };
            row[x] = (pa + (((d >> 24) & 0xFF) * prest + 127) / 255) << 24 |
                     mix(channelByte(ch[1]), 16) << 16 | mix(channelByte(ch[2]), 8) << 8 |
                     mix(channelByte(ch[3]), 0);
            for (int c = 0; c < 4; ++c)
                ch[c] += s.step[c];
        }
    }
}

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define VADU_FILL_FOUR_WIDE 1

/// Whether this processor runs `setUpFour`.
inline bool fillFourWide()
{
    static const bool supported = kCpuHas(KCpuFeature::Avx2);
    return supported;
}

/// Four consecutive triangles of a frame as `Vadu3dRenderer::fill` sets them up: which of them
/// have pixels to fill, their rows, their edges' lanes as `setEdges` makes them and the span of
/// their first row.
struct FourSetups {
    alignas(16) double edges[4][3][3][2]; ///< triangle, edge, (B, C, factor), (left, right)
    int y0[4], y1[4];                     ///< rows to fill
    int x0[4], x1[4];                     ///< the first row's span
    int filled; ///< bit i: triangle i has rows and columns of the band within reach
};

/// What the set-up of one band reads.
struct FourBand {
    float reachLo, reachHi;
    int rowLo, rowHi, width;
};

/// The four-wide set-up's steps (a lambda would not take the processor target of its caller).
[[gnu::target("avx2")]] inline __m256d minus4(__m256d v)
{
    return _mm256_xor_pd(v, _mm256_set1_pd(-0.0));
}

[[gnu::target("avx2")]] inline __m256d mul4(__m256d a, __m256d b)
{
    return _mm256_mul_pd(a, b);
}

[[gnu::target("avx2")]] inline __m256d sub4(__m256d a, __m256d b)
{
    return _mm256_sub_pd(a, b);
}

/// `firstCentres` on four lanes, the same numbers in fewer steps: rounding up in one step
/// needs no clamp before it (the clamp after it gives the same whole number for any value
/// beyond lo − 1 or hi + 1), and a NaN still ends at `lo`, as the maximum takes its second
/// operand when the first is not a number.
[[gnu::target("avx2")]] inline __m128i firstCentresOf(__m256d v, __m256d lo, __m256d hi)
{
    const __m256d up = _mm256_round_pd(_mm256_sub_pd(v, _mm256_set1_pd(0.5)),
                                       _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC);
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(up, lo), hi));
}

[[gnu::target("avx2"), gnu::noinline]] void
SpanRun::addManyLanes(const double (&edges)[3][3][2], int y0, int y1, std::uint32_t colour)
{
    draw();
    // A triangle of more rows than a run holds goes in runs of rows, each drawn in turn.
    for (; y1 - y0 > kCapacity; y0 += kCapacity) {
        addLanes(edges, y0, y0 + kCapacity, colour);
        draw();
    }
    addLanes(edges, y0, y1, colour);
}

[[gnu::target("avx2"), gnu::always_inline]] inline void
SpanRun::addLanes(const double (&edges)[3][3][2], int y0, int y1, std::uint32_t colour)
{
    if (m_count + (y1 - y0) > kCapacity) {
        addManyLanes(edges, y0, y1, colour);
        return;
    }
    // Lanes: row y's left and right, then row y + 1's; each row as `rowSpan` finds it.
    __m256d b[3], c[3], factor[3];
    for (int k = 0; k < 3; ++k) {
        b[k] = _mm256_broadcast_pd(reinterpret_cast<const __m128d *>(edges[k][0]));
        c[k] = _mm256_broadcast_pd(reinterpret_cast<const __m128d *>(edges[k][1]));
        factor[k] = _mm256_broadcast_pd(reinterpret_cast<const __m128d *>(edges[k][2]));
    }
    const double width = m_width;
    const __m256d start = _mm256_setr_pd(0.0, -width, 0.0, -width);
    const __m256d rightSign = _mm256_setr_pd(0.0, -0.0, 0.0, -0.0);
    const __m256d lo = _mm256_setzero_pd(), hi = _mm256_set1_pd(width);
    const __m256d rowStep = _mm256_setr_pd(0.5, 0.5, 1.5, 1.5);
    // The rows in pairs (the last pair's second row may lie past y1 and is not counted).
    Span *span = m_spans + m_count;
    for (int y = y0; y < y1; y += 2) {
        const __m256d py = _mm256_add_pd(_mm256_set1_pd(double(y)), rowStep);
        __m256d bound = start;
        for (int k = 0; k < 3; ++k)
            bound = _mm256_max_pd(bound, mul4(_mm256_add_pd(mul4(b[k], py), c[k]), factor[k]));
        alignas(16) int x[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(x),
                        firstCentresOf(_mm256_xor_pd(bound, rightSign), lo, hi));
        span->y = y;
        span->x0 = x[0];
        span->x1 = x[1];
        span->colour = colour;
        span += x[0] < x[1] ? 1 : 0;
        span->y = y + 1;
        span->x0 = x[2];
        span->x1 = x[3];
        span->colour = colour;
        span += ((x[2] < x[3]) & (y + 1 < y1)) ? 1 : 0;
    }
    m_count = int(span - m_spans);
    m_blended |= colour < 0xFF000000u;
}

/// Stores lanes `left` and `right` of value `kind` of edge `k` for each of the four triangles.
[[gnu::target("avx2")]] inline void storeLanes(FourSetups &q, int k, int kind, __m256d left,
                                               __m256d right)
{
    const __m256d even = _mm256_unpacklo_pd(left, right); // triangles 0 and 2
    const __m256d odd = _mm256_unpackhi_pd(left, right);  // triangles 1 and 3
    _mm_store_pd(q.edges[0][k][kind], _mm256_castpd256_pd128(even));
    _mm_store_pd(q.edges[1][k][kind], _mm256_castpd256_pd128(odd));
    _mm_store_pd(q.edges[2][k][kind], _mm256_extractf128_pd(even, 1));
    _mm_store_pd(q.edges[3][k][kind], _mm256_extractf128_pd(odd, 1));
}

/// The set-up of the four triangles from `p` (six numbers each), one per lane: every test and
/// every number as the one-triangle steps of `Vadu3dRenderer::fill` give them (the same
/// operations in the same order, minimum and maximum with their operands as `std::min` and
/// `std::max` take them, no fused multiply-add; the first centres from `firstCentresOf`), so
/// the triangles fill the same pixels.
[[gnu::target("avx2")]] inline void setUpFour(const float *p, const FourBand &band, FourSetups &q)
{
    // Lanes of each corner coordinate: x0 y0 x1 y1 from the first four numbers of each
    // triangle, x2 y2 from the last two.
    __m128 ax = _mm_loadu_ps(p), ay = _mm_loadu_ps(p + 6), bx = _mm_loadu_ps(p + 12),
           by = _mm_loadu_ps(p + 18);
    _MM_TRANSPOSE4_PS(ax, ay, bx, by);
    const __m128 last01 =
        _mm_loadh_pi(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double *>(p + 4))),
                     reinterpret_cast<const __m64 *>(p + 10));
    const __m128 last23 =
        _mm_loadh_pi(_mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double *>(p + 16))),
                     reinterpret_cast<const __m64 *>(p + 22));
    const __m128 cx = _mm_shuffle_ps(last01, last23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 cy = _mm_shuffle_ps(last01, last23, _MM_SHUFFLE(3, 1, 3, 1));
    // std::min(a, b) is b < a ? b : a, which _mm_min_ps(b, a) gives; std::max likewise.
    const __m128 topY = _mm_min_ps(cy, _mm_min_ps(by, ay));
    const __m128 bottomY = _mm_max_ps(cy, _mm_max_ps(by, ay));
    const __m128 leftX = _mm_min_ps(cx, _mm_min_ps(bx, ax));
    const __m128 rightX = _mm_max_ps(cx, _mm_max_ps(bx, ax));
    int filled =
        _mm_movemask_ps(_mm_and_ps(_mm_cmp_ps(bottomY, _mm_set1_ps(band.reachLo), _CMP_GT_OQ),
                                   _mm_cmp_ps(topY, _mm_set1_ps(band.reachHi), _CMP_LE_OQ)));
    if (filled == 0) {
        q.filled = 0;
        return;
    }
    const __m256d p0 = _mm256_cvtps_pd(ax), p1 = _mm256_cvtps_pd(ay);
    const __m256d p2 = _mm256_cvtps_pd(bx), p3 = _mm256_cvtps_pd(by);
    const __m256d p4 = _mm256_cvtps_pd(cx), p5 = _mm256_cvtps_pd(cy);
    const __m256d area = _mm256_sub_pd(_mm256_mul_pd(_mm256_sub_pd(p2, p0), _mm256_sub_pd(p5, p1)),
                                       _mm256_mul_pd(_mm256_sub_pd(p3, p1), _mm256_sub_pd(p4, p0)));
    const __m256d zero = _mm256_setzero_pd();
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d magnitude = _mm256_andnot_pd(sign, area);
    filled &= _mm256_movemask_pd(
        _mm256_and_pd(_mm256_cmp_pd(area, zero, _CMP_NEQ_UQ),
                      _mm256_cmp_pd(magnitude, _mm256_set1_pd(INFINITY), _CMP_LT_OQ)));
    const __m128i y0 = firstCentresOf(_mm256_cvtps_pd(topY), _mm256_set1_pd(band.rowLo),
                                      _mm256_set1_pd(band.rowHi));
    const __m128i y1 = firstCentresOf(_mm256_cvtps_pd(bottomY), _mm256_set1_pd(band.rowLo),
                                      _mm256_set1_pd(band.rowHi));
    const __m256d columnLo = zero, columnHi = _mm256_set1_pd(band.width);
    const __m128i column0 = firstCentresOf(_mm256_cvtps_pd(leftX), columnLo, columnHi);
    const __m128i column1 = firstCentresOf(_mm256_cvtps_pd(rightX), columnLo, columnHi);
    filled &= _mm_movemask_ps(_mm_castsi128_ps(
        _mm_and_si128(_mm_cmplt_epi32(y0, y1), _mm_cmplt_epi32(column0, column1))));
    q.filled = filled;
    if (filled == 0)
        return;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(q.y0), y0);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(q.y1), y1);
    // One winding: corners b and c swap where the area is negative.
    const __m256d flip = _mm256_cmp_pd(area, zero, _CMP_LT_OQ);
    const __m256d ax2 = p0, ay2 = p1;
    const __m256d bx2 = _mm256_blendv_pd(p2, p4, flip), by2 = _mm256_blendv_pd(p3, p5, flip);
    const __m256d cx2 = _mm256_blendv_pd(p4, p2, flip), cy2 = _mm256_blendv_pd(p5, p3, flip);
    const __m256d e[3][3] = {{minus4(sub4(cy2, by2)), sub4(cx2, bx2),
                              sub4(mul4(sub4(cy2, by2), bx2), mul4(sub4(cx2, bx2), by2))},
                             {minus4(sub4(ay2, cy2)), sub4(ax2, cx2),
                              sub4(mul4(sub4(ay2, cy2), cx2), mul4(sub4(ax2, cx2), cy2))},
                             {minus4(sub4(by2, ay2)), sub4(bx2, ax2),
                              sub4(mul4(sub4(by2, ay2), ax2), mul4(sub4(bx2, ax2), ay2))}};
    // The lanes of `setEdges`, and the first row's span as `rowSpan` finds it.
    const __m256d one = _mm256_set1_pd(1);
    const __m256d far = _mm256_set1_pd(1e300);
    const __m256d py = _mm256_add_pd(_mm256_cvtepi32_pd(y0), _mm256_set1_pd(0.5));
    __m256d boundLeft = zero;
    __m256d boundRight = _mm256_set1_pd(-double(band.width));
    for (int k = 0; k < 3; ++k) {
        const __m256d a = e[k][0];
        const __m256d inverse =
            _mm256_div_pd(one, _mm256_blendv_pd(one, a, _mm256_cmp_pd(a, zero, _CMP_NEQ_UQ)));
        const __m256d left = _mm256_cmp_pd(a, zero, _CMP_GT_OQ);
        const __m256d right = _mm256_cmp_pd(a, zero, _CMP_LT_OQ);
        const __m256d bLeft = _mm256_and_pd(left, e[k][1]);
        const __m256d bRight = _mm256_and_pd(right, e[k][1]);
        const __m256d cLeft = _mm256_blendv_pd(far, e[k][2], left);
        const __m256d cRight = _mm256_blendv_pd(far, e[k][2], right);
        const __m256d fLeft = _mm256_blendv_pd(minus4(one), minus4(inverse), left);
        const __m256d fRight = _mm256_blendv_pd(minus4(one), inverse, right);
        storeLanes(q, k, 0, bLeft, bRight);
        storeLanes(q, k, 1, cLeft, cRight);
        storeLanes(q, k, 2, fLeft, fRight);
        boundLeft = _mm256_max_pd(boundLeft, mul4(_mm256_add_pd(mul4(bLeft, py), cLeft), fLeft));
        boundRight =
            _mm256_max_pd(boundRight, mul4(_mm256_add_pd(mul4(bRight, py), cRight), fRight));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(q.x0), firstCentresOf(boundLeft, zero, columnHi));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(q.x1),
                     firstCentresOf(minus4(boundRight), zero, columnHi));
}
/// The four-wide steps of `Vadu3dRenderer::fill` from the first triangle while four remain, `one`
/// taking a triangle of several colours; where they stopped.
template <typename One>
[[gnu::target("avx2")]] std::size_t fillFour(const Vadu3dFrame &frame, const FourBand &band,
                                             SpanRun &flat, const One &one)
{
    const std::size_t count = frame.triangleCount();
    const float *const positions = frame.positions.data();
    const std::uint32_t *const colors = frame.colors.data();
    FourSetups q;
    std::size_t t = 0;
    for (; t + 4 <= count; t += 4) {
        setUpFour(positions + 6 * t, band, q);
        for (int filled = q.filled; filled != 0; filled &= filled - 1) {
            const int i = __builtin_ctz(unsigned(filled));
            const std::uint32_t *col = colors + 3 * (t + std::size_t(i));
            if (col[0] != col[1] || col[0] != col[2]) {
                one(t + std::size_t(i));
                continue;
            }
            if (q.y1[i] - q.y0[i] == 1) {
                flat.addRow(q.y0[i], q.x0[i], q.x1[i], col[0]);
                continue;
            }
            flat.addLanes(q.edges[i], q.y0[i], q.y1[i], col[0]);
        }
    }
    return t;
}
#endif

} // namespace

void Vadu3dRenderer::fill(QImage &image, const Vadu3dFrame &frame, int rowBegin, int rowEnd)
{
    const int width = image.width();
    const int height = image.height();
    auto *bits = reinterpret_cast<std::uint32_t *>(image.bits());
    const std::ptrdiff_t stride = image.bytesPerLine() / 4;
    const std::size_t count = frame.triangleCount();
    const int rowLo = std::max(0, rowBegin);
    const int rowHi = std::min(height, rowEnd);
    if (rowLo >= rowHi || width <= 0)
        return;
    // A triangle can hold the centre of a row of the band only when it reaches below the first
    // centre and above the last (false for a NaN as well).
    const float reachLo = float(rowLo) + 0.5f;
    const float reachHi = float(rowHi) - 0.5f;
#if defined(VADU_FILL_FOUR_WIDE)
    SpanRun flat(bits, stride, width, fillFourWide());
#else
    SpanRun flat(bits, stride, width, false);
#endif
    // One triangle, from its corners to its pixels.
    const auto one = [&](std::size_t t) {
        const float *p = frame.positions.data() + 6 * t;
        const float topY = std::min(std::min(p[1], p[3]), p[5]);
        const float bottomY = std::max(std::max(p[1], p[3]), p[5]);
        if (!(bottomY > reachLo && topY <= reachHi))
            return;
        const std::uint32_t *col = frame.colors.data() + 3 * t;
        const double ax = p[0], ay = p[1];
        double area =
            (double(p[2]) - ax) * (double(p[5]) - ay) - (double(p[3]) - ay) * (double(p[4]) - ax);
        if (area == 0 || !std::isfinite(area))
            return;
        FillSetup s;
        firstCentres(topY, bottomY, rowLo, rowHi, s.y0, s.y1);
        if (s.y0 >= s.y1)
            return;
        // Nothing to do either when no column centre lies within the triangle's width.
        int column0 = 0, column1 = 0;
        firstCentres(std::min(std::min(p[0], p[2]), p[4]), std::max(std::max(p[0], p[2]), p[4]), 0,
                     width, column0, column1);
        if (column0 >= column1)
            return;
        // One winding for the inside test: corners b and c swap where the area is negative
        // (chosen without a branch, either way is as likely).
        const bool flip = area < 0;
        const double bx = p[flip ? 4 : 2], by = p[flip ? 5 : 3];
        const double cx = p[flip ? 2 : 4], cy = p[flip ? 3 : 5];
        const std::uint32_t ca = col[0], cb = col[flip ? 2 : 1], cc = col[flip ? 1 : 2];
        area = std::abs(area);
        const double e[3][3] = {
            {-(cy - by), cx - bx, (cy - by) * bx - (cx - bx) * by},  // b→c, weight of a
            {-(ay - cy), ax - cx, (ay - cy) * cx - (ax - cx) * cy},  // c→a, weight of b
            {-(by - ay), bx - ax, (by - ay) * ax - (bx - ax) * ay}}; // a→b, weight of c
        setEdges(s, e);
        if (ca == cb && ca == cc) {
            flat.add(s, ca);
            return;
        }
        flat.draw();
        const std::uint32_t corners[3] = {ca, cb, cc};
        const bool opaque = (ca & cb & cc) >> 24 == 0xFF;
        const bool flatAlpha = opaque || ((ca ^ cb) | (ca ^ cc)) >> 24 == 0;
        // The planes the fill reads: no alpha plane for one alpha.
        const double inverseArea = 1 / area;
        for (int ch = flatAlpha ? 1 : 0; ch < 4; ++ch) {
            const int shift = 24 - 8 * ch;
            s.dx[ch] = s.dy[ch] = s.c[ch] = 0;
            for (int k = 0; k < 3; ++k) {
                const double value = double((corners[k] >> shift) & 0xFF) * inverseArea;
                s.dx[ch] += e[k][0] * value;
                s.dy[ch] += e[k][1] * value;
                s.c[ch] += e[k][2] * value;
            }
            s.step[ch] = fixedStep(s.dx[ch]);
        }
        if (!opaque) {
            fillBlended(bits, stride, width, s, corners, flatAlpha);
            return;
        }
        for (int y = s.y0; y < s.y1; ++y) {
            int x0 = 0, x1 = 0;
            if (!rowSpan(s, y, width, x0, x1))
                continue;
            std::uint32_t *row = bits + stride * y;
            std::int32_t ch[4];
            rowStart(s, x0, y, 1, ch);
            for (int x = x0; x < x1; ++x) {
                row[x] = 0xFF000000u | channelByte(ch[1]) << 16 | channelByte(ch[2]) << 8 |
                         channelByte(ch[3]);
                ch[1] += s.step[1];
                ch[2] += s.step[2];
                ch[3] += s.step[3];
            }
        }
    };
    std::size_t t = 0;
#if defined(VADU_FILL_FOUR_WIDE)
    // Four at a time where the processor can: the tests and the edges of four triangles in
    // one pass, then each triangle in order, a one-colour triangle of one row straight into the
    // run; a triangle of several colours goes the one-triangle way, which finds the same.
    if (fillFourWide())
        t = fillFour(frame, FourBand{reachLo, reachHi, rowLo, rowHi, width}, flat, one);
#endif
    for (; t < count; ++t)
        one(t);
}

void Vadu3dRenderer::paint(QPainter &painter, QSizeF size, const Vadu3dCamera &camera)
{
    if (size.isEmpty())
        return;
    const QTransform device = painter.deviceTransform();
    const double scale = std::clamp(std::hypot(device.m11(), device.m12()), 0.25, 4.0);
    const QSize pixels(std::min(4096, int(std::ceil(size.width() * scale))),
                       std::min(4096, int(std::ceil(size.height() * scale))));
    const QRectF target(QPointF(0, 0), size);

    if (const std::optional<QRectF> shadow = floor(pixels, camera)) {
        // The oval is blurred in a small image of its own, a few pixels per blur radius.
        const double sigma = std::max(0.18 * std::min(shadow->width(), shadow->height()), 6.0);
        const double shrink = std::min(1.0, 4.0 / sigma);
        const QRectF area = shadow->adjusted(-3 * sigma, -3 * sigma, 3 * sigma, 3 * sigma);
        const QSize small(std::clamp(int(std::ceil(area.width() * shrink)), 1, 1024),
                          std::clamp(int(std::ceil(area.height() * shrink)), 1, 1024));
        if (m_shadow.size() != small)
            m_shadow = QImage(small, QImage::Format_ARGB32_Premultiplied);
        m_shadow.fill(Qt::transparent);
        {
            QPainter oval(&m_shadow);
            oval.setRenderHint(QPainter::Antialiasing);
            oval.setPen(Qt::NoPen);
            oval.setBrush(Qt::white);
            const double kx = small.width() / area.width();
            const double ky = small.height() / area.height();
            oval.drawEllipse(QRectF((shadow->left() - area.left()) * kx,
                                    (shadow->top() - area.top()) * ky, shadow->width() * kx,
                                    shadow->height() * ky));
        }
        std::vector<float> &plane = m_shadowPlane;
        plane.resize(std::size_t(small.width()) * std::size_t(small.height()));
        for (int y = 0; y < small.height(); ++y) {
            const auto *line = reinterpret_cast<const std::uint32_t *>(m_shadow.constScanLine(y));
            for (int x = 0; x < small.width(); ++x)
                plane[std::size_t(y) * std::size_t(small.width()) + std::size_t(x)] =
                    float(line[x] >> 24) / 255;
        }
        modelBlur(plane, m_shadowLine, small.width(), small.height(), sigma * shrink);
        // 0x33334155: slate at 20 % opacity.
        for (int y = 0; y < small.height(); ++y) {
            auto *line = reinterpret_cast<std::uint32_t *>(m_shadow.scanLine(y));
            for (int x = 0; x < small.width(); ++x) {
                const double a =
                    0x33 *
                    std::clamp(
                        double(plane[std::size_t(y) * std::size_t(small.width()) + std::size_t(x)]),
                        0.0, 1.0);
                line[x] = std::uint32_t(std::lround(a)) << 24 |
                          std::uint32_t(std::lround(0x33 * a / 255)) << 16 |
                          std::uint32_t(std::lround(0x41 * a / 255)) << 8 |
                          std::uint32_t(std::lround(0x55 * a / 255));
            }
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(area.left() / scale, area.top() / scale, area.width() / scale,
                                 area.height() / scale),
                          m_shadow);
        painter.restore();
    }

    if (m_canvas.size() != pixels)
        m_canvas = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_canvas.fill(Qt::transparent);
    const Vadu3dFrame frame = build(pixels, camera);
    fill(m_canvas, frame);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_canvas);
    painter.restore();
}
