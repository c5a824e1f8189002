#include "viewers/cad3d/cad_renderer.h"

#include "core/cpu_features.h"

#include <QFuture>
#include <QHashFunctions>
#include <QThread>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cad_renderer_impl {

constexpr int kBuckets = 4096;
// Half the vertical field of view (30°).
constexpr double kHalfAngle = std::numbers::pi / 12;

inline double dot(const CadVec3 &a, const CadVec3 &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

/// 1 when all three are finite, else 0 (no branch, so several can be joined with `&`).
inline int finite3(float a, float b, float c)
{
    return int(std::isfinite(a)) & int(std::isfinite(b)) & int(std::isfinite(c));
}

/// The first of the pixels 0 … count − 1 whose centre lies at or beyond `v` (count when none),
/// as the filler counts rows and columns. In float: `v` − 0.5 is exact for any place within
/// millions of pixels, and the clamps take no branch; a NaN (a broken corner) clamps to −1, so
/// the conversion to int stays defined.
[[gnu::always_inline]] inline int firstCentre(float v, int count)
{
    const float at = std::fmin(std::fmax(v - 0.5f, -1.0f), float(count) + 1.0f);
    const int i = int(at);
    return std::clamp(i + (float(i) < at ? 1 : 0), 0, count);
}

/// Whether the filler can colour any pixel of a width × height picture for a triangle with these
/// corners: some row centre and some column centre must lie within the corners' range.
[[gnu::always_inline]] inline bool reachesACentre(const float *x, const float *y, int width,
                                                  int height)
{
    const bool columns = firstCentre(std::min({x[0], x[1], x[2]}), width) <
                         firstCentre(std::max({x[0], x[1], x[2]}), width);
    const bool rows = firstCentre(std::min({y[0], y[1], y[2]}), height) <
                      firstCentre(std::max({y[0], y[1], y[2]}), height);
    return columns & rows;
}

#if defined(__SSE2__)
/// All ones in each lane whose number is not finite (its exponent all ones).
[[gnu::always_inline]] inline __m128i notFinite(__m128 v)
{
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), exponent), exponent);
}

/// `firstCentre` of each lane against the count in the same lane of `counts`.
[[gnu::always_inline]] inline __m128 firstCentres(__m128 v, __m128 counts)
{
    const __m128 at = _mm_min_ps(_mm_max_ps(_mm_sub_ps(v, _mm_set1_ps(0.5f)), _mm_set1_ps(-1.0f)),
                                 _mm_add_ps(counts, _mm_set1_ps(1.0f)));
    const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(at));
    const __m128 up = _mm_add_ps(whole, _mm_and_ps(_mm_cmplt_ps(whole, at), _mm_set1_ps(1.0f)));
    return _mm_min_ps(_mm_max_ps(up, _mm_setzero_ps()), counts);
}

/// The finite test and `reachesACentre` at once, for three screen corners held as x, y, depth
/// and a colour: bit 0 is set when every x, y and depth is finite, bit 1 when some pixel centre
/// lies within the corners' range. On finite corners the lanes count rows and columns exactly
/// as `firstCentre` does (the clamps keep every value a small whole number).
[[gnu::always_inline]] inline int cornerFlags(const float *a, const float *b, const float *c,
                                              __m128 counts)
{
    const __m128 pa = _mm_load_ps(a);
    const __m128 pb = _mm_load_ps(b);
    const __m128 pc = _mm_load_ps(c);
    const int broken = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(
                           _mm_or_si128(notFinite(pa), notFinite(pb)), notFinite(pc)))) &
                       7;
    // Lanes: least x, least y, greatest x, greatest y.
    const __m128 range =
        _mm_movelh_ps(_mm_min_ps(_mm_min_ps(pa, pb), pc), _mm_max_ps(_mm_max_ps(pa, pb), pc));
    const __m128 first = firstCentres(range, counts);
    const int reaching = _mm_movemask_ps(_mm_cmplt_ps(first, _mm_movehl_ps(first, first))) & 3;
    return int(broken == 0) | int(reaching == 3) << 1;
}
#endif

/// The depth bucket of the mean of three depths, given their sum, as `bucketOf` gives it for
/// the mean: products with precomputed factors differ from the quotients by a few units in the
/// last place, which can change the bucket only next to a whole number (or at the clamps), and
/// there the quotients decide.
struct MeanBucket {
    double base;
    double span;
    double scale; ///< (kBuckets − 1) / span

    int operator()(double sum) const
    {
        const double at = (sum * (1.0 / 3) - base) * scale;
        if (at > 0.0 && at < kBuckets - 1) {
            const double whole = double(int(at));
            if (at - whole > 1e-6 && whole + 1 - at > 1e-6)
                return int(whole);
        }
        // fmin and fmax send a NaN (a broken corner's sum) to 0, so the conversion stays defined.
        const double exact = (sum / 3 - base) / span * (kBuckets - 1);
        return int(std::fmin(std::fmax(exact, 0.0), double(kBuckets - 1)));
    }
};

/// One highlight map of a frame (face or part to colour), asked once per triangle: the few
/// entries a selection makes are searched in a short list, which costs a few compares where the
/// map hashes every key.
class TintList {
public:
    explicit TintList(const QHash<int, uint32_t> &map) : m_map(&map)
    {
        m_listed = map.size() <= kListed;
        if (!m_listed)
            return;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            m_keys[m_count] = it.key();
            m_colors[m_count++] = it.value();
        }
    }

    /// The colour of `key`, if the map holds one.
    [[nodiscard, gnu::always_inline]] bool find(int key, uint32_t &color) const
    {
        if (!m_listed) {
            const auto it = m_map->constFind(key);
            if (it == m_map->cend())
                return false;
            color = it.value();
            return true;
        }
        for (int i = 0; i < m_count; ++i) {
            if (m_keys[i] == key) {
                color = m_colors[i];
                return true;
            }
        }
        return false;
    }

    /// The keys, when the map is searched in the short list (else none).
    [[nodiscard]] bool listed() const { return m_listed; }
    [[nodiscard]] const int *keys() const { return m_keys; }
    [[nodiscard]] int count() const { return m_count; }

private:
    static constexpr int kListed = 16;
    const QHash<int, uint32_t> *m_map;
    bool m_listed = false;
    int m_count = 0;
    int m_keys[kListed] = {};
    uint32_t m_colors[kListed] = {};
};

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define CAD_RENDERER_FOUR_WIDE 1

/// What the vertex pass of one frame reads, for the four-wide form below.
struct VertexPass {
    double eye[3], right[3], up[3], fwd[3], light[3];
    double cx, cy, scale, near;
    bool ortho, lit;
    uint32_t base;  ///< the default colour, shaded per vertex
    uint32_t unlit; ///< its shade where nothing is lit
    const float *positions;
    const float *normals;
    float *out;     ///< four numbers per vertex: x, y, depth and the shade's bits
    float *shading; ///< the lighting factor per vertex, when kept (else null)
};

/// Whether this processor runs `fourVertices`.
inline bool fourWide()
{
    static const bool supported = kCpuHas(KCpuFeature::Avx2);
    return supported;
}

// The four-wide pass's steps (a lambda would not take the processor target of its caller).
[[gnu::target("avx2")]] inline __m256d all(double value)
{
    return _mm256_set1_pd(value);
}

[[gnu::target("avx2")]] inline __m256d dotOf(const __m256d *a, const __m256d *w)
{
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a[0], w[0]), _mm256_mul_pd(a[1], w[1])),
                         _mm256_mul_pd(a[2], w[2]));
}

[[gnu::target("avx2")]] inline __m128i channel(__m256d value, __m256d k)
{
    const __m256d at = _mm256_add_pd(_mm256_mul_pd(value, k), all(0.5));
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(at, _mm256_setzero_pd()), all(255.0)));
}

/// Lane i holds coordinate `c` of the i-th of the four points from `at`.
[[gnu::target("avx2")]] inline __m256d lanes(const float *at, std::size_t c)
{
    return _mm256_set_pd(at[9 + c], at[6 + c], at[3 + c], at[c]);
}

[[gnu::target("avx2")]] inline __m256d lanes(const double (&at)[4][3], std::size_t c)
{
    return _mm256_set_pd(at[3][c], at[2][c], at[1][c], at[0][c]);
}

