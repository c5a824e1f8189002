// A deck from the server: the text as JSON, whose asset addresses the store collects (at any
// depth), and the same bytes as the head of a downloaded asset under a few names and types.
#include "core/json.h"
#include "screens/presentations/presentation_store.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<kjson::Value> parsed = kjson::parse(bytes);
        parsed && parsed->is_object()) {
        for (const QString &address : PresentationStore::assetsOf(parsed->as_object()))
            (void)PresentationStore::fileName(address);
    }
    const QByteArray head = bytes.left(PresentationStore::kHeadBytes);
    for (const char *path : {"/assets/m.glb", "/assets/i.SVG?v=1", "/assets/p.png"}) {
        for (const char *type : {"", "text/html", "model/gltf-binary"})
            (void)PresentationStore::validAsset(QString::fromLatin1(path),
                                                QString::fromLatin1(type), head);
    }
    (void)PresentationStore::fileName(QString::fromUtf8(bytes.left(512)));
    return 0;
}
