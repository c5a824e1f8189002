// The flow boards of the sample workspace server: every fixture in pt, jp and en (its texts in
// the language, the Japan time as the data time, the lists each layout needs), and the "TV"
// section's department tasks route showing the flow board full-window.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "kits/tv_boards/tv_boards.h"
#include "nav/nav.h"
#include "screens/tv_hosts/tv_screens.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

// Checks the flow boards at two levels, with a sample server and a screen environment that init()
// makes anew for each test row. The data rows go through board(), which picks a fixture in the
// server's state and reads the answer straight from a DadiBoardSource, so only the JSON is judged
// there. The route test picks its fixture the same way but opens the board through KNav, and looks
// at the view that results. In both, the fixture has to be in the state before anything asks for
// the board.
class TstTvFlowSample : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Blocks in kAwait until the source answers, so the callers can read the object at once. The
    // fixture stays selected in the server's state until another call replaces it.
    kjson::Object board(const QString &fixture, const char *lang)
    {
        m_sample->state().insert(QStringLiteral("tv_boards/fixture"), fixture);
        DadiBoardSource source;
        return kAwait(source.board(QStringLiteral("department_tasks_tv"), QString::fromLatin1(lang),
                                   QString()));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The screens go first, while the server they talk to still exists. Left to the members'
        // own destruction the order would be the reverse, as m_sample is declared last.
        m_env.reset();
        m_sample.reset();
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("panel");
        for (const char *name : {"zvr", "logistics", "cmr", "dx", "tasks"})
            QTest::newRow(name) << QStringLiteral("flow_%1").arg(QLatin1String(name))
                                << QString::fromLatin1(name);
        // The one row whose panel name differs from its fixture's suffix, hence the separate
        // column.
        QTest::newRow("gauge") << "flow_gauge"
                               << "coverage";
    }
    void fixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, panel);
        // Gathers one title per language. A set drops repeats, so it reaches 3 only if no two
        // languages share a title.
        QSet<QString> titles;
        for (const char *lang : {"pt", "jp", "en"}) {
            // Japan keeps UTC+9 all year, so a fixed shift gives its wall clock whatever the
            // machine's zone. Taken before the request, so the answer cannot carry an earlier
            // minute.
            const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(9 * 3600);
            const kjson::Object map = board(fixture, lang);
            for (const auto &entry : map)
                QVERIFY2(!entry.key().ends_with("_by_lang"), entry.key().data());
            // No other board claims the kind.
            QCOMPARE(TvBoardView::boardClass(kjson::str(map, "kind")), QString("FlowBoard"));
            QCOMPARE(kjson::str(map, "panel"), panel);
            const kjson::Object copy = kjson::object(map, "copy");
            for (const char *key : {"live", "privacy", "updated", "refresh", "seconds", "no_data"})
                QVERIFY2(!kjson::str(copy, key).isEmpty(), key);
            // The data time is the Japan clock of the answer.
            const QString updated = kjson::str(map, "updated");
            // The minute may turn during the request: asked at 10:35:58 and answered at 10:36:01,
            // the board says 10:36, which only the second comparison accepts.
            QVERIFY2(updated == before.toString("yyyy/MM/dd HH:mm") ||
                         updated == before.addSecs(60).toString("yyyy/MM/dd HH:mm"),
                     qPrintable(updated));
            const kjson::Object meta = kjson::object(map, "meta");
            QVERIFY(!kjson::str(meta, "code").isEmpty() && !kjson::str(meta, "icon").isEmpty());
            titles.insert(kjson::str(meta, "title"));
            QVERIFY(!kjson::str(map, "period").isEmpty());
            const QList<kjson::Object> kpis = kjson::objects(map, "kpis");
            QCOMPARE(kpis.size(), 5);
            QSet<QString> tones;
            for (const kjson::Object &kpi : kpis)
                tones.insert(kjson::str(kpi, "tone"));
            // Five different tones among five KPIs: none is used twice.
            QCOMPARE(tones.size(), 5);
            QCOMPARE(kjson::objects(map, "side").size(), 7);
            const bool tasks = panel == u"tasks";
            QCOMPARE(kjson::objects(map, "rows").size(), tasks ? 0 : 12);
            const qsizetype steps = kjson::objects(map, "steps").size();
            // The tasks and coverage panels have no steps, yet coverage still has the 12 rows
            // checked above.
            if (tasks || panel == u"coverage") {
                QCOMPARE(steps, 0);
            } else {
                QVERIFY(steps >= 4 && steps <= 6);
            }
            QVERIFY(!kjson::object(map, "sections").empty());
            if (tasks) {
                const kjson::Object lanes = kjson::object(map, "lanes");
                QCOMPARE(kjson::objects(lanes, "urgent").size(), 9);
                QCOMPARE(kjson::objects(lanes, "doing").size(), 4);
                QCOMPARE(kjson::objects(lanes, "queue").size(), 0);
                // A section of a single text.
                QCOMPARE(kjson::strings(kjson::at(kjson::object(map, "sections"), "urgent")).size(),
                         1);
            }
            if (panel == u"coverage") {
                // A missing number becomes 0 and fails the comparison, instead of an empty
                // optional being read.
                QCOMPARE(kjson::number(kjson::at(map, "coverage")).value_or(0), 62.5);
                QCOMPARE(kjson::objects(map, "legend").size(), 4);
                QVERIFY(!kjson::str(map, "coverage_label").isEmpty());
            }
        }
        // Each language has its own words.
        QCOMPARE(titles.size(), 3);
    }

    void departmentRouteShowsTheFlowBoard()
    {
        m_sample->state().insert(QStringLiteral("tv_boards/fixture"), QStringLiteral("flow_zvr"));
        KOpenParams params;
        params.args["key"] = "department_tasks_tv";
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("tv_board"), params);
        auto *screen =
            (m_env->top()
                 ? m_env->top()->findChild<TvBoardTvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<TvBoardView *>(screen->view());
        QVERIFY(view);
        // The view can exist before its board does, so the board is waited for before its name is
        // read.
        QVERIFY(kWaitFor([view] { return view->board() != nullptr; }));
        QVERIFY(view->error().isEmpty());
        QCOMPARE(view->board()->objectName(), QString("tv-board-flow"));
    }
};

QTEST_MAIN(TstTvFlowSample)
#include "tst_tv_flow_sample.moc"
