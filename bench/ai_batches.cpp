// The AI views' frame canvas on one core (the process is pinned to one processor), 1920 × 1080:
// - 20,000 additive tinted glow sprites of 1.6 to 12 pixels within a quarter of a 16 ms tick,
//   and within half of QPainter drawing the same sprites pre-tinted (drawImage, Plus);
// - 15,000 translucent anti-aliased lines of 10 to 160 pixels (0.9 to 2.2 wide) within half a
//   tick, and within a quarter of QPainter's anti-aliased drawLines of them.
// Run with `make bench BENCH=ai_batches`.
#include "bench_support.h"

#include "kits/tv_ai/tv_ai.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <vector>

namespace {

const QSize kFrame(1920, 1080);
constexpr int kSprites = 20'000;
constexpr int kLines = 15'000;
constexpr int kTints = 8;
constexpr int kGlow = 64;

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