/// The vertex pass four vertices at a time, from `v` while four are left before `end`; answers
/// where it stopped. The same operations in the same order as the two-wide pass (no fused
/// multiply-add), so the same results to the bit. `placed(v, p)` gives a moved vertex's
/// position; null reads the model's.
template <class Placed>
[[gnu::target("avx2")]] std::size_t fourVertices(const VertexPass &pass, std::size_t v,
                                                 std::size_t end, const Placed *placed)
{
    const __m256d eye[3] = {all(pass.eye[0]), all(pass.eye[1]), all(pass.eye[2])};
    const __m256d right[3] = {all(pass.right[0]), all(pass.right[1]), all(pass.right[2])};
    const __m256d up[3] = {all(pass.up[0]), all(pass.up[1]), all(pass.up[2])};
    const __m256d fwd[3] = {all(pass.fwd[0]), all(pass.fwd[1]), all(pass.fwd[2])};
    const __m256d toLight[3] = {all(pass.light[0]), all(pass.light[1]), all(pass.light[2])};
    const __m256d centreX = all(pass.cx), centreY = all(pass.cy);
    const __m256d scale = all(pass.scale);
    const __m256d nearZ = all(pass.near);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d half = all(0.5);
    const __m256d sign = all(-0.0);
    const __m256d red = all(double((pass.base >> 16) & 0xFF));
    const __m256d green = all(double((pass.base >> 8) & 0xFF));
    const __m256d blue = all(double(pass.base & 0xFF));
    const __m128i opaque = _mm_set1_epi32(int(pass.base & 0xFF000000u));
    const __m128i unlit = _mm_set1_epi32(int(pass.unlit));
    const bool ortho = pass.ortho;
    const bool lighting = pass.lit;
    const float *const from = pass.positions;
    const float *const normalsFrom = pass.normals;
    float *const out = pass.out;
    float *const shadingOut = pass.shading;
    for (; v + 3 < end; v += 4) {
        __m256d d[3];
        if (placed) {
            double p[4][3];
            for (std::size_t i = 0; i < 4; ++i)
                (*placed)(v + i, p[i]);
            for (std::size_t c = 0; c < 3; ++c)
                d[c] = _mm256_sub_pd(lanes(p, c), eye[c]);
        } else {
            const float *p = from + v * 3;
            for (std::size_t c = 0; c < 3; ++c)
                d[c] = _mm256_sub_pd(lanes(p, c), eye[c]);
        }
        const __m256d x = dotOf(d, right);
        const __m256d y = dotOf(d, up);
        const __m256d z = dotOf(d, fwd);
        __m256d sx, sy;
        if (ortho) {
            sx = _mm256_add_pd(centreX, _mm256_mul_pd(x, scale));
            sy = _mm256_sub_pd(centreY, _mm256_mul_pd(y, scale));
        } else {
            const __m256d zc = _mm256_max_pd(nearZ, z);
            sx = _mm256_add_pd(centreX, _mm256_mul_pd(_mm256_div_pd(x, zc), scale));
            sy = _mm256_sub_pd(centreY, _mm256_mul_pd(_mm256_div_pd(y, zc), scale));
        }
        __m128 k;
        __m128i shades;
        if (lighting) {
            const float *nf = normalsFrom + v * 3;
            const __m256d n[3] = {lanes(nf, 0), lanes(nf, 1), lanes(nf, 2)};
            const __m256d away = _mm256_cmp_pd(dotOf(n, fwd), zero, _CMP_GT_OS);
            __m256d c = _mm256_xor_pd(dotOf(n, toLight), _mm256_and_pd(away, sign));
            c = _mm256_and_pd(c, _mm256_cmp_pd(c, zero, _CMP_GT_OS));
            const __m256d c2 = _mm256_mul_pd(c, c);
            const __m256d c8 = _mm256_mul_pd(_mm256_mul_pd(_mm256_mul_pd(c2, c2), c2), c2);
            const __m256d c24 = _mm256_mul_pd(_mm256_mul_pd(c8, c8), c8);
            k = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_add_pd(half, _mm256_mul_pd(all(0.55), c)),
                                              _mm256_mul_pd(all(0.22), c24)));
            const __m256d kd = _mm256_cvtps_pd(k);
            shades = _mm_or_si128(
                _mm_or_si128(opaque, _mm_slli_epi32(channel(red, kd), 16)),
                _mm_or_si128(_mm_slli_epi32(channel(green, kd), 8), channel(blue, kd)));
        } else {
            k = _mm_set1_ps(1);
            shades = unlit;
        }
        if (shadingOut)
            _mm_storeu_ps(shadingOut + v, k);
        // Four lanes of x, y, depth and shade turned into one record per vertex.
        __m128 r0 = _mm256_cvtpd_ps(sx);
        __m128 r1 = _mm256_cvtpd_ps(sy);
        __m128 r2 = _mm256_cvtpd_ps(z);
        __m128 r3 = _mm_castsi128_ps(shades);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        float *record = out + v * 4;
        _mm_store_ps(record, r0);
        _mm_store_ps(record + 4, r1);
        _mm_store_ps(record + 8, r2);
        _mm_store_ps(record + 12, r3);
    }
    return v;
}

/// What the triangle pass of one frame reads and writes, for the four-wide form below.
struct TrianglePass {
    const uint32_t *corners;
    const float *screen; ///< four numbers per vertex: x, y, depth and the shade's bits
    uint8_t *visible;
    uint8_t *facing;
    uint16_t *recordBuckets;
    uint16_t *triangleBuckets; ///< null when the edges do not read them
    uint32_t *hist;
    MeanBucket meanBucket;
    double near;
    float columns, rows;
    bool perspective, cullBack, keepAll, white;
    /// With highlights: each triangle's face and part and the two short lists (a triangle of
    /// neither keeps its shades); `searched` false asks `tinted` for every triangle.
    const int32_t *faces = nullptr;
    const int32_t *parts = nullptr;
    const TintList *faceTints = nullptr;
    const TintList *partTints = nullptr;
    bool searched = false;
};

/// Four bytes, one per bit of `bits` (lowest first): 1 where set.
inline uint32_t laneBytes(int bits)
{
    return uint32_t(bits & 1) | uint32_t(bits >> 1 & 1) << 8 | uint32_t(bits >> 2 & 1) << 16 |
           uint32_t(bits >> 3 & 1) << 24;
}

/// The triangle pass of whole triangles four at a time, from `ts` while four are left before
/// `end`; answers where it stopped and moves `slot` on. Every test and number as the
/// one-triangle steps give them (the same operations in the same order; a depth mean next to a
/// bucket's edge goes to `MeanBucket` itself), and the records written in the same order.
/// `tinted(t, colors)` gives a triangle's colours where a highlight may change them; null takes
/// the corners' shades (or white).
template <class Record, class Tinted>
[[gnu::target("avx2")]] std::size_t fourTriangles(const TrianglePass &pass, std::size_t ts,
                                                  std::size_t end, std::size_t &slot,
                                                  Record *records, const Tinted *tinted)
{
    const uint32_t *const corners = pass.corners;
    const float *const screen = pass.screen;
    uint8_t *const visibleOut = pass.visible;
    uint8_t *const facingOut = pass.facing;
    uint16_t *const recordBuckets = pass.recordBuckets;
    uint16_t *const triangleBuckets = pass.triangleBuckets;
    uint32_t *const hist = pass.hist;
    const MeanBucket meanBucket = pass.meanBucket;
    const __m256d nearZ = _mm256_set1_pd(pass.near);
    const __m128 columns = _mm_set1_ps(pass.columns);
    const __m128 rows = _mm_set1_ps(pass.rows);
    const bool perspective = pass.perspective;
    const bool cullBack = pass.cullBack;
    const bool keepAll = pass.keepAll;
    const bool white = pass.white;
    const int32_t *const faces = pass.faces;
    const int32_t *const parts = pass.parts;
    const bool searched = tinted && pass.searched;
    const int *const faceKeys = searched ? pass.faceTints->keys() : nullptr;
    const int *const partKeys = searched ? pass.partTints->keys() : nullptr;
    const int faceKeyCount = searched ? pass.faceTints->count() : 0;
    const int partKeyCount = searched ? pass.partTints->count() : 0;
    const __m256d third = _mm256_set1_pd(1.0 / 3);
    const __m256d base = _mm256_set1_pd(meanBucket.base);
    const __m256d scale = _mm256_set1_pd(meanBucket.scale);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d last = _mm256_set1_pd(kBuckets - 1);
    const __m256d margin = _mm256_set1_pd(1e-6);
    const __m256d one = _mm256_set1_pd(1);
    std::size_t at = slot;
    for (; ts + 3 < end; ts += 4) {
        const uint32_t *corner = corners + ts * 3;
        // Each corner's record (x, y, depth, shade), then lanes of each over the four.
        __m128 vertex[4][3];
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t k = 0; k < 3; ++k)
                vertex[i][k] = _mm_load_ps(screen + std::size_t(corner[i * 3 + k]) * 4);
        }
        __m128 x[3], y[3], z[3], shade[3];
        for (std::size_t k = 0; k < 3; ++k) {
            x[k] = vertex[0][k];
            y[k] = vertex[1][k];
            z[k] = vertex[2][k];
            shade[k] = vertex[3][k];
            _MM_TRANSPOSE4_PS(x[k], y[k], z[k], shade[k]);
        }
        __m256d xd[3], yd[3], zd[3];
        for (std::size_t k = 0; k < 3; ++k) {
            xd[k] = _mm256_cvtps_pd(x[k]);
            yd[k] = _mm256_cvtps_pd(y[k]);
            zd[k] = _mm256_cvtps_pd(z[k]);
        }
        const __m256d s =
            _mm256_sub_pd(_mm256_mul_pd(_mm256_sub_pd(xd[1], xd[0]), _mm256_sub_pd(yd[2], yd[0])),
                          _mm256_mul_pd(_mm256_sub_pd(yd[1], yd[0]), _mm256_sub_pd(xd[2], xd[0])));
        const int front = _mm256_movemask_pd(_mm256_cmp_pd(s, zero, _CMP_LT_OQ));
        const uint32_t facingBytes = laneBytes(front);
        std::memcpy(facingOut + ts, &facingBytes, 4);
        const int staged = cullBack ? front : 0xF;
        if (staged == 0) {
            std::memset(visibleOut + ts, 0, 4);
            continue;
        }
        const int behind = perspective ? _mm256_movemask_pd(_mm256_and_pd(
                                             _mm256_and_pd(_mm256_cmp_pd(zd[0], nearZ, _CMP_LT_OQ),
                                                           _mm256_cmp_pd(zd[1], nearZ, _CMP_LT_OQ)),
                                             _mm256_cmp_pd(zd[2], nearZ, _CMP_LT_OQ)))
                                       : 0;
        __m128i broken = _mm_setzero_si128();
        for (std::size_t k = 0; k < 3; ++k)
            broken =
                _mm_or_si128(broken, _mm_or_si128(_mm_or_si128(notFinite(x[k]), notFinite(y[k])),
                                                  notFinite(z[k])));
        const int finite = ~_mm_movemask_ps(_mm_castsi128_ps(broken)) & 0xF;
        const __m128 leastX = _mm_min_ps(_mm_min_ps(x[0], x[1]), x[2]);
        const __m128 leastY = _mm_min_ps(_mm_min_ps(y[0], y[1]), y[2]);
        const __m128 mostX = _mm_max_ps(_mm_max_ps(x[0], x[1]), x[2]);
        const __m128 mostY = _mm_max_ps(_mm_max_ps(y[0], y[1]), y[2]);
        const int reaching = _mm_movemask_ps(
            _mm_and_ps(_mm_cmplt_ps(firstCentres(leastX, columns), firstCentres(mostX, columns)),
                       _mm_cmplt_ps(firstCentres(leastY, rows), firstCentres(mostY, rows))));
        const int drawn = finite & ~behind & staged;
        const int kept = drawn & (keepAll ? 0xF : reaching);
        const uint32_t visibleBytes = laneBytes(drawn);
        std::memcpy(visibleOut + ts, &visibleBytes, 4);
        // Depth buckets as `MeanBucket` gives them; lanes next to an edge are asked again.
        const __m256d sum = _mm256_add_pd(_mm256_add_pd(zd[0], zd[1]), zd[2]);
        const __m256d place = _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(sum, third), base), scale);
        const __m256d whole = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(place));
        const int clear = _mm256_movemask_pd(_mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(place, zero, _CMP_GT_OQ),
                          _mm256_cmp_pd(place, last, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(_mm256_sub_pd(place, whole), margin, _CMP_GT_OQ),
                          _mm256_cmp_pd(_mm256_sub_pd(_mm256_add_pd(whole, one), place), margin,
                                        _CMP_GT_OQ))));
        alignas(16) int buckets[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(buckets), _mm256_cvttpd_epi32(whole));
        if ((clear & staged) != staged) {
            alignas(32) double sums[4];
            _mm256_store_pd(sums, sum);
            for (int i = 0; i < 4; ++i) {
                if ((staged >> i & 1) && !(clear >> i & 1))
                    buckets[i] = meanBucket(sums[i]);
            }
        }
        // The triangles a highlight may colour.
        int highlighted = 0xF;
        if (searched) {
            const __m128i face = _mm_loadu_si128(reinterpret_cast<const __m128i *>(faces + ts));
            const __m128i part = _mm_loadu_si128(reinterpret_cast<const __m128i *>(parts + ts));
            __m128i hit = _mm_setzero_si128();
            for (int k = 0; k < faceKeyCount; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi32(face, _mm_set1_epi32(faceKeys[k])));
            for (int k = 0; k < partKeyCount; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi32(part, _mm_set1_epi32(partKeys[k])));
            highlighted = _mm_movemask_ps(_mm_castsi128_ps(hit));
        }
        for (int i = 0; i < 4; ++i) {
            if (!(staged >> i & 1))
                continue;
            const uint16_t bucket = uint16_t(buckets[i]);
            if (triangleBuckets)
                triangleBuckets[ts + std::size_t(i)] = bucket;
            recordBuckets[at] = bucket;
            Record &record = records[at];
            for (std::size_t k = 0; k < 3; ++k)
                _mm_storel_pi(reinterpret_cast<__m64 *>(record.pos + k * 2), vertex[i][k]);
            if (white) {
                std::fill_n(record.col, 3, 0xFFFFFFFFu);
            } else if (tinted && (highlighted >> i & 1)) {
                (*tinted)(ts + std::size_t(i), record.col);
            } else {
                for (std::size_t k = 0; k < 3; ++k)
                    record.col[k] = uint32_t(_mm_extract_ps(vertex[i][k], 3));
            }
            const uint32_t keep = uint32_t(kept >> i & 1);
            at += keep;
            hist[bucket] += keep;
        }
    }
    slot = at;
    return ts;
}
#endif

