// The AI views' frame canvas on one core (the process is pinned to one processor), 1920 × 1080:
// - 20,000 additive tinted glow sprites of 1.6 to 12 pixels within a quarter of a 16 ms tick,
//   and within half of QPainter drawing the same sprites pre-tinted (drawImage, Plus);
// - 15,000 translucent anti-aliased lines of 10 to 160 pixels (0.9 to 2.2 wide) within half a
//   tick, and within a quarter of QPainter's anti-aliased drawLines of them.
// Run with `make bench BENCH=ai_batches`.
#include "bench_support.h"

#include "kits/tv_ai/tv_ai.h"

#include <QPainter>

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const QSize kFrame(1920, 1080);
constexpr int kSprites = 20'000;
constexpr int kLines = 15'000;
constexpr int kTints = 8;
constexpr int kGlow = 64;
/// The rows of the canvas's pass bands.
constexpr int kPassRows = 64;

/// Eight tints of the views' palette (straight ARGB).
constexpr std::array<QRgb, kTints> kTintColours = {0xFF60A5FA, 0xFFF472B6, 0xFF34D399, 0xFFFBBF24,
                                                   0xFFA78BFA, 0xFFF87171, 0xFF22D3EE, 0xFFE2E8F0};

const QImage &glow()
{
    static const QImage image = aiSprite(kGlow, [](double r2) { return std::pow(1 - r2, 2.2); });
    return image;
}

struct Scene {
    std::vector<AiCanvas::Sprite> sprites;
    std::vector<int> spriteTint;
    std::vector<AiCanvas::Line> lines;
    std::vector<int> lineGroup;
    std::array<QImage, kTints> tinted;
};

