#include "kits/tv_ai/ai_canvas.h"

#include "kits/tv_ai/ai_share.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__SSE2__) && !defined(AI_CANVAS_PORTABLE)
#define AI_CANVAS_SSE2 1
#include <emmintrin.h>
// Stamps are also copied eight pixels a step where the processor has AVX2 (asked at run time).
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define AI_CANVAS_AVX2 1
#include <immintrin.h>
#endif
#endif

namespace ai_canvas {

constexpr std::size_t kMaxMipSources = 256;
constexpr int kMaxSourceSide = 16384;
constexpr double kMaxReach = 1e6;
// A pass's band: 64 rows of a 1920-pixel frame stay within a core's second-level cache, and
// taller bands mean fewer visits of an item that crosses them, each with its own set-up.
constexpr int kBandRows = 64;
// Unturned sprites up to this many pixels are resampled once per size and phase (in quarter
// pixels) and then copied.
constexpr int kStampSteps = 4;
constexpr double kMaxStampSide = 48;
constexpr std::size_t kMaxStamps = 4096;

/// The floor of `v`, held within a frame's reach (no call into the maths library).
inline int floorInt(double v)
{
    const int i = int(v);
    return i - int(v < i);
}

/// The floor of any `v`, as std::floor gives it, without a call into the maths library (a line's
/// preparation takes several).
inline double floorOf(double v)
{
    if (!(std::fabs(v) < 4503599627370496.0) || v == 0) // 2^52 and beyond is whole; so is ±0
        return v;
    const auto t = double(std::int64_t(v));
    return t > v ? t - 1 : t;
}

/// The ceiling of any `v`, as std::ceil gives it (the sign of a zero included).
inline double ceilOf(double v)
{
    return -floorOf(-v);
}

/// `p` (premultiplied) times `a` / 256 in each channel, `a` in 0..256.
inline std::uint32_t mul(std::uint32_t p, std::uint32_t a)
{
    const std::uint32_t rb = (((p & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * a) & 0xFF00FF00u;
    return rb | ag;
}

inline std::uint32_t over(std::uint32_t s, std::uint32_t d)
{
    return s + mul(d, 256 - (s >> 24));
}

inline std::uint32_t plus(std::uint32_t s, std::uint32_t d)
{
    std::uint32_t rb = (d & 0x00FF00FFu) + (s & 0x00FF00FFu);
    std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) + ((s >> 8) & 0x00FF00FFu);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

/// The average of up to four premultiplied texels.
std::uint32_t average(const std::uint32_t *texels, int count)
{
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            sum[c] += (texels[i] >> (8 * c)) & 0xFFu;
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
        out |= ((sum[c] + std::uint32_t(count) / 2) / std::uint32_t(count)) << (8 * c);
    return out;
}

/// A sprite's tint as factors of 0..256 per channel of a premultiplied texel.
struct Tint {
    std::uint16_t b = 256, g = 256, r = 256, a = 256;
    /// White opaque: texels are left as they are.
    [[nodiscard]] bool plain() const { return (b & g & r & a) == 256; }
};

/// The texel's channel `c` (0 blue .. 3 alpha).
inline std::uint32_t channel(std::uint32_t p, int c)
{
    return (p >> (8 * c)) & 0xFFu;
}

inline std::uint32_t factorOf(const Tint &t, int c)
{
    return c == 0 ? t.b : c == 1 ? t.g : c == 2 ? t.r : t.a;
}

/// A tinted texel `s` (premultiplied) added to or composed over `d`, channel by channel as the
/// four-pixel paths do it.
template <AiCanvas::Blend blend>
inline std::uint32_t blendTexel(std::uint32_t s, std::uint32_t d, const Tint &tint)
{
    std::uint32_t ch[4];
    for (int c = 0; c < 4; ++c) {
        ch[c] = channel(s, c);
        if (!tint.plain())
            ch[c] = (ch[c] * factorOf(tint, c) + 128) >> 8;
    }
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        std::uint32_t v = 0;
        if constexpr (blend == AiCanvas::Blend::plus) {
            v = channel(d, c) + ch[c];
        } else {
            std::uint32_t t = channel(d, c) * (255 - ch[3]) + 128;
            t = (t + (t >> 8)) >> 8;
            v = t + ch[c];
        }
        out |= std::min(v, 255u) << (8 * c);
    }
    return out;
}

/// Where a sprite centred at (`cx`, `cy`) is walked: the pixels from (`x0`, `y0`) up to
/// (`x1`, `y1`) of a `dstW` × `dstH` image, rows from `rowBegin` up to `rowEnd`, and the texel
/// coordinates of `level` (16.16, rim included, sampled at texel centres) of the first pixel's
/// centre with their steps along a row (`du`, `dv`) and down a column (`dur`, `dvr`).
struct SpriteWalk {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    double du = 0, dv = 0, dur = 0, dvr = 0, u0 = 0, v0 = 0;
    std::uint32_t limU = 0, limV = 0;

    SpriteWalk(int dstW, int dstH, const AiCanvas::Mips::Level &level, double cx, double cy,
               double kx, double ky, double cosR, double sinR, double halfX, double halfY,
               int rowBegin, int rowEnd)
        : x0(std::max(0, int(std::floor(cx - halfX)))),
          x1(std::min(dstW, int(std::ceil(cx + halfX)))),
          y0(std::max({0, rowBegin, int(std::floor(cy - halfY))})),
          y1(std::min({dstH, rowEnd, int(std::ceil(cy + halfY))}))
    {
        if (empty())
            return;
        constexpr double kOne = 65536.0;
        du = cosR * kx * kOne;
        dv = -sinR * ky * kOne;
        dur = sinR * kx * kOne;
        dvr = cosR * ky * kOne;
        const double dx0 = x0 + 0.5 - cx;
        const double dy0 = y0 + 0.5 - cy;
        u0 = ((dx0 * cosR + dy0 * sinR) * kx + level.width / 2.0 + 0.5) * kOne;
        v0 = ((-dx0 * sinR + dy0 * cosR) * ky + level.height / 2.0 + 0.5) * kOne;
        limU = std::uint32_t(level.width + 1) << 16;
        limV = std::uint32_t(level.height + 1) << 16;
    }
    [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
};

/// One sprite into `dst`, bilinear from `level` (rim included) with `tint`, added or composed.
template <AiCanvas::Blend blend>
void sprite(std::uint32_t *dst, int dstStride, int dstW, int dstH,
            const AiCanvas::Mips::Level &level, double cx, double cy, double kx, double ky,
            double cosR, double sinR, double halfX, double halfY, const Tint &tint, int rowBegin,
            int rowEnd)
{
    const SpriteWalk walk(dstW, dstH, level, cx, cy, kx, ky, cosR, sinR, halfX, halfY, rowBegin,
                          rowEnd);
    if (walk.empty())
        return;
    const auto [x0, x1, y0, y1, du, dv, dur, dvr, u0, v0, limU, limV] = walk;
    const std::uint32_t *tex = level.texels.data();
    const int stride = level.stride;
    const auto dU = std::int32_t(std::lround(du));
    const auto dV = std::int32_t(std::lround(dv));
#if defined(AI_CANVAS_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(128);
    const __m128i tint16 =
        _mm_set_epi16(0, 0, 0, 0, short(tint.a), short(tint.r), short(tint.g), short(tint.b));
#endif
    for (int y = y0; y < y1; ++y) {
        const int row = y - y0;
        auto U = std::int32_t(std::lround(u0 + row * dur));
        auto V = std::int32_t(std::lround(v0 + row * dvr));
        std::uint32_t *out = dst + std::ptrdiff_t(y) * dstStride;
        for (int x = x0; x < x1; ++x, U += dU, V += dV) {
            if (std::uint32_t(U) >= limU || std::uint32_t(V) >= limV)
                continue;
            const std::uint32_t *p = tex + std::ptrdiff_t(V >> 16) * stride + (U >> 16);
            if ((p[0] | p[1] | p[stride] | p[stride + 1]) == 0)
                continue;
            const int fx = (U >> 8) & 0xFF;
            const int fy = (V >> 8) & 0xFF;
#if defined(AI_CANVAS_SSE2)
            const __m128i r0 =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zero);
            const __m128i r1 = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + stride)), zero);
            const __m128i col =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(r0, _mm_set1_epi16(short(256 - fy))),
                                             _mm_mullo_epi16(r1, _mm_set1_epi16(short(fy)))),
                               8);
            const short wl = short(256 - fx);
            const short wr = short(fx);
            const __m128i m = _mm_mullo_epi16(col, _mm_set_epi16(wr, wr, wr, wr, wl, wl, wl, wl));
            __m128i s = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
            if (!tint.plain())
                s = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, tint16), round), 8);
            const __m128i d = _mm_cvtsi32_si128(int(out[x]));
            if constexpr (blend == AiCanvas::Blend::plus) {
                out[x] =
                    std::uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(d, _mm_packus_epi16(s, zero))));
            } else {
                const __m128i sa = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
                __m128i t = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero),
                                            _mm_sub_epi16(_mm_set1_epi16(255), sa));
                t = _mm_add_epi16(t, round);
                t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
                out[x] =
                    std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(t, s), zero)));
            }
#else
            std::uint32_t s = 0;
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t left =
                    (channel(p[0], c) * std::uint32_t(256 - fy) + channel(p[stride], c) * fy) >> 8;
                const std::uint32_t right =
                    (channel(p[1], c) * std::uint32_t(256 - fy) + channel(p[stride + 1], c) * fy) >>
                    8;
                s |= ((left * std::uint32_t(256 - fx) + right * std::uint32_t(fx)) >> 8) << (8 * c);
            }
            out[x] = blendTexel<blend>(s, out[x], tint);
#endif
        }
    }
}

#if defined(AI_CANVAS_SSE2)

/// Two pixels' channels (16-bit lanes) times `tint` / 256.
inline __m128i tinted(__m128i px16, __m128i tint2)
{
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(px16, tint2), _mm_set1_epi16(128)), 8);
}

/// Two premultiplied pixels (16-bit lanes) of `s` over `d`.
inline __m128i over16(__m128i s, __m128i d)
{
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    __m128i t = _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), sa));
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    return _mm_add_epi16(t, s);
}

#endif

#if defined(AI_CANVAS_SSE2)

/// Pixels `i` up to `n` of one stamp row `src` onto `out`, four a step and then one by one.
template <AiCanvas::Blend blend>
inline void blitRow(std::uint32_t *out, const std::uint32_t *src, int i, int n, const Tint &tint,
                    __m128i tint2)
{
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF)
            continue;
        __m128i lo = _mm_unpacklo_epi8(sv, zero);
        __m128i hi = _mm_unpackhi_epi8(sv, zero);
        if (!tint.plain()) {
            lo = tinted(lo, tint2);
            hi = tinted(hi, tint2);
        }
        auto *target = reinterpret_cast<__m128i *>(out + i);
        const __m128i d = _mm_loadu_si128(target);
        if constexpr (blend == AiCanvas::Blend::plus) {
            _mm_storeu_si128(target, _mm_adds_epu8(d, _mm_packus_epi16(lo, hi)));
        } else {
            lo = over16(lo, _mm_unpacklo_epi8(d, zero));
            hi = over16(hi, _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(target, _mm_packus_epi16(lo, hi));
        }
    }
    for (; i < n; ++i) {
        if (src[i] == 0)
            continue;
        __m128i sv = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(src[i])), zero);
        if (!tint.plain())
            sv = tinted(sv, tint2);
        const __m128i d = _mm_cvtsi32_si128(int(out[i]));
        if constexpr (blend == AiCanvas::Blend::plus)
            out[i] = std::uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(d, _mm_packus_epi16(sv, zero))));
        else
            out[i] = std::uint32_t(
                _mm_cvtsi128_si32(_mm_packus_epi16(over16(sv, _mm_unpacklo_epi8(d, zero)), zero)));
    }
}

inline __m128i tintLanes(const Tint &tint)
{
    return _mm_set_epi16(short(tint.a), short(tint.r), short(tint.g), short(tint.b), short(tint.a),
                         short(tint.r), short(tint.g), short(tint.b));
}

/// The most source columns a stamp's row mixes at once (a stamp's level is at most about twice
/// its width, 48 pixels and the rim).
constexpr int kStampColumns = 256;
/// And the most columns it draws.
constexpr int kStampWidth = 64;

/// The texels of a stamp `w` × `h`: `level` unturned and untinted, centred at (`cx`, `cy`), as
/// `sprite` adds them onto transparent texels. Unturned, a column's place in the level hangs on
/// its column alone and a row's on its row alone, so each row mixes its two level rows once for
/// the columns it reads and each texel then only mixes two neighbours of that row with its
/// column's weights. False (nothing drawn) for a stamp wider, or reading more of the level's
/// columns, than these steps hold.
bool stampTexels(std::uint32_t *dst, int w, int h, const AiCanvas::Mips::Level &level, double cx,
                 double cy, double kx, double ky, double halfX, double halfY)
{
    // The same placement and steps as `sprite` with no turn (cosine 1, sine 0): a row's texel
    // row stays, and a column's texel column is the same in every row.
    const SpriteWalk walk(w, h, level, cx, cy, kx, ky, 1, 0, halfX, halfY, 0, h);
    if (walk.empty())
        return true;
    const auto [x0, x1, y0, y1, du, dv, dur, dvr, u0, v0, limU, limV] = walk;
    const auto dU = std::int32_t(std::lround(du));
    const auto firstU = std::int32_t(std::lround(u0));
    // The columns within the level: from `xa` up to `xb`, reading level columns `ca` up to `cb`.
    int xa = x0;
    while (xa < x1 && std::uint32_t(firstU + (xa - x0) * dU) >= limU)
        ++xa;
    int xb = xa;
    while (xb < x1 && std::uint32_t(firstU + (xb - x0) * dU) < limU)
        ++xb;
    if (xa >= xb)
        return true;
    const int ca = (firstU + (xa - x0) * dU) >> 16;
    const int cb = ((firstU + (xb - 1 - x0) * dU) >> 16) + 2;
    if (cb - ca > kStampColumns || xb - xa > kStampWidth)
        return false;
    // Each column's first mixed texel and its two weights, the same for every row.
    std::array<std::size_t, kStampWidth> column;
    std::array<__m128i, kStampWidth> weights;
    for (int x = xa; x < xb; ++x) {
        const auto U = firstU + (x - x0) * dU;
        const short wl = short(256 - ((U >> 8) & 0xFF));
        const short wr = short((U >> 8) & 0xFF);
        column[std::size_t(x - xa)] = std::size_t((U >> 16) - ca);
        weights[std::size_t(x - xa)] = _mm_set_epi16(wr, wr, wr, wr, wl, wl, wl, wl);
    }
    // A row's two level rows mixed (four 16-bit channels a texel), as `sprite` mixes them.
    alignas(16) std::array<std::uint64_t, kStampColumns + 1> mixed;
    const __m128i zero = _mm_setzero_si128();
    const std::uint32_t *tex = level.texels.data();
    const int stride = level.stride;
    for (int y = y0; y < y1; ++y) {
        const auto V = std::int32_t(std::lround(v0 + (y - y0) * dvr));
        if (std::uint32_t(V) >= limV)
            continue;
        const int fy = (V >> 8) & 0xFF;
        const std::uint32_t *r0 = tex + std::ptrdiff_t(V >> 16) * stride;
        const std::uint32_t *r1 = r0 + stride;
        const __m128i w0 = _mm_set1_epi16(short(256 - fy));
        const __m128i w1 = _mm_set1_epi16(short(fy));
        const auto mix = [&](__m128i a, __m128i b) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0),
                                                _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1)),
                                  8);
        };
        int c = ca;
        for (; c + 2 <= cb; c += 2) {
            _mm_store_si128(reinterpret_cast<__m128i *>(&mixed[std::size_t(c - ca)]),
                            mix(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(r0 + c)),
                                _mm_loadl_epi64(reinterpret_cast<const __m128i *>(r1 + c))));
        }
        // The last column alone (the level's rim ends with it).
        if (c < cb) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(&mixed[std::size_t(c - ca)]),
                             mix(_mm_cvtsi32_si128(int(r0[c])), _mm_cvtsi32_si128(int(r1[c]))));
        }
        std::uint32_t *out = dst + std::ptrdiff_t(y) * w;
        for (int x = xa; x < xb; ++x) {
            const std::size_t i = std::size_t(x - xa);
            const __m128i col =
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(&mixed[column[i]]));
            const __m128i m = _mm_mullo_epi16(col, weights[i]);
            const __m128i s = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
            out[x] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(s, zero)));
        }
    }
    return true;
}

