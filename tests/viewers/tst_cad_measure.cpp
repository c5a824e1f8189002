// The measuring texts of the model viewer: lengths, angles and areas in their languages, one
// picked face, two picked faces in each of their cases, the sampled vertices of a face and the
// hole groups of a model.
#include "kit_samples.h"

#include "viewers/cad3d/cad_measure.h"
#include "viewers/cad_format.h"

#include <QTest>

#include <cmath>
#include <numbers>

namespace {

// Feeds known faces to the measuring functions and compares the resulting texts exactly, so a
// change in rounding, decimal mark, key or line order fails a test. Most faces are built by hand
// through the small helpers, which set only some of the fields; two tests run sample meshes
// through the analysis to get a real model. A measure is flattened to "key=value" strings, so that
// one comparison covers its keys, values and order. Formatting and plane pairs are table-driven,
// each table filling the rows that its test fetches by column name.
const QString en = QStringLiteral("en");
const QString pt = QStringLiteral("pt");

// The normal is used as given, without being normalised, so callers pass unit or nearly unit
// vectors.
CadFace plane(CadVec3 normal, CadVec3 centroid, int id = 0)
{
    CadFace face;
    face.id = id;
    face.kind = CadFaceKind::plane;
    face.area = 4;
    face.normal = normal;
    face.centroid = centroid;
    // The plane's offset along its normal: normal (0, 0, 1) through (0, 0, 10) gives 10, and the
    // opposite normal gives -10.
    face.d = normal[0] * centroid[0] + normal[1] * centroid[1] + normal[2] * centroid[2];
    return face;
}

// Area and normal keep their defaults. The default length of 20 is the one oneFace expects as
// "20,0 mm".
CadFace round(CadFaceKind kind, CadVec3 axis, CadVec3 center, double radius, double length = 20)
{
    CadFace face;
    face.kind = kind;
    face.axis = axis;
    face.center = center;
    face.radius = radius;
    face.length = length;
    return face;
}

// A unit vector in the xz plane, turned from +z towards +x: 0 gives +z, 90 gives +x, and 180 gives
// -z up to rounding.
CadVec3 tilted(double degrees)
{
    const double r = degrees * std::numbers::pi / 180;
    return {std::sin(r), 0, std::cos(r)};
}

QStringList values(const CadMeasure &measure)
{
    QStringList out;
    for (const CadMeasureLine &line : measure.lines)
        out.append(line.key + QLatin1Char('=') + line.value);
    return out;
}

} // namespace