const Scene &scene()
{
    static const Scene s = [] {
        Scene out;
        AiRng rng(20'000);
        for (int i = 0; i < kSprites; ++i) {
            const double size = 1.6 + rng() * (12 - 1.6);
            const int tint = int(rng() * kTints) % kTints;
            QRgb colour = kTintColours[std::size_t(tint)];
            colour = (colour & 0x00FFFFFFu) | 0xC0000000u;
            out.sprites.push_back({QPointF(rng() * kFrame.width(), rng() * kFrame.height()),
                                   size / kGlow,
                                   0,
                                   {},
                                   colour});
            out.spriteTint.push_back(tint);
        }
        for (int i = 0; i < kLines; ++i) {
            const double length = 10 + rng() * 150;
            const double angle = rng() * 2 * M_PI;
            const QPointF a(rng() * kFrame.width(), rng() * kFrame.height());
            const QPointF b = a + QPointF(std::cos(angle), std::sin(angle)) * length;
            const int group = int(rng() * kTints) % kTints;
            const double width = 0.9 + (1.3 * group) / (kTints - 1);
            const QRgb colour = (kTintColours[std::size_t(group)] & 0x00FFFFFFu) | 0x66000000u;
            out.lines.push_back({a, b, width, colour});
            out.lineGroup.push_back(group);
        }
        // The pre-tinted copies QPainter draws: the glow multiplied by each tint.
        for (int t = 0; t < kTints; ++t) {
            AiCanvas tinter;
            tinter.begin(QSizeF(kGlow, kGlow));
            const AiCanvas::Sprite whole{QPointF(kGlow / 2.0, kGlow / 2.0),
                                         1,
                                         0,
                                         {},
                                         (kTintColours[std::size_t(t)] & 0x00FFFFFFu) |
                                             0xC0000000u};
            const AiCanvas::Sprite one[] = {whole};
            tinter.drawSprites(glow(), one, AiCanvas::Blend::plus);
            out.tinted[std::size_t(t)] = tinter.image().copy();
        }
        return out;
    }();
    return s;
}

void BM_Sprites(benchmark::State &state)
{
    const Scene &s = scene();
    AiCanvas canvas;
    for (auto _ : state) {
        canvas.begin(QSizeF(kFrame), 1, 0xFF000000);
        canvas.drawSprites(glow(), s.sprites, AiCanvas::Blend::plus);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_Sprites)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_SpritesQPainter(benchmark::State &state)
{
    const Scene &s = scene();
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(0xFF000000);
        QPainter p(&frame);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        for (std::size_t i = 0; i < s.sprites.size(); ++i) {
            const AiCanvas::Sprite &sp = s.sprites[i];
            const double side = kGlow * sp.scale;
            p.drawImage(QRectF(sp.center.x() - side / 2, sp.center.y() - side / 2, side, side),
                        s.tinted[std::size_t(s.spriteTint[i])]);
        }
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_SpritesQPainter)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Lines(benchmark::State &state)
{
    const Scene &s = scene();
    AiCanvas canvas;
    for (auto _ : state) {
        canvas.begin(QSizeF(kFrame), 1, 0xFF000000);
        canvas.drawLines(s.lines, true);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_Lines)->Unit(benchmark::kMillisecond)->Iterations(40);

/// Walks what a line covers at all: each step along it (a column of a shallow line, a row of a
/// steep one) with the span across it from the floor of its lower edge to the floor of its upper
/// edge, within the frame: `fn(steep, step, first, last)`.
template <class Fn>
void eachSpan(const AiCanvas::Line &l, Fn &&fn)
{
    double ax = l.a.x(), ay = l.a.y(), bx = l.b.x(), by = l.b.y();
    const bool steep = std::fabs(by - ay) > std::fabs(bx - ax);
    if (steep) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const double k = (by - ay) / std::max(bx - ax, 1e-9);
    const double e = l.width * std::sqrt(1 + k * k) / 2;
    const int major = steep ? kFrame.height() : kFrame.width();
    const int minor = steep ? kFrame.width() : kFrame.height();
    for (int x = std::max(0, int(std::floor(ax))); x < std::min(major, int(std::ceil(bx))); ++x) {
        const double yc = ay + (x + 0.5 - ax) * k;
        fn(steep, x, std::max(0, int(std::floor(yc - e))),
           std::min(minor - 1, int(std::floor(yc + e))));
    }
}

/// The pixels the lines cover at all.
std::int64_t coveredPixels()
{
    std::int64_t n = 0;
    for (const AiCanvas::Line &l : scene().lines)
        eachSpan(l, [&n](bool, int, int r0, int r1) { n += std::max(0, r1 - r0 + 1); });
    return n;
}

/// The least a covered pixel's read, blend and write can cost: the same number of pixels as
/// the lines cover, composed eight at a time with one coverage each over a band of the frame
/// that stays in the cache (no walk, no coverage from geometry). The lines' row cannot beat it.
__attribute__((target("avx2"))) void plainBlend(std::uint32_t *band, std::int64_t pixels)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i colour = _mm256_unpacklo_epi8(_mm256_set1_epi32(0x66395E88), zero);
    const __m256i k256 = _mm256_set1_epi16(256);
    const std::int64_t size = std::int64_t(kFrame.width()) * 16;
    __m256i a = _mm256_set1_epi16(200);
    for (std::int64_t done = 0; done < pixels;) {
        const std::int64_t n = std::min(size, pixels - done);
        for (std::int64_t i = 0; i + 8 <= n; i += 8) {
            auto *p = reinterpret_cast<__m256i *>(band + i);
            const __m256i d = _mm256_loadu_si256(p);
            const __m256i s = _mm256_srli_epi16(_mm256_mullo_epi16(colour, a), 8);
            const __m256i inv = _mm256_sub_epi16(
                k256, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF));
            const __m256i lo = _mm256_add_epi16(
                s, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv), 8));
            const __m256i hi = _mm256_add_epi16(
                s, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv), 8));
            _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
            a = _mm256_xor_si256(a, _mm256_set1_epi16(1));
        }
        done += n;
    }
}

void BM_LinesPlainBlend(benchmark::State &state)
{
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("no AVX2");
        return;
    }
    const std::int64_t pixels = coveredPixels();
    std::vector<std::uint32_t> band(std::size_t(kFrame.width()) * 16, 0xFF000000u);
    for (auto _ : state) {
        plainBlend(band.data(), pixels);
        benchmark::DoNotOptimize(band.data());
    }
    state.counters["covered_px"] = double(pixels);
}
BENCHMARK(BM_LinesPlainBlend)->Unit(benchmark::kMillisecond)->Iterations(40);

