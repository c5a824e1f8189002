/*
 * Runs DadiFactoryPanel against a local HTTP server and checks both the requests it sends and the
 * widgets it shows. init() builds a new environment for each test and routes the panel's GETs and
 * POSTs through m_get and m_post, so a test changes the answers midway with serve() or
 * serveInTurn(). openPanel() waits for the first load, which is why the tests count that load as
 * the first entry of gets(). Actions are clicked on the cards, their dialogs are pressed through
 * answer(), and posts() then shows what was sent. The request log lasts for the whole test, so its
 * counts cover each panel the test has opened.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/json.h"
#include "dadi/model/dadi_api.h"
#include "dadi/ticket_deadline_button.h"
#include "screens/dadi_factory/factory_panel.h"
#include "ui/kit/panes.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Loads and actions share this one address, so gets() and posts() tell them apart by the request
// method alone.
const QString kPanel = QStringLiteral("/api/mobile/v1/factory_panel.php");

// A factory page (the test's own copy of the sample workspace's).
QByteArray sampleFile(const QString &name)
{
    return kFixture(QStringLiteral("dadi/") + name + QStringLiteral(".json"));
}

/// The posted form's pairs in order, decoded.
QString formOf(const KLocalHttpRequest &request)
{
    // A form body writes a space as "+", which QUrlQuery leaves as it is, so it becomes %20 before
    // decoding. A real plus arrives as %2B and survives: "a+b%2Bc" gives "a b+c".
    QByteArray body = request.body;
    body.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(body)).toString(QUrl::FullyDecoded);
}

/// A planning page: one item of each kind the table and cards tell apart.
constexpr char kPlanningPage[] = R"({"ok":true,"total":3,"permissions":{"edit":true,"approve":true},
 "items":[
  {"id":7,"ref":"OS-7","title":"Open row","workflow_status":"Plan","bucket":"plan",
   "due_label":"01/04","deadline_editor":{"can_edit":true}},
  {"id":8,"ref":"OS-8","title":"Locked row","bucket":"plan","read_only":true,
   "deadline_editor":{"can_edit":true}},
  {"id":9,"ref":"PJ-9","title":"New project","bucket":"activate","deadline_editor":{"can_edit":true}},
  "not a map"]})";

} // namespace

/// The production panel: its requests and paging, filters, table and card layout, the
/// actions with their confirmations and sends, the summary, and how failures show.
class TestFactoryPanel : public QObject {
    Q_OBJECT
private:
    // Built in init() and dropped in cleanup(), so the request log, opened screens and snack texts
    // of one test can't reach the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    int m_totalsReported = 0;
    // -1 means nothing has been reported yet, which a reported total of 0 could not be told from.
    qint64 m_lastTotal = -1;
    /// How the panel's GETs and POSTs are answered now.
    KLoopbackServer::Responder m_get;
    // The routes set in init() read these members at each request, so assigning a new responder
    // takes effect from the next request on.
    KLoopbackServer::Responder m_post;

    // Places a panel for `tab` in the test window and returns it once its first load has ended. A
    // timeout only logs a warning, and the caller's own checks then fail. Calling it again adds a
    // second panel on the same server and log, as the tests that compare two tabs do.
    DadiFactoryPanel *openPanel(const QString &tab, int width = 420)
    {
        auto *panel =
            new DadiFactoryPanel(DadiApi::instance(), DadiS("en"), tab, [this](qint64 total) {
                // Records the reports, so a test can check both how often the panel reports its
                // total and the last value.
                ++m_totalsReported;
                m_lastTotal = total;
            });
        m_env->place(panel);
        panel->resize(width, panel->height());
        if (!kWaitFor([&] { return !panel->loading(); }))
            qWarning("the panel never loaded");
        return panel;
    }
    /// Serves the tab's sample page, or `body` when given (after `delayMs`); posts are ok but
    /// for ticket 13.
    void serve(const QByteArray &body = {}, int delayMs = 0)
    {
        // Captured by value, because the responder runs long after serve() has returned. With no
        // body the page follows the request's own tab: tab=live is answered from factory_live, so
        // panels of different tabs can share this responder.
        m_get = [body, delayMs](const KLocalHttpRequest &request) {
            return KScript::json(200, body.isEmpty()
                                          ? sampleFile("factory_" + request.queryValue("tab"))
                                          : body)
                .withDelay(delayMs);
        };
        m_post = [](const KLocalHttpRequest &request) {
            // The refusal comes with status 200 and "ok":false, so the panel has to read the body
            // to notice it.
            return KScript::json(200, formOf(request).contains("ticket_id=13")
                                          ? R"({"ok":false,"message":"OS bloqueada"})"
                                          : R"({"ok":true})");
        };
    }
    /// Answers the GETs with `replies` in turn, the last one staying.
    void serveInTurn(QList<KScript> replies)
    {
        // mutable lets the lambda use up its own copy of the list between requests: three replies
        // and four requests give the first, second, third and third again. The list must hold at
        // least one reply, as first() needs an element.
        m_get = [replies](const KLocalHttpRequest &) mutable {
            return replies.size() > 1 ? replies.takeFirst() : replies.first();
        };
    }
    QList<KLocalHttpRequest> gets() const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPanel)) {
            if (request.method == "GET")
                found << request;
        }
        return found;
    }
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPanel)) {
            if (request.method == "POST")
                found << request;
        }
        return found;
    }
    // Every card has the same object name, so the work order's reference in the accessible name
    // picks the right one. Gives null when no card has that reference.
    static QWidget *card(const QWidget *panel, const QString &ref)
    {
        for (QWidget *found : panel->findChildren<QWidget *>("factory-card")) {
            if (found->accessibleName() == ref)
                return found;
        }
        return nullptr;
    }
    // Null when either the card or the button is missing, so tests can check that an action is
    // offered before pressing it.
    static QPushButton *action(const QWidget *panel, const QString &ref, const QString &name)
    {
        QWidget *in = card(panel, ref);
        return in ? in->findChild<QPushButton *>("factory-act-" + name) : nullptr;
    }
    // Lists the actions a card offers, in the order its buttons are found. The deadline button has
    // a name of its own and is added last, wherever it stands on the card. The expand button is a
    // QToolButton, so this search for QPushButton leaves it out.
    static QStringList actionsOf(const QWidget *panel, const QString &ref)
    {
        QStringList names;
        if (QWidget *in = card(panel, ref)) {
            for (const QPushButton *button : in->findChildren<QPushButton *>()) {
                // The prefix is 12 characters long, so mid(12) turns "factory-act-plan" into
                // "plan".
                if (button->objectName().startsWith("factory-act-"))
                    names << button->objectName().mid(12);
            }
            if (in->findChild<QWidget *>("dadi-deadline-button"))
                names << "deadline";
        }
        return names;
    }
    /// Presses the button of the open dialog named `name`.
    bool answer(const QString &name)
    {
        QPushButton *button = nullptr;
        // The dialog may appear only after the click that asked for it has returned, so the button
        // is looked up anew on each try until it is visible. If it never shows, the result is
        // false and the caller's QVERIFY fails.
        if (!kWaitFor([&] {
                button = m_env->window->findChild<QPushButton *>(name);
                return button && button->isVisible();
            }))
            return false;
        button->click();
        return true;
    }
    QString pageLabel(const QWidget *panel) const
    {
        // Without a label the text is empty, so a comparison fails with a readable message instead
        // of reading through null.
        auto *label = panel->findChild<QLabel *>("factory-page-label");
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 1400));
        // Lets the tests read the class name and values of an opened screen from m_env->made.
        m_env->recordScreens();
        // Set afresh for every test, since an earlier one may have left its own responders behind,
        // such as the post that answers 500.
        serve();
        // The lambda calls through the member instead of copying it; a copy would keep the first
        // responder and ignore later calls of serve().
        m_env->server->on("GET", kPanel, [this](const KLocalHttpRequest &r) { return m_get(r); });
        m_env->server->on("POST", kPanel, [this](const KLocalHttpRequest &r) { return m_post(r); });
        m_totalsReported = 0;
        m_lastTotal = -1;
    }
    void cleanup() { m_env.reset(); }

    void deadlineButtonShowsOnlyWhenAllowed_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("shows");
        // The LL suffix matches the qint64 column; Qt Test rejects a row whose value type differs
        // from its column's.
        QTest::newRow("can edit") << R"({"can_edit":true})" << 5LL << true;
        QTest::newRow("badge") << R"({"requires_badge":true})" << 5LL << true;
        QTest::newRow("neither") << R"({"can_edit":false})" << 5LL << false;
        // Only a JSON true counts: the text "true" shows no button.
        QTest::newRow("text true") << R"({"can_edit":"true"})" << 5LL << false;
        // Being allowed to edit is not enough; without a ticket id there is no button.
        QTest::newRow("no ticket") << R"({"can_edit":true})" << 0LL << false;
    }
    // Checks the static rule and the built widget together, so the two can't drift apart: where
    // shows() is false, button() must be null.
    void deadlineButtonShowsOnlyWhenAllowed()
    {
        QFETCH(QString, editor);
        QFETCH(qint64, id);
        QFETCH(bool, shows);
        const kjson::Object map = kjson::parse(editor.toUtf8())->as_object();
        QCOMPARE(DadiTicketDeadlineButton::shows(map, id), shows);
        DadiTicketDeadlineButton full(DadiApi::instance(), DadiS("en"), id, map, "OS-5 · X", false,
                                      {});
        QCOMPARE(full.button() != nullptr, shows);
        if (shows)
            QCOMPARE(full.button()->text(), QString("Due"));
    }

    // The whole query is compared as one text, so an added, dropped or reordered parameter fails
    // as well. Only the live tab sends production_cards, has a refresh timer and reports its
    // total.
    void liveLoadAsksItsPageAndReportsTheTotal()
    {
        serve(R"({"ok":true,"items":[],"total":12})");
        DadiFactoryPanel *panel = openPanel("live");
        QCOMPARE(KScreenTestEnv::ownQuery(gets().first()),
                 QString("tab=live&production_cards=1&q=&page=1&page_size=10"));
        QCOMPARE(m_totalsReported, 1);
        QCOMPARE(m_lastTotal, 12);
        QVERIFY(panel->refreshTimer());
        // With a search text the total is not reported.
        panel->searchField()->setText("  OS-1 ");
        // The spaces around the text are trimmed, so "  OS-1 " is sent as q=OS-1.
        panel->search();
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !panel->loading(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().last()),
                 QString("tab=live&production_cards=1&q=OS-1&page=1&page_size=10"));
        // Still 1: the searched page also carries total 12, but that load made no report.
        QCOMPARE(m_totalsReported, 1);
        // Other tabs send no production flag and report nothing.
        DadiFactoryPanel *transit = openPanel("transit");
        QCOMPARE(KScreenTestEnv::ownQuery(gets().last()),
                 QString("tab=transit&q=&page=1&page_size=10"));
        QVERIFY(!transit->refreshTimer());
        QCOMPARE(m_totalsReported, 1);
    }

    // The chips count and filter the items already loaded. In the sample page 3 to activate, 7 to
    // plan and 2 urgent make up the 12 of "all".
    void workflowChipsFilterWithoutLoading()
    {
        serve();
        DadiFactoryPanel *panel = openPanel("workflow");
        const auto chip = [&](const char *value) {
            return panel->findChild<QPushButton *>(QString("factory-chip-") + value)->text();
        };
        QCOMPARE(chip("all"), QString("all  12"));
        QCOMPARE(chip("activate"), QString("activate  3"));
        QCOMPARE(chip("plan"), QString("plan  7"));
        QCOMPARE(chip("urgent"), QString("urgent  2"));
        panel->findChild<QPushButton *>("factory-chip-urgent")->click();
        QCOMPARE(panel->findChildren<QWidget *>("factory-card").size(), 2);
        // Still the opening request alone, so pressing the chip filtered without asking the
        // server.
        QCOMPARE(gets().size(), 1);

        // No urgent item: "Nothing here", the counts stay.
        serve(kPlanningPage);
        // The urgent chip stays chosen across the load. The new page has no urgent item, so the
        // list is empty although "all" counts 3.
        panel->load();
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !panel->loading(); }));
        auto *empty = panel->findChild<QLabel *>("factory-empty");
        QVERIFY(empty);
        QCOMPARE(empty->text(), QString("Nothing here"));
        QCOMPARE(chip("all"), QString("all  3"));
        QCOMPARE(chip("urgent"), QString("urgent  0"));
    }

    void listModeShowsTheTable()
    {
        serve(kPlanningPage);
        DadiFactoryPanel *panel = openPanel("workflow");
        panel->findChild<QToolButton *>("factory-view-list")->click();
        auto *table = panel->findChild<QTableView *>("factory-table");
        QVERIFY(table);
        // The page's items array has four entries; the text "not a map" gets no row.
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(table->model()->index(0, 0).data().toString(), QString("Plan"));
        QCOMPARE(table->model()->index(0, 3).data().toString(), QString("—")); // no end_user
        QCOMPARE(table->model()->headerData(4, Qt::Horizontal).toString(), QString("Due"));
        // Names the buttons in a row's last cell. It looks through all widgets, because the
        // deadline button doesn't share the row buttons' prefix.
        const auto buttons = [&](int row) {
            QStringList names;
            QWidget *cell = table->indexWidget(table->model()->index(row, 7));
            for (QWidget *button : cell->findChildren<QWidget *>()) {
                if (button->objectName().startsWith("factory-row-") ||
                    button->objectName() == "dadi-deadline-button")
                    names << button->objectName();
            }
            return names;
        };
        QCOMPARE(buttons(0),
                 (QStringList{"factory-row-open", "factory-row-plan", "dadi-deadline-button"}));
        // The item's own read_only wins over the page's edit permission and over its can_edit.
        QCOMPARE(buttons(1), QStringList{"factory-row-open"});                       // read-only
        // An item still to be activated has no deadline button, although its can_edit is true.
        QCOMPARE(buttons(2), (QStringList{"factory-row-open", "factory-row-plan"})); // to activate
        // A data cell opens the work order.
        table->clicked(table->model()->index(1, 2));
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        QCOMPARE(m_env->made.last().className, QString("DadiTicketScreen"));
        QCOMPARE(kjson::integer(kjson::at(m_env->made.last().values, "ticketId")), 8);
    }

    void cardColumnsFollowTheWidth_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The two planning rows stand on either side of the limit: 741 pixels give two columns,
        // 740 give one.
        QTest::newRow("planning 741") << "workflow" << false << 741 << 2;
        QTest::newRow("planning 740") << "workflow" << false << 740 << 1;
        QTest::newRow("transit wide") << "transit" << false << 900 << 1;
        // The transit tab has no table: with list mode on, it still shows cards in one column.
        QTest::newRow("transit list") << "transit" << true << 900 << 1;
    }
    void cardColumnsFollowTheWidth()
    {
        QFETCH(QString, tab);
        QFETCH(bool, list);
        QFETCH(int, width);
        QFETCH(int, columns);
        serve();
        DadiFactoryPanel *panel = openPanel(tab, width);
        panel->setListMode(list);
        QCOMPARE(panel->columns(), columns);
        QVERIFY(!panel->findChild<QTableView *>("factory-table"));
        const QList<QWidget *> cards = panel->findChildren<QWidget *>("factory-card");
        // Guards the at(1) below, which needs a second card.
        QVERIFY(cards.size() >= 2);
        // Two cards at the same height stand side by side, which means two columns. The layout may
        // settle only after some events have run, so the comparison is retried.
        QTRY_COMPARE(cards.at(0)->y() == cards.at(1)->y(), columns == 2);
    }

    void completedTabPages()
    {
        // One reply for each GET, in order: the opening load, the Next button, the new page size
        // and two plain reloads. The second is held back by 300 ms so that the test can look at
        // the panel while it loads.
        QList<KScript> replies = {
            KScript::json(200, R"({"ok":true,"items":[],"page":1,"pages":5,"total":47,
                                   "texts":{"previous":"previous","next":""}})"),
            KScript::json(200, R"({"ok":true,"items":[],"page":2,"pages":5,"total":47})")
                .withDelay(300),
            KScript::json(200, R"({"ok":true,"items":[],"page":1,"pages":3,"total":47})"),
            KScript::json(200, R"({"ok":true,"items":[],"page":1,"pages":0,"total":47})"),
            KScript::json(200, R"({"ok":true,"items":[],"page":3,"pages":5})"),
        };
        serveInTurn(replies);
        DadiFactoryPanel *panel = openPanel("completed");
        const auto button = [&](const char *name) { return panel->findChild<QToolButton *>(name); };
        QCOMPARE(pageLabel(panel), QString("1 / 5 · 47"));
        QVERIFY(!button("factory-page-back")->isEnabled());
        QVERIFY(button("factory-page-next")->isEnabled());
        // A server text equal to its key, or empty, gives the built-in one.
        QCOMPARE(button("factory-page-back")->accessibleName(), QString("Previous"));
        QCOMPARE(button("factory-page-next")->accessibleName(), QString("Next"));

        button("factory-page-next")->click();
        // Waits for the request only, not for the load to end; waiting for the end would miss the
        // disabled buttons checked below.
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().last()),
                 QString("tab=completed&q=&page=2&page_size=10"));
        QVERIFY(panel->loading());
        QVERIFY(!button("factory-page-back")->isEnabled());
        QVERIFY(!button("factory-page-next")->isEnabled());
        QVERIFY(!panel->findChild<QComboBox *>("factory-page-size")->isEnabled());
        QVERIFY(kWaitFor([&] { return !panel->loading(); }));
        QCOMPARE(pageLabel(panel), QString("2 / 5 · 47"));

        // A new page size starts again at the first page: the panel stood on page 2, yet the
        // request asks for page=1 with page_size=20.
        panel->setPageSize(20);
        QVERIFY(kWaitFor([&] { return gets().size() == 3 && !panel->loading(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().last()),
                 QString("tab=completed&q=&page=1&page_size=20"));
        QCOMPARE(pageLabel(panel), QString("1 / 3 · 47"));

        panel->load();
        QVERIFY(kWaitFor([&] { return gets().size() == 4 && !panel->loading(); }));
        // The reply says 0 pages, but the label never shows fewer than one, and Next has nowhere
        // to go.
        QCOMPARE(pageLabel(panel), QString("1 / 1 · 47"));
        QVERIFY(!button("factory-page-next")->isEnabled());

        // The reply's page wins; a missing total shows 0.
        panel->load();
        QVERIFY(kWaitFor([&] { return gets().size() == 5 && !panel->loading(); }));
        QCOMPARE(panel->page(), 3);
        QCOMPARE(pageLabel(panel), QString("3 / 5 · 0"));
    }

    // Follows one action from its button through the dialog, the post and the reload. The panel
    // counts as busy until the reload has ended, not just until the post is answered.
    void urgencyIsConfirmedSentAndReloaded()
    {
        serve();
        DadiFactoryPanel *panel = openPanel("live");
        QPushButton *urgent = action(panel, "OS-1002", "urgent");
        QVERIFY(urgent);
        QCOMPARE(urgent->text(), QString("Urgent"));
        urgent->click();
        auto *text = m_env->window->findChild<QLabel *>("factory-confirm-text");
        // The assignment inside the wait is intended: it keeps the label once it is found, for the
        // checks that follow.
        QVERIFY(kWaitFor(
            [&] { return (text = m_env->window->findChild<QLabel *>("factory-confirm-text")); }));
        QCOMPARE(text->text(), QString("OS-1002 · Guarda-corpo da escada externa"));
        QCOMPARE(m_env->window->findChild<QPushButton *>("factory-confirm-ok")->text(),
                 QString("OK"));
        // The reload after the post is slow: the bar stays until it ends.
        serve({}, 300);
        QVERIFY(answer("factory-confirm-ok"));
        // The second GET shows that the post has been answered and the reload is under way, which
        // is the state the next checks need.
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && gets().size() == 2; }));
        QCOMPARE(formOf(posts().first()),
                 QString("action=toggle_ticket_urgent&ticket_id=5&urgent=true"));
        QCOMPARE(m_env->snack(), QString("Saved"));
        // The colour of a success; refusals and failures use #B91C1C.
        QCOMPARE(m_env->snackColour(), QColor("#15803D"));
        QVERIFY(panel->busy());
        QVERIFY(panel->findChild<KLoading *>("factory-busy")->isVisible());
        // A second action meanwhile sends nothing.
        QVERIFY(!kAwait(panel->send({{"action", "reopen_ticket_planning"}, {"ticket_id", "4"}})));
        QVERIFY(kWaitFor([&] { return !panel->busy(); }));
        QVERIFY(!panel->loading());
        QVERIFY(!panel->findChild<KLoading *>("factory-busy")->isVisible());
        // Still 1, so the send() made during the reload was turned away before any request went
        // out.
        QCOMPARE(posts().size(), 1);
        QVERIFY(action(panel, "OS-1002", "urgent")->isEnabled());
    }

    // On the live tab completing needs one confirmation and sends mode=general with stage=live. On
    // the rudazo tab a choice of mode comes first, then the confirmation, and the post carries the
    // chosen mode and no stage.
    void completionAsksHowAndSends()
    {
        serve();
        DadiFactoryPanel *live = openPanel("live");
        action(live, "OS-1002", "complete")->click();
        QLabel *text = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (text = m_env->window->findChild<QLabel *>("factory-confirm-text")); }));
        QCOMPARE(text->text(), QString("OS-1002 · Guarda-corpo da escada externa\n\n"
                                       "Completing moves this work order to Awaiting delivery."));
        QVERIFY(answer("factory-confirm-ok"));
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !live->busy(); }));
        QCOMPARE(
            formOf(posts().last()),
            QString("action=complete_ticket_manufacturing&ticket_id=5&mode=general&stage=live"));

        DadiFactoryPanel *site = openPanel("rudazo");
        action(site, "OS-0981", "complete")->click();
        QVERIFY(answer("factory-mode-cancel"));
        // There is no event to wait for when nothing should happen, so the test lets pending work
        // finish before it counts the posts.
        QVERIFY(kSettle());
        // The one post is the live panel's; cancelling the choice of mode sent nothing.
        QCOMPARE(posts().size(), 1);
        action(site, "OS-0981", "complete")->click();
        QVERIFY(answer("factory-mode-transport"));
        // Cancelling at the second dialog must drop the mode already chosen, and the next attempt
        // starts again from the choice of mode.
        QVERIFY(answer("factory-confirm-cancel"));
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 1);
        action(site, "OS-0981", "complete")->click();
        QVERIFY(answer("factory-mode-transport"));
        QVERIFY(answer("factory-confirm-ok"));
        // Two in all: one from the live panel and one from this panel, after two cancelled
        // attempts.
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !site->busy(); }));
        QCOMPARE(formOf(posts().last()),
                 QString("action=complete_ticket_manufacturing&ticket_id=50&mode=transport"));
    }

    // A refusal shows the server's own message; a 500 shows a general text and not the "down" from
    // its body. In both cases send() gives false and nothing is reloaded, so the one GET and the
    // 12 cards stay as they were.
    void refusedAndFailedSendsKeepTheList()
    {
        serve();
        DadiFactoryPanel *panel = openPanel("workflow");
        QVERIFY(!kAwait(panel->send(
            {{"action", "toggle_ticket_urgent"}, {"ticket_id", "13"}, {"urgent", "false"}})));
        QCOMPARE(m_env->snack(), QString("OS bloqueada"));
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        QCOMPARE(gets().size(), 1);
        // A refused send must also release the panel; otherwise the next send() would be turned
        // away as a second action.
        QVERIFY(!panel->busy());

        // Replaces the responder midway; the route from init() picks it up with the next post.
        m_post = [](const KLocalHttpRequest &) {
            return KScript::json(500, R"({"error":"down"})");
        };
        QVERIFY(!kAwait(panel->send({{"action", "reopen_ticket_planning"}, {"ticket_id", "5"}})));
        QCOMPARE(m_env->snack(), QString("Unable to load."));
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        QCOMPARE(gets().size(), 1);
        QCOMPARE(panel->findChildren<QWidget *>("factory-card").size(), 12);
    }

    void transitOffersDeliveryOnlyWithAShipment()
    {
        serve();
        DadiFactoryPanel *panel = openPanel("transit");
        // This order lacks "deliver" and "print58", the two actions that work on a shipment.
        QCOMPARE(actionsOf(panel, "OS-0994"),
                 (QStringList{"open", "print", "delivery", "deadline"}));
        QCOMPARE(actionsOf(panel, "OS-0990"),
                 (QStringList{"open", "print", "delivery", "deliver", "print58", "deadline"}));
        action(panel, "OS-0990", "deliver")->click();
        QVERIFY(answer("factory-confirm-ok"));
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !panel->busy(); }));
        // The post names both the work order, 40, and its shipment, 31.
        QCOMPARE(formOf(posts().last()),
                 QString("action=complete_transit_delivery&ticket_id=40&shipment_id=31"));

        // init() answers only the panel's address, so the print dialog's needs a route of its own
        // before the button is pressed.
        m_env->server->on("GET", "/api/mobile/v1/print_pdf.php",
                          KScript::json(200, R"({"ok":true,"texts":{}})"));
        action(panel, "OS-0990", "print58")->click();
        QLabel *title = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (title = m_env->window->findChild<QLabel *>("dadi-print-title")); }));
        QCOMPARE(title->text(), QString("OS-0990"));
        m_env->window->findChild<QPushButton *>("dadi-print-preview")->click();
        // Looks through every request to the address, as the preview's need not be the first. It
        // must ask for the shipment, id=31, and not for the work order, 40.
        QVERIFY(kWaitFor([&] {
            for (const KLocalHttpRequest &request :
                 m_env->server->requestsTo("/api/mobile/v1/print_pdf.php")) {
                const QString query = KScreenTestEnv::ownQuery(request);
                if (query.contains("kind=logistics_58") && query.contains("id=31"))
                    return true;
            }
            return false;
        }));
    }

    // Compares whole lists of actions, so an action that is missing, extra or out of order fails.
    // The sample's live page gives an open and a read-only order, and the planning page gives one
    // still to be activated.
    void planningCardActionsFollowPermissionsAndState()
    {
        serve();
        DadiFactoryPanel *panel = openPanel("live");
        QCOMPARE(actionsOf(panel, "OS-1001"),
                 (QStringList{"plan", "urgent", "complete", "cut-list", "materials", "open",
                              "edit-source", "print-kanban", "summary", "deadline"}));
        // Read-only: no primary action, no deadline, no source edit.
        QCOMPARE(actionsOf(panel, "OS-1003"), (QStringList{"open", "print-kanban", "summary"}));
        QCOMPARE(action(panel, "OS-1001", "urgent")->text(), QString("Urgent"));

        serve(kPlanningPage);
        DadiFactoryPanel *planning = openPanel("workflow");
        // An item to activate offers no urgent, complete, summary or deadline action, even with
        // both permissions granted.
        QCOMPARE(actionsOf(planning, "PJ-9"),
                 (QStringList{"plan", "open", "edit-source", "print-kanban"}));
        QCOMPARE(card(planning, "PJ-9")->findChild<QLabel *>("factory-card-steps")->text(),
                 QString("PJ"));
        action(planning, "PJ-9", "plan")->click();
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        QCOMPARE(m_env->made.last().className, QString("DadiFactoryPlanScreen"));
        // The same plan button opens the planning screen, and this flag tells it that the item has
        // to be activated first.
        QVERIFY(kjson::isTrue(kjson::at(m_env->made.last().values, "activate")));
    }

    void serverTextsOnCardButtonsShowAsTyped()
    {
        // "&" in a server text is no shortcut marker: the label shows it, and no key is taken.
        serve(R"({"ok":true,"total":1,"permissions":{"edit":true,"approve":true},
          "texts":{"fab_planning_btn_plan":"Plan & cut","fab_planning_btn_complete":"P&D done",
                   "view_kanban":"Open &&"},
          "items":[{"id":7,"ref":"OS-7","title":"Open row","bucket":"plan"}]})");
        DadiFactoryPanel *panel = openPanel("workflow");
        const QList<std::pair<QString, QString>> shown{
            {"plan", "Plan & cut"}, {"complete", "P&D done"}, {"open", "Open &&"}};
        // Each text holds "&" in another place: between spaces, inside a word, where a bare "&D"
        // would take Alt+D, and already doubled.
        for (const auto &[name, typed] : shown) {
            QPushButton *button = action(panel, "OS-7", name);
            QVERIFY2(button, qPrintable(name));
            // Qt draws "&&" as a single "&", so folding the pairs gives what the user sees. "Open
            // &&" must therefore be set as "Open &&&&", which folds back to "Open &&".
            QCOMPARE(QString(button->text()).replace("&&", "&"), typed);
            QVERIFY2(QKeySequence::mnemonic(button->text()).isEmpty(), qPrintable(name));
        }
    }

    // Walks one card, OS-1001 with id 4, through its summary, its steps and its materials. The GET
    // count grows to 2 with load() and to 3 when the opened ticket is closed.
    void summaryExpansionAndMaterials()
    {
        serve();
        DadiFactoryPanel *panel = openPanel("live");
        action(panel, "OS-1001", "summary")->click();
        // The summary goes to the clipboard as plain lines: the order, the customer and site, the
        // date and quantity, then one line for each step.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("OS-1001 · Base frame\nAcme · Obra Sul\n05/03 · 4\n"
                         "Corte: 30 min · Ana · Feito\nSolda: 45 min · Bo · Aguardando"));
        QCOMPARE(m_env->snack(), QString("Summary copied"));

        // The expand button is a QToolButton, so action(), which finds only QPushButton, can't
        // return it.
        card(panel, "OS-1001")->findChild<QToolButton *>("factory-act-expand")->click();
        QCOMPARE(card(panel, "OS-1001")->findChildren<QWidget *>("factory-step").size(), 2);
        panel->load();
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !panel->loading(); }));
        // The expansion is asked for by ticket id, 4, and outlives the reload.
        QVERIFY(panel->expanded(4));
        // The card is looked up again after the reload instead of keeping a pointer from before
        // it.
        QWidget *weld = card(panel, "OS-1001")->findChildren<QWidget *>("factory-step").at(1);
        QCOMPARE(weld->accessibleName(), QString("weld"));
        // A step is found as a plain QWidget, which has no click(), so a real mouse click is sent
        // to its centre.
        QTest::mouseClick(weld, Qt::LeftButton, {}, weld->rect().center());
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        QCOMPARE(kjson::str(kjson::at(m_env->made.last().values, "step")), QString("weld"));
        // Closing the ticket reloads the panel.
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return gets().size() == 3 && !panel->loading(); }));

        // The materials have an address of their own, which needs a route before the button is
        // pressed.
        m_env->server->on("GET", "/api/mobile/brisel/v1/material_piece_detail.php",
                          KScript::json(200, R"({"ok":true,"pieces":[]})"));
        action(panel, "OS-1001", "materials")->click();
        QVERIFY(kWaitFor([&] {
            return !m_env->server->requestsTo("/api/mobile/brisel/v1/material_piece_detail.php")
                        .isEmpty();
        }));
        const KLocalHttpRequest pieces =
            m_env->server->requestsTo("/api/mobile/brisel/v1/material_piece_detail.php").first();
        QCOMPARE(pieces.header("X-Dadi-App-Build"), QByteArray("3"));
        QVERIFY(KScreenTestEnv::ownQuery(pieces).contains("4"));
    }

    void cutListOpensThroughTheUrlHandler()
    {
        // Has to exist before the click, so that the address the panel opens lands in
        // recorder.urls.
        KUrlRecorder recorder;
        serve();
        DadiFactoryPanel *panel = openPanel("live");
        action(panel, "OS-1001", "cut-list")->click();
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls.first().toString(),
                 QString("https://acme.brisel.test/modules/producao/cut_list?ticket=4"));
    }

    // load(true) is a background load. If it fails, its error replaces the cards, and a later
    // background load that succeeds doesn't clear it; only the retry button's foreground load
    // brings the cards back.
    void backgroundFailuresStayUntilAForegroundLoad()
    {
        QList<KScript> replies = {
            KScript::json(200, sampleFile("factory_live")),
            KScript::json(200, R"({"ok":false,"error":"Sessão da fábrica expirou"})"),
            KScript::json(200, sampleFile("factory_live"))};
        // Three replies serve four GETs: the last one, a good page, also answers the retry.
        serveInTurn(replies);
        DadiFactoryPanel *panel = openPanel("live");
        QCOMPARE(panel->findChildren<QWidget *>("factory-card").size(), 3);
        panel->load(true);
        QVERIFY(kWaitFor([&] { return panel->loadError().has_value(); }));
        QVERIFY(panel->findChildren<QWidget *>("factory-card").isEmpty());
        QCOMPARE(*panel->loadError(), QString("Sessão da fábrica expirou"));
        panel->load(true);
        // The good reply changes nothing on screen, so the test waits for its request and then
        // lets the panel settle before checking that the error is still there.
        QVERIFY(kWaitFor([&] { return gets().size() == 3; }));
        QVERIFY(kSettle());
        QVERIFY(panel->loadError().has_value());
        panel->findChild<QPushButton *>("dadi-load-error-retry")->click();
        QVERIFY(kWaitFor([&] { return gets().size() == 4 && !panel->loading(); }));
        QVERIFY(!panel->loadError());
        QCOMPARE(panel->findChildren<QWidget *>("factory-card").size(), 3);
    }
};

// Creates the application object before the first test runs; the widgets and the clipboard can't
// be used without it.
QTEST_MAIN(TestFactoryPanel)
#include "tst_factory_panel.moc"
