// Automatic dimensions of DXF drawings: overall size, holes, slots, radii, chamfers, chains,
// what the file already states, their order, and hostile drawings within the search budget.
#include "kit_samples.h"
#include "test_support.h"

#include "viewers/dxf/dxf_dims.h"
#include "viewers/dxf/dxf_drawing.h"

#include <QTest>

#include <cmath>

namespace {

using ksamples::DxfWriter;

// Wraps the writer's entities in a file with the given blocks and sends its text through the real
// parser, so a dimension test here also depends on the reader getting the geometry right.
DxfDrawing drawingOf(const DxfWriter &w, const QByteArray &blocks = {})
{
    return DxfDrawing::parse(QString::fromUtf8(ksamples::dxfFile(blocks, w.body())));
}

// Draws four separate LINE entities whose ends share exact coordinates, so each corner is a joint
// of two lines. Returns the writer so that further entities can be chained.
DxfWriter &rect(DxfWriter &w, double x0, double y0, double x1, double y1)
{
    return w.line(x0, y0, x1, y0).line(x1, y0, x1, y1).line(x1, y1, x0, y1).line(x0, y1, x0, y0);
}

// Turns dimensions into strings in their computed order, so one comparison covers kinds, labels,
// count and order, and a failure prints readable values.
QStringList texts(const QList<DxfDim> &dims)
{
    QStringList out;
    for (const DxfDim &d : dims)
        out.append(d.toString());
    return out;
}

// Filters without reordering, so first() and last() of the result still reflect the order in which
// the dimensions were computed. A kind that is absent gives an empty list.
QList<DxfDim> ofKind(const QList<DxfDim> &dims, DxfDimKind kind)
{
    QList<DxfDim> out;
    for (const DxfDim &d : dims) {
        if (d.kind == kind)
            out.append(d);
    }
    return out;
}

// Must produce exactly what DxfDim::toString() returns, for example the kind's text, a comma and
// 100 inside DxfDim(...). A change of that format has to be made here too.
QString dimText(DxfDimKind kind, const QString &text)
{
    return QStringLiteral("DxfDim(") + dxfDimKindText(kind) + QStringLiteral(", ") + text + u')';
}

/// A slot from (x, y) along angle `deg`, `length` between the arc centres, radius r.
DxfWriter &slot(DxfWriter &w, double x, double y, double length, double r, double deg)
{
    // (ux, uy) is the unit vector along the slot, and (-uy, ux) its left normal, which the two
    // straight sides use below.
    const double a = deg * 3.14159265358979323846 / 180;
    const double ux = std::cos(a);
    const double uy = std::sin(a);
    const double x2 = x + ux * length;
    const double y2 = y + uy * length;
    // The half arcs open towards each other: at 0° the first spans 90° to 270° about the near
    // centre, the second -90° to 90° about the far one.
    w.arc(x, y, r, deg + 90, deg + 270).arc(x2, y2, r, deg - 90, deg + 90);
    // Each side is the centre line shifted by r along the normal, so its ends meet the ends of the
    // arcs. At 0° with r = 5 the sides lie at y + 5 and y - 5.
    w.line(x - uy * r, y + ux * r, x2 - uy * r, y2 + ux * r);
    return w.line(x + uy * r, y - ux * r, x2 + uy * r, y2 - ux * r);
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table of
// rows for the slot named before that suffix.
class TstDxfDims : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rectangle()
    {
        DxfWriter w;
        rect(w, 0, 0, 100, 50);
        const QList<DxfDim> dims = computeDxfDims(drawingOf(w));
        QCOMPARE(texts(dims), (QStringList{dimText(DxfDimKind::width, "100"),
                                           dimText(DxfDimKind::height, "50")}));
        // The width is measured along the edge with the smaller y and the height along the left
        // edge, so both start at the same corner.
        QCOMPARE(dims[0].p1, QPointF(0, 0));
        QCOMPARE(dims[0].p2, QPointF(100, 0));
        QCOMPARE(dims[1].p1, QPointF(0, 0));
        QCOMPARE(dims[1].p2, QPointF(0, 50));
        QCOMPARE(dxfOutlineBounds(drawingOf(w)), QRectF(0, 0, 100, 50));

        // What the file states is left out: a text line, or a file dimension within 0.051.
        const QList<std::pair<DxfWriter, int>> cases{
            {DxfWriter().text(10, 10, 3, "100"), 1},
            {DxfWriter().linearDim(0, 0, 100.04, 0, 0, -10), 1},
            {DxfWriter().linearDim(0, 0, 100.06, 0, 0, -10), 2},
        };
        for (const auto &[extra, count] : cases) {
            DxfWriter plate;
            // raw() appends the extra entities to the same plate, so a difference in the count can
            // come only from the text or the file dimension added. 100.04 is 0.04 from the
            // computed width and replaces it, 100.06 is 0.06 away and does not.
            rect(plate, 0, 0, 100, 50).raw(extra.body());
            const QList<DxfDim> left = computeDxfDims(drawingOf(plate));
            QCOMPARE(left.size(), count);
            // None of the cases states 50, so the height has to survive in each of them and stand
            // last.
            QCOMPARE(left.last().kind, DxfDimKind::height);
        }
    }

    void discWithHoles()
    {
        // A round outline of radius 40 gets one diameter, φ80, in place of a width and a height
        // that would both say 80.
        DxfWriter w;
        w.circle(0, 0, 40);
        for (const auto &[x, y] :
             QList<std::pair<double, double>>{{25, 0}, {0, 25}, {-25, 0}, {0, -25}})
            w.circle(x, y, 5);
        const QList<DxfDim> dims = computeDxfDims(drawingOf(w));
        QCOMPARE(dims.first().kind, DxfDimKind::outerDia);
        QCOMPARE(dims.first().text, QStringLiteral("\u03C680"));
        QCOMPARE(dims.first().r, 40.0);
        QVERIFY(ofKind(dims, DxfDimKind::width).isEmpty());
        QVERIFY(ofKind(dims, DxfDimKind::height).isEmpty());
        // Equal holes share one label with their count, while the centre marks stay one per hole.
        const QList<DxfDim> holes = ofKind(dims, DxfDimKind::hole);
        QCOMPARE(holes.size(), 1);
        QCOMPARE(holes.first().text, QStringLiteral("4-\u03C610"));
        QCOMPARE(holes.first().points.size(), 4);
        QCOMPARE(ofKind(dims, DxfDimKind::center).size(), 4);
        // The disc spans -40 to 40 and the hole centres lie at x = -25, 0, 0 and 25. The two at 0
        // count as one position, which leaves the spans 15, 25, 25 and 15.
        QCOMPARE(
            texts(ofKind(dims, DxfDimKind::chainX)),
            (QStringList{dimText(DxfDimKind::chainX, "15"), dimText(DxfDimKind::chainX, "25"),
                         dimText(DxfDimKind::chainX, "25"), dimText(DxfDimKind::chainX, "15")}));

        // The same holes as pairs of half arcs give the same; a lone 360° arc gives nothing.
        DxfWriter arcs;
        // The outline stays a true circle, so the comparison tests just the holes joined from two
        // halves. Comparing the full lists also covers the centre marks and both chains.
        arcs.circle(0, 0, 40);
        for (const auto &[x, y] :
             QList<std::pair<double, double>>{{25, 0}, {0, 25}, {-25, 0}, {0, -25}})
            arcs.arc(x, y, 5, 0, 180).arc(x, y, 5, 180, 360);
        QCOMPARE(texts(computeDxfDims(drawingOf(arcs))), texts(dims));
        DxfWriter lone;
        // The square outline has no diameter of its own, so nothing else in this drawing could
        // supply a hole or a radius.
        rect(lone, -50, -50, 50, 50).arc(0, 0, 5, 0, 360);
        const QList<DxfDim> alone = computeDxfDims(drawingOf(lone));
        QVERIFY(ofKind(alone, DxfDimKind::hole).isEmpty());
        QVERIFY(ofKind(alone, DxfDimKind::radius).isEmpty());

        // Quarter arcs whose centres and radii differ by a little less than the tolerance,
        // on both sides of the searches' cell edges (0.02 wide here), still close one circle,
        // on either side of the origin, among concentric arcs that close none and lone arcs;
        // an arc that strays past it stays open.
        DxfWriter jitter;
        rect(jitter, -50, -50, 50, 50);
        // Each row shifts one quarter's centre x, centre y and radius. The radii become 5.002,
        // 4.9985, 5 and 5.002, so no two quarters match exactly and joining them has to allow for
        // tolerance.
        const double nudge[4][3] = {{0.0015, -0.0015, 0.002},
                                    {-0.0015, 0.0015, -0.0015},
                                    {0.0015, 0.0015, 0},
                                    {-0.0015, -0.0015, 0.002}};
        // 20 is a whole number of 0.02 cells, while -30.01 is 1500.5 of them. Between them the two
        // centres straddle a cell edge whether cells are cut at whole or at half widths.
        for (const QPointF c : {QPointF(20, 20), QPointF(-20, -30.01)}) {
            for (int q = 0; q < 4; ++q)
                jitter.arc(c.x() + nudge[q][0], c.y() + nudge[q][1], 5 + nudge[q][2], 90 * q,
                           90 * q + 90);
        }
        // Forty quarters with radii from 2.01 to 2.40 cover the same quadrant about one centre.
        // They crowd neighbouring cells but cannot add up to a full turn.
        for (int k = 1; k <= 40; ++k)
            jitter.arc(-20, -20, 2 + k * 0.01, 0, 90);
        // 2000 small arcs in 50 rows of 40 fill x from -45 to -25.5 and y from 30 to 44.7, inside
        // the square, so the outline does not change.
        for (int k = 0; k < 2000; ++k)
            jitter.arc(-45 + (k % 40) * 0.5, 30 + (k / 40) * 0.3, 0.1, 0, 120);
        // The centres of these two halves are 0.02 apart. Their radius equals that of the real
        // holes, so joining them by mistake would show up as a count of 3 in the next check.
        jitter.arc(-20.02, 20, 5, 0, 180).arc(-20, 20, 5, 180, 360);
        const QList<DxfDim> jittered = computeDxfDims(drawingOf(jitter));
        QCOMPARE(texts(ofKind(jittered, DxfDimKind::hole)),
                 QStringList{dimText(DxfDimKind::hole, "2-\u03C610")});
        QCOMPARE(ofKind(jittered, DxfDimKind::center).size(), 2);
        // Two thin arcs whose centres lie 1e15 away (so that the cells span more than one
        // 64-bit word) change neither the circles found nor their centres.
        DxfWriter far = jitter;
        // At 90° this arc passes near (0, 40), since its radius exceeds the depth of its centre by
        // 40. An angle of 1e-13 degrees at that radius is about 1.7 units, so the drawn piece
        // stays inside the square.
        far.arc(0, -1e15, 1e15 + 40, 89.9999999999999, 90.0000000000001);
        far.arc(-1e15, 0, 1e15 - 40, -0.0000000000001, 0.0000000000001);
        const QList<DxfDim> farDims = computeDxfDims(drawingOf(far));
        QCOMPARE(texts(ofKind(farDims, DxfDimKind::hole)),
                 texts(ofKind(jittered, DxfDimKind::hole)));
        // The label would stay the same if the centres moved slightly, so the points are compared
        // as well.
        QCOMPARE(ofKind(farDims, DxfDimKind::hole).first().points,
                 ofKind(jittered, DxfDimKind::hole).first().points);

        // A disc with only a central bore has no position chain.
        DxfWriter bore;
        // The bore's centre is the disc's own, so there is no offset to state, yet the bore still
        // gets its diameter.
        bore.circle(0, 0, 40).circle(0, 0, 10);
        const QList<DxfDim> bored = computeDxfDims(drawingOf(bore));
        QVERIFY(ofKind(bored, DxfDimKind::chainX).isEmpty());
        QCOMPARE(ofKind(bored, DxfDimKind::hole).first().text, QStringLiteral("\u03C620"));
    }

    void holeTexts_data()
    {
        // The column labelled says whether the computed hole label is still expected once the note
        // is in the drawing.
        QTest::addColumn<QByteArray>("note");
        QTest::addColumn<bool>("labelled");
        QTest::newRow("none") << QByteArray() << true;
        QTest::newRow("diameter") << QByteArray("%%c 10") << false;
        QTest::newRow("counted, small o") << QByteArray("2-\xC3\xB8 10") << false;
        // The literal is split before 10 because a hex escape takes in all hex digits that follow
        // it. Unsplit, the digits would become part of the escape.
        QTest::newRow("counted, capital phi") << QByteArray("2-\xCE\xA6"
                                                            "10")
                                              << false;
        // A note with further words does not count as stating the diameter, so the computed label
        // stays. The literal is split for the same reason as above.
        QTest::newRow("with more words") << QByteArray("2-\xCF\x86"
                                                       "10 THRU")
                                         << true;
    }
    void holeTexts()
    {
        QFETCH(QByteArray, note);
        QFETCH(bool, labelled);
        DxfWriter w;
        // The diameters are 9.996 and 10.004. Both print as 10 and fall into one group, whose
        // label is 2-φ10.
        rect(w, 0, 0, 100, 60).circle(30, 20, 4.998).circle(70, 20, 5.002);
        if (!note.isEmpty())
            w.text(5, 50, 3, note);
        const QList<DxfDim> dims = computeDxfDims(drawingOf(w));
        const QList<DxfDim> holes = ofKind(dims, DxfDimKind::hole);
        QCOMPARE(holes.size(), labelled ? 1 : 0);
        if (labelled)
            QCOMPARE(holes.first().text, QStringLiteral("2-\u03C610"));
        // A note removes the label but not the centre marks, so their count is the same in each
        // row.
        QCOMPARE(ofKind(dims, DxfDimKind::center).size(), 2);
    }

    void slotDims()
    {
        DxfWriter along;
        rect(along, 0, 0, 100, 60);
        // The arc centres are 20 apart and r is 5, so the slot is 20 + 2 · 5 = 30 long and 10
        // wide. Its box runs from x = 30 to 60 and from y = 25 to 35.
        slot(along, 35, 30, 20, 5, 0);
        const QList<DxfDim> x = computeDxfDims(drawingOf(along));
        QCOMPARE(ofKind(x, DxfDimKind::slotLen).first().text, QStringLiteral("30"));
        QCOMPARE(ofKind(x, DxfDimKind::slotWid).first().text, QStringLiteral("10"));
        QCOMPARE(ofKind(x, DxfDimKind::slotLen).first().box, QRectF(30, 25, 30, 10));
        QCOMPARE(ofKind(x, DxfDimKind::slot).size(), 1);
        // The two half arcs are used up by the slot and must not come back as a radius dimension.
        QVERIFY(ofKind(x, DxfDimKind::radius).isEmpty());

        DxfWriter oblique;
        rect(oblique, 0, 0, 100, 60);
        // A slot at an angle gets one combined label, width before length, filed under the hole
        // kind instead of slotLen and slotWid. It still has its own slot mark.
        slot(oblique, 40, 25, 20, 5, 45);
        const QList<DxfDim> o = computeDxfDims(drawingOf(oblique));
        QCOMPARE(ofKind(o, DxfDimKind::hole).first().text, QStringLiteral("10\u00D730"));
        QCOMPARE(ofKind(o, DxfDimKind::slot).size(), 1);

        // Within tol of the outline: no slot, two equal radii instead.
        DxfWriter edge;
        rect(edge, 0, 0, 100, 60);
        // The left end reaches x = 5.02 - 5 = 0.02, just inside the outline's left side.
        slot(edge, 5.02, 30, 20, 5, 0);
        const QList<DxfDim> e = computeDxfDims(drawingOf(edge));
        QVERIFY(ofKind(e, DxfDimKind::slot).isEmpty());
        QCOMPARE(ofKind(e, DxfDimKind::radius).first().text, QStringLiteral("2-R5"));
    }

    void slotPartners_data()
    {
        QTest::addColumn<bool>("upperFirst");
        QTest::addColumn<QPointF>("centre");
        // The expected mark lies halfway between the paired centres: (20, 30) with (30, 30.5)
        // gives (25, 30.25), and with (30, 29.5) it gives (25, 29.75).
        QTest::newRow("upper drawn first") << true << QPointF(25, 30.25);
        QTest::newRow("lower drawn first") << false << QPointF(25, 29.75);
    }

    void slotPartners()
    {
        // A half arc open to the right pairs with the nearest one open to the left; of two
        // equally near, with the one drawn first. The farther one is left alone.
        QFETCH(bool, upperFirst);
        QFETCH(QPointF, centre);
        DxfWriter w;
        rect(w, 0, 0, 100, 60);
        w.arc(20, 30, 2, 90, 270);
        const QPointF upper(30, 30.5);
        const QPointF lower(30, 29.5);
        // Both candidates are √100.25, about 10.01, from the first arc's centre. The order of this
        // loop is the drawing order, and it is all that differs between the rows.
        for (const QPointF c : upperFirst ? QList{upper, lower} : QList{lower, upper})
            w.arc(c.x(), c.y(), 2, 270, 90);
        // This arc lies exactly level with the first one but 20 away, so a search that favoured
        // alignment over distance would choose it.
        w.arc(40, 30, 2, 270, 90);
        const QList<DxfDim> marks = ofKind(computeDxfDims(drawingOf(w)), DxfDimKind::slot);
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().p1, centre);
    }