#endif

/// Copies a stamp (`texels`, `width` a row) whose top left lies at (`ox`, `oy`) into rows `row0`
/// up to `row1`, tinted.
template <AiCanvas::Blend blend>
void blit(std::uint32_t *dst, int dstStride, int w, const std::uint32_t *texels, int width, int ox,
          int oy, int row0, int row1, const Tint &tint)
{
    const int x0 = std::max(0, ox);
    const int x1 = std::min(w, ox + width);
    const int n = x1 - x0;
    if (n <= 0)
        return;
#if defined(AI_CANVAS_SSE2)
    const __m128i tint2 = tintLanes(tint);
#endif
    for (int y = row0; y < row1; ++y) {
        const std::uint32_t *src = texels + std::ptrdiff_t(y - oy) * width + (x0 - ox);
        std::uint32_t *out = dst + std::ptrdiff_t(y) * dstStride + x0;
#if defined(AI_CANVAS_SSE2)
        blitRow<blend>(out, src, 0, n, tint, tint2);
#else
        for (int i = 0; i < n; ++i) {
            if (src[i] != 0)
                out[i] = blendTexel<blend>(src[i], out[i], tint);
        }
#endif
    }
}

#if defined(AI_CANVAS_AVX2)

/// `over16` for four pixels.
__attribute__((target("avx2"))) inline __m256i over256(__m256i s, __m256i d)
{
    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    __m256i t = _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), sa));
    t = _mm256_add_epi16(t, _mm256_set1_epi16(128));
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_add_epi16(t, s);
}

/// `blit` eight pixels a step (the same arithmetic in lanes twice as wide, so the same pixels);
/// only called where the processor has AVX2.
template <AiCanvas::Blend blend>
__attribute__((target("avx2"))) void blitWide(std::uint32_t *dst, int dstStride, int w,
                                              const std::uint32_t *texels, int width, int ox,
                                              int oy, int row0, int row1, const Tint &tint)
{
    const int x0 = std::max(0, ox);
    const int x1 = std::min(w, ox + width);
    const int n = x1 - x0;
    if (n <= 0)
        return;
    const __m128i tint2 = tintLanes(tint);
    const __m256i tint4 = _mm256_broadcastsi128_si256(tint2);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi16(128);
    for (int y = row0; y < row1; ++y) {
        const std::uint32_t *src = texels + std::ptrdiff_t(y - oy) * width + (x0 - ox);
        std::uint32_t *out = dst + std::ptrdiff_t(y) * dstStride + x0;
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            // No test for an empty step (a rim or a corner): a clear texel adds nothing and
            // composes to the pixel as it was, and the test's branch costs more than it saves.
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
            __m256i lo = _mm256_unpacklo_epi8(sv, zero);
            __m256i hi = _mm256_unpackhi_epi8(sv, zero);
            if (!tint.plain()) {
                lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(lo, tint4), round), 8);
                hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(hi, tint4), round), 8);
            }
            auto *target = reinterpret_cast<__m256i *>(out + i);
            const __m256i d = _mm256_loadu_si256(target);
            if constexpr (blend == AiCanvas::Blend::plus) {
                _mm256_storeu_si256(target, _mm256_adds_epu8(d, _mm256_packus_epi16(lo, hi)));
            } else {
                lo = over256(lo, _mm256_unpacklo_epi8(d, zero));
                hi = over256(hi, _mm256_unpackhi_epi8(d, zero));
                _mm256_storeu_si256(target, _mm256_packus_epi16(lo, hi));
            }
        }
        blitRow<blend>(out, src, i, n, tint, tint2);
    }
}

/// Whether stamps are copied by `blitWide`: where this processor has AVX2, unless turned off.
std::atomic<bool> g_wideBlits{__builtin_cpu_supports("avx2")};

bool wideBlits()
{
    return g_wideBlits.load(std::memory_order_relaxed);
}

#endif

/// A line ready to draw: walked along its major axis from `ax` to its end (`transpose`: the
/// major axis is y), `k` its slope, `e` half its extent across the major axis (at least half a
/// pixel for a hard-edged line, so that a thin one keeps a pixel in every step), `rows` the
/// frame rows it may touch.
///
/// The rest is what every visit of a band would otherwise work out again (its roundings): a
/// line meets a band for only a few steps, so they are worked out once when it is prepared.
/// The pass reads a line's record at each band it meets, far from the last line it read:
/// the record is kept to what the walk reads, within 96 bytes.
struct PreparedLine {
    double ax = 0;
    double k = 0;
    double e = 0;
    double edge0 = 0; ///< the lower edge's distance from row 0 at column (row) 0's centre
    double low0 = 0;  ///< the columns whose cross-section meets row y lie between these two,
    double high0 = 0; ///< each plus y / k
    double lowK = 0;  ///< min(0, 3k): a group's lowest lower edge, from its first column's
    float len = 0;    ///< float(end − ax): the line's length along its major axis
    std::uint32_t color = 0;
    int rowBegin = 0;
    int rowEnd = 0;
    int inner0 = 0; ///< ceil(ax): steps from here up to `inner1` lie wholly within its length
    int inner1 = 0; ///< floor(end)
    int first = 0;  ///< a shallow line's first column within the frame
    int last = 0;   ///< and its last
    int rows = 0;   ///< a shallow line's rows every group of four columns walks
    bool transpose = false;
    bool flat = false; ///< a shallow line without a slope to divide by
#if !defined(AI_CANVAS_SSE2)
    double ay = 0;
    double bx = 0;
#endif
};
#if defined(AI_CANVAS_SSE2)
static_assert(sizeof(PreparedLine) <= 96);
#endif

/// What the walk of `l` (from (`l.ax`, `ay`) to `bx` along its major axis) within a frame `w`
/// pixels wide takes from it in every band, worked out once (the same arithmetic each visit
/// did).
void prepareWalk(PreparedLine &l, double ay, double bx, int w)
{
    l.len = float(bx - l.ax);
    l.inner0 = int(ceilOf(l.ax));
    l.inner1 = int(floorOf(bx));
    l.edge0 = ay + (0.5 - l.ax) * l.k - l.e;
#if !defined(AI_CANVAS_SSE2)
    l.ay = ay;
    l.bx = bx;
#endif
    if (l.transpose)
        return;
    const double twoE = 2 * l.e;
    l.first = int(std::max(0.0, floorOf(l.ax)));
    l.last = int(std::min(double(w - 1), ceilOf(bx) - 1));
    l.flat = std::fabs(l.k) <= 1e-9;
    const double inv = l.flat ? 0 : 1 / l.k;
    l.low0 = l.ax - 0.5 + ((l.k > 0 ? -l.e : 1 + l.e) - ay) * inv;
    l.high0 = l.ax - 0.5 + ((l.k > 0 ? 1 + l.e : -l.e) - ay) * inv;
    l.lowK = std::min(0.0, 3 * l.k);
    const double highK = std::max(0.0, 3 * l.k) + twoE;
    // A group's lower edges span 3|k| and its extent 2e more: the rows from the floor of the
    // lowest to the floor of the highest.
    l.rows = (floorInt(highK - l.lowK) + 3) & ~1;
}

#if !defined(AI_CANVAS_SSE2)

/// The part of one line within frame rows `band0` up to `band1`, pixel by pixel. Anti-aliased,
/// a pixel is covered by the line's extent across it at its centre times the part of its
/// major step the line spans; hard-edged, a pixel is drawn whole when its centre lies within
/// the line's extent and the line spans at least half its step.
template <bool antialias, AiCanvas::Blend blend, bool transpose>
void line(std::uint32_t *dst, int dstStride, int w, const PreparedLine &l, int band0, int band1)
{
    // Major positions to walk and minor positions to touch.
    double majorLo = std::floor(std::max(l.ax, -1.0));
    double majorHi = std::ceil(l.bx) - 1;
    double minorLo = 0;
    double minorHi = w - 1;
    if constexpr (transpose) {
        majorLo = std::max(majorLo, double(band0));
        majorHi = std::min(majorHi, double(band1 - 1));
    } else {
        majorLo = std::max(majorLo, 0.0);
        majorHi = std::min(majorHi, double(w - 1));
        minorLo = band0;
        minorHi = band1 - 1;
        if (std::fabs(l.k) > 1e-12) {
            // Columns whose cross-section meets the band.
            const double xa = l.ax - 0.5 + (band0 - l.e - 1 - l.ay) / l.k;
            const double xb = l.ax - 0.5 + (band1 + l.e + 1 - l.ay) / l.k;
            majorLo = std::max(majorLo, std::floor(std::min(xa, xb)));
            majorHi = std::min(majorHi, std::ceil(std::max(xa, xb)));
        }
    }
    if (majorLo > majorHi)
        return;
    const int m0 = int(majorLo);
    const int m1 = int(majorHi);
    auto plot = [&](int major, int minor, std::uint32_t a) {
        std::uint32_t *px = transpose ? dst + std::ptrdiff_t(major) * dstStride + minor
                                      : dst + std::ptrdiff_t(minor) * dstStride + major;
        const std::uint32_t s = a >= 256 ? l.color : mul(l.color, a);
        *px = blend == AiCanvas::Blend::plus ? plus(s, *px) : over(s, *px);
    };
    for (int x = m0; x <= m1; ++x) {
        const double cover = std::min(x + 1.0, l.bx) - std::max(double(x), l.ax);
        if (cover <= 0)
            continue;
        const double yc = l.ay + (x + 0.5 - l.ax) * l.k;
        const double lo = yc - l.e;
        const double hi = yc + l.e;
        if constexpr (antialias) {
            const int r0 = int(std::clamp(std::floor(lo), minorLo, minorHi + 1));
            const int r1 = int(std::clamp(std::floor(hi), minorLo - 1, minorHi));
            for (int r = r0; r <= r1; ++r) {
                const double c = (std::min(r + 1.0, hi) - std::max(double(r), lo)) * cover;
                const auto a = std::uint32_t(c * 256 + 0.5);
                if (a > 0)
                    plot(x, r, a);
            }
        } else {
            if (cover < 0.5)
                continue;
            // Rows whose centre lies in [lo, hi).
            const int r0 = int(std::clamp(std::ceil(lo - 0.5), minorLo, minorHi + 1));
            const int r1 = int(std::clamp(std::ceil(hi - 0.5) - 1, minorLo - 1, minorHi));
            for (int r = r0; r <= r1; ++r)
                plot(x, r, 256);
        }
    }
}

#endif

#if defined(AI_CANVAS_SSE2)

/// Four pixels from `out` given coverages `a` (0..256, 32-bit lanes) of the premultiplied
/// colour `colorHi` (two pixels' channels in the high bytes of 16-bit lanes), added or composed.
/// A channel times a coverage, shifted down by 8, is the high half of the channel shifted up by
/// 8 times the coverage: one multiply, no shift.
template <AiCanvas::Blend blend>
inline void blend4(std::uint32_t *out, __m128i a, __m128i colorHi)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i a16 = _mm_packs_epi32(a, a);
    const __m128i aa = _mm_unpacklo_epi16(a16, a16);
    const __m128i slo = _mm_mulhi_epu16(colorHi, _mm_unpacklo_epi32(aa, aa));
    const __m128i shi = _mm_mulhi_epu16(colorHi, _mm_unpackhi_epi32(aa, aa));
    auto *target = reinterpret_cast<__m128i *>(out);
    const __m128i d = _mm_loadu_si128(target);
    if constexpr (blend == AiCanvas::Blend::plus) {
        _mm_storeu_si128(target, _mm_adds_epu8(d, _mm_packus_epi16(slo, shi)));
    } else {
        const __m128i k256 = _mm_set1_epi16(256);
        const __m128i ilo =
            _mm_sub_epi16(k256, _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF));
        const __m128i ihi =
            _mm_sub_epi16(k256, _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF));
        const __m128i lo = _mm_add_epi16(slo, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, d), ilo));
        const __m128i hi = _mm_add_epi16(shi, _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, d), ihi));
        _mm_storeu_si128(target, _mm_packus_epi16(lo, hi));
    }
}

/// The premultiplied colour `color` for `blend4`: its channels in the high bytes of 16-bit
/// lanes, two pixels.
inline __m128i colorHigh(std::uint32_t color)
{
    return _mm_unpacklo_epi8(_mm_setzero_si128(), _mm_set1_epi32(int(color)));
}

