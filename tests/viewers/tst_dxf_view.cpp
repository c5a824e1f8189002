// The drawing view: its fit and margin, pan and zoom limits, the double-click zoom and its
// animation, texts too small to show, and paths out of view left unstroked.
#include "kit_samples.h"
#include "test_support.h"

#include "viewers/dxf/dxf_transform.h"
#include "viewers/dxf/dxf_view.h"
#include "viewers/dxf/dxf_worker.h"

#include "ui/theme/motion.h"

#include <QTest>
#include <QWheelEvent>

namespace {

using ksamples::DxfWriter;

KDxfLoaded load(const DxfWriter &w)
{
    return dxfLoad(ksamples::dxfFile({}, w.body()));
}

void wheel(QWidget *view, QPointF at, int notches)
{
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &event);
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

class TstDxfView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { KMotion::setFactor(0); }

    void fitAndMargin()
    {
        KDxfTransform transform;
        DxfWriter texted;
        texted.line(0, 0, 100, 0).line(100, 0, 100, 50).text(10, 10, 5, "NOTE");
        DxfView withOverlay(load(texted), true, &transform);
        withOverlay.resize(400, 300);
        QVERIFY(withOverlay.overlay());
        QCOMPARE(withOverlay.pad(), 90.0);
        QCOMPARE(withOverlay.fit().k(), 2.5);
        QCOMPARE(withOverlay.fit().ox(), 75.0);
        DxfView plain(load(texted), false, &transform);
        plain.resize(400, 300);
        QCOMPARE(plain.pad(), 16.0);

        // Asked for, but nothing to show: no overlay.
        KDxfLoaded bare = load(DxfWriter().line(0, 0, 100, 0).line(100, 0, 100, 50));
        bare.dims.clear();
        DxfView empty(bare, true, &transform);
        QVERIFY(!empty.overlay());
        QCOMPARE(empty.pad(), 16.0);

        // One vertical line: centred across, fitted to its height.
        DxfView line(load(DxfWriter().line(5, 0, 5, 100)), false, &transform);
        line.resize(400, 300);
        QCOMPARE(line.fit().ox(), 200.0);
        QCOMPARE(line.fit().k(), (300.0 - 32) / 100);
    }

    void doubleClickZoom()
    {
        KDxfTransform transform;
        DxfView view(load(DxfWriter().line(0, 0, 100, 0).line(100, 0, 100, 50)), false, &transform);
        view.resize(400, 300);
        QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QCOMPARE(transform.scale(), 2.0);
        // The point under the cursor stays where it was.
        QCOMPARE(transform.value().map(QPointF(100, 80)), QPointF(100, 80));
        QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QVERIFY(transform.value().isIdentity());

        // Animated at factor 1; a wheel stops it where it is.
        KMotion::setFactor(1);
        QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
        QVERIFY(view.animating());
        QVERIFY(transform.value().isIdentity() || transform.scale() < 2);
        wheel(&view, QPointF(200, 150), 0);
        QVERIFY(!view.animating());
        const QTransform stopped = transform.value();
        QCoreApplication::processEvents();
        QCOMPARE(transform.value(), stopped);
        KMotion::setFactor(0);
    }

    void zoomLimits()
    {
        KDxfTransform transform;
        DxfView view(load(DxfWriter().line(0, 0, 100, 0).line(100, 0, 100, 50)), false, &transform);
        view.resize(400, 300);
        wheel(&view, QPointF(200, 150), 1);
        QVERIFY(near(transform.scale(), 1.25));
        for (int k = 0; k < 40; ++k)
            wheel(&view, QPointF(10, 10), 1);
        QCOMPARE(transform.scale(), 40.0);
        for (int k = 0; k < 80; ++k)
            wheel(&view, QPointF(390, 290), -1);
        QCOMPARE(transform.scale(), 0.5);
        // Dragging far away stops at the boundary margin.
        wheel(&view, QPointF(200, 150), 4);
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        for (int k = 1; k <= 50; ++k)
            QTest::mouseMove(&view, QPoint(10 + 300 * k, 10));
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(transform.value().dx(), DxfView::kBoundaryMargin * transform.scale());
    }

    void smallTextsAndCulling()
    {
        KDxfTransform transform;
        // 100 × 50 in 400 × 300 without overlay: k = 3.68; a text of height 2.9 / 3.68 is
        // 2.9 px at the fit and never shows, however far one zooms.
        DxfWriter w;
        w.line(0, 0, 100, 0).line(100, 0, 100, 50);
        w.text(10, 10, 2.9 / 3.68, "tiny").text(10, 20, 1, "shown");
        DxfView view(load(w), false, &transform);
        view.resize(400, 300);
        view.grab();
        QCOMPARE(view.paintedTexts(), 1);
        // Zoomed in about the texts (a text off the view is not laid out at all).
        wheel(&view, view.fit().map(QPointF(10, 15)), 10);
        view.grab();
        QCOMPARE(view.paintedTexts(), 1);

        // Many small squares: zoomed ×8 into a corner, most are not stroked.
        DxfWriter grid;
        for (int x = 0; x < 20; ++x) {
            for (int y = 0; y < 20; ++y)
                grid.lwpoly({{x * 10.0, y * 10.0, 0},
                             {x * 10.0 + 5, y * 10.0, 0},
                             {x * 10.0 + 5, y * 10.0 + 5, 0}},
                            true);
        }
        KDxfTransform zoom;
        DxfView many(load(grid), false, &zoom);
        many.resize(400, 400);
        many.grab();
        QCOMPARE(many.strokedPaths(), 400);
        zoom.setValue(QTransform::fromScale(8, 8));
        many.grab();
        QVERIFY(many.strokedPaths() > 0);
        QVERIFY(many.strokedPaths() < 40);
    }
};

QTEST_MAIN(TstDxfView)
#include "tst_dxf_view.moc"
