/*
 * Drives the monthly report list screen against a local HTTP server and checks the query strings
 * it sends and the choices and buttons it shows. A test usually registers an answer for the list
 * path, opens the screen, acts on a widget or on the screen's state, and then compares the
 * recorded requests. The handler has to be in place before the screen opens, because opening
 * starts the first load. Two tests hold answers back to look at the screen while a load is pending
 * or overtaken. The environment is rebuilt around each test, so request counts start from zero.
 */
#include "screen_test_env.h"

#include "nav/screen_registry.h"
#include "screens/monthly_report/monthly_report_list_screen.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_list_state.h"

#include <QComboBox>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/monthly_report_list_page.php");

// The optional's content is passed by pointer, so text that does not parse arrives as null instead
// of being dereferenced. The object is returned by value, since that pointer refers to a local.
kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return kjson::object(value ? &*value : nullptr);
}

/// A page of the expense side of February with the filters `filters` in force.
QByteArray page(const QByteArray &filters = "{\"dept\":\"3\",\"cat\":\"x9\"}",
                const QByteArray &side = "out")
{
    // The month is 2025-02 whatever was asked, so a later query containing that month took it from
    // the answer. The default category x9 is deliberately absent from cat_options, which hold only
    // c1, and the scope is present but empty; several expected queries depend on both.
    return "{\"title\":\"Lines\",\"month\":\"2025-02\",\"side\":\"" + side +
           "\",\"scope\":\"\",\"count\":3,\"total_label\":\"1,000\",\"filters\":" + filters +
           ",\"month_filter_label\":\"Month\",\"months\":[{\"value\":\"2025-03\",\"label\":"
           "\"March\"},{\"value\":\"2025-02\",\"label\":\"February\"}],\"dept_options\":"
           "[{\"value\":\"3\",\"label\":\"Three\"},{\"value\":\"4\",\"label\":\"Four\"}],"
           "\"cat_options\":[{\"value\":\"c1\",\"label\":\"Materials\"}],\"status_options\":"
           "[{\"value\":\"paid\",\"label\":\"Paid\"}],\"labels\":{\"filter_all\":\"All\","
           "\"col_dept\":\"Department\",\"filter_apply\":\"Apply\",\"filter_clear\":"
           "\"Clear\",\"block_out\":\"Out\",\"block_in\":\"In\"}}";
}

} // namespace

class TstMonthlyReportList : public QObject {
    Q_OBJECT
private:
    // Holds the server, navigator and window that a test works with. Screen pointers from open()
    // are used only while this environment is alive.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Pushes a screen and waits until its first load has settled, so callers can look up widgets
    // at once. A failure shown by the screen also ends the wait. It needs a handler that answers;
    // a test that holds the first answer back pushes the screen itself.
    MonthlyReportListScreen *open(const QByteArray &args = "{}")
    {
        auto *screen = new MonthlyReportListScreen(parsed(args));
        m_env->navigator->push(screen);
        kWaitFor([screen] {
            return (screen->state().page() && !screen->state().busy()) || screen->showsFailure();
        });
        return screen;
    }
    // Gives one entry per request to the list path, so the size tells how many loads were started
    // and the last entry is the newest one.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Goes through the surrounding widget because the box's own object name changes with its
    // value, as from ml-dept-3 to ml-dept-4. Returns null when the screen has no such choice. Call
    // it again after a pick or a load, since the box may have been replaced.
    static QComboBox *choice(QWidget *screen, const QString &key)
    {
        auto *host = screen->findChild<QWidget *>(QStringLiteral("ml-sel-") + key);
        return host ? host->findChild<QComboBox *>() : nullptr;
    }
    // Writes each entry as value=label, so an entry with an empty value shows as "=All".
    static QStringList entries(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemData(i).toString() + QLatin1Char('=') + box->itemText(i);
        return out;
    }

private Q_SLOTS:
    // At 1000 pixels the window is above the 700 limit, so tests start in the wide layout unless
    // they build another environment.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup() { m_env.reset(); }