/// The coverages (0..256) of four pixels of a line, as `line` gives them: `L` is each pixel's
/// distance from the line's lower edge across it, `X` its distance from the line's start along
/// it (counted only when `along`: inside the line's length it is whole).
template <bool antialias, bool along>
inline __m128i cover4(__m128 L, __m128 X, __m128 twoE, __m128 len)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1);
    const __m128 half = _mm_set1_ps(0.5f);
    if constexpr (antialias) {
        __m128 c =
            _mm_max_ps(zero, _mm_sub_ps(_mm_min_ps(one, _mm_add_ps(L, twoE)), _mm_max_ps(zero, L)));
        if constexpr (along)
            c = _mm_mul_ps(c, _mm_max_ps(zero, _mm_sub_ps(_mm_min_ps(_mm_add_ps(X, one), len),
                                                          _mm_max_ps(X, zero))));
        return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(256)), half));
    } else {
        // Whole where the pixel's centre lies within the line.
        __m128 in = _mm_and_ps(_mm_cmple_ps(L, half), _mm_cmpgt_ps(_mm_add_ps(L, twoE), half));
        if constexpr (along)
            in = _mm_and_ps(in, _mm_cmpge_ps(_mm_sub_ps(_mm_min_ps(_mm_add_ps(X, one), len),
                                                        _mm_max_ps(X, zero)),
                                             half));
        return _mm_and_si128(_mm_castps_si128(in), _mm_set1_epi32(256));
    }
}

/// A run of `n` pixels of one row of a line, L = `l0` + i·`dl` and X = `x0` + i·`dx` for
/// pixel i (see `cover4`).
template <AiCanvas::Blend blend, bool antialias, bool along>
void span(std::uint32_t *out, int n, float l0, float dl, float x0, float dx, float twoE, float len,
          __m128i color16)
{
    const __m128 idx = _mm_set_ps(3, 2, 1, 0);
    __m128 L = _mm_add_ps(_mm_set1_ps(l0), _mm_mul_ps(_mm_set1_ps(dl), idx));
    __m128 X = _mm_add_ps(_mm_set1_ps(x0), _mm_mul_ps(_mm_set1_ps(dx), idx));
    const __m128 stepL = _mm_set1_ps(4 * dl);
    const __m128 stepX = _mm_set1_ps(4 * dx);
    const __m128 te = _mm_set1_ps(twoE);
    const __m128 ln = _mm_set1_ps(len);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        blend4<blend>(out + i, cover4<antialias, along>(L, X, te, ln), color16);
        L = _mm_add_ps(L, stepL);
        X = _mm_add_ps(X, stepX);
    }
    if (i < n) {
        // The last pixels through a small buffer (the run ends at the frame's edge).
        std::uint32_t tmp[4] = {0, 0, 0, 0};
        std::copy(out + i, out + n, tmp);
        blend4<blend>(tmp, cover4<antialias, along>(L, X, te, ln), color16);
        std::copy(tmp, tmp + (n - i), out + i);
    }
}

/// Widens the run of `n` pixels from `x` within a row of `w` to whole groups of four where the
/// row allows, moving its start left when the right edge is near; `l0` and `x0` follow.
inline void widen(int &x, int &n, float &l0, float dl, float &x0, float dx, int w)
{
    const int n4 = (n + 3) & ~3;
    int start = x;
    if (start + n4 > w)
        start = std::max(0, w - n4);
    const int shift = x - start;
    l0 -= float(shift) * dl;
    x0 -= float(shift) * dx;
    x = start;
    n = std::min(n4, w - start);
}

/// A shallow line walked by groups of four columns: every group draws the rows its pixels
/// touch, the lower edge's distance from row y at column x's centre being `edge0` + x·`k` − y.
/// Fixed for the line, so a group's rows and coverages come from its column alone.
struct ColumnWalk {
    double edge0 = 0;
    double k = 0;
    double lowK = 0; ///< min(0, 3k): the group's lowest lower edge, from its first column's
    float twoE = 0;
    float len = 0;
    double ax = 0;
    int inner0 = 0; ///< groups from here up to `inner1` lie wholly within the line's length
    int inner1 = 0;
    /// Rows every group walks from its first: as many as any group can touch, even, so that the
    /// walk's steps do not hang on where the line lies (the rows past the line get no cover).
    int rows = 0;
};

/// The rows `r0` up to `r1` (within `y0` up to `y1`) the group from column `x` walks: from the
/// first it touches, `rows` of them. Returns its lower edge's distance from row 0 at its first
/// column.
inline double columnRows(const ColumnWalk &c, int x, int y0, int y1, int &r0, int &r1)
{
    const double g = c.edge0 + x * c.k;
    const int top = floorInt(std::clamp(g + c.lowK, double(y0 - c.rows), double(y1)));
    r0 = std::max(y0, top);
    r1 = std::min(y1, top + c.rows);
    return g;
}

/// Columns `x` up to `xEnd` (groups of four) of a shallow line within rows `y0` up to `y1`.
template <AiCanvas::Blend blend, bool antialias>
void shallowColumns(std::uint32_t *dst, int dstStride, int x, int xEnd, int y0, int y1,
                    const ColumnWalk &c, __m128i color16)
{
    const __m128 idx = _mm_set_ps(3, 2, 1, 0);
    const __m128 dlIdx = _mm_mul_ps(_mm_set1_ps(float(c.k)), idx);
    const __m128 te = _mm_set1_ps(c.twoE);
    const __m128 ln = _mm_set1_ps(c.len);
    const __m128 one = _mm_set1_ps(1);
    for (; x < xEnd; x += 4) {
        int r0 = 0;
        int r1 = 0;
        const double g = columnRows(c, x, y0, y1, r0, r1);
        const __m128 X = _mm_add_ps(_mm_set1_ps(float(x - c.ax)), idx);
        // The first row's L; each further row's is one less.
        const __m128 Lg = _mm_add_ps(_mm_set1_ps(float(g - r0)), dlIdx);
        std::uint32_t *out = dst + std::ptrdiff_t(r0) * dstStride + x;
        __m128 j = _mm_setzero_ps();
        if (x >= c.inner0 && x + 4 <= c.inner1) {
            for (int r = r0; r < r1; ++r, out += dstStride, j = _mm_add_ps(j, one))
                blend4<blend>(out, cover4<antialias, false>(_mm_sub_ps(Lg, j), X, te, ln), color16);
        } else {
            for (int r = r0; r < r1; ++r, out += dstStride, j = _mm_add_ps(j, one))
                blend4<blend>(out, cover4<antialias, true>(_mm_sub_ps(Lg, j), X, te, ln), color16);
        }
    }
}

#if defined(AI_CANVAS_AVX2)

/// `v`, hidden from the compiler's constant folding: a byte shuffle's mask stays one shuffle
/// (held in a register) instead of being rewritten as two word shuffles.
template <typename T>
__attribute__((target("avx2"))) inline T opaque(T v)
{
    __asm__("" : "+x"(v));
    return v;
}

/// What the wide steps of one line hold for every step: its colour's channels and alpha in the
/// high bytes of 16-bit lanes (a channel times a coverage, shifted down by 8, is then the high
/// half of one multiply) and the byte shuffles that spread four pixels' coverages over their
/// channels.
struct WideColor {
    __m256i colorHi;
    __m256i alphaHi;
    __m256i first;  ///< pixels 0 and 1 of each four
    __m256i second; ///< pixels 2 and 3
};

__attribute__((target("avx2"))) inline WideColor wideColor(std::uint32_t color)
{
    WideColor c;
    c.colorHi = _mm256_unpacklo_epi8(_mm256_setzero_si256(), _mm256_set1_epi32(int(color)));
    c.alphaHi = _mm256_set1_epi16(short(color >> 24 << 8));
    c.first = opaque(_mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0,
                                      1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    c.second = opaque(_mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9,
                                       8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    return c;
}

/// `cover4` for two rows' four pixels at once, with `L` and `twoE` given 256 times over: the
/// same coverages lane by lane (a power of two scales every sum, difference and bound exactly),
/// without scaling each coverage. `X` and `len` are as `cover4` takes them.
template <bool antialias, bool along>
__attribute__((target("avx2"))) inline __m256i cover8(__m256 L, __m256 X, __m256 twoE, __m256 len)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 half = _mm256_set1_ps(0.5f);
    if constexpr (antialias) {
        __m256 c = _mm256_max_ps(
            zero, _mm256_sub_ps(_mm256_min_ps(_mm256_set1_ps(256), _mm256_add_ps(L, twoE)),
                                _mm256_max_ps(zero, L)));
        if constexpr (along)
            c = _mm256_mul_ps(
                c, _mm256_max_ps(
                       zero, _mm256_sub_ps(_mm256_min_ps(_mm256_add_ps(X, _mm256_set1_ps(1)), len),
                                           _mm256_max_ps(X, zero))));
        return _mm256_cvttps_epi32(_mm256_add_ps(c, half));
    } else {
        const __m256 centre = _mm256_set1_ps(128);
        __m256 in = _mm256_and_ps(_mm256_cmp_ps(L, centre, _CMP_LE_OQ),
                                  _mm256_cmp_ps(_mm256_add_ps(L, twoE), centre, _CMP_GT_OQ));
        if constexpr (along)
            in = _mm256_and_ps(
                in,
                _mm256_cmp_ps(_mm256_sub_ps(_mm256_min_ps(_mm256_add_ps(X, _mm256_set1_ps(1)), len),
                                            _mm256_max_ps(X, zero)),
                              half, _CMP_GE_OQ));
        return _mm256_and_si256(_mm256_castps_si256(in), _mm256_set1_epi32(256));
    }
}

/// `blend4` for four pixels at `lo` and four at `hi` (the lanes of `a`, 0..256, in that order)
/// in one step.
template <AiCanvas::Blend blend>
__attribute__((target("avx2"))) inline void blend4x2(std::uint32_t *lo, std::uint32_t *hi,
                                                     __m256i a, const WideColor &color)
{
    const __m256i zero = _mm256_setzero_si256();
    // Each pixel's coverage in its four channels' lanes: pixels 0 and 1, then 2 and 3.
    const __m256i alo = _mm256_shuffle_epi8(a, color.first);
    const __m256i ahi = _mm256_shuffle_epi8(a, color.second);
    const __m256i slo = _mm256_mulhi_epu16(color.colorHi, alo);
    const __m256i shi = _mm256_mulhi_epu16(color.colorHi, ahi);
    const __m256i d = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(lo))),
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(hi)), 1);
    __m256i out;
    if constexpr (blend == AiCanvas::Blend::plus) {
        out = _mm256_adds_epu8(d, _mm256_packus_epi16(slo, shi));
    } else {
        // 256 less the source's alpha as `slo` and `shi` hold it, without moving lanes.
        const __m256i k256 = _mm256_set1_epi16(256);
        const __m256i ilo = _mm256_sub_epi16(k256, _mm256_mulhi_epu16(color.alphaHi, alo));
        const __m256i ihi = _mm256_sub_epi16(k256, _mm256_mulhi_epu16(color.alphaHi, ahi));
        const __m256i l =
            _mm256_add_epi16(slo, _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d), ilo));
        const __m256i h =
            _mm256_add_epi16(shi, _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d), ihi));
        out = _mm256_packus_epi16(l, h);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(lo), _mm256_castsi256_si128(out));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(hi), _mm256_extracti128_si256(out, 1));
}

/// `blend4` for the four pixels at `out` (the low lanes of `a`).
template <AiCanvas::Blend blend>
__attribute__((target("avx2"))) inline void blend4x1(std::uint32_t *out, __m256i a,
                                                     const WideColor &color)
{
    blend4<blend>(out, _mm256_castsi256_si128(a), _mm256_castsi256_si128(color.colorHi));
}

/// The last one to three rows `y` up to `y1` of a steep line's walk by four rows, the same way
/// (see `steepRowsWide`). Returns `y1`, or `y` where a row lies outside its bounds (nothing
/// drawn then).
template <AiCanvas::Blend blend, bool antialias>
__attribute__((target("avx2"))) inline int
steepTailWide(std::uint32_t *dst, int dstStride, int y, int y1, double base, double k,
              double fastHi, float twoE, bool narrow, const WideColor &color)
{
    const int n = y1 - y;
    const __m256d lo =
        _mm256_add_pd(_mm256_set1_pd(base),
                      _mm256_mul_pd(_mm256_add_pd(_mm256_set1_pd(y), _mm256_set_pd(3, 2, 1, 0)),
                                    _mm256_set1_pd(k)));
    const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(lo, _mm256_setzero_pd(), _CMP_GE_OQ),
                                         _mm256_cmp_pd(lo, _mm256_set1_pd(fastHi), _CMP_LE_OQ));
    const __m128i x = _mm256_cvttpd_epi32(lo);
    const __m128 f = _mm256_cvtpd_ps(_mm256_sub_pd(lo, _mm256_cvtepi32_pd(x)));
    int fits = _mm256_movemask_pd(inside);
    if (!narrow)
        fits &= _mm_movemask_ps(_mm_cmple_ps(_mm_add_ps(f, _mm_set1_ps(twoE)), _mm_set1_ps(4)));
    const int wanted = (1 << n) - 1;
    if ((fits & wanted) != wanted)
        return y;
    const __m256 vTwoE = _mm256_set1_ps(twoE * 256);
    const __m256 idx = _mm256_set_ps(768, 512, 256, 0, 768, 512, 256, 0);
    const __m256 f8 = _mm256_castps128_ps256(_mm_mul_ps(f, _mm_set1_ps(256)));
    const __m256i a01 = cover8<antialias, false>(
        _mm256_sub_ps(_mm256_permutevar8x32_ps(f8, _mm256_set_epi32(1, 1, 1, 1, 0, 0, 0, 0)), idx),
        vTwoE, vTwoE, vTwoE);
    std::uint32_t *row = dst + std::ptrdiff_t(y) * dstStride;
    if (n == 1) {
        blend4x1<blend>(row + _mm_cvtsi128_si32(x), a01, color);
        return y1;
    }
    blend4x2<blend>(row + _mm_cvtsi128_si32(x), row + dstStride + _mm_extract_epi32(x, 1), a01,
                    color);
    if (n == 3) {
        const __m256i a2 = cover8<antialias, false>(
            _mm256_sub_ps(_mm256_permutevar8x32_ps(f8, _mm256_set1_epi32(2)), idx), vTwoE, vTwoE,
            vTwoE);
        blend4x1<blend>(row + 2 * std::ptrdiff_t(dstStride) + _mm_extract_epi32(x, 2), a2, color);
    }
    return y1;
}

