// The default material of GLB files: never fails; a changed file keeps a header that fits.
#include "viewers/cad3d/mesh_to_glb.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray out = glbWithDefaultMaterial(bytes);
    if (out.isSharedWith(bytes))
        return 0;
    if (out.size() < 20 || qFromLittleEndian<quint32>(out.constData() + 8) != quint32(out.size()) ||
        qFromLittleEndian<quint32>(out.constData() + 12) % 4 != 0)
        __builtin_trap();
    return 0;
}
