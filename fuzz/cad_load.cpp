// The whole load of a model file: the first byte picks the name ("m.stl", "m.obj", "m.gltf",
// "m.glb", "preview.glb"), the rest is the file. It ends in a named error of its own type or in
// a model whose numbers point inside it.
#include "kits/tv_frame/tv_frame.h"
#include "viewers/cad3d/mesh_to_glb.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char *const names[] = {"m.stl", "m.obj", "m.gltf", "m.glb", "preview.glb"};
    const QString name = QString::fromLatin1(names[data[0] % 5]);
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        const CadModel model = loadCadModelNow(name, bytes);
        const std::size_t vertices = model.positions.size() / 3;
        for (const uint32_t index : model.indices) {
            if (index >= vertices)
                __builtin_trap();
        }
        for (const int32_t part : model.triPart) {
            if (part < 0 || std::size_t(part) >= model.parts->size())
                __builtin_trap();
        }
    } catch (const MeshModelError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    } catch (const CadModelError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    } catch (const Vadu3dError &error) {
        if (error.code().isEmpty())
            __builtin_trap();
    }
    return 0;
}
