// Map tile answers, as any tile host may send them (up to the 1 MiB tile limit): a picture no
// larger than its layer's tiles, or none; a tile that claims a huge canvas is never decoded.
#include "core/map/tile_loader.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Image plugins (JPEG, WebP …) load through the application's library paths.
    static int argc = 1;
    static char name[] = "fuzz_map_tile";
    static char *argv[] = {name, nullptr};
    static auto *app = new QCoreApplication(argc, argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (qint64(size) > KTileLoader::kMaxTileBytes)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const int side : {256, 512}) {
        const QImage tile = KTileLoader::decode(bytes, side);
        if (!tile.isNull() && (tile.width() > side || tile.height() > side))
            __builtin_trap();
    }
    // A dark layer's colour matrix on whatever decoded.
    QList<float> matrix(20, 0.0f);
    matrix[0] = matrix[6] = matrix[12] = -1.0f;
    matrix[4] = matrix[9] = matrix[14] = 255.0f;
    matrix[18] = 1.0f;
    const QImage dark = KTileLoader::decode(bytes, 256, matrix);
    if (!dark.isNull() && (dark.width() > 256 || dark.height() > 256))
        __builtin_trap();
    return 0;
}
