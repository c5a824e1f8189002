/*
 * A periodic timer bound to a screen runs its callback only while that screen is visible, and the
 * first group of tests checks this by switching pages in a stack and moving a manual clock. The
 * last test covers the other way to refresh a page, a reload when its shell tab is selected. Clock
 * and services are members, so all tests share them: each one has to leave no running timer and
 * the home tab selected.
 */
#include "ui/timers/screen_periodic.h"
#include "ui/timers/screen_visibility.h"
#include "ui/timers/tab_focus.h"

#include "manual_clock.h"
#include "test_support.h"

#include <QStackedWidget>
#include <QTest>

using namespace std::chrono_literals;

namespace {
constexpr auto kPeriod = 200ms;
} // namespace

class TstScreenTimers : public QObject {
    Q_OBJECT

    // A window with two stacked pages: `other` in front, `screen` behind it.
    struct Stack {
        // The stack takes ownership of both pages, so a timer's screen disappears at the end of
        // the test.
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

    // Declared before the root, so it is constructed first and destroyed last.
    KManualClock m_clock;
    // The selected shell tab belongs to the composition root.
    KTestRoot m_root;

private Q_SLOTS:
    void createdHiddenRunsNothingUntilShown()
    {
        Stack s;
        int runs = 0;
        KScreenTimer *timer = screenPeriodic(s.screen, kPeriod, [&](KScreenTimer *) { ++runs; });
        // Active means not cancelled. A hidden screen's timer is active without running, as the
        // next test also checks.
        QVERIFY(timer->isActive());
        m_clock.advance(kPeriod * 2);
        QCOMPARE(runs, 0);

        s.stack.setCurrentWidget(s.screen);
        // Advancing by 0 fires what is already due without letting time pass, so a run on showing
        // would be seen here.
        m_clock.advance(0ms);
        QCOMPARE(runs, 0); // the first showing starts the period without a run
        m_clock.advance(kPeriod - 1ms);
        QCOMPARE(runs, 0);
        m_clock.advance(1ms);
        QCOMPARE(runs, 1);
        QCOMPARE(timer->tick(), 1);
    }

    void resumingRunsOnceAtOnceThenPerPeriod()
    {
        // With the 200 ms period: run 1 at 200, covered until 800, run 2 at 800 on showing,
        // nothing at 999, run 3 at 1000. The three missed periods are made up for by a single run.
        Stack s;
        s.stack.setCurrentWidget(s.screen);
        int runs = 0;
        KScreenTimer *timer = screenPeriodic(s.screen, kPeriod, [&](KScreenTimer *) { ++runs; });
        m_clock.advance(kPeriod);
        QCOMPARE(runs, 1);

        s.stack.setCurrentWidget(s.other); // covered for three periods
        m_clock.advance(kPeriod * 3);
        QCOMPARE(runs, 1);
        QVERIFY(!timer->isRunning());
        QVERIFY(timer->isActive());

        s.stack.setCurrentWidget(s.screen);
        m_clock.advance(0ms);
        QCOMPARE(runs, 2); // at once
        m_clock.advance(kPeriod - 1ms);
        QCOMPARE(runs, 2); // the period counts from the showing
        m_clock.advance(1ms);
        QCOMPARE(runs, 3);
        m_clock.advance(kPeriod / 3);
        QCOMPARE(runs, 3);
    }

    void cancelWhilePausedIsFinal()
    {
        Stack s;
        s.stack.setCurrentWidget(s.screen);
        int runs = 0;
        KScreenTimer *timer = screenPeriodic(s.screen, kPeriod, [&](KScreenTimer *) { ++runs; });
        m_clock.advance(kPeriod);
        QCOMPARE(runs, 1);
        s.stack.setCurrentWidget(s.other);
        timer->cancel();
        QVERIFY(!timer->isActive());
        s.stack.setCurrentWidget(s.screen);
        m_clock.advance(kPeriod * 2);
        QCOMPARE(runs, 1);
        // Also requires that earlier tests left no timer behind on the shared clock.
        QCOMPARE(m_clock.activeTimers(), 0);
        // A second cancel has no effect.
        timer->cancel();
        QVERIFY(!timer->isActive());
    }

    void cancelFromTheCallback()
    {
        Stack s;
        s.stack.setCurrentWidget(s.screen);
        int runs = 0;
        // The callback gets its own timer, so it can stop itself without the caller keeping the
        // returned pointer.
        screenPeriodic(s.screen, 20ms, [&](KScreenTimer *t) {
            ++runs;
            t->cancel();
        });
        m_clock.advance(20ms);
        QCOMPARE(runs, 1);
        m_clock.advance(100ms);
        QCOMPARE(runs, 1);
    }

    void removedScreenGetsInactiveTimer()
    {
        int runs = 0;
        // Without a screen the caller still gets a timer object and may call it without a null
        // check.
        KScreenTimer *timer = screenPeriodic(nullptr, 10ms, [&](KScreenTimer *) { ++runs; });
        QVERIFY(!timer->isActive());
        timer->cancel();
        m_clock.advance(50ms);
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
        // Selecting the tab that is already selected is no change and reloads nothing.
        focus->select(3);
        QCOMPARE(reportReloads, 1);
        QCOMPARE(homeReloads, 0);

        focus->select(0);
        QCOMPARE(homeReloads, 1);
        // Notifies again for the unchanged index, so only the home tab, which is selected,
        // reloads.
        focus->renotify(); // a page pushed from the bar was closed over the home tab
        QCOMPARE(homeReloads, 2);
        QCOMPARE(reportReloads, 1);

        reportsMixin->stopTabFocusListener();
        focus->select(3);
        QCOMPARE(reportReloads, 1);
        // Puts the shared tab focus back to the index this test expects at its start.
        focus->select(0);
    }
};

QTEST_MAIN(TstScreenTimers)
#include "tst_screen_timers.moc"
