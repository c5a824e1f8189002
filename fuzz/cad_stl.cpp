// STL files, binary and ASCII: a named error, or whole triangles (nine floats each) within the
// triangle limit; text read in slices reads as in one.
#include "viewers/cad3d/mesh_to_glb.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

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
    // Read as text in three slices cut anywhere, the same floats or the same error as in one.
    const auto textOf = [&bytes](std::span<const std::size_t> cuts, KUnsetList<float> &out) {
        try {
            out = cad_detail::parseStlTextSlices(bytes, cuts);
        } catch (const MeshModelError &error) {
            return error.code();
        }
        return QString();
    };
    KUnsetList<float> whole;
    KUnsetList<float> sliced;
    const std::size_t cuts[] = {size / 3, std::min(size, size / 2 + size % 7), size};
    if (textOf({}, whole) != textOf(cuts, sliced) || whole.size() != sliced.size() ||
        (!whole.empty() && std::memcmp(whole.data(), sliced.data(), whole.size() * 4) != 0))
        __builtin_trap();
    return 0;
}
