/*
 * Drives a pull-to-refresh helper on a scroll area with synthetic wheel turns, drags and keys, and
 * counts how often it asks for a refresh. init() places the list below a 40 pixel strip and
 * installs a callback that counts and then reports a load as started, as a real screen would. The
 * busy bar follows this report, not the gesture, so one test uses a second helper whose callback
 * reports nothing.
 */
#include "test_support.h"

#include "ui/kit/panes.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {

// A delta of 120 is one notch of an ordinary wheel. Positive values scroll towards the top, so at
// the top they act as a pull. The pixel delta stays empty and there is no scroll phase, as with a
// mouse and unlike a touchpad.
void wheel(QWidget *viewport, int delta)
{
    const QPointF at(viewport->width() / 2.0, 20);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

// One press near the top, a single move over the whole distance and a release there; positive dy
// pulls downwards.
void drag(QWidget *viewport, int dy)
{
    const QPointF from(viewport->width() / 2.0, 10);
    const QPointF to = from + QPointF(0, dy);
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

class TestPullRefresh : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        refreshes = 0;
        m_host = std::make_unique<QWidget>();
        m_host->resize(400, 300);
        auto *column = new QVBoxLayout(m_host.get());
        column->setContentsMargins(0, 40, 0, 0); // a title above the list
        m_area = new QScrollArea;
        auto *content = new QWidget;
        content->setMinimumHeight(1200);
        m_area->setWidget(content);
        m_area->setWidgetResizable(true);
        column->addWidget(m_area);
        // The lambda reads m_pull when it runs, not when it is created, so it may refer to the
        // member that this very statement assigns.
        m_pull = new KPullRefresh(m_host.get(), [this] {
            ++refreshes;
            m_pull->setLoading(true); // what a load's start reports
        });
        m_pull->watch(m_area);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void cleanup() { m_host.reset(); }

    void wheelPastTheTopRefreshesAfterThreeNotches()
    {
        // A list that fits: a turn down does not scroll it away from the top.
        m_area->widget()->setMinimumHeight(50);
        // The lower minimum height takes effect through layout events; without running them the
        // scroll range would still be the old one.
        kDrainEvents();
        QCOMPARE(m_area->verticalScrollBar()->maximum(), 0);
        wheel(m_area->viewport(), 120);
        wheel(m_area->viewport(), 120);
        wheel(m_area->viewport(), -120); // a turn down starts the count again
        wheel(m_area->viewport(), 120);
        wheel(m_area->viewport(), 120);
        // The count goes 1, 2, back to 0, 1, 2: four upward notches in total, but no three in a
        // row.
        QCOMPARE(refreshes, 0);
        wheel(m_area->viewport(), 120);
        QCOMPARE(refreshes, 1);
        // The bar runs along the list's top edge until the load ends.
        auto *bar = m_host->findChild<KLoading *>(QStringLiteral("pull_refresh_busy"));
        QVERIFY(bar && bar->isVisible() && bar->isBar());
        QVERIFY(m_pull->showsBusy());
        // The bar's geometry is relative to its parent while the viewport has its own origin, so
        // that origin is mapped into the host, where the top margin of 40 counts.
        QCOMPARE(bar->geometry().top(), m_area->viewport()->mapTo(m_host.get(), QPoint()).y());
        QCOMPARE(bar->width(), m_area->viewport()->width());
        m_pull->setLoading(false);
        QVERIFY(!m_pull->showsBusy());
    }

    void wheelBelowTheTopOnlyScrolls()
    {
        // Away from the top, the same three notches that would refresh there just scroll the list.
        m_area->verticalScrollBar()->setValue(300);
        QVERIFY(m_area->verticalScrollBar()->value() > 0);
        wheel(m_area->viewport(), 120);
        wheel(m_area->viewport(), 120);
        wheel(m_area->viewport(), 120);
        QCOMPARE(refreshes, 0);
    }

    void dragPastTheTopRefreshes_data()
    {
        // Both distances derive from the helper's own threshold, 10 pixels to either side, so the
        // rows stay right if the threshold changes.
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("refreshed");
        QTest::newRow("a short drag does nothing") << KPullRefresh::kDragPull - 10 << 0;
        QTest::newRow("a drag past the threshold refreshes") << KPullRefresh::kDragPull + 10 << 1;
    }
    void dragPastTheTopRefreshes()
    {
        QFETCH(int, distance);
        QFETCH(int, refreshed);
        drag(m_area->viewport(), distance);
        QCOMPARE(refreshes, refreshed);
    }

    void keysRefreshTheHost_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("refreshed");
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << 1;
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << 1;
        // Modifiers have to match exactly: an added Shift makes it another shortcut.
        QTest::newRow("Ctrl+Shift+R")
            << int(Qt::Key_R) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0;
    }
    void keysRefreshTheHost()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, refreshed);
        QTest::keyClick(m_host.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(refreshes, refreshed);
    }

    void refreshThatStartsNothingLeavesNoBar()
    {
        // The callback counts but does not call setLoading(true), as when a refresh finds nothing
        // to load. trigger() must not leave a busy bar that nobody would end.
        auto *quiet = new KPullRefresh(m_host.get(), [this] { ++refreshes; });
        quiet->trigger();
        QCOMPARE(refreshes, 1);
        QVERIFY(!quiet->showsBusy());
    }

    void watchFollowsTheNewestArea()
    {
        auto *other = new QScrollArea(m_host.get());
        other->setWidget(new QWidget);
        m_pull->watch(other);
        QCOMPARE(m_pull->area(), other);
        // Three notches would be enough at the top of a watched list, so a count of 0 shows that
        // the first area has been let go.
        for (int notch = 0; notch < 3; ++notch)
            wheel(m_area->viewport(), 120); // the former list no longer counts
        QCOMPARE(refreshes, 0);
        for (int notch = 0; notch < 3; ++notch)
            wheel(other->viewport(), 120);
        QCOMPARE(refreshes, 1);
    }

private:
    int refreshes = 0;
    std::unique_ptr<QWidget> m_host;
    QScrollArea *m_area = nullptr;
    KPullRefresh *m_pull = nullptr;
};

QTEST_MAIN(TestPullRefresh)
#include "tst_pull_refresh.moc"