/// Models of this many triangles or more split each pass in two where there are two cores.
constexpr int kPiecedTriangles = 200000;

/// Runs `job(0)` … `job(count − 1)`, the first on the calling thread and the others on the
/// shared pool, and returns when all are done (a job the pool has not started by then runs on
/// the calling thread).
template <class Job>
void inPieces(int count, const Job &job)
{
    QVarLengthArray<QFuture<void>, 8> running;
    for (int piece = 1; piece < count; ++piece)
        running.append(QtConcurrent::run([&job, piece] { job(piece); }));
    job(0);
    for (QFuture<void> &future : running)
        future.waitForFinished();
}

/// Where piece `piece` of `count` equal pieces of `n` items starts.
inline std::size_t pieceStart(std::size_t n, int piece, int count)
{
    return n * std::size_t(piece) / std::size_t(count);
}

} // namespace cad_renderer_impl

CadCamera CadCamera::copyWith(const CadCameraChange &change) const
{
    CadCamera out = *this;
    out.theta = change.theta.value_or(theta);
    out.phi = std::clamp(change.phi.value_or(phi), 0.0, 180.0);
    out.zoom = std::clamp(change.zoom.value_or(zoom), kMinZoom, kMaxZoom);
    out.panX = change.panX.value_or(panX);
    out.panY = change.panY.value_or(panY);
    return out;
}

size_t qHash(const CadCamera &camera, size_t seed)
{
    return qHashMulti(seed, camera.theta, camera.phi, camera.zoom, camera.panX, camera.panY,
                      camera.ortho, camera.orthoScale,
                      reinterpret_cast<quintptr>(camera.target.get()));
}

CadRenderer::CadRenderer(std::shared_ptr<const CadModel> model) : m_model(std::move(model))
{
    const std::size_t vertices = std::size_t(m_model->vertexCount());
    const std::size_t triangles = std::size_t(m_model->triangleCount());
    for (std::vector<float> *array : {&m_wx, &m_wy, &m_wz, &m_k, &m_sd})
        array->assign(vertices, 0.0f);
    m_screen.assign(vertices, ScreenVertex{});
    m_vis.assign(triangles, 0);
    m_facing.assign(triangles, 0);
    m_triBucket.assign(triangles, 0);
    const CadVec3 center = m_model->center();
    const std::vector<CadPart> &parts = *m_model->parts;
    m_partOff.resize(parts.size() * 3);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        for (std::size_t i = 0; i < 3; ++i)
            m_partOff[p * 3 + i] = float((parts[p].min[i] + parts[p].max[i]) / 2 - center[i]);
    }
}

CadVec3 CadRenderer::partOffset(int part) const
{
    if (part < 0 || std::size_t(part) * 3 >= m_partOff.size())
        return {0, 0, 0};
    const float *o = m_partOff.data() + std::size_t(part) * 3;
    return {o[0], o[1], o[2]};
}

std::size_t CadRenderer::bufferCapacity() const
{
    return m_stagedCapacity *
               (sizeof(Staged) + sizeof(uint16_t) + 6 * sizeof(float) + 3 * sizeof(uint32_t)) +
           m_hist.capacity() * 4;
}

uint32_t CadRenderer::shade(uint32_t argb, double k)
{
    // Rounding halves away from zero: from 0.5 on (and below 2^52), adding the half and
    // truncating rounds the same as std::round, which is a library call per channel.
    // Written as a clamp (a NaN goes to 0: max keeps its first argument when unordered), which
    // the compiler turns into a minimum and a maximum where the tests were branches.
    const auto channel = [k](uint32_t value) -> uint32_t {
        return uint32_t(std::min(255.0, std::max(0.0, double(value) * k + 0.5)));
    };
    return (argb & 0xFF000000u) | channel((argb >> 16) & 0xFF) << 16 |
           channel((argb >> 8) & 0xFF) << 8 | channel(argb & 0xFF);
}

CadBasis CadRenderer::basis(QSizeF size, const CadCamera &camera) const
{
    using namespace cad_renderer_impl;
    const double width = size.width();
    const double height = size.height();
    const double r = m_model->radius();
    const double aspect = width / std::max(height, 1.0);
    const double fit =
        std::max(r / std::sin(kHalfAngle), r / std::sin(std::atan(aspect * std::tan(kHalfAngle))));
    CadBasis b;
    b.dist = fit * 1.08 / camera.zoom;
    const double phi = std::clamp(camera.phi, 0.05, 179.95) * std::numbers::pi / 180;
    const double theta = camera.theta * std::numbers::pi / 180;
    b.fwd = {-std::sin(phi) * std::sin(theta), -std::cos(phi), -std::sin(phi) * std::cos(theta)};
    b.right = {std::cos(theta), 0, -std::sin(theta)};
    b.up = {-b.right[2] * b.fwd[1], b.right[2] * b.fwd[0] - b.right[0] * b.fwd[2],
            b.right[0] * b.fwd[1]};
    const CadVec3 c = camera.target ? *camera.target : m_model->center();
    for (std::size_t i = 0; i < 3; ++i) {
        b.target[i] = c[i] + (b.right[i] * camera.panX + b.up[i] * camera.panY) * r;
        b.eye[i] = b.target[i] - b.fwd[i] * b.dist;
    }
    b.focal = (height / 2) / std::tan(kHalfAngle);
    b.scale = camera.orthoScale > 0 ? camera.orthoScale : b.focal / b.dist;
    b.cx = width / 2;
    b.cy = height / 2;
    b.ortho = camera.ortho;
    return b;
}

