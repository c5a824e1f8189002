// .gltf files: the scan for buffers outside the file, then the packing of the embedded ones into
// a GLB whose header and chunks fit together.
#include "viewers/cad3d/mesh_to_glb.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)gltfExternalUris(bytes);
    } catch (const MeshModelError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    }
    try {
        const QByteArray glb = gltfBuildGlb(bytes);
        if (glb.size() < 20 || glb.size() % 4 != 0 ||
            qFromLittleEndian<quint32>(glb.constData() + 8) != quint32(glb.size()) ||
            20 + qFromLittleEndian<quint32>(glb.constData() + 12) > quint32(glb.size()))
            __builtin_trap();
    } catch (const MeshModelError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    }
    return 0;
}
