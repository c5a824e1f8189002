/*
 * Runs the purchase screen against a loopback server in the same process and checks both ends:
 * what the widgets and the form hold, and what requests the server logged. Each test calls serve()
 * for a fresh environment and then open(), which waits until the screen has a form or a failure.
 * The server handlers read the m_ members when a request arrives, so a test changes the next
 * answer by assigning a member between two steps. Tests of delays create a KManualClock between
 * serve() and open() and move time themselves. cleanup() drops the environment and the static
 * print hook after each test.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_api.h"
#include "nav/nav.h"
#include "screens/floor_requests/purchase_form.h"
#include "screens/floor_requests/purchase_orders.h"
#include "screens/floor_requests/purchase_screen.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/tab_strip.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace area::floor_requests;
using namespace std::chrono_literals;

namespace {

// Page loads, the JSON actions and both kinds of POST share this path; the handlers tell them
// apart by method, by the "action" query value and by content type.
const QString kPurchaseTestPath = QStringLiteral("/api/mobile/v1/purchase.php");

/// The parts of a multipart body: name, and "<file>" for a file part's value.
QList<std::pair<QString, QString>> purchaseTestParts(const KLocalHttpRequest &request)
{
    // Cuts the body at each boundary marker and reads one part between two neighbouring markers,
    // in body order. The submission test relies on that order for its first and last field.
    QList<std::pair<QString, QString>> parts;
    const QByteArray type = request.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    // 9 is the length of "boundary=". All the rest of the header is taken, so the boundary has to
    // be its last parameter.
    QByteArray boundary = type.mid(at + 9);
    // The header may quote the boundary, but the marker lines in the body carry it without quotes.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray marker = "--" + boundary;
    int from = request.body.indexOf(marker);
    while (from >= 0) {
        const int start = from + marker.size();
        const int next = request.body.indexOf(marker, start);
        // The closing marker has no marker after it, so the loop ends there and the trailing "--"
        // is not read as a part.
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start, next - start);
        // A blank line parts the headers from the value; the 4 added below skips its two CRLF
        // pairs.
        const int split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        QByteArray value = part.mid(split + 4);
        // The last CRLF belongs to the marker that follows, not to the value. Just one is cut, so
        // a value that itself ends in a line break keeps it.
        if (value.endsWith("\r\n"))
            value.chop(2);
        // "filename=" also contains this text, so the search finds the field's name because that
        // comes first in the header. For name="action" found at n, the value starts at n + 6, the
        // closing quote is at n + 12, and 6 characters are taken.
        const int nameAt = head.indexOf("name=\"");
        const QByteArray name = head.mid(nameAt + 6, head.indexOf('"', nameAt + 6) - nameAt - 6);
        // File contents are replaced, as binary data would not survive being read as UTF-8.
        const bool file = head.contains("filename=");
        parts.append(
            {QString::fromUtf8(name), file ? QStringLiteral("<file>") : QString::fromUtf8(value)});
        // The marker that ended this part opens the next one.
        from = next;
    }
    return parts;
}

QString purchaseTestValue(const QList<std::pair<QString, QString>> &pairs, const QString &name)
{
    for (const auto &[key, value] : pairs) {
        if (key == name)
            return value;
    }
    return QStringLiteral("<none>");
}

// Finishes at once with true. The print hook's lambda returns this task instead of being a
// coroutine itself, so no coroutine frame depends on the lambda's captures.
QCoro::Task<bool> purchaseTestPrinted()
{
    co_return true;
}

// Returns a copy of the page with one top-level key added or replaced; the bytes passed in stay as
// they are. The page must be a JSON object.
QByteArray purchaseTestWith(const QByteArray &page, std::string_view key, kjson::Value value)
{
    std::optional<kjson::Value> parsed = kjson::parse(page);
    parsed->as_object()[key] = std::move(value);
    return kjson::serialize(*parsed);
}

} // namespace

/// The floor's purchase screen against a loopback server: the page request and its failures,
/// the badge step of a consumption account, the request step's checks and searches, the
/// destination suggestion, the submission's fields and outcomes, and the orders with their
/// detail sheet.
class TestPurchaseScreen : public QObject {
    Q_OBJECT
private:
    // Owns the server, the navigator and the overlays, so a screen pointer from open() is good
    // until the next reset.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Body for a GET without an action. Assigning it affects later loads, not a form already built
    // from an earlier one.
    QByteArray m_page;
    int m_pageStatus = 200;
    QByteArray m_suggest;
    /// Suggestion answers held back 2 s while this is set (the first one only).
    bool m_holdFirstSuggest = false;
    // Suggestion requests that reached the server since serve(), or since a test set it back to 0.
    // It also decides which answer is held back.
    int m_suggestCount = 0;
    // Answer to the badge lookup, which is the POST that is not multipart.
    QByteArray m_resolve;
    // Answer to a submitted request, which is the multipart POST. It goes out with m_createStatus,
    // so a test can fail it by status or by an "ok" of false.
    QByteArray m_create;
    int m_createStatus = 200;
    QByteArray m_detail;

    // Puts every answer back to one that succeeds. This is needed because Qt Test runs all test
    // functions on one object, so members keep what the previous test left in them.
    void serve(bool consumption = false, const char *lang = "en")
    {
        // Destroys the old environment before the new one is built. The assignment below would
        // otherwise construct the second while the first is still alive.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList(), lang);
        m_page = kFixture("floor_requests/screen_page.json");
        if (consumption)
            m_page = purchaseTestWith(m_page, "consumption_account", true);
        m_pageStatus = 200;
        m_suggest = "{\"ok\":true}";
        m_holdFirstSuggest = false;
        m_suggestCount = 0;
        m_resolve = "{\"ok\":true,\"scan_token\":\"scan-emp-0042\",\"requester\":{\"name\":\"Ana "
                    "Lima\"}}";
        m_create = "{\"ok\":true}";
        m_createStatus = 200;
        m_detail = kFixture("floor_requests/order_detail.json");
        // Captures this and not the values, so members are looked up when a request comes in.
        m_env->server->on("GET", kPurchaseTestPath, [this](const KLocalHttpRequest &request) {
            const QString action = request.queryValue("action");
            // The query value is null when the parameter is absent, and that marks a plain page
            // load.
            if (action.isNull()) {
                QByteArray page = m_page;
                // Item 12 gets a prefill on top of the usual page. Its suggested quantity of 7
                // matches none of the chips 1, 5 and 10, which sends the form to the free quantity
                // field.
                if (request.queryValue("stock_item_id") == QLatin1String("12"))
                    page = purchaseTestWith(
                        page, "prefill",
                        *kjson::parse("{\"part_name\":\"Barra chata 50×6\",\"stock_item_id\":12,"
                                      "\"origin\":\"stock\",\"unit_type\":\"m\","
                                      "\"suggested_quantity\":7,\"code\":\"MAT-0012\","
                                      "\"current_label\":\"5 m\",\"minimum_label\":\"12 m\","
                                      "\"active_request_label\":\"Request 31\"}"));
                return KScript::json(m_pageStatus, page);
            }
            if (action == QLatin1String("asset_class_suggest")) {
                // Counted before the hold is decided, so the first request is number 1. Setting
                // the count back to 0 arms the hold again.
                ++m_suggestCount;
                KScript script = KScript::json(200, m_suggest);
                if (m_holdFirstSuggest && m_suggestCount == 1)
                    script.withDelay(2000);
                return script;
            }
            // The second entry is a bare 7 rather than an object; the form has to skip it and list
            // one result.
            if (action == QLatin1String("epr_stock_search"))
                return KScript::json(
                    200, "{\"ok\":true,\"items\":[{\"stock_item_id\":12,\"name\":\"Barra chata "
                         "50×6\",\"code\":\"MAT-0012\",\"type\":\"-\",\"stock\":\"5 m\"},7]}");
            if (action == QLatin1String("epr_order_detail"))
                return KScript::json(200, m_detail);
            // Any other action gets a plain success, so an extra request shows up in the request
            // log rather than as a failure on screen.
            return KScript::json(200, "{\"ok\":true}");
        });
        m_env->server->on("POST", kPurchaseTestPath, [this](const KLocalHttpRequest &request) {
            // The badge lookup is sent URL-encoded and the submission as multipart, so the content
            // type is enough to choose the answer.
            if (request.header("Content-Type").startsWith("multipart/"))
                return KScript::json(m_createStatus, m_create);
            return KScript::json(200, m_resolve);
        });
    }

    /// Opens the screen as stock by QR does (with an item) or by its route (without).
    DadiPurchaseScreen *open(qint64 stockItemId = 0)
    {
        // An item goes through the registry and the navigator with its id among the values. The
        // push is detached, and the wait on top() below tells when the screen has arrived.
        if (stockItemId > 0) {
            kjson::Object values;
            values["lang"] = kjson::jstr(DadiApi::lang());
            values["stockItemId"] = stockItemId;
            QWidget *screen = KScreenRegistry::make("DadiPurchaseScreen", values);
            kDetach(m_env->navigator->push(dadiThemed(screen)), "opening");
        } else {
            auto opened = KNav::instance().open("dadi_purchase", KOpenParams());
            Q_UNUSED(opened);
        }
        if (!kWaitFor([&] { return m_env->top() != nullptr; }))
            return nullptr;
        // The top widget can be a wrapper, such as the themed one pushed above, so the screen is
        // searched for inside it. Another kind of screen gives null.
        auto *screen = qobject_cast<DadiPurchaseScreen *>(KScreen::within(m_env->top()));
        // A failed page load ends the wait as well, so callers that need the form must check
        // form() themselves.
        if (screen)
            kWaitFor([&] { return screen->form() || screen->showsFailure(); });
        return screen;
    }

    // With no argument this finds the page loads: a missing action is a null string, and Qt treats
    // null and empty strings as equal when comparing.
    QList<KLocalHttpRequest> requests(const QString &action = {}) const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requests()) {
            if (request.path != kPurchaseTestPath)
                continue;
            if (request.method == "GET" && request.queryValue("action") == action)
                found.append(request);
        }
        return found;
    }

    // Holds badge lookups and submissions together, so a count covers both in a test that does
    // both.
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requests()) {
            if (request.path == kPurchaseTestPath && request.method == "POST")
                found.append(request);
        }
        return found;
    }

    /// The shown widget of that name (a step laid out again leaves its old one hidden until the
    /// event loop deletes it), else the first.
    template <typename T = QWidget>
    static T *child(QWidget *root, const QString &name)
    {
        // Visibility is asked relative to the window, so it depends on the widgets below the
        // window and not on whether the window itself is on screen. With no visible match a hidden
        // widget is returned, and null when the name is absent.
        const QList<T *> found = root->findChildren<T *>(name);
        for (T *widget : found) {
            if (widget->isVisibleTo(root->window()))
                return widget;
        }
        return found.isEmpty() ? nullptr : found.first();
    }

    // Gathers whole label texts. A contains() on the result matches a full title, so "Purchase
    // request" is not satisfied by "Purchase request form".
    static QStringList barTexts(QWidget *screen)
    {
        QStringList texts;
        for (QLabel *label :
             screen->findChild<QWidget *>("dadi-purchase-app-bar")->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }

    static bool shown(QWidget *root, const QString &name)
    {
        // child() falls back to a hidden widget, so finding one is not enough and its visibility
        // is checked again.
        QWidget *found = child(root, name);
        return found && found->isVisibleTo(root->window());
    }

    // Replaces the text through key events, which count as edits by the user; QLineEdit::setText
    // would not emit textEdited. An empty text leaves the field cleared by the Backspace.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Hands a whole scan to the shared scanner as one burst. Callers first wait until the badge
    // reader's target accepts input.
    static void wedge(const QString &text)
    {
        HidScanner::instance().handleBurst(text, QStringLiteral("enter"), int(text.size()), 8.0);
    }

    /// Fills steps 0 and 1 without a consumption account and goes to `step`.
    void fillTo(PurchaseForm *form, int step, const QString &item = "Luva nitrilica")
    {
        // The first next() leaves the badge step, because the item field belongs to step 1. The
        // loop then runs step - 1 times: none for 1, one for 2. Leaving step 1 works with the
        // quantity the form starts with.
        form->next();
        type(child<QLineEdit>(form, "purchase-item"), item);
        for (int at = 1; at < step; ++at)
            form->next();
    }

private slots:
    // Qt Test calls this after each test function, and also when a check has made the function
    // return early.
    void cleanup()
    {
        // The hook is static and would outlive the environment, along with a lambda that refers to
        // a local of the orders test.
        PurchaseOrdersView::setPrint({});
        m_env.reset();
    }

    void stockItemOpensFilledFromItsCard()
    {
        serve();
        DadiPurchaseScreen *screen = open(12);
        QVERIFY(screen && screen->form());
        const QList<KLocalHttpRequest> pages = requests();
        // One load is enough for opening; the exact query below also shows that nothing but the
        // item id is sent.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(QString::fromUtf8(pages.at(0).rawQuery), QString("stock_item_id=12"));
        QVERIFY(pages.at(0).queryValue("tenant").isNull());
        QCOMPARE(pages.at(0).header("X-Dadi-Lang"), QByteArray("en"));
        QVERIFY(shown(screen, "purchase-stock-card"));
        QVERIFY(shown(screen, "purchase-stock-card-active"));
        // The 7 from the prefill has no chip of its own, so "other" is chosen and the number goes
        // into the text field, as the checks below confirm.
        QCOMPARE(screen->form()->request().qty, QString("__other__"));
        screen->form()->next();
        QVERIFY(kWaitFor([&] { return shown(screen, "purchase-qty-__other__"); }));
        QVERIFY(child(screen, "purchase-qty-__other__")->property("chosen").toBool());
        for (const char *chip : {"purchase-qty-1", "purchase-qty-5", "purchase-qty-10"})
            QVERIFY(!child(screen, chip)->property("chosen").toBool());
        QCOMPARE(child<QLineEdit>(screen, "purchase-quantity-other")->text(), QString("7"));
        QCOMPARE(child<QLineEdit>(screen, "purchase-item")->text(), QString("Barra chata 50×6"));
        QVERIFY(shown(screen, "purchase-stock-linked"));
        // The confirmation step hides the card.
        screen->form()->next();
        screen->form()->next();
        // Two more steps from step 1 reach 3, so neither step was held back by the prefilled
        // values.
        QCOMPARE(screen->form()->step(), 3);
        QVERIFY(!shown(screen, "purchase-stock-card"));
    }

    // The page is refused in its body while the HTTP status stays 200, so the screen must look at
    // "ok" and not just at the status.
    void routeOpensWithoutQueryAndARefusedPageFails()
    {
        serve();
        m_page = "{\"ok\":false}";
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QCOMPARE(QString::fromUtf8(requests().at(0).rawQuery), QString());
        QVERIFY(barTexts(screen).contains("Purchase request"));
        // Without a page there is nothing for the tabs to show; they come back after the retry.
        QVERIFY(!screen->tabs()->isVisible());
        auto *pane = screen->findChild<KErrorPane *>();
        QVERIFY(pane);
        QStringList texts;
        for (QLabel *label : pane->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.contains("Unable to load."), qPrintable(texts.join('|')));
        auto *retry = pane->findChild<QAbstractButton *>("error_retry");
        QVERIFY(retry);
        QCOMPARE(retry->text(), QString("Try again"));
        // The retry loads the page that works now.
        m_page = kFixture("floor_requests/screen_page.json");
        // The handler reads m_page on arrival, so the same button now gets the good page and the
        // title changes to that of the form.
        retry->click();
        QVERIFY(kWaitFor([&] { return screen->form() != nullptr; }));
        QVERIFY(screen->tabs()->isVisible());
        QVERIFY(barTexts(screen).contains("Purchase request form"));
    }

    // A first load that fails takes over the screen with the error pane; a later one may only
    // report itself, because the user's entries are still in the form.
    void aFailedReloadKeepsTheForm()
    {
        serve();
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        fillTo(screen->form(), 2);
        m_page = "{\"ok\":false}";
        screen->reload();
        // The snack is what marks the end of the reload here, as the form is meant to stay
        // unchanged.
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QString("Unable to load."));
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->form()->step(), 2);
        QCOMPARE(screen->form()->request().item, QString("Luva nitrilica"));
        QVERIFY(screen->tabs()->isVisible());
    }

    void badgeMovesAConsumptionAccountOn()
    {
        serve(true);
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        PurchaseForm *form = screen->form();
        QVERIFY(shown(form, "purchase-badge-reader"));
        QVERIFY(!child(form, "purchase-action-bar")->isVisible());
        // Without a resolved badge next() refuses and explains why, even when called directly and
        // not through the hidden action bar.
        form->next();
        QCOMPARE(m_env->snack(), QString("Scan your badge first"));
        QCOMPARE(form->step(), 0);

        m_resolve = "{\"ok\":false}";
        QVERIFY(kWaitFor([&] { return form->badgeReader()->target()->acceptsNow(); }));
        wedge("EMP-0042");
        // Both conditions are needed: the POST count rises when the server gets the lookup, while
        // resolving() falls once the form has dealt with the answer.
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !form->resolving(); }));
        QCOMPARE(m_env->snack(), QString("Unable to load."));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(form->step(), 0);

        m_resolve = "{\"ok\":true,\"scan_token\":\"scan-emp-0042\",\"requester\":{\"name\":\"Ana "
                    "Lima\"}}";
        // The reader has to accept input again after a failed lookup. The same badge text is then
        // sent a second time and not ignored as a repeat.
        QVERIFY(kWaitFor([&] { return form->badgeReader()->target()->acceptsNow(); }));
        wedge("EMP-0042");
        QVERIFY(kWaitFor([&] { return form->step() == 1; }));
        QCOMPARE(posts().size(), 2);
        // Compares the whole body, so the field names, their order and the absence of other fields
        // are all fixed.
        QCOMPARE(posts().last().body,
                 QByteArray("action=epr_resolve_requester_qr&qr_payload=EMP-0042"));
        QVERIFY(shown(form, "purchase-action-bar"));
        QVERIFY(shown(form, "purchase-back"));
        QVERIFY(shown(form, "purchase-next"));
        QCOMPARE(form->request().requester, std::optional<QString>("Ana Lima"));
    }

    void requestStepChecksItemAndQuantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("passes");
        QTest::newRow("one comma five") << "1,5" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("inf") << "inf" << false;
    }
    void requestStepChecksItemAndQuantity()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, passes);
        serve();
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        PurchaseForm *form = screen->form();
        fillTo(form, 1);
        qobject_cast<QAbstractButton *>(child(form, "purchase-qty-__other__"))->click();
        QVERIFY(kWaitFor([&] { return shown(form, "purchase-quantity-other"); }));
        type(child<QLineEdit>(form, "purchase-quantity-other"), quantity);
        child<QPushButton>(form, "purchase-next")->click();
        // A refused quantity keeps step 1 and shows the message; an accepted one moves on to 2
        // without any.
        QCOMPARE(form->step(), passes ? 2 : 1);
        QCOMPARE(m_env->snack(), passes ? QString() : QString("Fill in the item and quantity."));
    }

    void stockSearchWaitsForTwoCharactersAndQuiet()
    {
        serve();
        // Created before the screen opens, so that the delays the screen starts can be moved by
        // hand.
        KManualClock clock;
        DadiPurchaseScreen *screen = open(12);
        QVERIFY(screen && screen->form());
        PurchaseForm *form = screen->form();
        form->next();
        // Lets the delay started by opening run out, so that its requests do not mix with those
        // counted below.
        clock.advance(350ms);
        QVERIFY(kSettle());
        // Typing after linking a stock item unlinks it.
        QLineEdit *item = child<QLineEdit>(form, "purchase-item");
        type(item, "ab");
        // The typed name no longer stands for item 12, so its id must go back to 0 or the request
        // would carry the wrong item.
        QCOMPARE(form->request().stockItemId, 0);
        // The delay counts from the last key. At 349 ms nothing has been sent; the 1 ms below
        // completes 350 and sends a single search for "ab", with none for the "a" typed on the
        // way.
        clock.advance(349ms);
        QVERIFY(kSettle());
        QCOMPARE(requests("epr_stock_search").size(), 0);
        clock.advance(1ms);
        QVERIFY(kWaitFor([&] { return !form->stockResults().isEmpty(); }));
        QCOMPARE(requests("epr_stock_search").size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("epr_stock_search").at(0)),
                 QString("action=epr_stock_search&q=ab&origin=stock"));
        // The server sent two entries, and the one that is not an object was dropped.
        QCOMPARE(form->stockResults().size(), 1);
        QVERIFY(shown(form, "purchase-stock-result"));
        // The next suggestion carries the unlinked item.
        clock.advance(350ms);
        QVERIFY(kSettle());
        QCOMPARE(requests("asset_class_suggest").last().queryValue("stock_item_id"), QString("0"));
        // One character: no search, results cleared.
        QTest::keyClick(item, Qt::Key_Backspace);
        // Results are cleared on the key itself, before the clock moves, so a list for the old
        // text is not left standing.
        QVERIFY(form->stockResults().isEmpty());
        // Well past the 350 ms delay, which shows the search was not merely late.
        clock.advance(1000ms);
        QVERIFY(kSettle());
        QCOMPARE(requests("epr_stock_search").size(), 1);
    }

    void recentNamesAreCutAndFillTheItem()
    {
        serve();
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        PurchaseForm *form = screen->form();
        form->next();
        QVERIFY(kSettle());
        QStringList chips;
        QAbstractButton *first = nullptr;
        // Chips of a step that was laid out before may still exist but be hidden, so invisible
        // ones are skipped.
        for (QAbstractButton *chip : form->findChildren<QAbstractButton *>("purchase-recent")) {
            if (!chip->isVisibleTo(form->window()))
                continue;
            chips.append(chip->accessibleName());
            if (!first)
                first = chip;
        }
        // The name has 40 characters. A chip shows at most 34: the first 33 plus an ellipsis here,
        // while the second name has exactly 34 and stays whole.
        const QString forty = QString("Chapa de aço carbono 3 mm 1200 × 3000 mm");
        QCOMPARE(chips, (QStringList{forty.left(33) + "…", QString(34, 'a')}));
        first->click();
        // The field gets the full name and not the shortened chip text.
        QCOMPARE(child<QLineEdit>(form, "purchase-item")->text(), forty);
        QVERIFY(kSettle());
        QCOMPARE(requests("epr_stock_search").size(), 0);
    }

    void suggestionSendsOnceAndDropsAnOlderAnswer()
    {
        serve();
        KManualClock clock;
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        PurchaseForm *form = screen->form();
        clock.advance(350ms);
        QVERIFY(kSettle());
        // Opening the screen asks for one suggestion by itself, so the checks below compare with a
        // count taken afterwards.
        QCOMPARE(m_suggestCount, 1);
        const int before = m_suggestCount;
        fillTo(form, 1, "Furadeira");
        // The "X" comes 200 ms after the name and starts the delay anew. At 549 ms after the name
        // nothing has gone out; one more millisecond sends a single request, with "FuradeiraX".
        clock.advance(200ms);
        QLineEdit *item = child<QLineEdit>(form, "purchase-item");
        QTest::keyClicks(item, "X");
        clock.advance(349ms);
        QVERIFY(kSettle());
        QCOMPARE(m_suggestCount, before);
        clock.advance(1ms);
        QVERIFY(kSettle());
        QCOMPARE(m_suggestCount, before + 1);
        QCOMPARE(requests("asset_class_suggest").last().queryValue("part_name"),
                 QString("FuradeiraX"));

        // An older answer held 2 s arrives after a newer one: it changes nothing.
        m_suggestCount = 0;
        // With the count at 0 again, the request for "Y" is number 1 and is the one held back.
        m_holdFirstSuggest = true;
        m_suggest = "{\"ok\":true,\"classification\":{\"kind\":\"asset\",\"reason\":\"old\"}}";
        QTest::keyClicks(item, "Y");
        clock.advance(350ms);
        // Settles with one answer still outstanding, so the older request is under way before the
        // newer is sent.
        QVERIFY(kSettleHolding(1));
        // The held answer was built from the earlier text when its request arrived, so this
        // changes the newer answer alone.
        m_suggest = "{\"ok\":true,\"classification\":{\"kind\":\"consumption\",\"reason\":"
                    "\"new\"}}";
        QTest::keyClicks(item, "Z");
        clock.advance(350ms);
        // Settled once the held answer has come in too.
        QVERIFY(kSettle(8000));
        QCOMPARE(m_suggestCount, 2);
        QVERIFY(form->request().classification);
        // The "old" answer arrives last and would win if the form took answers in order of
        // arrival.
        QCOMPARE(form->request().classification->reason, QString("new"));
        QCOMPARE(form->request().destKind, QString("consumption"));
    }

    void destinationsFollowTheClassification()
    {
        serve();
        KManualClock clock;
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        PurchaseForm *form = screen->form();
        // Set before anything is typed, so the suggestion that follows the 350 ms delay brings
        // this classification.
        m_suggest = "{\"ok\":true,\"classification\":{\"kind\":\"stock\",\"reason\":\"Stock\"}}";
        fillTo(form, 2, "Parafuso");
        clock.advance(350ms);
        QVERIFY(kWaitFor([&] { return form->request().classification.has_value(); }));
        QWidget *row = child(form, "purchase-destination");
        QVERIFY(row && row->isVisibleTo(form->window()));
        // Looks up the row on each call, because a new suggestion or a linked work order can lay
        // the chips out again.
        const auto chipNames = [&] {
            QStringList names;
            for (QAbstractButton *chip :
                 child(form, "purchase-destination")->findChildren<QAbstractButton *>()) {
                if (chip->isVisibleTo(form->window()))
                    names.append(chip->objectName());
            }
            return names;
        };
        QCOMPARE(chipNames(), (QStringList{"purchase-dest-stock", "purchase-dest-asset"}));

        // A binding suggestion greys the chips out.
        m_suggest = "{\"ok\":true,\"classification\":{\"kind\":\"asset\",\"mandatory\":true}}";
        // Editing the price asks for a suggestion too. The lock comes from "mandatory" in the
        // answer; the server here does not look at the price.
        type(child<QLineEdit>(form, "purchase-unit-price"), "200000");
        clock.advance(350ms);
        QVERIFY(kWaitFor([&] { return form->request().destinationLocked(); }));
        QVERIFY(!child(form, "purchase-dest-stock")->isEnabled());
        QVERIFY(!child(form, "purchase-dest-asset")->isEnabled());
        QCOMPARE(form->request().destKind, QString("asset"));

        // A linked work order brings every chip back.
        m_env->server->on("GET", "/api/mobile/v1/station.php",
                          KScript::json(200, "{\"ok\":true,\"ticket_id\":1003}"));
        type(child<QLineEdit>(form, "purchase-os-code"), "OS-1003");
        // Awaited to the end, so the ticket id and the new chips are in place for the checks
        // below.
        kAwait(form->linkOs());
        QCOMPARE(form->request().ticketId, 1003);
        QCOMPARE(chipNames(),
                 (QStringList{"purchase-dest-unset", "purchase-dest-stock", "purchase-dest-asset",
                              "purchase-dest-consumption", "purchase-dest-project"}));
        // Urgency "urgent" replaces a picked date.
        qobject_cast<QAbstractButton *>(child(form, "purchase-urgency-urgent"))->click();
        QCOMPARE(form->request().buyBy, QString("2026-12-30"));
        QCOMPARE(form->request().dueBy, QString("2026-12-31"));
    }

    void submissionPostsTheFieldsAndShowsTheOrders()
    {
        serve();
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        PurchaseForm *form = screen->form();
        fillTo(form, 1);
        qobject_cast<QAbstractButton *>(child(form, "purchase-qty-__other__"))->click();
        // The spaces must be trimmed while the comma stays, since the server receives the user's
        // own text "1,5" and not a converted number.
        type(child<QLineEdit>(form, "purchase-quantity-other"), " 1,5 ");
        form->next();
        // Choosing "other" opens the free location field. The submission then carries an empty
        // zone id together with the typed location.
        form->chooseZone("__other__");
        type(child<QLineEdit>(form, "purchase-location-other"), "Bench 4");
        form->chooseDepartment(0);
        form->next();
        QCOMPARE(form->step(), 3);

        // A server failure keeps the step and the fields.
        m_createStatus = 500;
        m_create = "{\"ok\":false}";
        // This failure comes as status 500 with an "ok" of false, and the user must be able to
        // send again without typing anything twice.
        kAwait(form->submit());
        QCOMPARE(m_env->snack(), QString("Unable to load."));
        QCOMPARE(form->step(), 3);
        QCOMPARE(form->request().item, QString("Luva nitrilica"));

        m_createStatus = 200;
        m_create = "{\"ok\":true}";
        // Taken before the submission, to show below that success loads the page exactly once
        // more.
        const int pagesBefore = int(requests().size());
        // On the last step the button that otherwise moves forward submits the request.
        child<QPushButton>(form, "purchase-next")->click();
        QVERIFY(kWaitFor([&] { return screen->tab() == 1; }));
        QCOMPARE(m_env->snack(), QString("Request saved"));
        QCOMPARE(m_env->snackColour(), QColor(0x15, 0x80, 0x3D));
        // After a success the form starts over, so the same request is not left ready to be sent
        // twice.
        QCOMPARE(form->step(), 0);
        QCOMPARE(form->request().item, QString());
        QCOMPARE(int(requests().size()), pagesBefore + 1);

        QCOMPARE(posts().size(), 2);
        const auto parts = purchaseTestParts(posts().last());
        QStringList names;
        for (const auto &part : parts)
            names.append(part.first);
        // The exact count catches a field added or lost, and the two checks below fix both ends of
        // the order.
        QCOMPARE(names.size(), 27);
        QCOMPARE(names.first(), QString("action"));
        QCOMPARE(names.last(), QString("destination_location"));
        QCOMPARE(purchaseTestValue(parts, "quantity"), QString("__other__"));
        QCOMPARE(purchaseTestValue(parts, "quantity_other"), QString("1,5"));
        // An id that was not chosen is sent as "0" and not left out.
        for (const char *zero : {"stock_item_id", "supplier_id", "department_id", "epr_ticket_id"})
            QCOMPARE(purchaseTestValue(parts, zero), QString("0"));
        QCOMPARE(purchaseTestValue(parts, "destination_zone_id"), QString());
        QCOMPARE(purchaseTestValue(parts, "destination_location"), QString("Bench 4"));
        // Unlike the ids, the photo and the badge token are left out altogether when there is
        // none.
        QVERIFY(!names.contains("photo"));
        QVERIFY(!names.contains("requester_scan_token"));
        QVERIFY(purchaseTestValue(purchaseTestParts(posts().first()), "form_token") !=
                purchaseTestValue(parts, "form_token"));
    }

    void refusalWithAConsumptionAccountAsksForTheBadgeAgain()
    {
        serve(true);
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        PurchaseForm *form = screen->form();
        // Resolves the badge directly, without the scanner, and moves the form to step 1.
        kAwait(form->resolveRequester("EMP-0042"));
        QCOMPARE(form->step(), 1);
        type(child<QLineEdit>(form, "purchase-item"), "recusar");
        form->next();
        form->next();
        // The status stays 200 and the refusal comes with its own message, which is shown in place
        // of the general text.
        m_create = "{\"ok\":false,\"message\":\"Refused by purchasing\"}";
        kAwait(form->submit());
        QCOMPARE(m_env->snack(), QString("Refused by purchasing"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // The refusal drops the requester and the token, so the badge must be read again before
        // the next attempt, while the typed item is kept.
        QCOMPARE(form->step(), 0);
        QVERIFY(!form->request().requester);
        QVERIFY(form->request().scanToken.isEmpty());
        QCOMPARE(form->request().item, QString("recusar"));
        // The token was part of the refused submission, so it was cleared afterwards and not
        // before sending.
        QCOMPARE(purchaseTestValue(purchaseTestParts(posts().last()), "requester_scan_token"),
                 QString("scan-emp-0042"));
        QCOMPARE(screen->tab(), 0);
    }

    void ordersListScopesAndOpenTheDetail()
    {
        serve(false, "pt");
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        screen->setTab(1);
        PurchaseOrdersView *orders = screen->orders();
        QVERIFY(orders);
        QStringList segments;
        for (QAbstractButton *segment :
             child(orders, "purchase-orders-scope")->findChildren<QAbstractButton *>())
            segments.append(segment->accessibleName().isEmpty() ? segment->text()
                                                                : segment->accessibleName());
        // The two counts match the 3 and 2 rows checked below; the refused segment carries no
        // count.
        QCOMPARE(segments, (QStringList{"Meus (3)", "Equipe (2)", "Recusados"}));

        // Counts visible rows only, because rows of the previous scope can still exist while
        // hidden.
        const auto facts = [&] {
            QStringList lines;
            for (QLabel *label : orders->findChildren<QLabel *>("purchase-order-facts")) {
                if (label->isVisibleTo(orders->window()))
                    lines.append(label->text());
            }
            return lines;
        };
        QVERIFY(kWaitFor([&] { return facts().size() == 3; }));
        // Here the requester's name is left out; the team list below does show a name.
        QVERIFY(!facts().join('|').contains("Ana Lima"));
        // An unknown section is slate; a due tone other than danger is slate in the list.
        QList<KChipLabel *> statuses;
        for (KChipLabel *pill : orders->findChildren<KChipLabel *>("purchase-order-status")) {
            if (pill->isVisibleTo(orders->window()))
                statuses.append(pill);
        }
        QCOMPARE(statuses.at(1)->text(), QString("Quoting"));
        const QColor slate = kDadiPillTones.of(KToneKind::Neutral).fg;
        QCOMPARE(statuses.at(1)->chipStyle().tone.fg, slate);
        QCOMPARE(orders->findChildren<KChipLabel *>("purchase-order-urgent").size(), 1);
        QCOMPARE(orders->findChildren<KChipLabel *>("purchase-order-urgent").at(0)->text(),
                 QString("Urgente"));
        for (KChipLabel *due : orders->findChildren<KChipLabel *>("purchase-order-due")) {
            if (due->text().contains("01/05"))
                QCOMPARE(due->chipStyle().tone.fg, slate);
        }
        orders->setScope("team");
        QVERIFY(kWaitFor([&] { return facts().size() == 2; }));
        QVERIFY(facts().join('|').contains("Kenji Tanaka"));
        orders->setScope("mine");
        QVERIFY(kWaitFor([&] { return facts().size() == 3; }));

        // The detail: its request, its rows, an amber due pill and the label print.
        QList<std::pair<QHash<QString, QString>, QString>> printed;
        // Records what would be printed. The lambda refers to the local list, so the hook must be
        // removed before this function's locals go away.
        PurchaseOrdersView::setPrint(
            [&printed](QWidget *, QHash<QString, QString> fields, QString title) {
                printed.append({fields, title});
                return purchaseTestPrinted();
            });
        QWidget *content = nullptr;
        connect(orders, &PurchaseOrdersView::detailShown, this,
                [&content](QWidget *shownContent) { content = shownContent; });
        PurchaseOrder first = screen->page()->mine.at(0);
        // Detached and not awaited, because the test has to act on the sheet while it is open; the
        // signal hands over its content.
        kDetach(orders->showDetail(first), "detail");
        QVERIFY(kWaitFor([&] { return content != nullptr; }));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("epr_order_detail").last()),
                 QString("action=epr_order_detail&id=31"));
        auto *due = content->findChild<KChipLabel *>("purchase-detail-due");
        QVERIFY(due);
        // Amber here, although the list shows due tones other than danger in slate.
        QCOMPARE(due->chipStyle().tone.fg, kDadiPillTones.of(KToneKind::Warning).fg);
        QCOMPARE(content->findChildren<QWidget *>("purchase-detail-step").size(), 2);
        auto *print = content->findChild<QPushButton *>("purchase-detail-print");
        QVERIFY(print);
        QCOMPARE(print->text(), QString("T:prr_print_label"));
        print->click();
        QVERIFY(kWaitFor([&] { return printed.size() == 1; }));
        // The label is asked for by the order's id, 31, as text, with the part's name as the
        // title.
        QCOMPARE(printed.at(0).first.value("part_ids"), QString("31"));
        QCOMPARE(printed.at(0).second, QString("Barra chata 50×6"));
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        PurchaseOrdersView::setPrint({});
    }

    void refusedDetailShowsNothing()
    {
        serve();
        m_detail = "{\"ok\":false}";
        DadiPurchaseScreen *screen = open();
        QVERIFY(screen && screen->form());
        screen->setTab(1);
        // A refused detail opens no sheet, so this call can be awaited to its end. The one below
        // that does open a sheet is detached.
        kAwait(screen->orders()->showDetail(screen->page()->mine.at(0)));
        // Gives a sheet that opens late the time to appear before the overlays are counted.
        QVERIFY(kSettle());
        QCOMPARE(m_env->overlays()->count(), 0);
        QCOMPARE(requests("epr_order_detail").size(), 1);

        // An order with id 0 still opens its sheet, but has no id to print a label for, so the
        // print button is left out.
        m_detail = "{\"ok\":true,\"order\":{\"id\":0,\"part_name\":\"Luva\"}}";
        QWidget *content = nullptr;
        connect(screen->orders(), &PurchaseOrdersView::detailShown, this,
                [&content](QWidget *shownContent) { content = shownContent; });
        kDetach(screen->orders()->showDetail(screen->page()->mine.at(2)), "detail");
        QVERIFY(kWaitFor([&] { return content != nullptr; }));
        QVERIFY(!content->findChild<QPushButton *>("purchase-detail-print"));
        m_env->overlays()->dismissTop();
    }
};

// Supplies main() and runs the private slots. The .moc include after it is needed because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestPurchaseScreen)
#include "tst_purchase_screen.moc"
