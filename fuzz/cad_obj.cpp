// OBJ text: a named error, or triangles whose corners all name vertices of the file.
#include "viewers/cad3d/mesh_to_glb.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const ObjMesh mesh =
            parseObj(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
        const std::size_t vertices = mesh.positions.size() / 3;
        if (mesh.indices.empty() || mesh.indices.size() % 3 != 0 || mesh.positions.size() % 3 != 0)
            __builtin_trap();
        for (const uint32_t index : mesh.indices) {
            if (index >= vertices)
                __builtin_trap();
        }
    } catch (const MeshModelError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    }
    return 0;
}
