// Word and PowerPoint text over any bytes (the first byte picks the reader): pages or one of
// the error codes; a document gives one page, slides count from 1 without gaps, and no block
// is blank.
#include "viewers/viewer_office.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool slides = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const OfficeRead read =
        readOfficeText(slides ? QStringLiteral("pptx") : QStringLiteral("docx"), bytes);
    if (!read.ok()) {
        if (!read.pages.isEmpty() ||
            (read.error != u"bad_file" && read.error != u"too_big" && read.error != u"encrypted"))
            __builtin_trap();
        return 0;
    }
    if (!slides && (read.pages.size() != 1 || read.pages.at(0).slide != 0))
        __builtin_trap();
    for (qsizetype i = 0; i < read.pages.size(); ++i) {
        const OfficePage &page = read.pages.at(i);
        if (slides && page.slide != i + 1)
            __builtin_trap();
        for (const OfficeBlock &block : page.blocks) {
            if (block.text.trimmed().isEmpty())
                __builtin_trap();
        }
    }
    return 0;
}
