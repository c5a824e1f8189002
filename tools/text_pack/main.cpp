// brisel-text-pack OUTPUT.cpp ROOT DATA.json…: merges the interface texts' data files (the
// shared catalogue in l10n/data and each folder's texts.json) in the order of their paths
// relative to ROOT, which also name them in problems, and writes a C++ source holding their
// packed form (`KTextPack`), which the library compiles in. A problem in the data is printed here
// and kept in the packed form, so the program reports it as well; an unreadable file stops the
// build.
#include "l10n/text_pack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

/// `values` as lines of numbers, `perLine` to a line.
template <typename Value>
QByteArray numbers(const Value *values, size_t count, size_t perLine, const char *format)
{
    QByteArray out;
    out.reserve(qsizetype(count * 8));
    char number[16];
    for (size_t i = 0; i < count; ++i) {
        const int length = std::snprintf(number, sizeof number, format, unsigned(values[i]));
        out.append(number, length).append(i + 1 == count || (i + 1) % perLine == 0 ? ",\n" : ",");
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: brisel-text-pack OUTPUT.cpp ROOT DATA.json…\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[2]));
    QStringList paths;
    for (int i = 3; i < argc; ++i)
        paths.append(QString::fromLocal8Bit(argv[i]));
    // The data files merge in the order of their names: their paths below the root.
    std::sort(paths.begin(), paths.end(), [&root](const QString &a, const QString &b) {
        return root.relativeFilePath(a) < root.relativeFilePath(b);
    });
    if (paths.isEmpty())
        std::fprintf(stderr, "brisel-text-pack: warning: no data files\n");
    QList<std::pair<QString, QByteArray>> files;
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "brisel-text-pack: cannot read %s\n", qPrintable(path));
            return 1;
        }
        files.append({root.relativeFilePath(path), file.readAll()});
    }

    const KTextPack::Packed packed = KTextPack::pack(files);
    for (const QString &problem : packed.problems)
        std::fprintf(stderr, "brisel-text-pack: warning: %s\n", qPrintable(problem));

    QByteArray source =
        "// Written by brisel-text-pack from the interface texts' data files; not to "
        "be edited.\n#include \"l10n/text_pack.h\"\n\nconst uint32_t "
        "kPackedTextWords[] = {\n";
    source += numbers(packed.words.data(), packed.words.size(), 12, "0x%x");
    source += "};\nconst std::size_t kPackedTextWordCount = " +
              QByteArray::number(qsizetype(packed.words.size())) +
              ";\nconst char16_t kPackedText[] = {\n";
    // An empty array is not allowed: a lone 0 stands for no text.
    const std::u16string text = packed.text.empty() ? std::u16string(1, u'\0') : packed.text;
    source += numbers(text.data(), text.size(), 20, "%u");
    source += "};\nconst std::size_t kPackedTextSize = " +
              QByteArray::number(qsizetype(packed.text.size())) + ";\n";

    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size() || !out.commit()) {
        std::fprintf(stderr, "brisel-text-pack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
