/*
 * Drives the operations screen against a scripted local HTTP server and checks the queries it
 * sends and what it shows of the answers. Helpers outside the class build the JSON bodies, open()
 * pushes a screen and waits for its first load, and queries() reads back what the server received.
 * A test scripts the server first, then opens the screen, acts on it and compares the newest
 * query. Requests travel through the event loop, so a test waits for the request count to rise, or
 * drains the events to show that nothing was sent.
 */
#include "screen_test_env.h"

#include "nav/screen_registry.h"
#include "screens/operations/operations_screen.h"
#include "screens/operations/ops_case_table.h"
#include "screens/operations/ticket_detail_screen.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/operations_page.php");

// The extra text lands right behind the progress object, so it has to start with a comma. Both
// rows of an answer carry the flow key k1, which aFlowTagFiltersThenClears needs when it taps two
// different rows.
QByteArray row(int id, const QByteArray &extra = {})
{
    return "{\"id\":" + QByteArray::number(id) + ",\"code\":\"OP-" + QByteArray::number(id) +
           "\",\"title\":\"Case " + QByteArray::number(id) +
           "\",\"flow\":{\"label\":\"Design\",\"tone\":\"info\",\"key\":\"k1\"},"
           "\"progress\":{\"percent\":40,\"completed_count\":2,\"total\":5}" +
           extra + "}";
}

// The extra text follows the rows array and must start with a comma too. Tests cut or change the
// page by replacing the exact text "page":1, with its comma, so the spacing and the order of the
// fields here matter to them.
QByteArray answer(const QByteArray &extra = {}, const QByteArray &view = "list")
{
    // An empty view drops the whole field, comma included, instead of sending an empty string; the
    // two are different answers to the screen.
    const QByteArray viewField = view.isEmpty() ? QByteArray() : "\"view\":\"" + view + "\",";
    return "{" + viewField +
           "\"labels\":{\"title\":\"Operations\",\"create\":\"New\",\"empty\":\"None\","
           "\"tasks\":\"Tasks\"},"
           "\"status_options\":[{\"value\":\"all\",\"label\":\"All\"},{\"value\":\"s2\","
           "\"label\":\"Two\"}],\"clients\":[{\"id\":\"all\",\"name\":\"All\"},{\"id\":\"c7\","
           "\"name\":\"Seven\"}],\"total\":2,\"page\":1,\"total_pages\":3,\"per_page\":20,"
           "\"per_page_options\":[20,50,100],\"rows\":[" +
           row(7) + "," + row(8) + "]" + extra + "}";
}

// Turns a JSON text into the object a screen takes as its route arguments. Text that does not
// parse goes on as a null pointer.
kjson::Object args(const QByteArray &json)
{
    const std::optional<kjson::Value> parsed = kjson::parse(json);
    return kjson::object(parsed ? &*parsed : nullptr);
}

} // namespace

class TstOperationsScreen : public QObject {
    Q_OBJECT
private:
    // Made anew by init() for each test and each data row, so requests counted in one never show
    // up in the next.
    std::unique_ptr<KScreenTestEnv> m_env;

    // The server must be scripted before this is called, because the push starts the first load.
    // The wait ends on data or on a failure, so a test that needs data has to check for it.
    OperationsScreen *open(const QByteArray &routeArgs = "{}")
    {
        auto *screen = new OperationsScreen(args(routeArgs));
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->data().has_value() || screen->showsFailure(); });
        return screen;
    }
    // Gives one entry per request to kPath; the tests read the size as the number of loads and
    // last() as the newest one.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    template <typename T>
    T *child(QWidget *screen, const QString &name)
    {
        return screen->findChild<T *>(name);
    }
    /// Taps `hit` of table row `row`.
    static void tapTable(OperationsScreen *screen, int row, OpsCaseTable::Hit hit)
    {
        OpsCaseTable *table = screen->table();
        QVERIFY(table);
        // The rectangle is used in viewport coordinates, so the click goes to the viewport and not
        // to the table widget itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->hitRect(row, hit).center());
    }

