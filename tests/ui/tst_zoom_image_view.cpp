/*
 * Drives a real, shown KZoomImageView through setZoom, the keyboard and pinch gestures, and checks
 * that the zoom stays within its range and the content is placed to match. Each test builds its
 * own view and waits until it is exposed, so nothing carries over between tests.
 */
#include "test_support.h"

#include "ui/image/zoom_image_view.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

class TestZoomImageView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rangeKeepsTheZoom_data()
    {
        QTest::addColumn<double>("minZoom");
        QTest::addColumn<double>("maxZoom");
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("shown");
        QTest::newRow("default range, below") << 1.0 << 4.0 << 0.5 << 1.0;
        QTest::newRow("default range, above") << 1.0 << 4.0 << 9.0 << 4.0;
        QTest::newRow("wide range, out") << 0.25 << 8.0 << 0.1 << 0.25;
        QTest::newRow("wide range, in") << 0.25 << 8.0 << 7.0 << 7.0;
        QTest::newRow("wide range, above") << 0.25 << 8.0 << 20.0 << 8.0;
    }
    void rangeKeepsTheZoom()
    {
        QFETCH(double, minZoom);
        QFETCH(double, maxZoom);
        QFETCH(double, asked);
        QFETCH(double, shown);
        KZoomImageView view(new QWidget, minZoom, maxZoom);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.zoom(), 1.0);
        view.setZoom(asked, QPointF(100, 100));
        QCOMPARE(view.zoom(), shown);
        const QRect content = view.content()->geometry();
        // At zoom 1 the content is as wide as the view: 0.25 gives 400 × 0.25 = 100, and 7 gives
        // 2800.
        QCOMPARE(content.width(), qRound(400 * shown));
        if (shown < 1) {
            // Zoomed out, the content sits in the middle of the view.
            QVERIFY((content.center() - view.rect().center()).manhattanLength() <= 1);
        } else {
            // Also holds at exactly 1, since a rectangle contains an equal one.
            QVERIFY(content.contains(view.rect()));
        }
    }

    void keysZoomAndReset()
    {
        KZoomImageView view(new QWidget, 0.25, 8.0);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::keyClick(&view, Qt::Key_Minus);
        QCOMPARE(view.zoom(), 0.8);
        QTest::keyClick(&view, Qt::Key_0);
        QCOMPARE(view.zoom(), 1.0);
        view.setZoomRange(2.0, 3.0);
        // Narrowing the range moves the current zoom at once, here from 1.0 up to the new minimum.
        QCOMPARE(view.zoom(), 2.0);
    }

    void pinchZoomsWithinTheRange()
    {
        KZoomImageView view(new QWidget, 1.0, 5.0);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto pinch = [&view](double delta) {
            const QPointF at(100, 100);
            QNativeGestureEvent event(Qt::ZoomNativeGesture,
                                      QPointingDevice::primaryPointingDevice(), 2, at, at,
                                      view.mapToGlobal(at), delta, QPointF());
            // sendEvent delivers synchronously, so the zoom can be read right after each pinch.
            QCoreApplication::sendEvent(&view, &event);
        };
        pinch(0.5);
        QCOMPARE(view.zoom(), 1.5);
        // Each pinch multiplies by 1 + delta: 1.5, 2.25, 3.375, then 5.06, held at 5. Adding 0.5
        // six times would stop at 4.5.
        for (int i = 0; i < 6; ++i)
            pinch(0.5);
        QCOMPARE(view.zoom(), 5.0);
        // 5.0 × 0.1 = 0.5, which is raised to the minimum of 1.
        pinch(-0.9);
        QCOMPARE(view.zoom(), 1.0);
    }
};

QTEST_MAIN(TestZoomImageView)
#include "tst_zoom_image_view.moc"
