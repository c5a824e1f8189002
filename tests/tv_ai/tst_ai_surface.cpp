// The AI views' painted surface: one paint per clock tick while shown, none while covered,
// hidden or minimised; the scale factor; input (wheel, tap, drag, pinch, native zoom); hit
// areas with their queued actions, tooltips and screen-reader buttons; the load tickets.
#include "test_support.h"

#include "core/timers.h"
#include "kits/tv_ai/tv_ai.h"
#include "manual_clock.h"

#include <QAccessible>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace std::chrono_literals;

namespace {

// Delivers the event synchronously, so the surface's handlers have already run when this returns.
// sendEvent() bypasses the window system, which is why several tests below never show their
// surface.
void mouse(QWidget *w, QEvent::Type type, QPointF pos)
{
    // Qt names the button that caused the event apart from the buttons held after it. A move is
    // caused by no button but still has the left one held, which makes it part of a drag; a
    // release has none held any more.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// For a zoom, `value` is the relative change of this one event (0.1 means 10 % larger), not the
// total. The begin and end events carry no amount, so callers pass 0.
void zoom(QWidget *w, Qt::NativeGestureType type, double value)
{
    const QPointF pos(50, 40);
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, pos, pos,
                              w->mapToGlobal(pos), value, QPointF());
    QCoreApplication::sendEvent(w, &event);
}

// Logs what the surface reports. The callbacks capture `this`, so a Recorder must stay at its
// address, and must not be copied in place of the original, for as long as events can reach the
// surface.
struct Recorder {
    QList<double> wheel;
    QList<QPointF> taps;
    int starts = 0;
    int ends = 0;
    QList<AiScaleUpdate> updates;