private Q_SLOTS:
    // A width of 1000 gives the table layout, which tapTable() needs; below 900 the screen shows
    // cards and table() is null.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup() { m_env.reset(); }

    void theRouteArgumentsStartTheQuery_data()
    {
        QTest::addColumn<QByteArray>("routeArgs");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("panelOpen");
        QTest::newRow("view and month")
            << QByteArray(R"({"view":"calendar","month":"2024-05"})")
            << "view=calendar&hide_closed=0&page=1&month=2024-05" << false;
        // A status in the route opens the filter panel, even the value "all", and is sent as
        // given. A view or a month alone leaves the panel closed.
        QTest::newRow("status") << QByteArray(R"({"status":"all"})")
                                << "view=list&hide_closed=0&page=1&status=all" << true;
        QTest::newRow("none") << QByteArray("{}") << "view=list&hide_closed=0&page=1" << false;
    }
    void theRouteArgumentsStartTheQuery()
    {
        QFETCH(QByteArray, routeArgs);
        QFETCH(QString, query);
        QFETCH(bool, panelOpen);
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        OperationsScreen *screen = open(routeArgs);
        QVERIFY(screen->data());
        // Comparing the whole list also proves that opening sent one request and no second one.
        QCOMPARE(queries(), QStringList{query});
        QCOMPARE(screen->filtersOpen(), panelOpen);
    }

    void theRegistryMakesTheScreenFromTheRouteArguments()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        kjson::Object values;
        // The registry expects the route arguments nested under "args", not at the top level of
        // the values.
        values["args"] = args(R"({"view":"board"})");
        QWidget *made = KScreenRegistry::make(QStringLiteral("OperationsScreen"), values);
        auto *screen = qobject_cast<OperationsScreen *>(made);
        QVERIFY(screen);
        QCOMPARE(screen->view(), QStringLiteral("board"));
        // The screen was never pushed or given a parent here, so the test deletes it itself.
        delete made;
    }

    // The screen starts with view=list and page=1, and the answer says board, page 2 and status
    // s2. The reload has to send the answer's values, not the ones it started with.
    void theAnswerIsMergedIntoTheNextQuery()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, answer(R"(,"filters":{"status":"s2"})", "board")
                                                 .replace("\"page\":1,", "\"page\":2,")));
        OperationsScreen *screen = open();
        QCOMPARE(screen->findChild<QWidget *>("operations-board") != nullptr, true);
        screen->reload();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("view=board&hide_closed=0&page=2&status=s2"));
    }

    // With neither view nor page in the answer, the starting view=list and page=1 do not survive:
    // the next query has hide_closed alone.
    void anAnswerWithoutAViewLeavesItOut()
    {
        QByteArray body = answer({}, {});
        body.replace("\"page\":1,", "");
        m_env->server->on("GET", kPath, KScript::json(200, body));
        OperationsScreen *screen = open();
        QCOMPARE(screen->view(), QString());
        screen->reload();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("hide_closed=0"));
    }

    void choosingAClientWaitsForTheSearch()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        // The status is there to open the filter panel, where the client box and the text fields
        // are found.
        OperationsScreen *screen = open(R"({"status":"all"})");
        auto *clients = child<QComboBox>(screen, "client-all");
        QVERIFY(clients);
        // Emits the signal a user's choice would send; index 1 is the client c7 from the answer.
        clients->activated(1);
        // Gives a wrongly sent request time to reach the server before the count is checked.
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        auto *title = child<QLineEdit>(screen, "filter-title_q");
        QVERIFY(title);
        title->setText("  bolt  ");
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        // The search sends the client chosen earlier together with the title, trimmed from "  bolt
        // " to "bolt". Once a search has run, fields left empty go along as empty parameters.
        QCOMPARE(queries().last(), QStringLiteral("view=list&hide_closed=0&page=1&status=all&"
                                                  "client=c7&product_no=&title_q=bolt&client_no="));
    }

    void resetKeepsOnlyTheView()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        // The route asks for board, but the scripted answer says list and is merged in, so list is
        // the view that the reset keeps. Status and month must vanish from the query.
        OperationsScreen *screen = open(R"({"view":"board","status":"s2","month":"2024-05"})");
        child<QLineEdit>(screen, "filter-product_no")->setText("P-1");
        screen->resetFilters();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("view=list&hide_closed=0&page=1"));
        // P-1 was typed but never searched for; the reset has to clear it from the field as well.
        QCOMPARE(child<QLineEdit>(screen, "filter-product_no")->text(), QString());
    }

    // The JSON type decides: the text "1" and the number 1 must not count as true.
    void onlyTheBooleanTrueOffersCreate_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("shown");
        QTest::newRow("text 1") << QByteArray("\"1\"") << false;
        QTest::newRow("number 1") << QByteArray("1") << false;
        QTest::newRow("true") << QByteArray("true") << true;
    }
    void onlyTheBooleanTrueOffersCreate()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, shown);
        m_env->server->on("GET", kPath, KScript::json(200, answer(",\"can_create\":" + value)));
        OperationsScreen *screen = open();
        auto *create = child<QAbstractButton>(screen, "operations-create");
        QCOMPARE(create != nullptr, shown);
        if (create)
            QCOMPARE(create->text(), QStringLiteral("New \u2197"));
    }

    // Two loads overlap and are answered in reverse order: the search gets "new" first, then the
    // older reload gets "old". The late answer must not replace the newer data.
    void theNewestLoadShows()
    {
        Held held;
        int served = 0;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            // The first load is answered at once so that open() can return; later ones are kept
            // for the test to answer.
            if (++served == 1) {
                exchange->respondJson(200, answer());
                return;
            }
            held.append(exchange);
        });
        OperationsScreen *screen = open();
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->search();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        held[1]->respondJson(200, answer(R"(,"web_url":"new")"));
        QVERIFY(kWaitFor([&] { return screen->data()->webUrl == u"new"; }));
        // Has to exist before the old answer is sent, or it could miss it. Without the count, the
        // last check might run before the answer had arrived and pass for nothing.
        KAnswerCounter answers(kPath);
        held[0]->respondJson(200, answer(R"(,"web_url":"old")"));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QCOMPARE(screen->data()->webUrl, QStringLiteral("new"));
    }

    void closingWithALoadHeldAppliesNothing()
    {
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        // Does not use open(), which would wait for an answer that this test holds back.
        auto *screen = new OperationsScreen;
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QPointer<OperationsScreen> guard(screen);
        delete screen;
        KAnswerCounter answers(kPath);
        // The answer arrives when its screen is gone. Getting through the wait and the drain
        // without touching the deleted object is the real check.
        held.first()->respondJson(200, answer());
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QVERIFY(guard.isNull());
    }

    // Tells two states apart: showsError() puts a pane beside data that is still there, while
    // showsFailure() must stay false because the first load succeeded.
    void aFailedReloadKeepsThePageAndShowsTheErrorPane()
    {
        int served = 0;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (++served == 1)
                exchange->respondJson(200, answer());
            else
                exchange->respondJson(500, "{\"ok\":false}");
        });
        OperationsScreen *screen = open();
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->showsError(); }));
        QVERIFY(screen->findChild<KErrorPane *>("operations-error"));
        QVERIFY(screen->table());
        QVERIFY(!screen->showsFailure());
    }

    void aFlowTagFiltersThenClears()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        OperationsScreen *screen = open();
        tapTable(screen, 0, OpsCaseTable::Hit::Flow);
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("view=list&hide_closed=0&page=1&status=flow:k1"));
        // The count rises when the server gets the request, which can be before the screen has
        // taken the answer. The next tap needs the finished table.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // Row 1 has the same key k1 as the filter now set, so this tap turns the filter off and
        // sends status=all.
        tapTable(screen, 1, OpsCaseTable::Hit::Flow);
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("view=list&hide_closed=0&page=1&status=all"));
    }

    void pagingStaysInsideThePages()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        OperationsScreen *screen = open();
        // The answer says page 1 of 3, so there is no page before it and no request may go out.
        screen->goPage(-1);
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        child<QAbstractButton>(screen, "operations-next")->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("view=list&hide_closed=0&page=2"));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        auto *sizes = child<QComboBox>(screen, "per-page-20");
        QVERIFY(sizes);
        // Index 1 of 20, 50 and 100 is 50. Until a size is chosen, per_page is not sent, although
        // the answer names 20.
        sizes->activated(1);
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("view=list&hide_closed=0&page=1&per_page=50"));
    }

    void theDialogClosesBeforeTheCaseOpens()
    {
        // Only case 7 gets a route. Its id is the text "42", unlike the case's own id, so the last
        // check shows which of the two was opened.
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, answer().replace("\"id\":7,", "\"id\":7,\"route\":{\"route\":"
                                                             "\"ticket\",\"id\":\"42\"},")));
        OperationsScreen *screen = open();
        tapTable(screen, 0, OpsCaseTable::Hit::Details);
        QWidget *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            // Searches all widgets of the application, since the dialog need not be a child of the
            // screen.
            for (QWidget *widget : QApplication::allWidgets())
                if (widget->objectName() == u"operations-case-dialog" && widget->isVisible())
                    dialog = widget;
            return dialog != nullptr;
        }));
        // Closing may delete the dialog or just hide it; the guarded pointer lets the check accept
        // both.
        QPointer<QWidget> guard(dialog);
        dialog->findChild<QAbstractButton *>("operations-case-open")->click();
        TicketDetailScreen *opened = nullptr;
        QVERIFY(kWaitFor([&] {
            for (QWidget *widget : QApplication::allWidgets())
                if (auto *detail = qobject_cast<TicketDetailScreen *>(widget))
                    opened = detail;
            return opened != nullptr;
        }));
        QVERIFY(guard.isNull() || !guard->isVisible());
        QCOMPARE(opened->ticketId(), 42);
    }
};

// Creates the QApplication that widgets need and runs the private slots. The moc include must
// follow, because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstOperationsScreen)
#include "tst_operations_screen.moc"
