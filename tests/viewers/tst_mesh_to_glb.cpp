// Model files into GLB and into the analysed model: names and units, binary and ASCII STL, OBJ,
// .gltf with embedded buffers, the GLB writer and the default material, part ranges from the
// node tree, and the load in its worker with its errors keeping their types.
#include "hostile_meter.h"
#include "kit_samples.h"
#include "test_support.h"

#include "kits/tv_frame/tv_frame.h"
#include "viewers/cad3d/mesh_to_glb.h"

#include <QTest>

#include <boost/json.hpp>

#include <cmath>
#include <cstring>
#include <functional>

using ksamples::Mesh;

namespace {

// Runs the call and turns its outcome into one string that a test can compare: the family of the
// exception, a colon, then its code, or an empty string when nothing was thrown. The prefix
// separates equal codes of different families, as in mesh:degenerate and model:degenerate. An
// exception of another type passes through.
QString failureOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const MeshModelError &error) {
        return QStringLiteral("mesh:") + error.code();
    } catch (const CadModelError &error) {
        return QStringLiteral("model:") + error.code();
    } catch (const Vadu3dError &error) {
        return QStringLiteral("reader:") + error.code();
    }
    return QString();
}

/// The JSON chunk of a GLB, parsed.
boost::json::object glbJson(const QByteArray &glb)
{
    // The first chunk's length lies at byte 12, after the 12-byte file header; its type fills
    // bytes 16 to 19 and its text starts at 20. Nothing is checked here, so the array must be a
    // whole GLB.
    const quint32 length = qFromLittleEndian<quint32>(glb.constData() + 12);
    return boost::json::parse(std::string(glb.constData() + 20, length)).as_object();
}

// Returns the data of the second chunk. It steps over the header and the JSON chunk, then over 8
// bytes of length and type. With a JSON length of 100, the second chunk's length is read at 120
// and its data from 128. A GLB that ends after its JSON gives an empty array; the chunk's type
// isn't looked at.
QByteArray glbBin(const QByteArray &glb)
{
    const quint32 jsonLength = qFromLittleEndian<quint32>(glb.constData() + 12);
    const qsizetype at = 20 + jsonLength;
    if (glb.size() < at + 8)
        return QByteArray();
    return glb.mid(at + 8, qFromLittleEndian<quint32>(glb.constData() + at));
}

// Works on its own copy, so the caller's mesh keeps its size. The product is formed in double and
// rounded to float once.
Mesh scaled(Mesh mesh, double factor)
{
    for (float &value : mesh.positions)
        value = float(value * factor);
    return mesh;
}

// Length comes from strlen, so a text with a zero byte would end early; such input has to go to
// parseObj as a QByteArray.
ObjMesh obj(const char *text)
{
    return parseObj(QByteArrayView(text, qsizetype(std::strlen(text))));
}

/// Keeps a copy of the model as read (its lists pass on to the finished model).
QCoro::Task<void> keepRead(std::shared_ptr<const CadModel> read,
                           std::shared_ptr<const CadModel> *into)
{
    *into = std::make_shared<const CadModel>(*read);
    // Makes the function a coroutine. The copy above is complete by then, so what the caller holds
    // no longer depends on the model whose lists move on.
    co_return;
}

