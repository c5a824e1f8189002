// Hostile drawings and models for the television kit's readers: files of a few kilobytes (or a
// few megabytes made here) that once took gigabytes or minutes answer within the readers'
// limits, and the DXF view paints a drawing at the limit from its strokes.
#include "hostile_meter.h"
#include "kit_samples.h"
#include "test_support.h"

#include "kits/tv_frame/dxf_drawing.h"
#include "kits/tv_frame/dxf_view.h"
#include "kits/tv_frame/tv_frame.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cmath>

namespace {

// A missing sample ends the whole run through qFatal, so no test goes on with empty bytes in its
// place.
QByteArray corpusFile(const QString &target, const QString &name)
{
    QFile file(kSourceDir() + QStringLiteral("/fuzz/corpus/") + target + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing corpus file %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Gives the code of the Vadu3dError the reader throws, or a null string when the bytes parse.
// Exceptions of another type pass through and fail the calling test.
QString glbFailure(const QByteArray &bytes, const std::atomic<bool> *cancel = nullptr)
{
    try {
        (void)vadu3dParseGlb(bytes, Vadu3dEdges::split, cancel);
    } catch (const Vadu3dError &error) {
        return error.code();
    }
    return QString();
}

// Counts pixels with a grey value below 200, so the white ground (255) and the palest edges of a
// stroke stay out.
int darkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200)
                ++count;
        }
    }
    return count;
}

// Paints through the static paintDrawing, so no scene or view item is needed. The fill comes first
// because a new QImage holds undefined pixels.
QImage painted(const VaduDxfDrawing &drawing, QSize size = QSize(800, 600))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    VaduDxfView::paintDrawing(painter, drawing, QSizeF(size));
    return image;
}

QByteArray dxfBlock(const QByteArray &name, const QByteArray &body)
{
    // `body` has to end with a line break, or be empty, because the ENDBLK pair is joined straight
    // onto it.
    return "0\nBLOCK\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + body + "0\nENDBLK\n";
}

QByteArray dxfInsert(const QByteArray &name, int x, int y)
{
    return "0\nINSERT\n2\n" + name + "\n10\n" + QByteArray::number(x) + "\n20\n" +
           QByteArray::number(y) + "\n";
}

/// Blocks `prefix`1 … `prefix``levels`, each inserting the one below ten times.
QByteArray dxfFanOut(const QByteArray &prefix, int levels)
{
    // The caller supplies block `prefix`0, which level 1 inserts. Each level multiplies the
    // placements by ten: six levels place block 0 a million times. Six is also the deepest useful
    // value, since the reader expands seven nested blocks and block 0 is the seventh.
    QByteArray blocks;
    for (int level = 1; level <= levels; ++level) {
        QByteArray body;
        for (int i = 0; i < 10; ++i)
            body += dxfInsert(prefix + QByteArray::number(level - 1), i, level);
        blocks += dxfBlock(prefix + QByteArray::number(level), body);
    }
    return blocks;
}

QByteArray dxfWithBlocks(const QByteArray &blocks, const QByteArray &entities)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + ksamples::dxfEntities(entities);
}

} // namespace

