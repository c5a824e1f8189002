// The workbook reader over any bytes: it answers sheets or one of its error codes, and the
// sheets keep the row and column limits, rectangular rows and non-empty cell texts.
#include "viewers/viewer_sheets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SheetRead read = readXlsx(bytes);
    if (!read.ok()) {
        if (!read.tabs.isEmpty() ||
            (read.error != u"bad_file" && read.error != u"too_big" && read.error != u"encrypted"))
            __builtin_trap();
        return 0;
    }
    if (read.tabs.isEmpty())
        __builtin_trap();
    for (const SheetTab &tab : read.tabs) {
        if (tab.name.isEmpty() || tab.rows.size() > ksheet::kMaxRows || tab.cols > ksheet::kMaxCols)
            __builtin_trap();
        for (const auto &row : tab.rows) {
            if (row.size() != tab.cols)
                __builtin_trap();
            for (const auto &cell : row) {
                if (cell && cell->text.isEmpty())
                    __builtin_trap();
            }
        }
        for (auto it = tab.colWidths.cbegin(); it != tab.colWidths.cend(); ++it) {
            if (it.key() < 0 || it.key() >= ksheet::kMaxCols)
                __builtin_trap();
        }
    }
    return 0;
}