/// The same numbers, bit for bit (a zero's sign included).
template <typename List>
bool sameBits(const List &a, const List &b)
{
    // Sizes are compared first, so memcmp never reads past the shorter list, and empty lists skip
    // it because their data pointer may be null. Unlike ==, this tells -0.0f from 0.0f and lets a
    // NaN equal itself. It suits plain number elements without padding.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data fills the rows for the slot of the same name. The order matters for the first test, which
// measures memory against the peak of the whole process.
class TstMeshToGlb : public QObject {
    Q_OBJECT

private slots:
    void objFanPastTheLimitIsRefusedBeforeItIsBuilt()
    {
        // First of the tests, so that the process's peak is still its own. One face of ten
        // million corners (20 MB): refused once its corners pass the limit,
        // before its fan (120 MB of corners) is made.
        QByteArray text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
        // Three corners take six bytes, so this makes 10,000,002 corners in about 20 MB. They name
        // just three vertices, which leaves the count of corners as the one thing to refuse.
        const QByteArray corners = QByteArray(" 1 2 3").repeated(3'333'334);
        text += corners + "\n";
        // Made once the text exists, so that the text's own bytes aren't taken for memory used by
        // the parser.
        KHostileMeter meter;
        QCOMPARE(failureOf([&] { (void)parseObj(text); }), QStringLiteral("mesh:too_big"));
        QVERIFY2(meter.peakGrowthMiB() < KHostileMeter::peakBoundMiB(64),
                 qPrintable(QString::number(meter.peakGrowthMiB())));
        // Up to the limit a fan stays whole.
        QByteArray most = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf";
        // A fan of n corners has n - 2 triangles. With the limit at 1,500,000, the division gives
        // 500,000 repeats, so 1,500,000 corners and 1,499,998 triangles. The expected count of
        // indices is three per triangle, 3n - 6 = 4,499,994.
        most += QByteArray(" 1 2 3").repeated(qsizetype(kMeshMaxTriangles + 2) / 3) + "\n";
        QCOMPARE(parseObj(most).indices.size(), (kMeshMaxTriangles + 2) / 3 * 3 * 3 - 6);
    }

    void extensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        // The rows fix three rules: what follows the question mark is cut off, the result is in
        // lower case, and the last dot counts, so a.b.OBJ gives obj. A name without a dot gives an
        // empty extension, which modelToGlb treats like glb.
        QTest::newRow("query") << "Part.STL?download=1"
                               << "stl";
        QTest::newRow("no dot") << "model"
                                << "";
        QTest::newRow("glb") << "x.glb"
                             << "glb";
        QTest::newRow("preview") << "preview.glb"
                                 << "glb";
        QTest::newRow("dots") << "a.b.OBJ"
                              << "obj";
    }
    void extensions()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QCOMPARE(meshExtension(name), extension);
    }

    void passedOnUnconverted()
    {
        const QByteArray bytes = ksamples::cubeGlb();
        // isSharedWith holds only when both arrays use the same block of memory, so it proves that
        // the bytes went through without a copy, which comparing contents would not.
        QVERIFY(modelToGlb(QStringLiteral("model"), bytes).isSharedWith(bytes));
        QVERIFY(modelToGlb(QStringLiteral("x.glb"), bytes).isSharedWith(bytes));
        // A large .glb is not refused here (the reader's own limits bound it).
        const QByteArray big(kMeshMaxFileBytes + 1, 'x');
        // These bytes aren't a GLB at all and are one past the file limit, yet they come back
        // untouched: for this extension neither size nor content is judged at this step.
        QVERIFY(modelToGlb(QStringLiteral("big.glb"), big).isSharedWith(big));
        const QByteArray stl = ksamples::stlBinary(ksamples::cubeMesh());
        QVERIFY(modelToGlb(QStringLiteral("Part.STL?download=1"), stl).startsWith("glTF"));
    }

    void units_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("extent");
        QTest::addColumn<double>("size");
        // Extents of 0.5 and 2 in GLB and glTF are taken as metres and come out a thousand times
        // larger, while a GLB of 20 keeps its number. STL and OBJ keep theirs even at 5, so the
        // scaling depends on the format as well as on the extent.
        QTest::newRow("preview of 0.5 m") << "preview.glb" << 0.5 << 500.0;
        QTest::newRow("glb of 20") << "x.glb" << 20.0 << 20.0;
        QTest::newRow("gltf of 2 m") << "x.gltf" << 2.0 << 2000.0;
        QTest::newRow("stl of 5") << "x.stl" << 5.0 << 5.0;
        QTest::newRow("obj of 5") << "x.obj" << 5.0 << 5.0;
    }
    void units()
    {
        QFETCH(QString, name);
        QFETCH(double, extent);
        QFETCH(double, size);
        // The sample cube has sides of 1, so the factor is also the extent along each axis.
        const Mesh cube = scaled(ksamples::cubeMesh(), extent);
        QByteArray bytes;
        const QString extension = meshExtension(name);
        if (extension == QLatin1String("stl"))
            bytes = ksamples::stlBinary(cube);
        else if (extension == QLatin1String("obj"))
            bytes = ksamples::objText(cube);
        else if (extension == QLatin1String("gltf"))
            bytes = ksamples::gltfText(ksamples::meshNodes({cube}));
        else
            bytes = ksamples::meshNodes({cube}).glb();
        const CadModel model = loadCadModelNow(name, bytes);
        // The tolerance is relative, as the coordinates are stored as floats: for 500 it allows an
        // error of 0.0005.
        QVERIFY(std::abs(model.size()[0] - size) < size * 1e-6);
    }

    void stlSizeLimit()
    {
        QByteArray text = ksamples::stlAscii(ksamples::cubeMesh());
        // Blanks after the end of the text change nothing in what it holds, so the file can be
        // grown to exactly the limit and still be a valid cube.
        text.append(QByteArray(kMeshMaxFileBytes - text.size(), ' '));
        // Pins the constant to 150 MiB (150 * 1024 * 1024), so a change of the limit shows up
        // here.
        QCOMPARE(text.size(), qsizetype(157286400));
        QVERIFY(modelToGlb(QStringLiteral("a.stl"), text).startsWith("glTF"));
        // One byte more is refused. The same STL text is also offered as OBJ and glTF, where it
        // would be bad content; the answer is still too_big, so the size is checked before
        // anything is parsed.
        text.append(' ');
        QCOMPARE(failureOf([&] { (void)modelToGlb(QStringLiteral("a.stl"), text); }),
                 QStringLiteral("mesh:too_big"));
        QCOMPARE(failureOf([&] { (void)modelToGlb(QStringLiteral("a.obj"), text); }),
                 QStringLiteral("mesh:too_big"));
        QCOMPARE(failureOf([&] { (void)modelToGlb(QStringLiteral("a.gltf"), text); }),
                 QStringLiteral("mesh:too_big"));
    }

    void stlTooManyTrianglesAllocatesNothing()
    {
        // A binary STL is an 80-byte header, a 4-byte count and 50 bytes per triangle: 12 for the
        // normal, 36 for the corners and 2 for an attribute. The length here agrees with the count
        // of 1,500,001, so the triangle limit is what refuses it, not a damaged size.
        QByteArray bytes(84 + 50 * 1500001, '\0');
        qToLittleEndian<quint32>(1500001, bytes.data() + 80);
        KHostileMeter meter;
        QCOMPARE(failureOf([&] { (void)parseStl(bytes); }), QStringLiteral("mesh:too_big"));
        // The corners alone would need 36 bytes per triangle, about 51 MiB, so a bound of 16 shows
        // that the count is checked before the list is made.
        QVERIFY(meter.peakGrowthMiB() < 16);
    }

    void stlForms_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("floats");
        QTest::addColumn<QString>("failure");
        QByteArray empty(84, '\0');
        QTest::newRow("84 bytes, count 0") << empty << 0 << "";
        const QByteArray solidHeader = ksamples::stlBinary(ksamples::cubeMesh(), "solid cube");
        QTest::newRow("binary with a solid header") << solidHeader << 12 * 9 << "";
        // It has a vertex with three numbers, but it neither starts with solid nor has the length
        // of a binary file, so it is an error and not an empty mesh.
        QTest::newRow("neither") << QByteArray("facet normal 0 0 1 vertex 1 2 3") << 0
                                 << "mesh:bad_file";
        QTest::newRow("ascii") << ksamples::stlAscii(ksamples::cubeMesh()) << 12 * 9 << "";
        QTest::newRow("ascii without vertices") << QByteArray("  SOLID x\nendsolid\n") << 0 << "";
        // Ten vertices make three whole triangles, 27 floats; the tenth vertex is left over and
        // dropped without an error.
        QByteArray ten = "solid t\n";
        for (int i = 0; i < 10; ++i)
            ten += "vertex " + QByteArray::number(i) + " 0 0\n";
        QTest::newRow("10 vertices") << ten << 27 << "";
    }
    void stlForms()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, floats);
        QFETCH(QString, failure);
        KUnsetList<float> positions;
        QCOMPARE(failureOf([&] { positions = parseStl(bytes); }), failure);
        QCOMPARE(int(positions.size()), floats);
        // An STL without triangles is read without complaint, and the refusal comes one step
        // later, in modelToGlb. Both halves are checked, since callers of parseStl have to cope
        // with an empty list themselves.
        if (floats == 0 && failure.isEmpty())
            QCOMPARE(failureOf([&] { (void)modelToGlb(QStringLiteral("x.stl"), bytes); }),
                     QStringLiteral("mesh:empty"));
    }

    void binaryWithASolidHeaderAndATail()
    {
        // Some writers pad a binary file: one byte or a few past the last triangle still read
        // as binary when the header is no text, whatever its first word.
        const QByteArray binary = ksamples::stlBinary(ksamples::cubeMesh(), "solid cube");
        // The cube fills 84 + 50 * 12 = 684 bytes. Tails of 1 and 49 bytes are both shorter than
        // one record, so the 12 triangles in the count still explain the length.
        for (const QByteArray &tail : {QByteArray(1, '\0'), QByteArray(49, ' ')}) {
            KUnsetList<float> positions;
            QCOMPARE(failureOf([&] { positions = parseStl(binary + tail); }), QString());
            QCOMPARE(positions.size(), std::size_t(12 * 9));
            QVERIFY(modelToGlb(QStringLiteral("x.stl"), binary + tail).startsWith("glTF"));
        }
        // A whole record more is no tail; text is never binary.
        QCOMPARE(failureOf([&] { (void)parseStl(binary + QByteArray(50, ' ')); }), QString());
        // With 50 bytes more there is room for a thirteenth record that the count doesn't mention,
        // so the file no longer passes as binary. Its header starts with solid, so it is read as
        // text, and having no vertex in it gives an empty list and no error.
        QCOMPARE(parseStl(binary + QByteArray(50, ' ')).size(), std::size_t(0));
        const QByteArray text = ksamples::stlAscii(ksamples::cubeMesh());
        QCOMPARE(parseStl(text + " ").size(), std::size_t(12 * 9));
    }

    void meshesWithNothingToShowAreRefused()
    {
        // 1,500,000 triangles at one point (75 MB): refused with the reader's error before
        // the GLB is written and analysed.
        QByteArray bytes(84 + 50 * qsizetype(kMeshMaxTriangles), '\0');
        qToLittleEndian<quint32>(quint32(kMeshMaxTriangles), bytes.data() + 80);
        for (qsizetype t = 0; t < qsizetype(kMeshMaxTriangles); ++t) {
            // The offset skips the file header, the earlier records and this record's normal.
            // Triangle 1, number 2 lies at 84 + 50 + 12 + 8 = 154.
            for (int k = 0; k < 9; ++k)
                qToLittleEndian<float>(2.5f, bytes.data() + 84 + 50 * t + 12 + 4 * k);
        }
        {
            // The block ends the meter's life before the smaller cases below. The bytes are built
            // outside it, so the measure is about the load.
            KHostileMeter meter;
            QCOMPARE(failureOf([&] { (void)loadCadModelNow(QStringLiteral("a.stl"), bytes); }),
                     QStringLiteral("mesh:degenerate"));
            QString why;
            QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        }
        // Every triangle on a line is no better; one with an area is enough.
        Mesh line;
        // The corners of triangle i are at x = i, i + 1 and i + 2 on one line: they are three
        // different points, so a test for equal corners alone would not catch them.
        for (int i = 0; i < 10; ++i)
            line.triangle(line.vertex(i, 0, 0), line.vertex(i + 1, 0, 0), line.vertex(i + 2, 0, 0));
        QCOMPARE(failureOf(
                     [&] { (void)modelToGlb(QStringLiteral("l.stl"), ksamples::stlBinary(line)); }),
                 QStringLiteral("mesh:degenerate"));
        QCOMPARE(
            failureOf([&] { (void)modelToGlb(QStringLiteral("l.stl"), ksamples::stlAscii(line)); }),
            QStringLiteral("mesh:degenerate"));
        // The ten flat triangles are still in the mesh; adding a single one with an area turns the
        // refusal into a GLB.
        line.triangle(line.vertex(0, 0, 0), line.vertex(1, 0, 0), line.vertex(0, 1, 0));
        QVERIFY(modelToGlb(QStringLiteral("l.stl"), ksamples::stlBinary(line)).startsWith("glTF"));
        QCOMPARE(failureOf([&] {
                     (void)modelToGlb(QStringLiteral("p.obj"), "v 1 1 1\nv 1 1 1\nv 1 1 1\n"
                                                               "f 1 2 3\nf 3 2 1\n");
                 }),
                 QStringLiteral("mesh:degenerate"));
        // A GLB of such triangles ends before the analysis.
        Mesh point;
        // All three corners are separate vertices at the same place, so equal positions must be
        // found from the coordinates and not from equal indices.
        for (int i = 0; i < 100; ++i)
            point.triangle(point.vertex(1, 1, 1), point.vertex(1, 1, 1), point.vertex(1, 1, 1));
        // A GLB isn't converted, so the refusal comes from the model's own check and carries the
        // model prefix instead of the mesh one.
        QCOMPARE(failureOf([&] {
                     (void)loadCadModelNow(QStringLiteral("x.glb"),
                                           ksamples::meshNodes({point}).glb());
                 }),
                 QStringLiteral("model:degenerate"));
        // An empty list counts as degenerate too, so a caller needs no separate test for it.
        QVERIFY(cadMeshDegenerate({}));
    }

    // 1,500,000 triangles at one point and one with an area (75 MB): the flat ones go as they
    // are read, so the model and everything made of it hold one triangle (792 MB before).
    void flatTrianglesGoAsTheyAreRead()
    {
        QByteArray bytes(84 + 50 * qsizetype(kMeshMaxTriangles), '\0');
        qToLittleEndian<quint32>(quint32(kMeshMaxTriangles), bytes.data() + 80);
        for (qsizetype t = 0; t < qsizetype(kMeshMaxTriangles); ++t) {
            for (int k = 0; k < 9; ++k)
                qToLittleEndian<float>(2.5f, bytes.data() + 84 + 50 * t + 12 + 4 * k);
        }
        const float real[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        // The one real triangle sits at record 750,000, with flat ones before and after it, so the
        // test would notice if only the start or the end of the list were cleared.
        const qsizetype at = qsizetype(kMeshMaxTriangles) / 2;
        for (int k = 0; k < 9; ++k)
            qToLittleEndian<float>(real[k], bytes.data() + 84 + 50 * at + 12 + 4 * k);
        {
            KHostileMeter meter;
            const CadModel model = loadCadModelNow(QStringLiteral("a.stl"), bytes);
            // The count is taken from the finished model, so it shows that no flat triangle came
            // through the reading or the analysis.
            QCOMPARE(model.triangleCount(), 1);
            QString why;
            QVERIFY2(meter.withinBounds(&why), qPrintable(why));
            QVERIFY2(meter.peakGrowthMiB() < KHostileMeter::peakBoundMiB(160),
                     qPrintable(QString::number(meter.peakGrowthMiB())));
        }
        const QByteArray glb = modelToGlb(QStringLiteral("a.stl"), bytes);
        QVERIFY(glb.startsWith("glTF"));
        // One triangle needs 48 bytes of data, three corners and three indices, and the rest is
        // JSON. Keeping the flat ones would take tens of megabytes.
        QVERIFY2(glb.size() < 4096, qPrintable(QString::number(glb.size())));

        // In place and in order; a corner that is no number stays for the reader to refuse.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // The function closes the gaps in the list itself and returns how many triangles stay. Of
        // these four, the second and the fourth remain, so 36 floats shrink to 18. Index 3 is then
        // the 2 of the kept triangle, and index 9 the NaN that opens the last one.
        KUnsetList<float> mixed = {1,   1, 1, 1, 1, 1, 1, 1, 1, // a point
                                   0,   0, 0, 2, 0, 0, 0, 2, 0, // kept
                                   0,   0, 0, 1, 0, 0, 2, 0, 0, // a line
                                   nan, 0, 0, 1, 0, 0, 0, 1, 0};
        QCOMPARE(keepTrianglesWithArea(mixed), std::size_t(2));
        QCOMPARE(mixed.size(), std::size_t(18));
        QCOMPARE(mixed[3], 2.0f);
        QVERIFY(std::isnan(mixed[9]));
    }

    void stlAxesAndValues()
    {
        Mesh mesh;
        // The first corner has three different numbers, so a swapped axis or a lost sign shows.
        // STL has Z up and the result has Y up: (x, y, z) becomes (x, z, -y), so (1, 2, 3) becomes
        // (1, 3, -2).
        mesh.triangle(mesh.vertex(1, 2, 3), mesh.vertex(0, 0, 0), mesh.vertex(1, 0, 0));
        for (const QByteArray &bytes : {ksamples::stlBinary(mesh), ksamples::stlAscii(mesh)}) {
            const KUnsetList<float> positions = parseStl(bytes);
            QCOMPARE(positions.size(), std::size_t(9));
            QCOMPARE(positions[0], 1.0f);
            QCOMPARE(positions[1], 3.0f);
            QCOMPARE(positions[2], -2.0f);
        }
        // The number forms of ASCII STL, each whole triangle kept.
        const KUnsetList<float> forms = parseStl(
            "solid\nvertex +1.5e1 .5 -2.\nvertex 1 2 3\nxvertex\t1E-1 2 3e\nvertex 1.x 2 3");
        // The word is found inside xvertex too, and 3e is read as 3. The last line is dropped,
        // since 1. runs straight into an x where a blank has to follow. Three vertices remain,
        // turned as above: +1.5e1 .5 -2. becomes 15, -2, -0.5.
        QCOMPARE(forms, (std::vector<float>{15, -2, -0.5f, 1, 3, -2, 0.1f, 3, -2}));
        // Number 4 is the y of the second corner. In binary form such a value has the right size
        // and can't be told from the file's layout, so modelToGlb has to refuse it by looking at
        // the number.
        mesh.positions[4] = std::numeric_limits<float>::quiet_NaN();
        QCOMPARE(failureOf(
                     [&] { (void)modelToGlb(QStringLiteral("x.stl"), ksamples::stlBinary(mesh)); }),
                 QStringLiteral("mesh:bad_file"));
    }

    void stlLargeBinaryReadsEveryRecord()
    {
        // Enough triangles for the reader to share them out: every number lands in its own
        // place, turned from Z up to Y up, and a padded tail changes nothing.
        constexpr qsizetype kTriangles = 400000;
        QByteArray bytes(84 + 50 * kTriangles, '\0');
        qToLittleEndian<quint32>(quint32(kTriangles), bytes.data() + 80);
        for (qsizetype t = 0; t < kTriangles; ++t) {
            // Each number in the file is its own position in the list. The largest is 3,599,999,
            // below 2^24, so a float holds every one of them exactly and they can be compared with
            // !=.
            for (int k = 0; k < 9; ++k)
                qToLittleEndian<float>(float(t * 9 + k), bytes.data() + 84 + 50 * t + 12 + 4 * k);
        }
        for (const QByteArray &tail : {QByteArray(), QByteArray(7, '\0')}) {
            const KUnsetList<float> positions = parseStl(bytes + tail);
            QCOMPARE(positions.size(), std::size_t(kTriangles) * 9);
            std::size_t wrong = 0;
            for (std::size_t v = 0; v < positions.size(); v += 3) {
                const float x = float(v);
                // For v = 3 the file holds 3, 4, 5 and the list must hold 3, 5, -4. A record read
                // into the wrong place differs at once, even if its three numbers are turned
                // correctly.
                if (positions[v] != x || positions[v + 1] != x + 2 || positions[v + 2] != -(x + 1))
                    ++wrong;
            }
            QCOMPARE(wrong, std::size_t(0));
        }
    }

    void stlTextSlices_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::vector<float>>("floats");
        QTest::addColumn<QString>("failure");
        QTest::newRow("CRLF, tabs and upper case")
            << QByteArray("SOLID Part\r\n FACET NORMAL 0 0 1\r\n  OUTER LOOP\r\n\tVERTEX 1 2 3\r\n"
                          "\tVertex\t4\t5\t6\r\n\tvertex 7 8 9\r\n  ENDLOOP\r\n ENDFACET\r\n"
                          "ENDSOLID Part\r\n")
            << std::vector<float>{1, 3, -2, 4, 6, -5, 7, 9, -8} << "";
        // A turned y changes the sign of zero as well: the vertex -0 0 -0.0 gives three negative
        // zeros, the last one from the plain 0. The bitwise comparison in the test depends on
        // these signs.
        QTest::newRow("exponents, signs and zeros")
            << QByteArray("solid\nvertex 1e+05 -1E-05 2.5e2\nvertex -0 0 -0.0\nvertex .5 5. +5\n")
            << std::vector<float>{1e5f, 250, 1e-5f, -0.0f, -0.0f, -0.0f, 0.5f, 5, -5} << "";
        // Numbers are read as doubles and then narrowed. 1e39 fits a double but not a float, so it
        // ends as infinity, negative after the turn, and -1e-46 ends as -0. The third vertex is
        // dropped whole because 1e-400 is too small even for a double, so the next one, all zeros,
        // completes the triangle.
        QTest::newRow("digits past a double's")
            << QByteArray("solid\nvertex 0.1234567890123456789012 9007199254740993 "
                          "123456789012345678901234567890e-10\nvertex 3.4028235e38 1e39 "
                          "-1e-46\nvertex 1e-400 2.5e-324 1.7976931348623157e308\n"
                          "vertex 0 0 0 vertex 0 0 0 vertex 0 0 0")
            << std::vector<float>{float(0.1234567890123456789012),
                                  float(123456789012345678901234567890e-10),
                                  float(-9007199254740993.0),
                                  3.4028235e38f,
                                  -0.0f,
                                  -std::numeric_limits<float>::infinity(),
                                  0,
                                  0,
                                  -0.0f}
            << "";
        // The words nan and inf are no numbers here, and 1e999 and -1e-400 lie outside a double's
        // range. Each costs its whole vertex, not just one coordinate, so the three good vertices
        // after them still form one triangle.
        QTest::newRow("no numbers, numbers too large or small")
            << QByteArray("solid\nvertex nan 0 0\nvertex inf 1 2\nvertex 1e999 0 0\n"
                          "vertex 0 -1e-400 0\nvertex 1 2 3\nvertex 4 5 6\nvertex 7 8 9\n")
            << std::vector<float>{1, 3, -2, 4, 6, -5, 7, 9, -8} << "";
        // The first two numbers need a blank after them, the third doesn't: 1.5.3 in first place
        // loses the vertex, while 3.5.7 in last place is read as 3.5. The bytes 0x85 and 0xA0, the
        // vertical tab and the form feed count as blanks.
        QTest::newRow("broken vertices")
            << QByteArray(
                   "solid\nvertex 1 2\nvertex 1.5.3 2 3\nvertex 1 2 3.5.7\nvertex\x85 1 2 3\n"
                   "vertex\xA0"
                   "1\v2\f3e\nxvertex 1 2\n 3vertex\n")
            << std::vector<float>{1, 3.5f, -2, 1, 3, -2, 1, 3, -2} << "";
        // The second facet ends with two whole vertices and one of two numbers. The broken vertex
        // is ignored and the two left over make no triangle, so just the first facet remains.
        QTest::newRow("a truncated facet")
            << QByteArray("solid\nfacet normal 0 0 1\nouter loop\nvertex 1 2 3\nvertex 4 5 6\n"
                          "vertex 7 8 9\nendloop\nendfacet\nfacet normal 0 0 1\nouter loop\n"
                          "vertex 1 1 1\nvertex 2 2 2\nvertex 3 3")
            << std::vector<float>{1, 3, -2, 4, 6, -5, 7, 9, -8} << "";
        // Odd blanks before solid are accepted, and neither a zero byte nor bytes that aren't
        // ASCII stop the search. Vertices standing in the name's line count like any others; the
        // one in the facet is the fourth and is left over.
        QTest::newRow("a name of odd bytes, holding vertices")
            << QByteArray("\xA0 solid \xC3\xA9\xFF") + '\0' +
                   " vertex 1 2 3 VERTEX 4 5 6 vertex 7 8 9\nfacet normal 0 0 1\nouter loop\n"
                   "vertex -1 -2 -3\n"
            << std::vector<float>{1, 3, -2, 4, 6, -5, 7, 9, -8} << "";
        // The three bytes of a UTF-8 byte order mark aren't skipped as blanks, so the text doesn't
        // start with solid and is refused despite its good vertices.
        QTest::newRow("no solid") << QByteArray("\xEF\xBB\xBFsolid\nvertex 1 2 3\nvertex 4 5 6\n"
                                                "vertex 7 8 9\n")
                                  << std::vector<float>{} << "mesh:bad_file";
    }

    void stlTextSlices()
    {
        // A vertex is found where its word starts, so the text may be cut anywhere (inside a
        // word, a number or between facets) and read in slices: the floats, bit for bit, and
        // the error are those of one slice.
        QFETCH(QByteArray, text);
        QFETCH(std::vector<float>, floats);
        QFETCH(QString, failure);
        // The cuts are positions in the text where one slice ends and the next begins. If reading
        // fails, out isn't assigned and stays empty, so failing rows can be compared by their
        // lists as well.
        const auto read = [&text](std::vector<std::size_t> cuts, KUnsetList<float> &out) {
            return failureOf([&] { out = cad_detail::parseStlTextSlices(text, cuts); });
        };
        KUnsetList<float> whole;
        // No cuts means a single slice. That result is checked against the row first and then
        // serves as the measure for parseStl and for each set of cuts.
        QCOMPARE(read({}, whole), failure);
        QVERIFY(sameBits(whole, kUnsetListOf(floats)));
        KUnsetList<float> positions;
        QCOMPARE(failureOf([&] { positions = parseStl(text); }), failure);
        QVERIFY(sameBits(positions, whole));
        const auto size = std::size_t(text.size());
        int wrong = 0;
        // The first cut visits each position and the second moves on by 7 from there; the third
        // lies halfway between the second and the end. So the cuts never go backwards: with 100
        // bytes and b = 40 the third is at 70. Where a equals b, or b equals the size, some slices
        // are empty, which must change nothing either.
        for (std::size_t a = 0; a <= size; ++a) {
            for (std::size_t b = a; b <= size; b += 7) {
                KUnsetList<float> sliced;
                if (read({a, b, (b + size) / 2}, sliced) != failure || !sameBits(sliced, whole))
                    ++wrong;
            }
        }
        QCOMPARE(wrong, 0);
    }

    void stlLargeTextReadsAsOneSlice()
    {
        // Large enough for the reader to share the text out among threads.
        Mesh plate = ksamples::boredPlate(40, 40);
        // Keeps at most 30,000 whole triangles; the limit is a multiple of three, so no triangle
        // is cut in half.
        plate.indices.resize(std::min<std::size_t>(plate.indices.size(), 3 * 30000));
        QByteArray text = ksamples::stlAscii(plate);
        // Upper case and an extra tab put the less usual forms into each vertex, so the large text
        // also covers them across the borders of slices.
        text.replace("vertex", "VERTEX\t");
        const KUnsetList<float> whole = cad_detail::parseStlTextSlices(text, {});
        QCOMPARE(whole.size(), plate.indices.size() * 3);
        QVERIFY(sameBits(parseStl(text), whole));
        const std::size_t size = std::size_t(text.size());
        // The cuts have to rise through the text. The small offsets keep them from resting on even
        // fractions, and the last one leaves a slice of just 30 bytes.
        const std::vector<std::size_t> cuts = {size / 5 + 1, size / 3, size / 2 + 3, size - 30};
        QVERIFY(sameBits(cad_detail::parseStlTextSlices(text, cuts), whole));
    }

    void stlTextTriangleLimitOverSlices()
    {
        // The limit counts the vertices of every slice: the one whole triangle too many fails
        // wherever the slices end.
        QByteArray text = "solid\n" + QByteArray("vertex 1 2 3\n").repeated(3 * 1500000 + 2);
        const std::size_t size = std::size_t(text.size());
        const std::vector<std::size_t> cuts = {size / 4, size / 2, size / 4 * 3};
        // All these triangles are flat, as each vertex is the same point, and they are still in
        // the list: parseStl itself drops none, which is why other tests call
        // keepTrianglesWithArea after it.
        QCOMPARE(parseStl(text).size(), std::size_t(1500000) * 9);
        QCOMPARE(cad_detail::parseStlTextSlices(text, cuts).size(), std::size_t(1500000) * 9);
        text += "vertex 1 2 3\n";
        QCOMPARE(failureOf([&] { (void)parseStl(text); }), QStringLiteral("mesh:too_big"));
        QCOMPARE(failureOf([&] { (void)cad_detail::parseStlTextSlices(text, cuts); }),
                 QStringLiteral("mesh:too_big"));
    }

    void stlReadsAsItsGlb_data()
    {
        QTest::addColumn<QByteArray>("stl");
        QTest::newRow("cube") << ksamples::stlBinary(ksamples::cubeMesh());
        // On y = 0 the turn to Y up makes zeros with a sign.
        Mesh flat;
        // The corners have y = 0, which turns into z = -0.0. If one of the two ways lost that
        // sign, the values would still be equal but sameBits would fail.
        flat.triangle(flat.vertex(0, 0, 0), flat.vertex(1, 0, 0), flat.vertex(0, 0, 1));
        flat.triangle(flat.vertex(-0.0, 0, 2), flat.vertex(1, 0, 3), flat.vertex(0, -0.0, 3));
        QTest::newRow("signed zeros") << ksamples::stlBinary(flat);
        // A normal of length 1e-24 is kept as it is; one too small for a float is zero.
        Mesh tiny;
        // Sides of 1e-12 have a cross product of length 1e-24, which a float can hold. The next
        // triangle's sides of 1e-25 give 1e-50, below the smallest float, so its normal is zero
        // although the triangle has an area. The third is an ordinary one beside them.
        tiny.triangle(tiny.vertex(0, 0, 0), tiny.vertex(1e-12, 0, 0), tiny.vertex(0, 1e-12, 0));
        tiny.triangle(tiny.vertex(3, 0, 0), tiny.vertex(3, 1e-25, 0), tiny.vertex(3, 0, 1e-25));
        tiny.triangle(tiny.vertex(0, 0, 5), tiny.vertex(1, 0, 5), tiny.vertex(0, 1, 5));
        QTest::newRow("tiny normals") << ksamples::stlBinary(tiny);
        // Enough triangles for the read to be shared out among threads.
        Mesh plate = ksamples::boredPlate(40, 40);
        plate.indices.resize(std::min<std::size_t>(plate.indices.size(), 3 * 300000));
        QTest::newRow("plate") << ksamples::stlBinary(plate);
    }

    void stlReadsAsItsGlb()
    {
        // An STL goes straight to the lists its GLB would give: the model first handed to the
        // view is the one the GLB of the same triangles reads to.
        QFETCH(QByteArray, stl);
        // Builds the expected side by hand: parse, drop the flat triangles, write a GLB and read
        // it back. The flat ones have to go before writing, as the load drops them too; otherwise
        // the lists would differ in length.
        KUnsetList<float> positions = parseStl(stl);
        QVERIFY(keepTrianglesWithArea(positions) > 0);
        const CadReadMesh glb = cadReadGlb(glbFromTriangles(positions), false);
        std::shared_ptr<const CadModel> read;
        // The callback gets the model at its first stage. keepRead copies it there, because its
        // lists are handed on to the finished model and would be empty by the time of the
        // comparison.
        const std::shared_ptr<const CadModel> model =
            kAwait(loadCadModel(QStringLiteral("part.stl"), stl,
                                [&read](auto first) { return keepRead(std::move(first), &read); }));
        QVERIFY(model && read);
        QVERIFY(sameBits(read->positions, glb.model->positions));
        QVERIFY(sameBits(read->normals, glb.model->normals));
        QVERIFY(sameBits(read->indices, glb.model->indices));
        QCOMPARE(read->triFace, glb.model->triFace);
        QCOMPARE(read->triPart, glb.model->triPart);
        QCOMPARE(*read->min, *glb.model->min);
        QCOMPARE(*read->max, *glb.model->max);
        QCOMPARE(*read->parts, *glb.model->parts);
        // The first stage carries only what drawing needs. Faces, edges and the coarser levels
        // come with the analysis, so a view must not expect them yet.
        QVERIFY(read->faces.empty() && read->edges.empty() && !read->lod);
    }

    void objFaces()
    {
        const ObjMesh quad = obj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
        // A face is split as a fan from its first corner: 1 2 3 4 becomes (0, 1, 2) and (0, 2, 3),
        // with OBJ's counting from 1 turned into counting from 0.
        QCOMPARE(quad.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
        QCOMPARE(quad.positions.size(), std::size_t(12));
        // Negative numbers count back from the vertices read so far: with three of them, -3 is
        // index 0 and -1 is index 2. The text also mixes three line ends, with a lone carriage
        // return ending a line as well, and indents the face.
        const ObjMesh relative = obj("v 0 0 0\r\nv 1 0 0\rv 1 1 0\n  f -3 -2 -1\n");
        QCOMPARE(relative.indices, (std::vector<uint32_t>{0, 1, 2}));
        // Only the number before the first slash picks the vertex. Lines with vn and vt add none,
        // and the fourth number of a v line is ignored, so four vertices give 12 floats.
        const ObjMesh slashes =
            obj("v 0 0 0\nv 1 0 0\nv 1 1 0\nvn 0 0 1\nvt 0 0\n   v 2 2 2 1\nf 1/5/7 2//8 3\n");
        QCOMPARE(slashes.indices, (std::vector<uint32_t>{0, 1, 2}));
        QCOMPARE(slashes.positions.size(), std::size_t(12));
    }

    void objFailures_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("failure");
        // OBJ counts from 1, so 0 names no vertex and is an error, not the first one.
        QTest::newRow("zero") << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n")
                              << "mesh:bad_file";
        QTest::newRow("not a number")
            << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n") << "mesh:bad_file";
        // The face refers to a vertex that the file defines only afterwards. Numbers are checked
        // against the vertices read up to that line, so the order of lines matters.
        QTest::newRow("later vertex")
            << QByteArray("v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n") << "mesh:bad_file";
        QTest::newRow("two coordinates") << QByteArray("v 1 2\n") << "mesh:bad_file";
        QTest::newRow("bad coordinate") << QByteArray("v 1 2 z\n") << "mesh:bad_file";
        QTest::newRow("no faces") << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\n") << "mesh:empty";
        // A face of two corners gives no triangles and isn't an error in itself; the file fails as
        // empty because nothing else is in it.
        QTest::newRow("face of two") << QByteArray("v 0 0 0\nv 1 0 0\nf 1 2\n") << "mesh:empty";
    }
    void objFailures()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, failure);
        QCOMPARE(failureOf([&] { (void)parseObj(text); }), failure);
    }

    void objTooManyVertices()
    {
        QByteArray text;
        text.reserve(4500001 * 8);
        // One vertex past 4,500,000, three for each triangle allowed. There is no face either, so
        // too_big instead of empty shows that the vertices are counted while reading.
        for (int i = 0; i < 4500001; ++i)
            text.append("v 0 0 0\n");
        QCOMPARE(failureOf([&] { (void)parseObj(text); }), QStringLiteral("mesh:too_big"));
        // Takes off two lines of 8 bytes, leaving 4,499,999 vertices. A single face is then enough
        // for the file to be read, however many vertices it leaves unused.
        text.chop(8 * 2);
        text.append("f 1 2 3\n");
        QCOMPARE(parseObj(text).indices.size(), std::size_t(3));
    }

    void gltfBuffers()
    {
        // Two embedded buffers of 5 and 8 bytes, with a view on each, become one binary chunk. The
        // second view starts at 2 in its own buffer, so both its buffer number and its offset have
        // to be rewritten.
        boost::json::object doc{
            {"asset", boost::json::object{{"version", "2.0"}}},
            {"buffers",
             boost::json::array{
                 boost::json::object{{"uri", "data:application/octet-stream;base64," +
                                                 QByteArray("12345").toBase64().toStdString()}},
                 boost::json::object{
                     {"uri", "data:;base64," + QByteArray("abcdefgh").toBase64().toStdString()}}}},
            {"bufferViews",
             boost::json::array{
                 boost::json::object{{"buffer", 0}, {"byteLength", 5}},
                 boost::json::object{{"buffer", 1}, {"byteOffset", 2}, {"byteLength", 4}}}},
            {"images", boost::json::array{}}};
        const QByteArray glb = gltfBuildGlb(QByteArray::fromStdString(boost::json::serialize(doc)));
        const QByteArray bin = glbBin(glb);
        QCOMPARE(bin.size(), qsizetype(16));
        // The first buffer is filled with zeros up to 8 so that the second starts on a multiple of
        // four; together they take 16 bytes. The length is given because the literal has zero
        // bytes inside it.
        QCOMPARE(bin, QByteArray("12345\0\0\0abcdefgh", 16));
        const boost::json::object json = glbJson(glb);
        // The second buffer now starts at 8, so the view's offset of 2 becomes 10, and both views
        // refer to buffer 0, the only one left.
        QCOMPARE(json.at("bufferViews").at(1).at("byteOffset").to_number<int>(), 10);
        QCOMPARE(json.at("bufferViews").at(1).at("buffer").to_number<int>(), 0);
        QCOMPARE(json.at("bufferViews").at(0).at("byteOffset").to_number<int>(), 0);
        QCOMPARE(json.at("buffers").at(0).at("byteLength").to_number<int>(), 16);
        QVERIFY(!json.contains("images"));

        // Without buffers no binary chunk is written, so the file ends with its JSON, and the list
        // of buffers is there but empty.
        const QByteArray none = gltfBuildGlb("{\"asset\":{\"version\":\"2.0\"}}");
        QVERIFY(glbBin(none).isEmpty());
        QCOMPARE(none.size(), qsizetype(20 + qFromLittleEndian<quint32>(none.constData() + 12)));
        QVERIFY(QByteArray(none.constData() + 20, none.size() - 20).contains("\"buffers\":[]"));
    }

    void gltfFailures_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("failure");
        QTest::newRow("data URI without base64")
            << QByteArray("{\"buffers\":[{\"uri\":\"data:text/plain,abc\"}]}") << "mesh:bad_file";
        QTest::newRow("file beside")
            << QByteArray("{\"buffers\":[{\"uri\":\"part.bin\"}]}") << "mesh:external_buffer";
        // A buffer without a uri gets the same error as one that names a file beside it: in both
        // cases the bytes aren't in the document.
        QTest::newRow("no uri") << QByteArray("{\"buffers\":[{\"byteLength\":4}]}")
                                << "mesh:external_buffer";
        // Two buffers exist, numbered 0 and 1, so 2 is the first number past the end. It has to be
        // refused before the offset of that buffer is looked up.
        QTest::newRow("view on a third buffer")
            << QByteArray(
                   "{\"buffers\":[{\"uri\":\"data:;base64,AAAA\"},{\"uri\":\"data:;base64,AAAA\"}],"
                   "\"bufferViews\":[{\"buffer\":2}]}")
            << "mesh:bad_file";
        QTest::newRow("fractional offset")
            << QByteArray("{\"buffers\":[{\"uri\":\"data:;base64,AAAA\"}],"
                          "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":1.5}]}")
            << "mesh:bad_file";
        QTest::newRow("buffers not a list") << QByteArray("{\"buffers\":{}}") << "mesh:bad_file";
        QTest::newRow("not JSON") << QByteArray("{\"buffers\":") << "mesh:bad_file";
        QTest::newRow("bad Base64")
            << QByteArray("{\"buffers\":[{\"uri\":\"data:;base64,A*AA\"}]}") << "mesh:bad_file";
    }
    void gltfFailures()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, failure);
        QCOMPARE(failureOf([&] { (void)modelToGlb(QStringLiteral("m.gltf"), text); }), failure);
    }

    void externalUris()
    {
        // Lists the files a .gltf needs beside it, in the order they appear. Embedded data, a
        // buffer without a uri and an entry that isn't an object are passed over; this function
        // reports names and leaves errors to the conversion.
        const QStringList uris =
            gltfExternalUris("{\"buffers\":[{\"uri\":\"a.bin\"},{\"uri\":\"data:;base64,AA==\"},{},"
                             "3,{\"uri\":\"b.bin\"}]}");
        QCOMPARE(uris, (QStringList{QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
    }

    void writtenTriangle()
    {
        const std::vector<float> positions{0, 0, 0, 1, 0, 0, 0, 1, 0.5f};
        const QByteArray glb = glbFromTriangles(positions);
        // GLB wants its chunks to be multiples of four bytes long, and the length at byte 8 covers
        // the whole file. The JSON is filled up with blanks, so it may end in a brace or a blank.
        QCOMPARE(glb.size() % 4, 0);
        QCOMPARE(qFromLittleEndian<quint32>(glb.constData() + 8), quint32(glb.size()));
        const quint32 jsonLength = qFromLittleEndian<quint32>(glb.constData() + 12);
        QCOMPARE(jsonLength % 4, 0u);
        const QByteArray json(glb.constData() + 20, jsonLength);
        QVERIFY(json.endsWith('}') || json.endsWith(' '));
        QVERIFY(json.contains("\"materials\":[{\"name\":\"velchat-default\",\"doubleSided\":true,"
                              "\"pbrMetallicRoughness\":"
                              "{\"baseColorFactor\":[0.922,0.451,0.069,1.0],\"metallicFactor\":0,"
                              "\"roughnessFactor\":1}}]"));
        // These checks compare the text itself, so the order of the keys and the way numbers are
        // written are part of the expected result, which a parsed comparison would not notice.
        QVERIFY(json.startsWith(
            "{\"asset\":{\"version\":\"2.0\",\"generator\":\"velchat-mesh_to_glb\"},"
            "\"scene\":0,"));
        QVERIFY(json.contains("\"min\":[0.0,0.0,0.0],\"max\":[1.0,1.0,0.5]"));
        // Nine floats take 36 bytes and three 32-bit indices 12, together 48; the chunk carries no
        // normals.
        QCOMPARE(glbBin(glb).size(), qsizetype(48));
        const Vadu3dModel read = vadu3dParseGlb(glb, Vadu3dEdges::keep);
        QCOMPARE(read.indices, (std::vector<std::uint32_t>{0, 1, 2}));
        // Six numbers are two corners and make no triangle, so the writer refuses them instead of
        // writing a file without a mesh.
        QCOMPARE(failureOf([&] {
                     (void)glbFromTriangles(std::vector<float>{0, 0, 0, 1, 1, 1});
                 }),
                 QStringLiteral("mesh:empty"));
    }

    void defaultMaterial()
    {
        const QByteArray written = glbFromTriangles(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
        // The writer already gives its triangles a material, so there is nothing to add and the
        // same block of bytes comes back. Bytes that aren't a GLB are returned in the same way,
        // without an exception.
        QVERIFY(glbWithDefaultMaterial(written).isSharedWith(written));
        const QByteArray junk("not a model at all, not even close");
        QVERIFY(glbWithDefaultMaterial(junk).isSharedWith(junk));

        ksamples::GlbBuilder builder = ksamples::meshNodes({ksamples::cubeMesh()});
        // The two materials get the numbers 0 and 1 and the cube uses neither. The default must be
        // added after them, as number 2, or the numbers that other primitives use would point at
        // the wrong material.
        builder.addMaterial(1, 0, 0);
        builder.addMaterial(0, 1, 0);
        const QByteArray glb = builder.glb();
        const QByteArray changed = glbWithDefaultMaterial(glb);
        const boost::json::object json = glbJson(changed);
        QCOMPARE(json.at("meshes").at(0).at("primitives").at(0).at("material").to_number<int>(), 2);
        const boost::json::array &materials = json.at("materials").as_array();
        QCOMPARE(materials.size(), std::size_t(3));
        QVERIFY(materials[2].at("name").as_string() == "velchat-default");
        // Unlike the material of glbFromTriangles, the one added to a foreign file leaves
        // doubleSided out, so only the name is the same for both.
        QVERIFY(!materials[2].as_object().contains("doubleSided"));
        // Only the JSON grows. The binary chunk stays the same byte for byte, while the filling
        // and the total length at byte 8 have to be worked out again.
        QCOMPARE(glbBin(changed), glbBin(glb));
        QCOMPARE(changed.size() % 4, 0);
        QCOMPARE(qFromLittleEndian<quint32>(changed.constData() + 8), quint32(changed.size()));
    }

    void partRanges()
    {
        Mesh a = ksamples::gridMesh(5, 3);            // 24 vertices
        Mesh b = moved(ksamples::gridMesh(5, 5), 20); // 36 vertices
        const QByteArray two =
            ksamples::meshNodes({a, b}, {QStringLiteral("  base "), QString()}).glb();
        // Each node with a mesh gives one range, in the order of the tree, with the count of its
        // vertices. The blanks around a name are cut off, and a node without any name keeps an
        // empty one.
        const auto ranges = cadGlbPartRanges(two);
        QVERIFY(ranges);
        QCOMPARE(ranges->size(), std::size_t(2));
        QCOMPARE(ranges->at(0).name, QStringLiteral("base"));
        QCOMPARE(ranges->at(0).vertexCount, 24);
        QCOMPARE(ranges->at(1).vertexCount, 36);
        const CadModel model = cadModelFromGlb(two, false);
        QCOMPARE(model.parts->size(), std::size_t(2));
        QCOMPARE(model.parts->at(0).name, QStringLiteral("base"));
        QCOMPARE(model.parts->at(1).name, QString());

        // One mesh node: one range, none passed on.
        const QByteArray one = ksamples::meshNodes({ksamples::cubeMesh()}).glb();
        QCOMPARE(cadGlbPartRanges(one)->size(), std::size_t(1));
        QCOMPARE(cadModelFromGlb(one, false).parts->size(), std::size_t(1));
        // The first four bytes look like a GLB but no valid header follows. The result is empty
        // rather than an exception, so callers must test it before use.
        QVERIFY(!cadGlbPartRanges("glTF but nothing more"));
    }

    void rangeNamesAndDepth()
    {
        ksamples::GlbBuilder builder = ksamples::meshNodes({ksamples::cubeMesh()});
        boost::json::array &meshes = builder.json["meshes"].as_array();
        meshes[0].as_object()["name"] = " mesh name ";
        // A chain of 66 nodes from the scene's root: the mesh at depth 65 is not visited.
        boost::json::array &nodes = builder.json["nodes"].as_array();
        nodes.clear();
        // Node i has node i + 1 as its child, so its number is also its depth. Nodes 64 and 65
        // both carry the mesh, on either side of the depth limit, and only the first may give a
        // range.
        for (int i = 0; i < 66; ++i) {
            boost::json::object node;
            if (i < 65)
                node["children"] = boost::json::array{i + 1};
            if (i == 64 || i == 65)
                node["mesh"] = 0;
            nodes.push_back(std::move(node));
        }
        builder.setScene(boost::json::array{0});
        const auto ranges = cadGlbPartRanges(builder.glb());
        QVERIFY(ranges);
        QCOMPARE(ranges->size(), std::size_t(1));
        // The node has no name of its own, so the range takes the name of its mesh, with the
        // blanks cut off.
        QCOMPARE(ranges->at(0).name, QStringLiteral("mesh name"));
        QCOMPARE(ranges->at(0).vertexCount, 8);
        // A mesh index beyond the meshes: no ranges at all.
        nodes[64].as_object()["mesh"] = 7;
        QVERIFY(!cadGlbPartRanges(builder.glb()));
    }

    void loadInTheWorker()
    {
        const std::shared_ptr<const CadModel> model = kAwait(loadCadModel(
            QStringLiteral("Part.STL?download=1"), ksamples::stlBinary(ksamples::cubeMesh())));
        QVERIFY(model);
        // The cube's 12 triangles are joined into 6 flat faces, which shows that the analysis ran
        // and not only the reading.
        QCOMPARE(model->faces.size(), std::size_t(6));

        // The file as read comes first, ready to draw: its lists and box, one part, no faces.
        // The finished model takes its lists over and is the one the load on one thread makes.
        const QByteArray cube = ksamples::stlBinary(ksamples::cubeMesh());
        std::shared_ptr<const CadModel> first;
        std::size_t firstVertices = 0;
        KUnsetList<int32_t> firstParts;
        // The callback copies the count and the part numbers while it runs. The pointer it keeps
        // isn't enough: once the load ends, the lists of that first model have been moved out, as
        // the empty positions further down show.
        const std::shared_ptr<const CadModel> staged =
            kAwait(loadCadModel(QStringLiteral("cube.stl"), cube,
                                [&](std::shared_ptr<const CadModel> read) -> QCoro::Task<void> {
                                    first = read;
                                    firstVertices = read->positions.size() / 3;
                                    firstParts = read->triPart;
                                    co_return;
                                }));
        QVERIFY(first && staged);
        // Twelve triangles with three corners each: at this stage an STL's corners aren't shared
        // between triangles.
        QCOMPARE(firstVertices, std::size_t(36));
        QCOMPARE(firstParts, std::vector<int32_t>(12, 0));
        QVERIFY(first->faces.empty());
        QVERIFY(first->edges.empty());
        QVERIFY(!first->lod);
        QCOMPARE(first->parts->size(), std::size_t(1));
        // Before the analysis no triangle belongs to a face, which is marked by -1; 0 would
        // already name the first face.
        QCOMPARE(first->triFace, std::vector<int32_t>(12, -1));
        QCOMPARE((*first->parts)[0].min, *first->min);
        QCOMPARE(first->min, staged->min);
        QVERIFY(first->positions.empty());
        QVERIFY(first->triPart.empty());
        // The same bytes loaded on the calling thread serve as the measure, so that taking over
        // the lists in the staged load can't change the model.
        const CadModel now = loadCadModelNow(QStringLiteral("cube.stl"), cube);
        QCOMPARE(staged->positions, now.positions);
        QCOMPARE(staged->normals, now.normals);
        QCOMPARE(staged->indices, now.indices);
        QCOMPARE(staged->faces, now.faces);
        QCOMPARE(staged->edges, now.edges);
        QCOMPARE(*staged->parts, *now.parts);
        QCOMPARE(staged->triPart, std::vector<int32_t>(12, 0));
        QCOMPARE(staged->triPart, now.triPart);

        const auto failure = [](const QString &name, const QByteArray &bytes) {
            // kAwaitError hands over the exception that ended the load. It is thrown again here so
            // that failureOf can sort it by type; had the worker turned it into a general
            // exception, none of the three handlers would match.
            return failureOf(
                [&] { std::rethrow_exception(kAwaitError(loadCadModel(name, bytes))); });
        };
        QCOMPARE(failure(QStringLiteral("x.stl"), QByteArray("\x01\x02 random bytes")),
                 QStringLiteral("mesh:bad_file"));
        // The three failing files take one path each: the converter refuses the STL, the GLB
        // reader the random bytes, and the model a readable GLB with a coordinate that is no
        // number. Each must arrive with its own prefix.
        QCOMPARE(failure(QStringLiteral("x.glb"), QByteArray("random")),
                 QStringLiteral("reader:not_glb"));
        Mesh nan = ksamples::cubeMesh();
        nan.positions[0] = std::numeric_limits<float>::quiet_NaN();
        QCOMPARE(failure(QStringLiteral("x.glb"), ksamples::meshNodes({nan}).glb()),
                 QStringLiteral("model:not_finite"));
    }

private:
    // Shifts the copy along z, numbers 2, 5, 8 and so on. It stands under plain private and not
    // among the slots, so Qt Test doesn't run it as a test.
    static Mesh moved(Mesh mesh, double dz)
    {
        for (std::size_t i = 2; i < mesh.positions.size(); i += 3)
            mesh.positions[i] += float(dz);
        return mesh;
    }
};

// Supplies the main function that runs the class. The include after it brings in the code moc
// generates for Q_OBJECT, which a class declared in a .cpp file needs in that same file.
QTEST_MAIN(TstMeshToGlb)
#include "tst_mesh_to_glb.moc"