double CadRenderer::worldPerPixel(QSizeF size, const CadCamera &camera) const
{
    const CadBasis b = basis(size, camera);
    return b.ortho ? 1 / b.scale : b.dist / b.focal;
}

std::optional<CadAxes> CadRenderer::axes() const
{
    if (!m_last)
        return std::nullopt;
    return CadAxes{{m_last->right[0], 0, m_last->right[2]}, m_last->up, m_last->fwd};
}

std::optional<std::array<double, 3>> CadRenderer::proj(const CadBasis &b, double px, double py,
                                                       double pz) const
{
    const CadVec3 d{px - b.eye[0], py - b.eye[1], pz - b.eye[2]};
    const double x = cad_renderer_impl::dot(d, b.right);
    const double y = cad_renderer_impl::dot(d, b.up);
    const double z = cad_renderer_impl::dot(d, b.fwd);
    if (b.ortho)
        return std::array<double, 3>{b.cx + x * b.scale, b.cy - y * b.scale, z};
    if (!(z > 0.01 * b.dist))
        return std::nullopt;
    return std::array<double, 3>{b.cx + x / z * b.focal, b.cy - y / z * b.focal, z};
}

std::optional<QPointF> CadRenderer::project(const CadVec3 &point, double explode, int part) const
{
    if (!m_last)
        return std::nullopt;
    CadVec3 p = point;
    if (part >= 0 && explode > 0) {
        const CadVec3 offset = partOffset(part);
        for (std::size_t i = 0; i < 3; ++i)
            p[i] += offset[i] * explode;
    }
    const auto screen = proj(*m_last, p[0], p[1], p[2]);
    if (!screen)
        return std::nullopt;
    return QPointF((*screen)[0], (*screen)[1]);
}

int CadRenderer::bucketOf(double z) const
{
    const double at = (z - m_zBase) / m_zSpan * (cad_renderer_impl::kBuckets - 1);
    return int(std::clamp(at, 0.0, double(cad_renderer_impl::kBuckets - 1)));
}

CadRenderer::Staged &CadRenderer::stage(Piece &piece, int bucket)
{
    const std::size_t slot = piece.base + piece.count++;
    m_stagedBucket[slot] = uint16_t(bucket);
    ++piece.hist[bucket];
    return m_staged[slot];
}

void CadRenderer::stageTri(Piece &piece, const std::array<double, 6> &xy,
                           const std::array<uint32_t, 3> &colors, int bucket)
{
    Staged &record = stage(piece, bucket);
    for (std::size_t i = 0; i < 6; ++i)
        record.pos[i] = float(xy[i]);
    std::copy(colors.begin(), colors.end(), record.col);
}

void CadRenderer::clip(Piece &piece, int t, uint32_t color, int bucket, const CadStyle &style)
{
    const uint32_t *corner = m_model->indices.data() + std::size_t(t) * 3;
    std::array<Point, 3> in;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t v = corner[i];
        in[i] = {m_wx[v], m_wy[v], m_wz[v], m_k[v], m_sd[v]};
    }
    std::array<Point, 4> out;
    std::size_t n = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const Point &a = in[i];
        const Point &b = in[(i + 1) % 3];
        if (!(a.sd > 0))
            out[n++] = a;
        if ((a.sd > 0) != (b.sd > 0) && n < out.size()) {
            const double s = a.sd / (a.sd - b.sd);
            out[n++] = {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s,
                        a.k + (b.k - a.k) * s, 0};
        }
    }
    if (n < 3)
        return;
    std::array<std::array<double, 3>, 4> screen;
    for (std::size_t i = 0; i < n; ++i) {
        const auto projected = proj(*m_last, out[i].x, out[i].y, out[i].z);
        if (!projected || !std::isfinite((*projected)[0]) || !std::isfinite((*projected)[1]))
            return;
        screen[i] = *projected;
    }
    const uint32_t alpha = style.mode == CadRenderMode::xray ? 0x55000000u : 0xFF000000u;
    const uint32_t base = (color & 0xFFFFFFu) | alpha;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        stageTri(piece,
                 {screen[0][0], screen[0][1], screen[i][0], screen[i][1], screen[i + 1][0],
                  screen[i + 1][1]},
                 {shade(base, out[0].k), shade(base, out[i].k), shade(base, out[i + 1].k)}, bucket);
    }
}

Vadu3dFrame CadRenderer::build(QSizeF size, const CadCamera &camera, const CadStyle &style,
                               bool filledAtSize)
{
    return frame(size, camera, style, filledAtSize, true);
}

void CadRenderer::place(QSizeF size, const CadCamera &camera, const CadStyle &style)
{
    frame(size, camera, style, true, false);
}

