#include "ui/timers/screen_periodic.h"
#include "ui/timers/screen_visibility.h"
#include "ui/timers/tab_focus.h"

#include "test_support.h"

#include <QElapsedTimer>
#include <QStackedWidget>
#include <QTest>

using namespace std::chrono_literals;

namespace {
constexpr auto kPeriod = 200ms;
constexpr int kPeriodMs = 200;
} // namespace

class TstScreenTimers : public QObject {
    Q_OBJECT

    // A window with two stacked pages: `other` in front, `screen` behind it.
    struct Stack {
        QStackedWidget stack;
        QWidget *other = new QWidget;
        QWidget *screen = new QWidget;
        Stack()
        {
            stack.addWidget(other);
            stack.addWidget(screen);
            stack.setCurrentWidget(other);
            stack.show();
        }
    };

private Q_SLOTS:
    void createdHiddenRunsNothingUntilShown()
    {
        Stack s;
        int runs = 0;
        KScreenTimer *timer = screenPeriodic(s.screen, kPeriod, [&](KScreenTimer *) { ++runs; });
        QVERIFY(timer->isActive());
        QTest::qWait(kPeriodMs * 2);
        QCOMPARE(runs, 0);

        QElapsedTimer clock;
        clock.start();
        s.stack.setCurrentWidget(s.screen);
        QTest::qWait(20);
        QCOMPARE(runs, 0); // the first showing starts the period without a run
        QVERIFY(kWaitFor([&] { return runs == 1; }, kPeriodMs * 5));
        QVERIFY(clock.elapsed() >= kPeriodMs - 20);
        QCOMPARE(timer->tick(), 1);
    }

    void resumingRunsOnceAtOnceThenPerPeriod()
    {
        Stack s;
        s.stack.setCurrentWidget(s.screen);
        int runs = 0;
        KScreenTimer *timer = screenPeriodic(s.screen, kPeriod, [&](KScreenTimer *) { ++runs; });
        QVERIFY(kWaitFor([&] { return runs == 1; }, kPeriodMs * 5));

        s.stack.setCurrentWidget(s.other); // covered for three periods
        QTest::qWait(kPeriodMs * 3);
        QCOMPARE(runs, 1);
        QVERIFY(!timer->isRunning());
        QVERIFY(timer->isActive());

        QElapsedTimer clock;
        clock.start();
        s.stack.setCurrentWidget(s.screen);
        QVERIFY(kWaitFor([&] { return runs == 2; }, kPeriodMs / 2));
        QVERIFY(kWaitFor([&] { return runs == 3; }, kPeriodMs * 5));
        QVERIFY(clock.elapsed() >= kPeriodMs - 20); // the period counts from the showing
        QTest::qWait(kPeriodMs / 3);
        QCOMPARE(runs, 3);
    }

    void cancelWhilePausedIsFinal()
    {
        Stack s;
        s.stack.setCurrentWidget(s.screen);
        int runs = 0;
        KScreenTimer *timer = screenPeriodic(s.screen, kPeriod, [&](KScreenTimer *) { ++runs; });
        QVERIFY(kWaitFor([&] { return runs == 1; }, kPeriodMs * 5));
        s.stack.setCurrentWidget(s.other);
        timer->cancel();
        QVERIFY(!timer->isActive());
        s.stack.setCurrentWidget(s.screen);
        QTest::qWait(kPeriodMs * 2);
        QCOMPARE(runs, 1);
        timer->cancel();
        QVERIFY(!timer->isActive());
    }

    void cancelFromTheCallback()
    {
        Stack s;
        s.stack.setCurrentWidget(s.screen);
        int runs = 0;
        screenPeriodic(s.screen, 20ms, [&](KScreenTimer *t) {
            ++runs;
            t->cancel();
        });
        QVERIFY(kWaitFor([&] { return runs == 1; }));
        QTest::qWait(100);
        QCOMPARE(runs, 1);
    }

    void removedScreenGetsInactiveTimer()
    {
        int runs = 0;
        KScreenTimer *timer = screenPeriodic(nullptr, 10ms, [&](KScreenTimer *) { ++runs; });
        QVERIFY(!timer->isActive());
        timer->cancel();
        QTest::qWait(50);
        QCOMPARE(runs, 0);
    }

    void tabReload()
    {
        QWidget home, reports;
        int homeReloads = 0, reportReloads = 0;
        auto *homeMixin = new KTabReloadMixin(&home, 0, [&] { ++homeReloads; });
        auto *reportsMixin = new KTabReloadMixin(&reports, 3, [&] { ++reportReloads; });
        homeMixin->startTabFocusListener();
        reportsMixin->startTabFocusListener();
        KTabFocus *focus = KTabFocus::instance();
        QCOMPARE(focus->index(), 0);

        focus->select(3);
        QCOMPARE(reportReloads, 1);
        focus->select(3);
        QCOMPARE(reportReloads, 1);
        QCOMPARE(homeReloads, 0);

        focus->select(0);
        QCOMPARE(homeReloads, 1);
        focus->renotify(); // a page pushed from the bar was closed over the home tab
        QCOMPARE(homeReloads, 2);
        QCOMPARE(reportReloads, 1);

        reportsMixin->stopTabFocusListener();
        focus->select(3);
        QCOMPARE(reportReloads, 1);
        focus->select(0);
    }
};

QTEST_MAIN(TstScreenTimers)
#include "tst_screen_timers.moc"
