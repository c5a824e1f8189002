/*
 * Opens the detail page of notes and invoices in a test window, with a local HTTP server behind
 * it, and checks the shown text, the exact POST bodies and the answer the page gives when it
 * closes. A test stores JSON documents in m_docs, the GET handler set up by makeEnv() looks them
 * up when a request comes in, and open() shows the page and waits for its data. From there the
 * tests click buttons by object name, answer confirmations through answerConfirm() and read the
 * sent bodies from posts(). POST answers have to be registered before the click that needs them.
 * Requests are recorded per environment, so counts and indexes run on across the pages opened
 * within one test.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_detail_blocks.h"
#include "screens/mfg_docs/md_detail_opener.h"
#include "screens/mfg_docs/md_detail_page.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_views.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/mfg_docs_page.php");

// Quantity and price are strings, just as a user would type them, so a text such as "1,000"
// reaches the page's own number parsing unchanged.
QJsonObject line(const char *qty, const char *price)
{
    return {{"name", "Shaft"}, {"pn", "P-1"}, {"qty", qty}, {"unit", "pc"}, {"price", price}};
}

// The totals do not add up (1000 + 700 is not 7700), which lets a test tell a figure copied from
// the server from one worked out on the page. The delivery date lacks its leading zeros: an
// editable note sends it back as it is, a read-only note shows a dash for it. There is no
// order_number in the fields, so a save sends it as an empty string.
QJsonObject note(int id, const char *status, bool editable, const QJsonArray &items = {})
{
    return {{"id", id},
            {"code", QStringLiteral("DN-%1").arg(id)},
            {"client", "Acme"},
            {"status", status},
            {"group", "creating"},
            {"editable", editable},
            {"remarks", ""},
            {"section1_names", "Sato"},
            {"fields", QJsonObject{{"code", QStringLiteral("DN-%1").arg(id)},
                                   {"title", "Bracket"},
                                   {"issue_date", "2024-05-03"},
                                   {"delivery_date", "2024-5-3"}}},
            {"items", items},
            {"totals",
             QJsonObject{{"subtotal", 1000}, {"tax_rate", 10}, {"tax", 700}, {"total", 7700}}}};
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Stores the page's answer once its task ends. The optional stays empty while the page is open, so
// "not closed yet" differs from "closed with false". The shared pointer is taken by value and
// lives in the coroutine frame, so a late answer still has a place to go after open() has replaced
// m_result.
QCoro::Task<void> capture(QCoro::Task<bool> task, std::shared_ptr<std::optional<bool>> out)
{
    const bool result = co_await std::move(task);
    *out = result;
}

} // namespace

class TstMdNoteEditor : public QObject {
    Q_OBJECT
private:
    // Members are destroyed in reverse order, so m_docs would go before the environment. cleanup()
    // resets it earlier, while the map read by the GET handler still exists.
    std::unique_ptr<KScreenTestEnv> m_env;
    // What the server knows, keyed by kind and id, for example "dn:12".
    QHash<QString, QJsonObject> m_docs;
    // Answer slot of the page opened last; open() swaps in a new one.
    std::shared_ptr<std::optional<bool>> m_result = std::make_shared<std::optional<bool>>();

    // May be called again inside a test to get another window size or language. The documents
    // survive that, because they live in the test object and not in the environment.
    void makeEnv(QSize size = QSize(420, 860), const char *lang = "en")
    {
        // Dropped first, since assigning the new environment directly would build it while the old
        // one is still alive.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, lang);
        // The lookup happens per request, so a test can change a document between the first load
        // and the reload after a save.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            // A request with doc=dn and id=12 gives the key "dn:12"; a key that is not in the map
            // is answered with 404.
            const QString k = request.queryValue("doc") + u':' + request.queryValue("id");
            if (!m_docs.contains(k))
                return KScript::json(404, "{\"message\":\"見つかりません\"}");
            return KScript::json(200, compact(m_docs.value(k)));
        });
    }
    // Number of document loads so far. Comparing it before and after an action shows whether the
    // page fetched its data again.
    [[nodiscard]] int getCount() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            n += request.method == "GET" ? 1 : 0;
        return n;
    }
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out << request.body;
        }
        return out;
    }
    // Searches the whole window recursively and gives null when nothing matches. The tests rely on
    // that null to prove that a widget is absent.
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Shows the page and waits until its data has arrived. A page from an earlier call must be
    // gone by then: the lookup goes by type and name, and an old page that already holds data
    // would end the wait at once. If the wait times out, the result is null or a page without
    // data.
    MdDetailPage *open(const char *kind, qint64 id, bool wide = false)
    {
        m_result = std::make_shared<std::optional<bool>>();
        // The task ends when the page closes, so it is detached here; waiting for it would keep
        // the test from ever touching the page.
        kDetach(
            capture(mdShowDetail(m_env->navigator->pageAt(0), QString::fromLatin1(kind), id, wide),
                    m_result),
            QStringLiteral("test"));
        MdDetailPage *page = nullptr;
        kWaitFor([&] {
            page = find<MdDetailPage>(QStringLiteral("MdDetailPage"));
            return page && page->page().has_value();
        });
        return page;
    }
    // Waits for the confirmation to become visible, optionally reads its text and button colour,
    // then clicks. False means that no confirmation appeared in time.
    bool answerConfirm(bool yes, QString *message = nullptr, QColor *fill = nullptr)
    {
        QPushButton *button = nullptr;
        if (!kWaitFor([&] {
                button = find<QPushButton>(QStringLiteral("confirm-ok"));
                return button && button->isVisible();
            }))
            return false;
        // Text and colour are read before the click, because the click may take the dialog away.
        if (message)
            *message = find<QLabel>(QStringLiteral("confirm-message"))->text();
        if (fill)
            *fill = button->property("fill").value<QColor>();
        // The colour above is that of the OK button in both cases; only the button to click
        // changes here.
        if (!yes)
            button = find<QPushButton>(QStringLiteral("confirm-cancel"));
        button->click();
        return true;
    }
    MdButton *button(const QString &name) const { return find<MdButton>(name); }
    QString labelText(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Replaces the content of a cell through key events, so the page reacts as it does to a user.
    // A failing QVERIFY returns from this helper alone: the test is marked as failed, but its next
    // line still runs.
    void type(const QString &name, const QString &text)
    {
        auto *edit = find<QLineEdit>(name);
        QVERIFY(edit);
        edit->selectAll();
        // Deleting the selection clears the old value even when the new text is empty, as in the
        // "empty" row of amounts().
        QTest::keyClick(edit, Qt::Key_Delete);
        // Key events with text: keyClicks refuses characters beyond Latin-1.
        for (const QChar c : text) {
            // The key code is 0 and the character travels as the event's text, which is what
            // QLineEdit inserts. This lets signs such as 円 through.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

private Q_SLOTS:
    // The documents are cleared before the new environment starts, so nothing carries over from
    // the test before.
    void init()
    {
        m_docs.clear();
        makeEnv();
    }
    void cleanup() { m_env.reset(); }

    // Quantity, price and the expected amount in yen. Text that is not a finite number counts as
    // zero and does not raise an error.
    void amounts_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shown");
        // Three digits after the comma make it a thousands separator: 1200 × 15 = 18000.
        QTest::newRow("comma") << "1,200"
                               << "15"
                               << "¥18,000";
        QTest::newRow("grouped price") << "2"
                                       << "1,000"
                                       << "¥2,000";
        // With one digit after it, the comma is a decimal point: 1.5 × 2 = 3.
        QTest::newRow("decimal comma") << "1,5"
                                       << "2"
                                       << "¥3";
        // 2.5 × 3 = 7.5, which rounds up to 8.
        QTest::newRow("half up") << "2.5"
                                 << "3"
                                 << "¥8";
        // -0.5 rounds away from zero to -1, and the sign stands before the currency mark.
        QTest::newRow("half away") << "-0.5"
                                   << "1"
                                   << "-¥1";
        QTest::newRow("empty") << ""
                               << "5"
                               << "¥0";
        // A unit behind the number spoils the whole text. The 15 is not picked out, so the result
        // is 0 and not 30.
        QTest::newRow("unit") << "15円"
                              << "2"
                              << "¥0";
        QTest::newRow("currency") << "2"
                                  << "¥15"
                                  << "¥0";
        QTest::newRow("exponent") << "1e3"
                                  << "2"
                                  << "¥2,000";
        QTest::newRow("blanks") << " 3 "
                                << " 4 "
                                << "¥12";
        QTest::newRow("infinity") << "Infinity"
                                  << "2"
                                  << "¥0";
        QTest::newRow("nan") << "NaN"
                             << "2"
                             << "¥0";
        // 1e400 is beyond the range of a double, so the quantity itself is already no finite
        // number.
        QTest::newRow("overflow") << "1e400"
                                  << "2"
                                  << "¥0";
        // Both factors are finite here, but their product, 1e600, is not. Checking the inputs
        // alone would miss this; the product has to be checked as well.
        QTest::newRow("product overflow") << "1e300"
                                          << "1e300"
                                          << "¥0";
    }
    // Runs each data row twice: through MdItemRow directly, then by typing into an open note, so
    // that parsing and display cannot drift apart.
    void amounts()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, shown);
        MdItemRow row;
        row.qty = qty;
        row.price = price;
        QCOMPARE(mdkit::yen(row.amount()), shown);
        // The same through the cell of an open note.
        m_docs.insert("dn:12", note(12, "editing", true, {line("1", "1")}));
        MdDetailPage *page = open("dn", 12);
        QVERIFY(page);
        type("md-item-qty-0", qty);
        type("md-item-price-0", price);
        QCOMPARE(labelText("md-item-amount-0"), shown);
        // The note has a single line, so its subtotal must equal that line's amount.
        QCOMPARE(labelText("md-totals-value-0"), shown);
    }

    // Follows a note without items through adding a row, typing, saving and reloading.
    void emptyNoteGrowsAndSaves()
    {
        QJsonObject empty = note(16, "editing", true);
        // An empty reopen object has to count like a missing one: no reopen button may appear.
        empty["reopen"] = QJsonObject();
        // The blanks around the word must come back untouched in the saved body.
        empty["remarks"] = " keep ";
        m_docs.insert("dn:16", empty);
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"保存しました\"}"));
        MdDetailPage *page = open("dn", 16);
        QVERIFY(page);
        QCOMPARE(labelText("md-items-empty"), QStringLiteral("No items."));
        // The server's subtotal is 1000, yet the page shows 0, because it adds up the item rows
        // itself.
        QCOMPARE(labelText("md-totals-value-0"), QStringLiteral("¥0"));
        QVERIFY(!button(QStringLiteral("md-reopen")));
        QCOMPARE(labelText("md-hint"),
                 QStringLiteral("Being created: when done, send it to section 1 (Sato) for "
                                "review."));
        button(QStringLiteral("md-add-row"))->click();
        QVERIFY(kWaitFor([&] { return find<QLineEdit>(QStringLiteral("md-item-qty-0")); }));
        // The plus sign marks a row the server does not know yet. It turns into a number after the
        // save and reload at the end of this test.
        QCOMPARE(labelText("md-item-no-0"), QStringLiteral("+"));
        QVERIFY(!find<QLabel>(QStringLiteral("md-items-empty")));
        // Typing follows at once, in place: the editor keeps its focus.
        auto *qty = find<QLineEdit>(QStringLiteral("md-item-qty-0"));
        qty->setFocus();
        QTest::keyClicks(qty, "3");
        type("md-item-price-0", "100");
        QCOMPARE(labelText("md-item-amount-0"), QStringLiteral("¥300"));
        QCOMPARE(labelText("md-totals-value-0"), QStringLiteral("¥300"));
        // Tax and total remain the server's figures while typing; only the subtotal follows the
        // cells.
        QCOMPARE(labelText("md-totals-value-1"), QStringLiteral("¥700"));
        QCOMPARE(labelText("md-total-strong"), QStringLiteral("¥7,700"));
        // The same pointer as before the typing: updating the amounts must not rebuild the row, or
        // the user would lose focus and cursor.
        QCOMPARE(find<QLineEdit>(QStringLiteral("md-item-qty-0")), qty);
        // The saved answer has the line.
        m_docs.insert("dn:16", note(16, "editing", true, {line("3", "100")}));
        button(QStringLiteral("md-save"))->click();
        // The request is recorded before its answer has been handled, so the wait also needs the
        // page to be idle again.
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        // Compared as bytes, which also fixes the order of the keys. A QJsonObject comparison
        // would not notice a changed order, as it keeps its keys sorted.
        QCOMPARE(posts().first(),
                 QByteArray("{\"doc\":\"dn\",\"id\":16,\"action\":\"save_detail\","
                            "\"order_number\":\"\",\"product_number\":\"\",\"customer_code\":"
                            "\"\",\"issue_date\":\"2024-05-03\",\"delivery_date\":\"2024-5-3\","
                            "\"remarks\":\" keep \",\"items\":[{\"name\":\"\",\"pn\":\"\","
                            "\"qty\":\"3\",\"unit\":\"\",\"price\":\"100\"}]}"));
        QVERIFY(kWaitFor([&] { return labelText("md-item-no-0") == QStringLiteral("1"); }));
    }

    // Walks through three states of a note: reopening blocked with a reason, reopening allowed,
    // and a canceled note that can be reopened or restored.
    void reopenButtons()
    {
        QJsonObject blocked = note(15, "published", false);
        // A reason in "block" locks the button and becomes its tooltip; an empty "block", as in
        // the next note, leaves reopening possible.
        blocked["reopen"] = QJsonObject{{"block", "請求書に含まれています"}};
        QJsonObject published = note(13, "published", false);
        published["reopen"] = QJsonObject{{"block", ""}};
        QJsonObject canceled = note(14, "canceled", false);
        canceled["group"] = "canceled";
        canceled["reopen"] = QJsonObject{{"block", ""}};
        canceled["restore"] = QJsonObject{{"to", "published"}};
        m_docs.insert("dn:15", blocked);
        m_docs.insert("dn:13", published);
        m_docs.insert("dn:14", canceled);
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));

        MdDetailPage *page = open("dn", 15);
        MdButton *lock = button(QStringLiteral("md-reopen-blocked"));
        QVERIFY(lock);
        QVERIFY(!lock->isPressable());
        QCOMPARE(lock->label(), QStringLiteral("Cannot reopen"));
        QCOMPARE(lock->toolTip(), QStringLiteral("請求書に含まれています"));
        page->closePage();
        // Lets the closed page go away before the next open(), which could otherwise find it by
        // name.
        QVERIFY(kSettle());

        page = open("dn", 13);
        button(QStringLiteral("md-reopen"))->click();
        QString message;
        // Declined first: the question is shown, but nothing may be sent. The same button then has
        // to ask again.
        QVERIFY(answerConfirm(false, &message));
        QVERIFY(message.startsWith(QStringLiteral("Reopen this published note")));
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        button(QStringLiteral("md-reopen"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        QCOMPARE(posts().first(),
                 QByteArray("{\"doc\":\"dn\",\"id\":13,\"action\":\"reopen_edit\"}"));
        page->closePage();
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        // A successful action makes the page answer true when it is closed later.
        QCOMPARE(**m_result, true);

        page = open("dn", 14);
        QCOMPARE(button(QStringLiteral("md-reopen"))->label(),
                 QStringLiteral("Reopen the canceled note"));
        button(QStringLiteral("md-restore"))->click();
        QVERIFY(answerConfirm(true, &message));
        // The text names the status it comes from and the one it goes to; a return to "published"
        // adds one more sentence.
        QCOMPARE(message, S::f("md_restore_confirm_dn", {{"from", S::t("md_dn_st_canceled")},
                                                         {"to", S::t("md_dn_st_published")}}) +
                              S::t("md_restore_confirm_dn_pub"));
        // Two posts, as the reopening of note 13 was recorded by the same server.
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !page->isBusy(); }));
        QCOMPARE(posts()[1], QByteArray("{\"doc\":\"dn\",\"id\":14,\"action\":\"restore\"}"));
    }

    void invoiceRestoreAndOwnActions()
    {
        QJsonObject invoice{{"id", 5},
                            {"number", "S-5"},
                            {"status", "canceled"},
                            {"group", "canceled"},
                            {"canceled_tools", true},
                            {"restore", QJsonObject{{"to", "sent"}}},
                            {"addable_dns", QJsonArray{QJsonObject{{"id", 31}, {"number", "A"}},
                                                       QJsonObject{{"id", 32}, {"number", "B"}}}}};
        m_docs.insert("inv:5", invoice);
        // The four answers are used up in this order: restore, add, regenerate (which fails) and
        // delete.
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        m_env->server->on("POST", kPath, KScript::json(500, "{\"message\":\"boom\"}"));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"\"}"));
        MdDetailPage *page = open("inv", 5);
        QVERIFY(page);
        // Restoring to "sent" adds the note about the notice.
        button(QStringLiteral("md-restore"))->click();
        QString message;
        QVERIFY(answerConfirm(true, &message));
        QVERIFY(message.endsWith(S::t("md_restore_confirm_inv_sent")));
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        QCOMPARE(posts()[0], QByteArray("{\"doc\":\"inv\",\"id\":5,\"action\":\"restore\"}"));
        // Nothing picked: nothing asked, nothing sent.
        page->setChosenDn(0);
        // A chosen id of 0 stands for no choice.
        button(QStringLiteral("md-add-dn"))->click();
        // Gives a wrongly opened confirmation the time to appear; without the pause, the check for
        // its absence could pass too early.
        QVERIFY(kSettle());
        QVERIFY(!find<QPushButton>(QStringLiteral("confirm-ok")));
        QCOMPARE(posts().size(), 1);
        auto *pick = find<QComboBox>(QStringLiteral("md-add-dn-pick"));
        // QComboBox signals only a change of index. Going to 1 and back to 0 makes sure that
        // picking the first entry is reported, even if it was already the current one.
        pick->setCurrentIndex(1);
        pick->setCurrentIndex(0);
        QCOMPARE(page->chosenDn(), 31);
        button(QStringLiteral("md-add-dn"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !page->isBusy(); }));
        QCOMPARE(posts()[1],
                 QByteArray("{\"doc\":\"inv\",\"id\":5,\"action\":\"add_dn\",\"dn_id\":31}"));
        // A failure after a success: the page still answers true.
        button(QStringLiteral("md-detail-regen"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return posts().size() == 3 && !page->isBusy(); }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        button(QStringLiteral("md-detail-delete"))->click();
        QColor fill;
        QVERIFY(answerConfirm(true, &message, &fill));
        QCOMPARE(fill, QColor(0xDC, 0x35, 0x45));
        // Nothing closes the page here: the successful delete does so itself. The failed request
        // before it does not turn the answer into false.
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(**m_result, true);
        // Index 3, because the failed request was recorded too.
        QCOMPARE(posts()[3],
                 QByteArray("{\"doc\":\"inv\",\"id\":5,\"action\":\"delete_invoice\"}"));
    }

    // A refused save must neither reload the page nor lose what was typed, and it must not count
    // as a change.
    void refusedSaveKeepsTheCells()
    {
        m_docs.insert("dn:12", note(12, "editing", true, {line("1", "1")}));
        m_env->server->on("POST", kPath, KScript::json(422, "{\"message\":\"数量が不正です\"}"));
        MdDetailPage *page = open("dn", 12);
        type("md-item-qty-0", "7");
        type("md-item-name-0", "Bolt");
        type("md-input-order_number", "PO-9");
        // Taken after opening and before saving, so that a reload caused by the refusal would show
        // as a difference.
        const int loads = getCount();
        button(QStringLiteral("md-save"))->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        QVERIFY(kSettle());
        QCOMPARE(getCount(), loads);
        QCOMPARE(m_env->snack(), QStringLiteral("数量が不正です"));
        QCOMPARE(find<QLineEdit>(QStringLiteral("md-item-qty-0"))->text(), QStringLiteral("7"));
        QCOMPARE(find<QLineEdit>(QStringLiteral("md-item-name-0"))->text(), QStringLiteral("Bolt"));
        // Asks the page for its stored value, not the input widget, so this checks the state a
        // second save would send.
        QCOMPARE(page->text("order_number"), QStringLiteral("PO-9"));
        page->closePage();
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(**m_result, false);
    }

    // The item table scrolls sideways at a width of 600 and no longer at 640, so the limit lies
    // between the two.
    void sidewaysInANarrowPanel()
    {
        makeEnv(QSize(1000, 800));
        m_docs.insert("dn:12", note(12, "editing", true, {line("1", "1")}));
        open("dn", 12, true);
        auto *items = find<mdblocks::SideScroll>(QStringLiteral("md-items"));
        QVERIFY(items);
        // The widget is sized by hand, with the height it asks for at that width, so the outcome
        // does not depend on the panel's layout.
        items->resize(600, items->heightForWidth(600));
        QVERIFY(items->scrolls());
        items->resize(640, items->heightForWidth(640));
        QVERIFY(!items->scrolls());
    }

    // The issue date is written in the style of the language. The delivery date "2024-5-3" has no
    // leading zeros and shows as a dash in both languages.
    void readOnlyDates_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QString>("delivery");
        QTest::newRow("jp") << "jp"
                            << "2024年05月03日"
                            << "—";
        QTest::newRow("pt") << "pt"
                            << "2024/05/03"
                            << "—";
    }
    void readOnlyDates()
    {
        QFETCH(QString, lang);
        QFETCH(QString, issue);
        QFETCH(QString, delivery);
        // The language is handed over when the environment is built, so the one made by init() has
        // to be replaced.
        makeEnv(QSize(420, 860), lang.toLatin1().constData());
        m_docs.insert("dn:13", note(13, "published", false, {line("2", "1,000")}));
        open("dn", 13);
        auto *fields = find<QWidget>(QStringLiteral("md-dn-fields"));
        QVERIFY(fields);
        QStringList texts;
        // Gathers the text of the labels inside the field block, so the test needs no object name
        // for a single value.
        for (QLabel *label : fields->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(issue), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(delivery));
        // A note that is not editable has no input for the order number and no button for adding
        // rows.
        QVERIFY(!find<QLineEdit>(QStringLiteral("md-input-order_number")));
        QVERIFY(!find<MdButton>(QStringLiteral("md-add-row")));
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TstMdNoteEditor)
#include "tst_md_note_editor.moc"