Vadu3dFrame CadRenderer::frame(QSizeF size, const CadCamera &camera, const CadStyle &style,
                               bool filledAtSize, bool listed)
{
    using namespace cad_renderer_impl;
    const CadModel &model = *m_model;
    const CadBasis b = basis(size, camera);
    m_last = b;
    m_lastSize = size;
    m_lastCamera = camera;
    m_lastPlace.mode = style.mode;
    m_lastPlace.sectionAxis = style.sectionAxis;
    m_lastPlace.sectionAt = style.sectionAt;
    m_lastPlace.sectionFlip = style.sectionFlip;
    m_lastPlace.explode = style.explode;
    m_lastPlace.hidden.assign(style.hidden.begin(), style.hidden.end());
    const int T = model.triangleCount();
    const int V = model.vertexCount();
    const int E = model.edgeCount();
    const bool section = style.sectionAxis >= 0 && style.sectionAxis <= 2;
    const bool xray = style.mode == CadRenderMode::xray;
    // Only the list's colours read the lighting.
    const bool lit = listed && (style.mode == CadRenderMode::shaded || xray);
    m_near = 0.01 * b.dist;
    const double near = m_near;
    const int width = int(std::ceil(size.width()));
    const int height = int(std::ceil(size.height()));
    const int pieces =
        m_pieces > 0 ? m_pieces
                     : (T >= kPiecedTriangles ? std::clamp(QThread::idealThreadCount(), 1, 2) : 1);
    m_lastPieces = pieces;

    // Light from the viewer's side, above and to the left.
    CadVec3 light{};
    for (std::size_t i = 0; i < 3; ++i)
        light[i] = -0.8 * b.fwd[i] + 0.45 * b.up[i] - 0.3 * b.right[i];
    const double lightLength = std::sqrt(dot(light, light));
    for (double &c : light)
        c /= lightLength;

    // Vertices (with the default colour shaded once per vertex: most corners take it).
    const uint32_t defaultBase = (kDefaultColor & 0xFFFFFFu) | (xray ? 0x55000000u : 0xFF000000u);
    const uint32_t unlitShade = shade(defaultBase, 1.0);
    const bool exploded = style.explode > 0;
    const float *positions = model.positions.data();
    const float *normals = model.normals.data();
    ScreenVertex *screen = m_screen.data();
    float *shading = m_k.data(); // only the section's clipping and cut faces read it
    // The position of vertex v in this frame, moved by its part's explode offset; with a section
    // also kept for the clipping, with the signed distance to the plane.
    const auto placed = [&](std::size_t v, double *p) {
        const float *position = positions + v * 3;
        p[0] = position[0];
        p[1] = position[1];
        p[2] = position[2];
        if (exploded) {
            const int part = v < model.vertPart.size() ? model.vertPart[v] : 0;
            const float *offset = m_partOff.data() + std::size_t(part) * 3;
            for (std::size_t k = 0; k < 3; ++k)
                p[k] += double(offset[k]) * style.explode;
        }
        if (section) {
            // Only the section's clipping reads the moved model positions.
            m_wx[v] = float(p[0]);
            m_wy[v] = float(p[1]);
            m_wz[v] = float(p[2]);
            const double sd = double(position[style.sectionAxis]) - style.sectionAt;
            m_sd[v] = float(style.sectionFlip ? -sd : sd);
        }
    };
    const auto vertex = [&](std::size_t v) {
        double p[3];
        placed(v, p);
        const CadVec3 d{p[0] - b.eye[0], p[1] - b.eye[1], p[2] - b.eye[2]};
        const double x = dot(d, b.right);
        const double y = dot(d, b.up);
        const double z = dot(d, b.fwd);
        ScreenVertex &out = screen[v];
        if (b.ortho) {
            out.x = float(b.cx + x * b.scale);
            out.y = float(b.cy - y * b.scale);
        } else {
            const double zc = std::max(z, near);
            out.x = float(b.cx + x / zc * b.focal);
            out.y = float(b.cy - y / zc * b.focal);
        }
        out.z = float(z);
        if (lit) {
            const float *nf = normals + v * 3;
            const CadVec3 n{nf[0], nf[1], nf[2]};
            double c = dot(n, light);
            if (dot(n, b.fwd) > 0)
                c = -c;
            if (!(c > 0))
                c = 0;
            // c^24 by squaring (c^16 · c^8), far cheaper than pow() per vertex.
            const double c2 = c * c;
            const double c8 = c2 * c2 * c2 * c2;
            const float k = float(0.5 + 0.55 * c + 0.22 * (c8 * c8 * c8));
            out.shade = shade(defaultBase, k);
            if (section)
                shading[v] = k;
        } else {
            if (section)
                shading[v] = 1; // unlit: the section's fragments keep their colour
            out.shade = unlitShade;
        }
    };
    const bool moved = exploded || section;
    const auto vertices = [&](int piece) {
        const std::size_t end = pieceStart(std::size_t(V), piece + 1, pieces);
        std::size_t v = pieceStart(std::size_t(V), piece, pieces);
#if defined(CAD_RENDERER_FOUR_WIDE)
        // Four at a time where the processor can; the rest as below.
        if (v + 4 <= end && fourWide()) {
            VertexPass pass{};
            for (std::size_t i = 0; i < 3; ++i) {
                pass.eye[i] = b.eye[i];
                pass.right[i] = b.right[i];
                pass.up[i] = b.up[i];
                pass.fwd[i] = b.fwd[i];
                pass.light[i] = light[i];
            }
            pass.cx = b.cx;
            pass.cy = b.cy;
            pass.scale = b.ortho ? b.scale : b.focal;
            pass.near = near;
            pass.ortho = b.ortho;
            pass.lit = lit;
            pass.base = defaultBase;
            pass.unlit = unlitShade;
            pass.positions = positions;
            pass.normals = normals;
            pass.out = &screen[0].x;
            pass.shading = section ? shading : nullptr;
            v = fourVertices(pass, v, end, moved ? &placed : nullptr);
        }
#endif
#if defined(__SSE2__)
        // Two vertices at a time, one in each half of a register: the same operations in the
        // same order as `vertex`, so the same results to the bit. Everything the loop reads is
        // held in this frame (vector stores may alias whatever a capture points at).
        const auto both = [](double value) { return _mm_set1_pd(value); };
        const __m128d eye[3] = {both(b.eye[0]), both(b.eye[1]), both(b.eye[2])};
        const __m128d right[3] = {both(b.right[0]), both(b.right[1]), both(b.right[2])};
        const __m128d up[3] = {both(b.up[0]), both(b.up[1]), both(b.up[2])};
        const __m128d fwd[3] = {both(b.fwd[0]), both(b.fwd[1]), both(b.fwd[2])};
        const __m128d toLight[3] = {both(light[0]), both(light[1]), both(light[2])};
        const __m128d centreX = both(b.cx), centreY = both(b.cy);
        const __m128d scale = both(b.ortho ? b.scale : b.focal);
        const __m128d nearZ = both(near);
        const __m128d zero = _mm_setzero_pd();
        const __m128d half = both(0.5);
        const __m128d top = both(255.0);
        const __m128d sign = both(-0.0);
        const __m128d red = both(double((defaultBase >> 16) & 0xFF));
        const __m128d green = both(double((defaultBase >> 8) & 0xFF));
        const __m128d blue = both(double(defaultBase & 0xFF));
        const __m128i opaque = _mm_set1_epi32(int(defaultBase & 0xFF000000u));
        const __m128i unlit = _mm_set1_epi32(int(unlitShade));
        const bool ortho = b.ortho;
        const bool lighting = lit;
        const bool movedHere = moved;
        const bool keepShading = section;
        const float *const from = positions;
        const float *const normalsFrom = normals;
        ScreenVertex *const out = screen;
        float *const shadingOut = shading;
        const auto dotOf = [](const __m128d *a, const __m128d *w) {
            return _mm_add_pd(_mm_add_pd(_mm_mul_pd(a[0], w[0]), _mm_mul_pd(a[1], w[1])),
                              _mm_mul_pd(a[2], w[2]));
        };
        const auto channel = [&](__m128d value, __m128d k) {
            const __m128d at = _mm_add_pd(_mm_mul_pd(value, k), half);
            return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(at, zero), top));
        };
        for (; v + 1 < end; v += 2) {
            __m128d d[3];
            if (movedHere) {
                double p0[3], p1[3];
                placed(v, p0);
                placed(v + 1, p1);
                for (std::size_t i = 0; i < 3; ++i)
                    d[i] = _mm_sub_pd(_mm_set_pd(p1[i], p0[i]), eye[i]);
            } else {
                const float *p = from + v * 3;
                for (std::size_t i = 0; i < 3; ++i)
                    d[i] = _mm_sub_pd(_mm_set_pd(p[3 + i], p[i]), eye[i]);
            }
            const __m128d x = dotOf(d, right);
            const __m128d y = dotOf(d, up);
            const __m128d z = dotOf(d, fwd);
            __m128d sx, sy;
            if (ortho) {
                sx = _mm_add_pd(centreX, _mm_mul_pd(x, scale));
                sy = _mm_sub_pd(centreY, _mm_mul_pd(y, scale));
            } else {
                // max(near, z) keeps z unless near is greater, as std::max(z, near) does (a
                // NaN z stays).
                const __m128d zc = _mm_max_pd(nearZ, z);
                sx = _mm_add_pd(centreX, _mm_mul_pd(_mm_div_pd(x, zc), scale));
                sy = _mm_sub_pd(centreY, _mm_mul_pd(_mm_div_pd(y, zc), scale));
            }
            __m128 k;
            __m128i shades;
            if (lighting) {
                const float *nf = normalsFrom + v * 3;
                const __m128d n[3] = {_mm_set_pd(nf[3], nf[0]), _mm_set_pd(nf[4], nf[1]),
                                      _mm_set_pd(nf[5], nf[2])};
                const __m128d away = _mm_cmpgt_pd(dotOf(n, fwd), zero);
                __m128d c = _mm_xor_pd(dotOf(n, toLight), _mm_and_pd(away, sign));
                c = _mm_and_pd(c, _mm_cmpgt_pd(c, zero));
                const __m128d c2 = _mm_mul_pd(c, c);
                const __m128d c8 = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(c2, c2), c2), c2);
                const __m128d c24 = _mm_mul_pd(_mm_mul_pd(c8, c8), c8);
                k = _mm_cvtpd_ps(_mm_add_pd(_mm_add_pd(half, _mm_mul_pd(both(0.55), c)),
                                            _mm_mul_pd(both(0.22), c24)));
                const __m128d kd = _mm_cvtps_pd(k);
                shades = _mm_or_si128(
                    _mm_or_si128(opaque, _mm_slli_epi32(channel(red, kd), 16)),
                    _mm_or_si128(_mm_slli_epi32(channel(green, kd), 8), channel(blue, kd)));
            } else {
                k = _mm_set1_ps(1);
                shades = unlit;
            }
            // x0 y0 x1 y1 and z0 s0 z1 s1, then one record per vertex.
            const __m128 xy = _mm_unpacklo_ps(_mm_cvtpd_ps(sx), _mm_cvtpd_ps(sy));
            const __m128 zs = _mm_unpacklo_ps(_mm_cvtpd_ps(z), _mm_castsi128_ps(shades));
            _mm_store_ps(&out[v].x, _mm_movelh_ps(xy, zs));
            _mm_store_ps(&out[v + 1].x, _mm_movehl_ps(zs, xy));
            if (keepShading)
                _mm_storel_pi(reinterpret_cast<__m64 *>(shadingOut + v), k);
        }