/// Where the lines' runs of four pixels start in the frame, in the order the canvas's pass
/// meets them (band by band of kPassRows rows, each band's lines in order): each row of a steep
/// line from the floor of its lower edge, each row of a shallow one from the first column it
/// covers.
std::vector<std::uint32_t> lineGroups()
{
    std::vector<std::pair<int, std::uint32_t>> groups; // band, offset
    const int w = kFrame.width();
    for (const AiCanvas::Line &l : scene().lines) {
        std::vector<std::pair<int, int>> runs(std::size_t(kFrame.height()), {w, -1});
        eachSpan(l, [&runs](bool steep, int x, int r0, int r1) {
            if (steep) {
                runs[std::size_t(x)] = {r0, r1};
                return;
            }
            for (int r = r0; r <= r1; ++r) {
                runs[std::size_t(r)].first = std::min(runs[std::size_t(r)].first, x);
                runs[std::size_t(r)].second = std::max(runs[std::size_t(r)].second, x);
            }
        });
        for (int y = 0; y < kFrame.height(); ++y) {
            const auto [c0, c1] = runs[std::size_t(y)];
            for (int c = std::min(c0, w - 4); c <= c1; c += 4)
                groups.push_back({y / kPassRows, std::uint32_t(y * w + std::min(c, w - 4))});
        }
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::uint32_t> out;
    for (const auto &g : groups)
        out.push_back(g.second);
    return out;
}

/// The lines' runs of four pixels composed where they lie, in the pass's order, with one
/// coverage each (no walk, no coverage from geometry): what the frame's memory allows.
void BM_LinesPlainGroups(benchmark::State &state)
{
    const std::vector<std::uint32_t> groups = lineGroups();
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    auto *bits = reinterpret_cast<std::uint32_t *>(frame.bits());
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(0x66395E88), zero);
    const __m128i k256 = _mm_set1_epi16(256);
    const __m128i a = _mm_set1_epi16(200);
    for (auto _ : state) {
        frame.fill(0xFF000000);
        for (const std::uint32_t g : groups) {
            auto *p = reinterpret_cast<__m128i *>(bits + g);
            const __m128i d = _mm_loadu_si128(p);
            const __m128i s = _mm_srli_epi16(_mm_mullo_epi16(colour, a), 8);
            const __m128i inv =
                _mm_sub_epi16(k256, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
            const __m128i lo = _mm_add_epi16(
                s, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv), 8));
            const __m128i hi = _mm_add_epi16(
                s, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv), 8));
            _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["groups"] = double(groups.size());
}
BENCHMARK(BM_LinesPlainGroups)->Unit(benchmark::kMillisecond)->Iterations(40);

/// The coverages of two runs of four pixels from their `L` (pixels' distances from a line's
/// lower edge across it), as the canvas computes them.
__attribute__((target("avx2"))) inline __m256i walkCover(__m256 L, __m256 twoE)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 c =
        _mm256_max_ps(zero, _mm256_sub_ps(_mm256_min_ps(_mm256_set1_ps(1), _mm256_add_ps(L, twoE)),
                                          _mm256_max_ps(zero, L)));
    return _mm256_cvttps_epi32(
        _mm256_add_ps(_mm256_mul_ps(c, _mm256_set1_ps(256)), _mm256_set1_ps(0.5f)));
}

