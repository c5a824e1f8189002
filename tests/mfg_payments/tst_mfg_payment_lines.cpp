/*
 * Drives the line editor of the statement detail page through its widgets against a scripted local
 * HTTP server, then checks the widgets, the page's state and the posted bytes. serve() installs
 * the two handlers, open() pushes the page and waits for its first answer, and openEditor() clicks
 * the edit button. The handlers read the fixture's members when a request comes in, so a test
 * steers the next answer by changing a member before it clicks. gets() and posts() read back what
 * the server received, which is how a reload or an unwanted save is noticed.
 */
#include "screen_test_env.h"

#include "l10n/s.h"
#include "screens/mfg_payments/mfg_payment_detail_page.h"
#include "screens/mfg_payments/mp_kit.h"
#include "screens/mfg_payments/mp_lines.h"
#include "viewers/pdf_preview_page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/mfg_payment_page.php");
const QByteArray kPdf = "%PDF-1.4\n% preview\n";

// QJsonObject keeps its keys sorted, so the answers reach the page in alphabetical order, not in
// the order written below. The expected POST bodies start with "month" before "gen_action", so the
// tests spell them out as bytes instead of building them here.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Numbers are given as text, and the subtotal is free of the other two: 3 x 310 is 930 for
// "Corte", but the delivery line carries 12000.
QJsonObject line(const char *name, const char *subtotal, const char *note = nullptr)
{
    QJsonObject out{{"name", name},
                    {"qty", "3"},
                    {"unit", "個"},
                    {"unit_price", "310"},
                    {"subtotal", subtotal}};
    // Without a note the key is absent, not empty.
    if (note)
        out.insert("note", note);
    return out;
}

// tpl decides whether the editor offers a preview, and editable whether the page has an edit
// button at all. The lines hold two traps: the 7 in "pay" is not an object and must not become a
// row, and the note on "Corte" must not come back in the save body.
QJsonObject viewPage(bool tpl = true, bool editable = true)
{
    return {{"t", QJsonObject{{"logi_stmt_zero_amount_warn", "Zero: %s?"},
                              {"logi_stmt_preview_hint", "Nada foi salvo"},
                              {"logi_stmt_preview_btn", "Prévia"}}},
            {"tpl_active", tpl},
            {"view",
             QJsonObject{
                 {"id", 12},
                 {"worker", "Ana Lima"},
                 {"month", "2024-05"},
                 {"amount", 5000},
                 {"actions", QJsonObject{{"edit_lines", editable}}},
                 {"lines", QJsonObject{{"haisou", line("配送", "12000")},
                                       {"pay", QJsonArray{line("Corte", "930", "not sent"), 7}},
                                       {"deduct", QJsonArray{line("Aluguel", "8000", "maio")}}}}}}};
}

} // namespace

