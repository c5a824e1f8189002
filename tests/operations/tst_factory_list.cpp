/*
 * Drives the factory list screen through its real widgets against a local HTTP server and judges
 * it by two traces: the query strings the server received and the widgets found by object name. A
 * fresh environment is built for each test; a test then registers its answer for the list address,
 * opens the screen, acts on it and waits for the next request. The answer has to be registered
 * before the screen opens, because opening sends the first request. Since the first load counts as
 * one request, an unchanged count of 1 means that a later action sent nothing.
 */
#include "sample_workspace.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/api.h"
#include "core/config.h"
#include "nav/hub.h"
#include "screens/operations/factory_list_screen.h"
#include "screens/operations/model/endpoints.h"
#include "screens/operations/ops_widgets.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/links.h"
#include "ui/kit/tappable.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/factory_list_page.php");
const QString kOperations = QStringLiteral("/api/mobile/brisel/v1/operations_page.php");
const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");

// Builds one project as JSON text. The kinds are mixed on purpose: `parts` is a fraction, `media`
// a number in quotes and the priority tone a word without colours of its own. `client` and
// `statusTone` go in unescaped, so a quote or backslash in them would break the JSON. row(43)
// gives code PJ-43, title "Project 43" and an edit address ending in id=43.
QByteArray row(int id, const QByteArray &client = "Acme", const QByteArray &statusTone = "progress")
{
    return "{\"id\":" + QByteArray::number(id) + ",\"code\":\"PJ-" + QByteArray::number(id) +
           "\",\"title\":\"Project " + QByteArray::number(id) + "\",\"client\":\"" + client +
           "\",\"status\":{\"label\":\"Doing\",\"tone\":\"" + statusTone +
           "\"},\"priority\":{\"label\":\"High\",\"tone\":\"zzz\"},\"responsible\":\"Ana\","
           "\"parts\":3.9,\"media\":\"2\",\"updated_at\":\"2024-05-02 10:00\","
           "\"edit_url\":\"https://acme.brisel.test/modules/tickets/projects/edit?id=" +
           QByteArray::number(id) + "\"}";
}

/// An answer: page `page` of `pages` with `rows`, the people 5 and 7, labels unless `bare`.
QByteArray answer(int page = 1, int pages = 1, const QByteArray &rows = row(42), bool bare = false,
                  const QByteArray &web = {})
{
    // An empty `web` means the default two addresses, so a test that wants no addresses has to
    // pass "{}". `rows` is pasted between the brackets as it is, so several rows need their own
    // commas: row(42) + "," + row(43).
    QByteArray out = "{\"page\":" + QByteArray::number(page) +
                     ",\"pages\":" + QByteArray::number(pages) + ",\"rows\":[" + rows +
                     "],\"users\":[{\"id\":5,\"name\":\"Bruno\"},{\"id\":7,\"name\":\"Kenji\"}],"
                     "\"web\":" +
                     (web.isEmpty() ? QByteArray("{\"kanban\":\"https://acme.brisel.test/k\","
                                                 "\"schedule\":\"https://acme.brisel.test/s\"}")
                                    : web);
    if (!bare)
        out += ",\"t\":{\"factory_management_menu_list\":\"Factory\",\"search\":\"Find\","
               "\"no_records\":\"\"}";
    return out + "}";
}

} // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which frame the tests, and
// the _data slots, which supply the rows for the test of the same name.
class TstFactoryList : public QObject {
    Q_OBJECT
private:
    // Holds the server, window and navigator of the running test; it is set by init and null again
    // after cleanup, so the helpers below work only inside a test.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Lists what was asked of `path`, one entry for each request with repeats kept, so the size
    // serves as a request counter and last() as the newest query.
    [[nodiscard]] QStringList queries(const QString &path = kPath) const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Pushes a new screen and waits until it has settled, with a page or with the failure pane, so
    // a test of a failing first load can use it too. The result of the wait is dropped: after a
    // timeout the screen is returned as it stands and the caller's own checks have to fail.
    FactoryListScreen *open(int loads = 1)
    {
        auto *screen = new FactoryListScreen;
        m_env->navigator->push(screen);
        // Both halves are needed: the server sees a request before the screen has read the answer,
        // so the count alone would return too early.
        [[maybe_unused]] const bool loaded = kWaitFor([&] {
            return queries().size() >= loads && (screen->page() || screen->showsFailure());
        });
        kDrainEvents();
        return screen;
    }
    /// Chooses the entry with `data` in the combo box `name`, as a user would.
    void choose(FactoryListScreen *screen, const QString &name, const QVariant &data)
    {
        // The checks in this helper leave only the helper when they fail. The test is marked as
        // failed, but its remaining lines still run.
        auto *box = screen->findChild<QComboBox *>(name);
        QVERIFY2(box, qPrintable(name));
        const int index = box->findData(data);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is
        // sent by hand for code that listens to it.
        Q_EMIT box->activated(index);
    }

private Q_SLOTS:
    // The width of 1000 lies above the 900 where the table gives way to cards, so tests that do
    // not resize find the filter boxes without unfolding them first.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    // Qt Test calls this after each test and each data row, even a failed one, so no request count
    // or handler carries over to the next.
    void cleanup() { m_env.reset(); }