/// Rows `y` up to `y1` of a steep line four at a time, where each of the four takes one group
/// of four pixels from the floor of its lower edge (`lo` = `base` + row·k within 0..`fastHi`,
/// and the line's extent reaching no further than the group): the rows' edges and coverages in
/// one vector step each, with what `runLine` computes for each such row, and the last one to
/// three the same way. Returns the first row not drawn: a group with a row outside these bounds
/// stops it.
template <AiCanvas::Blend blend, bool antialias>
__attribute__((target("avx2"))) int steepRowsWide(std::uint32_t *dst, int dstStride, int y, int y1,
                                                  double base, double k, double fastHi, float twoE,
                                                  bool narrow, const WideColor &color)
{
    const __m128i rowSteps = _mm_setr_epi32(0, dstStride, 2 * dstStride, 3 * dstStride);
    const __m256d step = _mm256_set_pd(3, 2, 1, 0);
    const __m256d vBase = _mm256_set1_pd(base);
    const __m256d vK = _mm256_set1_pd(k);
    const __m256d vLow = _mm256_setzero_pd();
    const __m256d vHigh = _mm256_set1_pd(fastHi);
    const __m128 vTwoE4 = _mm_set1_ps(twoE);
    const __m256 vTwoE = _mm256_set1_ps(twoE * 256);
    const __m256 idx = _mm256_set_ps(768, 512, 256, 0, 768, 512, 256, 0);
    const __m256i pair01 = _mm256_set_epi32(1, 1, 1, 1, 0, 0, 0, 0);
    const __m256i pair23 = _mm256_set_epi32(3, 3, 3, 3, 2, 2, 2, 2);
    // Sixteen rows' edges, floors and bounds are worked out in one burst, then their four steps
    // draw from them: the steps' reads and writes do not wait on their own edges.
    alignas(16) std::int32_t at[16];
    alignas(16) float lowF[16];
    while (y + 4 <= y1) {
        int fit = 0;
        for (int s = 0; s < 4; ++s) {
            const __m256d lo = _mm256_add_pd(
                vBase, _mm256_mul_pd(_mm256_add_pd(_mm256_set1_pd(y + 4 * s), step), vK));
            const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(lo, vLow, _CMP_GE_OQ),
                                                 _mm256_cmp_pd(lo, vHigh, _CMP_LE_OQ));
            const __m128i x = _mm256_cvttpd_epi32(lo);
            const __m128 f = _mm256_cvtpd_ps(_mm256_sub_pd(lo, _mm256_cvtepi32_pd(x)));
            int fits = _mm256_movemask_pd(inside);
            if (!narrow)
                fits &= _mm_movemask_ps(_mm_cmple_ps(_mm_add_ps(f, vTwoE4), _mm_set1_ps(4)));
            fit |= int(fits == 0xF) << s;
            // The four rows' first pixels from the step's first row's start.
            _mm_store_si128(reinterpret_cast<__m128i *>(at + 4 * s), _mm_add_epi32(rowSteps, x));
            _mm_store_ps(lowF + 4 * s, _mm_mul_ps(f, _mm_set1_ps(256)));
        }
        const int steps = std::min(4, (y1 - y) / 4);
        for (int s = 0; s < steps; ++s, y += 4) {
            if (!(fit >> s & 1))
                return y;
            const __m256 f8 = _mm256_castps128_ps256(_mm_load_ps(lowF + 4 * s));
            const __m256i a01 = cover8<antialias, false>(
                _mm256_sub_ps(_mm256_permutevar8x32_ps(f8, pair01), idx), vTwoE, vTwoE, vTwoE);
            const __m256i a23 = cover8<antialias, false>(
                _mm256_sub_ps(_mm256_permutevar8x32_ps(f8, pair23), idx), vTwoE, vTwoE, vTwoE);
            std::uint32_t *row = dst + std::ptrdiff_t(y) * dstStride;
            const std::int32_t *from = at + 4 * s;
            blend4x2<blend>(row + from[0], row + from[1], a01, color);
            blend4x2<blend>(row + from[2], row + from[3], a23, color);
        }
    }
    if (y < y1)
        return steepTailWide<blend, antialias>(dst, dstStride, y, y1, base, k, fastHi, twoE, narrow,
                                               color);
    return y;
}

/// `shallowColumns` two rows a step (the same pixels): `Lg` the group's first row's `L` and `te`
/// twice the line's extent, both 256 times over (see `cover8`).
template <AiCanvas::Blend blend, bool antialias, bool along>
__attribute__((target("avx2"))) inline void columnGroupWide(std::uint32_t *out, int dstStride,
                                                            int n, __m256 Lg, __m256 X, __m256 te,
                                                            __m256 ln, const WideColor &color)
{
    __m256 j = _mm256_setr_ps(0, 0, 0, 0, 256, 256, 256, 256);
    const __m256 two = _mm256_set1_ps(512);
    int r = 0;
    for (; r + 2 <= n; r += 2, out += 2 * std::ptrdiff_t(dstStride)) {
        blend4x2<blend>(out, out + dstStride,
                        cover8<antialias, along>(_mm256_sub_ps(Lg, j), X, te, ln), color);
        j = _mm256_add_ps(j, two);
    }
    if (r < n)
        blend4x1<blend>(out, cover8<antialias, along>(_mm256_sub_ps(Lg, j), X, te, ln), color);
}

/// `columnRows` for the four groups from columns `x`, `x` + 4, `x` + 8 and `x` + 12 in one
/// vector step each (the same arithmetic lane by lane): their first rows `r0`, end rows `r1`,
/// and their first rows' `L` at their first columns and `X`, both as `columnGroupWide` takes
/// them.
struct GroupRows {
    alignas(16) std::int32_t r0[4];
    alignas(16) std::int32_t r1[4];
    alignas(16) float L[4];
    alignas(16) float X[4];
};

__attribute__((target("avx2"))) inline void columnRows4(const ColumnWalk &c, int x, int y0, int y1,
                                                        GroupRows &out)
{
    const __m256d xs = _mm256_add_pd(_mm256_set1_pd(x), _mm256_set_pd(12, 8, 4, 0));
    const __m256d g =
        _mm256_add_pd(_mm256_set1_pd(c.edge0), _mm256_mul_pd(xs, _mm256_set1_pd(c.k)));
    // std::clamp with its low bound below its high one, then the floor as `floorInt` takes it.
    const __m256d held = _mm256_max_pd(
        _mm256_set1_pd(double(y0 - c.rows)),
        _mm256_min_pd(_mm256_add_pd(g, _mm256_set1_pd(c.lowK)), _mm256_set1_pd(double(y1))));
    const __m128i whole = _mm256_cvttpd_epi32(held);
    const __m128i below = _mm256_cvtpd_epi32(_mm256_and_pd(
        _mm256_cmp_pd(held, _mm256_cvtepi32_pd(whole), _CMP_LT_OQ), _mm256_set1_pd(1)));
    const __m128i top = _mm_sub_epi32(whole, below);
    const __m128i r0 = _mm_max_epi32(_mm_set1_epi32(y0), top);
    const __m128i r1 =
        _mm_min_epi32(_mm_set1_epi32(y1), _mm_add_epi32(top, _mm_set1_epi32(c.rows)));
    _mm_store_si128(reinterpret_cast<__m128i *>(out.r0), r0);
    _mm_store_si128(reinterpret_cast<__m128i *>(out.r1), r1);
    _mm_store_ps(out.L, _mm_mul_ps(_mm256_cvtpd_ps(_mm256_sub_pd(g, _mm256_cvtepi32_pd(r0))),
                                   _mm_set1_ps(256)));
    _mm_store_ps(out.X, _mm256_cvtpd_ps(_mm256_sub_pd(xs, _mm256_set1_pd(c.ax))));
}

template <AiCanvas::Blend blend, bool antialias>
__attribute__((target("avx2"))) void shallowColumnsWide(std::uint32_t *dst, int dstStride, int x,
                                                        int xEnd, int y0, int y1,
                                                        const ColumnWalk &c, std::uint32_t color)
{
    const WideColor wide = wideColor(color);
    const __m256 idx = _mm256_set_ps(3, 2, 1, 0, 3, 2, 1, 0);
    const __m256 dlIdx = _mm256_mul_ps(_mm256_set1_ps(float(c.k) * 256), idx);
    const __m256 te = _mm256_set1_ps(c.twoE * 256);
    const __m256 ln = _mm256_set1_ps(c.len);
    GroupRows rows;
    for (; x < xEnd; x += 16) {
        // Four groups' rows at once: a group's rows hang on its first column alone.
        columnRows4(c, x, y0, y1, rows);
        const int groups = std::min(4, (xEnd - x + 3) / 4);
        for (int i = 0; i < groups; ++i) {
            const int gx = x + 4 * i;
            const int r0 = rows.r0[i];
            const __m256 X = _mm256_add_ps(_mm256_set1_ps(rows.X[i]), idx);
            const __m256 Lg = _mm256_add_ps(_mm256_set1_ps(rows.L[i]), dlIdx);
            std::uint32_t *out = dst + std::ptrdiff_t(r0) * dstStride + gx;
            if (gx >= c.inner0 && gx + 4 <= c.inner1)
                columnGroupWide<blend, antialias, false>(out, dstStride, rows.r1[i] - r0, Lg, X, te,
                                                         ln, wide);
            else
                columnGroupWide<blend, antialias, true>(out, dstStride, rows.r1[i] - r0, Lg, X, te,
                                                        ln, wide);
        }
    }
}

#endif

/// The part of one line within frame rows `band0` up to `band1` in groups of four pixels (as
/// `line` covers them): a steep line row by row, a shallow one by groups of four columns.
/// `wide`: two groups a step with AVX2 (the same pixels).
template <AiCanvas::Blend blend, bool antialias, bool transpose>
void runLine(std::uint32_t *dst, int dstStride, int w, const PreparedLine &l, int band0, int band1,
             [[maybe_unused]] bool wide)
{
    const __m128i color16 = colorHigh(l.color);
    const double twoE = 2 * l.e;
    const float len = l.len;
    if constexpr (transpose) {
        // Rows are the major axis: each row's run is a few pixels across the line. Rows wholly
        // within the line's length whose run fits in four pixels inside the frame take one
        // group of four from the floor of the lower edge.
        // A steep line's rows are the steps along it: those it spans, within the frame.
        const int y0 = std::max(band0, l.rowBegin);
        const int y1 = std::min(band1, l.rowEnd);
        const int inner0 = std::max(y0, l.inner0);
        const int inner1 = std::min(y1, l.inner1);
        const double base = l.edge0;
        const double fastHi = w - 5.0;
        const bool narrow = twoE <= 3;
        const __m128 idx = _mm_set_ps(3, 2, 1, 0);
        const __m128 te = _mm_set1_ps(float(twoE));
        const __m128 ln = _mm_set1_ps(len);
        for (int y = y0; y < y1; ++y) {
#if defined(AI_CANVAS_AVX2)
            if (wide && y >= inner0 && y < inner1) {
                // Four rows a step, then the last few, while each row takes one group.
                y = steepRowsWide<blend, antialias>(dst, dstStride, y, inner1, base, l.k, fastHi,
                                                    float(twoE), narrow, wideColor(l.color));
                if (y >= y1)
                    break;
            }
#endif
            const double lo = base + y * l.k;
            if (y >= inner0 && y < inner1 && lo >= 0 && lo <= fastHi) {
                const int x = int(lo);
                const auto f = float(lo - x);
                if (narrow || f + float(twoE) <= 4) {
                    const __m128 L = _mm_sub_ps(_mm_set1_ps(f), idx);
                    blend4<blend>(dst + std::ptrdiff_t(y) * dstStride + x,
                                  cover4<antialias, false>(L, L, te, ln), color16);
                    continue;
                }
            }
            if (lo >= 0 && lo <= fastHi) {
                // A run of at most four pixels well inside the frame (a line's end rows, mostly):
                // the one group `span` would take for it, without its rounding and widening.
                const int x = int(lo);
                if (floorInt(lo + twoE) - x < 4) {
                    const __m128 L = _mm_sub_ps(_mm_set1_ps(float(lo - x)), idx);
                    blend4<blend>(dst + std::ptrdiff_t(y) * dstStride + x,
                                  cover4<antialias, true>(L, _mm_set1_ps(float(y - l.ax)), te, ln),
                                  color16);
                    continue;
                }
            }
            // Held near the frame first: far off it, a run is empty.
            const double reach = w + 4.0;
            const int x = std::max(0, floorInt(std::clamp(lo, -4.0, reach)));
            const int xe = std::min(w, floorInt(std::clamp(lo + twoE, -4.0, reach)) + 1);
            int n = xe - x;
            if (n <= 0)
                continue;
            int start = x;
            auto l0 = float(lo - x);
            auto x0 = float(y - l.ax);
            widen(start, n, l0, -1, x0, 0, w);
            span<blend, antialias, true>(dst + std::ptrdiff_t(y) * dstStride + start, n, l0, -1, x0,
                                         0, float(twoE), len, color16);
        }
    } else {
        // Rows are across the line: it is walked by groups of four columns, each group's few
        // rows in a fixed number of steps; in a frame too narrow for a group, row by row, each
        // row's run where the line's band meets it. Pixels wholly within the line's length
        // leave out the part along it.
        const int y0 = std::max(band0, l.rowBegin);
        const int y1 = std::min(band1, l.rowEnd);
        const double first = l.first;
        const double last = l.last;
        if (first > last)
            return;
        const int inner0 = l.inner0;
        const int inner1 = l.inner1;
        const bool flat = l.flat;
        const double inv = flat ? 0 : 1 / l.k;
        const auto dl = float(l.k);
        const double low0 = l.low0;
        const double high0 = l.high0;
        const double edge0 = l.edge0;
        if (y0 >= y1)
            return;
        {
            // By groups of four columns, from the first whose cross-section meets the band's
            // rows to the last, moved left where the frame's right edge is near. A frame
            // narrower than that takes the rows' runs below.
            double from = first;
            double to = last;
            if (!flat) {
                const int up = l.k > 0 ? y0 : y1 - 1;
                const int down = l.k > 0 ? y1 - 1 : y0;
                from = std::clamp(low0 + up * inv, first, last + 1);
                to = std::clamp(high0 + down * inv, first - 1, last);
            }
            int x = floorInt(from);
            const int xb = -floorInt(-to);
            if (x > xb)
                return;
            const int n4 = (xb - x + 4) & ~3;
            x = std::min(x, w - n4);
            if (x >= 0) {
                ColumnWalk c;
                c.edge0 = edge0;
                c.k = l.k;
                c.lowK = l.lowK;
                c.twoE = float(twoE);
                c.len = len;
                c.ax = l.ax;
                c.inner0 = inner0;
                c.inner1 = inner1;
                c.rows = l.rows;
#if defined(AI_CANVAS_AVX2)
                if (wide) {
                    shallowColumnsWide<blend, antialias>(dst, dstStride, x, x + n4, y0, y1, c,
                                                         l.color);
                    return;
                }
#endif
                shallowColumns<blend, antialias>(dst, dstStride, x, x + n4, y0, y1, c, color16);
                return;
            }
        }
        for (int y = y0; y < y1; ++y) {
            int x = int(first);
            int xb = int(last);
            if (!flat) {
                x = floorInt(std::clamp(low0 + y * inv, first, last + 1));
                xb = -floorInt(-std::clamp(high0 + y * inv, first - 1, last));
            }
            if (x > xb)
                continue;
            int n = xb - x + 1;
            auto l0 = float(edge0 + x * l.k - y);
            auto x0 = float(x - l.ax);
            widen(x, n, l0, dl, x0, 1, w);
            std::uint32_t *out = dst + std::ptrdiff_t(y) * dstStride + x;
            if (x >= inner0 && x + n <= inner1)
                span<blend, antialias, false>(out, n, l0, dl, x0, 1, float(twoE), len, color16);
            else
                span<blend, antialias, true>(out, n, l0, dl, x0, 1, float(twoE), len, color16);
        }
    }
}

