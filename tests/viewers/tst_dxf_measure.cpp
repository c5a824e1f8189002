// Measuring on drawings: the snap list and its order, the nearest snap with its ties and its
// limit, circle and arc picking, the angle of two points, and the dimension tab's summary.
#include "kit_samples.h"
#include "test_support.h"

#include "viewers/cad_format.h"
#include "viewers/dxf/dxf_measure.h"

#include <QTest>

namespace {

using ksamples::DxfWriter;
using Kind = DxfSnap::Kind;

DxfDrawing drawingOf(const DxfWriter &w)
{
    return DxfDrawing::parse(QString::fromUtf8(ksamples::dxfFile({}, w.body())));
}

} // namespace

class TstDxfMeasure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snaps()
    {
        // One line: its ends, its midpoint, then the ends of its open path.
        const QList<DxfSnap> line = dxfSnapPoints(drawingOf(DxfWriter().line(0, 0, 10, 0)));
        QCOMPARE(line, (QList<DxfSnap>{{{0, 0}, Kind::end},
                                       {{10, 0}, Kind::end},
                                       {{5, 0}, Kind::mid},
                                       {{0, 0}, Kind::end},
                                       {{10, 0}, Kind::end}}));
        // A closed rectangle: each edge's ends and midpoint (corners twice), nothing from the
        // closed path.
        const QList<DxfSnap> box = dxfSnapPoints(
            drawingOf(DxfWriter().lwpoly({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}}, true)));
        QCOMPARE(box.size(), 12);
        QCOMPARE(std::count(box.begin(), box.end(), DxfSnap{{10, 0}, Kind::end}), 2);
        QCOMPARE(std::count_if(box.begin(), box.end(),
                               [](const DxfSnap &s) { return s.kind == Kind::mid; }),
                 4);
        // Circles and arcs: centre; centre, ends and middle.
        const QList<DxfSnap> round =
            dxfSnapPoints(drawingOf(DxfWriter().circle(0, 0, 5).arc(20, 0, 2, 0, 180)));
        QCOMPARE(round.mid(0, 5), (QList<DxfSnap>{{{0, 0}, Kind::center},
                                                  {{20, 0}, Kind::center},
                                                  {{22, 0}, Kind::end},
                                                  {{18, 0}, Kind::end},
                                                  {{20, 2}, Kind::mid}}));
    }

    void nearest()
    {
        const QList<DxfSnap> snaps{{{3, 0}, Kind::end}, {{-3, 0}, Kind::mid}};
        QCOMPARE(dxfNearestSnap(snaps, {0, 0}, 16)->point, QPointF(3, 0));
        const QList<DxfSnap> withCentre{{{3, 0}, Kind::end}, {{-3, 0}, Kind::center}};
        QCOMPARE(dxfNearestSnap(withCentre, {0, 0}, 16)->point, QPointF(-3, 0));
        // Exactly at the limit: not taken.
        QVERIFY(!dxfNearestSnap(snaps, {0, 0}, 3));
        QVERIFY(dxfNearestSnap(snaps, {0, 0}, 3.0001));
    }

    void circles()
    {
        const DxfDrawing d = drawingOf(DxfWriter().circle(0, 0, 5).arc(30, 0, 5, 0, 90));
        // A unit off the line of the r5 circle, tolerance 2.
        auto hit = dxfCircleAt(d, {6, 0}, 2);
        QVERIFY(hit && hit->isCircle);
        QCOMPARE(hit->radius, 5.0);
        // Inside, 3 from the centre: picked with tolerance 2 (5 ≤ 8), not with 1 (5 > 4).
        QVERIFY(dxfCircleAt(d, {3, 0}, 2));
        QVERIFY(!dxfCircleAt(d, {3, 0}, 1));
        // Near the arc's whole circle where the arc is not drawn.
        hit = dxfCircleAt(d, {25.5, 0}, 1);
        QVERIFY(hit && !hit->isCircle);
        QCOMPARE(hit->center, QPointF(30, 0));
    }

    void anglesAndTexts()
    {
        QCOMPARE(dxfLineAngle({0, 0}, {0, 10}), 90.0);
        QCOMPARE(dxfLineAngle({0, 0}, {-10, -10}), 45.0);
        QCOMPARE(dxfLineAngle({10, 0}, {0, 0}), 0.0);
        QCOMPARE(cadMm(QStringLiteral("en"), 10), QStringLiteral("10.0 mm"));
        QCOMPARE(cadDeg(QStringLiteral("en"), 90), QStringLiteral("90.0°"));
        QCOMPARE(cadMm(QStringLiteral("pt"), 12.5), QStringLiteral("12,5 mm"));
    }

    void summary()
    {
        DxfWriter w;
        for (int i = 0; i < 4; ++i)
            w.circle(i * 20, 0, 5);
        w.circle(0, 30, 3.25).circle(20, 30, 3.25);
        w.arc(0, 60, 2, 0, 90).arc(10, 60, 2.04, 0, 90);
        const DxfDimSummary s = dxfDimSummary(drawingOf(w));
        QCOMPARE(s.holes, (QList<std::pair<double, int>>{{10.0, 4}, {6.5, 2}}));
        QCOMPARE(s.radii, QList<double>{2.0});

        // Twelve groups: the ten largest, equal counts smaller diameter first.
        DxfWriter many;
        for (int g = 0; g < 12; ++g) {
            for (int k = 0; k <= (g < 2 ? 3 : 1); ++k)
                many.circle(g * 20, k * 20, 10 - g * 0.5);
        }
        const DxfDimSummary twelve = dxfDimSummary(drawingOf(many));
        QCOMPARE(twelve.holes.size(), 10);
        QCOMPARE(twelve.holes[0], (std::pair{19.0, 4}));
        QCOMPARE(twelve.holes[1], (std::pair{20.0, 4}));
        QCOMPARE(twelve.holes[2], (std::pair{9.0, 2}));
        // A hole drawn as arcs counts only among the radii; no circles, no arcs: nothing.
        const DxfDimSummary arcs =
            dxfDimSummary(drawingOf(DxfWriter().arc(0, 0, 5, 0, 180).arc(0, 0, 5, 180, 360)));
        QVERIFY(arcs.holes.isEmpty());
        QCOMPARE(arcs.radii, QList<double>{5.0});
        QVERIFY(dxfDimSummary(drawingOf(DxfWriter().line(0, 0, 1, 1))).radii.isEmpty());
    }
};

QTEST_MAIN(TstDxfMeasure)
#include "tst_dxf_measure.moc"
