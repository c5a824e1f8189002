// The what's-new notes file (packaged or from the notes server): parse, resolve every text,
// merge with itself and write it back.
#include "kits/whats_new/whats_new.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const WhatsNewData notes = WhatsNewData::parse(bytes);
    for (const WhatsNewRelease &release : notes.releases) {
        (void)compareVersions(release.version, QStringLiteral("1.0.0"));
        (void)versionCore(release.version);
        for (const WhatsNewItem &item : release.items) {
            for (const QString &lang : item.text.languages()) {
                (void)normalizeLang(lang);
                (void)item.text.resolve(lang);
                (void)item.imageFor(lang);
            }
            (void)item.text.resolve(QStringLiteral("pt"));
        }
    }
    (void)notes.mergedWith(notes);
    // What the parser keeps is written in the same format and reads back the same.
    const WhatsNewData again = WhatsNewData::fromJson(notes.toJson());
    if (!(again == notes))
        __builtin_trap();
    return 0;
}