#endif
        for (; v < end; ++v)
            vertex(v);
    };
    inPieces(pieces, vertices);
    if (!listed) {
        markDrawn(style, pieces);
        return {};
    }

    // Depth range: the target's depth ± 1.6 radii, widened by the explode reach.
    const double r = model.radius();
    double reach = 0;
    if (exploded) {
        for (std::size_t p = 0; p * 3 < m_partOff.size(); ++p) {
            const float *o = m_partOff.data() + p * 3;
            reach = std::max(
                reach, std::sqrt(double(o[0]) * o[0] + double(o[1]) * o[1] + double(o[2]) * o[2]));
        }
        reach *= style.explode;
    }
    m_zBase = b.dist - 1.6 * r - reach;
    m_zSpan = std::max(3.2 * r + 2 * reach, 1e-9);
    const MeanBucket bucketOfMean{m_zBase, m_zSpan, (kBuckets - 1) / m_zSpan};

    // Room for everything this frame can stage: a run per piece of triangles (a triangle cut by
    // the section leaves at most two), then a run per piece of edges (two triangles each).
    const std::size_t perTriangle = section ? 2 : 1;
    const std::size_t records = perTriangle * std::size_t(T) + 2 * std::size_t(E);
    // The output takes as many records as the staging can hold, so that no camera makes it
    // grow again (a grown list would be copied and cleared first); left unset, its memory is
    // only touched as far as frames fill it.
    if (m_stagedCapacity < records) {
        m_staged = std::make_unique_for_overwrite<Staged[]>(records);
        m_stagedBucket = std::make_unique_for_overwrite<uint16_t[]>(records);
        m_outPos = std::make_unique_for_overwrite<float[]>(6 * records);
        m_outCol = std::make_unique_for_overwrite<uint32_t[]>(3 * records);
        m_stagedCapacity = records;
    }
    if (m_hist.size() < 2 * std::size_t(pieces) * kBuckets)
        m_hist.resize(2 * std::size_t(pieces) * kBuckets);
    std::fill_n(m_hist.begin(), 2 * std::size_t(pieces) * kBuckets, 0u);
    QVarLengthArray<Piece, 16> runs(2 * pieces);
    for (int piece = 0; piece < pieces; ++piece) {
        runs[piece].base = perTriangle * pieceStart(std::size_t(T), piece, pieces);
        runs[pieces + piece].base =
            perTriangle * std::size_t(T) + 2 * pieceStart(std::size_t(E), piece, pieces);
    }
    for (int run = 0; run < 2 * pieces; ++run)
        runs[run].hist = m_hist.data() + std::size_t(run) * kBuckets;

    // Triangles, each written out whole as it is staged.
    const bool culling = !xray && !section;
    const bool wire = style.mode == CadRenderMode::wire;
    const bool drawingMode = style.mode == CadRenderMode::drawing;
    const bool plain = style.faceTint.isEmpty() && style.partTint.isEmpty();
    const uint32_t alpha = xray ? 0x55000000u : 0xFF000000u;
    const uint32_t flatAlpha = xray ? 0xCC000000u : 0xFF000000u;
    const uint32_t *indices = model.indices.data();
    uint8_t *visible = m_vis.data();
    uint8_t *facing = m_facing.data();
    Staged *staged = m_staged.get();
    uint16_t *stagedBucket = m_stagedBucket.get();
    uint16_t *triBucket = m_triBucket.data();
    // A triangle's colour before shading: white in drawing mode, else its face's highlight,
    // else its part's, else the default.
    const TintList faceTints(style.faceTint);
    const TintList partTints(style.partTint);
    const auto triColor = [&](int t) {
        if (drawingMode)
            return 0xFFFFFFFFu;
        if (plain)
            return kDefaultColor;
        uint32_t color = kDefaultColor;
        if (faceTints.find(model.triFace[std::size_t(t)], color))
            return color;
        if (partTints.find(model.triPart[std::size_t(t)], color))
            return color;
        return kDefaultColor;
    };
    const auto hiddenPart = [&](int part) {
        return std::size_t(part) < style.hidden.size() && style.hidden[std::size_t(part)] != 0;
    };
    // The view passes a flag for every part, most often none of them set.
    const bool anyHidden =
        std::any_of(style.hidden.begin(), style.hidden.end(), [](uint8_t h) { return h != 0; });
    // The colours of a whole triangle facing the viewer (or any in xray).
    const auto colorsOf = [&](int t, const ScreenVertex *const *at, uint32_t *col) {
        if (drawingMode) {
            std::fill_n(col, 3, 0xFFFFFFFFu);
            return;
        }
        const uint32_t base = triColor(t);
        if (base == kDefaultColor) {
            for (std::size_t i = 0; i < 3; ++i)
                col[i] = at[i]->shade;
        } else {
            std::fill_n(col, 3, (base & 0xFFFFFFu) | flatAlpha);
        }
    };
    // With no section, no hidden part and not in wire mode, every triangle is drawn whole or
    // not at all. Past the culling of back faces the steps take no branch on what the triangle
    // is like: its record is written and then counted or not (the next one overwrites it), as
    // which triangles reach a pixel centre or stay finite follows no pattern.
    const bool whole = !section && !wire && !anyHidden;
    // The edges read the buckets of the triangles they border.
    const bool edgeBuckets = E > 0;
    const auto wholeTriangles = [&](Piece &run, std::size_t from, std::size_t end) {
        // Everything the loop reads, held here: the byte stores below could otherwise alias
        // whatever the lambda reaches through its captures, which would be read again each time.
        const uint32_t *const corners = indices;
        const ScreenVertex *const at = screen;
        uint8_t *const visibleOut = visible;
        uint8_t *const facingOut = facing;
        Staged *const records = staged;
        uint16_t *const recordBuckets = stagedBucket;
        uint16_t *const triangleBuckets = edgeBuckets ? triBucket : nullptr;
        uint32_t *const hist = run.hist;
        const MeanBucket meanBucket = bucketOfMean;
        const double nearZ = near;
        const int columns = width;
        const int rows = height;
#if defined(__SSE2__)
        const __m128 counts = _mm_setr_ps(float(columns), float(rows), float(columns), float(rows));
#endif
        const bool perspective = !b.ortho;
        const bool cullBack = culling;
        const bool keepAll = !filledAtSize;
        const bool white = drawingMode;
        const bool tinted = !plain;
        std::size_t slot = run.base;
        std::size_t ts = from;
#if defined(CAD_RENDERER_FOUR_WIDE)
        // Four at a time where the processor can; the rest as below.
        if (end - from >= 4 && fourWide()) {
            const TrianglePass pass{corners,
                                    &at[0].x,
                                    visibleOut,
                                    facingOut,
                                    recordBuckets,
                                    triangleBuckets,
                                    hist,
                                    meanBucket,
                                    nearZ,
                                    float(columns),
                                    float(rows),
                                    perspective,
                                    cullBack,
                                    keepAll,
                                    white,
                                    model.triFace.data(),
                                    model.triPart.data(),
                                    &faceTints,
                                    &partTints,
                                    faceTints.listed() && partTints.listed()};
            // A highlighted triangle's colours as below.
            const auto tintedColors = [&](std::size_t t, uint32_t *col) {
                const uint32_t *corner = corners + t * 3;
                const ScreenVertex *three[3] = {&at[corner[0]], &at[corner[1]], &at[corner[2]]};
                colorsOf(int(t), three, col);
            };
            ts = fourTriangles(pass, ts, end, slot, records, tinted ? &tintedColors : nullptr);
        }
#endif
        for (; ts < end; ++ts) {
            const uint32_t *corner = corners + ts * 3;
            const ScreenVertex &pa = at[corner[0]], &pb = at[corner[1]], &pc = at[corner[2]];
            const float xs[3] = {pa.x, pb.x, pc.x};
            const float ys[3] = {pa.y, pb.y, pc.y};
            const float zs[3] = {pa.z, pb.z, pc.z};
            const double s = (double(xs[1]) - xs[0]) * (double(ys[2]) - ys[0]) -
                             (double(ys[1]) - ys[0]) * (double(xs[2]) - xs[0]);
            const bool front = s < 0;
            facingOut[ts] = front ? 1 : 0;
            // A culled back face leaves before any work: skipping it costs less than the
            // branch's misses.
            if (cullBack && !front) {
                visibleOut[ts] = 0;
                continue;
            }
            const bool behind = perspective & (zs[0] < nearZ) & (zs[1] < nearZ) & (zs[2] < nearZ);
#if defined(__SSE2__)
            const int flags = cornerFlags(&pa.x, &pb.x, &pc.x, counts);
            const bool drawn = ((flags & 1) != 0) & !behind;
            const bool kept = drawn & (keepAll | ((flags & 2) != 0));
#else
            const bool finite = (finite3(xs[0], xs[1], xs[2]) & finite3(ys[0], ys[1], ys[2]) &
                                 finite3(zs[0], zs[1], zs[2])) != 0;
            const bool drawn = finite & !behind;
            const bool kept = drawn & (keepAll | reachesACentre(xs, ys, columns, rows));
#endif
            visibleOut[ts] = drawn ? 1 : 0;
            const int bucket = meanBucket(double(zs[0]) + zs[1] + zs[2]);
            if (triangleBuckets)
                triangleBuckets[ts] = uint16_t(bucket);
            recordBuckets[slot] = uint16_t(bucket);
            Staged &record = records[slot];
            for (std::size_t i = 0; i < 3; ++i) {
                record.pos[i * 2] = xs[i];
                record.pos[i * 2 + 1] = ys[i];
            }
            if (white) {
                std::fill_n(record.col, 3, 0xFFFFFFFFu);
            } else if (!tinted) {
                record.col[0] = pa.shade;
                record.col[1] = pb.shade;
                record.col[2] = pc.shade;
            } else {
                const ScreenVertex *three[3] = {&pa, &pb, &pc};
                colorsOf(int(ts), three, record.col);
            }
            slot += kept ? 1 : 0;
            hist[bucket] += kept ? 1 : 0;
        }
        run.count = slot - run.base;
    };
    const auto triangles = [&](int piece) {
        Piece &run = runs[piece];
        const std::size_t from = pieceStart(std::size_t(T), piece, pieces);
        const std::size_t end = pieceStart(std::size_t(T), piece + 1, pieces);
        if (whole) {
            wholeTriangles(run, from, end);
            return;
        }
        for (std::size_t ts = from; ts < end; ++ts) {
            const int t = int(ts);
            visible[ts] = 0;
            const uint32_t *corner = indices + ts * 3;
            const ScreenVertex *at[3] = {screen + corner[0], screen + corner[1],
                                         screen + corner[2]};
            const ScreenVertex &pa = *at[0], &pb = *at[1], &pc = *at[2];
            const double s = (double(pb.x) - pa.x) * (double(pc.y) - pa.y) -
                             (double(pb.y) - pa.y) * (double(pc.x) - pa.x);
            const bool front = s < 0;
            facing[ts] = front ? 1 : 0;
            // A culled back face is never drawn (in wire mode either): settled before the
            // checks below, which leave it undrawn as well.
            if (culling && !front)
                continue;
            if (anyHidden && hiddenPart(model.triPart[ts]))
                continue;
            if (wire) {
                visible[ts] = front ? 1 : 0;
                continue;
            }
            if (!(finite3(pa.x, pb.x, pc.x) & finite3(pa.y, pb.y, pc.y) &
                  finite3(pa.z, pb.z, pc.z)))
                continue;
            if (!b.ortho && pa.z < near && pb.z < near && pc.z < near)
                continue;
            const int bucket = bucketOfMean(double(pa.z) + pb.z + pc.z);
            if (section) {
                const float *sd = m_sd.data();
                const int above = (sd[corner[0]] > 0) + (sd[corner[1]] > 0) + (sd[corner[2]] > 0);
                if (above == 3)
                    continue;
                if (above > 0) {
                    clip(run, t, front ? triColor(t) : shade(kCutColor, 0.85), bucket, style);
                    visible[ts] = 1;
                    continue;
                }
            }
            const bool cut = !front && !xray;
            visible[ts] = cut ? 2 : 1;
            const float xs[3] = {pa.x, pb.x, pc.x};
            const float ys[3] = {pa.y, pb.y, pc.y};
            // A whole triangle that the filler would leave without a pixel (far smaller than
            // one, as most are in a mesh of millions) stays drawn for picking but out of the
            // list; its record is written either way and only counted when it stays.
            const uint32_t kept = !filledAtSize || reachesACentre(xs, ys, width, height) ? 1u : 0u;
            const std::size_t slot = run.base + run.count;
            run.count += kept;
            run.hist[bucket] += kept;
            stagedBucket[slot] = uint16_t(bucket);
            Staged &record = staged[slot];
            for (std::size_t i = 0; i < 3; ++i) {
                record.pos[i * 2] = xs[i];
                record.pos[i * 2 + 1] = ys[i];
            }
            if (!cut || drawingMode) {
                colorsOf(t, at, record.col);
            } else {
                for (std::size_t i = 0; i < 3; ++i)
                    record.col[i] = shade((kCutColor & 0xFFFFFFu) | alpha, m_k[corner[i]]);
            }
        }
    };
    inPieces(pieces, triangles);

    // Edges: two triangles each, drawn after the faces they border.
    const auto edges = [&](int piece) {
        if (model.edges.empty())
            return;
        Piece &run = runs[pieces + piece];
        const std::size_t end = pieceStart(std::size_t(E), piece + 1, pieces);
        // Held in this frame, as in the triangle pass.
        const int32_t *const edgeList = model.edges.data();
        const uint8_t *const kinds = model.edgeKinds.data();
        const float *const sd = m_sd.data();
        const uint8_t *const faces = facing;
        const ScreenVertex *const at = screen;
        const uint32_t *const corners = indices;
        const uint16_t *const triangleBuckets = triBucket;
        Staged *const records = staged;
        uint16_t *const recordBuckets = stagedBucket;
        uint32_t *const hist = run.hist;
        const MeanBucket meanBucket = bucketOfMean;
        const bool fast = style.fast;
        const bool hiding = anyHidden;
        const bool reuse = whole;
        const bool cullBack = culling;
        const bool perspective = !b.ortho;
        const double nearZ = near;
        const double edgeWidth = style.edgeWidth;
        const uint32_t featureColor = drawingMode ? 0xFF111827u : xray ? 0xCC1E293Bu : 0xFF1E293Bu;
        const uint32_t softColor = wire ? 0xFF334155u : featureColor;
        // A triangle's bucket as the triangle pass found it, when it got that far.
        const auto bucketOfTriangle = [&](int t, bool front) {
            if (reuse && (front || !cullBack))
                return int(triangleBuckets[std::size_t(t)]);
            const uint32_t *corner = corners + std::size_t(t) * 3;
            return meanBucket(double(at[corner[0]].z) + at[corner[1]].z + at[corner[2]].z);
        };
        std::size_t slot = run.base + run.count;
        for (std::size_t es = pieceStart(std::size_t(E), piece, pieces); es < end; ++es) {
            const int32_t *edge = edgeList + es * 4;
            const std::size_t a = std::size_t(edge[0]);
            const std::size_t bv = std::size_t(edge[1]);
            const int t1 = edge[2];
            const int t2 = edge[3];
            const bool boundary = t2 < 0;
            const bool f1 = faces[std::size_t(t1)] != 0;
            const bool f2 = !boundary && faces[std::size_t(t2)] != 0;
            const bool soft = kinds[es] == 0;
            // Most edges of a fine mesh are soft ones between two faces turned the same way.
            if (soft && (fast || boundary || f1 == f2))
                continue;
            if (!soft && cullBack && !wire && !f1 && !f2 && !boundary)
                continue;
            if (hiding && hiddenPart(model.triPart[std::size_t(t1)]))
                continue;
            if (section && (sd[a] > 0 || sd[bv] > 0))
                continue;
            const ScreenVertex &pa = at[a];
            const ScreenVertex &pb = at[bv];
            if (!(finite3(pa.x, pa.y, pa.z) & finite3(pb.x, pb.y, pb.z)))
                continue;
            if (perspective && (pa.z < nearZ || pb.z < nearZ))
                continue;
            const double dx = double(pb.x) - pa.x;
            const double dy = double(pb.y) - pa.y;
            const double length = std::sqrt(dx * dx + dy * dy);
            if (!(length >= 0.3))
                continue;
            const uint32_t color = soft ? softColor : featureColor;
            int bucket = std::min(bucketOf((double(pa.z) + pb.z) / 2), bucketOfTriangle(t1, f1));
            if (!boundary)
                bucket = std::min(bucket, bucketOfTriangle(t2, f2));
            bucket = std::max(0, bucket - 1);
            float corner[4][2]; // a + n, b + n, b − n, a − n
#if defined(__SSE2__)
            // Both halves of the offset n at once: (−dy, dx) / length · width / 2 (a halving
            // is exact, so the multiply by one half gives the same).
            const __m128d offset =
                _mm_mul_pd(_mm_mul_pd(_mm_div_pd(_mm_set_pd(dx, -dy), _mm_set1_pd(length)),
                                      _mm_set1_pd(edgeWidth)),
                           _mm_set1_pd(0.5));
            const __m128d ends[2] = {_mm_set_pd(pa.y, pa.x), _mm_set_pd(pb.y, pb.x)};
            _mm_storel_pi(reinterpret_cast<__m64 *>(corner[0]),
                          _mm_cvtpd_ps(_mm_add_pd(ends[0], offset)));
            _mm_storel_pi(reinterpret_cast<__m64 *>(corner[1]),
                          _mm_cvtpd_ps(_mm_add_pd(ends[1], offset)));
            _mm_storel_pi(reinterpret_cast<__m64 *>(corner[2]),
                          _mm_cvtpd_ps(_mm_sub_pd(ends[1], offset)));
            _mm_storel_pi(reinterpret_cast<__m64 *>(corner[3]),
                          _mm_cvtpd_ps(_mm_sub_pd(ends[0], offset)));
#else
            const double nx = -dy / length * edgeWidth / 2;
            const double ny = dx / length * edgeWidth / 2;
            const double ax = pa.x, ay = pa.y, bx = pb.x, by = pb.y;
            const double points[4][2] = {
                {ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
            for (std::size_t i = 0; i < 4; ++i) {
                corner[i][0] = float(points[i][0]);
                corner[i][1] = float(points[i][1]);
            }
#endif
            // The quad's two halves: (a + n, b + n, b − n) and (a + n, b − n, a − n).
            static constexpr std::size_t kHalves[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (const auto &half : kHalves) {
                Staged &record = records[slot];
                recordBuckets[slot] = uint16_t(bucket);
                for (std::size_t i = 0; i < 3; ++i) {
                    record.pos[i * 2] = corner[half[i]][0];
                    record.pos[i * 2 + 1] = corner[half[i]][1];
                    record.col[i] = color;
                }
                ++slot;
            }
            hist[bucket] += 2;
        }
        run.count = slot - run.base;
    };
    inPieces(pieces, edges);

    // Far to near, the staging order standing within a bucket: the runs in order (triangle
    // pieces, then edge pieces) each take their share of every bucket, farthest bucket first.
    m_count = 0;
    for (int bucket = kBuckets - 1; bucket >= 0; --bucket) {
        for (Piece &run : runs) {
            const uint32_t n = run.hist[bucket];
            run.hist[bucket] = uint32_t(m_count);
            m_count += n;
        }
    }
    // Each record goes straight to its place in the output: read in staging order, written
    // at the next place of its bucket (each bucket's places fill in order, so the writes keep
    // to a few thousand growing runs).
    float *outPos = m_outPos.get();
    uint32_t *outCol = m_outCol.get();
    const auto place = [&](int piece) {
        // Held in this frame: the copies below may alias whatever a capture points at.
        float *const placedPositions = outPos;
        uint32_t *const placedColors = outCol;
        for (const Piece *run : {&runs[piece], &runs[pieces + piece]}) {
            uint32_t *const next = run->hist;
            const Staged *const record = staged + run->base;
            const uint16_t *const bucket = stagedBucket + run->base;
            const std::size_t count = run->count;
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t j = next[bucket[i]]++;
                std::copy_n(record[i].pos, 6, placedPositions + j * 6);
                std::copy_n(record[i].col, 3, placedColors + j * 3);
            }
        }
    };
    inPieces(pieces, place);
    return {std::span<const float>(outPos, 6 * m_count),
            std::span<const uint32_t>(outCol, 3 * m_count)};
}

namespace cad_renderer_impl {

#if defined(CAD_RENDERER_FOUR_WIDE)
/// `CadRenderer::markDrawn`'s pass four triangles at a time, from `ts` while four are left
/// before `end`; answers where it stopped. Facing and the finite and near tests as the triangle
/// passes of a build find them (the same operations in the same order); `drawnOf(t, front,
/// whole)` decides what is drawn, where null takes the whole-triangle rule (a finite triangle
/// not behind the near distance is drawn, facing the viewer where back faces are culled).
template <class Decide>
[[gnu::target("avx2")]] std::size_t fourDrawn(const uint32_t *corners, const float *screen,
                                              uint8_t *visible, uint8_t *facing, double near,
                                              bool perspective, bool cullBack, std::size_t ts,
                                              std::size_t end, const Decide *drawnOf)
{
    const __m256d nearZ = _mm256_set1_pd(near);
    const __m256d zero = _mm256_setzero_pd();
    for (; ts + 3 < end; ts += 4) {
        const uint32_t *corner = corners + ts * 3;
        __m128 vertex[4][3];
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t k = 0; k < 3; ++k)
                vertex[i][k] = _mm_load_ps(screen + std::size_t(corner[i * 3 + k]) * 4);
        }
        __m128 x[3], y[3], z[3], shade[3];
        for (std::size_t k = 0; k < 3; ++k) {
            x[k] = vertex[0][k];
            y[k] = vertex[1][k];
            z[k] = vertex[2][k];
            shade[k] = vertex[3][k];
            _MM_TRANSPOSE4_PS(x[k], y[k], z[k], shade[k]);
        }
        __m256d xd[3], yd[3], zd[3];
        for (std::size_t k = 0; k < 3; ++k) {
            xd[k] = _mm256_cvtps_pd(x[k]);
            yd[k] = _mm256_cvtps_pd(y[k]);
            zd[k] = _mm256_cvtps_pd(z[k]);
        }
        const __m256d s =
            _mm256_sub_pd(_mm256_mul_pd(_mm256_sub_pd(xd[1], xd[0]), _mm256_sub_pd(yd[2], yd[0])),
                          _mm256_mul_pd(_mm256_sub_pd(yd[1], yd[0]), _mm256_sub_pd(xd[2], xd[0])));
        const int front = _mm256_movemask_pd(_mm256_cmp_pd(s, zero, _CMP_LT_OQ));
        const uint32_t facingBytes = laneBytes(front);
        std::memcpy(facing + ts, &facingBytes, 4);
        const int behind = perspective ? _mm256_movemask_pd(_mm256_and_pd(
                                             _mm256_and_pd(_mm256_cmp_pd(zd[0], nearZ, _CMP_LT_OQ),
                                                           _mm256_cmp_pd(zd[1], nearZ, _CMP_LT_OQ)),
                                             _mm256_cmp_pd(zd[2], nearZ, _CMP_LT_OQ)))
                                       : 0;
        __m128i broken = _mm_setzero_si128();
        for (std::size_t k = 0; k < 3; ++k)
            broken =
                _mm_or_si128(broken, _mm_or_si128(_mm_or_si128(notFinite(x[k]), notFinite(y[k])),
                                                  notFinite(z[k])));
        const int whole = ~_mm_movemask_ps(_mm_castsi128_ps(broken)) & ~behind & 0xF;
        if (!drawnOf) {
            const uint32_t visibleBytes = laneBytes(whole & (cullBack ? front : 0xF));
            std::memcpy(visible + ts, &visibleBytes, 4);
            continue;
        }
        for (int i = 0; i < 4; ++i)
            visible[ts + std::size_t(i)] =
                (*drawnOf)(ts + std::size_t(i), (front >> i & 1) != 0, (whole >> i & 1) != 0);
    }
    return ts;
}
#endif

} // namespace cad_renderer_impl