#endif

/// Items by band of `kBandRows` frame rows, each band's in their batch order: a band's pixels
/// stay in the cache while every item touching it is drawn, and every pixel still sees the
/// items in order. `rows(i)` gives an item's first and end row.
template <typename Rows>
void byBand(std::size_t count, int height, Rows rows, std::vector<std::uint32_t> &start,
            std::vector<std::uint32_t> &items, std::vector<std::uint32_t> &fill)
{
    const int bands = (height + kBandRows - 1) / kBandRows;
    // Each item counts once at its first band and once less past its last, so that the sums
    // of these give every band's count without a loop over an item's bands.
    start.assign(std::size_t(bands) + 2, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const auto [r0, r1] = rows(i);
        if (r0 >= r1)
            continue;
        ++start[std::size_t(r0 / kBandRows) + 1];
        --start[std::size_t((r1 - 1) / kBandRows) + 2];
    }
    for (int b = 0; b < bands; ++b)
        start[std::size_t(b) + 1] += start[std::size_t(b)];
    start.pop_back();
    for (int b = 0; b < bands; ++b)
        start[std::size_t(b) + 1] += start[std::size_t(b)];
    items.resize(start.back());
    fill.assign(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const auto [r0, r1] = rows(i);
        if (r0 >= r1)
            continue;
        for (int b = r0 / kBandRows; b <= (r1 - 1) / kBandRows; ++b)
            items[fill[std::size_t(b)]++] = std::uint32_t(i);
    }
}

/// A sprite sampled from `level` (turned, or too large for a stamp).
struct SampledSprite {
    const AiCanvas::Mips::Level *level;
    double cx, cy, kx, ky, cosR, sinR, halfX, halfY;
};

/// A sprite ready to draw: a stamp copied at (`ox`, `oy`), or without a stamp the batch's
/// sampled sprite `ox`. Small, and holding what a copy reads first, as most are stamps: the
/// pass reads it once a band.
struct PreparedSprite {
    const std::uint32_t *stamp; ///< its texels, `width` a row
    int width;
    int ox, oy;
    int row0, row1;
    Tint tint;
};

/// One batch waiting for the frame's pass: its sprites or lines and their lists by band.
struct Batch {
    AiCanvas::Blend blend = AiCanvas::Blend::plus;
    bool antialias = true;
    std::vector<PreparedSprite> sprites;
    std::vector<SampledSprite> sampled;
    std::vector<PreparedLine> lines;
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> items;
    std::vector<std::uint32_t> fill; ///< `byBand`'s, kept between frames
};

/// The items of `batch` that touch rows `band0` up to `band1` (band `b`), in batch order.
void drawBand(std::uint32_t *dst, int stride, int w, int h, const Batch &batch, std::size_t b,
              int band0, int band1)
{
    using Blend = AiCanvas::Blend;
    if (b + 1 >= batch.start.size())
        return;
    const Blend blend = batch.blend;
#if defined(AI_CANVAS_AVX2)
    const bool wide = wideBlits();
#else
    [[maybe_unused]] const bool wide = false;
#endif
    for (std::uint32_t i = batch.start[b]; i < batch.start[b + 1]; ++i) {
        if (!batch.lines.empty()) {
            const PreparedLine &q = batch.lines[batch.items[i]];
#if defined(AI_CANVAS_SSE2)
            // A band's lines lie far apart in the batch: the record of one a few ahead is
            // fetched while this one is drawn.
            if (i + 4 < batch.start[b + 1]) {
                const auto *ahead =
                    reinterpret_cast<const char *>(&batch.lines[batch.items[i + 4]]);
                // Every cache line the record lies in holds one of these bytes.
                for (std::size_t at = 0; at < sizeof(PreparedLine); at += 48)
                    _mm_prefetch(ahead + at, _MM_HINT_T0);
                _mm_prefetch(ahead + sizeof(PreparedLine) - 1, _MM_HINT_T0);
            }
#endif
            const bool antialias = batch.antialias;
            const int mode =
                (antialias ? 4 : 0) | (blend == Blend::plus ? 2 : 0) | (q.transpose ? 1 : 0);
            switch (mode) {
#if defined(AI_CANVAS_SSE2)
            case 0:
                runLine<Blend::sourceOver, false, false>(dst, stride, w, q, band0, band1, wide);
                break;
            case 1:
                runLine<Blend::sourceOver, false, true>(dst, stride, w, q, band0, band1, wide);
                break;
            case 2:
                runLine<Blend::plus, false, false>(dst, stride, w, q, band0, band1, wide);
                break;
            case 3:
                runLine<Blend::plus, false, true>(dst, stride, w, q, band0, band1, wide);
                break;
            case 4:
                runLine<Blend::sourceOver, true, false>(dst, stride, w, q, band0, band1, wide);
                break;
            case 5:
                runLine<Blend::sourceOver, true, true>(dst, stride, w, q, band0, band1, wide);
                break;
            case 6:
                runLine<Blend::plus, true, false>(dst, stride, w, q, band0, band1, wide);
                break;
            default:
                runLine<Blend::plus, true, true>(dst, stride, w, q, band0, band1, wide);
                break;
#else
            case 0:
                line<false, Blend::sourceOver, false>(dst, stride, w, q, band0, band1);
                break;
            case 1:
                line<false, Blend::sourceOver, true>(dst, stride, w, q, band0, band1);
                break;
            case 2:
                line<false, Blend::plus, false>(dst, stride, w, q, band0, band1);
                break;
            case 3:
                line<false, Blend::plus, true>(dst, stride, w, q, band0, band1);
                break;
            case 4:
                line<true, Blend::sourceOver, false>(dst, stride, w, q, band0, band1);
                break;
            case 5:
                line<true, Blend::sourceOver, true>(dst, stride, w, q, band0, band1);
                break;
            case 6:
                line<true, Blend::plus, false>(dst, stride, w, q, band0, band1);
                break;
            default:
                line<true, Blend::plus, true>(dst, stride, w, q, band0, band1);
                break;
#endif
            }
            continue;
        }
        const PreparedSprite &q = batch.sprites[batch.items[i]];
        if (q.stamp) {
            const int r0 = std::max(q.row0, band0);
            const int r1 = std::min(q.row1, band1);
#if defined(AI_CANVAS_AVX2)
            if (wide) {
                if (blend == Blend::plus)
                    blitWide<Blend::plus>(dst, stride, w, q.stamp, q.width, q.ox, q.oy, r0, r1,
                                          q.tint);
                else
                    blitWide<Blend::sourceOver>(dst, stride, w, q.stamp, q.width, q.ox, q.oy, r0,
                                                r1, q.tint);
                continue;
            }
#endif
            if (blend == Blend::plus)
                blit<Blend::plus>(dst, stride, w, q.stamp, q.width, q.ox, q.oy, r0, r1, q.tint);
            else
                blit<Blend::sourceOver>(dst, stride, w, q.stamp, q.width, q.ox, q.oy, r0, r1,
                                        q.tint);
            continue;
        }
        const SampledSprite &t = batch.sampled[std::size_t(q.ox)];
        if (blend == Blend::plus)
            sprite<Blend::plus>(dst, stride, w, h, *t.level, t.cx, t.cy, t.kx, t.ky, t.cosR, t.sinR,
                                t.halfX, t.halfY, q.tint, band0, band1);
        else
            sprite<Blend::sourceOver>(dst, stride, w, h, *t.level, t.cx, t.cy, t.kx, t.ky, t.cosR,
                                      t.sinR, t.halfX, t.halfY, q.tint, band0, band1);
    }
}

/// The layer's texel column and weight (0..256, toward the next column) of each of `w` frame
/// columns, the layer magnified `factor` times and the frame's first column at column `from`
/// of the magnified layer: frame pixel centres fall on layer positions
/// (x + from + 0.5) / factor − 0.5, held within the layer's `lw` columns.
void underlayColumns(int w, int lw, int factor, std::vector<std::int32_t> &column,
                     std::vector<std::uint16_t> &weight, int from = 0)
{
    column.resize(std::size_t(w));
    weight.resize(std::size_t(w));
    for (int x = 0; x < w; ++x) {
        const double u = (x + from + 0.5) / factor - 0.5;
        int i = floorInt(u);
        int f = int((u - i) * 256 + 0.5);
        if (u <= 0) {
            i = 0;
            f = 0;
        } else if (i >= lw - 1) {
            i = lw - 1;
            f = 0;
        }
        column[std::size_t(x)] = i;
        weight[std::size_t(x)] = std::uint16_t(f);
    }
}

/// `a` and `b` (premultiplied) mixed, `f` (0..256) of the way to `b`, rounded (each channel's
/// sum stays within its 16 bits: 255 · 256 + 128 at most).
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t f)
{
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb =
        (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

#if defined(AI_CANVAS_AVX2)

/// Whether the processor has AVX2 (asked once).
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

/// `mixRows` eight texels a step (the same arithmetic in lanes twice as wide, so the same
/// texels) while eight are left; returns the texel it stopped at. Only called where the
/// processor has AVX2.
__attribute__((target("avx2"))) int mixRowsWide(std::uint32_t *out, const std::uint32_t *a,
                                                const std::uint32_t *b, int n, std::uint32_t f)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i wa = _mm256_set1_epi16(short(256 - f));
    const __m256i wb = _mm256_set1_epi16(short(f));
    const __m256i half = _mm256_set1_epi16(128);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(a + i));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(b + i));
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(va, zero), wa),
                                 _mm256_mullo_epi16(_mm256_unpacklo_epi8(vb, zero), wb)),
                half),
            8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(va, zero), wa),
                                 _mm256_mullo_epi16(_mm256_unpackhi_epi8(vb, zero), wb)),
                half),
            8);
        // Unpacking and packing both keep to each 128-bit lane: the texels stay in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

#endif

/// Layer rows `a` and `b` of `n` texels mixed `f` (1..255) of the way to `b`, into `out`.
void mixRows(std::uint32_t *out, const std::uint32_t *a, const std::uint32_t *b, int n,
             std::uint32_t f)
{
    int i = 0;
#if defined(AI_CANVAS_AVX2)
    if (hasAvx2())
        i = mixRowsWide(out, a, b, n, f);
#endif
#if defined(AI_CANVAS_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(short(256 - f));
    const __m128i wb = _mm_set1_epi16(short(f));
    const __m128i half = _mm_set1_epi16(128);
    for (; i + 4 <= n; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + i));
        // a·(256 − f) + b·f + 128 stays within 16 bits (unsigned): 255 · 256 + 128 at most.
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                        _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb)),
                          half),
            8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                        _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb)),
                          half),
            8);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        out[i] = mix(a[i], b[i], f);
}

/// The layer's `column`/`weight` pixel `x` of `row`.
inline std::uint32_t layerTexel(const std::uint32_t *row, const std::int32_t *column,
                                const std::uint16_t *weight, int x)
{
    const std::int32_t i = column[x];
    const std::uint32_t f = weight[x];
    return f == 0 ? row[i] : mix(row[i], row[i + 1], f);
}

#if defined(AI_CANVAS_AVX2)

__attribute__((target("avx"))) void zeroUpperLanes()
{
    _mm256_zeroupper();
}

#endif

/// Clears the upper lanes of the wide vector registers where the processor has them, before a
/// pass of 128-bit vector code. Wide code elsewhere in the process (a library's routine) can
/// return with them in use; on some processors every 128-bit instruction then waits on them,
/// and the pass runs several times slower (a 1920 × 1080 picture frame: 6 ms for 1.5).
inline void cleanVectorState()
{
#if defined(AI_CANVAS_AVX2)
    if (hasAvx2())
        zeroUpperLanes();
#endif
}

#if defined(AI_CANVAS_AVX2)

/// Four texels from `i` as 16-bit channels, and each one's step to the texel after it: what the
/// quarter and half runs interpolate between.
__attribute__((target("avx2"), always_inline)) inline std::pair<__m256i, __m256i>
texelSteps(const std::uint32_t *row, int i)
{
    const __m256i a =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row + i)));
    const __m256i b =
        _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row + i + 1)));
    return {a, _mm256_sub_epi16(b, a)};
}

