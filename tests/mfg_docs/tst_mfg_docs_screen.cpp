/*
 * Drives the MfgDocsScreen list against a scripted local HTTP server and checks what the screen
 * sends and what it shows. A test scripts its replies first, then opens the screen, because the
 * opening load is already a request to that server. After that it clicks widgets found by object
 * name and compares the recorded GET queries, the POST bodies, the snack message or the screens
 * that were opened. The shared state is m_env, rebuilt before each test, so request counts start
 * again from zero. Expected texts are English, and a test that needs the wide layout builds a
 * second, larger environment before it scripts anything.
 */
#include "local_day.h"
#include "screen_test_env.h"

#include "screens/mfg_docs/md_generate_pane.h"
#include "screens/mfg_docs/md_list_parts.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_screen.h"
#include "ui/runtime/pull_refresh.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One endpoint serves both methods. Requests differ by doc and op in a GET query, and by doc and
// action in a POST body.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/mfg_docs_page.php");

// Delivery note row as the server would send it. The two defaulted arguments select the edge
// cases: ticket 0 gives a row without a ticket link, and an empty clientCode gives a client that
// has a name but no code.
QJsonObject dnRow(int id, const char *code, int ticket = 0, const char *clientCode = "C-1")
{
    return {{"id", id},
            {"code", code},
            {"group", "creating"},
            {"status", "editing"},
            {"client", "Acme"},
            {"client_code", clientCode},
            {"title", "Shaft"},
            {"product_no", "P-100"},
            {"ticket_id", ticket},
            {"order_number", "PO-1"},
            {"delivery_date", "2024-05-01"},
            {"total", 1200}};
}

// Invoice row. tools sets the group, the status and canceled_tools together, while cancel sets
// can_cancel on its own. A row can therefore carry both flags at once, which invoiceRowOperations
// uses to check which buttons win.
QJsonObject invRow(int id, const char *number, bool tools, bool cancel)
{
    return {{"id", id},
            {"number", number},
            {"group", tools ? "canceled" : "sent"},
            {"status", tools ? "canceled" : "sent"},
            {"client", "Acme"},
            {"period_month", "2024-04"},
            {"issue_date", "2024-05-01"},
            {"due_date", "2024-05-31"},
            {"dn_count", 3},
            {"total", 33000},
            {"customer_access", QJsonObject{{"state", "unread"}, {"days", 2}}},
            {"canceled_tools", tools},
            {"can_cancel", cancel}};
}

// Whole list reply. Some values are deliberately uneven: one group count is the number 4 and the
// other the string "2", and one dot is a hex colour while the other, "zz", is no colour at all.
// summaryCards depends on these, and the sync button's count of 3 comes from pending_source.
// Changing a number here changes what those tests expect.
QByteArray page(bool canEdit, const QJsonArray &rows, bool dn = true)
{
    QJsonObject p{
        {"can_edit", canEdit},
        {"web_url", ""},
        {"rows", rows},
        {"statuses", QJsonArray{QJsonObject{{"key", "editing"}}}},
        {"years", QJsonArray{2024, 2023}},
        {"periods", QJsonArray{"2024-04"}},
        {"groups", QJsonArray{QJsonObject{{"key", "sent"}, {"count", 4}, {"dot", "F59E0B"}},
                              QJsonObject{{"key", "creating"}, {"count", "2"}, {"dot", "zz"}}}},
        {"all_count", 6},
        {"pending_source", 3}};
    // The canceled count and the access summary go into invoice pages only. Tests that open "inv"
    // and use those cards must pass dn as false.
    if (!dn) {
        p.insert("canceled_count", 2);
        p.insert("access_summary", QJsonObject{{"pending", 5}, {"overdue", 0}});
    }
    return QJsonDocument(p).toJson(QJsonDocument::Compact);
}

MfgDocsArgs args(const char *kind, const char *tab = "")
{
    MfgDocsArgs a;
    a.kind = QString::fromLatin1(kind);
    a.tab = QString::fromLatin1(tab);
    return a;
}

} // namespace

