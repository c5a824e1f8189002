// brisel-office-art: draws every frame of the office characters and every prop on contact sheets.
//
//     brisel-office-art <folder>
//
// Writes one straight-alpha PNG per fixed appearance (a person, an agent, both sexes in hair
// styles 0 to 6, the three beards, glasses, jacket, tie, a uniform with its cap, an agent
// without headset, a robot and the dog) and index.json, which names every frame key
// ("ch:<sheet>:<frame>") with its place on its sheet; then one PNG per kind of prop (furniture,
// street and warehouse, factory machines, wall and floor decor with the pixel font) and
// props_index.json, which names every prop by its atlas key (decorations that the background
// draws by "bg:" and their arguments) with its rectangle. The reference pictures of the tests in
// tests/fixtures/kits/office_art are these files.
// Exit status 0 on success, 1 when a file cannot be written, 2 on bad arguments.
#include "kits/tv_presentation/model/office_art/contact_sheets.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brisel-office-art <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "brisel-office-art: cannot make %s\n", argv[1]);
        return 1;
    }
    const QList<office_art::ContactSheet> sheets = office_art::contactSheets();
    for (const office_art::ContactSheet &sheet : sheets) {
        const QString path = folder.filePath(sheet.name + QStringLiteral(".png"));
        if (!office_art::pxImage(office_art::drawContactSheet(sheet.spec)).save(path, "PNG")) {
            std::fprintf(stderr, "brisel-office-art: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QSaveFile index(folder.filePath(QStringLiteral("index.json")));
    if (!index.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        index.write(office_art::contactSheetIndex(sheets)) < 0 || !index.commit()) {
        std::fprintf(stderr, "brisel-office-art: cannot write index.json\n");
        return 1;
    }
    const std::vector<office_art::PropSheet> props = office_art::propSheets();
    std::size_t propCount = 0;
    for (const office_art::PropSheet &sheet : props) {
        const QString path = folder.filePath(sheet.name + QStringLiteral(".png"));
        if (!office_art::pxImage(office_art::layoutPropSheet(sheet).picture).save(path, "PNG")) {
            std::fprintf(stderr, "brisel-office-art: cannot write %s\n", qPrintable(path));
            return 1;
        }
        propCount += sheet.sprites.size();
    }
    QSaveFile propIndex(folder.filePath(QStringLiteral("props_index.json")));
    if (!propIndex.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        propIndex.write(office_art::propSheetIndex(props)) < 0 || !propIndex.commit()) {
        std::fprintf(stderr, "brisel-office-art: cannot write props_index.json\n");
        return 1;
    }
    std::printf("%lld sheets of %d frames and %zu sheets of %zu props in %s\n",
                qlonglong(sheets.size()), office_art::kCharFrames, props.size(), propCount,
                qPrintable(folder.absolutePath()));
    return 0;
}
