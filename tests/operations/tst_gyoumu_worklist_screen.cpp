/*
 * Runs the worklist screen in a test window against a local HTTP server with scripted answers. A
 * test registers its answers, opens a screen through the navigator, clicks widgets found by object
 * name, and then compares the server's request log, the snack bar and the screen's own state.
 * Answers that matter for timing are held back and released by hand, and the search pause runs on
 * a manual clock. Loads and posts are asynchronous, so a check has to wait for its condition or
 * drain the event queue first.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "nav/modules.h"
#include "screens/operations/gyoumu_worklist_screen.h"
#include "screens/operations/ops_palette.h"
#include "ui/kit/chips.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tabular.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

// Pages are read and actions posted at this one address, so the helpers below tell them apart by
// method.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/gyoumu_worklist_page.php");

/// A receiving page: one case of four parts (one already received on the server) with the
/// open parts 7, 0, 8 and 9, and a case without rows.
const QByteArray kReceiving =
    "{\"title\":\"Receiving\",\"labels\":{\"search\":\"Search\",\"products_unit\":\" pcs\"},"
    "\"columns\":[{\"key\":\"part\",\"label\":\"Part\"},{\"key\":\"qty\",\"label\":\"Qty\","
    "\"mono\":true},{\"key\":\"note\",\"label\":\"Note\"}],\"can_act\":true,"
    "\"receive_all\":\"Receive all\",\"confirm_all\":\"Receive all open parts?\","
    "\"receive\":\"Receive\",\"received\":\"received\",\"case_done\":\"Complete\","
    "\"groups\":[{\"case_no\":\"C-1\",\"ticket_id\":42,\"title\":\"Frame\",\"client\":\"Acme\","
    "\"progress\":{\"total\":4,\"recv\":1},\"rows\":["
    "{\"id\":7,\"product_no\":\"P-1\",\"cells\":{\"part\":\"Bolt\",\"qty\":\"4\",\"note\":\"—\"},"
    "\"action\":{}},"
    "{\"id\":0,\"cells\":{\"part\":\"Loose\",\"qty\":\"1\",\"note\":\"\"},\"action\":{}},"
    "{\"id\":8,\"cells\":{\"part\":\"Nut\",\"qty\":\"8\",\"note\":\"x\"},\"action\":{}},"
    "{\"id\":9,\"cells\":{\"part\":\"Plate\",\"qty\":\"2\",\"note\":\"y\"},\"action\":{}}]},"
    "{\"case_no\":\"C-2\",\"progress\":{\"total\":2,\"recv\":1},\"rows\":[]}]}";

// Three steps that differ in how they ask: row 12 moves to approved and asks, row 13 publishes
// without asking, row 14 delivers and asks. `can_act` is absent, and the steps can still be
// pressed.
const QByteArray kDelivery =
    "{\"title\":\"Delivery\",\"confirm_deliver\":\"Deliver now?\","
    "\"confirm_publish\":\"Publish the note?\",\"columns\":[{\"key\":\"no\",\"label\":\"No\"},"
    "{\"key\":\"title\",\"label\":\"Title\"},{\"key\":\"dn\",\"label\":\"Note\"}],"
    "\"groups\":[{\"case_no\":\"C-9\",\"rows\":["
    "{\"id\":12,\"cells\":{\"no\":\"1\",\"title\":\"Door\",\"due\":\"2024-05-31\","
    "\"customer\":\"—\"},\"action\":{\"op\":\"to\",\"to\":\"approved\",\"label\":\"Approve\","
    "\"confirm\":true}},"
    "{\"id\":13,\"cells\":{\"no\":\"2\"},\"action\":{\"op\":\"publish\",\"label\":\"Publish\"}},"
    "{\"id\":14,\"cells\":{\"no\":\"3\"},\"action\":{\"op\":\"deliver\",\"label\":\"Deliver\","
    "\"confirm\":true}}]}]}";

// The rows of case C-1 stand on both sides of the one for C-2, which exercises the grouping under
// a shared head. The invoice offers a next step and a new one at once, so both buttons appear.
const QByteArray kBilling =
    "{\"title\":\"Billing\",\"invoice_btn\":\"Create invoice\",\"period_default\":\"2024-01\","
    "\"confirm_send\":\"Send it?\",\"labels\":{\"products_unit\":\" pcs\"},"
    "\"columns\":[{\"key\":\"no\",\"label\":\"No\"},{\"key\":\"title\",\"label\":\"Title\"}],"
    "\"groups\":[{\"client\":\"Acme\",\"client_id\":3,\"amount\":\"¥1,000\",\"count\":\"3\","
    "\"invoice\":{\"id\":5,\"text\":\"Draft\",\"tone\":\"draft\",\"next\":\"sent\","
    "\"next_label\":\"Send\",\"confirm\":true,\"generate\":true},\"rows\":["
    "{\"case_no\":\"C-1\",\"product_no\":\"P-1\",\"id\":41,\"cells\":{\"no\":\"1\"}},"
    "{\"case_no\":\"C-2\",\"product_no\":\"P-9\",\"id\":40,\"cells\":{\"no\":\"2\"}},"
    "{\"case_no\":\"C-1\",\"product_no\":\"P-2\",\"id\":43,\"cells\":{\"no\":\"3\"}}]}]}";

/// Delivery rows for the narrow entries: three columns, a customer of "—", a row that only
/// links to its finished web step.
const QByteArray kDeliveryLinks =
    "{\"back_fstate\":\"\",\"columns\":[{\"key\":\"no\",\"label\":\"No\"},"
    "{\"key\":\"title\",\"label\":\"Title\"},{\"key\":\"dn\",\"label\":\"Note\"}],"
    "\"groups\":[{\"case_no\":\"C-9\",\"ticket_id\":42,\"products\":1,\"rows\":["
    "{\"id\":12,\"cells\":{\"no\":\"1\",\"due\":\"2024-05-31\",\"customer\":\"—\"},"
    "\"action\":{\"op\":\"publish\",\"label\":\"Publish\"}},"
    "{\"id\":15,\"cells\":{\"no\":\"4\"},\"link\":{\"url\":\"https://acme.brisel.test/dn/15\","
    "\"label\":\"Open\",\"done\":\"Delivered\"}}]},"
    "{\"case_no\":\"C-10\",\"rows\":[]}]}";

} // namespace

// Each test gets its own environment, and with it an empty request log, so the request counts in
// the checks are absolute numbers starting from the screen's first load.
class TstGyoumuWorklistScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // The queries of the page loads in the order they arrived. The size of this list serves as the
    // load counter: a reload shows up as one more entry.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "GET")
                out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // The raw bodies of the posts, compared byte for byte, so the order of the JSON members is
    // part of what the tests fix.
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << request.body;
        return out;
    }
    // Opens a screen of this kind and returns once it has a page or shows a failure. The navigator
    // takes the screen over, so callers must not delete it, and the pointer dangles after a pop.
    GyoumuWorklistScreen *open(const QString &kind, const QByteArray &page)
    {
        // Must be registered before the push, because the screen sends its first load once it is
        // opened.
        m_env->server->on("GET", kPath, KScript::json(200, page));
        auto *screen = new GyoumuWorklistScreen(kind);
        m_env->navigator->push(screen);
        // The result is dropped, so a timeout does not fail here but in the first check that needs
        // the page.
        [[maybe_unused]] const bool loaded =
            kWaitFor([&] { return screen->page() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    // The first visible widget of this type and object name, or null. Hidden matches are skipped,
    // since `findChildren` returns them too.
    template <typename T = QWidget>
    T *find(QWidget *screen, const QString &name) const
    {
        // Lets pending rebuilds and deferred deletions run first, so the search does not return a
        // widget about to be replaced.
        kDrainEvents();
        for (T *w : screen->findChildren<T *>(name))
            if (w->isVisibleTo(screen))
                return w;
        return nullptr;
    }
    // Counts the visible widgets of a name, with the same draining and visibility rule as `find`.
    [[nodiscard]] int count(QWidget *screen, const QString &name) const
    {
        kDrainEvents();
        int n = 0;
        for (QWidget *w : screen->findChildren<QWidget *>(name))
            n += w->isVisibleTo(screen) ? 1 : 0;
        return n;
    }
    // A failed check here returns from this helper alone; the calling test goes on to its next
    // line.
    void press(QWidget *screen, const QString &name)
    {
        auto *button = find<QPushButton>(screen, name);
        QVERIFY2(button, qPrintable(name));
        // `click()` does nothing on a disabled button, so without this check the test would fail
        // later, at a wait for a request that was not sent.
        QVERIFY2(button->isEnabled(), qPrintable(name));
        button->click();
    }
    /// Answers the open confirmation (or the month picker) with `button`.
    void answer(const QString &button)
    {
        // The dialog opens asynchronously, hence the wait, and the search starts at the window
        // because the dialog need not be a child of the screen.
        QVERIFY(kWaitFor([&] { return find<QPushButton>(m_env->window.get(), button); }));
        find<QPushButton>(m_env->window.get(), button)->click();
    }

private Q_SLOTS:
    // This size gives the wide layout; the test of the narrow entries shrinks the window itself.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900)); }
    void cleanup() { m_env.reset(); }

    void modulesAndRouteOpenTheirKind()
    {
        Held held;
        // Keeps the exchange instead of answering it. The shared pointer holds it open, so the
        // test can look at the screen while the load is still under way.
        m_env->server->onRaw("GET", kPath,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        auto *screen = qobject_cast<GyoumuWorklistScreen *>(
            KModules::screenFor(QStringLiteral("gyoumu_delivery")));
        QVERIFY(screen);
        // Before the answer the screen shows a title of its own; the page's title replaces it
        // below.
        QCOMPARE(screen->titleText(), QStringLiteral("Awaiting delivery"));
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The delivery kind sends an extra `native_deliver` flag, which the billing query further
        // down does not have.
        QCOMPARE(queries(), QStringList{"kind=delivery&native_deliver=1"});
        held.first()->respondJson(200,
                                  "{\"title\":\"Deliveries\",\"groups\":[],\"empty\":\"None\"}");
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QCOMPARE(screen->titleText(), QStringLiteral("Deliveries"));
        QVERIFY(find(screen, "gyoumu-empty"));

        KOpenParams params;
        params.args = kjson::parse("{\"kind\":\"billing\"}")->as_object();
        // The task is not awaited. The test waits for the second held request instead, which shows
        // that the route has opened its screen.
        QCoro::Task<QVariant> route =
            KNav::instance().open(QStringLiteral("gyoumu_worklist"), params);
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("kind=billing"));
        // An unknown kind shows its title key and reads as billing.
        auto *unknown = new GyoumuWorklistScreen(QStringLiteral("foo"));
        // The key is built from the kind as given. This screen was not pushed, so no navigator
        // owns it and the test deletes it.
        QCOMPARE(unknown->titleText(), QStringLiteral("mod_gyoumu_foo"));
        delete unknown;
    }

    void searchWaitsForAPauseAndClearLoadsAtOnce()
    {
        // Created before the screen, so that the search pause runs on this clock and moves just
        // when the test advances it.
        KManualClock clock;
        GyoumuWorklistScreen *screen = open(QStringLiteral("receiving"), kReceiving);
        auto *field = find<KSearchField>(screen, "gyoumu-search");
        QVERIFY(field);
        QTest::keyClicks(field, QStringLiteral("abc"));
        // The pause is 500 ms: at 499 there is still the first load alone, and one more
        // millisecond sends the search.
        clock.advance(499ms);
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        clock.advance(1ms);
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("kind=receiving&q=abc"));
        kDrainEvents();
        // Clearing loads without any advance of the clock.
        field->clearAction()->trigger();
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("kind=receiving"));
        // Had clearing also left a pause running, this long advance would send a fourth load.
        clock.advance(2000ms);
        kDrainEvents();
        QCOMPARE(queries().size(), 3);
    }

    void receivingPartsOneByOne()
    {
        // With an empty message in the answer the snack bar falls back to its own text, "Done.".
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        GyoumuWorklistScreen *screen = open(QStringLiteral("receiving"), kReceiving);
        // The case without rows is complete; only the open case offers receive-all.
        QCOMPARE(count(screen, "gyoumu-case-done"), 1);
        QVERIFY(find(screen, "gyoumu-receive-all"));
        // The press returns before the answer is processed, so the part is still marked busy on
        // the next line.
        press(screen, "gyoumu-receive-7");
        // While the first is on its way, the same part is refused without a request.
        QVERIFY(screen->busyKeys().contains(QStringLiteral("p7")));
        // Posts the same part directly under the busy key, which a second click on the button
        // might not reach. The call yields false, and the log below still holds a single post.
        kjson::Object again;
        again["op"] = "receive";
        again["part_id"] = 7;
        QVERIFY(!kAwait(screen->post(QStringLiteral("p7"), again, false)));
        QVERIFY(kWaitFor([&] { return screen->receivedIds().contains(7); }));
        QCOMPARE(posts(),
                 QList<QByteArray>{"{\"kind\":\"receiving\",\"op\":\"receive\",\"part_id\":7}"});
        QCOMPARE(m_env->snack(), QStringLiteral("Done."));
        QCOMPARE(m_env->snackColour(), ops::kGyoumuGreen);
        QVERIFY(find(screen, "gyoumu-received"));
        press(screen, "gyoumu-receive-8");
        QVERIFY(kWaitFor([&] { return screen->receivedIds().contains(8); }));
        auto *progress = find<KFigure>(screen, "gyoumu-progress-text");
        QVERIFY(progress);
        // The server's one received part and the two received here, 7 and 8, make 3 of 4.
        QCOMPARE(progress->text(), QStringLiteral("3/4 received"));
        press(screen, "gyoumu-receive-9");
        QVERIFY(kWaitFor([&] { return screen->receivedIds().contains(9); }));
        // One part from the server plus 7, 8 and 9 reaches the total of 4, so this case is
        // complete too, although the row with id 0 was not received.
        QCOMPARE(count(screen, "gyoumu-case-done"), 2);
        QVERIFY(!find(screen, "gyoumu-receive-all"));
        // Received parts are tracked on the screen by id; the page was not loaded again for any of
        // the three.
        QCOMPARE(queries().size(), 1);
        QVERIFY(screen->busyKeys().isEmpty());
    }

    void receiveAllAsksAndStopsAtARefusal()
    {
        // Accepts every part but 8, so the run meets its refusal in the middle, with 9 still to
        // come.
        m_env->server->on("POST", kPath, [](const KLocalHttpRequest &request) {
            return request.body.contains("\"part_id\":8")
                       ? KScript::json(422, "{\"message\":\"Locked\"}")
                       : KScript::json(200, "{\"message\":\"Got it\"}");
        });
        GyoumuWorklistScreen *screen = open(QStringLiteral("receiving"), kReceiving);
        press(screen, "gyoumu-receive-all");
        answer("confirm-cancel");
        kDrainEvents();
        // Cancelling the question sends nothing, and the button can be pressed again.
        QVERIFY(posts().isEmpty());
        press(screen, "gyoumu-receive-all");
        answer("confirm-ok");
        // Two posts are expected, for 7 and 8: the row with id 0 is passed over, and the refusal
        // of 8 ends the run before 9.
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && screen->busyKeys().isEmpty(); }));
        // Gives a wrongly sent third post time to arrive; it would then be the last body in the
        // log.
        kDrainEvents();
        QCOMPARE(posts().last(),
                 QByteArray("{\"kind\":\"receiving\",\"op\":\"receive\",\"part_id\":8}"));
        // Part 7 stays received although the run broke off: an accepted part is not taken back.
        QCOMPARE(screen->receivedIds(), QSet<qint64>{7});
        QCOMPARE(m_env->snack(), QStringLiteral("Locked"));
        QCOMPARE(m_env->snackColour(), kCssColor("#B91C1C"));
        QVERIFY(find(screen, "gyoumu-receive-8"));
        QCOMPARE(queries().size(), 1);
    }

    void deliveryStepsAskThenPostAndReload()
    {
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"Moved\"}"));
        GyoumuWorklistScreen *screen = open(QStringLiteral("delivery"), kDelivery);
        press(screen, "gyoumu-step-12");
        // Row 12 moves to approved, and for that step the question is the page's `confirm_publish`
        // text.
        QVERIFY(kWaitFor([&] { return find(m_env->window.get(), "confirm-message"); }));
        QCOMPARE(find<QLabel>(m_env->window.get(), "confirm-message")->text(),
                 QStringLiteral("Publish the note?"));
        answer("confirm-ok");
        // Unlike receiving, a delivery step loads the page again, so the wait covers the second
        // load and the release of the busy key.
        QVERIFY(kWaitFor([&] { return queries().size() == 2 && screen->busyKeys().isEmpty(); }));
        QCOMPARE(posts(),
                 QList<QByteArray>{
                     "{\"kind\":\"delivery\",\"op\":\"to\",\"id\":12,\"to\":\"approved\"}"});
        QCOMPARE(m_env->snack(), QStringLiteral("Moved"));
        // This row has no confirm flag, so the post goes out without a question. Its action names
        // no target either, and the body therefore has no `to` member.
        press(screen, "gyoumu-step-13");
        QVERIFY(kWaitFor([&] { return posts().size() == 2; }));
        QCOMPARE(posts().last(),
                 QByteArray("{\"kind\":\"delivery\",\"op\":\"publish\",\"id\":13}"));
        // The step must be finished before the next press, as its reload replaces the page under
        // the buttons.
        QVERIFY(kWaitFor([&] { return screen->busyKeys().isEmpty(); }));
        press(screen, "gyoumu-step-14");
        QVERIFY(kWaitFor([&] { return find(m_env->window.get(), "confirm-message"); }));
        QCOMPARE(find<QLabel>(m_env->window.get(), "confirm-message")->text(),
                 QStringLiteral("Deliver now?"));
        answer("confirm-cancel");
        kDrainEvents();
        // Still the two posts of rows 12 and 13, since the delivery was cancelled.
        QCOMPARE(posts().size(), 2);
    }

    void billingSendsAndGeneratesForAChosenMonth()
    {
        m_env->server->on("POST", kPath, KScript::json(200, "{}"));
        GyoumuWorklistScreen *screen = open(QStringLiteral("billing"), kBilling);
        // Case C-1's two rows share one head, split only by a single-product row.
        QCOMPARE(count(screen, "gyoumu-case-head"), 1);
        // The two rows of C-1 count as multi-product rows; the one of C-2 does not.
        QCOMPARE(count(screen, "gyoumu-row-multi"), 2);
        QCOMPARE(find<QPushButton>(screen, "gyoumu-invoice-next")->property("iconName").toString(),
                 QStringLiteral("send"));
        press(screen, "gyoumu-invoice-next");
        answer("confirm-ok");
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && screen->busyKeys().isEmpty(); }));
        // The body names the invoice by `invoice_id`, where a delivery step uses `id`.
        QCOMPARE(
            posts().last(),
            QByteArray("{\"kind\":\"billing\",\"op\":\"to\",\"invoice_id\":5,\"to\":\"sent\"}"));

        press(screen, "gyoumu-invoice-generate");
        QVERIFY(kWaitFor([&] { return find(m_env->window.get(), "gyoumu-month-box"); }));
        auto *box = find<QComboBox>(m_env->window.get(), "gyoumu-month-box");
        // The list runs backwards from two months after the page's default to twelve before it: 2
        // + 1 + 12 = 15. With 2024-01 as the default it starts at 2024-03, and the default itself
        // sits at index 2, already selected.
        QCOMPARE(box->count(), 15);
        QCOMPARE(box->itemText(0), QStringLiteral("2024-03"));
        QCOMPARE(box->itemText(14), QStringLiteral("2023-01"));
        QCOMPARE(box->currentText(), QStringLiteral("2024-01"));
        answer("gyoumu-month-cancel");
        kDrainEvents();
        QCOMPARE(posts().size(), 1);
        press(screen, "gyoumu-invoice-generate");
        // Accepts the preselected month, so the posted period is the page's default.
        answer("gyoumu-month-ok");
        QVERIFY(kWaitFor([&] { return posts().size() == 2; }));
        QCOMPARE(posts().last(),
                 QByteArray("{\"kind\":\"billing\",\"op\":\"generate\",\"client_id\":3,"
                            "\"period\":\"2024-01\"}"));
        // The first load and one reload after each of the two posts make three; the cancelled
        // picker added none.
        QVERIFY(kWaitFor([&] { return queries().size() == 3 && screen->busyKeys().isEmpty(); }));
    }

    void narrowEntriesAndTheWaysOut()
    {
        // Window and navigator are resized together, here and again below, before the layout is
        // checked.
        m_env->window->resize(420, 860);
        m_env->navigator->resize(420, 860);
        // From here on, screens opened by the links are noted in `made` with their class name and
        // values, which is what the checks at the end read.
        m_env->recordScreens();
        GyoumuWorklistScreen *screen = open(QStringLiteral("delivery"), kDeliveryLinks);
        QVERIFY(!screen->isWide());
        // A customer of "—" stands for no value, so its label is expected to be empty.
        QCOMPARE(kMetaChipOf(find<KChipLabel>(screen, "gyoumu-customer")).label, QString());
        QCOMPARE(kMetaChipOf(find<KChipLabel>(screen, "gyoumu-due")).label,
                 QStringLiteral(" 2024-05-31"));
        QVERIFY(find(screen, "gyoumu-step-link"));
        // The narrow entry shows the link without the done text; widening the same screen brings
        // that text in.
        QVERIFY(!find(screen, "gyoumu-step-done"));
        m_env->window->resize(1200, 900);
        m_env->navigator->resize(1200, 900);
        QVERIFY(kWaitFor([&] { return find(screen, "gyoumu-step-done") != nullptr; }));

        // One product: the case link opens the ticket; without a ticket it is inert.
        const QList<QAbstractButton *> links =
            screen->findChildren<QAbstractButton *>(QStringLiteral("gyoumu-case"));
        QList<QAbstractButton *> shown;
        for (QAbstractButton *link : links)
            if (link->isVisibleTo(screen))
                shown.append(link);
        QCOMPARE(shown.size(), 2);
        // The inert link of C-10 is clicked first. If it opened anything, that would be the first
        // record and the checks on the ticket screen would fail.
        shown.at(1)->click();
        shown.at(0)->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made.at(0).className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.at(0).values, "ticket"), 42);
        // The back action: the tickets list, "all" for an empty state filter.
        screen->goBack();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.at(1).className, QStringLiteral("TicketsScreen"));
        QCOMPARE(kjson::str(m_env->made.at(1).values, "initialFstate"), QStringLiteral("all"));
    }

    void failedLoadsAndLateAnswers()
    {
        // A first load that fails shows the failed-load pane; its retry loads again.
        m_env->server->on("GET", kPath, KScript::json(500, "{}"));
        auto *failing = new GyoumuWorklistScreen(QStringLiteral("receiving"));
        m_env->navigator->push(failing);
        QVERIFY(kWaitFor([&] { return failing->showsFailure(); }));
        // Two loads answered in reverse: the later one stays.
        Held held;
        m_env->server->onRaw("GET", kPath,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        // Both requests are held at once, so the test can choose the order of the answers.
        failing->reload();
        failing->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        held.at(1)->respondJson(200, "{\"title\":\"New\",\"groups\":[]}");
        QVERIFY(kWaitFor([&] { return failing->page().has_value(); }));
        held.at(0)->respondJson(200, "{\"title\":\"Old\",\"groups\":[]}");
        // Gives the late answer time to be processed; the title must still be the one from the
        // newer load.
        kDrainEvents();
        QCOMPARE(failing->titleText(), QStringLiteral("New"));
        // A failing refresh keeps the page without a word.
        m_env->server->on("GET", kPath, KScript::json(500, "{}"));
        const qsizetype before = m_env->server->requestsTo(kPath).size();
        failing->reload();
        // A failed refresh changes nothing on the screen, so there is no visible sign to wait for.
        // The wait uses the request log and the load cycle instead.
        QVERIFY(kWaitFor([&] {
            return m_env->server->requestsTo(kPath).size() == before + 1 &&
                   !failing->loadCycle().isLoading();
        }));
        kDrainEvents();
        QCOMPARE(failing->titleText(), QStringLiteral("New"));
        QVERIFY(!failing->showsFailure());
        QCOMPARE(m_env->snack(), QString());
    }

    void closedWhileAPostIsHeld()
    {
        // No snack bar, no reload.
        Held posts;
        // Holds the post open. The local list hides the `posts()` helper inside this test.
        m_env->server->onRaw("POST", kPath,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { posts.append(e); });
        GyoumuWorklistScreen *screen = open(QStringLiteral("delivery"), kDelivery);
        const qsizetype loads = queries().size();
        // Row 13 does not ask, so its post is on the way right after the click.
        press(screen, "gyoumu-step-13");
        QVERIFY(kWaitFor([&] { return posts.size() == 1; }));
        QPointer<GyoumuWorklistScreen> guard(screen);
        m_env->navigator->pop();
        // The pointer turns null when the screen is destroyed, which makes sure the answer below
        // arrives after its screen has gone.
        QVERIFY(kWaitFor([&] { return guard.isNull(); }));
        posts.first()->respondJson(200, "{\"message\":\"Late\"}");
        kDrainEvents();
        QCOMPARE(m_env->snack(), QString());
        // A delivery step normally reloads the page; with the screen closed, the count must stay
        // where it was.
        QCOMPARE(queries().size(), loads);
    }
};

// The class with `Q_OBJECT` is defined in a source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TstGyoumuWorklistScreen)
#include "tst_gyoumu_worklist_screen.moc"
