// STL files, binary and ASCII: a named error, or whole triangles (nine floats each) within the
// triangle limit.
#include "viewers/cad3d/mesh_to_glb.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const KUnsetList<float> positions = parseStl(bytes);
        if (positions.size() % 9 != 0 || positions.size() / 9 > kMeshMaxTriangles)
            __builtin_trap();
    } catch (const MeshModelError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    }
    return 0;
}