/// `underlayRow`'s quarter runs over the background four at a time (sixteen pixels from five
/// texels, the same arithmetic in lanes twice as wide, so the same pixels): from texel `i` while
/// texel `i` + 4 and frame pixel 4`i` + 17 exist; returns the texel it stopped at. Only called
/// where the processor has AVX2.
__attribute__((target("avx2"))) int quarterRunsWide(std::uint32_t *out, int w,
                                                    const std::uint32_t *row, int lw, int i,
                                                    std::uint32_t background)
{
    const __m256i ground = _mm256_set1_epi32(int(background));
    const __m256i four = _mm256_set1_epi16(4);
    for (; i + 4 < lw && 4 * i + 18 <= w; i += 4) {
        const auto [a, d] = texelSteps(row, i);
        const __m256i a8 = _mm256_add_epi16(_mm256_slli_epi16(a, 3), four);
        // a + d · k / 8 for k = 1, 3, 5, 7 (a lambda would not take this function's target).
        const __m256i at1 = _mm256_srli_epi16(_mm256_add_epi16(a8, d), 3);
        const __m256i at3 =
            _mm256_srli_epi16(_mm256_add_epi16(a8, _mm256_mullo_epi16(d, _mm256_set1_epi16(3))), 3);
        const __m256i at5 =
            _mm256_srli_epi16(_mm256_add_epi16(a8, _mm256_mullo_epi16(d, _mm256_set1_epi16(5))), 3);
        const __m256i at7 =
            _mm256_srli_epi16(_mm256_add_epi16(a8, _mm256_mullo_epi16(d, _mm256_set1_epi16(7))), 3);
        // Per 128-bit lane as `underlayRow`'s two runs: runs i and i + 1 in the low lane, i + 2
        // and i + 3 in the high one.
        const __m256i p13 =
            _mm256_shuffle_epi32(_mm256_packus_epi16(at1, at3), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i p57 =
            _mm256_shuffle_epi32(_mm256_packus_epi16(at5, at7), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i even = _mm256_unpacklo_epi64(p13, p57); // runs i, i + 2
        const __m256i odd = _mm256_unpackhi_epi64(p13, p57);  // runs i + 1, i + 3
        auto *first = reinterpret_cast<__m256i *>(out + 4 * i + 2);
        auto *second = reinterpret_cast<__m256i *>(out + 4 * i + 10);
        _mm256_storeu_si256(first,
                            _mm256_adds_epu8(_mm256_permute2x128_si256(even, odd, 0x20), ground));
        _mm256_storeu_si256(second,
                            _mm256_adds_epu8(_mm256_permute2x128_si256(even, odd, 0x31), ground));
    }
    return i;
}

/// `underlayRow`'s half runs over the background four at a time (eight pixels from five texels,
/// the same arithmetic in lanes twice as wide): from texel `i` while texel `i` + 4 and frame
/// pixel 2`i` + 8 exist; returns the texel it stopped at. Only called where the processor has
/// AVX2.
__attribute__((target("avx2"))) int halfRunsWide(std::uint32_t *out, int w,
                                                 const std::uint32_t *row, int lw, int i,
                                                 std::uint32_t background)
{
    const __m256i ground = _mm256_set1_epi32(int(background));
    const __m256i two = _mm256_set1_epi16(2);
    for (; i + 4 < lw && 2 * i + 9 <= w; i += 4) {
        const auto [a, d] = texelSteps(row, i);
        const __m256i a4 = _mm256_add_epi16(_mm256_slli_epi16(a, 2), two);
        const __m256i q1 = _mm256_srli_epi16(_mm256_add_epi16(a4, d), 2);
        const __m256i q3 =
            _mm256_srli_epi16(_mm256_add_epi16(a4, _mm256_mullo_epi16(d, _mm256_set1_epi16(3))), 2);
        // Per 128-bit lane as `underlayRow`'s two runs, so the lanes are in the frame's order.
        const __m256i p =
            _mm256_shuffle_epi32(_mm256_packus_epi16(q1, q3), _MM_SHUFFLE(3, 1, 2, 0));
        auto *target = reinterpret_cast<__m256i *>(out + 2 * i + 1);
        _mm256_storeu_si256(target, _mm256_adds_epu8(p, ground));
    }
    return i;
}

#endif

/// One frame row of `w` pixels: `background` (`onto`: the row's own pixels) plus the layer row
/// `row` (`lw` texels) magnified along the row, saturating. `column` and `weight` are
/// `underlayColumns`'; `shift` is its `from` in whole texels (`from` / `factor`), or −1 when
/// `from` is no multiple of `factor` (every pixel then takes the tables' way).
template <bool onto>
void underlayRow(std::uint32_t *out, int w, const std::uint32_t *row, int lw, int factor,
                 const std::int32_t *column, const std::uint16_t *weight, std::uint32_t background,
                 int shift = 0)
{
    int x = 0;
#if defined(AI_CANVAS_SSE2)
    // The fast runs read the layer from texel `shift` on (the frame's first column).
    const std::uint32_t *at0 = row + std::max(0, shift);
    const int lwAt = lw - std::max(0, shift);
    if (shift >= 0 && factor == 4 && lwAt >= 3 && w >= 10) {
        // Frame columns 4i + 2 to 4i + 5 lie between texels i and i + 1, at 1/8, 3/8, 5/8
        // and 7/8 of the way: two such runs (eight pixels) from three texels at a time.
        const __m128i zero = _mm_setzero_si128();
        const __m128i ground = _mm_set1_epi32(int(background));
        const __m128i four = _mm_set1_epi16(4);
        for (; x < 2; ++x)
            out[x] = plus(layerTexel(row, column, weight, x), onto ? out[x] : background);
        row = at0;
        int i = 0;
#if defined(AI_CANVAS_AVX2)
        if constexpr (!onto) {
            if (hasAvx2())
                i = quarterRunsWide(out, w, row, lwAt, 0, background);
        }
#endif
        for (; i + 2 < lwAt && 4 * i + 10 <= w; i += 2) {
            const __m128i ra = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + i));
            const __m128i rb = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + i + 1));
            if constexpr (onto) {
                // Where the layer is empty the frame stays as it is (most of a light layer).
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(ra, rb), zero)) == 0xFFFF)
                    continue;
            }
            const __m128i a = _mm_unpacklo_epi8(ra, zero);
            const __m128i b = _mm_unpacklo_epi8(rb, zero);
            const __m128i d = _mm_sub_epi16(b, a);
            const __m128i a8 = _mm_add_epi16(_mm_slli_epi16(a, 3), four);
            const auto at = [&](short eighths) {
                return _mm_srli_epi16(
                    _mm_add_epi16(a8, _mm_mullo_epi16(d, _mm_set1_epi16(eighths))), 3);
            };
            // [1/8 of run i, of run i + 1, 3/8 of run i, of run i + 1], then 5/8 and 7/8.
            const __m128i p13 =
                _mm_shuffle_epi32(_mm_packus_epi16(at(1), at(3)), _MM_SHUFFLE(3, 1, 2, 0));
            const __m128i p57 =
                _mm_shuffle_epi32(_mm_packus_epi16(at(5), at(7)), _MM_SHUFFLE(3, 1, 2, 0));
            auto *first = reinterpret_cast<__m128i *>(out + 4 * i + 2);
            auto *second = reinterpret_cast<__m128i *>(out + 4 * i + 6);
            _mm_storeu_si128(first, _mm_adds_epu8(_mm_unpacklo_epi64(p13, p57),
                                                  onto ? _mm_loadu_si128(first) : ground));
            _mm_storeu_si128(second, _mm_adds_epu8(_mm_unpackhi_epi64(p13, p57),
                                                   onto ? _mm_loadu_si128(second) : ground));
        }
        row = at0 - std::max(0, shift);
        x = 4 * i + 2;
    } else if (shift >= 0 && factor == 2 && lwAt >= 3 && w >= 6) {
        // Frame columns 2i + 1 and 2i + 2 lie between texels i and i + 1, at 1/4 and 3/4 of the
        // way: two such runs (four pixels) from three texels at a time.
        const __m128i zero = _mm_setzero_si128();
        const __m128i ground = _mm_set1_epi32(int(background));
        const __m128i two = _mm_set1_epi16(2);
        out[0] = plus(layerTexel(row, column, weight, 0), onto ? out[0] : background);
        row = at0;
        int i = 0;
#if defined(AI_CANVAS_AVX2)
        if constexpr (!onto) {
            if (hasAvx2())
                i = halfRunsWide(out, w, row, lwAt, 0, background);
        }
#endif
        for (; i + 2 < lwAt && 2 * i + 5 <= w; i += 2) {
            const __m128i ra = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + i));
            const __m128i rb = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + i + 1));
            if constexpr (onto) {
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(ra, rb), zero)) == 0xFFFF)
                    continue;
            }
            const __m128i a = _mm_unpacklo_epi8(ra, zero);
            const __m128i d = _mm_sub_epi16(_mm_unpacklo_epi8(rb, zero), a);
            const __m128i a4 = _mm_add_epi16(_mm_slli_epi16(a, 2), two);
            const __m128i q1 = _mm_srli_epi16(_mm_add_epi16(a4, d), 2);
            const __m128i q3 =
                _mm_srli_epi16(_mm_add_epi16(a4, _mm_mullo_epi16(d, _mm_set1_epi16(3))), 2);
            // [1/4 of run i, of run i + 1, 3/4 of run i, of run i + 1] in the frame's order.
            const __m128i p = _mm_shuffle_epi32(_mm_packus_epi16(q1, q3), _MM_SHUFFLE(3, 1, 2, 0));
            auto *target = reinterpret_cast<__m128i *>(out + 2 * i + 1);
            _mm_storeu_si128(target, _mm_adds_epu8(p, onto ? _mm_loadu_si128(target) : ground));
        }
        row = at0 - std::max(0, shift);
        x = 2 * i + 1;
    }
#else
    (void)shift;
#endif
    for (; x < w; ++x) {
        const std::uint32_t s = layerTexel(row, column, weight, x);
        if constexpr (onto)
            out[x] = plus(s, out[x]);
        else
            out[x] = plus(s, background);
    }
}

/// `n` frame pixels from `out` with the one premultiplied colour `s` composed over them, each
/// channel d · (255 − alpha) / 255 rounded as QPainter rounds it, plus `s`.
void overRun(std::uint32_t *out, int n, std::uint32_t s)
{
    const std::uint32_t alpha = s >> 24;
    if (s == 0)
        return;
    if (alpha == 255) {
        std::fill(out, out + n, s);
        return;
    }
    int i = 0;
#if defined(AI_CANVAS_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(s)), zero);
    for (; i + 4 <= n; i += 4) {
        auto *target = reinterpret_cast<__m128i *>(out + i);
        const __m128i d = _mm_loadu_si128(target);
        const __m128i lo = over16(s16, _mm_unpacklo_epi8(d, zero));
        const __m128i hi = over16(s16, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(target, _mm_packus_epi16(lo, hi));
    }
#endif
    const std::uint32_t a = 255 - alpha;
    for (; i < n; ++i) {
        const std::uint32_t d = out[i];
        std::uint32_t rb = (d & 0x00FF00FFu) * a;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
        std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * a;
        ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
        out[i] = s + (rb | ag);
    }
}

/// Frame pixels `out[0..n)` with the scaled row `row` composed over them: pixel k is `row`'s
/// texels `column[k]` and the next mixed by `weight[k]` (0..256, replicated in four 16-bit
/// lanes), over what is there.
void scaledRow(std::uint32_t *out, int n, const std::uint32_t *row, const std::int32_t *column,
               const std::uint64_t *weight)
{
    int k = 0;
#if defined(AI_CANVAS_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; k + 2 <= n; k += 2) {
        // [texel i, texel i + 1] of the two pixels, channels in 16-bit lanes.
        const __m128i p0 = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + column[k])), zero);
        const __m128i p1 = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row + column[k + 1])), zero);
        const __m128i a = _mm_unpacklo_epi64(p0, p1);
        const __m128i b = _mm_unpackhi_epi64(p0, p1);
        const __m128i f =
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(weight + k)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i *>(weight + k + 1)));
        // a·(256 − f) + b·f + 128 stays within 16 bits (unsigned): 255 · 256 + 128 at most.
        const __m128i s16 =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(k256, f)),
                                                       _mm_mullo_epi16(b, f)),
                                         half),
                           8);
        auto *target = reinterpret_cast<__m128i *>(out + k);
        const __m128i s8 = _mm_packus_epi16(s16, zero);
        if ((_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s8, opaque), opaque)) & 0xFF) ==
            0xFF) {
            _mm_storel_epi64(target, s8);
            continue;
        }
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(target), zero);
        _mm_storel_epi64(target, _mm_packus_epi16(over16(s16, d), zero));
    }
#endif
    for (; k < n; ++k) {
        const auto f = std::uint32_t(weight[k] & 0xFFFF);
        const std::uint32_t i = std::uint32_t(column[k]);
        out[k] = over(mix(row[i], row[i + 1], f), out[k]);
    }
}

/// Row `y` of the canvas sampled from a layer `factor` times smaller (the canvas's row `y` at the
/// magnified layer's row `y`): the layer's nearest row, or the two around it mixed into
/// `scratch` (at least `lw` pixels).
const std::uint32_t *layerRowAt(int y, int factor, const std::uint32_t *texels, int layerStride,
                                int lw, int lh, std::uint32_t *scratch)
{
    const double v = (y + 0.5) / factor - 0.5;
    int j = floorInt(v);
    int f = int((v - j) * 256 + 0.5);
    if (v <= 0) {
        j = 0;
        f = 0;
    } else if (j >= lh - 1) {
        j = lh - 1;
        f = 0;
    }
    const std::uint32_t *row = texels + std::ptrdiff_t(j) * layerStride;
    if (f == 0)
        return row;
    mixRows(scratch, row, row + layerStride, lw, std::uint32_t(f));
    return scratch;
}

} // namespace ai_canvas

/// The batches of the frame not drawn yet. Their vectors are kept for the next frames.
struct AiCanvas::Pending {
    std::vector<ai_canvas::Batch> batches;
    std::size_t used = 0;

    ai_canvas::Batch &next()
    {
        if (used == batches.size())
            batches.emplace_back();
        return batches[used++];
    }
};

AiCanvas::AiCanvas() : m_pending(std::make_unique<Pending>()) {}

AiCanvas::~AiCanvas()
{
    closePainter();
}

QRgb AiCanvas::premultiplied(QRgb straight)
{
    return qPremultiply(straight);
}

void AiCanvas::begin(QSizeF logical, qreal dpr, QRgb background)
{
    endPainter();
    m_logical = logical;
    m_dpr = dpr > 0 && std::isfinite(dpr) ? dpr : 1;
    const QSize device(std::max(0, int(std::ceil(logical.width() * m_dpr - 1e-9))),
                       std::max(0, int(std::ceil(logical.height() * m_dpr - 1e-9))));
    if (m_image.size() != device || m_image.format() != QImage::Format_ARGB32_Premultiplied ||
        !m_image.isDetached() || m_image.devicePixelRatio() != m_dpr) {
        // A kept painter is on the old image (or its measures): a new image takes a new one.
        closePainter();
        if (m_image.size() != device || m_image.format() != QImage::Format_ARGB32_Premultiplied ||
            !m_image.isDetached())
            m_image = QImage(device, QImage::Format_ARGB32_Premultiplied); // not the shown copy
        m_image.setDevicePixelRatio(m_dpr);
    }
    // Filled band by band as the first batch reaches each band, so that the band is still in
    // the core's cache when drawn on; the painter and the image accessors fill what is left.
    m_background = background;
    m_filledRows = 0;
    m_underlay = QImage();
    m_pending->used = 0;
    m_retired.clear();
}

