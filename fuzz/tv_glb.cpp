// Model files through the television kit's GLB reader, and raw compressed streams through the
// view decoders. A GLB (first byte 'g') either fails with a named error or gives a model whose
// lists fit together and stay within the limits; any other input is a compressed stream whose
// first four bytes pick the mode, count, stride and filter.
#include "kits/tv_frame/meshopt_decode.h"
#include "kits/tv_frame/tv_frame.h"

#include <cstddef>
#include <cstdint>

namespace {

void checkModel(const Vadu3dModel &model)
{
    const std::size_t vertices = model.positions.size() / 3;
    if (model.positions.size() % 3 != 0 || model.normals.size() != model.positions.size() ||
        model.colors.size() != model.positions.size() || model.indices.size() % 3 != 0 ||
        model.doubleSided.size() != model.indices.size() / 3 || model.indices.empty())
        __builtin_trap();
    // Splitting long edges stops once the list holds its limit; what was pending still lands.
    if (model.indices.size() > 3 * kVadu3dMaxTriangles + kVadu3dRefineMaxIndices + 3 * 2 * 13)
        __builtin_trap();
    for (const std::uint32_t index : model.indices) {
        if (index >= vertices)
            __builtin_trap();
    }
    for (const float channel : model.colors) {
        if (!(channel >= 0 && channel <= 1))
            __builtin_trap();
    }
}

void decodeStream(const uint8_t *data, size_t size)
{
    static const char *const modes[] = {"ATTRIBUTES", "TRIANGLES", "INDICES"};
    static const char *const filters[] = {"NONE", "OCTAHEDRAL", "EXPONENTIAL"};
    const int mode = data[0] % 3;
    const std::size_t count = mode == 1 ? 3 * std::size_t(data[1]) : std::size_t(data[1]) * 4;
    const std::size_t stride =
        mode == 0 ? 4 * (1 + std::size_t(data[2] % 64)) : (data[2] & 1 ? 4 : 2);
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4));
    try {
        const QByteArray out = vaduMeshoptDecodeView(
            QLatin1String(modes[mode]), QLatin1String(filters[data[3] % 3]), count, stride, stream);
        if (std::size_t(out.size()) != count * stride)
            __builtin_trap();
    } catch (const Vadu3dError &error) {
        if (!error.code().startsWith(QLatin1String("meshopt_")))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size >= 4 && data[0] != 'g') {
        decodeStream(data, size);
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        checkModel(vadu3dParseGlb(bytes));
    } catch (const Vadu3dError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    }
    return 0;
}
