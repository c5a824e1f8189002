// The wall displays against the sample workspace server: the factory board's page in each
// display language (every text the board looks up, the settings, the cards of every kind) and
// the board drawn from it.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/tv_hosts/factory_board_screen.h"
#include "screens/tv_hosts/flow_tv_screen.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/service_workload_screen.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

// A slot runs between init() and cleanup(), so it starts with its own window and sample server.
// The page tests read answers through KApi and check the JSON; the display tests place a real
// screen and read what it drew. A failed check returns from the slot at once, so later checks can
// rely on earlier ones.
class TstWallSample : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_sample = kSampleWorkspace();
        // A failure here keeps the test slot from running, so no slot has to check the server
        // again.
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    // Reads the page of six panels in four languages, then a panel name outside the six, and last
    // draws the "tasks" display at two sizes. The answers are awaited one at a time, so a failure
    // message names the exact panel and language.
    void flowPages()
    {
        const QStringList keys = {
            "flow",    "month",    "last_7", "signals",   "ai_departments", "departments",
            "reports", "routes",   "person", "portfolio", "high_priority",  "doing",
            "todo",    "coverage", "live",   "back",      "privacy",        "updated",
            "refresh", "seconds",  "no_data"};
        for (const char *panel : {"zvr", "logistics", "cmr", "dx", "tasks", "time_tasking"}) {
            // Started anew for each panel: the titles of different panels would otherwise make the
            // language check pass without any translation.
            QSet<QString> titles;
            for (const char *lang : {"pt", "jp", "en", "tl"}) {
                const QString where = QString::fromLatin1(panel) + u' ' + QLatin1String(lang);
                const kjson::Object page =
                    kAwait(KApi::instance().get(area::tv_hosts::endpoints::kFlowPage.url(),
                                                {{"panel", panel}, {"screen_lang", lang}}));
                const kjson::Object t = kjson::object(page, "t");
                for (const QString &key : keys)
                    QVERIFY2(!kjson::str(t, key.toStdString()).isEmpty(),
                             qPrintable(where + u' ' + key));
                const kjson::Object meta = kjson::object(page, "meta");
                for (const char *key : {"code", "icon", "title", "subtitle"})
                    QVERIFY2(!kjson::str(meta, key).isEmpty(), qPrintable(where + u' ' + key));
                // A set keeps equal titles once. Languages may share a title, so the check after
                // the loop asks for two distinct ones and not four.
                titles.insert(kjson::str(meta, "title"));
                QVERIFY(!kjson::str(page, "date").isEmpty());
                QVERIFY(!kjson::str(page, "updated").isEmpty());
                const kjson::Object lanes = kjson::object(page, "lanes");
                // These sizes belong to the sample workspace and hold for the six panels in the
                // four languages; changing its records means changing them here. The 12 urgent
                // entries come back below as the text of the lane counter on the drawn display.
                QCOMPARE(kjson::objects(lanes, "urgent").size(), 12);
                QCOMPARE(kjson::objects(lanes, "doing").size(), 3);
                QCOMPARE(kjson::objects(lanes, "queue").size(), 0);
                const kjson::Object data = kjson::object(page, "data");
                QVERIFY(!kjson::str(data, "period").isEmpty());
                QCOMPARE(kjson::objects(data, "kpis").size(), 7);
                QCOMPARE(kjson::objects(data, "pipeline").size(), 6);
                QCOMPARE(kjson::objects(data, "table_rows").size(), 9);
                QCOMPARE(kjson::objects(data, "side_rows").size(), 5);
                // Every record text is in the language (no map of languages left over).
                for (const kjson::Object &row : kjson::objects(data, "table_rows"))
                    QVERIFY(!kjson::obj(kjson::at(row, "title")));
            }
            // Portuguese and Japanese titles differ (the texts follow the language).
            QVERIFY(titles.size() >= 2);
        }
        // A panel outside the six still gets an answer: the texts "t" are absent, while the data
        // block comes with the same number of kpis.
        const kjson::Object other = kAwait(KApi::instance().get(
            area::tv_hosts::endpoints::kFlowPage.url(), {{"panel", "x"}, {"screen_lang", "en"}}));
        QVERIFY(!kjson::at(other, "t"));
        QCOMPARE(kjson::objects(kjson::object(other, "data"), "kpis").size(), 7);

        // The display drawn from the sample in each arrangement.
        for (const QSize size : {QSize(1920, 1080), QSize(420, 900)}) {
            // Both get the size: the window before the screen is placed, the screen after. 1920 by
            // 1080 is wide and 420 by 900 upright, so two arrangements are drawn.
            m_env->window->resize(size);
            auto *screen = new FlowTvScreen(QStringLiteral("tasks"));
            m_env->place(screen);
            screen->resize(size);
            // The screen loads its page asynchronously. Its texts are read after the answer has
            // come, the queued events have run and flush() has been called.
            QVERIFY(kWaitFor([screen] { return screen->hasAnswer(); }));
            kDrainEvents();
            screen->flush();
            QCOMPARE(screen->textOf("flow-lane-count-urgent"), QString("12"));
            QVERIFY(!screen->textOf("flow-title").isEmpty());
            delete screen;
        }
    }

    void factoryBoardPage()
    {
        const QStringList keys = {
            "back",    "refresh",     "pause",       "resume",        "title",        "urgent",
            "info",    "all",         "in_progress", "paused",        "overdue",      "missing",
            "process", "search",      "done",        "stage_running", "stage_paused", "not_started",
            "no_due",  "planned",     "worked",      "remaining",     "legend",       "no_plan",
            "now",     "assigned",    "nobody",      "problem",       "empty",        "resume_in",
            "auto",    "updating",    "previous",    "next",          "page",         "updated",
            "live",    "unavailable", "method"};
        // Both sets collect across the four languages and are checked after the loop: a size of 4
        // means no two languages share a title or a label.
        QSet<QString> titles;
        QSet<QString> labels;
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            const kjson::Object page = kAwait(KApi::instance().get(
                area::tv_hosts::endpoints::kFactoryBoardPage.url(), {{"screen_lang", lang}}));
            const kjson::Object copy = kjson::object(page, "copy");
            for (const QString &key : keys)
                QVERIFY2(!kjson::str(copy, key.toStdString()).isEmpty(),
                         qPrintable(QString::fromLatin1(lang) + u' ' + key));
            // A translation that loses the {seconds} placeholder would leave the number no place
            // to go.
            QVERIFY(kjson::str(copy, "resume_in").contains("{seconds}"));
            titles.insert(kjson::str(copy, "title"));
            QCOMPARE(kjson::str(page, "logo"), QString("/media/uploads/brand/logo.png"));
            QCOMPARE(kjson::integer(page, "refresh_ms"), 30000);
            QCOMPARE(kjson::integer(page, "rotate_ms"), 12000);
            QCOMPARE(kjson::integer(page, "idle_ms"), 45000);
            // Four columns by two rows give 8 places, so the 14 cards below need two pages;
            // theBoardShowsTheSamplePage() expects the same "1 / 2".
            QCOMPARE(kjson::integer(page, "columns"), 4);
            QCOMPARE(kjson::integer(page, "rows"), 2);
            // A list and not a set, since the order counts: the urgent notice comes before the
            // info one and there is no third.
            QStringList notices;
            for (const kjson::Object &notice : kjson::objects(page, "notices")) {
                notices << kjson::str(notice, "type");
                QVERIFY(!kjson::str(notice, "message").isEmpty());
            }
            QCOMPARE(notices, QStringList({"urgent", "info"}));
            const kjson::Object payload = kjson::object(page, "payload");
            QVERIFY(kjson::isTrue(kjson::at(payload, "ok")));
            // The server's clock and the test's may differ by less than a minute in either
            // direction.
            QVERIFY(qAbs(kjson::integer(payload, "now_ms") - QDateTime::currentMSecsSinceEpoch()) <
                    60000);
            QVERIFY(!kjson::str(payload, "updated").isEmpty());
            const QList<kjson::Object> cards = kjson::objects(payload, "cards");
            QCOMPARE(cards.size(), 14);
            QCOMPARE(kjson::integer(kjson::object(payload, "kpi"), "all"), 14);
            QSet<QString> statuses;
            // A flag turns true as soon as one card or stage has the trait, and they start again
            // for each language. They guard the variety of the sample: if no card lacked a due
            // date, noDue would stay false and the check at the end would fail.
            bool overdue = false, missingNoPlan = false, noDue = false, noStages = false,
                 problem = false, active = false, assigned = false;
            for (const kjson::Object &card : cards) {
                statuses.insert(kjson::str(card, "status"));
                overdue |= kjson::isTrue(kjson::at(card, "overdue"));
                // Both must hold on the same card: a missing mark on one and zero planned minutes
                // on another do not count.
                missingNoPlan |= kjson::isTrue(kjson::at(card, "missing")) &&
                                 kjson::integer(card, "planned_minutes") == 0;
                noDue |= kjson::str(card, "due").isEmpty();
                const QList<kjson::Object> stages = kjson::objects(card, "stages");
                noStages |= stages.isEmpty();
                for (const kjson::Object &stage : stages) {
                    problem |= kjson::isTrue(kjson::at(stage, "problem"));
                    active |= !kjson::objects(stage, "active_people").isEmpty();
                    assigned |= !kjson::strings(kjson::at(stage, "assigned")).isEmpty();
                    // One stage key is enough to see that labels follow the language; with other
                    // keys added, the count of 4 below would not hold.
                    if (kjson::str(stage, "key") == u"weld")
                        labels.insert(kjson::str(stage, "label"));
                }
            }
            for (const char *status : {"in_progress", "paused", "not_started", "done"})
                QVERIFY(statuses.contains(QString::fromLatin1(status)));
            // The four words above are already known to be in the set, so a fifth entry has to be
            // some other word.
            QVERIFY(statuses.size() > 4); // a status word of the server's own
            QVERIFY(overdue && missingNoPlan && noDue && noStages && problem && active && assigned);
        }
        QCOMPARE(titles.size(), 4);
        QCOMPARE(labels.size(), 4);
    }

    void theBoardShowsTheSamplePage()
    {
        auto *board = new FactoryBoardScreen;
        m_env->place(board);
        QVERIFY(kWaitFor([board] { return board->hasAnswer(); }));
        kDrainEvents();
        board->flush();
        QCOMPARE(board->grid(), QSize(4, 2));
        QCOMPARE(board->textOf("fb-page"), QString("Page 1 / 2 · 14 OS"));
        QVERIFY(board->item("fb-card-1"));
        QVERIFY(board->item("fb-code-1"));
        QCOMPARE(board->textOf("fb-title"), QString("Factory board"));
        delete board;
    }

    // The two displays share one page format and one list of texts. They differ in the address
    // asked and in the orders: the production page has between 1 and 25 in its fullest group, the
    // service page has none.
    void workloadPages()
    {
        const QStringList keys = {
            "title",          "back",         "pause",       "resume",     "scope",
            "auto",           "resume_in",    "all",         "none",       "backlog",
            "items",          "live",         "offline",     "method",     "updated",
            "coverage",       "orders",       "tasks",       "overdue",    "no_due",
            "missing",        "quality_note", "total",       "worked",     "remaining",
            "pending_items",  "today",        "tomorrow",    "week",       "next_week",
            "month",          "year",         "order_list",  "order_due",  "order_st",
            "order_previous", "order_next",   "order_empty", "comparison", "previous",
            "next",           "partial",      "daily"};
        for (bool production : {false, true}) {
            QSet<QString> names;
            for (const char *lang : {"pt", "jp", "en", "tl"}) {
                const QString url = production
                                        ? area::tv_hosts::endpoints::kProductionWorkloadPage.url()
                                        : area::tv_hosts::endpoints::kServiceWorkloadPage.url();
                const kjson::Object page =
                    kAwait(KApi::instance().get(url, {{"screen_lang", lang}}));
                const kjson::Object copy = kjson::object(page, "copy");
                for (const QString &key : keys)
                    QVERIFY2(!kjson::str(copy, key.toStdString()).isEmpty(),
                             qPrintable(QString::fromLatin1(lang) + u' ' + key));
                QCOMPARE(kjson::integer(page, "refresh_ms"), 30000);
                QCOMPARE(kjson::integer(page, "rotate_ms"), 15000);
                QVERIFY(!kjson::str(page, "logo").isEmpty());
                const kjson::Object payload = kjson::object(page, "payload");
                QVERIFY(kjson::isTrue(kjson::at(payload, "ok")));
                const kjson::Object periods = kjson::object(payload, "periods");
                for (const char *key : {"today", "tomorrow", "week", "next_week", "month", "year"})
                    QCOMPARE(kjson::strings(kjson::at(periods, key)).size(), 2);
                // constFirst() needs a non-empty list, which the size check above has made sure
                // of. A text that is no ISO date gives an invalid QDate, whose dayOfWeek() is 0,
                // and fails as well.
                const QDate monday = QDate::fromString(
                    kjson::strings(kjson::at(periods, "week")).constFirst(), Qt::ISODate);
                QCOMPARE(monday.dayOfWeek(), 1);
                const QList<kjson::Object> groups = kjson::objects(payload, "groups");
                QCOMPARE(groups.size(), 8);
                QCOMPARE(kjson::str(groups.constFirst(), "key"), QString("all"));
                QCOMPARE(kjson::str(groups.constLast(), "key"), QString("none"));
                // missingWithin starts true and is narrowed with &=, as it must hold for the eight
                // groups; the others start false and need one case.
                bool missingWithin = true, noWeek = false, orderMissing = false, idZero = false,
                     late = false;
                int most = 0;
                for (const kjson::Object &group : groups) {
                    names.insert(kjson::str(group, "label"));
                    const kjson::Object metrics = kjson::object(group, "metrics");
                    const kjson::Object backlog = kjson::object(metrics, "backlog");
                    // The items without an estimate are among the pending ones.
                    missingWithin &=
                        kjson::integer(backlog, "missing") <= kjson::integer(backlog, "count");
                    noWeek |= !kjson::at(metrics, "week");
                    QVERIFY(kjson::object(group, "days").size() +
                                kjson::object(group, "days_worked").size() >
                            0);
                    const QList<kjson::Object> orders = kjson::objects(group, "orders");
                    most = std::max(most, int(orders.size()));
                    for (const kjson::Object &order : orders) {
                        orderMissing |= kjson::isTrue(kjson::at(order, "missing"));
                        idZero |= kjson::integer(order, "id") == 0;
                        const QString due = kjson::str(order, "due");
                        // ISO dates sort as text in date order, so "2025-01-09" < "2025-01-10"
                        // works without parsing. The empty text sorts before any date and would
                        // count as late, hence the first test.
                        late |= !due.isEmpty() && due < kjson::str(payload, "today");
                    }
                }
                QVERIFY(missingWithin && noWeek);
                if (production) {
                    QVERIFY(orderMissing && idZero && late);
                    QVERIFY(most <= 25 && most > 0);
                } else {
                    QCOMPARE(most, 0);
                }
            }
            // Eight groups in four languages give at most 32 labels. Texts shared between
            // languages are allowed, but 18 or fewer distinct ones fail.
            QVERIFY(names.size() > 6 * 3); // the department names in each language
        }
    }

    void theWorkloadDisplaysShowTheSamplePages()
    {
        for (bool production : {false, true}) {
            auto *screen = new ServiceWorkloadScreen(production);
            m_env->place(screen);
            QVERIFY(kWaitFor([screen] { return screen->hasAnswer(); }));
            kDrainEvents();
            screen->flush();
            QVERIFY(screen->item("swl_dept_7"));
            QVERIFY(screen->item("swl_period_week"));
            // The pointer is turned into a bool: the orders block must exist on the production
            // display and be absent on the service one.
            QCOMPARE(bool(screen->item("swl_orders")), production);
            QCOMPARE(screen->textOf("swl_group"), QString("Whole company"));
            delete screen;
        }
    }
};

// QTEST_MAIN makes the application object the windows need. The class is declared in a .cpp, so
// the .moc file has to be included after it, or the Q_OBJECT parts are missing at link time.
QTEST_MAIN(TstWallSample)
#include "tst_wall_sample.moc"
