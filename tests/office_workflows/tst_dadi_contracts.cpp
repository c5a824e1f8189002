/*
 * Tests the DadiContractsScreen board against a scripted server that picks its answer by the
 * action and state of each query. Opening the board costs two GETs, the meta data and the list,
 * and the request counts in the tests build up from there within one test. m_page has to be set
 * before the list is loaded, m_postAnswer before an action is posted and m_noQuote before a single
 * quote is fetched. Checks of the traffic go through requests and getQueries, checks of the
 * display through find and card.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/office_workflows/dadi_contracts_screen.h"
#include "screens/office_workflows/native_record_dialog.h"
#include "screens/office_workflows/office_workflows.h"
#include "ui/kit/chips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPath = QStringLiteral("/api/mobile/v1/dadi_contracts.php");

// The labels have values that differ from their keys, so a text found on screen shows that it came
// from this answer. The schema has a single field, which keeps the edit dialog small.
const char *const kMeta = R"({
  "copy": {"page_title": "Contratos", "drafts": "Rascunhos", "approved": "Aprovados",
           "pending": "Pendentes", "signed": "Assinados", "save": "Salvo",
           "readonly": "Somente leitura", "show_this_value": "Mostrar",
           "hide_this_value": "Ocultar", "sign_now": "Assinar", "open": "Abrir"},
  "schema": [{"name": "title", "label": "Título", "type": "text"}]
})";

// Serves as the list entry, as the base of the detail answer and as the quote handed to act(). The
// option indexes 3 and 5 differ from the positions 0 and 1, so a test can tell which of the two
// was sent.
const char *const kQuote57 = R"({"id": 57, "code": "ORC-57", "title": "Gabaritos",
  "workflow_state": "approved", "gross_total": 125000, "updated_at": "2025-03-01 10:00:00",
  "can_approve": true, "can_edit": true,
  "commercial_options": [{"index": 3, "title": "A"}, {"index": 5, "title": "B"}]})";

} // namespace

class TstDadiContracts : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // List answer for each state except "sent" and "signed", which have fixed answers in init.
    QByteArray m_page;
    QByteArray m_postAnswer = R"({"ok":true})";
    // Makes the quote action answer 200 with no quote in it.
    bool m_noQuote = false;

    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Shortens each GET to one string in the order of the requests: an action becomes "quote=57"
    // or "meta=", a list load becomes "state=active&department=&q=". Comparing the whole list
    // checks the order and the number of requests together.
    QStringList getQueries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : requests("GET")) {
            if (!request.queryValue("action").isEmpty())
                out << request.queryValue("action") + u'=' + request.queryValue("id");
            else
                out << QStringLiteral("state=%1&department=%2&q=%3")
                           .arg(request.queryValue("state"), request.queryValue("department"),
                                request.queryValue("q"));
        }
        return out;
    }
    // Null means that no such widget exists, which the tests use to check that a dialog is closed.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    DadiContractsScreen *open(std::optional<qint64> id = std::nullopt)
    {
        auto *screen = new DadiContractsScreen(id);
        m_env->navigator->push(screen);
        // The results of the two waits are dropped; a load that does not finish is noticed by the
        // checks that follow in the test.
        [[maybe_unused]] const bool loaded = kWaitFor([screen] { return !screen->loading(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // All cards share one object name, so the quoteId property tells them apart. Hidden cards are
    // skipped, which makes a result mean that the quote is on display; null means that it is not.
    QWidget *card(qint64 id) const
    {
        for (QWidget *card : m_env->window->findChildren<QWidget *>("dadi-contracts-quote"))
            if (card->property("quoteId").toLongLong() == id && card->isVisible())
                return card;
        return nullptr;
    }

private Q_SLOTS:
    // Runs before every test, so changes to the page, the POST answer or m_noQuote do not carry
    // over.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900));
        m_page = QByteArray(R"({"counts": {"quoting": 3}, "quotes": [)") + kQuote57 + "]}";
        m_postAnswer = R"({"ok":true})";
        m_noQuote = false;
        // The action is looked at first; a GET without a known action is a list load and is
        // answered by its state.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            const QString action = request.queryValue("action");
            if (action == u"meta")
                return KScript::json(200, kMeta);
            // Has to stand before the normal quote answer, which would otherwise win.
            if (action == u"quote" && m_noQuote)
                return KScript::json(200, R"({"ok":true})");
            if (action == u"quote") {
                QByteArray quote = kQuote57;
                // The detail is the list entry plus one item, slipped in ahead of "can_approve", a
                // key that occurs once in the text. Items therefore exist only in the detail
                // answer and not in the list.
                quote.replace("\"can_approve\"", "\"items\": [{\"label\": \"Corte\", \"qty\": 2, "
                                                 "\"unit_price\": 1500}], \"can_approve\"");
                return KScript::json(200, "{\"quote\": " + quote + "}");
            }
            const QString state = request.queryValue("state");
            // "sent" answers late: a later choice overtakes it.
            if (state == u"sent")
                return KScript::json(200, R"({"quotes": [{"id": 1, "code": "S"}]})").withDelay(300);
            if (state == u"signed")
                return KScript::json(200, R"({"counts": [1], "quotes": [{"id": 2, "code": "G",
                                             "workflow_state": "signed"}]})");
            return KScript::json(200, m_page);
        });
        // Reads the member for each request, so a test can have one save refused and the next
        // accepted.
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_postAnswer);
        });
    }
    void cleanup() { m_env.reset(); }

    void entryOpensTheQuoteOnce()
    {
        DadiContractsScreen *screen = open(57);
        QVERIFY(kWaitFor([this] { return find("dadi-contracts-detail"); }));
        // The quote is asked for last, after the meta data and the list.
        QCOMPARE(getQueries(), (QStringList{"meta=", "state=active&department=&q=", "quote=57"}));
        QCOMPARE(find<QLabel>("dadi-contracts-detail-title")->text(),
                 QStringLiteral("ORC-57 · Gabaritos"));
        // The amount is hidden in the detail as on the card.
        QVERIFY(!find("dadi-contracts-detail-total"));
        find<QPushButton>("dadi-contracts-detail-close")->click();
        QVERIFY(kWaitFor([this] { return !find("dadi-contracts-detail"); }));

        screen->reload();
        QVERIFY(kSettle());
        // Reloading repeats the list alone. The three GETs from opening plus this one make four,
        // and the quote given at entry is not opened a second time.
        QCOMPARE(getQueries().last(), QStringLiteral("state=active&department=&q="));
        QCOMPARE(requests("GET").size(), 4);
        QVERIFY(!find("dadi-contracts-detail"));
    }

    void noIdOpensNothing()
    {
        // An id of 0 is passed explicitly here and must behave like no id at all.
        open(0);
        QVERIFY(kSettle());
        QCOMPARE(getQueries(), (QStringList{"meta=", "state=active&department=&q="}));
        QVERIFY(!find("dadi-contracts-detail"));
    }

    void countersFiltersAndSearch()
    {
        DadiContractsScreen *screen = open();
        // The number comes from the "quoting" count, the word from the "drafts" label. A state
        // missing from the counts, as "signed" is here, shows 0.
        QCOMPARE(kMetaChipOf(find<KChipLabel>("dadi-contracts-count-quoting")).label,
                 QStringLiteral("Rascunhos: 3"));
        QCOMPARE(kMetaChipOf(find<KChipLabel>("dadi-contracts-count-signed")).label,
                 QStringLiteral("Assinados: 0"));

        // The button is a toggle: the first click asks with department=dx, the second with an
        // empty department. Each click costs one GET, taking the count from two to three and then
        // to four.
        find<QPushButton>("dadi-contracts-dx")->click();
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 3; }));
        QCOMPARE(getQueries().last(), QStringLiteral("state=active&department=dx&q="));
        // Looked up again instead of kept in a variable, so the test does not rely on the button
        // outliving the reload.
        QVERIFY(kWaitFor([this] { return find<QPushButton>("dadi-contracts-dx"); }));
        find<QPushButton>("dadi-contracts-dx")->click();
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 4; }));
        QCOMPARE(getQueries().last(), QStringLiteral("state=active&department=&q="));

        // Typing sends nothing; Enter does.
        QVERIFY(kSettle());
        auto *input = find<QLineEdit>("dadi-contracts-search");
        QTest::keyClicks(input, "sol");
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), 4);
        QTest::keyClick(input, Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 5; }));
        QCOMPARE(getQueries().last(), QStringLiteral("state=active&department=&q=sol"));

        // "sent" answers after "signed": the last chosen state's page stays.
        QVERIFY(kSettle());
        // Both choices go out before either answer is in, so both requests are counted: five so
        // far plus two make seven.
        screen->setStateFilter("sent");
        screen->setStateFilter("signed");
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), 7);
        // Quote 2 belongs to the "signed" answer and quote 1 to the late "sent" answer.
        QVERIFY(card(2));
        QVERIFY(!card(1));
        // A list of counts counts as none.
        QCOMPARE(kMetaChipOf(find<KChipLabel>("dadi-contracts-count-signed")).label,
                 QStringLiteral("Assinados: 0"));
    }

    void amountsAndFlags()
    {
        // The three quotes vary the JSON types: totals as a fraction, as text and missing, and
        // can_edit as the text "true", the number 1 and a real true.
        m_page = R"({"quotes": [
          {"id": 7, "code": "A", "gross_total": 1500.5, "can_edit": "true"},
          {"id": 8, "code": "B", "gross_total": "20", "can_edit": 1, "workflow_state": "pending_signature"},
          {"id": 9, "code": "C", "can_edit": true, "workflow_state": "signed"}]})";
        DadiContractsScreen *screen = open();
        // Finds the card anew on each call, so it reads the one now on display even if a click has
        // rebuilt the cards.
        const auto amount = [this](qint64 id) {
            return card(id)->findChild<QLabel *>("dadi-contracts-quote-amount")->text();
        };
        QCOMPARE(amount(7), QStringLiteral("••••"));
        auto *eye = card(7)->findChild<QToolButton *>("dadi-contracts-quote-eye");
        QCOMPARE(eye->toolTip(), QStringLiteral("Mostrar"));
        eye->click();
        kDrainEvents();
        // 1500.5 is rounded up to ¥1501. The eye works for its own card only, so quote 8 stays
        // masked.
        QCOMPARE(amount(7), QStringLiteral("¥1501"));
        QCOMPARE(amount(8), QStringLiteral("••••"));
        QCOMPARE(card(7)->findChild<QToolButton *>("dadi-contracts-quote-eye")->toolTip(),
                 QStringLiteral("Ocultar"));
        // One card is already open and the other still masked at this point; the switch must
        // reveal the masked one.
        screen->toggleValues();
        kDrainEvents();
        QCOMPARE(amount(8), QStringLiteral("¥20"));
        // Still just the two GETs from opening: showing an amount uses data already loaded.
        QCOMPARE(requests("GET").size(), 2);
        // Only JSON true offers the edit; the signature button follows the state.
        QVERIFY(!card(7)->findChild<QPushButton *>("dadi-contracts-edit"));
        QVERIFY(!card(8)->findChild<QPushButton *>("dadi-contracts-edit"));
        QVERIFY(card(9)->findChild<QPushButton *>("dadi-contracts-edit"));
        QVERIFY(!card(7)->findChild<QPushButton *>("dadi-contracts-sign"));
        // A quote waiting for its signature offers "sign_now", a signed one offers "open" on the
        // same button. Quote 7 has no state and gets no button.
        QCOMPARE(card(8)->findChild<QPushButton *>("dadi-contracts-sign")->text(),
                 QStringLiteral("Assinar"));
        QCOMPARE(card(9)->findChild<QPushButton *>("dadi-contracts-sign")->text(),
                 QStringLiteral("Abrir"));
    }

    void approveSendsTheChosenOptionAndOpensTheSignature()
    {
        open();
        // Depths are compared relative to this value, so the test does not depend on how many
        // screens lie below.
        const int depth = m_env->navigator->depth();
        card(57)->findChild<QPushButton *>("dadi-contracts-approve")->click();
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<DadiApproveDialog *>(); }));
        auto *dialog = m_env->window->findChild<DadiApproveDialog *>();
        // The tick alone is not enough while the quote has options and none is chosen.
        dialog->check()->setChecked(true);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // Position 1 is the option with index 5, and the body below must carry the 5.
        dialog->findChildren<QPushButton *>("dadi-contracts-option").at(1)->click();
        QVERIFY(dialog->confirmButton()->isEnabled());
        dialog->confirmButton()->click();
        QVERIFY(kWaitFor([this] { return !requests("POST").isEmpty(); }));
        // Compared byte for byte, so the key order counts as well. updated_at goes back exactly as
        // it was read.
        QCOMPARE(requests("POST").first().body,
                 QByteArray(R"({"action":"approve","id":57,"updated_at":"2025-03-01 10:00:00",)"
                            R"("option_index":5})"));
        QVERIFY(kWaitFor([this, depth] { return m_env->navigator->depth() == depth + 1; }));
        QVERIFY(kSettle());
        // Opening the signature screen does not reload the list; returning from it does, which
        // gives the third GET.
        QCOMPARE(requests("GET").size(), 2);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 3; }));
    }

    void editSavesWithTheStampAsReadAndStaysOpenWhenRefused()
    {
        open();
        card(57)->findChild<QPushButton *>("dadi-contracts-edit")->click();
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<NativeRecordDialog *>(); }));
        // The dialog is filled from a newly fetched quote and not from the list entry.
        QCOMPARE(getQueries().last(), QStringLiteral("quote=57"));
        auto *dialog = m_env->window->findChild<NativeRecordDialog *>();
        QCOMPARE(dialog->findChildren<NativeQuoteItems *>().size(), 1);

        m_postAnswer = R"({"ok":false,"error":"Orçamento alterado"})";
        dialog->saveButton()->click();
        QVERIFY(kWaitFor([this] { return requests("POST").size() == 1; }));
        QVERIFY(kSettle());
        // Parsed instead of compared as bytes, because the fields of the form follow the fixed
        // keys.
        const kjson::Object body = kjson::parse(requests("POST").first().body)->as_object();
        QStringList keys;
        for (const auto &entry : body)
            keys << QString::fromUtf8(entry.key().data(), int(entry.key().size()));
        // Only the first three keys have a fixed place.
        QCOMPARE(keys.mid(0, 3), (QStringList{"action", "id", "updated_at"}));
        QCOMPARE(kjson::str(body, "action"), QStringLiteral("save"));
        QCOMPARE(kjson::str(body, "updated_at"), QStringLiteral("2025-03-01 10:00:00"));
        // The single item comes from the detail answer, so its presence shows that the fetched
        // quote reached the form and was sent back.
        QCOMPARE(kjson::objects(kjson::at(body, "items")).size(), 1);
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Orçamento alterado"; }));
        // The refused save leaves the dialog open, so the same pointer can be used for the second
        // try below.
        QVERIFY(m_env->window->findChild<NativeRecordDialog *>());

        m_postAnswer = R"({"ok":true})";
        dialog->saveButton()->click();
        QVERIFY(kWaitFor([this] { return !m_env->window->findChild<NativeRecordDialog *>(); }));
        QCOMPARE(requests("POST").size(), 2);
        QCOMPARE(m_env->snack(), QStringLiteral("Salvo"));
    }

    // Without a quote in the answer there is nothing to edit: the board shows the "readonly" text,
    // opens no dialog and posts nothing.
    void aQuoteAnswerWithoutQuoteIsReadOnly()
    {
        open();
        m_noQuote = true;
        card(57)->findChild<QPushButton *>("dadi-contracts-edit")->click();
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Somente leitura"; }));
        QVERIFY(kSettle());
        QVERIFY(!m_env->window->findChild<NativeRecordDialog *>());
        QVERIFY(requests("POST").isEmpty());
    }

    void refusedActionShowsOnlyItsError()
    {
        DadiContractsScreen *screen = open();
        const int depth = m_env->navigator->depth();
        m_postAnswer = R"({"ok":false,"error":"Orçamento alterado"})";
        // Stays invalid until the coroutine writes its result. A plain bool could not tell a
        // finished false from an action still running.
        QVariant done;
        // The lambda takes its pointers as parameters because these are copied into the
        // coroutine's frame, while captures would be gone with the temporary lambda after the
        // first suspension.
        kDetach(
            [](DadiContractsScreen *board, QVariant *out) -> QCoro::Task<void> {
                QCoro::Task<bool> acting = board->act(
                    "approve",
                    DadiContractQuote::fromJson(kjson::parse(QByteArray(kQuote57))->as_object()),
                    kjson::Object{{"option_index", -1}});
                *out = co_await std::move(acting);
            }(screen, &done),
            "test");
        // The coroutine writes to a local variable of this test, so the test has to wait here for
        // that write.
        QVERIFY(kWaitFor([&done] { return done.isValid(); }));
        QCOMPARE(done.toBool(), false);
        QCOMPARE(m_env->snack(), QStringLiteral("Orçamento alterado"));
        // The approval was refused, so no further screen may be opened.
        QCOMPARE(m_env->navigator->depth(), depth);
        // Two GETs from opening and one more after the refusal.
        QCOMPARE(requests("GET").size(), 3);
        QVERIFY(!screen->busy());
    }
};

// Creates the QApplication and runs the private slots as tests; the class is declared in this
// .cpp, so its .moc must be included below.
QTEST_MAIN(TstDadiContracts)
#include "tst_dadi_contracts.moc"
