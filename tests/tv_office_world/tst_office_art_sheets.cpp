// The office characters' and props' contact sheets against their reference pictures in
// tests/fixtures/kits/office_art, word for word. A mismatch leaves the drawn sheet and a
// difference picture beside the test executable and names the first differing frame or prop and
// pixel; BRISEL_UPDATE_GOLDEN=1 writes the references anew instead.
#include "test_support.h"

#include "kits/tv_office_world/model/office_art/contact_sheets.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTest>

#include <thread>

using namespace office_art;

namespace {

// The picture tests read their references here and, in update mode, write them to the same place,
// so the folder lies in the source tree and not in the build folder. It has to exist already:
// saving a picture creates no folders.
QString goldenDir()
{
    return kSourceDir() + QStringLiteral("/tests/fixtures/kits/office_art");
}

// Only the exact text 1 switches to writing. An unset variable reads as an empty string and
// compares as usual, and so does a value such as "true".
bool updating()
{
    return qEnvironmentVariable("BRISEL_UPDATE_GOLDEN") == QLatin1String("1");
}

/// Where a mismatch leaves its pictures: the test's build folder (the run's own temporary
/// folder is removed when it ends).
QDir mismatchDir()
{
    QDir dir(QCoreApplication::applicationDirPath());
    // mkpath() comes first because cd() fails and leaves the folder unchanged when its target does
    // not exist; the pictures would then land beside the executable itself. A folder that is
    // already there is no error.
    dir.mkpath(QStringLiteral("office_art_mismatch"));
    dir.cd(QStringLiteral("office_art_mismatch"));
    return dir;
}

/// Red where the sheets differ, the reference faded elsewhere.
Px differencePicture(const Px &expected, const Px &actual)
{
    // The result takes the drawn sheet's size, so the part of a larger reference beyond that size
    // does not show.
    Px diff(actual.w, actual.h);
    for (int y = 0; y < actual.h; ++y) {
        for (int x = 0; x < actual.w; ++x) {
            // A smaller reference is not read outside its bounds: there the wanted word counts as
            // 0, and a drawn pixel turns red unless its word is 0 too.
            const bool inside = x < expected.w && y < expected.h;
            const std::uint32_t want = inside ? expected.at(x, y) : 0;
            std::uint32_t &word =
                diff.pixels[std::size_t(y) * std::size_t(diff.w) + std::size_t(x)];
            // Matching pixels keep their colour with a quarter of their alpha: the shift by 26
            // leaves alpha's top six bits, the shift by 24 puts them back. 0xFF102030 becomes
            // 0x3F102030.
            word =
                want == actual.at(x, y) ? ((want & 0xFFFFFFu) | ((want >> 26) << 24)) : 0xFFFF0000u;
        }
    }
    return diff;
}

// Contact sheets come first, then prop sheets, each in list order, so two results compare element
// by element. propSheets() is called in here, which makes it part of what two threads run at once.
std::vector<Px> drawAll(const QList<ContactSheet> &sheets)
{
    std::vector<Px> drawn;
    for (const ContactSheet &sheet : sheets)
        drawn.push_back(drawContactSheet(sheet.spec));
    for (const PropSheet &sheet : propSheets())
        drawn.push_back(layoutPropSheet(sheet).picture);
    return drawn;
}

/// The prop under a sheet's pixel, with the pixel within it; the gap between props otherwise.
QString propAt(const PropLayout &layout, int x, int y)
{
    for (const PropPlace &place : layout.places) {
        // Right and lower edges are exclusive: a place at x 10 with width 5 covers 10 to 14, and
        // 15 is outside it.
        if (x >= place.x && y >= place.y && x < place.x + place.w && y < place.y + place.h) {
            return QStringLiteral("prop %1, pixel (%2, %3)")
                .arg(place.key)
                .arg(x - place.x)
                .arg(y - place.y);
        }
    }
    return QStringLiteral("the gap at (%1, %2)").arg(x).arg(y);
}

} // namespace

