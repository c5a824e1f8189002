// The redaction scanner over any text: it must end, stay within the asked length and leave
// no control characters.
#include "kits/report/scrub.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int max = 1 + data[0] * 8;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString scrubbed = velmarScrub(text, max);
    if (scrubbed.size() > max + 1)
        __builtin_trap();
    for (const QChar c : scrubbed) {
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7F)
            __builtin_trap();
    }
    return 0;
}
