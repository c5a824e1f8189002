// Part ranges of GLB files: nothing, or ranges of non-negative vertex counts.
#include "viewers/cad3d/cad_mesh.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto ranges = cadGlbPartRanges(bytes)) {
        for (const CadPartRange &range : *ranges) {
            if (range.vertexCount < 0)
                __builtin_trap();
        }
    }
    return 0;
}