class TstCadMeasure : public QObject {
    Q_OBJECT

private slots:
    // The texts are already formatted while the table is being filled; formatters() only compares
    // them.
    void formatters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mm") << cadMm(en, 12.34) << "12.3 mm";
        QTest::newRow("mm pt") << cadMm(pt, 12.34) << "12,3 mm";
        QTest::newRow("mm ja") << cadMm(QStringLiteral("jp"), 12.34) << "12.3 mm";
        // 0.25 has an exact binary form, so this is a true tie; rounding half to even would give
        // 0.2.
        QTest::newRow("tie away from zero") << cadMm(en, 0.25) << "0.3 mm";
        QTest::newRow("negative tie") << cadMm(en, -0.25) << "-0.3 mm";
        // The sign stays even when every digit rounds to zero.
        QTest::newRow("small negative") << cadMm(en, -0.04) << "-0.0 mm";
        QTest::newRow("carry") << cadMm(en, 9.96) << "10.0 mm";
        QTest::newRow("deg") << cadDeg(en, 90) << QString::fromUtf8("90.0\u00B0");
        // Areas below 100 show two decimals, those from 100 on none. 99.994 stays on the lower
        // side after rounding too.
        QTest::newRow("area below 100")
            << cadArea(en, 99.994) << QString::fromUtf8("99.99 mm\u00B2");
        QTest::newRow("area 100") << cadArea(en, 100) << QString::fromUtf8("100 mm\u00B2");
        QTest::newRow("area 1234.4") << cadArea(en, 1234.4) << QString::fromUtf8("1234 mm\u00B2");
        QTest::newRow("area pt") << cadArea(pt, 12.5) << QString::fromUtf8("12,50 mm\u00B2");
        QTest::newRow("area 0.125 tie") << cadArea(en, 0.125) << QString::fromUtf8("0.13 mm\u00B2");
    }
    void formatters()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void oneFace()
    {
        // The y component of 0.0003 disappears at three decimals and must leave a plain 0.000.
        const CadMeasure flat = cadMeasureOne(plane({0, 0.0003, -1}, {0, 0, 0}), en);
        QCOMPARE(flat.kind, QStringLiteral("plane"));
        QCOMPARE(values(flat), (QStringList{QString::fromUtf8("area=4.00 mm\u00B2"),
                                            QStringLiteral("normal=(0.000, 0.000, -1.000)")}));
        const CadMeasure hole =
            cadMeasureOne(round(CadFaceKind::hole, {0, 0, 1}, {0, 0, 0}, 5), pt);
        QCOMPARE(hole.kind, QStringLiteral("hole"));
        QCOMPARE(values(hole),
                 (QStringList{QString::fromUtf8("diameter=\u00D810,0 mm"),
                              QStringLiteral("radius=R5,0 mm"), QStringLiteral("length=20,0 mm")}));
        CadFace curved;
        curved.area = 250;
        QCOMPARE(values(cadMeasureOne(curved, en)),
                 (QStringList{QString::fromUtf8("area=250 mm\u00B2")}));
    }

    // The planes pass through z = 0 and z = 10. Normals half a degree apart still count as
    // parallel and give a distance; a wider angle is folded to the acute one, so 135 becomes 180 -
    // 135 = 45.
    void twoPlanes_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("opposite, 10 apart") << 180.0 << "distance"
                                            << "10.0 mm";
        QTest::newRow("0.5 degrees") << 0.5 << "distance"
                                     << "10.0 mm";
        QTest::newRow("45 degrees") << 45.0 << "angle" << QString::fromUtf8("45.0\u00B0");
        QTest::newRow("135 degrees") << 135.0 << "angle" << QString::fromUtf8("45.0\u00B0");
    }
    void twoPlanes()
    {
        QFETCH(double, degrees);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        // An empty model: the results here come from the two faces' own fields.
        const CadModel model;
        const CadMeasure measure = cadMeasureTwo(model, plane({0, 0, 1}, {0, 0, 0}),
                                                 plane(tilted(degrees), {0, 0, 10}), en);
        QCOMPARE(measure.kind, kind);
        QCOMPARE(measure.lines.front().value, value);
    }

    void roundFaces()
    {
        const CadModel model;
        // Opposite axes on one line count as coaxial. The distance is the one between the axes, 0,
        // although the centres lie 30 apart along them; the diameters follow the order of the
        // arguments.
        const CadMeasure coaxial =
            cadMeasureTwo(model, round(CadFaceKind::hole, {0, 0, 1}, {0, 0, 0}, 5),
                          round(CadFaceKind::hole, {0, 0, -1}, {0, 0, 30}, 3), en);
        QCOMPARE(values(coaxial),
                 (QStringList{QStringLiteral("distance=0.0 mm"),
                              QString::fromUtf8("diameter=\u00D810.0 mm / \u00D86.0 mm")}));
        // The axes meet at the origin, but since they are not parallel only the angle is given.
        const CadMeasure crossing =
            cadMeasureTwo(model, round(CadFaceKind::cylinder, {0, 0, 1}, {0, 0, 0}, 5),
                          round(CadFaceKind::hole, {1, 0, 0}, {0, 0, 0}, 3), en);
        QCOMPARE(values(crossing), (QStringList{QString::fromUtf8("angle=90.0\u00B0")}));
        // The axis runs parallel to the plane at z = 12. The distance is taken from the axis, 12,
        // not from the cylinder's surface, which would be 12 - 4 = 8.
        const CadMeasure above =
            cadMeasureTwo(model, round(CadFaceKind::cylinder, {1, 0, 0}, {0, 0, 12}, 4),
                          plane({0, 0, 1}, {3, 3, 0}), en);
        QCOMPARE(values(above), (QStringList{QStringLiteral("distance=12.0 mm"),
                                             QString::fromUtf8("diameter=\u00D88.0 mm")}));
        // Here the plane comes first. The angle is between axis and plane, not axis and normal: an
        // axis along the normal gives 90, not 0.
        const CadMeasure standing =
            cadMeasureTwo(model, plane({0, 0, 1}, {3, 3, 0}),
                          round(CadFaceKind::cylinder, {0, 0, 1}, {0, 0, 12}, 4), en);
        QCOMPARE(values(standing), (QStringList{QString::fromUtf8("angle=90.0\u00B0")}));
    }

    void curvedAndPlaneTouching()
    {
        // Positions and indices come from two separate calls, which must build the same mesh for
        // the indices to fit.
        const CadModel model =
            analyzeCadMesh(kUnsetListOf(ksamples::spherePatch(10).positions), {},
                           kUnsetListOf(ksamples::spherePatch(10).indices), 0, std::nullopt);
        QCOMPARE(model.faces.size(), std::size_t(1));
        const CadFace &sphere = model.faces.front();
        CadFace touching = plane({1, 0, 0}, {10, 0, 0}, 0);
        const CadMeasure measure = cadMeasureTwo(model, sphere, touching, en);
        QCOMPARE(measure.kind, QStringLiteral("distance"));
        QCOMPARE(measure.lines.front().value, QStringLiteral("0.0 mm"));
        // Also guards the access to the second line below.
        QCOMPARE(measure.lines.size(), 2);
        QCOMPARE(measure.lines[1].key, QStringLiteral("angle"));
    }

    void faceVerticesAreCapped()
    {
        // A flat grid of 4,000 distinct vertices in one face: 1500 of them, spread evenly.
        const ksamples::Mesh grid = ksamples::gridMesh(79, 49);
        // 79 by 49 cells have 80 × 50 = 4000 corners.
        QCOMPARE(grid.positions.size() / 3, std::size_t(4000));
        const CadModel model = analyzeCadMesh(kUnsetListOf(grid.positions), {},
                                              kUnsetListOf(grid.indices), 0, std::nullopt);
        const std::vector<uint32_t> vertices = cadFaceVertices(model, 0);
        // 4000 / 1500 is about 2.67, so a whole-number step could not hit this count evenly: every
        // second vertex gives 2000, every third 1334.
        QCOMPARE(vertices.size(), std::size_t(1500));
        QCOMPARE(vertices.front(), 0u);
        // A face number the model does not have gives an empty list.
        QVERIFY(cadFaceVertices(model, 5).empty());
    }

    void holeGroups()
    {
        CadModel model;
        for (const double radius : {2.5, 4.0, 2.5})
            model.faces.push_back(round(CadFaceKind::hole, {0, 0, 1}, {0, 0, 0}, radius));
        model.faces.push_back(round(CadFaceKind::cylinder, {0, 0, 1}, {0, 0, 0}, 9));
        // Groups are keyed by diameter, twice the radius, and the cylinder of radius 9 is not
        // counted.
        QCOMPARE(cadHoleGroups(model), (QList<CadHoleGroup>{{5.0, 2}, {8.0, 1}}));
        // Leaves radii 4.0 and 2.5 in that order. The 5.0 group still comes first, so groups do
        // not follow the order of the faces.
        model.faces.erase(model.faces.begin());
        QCOMPARE(cadHoleGroups(model), (QList<CadHoleGroup>{{5.0, 1}, {8.0, 1}}));
        QVERIFY(cadHoleGroups(CadModel()).isEmpty());
    }
};

QTEST_MAIN(TstCadMeasure)
#include "tst_cad_measure.moc"
