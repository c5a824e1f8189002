// Pictures from outside that claim far more pixels than their bytes: a map tile of 53 KB that
// claims 4000 × 4000 (refused from its header, against decoding an ordinary 256-pixel tile in
// the same run), one of 1024 × 1024 decoded down to its layer's 256, and a wiki picture of
// 5600 × 5600 (100 KB) decoded for an article column at device ratio 2. The `decoded_mib`
// counter is what the decode keeps. Run with `make bench BENCH=hostile_pictures`.
#include "bench_support.h"

#include "core/map/tile_loader.h"
#include "kits/wiki/wiki.h"

#include <QBuffer>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xEE, 0xEC, 0xE6));
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

void BM_TileDecode(benchmark::State &state)
{
    const int side = int(state.range(0));
    const QByteArray bytes = png(QSize(side, side));
    QImage tile;
    for (auto _ : state) {
        tile = KTileLoader::decode(bytes, 256);
        benchmark::DoNotOptimize(tile.constBits());
    }
    state.counters["file_kb"] = double(bytes.size()) / 1024;
    state.counters["decoded_mib"] = double(tile.sizeInBytes()) / (1 << 20);
}
BENCHMARK(BM_TileDecode)->Arg(256)->Arg(1024)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_WikiPictureDecode(benchmark::State &state)
{
    QByteArray bytes = png(QSize(5600, 5600));
    QImage picture;
    for (auto _ : state) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        picture = WikiImage::decode(&in, QSize(1640, 1040));
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["file_kb"] = double(bytes.size()) / 1024;
    state.counters["decoded_mib"] = double(picture.sizeInBytes()) / (1 << 20);
}
BENCHMARK(BM_WikiPictureDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
