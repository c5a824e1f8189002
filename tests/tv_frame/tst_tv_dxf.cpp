// The television kit's DXF reader and its drawing view: pairs, shapes, texts, blocks, drawings
// that try to never end, and how a drawing is fitted and painted.
#include "kit_samples.h"
#include "screen_test_env.h"
#include "test_support.h"

#include "kits/tv_frame/drawing_check_page.h"
#include "kits/tv_frame/dxf_drawing.h"
#include "kits/tv_frame/dxf_view.h"

#include <QGraphicsScene>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

VaduDxfDrawing dxfOf(const QByteArray &body)
{
    return VaduDxfDrawing::parse(ksamples::dxfEntities(body));
}

bool near(QPointF a, QPointF b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance;
}

/// A BLOCKS section of `blocks` (each "0 BLOCK … 0 ENDBLK") followed by `entities`.
QByteArray dxfWithBlocks(const QByteArray &blocks, const QByteArray &entities)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n" + ksamples::dxfEntities(entities);
}

QByteArray dxfBlock(const QByteArray &name, const QByteArray &body, const QByteArray &header = {})
{
    return "0\nBLOCK\n2\n" + name + "\n" + header + body + "0\nENDBLK\n";
}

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

QImage paintedView(VaduDxfView &view)
{
    QImage image(view.boundingRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.paint(&painter, nullptr, nullptr);
    return image;
}

} // namespace

