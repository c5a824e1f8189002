// Scanned QR texts through the scanner kit's router: any bytes give an action, and the action's
// text is the input trimmed.
#include "kits/qr_scanner/qr_scanner.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const VelmarQrAction action = VelmarQrRouter().parse(text);
    if (action.raw != text.trimmed())
        __builtin_trap();
    if (action.kind == VelmarQrKind::text && action.link)
        __builtin_trap();
    return 0;
}
