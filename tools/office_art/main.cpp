// brisel-office-art: draws every frame of the office characters and every prop on contact sheets.
//
//     brisel-office-art <folder>
//     brisel-office-art --bake <layout.json> <folder>
//
// Writes one straight-alpha PNG per fixed appearance (a person, an agent, both sexes in hair
// styles 0 to 6, the three beards, glasses, jacket, tie, a uniform with its cap, an agent
// without headset, a robot and the dog) and index.json, which names every frame key
// ("ch:<sheet>:<frame>") with its place on its sheet; then one PNG per kind of prop (furniture,
// street and warehouse, factory machines, wall and floor decor with the pixel font) and
// props_index.json, which names every prop by its atlas key (decorations that the background
// draws by "bg:" and their arguments) with its rectangle. The reference pictures of the tests in
// tests/fixtures/kits/office_art are these files.
//
// With --bake it bakes the office of a layout (the "layout" map of the office's layout answer, or
// that answer whole) with the demo characters, as the office view does, and writes the four
// pictures of the bake (background.png, atlas.png, skyline.png, skyline_hazed.png) and the atlas
// rectangles of every key (rects.json).
// Exit status 0 on success, 1 when a file cannot be read or written or the bake fails, 2 on bad
// arguments.
#include "kits/tv_office_world/model/office_art/bake.h"
#include "kits/tv_office_world/model/office_art/contact_sheets.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

bool writeFile(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QSaveFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) >= 0 &&
           file.commit();
}

bool writePicture(const QDir &folder, const QString &name, const QByteArray &bytes, int width,
                  int height)
{
    const QImage image(reinterpret_cast<const uchar *>(bytes.constData()), width, height, width * 4,
                       QImage::Format_RGBA8888_Premultiplied);
    return image.save(folder.filePath(name), "PNG");
}

int bake(const char *layoutPath, const QDir &folder)
{
    QFile file(QString::fromLocal8Bit(layoutPath));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "brisel-office-art: cannot read %s\n", layoutPath);
        return 1;
    }
    const std::optional<kjson::Value> parsed = kjson::parse(file.readAll());
    if (!parsed || !parsed->is_object()) {
        std::fprintf(stderr, "brisel-office-art: %s is not a JSON map\n", layoutPath);
        return 1;
    }
    kjson::Object layout = parsed->get_object();
    if (const kjson::Object *inner = kjson::obj(kjson::at(layout, "layout")))
        layout = *inner;
    office_art::OBaked baked;
    try {
        baked = office_art::bakeOffice(layout, office_art::demoCharRequests());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "brisel-office-art: the bake failed: %s\n", error.what());
        return 1;
    }
    const bool written =
        writePicture(folder, QStringLiteral("background.png"), baked.backgroundBytes,
                     baked.backgroundWidth, baked.backgroundHeight) &&
        writePicture(folder, QStringLiteral("atlas.png"), baked.atlasBytes, baked.atlasWidth,
                     baked.atlasHeight) &&
        writePicture(folder, QStringLiteral("skyline.png"), baked.skylineBytes, baked.skylineWidth,
                     office_art::kSkylineH) &&
        writePicture(folder, QStringLiteral("skyline_hazed.png"), baked.hazedSkylineBytes,
                     baked.skylineWidth, office_art::kSkylineH) &&
        writeFile(folder, QStringLiteral("rects.json"), office_art::bakedRectsJson(baked.rects));
    if (!written) {
        std::fprintf(stderr, "brisel-office-art: cannot write the bake into %s\n",
                     qPrintable(folder.absolutePath()));
        return 1;
    }
    std::printf("background %d × %d, atlas %d × %d with %lld sprites, skyline %d × %d in %s\n",
                baked.backgroundWidth, baked.backgroundHeight, baked.atlasWidth, baked.atlasHeight,
                qlonglong(baked.rects.size()), baked.skylineWidth, office_art::kSkylineH,
                qPrintable(folder.absolutePath()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool baking = argc == 4 && std::strcmp(argv[1], "--bake") == 0;
    if (argc != 2 && !baking) {
        std::fprintf(stderr, "usage: brisel-office-art <folder>\n"
                             "       brisel-office-art --bake <layout.json> <folder>\n");
        return 2;
    }
    if (baking) {
        const QDir folder(QString::fromLocal8Bit(argv[3]));
        if (!folder.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "brisel-office-art: cannot make %s\n", argv[3]);
            return 1;
        }
        return bake(argv[2], folder);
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
