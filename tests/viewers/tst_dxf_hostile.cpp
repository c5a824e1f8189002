// Hostile drawings for the drawing viewer: files of a few bytes or kilobytes (from
// tests/fixtures/hostile/make_hostile.py, in the fuzz corpus) or a few megabytes made here, read
// within the hostile bounds with their automatic dimensions, and far coordinates left out by
// the same rule as the television kit's reader.
#include "hostile_meter.h"
#include "kit_samples.h"
#include "test_support.h"

#include "kits/tv_frame/dxf_drawing.h"
#include "viewers/dxf/dxf_dims.h"
#include "viewers/dxf/dxf_transform.h"
#include "viewers/dxf/dxf_view.h"
#include "viewers/dxf/dxf_worker.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <atomic>
#include <cmath>

namespace {

QByteArray corpusFile(const QString &target, const QString &name)
{
    QFile file(kSourceDir() + QStringLiteral("/fuzz/corpus/") + target + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing corpus file %s", qPrintable(file.fileName()));
    return file.readAll();
}

/// A closed contour of `vertices` bulged edges about a circle of radius 500 (the shape of a
/// cam plate): 15,000 vertices make a file of about 840 KB.
QByteArray bulgedContour(int vertices)
{
    ksamples::DxfWriter w;
    QList<std::array<double, 3>> points;
    points.reserve(vertices);
    for (int i = 0; i < vertices; ++i) {
        const double a = 2 * M_PI * i / vertices;
        const double r = 500 + 20 * std::sin(a * 40);
        points.append({r * std::cos(a), r * std::sin(a), i % 2 ? 0.4 : -0.4});
    }
    w.lwpoly(points, true);
    return ksamples::dxfFile({}, w.body());
}

/// `count` short texts on a grid of 600 columns, 10 units apart, large enough to show at the
/// fit (about 3 px).
QByteArray manyTexts(int count)
{
    ksamples::DxfWriter w;
    for (int i = 0; i < count; ++i)
        w.text((i % 600) * 10.0, (i / 600) * 10.0, 20, "T" + QByteArray::number(i % 1000));
    return ksamples::dxfFile({}, w.body());
}

QTransform zoomedAbout(QPointF at, double s)
{
    QTransform t;
    t.translate(at.x(), at.y());
    t.scale(s, s);
    t.translate(-at.x(), -at.y());
    return t;
}

/// Renders `view` into `image` until what it shows is painted for its present zoom: a drawing
/// painted into a picture off the UI thread shows its last picture until the next arrives.
bool renderSettled(DxfView &view, QImage &image)
{
    view.render(&image);
    if (!QTest::qWaitFor([&view] { return !view.paintingPicture(); }, 60'000))
        return false;
    view.render(&image);
    return !view.paintingPicture();
}

} // namespace

class TstDxfHostile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tinyArcsBesideAHugeCircleEndInTime_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray tiny =
            corpusFile(QStringLiteral("viewer_dxf"), QStringLiteral("hostile_tiny_arcs.dxf"));
        QTest::newRow("circle past the far bound") << tiny;
        // Within the far bound the cells of the search differ by more than a number holds.
        QTest::newRow("circle within it") << QByteArray(tiny).replace("1e308", "1e149");
        QTest::newRow("no circle") << QByteArray(tiny).replace("CIRCLE", "POINT");
    }
    void tinyArcsBesideAHugeCircleEndInTime()
    {
        QFETCH(QByteArray, file);
        const KHostileMeter meter;
        const KDxfLoaded loaded = dxfLoad(file);
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        QVERIFY(!loaded.drawing->isEmpty());
    }

    void farCoordinatesAreLeftOutByBothReaders()
    {
        // One rule: what lies past the far bound is left out, the rest is drawn and measured.
        const QByteArray file =
            corpusFile(QStringLiteral("viewer_dxf"), QStringLiteral("hostile_far_coordinates.dxf"));
        const KDxfLoaded loaded = dxfLoad(file);
        const DxfDrawing &drawing = *loaded.drawing;
        QCOMPARE(drawing.bounds(), QRectF(0, 0, 10, 10));
        QCOMPARE(drawing.paths().size(), 1);
        QVERIFY(drawing.texts().isEmpty());
        QVERIFY(drawing.circles().isEmpty());
        QCOMPARE(loaded.outline, QRectF(0, 0, 10, 10));
        const VaduDxfDrawing tv = VaduDxfDrawing::parse(file);
        QCOMPARE(tv.bounds(), drawing.bounds());
        QCOMPARE(tv.paths().size(), drawing.paths().size());
        // Points of one path past the bound go alone; the path keeps the rest.
        const KDxfLoaded partly = dxfLoad(ksamples::dxfEntities(
            "0\nLWPOLYLINE\n90\n3\n70\n0\n10\n0\n20\n0\n10\n1e200\n20\n0\n10\n4\n20\n3\n"));
        QCOMPARE(partly.drawing->paths().size(), 1);
        QCOMPARE(partly.drawing->bounds(), QRectF(0, 0, 4, 3));
    }

    void aCancelledSearchGivesNoDimensions()
    {
        const std::atomic<bool> cancelled{true};
        const QByteArray bracket = ksamples::guardBracketDxf();
        const DxfDrawing drawing = DxfDrawing::parse(QByteArrayView(bracket));
        QVERIFY(!computeDxfDims(drawing).isEmpty());
        const DxfDimsResult result = computeDxfDimsCounted(drawing, kDxfDimsBudget, &cancelled);
        QVERIFY(result.overBudget);
        QVERIFY(result.dims.isEmpty());
        QVERIFY(dxfLoad(ksamples::guardBracketDxf(), &cancelled).dims.isEmpty());
    }

    void aLongBulgedContourIsStrokedSimplifiedAndPannedFromItsStrokes_data()
    {
        QTest::addColumn<int>("vertices");
        QTest::newRow("15,000 vertices") << 15'000;
        QTest::newRow("130,000 vertices") << 130'000;
    }
    void aLongBulgedContourIsStrokedSimplifiedAndPannedFromItsStrokes()
    {
        QFETCH(int, vertices);
        const QByteArray file = bulgedContour(vertices);
        const KHostileMeter meter;
        const KDxfLoaded loaded = dxfLoad(file);
        qsizetype points = 0;
        for (const QPolygonF &path : loaded.drawing->paths())
            points += path.size();
        QVERIFY(points > vertices);
        KDxfTransform transform;
        DxfView view(loaded, false, &transform);
        view.resize(1440, 900);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(renderSettled(view, image));
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        // At the fit a pixel holds many points: at most a few per pixel of the contour's
        // length (about 3,300 px here) are stroked.
        QVERIFY2(view.strokedPoints() < 4 * 3'300,
                 qPrintable(QString::number(view.strokedPoints())));
        QCOMPARE(view.strokeBuilds(), 1);
        // Panning at that zoom strokes the same strokes again: none are made.
        for (int step = 1; step <= 10; ++step) {
            transform.setValue(QTransform::fromTranslate(step * 3, -step));
            view.render(&image);
        }
        QCOMPARE(view.strokeBuilds(), 1);
        // Zoomed ×8 into the contour's right edge: the strokes off the view are not stroked.
        transform.setValue(zoomedAbout(QPointF(1440 - 300, 450), 8));
        QVERIFY(renderSettled(view, image));
        QCOMPARE(view.strokeBuilds(), 2);
        QVERIFY(view.strokedPoints() < points / 4);
        QVERIFY(view.strokedPaths() >= 1);
    }

    void manyCirclesPaintWithinTheBounds()
    {
        ksamples::DxfWriter w;
        for (int i = 0; i < 60'000; ++i)
            w.circle((i % 300) * 5.0, (i / 300) * 5.0, 2);
        const QByteArray file = ksamples::dxfFile({}, w.body());
        QString why;
        const KHostileMeter reading;
        const KDxfLoaded loaded = dxfLoad(file);
        QVERIFY2(reading.withinBounds(&why), qPrintable("reading: " + why));
        KDxfTransform transform;
        DxfView view(loaded, false, &transform);
        view.resize(1440, 900);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        const KHostileMeter painting;
        QVERIFY(renderSettled(view, image));
        view.render(&image);
        QVERIFY2(painting.withinBounds(&why), qPrintable("painting: " + why));
        QCOMPARE(view.strokedPaths(), 60'000);
    }

    void manyTextsZoomedPaintOnlyThoseInView()
    {
        const KDxfLoaded loaded = dxfLoad(manyTexts(300'000));
        const DxfDrawing &drawing = *loaded.drawing;
        QCOMPARE(drawing.texts().size(), 300'000);
        KDxfTransform transform;
        DxfView view(loaded, false, &transform);
        view.resize(1440, 900);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        transform.setValue(zoomedAbout(QPointF(720, 450), 8));
        const KHostileMeter meter;
        QVERIFY(renderSettled(view, image));
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        // The anchors in view (with the margin of the picture it is painted into), and those
        // within a text's reach of it (six heights: its four letters, its line and one more,
        // and the two unzoomed pixels the view adds).
        QVERIFY(view.paintsPicture());
        const double m = DxfView::kPictureMarginPx;
        const KDxfFit fit = view.fit();
        const QTransform inverse = transform.value().inverted();
        const QRectF shown = QRectF(fit.unmap(inverse.map(QPointF(-m, -m))),
                                    fit.unmap(inverse.map(QPointF(1440 + m, 900 + m))))
                                 .normalized();
        int inView = 0;
        int nearView = 0;
        for (const DxfText &text : drawing.texts()) {
            inView += shown.contains(text.pos);
            nearView += shown.adjusted(-135, -135, 135, 135).contains(text.pos);
        }
        QVERIFY(inView > 0);
        QVERIFY2(view.paintedTexts() >= inView && view.paintedTexts() <= nearView,
                 qPrintable(QStringLiteral("%1 painted, %2 in view, %3 near it")
                                .arg(view.paintedTexts())
                                .arg(inView)
                                .arg(nearView)));
        // The view is a twentieth of the drawing at most; with the picture's margin, an eighth.
        QVERIFY(view.paintedTexts() < 300'000 / 8);
    }
};

QTEST_MAIN(TstDxfHostile)
#include "tst_dxf_hostile.moc"