    void everySampleRowOpensItsOwnTicket()
    {
        // The sample workspace: each project row names the ticket it opens.
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        // Counts the rows compared. Without the total at the end, an empty list would skip the
        // inner loop and the test would pass without checking a thing.
        int rows = 0;
        for (int page = 1; page <= 3; ++page) {
            kjson::Object query;
            // Asks for projects of every status, where the screen by itself asks for the open
            // ones.
            query["status"] = "all";
            query["page"] = page;
            const kjson::Object list = kAwait(KApi::instance().get(
                area::operations::endpoints::kFactoryListPage.url(), std::move(query)));
            // From here `row`, and below it `answer`, are local objects that hide the helper
            // functions of the same names.
            for (const kjson::Object &row : kjson::objects(list, "rows")) {
                kjson::Object ask;
                ask["id"] = kjson::integer(row, "id");
                const kjson::Object answer = kAwait(KApi::instance().get(
                    area::operations::endpoints::kTickets.url(), std::move(ask)));
                const kjson::Object ticket = kjson::object(answer, "ticket");
                // Comparing the title as well as the id shows that the ticket is the same project
                // and not just an echo of the number asked for.
                QCOMPARE(kjson::integer(ticket, "id"), kjson::integer(row, "id"));
                QCOMPARE(kjson::str(ticket, "title"), kjson::str(row, "title"));
                ++rows;
            }
        }
        QCOMPARE(rows, 45);
    }

    void theRouteLoadsTheOpenProjects()
    {
        Held held;
        // Keeps the exchange instead of answering it, which freezes the screen in its loading
        // state until respondJson is called below.
        m_env->server->onRaw("GET", kPath,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        // The task is kept but not awaited, so the test can go on to check the screen while its
        // first request is still open.
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("factory_list"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        auto *screen = qobject_cast<FactoryListScreen *>(KScreen::within(m_env->top()));
        QVERIFY(screen);
        QCOMPARE(queries(), QStringList{"status=open"});
        // Before an answer there are no labels from the server, so the title is the built-in one;
        // afterwards the label factory_management_menu_list replaces it with "Factory".
        QCOMPARE(screen->titleText(), QString::fromUtf8("Manufacturing list (製造一覧)"));
        held.first()->respondJson(200, answer());
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QCOMPARE(screen->titleText(), QStringLiteral("Factory"));
        // With the default filters there is nothing to clear, so the button does not exist at all,
        // rather than being disabled.
        QVERIFY(!screen->findChild<QPushButton *>("factory-clear"));
        // A label the answer leaves empty or out shows its key.
        QCOMPARE(screen->t("no_records"), QStringLiteral("no_records"));
        QCOMPARE(screen->t("tickets_table_col_id"), QStringLiteral("tickets_table_col_id"));
    }

    void choicesWaitForTheSearchButton()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        FactoryListScreen *screen = open();
        choose(screen, "factory-status", "closed");
        choose(screen, "factory-responsible", 5);
        choose(screen, "factory-priority", "high");
        choose(screen, "factory-sort", "due_asc");
        // The first argument picks the end of the range: true sets date_from and false sets
        // date_to, as the query below shows.
        screen->setDate(true, "2024-05-01");
        screen->setDate(false, "2024-05-31");
        screen->findChild<QLineEdit *>("factory-search")->setText("bolt");
        kDrainEvents();
        // Still the first load alone: seven changed filters have sent nothing.
        QCOMPARE(queries().size(), 1);
        // The clear button appears as soon as the filters differ from the defaults, before any
        // search has been made with them.
        QVERIFY(screen->findChild<QPushButton *>("factory-clear"));
        screen->findChild<QPushButton *>("factory-apply")->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        // The order of the parameters is fixed and does not follow the order of the choices: the
        // sort was chosen before the dates and still comes last. A first page is sent without a
        // page parameter.
        QCOMPARE(queries().last(), QStringLiteral("q=bolt&status=closed&responsible=5&priority="
                                                  "high&date_from=2024-05-01&date_to=2024-05-31&"
                                                  "sort=due_asc"));
        kDrainEvents();
        // Unlike a choice, clearing searches at once. It goes back to status=open, not to an empty
        // query, and empties the text box too.
        screen->findChild<QPushButton *>("factory-clear")->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("status=open"));
        QVERIFY(screen->findChild<QLineEdit *>("factory-search")->text().isEmpty());
    }

