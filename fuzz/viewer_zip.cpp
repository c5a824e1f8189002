// The viewer's ZIP listing and entry reading over any bytes: a damaged archive throws the
// viewer's error, never anything else; an entry read is never longer than it declares.
#include "viewers/viewer_files.h"
#include "viewers/viewer_item.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray archive(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QList<KZipEntry> entries = kzip::list(archive);
        const QList<KZipEntry> shown = kzip::shown(entries);
        if (shown.size() > entries.size())
            __builtin_trap();
        // A few entries: each read is bounded by its declared size.
        for (qsizetype i = 0; i < std::min<qsizetype>(entries.size(), 4); ++i) {
            const KZipEntry &entry = entries.at(i);
            if (entry.size > 4 * 1024 * 1024)
                continue;
            try {
                const QByteArray bytes = kzip::read(archive, entry.index);
                if (bytes.size() != entry.size)
                    __builtin_trap();
            } catch (const KViewerError &) {
            }
            (void)kzip::baseName(entry.path);
            (void)kzip::folderOf(entry.path);
        }
    } catch (const KViewerError &) {
    }
    return 0;
}