void CadRenderer::markDrawn(const CadStyle &style, int pieces)
{
    using namespace cad_renderer_impl;
    const CadModel &model = *m_model;
    const std::size_t T = std::size_t(model.triangleCount());
    const bool section = style.sectionAxis >= 0 && style.sectionAxis <= 2;
    const bool xray = style.mode == CadRenderMode::xray;
    const bool wire = style.mode == CadRenderMode::wire;
    const bool culling = !xray && !section;
    const bool anyHidden =
        std::any_of(style.hidden.begin(), style.hidden.end(), [](uint8_t h) { return h != 0; });
    const auto triangles = [&](int piece) {
        // Everything the loop reads, held here (the byte stores may alias what a capture reaches).
        const uint32_t *const corners = model.indices.data();
        const int32_t *const parts = model.triPart.data();
        const ScreenVertex *const at = m_screen.data();
        const float *const sd = m_sd.data();
        const uint8_t *const hidden = style.hidden.data();
        const std::size_t hiddenCount = anyHidden ? style.hidden.size() : 0;
        uint8_t *const visibleOut = m_vis.data();
        uint8_t *const facingOut = m_facing.data();
        const double nearZ = m_near;
        const bool perspective = !m_last->ortho;
        const bool cullBack = culling;
        const bool wireOnly = wire;
        const bool cutting = section;
        const bool throughBack = xray;
        // What the build's triangle passes leave for triangle `t`, given whether it faces the
        // viewer and whether its corners are finite and not all behind the near distance, the
        // tests taken in the order they decide there.
        const auto drawnOf = [&](std::size_t t, bool front, bool whole) -> uint8_t {
            const std::size_t part = std::size_t(parts[t]);
            const bool shown = (front | !cullBack) & !(part < hiddenCount && hidden[part] != 0);
            if (wireOnly)
                return (shown & front) ? 1 : 0;
            bool drawn = shown & whole;
            // A triangle the section cuts is drawn as its clipped pieces, never as the inside.
            bool inside = !front & !throughBack;
            if (cutting) {
                const uint32_t *corner = corners + t * 3;
                const int above = (sd[corner[0]] > 0) + (sd[corner[1]] > 0) + (sd[corner[2]] > 0);
                drawn &= above != 3;
                inside &= above == 0;
            }
            return drawn ? (inside ? 2 : 1) : 0;
        };
        const std::size_t from = pieceStart(T, piece, pieces);
        const std::size_t end = pieceStart(T, piece + 1, pieces);
        std::size_t ts = from;
#if defined(CAD_RENDERER_FOUR_WIDE)
        // Four at a time where the processor can; the rest as below.
        if (end - from >= 4 && fourWide()) {
            const bool plain = !wireOnly && !cutting && hiddenCount == 0;
            ts = fourDrawn(corners, &at[0].x, visibleOut, facingOut, nearZ, perspective, cullBack,
                           ts, end, plain ? nullptr : &drawnOf);
        }
#endif
        for (; ts < end; ++ts) {
            const uint32_t *corner = corners + ts * 3;
            const ScreenVertex &pa = at[corner[0]], &pb = at[corner[1]], &pc = at[corner[2]];
            const double s = (double(pb.x) - pa.x) * (double(pc.y) - pa.y) -
                             (double(pb.y) - pa.y) * (double(pc.x) - pa.x);
            const bool front = s < 0;
            facingOut[ts] = front ? 1 : 0;
            const bool finite = (finite3(pa.x, pb.x, pc.x) & finite3(pa.y, pb.y, pc.y) &
                                 finite3(pa.z, pb.z, pc.z)) != 0;
            const bool behind = perspective & (pa.z < nearZ) & (pb.z < nearZ) & (pc.z < nearZ);
            visibleOut[ts] = drawnOf(ts, front, finite & !behind);
        }
    };
    inPieces(pieces, triangles);
}

