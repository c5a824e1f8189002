// The drawing view: its fit and margin, pan and zoom limits, the double-click zoom and its
// animation, texts too small to show, paths out of view left unstroked, and a costly drawing
// painted into a picture off the UI thread.
#include "kit_samples.h"
#include "test_support.h"

#include "viewers/dxf/dxf_transform.h"
#include "viewers/dxf/dxf_view.h"
#include "viewers/dxf/dxf_worker.h"

#include "ui/theme/motion.h"

#include <QTest>
#include <QThreadPool>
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

/// Whether two pictures of one size differ by at most a rounding step in any channel.
bool alike(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return false;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const uchar *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const uchar *>(y.constScanLine(row));
        for (int i = 0; i < x.width() * 4; ++i) {
            if (std::abs(int(p[i]) - int(q[i])) > 3)
                return false;
        }
    }
    return true;
}

bool pictureArrives(const DxfView &view)
{
    return QTest::qWaitFor([&view] { return !view.paintingPicture(); }, 20'000);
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

    void aCostlyDrawingIsPaintedIntoAPictureOffTheUiThread()
    {
        DxfWriter w;
        for (int i = 0; i < 40; ++i)
            w.line(i * 2.5, 0, i * 2.5 + 1, 50).text(i * 2.5, 52, 1.5, "T");
        const KDxfLoaded loaded = load(w);
        KDxfTransform here;
        DxfView inPlace(loaded, false, &here);
        inPlace.resize(400, 300);
        KDxfTransform transform;
        DxfView view(loaded, false, &transform);
        view.resize(400, 300);
        QVERIFY(!view.paintsPicture());
        view.setPictureCost(0);
        QVERIFY(view.paintsPicture());

        // The first frame shows none of the drawing yet and asks for its picture, which then
        // shows what the view paints in place.
        const QImage first = view.grab().toImage();
        QVERIFY(view.paintingPicture());
        QVERIFY(pictureArrives(view));
        QCOMPARE(view.picturesPainted(), 1);
        const QImage painted = view.grab().toImage();
        QVERIFY(first != painted);
        QVERIFY(alike(painted, inPlace.grab().toImage()));
        QCOMPARE(view.paintedTexts(), 40);

        // A pan within the margin moves the picture: no other is painted, and the view shows
        // what it paints in place there.
        for (int step = 1; step <= 6; ++step) {
            const QTransform pan = QTransform::fromTranslate(step * 17, -step * 9);
            transform.setValue(pan);
            here.setValue(pan);
            QVERIFY(alike(view.grab().toImage(), inPlace.grab().toImage()));
            QVERIFY(!view.paintingPicture());
        }
        QCOMPARE(view.picturesPainted(), 1);

        // A zoom shows the last picture scaled while the new one is painted; so does a pan past
        // the margin.
        const QTransform zoomed = QTransform::fromScale(2, 2);
        transform.setValue(zoomed);
        here.setValue(zoomed);
        const QImage scaled = view.grab().toImage();
        QVERIFY(view.paintingPicture());
        QVERIFY(scaled != first);
        QVERIFY(pictureArrives(view));
        QVERIFY(alike(view.grab().toImage(), inPlace.grab().toImage()));
        QCOMPARE(view.picturesPainted(), 2);
        transform.setValue(zoomed * QTransform::fromTranslate(-DxfView::kPictureMarginPx - 40, 0));
        view.grab();
        QVERIFY(view.paintingPicture());
        QVERIFY(pictureArrives(view));
        QCOMPARE(view.picturesPainted(), 3);

        // A new drawing while a picture is painted: the old drawing's picture never shows.
        transform.setValue(QTransform());
        here.setValue(QTransform());
        view.grab();
        QVERIFY(view.paintingPicture());
        const KDxfLoaded other = load(DxfWriter().line(0, 0, 100, 50).line(0, 50, 100, 0));
        view.setDrawing(other);
        view.setPictureCost(0);
        QVERIFY(pictureArrives(view));
        view.grab();
        QVERIFY(pictureArrives(view));
        inPlace.setDrawing(other);
        QVERIFY(alike(view.grab().toImage(), inPlace.grab().toImage()));

        // A view closed while its picture is painted: the worker's picture reaches nobody.
        auto *gone = new DxfView(loaded, false, &transform);
        gone->resize(400, 300);
        gone->setPictureCost(0);
        gone->grab();
        QVERIFY(gone->paintingPicture());
        delete gone;
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(kSettle());
    }

    void aPictureDoneOnItsWorkerIsTakenInNotPaintedAgain()
    {
        // A picture can be finished on its worker while its result is still on the way to the
        // view. A paint in that moment starts no other picture, and the view then shows it.
        DxfWriter w;
        for (int i = 0; i < 40; ++i)
            w.line(i * 2.5, 0, i * 2.5 + 1, 50);
        const KDxfLoaded loaded = load(w);
        KDxfTransform here;
        DxfView inPlace(loaded, false, &here);
        inPlace.resize(400, 300);
        KDxfTransform transform;
        DxfView view(loaded, false, &transform);
        view.resize(400, 300);
        view.setPictureCost(0);
        view.grab();
        QVERIFY(view.paintingPicture());
        QThreadPool::globalInstance()->waitForDone(); // done on the worker, not yet taken in
        QVERIFY(view.paintingPicture());
        view.grab();
        QVERIFY(pictureArrives(view));
        QCOMPARE(view.picturesPainted(), 1);
        QVERIFY(alike(view.grab().toImage(), inPlace.grab().toImage()));
        QVERIFY(!view.paintingPicture());
    }
};

QTEST_MAIN(TstDxfView)
#include "tst_dxf_view.moc"