// Most tests here build or load the input first, then create the meter, parse, and ask
// withinBounds at the end, so preparing the input is not part of what is metered. The exact
// results are compared as well, because a reader that gave up early with nothing would also be
// quick.
class TstTvHostile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Comparing the addresses of the first and last text shows that they share one buffer. A copy
    // for each placement would hold equal characters at different addresses.
    void dxfLongTextThroughNestedBlocks()
    {
        const QByteArray file =
            corpusFile(QStringLiteral("tv_dxf"), QStringLiteral("hostile_text_fanout.dxf"));
        const KHostileMeter meter;
        const VaduDxfDrawing drawing = VaduDxfDrawing::parse(file);
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        // Every placed text counts its 16,000 characters: the limit allows 125 of them.
        qsizetype characters = 0;
        for (const VaduDxfText &text : drawing.texts())
            characters += text.text.size();
        // Characters draw on the same limit as points: 125 × 16,000 = 2,000,000, and a 126th text
        // would pass it.
        QCOMPARE(drawing.texts().size(), VaduDxfDrawing::kMaxPoints / 16000);
        QVERIFY(characters <= VaduDxfDrawing::kMaxPoints);
        // One text, shared by every placement.
        QVERIFY(drawing.texts().first().text.constData() ==
                drawing.texts().last().text.constData());
    }

    void dxfPolylinePastTheLimit()
    {
        // 120,000 bulged vertices, each flattened into thirty points: 3.6 million in one entity.
        QByteArray body = "0\nLWPOLYLINE\n90\n120000\n70\n0\n";
        for (int i = 0; i < 120000; ++i)
            body +=
                "10\n" + QByteArray::number(i) + "\n20\n" + QByteArray::number(i % 2) + "\n42\n1\n";
        const QByteArray file = ksamples::dxfEntities(body);
        const KHostileMeter meter;
        const VaduDxfDrawing drawing = VaduDxfDrawing::parse(file);
        // The one entity is cut off at the limit, not dropped: its path is still there and holds
        // exactly as many points as are allowed.
        QCOMPARE(drawing.paths().size(), 1);
        QCOMPARE(drawing.pointCount(), VaduDxfDrawing::kMaxPoints);
        // Fitted into a view, the strokes hold a few points per pixel, not millions.
        const QTransform fit = VaduDxfView::fitTransform(drawing, QSizeF(800, 600));
        // m11 is pixels per drawing unit, so its inverse is the size of a pixel in units, which is
        // the tolerance strokes are thinned by. About 66,000 units across 768 pixels make that
        // roughly 87 units.
        QVERIFY(drawing.strokePointCount(1 / fit.m11()) < 50000);
        // Thinning must not empty the picture, so the strokes still have to leave visible ink.
        QVERIFY(darkPixels(painted(drawing)) > 500);
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
    }

    void dxfStrokesMergeOnlyWhatAPixelHides()
    {
        // 3,000 points a thousandth apart, then one 1,000 units away.
        QByteArray body = "0\nLWPOLYLINE\n90\n3001\n70\n0\n";
        for (int i = 0; i < 3000; ++i)
            body += "10\n" + QByteArray::number(i * 0.001) + "\n20\n0\n";
        body += "10\n1000\n20\n0\n";
        const VaduDxfDrawing drawing = VaduDxfDrawing::parse(ksamples::dxfEntities(body));
        QCOMPARE(drawing.pointCount(), 3001);
        // Up close every point is kept (runs share their end points) ...
        QCOMPARE(drawing.strokePointCount(1e-6), 3001 + 1);
        for (const VaduDxfStroke &stroke : drawing.strokes(1e-6))
            QCOMPARE(stroke.box, stroke.points.boundingRect());
        // ... at a unit per pixel the dense start is a few points, and both ends stay.
        QVERIFY(drawing.strokePointCount(1) < 20);
        const QList<VaduDxfStroke> &coarse = drawing.strokes(1);
        QCOMPARE(coarse.first().points.first(), QPointF(0, 0));
        QCOMPARE(coarse.last().points.last(), QPointF(1000, 0));
    }

    void dxfBlockWithLongPairListInsertedOften()
    {
        // A line carrying 300,000 extra pairs, placed a million times through six levels.
        QByteArray line = "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n";
        // Each extra pair is 7 bytes, so they add 2.1 million bytes, which the size check below
        // relies on.
        line.reserve(line.size() + 300000 * 7);
        for (int i = 0; i < 300000; ++i)
            line += "1001\nx\n";
        // A million placements of a two-point line give 2,000,000 points, just the limit. Walking
        // the extra pairs again for each placement would mean 300,000 × 1,000,000 steps, which is
        // what the meter would catch.
        const QByteArray file =
            dxfWithBlocks(dxfBlock("P0", line) + dxfFanOut("P", 6), dxfInsert("P6", 0, 0));
        QVERIFY(file.size() > 2'000'000);
        const KHostileMeter meter;
        const VaduDxfDrawing drawing = VaduDxfDrawing::parse(file);
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        QCOMPARE(drawing.pointCount(), VaduDxfDrawing::kMaxPoints);
        QCOMPARE(drawing.paths().size(), VaduDxfDrawing::kMaxPoints / 2);
    }

    void dxfFarCoordinatesLeaveTheRestDrawn()
    {
        const VaduDxfDrawing drawing = VaduDxfDrawing::parse(
            corpusFile(QStringLiteral("tv_dxf"), QStringLiteral("hostile_far_coordinates.dxf")));
        // Only the 10 × 10 part may count towards the bounds. A far point let in here would shrink
        // the fitted scale towards nothing, and the remaining path would no longer be visible.
        QCOMPARE(drawing.bounds(), QRectF(0, 0, 10, 10));
        QCOMPARE(drawing.paths().size(), 1);
        QVERIFY(drawing.texts().isEmpty());
        const QTransform fit = VaduDxfView::fitTransform(drawing, QSizeF(200, 200));
        QVERIFY(fit.m11() > 0 && std::isfinite(fit.dx()) && std::isfinite(fit.dy()));
        QVERIFY(darkPixels(painted(drawing, QSize(200, 200))) > 100);
    }

    void glbEmptyPrimitivesFannedOut()
    {
        const QByteArray file =
            corpusFile(QStringLiteral("tv_glb"), QStringLiteral("hostile_primitive_fanout.glb"));
        const KHostileMeter meter;
        // The refusal has to come within the meter's bounds too, so the size must be noticed
        // before the work is done.
        QCOMPARE(glbFailure(file), QStringLiteral("too_big"));
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
    }

    void glbRefusedKinds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("code");
        QTest::newRow("draco") << "hostile_draco.glb"
                               << "unsupported";
        QTest::newRow("doubles") << "hostile_doubles.glb"
                                 << "bad_value";
    }

    void glbRefusedKinds()
    {
        QFETCH(QString, file);
        QFETCH(QString, code);
        QCOMPARE(glbFailure(corpusFile(QStringLiteral("tv_glb"), file)), code);
    }

    void glbReadStopsWhenCancelled()
    {
        // The flag is set before reading starts, so even a small cube must check it. The same
        // bytes with the flag unset parse without an error, which shows that the flag alone caused
        // the refusal.
        const std::atomic<bool> stop{true};
        QCOMPARE(glbFailure(ksamples::cubeGlb(), &stop), QStringLiteral("cancelled"));
        const std::atomic<bool> go{false};
        QCOMPARE(glbFailure(ksamples::cubeGlb(), &go), QString());

        // The flag is shared with the worker by shared_ptr. Here the failure arrives as a code in
        // the outcome with a null model, not as an exception as in glbFailure.
        auto cancel = std::make_shared<std::atomic<bool>>(true);
        QFuture<Vadu3dOutcome> reading = vadu3dParseGlbAsync(ksamples::gridGlb(200, 200), cancel);
        reading.waitForFinished();
        QCOMPARE(reading.result().error, QStringLiteral("cancelled"));
        QVERIFY(!reading.result().model);
    }
};

QTEST_MAIN(TstTvHostile)
#include "tst_tv_hostile.moc"
