// The viewer's text decoding (byte-order marks, UTF-16, lenient UTF-8) and its search for the
// picture embedded in CAD part files, over any bytes.
#include "viewers/viewer_files.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto [clean, text] = decodeViewerText(bytes);
    // Never more characters than bytes (UTF-16 gives half, UTF-8 at most one per byte).
    if (text.size() > bytes.size())
        __builtin_trap();
    if (clean && text.contains(QChar(0)) && !bytes.contains('\0'))
        __builtin_trap();
    if (const std::optional<QByteArrayView> png = viewerEmbeddedPng(bytes)) {
        if (png->size() < 2048 || !png->startsWith("\x89PNG\r\n\x1a\n") ||
            !png->sliced(png->size() - 8).startsWith("IEND"))
            __builtin_trap();
        if (png->data() < bytes.constData() ||
            png->data() + png->size() > bytes.constData() + bytes.size())
            __builtin_trap();
    }
    return 0;
}