    void theRouteStartsTheQuery_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("first");
        // The empty category is left out of the first query rather than sent as "cat=".
        QTest::newRow("side and department")
            << QByteArray(R"({"side":"out","dept":"3","cat":""})") << "side=out&dept=3";
        // The arguments are given in a different order from the expected query, so the order
        // month, side, scope, dept, cat, status must come from the screen. The numeric department
        // 4 becomes the text "4", and the unknown key "other" is dropped.
        QTest::newRow("all six, in order")
            << QByteArray(R"({"status":"paid","cat":"c1","dept":4,"scope":"fixed",)"
                          R"("side":"in","month":"2025-01","other":"x"})")
            << "month=2025-01&side=in&scope=fixed&dept=4&cat=c1&status=paid";
        QTest::newRow("none") << QByteArray("{}") << "";
    }
    void theRouteStartsTheQuery()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, first);
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        MonthlyReportListScreen *screen = open(args);
        QCOMPARE(queries(), QStringList{first});
        QCOMPARE(screen->title(), QStringLiteral("Lines"));
    }

    void theAnswerSetsTheChoices()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        MonthlyReportListScreen *screen = open(R"({"side":"out","dept":"3","cat":""})");
        // The month choice has no "all" entry and shows the month answered.
        QComboBox *month = choice(screen, "month");
        QCOMPARE(entries(month), (QStringList{"2025-03=March", "2025-02=February"}));
        QCOMPARE(month->currentData().toString(), QStringLiteral("2025-02"));
        QCOMPARE(month->objectName(), QStringLiteral("ml-month-2025-02"));
        QComboBox *dept = choice(screen, "dept");
        QCOMPARE(entries(dept), (QStringList{"=All", "3=Three", "4=Four"}));
        QCOMPARE(dept->currentData().toString(), QStringLiteral("3"));
        // A value no option has shows nothing, and applying sends it again.
        QComboBox *cat = choice(screen, "cat");
        QCOMPARE(cat->currentIndex(), -1);
        QCOMPARE(screen->state().selection("cat"), QStringLiteral("x9"));
        QVERIFY(screen->findChild<KMrButton *>("ml-clear"));
        screen->findChild<KMrButton *>("ml-apply")->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        // The route's keys keep their places, the answer then adds month and scope, and applying
        // adds the category. An empty scope taken from the answer is sent, unlike an empty filter.
        QCOMPARE(queries().last(), QStringLiteral("side=out&dept=3&month=2025-02&scope=&cat=x9"));
    }

    void aPickWaitsForApply()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        MonthlyReportListScreen *screen = open(R"({"side":"out","dept":"3"})");
        QComboBox *dept = choice(screen, "dept");
        // Emits the signal Qt sends for a user's pick; setting the index from code would not emit
        // it. The value 4 is at index 2, after All and Three.
        Q_EMIT dept->activated(dept->findData(QStringLiteral("4")));
        // Lets a request wrongly started by the pick reach the server before the count is taken.
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        QCOMPARE(screen->state().selection("dept"), QStringLiteral("4"));
        // The choice is built anew with the pick.
        QVERIFY(screen->findChild<QComboBox *>("ml-dept-4"));
        // A refresh without applying drops the pick: the page's filter shows again.
        screen->reload();
        // Waiting for the request alone is not enough: the selection returns to 3 through the new
        // answer, so the load must have finished too.
        QVERIFY(kWaitFor([&] { return queries().size() == 2 && !screen->state().busy(); }));
        // There is no "cat=x9" here, although the page reports that filter: filters of the answer
        // join the query only through apply, while month and scope join with the answer itself.
        QCOMPARE(queries().last(), QStringLiteral("side=out&dept=3&month=2025-02&scope="));
        QCOMPARE(screen->state().selection("dept"), QStringLiteral("3"));
        QCOMPARE(choice(screen, "dept")->objectName(), QStringLiteral("ml-dept-3"));
    }

    void applyingAllRemovesTheFilter()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        MonthlyReportListScreen *screen = open(R"({"side":"out","dept":"3","scope":"fixed"})");
        QComboBox *dept = choice(screen, "dept");
        // Index 0 is the "All" entry with the empty value. Applying it removes the key from the
        // query, so dept=3 from the route disappears instead of becoming "dept=".
        Q_EMIT dept->activated(0);
        Q_EMIT choice(screen, "cat")->activated(0);
        screen->findChild<KMrButton *>("ml-apply")->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        // The answer's empty scope replaced the route's; side stays.
        QCOMPARE(queries().last(), QStringLiteral("side=out&scope=&month=2025-02"));
    }

    void sidesAndClearKeepOnlyTheMonth_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("query");
        QTest::newRow("income") << "ml-side-in"
                                << "month=2025-02&side=in";
        QTest::newRow("expenses") << "ml-side-out"
                                  << "month=2025-02&side=out";
        // Clearing keeps the side as well as the month. The month comes from the answer, since the
        // route gave none, while the route's department and scope are dropped.
        QTest::newRow("clear") << "ml-clear"
                               << "month=2025-02&side=out";
    }
    void sidesAndClearKeepOnlyTheMonth()
    {
        QFETCH(QString, button);
        QFETCH(QString, query);
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        MonthlyReportListScreen *screen = open(R"({"side":"out","dept":"3","scope":"fixed"})");
        // Checked before the click, because the primary button marks the side currently shown and
        // a click may change it.
        QVERIFY(screen->findChild<KMrButton *>("ml-side-out")->primary());
        QVERIFY(!screen->findChild<KMrButton *>("ml-side-in")->primary());
        screen->findChild<KMrButton *>(button)->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), query);
    }

    void theIncomeSideHasNoExpenseKindAndNoClearWithoutFilters()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, page(R"({"dept":"","cat":"","status":""})", "in")));
        MonthlyReportListScreen *screen = open(R"({"side":"in"})");
        // The answer still carries category options, so their presence alone must not bring up
        // this choice on the income side.
        QVERIFY(!choice(screen, "cat"));
        QVERIFY(choice(screen, "status"));
        // With department, category and status all empty there is nothing to clear. The default
        // page has dept 3 and cat x9, which is why other tests do find this button.
        QVERIFY(!screen->findChild<KMrButton *>("ml-clear"));
        QVERIFY(screen->findChild<KMrButton *>("ml-side-in")->primary());
    }

    void aChoiceIs170WideFrom700_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("narrow");
        // The two rows sit on either side of the limit: 700 still gets the fixed width, and 699 is
        // the first width at which a choice fills the row.
        QTest::newRow("700") << 700 << false;
        QTest::newRow("699") << 699 << true;
    }
    void aChoiceIs170WideFrom700()
    {
        QFETCH(int, window);
        QFETCH(bool, narrow);
        // Destroys the environment from init() first; assigning directly would build the new one
        // while the old one still existed.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(window, 860));
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        MonthlyReportListScreen *screen = open();
        QWidget *dept = screen->findChild<QWidget *>("ml-sel-dept");
        // Geometry is only meaningful once the layout has run, so the width is read after the
        // widget is visible and has a size.
        QVERIFY(kWaitFor([&] { return dept->isVisible() && dept->width() > 0; }));
        QWidget *filters = screen->findChild<QWidget *>("ml-filters");
        if (narrow)
            QCOMPARE(dept->width(), filters->contentsRect().width());
        else
            QCOMPARE(dept->width(), ml::kSelectWidth);
    }

    void theChoicesFollowAWindowCrossing700()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        MonthlyReportListScreen *screen = open();
        m_env->window->resize(650, 860);
        m_env->navigator->resize(650, 860);
        QVERIFY(kWaitFor([&] {
            // Looked up anew on each poll, because crossing the limit may replace the widget and
            // leave an earlier pointer dangling.
            QWidget *dept = screen->findChild<QWidget *>("ml-sel-dept");
            return dept && dept->isVisible() && dept->width() > ml::kSelectWidth;
        }));
        // The new layout must come from the page already loaded, without a second request.
        QCOMPARE(queries().size(), 1);
    }

    void choicesAreDisabledWhileBusy()
    {
        Held held;
        int served = 0;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            // Only the first request is answered at once, which lets open() return. Later ones
            // stay pending for as long as the list holds their exchange, keeping the screen busy.
            if (++served == 1)
                exchange->respondJson(200, page());
            else
                held.append(exchange);
        });
        MonthlyReportListScreen *screen = open();
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(!choice(screen, "dept")->isEnabled());
        QVERIFY(!screen->findChild<KMrButton *>("ml-apply")->isEnabled());
        // A selection made through the state, past the disabled box, must be ignored as well while
        // a load runs, so the department stays 3.
        screen->state().select(QStringLiteral("dept"), QStringLiteral("4"));
        QCOMPARE(screen->state().selection("dept"), QStringLiteral("3"));
        held.first()->respondJson(200, page());
        QVERIFY(kWaitFor([&] { return choice(screen, "dept")->isEnabled(); }));
    }

    void newestLoadWinsAndClosingDropsTheAnswer()
    {
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        // open() would wait for a page here, but the first answer is held back, so the screen is
        // pushed directly.
        auto *screen = new MonthlyReportListScreen(parsed(R"({"side":"out"})"));
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->state().switchSide(QStringLiteral("in"));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // The second request is answered first, so the older answer, for the other side, arrives
        // late and must not replace it.
        held[1]->respondJson(200, page(R"({})", "in"));
        QVERIFY(kWaitFor([&] { return screen->state().page().has_value(); }));
        // Created after the newer answer was taken in, so the late one counts as 1 and the one
        // after the deletion as 2.
        KAnswerCounter answers(kPath);
        held[0]->respondJson(200, page());
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QCOMPARE(screen->state().side(), QStringLiteral("in"));

        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        QPointer<MonthlyReportListScreen> guard(screen);
        // Deleted with its third request still pending. The answer then arrives for a screen that
        // is gone, and draining the events gives any callback left behind the chance to run within
        // the test.
        delete screen;
        held[2]->respondJson(200, page());
        QVERIFY(kWaitFor([&] { return answers.count() == 2; }));
        kDrainEvents();
        QVERIFY(guard.isNull());
    }

    void theRegistryMakesTheScreenFromTheRouteArguments()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        kjson::Object values;
        values["args"] = parsed(R"({"side":"in"})");
        // This screen is never pushed to the navigator, so the test owns it.
        std::unique_ptr<QWidget> made(
            KScreenRegistry::make(QStringLiteral("MonthlyReportListScreen"), values));
        auto *screen = qobject_cast<MonthlyReportListScreen *>(made.get());
        QVERIFY(screen);
        // Read without waiting for an answer, so the side must come from the nested "args" object.
        QCOMPARE(kjson::str(screen->state().query(), "side"), QStringLiteral("in"));
    }
};

QTEST_MAIN(TstMonthlyReportList)
#include "tst_monthly_report_list.moc"