class TstMfgPaymentLines : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Sharing ownership keeps an unanswered exchange alive after the handler has returned, until
    // the test responds to it or cleanup() drops it.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;
    bool m_holdPosts = false;
    // Kept as text: the POST handler compares it with "200" and converts it for the JSON answer.
    QByteArray m_postStatus = "200";
    QByteArray m_postBody = R"({"message":"Salvo"})";

    // Counts loads of the statement. The filter on op=view leaves out the op=pdf requests to the
    // same path, which would otherwise blur "one reload" checks.
    [[nodiscard]] int gets() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            n += request.method == "GET" && request.queryValue("op") == u"view";
        return n;
    }
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << kBodyOf(request);
        return out;
    }
    // Read at answer time, so replacing it changes what the next reload gets without installing a
    // new handler.
    QByteArray m_view;

    void serve(const QJsonObject &page)
    {
        m_view = compact(page);
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == u"pdf")
                return KScript::raw(200, "application/pdf", kPdf);
            return KScript::json(200, m_view);
        });
        m_env->server->onRaw("POST", kPath, [this](std::shared_ptr<KLocalHttpExchange> ex) {
            // Checked before anything is answered, so a held request stays open whatever status is
            // set.
            if (m_holdPosts) {
                m_held.append(ex);
                return;
            }
            // A preview succeeds with a PDF but fails with JSON like a save, so "422" leads both
            // kinds of request to the second branch.
            if (kBodyOf(ex->request()).contains("preview_lines") && m_postStatus == "200")
                ex->respond(200, {{"Content-Type", "application/pdf"}}, kPdf);
            else
                ex->respondJson(m_postStatus.toInt(), m_postBody);
        });
    }
    // The wait results are not asserted here, because QVERIFY returns without a value and cannot
    // be used in a function that returns a pointer. A page that did not load shows up in the
    // caller's checks.
    MfgPaymentDetailPage *open(const QJsonObject &page = viewPage())
    {
        serve(page);
        auto *detail = new MfgPaymentDetailPage(12, QStringLiteral("2024-05"));
        m_env->navigator->push(detail);
        [[maybe_unused]] const bool shown =
            kWaitFor([detail] { return detail->page().has_value(); });
        [[maybe_unused]] const bool settled = kSettle();
        return detail;
    }
    // Looked up afresh on each call; null while the form does not exist, which several tests rely
    // on.
    QWidget *editor() const { return m_env->window->findChild<QWidget *>("mp-lines-editor"); }
    // The row fields named `name` of the editor, in order.
    QList<QLineEdit *> fields(const QString &name) const
    {
        // A closed editor gives an empty list, so the result can be polled while rows come and go.
        // Index 0 is the delivery line, then come the pay rows, then the deductions: the default
        // page gives 配送, Corte, Aluguel.
        QList<QLineEdit *> out;
        if (QWidget *form = editor())
            for (QLineEdit *edit : form->findChildren<QLineEdit *>(name))
                out << edit;
        return out;
    }
    // QLineEdit emits textEdited for user input but not for setText(), so the signal is sent by
    // hand for code that listens to it.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        Q_EMIT field->textEdited(text);
    }
    // A failed QVERIFY2 leaves just this helper; the test is marked as failed but its body runs
    // on.
    void click(const QString &name) const
    {
        QWidget *form = editor();
        QAbstractButton *button = form ? form->findChild<QAbstractButton *>(name) : nullptr;
        QVERIFY2(button, qPrintable(name));
        button->click();
    }
    // Returns false if the dialog's button does not become visible in time, so callers wrap it in
    // QVERIFY.
    bool answerConfirm(bool yes)
    {
        QPushButton *button = nullptr;
        const QString key = yes ? QStringLiteral("confirm-ok") : QStringLiteral("confirm-cancel");
        if (!kWaitFor([&] {
                button = m_env->window->findChild<QPushButton *>(key);
                return button && button->isVisible();
            }))
            return false;
        button->click();
        return true;
    }
    // The button toggles, so this must be called with the editor closed; a second click hides it
    // again, as the wide table test shows.
    void openEditor() const
    {
        auto *edit = m_env->window->findChild<MpBtn *>("mfg-payment-edit-lines");
        QVERIFY(edit);
        edit->click();
        QVERIFY(kWaitFor([this] { return editor() && editor()->isVisible(); }));
    }