bool CadRenderer::answersFor(QSizeF size, const CadCamera &camera, const CadStyle &style) const
{
    const CadStyle &last = m_lastPlace;
    return m_last && size == m_lastSize && camera == m_lastCamera && style.mode == last.mode &&
           style.sectionAxis == last.sectionAxis && style.sectionAt == last.sectionAt &&
           style.sectionFlip == last.sectionFlip && style.explode == last.explode &&
           style.hidden == last.hidden;
}

int CadRenderer::hitTest(QPointF point, const CadStyle &style) const
{
    if (!m_last)
        return -1;
    const CadModel &model = *m_model;
    const double x = point.x();
    const double y = point.y();
    const bool section = style.sectionAxis >= 0;
    int best = -1;
    double bestDepth = std::numeric_limits<double>::infinity();
    const int T = model.triangleCount();
    const uint32_t *indices = model.indices.data();
    const uint8_t *visible = m_vis.data();
    const ScreenVertex *screen = m_screen.data();
    const float *sd = m_sd.data();
    for (int t = 0; t < T; ++t) {
        if (visible[std::size_t(t)] == 0)
            continue;
        const uint32_t *corner = indices + std::size_t(t) * 3;
        const std::size_t a = corner[0], b = corner[1], c = corner[2];
        const ScreenVertex &pa = screen[a], &pb = screen[b], &pc = screen[c];
        // The box in floats is the box in doubles: widening keeps the order.
        if (x < double(std::min({pa.x, pb.x, pc.x})) || x > double(std::max({pa.x, pb.x, pc.x})) ||
            y < double(std::min({pa.y, pb.y, pc.y})) || y > double(std::max({pa.y, pb.y, pc.y})))
            continue;
        const double ax = pa.x, ay = pa.y, bx = pb.x, by = pb.y, cx = pc.x, cy = pc.y;
        const double den = (by - cy) * (ax - cx) + (ay - cy) * (cx - bx);
        if (den == 0 || std::abs(den) < 1e-12)
            continue;
        const double la = ((by - cy) * (x - cx) + (cx - bx) * (y - cy)) / den;
        const double lb = ((cy - ay) * (x - cx) + (ax - cx) * (y - cy)) / den;
        const double lc = 1 - la - lb;
        if (!(la >= -1e-4 && lb >= -1e-4 && lc >= -1e-4))
            continue;
        if (section && la * sd[a] + lb * sd[b] + lc * sd[c] > 0)
            continue;
        const double depth = la * pa.z + lb * pb.z + lc * pc.z;
        if (depth < bestDepth) {
            bestDepth = depth;
            best = t;
        }
    }
    return best;
}