    void attach(AiViewSurface *s)
    {
        s->onWheel = [this](double dy, QPointF) { wheel.append(dy); };
        s->onTap = [this](QPointF p) { taps.append(p); };
        s->onScaleStart = [this](QPointF, int) { ++starts; };
        s->onScaleUpdate = [this](const AiScaleUpdate &u) { updates.append(u); };
        s->onScaleEnd = [this] { ++ends; };
    }
};

/// A view's poll as the views write it: the answer arrives after a wait, and a dead ticket
/// (surface gone, newer load) ends the coroutine before it touches anything.
QCoro::Task<void> pollOnce(AiViewSurface *surface, KLoadTicket ticket, int *shown)
{
    // The sleep ends when a test's manual clock has been advanced by 100 ms, so no real time
    // passes.
    co_await KTimers::sleep(100ms);
    // This check has to come before any use of `surface`: when the surface was deleted during the
    // sleep, the pointer dangles and only the ticket, held by value in the coroutine, can still be
    // asked.
    if (!ticket)
        co_return;
    ++*shown;
    surface->update();
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for its namesake. The class has no members, so the tests share no state and can be
// reordered.
class TstAiSurface : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first two rows follow the ratio to 1920x1080, as in 1440/1920 = 0.75. The other two show
    // the limits: 420x300 would give under 0.3 but stops at 0.5, and 3840x2160 would give 2 but
    // stops at 1.6.
    void scaleFactor_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("1080") << QSizeF(1920, 1080) << 1.0;
        QTest::newRow("810") << QSizeF(1440, 810) << 0.75;
        QTest::newRow("small") << QSizeF(420, 300) << 0.5;
        QTest::newRow("4k") << QSizeF(3840, 2160) << 1.6;
    }
    void scaleFactor()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, scale);
        QCOMPARE(AiViewSurface::scaleFactorFor(size), scale);
    }

    void onePaintPerTickWhileShown()
    {
        // Comes first in the test so that it is in place before the frame clock starts and, being
        // destroyed in reverse order, is still there when the frame clock goes.
        KManualClock manual;
        QStackedWidget window;
        window.resize(200, 120);
        auto *surface = new AiViewSurface;
        auto *cover = new QWidget;
        window.addWidget(surface);
        window.addWidget(cover);
        // Being declared after the window, this clock is destroyed while the surface still exists.
        // destroyedSurfaceReleasesItsClock() covers the opposite order.
        AiFrameClock clock;
        int ticks = 0;
        connect(&clock, &AiFrameClock::frame, &clock, [&ticks] { ++ticks; });
        int painted = 0;
        // Keeps a count of its own, so that paintCount() can be checked against the number of
        // times the painter really ran.
        surface->setPainter([&painted](AiCanvas &canvas, QSizeF size) {
            ++painted;
            canvas.painter().fillRect(QRectF(QPointF(0, 0), size / 2), QColor(Qt::red));
        });
        surface->setClock(&clock);
        clock.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        kDrainEvents();
        // Showing a window causes a number of paints that depends on the platform, so the count is
        // taken as a baseline instead of being expected to be some fixed value.
        const int shownPaints = surface->paintCount();
        for (int i = 0; i < 3; ++i) {
            manual.advance(16ms);
            // Must run inside the loop: Qt merges pending update() requests, so three ticks
            // without a drain between them could end in a single paint.
            kDrainEvents();
        }
        QCOMPARE(ticks, 3);
        // At least three, not exactly three, because the window system may ask for repaints of its
        // own.
        QVERIFY(surface->paintCount() >= shownPaints + 3);
        QCOMPARE(painted, surface->paintCount());
        // The canvas image is measured in device pixels: at a ratio of 2, a 200x120 surface needs
        // a 400x240 image.
        QCOMPARE(surface->canvas().image().size(), surface->size() * surface->devicePixelRatio());

        // Covered by another page: no ticks, no paints.
        window.setCurrentWidget(cover);
        kDrainEvents();
        QVERIFY(clock.paused());
        const int coveredPaints = surface->paintCount();
        // One second would hold some sixty 16 ms steps, so a clock that was not really paused
        // would show up clearly in `ticks`.
        manual.advance(1s);
        kDrainEvents();
        QCOMPARE(ticks, 3);
        QCOMPARE(surface->paintCount(), coveredPaints);
        const double t = clock.t();

        // Back on top: ticking again, no jump.
        window.setCurrentWidget(surface);
        kDrainEvents();
        QVERIFY(!clock.paused());
        manual.advance(16ms);
        kDrainEvents();
        QCOMPARE(ticks, 4);
        // The first step after the pause is measured from the resume, not from the last tick.
        QVERIFY(clock.dt() <= 0.016);
        // Only one step was added to the animation time, so the second spent covered is missing
        // from t() and animations go on from where they stood.
        QCOMPARE(clock.t(), t + clock.dt());
        QVERIFY(surface->paintCount() > coveredPaints);
    }

    void minimisedGetsNoTicks()
    {
        KManualClock manual;
        QWidget window;
        window.resize(200, 120);
        auto *layout = new QVBoxLayout(&window);
        auto *surface = new AiViewSurface;
        layout->addWidget(surface);
        AiFrameClock clock;
        int ticks = 0;
        connect(&clock, &AiFrameClock::frame, &clock, [&ticks] { ++ticks; });
        surface->setClock(&clock);
        clock.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        manual.advance(16ms);
        // No drain is needed before this check, unlike the paint counts, which need the event loop
        // to deliver the paint.
        QCOMPARE(ticks, 1);
        window.showMinimized();
        // The platform reports the new window state in its own time, so the test waits for the
        // pause; a single drain might come too early.
        QVERIFY(kWaitFor([&] { return clock.paused(); }));
        kDrainEvents();
        // Read after the pause and a drain, so that a paint still queued from the first tick is
        // not counted as one made while minimised.
        const int paints = surface->paintCount();
        manual.advance(1s);
        kDrainEvents();
        QCOMPARE(ticks, 1);
        QCOMPARE(surface->paintCount(), paints);
        window.showNormal();
        QVERIFY(kWaitFor([&] { return !clock.paused(); }));
        manual.advance(16ms);
        QCOMPARE(ticks, 2);
    }

    void destroyedSurfaceReleasesItsClock()
    {
        KManualClock manual;
        AiFrameClock clock;
        {
            // The inner scope ends the window, and with it the child surface, while the clock is
            // still running. The next advance would reach freed memory if the clock still called
            // the surface.
            QWidget window;
            auto *surface = new AiViewSurface(&window);
            surface->setClock(&clock);
            clock.start();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        // The clock no longer follows the gone surface; its owner may keep it running.
        manual.advance(16ms);
        QVERIFY(clock.running());
    }

    void wheelAndTap()
    {
        AiViewSurface surface;
        surface.resize(200, 120);
        Recorder rec;
        rec.attach(&surface);
        // An angle delta of -120 is one notch towards the user. The expected 120.0 shows that
        // onWheel gets the sign turned round: positive means scrolling down.
        QWheelEvent wheel(QPointF(20, 20), surface.mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&surface, &wheel);
        QCOMPARE(rec.wheel, QList<double>{120.0});

        mouse(&surface, QEvent::MouseButtonPress, QPointF(10, 10));
        // Moves by 3 pixels, which must still count as a tap with no scale gesture begun.
        mouse(&surface, QEvent::MouseMove, QPointF(13, 10));
        mouse(&surface, QEvent::MouseButtonRelease, QPointF(13, 10));
        QCOMPARE(rec.taps.size(), 1);
        QCOMPARE(rec.starts, 0);
        // Checks the assumption behind the 3 pixel move: with a smaller platform drag distance it
        // would rightly be a drag.
        QVERIFY(QGuiApplication::styleHints()->startDragDistance() >= 3);
    }

    void dragIsAScaleOfOne()
    {
        AiViewSurface surface;
        surface.resize(200, 120);
        Recorder rec;
        rec.attach(&surface);
        mouse(&surface, QEvent::MouseButtonPress, QPointF(10, 10));
        // 15 pixels from the press is past Qt's usual drag distance of 10, so this one move both
        // starts the gesture and gives the first update.
        mouse(&surface, QEvent::MouseMove, QPointF(25, 10));
        mouse(&surface, QEvent::MouseMove, QPointF(40, 10));
        mouse(&surface, QEvent::MouseButtonRelease, QPointF(40, 10));
        QCOMPARE(rec.starts, 1);
        QCOMPARE(rec.ends, 1);
        QCOMPARE(rec.taps.size(), 0);
        QCOMPARE(rec.updates.size(), 2);
        double moved = 0;
        for (const AiScaleUpdate &u : std::as_const(rec.updates)) {
            QCOMPARE(u.scale, 1.0);
            QCOMPARE(u.pointers, 1);
            moved += u.focalDelta.x();
        }
        // 15 + 15 = 30, the whole way from the press. The distance covered before the drag was
        // recognised is part of the first update and not lost.
        QCOMPARE(moved, 30.0);
    }

    void nativeZoom()
    {
        AiViewSurface surface;
        surface.resize(200, 120);
        Recorder rec;
        rec.attach(&surface);
        zoom(&surface, Qt::BeginNativeGesture, 0);
        zoom(&surface, Qt::ZoomNativeGesture, 0.1);
        QCOMPARE(rec.starts, 1);
        QCOMPARE(rec.updates.size(), 1);
        QCOMPARE(rec.updates.last().scale, 1.1);
        zoom(&surface, Qt::ZoomNativeGesture, 0.1);
        // Updates carry the scale since the gesture began, so the steps multiply: 1.1 * 1.1 =
        // 1.21, not 1.2. The tolerance allows for rounding in the product.
        QVERIFY(std::fabs(rec.updates.last().scale - 1.21) < 1e-12);
        zoom(&surface, Qt::EndNativeGesture, 0);
        QCOMPARE(rec.ends, 1);
    }

    void twoFingersPinch()
    {
        QWidget window;
        window.resize(300, 200);
        auto *surface = new AiViewSurface(&window);
        surface->resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Recorder rec;
        rec.attach(surface);
        QPointingDevice *device = QTest::createTouchDevice();
        // Each touchEvent() sequence is sent when its temporary dies at the end of the statement,
        // so both fingers arrive together in one event.
        QTest::touchEvent(surface, device).press(0, QPoint(100, 100)).press(1, QPoint(140, 100));
        QTest::touchEvent(surface, device).move(0, QPoint(80, 100)).move(1, QPoint(160, 100));
        QTest::touchEvent(surface, device).release(0, QPoint(80, 100)).release(1, QPoint(160, 100));
        QCOMPARE(rec.starts, 1);
        QVERIFY(!rec.updates.isEmpty());
        // The fingers go from 40 pixels apart (100 to 140) to 80 apart (80 to 160), hence 80 / 40
        // = 2.0.
        QCOMPARE(rec.updates.last().scale, 2.0);
        QCOMPARE(rec.updates.last().pointers, 2);
        QCOMPARE(rec.ends, 1);
    }

    void hitAreasRunAfterTheEvent()
    {
        // On the heap because an action further down deletes the surface itself.
        auto *surface = new AiViewSurface;
        surface->resize(200, 120);
        Recorder rec;
        rec.attach(surface);
        int backs = 0;
        int langs = 0;
        surface->setHitAreas({{QRectF(0, 0, 40, 40), [&backs] { ++backs; }, QStringLiteral("Back"),
                               Qt::PointingHandCursor},
                              {QRectF(100, 0, 40, 40), [&langs] { ++langs; },
                               QStringLiteral("<b>EN</b>"), Qt::PointingHandCursor}});
        // The result is an index into the list given to setHitAreas(), or -1 where no area lies.
        QCOMPARE(surface->hitAreaAt(QPointF(10, 10)), 0);
        QCOMPARE(surface->hitAreaAt(QPointF(60, 10)), -1);
        mouse(surface, QEvent::MouseButtonPress, QPointF(10, 10));
        mouse(surface, QEvent::MouseButtonRelease, QPointF(11, 10));
        // The release only queues the action; it runs from the event loop, in the drain below. A
        // click on an area is used up there and gives no onTap as well.
        QCOMPARE(backs, 0);
        kDrainEvents();
        QCOMPARE(backs, 1);
        QCOMPARE(rec.taps.size(), 0);

        // Screen readers see push buttons named by the tooltips.
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(surface);
        QVERIFY(access);
        QCOMPARE(access->childCount(), 2);
        QAccessibleInterface *lang = access->child(1);
        QCOMPARE(lang->role(), QAccessible::Button);
        // The name is the tooltip text unchanged, so markup characters in it are kept as plain
        // characters.
        QCOMPARE(lang->text(QAccessible::Name), QStringLiteral("<b>EN</b>"));
        lang->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        kDrainEvents();
        QCOMPARE(langs, 1);

        // An action that deletes the surface (the host rebuilding its view).
        surface->setHitAreas({{QRectF(0, 0, 40, 40),
                               [&surface] {
                                   // The closure still uses its captured reference after the
                                   // delete, so the queued call must run from a copy of the action
                                   // that does not live in the surface.
                                   delete surface;
                                   surface = nullptr;
                               },
                               QStringLiteral("Close"), Qt::PointingHandCursor}});
        mouse(surface, QEvent::MouseButtonPress, QPointF(10, 10));
        mouse(surface, QEvent::MouseButtonRelease, QPointF(10, 10));
        // Still alive here: the deletion must wait until the mouse event is fully delivered, or Qt
        // would return into a destroyed widget.
        QVERIFY(surface);
        kDrainEvents();
        QVERIFY(!surface);
    }

    void queuedActionOfAGoneSurfaceDoesNothing()
    {
        auto *surface = new AiViewSurface;
        int runs = 0;
        surface->setHitAreas({{QRectF(0, 0, 40, 40), [&runs] { ++runs; }, QStringLiteral("Go"),
                               Qt::PointingHandCursor}});
        // press() queues the action just as a click does. Deleting the surface before the drain
        // must drop the queued call, so `runs` stays 0.
        surface->press(0);
        delete surface;
        kDrainEvents();
        QCOMPARE(runs, 0);
    }

    void lateAnswersEndWithTheirTicket()
    {
        KManualClock manual;
        int shown = 0;
        auto *surface = new AiViewSurface;
        // A QCoro task starts running at the call and stops at its first wait, so the sleep has
        // already begun before the clock is advanced.
        QCoro::Task<void> first = pollOnce(surface, surface->pollTicket(), &shown);
        manual.advance(100ms);
        kDrainEvents();
        QCOMPARE(shown, 1);
        QCoro::Task<void> second = pollOnce(surface, surface->pollTicket(), &shown);
        // The order of these three calls is the point. Taking the load ticket here ends `second`,
        // while `superseded` itself runs under that new ticket and lives, as does `third`.
        QCoro::Task<void> superseded = pollOnce(surface, surface->loadTicket(), &shown);
        QCoro::Task<void> third = pollOnce(surface, surface->pollTicket(), &shown);
        // The load ticket ended the poll begun before it; the poll begun after it lives.
        manual.advance(100ms);
        kDrainEvents();
        // 1 from before, plus `superseded` and `third`, makes 3; `second` woke up with a dead
        // ticket and added nothing.
        QCOMPARE(shown, 3);
        QCoro::Task<void> orphan = pollOnce(surface, surface->pollTicket(), &shown);
        delete surface;
        manual.advance(100ms);
        kDrainEvents();
        QCOMPARE(shown, 3);
    }

    void ticketsDieWithTheSurface()
    {
        auto *surface = new AiViewSurface;
        const KLoadTicket first = surface->loadTicket();
        QVERIFY(first.alive());
        const KLoadTicket poll = surface->pollTicket();
        QVERIFY(poll.alive());
        // Polls within one load share a sequence number, so taking another poll ticket ends
        // neither the earlier poll nor the load.
        QCOMPARE(surface->pollTicket().seq(), poll.seq());
        QCOMPARE(surface->pollTicket().lane(), QStringLiteral("poll"));
        QVERIFY(first.alive());
        // A new load ends the earlier load and the polls that belonged to it.
        const KLoadTicket second = surface->loadTicket();
        QVERIFY(!first.alive());
        QVERIFY(!poll.alive());
        QVERIFY(second.alive());
        const KLoadTicket again = surface->pollTicket();
        QVERIFY(again.alive());
        QVERIFY(second.alive());
        QVERIFY(surface->cycle());
        delete surface;
        // Tickets are asked after the surface is gone, so alive() must not read its answer through
        // the surface.
        QVERIFY(!second.alive());
        QVERIFY(!again.alive());
    }
};

// Creates a full QApplication, which widgets need.
QTEST_MAIN(TstAiSurface)
#include "tst_ai_surface.moc"
