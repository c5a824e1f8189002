// CSV and TSV text (the first byte picks the extension) decoded and read into a sheet: the
// limits hold, no row is longer than the sheet's width and no stored cell is empty.
#include "viewers/viewer_files.h"
#include "viewers/viewer_sheets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString ext = data[0] & 1 ? QStringLiteral("tsv") : QStringLiteral("csv");
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const auto [clean, text] = decodeViewerText(bytes);
    const SheetTab tab = readCsv(text, ext, QStringLiteral("fuzz.") + ext);
    if (tab.rows.size() > ksheet::kMaxRows || tab.cols > ksheet::kMaxCols ||
        !tab.colWidths.isEmpty())
        __builtin_trap();
    if (!tab.rows.isEmpty() && tab.rows.last().isEmpty())
        __builtin_trap();
    for (const auto &row : tab.rows) {
        if (row.size() > tab.cols || (!row.isEmpty() && !row.last()))
            __builtin_trap();
        for (const auto &cell : row) {
            if (cell && cell->text.isEmpty())
                __builtin_trap();
        }
    }
    const QChar delimiter = sheetGuessDelimiter(text, ext);
    if (delimiter != u',' && delimiter != u';' && delimiter != u'\t' && delimiter != u'|')
        __builtin_trap();
    return 0;
}
