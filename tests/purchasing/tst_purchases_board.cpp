/*
 * Runs the real purchasing board against a local HTTP server and checks both the queries it sends
 * and the state its widgets end in. Most cases start with open(), which sets up the server and the
 * hub, pushes the screen and waits for its first page. After that a case assigns m_get to change
 * the next answers, triggers a load and waits for it before comparing. Request counts run on from
 * the first load, so the second load of a case is the one that brings queries() to 2. Cases that
 * need a special first answer, or answers held back, build the environment themselves.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/modules.h"
#include "screens/purchasing/purchase_cards.h"
#include "screens/purchasing/purchase_detail_screen.h"
#include "screens/purchasing/purchases_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/purchases_page.php");
const QString kSentOrder = QStringLiteral("/api/mobile/brisel/v1/purchase_sent_order.php");
const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");

// Served by open() for every tab, scope and page alike, so a request for page 2 brings the same
// three purchases once more.
QByteArray fixture()
{
    return kFixture(QStringLiteral("purchasing/board.json"));
}

/// The fixture with some members replaced.
QByteArray fixtureWith(const char *json)
{
    // Members are replaced whole and only at the top level: {"groups":[]} swaps the entire list,
    // and nothing inside a member is merged. The text passed in must be a JSON object. A member
    // can be replaced or added this way but not removed.
    kjson::Object page = kFixtureJson(QStringLiteral("purchasing/board.json")).as_object();
    const kjson::Value changes = kjson::parse(QByteArray(json)).value();
    for (const auto &member : changes.as_object())
        page[member.key()] = member.value();
    return kjson::serialize(page);
}

QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and the writer live in an inner block because the document is finished only
        // when they are destroyed, painter first. Reading the buffer before that would give an
        // incomplete PDF.
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        p.drawText(200, 200, QStringLiteral("PO"));
    }
    return buffer.data();
}

// The labels come in the order findChildren() yields the buttons, and heroActions() compares that
// order too. The paging button is left out because it belongs to the list.
QStringList actionLabels(QWidget *screen)
{
    QStringList labels;
    // isHidden() tells whether a button was itself hidden, so the result does not depend on its
    // window being on screen, as isVisible() would.
    for (const KActionButton *button : screen->findChildren<KActionButton *>())
        if (button->objectName() != u"purchases-more" && !button->isHidden())
            labels << button->action().label;
    return labels;
}

} // namespace

/// The purchasing board against a loopback server: what it asks for (tab, scope, page, search
/// after its pause), what it shows in each scope, paging, the actions and where they lead, the
/// cards and their sent orders, and what a failed or overtaken load leaves.
class TstPurchasesBoard : public QObject {
    Q_OBJECT
private:
    // Built anew for each case and dropped by cleanup(), which QTest runs after every data row as
    // well, so each row counts its requests from zero.
    std::unique_ptr<KScreenTestEnv> m_env;
    // The page route calls through this member on each request, so assigning it changes the
    // answers that follow without registering the route again. Assign it before the step that
    // starts the load.
    std::function<KScript(const KLocalHttpRequest &)> m_get;

    // The returned screen already has its first page, so queries() normally holds one entry when a
    // case goes on. Replacing m_env here also discards whatever environment was there before.
    PurchasesScreen *open(const QString &initialTab = {}, bool approvalsInHub = true)
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // The flag is captured by value because the route outlives this call.
        m_env->server->on("GET", kModules, [approvalsInHub](const KLocalHttpRequest &) {
            return KScript::json(200, approvalsInHub ? R"({"modules":[{"key":"approvals"}]})"
                                                     : R"({"modules":[{"key":"stock"}]})");
        });
        // The hub has to know its modules before the board shows its actions: whether "approvals"
        // is among them decides if the approve button appears.
        kAwait(KHub::instance().refresh());
        m_get = [](const KLocalHttpRequest &) { return KScript::json(200, fixture()); };
        // Both the route and the first m_get are in place before the screen is pushed, since the
        // push leads to the first request.
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &r) { return m_get(r); });
        auto *screen = new PurchasesScreen(initialTab);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // pointer. A case that depends on the page checks it after the call.
        kWaitFor([&] { return screen->page().has_value(); });
        return screen;
    }
    // One entry per page request, oldest first: size() is the number of loads so far and last() is
    // the latest query.
    [[nodiscard]] QStringList queries() const
    {
        QStringList list;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage))
            list << KScreenTestEnv::ownQuery(r);
        return list;
    }
    static KSearchField *search(PurchasesScreen *screen)
    {
        return screen->findChild<KSearchField *>(QStringLiteral("purchases-search"));
    }
    // Gives an empty list when the chip row is absent, so a size comparison fails cleanly instead
    // of following a null pointer. Callers fetch the chips again after each load rather than keep
    // the buttons.
    static QList<KChipButton *> heroChips(PurchasesScreen *screen)
    {
        auto *chips = screen->findChild<KStatChips *>(QStringLiteral("purchases-stage-chips"));
        return chips ? kStatChipsIn(chips) : QList<KChipButton *>();
    }

private slots:
    void cleanup() { m_env.reset(); }

    void initialTabDecidesTheFirstQuery_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("query");
        // Blanks and capitals are ignored, and a name that is no tab of its own is mapped to one:
        // " TO_BUY " asks for in_transit. The full mapping is covered by the model's tests.
        QTest::newRow("to buy") << " TO_BUY "
                                << "tab=in_transit&scope=all&page=1";
        QTest::newRow("received") << "Received"
                                  << "tab=received&scope=all&page=1";
        QTest::newRow("none") << ""
                              << "tab=pending_approval&scope=all&page=1";
    }
    void initialTabDecidesTheFirstQuery()
    {
        QFETCH(QString, initial);
        QFETCH(QString, query);
        PurchasesScreen *screen = open(initial);
        QVERIFY(screen->page());
        // Comparing the whole list also proves that opening the board sends exactly one request.
        QCOMPARE(queries(), QStringList{query});
    }

    void searchWaitsForThePauseAndEnterSendsAtOnce()
    {
        // Made before the screen so that the search pause runs on this clock, and time passes only
        // through advance().
        KManualClock clock;
        PurchasesScreen *screen = open();
        KSearchField *field = search(screen);
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("ab"));
        // The pause is 500 ms: at 499 ms there is still only the opening request, and one more
        // millisecond sends the search.
        clock.advance(499ms);
        // Events are drained before checking that nothing was sent; otherwise a request still on
        // its way would go unnoticed.
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        clock.advance(1ms);
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("tab=pending_approval&scope=all&page=1&q=ab"));
        // Two more seconds bring no further request, so the pause fires once per edit and does not
        // repeat.
        clock.advance(2000ms);
        kDrainEvents();
        QCOMPARE(queries().size(), 2);

        // The field still holds "ab", so this key makes the text "abc", and Enter sends it without
        // any advance of the clock.
        QTest::keyClicks(field, QStringLiteral("c"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("tab=pending_approval&scope=all&page=1&q=abc"));
        // The pending pause was cancelled by Enter.
        clock.advance(1000ms);
        kDrainEvents();
        QCOMPARE(queries().size(), 3);
    }

    void scopeMineShowsTheUsersOwnPurchases()
    {
        PurchasesScreen *screen = open();
        QCOMPARE(heroChips(screen).size(), 3);
        QVERIFY(kStatOf(heroChips(screen).at(0)).selected);
        // Only the groups are emptied. The answer keeps the fixture's paging members, which
        // matters for the offersMore() check below.
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(200, fixtureWith(R"({"groups":[]})"));
        };
        auto *scope = screen->findChild<KSegmented *>(QStringLiteral("purchases-scope"));
        QVERIFY(scope);
        // The signal is emitted directly, so this exercises the board's reaction to a scope change
        // and not the segmented control's own clicks.
        emit scope->changed(QStringLiteral("mine"));
        // Both conditions are needed: the server counts a request when it arrives, while the
        // screen is still loading until the answer has been handled. Waiting for the count alone
        // would let the checks read the old state.
        QVERIFY(
            kWaitFor([&] { return queries().size() == 2 && !screen->loadCycle().isLoading(); }));
        QCOMPARE(queries().last(), QStringLiteral("tab=pending_approval&scope=mine&page=1"));
        QVERIFY(search(screen)->isHidden());
        auto *tabs = screen->findChild<KTabStrip *>(QStringLiteral("purchases-tabs"));
        QCOMPARE(tabs->buttons().size(), 1);
        QCOMPARE(tabs->buttons().at(0)->tab().label, QStringLiteral("Minhas aguardando"));
        // The hero keeps every stage's chip, none chosen.
        QCOMPARE(heroChips(screen).size(), 3);
        for (const KChipButton *chip : heroChips(screen))
            QVERIFY(!kStatOf(chip).selected);
        QCOMPARE(kStatOf(heroChips(screen).at(1)).color, QColor(2, 132, 199));
        QCOMPARE(kStatOf(heroChips(screen).at(2)).color, QColor(KTone::kSlate600));
        auto *empty = screen->findChild<QLabel *>(QStringLiteral("purchases-empty"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("Você não tem compras"));
        // The same paging members offer more pages in scope "all", so it is the scope that
        // withholds them here.
        QVERIFY(!screen->offersMore());

        // A hero chip goes back to all purchases on its tab, with one load.
        m_get = [](const KLocalHttpRequest &) { return KScript::json(200, fixture()); };
        heroChips(screen).at(2)->click();
        QVERIFY(
            kWaitFor([&] { return queries().size() == 3 && !screen->loadCycle().isLoading(); }));
        // The chip changes scope and tab together. Draining before the count is compared catches a
        // second request, which would appear if each change loaded by itself.
        kDrainEvents();
        QCOMPARE(queries().size(), 3);
        QCOMPARE(queries().last(), QStringLiteral("tab=received&scope=all&page=1"));
        QCOMPARE(screen->scope(), QStringLiteral("all"));
        QVERIFY(!search(screen)->isHidden());
    }

    void moreAppendsTheNextPageOnlyInScopeAll()
    {
        PurchasesScreen *screen = open();
        QCOMPARE(screen->purchases().size(), 3); // the entry that is no map is dropped
        QVERIFY(screen->offersMore());
        auto *more = screen->findChild<KActionButton *>(QStringLiteral("purchases-more"));
        QVERIFY(more);
        QCOMPARE(more->action().label, S::t(QStringLiteral("common_more")));
        // Rows of the card model are not purchases: section heads and gaps take rows too, so the
        // growth is measured from this count.
        const int entriesBefore = screen->cards()->cardModel()->rowCount();
        more->click();
        QVERIFY(kWaitFor([&] { return screen->purchases().size() == 6; }));
        QCOMPARE(queries().last(), QStringLiteral("tab=pending_approval&scope=all&page=2"));
        QCOMPARE(screen->currentPage(), 2);
        // The shown entries stay; the next page's cards follow them.
        QCOMPARE(screen->cards()->cardModel()->rowCount(), entriesBefore + 6);
        QCOMPARE(screen->cards()->cardModel()->cardCount(), 6);

        // A failed next page keeps the list and the page, says nothing, offers "more" again.
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(500, R"({"message":"Fora do ar"})");
        };
        screen->findChild<KActionButton *>(QStringLiteral("purchases-more"))->click();
        QVERIFY(
            kWaitFor([&] { return queries().size() == 3 && !screen->loadCycle().isLoading(); }));
        // A message could be raised slightly after loading ends, so the events are drained before
        // the snack is read.
        kDrainEvents();
        QCOMPARE(screen->purchases().size(), 6);
        QCOMPARE(screen->currentPage(), 2);
        QVERIFY(!screen->isLoadingMore());
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(screen->findChild<KActionButton *>(QStringLiteral("purchases-more")));

        // A failed reload leaves the list and shows no message either.
        emit screen->findChild<KTabStrip *>(QStringLiteral("purchases-tabs"))
            ->changed(QStringLiteral("received"));
        // m_get still answers 500, so the load started by the change of tab fails as well. The six
        // purchases from the earlier tab remain, and because there is a list to show, the failure
        // view stays away.
        QVERIFY(
            kWaitFor([&] { return queries().size() == 4 && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QCOMPARE(screen->purchases().size(), 6);
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(!screen->showsFailure());
    }

    void noPagingFiguresNoMore()
    {
        PurchasesScreen *screen = open();
        m_get = [](const KLocalHttpRequest &) {
            // The members are erased by hand because fixtureWith() can replace members but not
            // remove them.
            kjson::Object page = kFixtureJson(QStringLiteral("purchasing/board.json")).as_object();
            page.erase("page");
            page.erase("total_pages");
            return KScript::json(200, kjson::serialize(page));
        };
        // The changed answer takes effect only with a new load, which the change of tab provides.
        screen->setTab(QStringLiteral("received"));
        QVERIFY(
            kWaitFor([&] { return queries().size() == 2 && !screen->loadCycle().isLoading(); }));
        QVERIFY(!screen->offersMore());
        // The button must not exist at all, not merely be hidden, so it is looked up and expected
        // to be null.
        QVERIFY(!screen->findChild<KActionButton *>(QStringLiteral("purchases-more")));
    }

    void lateAnswerOfAnOlderTabIsDropped()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // Each exchange is kept here unanswered, so the case decides the order of the answers.
        // Index 0 is the opening load, 1 is in_transit and 2 is received.
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPage, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        auto *screen = new PurchasesScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held[0]->respondJson(200, fixture());
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // The two changes of tab leave two loads open at once: the second request goes out
        // although the first has had no answer.
        screen->setTab(QStringLiteral("in_transit"));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        screen->setTab(QStringLiteral("received"));
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        // The newest request is answered first, with a single purchase. The older answer then
        // carries two, so applying it by mistake would show in the size as well as in the
        // reference.
        held[2]->respondJson(200, fixtureWith(R"({"groups":[{"ref":"R-1"}]})"));
        QVERIFY(kWaitFor([&] { return screen->purchases().size() == 1; }));
        held[1]->respondJson(200, fixtureWith(R"({"groups":[{"ref":"T-1"},{"ref":"T-2"}]})"));
        kDrainEvents();
        QCOMPARE(screen->purchases().size(), 1);
        QCOMPARE(screen->purchases().at(0)->ref, QStringLiteral("R-1"));
        QCOMPARE(screen->tab(), QStringLiteral("received"));
    }

    void entriesOpenTheBoard_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("webUrl");
        QTest::addColumn<QString>("tab");
        // The expected tab is the one handed to the screen, before any mapping: "to_buy" from the
        // web address is recorded as it stands, though the first query would ask for in_transit.
        QTest::newRow("route with its tab") << "purchases"
                                            << ""
                                            << "received";
        QTest::newRow("module") << "module"
                                << ""
                                << "";
        QTest::newRow("web page with its tab")
            << "web"
            << "https://acme.brisel.test/modules/financeiro/itens_buy?tab=to_buy"
            << "to_buy";
    }
    void entriesOpenTheBoard()
    {
        QFETCH(QString, route);
        QFETCH(QString, webUrl);
        QFETCH(QString, tab);
        m_env = std::make_unique<KScreenTestEnv>();
        m_env->server->on("GET", kModules,
                          KScript::json(200, R"({"modules":[{"key":"purchases"}]})"));
        kAwait(KHub::instance().refresh());
        // Turned on before anything is opened, so that the board's creation is noted in made
        // together with the values it was given.
        m_env->recordScreens();
        KOpenParams params;
        params.webUrl = webUrl;
        // The tab travels differently per entry: the purchases route takes it from the arguments,
        // the web route from the query of webUrl.
        if (route == u"purchases")
            params.args["tab"] = kjson::jstr(tab);
        // The module entry only makes the screen and leaves it to the caller, so it is deleted
        // here. The record in made is what the case looks at.
        if (route == u"module")
            delete KModules::screenFor(QStringLiteral("purchases"));
        else
            kDetach(KNav::instance().open(route, params), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("PurchasesScreen"));
        QCOMPARE(kjson::str(m_env->made[0].values, "tab"), tab);
    }

    void heroActions_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("canApprove");
        QTest::addColumn<bool>("approvalsInHub");
        QTest::addColumn<QString>("receiptsUrl");
        QTest::addColumn<QStringList>("actions");
        const QString approve = QStringLiteral("purchases_approve");
        const QString receive = QStringLiteral("purchases_receive");
        const QString web = QStringLiteral("purchases_open_web");
        // Approve needs three things at once: the pending_approval tab, can_approve in the answer
        // and the approvals module in the hub. The next three rows take away one each. The web
        // action is present in all the rows and comes last.
        QTest::newRow("approve while waiting for approval")
            << "pending_approval" << true << true << "x" << QStringList{approve, web};
        QTest::newRow("no approve without the right")
            << "pending_approval" << false << true << "x" << QStringList{web};
        QTest::newRow("no approve without approvals in the hub")
            << "pending_approval" << true << false << "x" << QStringList{web};
        QTest::newRow("no approve on another tab")
            << "received" << true << true << "x" << QStringList{web};
        QTest::newRow("receive in transit")
            << "in_transit" << true << true << "x" << QStringList{receive, web};
        // An address made only of blanks counts as none, so receive needs both the in_transit tab
        // and a usable receipts_url.
        QTest::newRow("no receive with a blank address")
            << "in_transit" << true << true << "  " << QStringList{web};
    }
    void heroActions()
    {
        QFETCH(QString, tab);
        QFETCH(bool, canApprove);
        QFETCH(bool, approvalsInHub);
        QFETCH(QString, receiptsUrl);
        QFETCH(QStringList, actions);
        m_env.reset();
        // Built here instead of through open(), because the very first answer must already carry
        // the row's can_approve and receipts_url.
        m_env = std::make_unique<KScreenTestEnv>();
        m_env->server->on("GET", kModules, [approvalsInHub](const KLocalHttpRequest &) {
            return KScript::json(200, approvalsInHub ? R"({"modules":[{"key":"approvals"}]})"
                                                     : R"({"modules":[]})");
        });
        kAwait(KHub::instance().refresh());
        kjson::Object members;
        members["can_approve"] = canApprove;
        members["receipts_url"] = kjson::jstr(receiptsUrl);
        const QByteArray answer = fixtureWith(kjson::serialize(members).constData());
        m_env->server->on("GET", kPage, KScript::json(200, answer));
        auto *screen = new PurchasesScreen(tab);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // The rows hold text keys, which are translated here once the environment exists, so the
        // comparison does not depend on the language in use.
        QStringList expected;
        for (const QString &key : actions)
            expected << S::t(key);
        QCOMPARE(actionLabels(screen), expected);
    }

    void actionsOpenTheirScreensAndReloadOnReturn()
    {
        PurchasesScreen *screen = open();
        // Recording starts after the board is open, so the board itself is not counted and made[0]
        // is the first screen an action opens.
        m_env->recordScreens();
        QList<KActionButton *> buttons = screen->findChildren<KActionButton *>();
        auto approve = std::find_if(buttons.begin(), buttons.end(), [](KActionButton *b) {
            return b->action().label == S::t(QStringLiteral("purchases_approve"));
        });
        QVERIFY(approve != buttons.end());
        (*approve)->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("ApprovalsScreen"));
        QCOMPARE(kjson::str(m_env->made[0].values, "filter"), QStringLiteral("purchase"));
        // A screen is recorded when it is made, which can be before it is on the navigator.
        // Waiting for top() makes sure that pop() removes that screen.
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("tab=pending_approval&scope=all&page=1"));

        // A card opens its purchase.
        screen->cards()->setFocus();
        // The argument is the purchase's index from 0. It has to be turned into a row because
        // heads and gaps also occupy rows.
        const int row = screen->cards()->rowOfPurchase(1);
        // visualRect() gives viewport coordinates, so the click below is sent to the viewport and
        // not to the list widget.
        const QRect card = screen->cards()->visualRect(screen->cards()->cardModel()->index(row));
        QTest::mouseClick(screen->cards()->viewport(), Qt::LeftButton, {}, card.center());
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made[1].className, QStringLiteral("PurchaseDetailScreen"));
        QCOMPARE(kjson::str(kjson::object(m_env->made[1].values, "labels"), "re_save"),
                 QStringLiteral("Salvar"));
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
    }

    void aCorrectionInTheDetailShowsInTheBoardsRecord()
    {
        PurchasesScreen *screen = open(QStringLiteral("in_transit"));
        m_env->server->on("POST",
                          QStringLiteral("/api/mobile/brisel/v1/purchase_received_edit.php"),
                          KScript::json(200, R"({"ok":true})"));
        const int row = screen->cards()->rowOfPurchase(2);
        const QRect card = screen->cards()->visualRect(screen->cards()->cardModel()->index(row));
        QTest::mouseClick(screen->cards()->viewport(), Qt::LeftButton, {}, card.center());
        PurchaseDetailScreen *detail = nullptr;
        // The predicate stores the pointer as it tests it, so detail is set as soon as the wait
        // succeeds.
        QVERIFY(kWaitFor([&] {
            return (detail = qobject_cast<PurchaseDetailScreen *>(m_env->top())) != nullptr;
        }));
        // The pointers are compared, not the contents: the detail works on the board's own record.
        // A copy here would leave the board unaware of the correction.
        QCOMPARE(detail->purchase().get(), screen->purchases().at(2).get());
        auto *edit = detail->findChild<QAbstractButton *>(QStringLiteral("received-edit-31"));
        QVERIFY(edit);
        edit->click();
        QLineEdit *qty = nullptr;
        // The editing fields are searched for from the window, since they sit in an overlay and
        // not in the detail screen.
        QVERIFY(kWaitFor([&] {
            return (qty = m_env->window->findChild<QLineEdit *>(
                        QStringLiteral("received-edit-qty"))) != nullptr;
        }));
        qty->setText(QStringLiteral("2,5"));
        m_env->window->findChild<QLineEdit *>(QStringLiteral("received-edit-price"))
            ->setText(QStringLiteral("1000"));
        m_env->window->findChild<QAbstractButton *>(QStringLiteral("received-edit-save"))->click();
        // The overlay closes once the correction has been accepted, so its disappearance marks the
        // point from which the record can be checked.
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));

        // Back on the board, a reload that fails leaves the corrected record in place.
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(500, R"({"message":"Fora do ar"})");
        };
        // Returning reloads the board. A successful answer would replace the records with the
        // fixture's and hide whether the correction had reached the shared one.
        m_env->navigator->pop();
        QVERIFY(
            kWaitFor([&] { return queries().size() == 2 && !screen->loadCycle().isLoading(); }));
        const purchasing::PurchaseItem item = screen->purchases().at(2)->items.at(0);
        // The typed "2,5" is read as 2.5, and 2.5 × 1000 gives the total of ¥2,500.
        QCOMPARE(item.receivedQty, QStringLiteral("2.5"));
        QCOMPARE(item.total, QStringLiteral("¥2,500"));
    }

    void cardSentOrderButton()
    {
        PurchasesScreen *screen = open();
        m_env->server->on("GET", kSentOrder, [](const KLocalHttpRequest &) {
            return KScript::raw(200, "application/pdf", onePagePdf());
        });
        // The second purchase has no reference: its document is the purchase order's.
        const int row = screen->cards()->rowOfPurchase(1);
        // The button is an area inside the card's row, not a widget, so it is clicked through the
        // viewport at the middle of its rectangle. An empty rectangle would mean there is nothing
        // to click.
        const QRect button = screen->cards()->sentOrderRect(row);
        QVERIFY(!button.isEmpty());
        QTest::mouseClick(screen->cards()->viewport(), Qt::LeftButton, {}, button.center());
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr; }));
        QCOMPARE(preview->title(), QStringLiteral("注文書"));
        QCOMPARE(preview->fileName(), QStringLiteral("注文書.pdf"));
        // value(0) yields a default request when none was made, so a missing request fails the
        // comparison instead of reading past the end.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kSentOrder).value(0)),
                 QStringLiteral("part_id=88"));
        // The card's button opened no detail.
        QVERIFY(!m_env->top() || !qobject_cast<PurchaseDetailScreen *>(m_env->top()));
    }
};

// Supplies main() and runs the private slots. As the Q_OBJECT class is defined in a .cpp, its moc
// output has to be included after it.
QTEST_MAIN(TstPurchasesBoard)
#include "tst_purchases_board.moc"