bool AiCanvas::setBackground(QRgb background)
{
    if (m_filledRows != 0 || m_pending->used != 0 || m_painterOpen || !m_underlay.isNull())
        return false;
    m_background = background;
    return true;
}

bool AiCanvas::cover(const QImage &frame, QPoint from)
{
    // Waiting batches are drawn over it (the pass fills no row that is filled).
    if (m_image.isNull() || m_filledRows != 0 || m_painterOpen || !m_underlay.isNull() ||
        frame.format() != m_image.format() || !frame.rect().contains(QRect(from, m_image.size())))
        return false;
    if (from.isNull() && frame.bytesPerLine() == m_image.bytesPerLine()) {
        std::memcpy(m_image.bits(), frame.constBits(), std::size_t(m_image.sizeInBytes()));
    } else {
        const std::size_t row = std::size_t(m_image.width()) * 4;
        for (int y = 0; y < m_image.height(); ++y)
            std::memcpy(m_image.scanLine(y), frame.constScanLine(from.y() + y) + from.x() * 4, row);
    }
    m_filledRows = m_image.height();
    return true;
}

bool AiCanvas::takesUnderlay() const
{
    return !m_image.isNull() && m_filledRows == 0 && !m_painterOpen && m_underlay.isNull();
}

bool AiCanvas::underlay(const QImage &layer, int factor)
{
    // Waiting batches are drawn over it: the pass fills each band before drawing on it.
    if (!takesUnderlay() || (factor != 2 && factor != 4) || layer.isNull() ||
        layer.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    m_underlay = layer;
    m_underlayFactor = factor;
    ai_canvas::underlayColumns(m_image.width(), layer.width(), factor, m_underlayColumn,
                               m_underlayWeight);
    m_underlayRow.resize(std::size_t(layer.width()));
    return true;
}

void AiCanvas::fillRows(int end) const
{
    end = std::min(end, m_image.height());
    if (m_filledRows >= end)
        return;
    m_image.bits(); // unique before its rows are written
    fillRange(m_filledRows, end, m_underlayRow.data());
    m_filledRows = end;
    // The layer is free again for its next frame (drawing into it would copy it otherwise).
    if (end == m_image.height())
        m_underlay = QImage();
}

void AiCanvas::fillRange(int from, int to, std::uint32_t *scratch) const
{
    ai_canvas::cleanVectorState();
    const int stride = int(m_image.bytesPerLine() / 4);
    // Not bits(): that may detach, and two threads fill rows of one image.
    auto *rows = const_cast<std::uint32_t *>(
        reinterpret_cast<const std::uint32_t *>(std::as_const(m_image).constBits()));
    if (m_underlay.isNull()) {
        std::fill(rows + std::ptrdiff_t(from) * stride, rows + std::ptrdiff_t(to) * stride,
                  std::uint32_t(m_background));
        return;
    }
    const int lw = m_underlay.width();
    const int lh = m_underlay.height();
    const int factor = m_underlayFactor;
    const auto *layer = reinterpret_cast<const std::uint32_t *>(m_underlay.constBits());
    const int layerStride = int(m_underlay.bytesPerLine() / 4);
    for (int y = from; y < to; ++y) {
        const std::uint32_t *row =
            ai_canvas::layerRowAt(y, factor, layer, layerStride, lw, lh, scratch);
        ai_canvas::underlayRow<false>(rows + std::ptrdiff_t(y) * stride, m_image.width(), row, lw,
                                      factor, m_underlayColumn.data(), m_underlayWeight.data(),
                                      std::uint32_t(m_background));
    }
}

bool AiCanvas::addLayer(const QImage &layer, int factor, QPoint from)
{
    if (m_image.isNull() || (factor != 2 && factor != 4) || layer.isNull() ||
        layer.format() != QImage::Format_ARGB32_Premultiplied || from.x() < 0 || from.y() < 0)
        return false;
    endPainter();
    flush(); // every row is filled and drawn on now; an underlay is done with
    ai_canvas::cleanVectorState();
    const int w = m_image.width();
    const int h = m_image.height();
    const int lw = layer.width();
    const int lh = layer.height();
    ai_canvas::underlayColumns(w, lw, factor, m_underlayColumn, m_underlayWeight, from.x());
    const int shift = from.x() % factor == 0 ? from.x() / factor : -1;
    m_underlayRow.resize(std::max(m_underlayRow.size(), std::size_t(lw)));
    std::uint32_t *scratch = m_underlayRow.data();
    auto *rows = reinterpret_cast<std::uint32_t *>(m_image.bits());
    const int stride = int(m_image.bytesPerLine() / 4);
    const auto *texels = reinterpret_cast<const std::uint32_t *>(layer.constBits());
    const int layerStride = int(layer.bytesPerLine() / 4);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t *row =
            ai_canvas::layerRowAt(y + from.y(), factor, texels, layerStride, lw, lh, scratch);
        ai_canvas::underlayRow<true>(rows + std::ptrdiff_t(y) * stride, w, row, lw, factor,
                                     m_underlayColumn.data(), m_underlayWeight.data(), 0, shift);
    }
    return true;
}

bool AiCanvas::drawBlocks(const QImage &image, int factor, QPoint from)
{
    if (m_image.isNull() || image.isNull() || factor < 1 || from.x() < 0 || from.y() < 0 ||
        image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    endPainter();
    flush();
    ai_canvas::cleanVectorState();
    const int w = m_image.width();
    const int h = m_image.height();
    auto *rows = reinterpret_cast<std::uint32_t *>(m_image.bits());
    const int stride = int(m_image.bytesPerLine() / 4);
    for (int y = 0; y < h; ++y) {
        const int ty = (y + from.y()) / factor;
        if (ty >= image.height())
            break;
        const auto *texels = reinterpret_cast<const std::uint32_t *>(image.constScanLine(ty));
        std::uint32_t *out = rows + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < w;) {
            const int tx = (x + from.x()) / factor;
            if (tx >= image.width())
                break;
            const int end = std::min(w, (tx + 1) * factor - from.x());
            ai_canvas::overRun(out + x, end - x, texels[tx]);
            x = end;
        }
    }
    return true;
}

void AiCanvas::drawScaled(const QImage &image, const QRectF &target)
{
    if (m_image.isNull() || image.isNull() || target.isEmpty() ||
        image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const double left = target.left() * m_dpr;
    const double top = target.top() * m_dpr;
    const double right = target.right() * m_dpr;
    const double bottom = target.bottom() * m_dpr;
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom))
        return;
    endPainter();
    // Waiting batches first; the rows not yet filled are filled as the picture reaches them,
    // while they are still in the core's cache (a picture covering the frame then writes each
    // pixel once more, not the whole frame twice over).
    if (m_pending->used != 0)
        flush();
    // The pixels QPainter fills for the target: from each edge rounded (a centre on the left or
    // top edge is outside, on the right or bottom edge inside).
    const int w = m_image.width();
    const int h = m_image.height();
    const auto first = [](double edge, int size) {
        return int(std::clamp(std::floor(edge + 0.5), 0.0, double(size)));
    };
    const int x0 = first(left, w);
    const int x1 = first(right, w);
    const int y0 = first(top, h);
    const int y1 = first(bottom, h);
    if (x0 >= x1 || y0 >= y1)
        return;
    ai_canvas::cleanVectorState();
    const int iw = image.width();
    const int ih = image.height();
    const double sx = iw / (right - left);
    const double sy = ih / (bottom - top);
    // Per frame column the texel pair and weight; texel i + 1 of the last is the row's copy of
    // its last texel.
    const int n = x1 - x0;
    m_scaledColumn.resize(std::size_t(n));
    m_scaledWeight.resize(std::size_t(n));
    int lo = iw;
    int hi = 0;
    for (int k = 0; k < n; ++k) {
        const double u = std::clamp((x0 + k + 0.5 - left) * sx - 0.5, 0.0, iw - 1.0);
        const int i = std::min(ai_canvas::floorInt(u), iw - 1);
        const auto f = std::uint64_t(std::lround((u - i) * 256));
        m_scaledColumn[std::size_t(k)] = i;
        m_scaledWeight[std::size_t(k)] = f * 0x0001000100010001ull;
        lo = std::min(lo, i);
        hi = std::max(hi, i);
    }
    // The mixed row holds texels lo to hi + 1 (a copy of the last past the image's edge).
    const int span = hi - lo + 2;
    m_scaledRow.resize(std::size_t(span) + 1);
    for (int k = 0; k < n; ++k)
        m_scaledColumn[std::size_t(k)] -= lo;
    auto *rows = reinterpret_cast<std::uint32_t *>(m_image.bits());
    const int stride = int(m_image.bytesPerLine() / 4);
    const auto *texels = reinterpret_cast<const std::uint32_t *>(image.constBits());
    const int texelStride = int(image.bytesPerLine() / 4);
    const int taken = std::min(span, iw - lo);
    for (int y = y0; y < y1; ++y) {
        if (y >= m_filledRows)
            fillRows(std::min(y + ai_canvas::kBandRows, y1));
        const double v = std::clamp((y + 0.5 - top) * sy - 0.5, 0.0, ih - 1.0);
        const int j = std::min(ai_canvas::floorInt(v), ih - 1);
        const auto f = std::uint32_t(std::lround((v - j) * 256));
        const std::uint32_t *a = texels + std::ptrdiff_t(j) * texelStride + lo;
        const std::uint32_t *b = j + 1 < ih ? a + texelStride : a;
        std::uint32_t *mixed = m_scaledRow.data();
        if (f == 0)
            std::copy(a, a + taken, mixed);
        else
            ai_canvas::mixRows(mixed, a, b, taken, f);
        for (int k = taken; k < span + 1; ++k)
            mixed[k] = mixed[taken - 1];
        ai_canvas::scaledRow(rows + std::ptrdiff_t(y) * stride + x0, n, mixed,
                             m_scaledColumn.data(), m_scaledWeight.data());
    }
}

const QImage &AiCanvas::image() const
{
    flush();
    return m_image;
}

QImage &AiCanvas::image()
{
    // Waiting batches mean no painter is open: a batch ends it and a new one draws them first.
    flush();
    return m_image;
}

void AiCanvas::end()
{
    endPainter();
    flush();
}

void AiCanvas::flush() const
{
    const std::size_t count = m_pending->used;
    m_pending->used = 0;
    if (count == 0 || m_image.isNull()) {
        fillRows(m_image.height());
        m_retired.clear();
        return;
    }
    // One pass over the frame for all waiting batches: each band takes every batch's items in
    // batch order while it stays in the core's cache, so every pixel still sees them in order.
    // The image is made unique here, once, before any thread writes into it.
    m_image.bits();
    const int h = m_image.height();
    const int bands = (h + ai_canvas::kBandRows - 1) / ai_canvas::kBandRows;
    const int filled = m_filledRows;
    // Bands are taken one at a time by whichever thread is free, each thread with its own
    // scratch row; a pass of few bands stays on this thread.
    const int threads = bands < 4 ? 1 : m_passThreads;
    if (threads > 1)
        m_helperRow.resize(m_underlayRow.size());
    const std::array<std::uint32_t *, 2> scratch{m_underlayRow.data(), m_helperRow.data()};
    aikit::shareParts(bands, threads, [this, count, filled, &scratch](int b, int slot) {
        drawPassBand(b, count, filled, scratch[std::size_t(slot)]);
    });
    if (filled < h) {
        m_filledRows = h;
        m_underlay = QImage();
    }
    m_retired.clear();
}

void AiCanvas::drawPassBand(int b, std::size_t count, int filled, std::uint32_t *scratch) const
{
    ai_canvas::cleanVectorState();
    const int h = m_image.height();
    const int band0 = b * ai_canvas::kBandRows;
    const int band1 = std::min(h, band0 + ai_canvas::kBandRows);
    if (band1 > filled)
        fillRange(std::max(band0, filled), band1, scratch);
    auto *dst = const_cast<std::uint32_t *>(
        reinterpret_cast<const std::uint32_t *>(std::as_const(m_image).constBits()));
    const int stride = int(m_image.bytesPerLine() / 4);
    for (std::size_t n = 0; n < count; ++n)
        ai_canvas::drawBand(dst, stride, m_image.width(), h, m_pending->batches[n], std::size_t(b),
                            band0, band1);
}

bool AiCanvas::setWideCopies(bool wide)
{
#if defined(AI_CANVAS_AVX2)
    if (wide && !__builtin_cpu_supports("avx2"))
        return false;
    ai_canvas::g_wideBlits.store(wide, std::memory_order_relaxed);
    return true;
#else
    return !wide;
#endif
}

void AiCanvas::setPassThreads(int threads)
{
    m_passThreads = std::clamp(threads, 1, 2);
}

QPainter &AiCanvas::painter()
{
    if (!m_painterOpen || !m_painter.isActive()) {
        flush();
        if (m_painter.isActive()) {
            freshPainter();
        } else {
            // The same painter is begun again: a begin gives it a fresh state, and its private
            // part is not made anew every frame.
            m_painter.begin(&m_image);
            m_painter.setRenderHint(QPainter::Antialiasing);
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
            m_fresh = {
                m_painter.pen(),        m_painter.brush(),          m_painter.background(),
                m_painter.font(),       m_painter.backgroundMode(), m_painter.layoutDirection(),
                m_painter.renderHints()};
        }
        m_painterOpen = true;
    }
    return m_painter;
}

void AiCanvas::freshPainter()
{
    // Each value is set from one kept since the begin (a copy shares its data): a begin's own
    // state and background brush are what a begin allocates.
    QPainter &p = m_painter;
    if (p.hasClipping())
        p.setClipping(false);
    if (!p.worldMatrixEnabled())
        p.setWorldMatrixEnabled(true);
    if (p.viewTransformEnabled() || !p.worldTransform().isIdentity())
        p.resetTransform();
    p.setOpacity(1);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHints(~QPainter::RenderHints(), false);
    p.setRenderHints(m_fresh.hints);
    p.setPen(m_fresh.pen);
    p.setBrush(m_fresh.brush);
    p.setBrushOrigin(QPointF());
    p.setBackground(m_fresh.background);
    p.setBackgroundMode(m_fresh.backgroundMode);
    if (!p.font().isCopyOf(m_fresh.font))
        p.setFont(m_fresh.font);
    p.setLayoutDirection(m_fresh.direction);
}