/// The canvas's walk of the lines without its blending: band by band (kPassRows) of each line,
/// a steep line's rows four a step (edges, floors and coverages in one vector step), a shallow
/// line's groups of four columns with a fixed number of rows two a step, every coverage summed
/// instead of composed. What the walk costs with no pixel read or written.
__attribute__((target("avx2"))) std::int64_t walkLines(const std::vector<AiCanvas::Line> &lines)
{
    const int w = kFrame.width();
    const int h = kFrame.height();
    __m256i sum = _mm256_setzero_si256();
    const __m256 idx = _mm256_set_ps(3, 2, 1, 0, 3, 2, 1, 0);
    for (const AiCanvas::Line &l : lines) {
        double ax = l.a.x(), ay = l.a.y(), bx = l.b.x(), by = l.b.y();
        const bool steep = std::fabs(by - ay) > std::fabs(bx - ax);
        if (steep) {
            std::swap(ax, ay);
            std::swap(bx, by);
        }
        if (ax > bx) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const double k = (by - ay) / std::max(bx - ax, 1e-9);
        const double e = l.width * std::sqrt(1 + k * k) / 2;
        const double twoE = 2 * e;
        const __m256 te = _mm256_set1_ps(float(twoE));
        const int major = steep ? h : w;
        ax = std::max(ax, -1.0);
        bx = std::min(bx, major + 1.0);
        const int rowBegin =
            std::clamp(int(std::floor(steep ? ax : std::min(ay, by) - e - 1)), 0, h);
        const int rowEnd = std::clamp(int(std::ceil(steep ? bx : std::max(ay, by) + e + 1)), 0, h);
        for (int band0 = rowBegin / kPassRows * kPassRows; band0 < rowEnd; band0 += kPassRows) {
            const int y0 = std::max(band0, rowBegin);
            const int y1 = std::min(band0 + kPassRows, rowEnd);
            if (steep) {
                const __m256d base = _mm256_set1_pd(ay + (0.5 - ax) * k - e);
                const __m256d vk = _mm256_set1_pd(k);
                for (int y = y0; y < y1; y += 4) {
                    const __m256d lo = _mm256_add_pd(
                        base, _mm256_mul_pd(
                                  _mm256_add_pd(_mm256_set1_pd(y), _mm256_set_pd(3, 2, 1, 0)), vk));
                    const __m128i x = _mm256_cvttpd_epi32(lo);
                    const __m256 f = _mm256_castps128_ps256(
                        _mm256_cvtpd_ps(_mm256_sub_pd(lo, _mm256_cvtepi32_pd(x))));
                    sum = _mm256_add_epi32(
                        sum, _mm256_add_epi32(
                                 _mm256_castsi128_si256(x),
                                 walkCover(
                                     _mm256_sub_ps(_mm256_permutevar8x32_ps(
                                                       f, _mm256_set_epi32(1, 1, 1, 1, 0, 0, 0, 0)),
                                                   idx),
                                     te)));
                    sum = _mm256_add_epi32(
                        sum,
                        walkCover(_mm256_sub_ps(_mm256_permutevar8x32_ps(
                                                    f, _mm256_set_epi32(3, 3, 3, 3, 2, 2, 2, 2)),
                                                idx),
                                  te));
                }
                continue;
            }
            const double edge0 = ay + (0.5 - ax) * k - e;
            const double lowK = std::min(0.0, 3 * k);
            const int rows = (int(std::floor(3 * std::fabs(k) + twoE)) + 3) & ~1;
            // The columns meeting the band's rows, as the canvas finds them.
            const double inv = std::fabs(k) > 1e-9 ? 1 / k : 0;
            const double first = std::max(0.0, std::floor(ax));
            const double last = std::min(w - 1.0, std::ceil(bx) - 1);
            double from = first;
            double to = last;
            if (inv != 0) {
                const double low0 = ax - 0.5 + ((k > 0 ? -e : 1 + e) - ay) * inv;
                const double high0 = ax - 0.5 + ((k > 0 ? 1 + e : -e) - ay) * inv;
                from = std::clamp(low0 + (k > 0 ? y0 : y1 - 1) * inv, first, last + 1);
                to = std::clamp(high0 + (k > 0 ? y1 - 1 : y0) * inv, first - 1, last);
            }
            const __m256 dlIdx = _mm256_mul_ps(_mm256_set1_ps(float(k)), idx);
            for (int x = int(std::floor(from)); x <= int(std::ceil(to)); x += 4) {
                const double g = edge0 + x * k;
                const int top = int(std::floor(g + lowK));
                const int r0 = std::max(y0, top);
                const int r1 = std::min(y1, top + rows);
                const __m256 Lg = _mm256_add_ps(_mm256_set1_ps(float(g - r0)), dlIdx);
                __m256 j = _mm256_setr_ps(0, 0, 0, 0, 1, 1, 1, 1);
                for (int r = r0; r < r1; r += 2) {
                    sum = _mm256_add_epi32(sum, walkCover(_mm256_sub_ps(Lg, j), te));
                    j = _mm256_add_ps(j, _mm256_set1_ps(2));
                }
            }
        }
    }
    alignas(32) std::int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(lanes), sum);
    std::int64_t total = 0;
    for (const std::int32_t v : lanes)
        total += v;
    return total;
}

void BM_LinesWalk(benchmark::State &state)
{
    if (!__builtin_cpu_supports("avx2")) {
        state.SkipWithError("no AVX2");
        return;
    }
    const Scene &s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(walkLines(s.lines));
}
BENCHMARK(BM_LinesWalk)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_LinesQPainter(benchmark::State &state)
{
    const Scene &s = scene();
    std::array<std::vector<QLineF>, kTints> groups;
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        groups[std::size_t(s.lineGroup[i])].push_back(QLineF(s.lines[i].a, s.lines[i].b));
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(0xFF000000);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        for (int g = 0; g < kTints; ++g) {
            QColor colour = QColor::fromRgba(kTintColours[std::size_t(g)]);
            colour.setAlpha(0x66);
            p.setPen(QPen(colour, 0.9 + (1.3 * g) / (kTints - 1)));
            p.drawLines(groups[std::size_t(g)].data(), int(groups[std::size_t(g)].size()));
        }
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_LinesQPainter)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    kPinToOneCore();
    return kWidgetBenchMain(argc, argv);
}