// Each slot is a test of its own and the class holds no data, so the tests run alone or in any
// order. The two picture tests collect mismatches over all sheets and fail once at the end, so one
// run shows every sheet that changed.
class TstOfficeArtSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sheetsMatchTheirReferences()
    {
        const QList<ContactSheet> sheets = contactSheets();
        QCOMPARE(sheets.size(), 26);
        QStringList mismatches;
        for (const ContactSheet &sheet : sheets) {
            const Px actual = drawContactSheet(sheet.spec);
            QCOMPARE(actual.w, kSheetW);
            QCOMPARE(actual.h, kSheetH);
            const QString file = sheet.name + QStringLiteral(".png");
            // The size checks above hold in update mode too; only the comparison is skipped, so
            // the mismatch list stays empty and the test passes.
            if (updating()) {
                QVERIFY(pxImage(actual).save(QDir(goldenDir()).filePath(file), "PNG"));
                continue;
            }
            const QImage stored(QDir(goldenDir()).filePath(file));
            QVERIFY2(!stored.isNull(), qPrintable(file + QStringLiteral(" is missing")));
            const Px expected = imagePx(stored);
            if (expected == actual)
                continue;
            QString first;
            // Both loop conditions look at the message, so the search stops at the first
            // difference in reading order, top row first.
            for (int y = 0; y < actual.h && first.isEmpty(); ++y) {
                for (int x = 0; x < actual.w && first.isEmpty(); ++x) {
                    const bool inside = x < expected.w && y < expected.h;
                    if (!inside || expected.at(x, y) != actual.at(x, y)) {
                        // The remainders turn a sheet position into one within its frame. The
                        // words are padded to eight hex digits, so a transparent pixel still shows
                        // its leading 00 alpha.
                        first = QStringLiteral("%1: frame %2, pixel (%3, %4) is %5, expected %6")
                                    .arg(file, sheetFrameKey(sheet.name, x, y))
                                    .arg(x % kCharW)
                                    .arg(y % kCharH)
                                    .arg(actual.at(x, y), 8, 16, QLatin1Char('0'))
                                    .arg(inside ? expected.at(x, y) : 0, 8, 16, QLatin1Char('0'));
                    }
                }
            }
            const QDir out = mismatchDir();
            QVERIFY(pxImage(actual).save(out.filePath(sheet.name + QStringLiteral(".actual.png")),
                                         "PNG"));
            QVERIFY(pxImage(differencePicture(expected, actual))
                        .save(out.filePath(sheet.name + QStringLiteral(".diff.png")), "PNG"));
            mismatches.append(first + QStringLiteral(" (pictures in ") + out.path() +
                              QLatin1Char(')'));
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }

    void propSheetsMatchTheirReferences()
    {
        const std::vector<PropSheet> sheets = propSheets();
        QCOMPARE(sheets.size(), std::size_t(4));
        QStringList mismatches;
        for (const PropSheet &sheet : sheets) {
            const PropLayout layout = layoutPropSheet(sheet);
            // A reference into the layout, which is kept because propAt() later needs its places
            // to name the prop.
            const Px &actual = layout.picture;
            const QString file = sheet.name + QStringLiteral(".png");
            if (updating()) {
                QVERIFY(pxImage(actual).save(QDir(goldenDir()).filePath(file), "PNG"));
                continue;
            }
            const QImage stored(QDir(goldenDir()).filePath(file));
            QVERIFY2(!stored.isNull(), qPrintable(file + QStringLiteral(" is missing")));
            const Px expected = imagePx(stored);
            if (expected == actual)
                continue;
            QString first;
            // Prop sheets have no fixed size to check against, so the sizes are compared here. A
            // size message also keeps the pixel loop below from starting, and that loop relies on
            // it: it reads the reference without a bounds check.
            if (expected.w != actual.w || expected.h != actual.h) {
                first = QStringLiteral("%1: %2 x %3, expected %4 x %5")
                            .arg(file)
                            .arg(actual.w)
                            .arg(actual.h)
                            .arg(expected.w)
                            .arg(expected.h);
            }
            for (int y = 0; y < actual.h && first.isEmpty(); ++y) {
                for (int x = 0; x < actual.w && first.isEmpty(); ++x) {
                    if (expected.at(x, y) != actual.at(x, y)) {
                        first = QStringLiteral("%1: %2 is %3, expected %4")
                                    .arg(file, propAt(layout, x, y))
                                    .arg(actual.at(x, y), 8, 16, QLatin1Char('0'))
                                    .arg(expected.at(x, y), 8, 16, QLatin1Char('0'));
                    }
                }
            }
            const QDir out = mismatchDir();
            QVERIFY(pxImage(actual).save(out.filePath(sheet.name + QStringLiteral(".actual.png")),
                                         "PNG"));
            QVERIFY(pxImage(differencePicture(expected, actual))
                        .save(out.filePath(sheet.name + QStringLiteral(".diff.png")), "PNG"));
            mismatches.append(first + QStringLiteral(" (pictures in ") + out.path() +
                              QLatin1Char(')'));
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }

    void propIndexPlacesEveryProp()
    {
        const std::vector<PropSheet> sheets = propSheets();
        const QByteArray index = propSheetIndex(sheets);
        const QString path = QDir(goldenDir()).filePath(QStringLiteral("props_index.json"));
        if (updating()) {
            // QSaveFile replaces the target only on commit(), so a failed write leaves the old
            // reference in place. Unlike in the picture tests, the comparison below runs after an
            // update as well.
            QSaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(index) == index.size());
            QVERIFY(file.commit());
        }
        QCOMPARE(index, kFixture(QStringLiteral("kits/office_art/props_index.json")));
        const boost::json::value parsed =
            kFixtureJson(QStringLiteral("kits/office_art/props_index.json"));
        const kjson::Array *list = kjson::arr(kjson::at(parsed, "sheets"));
        QVERIFY(list);
        QCOMPARE(list->size(), sheets.size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const kjson::Array *sprites = kjson::arr(kjson::at((*list)[i], "sprites"));
            QVERIFY(sprites);
            QCOMPARE(sprites->size(), sheets[i].sprites.size());
            // Each entry names its prop, and its rectangle holds that prop's words.
            const PropLayout layout = layoutPropSheet(sheets[i]);
            // Entries stand in the order of the sheet's sprites, each as key, x, y, width, height.
            // The position is taken from the index and the size is checked against the sprite
            // before the pixels are.
            for (std::size_t n = 0; n < sprites->size(); ++n) {
                const kjson::Array &entry = (*sprites)[n].as_array();
                const PropSprite &sprite = sheets[i].sprites[n];
                QCOMPARE(kjson::str(&entry[0]), sprite.key);
                const int x = int(entry[1].as_int64());
                const int y = int(entry[2].as_int64());
                QCOMPARE(int(entry[3].as_int64()), sprite.px.w);
                QCOMPARE(int(entry[4].as_int64()), sprite.px.h);
                for (int sy = 0; sy < sprite.px.h; ++sy) {
                    // With an entry at (20, 4), the sprite's pixel (3, 2) has to be found at (23,
                    // 6) of the sheet.
                    for (int sx = 0; sx < sprite.px.w; ++sx)
                        QCOMPARE(layout.picture.at(x + sx, y + sy), sprite.px.at(sx, sy));
                }
            }
        }
    }

    void indexNamesEveryFrame()
    {
        const QList<ContactSheet> sheets = contactSheets();
        const QByteArray index = contactSheetIndex(sheets);
        const QString path = QDir(goldenDir()).filePath(QStringLiteral("index.json"));
        if (updating()) {
            QSaveFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(index) == index.size());
            QVERIFY(file.commit());
        }
        QCOMPARE(index, kFixture(QStringLiteral("kits/office_art/index.json")));
        const boost::json::value parsed =
            kFixtureJson(QStringLiteral("kits/office_art/index.json"));
        const kjson::Array *list = kjson::arr(kjson::at(parsed, "sheets"));
        QVERIFY(list);
        QCOMPARE(qsizetype(list->size()), sheets.size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const kjson::Array *frames = kjson::arr(kjson::at((*list)[i], "frames"));
            QVERIFY(frames);
            QCOMPARE(int(frames->size()), kCharFrames);
            // Frames count from 0, so the last entry carries number 107. Checking the last one
            // also catches a numbering that slips along the way.
            const kjson::Array &last = frames->back().as_array();
            QCOMPARE(kjson::str(&last[0]),
                     QStringLiteral("ch:%1:107").arg(sheets[qsizetype(i)].name));
            // The round trip: the entry's x and y, given back to sheetFrameKey(), must yield the
            // entry's own key. The mismatch messages above depend on that mapping.
            QCOMPARE(sheetFrameKey(sheets[qsizetype(i)].name, int(last[1].as_int64()),
                                   int(last[2].as_int64())),
                     kjson::str(&last[0]));
        }
    }

    // Finds state that drawing calls share. The threads only read the common list and each writes
    // its own vector.
    void twoThreadsDrawTheSameWords()
    {
        const QList<ContactSheet> sheets = contactSheets();
        std::vector<Px> first;
        std::vector<Px> second;
        std::thread a([&] { first = drawAll(sheets); });
        std::thread b([&] { second = drawAll(sheets); });
        // Both joins come before any check: a failing check returns from the test, and destroying
        // a thread that is still joinable ends the program.
        a.join();
        b.join();
        // The count rules out that two empty results pass as equal.
        QCOMPARE(first.size(), std::size_t(sheets.size()) + propSheets().size());
        QVERIFY(first == second);
        // A third run on this thread alone shows that running side by side did not change both
        // results in the same way.
        QVERIFY(first == drawAll(sheets));
    }
};

QTEST_MAIN(TstOfficeArtSheets)
#include "tst_office_art_sheets.moc"