class TstMfgDocsScreen : public QObject {
    Q_OBJECT
private:
    // Owns the server, navigator and window that the helpers below work through. Pointers obtained
    // from find or open belong to the current environment and must not be used after makeEnv or
    // cleanup.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Replaces the environment. The default width of 420 gives the narrow card layout; tests of
    // the table pass 1100 or 1200. Replies scripted earlier went to the previous server, so serve
    // has to come after this call.
    void makeEnv(QSize size = QSize(420, 860))
    {
        // Without this reset the new environment would be constructed while the old one still
        // existed, since make_unique runs before the assignment releases the old pointer.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(size);
        // Confirm and snack texts are compared literally in English, so the language must not
        // depend on the machine or on an earlier test.
        S::setLang(QStringLiteral("en"));
    }
    void serve(const QByteArray &body)
    {
        m_env->server->on("GET", kPath, KScript::json(200, body));
    }
    // Pushes a screen and waits for its first load to end. A shown failure ends the wait too, so a
    // refused load does not hold the test until the time limit. Replies must be scripted before
    // this is called.
    MfgDocsScreen *open(MfgDocsArgs args)
    {
        auto *screen = new MfgDocsScreen(std::move(args));
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    // Queries of the GET requests so far, in order of arrival. Nothing is filtered by op, so PDF
    // and generate requests count as well: pdfOfARow finds op=pdf in the last entry, and the
    // generate test reaches size 3 with one list load and two generate loads.
    [[nodiscard]] QStringList lists() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "GET")
                out << KScreenTestEnv::ownQuery(request);
        }
        return out;
    }
    // Parsed POST bodies, used mainly for counting. QJsonObject does not keep the order in which
    // keys were sent; compare rawPost where the order matters.
    [[nodiscard]] QList<QJsonObject> posts() const
    {
        QList<QJsonObject> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out << QJsonDocument::fromJson(request.body).object();
        }
        return out;
    }
    // Exact bytes of the i-th POST, counted from 0 with GETs skipped. For the sequence GET, POST,
    // GET, POST, index 1 returns the fourth request. An index past the end gives an empty array,
    // so a comparison fails instead of reading out of range.
    [[nodiscard]] QByteArray rawPost(int i) const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            // The method test must stand first: n++ then runs for POSTs alone, and a GET in
            // between does not shift the index.
            if (request.method == "POST" && n++ == i)
                return request.body;
        }
        return {};
    }
    // Searches the whole window, hidden widgets included, and gives null when no widget has both
    // that name and that type. Tests use the null result to prove that a control is absent. A
    // default-constructed name matches on type alone.
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Waits for the confirm dialog and presses one of its buttons. The lookup is repeated on each
    // poll because the dialog may not exist yet, and a button that is present but hidden does not
    // count. False means the button never appeared; the caller wraps the call in QVERIFY so that
    // the test stops there.
    bool answerConfirm(bool yes)
    {
        QPushButton *button = nullptr;
        const QString key = yes ? QStringLiteral("confirm-ok") : QStringLiteral("confirm-cancel");
        if (!kWaitFor([&] {
                button = find<QPushButton>(key);
                return button && button->isVisible();
            }))
            return false;
        button->click();
        return true;
    }
    // Does not wait, so it reads the message only if the dialog is already built when the click
    // returns. With no dialog the result is an empty string.
    [[nodiscard]] QString confirmText() const
    {
        auto *label = find<QLabel>(QStringLiteral("confirm-message"));
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test slot, also when the test failed;
    // neither counts as a test itself.
    void init() { makeEnv(); }
    void cleanup() { m_env.reset(); }

    // Opens the screen by route name instead of constructing it, so the translation from route
    // arguments to filters is covered too.
    void routeArgumentsReachTheFirstQuery()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(true, {}, false)));
        KOpenParams params;
        params.args["doc"] = "inv";
        params.args["status_group"] = "sent";
        params.args["access"] = "pending";
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("mfg_docs"), params);
        QVERIFY(kWaitFor([&] { return !lists().isEmpty(); }));
        QVERIFY(kSettle());
        // Comparing the whole list after settling also proves that there was a single request. A
        // screen that loaded unfiltered first and applied the arguments afterwards would fail
        // here.
        QCOMPARE(lists(), QStringList{"doc=inv&op=list&status_group=sent&access=pending"});
        auto *screen = qobject_cast<MfgDocsScreen *>(m_env->top());
        QVERIFY(screen);
        QCOMPARE(screen->kind(), QStringLiteral("inv"));
    }

    // A pull must repeat the same query, so the second entry is compared with the first and not
    // just counted.
    void pullingTheListReloads()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(true, {}, false)));
        KOpenParams params;
        params.args["doc"] = "inv";
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("mfg_docs"), params);
        QVERIFY(kWaitFor([&] { return lists().size() == 1; }));
        QVERIFY(kSettle());
        auto *screen = qobject_cast<MfgDocsScreen *>(m_env->top());
        QVERIFY(screen);
        auto *pull = screen->findChild<KPullRefresh *>();
        QVERIFY(pull && pull->area());
        pull->trigger();
        QVERIFY(kWaitFor([&] { return lists().size() == 2; }));
        QCOMPARE(lists().at(1), lists().at(0));
    }

    // Fills in filters that belong to either kind and checks which survive in query(). For "dn"
    // the period, canceled and access filters drop out; for "inv" the product, order, delivery
    // date, year and month do. Texts are trimmed, so " Acme " is sent as Acme and a search of
    // three spaces is left out altogether. The comparison is on serialized text, so key order is
    // fixed as well.
    void eachKindSendsOnlyItsOwnFilters()
    {
        serve(page(true, {}));
        MfgDocsScreen *dn = open(args("dn"));
        dn->editFilters([](MfgDocsScreen::Filters &f) {
            f.search = "   ";
            f.client = " Acme ";
            f.product = "P1";
            f.order = "O1";
            f.deliveryDate = "2024-05-01";
            f.year = "2024";
            f.month = "3";
            f.period = "2024-04";
            f.status = "editing";
            f.showCanceled = true;
            f.accessPending = true;
        });
        QCOMPARE(
            QString::fromUtf8(kjson::serialize(kjson::Value(dn->query()))),
            QStringLiteral("{\"doc\":\"dn\",\"op\":\"list\",\"client\":\"Acme\",\"status\":"
                           "\"editing\",\"product_number\":\"P1\",\"order_number\":\"O1\","
                           "\"delivery_date\":\"2024-05-01\",\"year\":\"2024\",\"month\":\"3\"}"));
        MfgDocsScreen *inv = open(args("inv"));
        inv->editFilters([](MfgDocsScreen::Filters &f) {
            f.search = " x ";
            f.product = "P1";
            f.order = "O1";
            f.deliveryDate = "2024-05-01";
            f.year = "2024";
            f.month = "3";
            f.period = "2024-04";
            f.showCanceled = true;
            f.accessPending = true;
        });
        QCOMPARE(QString::fromUtf8(kjson::serialize(kjson::Value(inv->query()))),
                 QStringLiteral("{\"doc\":\"inv\",\"op\":\"list\",\"q\":\"x\",\"period\":"
                                "\"2024-04\",\"access\":\"pending\",\"canceled\":\"1\"}"));
    }

    // The tab is requested in the arguments, but the right to edit is known only once the page has
    // arrived with can_edit false. The screen must then show the list and its cards, with no tab
    // bar.
    void settingsTabFallsBackToTheListWithoutEditRights()
    {
        serve(page(false, {}, false));
        MfgDocsScreen *screen = open(args("inv", "settings"));
        QCOMPARE(screen->tab(), QStringLiteral("list"));
        QVERIFY(!find<QWidget>(QStringLiteral("md-tabs")));
        QVERIFY(find<QWidget>(QStringLiteral("md-cards")));
    }

    // Choosing a value in a select must not send anything until Apply is pressed.
    void selectsApplyOnlyWithTheApplyButton()
    {
        serve(page(true, {}));
        open(args("dn"));
        auto *head = qobject_cast<MdTapArea *>(find<QWidget>(QStringLiteral("md-filters-head")));
        // The filter fields do not exist while the panel is closed, so the head has to be tapped
        // before they can be looked up.
        head->tap();
        auto *year = find<QComboBox>(QStringLiteral("md-f-year"));
        QVERIFY(year);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal
        // is raised by hand to take the same path.
        Q_EMIT year->activated(year->findData(QStringLiteral("2024")));
        auto *month = find<QComboBox>(QStringLiteral("md-f-month"));
        // The month is shown with two digits but sent without padding: entry 3 reads "03" and
        // becomes month=3 in the query below.
        QCOMPARE(month->itemText(3), QStringLiteral("03"));
        Q_EMIT month->activated(3);
        QVERIFY(kSettle());
        QCOMPARE(lists().size(), 1);
        find<MdButton>(QStringLiteral("md-f-apply"))->click();
        QVERIFY(kWaitFor([&] { return lists().size() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(lists().last(), QStringLiteral("doc=dn&op=list&year=2024&month=3"));
        // The panel stays open with two filters; clear sends the bare query.
        QCOMPARE(
            qobject_cast<KChipLabel *>(find<QWidget>(QStringLiteral("md-filters-count")))->text(),
            QStringLiteral("2"));
        find<MdButton>(QStringLiteral("md-f-clear"))->click();
        QVERIFY(kWaitFor([&] { return lists().size() == 3; }));
        QCOMPARE(lists().last(), QStringLiteral("doc=dn&op=list"));
    }

    // Text fields apply on Return, without the Apply button. Once a filter is set, tapping the
    // head no longer hides the panel, so an active filter stays in sight.
    void aClientFilterKeepsThePanelOpen()
    {
        serve(page(true, {}));
        MfgDocsScreen *screen = open(args("dn"));
        QVERIFY(!screen->filtersShown());
        QVERIFY(!find<QLineEdit>(QStringLiteral("md-f-client")));
        screen->toggleFilterPanel();
        auto *client = find<QLineEdit>(QStringLiteral("md-f-client"));
        QVERIFY(client);
        client->setFocus();
        QTest::keyClicks(client, QStringLiteral("Acme"));
        QTest::keyClick(client, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return lists().size() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(lists().last(), QStringLiteral("doc=dn&op=list&client=Acme"));
        QCOMPARE(
            qobject_cast<KChipLabel *>(find<QWidget>(QStringLiteral("md-filters-count")))->text(),
            QStringLiteral("1"));
        qobject_cast<MdTapArea *>(find<QWidget>(QStringLiteral("md-filters-head")))->tap();
        QVERIFY(screen->filtersShown());
        QVERIFY(find<QLineEdit>(QStringLiteral("md-f-client")));
    }

    // Each card click must replace the earlier filters, not add to them. The steps build on one
    // another: the sent group and the client set along the way must both be gone from the access
    // query, and the access filter must be gone from the canceled one.
    void summaryCards()
    {
        serve(page(true, {}, false));
        MfgDocsScreen *screen = open(args("inv"));
        QVERIFY(find<MdSummaryCard>(QStringLiteral("md-card-all"))->isChosen());
        QCOMPARE(find<MdSummaryCard>(QStringLiteral("md-card-sent"))->dot(),
                 QColor(QStringLiteral("#F59E0B")));
        // The "zz" dot falls back to the default colour, and the count sent as the string "2" is
        // read as the number 2.
        QCOMPARE(find<MdSummaryCard>(QStringLiteral("md-card-creating"))->dot(),
                 QColor(QStringLiteral("#6366F1")));
        QCOMPARE(find<MdSummaryCard>(QStringLiteral("md-card-creating"))->count(), 2);

        find<MdSummaryCard>(QStringLiteral("md-card-sent"))->click();
        QVERIFY(kWaitFor([&] { return lists().size() == 2; }));
        QCOMPARE(lists().last(), QStringLiteral("doc=inv&op=list&status_group=sent"));
        QVERIFY(find<MdSummaryCard>(QStringLiteral("md-card-sent"))->isChosen());

        // Editing the filters this way sends no request, so the count goes from 2 to 3 through the
        // card click alone.
        screen->editFilters([](MfgDocsScreen::Filters &f) { f.client = "Acme"; });
        find<MdSummaryCard>(QStringLiteral("md-card-access"))->click();
        QVERIFY(kWaitFor([&] { return lists().size() == 3; }));
        QVERIFY(kSettle());
        QCOMPARE(lists().size(), 3);
        QCOMPARE(lists().last(), QStringLiteral("doc=inv&op=list&access=pending"));

        find<MdSummaryCard>(QStringLiteral("md-card-canceled"))->click();
        QVERIFY(kWaitFor([&] { return lists().size() == 4; }));
        QCOMPARE(lists().last(), QStringLiteral("doc=inv&op=list&status=canceled"));
        QVERIFY(find<MdSummaryCard>(QStringLiteral("md-card-canceled"))->isChosen());
        QVERIFY(!find<MdSummaryCard>(QStringLiteral("md-card-all"))->isChosen());
        // The page offers "editing" as its one status, so "canceled" has no entry in the select,
        // which stays at its first item although the query carries status=canceled.
        QCOMPARE(find<QComboBox>(QStringLiteral("md-f-status"))->currentIndex(), 0);
    }

    // The leading # is optional. Text that is not a colour, and an empty string, both give the
    // same fallback instead of an invalid QColor.
    void dotColours()
    {
        QCOMPARE(mdDotColor(QStringLiteral("F59E0B")), QColor(QStringLiteral("#F59E0B")));
        QCOMPARE(mdDotColor(QStringLiteral("#22C55E")), QColor(QStringLiteral("#22C55E")));
        QCOMPARE(mdDotColor(QStringLiteral("zz")), QColor(QStringLiteral("#6366F1")));
        QCOMPARE(mdDotColor(QString()), QColor(QStringLiteral("#6366F1")));
    }

    void syncDraftsAsksPostsAndReloads()
    {
        serve(page(true, {}));
        // The delay keeps the reply outstanding long enough for the second press to fall inside
        // the busy period; with an immediate answer that check could pass or fail by timing.
        m_env->server->on("POST", kPath,
                          KScript::json(200, "{\"message\":\"保存しました\"}").withDelay(300));
        open(args("dn"));
        auto *sync = find<MdButton>(QStringLiteral("md-sync"));
        QCOMPARE(sync->count(), 3);
        sync->click();
        QCOMPARE(confirmText(), QStringLiteral("Create drafts for delivered cases that have no "
                                               "delivery note yet (3). Continue?"));
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // Busy: a second press sends nothing.
        auto *busy = find<MdButton>(QStringLiteral("md-sync"));
        QVERIFY(busy->isBusy());
        busy->click();
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 1);
        // Raw bytes are compared so that doc is known to come first and no further field is sent.
        QCOMPARE(rawPost(0), QByteArray("{\"doc\":\"dn\",\"action\":\"sync_drafts\"}"));
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
        QCOMPARE(m_env->snackColour(), QColor(QStringLiteral("#16A34A")));
        // One load on opening and one after the successful post.
        QCOMPARE(lists().size(), 2);
        QVERIFY(!find<MdButton>(QStringLiteral("md-sync"))->isBusy());
    }

    // Calls post directly, so no confirm dialog is involved. A 403 must still clear the busy
    // state, otherwise the screen would accept no further action, and it must leave the list as it
    // was, with a single load.
    void aRefusedPostShowsRedAndDoesNotReload()
    {
        serve(page(true, {}));
        m_env->server->on("POST", kPath, KScript::json(403, "{\"message\":\"権限がありません\"}"));
        MfgDocsScreen *screen = open(args("dn"));
        kjson::Object body;
        body["action"] = "sync_drafts";
        kAwait(screen->post(body));
        QCOMPARE(m_env->snack(), QStringLiteral("No permission"));
        QCOMPARE(m_env->snackColour(), QColor(QStringLiteral("#B91C1C")));
        QVERIFY(kSettle());
        QCOMPARE(lists().size(), 1);
        QVERIFY(!screen->isBusy());
    }

    // Walks through the row buttons in one session, so indexes and counts accumulate: regenerate
    // is post 0, delete is post 1 and cancel is post 2. The declined confirmation takes no index.
    void invoiceRowOperations()
    {
        makeEnv(QSize(1200, 800));
        // Has to be on before the first click, because the checks below read the opened screens
        // and their values from made.
        m_env->recordScreens();
        serve(page(true,
                   {invRow(7, "INV-0001", true, true), invRow(8, "INV-0002", false, true),
                    invRow(9, "INV-0003", false, false)},
                   false));
        // The test counts on the two replies being used in order. The first carries open, which
        // makes the screen show document 42 after regenerating; the later posts get a reply
        // without it.
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\",\"open\":42}"));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        auto *screen = new MfgDocsScreen(args("inv"));
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(screen->isWide());
        // Both flags: regenerate and delete only.
        QVERIFY(find<MdButton>(QStringLiteral("md-regen-7")));
        QVERIFY(find<MdButton>(QStringLiteral("md-delete-7")));
        QVERIFY(!find<MdButton>(QStringLiteral("md-cancel-7")));
        QVERIFY(find<MdButton>(QStringLiteral("md-cancel-8")));
        QVERIFY(!find<MdButton>(QStringLiteral("md-cancel-9")));

        find<MdButton>(QStringLiteral("md-regen-7"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(rawPost(0), QByteArray("{\"doc\":\"inv\",\"action\":\"regenerate\",\"id\":7}"));
        QCOMPARE(lists().size(), 2);
        QCOMPARE(m_env->made.first().className, QStringLiteral("MdDetailPage"));
        QCOMPARE(kjson::integer(m_env->made.first().values, "id"), 42);
        QCOMPARE(kjson::str(m_env->made.first().values, "kind"), QStringLiteral("inv"));
        // Wide: the document opened as a side panel.
        QCOMPARE(m_env->overlays()->count(), 1);
        QVERIFY(kjson::isTrue(kjson::at(m_env->made.first().values, "panel")));
        m_env->overlays()->dismissTop();
        QVERIFY(kSettle());

        // Declining must send nothing, so the number of posts stays at 1 before the same button is
        // tried again.
        find<MdButton>(QStringLiteral("md-delete-7"))->click();
        QVERIFY(answerConfirm(false));
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 1);
        find<MdButton>(QStringLiteral("md-delete-7"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 2; }));
        QCOMPARE(rawPost(1),
                 QByteArray("{\"doc\":\"inv\",\"action\":\"delete_invoice\",\"id\":7}"));
        QVERIFY(kSettle());
        find<MdButton>(QStringLiteral("md-cancel-8"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 3; }));
        // Canceling an invoice is a status transition with a target, whereas deleting has an
        // action of its own.
        QCOMPARE(rawPost(2), QByteArray("{\"doc\":\"inv\",\"action\":\"transition\",\"id\":8,"
                                        "\"to\":\"canceled\"}"));
        QVERIFY(kSettle());
        // Still the one document opened by the regenerate reply; delete and cancel opened nothing.
        QCOMPARE(m_env->made.size(), 1);
    }

    // The row allows both regenerate and cancel, yet can_edit is false for the page. The
    // page-level right must win: no operations cell is built and the head has ten layout items.
    void readOnlyInvoiceTableHasTenColumns()
    {
        makeEnv(QSize(1200, 800));
        serve(page(false, {invRow(7, "INV-0001", true, true)}, false));
        open(args("inv"));
        auto *head = find<QWidget>(QStringLiteral("md-table-head"));
        QVERIFY(head);
        QCOMPARE(head->layout()->count(), 10);
        QVERIFY(!find<QWidget>(QStringLiteral("md-ops-7")));
        QVERIFY(!find<MdButton>(QStringLiteral("md-regen-7")));
    }

    void statusBadgesAreNeverCut()
    {
        // The delivery notes at an ordinary desktop width: every row's status badge shows whole.
        makeEnv(QSize(1100, 800));
        serve(page(false, {dnRow(1, "DN-1"), dnRow(2, "DN-2")}));
        open(args("dn"));
        const QList<KChipLabel *> badges = m_env->window->findChildren<KChipLabel *>("md-badge");
        int shown = 0;
        for (const KChipLabel *badge : badges) {
            // Hidden badges are skipped because their width says nothing about the layout the user
            // sees.
            if (!badge->isVisible())
                continue;
            QVERIFY2(badge->width() >= badge->sizeHint().width(), qPrintable(badge->text()));
            ++shown;
        }
        // Guards the loop above: with no visible badge it would check nothing and the test would
        // pass without proof.
        QVERIFY(shown >= 2);
    }

    // The handler has to choose by op, since the list and the PDF come from the same path. The
    // small PDF has a catalog and zero pages, and the preview takes its title from the row's
    // invoice number.
    void pdfOfARow()
    {
        makeEnv(QSize(1200, 800));
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"pdf")
                return KScript::raw(200, "application/pdf",
                                    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                                    "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
                                    "trailer<</Root 1 0 R>>\n%%EOF\n");
            return KScript::json(200, page(true, {invRow(7, "INV-0001", false, false)}, false));
        });
        open(args("inv"));
        find<MdButton>(QStringLiteral("md-pdf-7"))->click();
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor([&] { return (preview = find<KPdfPreviewPage>({})) != nullptr; }));
        QCOMPARE(preview->title(), QStringLiteral("INV-0001"));
        QCOMPARE(lists().last(), QStringLiteral("doc=inv&op=pdf&id=7"));
        KOverlayHost::close(preview, std::nullopt);
    }

    // The link text is the product number with a # in front, not the ticket id: ticket 5 with
    // product P-100 reads "#P-100". Row 4 has ticket 0 and so no link.
    void ticketLinkOpensTheTicket()
    {
        makeEnv(QSize(1200, 800));
        m_env->recordScreens();
        serve(page(true, {dnRow(3, "DN-1", 5), dnRow(4, "DN-2", 0, "")}));
        auto *screen = new MfgDocsScreen(args("dn"));
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        auto *link = find<QPushButton>(QStringLiteral("md-ticket-3"));
        QVERIFY(link);
        QCOMPARE(link->text(), QStringLiteral("#P-100"));
        QVERIFY(!find<QPushButton>(QStringLiteral("md-ticket-4")));
        link->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("TicketDetailScreen"));
        QVERIFY(kSettle());
        // The link lies within a row that can itself be tapped. A count of 1 after settling shows
        // that the click did not open the delivery note as well.
        QCOMPARE(m_env->made.size(), 1);
        // A row tap opens the note instead.
        qobject_cast<MdTapArea *>(find<QWidget>(QStringLiteral("md-row-4")))->tap();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("MdDetailPage"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 4);
    }

    // The pane first asks for the current month, but the reply names 2024-02. The pane must take
    // over the server's month and use it for the next reload.
    void generatePaneFollowsTheServersMonth()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"generate")
                return KScript::json(
                    200, "{\"gen_period\":\"2024-02\",\"candidates\":[{\"client_id\":1}],"
                         "\"man_dns\":[{\"id\":3},{\"id\":\"5\"}]}");
            return KScript::json(200, page(true, {}, false));
        });
        // Read before the pane picks its month. A run that passes midnight at the end of a month
        // could otherwise ask for one month while the check expects the next.
        const QDate since = QDate::currentDate();
        open(args("inv", "generate"));
        auto *pane = find<MdGeneratePane>(QStringLiteral("md-generate"));
        QVERIFY(pane);
        QVERIFY(kWaitFor([&] { return pane->model().has_value(); }));
        const QString asked = lists().last().section(QStringLiteral("gen_period="), 1);
        const QString month =
            kOfToday(since, asked, [](const QDate &day) { return MdGeneratePane::ym(day); });
        QCOMPARE(lists().last(), QStringLiteral("doc=inv&op=generate&gen_period=") + month);
        QCOMPARE(pane->period(), QStringLiteral("2024-02"));
        // Blank search text and client 0 both mean no filter, so neither may appear in the query
        // after the reload.
        pane->setSearchText(QStringLiteral("   "));
        pane->setChosenClient(0);
        // The reply offers notes 3 and "5", the latter as a string. After the reload 4 must be
        // gone because it is not on offer, while 5 must survive the difference in type.
        pane->setSelection({3, 4, 5});
        pane->reload();
        QVERIFY(kWaitFor([&] { return lists().size() == 3; }));
        QVERIFY(kSettle());
        QCOMPARE(lists().last(), QStringLiteral("doc=inv&op=generate&gen_period=2024-02"));
        QCOMPARE(pane->selection(), (QList<qint64>{3, 5}));
        // The month is padded to two digits, so January gives 01; an unpadded value would not
        // match the server's period format.
        QCOMPARE(MdGeneratePane::ym(QDate(2024, 12, 3)), QStringLiteral("2024-12"));
        QCOMPARE(MdGeneratePane::ym(QDate(2024, 1, 3)), QStringLiteral("2024-01"));
    }

    // With an empty client code the card shows the bare client name, with no leftover separator.
    // At the default width there are cards and no table.
    void narrowCardsShowFallbacks()
    {
        serve(page(true, {dnRow(4, "DN-2", 0, "")}));
        open(args("dn"));
        QCOMPARE(find<QLabel>(QStringLiteral("md-client-4"))->text(), QStringLiteral("Acme"));
        QVERIFY(!find<QWidget>(QStringLiteral("md-table")));
    }
};

// Provides main with an application object for the widgets. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TstMfgDocsScreen)
#include "tst_mfg_docs_screen.moc"