    void manyEqualSlots()
    {
        // 400 slots of one size: every half arc pairs with its own slot's other end, not with a
        // neighbour's, and the search grows with the arcs, not with their pairs.
        DxfWriter w;
        rect(w, 0, 0, 300, 260);
        for (int i = 0; i < 20; ++i) {
            // Within a row the slots repeat every 12 while their arc centres are 6 apart. A left
            // end therefore also has the previous slot's right end 6 away on its other side, so
            // distance alone does not tell the two apart.
            for (int j = 0; j < 20; ++j)
                slot(w, 20 + 12 * i, 20 + 11 * j, 6, 2, 0);
        }
        const DxfDimsResult result = computeDxfDimsCounted(drawingOf(w));
        QVERIFY(!result.overBudget);
        // The 800 half arcs make 319,600 pairs, so a search that compares each pair would go over
        // this limit.
        QVERIFY2(result.pairTests < 100'000, qPrintable(QString::number(result.pairTests)));
        QCOMPARE(ofKind(result.dims, DxfDimKind::slot).size(), 400);
        QCOMPARE(ofKind(result.dims, DxfDimKind::slotLen).first().text, QStringLiteral("400-10"));
        QCOMPARE(ofKind(result.dims, DxfDimKind::slotWid).first().text, QStringLiteral("4"));
        // A slot paired with the right end of its next neighbour would be 18 + 4 = 22 wide instead
        // of 6 + 4 = 10.
        for (const DxfDim &d : ofKind(result.dims, DxfDimKind::slot))
            QCOMPARE(d.box.width(), 10.0);
    }

    void radiiAndChamfers()
    {
        DxfWriter many;
        rect(many, 0, 0, 500, 100);
        // Nine different radii, 3 to 11, for a list that holds eight. The smallest come first, so
        // R11 is the one left out.
        for (int k = 0; k < 9; ++k)
            many.arc(20 + 50 * k, 50, 3 + k, 0, 90);
        const QList<DxfDim> radii = ofKind(computeDxfDims(drawingOf(many)), DxfDimKind::radius);
        QCOMPARE(radii.size(), 8);
        QCOMPARE(radii.first().text, QStringLiteral("R3"));
        QCOMPARE(radii.last().text, QStringLiteral("R10"));

        DxfWriter seven;
        rect(seven, 0, 0, 500, 100);
        // Equal radii count in full in the label, 7-R4, but the dimension keeps at most six of
        // their points.
        for (int k = 0; k < 7; ++k)
            seven.arc(20 + 50 * k, 50, 4, 0, 90);
        const QList<DxfDim> group = ofKind(computeDxfDims(drawingOf(seven)), DxfDimKind::radius);
        QCOMPARE(group.first().text, QStringLiteral("7-R4"));
        QCOMPARE(group.first().points.size(), 6);
        // The direction points at the middle of the arc: a quarter from 0° to 90° gives the unit
        // vector at 45°.
        QCOMPARE(group.first().dirs.first(), QPointF(std::cos(3.14159265358979323846 / 4),
                                                     std::sin(3.14159265358979323846 / 4)));

        const QList<std::pair<QByteArray, QString>> cases{
            {"5x5", "C5"}, {"5x3", "5\u00D73"}, {"two", "2-C5"}};
        for (const auto &[name, label] : cases) {
            DxfWriter w;
            // The cut runs from (95, 0) to (100, cy), so cy is its height and 5 its width. Equal
            // legs are written C5, unequal ones 5×3.
            const double cy = name == "5x3" ? 3 : 5;
            w.line(0, 0, 95, 0).line(95, 0, 100, cy).line(100, cy, 100, 50);
            // The second cut, from (5, 50) to (0, 45), has the same size at the opposite corner.
            // It joins the first in one dimension with two points.
            if (name == "two")
                w.line(100, 50, 5, 50).line(5, 50, 0, 45).line(0, 45, 0, 0);
            else
                w.line(100, 50, 0, 50).line(0, 50, 0, 0);
            const QList<DxfDim> chamfers =
                ofKind(computeDxfDims(drawingOf(w)), DxfDimKind::chamfer);
            QCOMPARE(chamfers.size(), 1);
            QCOMPARE(chamfers.first().text, label);
            QCOMPARE(chamfers.first().points.size(), name == "two" ? 2 : 1);
            // Away from the part's centre: down and to the right.
            QVERIFY(chamfers.first().dirs.first().x() > 0);
            QVERIFY(chamfers.first().dirs.first().y() < 0);
        }
    }

    void chains()
    {
        DxfWriter plain;
        rect(plain, 0, 0, 100, 50);
        // Without steps the chain would be one span equal to the overall width, so none is made.
        QVERIFY(ofKind(computeDxfDims(drawingOf(plain)), DxfDimKind::outlineX).isEmpty());

        // An L: 100 wide, stepped at x = 60 and y = 30; a centre line touching nothing.
        const auto ell = [] {
            DxfWriter w;
            // The outline is drawn twice, as a closed polyline and as lines on top of it. Doubled
            // edges must not add positions to the chain.
            w.lwpoly({{0, 0, 0}, {100, 0, 0}, {100, 30, 0}, {60, 30, 0}, {60, 50, 0}, {0, 50, 0}},
                     true);
            w.line(0, 0, 100, 0)
                .line(100, 0, 100, 30)
                .line(100, 30, 60, 30)
                .line(60, 30, 60, 50)
                .line(60, 50, 0, 50)
                .line(0, 50, 0, 0);
            return w;
        };
        DxfWriter l = ell();
        // If this line at x = 30 counted as a step, the chain would read 30, 30, 40 instead of 60,
        // 40.
        l.line(30, 5, 30, 45);
        const QList<DxfDim> dims = computeDxfDims(drawingOf(l));
        QCOMPARE(texts(ofKind(dims, DxfDimKind::outlineX)),
                 (QStringList{dimText(DxfDimKind::outlineX, "60"),
                              dimText(DxfDimKind::outlineX, "40")}));
        QCOMPARE(ofKind(dims, DxfDimKind::outlineX).first().p1, QPointF(0, 0));
        QCOMPARE(texts(ofKind(dims, DxfDimKind::outlineY)),
                 (QStringList{dimText(DxfDimKind::outlineY, "30"),
                              dimText(DxfDimKind::outlineY, "20")}));
        DxfWriter said = ell();
        // Stating one span removes just that span, and the other one of the chain stays.
        said.text(5, 5, 2, "40");
        QCOMPARE(texts(ofKind(computeDxfDims(drawingOf(said)), DxfDimKind::outlineX)),
                 QStringList{dimText(DxfDimKind::outlineX, "60")});
        DxfWriter measured = ell();
        measured.linearDim(60, 30, 100, 30, 60, 60);
        QCOMPARE(texts(ofKind(computeDxfDims(drawingOf(measured)), DxfDimKind::outlineX)),
                 QStringList{dimText(DxfDimKind::outlineX, "60")});

        // The same steps among many slanted lines, some of them ending on the outline's
        // corners: the same chains.
        DxfWriter slanted = ell();
        for (int k = 0; k < 3000; ++k) {
            // The angles run from 0.2 to just under 1.4 radians, so no line is horizontal or
            // vertical. The ends stay below x = 60 and y = 30, inside the L.
            const double a = 0.2 + k * 1.2 / 3000;
            slanted.line(30, 15, 30 + 20 * std::cos(a), 15 + 14 * std::sin(a));
        }
        // These two end on the inner corner and on an outer corner, so more than two line ends
        // meet there. The steps at those corners must still be found.
        slanted.line(30, 15, 60, 30).line(30, 15, 100, 0);
        const QList<DxfDim> amongSlanted = computeDxfDims(drawingOf(slanted));
        QCOMPARE(texts(ofKind(amongSlanted, DxfDimKind::outlineX)),
                 texts(ofKind(dims, DxfDimKind::outlineX)));
        QCOMPARE(texts(ofKind(amongSlanted, DxfDimKind::outlineY)),
                 texts(ofKind(dims, DxfDimKind::outlineY)));

        // A comb of inner steps 20 apart: eight make a chain of nine spans, nine no chain at
        // all.
        const auto combDims = [](int steps) {
            // Eight steps give a right edge at 180 and nine give 200, so the spans stay 20 in both
            // cases.
            const double right = 20.0 * (steps + 1);
            QList<QPointF> comb{{0, 0}, {right, 0}, {right, 50}};
            double h = 50;
            for (int s = steps; s >= 1; --s) {
                comb.append(QPointF(20.0 * s, h));
                // The top edge alternates between 50 and 40 on its way from right to left, which
                // makes a vertical edge at each multiple of 20.
                h = h == 50 ? 40 : 50;
                comb.append(QPointF(20.0 * s, h));
            }
            comb.append(QPointF(0, h));
            DxfWriter combLines;
            for (qsizetype k = 0; k < comb.size(); ++k) {
                const QPointF a = comb[k];
                // The modulo joins the last point back to the first, which closes the outline.
                const QPointF b = comb[(k + 1) % comb.size()];
                combLines.line(a.x(), a.y(), b.x(), b.y());
            }
            return computeDxfDims(drawingOf(combLines));
        };
        const QList<DxfDim> eight = combDims(8);
        QCOMPARE(ofKind(eight, DxfDimKind::outlineX).size(), 9);
        for (const DxfDim &d : ofKind(eight, DxfDimKind::outlineX))
            QCOMPARE(d.text, QStringLiteral("20"));
        const QList<DxfDim> nine = combDims(9);
        QVERIFY(ofKind(nine, DxfDimKind::outlineX).isEmpty());
        // The limit applies to each axis by itself: the levels 0, 40 and 50 still give the two
        // vertical spans 40 and 10.
        QCOMPARE(ofKind(nine, DxfDimKind::outlineY).size(), 2);

        // 100 × 60, a hole 30 from the left and 20 from the top edge (the smaller y).
        DxfWriter plate;
        // The centres at 30 and 30.04 are close enough to count as one position, so no span of
        // 0.04 appears between them.
        rect(plate, 0, 0, 100, 60).circle(30, 20, 3).circle(30.04, 20, 3);
        const QList<DxfDim> pos = computeDxfDims(drawingOf(plate));
        QCOMPARE(
            texts(ofKind(pos, DxfDimKind::chainX)),
            (QStringList{dimText(DxfDimKind::chainX, "30"), dimText(DxfDimKind::chainX, "70")}));
        // The horizontal chain starts on the edge with the larger y and the vertical one, checked
        // below, on the right edge. The overall sizes use the opposite edges.
        QCOMPARE(ofKind(pos, DxfDimKind::chainX).first().p1, QPointF(0, 60));
        QCOMPARE(
            texts(ofKind(pos, DxfDimKind::chainY)),
            (QStringList{dimText(DxfDimKind::chainY, "20"), dimText(DxfDimKind::chainY, "40")}));
        QCOMPARE(ofKind(pos, DxfDimKind::chainY).first().p1, QPointF(100, 0));
    }

    void order()
    {
        DxfWriter w;
        w.lwpoly({{0, 0, 0},
                  {195, 0, 0},
                  {200, 5, 0},
                  {200, 60, 0},
                  {120, 60, 0},
                  {120, 100, 0},
                  {0, 100, 0}},
                 true);
        w.line(0, 0, 195, 0)
            .line(195, 0, 200, 5)
            .line(200, 5, 200, 60)
            .line(200, 60, 120, 60)
            .line(120, 60, 120, 100)
            .line(120, 100, 0, 100)
            .line(0, 100, 0, 0);
        // Together with the step and the cut corner of the outline, these holes, the arc and the
        // slot make one drawing yield thirteen kinds.
        w.circle(30, 30, 5).circle(60, 30, 5).arc(150, 80, 8, 0, 90);
        slot(w, 40, 70, 20, 4, 0);
        const QList<DxfDim> dims = computeDxfDims(drawingOf(w));
        QList<DxfDimKind> kinds;
        for (const DxfDim &d : dims) {
            // Runs of one kind are reduced to a single entry. A kind whose dimensions were split
            // by another would then appear twice and fail the comparison.
            if (kinds.isEmpty() || kinds.last() != d.kind)
                kinds.append(d.kind);
        }
        QCOMPARE(kinds,
                 (QList<DxfDimKind>{DxfDimKind::width, DxfDimKind::height, DxfDimKind::outlineX,
                                    DxfDimKind::outlineY, DxfDimKind::hole, DxfDimKind::chainX,
                                    DxfDimKind::chainY, DxfDimKind::slotLen, DxfDimKind::slotWid,
                                    DxfDimKind::radius, DxfDimKind::chamfer, DxfDimKind::center,
                                    DxfDimKind::slot}));
    }

    void hostile()
    {
        // 100,000 concentric arcs of other radii never meet one another.
        DxfWriter rings;
        rect(rings, -200000, -200000, 200000, 200000);
        // The largest radius is 150,000, within the square, and neighbouring radii differ by 1.5.
        // Testing each pair would take about five billion tests.
        for (int k = 1; k <= 100000; ++k)
            rings.arc(0, 0, k * 1.5, 0, 90);
        const DxfDimsResult concentric = computeDxfDimsCounted(drawingOf(rings));
        QVERIFY(!concentric.overBudget);
        QVERIFY(concentric.pairTests < 10'000'000);
        QCOMPARE(ofKind(concentric.dims, DxfDimKind::radius).size(), 8);

        // Equal half arcs all facing one way close no slot, and none is even compared with
        // another for one; past a budget smaller than that, no dimensions at all.
        DxfWriter halves;
        rect(halves, 0, 0, 100000, 100);
        for (int k = 0; k < 20000; ++k)
            halves.arc(5 + k * 4.0, 50, 1, 90, 270);
        const DxfDrawing facing = drawingOf(halves);
        const DxfDimsResult oneWay = computeDxfDimsCounted(facing);
        QVERIFY(!oneWay.overBudget);
        QVERIFY2(oneWay.pairTests < 100'000, qPrintable(QString::number(oneWay.pairTests)));
        QVERIFY(ofKind(oneWay.dims, DxfDimKind::slot).isEmpty());
        QCOMPARE(ofKind(oneWay.dims, DxfDimKind::width).size(), 1);
        // More than one test means that the budget below, one less, is still at least 1 and is the
        // tightest one that must fail.
        QVERIFY(oneWay.pairTests > 1);
        const qint64 budget = oneWay.pairTests - 1;
        const DxfDimsResult capped = computeDxfDimsCounted(facing, budget);
        QVERIFY(capped.overBudget);
        QVERIFY(capped.dims.isEmpty());
        // The counter ends past the budget, and the result is dropped as a whole instead of
        // returning the dimensions found so far.
        QVERIFY(capped.pairTests > budget);

        // 200,000 lines through one point: every joint test ends at its second end, so the
        // tests grow with the lines (a few per end), not with their square.
        DxfWriter star;
        for (int k = 0; k < 200000; ++k) {
            // A step of π/100000 spreads the 200,000 lines evenly over one full turn.
            const double a = k * 3.14159265358979323846 / 100000;
            star.line(0, 0, 100 * std::cos(a), 100 * std::sin(a));
        }
        const DxfDimsResult hub = computeDxfDimsCounted(drawingOf(star));
        QVERIFY(!hub.overBudget);
        // The limit allows 20 tests per line on average, whereas comparing the lines pairwise
        // would take about 20 billion.
        QVERIFY2(hub.pairTests < 4'000'000, qPrintable(QString::number(hub.pairTests)));
        QCOMPARE(hub.dims.first().kind, DxfDimKind::width);

        // An arc centred on NaN changes nothing else.
        DxfWriter plate;
        rect(plate, 0, 0, 100, 50).circle(20, 20, 3);
        DxfWriter withNan = plate;
        // The arc is written as raw groups to put a literal nan in its centre x. The other values
        // are valid: radius 5 from 0° to 180°.
        withNan.raw("0\nARC\n10\nnan\n20\n0\n40\n5\n50\n0\n51\n180\n");
        QCOMPARE(texts(computeDxfDims(drawingOf(withNan))),
                 texts(computeDxfDims(drawingOf(plate))));
    }

    void samples()
    {
        for (const QByteArray &file :
             {ksamples::basePilarDxf(), ksamples::guardBracketDxf(), ksamples::flangeDxf()}) {
            const QList<DxfDim> dims = computeDxfDims(DxfDrawing::parse(QString::fromUtf8(file)));
            QVERIFY(!ofKind(dims, DxfDimKind::center).isEmpty());
        }
        const QList<DxfDim> plate =
            computeDxfDims(DxfDrawing::parse(QString::fromUtf8(ksamples::basePilarDxf())));
        // This sample is also expected to give a chamfer and a slot, which the loop above does not
        // ask of the others.
        QVERIFY(!ofKind(plate, DxfDimKind::chamfer).isEmpty());
        QVERIFY(!ofKind(plate, DxfDimKind::slot).isEmpty());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TstDxfDims)
#include "tst_dxf_dims.moc"