private Q_SLOTS:
    // Qt Test runs all test functions on one object, and this before each of them and each data
    // row. What an earlier test changed must therefore be put back here.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_held.clear();
        m_holdPosts = false;
        m_postStatus = "200";
        m_postBody = R"({"message":"Salvo"})";
    }
    void cleanup()
    {
        // Held exchanges are let go before the environment that owns the server.
        m_held.clear();
        m_env.reset();
    }

    // A subtotal counts as zero when its value is zero or when it does not read as a plain number.
    // "1,000" and "0x10" thus count as zero, while infinities and NaN do not.
    void subtotalsThatCountAsZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zero");
        QTest::newRow("0") << QStringLiteral("0") << true;
        QTest::newRow("-0.0 padded") << QStringLiteral(" -0.0 ") << true;
        QTest::newRow("0e5") << QStringLiteral("0e5") << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("separator") << QStringLiteral("1,000") << true;
        QTest::newRow("currency") << QStringLiteral("¥5") << true;
        QTest::newRow("hexadecimal") << QStringLiteral("0x10") << true;
        QTest::newRow("5") << QStringLiteral("5") << false;
        QTest::newRow(".5") << QStringLiteral(".5") << false;
        QTest::newRow("1e3") << QStringLiteral("1e3") << false;
        QTest::newRow("inf") << QStringLiteral("-inf") << false;
        QTest::newRow("nan") << QStringLiteral("nan") << false;
    }
    void subtotalsThatCountAsZero()
    {
        QFETCH(QString, text);
        QFETCH(bool, zero);
        QCOMPARE(mpSubtotalIsZero(text), zero);
    }

    // Follows one save from the added rows through the question about zeros to the exact body and
    // the reload.
    void addedLinesAndTheSaveBody()
    {
        MfgPaymentDetailPage *page = open();
        QVERIFY(!editor());
        openEditor();
        // The delivery line first, its unit read-only; the item that is not a map is dropped.
        QCOMPARE(fields("mp-line-name").size(), 3);
        QVERIFY(fields("mp-line-unit").at(0)->isReadOnly());
        QVERIFY(!fields("mp-line-unit").at(1)->isReadOnly());
        // Narrow: every field carries its column's name as hint.
        QCOMPARE(fields("mp-line-qty").at(0)->placeholderText(), S::t(QStringLiteral("mp_c_qty")));

        // A new row goes to the end of its own group. The pay row lands at index 2 and pushes
        // Aluguel to 3, so the new deduction is at 4.
        click("mp-lines-add-pay");
        QVERIFY(kWaitFor([&] { return fields("mp-line-name").size() == 4; }));
        click("mp-lines-add-deduct");
        QVERIFY(kWaitFor([&] { return fields("mp-line-name").size() == 5; }));
        QCOMPARE(fields("mp-line-unit").at(2)->text(), QStringLiteral("個"));
        QCOMPARE(fields("mp-line-subtotal").at(2)->text(), QStringLiteral("0"));
        QCOMPARE(fields("mp-line-unit").at(4)->text(), QStringLiteral("式"));

        // Named lines that read as zero are asked about; "no" sends nothing.
        type(fields("mp-line-subtotal").at(0), QStringLiteral(" 1,000 "));
        // An emptied subtotal also counts as zero, and is sent as "0".
        type(fields("mp-line-subtotal").at(1), QString());
        click("mp-lines-save");
        QVERIFY(kWaitFor([&] {
            auto *message = m_env->window->findChild<QLabel *>("confirm-message");
            return message && message->isVisible();
        }));
        // The two added rows have a subtotal of 0 as well, but no name, so they are not listed.
        // The names replace the %s of the server's text.
        QCOMPARE(m_env->window->findChild<QLabel *>("confirm-message")->text(),
                 QStringLiteral("Zero: 配送、Corte?"));
        QVERIFY(answerConfirm(false));
        // Gives a wrongly sent request time to reach the server before the check that there is
        // none.
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        QVERIFY(page->isEditingLines());

        click("mp-lines-save");
        QVERIFY(answerConfirm(true));
        // Waiting for the POST alone would be too early: gets() is compared below without another
        // wait, so the page must have finished its work.
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        // What the body shows: " 1,000 " is trimmed but keeps its comma, the delivery line has no
        // unit, pay rows have no note although the server sent one, and deductions carry a note
        // even when it is empty. Unnamed rows are sent too.
        QCOMPARE(posts().first(),
                 QByteArray("{\"month\":\"2024-05\",\"gen_action\":\"save_lines\","
                            "\"statement_id\":12,"
                            "\"haisou\":{\"name\":\"配送\",\"qty\":\"3\",\"unit_price\":\"310\","
                            "\"subtotal\":\"1,000\"},"
                            "\"pay\":[{\"name\":\"Corte\",\"qty\":\"3\",\"unit\":\"個\","
                            "\"unit_price\":\"310\",\"subtotal\":\"0\"},"
                            "{\"name\":\"\",\"qty\":\"\",\"unit\":\"個\",\"unit_price\":\"\","
                            "\"subtotal\":\"0\"}],"
                            "\"deduct\":[{\"name\":\"Aluguel\",\"qty\":\"3\",\"unit\":\"個\","
                            "\"unit_price\":\"310\",\"subtotal\":\"8000\",\"note\":\"maio\"},"
                            "{\"name\":\"\",\"qty\":\"\",\"unit\":\"式\",\"unit_price\":\"\","
                            "\"subtotal\":\"0\",\"note\":\"\"}]}"));
        // Saved: the editor closes and the page shows the server's statement again.
        QCOMPARE(gets(), 2);
        QVERIFY(!page->isEditingLines());
        QVERIFY(page->isChanged());
        QCOMPARE(m_env->snack(), QStringLiteral("Salvo"));
    }

    // A 422 must leave the typed rows alone, so that the user can correct them and save again.
    void aRefusedSaveKeepsTheTypedLines()
    {
        MfgPaymentDetailPage *page = open();
        openEditor();
        // Without the delivery line the body has no "haisou".
        QList<QToolButton *> removes = editor()->findChildren<QToolButton *>("mp-line-remove");
        // The first remove button belongs to the delivery row, so "Corte" moves up to index 0.
        removes.first()->click();
        QVERIFY(kWaitFor([&] { return fields("mp-line-name").size() == 2; }));
        type(fields("mp-line-name").at(0), QStringLiteral("Corte novo"));
        m_postStatus = "422";
        m_postBody = R"({"message":"Linha inválida"})";
        click("mp-lines-save");
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !page->isBusy(); }));
        QVERIFY(kSettle());
        QVERIFY(!posts().first().contains("haisou"));
        QCOMPARE(m_env->snack(), QStringLiteral("Linha inválida"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // Still the first load. A reload here would replace the typed rows with the server's.
        QCOMPARE(gets(), 1);
        QVERIFY(page->isEditingLines());
        // Even a refused save marks the page as changed; a refused preview does not.
        QVERIFY(page->isChanged());
        QCOMPARE(fields("mp-line-name").at(0)->text(), QStringLiteral("Corte novo"));
        click("mp-lines-save");
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !page->isBusy(); }));
        // Equal bytes show that the refusal altered nothing in the form.
        QCOMPARE(posts().at(1), posts().at(0));

        // Cancel: one reload, and the server's lines come back.
        click("mp-lines-cancel");
        // Both conditions are needed: the request is counted before its answer has been taken in.
        QVERIFY(kWaitFor([&] { return gets() == 2 && !page->loadCycle().isLoading(); }));
        QVERIFY(kSettle());
        QVERIFY(!page->isEditingLines());
        QVERIFY(page->lines().haisou);
        QCOMPARE(page->lines().pay.first()->name, QStringLiteral("Corte"));
    }

    // A preview sends the unsaved rows but must neither reload the statement nor mark it as
    // changed.
    void thePreviewShowsTheUnsavedLines()
    {
        MfgPaymentDetailPage *page = open();
        openEditor();
        type(fields("mp-line-name").at(1), QStringLiteral("Solda"));
        // With the answer held back, the spinner can be looked at for as long as needed.
        m_holdPosts = true;
        click("mp-lines-preview");
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        auto *spinner = m_env->window->findChild<QWidget *>("mp-preview-spinner");
        QVERIFY(spinner && spinner->isVisible());
        // Unlike a save, a running preview does not make the page busy.
        QVERIFY(!page->isBusy());
        const QByteArray sent = kBodyOf(m_held.first()->request());
        QVERIFY(sent.startsWith("{\"month\":\"2024-05\",\"gen_action\":\"preview_lines\","
                                "\"statement_id\":12,"));
        QVERIFY(sent.contains("\"name\":\"Solda\""));
        m_held.first()->respond(200, {{"Content-Type", "application/pdf"}}, kPdf);
        KPdfPreviewPage *preview = nullptr;
        QVERIFY(kWaitFor([&] {
            preview = m_env->window->findChild<KPdfPreviewPage *>("pdf-preview");
            return preview && preview->isVisible();
        }));
        // The spinner must be gone, not merely hidden, since findChild also finds hidden widgets.
        QVERIFY(!m_env->window->findChild<QWidget *>("mp-preview-spinner"));
        QCOMPARE(preview->fileName(), QStringLiteral("preview.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("Prévia"));
        QCOMPARE(preview->hint(), QStringLiteral("Nada foi salvo"));
        QCOMPARE(gets(), 1);
        QVERIFY(!page->isChanged());
        preview->findChild<QToolButton *>("pdf-preview-close")->click();
        QVERIFY(kSettle());

        // A refusal: a red message, the spinner gone, nothing else.
        m_holdPosts = false;
        // Any status but "200" makes the handler answer the preview with JSON.
        m_postStatus = "422";
        m_postBody = R"({"message":"x"})";
        click("mp-lines-preview");
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"x"; }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(!m_env->window->findChild<QWidget *>("mp-preview-spinner"));
        QCOMPARE(gets(), 1);
        QVERIFY(!page->isChanged());
        QVERIFY(page->isEditingLines());
    }

    void wideTableAndWhatTheServerAllows()
    {
        // The narrow environment from init() goes first; assigning directly would build the second
        // one while the first still exists.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 860));
        MfgPaymentDetailPage *page = open(viewPage(false));
        openEditor();
        QVERIFY(editor()->findChild<QWidget *>("mp-lines-header"));
        // The header row names the columns here, so the fields need no hints.
        QVERIFY(fields("mp-line-name").first()->placeholderText().isEmpty());
        // No template: no preview.
        QVERIFY(!editor()->findChild<MpBtn *>("mp-lines-preview"));
        // Hiding with the edit button keeps what was typed.
        type(fields("mp-line-qty").first(), QStringLiteral("99"));
        m_env->window->findChild<MpBtn *>("mfg-payment-edit-lines")->click();
        // Either way of closing is accepted, removed or hidden; what counts is that the typed 99
        // is there after reopening.
        QVERIFY(!editor() || !editor()->isVisible());
        page->toggleLinesEditor();
        QVERIFY(kWaitFor([this] { return editor() && editor()->isVisible(); }));
        QCOMPARE(fields("mp-line-qty").first()->text(), QStringLiteral("99"));

        // An answer that does not allow editing closes the editor and drops the button.
        m_view = compact(viewPage(false, false));
        // The reload gets the page just put in m_view, in which edit_lines is false.
        page->reload();
        QVERIFY(kWaitFor([&] { return gets() == 2 && !page->loadCycle().isLoading(); }));
        QVERIFY(kSettle());
        QVERIFY(!page->isEditingLines());
        QVERIFY(!m_env->window->findChild<MpBtn *>("mfg-payment-edit-lines"));
    }
};

// The class with Q_OBJECT lives in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TstMfgPaymentLines)
#include "tst_mfg_payment_lines.moc"