void AiCanvas::endPainter()
{
    if (!m_painterOpen)
        return;
    m_painterOpen = false;
    if (!m_keepPainter)
        m_painter.end();
}

void AiCanvas::closePainter()
{
    m_painterOpen = false;
    if (m_painter.isActive())
        m_painter.end();
}

void AiCanvas::setKeepsPainter(bool keep)
{
    m_keepPainter = keep;
    if (!keep && !m_painterOpen)
        closePainter();
}

const AiCanvas::Mips &AiCanvas::mips(const QImage &source, QRect rect)
{
    const auto key =
        std::make_tuple(source.cacheKey(), rect.x(), rect.y(), rect.width(), rect.height());
    if (const auto found = m_mips.find(key); found != m_mips.end())
        return *found->second;
    const QImage texels = source.copy(rect).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto mips = std::make_unique<Mips>();
    mips->id = m_nextMipsId++;
    Mips::Level base;
    base.width = texels.width();
    base.height = texels.height();
    base.stride = base.width + 2;
    base.texels.assign(std::size_t(base.stride) * std::size_t(base.height + 2), 0);
    for (int y = 0; y < base.height; ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(texels.constScanLine(y));
        std::copy(row, row + base.width,
                  base.texels.begin() + std::ptrdiff_t(y + 1) * base.stride + 1);
    }
    mips->levels.push_back(std::move(base));
    while (mips->levels.back().width > 1 || mips->levels.back().height > 1) {
        const Mips::Level &up = mips->levels.back();
        Mips::Level down;
        down.width = std::max(1, up.width / 2);
        down.height = std::max(1, up.height / 2);
        down.stride = down.width + 2;
        down.texels.assign(std::size_t(down.stride) * std::size_t(down.height + 2), 0);
        for (int y = 0; y < down.height; ++y) {
            for (int x = 0; x < down.width; ++x) {
                std::uint32_t four[4];
                int n = 0;
                for (int oy = 0; oy < 2; ++oy)
                    for (int ox = 0; ox < 2; ++ox) {
                        const int sx = std::min(up.width - 1, x * 2 + ox);
                        const int sy = std::min(up.height - 1, y * 2 + oy);
                        four[n++] = up.texels[std::size_t(sy + 1) * std::size_t(up.stride) +
                                              std::size_t(sx + 1)];
                    }
                down.texels[std::size_t(y + 1) * std::size_t(down.stride) + std::size_t(x + 1)] =
                    ai_canvas::average(four, n);
            }
        }
        mips->levels.push_back(std::move(down));
    }
    const Mips &out = *mips;
    m_mips.emplace(key, std::move(mips));
    return out;
}

const AiCanvas::Stamp &AiCanvas::stamp(const Mips &mips, std::size_t level, int sizeX, int sizeY,
                                       int phaseX, int phaseY)
{
    const std::uint64_t key = (std::uint64_t(mips.id) << 32) | (std::uint64_t(level) << 20) |
                              (std::uint64_t(sizeX) << 12) | (std::uint64_t(sizeY) << 4) |
                              (std::uint64_t(phaseX) << 2) | std::uint64_t(phaseY);
    if (const auto found = m_stamps.find(key); found != m_stamps.end())
        return found->second;
    constexpr double step = 1.0 / ai_canvas::kStampSteps;
    const double dw = sizeX * step;
    const double dh = sizeY * step;
    const double fx = phaseX * step;
    const double fy = phaseY * step;
    Stamp out;
    // Rows in whole groups of four texels (the rest transparent): copied without a tail.
    out.width = (int(std::ceil(fx + dw)) + 2 + 3) & ~3;
    out.height = int(std::ceil(fy + dh)) + 2;
    out.texels.assign(std::size_t(out.width) * std::size_t(out.height), 0);
    const Mips::Level &l = mips.levels[level];
#if defined(AI_CANVAS_SSE2)
    if (!ai_canvas::stampTexels(out.texels.data(), out.width, out.height, l, 1 + fx + dw / 2,
                                1 + fy + dh / 2, l.width / dw, l.height / dh, dw / 2 + 1,
                                dh / 2 + 1))
#endif
        ai_canvas::sprite<Blend::plus>(out.texels.data(), out.width, out.width, out.height, l,
                                       1 + fx + dw / 2, 1 + fy + dh / 2, l.width / dw,
                                       l.height / dh, 1, 0, dw / 2 + 1, dh / 2 + 1,
                                       ai_canvas::Tint{}, 0, out.height);
    return m_stamps.emplace(key, std::move(out)).first->second;
}

void AiCanvas::drawSprites(const QImage &source, std::span<const Sprite> sprites, Blend blend)
{
    endPainter();
    if (m_image.isNull() || source.isNull() || sprites.empty())
        return;
    const int w = m_image.width();
    const int h = m_image.height();
    // Waiting batches point into the caches: full ones are set aside until the pass has drawn
    // them, so that a trim draws nothing (a frame not yet drawn on can still take an underlay).
    if (m_mips.size() >= ai_canvas::kMaxMipSources || m_stamps.size() >= ai_canvas::kMaxStamps) {
        m_retired.push_back({std::move(m_mips), std::move(m_stamps)});
        m_mips.clear();
        m_stamps.clear();
    }
    ai_canvas::Batch &batch = m_pending->next();
    batch.blend = blend;
    batch.lines.clear();
    std::vector<ai_canvas::PreparedSprite> &prepared = batch.sprites;
    prepared.clear();
    prepared.reserve(sprites.size());
    batch.sampled.clear();
    // Most batches draw one source rectangle at a few sizes and phases: the last source's levels
    // and a small direct-mapped table of stamps save the cache look-ups per sprite.
    QRect lastRect;
    const Mips *lastMips = nullptr;
    constexpr int kMemoBits = 10;
    m_stampMemo.assign(std::size_t(1) << kMemoBits, StampMemo{});
    std::vector<StampMemo> &memo = m_stampMemo;
    for (const Sprite &s : sprites) {
        const QRect rect = s.source.isEmpty() ? source.rect() : (s.source & source.rect());
        const double scale = s.scale * m_dpr;
        if (rect.isEmpty() || !(scale > 0) || !std::isfinite(scale) ||
            !std::isfinite(s.center.x()) || !std::isfinite(s.center.y()) ||
            !std::isfinite(s.rotation) || qAlpha(s.tint) == 0)
            continue;
        const double cx = s.center.x() * m_dpr;
        const double cy = s.center.y() * m_dpr;
        // Texel positions are 16.16 fixed point; frame positions plain integers.
        if (rect.width() > ai_canvas::kMaxSourceSide || rect.height() > ai_canvas::kMaxSourceSide ||
            std::fabs(cx) > ai_canvas::kMaxReach || std::fabs(cy) > ai_canvas::kMaxReach ||
            rect.width() * scale > ai_canvas::kMaxReach ||
            rect.height() * scale > ai_canvas::kMaxReach)
            continue;
        if (!lastMips || rect != lastRect) {
            lastMips = &mips(source, rect);
            lastRect = rect;
        }
        const Mips &m = *lastMips;
        const double dw = rect.width() * scale;
        const double dh = rect.height() * scale;
        std::size_t li = 0;
        while (li + 1 < m.levels.size() && m.levels[li + 1].width >= dw &&
               m.levels[li + 1].height >= dh)
            ++li;
        const Mips::Level &level = m.levels[li];
        const QRgb p = qPremultiply(s.tint);
        auto factor = [](int c) { return std::uint64_t((c * 256 + 127) / 255); };
        // The four factors are put in place at once: written a channel at a time, the record's
        // copy below would wait on narrow stores.
        const std::uint64_t factors = factor(qBlue(p)) | factor(qGreen(p)) << 16 |
                                      factor(qRed(p)) << 32 | factor(qAlpha(p)) << 48;
        ai_canvas::Tint tint;
        static_assert(sizeof tint == sizeof factors && offsetof(ai_canvas::Tint, a) == 6);
        std::memcpy(&tint, &factors, sizeof factors);
        // A full stamp cache sends the rest of the batch the sampled way (bounded memory).
        if (s.rotation == 0 && dw <= ai_canvas::kMaxStampSide && dh <= ai_canvas::kMaxStampSide &&
            m_stamps.size() < ai_canvas::kMaxStamps) {
            constexpr int steps = ai_canvas::kStampSteps;
            const int sizeX = std::max(1, ai_canvas::floorInt(dw * steps + 0.5));
            const int sizeY = std::max(1, ai_canvas::floorInt(dh * steps + 0.5));
            const double left = cx - sizeX / (2.0 * steps);
            const double top = cy - sizeY / (2.0 * steps);
            int ox = ai_canvas::floorInt(left);
            int oy = ai_canvas::floorInt(top);
            int phaseX = ai_canvas::floorInt((left - ox) * steps + 0.5);
            int phaseY = ai_canvas::floorInt((top - oy) * steps + 0.5);
            if (phaseX == steps) {
                ++ox;
                phaseX = 0;
            }
            if (phaseY == steps) {
                ++oy;
                phaseY = 0;
            }
            const std::uint64_t key = (std::uint64_t(m.id) << 32) | (std::uint64_t(li) << 20) |
                                      (std::uint64_t(sizeX) << 12) | (std::uint64_t(sizeY) << 4) |
                                      (std::uint64_t(phaseX) << 2) | std::uint64_t(phaseY);
            StampMemo &slot = memo[std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kMemoBits))];
            if (slot.key != key) {
                slot.key = key;
                slot.stamp = &stamp(m, li, sizeX, sizeY, phaseX, phaseY);
            }
            const Stamp &st = *slot.stamp;
            const int row0 = std::max(0, oy - 1);
            const int row1 = std::min(h, oy - 1 + st.height);
            if (row0 >= row1 || ox - 1 >= w || ox - 1 + st.width <= 0)
                continue;
            prepared.push_back({st.texels.data(), st.width, ox - 1, oy - 1, row0, row1, tint});
            continue;
        }
        const double cosR = std::cos(s.rotation);
        const double sinR = std::sin(s.rotation);
        // Half the box the turned sprite covers, with a pixel for the soft rim.
        const double halfX = std::fabs(cosR) * dw / 2 + std::fabs(sinR) * dh / 2 + 1;
        const double halfY = std::fabs(sinR) * dw / 2 + std::fabs(cosR) * dh / 2 + 1;
        const int row0 = std::max(0, int(std::floor(cy - halfY)));
        const int row1 = std::min(h, int(std::ceil(cy + halfY)));
        if (row0 >= row1 || cx + halfX < 0 || cx - halfX > w)
            continue;
        batch.sampled.push_back(
            {&level, cx, cy, level.width / dw, level.height / dh, cosR, sinR, halfX, halfY});
        prepared.push_back({nullptr, 0, int(batch.sampled.size() - 1), 0, row0, row1, tint});
    }
    ai_canvas::byBand(
        prepared.size(), h,
        [&prepared](std::size_t i) { return std::pair(prepared[i].row0, prepared[i].row1); },
        batch.start, batch.items, batch.fill);
}

void AiCanvas::drawLines(std::span<const Line> lines, bool antialias, Blend blend)
{
    endPainter();
    if (m_image.isNull() || lines.empty())
        return;
    const int w = m_image.width();
    const int h = m_image.height();
    ai_canvas::Batch &batch = m_pending->next();
    batch.blend = blend;
    batch.antialias = antialias;
    batch.sprites.clear();
    std::vector<ai_canvas::PreparedLine> &prepared = batch.lines;
    prepared.clear();
    prepared.reserve(lines.size());
    for (const Line &l : lines) {
        double ax = l.a.x() * m_dpr;
        double ay = l.a.y() * m_dpr;
        double bx = l.b.x() * m_dpr;
        double by = l.b.y() * m_dpr;
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) ||
            qAlpha(l.color) == 0)
            continue;
        // Made in place: most lines are kept, and a record is several cache lines.
        ai_canvas::PreparedLine &q = prepared.emplace_back();
        // Chosen, not branched on: a line is as likely steep as shallow, and as likely drawn
        // either way.
        q.transpose = std::fabs(by - ay) > std::fabs(bx - ax);
        const double ux = q.transpose ? ay : ax;
        const double uy = q.transpose ? ax : ay;
        const double vx = q.transpose ? by : bx;
        const double vy = q.transpose ? bx : by;
        const bool back = ux > vx;
        ax = back ? vx : ux;
        ay = back ? vy : uy;
        bx = back ? ux : vx;
        by = back ? uy : vy;
        const double dx = bx - ax;
        q.k = dx > 1e-9 ? (by - ay) / dx : 0;
        const double width =
            std::clamp(std::isfinite(l.width) ? l.width : 1.0, kMinLineWidth, kMaxLineWidth) *
            m_dpr;
        q.e = width * std::sqrt(1 + q.k * q.k) / 2;
        if (!antialias)
            q.e = std::max(q.e, 0.5);
        // Only the frame's part is walked (a pixel beyond for the soft end).
        const int majorSize = q.transpose ? h : w;
        if (ax < -1) {
            ay += (-1 - ax) * q.k;
            ax = -1;
        }
        if (bx > majorSize + 1) {
            by -= (bx - majorSize - 1) * q.k;
            bx = majorSize + 1;
        }
        if (ax > bx) {
            prepared.pop_back();
            continue;
        }
        q.ax = ax;
        q.color = qPremultiply(l.color);
        const double r0 =
            q.transpose ? ai_canvas::floorOf(ax) : ai_canvas::floorOf(std::min(ay, by) - q.e - 1);
        const double r1 =
            q.transpose ? ai_canvas::ceilOf(bx) : ai_canvas::ceilOf(std::max(ay, by) + q.e + 1);
        q.rowBegin = int(std::clamp(r0, 0.0, double(h)));
        q.rowEnd = int(std::clamp(r1, 0.0, double(h)));
        if (q.rowBegin >= q.rowEnd) {
            prepared.pop_back();
            continue;
        }
        ai_canvas::prepareWalk(q, ay, bx, w);
        // A shallow line with no column within the frame draws nothing in any band.
        if (!q.transpose && q.first > q.last)
            prepared.pop_back();
    }
    ai_canvas::byBand(
        prepared.size(), h,
        [&prepared](std::size_t i) { return std::pair(prepared[i].rowBegin, prepared[i].rowEnd); },
        batch.start, batch.items, batch.fill);
}