    void enterKeepsThePageAndTheButtonStartsAgain()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            // The server echoes the page asked for. The first request has no page parameter, which
            // converts to 0 and is raised to 1.
            const int page = qMax(1, request.queryValue("page").toInt());
            return KScript::json(200, answer(page, 3));
        });
        FactoryListScreen *screen = open();
        // Page 1 of 3: previous off, next asks for page 2.
        QVERIFY(!screen->findChild<QToolButton *>("factory-prev")->isEnabled());
        screen->findChild<QToolButton *>("factory-next")->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("status=open&page=2"));
        // The button is looked up anew at each try, and again before each click, so the test does
        // not depend on the same widget surviving a new answer.
        QVERIFY(kWaitFor([&] {
            return screen->findChild<QToolButton *>("factory-next") && screen->page()->page == 2;
        }));
        screen->findChild<QToolButton *>("factory-next")->click();
        // Waits for the page in the answer, not for the request, because the buttons depend on the
        // page that has arrived.
        QVERIFY(kWaitFor([&] { return screen->page()->page == 3; }));
        kDrainEvents();
        QVERIFY(!screen->findChild<QToolButton *>("factory-next")->isEnabled());
        QVERIFY(screen->findChild<QToolButton *>("factory-prev")->isEnabled());
        auto *search = screen->findChild<QLineEdit *>("factory-search");
        search->setText("rail");
        // Fourth request, after the first load, page 2 and page 3. Return keeps page 3 although
        // the search text is new; the search button below sends the same text without a page and
        // so starts at page 1.
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return queries().size() == 4; }));
        QCOMPARE(queries().last(), QStringLiteral("q=rail&status=open&page=3"));
        kDrainEvents();
        screen->findChild<QPushButton *>("factory-apply")->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 5; }));
        QCOMPARE(queries().last(), QStringLiteral("q=rail&status=open"));
    }

    void thePagerShowsOnlyWithPages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("pager");
        QTest::newRow("one page") << answer(1, 1) << false;
        // An answer without page and pages must hide the pager too, not just one that says 1 of 1.
        QTest::newRow("no pages") << QByteArray("{\"rows\":[]}") << false;
        QTest::newRow("three pages") << answer(1, 3) << true;
    }
    void thePagerShowsOnlyWithPages()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, pager);
        m_env->server->on("GET", kPath, KScript::json(200, body));
        FactoryListScreen *screen = open();
        // Hidden here means that the button is not created, so its mere presence is compared with
        // the expected flag.
        QCOMPARE(screen->findChild<QToolButton *>("factory-next") != nullptr, pager);
    }

    void theModeButtons_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("modules");
        QTest::addColumn<QByteArray>("web");
        // Says what must happen, and the test branches on its form: "operations" for the
        // operations screen, an https address for the browser, another word for the name of a
        // screen, and empty for nothing at all.
        QTest::addColumn<QString>("opens");
        const QByteArray tickets = "{\"modules\":[{\"key\":\"tickets\"}]}";
        const QByteArray none = "{\"modules\":[{\"key\":\"stock\"}]}";
        // The schedule depends on the modules: with "tickets" among them it opens inside the app,
        // without it the web address from the answer is used.
        QTest::newRow("schedule, tickets") << "schedule" << tickets << QByteArray() << "operations";
        QTest::newRow("schedule, no tickets")
            << "schedule" << none << QByteArray() << "https://acme.brisel.test/s";
        QTest::newRow("kanban") << "kanban" << none << QByteArray() << "https://acme.brisel.test/k";
        // An address on a host other than the workspace's is not opened, even though the answer
        // supplies it.
        QTest::newRow("kanban, foreign")
            << "kanban" << none << QByteArray("{\"kanban\":\"https://evil.test/k\"}") << "";
        // "{}" is not an empty byte array, so it replaces the default addresses and leaves the
        // schedule without one.
        QTest::newRow("schedule, empty") << "schedule" << none << QByteArray("{}") << "";
        QTest::newRow("list") << "list" << none << QByteArray() << "PmProjectsScreen";
        QTest::newRow("table") << "table" << none << QByteArray() << "PmProjectsScreen";
    }
    void theModeButtons()
    {
        QFETCH(QString, mode);
        QFETCH(QByteArray, modules);
        QFETCH(QByteArray, web);
        QFETCH(QString, opens);
        m_env->server->on("GET", kPath, KScript::json(200, answer(1, 1, row(42), false, web)));
        m_env->server->on("GET", kModules, KScript::json(200, modules));
        m_env->server->on("GET", kOperations, KScript::json(200, "{\"labels\":{}}"));
        FactoryListScreen *screen = open();
        // Created before the click, so that an address opened by the click is recorded.
        KUrlRecorder recorder;
        // The hub is one shared instance. Were it still loaded from an earlier row, the click
        // would not have to fetch the modules and the count of one request below would prove
        // nothing.
        QVERIFY(!KHub::instance().loaded());
        screen->findChild<QPushButton *>("factory-mode-" + mode)->click();
        if (opens == u"operations") {
            // The hub loads first, then the operations screen asks for its schedule.
            QVERIFY(kWaitFor([&] { return queries(kOperations).size() == 1; }));
            QCOMPARE(m_env->server->requestsTo(kModules).size(), 1);
            QCOMPARE(queries(kOperations).first(),
                     QStringLiteral("view=schedule&hide_closed=0&page=1"));
        } else if (opens.startsWith(u"https")) {
            QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
            QCOMPARE(recorder.urls.first().toString(), opens);
        } else if (!opens.isEmpty()) {
            QVERIFY(kWaitFor([&] { return m_env->top() != screen; }));
            // A screen not built yet opens as its placeholder; a built one names itself.
            auto *page = qobject_cast<KPlaceholderPage *>(m_env->top());
            // The placeholder may be the top widget itself or sit inside it, so both places are
            // searched.
            if (!page)
                page = m_env->top()->findChild<KPlaceholderPage *>();
            const KScreen *screenShown = KScreen::within(m_env->top());
            QVERIFY(page || screenShown);
            QCOMPARE(page ? page->className() : screenShown->objectName(), opens);
        } else {
            // To prove that nothing opened, the test first lets outstanding work finish; a check
            // right after the click could pass merely because the screen had not reacted yet.
            QVERIFY(kSettleHolding(0));
            kDrainEvents();
            QVERIFY(recorder.urls.isEmpty());
            QCOMPARE(m_env->top(), screen);
        }
    }

    void aTableFromNineHundredAndCardsBelow()
    {
        // One client has a name and the other is just a dash, which the two layouts treat
        // differently.
        m_env->server->on("GET", kPath,
                          KScript::json(200, answer(1, 1, row(42) + "," + row(43, "—"))));
        FactoryListScreen *screen = open();
        screen->resize(900, 800);
        kDrainEvents();
        QVERIFY(screen->isWide());
        // The table shows every client, "—" too, and no summary line.
        QVERIFY(!screen->findChild<KTapArea *>("factory-filters-toggle"));
        QVERIFY(screen->findChild<QComboBox *>("factory-status")->isVisible());
        // Collects the texts of both label classes, so the check does not depend on which of them
        // draws the client.
        const auto texts = [screen] {
            QStringList out;
            for (const QLabel *label : screen->findChildren<QLabel *>())
                out << label->text();
            for (const OpsClampLabel *label : screen->findChildren<OpsClampLabel *>())
                out << label->text();
            return out;
        };
        QVERIFY(texts().contains(QString::fromUtf8("—")));
        // One pixel decides: 900 is still a table, 899 already shows cards.
        screen->resize(899, 800);
        kDrainEvents();
        QVERIFY(!screen->isWide());
        QVERIFY(!texts().contains(QString::fromUtf8("—")));
        // Two cards but one client line: the card for 43 leaves out its dash, while the one for 42
        // shows Acme.
        QCOMPARE(screen->findChildren<QWidget *>("factory-card-client").size(), 1);
        auto *toggle = screen->findChild<KTapArea *>("factory-filters-toggle");
        QVERIFY(toggle);
        // While folded, the filter boxes do not exist, so code that looks for them in the narrow
        // layout has to unfold them first.
        QVERIFY(!screen->findChild<QComboBox *>("factory-status"));
        QCOMPARE(toggle->accessibleName(), QString::fromUtf8("status · responsible · priority …"));
        toggle->click();
        kDrainEvents();
        QVERIFY(screen->filtersExpanded());
        QVERIFY(screen->findChild<QComboBox *>("factory-sort"));
        QVERIFY(screen->findChild<QPushButton *>("factory-from"));
        // Changing the layout and unfolding the filters work from the page already loaded and ask
        // the server for nothing.
        QCOMPARE(queries().size(), 1);
    }

    void tagsAndChoicesAreNeverCut()
    {
        // Long tags in a table barely wider than the cards' limit: each tag, in every row, is as
        // wide as its text asks, and the sort box shows its longest choice.
        QByteArray rows = row(42);
        // Changes row 42 only, because row 43 is appended afterwards and keeps its short "Doing"
        // tag.
        rows.replace("\"Doing\"", "\"Awaiting material from the supplier\"");
        rows += "," + row(43);
        m_env->server->on("GET", kPath, KScript::json(200, answer(1, 1, rows)));
        FactoryListScreen *screen = open();
        screen->resize(960, 800);
        kDrainEvents();
        QVERIFY(screen->isWide());
        int tags = 0;
        // Tags are recognised by their accessible name, which holds the full text; hidden widgets
        // are skipped because their width says nothing about the layout.
        for (const QWidget *w : screen->findChildren<QWidget *>()) {
            const QString name = w->accessibleName();
            if (!w->isVisible() || (name != u"Doing" && name != u"High" &&
                                    !name.startsWith(QLatin1String("Awaiting"))))
                continue;
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(name));
            ++tags;
        }
        // Two rows with a status and a priority tag each make four. The count also fails the test
        // if the loop matched nothing.
        QCOMPARE(tags, 4);
        auto *sort = screen->findChild<QComboBox *>("factory-sort");
        QVERIFY(sort->width() >= sort->sizeHint().width());
    }

    void theDateBoxes()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        FactoryListScreen *screen = open();
        QCOMPARE(screen->findChild<QPushButton *>("factory-from")->text(),
                 QStringLiteral("yyyy/mm/dd"));
        QVERIFY(screen->findChild<QToolButton *>("factory-from-pick"));
        screen->findChild<QPushButton *>("factory-from")->click();
        KDatePicker *picker = nullptr;
        // The assignment inside the condition is meant: the wait ends once a picker is found, and
        // the pointer stays set for the lines below. The search starts at the window, not at the
        // screen.
        QVERIFY(kWaitFor([&] { return picker = m_env->window->findChild<KDatePicker *>(); }));
        picker->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2024, 3, 5));
        picker->accept();
        // The filter keeps the date as 2024-03-05, the form sent to the server, while the button
        // shows it with slashes; month and day keep their leading zeros in both.
        QVERIFY(kWaitFor([&] { return screen->filters().from == u"2024-03-05"; }));
        kDrainEvents();
        QCOMPARE(screen->findChild<QPushButton *>("factory-from")->text(),
                 QStringLiteral("2024/03/05"));
        screen->findChild<QToolButton *>("factory-from-clear")->click();
        kDrainEvents();
        QVERIFY(screen->filters().from.isEmpty());
        // Neither picking nor clearing a date has searched.
        QCOMPARE(queries().size(), 1);
        QCOMPARE(FactoryListScreen::dateText("2024-12-31"), QStringLiteral("2024/12/31"));
    }

    void aPersonNoLongerListedIsStillSent()
    {
        // The first answer lists persons 5 and 9; once 9 is asked for, it lists 5 and 70. The
        // replaced text ends in a comma, so it matches the id 7 alone and not a longer number
        // beginning with 7.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            // Once 9 is asked for, the answer no longer lists that person.
            return KScript::json(200, request.queryValue("responsible") == u"9"
                                          ? answer().replace("{\"id\":7,", "{\"id\":70,")
                                          : answer().replace("{\"id\":7,", "{\"id\":9,"));
        });
        FactoryListScreen *screen = open();
        choose(screen, "factory-responsible", 9);
        screen->searchFromStart();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("status=open&responsible=9"));
        // Person 70 occurs only in the second answer, so finding it shows that the box has been
        // refilled.
        QVERIFY(kWaitFor([&] {
            return screen->findChild<QComboBox *>("factory-responsible")->findData(qint64(70)) >= 0;
        }));
        // The box can no longer show person 9 and selects nothing, yet the filter still holds 9.
        // The next search must therefore take its value from the filter and not from the box.
        QCOMPARE(screen->findChild<QComboBox *>("factory-responsible")->currentIndex(), -1);
        QVERIFY(screen->findChild<QPushButton *>("factory-clear"));
        screen->submitSearch();
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("status=open&responsible=9"));
    }

    void tagColours_data()
    {
        QTest::addColumn<QString>("tone");
        // The colours are in the order background, line, text.
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("progress") << "progress" << QStringList{"#f0fdf4", "#86efac", "#15803d"};
        QTest::newRow("success") << "success" << QStringList{"#f0fdf4", "#86efac", "#15803d"};
        QTest::newRow("review") << "review" << QStringList{"#fffbeb", "#fcd34d", "#b45309"};
        // A tone without colours of its own gets a shared fallback set instead of failing.
        QTest::newRow("unknown") << "zzz" << QStringList{"#f1f5f9", "#e2e8f0", "#64748b"};
    }
    void tagColours()
    {
        QFETCH(QString, tone);
        QFETCH(QStringList, colours);
        const KToneColors c = FactoryListScreen::tagColours(tone);
        // The outer parentheses keep the commas of the braced list from being read as further
        // arguments of the macro.
        QCOMPARE((QStringList{c.bg.name(), c.line.name(), c.fg.name()}), colours);
    }

    void aRowOpensItsTicketAndEditOpensTheWeb()
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer(1, 1, row(42) + "," + row(43))));
        FactoryListScreen *screen = open();
        // Recording begins after the list is open, so the first entry is the screen that the row
        // opens.
        m_env->recordScreens();
        KUrlRecorder recorder;
        // The edit button has the same name in both rows, so it is searched for inside row 43; a
        // search from the screen could return the one in row 42.
        auto *edit = screen->findChild<QWidget *>("factory-row-43")
                         ->findChild<QPushButton *>("factory-edit");
        edit->click();
        QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
        QCOMPARE(recorder.urls.first().toString(),
                 QStringLiteral("https://acme.brisel.test/modules/tickets/projects/edit?id=43"));
        screen->findChild<KTapArea *>("factory-row-43")->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.first().values, "ticket"), 43);
    }

    void onlyTheNewestAnswerShows()
    {
        Held held;
        // The first load has no search text and is answered at once, so that open() can finish;
        // the two searches are held back to be answered in a chosen order.
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> e) {
            if (e->request().queryValue("q").isEmpty())
                e->respondJson(200, answer());
            else
                held.append(e);
        });
        FactoryListScreen *screen = open();
        auto *search = screen->findChild<QLineEdit *>("factory-search");
        search->setText("old");
        screen->searchFromStart();
        search->setText("new");
        screen->searchFromStart();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // Has to exist before the answers are sent, or it could miss one of them.
        KAnswerCounter answers(kPath);
        // The newer search is answered first and the older one after it, the order in which a late
        // answer could overwrite the current rows.
        held[1]->respondJson(200, answer(1, 1, row(200)));
        held[0]->respondJson(200, answer(1, 1, row(100)));
        // Waits for both answers: if the late one had not arrived yet, the absence of row 100
        // would prove nothing.
        QVERIFY(kWaitFor([&] { return answers.count() == 2; }));
        kDrainEvents();
        QVERIFY(screen->findChild<QWidget *>("factory-row-200"));
        QVERIFY(!screen->findChild<QWidget *>("factory-row-100"));
    }

    void aFailedFirstLoadShowsThePaneAndAReloadKeepsThePage()
    {
        int status = 500;
        // The handler reads `status` by reference at each request, so assigning to the variable
        // switches the server between failure and success.
        m_env->server->on("GET", kPath, [&status](const KLocalHttpRequest &) {
            return status == 200 ? KScript::json(200, answer())
                                 : KScript::json(status, "{\"message\":\"boom\"}");
        });
        FactoryListScreen *screen = open();
        QVERIFY(screen->showsFailure());
        status = 200;
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(!screen->showsFailure());
        status = 500;
        screen->submitSearch();
        // Third request: the failed first load, the reload that succeeded and this search. The
        // count shows only that it was sent, so the test settles afterwards to let the failure
        // reach the screen.
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QVERIFY(kSettleHolding(0));
        kDrainEvents();
        QVERIFY(!screen->showsFailure());
        // Once a page has been shown, a failed search leaves its rows in place and does not bring
        // up the failure pane.
        QVERIFY(screen->findChild<QWidget *>("factory-row-42"));
    }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// here, after the declaration.
QTEST_MAIN(TstFactoryList)
#include "tst_factory_list.moc"