class TstTvDxf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pairsLineUp()
    {
        // Carriage returns are dropped wherever they stand.
        const QByteArray lf = ksamples::bracketDxf();
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        const VaduDxfDrawing a = VaduDxfDrawing::parse(lf);
        const VaduDxfDrawing b = VaduDxfDrawing::parse(crlf);
        QVERIFY(!a.isEmpty());
        QCOMPARE(b.paths(), a.paths());
        QCOMPARE(b.texts().size(), a.texts().size());
        QCOMPARE(b.texts().at(1).text, a.texts().at(1).text);
        QCOMPARE(b.bounds(), a.bounds());

        // A stray line that is not a group code moves the reading on by one line only: the
        // line's start is still read as (1, 2).
        const VaduDxfDrawing stray = dxfOf("0\nLINE\nnot a code\n10\n1\n20\n2\n11\n5\n21\n6\n");
        QCOMPARE(stray.paths().size(), 1);
        QCOMPARE(stray.paths().at(0), QPolygonF({QPointF(1, 2), QPointF(5, 6)}));

        // Without an ENTITIES section nothing is drawn, however full the blocks are.
        const QByteArray blocksOnly = "0\nSECTION\n2\nBLOCKS\n" +
                                      dxfBlock("B", "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n") +
                                      "0\nENDSEC\n0\nEOF\n";
        QVERIFY(VaduDxfDrawing::parse(blocksOnly).isEmpty());
        QVERIFY(VaduDxfDrawing::parse(QByteArray()).isEmpty());
    }

    void polylines_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("paths");
        QTest::addColumn<int>("points");
        const QByteArray square = "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n4\n10\n0\n20\n4\n";
        QTest::newRow("closed") << "0\nLWPOLYLINE\n70\n1\n" + square << 1 << 5;
        QTest::newRow("open") << "0\nLWPOLYLINE\n70\n0\n" + square << 1 << 4;
        QTest::newRow("flag 3 is closed") << "0\nLWPOLYLINE\n70\n3\n" + square << 1 << 5;
        QTest::newRow("one vertex") << QByteArray("0\nLWPOLYLINE\n10\n1\n20\n1\n") << 0 << 0;
        // A bulge before any vertex has no vertex to belong to: the chain stays straight.
        QTest::newRow("bulge first") << "0\nLWPOLYLINE\n42\n1\n" + square << 1 << 4;
        QTest::newRow("old style")
            << QByteArray("0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n"
                          "0\nVERTEX\n10\n4\n20\n0\n0\nVERTEX\n10\n4\n20\n4\n0\nSEQEND\n")
            << 1 << 4;
        QTest::newRow("spline fit points")
            << QByteArray("0\nSPLINE\n10\n9\n20\n9\n11\n0\n21\n0\n11\n1\n21\n2\n11\n3\n") << 1 << 2;
        QTest::newRow("spline control points")
            << QByteArray("0\nSPLINE\n10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n0\n11\n5\n") << 1 << 3;
    }
    void polylines()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, paths);
        QFETCH(int, points);
        const VaduDxfDrawing drawing = dxfOf(body);
        QCOMPARE(drawing.paths().size(), paths);
        QCOMPARE(drawing.pointCount(), points);
        if (points == 5)
            QCOMPARE(drawing.paths().at(0).last(), drawing.paths().at(0).first());
    }

    void bulgesAndArcs()
    {
        // Bulge 1 from (0,0) to (2,0): half a circle of radius 1 around (1,0) in 30 steps,
        // counter-clockwise, so below the chord; bulge -1 above it.
        for (const auto &[bulge, middle] :
             {std::pair{"1", QPointF(1, -1)}, std::pair{"-1", QPointF(1, 1)}}) {
            const VaduDxfDrawing drawing =
                dxfOf(QByteArray("0\nLWPOLYLINE\n10\n0\n20\n0\n42\n") + bulge + "\n10\n2\n20\n0\n");
            QCOMPARE(drawing.paths().size(), 1);
            const QPolygonF path = drawing.paths().at(0);
            QCOMPARE(path.size(), 31);
            QVERIFY(near(path.first(), QPointF(0, 0)));
            QVERIFY(near(path.last(), QPointF(2, 0)));
            QVERIFY2(near(path.at(15), middle),
                     qPrintable(QStringLiteral("%1 %2").arg(path.at(15).x()).arg(path.at(15).y())));
        }

        // 350° to 10° runs through 0°: 20° in 8 segments.
        const VaduDxfDrawing wrap = dxfOf("0\nARC\n10\n0\n20\n0\n40\n10\n50\n350\n51\n10\n");
        QCOMPARE(wrap.paths().at(0).size(), 9);
        QVERIFY(near(wrap.paths().at(0).at(4), QPointF(10, 0)));

        // Equal angles and a circle: the full turn in 60 segments.
        for (const QByteArray &body : {QByteArray("0\nARC\n10\n0\n20\n0\n40\n10\n50\n30\n51\n30\n"),
                                       QByteArray("0\nCIRCLE\n10\n0\n20\n0\n40\n10\n")}) {
            const QPolygonF full = dxfOf(body).paths().at(0);
            QCOMPARE(full.size(), 61);
            QVERIFY(near(full.first(), full.last()));
        }

        // An ellipse without start and end parameters is the whole ellipse in 72 steps.
        const QPolygonF ellipse =
            dxfOf("0\nELLIPSE\n10\n0\n20\n0\n11\n10\n21\n0\n40\n0.5\n").paths().at(0);
        QCOMPARE(ellipse.size(), 73);
        QVERIFY(near(ellipse.at(18), QPointF(0, 5)));
        QCOMPARE(dxfOf("0\nELLIPSE\n10\n0\n20\n0\n11\n10\n21\n0\n").bounds(),
                 QRectF(-10, -10, 20, 20));
    }

    void hostileNumbersEnd()
    {
        // A start angle far beyond any turn still gives one short sweep.
        const VaduDxfDrawing far = dxfOf("0\nARC\n10\n0\n20\n0\n40\n5\n50\n1e300\n51\n10\n");
        QCOMPARE(far.paths().size(), 1);
        QVERIFY(far.paths().at(0).size() <= 61);
        const VaduDxfDrawing farEllipse =
            dxfOf("0\nELLIPSE\n10\n0\n20\n0\n11\n10\n21\n0\n41\n-1e300\n42\n1e300\n");
        QCOMPARE(farEllipse.pointCount(), 73);

        // Entities whose centre, radius or angles are not finite are skipped; a huge bulge is
        // still one half-turn at most.
        for (const char *body :
             {"0\nCIRCLE\n10\nnan\n20\n0\n40\n5\n", "0\nCIRCLE\n10\n0\n20\n0\n40\ninf\n",
              "0\nARC\n10\n0\n20\n0\n40\n5\n50\n0\n51\n-inf\n", "0\nTEXT\n10\ninf\n20\n0\n1\nA\n",
              "0\nELLIPSE\n10\n0\n20\n0\n11\nnan\n21\n0\n"}) {
            QVERIFY2(dxfOf(body).isEmpty(), body);
        }
        const VaduDxfDrawing bulge =
            dxfOf("0\nLWPOLYLINE\n10\n0\n20\n0\n42\n1e308\n10\n2\n20\n0\n");
        QVERIFY(bulge.pointCount() <= 61);
        const VaduDxfDrawing nanBulge =
            dxfOf("0\nLWPOLYLINE\n10\n0\n20\n0\n42\nnan\n10\n2\n20\n0\n");
        QCOMPARE(nanBulge.pointCount(), 2);
        QVERIFY(!nanBulge.bounds().isNull());
    }

    void texts()
    {
        const VaduDxfDrawing chunks = dxfOf("0\nMTEXT\n10\n1\n20\n2\n3\nA\n1\nC\n3\nB\n");
        QCOMPARE(chunks.texts().size(), 1);
        QCOMPARE(chunks.texts().at(0).text, QStringLiteral("ABC"));
        QCOMPARE(chunks.texts().at(0).at, QPointF(1, 2));
        QCOMPARE(chunks.texts().at(0).height, 2.5);

        QVERIFY(dxfOf("0\nMTEXT\n10\n0\n20\n0\n1\n{\\fArial|b1;\\H2.5x;}\n").isEmpty());
        const QString cleaned =
            dxfOf("0\nTEXT\n1\n%%c10 \\C1;red\\Pnext %%d %%p {x}\n").texts().at(0).text;
        QCOMPARE(cleaned, QStringLiteral("\u00D810 red\nnext \u00B0 \u00B1 x"));
        // Upper-case percent codes are not codes.
        QCOMPARE(dxfOf("0\nTEXT\n1\n%%C1\n").texts().at(0).text, QStringLiteral("%%C1"));

        // Inside an insertion scaled by 2 and turned by 90°, a text of height 2.5 turned by
        // 30° is 5 high and turned by 120°.
        const VaduDxfDrawing inserted = VaduDxfDrawing::parse(
            dxfWithBlocks(dxfBlock("T", "0\nTEXT\n10\n1\n20\n0\n50\n30\n1\nX\n"),
                          "0\nINSERT\n2\nT\n10\n10\n20\n0\n41\n2\n42\n2\n50\n90\n"));
        QCOMPARE(inserted.texts().size(), 1);
        const VaduDxfText text = inserted.texts().at(0);
        QVERIFY(std::abs(text.height - 5) < 1e-9);
        QVERIFY(std::abs(text.rotation - 120 * std::numbers::pi / 180) < 1e-9);
        QVERIFY(near(text.at, QPointF(10, 2)));
    }

    void blocks()
    {
        // A block inserting itself is expanded seven levels deep, then stops.
        const VaduDxfDrawing self = VaduDxfDrawing::parse(dxfWithBlocks(
            dxfBlock("S", "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nINSERT\n2\nS\n10\n0\n20\n1\n"),
            "0\nINSERT\n2\nS\n10\n0\n20\n0\n"));
        QCOMPARE(self.paths().size(), 7);

        // The block's base point is not applied: its geometry lands at its own coordinates.
        const VaduDxfDrawing based = VaduDxfDrawing::parse(dxfWithBlocks(
            dxfBlock("B", "0\nLINE\n10\n10\n20\n10\n11\n12\n21\n10\n", "10\n10\n20\n10\n"),
            "0\nINSERT\n2\nB\n10\n0\n20\n0\n"));
        QCOMPARE(based.paths().at(0), QPolygonF({QPointF(10, 10), QPointF(12, 10)}));

        // An old-style polyline in a block inserted twice draws the same vertices twice.
        const VaduDxfDrawing twice = VaduDxfDrawing::parse(dxfWithBlocks(
            dxfBlock("P", "0\nPOLYLINE\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n3\n20\n0\n"
                          "0\nVERTEX\n10\n3\n20\n3\n0\nSEQEND\n"),
            "0\nINSERT\n2\nP\n10\n0\n20\n0\n0\nINSERT\n2\nP\n10\n0\n20\n0\n0\nINSERT\n2\nMISSING"
            "\n"));
        QCOMPARE(twice.paths().size(), 2);
        QCOMPARE(twice.paths().at(0).size(), 3);
        QCOMPARE(twice.paths().at(1), twice.paths().at(0));

        // A later block of the same name replaces the earlier one.
        const VaduDxfDrawing replaced = VaduDxfDrawing::parse(
            dxfWithBlocks(dxfBlock("R", "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n") +
                              dxfBlock("R", "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n"),
                          "0\nINSERT\n2\nR\n"));
        QCOMPARE(replaced.pointCount(), 61);
    }

    void fanOutStops()
    {
        // Seven levels of a thousand insertions each (the drawing's own, then six blocks): the
        // drawing stops growing at its point limit instead of trying 10^21 lines.
        auto thousandInserts = [](int level) {
            QByteArray body;
            const QByteArray one = "0\nINSERT\n2\nL" + QByteArray::number(level) + "\n";
            for (int i = 0; i < 1000; ++i)
                body += one;
            return body;
        };
        auto fanOut = [&thousandInserts](const QByteArray &leaf) {
            QByteArray blocks;
            for (int level = 1; level < 7; ++level)
                blocks += dxfBlock("L" + QByteArray::number(level), thousandInserts(level + 1));
            blocks += dxfBlock("L7", leaf);
            return dxfWithBlocks(blocks, thousandInserts(1));
        };
        const VaduDxfDrawing lines =
            VaduDxfDrawing::parse(fanOut("0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"));
        QCOMPARE(lines.pointCount(), VaduDxfDrawing::kMaxPoints);
        // With nothing to draw at the bottom, the visits run out instead.
        QVERIFY(VaduDxfDrawing::parse(fanOut({})).isEmpty());
    }

    void viewFitsAndPaints()
    {
        auto drawing = std::make_shared<const VaduDxfDrawing>(
            dxfOf("0\nLINE\n10\n0\n20\n0\n11\n100\n21\n50\n"));
        // 232 × 132 leaves 200 × 100 inside the 16-pixel margins: k = 2 either way.
        const QTransform fit = VaduDxfView::fitTransform(*drawing, QSizeF(232, 132));
        QCOMPARE(fit.map(QPointF(0, 0)), QPointF(16, 116));
        QCOMPARE(fit.map(QPointF(100, 50)), QPointF(216, 16));
        // Wider than the drawing: centred across, y still upward.
        const QTransform wide = VaduDxfView::fitTransform(*drawing, QSizeF(432, 132));
        QCOMPARE(wide.map(QPointF(0, 0)), QPointF(116, 116));

        VaduDxfView view(drawing, QSizeF(232, 132));
        QVERIFY(darkPixels(paintedView(view)) > 100);

        // A drawing of one point (or only texts at one spot) has no size and paints nothing.
        for (const QByteArray &body : {QByteArray("0\nLINE\n10\n5\n20\n5\n11\n5\n21\n5\n"),
                                       QByteArray("0\nTEXT\n10\n5\n20\n5\n40\n50\n1\nBIG\n")}) {
            const auto single = std::make_shared<const VaduDxfDrawing>(dxfOf(body));
            QVERIFY(!single->isEmpty());
            QCOMPARE(single->bounds().size(), QSizeF(0, 0));
            view.setDrawing(single);
            QCOMPARE(darkPixels(paintedView(view)), 0);
        }
    }

    void viewZoomsAndPans()
    {
        auto drawing =
            std::make_shared<const VaduDxfDrawing>(VaduDxfDrawing::parse(ksamples::bracketDxf()));
        QGraphicsScene scene;
        auto *view = new VaduDxfView(drawing, QSizeF(400, 300));
        scene.addItem(view);
        QCOMPARE(view->zoom(), 1.0);

        // Zooming keeps the point under the cursor where it is, within 0.5 to 40.
        const QPointF anchor(100, 80);
        const QPointF before = view->toCanvas(anchor);
        view->zoomAt(3.0, anchor);
        QCOMPARE(view->zoom(), 3.0);
        QVERIFY(near(view->toCanvas(anchor), before, 1e-9));
        view->zoomAt(100.0, anchor);
        QCOMPARE(view->zoom(), 40.0);
        view->zoomAt(1e-6, anchor);
        QCOMPARE(view->zoom(), 0.5);

        // Panning stops where 400 pixels of free space show beside the drawing's box.
        view->zoomAt(2.0, QPointF(0, 0));
        QCOMPARE(view->zoom(), 1.0);
        view->panBy(QPointF(10000, 10000));
        QCOMPARE(view->pan(), QPointF(400, 400));
        view->panBy(QPointF(-20000, -20000));
        QCOMPARE(view->pan(), QPointF(-400, -400));

        // The wheel zooms in; a double click fits again.
        QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
        wheel.setDelta(120);
        wheel.setOrientation(Qt::Vertical);
        wheel.setPos(QPointF(200, 150));
        scene.sendEvent(view, &wheel);
        QVERIFY(view->zoom() > 1.0);
        view->resetView();
        QCOMPARE(view->zoom(), 1.0);
        QCOMPARE(view->pan(), QPointF(0, 0));
    }

    void readsInAWorker()
    {
        QFuture<VaduDxfDrawing> reading = vaduParseDxfAsync(ksamples::bracketDxf());
        reading.waitForFinished();
        QCOMPARE(reading.result().paths(), VaduDxfDrawing::parse(ksamples::bracketDxf()).paths());
    }

    void previewOfAWorkspaceDrawing()
    {
        // The workspace keeps the bracket's drawing among its uploads.
        auto env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        env->server->on(
            "GET", QStringLiteral("/api/mobile/brisel/v1/media.php"),
            [](const KLocalHttpRequest &request) {
                if (request.queryValue(QStringLiteral("u")) != u"/uploads/drawings/suporte-42b.dxf")
                    return KScript::json(404, R"({"error":"not_found"})");
                return KScript::raw(200, "image/vnd.dxf", ksamples::bracketDxf())
                    .withHeader("Content-Disposition", "attachment; filename=\"upload\"");
            });
        auto *page = new VaduDrawingCheckPage(QStringLiteral("/uploads/drawings/suporte-42b.dxf"));
        QSignalSpy settled(page, &VaduDrawingCheckPage::settled);
        env->place(page);
        QVERIFY(settled.wait(10000));
        QVERIFY(page->drawing());
        QCOMPARE(page->drawing()->texts().size(), 2);
        QVERIFY(page->drawing()->paths().size() >= 12);
        QVERIFY(kWaitFor([&] { return page->view() != nullptr; }));
        QCOMPARE(page->view()->drawing(), page->drawing());

        // A file the workspace does not have leaves the sheet with the error and no view.
        auto *missing = new VaduDrawingCheckPage(QStringLiteral("/uploads/drawings/none.dxf"));
        QSignalSpy failed(missing, &VaduDrawingCheckPage::settled);
        env->place(missing);
        QVERIFY(failed.wait(10000));
        QVERIFY(!missing->drawing());
        QVERIFY(!missing->view());
    }
};

QTEST_MAIN(TstTvDxf)
#include "tst_tv_dxf.moc"
