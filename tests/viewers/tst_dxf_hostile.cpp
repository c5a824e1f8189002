// Hostile drawings for the drawing viewer: files of a few bytes or kilobytes (from
// tests/fixtures/hostile/make_hostile.py, in the fuzz corpus) or a few megabytes made here, read
// within the hostile bounds with their automatic dimensions, and far coordinates left out by
// the same rule as the television kit's reader.
#include "hostile_meter.h"
#include "kit_samples.h"
#include "test_support.h"

#include "kits/tv_presentation/dxf_drawing.h"
#include "viewers/dxf/dxf_dims.h"
#include "viewers/dxf/dxf_worker.h"

#include <QFile>
#include <QTest>

#include <atomic>

namespace {

QByteArray corpusFile(const QString &target, const QString &name)
{
    QFile file(kSourceDir() + QStringLiteral("/fuzz/corpus/") + target + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing corpus file %s", qPrintable(file.fileName()));
    return file.readAll();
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
};

QTEST_MAIN(TstDxfHostile)
#include "tst_dxf_hostile.moc"
