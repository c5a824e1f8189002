/*
 * Drives the dashboard screen and its endpoint against a sample server that runs for the length of
 * one test. Qt Test calls init before each test function and cleanup after it, so both tests start
 * with a new environment and server. One test works through the screen's own buttons and waits for
 * each reload; the other skips the screen and looks only at the status of direct requests.
 */
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "screens/monthly_report/department_performance_screen.h"
#include "screens/monthly_report/model/endpoints.h"

#include <QAbstractButton>
#include <QTest>

/// The department performance dashboard against the sample workspace server.
class TstDepartmentPerformanceSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Turns a request into a bare status: a KApiError gives its own, and a call that returns
    // without throwing counts as 200. The query is taken by value, so the caller can change its
    // own copy and ask again.
    static int statusOf(kjson::Object query)
    {
        try {
            kAwait(KApi::instance().get(
                area::monthly_report::endpoints::kDepartmentPerformancePage.url(),
                std::move(query)));
        } catch (const KApiError &error) {
            return error.status();
        }
        return 200;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment with its screen goes first, while the server still exists. Leaving this
        // to the destructor would reverse the order, since m_sample is declared last.
        m_env.reset();
        m_sample.reset();
    }

    void theArrowsFollowTheAskedPeriodAndADepartmentSwitchKeepsAFreshSnapshot()
    {
        auto *screen = new DepartmentPerformanceScreen(
            kjson::parse("{\"department\":\"3\",\"month\":\"2025-04\"}")->as_object());
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->page() && !screen->loading(); }));
        const area::monthly_report::DprPeriod &period = screen->page()->period;
        QCOMPARE(period.from, QStringLiteral("2025-04-01"));
        QCOMPARE(period.last, QStringLiteral("2025-04-30"));
        QCOMPARE(screen->page()->department.toLongLong(), 3);
        screen->findChild<QAbstractButton *>(QStringLiteral("dpr_nav_prev"))->click();
        // The old page still says 2025-04, so this wait cannot pass before the reload. The
        // condition asks the screen for its page on every poll instead of keeping the reference
        // taken above.
        QVERIFY(kWaitFor(
            [screen] { return !screen->loading() && screen->page()->period.month == u"2025-03"; }));
        screen->setMode(QStringLiteral("year"));
        // Going from March 2025 to year mode must keep the year, hence a period that ends on
        // 2025-12-31.
        QVERIFY(kWaitFor([screen] {
            return !screen->loading() && screen->page()->period.last == u"2025-12-31";
        }));
        // A fresh snapshot is taken along a department switch.
        screen->findChild<QAbstractButton *>(QStringLiteral("dpr_tab_1"))->click();
        QVERIFY(kWaitFor([screen] {
            return !screen->loading() && screen->page()->department.toLongLong() == 1;
        }));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("dpr_error")));
    }

    void aStaleSnapshotIsRefused()
    {
        kjson::Object query;
        query["department"] = "2";
        // At second 1000000 this makes snap-999939. Any delay on the way only makes the snapshot
        // older, so the refusal does not depend on timing.
        query["snapshot"] =
            kjson::jstr(QStringLiteral("snap-%1").arg(QDateTime::currentSecsSinceEpoch() - 61));
        QCOMPARE(statusOf(query), 409);
        // A text without the snap- form gets the same 409 as an old snapshot.
        query["snapshot"] = "something else";
        QCOMPARE(statusOf(query), 409);
        query["snapshot"] =
            kjson::jstr(QStringLiteral("snap-%1").arg(QDateTime::currentSecsSinceEpoch()));
        QCOMPARE(statusOf(query), 200);
    }
};

QTEST_MAIN(TstDepartmentPerformanceSample)
#include "tst_department_performance_sample.moc"
