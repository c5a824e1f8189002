/*
 * Checks the receivable entry form in two layers: rform functions are called directly with records
 * and fields, and the screen is pushed on a navigator against a loopback HTTP server. start() has
 * to come before open(), because it builds the environment and the handlers that the first load
 * needs. The handlers read their answers from members when a request arrives, so a test steers the
 * next load or save by changing m_page, m_post or m_postStatus beforehand. Assertions look at the
 * recorded requests, at widgets found by object name, and at the value the push completed with.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/receivables/model/receivable_form.h"
#include "screens/receivables/receivable_form_screen.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chip_button.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Page loads (GET) and saves (POST) share this path, so handlers and request filters tell them
// apart by method. It has to match the path the screen requests, or these handlers are not
// reached.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/receivable_form_page.php");

// Goes through RfRecord::fromJson, so the ranking tests use records parsed from JSON like those of
// a page. Without an email argument the key is present with an empty string, not absent.
RfRecord item(const char *label, const char *email = "")
{
    kjson::Object o;
    o["label"] = label;
    o["email"] = email;
    return RfRecord::fromJson(o);
}

QStringList labels(const QList<RfRecord> &items)
{
    QStringList out;
    for (const RfRecord &o : items)
        out << o.label;
    return out;
}

// Keys in the order they stand in the text, since boost::json::object iterates in insertion order.
// Comparing the list therefore checks both which fields a body has and their sequence; an extra or
// misplaced key fails the test.
QStringList keysOf(const QByteArray &json)
{
    QStringList out;
    const boost::json::object object = kjson::parse(json)->as_object();
    for (const auto &entry : object)
        out << kjson::qstr(entry.key());
    return out;
}

} // namespace

/// The receivable entry form: the ranking and the checks without widgets, then the screen
/// against a loopback server: its query and save body, the counterpart ids, the title and the
/// references sent, the widths, the dependent selects, the save outcomes and overlapping loads.
class TstReceivableForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Current answers of the server. A change affects the next request, not a page already loaded.
    QByteArray m_page;
    QByteArray m_post;
    int m_postStatus = 200;
    // What the form's push completed with; each push writes into its own holder, so a push of
    // an earlier test completing late changes nothing here.
    std::shared_ptr<std::optional<QVariant>> m_holder = std::make_shared<std::optional<QVariant>>();

    // Resets the answers along with the environment, so a test begins with the fixture page and a
    // save that reports "created", whatever the one before it left. The size matters because the
    // form's layout depends on its width.
    void start(QSize size = QSize(1200, 900), const char *fixture = "receivables/form.json")
    {
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_page = kFixture(QString::fromLatin1(fixture));
        m_post = "{\"mode\":\"created\",\"message\":\"Lançamento criado.\"}";
        m_postStatus = 200;
        m_holder = std::make_shared<std::optional<QVariant>>();
        m_env->server->on("GET", kPath,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_page); });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return KScript::json(m_postStatus, m_post);
        });
    }
    ReceivableFormScreen *open(qint64 id = 7, const char *kind = "manual")
    {
        auto *screen = new ReceivableFormScreen(id, QString::fromLatin1(kind));
        QCoro::Task<QVariant> pushing = m_env->navigator->push(screen);
        // The task and the holder are passed as parameters, not captured. The closure is a
        // temporary that dies at the end of this statement, and captures would die with it while
        // the coroutine is still suspended; parameters are moved into the coroutine frame and live
        // as long as it does.
        kDetach(
            [](QCoro::Task<QVariant> task,
               std::shared_ptr<std::optional<QVariant>> result) -> QCoro::Task<void> {
                *result = co_await std::move(task);
            }(std::move(pushing), m_holder),
            QStringLiteral("test"));
        // Both conditions are needed: before the load starts isLoading() can be false with no page
        // yet, and a page can be present while a newer load is still running.
        kWaitFor(
            [screen] { return screen->page().has_value() && !screen->loadCycle().isLoading(); });
        kDrainEvents();
        return screen;
    }
    [[nodiscard]] QList<KLocalHttpRequest> sent(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == method)
                out << r;
        }
        return out;
    }
    // Null when no widget of that name exists under the window, which the tests use to prove that
    // a part is not built. A widget that exists but is hidden is still returned, so visibility is
    // asserted separately.
    [[nodiscard]] QWidget *find(const QString &name) const
    {
        return m_env->window->findChild<QWidget *>(name);
    }
    // Edits the page the server hands out next; the open form sees nothing of it until
    // reloadNow().
    void setPage(const std::function<void(boost::json::object &)> &change)
    {
        boost::json::object page = kjson::parse(m_page)->as_object();
        change(page);
        m_page = kjson::serialize(page);
    }
    // Counts the page requests first and waits for one more. Right after reload() the old page is
    // still there and loading may not have begun, so waiting for isLoading() alone could end too
    // early.
    void reloadNow(ReceivableFormScreen *screen)
    {
        const int before = int(sent("GET").size());
        screen->reload();
        QVERIFY(kWaitFor(
            [&] { return sent("GET").size() > before && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
    }
    void resize(int width)
    {
        m_env->window->resize(width, 900);
        m_env->navigator->resize(width, 900);
        kDrainEvents();
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so the server and the window
    // do not carry over into the next one.
    void cleanup() { m_env.reset(); }

    void matchesRanks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Blank text does not filter: the list keeps its order and is cut to six of the eleven
        // items, which leaves out "beta 1" to "beta 5".
        QTest::newRow("empty: the first six in order")
            << "  " << QStringList{"zeta", "Acme Corp", "acme", "corp acme", "Beta", "Acme Tools"};
        // The query becomes "acme corp". "Acme Corp" equals it (100), "corp acme" has both words
        // (24), "acme" and "Acme Tools" have one (12 each) and keep their list order. Items with
        // neither word are dropped.
        QTest::newRow("equal but for case and spaces first, then contained, then words")
            << "  ACME   corp " << QStringList{"Acme Corp", "corp acme", "acme", "Acme Tools"};
        QTest::newRow("only contained")
            << "beta" << QStringList{"Beta", "beta 1", "beta 2", "beta 3", "beta 4", "beta 5"};
    }
    void matchesRanks()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const QList<RfRecord> items{item("zeta"),      item("Acme Corp"), item("acme"),
                                    item("corp acme"), item("Beta"),      item("Acme Tools"),
                                    item("beta 1"),    item("beta 2"),    item("beta 3"),
                                    item("beta 4"),    item("beta 5")};
        QCOMPARE(labels(rform::matches(items, query)), expected);
    }

    void scores()
    {
        // score() is handed a query that norm() has already lowercased and reduced to single
        // spaces. The label is passed raw, and "ACME   corp" still counts as equal.
        const QString q = rform::norm(QStringLiteral("Acme  Corp"));
        QCOMPARE(q, QStringLiteral("acme corp"));
        QCOMPARE(rform::score(item("ACME   corp"), q), 100);
        QCOMPARE(rform::score(item("The Acme Corp Ltd"), q), 60);
        QCOMPARE(rform::score(item("corp of acme"), q), 24);
        QCOMPARE(rform::score(item("acme"), q), 12);
        QCOMPARE(rform::score(item("x", "sales@acme.jp"), q), 12);
        QCOMPARE(rform::score(item("zeta"), q), 0);
    }

    // The references travel as one string holding a JSON array, so quotes, backslashes and control
    // characters have to be escaped here. A"1 and B\2 become ["A\"1","B\\2"], and an empty list
    // gives [] rather than an empty string.
    void linkedRefs()
    {
        QCOMPARE(rform::linkedRefsJson({}), QStringLiteral("[]"));
        QCOMPARE(rform::linkedRefsJson({"A\"1", "B\\2"}),
                 QStringLiteral("[\"A\\\"1\",\"B\\\\2\"]"));
        QCOMPARE(rform::linkedRefsJson({"OS #12"}), QStringLiteral("[\"OS #12\"]"));
        QCOMPARE(rform::linkedRefsJson({"a\nb\tc"}), QStringLiteral("[\"a\\nb\\tc\"]"));
    }

    void importedChecks_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("message"); // "" when none
        // A text of spaces counts as empty, so the "required" message comes before the one about
        // the minimum.
        QTest::newRow("spaces in a required field") << "   "
                                                    << ""
                                                    << "Total: obrigatório";
        QTest::newRow("decimal comma") << "1,5"
                                       << ""
                                       << "Total ≥ 1";
        // Comparisons with NaN are false, so a plain "value < 1" would let it through. It is
        // refused with the message for the minimum, as is Infinity, although that is above 1.
        QTest::newRow("NaN") << "NaN"
                             << ""
                             << "Total ≥ 1";
        QTest::newRow("Infinity") << "Infinity"
                                  << ""
                                  << "Total ≥ 1";
        QTest::newRow("below min") << "0.5"
                                   << ""
                                   << "Total ≥ 1";
        // Exponent notation is accepted as a number: 1e3 is 1000 and passes the minimum of 1.
        QTest::newRow("exponent") << "1e3"
                                  << ""
                                  << "";
        // Total passes with 5, so the check moves on to the tax. That field has no minimum, and 0
        // serves as the lower bound: -3 is refused.
        QTest::newRow("negative without min") << "5"
                                              << "-3"
                                              << "Imposto ≥ 0";
        QTest::newRow("first failing decides") << ""
                                               << "-3"
                                               << "Total: obrigatório";
        QTest::newRow("empty optional passes") << "2"
                                               << ""
                                               << "";
    }
    void importedChecks()
    {
        QFETCH(QString, total);
        QFETCH(QString, tax);
        QFETCH(QString, message);
        const kjson::Object page =
            kFixtureJson(QStringLiteral("receivables/form_imported.json")).as_object();
        QList<RfField> fields = ReceivableFormPage::fromJson(page).fields;
        // Index 3 is category_id. The lambda below returns an empty text for names it does not
        // know, so this required select would fail in the rows that expect no message.
        fields.removeAt(3); // the select is covered by the screen
        const std::optional<QString> invalid = rform::importedInvalid(
            fields,
            [&](const RfField &field) {
                const QString &name = field.name;
                return name == u"total_amount" ? total : name == u"tax_amount" ? tax : QString();
            },
            QStringLiteral("obrigatório"));
        QCOMPARE(invalid.value_or(QString()), message);
    }

    void queryAndSaveBody_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("query");
        // Without a kind neither kind nor id is sent, although the id is 7. With a kind the id
        // goes out even when it is 0, as for a new entry.
        QTest::newRow("no kind") << "" << qint64(7) << "";
        QTest::newRow("manual, new") << "manual" << qint64(0) << "kind=manual&id=0";
    }
    void queryAndSaveBody()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(QString, query);
        start();
        // The pointer from qPrintable is valid only until the end of this statement; open() turns
        // it into a QString before that.
        ReceivableFormScreen *screen = open(id, qPrintable(kind));
        QCOMPARE(KScreenTestEnv::ownQuery(sent("GET")[0]), query);
        kAwait(screen->save());
        QCOMPARE(sent("POST").size(), 1);
        QStringList expected;
        if (!kind.isEmpty())
            expected << "kind"
                     << "id";
        // The texts and selections come from the key lists in rform, so a key added there is
        // expected in the body without a change here, provided the screen sends it in the same
        // position.
        expected << "action";
        expected += rform::textKeys();
        expected += rform::selectionKeys();
        expected << "title"
                 << "linked_refs"
                 << "draft_token";
        QCOMPARE(keysOf(sent("POST")[0].body), expected);
        const kjson::Object body = kjson::parse(sent("POST")[0].body)->as_object();
        QCOMPARE(kjson::str(kjson::at(body, "action")), QStringLiteral("save"));
        QCOMPARE(kjson::str(kjson::at(body, "total_amount")), QStringLiteral("100"));
        QCOMPARE(kjson::str(kjson::at(body, "source_snapshot")), QStringLiteral("snap-1"));
        QCOMPARE(kjson::str(kjson::at(body, "title")), QStringLiteral("Loaded title"));
        QCOMPARE(kjson::str(kjson::at(body, "linked_refs")), QStringLiteral("[]"));
        QCOMPARE(kjson::str(kjson::at(body, "draft_token")), QStringLiteral("tok-1"));
        // A stored department the list does not carry shows no item and goes back unchanged.
        QCOMPARE(qobject_cast<QComboBox *>(find("rf-department_id"))->currentIndex(), -1);
        QCOMPARE(kjson::str(kjson::at(body, "department_id")), QStringLiteral("15"));
        // The settled amount is hidden for an open entry and still sent.
        QVERIFY(!find("rf-settled"));
        QCOMPARE(kjson::str(kjson::at(body, "settled_amount")), QStringLiteral("40"));
    }

    void counterpartTitleAndReferences()
    {
        start();
        ReceivableFormScreen *screen = open();
        // A typed name is matched without regard to case and extra spaces: "  acme   CORP " finds
        // "ACME Corp", a client, so client_id is 12 and supplier_id "0". A name without a match
        // puts both at "0", so the id of the earlier match does not stay behind a new name.
        screen->setText("counterpart_name", "  acme   CORP ");
        kjson::Object payload = screen->payload();
        QCOMPARE(kjson::str(kjson::at(payload, "client_id")), QStringLiteral("12"));
        QCOMPARE(kjson::str(kjson::at(payload, "supplier_id")), QStringLiteral("0"));
        QCOMPARE(kjson::str(kjson::at(payload, "billing_contact_email")),
                 QStringLiteral("fin@acme.jp"));
        QCOMPARE(screen->matchText(), QStringLiteral("ACME Corp • client"));
        screen->setText("counterpart_name", "Nobody");
        payload = screen->payload();
        QCOMPARE(kjson::str(kjson::at(payload, "client_id")), QStringLiteral("0"));
        QCOMPARE(kjson::str(kjson::at(payload, "supplier_id")), QStringLiteral("0"));
        QCOMPARE(screen->matchText(), QString());

        // Chosen from the suggestions: the chip shows; typing again hides it.
        screen->applyCounterpart(RfRecord::fromJson(
            kjson::parse("{\"id\":13,\"label\":\"Beta Ltda\",\"kind\":\"supplier\"}")
                ->as_object()));
        // choose() rebuilds the form, so the chip and the name field looked up next reflect the
        // applied counterpart.
        screen->choose("status", "open");
        QVERIFY(find("rf-match-chip") && find("rf-match-chip")->isVisible());
        auto *name = qobject_cast<QLineEdit *>(find("rf-counterpart_name"));
        QCOMPARE(name->text(), QStringLiteral("Beta Ltda"));
        // A key press on the widget takes the path of user input, which setText() on the screen
        // does not. The chip belongs to the chosen record, so it has to go as soon as the name
        // differs from it.
        QTest::keyClick(name, Qt::Key_X);
        kDrainEvents();
        QVERIFY(!find("rf-match-chip")->isVisible());
        QCOMPARE(screen->selection("client_id"), QStringLiteral("0"));

        // Choosing a title code decides the title sent: the payload now carries "Fatura", where
        // queryAndSaveBody, which chooses no code, gets the "Loaded title" of the page.
        screen->choose("document_title_code", "seikyusho");
        screen->setLinkedRefs({"A\"1", "B\\2"});
        payload = screen->payload();
        QCOMPARE(kjson::str(kjson::at(payload, "title")), QStringLiteral("Fatura"));
        QCOMPARE(kjson::str(kjson::at(payload, "linked_refs")),
                 QStringLiteral("[\"A\\\"1\",\"B\\\\2\"]"));
    }

    void dependentSelects()
    {
        start();
        ReceivableFormScreen *screen = open();
        // The bank account depends on the payment method. A transfer fills in account 4 by itself;
        // changing to cash sets the selection back to "0" and removes the field, so no account is
        // sent with a cash entry.
        screen->choose("payment_method", "automatic_transfer");
        QCOMPARE(screen->selection("company_bank_account_id"), QStringLiteral("4"));
        QVERIFY(find("rf-company-bank"));
        screen->choose("payment_method", "cash");
        QCOMPARE(screen->selection("company_bank_account_id"), QStringLiteral("0"));
        QVERIFY(!find("rf-company-bank"));
        // With two accounts to choose from nothing is filled in: the same transfer now leaves the
        // selection at "0".
        setPage([](boost::json::object &page) {
            page["options"].as_object()["company_bank_accounts"] =
                boost::json::array{boost::json::object{{"id", 4}, {"label", "A"}},
                                   boost::json::object{{"id", 5}, {"label", "B"}}};
        });
        reloadNow(screen);
        screen->choose("payment_method", "automatic_transfer");
        QCOMPARE(screen->selection("company_bank_account_id"), QStringLiteral("0"));

        // The subcategory list follows the category. For category 2 it has three items, the second
        // holding id 21, and the selection stands at "0" until one is chosen.
        screen->choose("category_id", "2");
        QCOMPARE(screen->selection("subcategory_id"), QStringLiteral("0"));
        auto *sub = qobject_cast<QComboBox *>(find("rf-subcategory_id"));
        QCOMPARE(sub->count(), 3);
        QCOMPARE(sub->itemData(1).toString(), QStringLiteral("21"));
        QVERIFY(find("rf-sub-2"));

        // The settled amount has a field for "partial" and for "paid", while an open entry has
        // none.
        screen->choose("status", "partial");
        QVERIFY(find("rf-settled"));
        screen->choose("status", "paid");
        QVERIFY(find("rf-settled"));

        // Outside "create" the other entry types are inert and carry no mark.
        auto *expense = qobject_cast<KChipButton *>(find("rf-entry-expense"));
        QCOMPARE(expense->chipText(), QStringLiteral("Despesa"));
        setPage([](boost::json::object &page) { page["mode"] = "create"; });
        reloadNow(screen);
        // Looked up again because the reload may have built new chips; the earlier pointer must
        // not be used after it. In "create" mode the other type gets the arrow and the form's own
        // type stays plain.
        expense = qobject_cast<KChipButton *>(find("rf-entry-expense"));
        QCOMPARE(expense->chipText(), QStringLiteral("Despesa ↗"));
        QCOMPARE(qobject_cast<KChipButton *>(find("rf-entry-receivable"))->chipText(),
                 QStringLiteral("Conta"));
    }

    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shellWide");
        QTest::addColumn<bool>("board2");
        QTest::addColumn<bool>("hints");
        // The rows sit on both sides of three limits: the wide shell starts at 1100, the
        // two-column board at 701 and the toggle hints at 601. So 1099, 700 and 600 are the last
        // widths without them.
        QTest::newRow("1100") << 1100 << true << true << true;
        QTest::newRow("1099") << 1099 << false << true << true;
        QTest::newRow("701") << 701 << false << true << true;
        QTest::newRow("700") << 700 << false << false << true;
        QTest::newRow("601") << 601 << false << false << true;
        QTest::newRow("600") << 600 << false << false << false;
    }
    void widths()
    {
        QFETCH(int, width);
        QFETCH(bool, shellWide);
        QFETCH(bool, board2);
        QFETCH(bool, hints);
        start(QSize(width, 900));
        open();
        QCOMPARE(find("rf-shell-wide") != nullptr, shellWide);
        QCOMPARE(find("rf-shell") != nullptr, !shellWide);
        QCOMPARE(find("rf-board-2col") != nullptr, board2);
        // The dates follow the board's limit, not the shell's: at 1099 the shell is already narrow
        // and the dates still stand in three columns; at 700 they drop to one.
        QCOMPARE(find("rf-dates")->property("columns").toInt(), board2 ? 3 : 1);
        QCOMPARE(find("rf-toggle-hint") != nullptr, hints);
    }

    void heroButtons()
    {
        start();
        open();
        auto *hero = m_env->window->findChild<RvHero *>("rf-hero");
        QVERIFY(hero);
        QCOMPARE(hero->buttons()[1]->action().label, QStringLiteral("Web ↗"));
        // At 640 the first button is capped at 301; at 641 the cap is lifted, which Qt expresses
        // as QWIDGETSIZE_MAX. setWidth() hands the hero its width directly, so the window need not
        // change.
        hero->setWidth(640);
        QCOMPARE(hero->buttons()[0]->maximumWidth(), 301);
        hero->setWidth(641);
        QCOMPARE(hero->buttons()[0]->maximumWidth(), QWIDGETSIZE_MAX);
        // "back" closes the form without a result.
        hero->buttons()[0]->click();
        // Two levels are told apart: the optional has a value once the push has completed, and the
        // QVariant inside is invalid when the form closed without a result. Checking the QVariant
        // alone could not tell "closed" from "still open".
        QVERIFY(kWaitFor([&] { return m_holder->has_value(); }));
        QVERIFY(!(*m_holder)->isValid());
    }

    void importedFieldsAndChecks_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("pairs");
        // The fields stand in pairs from 761 on. total_amount is the second field, so it is in
        // column 1 then and in column 0 when the fields are stacked.
        QTest::newRow("760") << 760 << false;
        QTest::newRow("761") << 761 << true;
    }
    void importedFieldsAndChecks()
    {
        QFETCH(int, width);
        QFETCH(bool, pairs);
        start(QSize(width, 900), "receivables/form_imported.json");
        ReceivableFormScreen *screen = open();
        QVERIFY(find("rf-imported"));
        QVERIFY(!find("rf-side"));
        auto *grid = qobject_cast<QGridLayout *>(find("rf-imported-fields")->layout());
        int row = 0, column = 0, span = 0, rspan = 0;
        grid->getItemPosition(grid->indexOf(find("rf-field-total_amount")), &row, &column, &rspan,
                              &span);
        QCOMPARE(column, pairs ? 1 : 0);
        // notes spans both columns at either width, also where the other fields are stacked.
        grid->getItemPosition(grid->indexOf(find("rf-field-notes")), &row, &column, &rspan, &span);
        QCOMPARE(span, 2);

        // The required select is empty: a notice, nothing sent.
        kDetach(screen->save(), QStringLiteral("save"));
        // save() was detached, not awaited: the test has to go on to read and close the notice
        // while save() may still be waiting for that.
        QVERIFY(kWaitFor([&] { return find("rf-notice") != nullptr; }));
        QCOMPARE(qobject_cast<QLabel *>(find("rf-notice-text"))->text(),
                 QStringLiteral("Categoria: obrigatório"));
        qobject_cast<QAbstractButton *>(find("rf-notice-close"))->click();
        kDrainEvents();
        QCOMPARE(sent("POST").size(), 0);
        // Set after loading, it passes; the payload is the field list only, texts as typed.
        screen->choose("category_id", "1");
        screen->setText("counterpart_name", " Padaria ");
        kAwait(screen->save());
        QCOMPARE(sent("POST").size(), 1);
        // Three fixed keys, then the fixture's fields in their order. The title, references and
        // draft token that the manual form adds are absent.
        QCOMPARE(keysOf(sent("POST")[0].body),
                 (QStringList{"kind", "id", "action", "counterpart_name", "total_amount",
                              "tax_amount", "category_id", "notes"}));
        const kjson::Object body = kjson::parse(sent("POST")[0].body)->as_object();
        QCOMPARE(kjson::str(kjson::at(body, "counterpart_name")), QStringLiteral(" Padaria "));
    }

    // Runs three saves on one screen, and their order matters: "created" keeps the form open, the
    // refusal needs a form with typed text in it, and "updated" closes the form and so comes last.
    void saveOutcomes()
    {
        start();
        ReceivableFormScreen *screen = open();
        // Created: the form loads again and shows the message in green.
        kAwait(screen->save());
        // One GET from open() and one from the reload after "created". The count is still 2 after
        // the refusal below, which shows that a refused save does not load again.
        QCOMPARE(sent("GET").size(), 2);
        QVERIFY(find("rf-feedback"));
        QCOMPARE(screen->feedbackTone(), QStringLiteral("success"));
        QCOMPARE(qobject_cast<QLabel *>(find("rf-feedback-text"))->text(),
                 QStringLiteral("Lançamento criado."));
        QVERIFY(find("rf-feedback-list"));
        QVERIFY(!screen->isSaving());

        // Refused: red, with the server's message; what was typed stays.
        m_postStatus = 422;
        m_post = "{\"message\":\"Informe o valor total.\"}";
        screen->setText("billing_document_number", "NF-77");
        kAwait(screen->save());
        QCOMPARE(sent("GET").size(), 2);
        QCOMPARE(screen->feedbackTone(), QStringLiteral("danger"));
        QCOMPARE(screen->feedbackText(), QStringLiteral("Informe o valor total."));
        QVERIFY(!find("rf-feedback-list"));
        QCOMPARE(qobject_cast<QLineEdit *>(find("rf-billing_document_number"))->text(),
                 QStringLiteral("NF-77"));
        // A refresh closes the box and keeps a text "values" does not name.
        reloadNow(screen);
        kDrainEvents();
        QVERIFY(!find("rf-feedback"));
        QCOMPARE(screen->text("billing_document_number"), QStringLiteral("NF-77"));

        // Updated: the form closes with true.
        m_postStatus = 200;
        m_post = "{\"mode\":\"updated\",\"message\":\"Atualizado.\"}";
        kDetach(screen->save(), QStringLiteral("save"));
        // The form is closed from here on, so the remaining checks read the holder and the
        // environment and no longer use screen.
        QVERIFY(kWaitFor([&] { return m_holder->has_value(); }));
        QCOMPARE((*m_holder)->toBool(), true);
        QCOMPARE(m_env->snack(), QStringLiteral("Atualizado."));
    }

    // Builds its own environment instead of calling start(): the raw handler keeps the exchanges
    // open, so the test decides when and in which order the two loads are answered.
    void latestLoadWins()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900));
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        auto *screen = new ReceivableFormScreen(7, QStringLiteral("manual"));
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // A page with a mode and a single value is enough to load; the name in it tells which
        // answer reached the form.
        const auto page = [](const char *name) {
            return QByteArray("{\"mode\":\"edit\",\"values\":{\"counterpart_name\":\"") + name +
                   "\"}}";
        };
        held[1]->respond(200, {{"Content-Type", "application/json"}}, page("Second"));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // The first request is answered last. Its page has to be dropped, or the older "First"
        // would overwrite the newer "Second".
        held[0]->respond(200, {{"Content-Type", "application/json"}}, page("First"));
        kDrainEvents();
        QCOMPARE(screen->text("counterpart_name"), QStringLiteral("Second"));
        QCOMPARE(screen->generation(), 1);
    }
};

// The Q_OBJECT class is declared in a .cpp, so the moc output is included below it; without that
// include the meta-object would be undefined at link time.
QTEST_MAIN(TstReceivableForm)
#include "tst_receivable_form.moc"
