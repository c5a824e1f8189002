// Wiki pictures from the wiki's picture cache, any bytes: a picture that fits the box it is
// decoded for, or none; a file that claims more than the pixel cap is never decoded.
#include "kits/wiki/wiki.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Image plugins (JPEG, WebP …) load through the application's library paths.
    static int argc = 1;
    static char name[] = "fuzz_wiki_picture";
    static char *argv[] = {name, nullptr};
    static auto *app = new QCoreApplication(argc, argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QSize box : {QSize(820, 520), QSize(64, 2000)}) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        const QImage picture = WikiImage::decode(&in, box);
        if (picture.isNull())
            continue;
        // A quarter turn swaps the box the file's own orientation is fitted to.
        const bool fits = (picture.width() <= box.width() && picture.height() <= box.height()) ||
                          (picture.width() <= box.height() && picture.height() <= box.width());
        if (!fits)
            __builtin_trap();
    }
    return 0;
}
