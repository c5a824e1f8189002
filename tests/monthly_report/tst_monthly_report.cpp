/*
 * Drives a real monthly report screen against a local scripted HTTP server and checks both what
 * the screen shows and what it sends. A test scripts the answers for one path, opens a screen,
 * acts through its state or its widgets, then compares the requests the server recorded with the
 * text on screen. Answers are either given at once or held back, and holding them is how the tests
 * reach the moments when a load or an action is still running. Requests finish on the event loop,
 * so a check on a result has to follow a wait, and a check that nothing happened follows a drain
 * of pending events.
 */
#include "multipart.h"
#include "screen_test_env.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "nav/screen_registry.h"
#include "screens/monthly_report/monthly_report_screen.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_state.h"
#include "ui/kit/error_pane.h"
#include "ui/theme/chip_style.h"

#include <QLineEdit>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

// Page loads and actions share this one path, so the tests tell them apart by method: GET loads
// the page, POST carries an action or an upload.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/monthly_report_page.php");

kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return kjson::object(value ? &*value : nullptr);
}

/// A page of `month` with the override labels and `extra` members.
QByteArray page(const QByteArray &month = "2025-03", const QByteArray &extra = {})
{
    // The text of `extra` goes in just before the closing brace, so it must begin with a comma or
    // the JSON breaks: `,"confirmed":true` gives `"pdf_lang":"ja","confirmed":true}`. When `extra`
    // is empty the page has neither `can_edit` nor `override`.
    return "{\"month\":\"" + month +
           "\",\"labels\":{\"page_title\":\"Report\",\"override_title\":\"Override\","
           "\"override_active\":\"Override on\",\"override_prev_active\":\"Previous on\","
           "\"override_hint\":\"Replaces the figures\",\"last_update\":\"Updated\","
           "\"save_plain\":\"Save\",\"card_sales\":\"Sales\",\"card_out\":\"Out\"},"
           "\"pdf_lang\":\"ja\"" +
           extra + "}";
}

// Starts with a comma because it is passed as the `extra` of page(). Some tests replace exact
// pieces of this text, such as `"source":""`, `"can_edit":true` or `"1200000"`; if the spelling
// here changes, those replacements match nothing and the tests run on an unaltered page.
const QByteArray kEditable =
    R"(,"can_edit":true,"override":{"current":true,"at":"2025-03-10","by":"Ana","source":"",)"
    R"("sales":"1200000","out":"800000"})";

} // namespace

class TstMonthlyReport : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Pushes a new screen and returns once its first load has ended, either with a page and
    // nothing busy or with the failure display. A test that holds back the first answer can't use
    // this, since neither condition would come true; it builds the screen itself. The result of
    // the wait is not checked here, so after a timeout the caller's own checks are what fail.
    MonthlyReportScreen *open(const QByteArray &args = "{}")
    {
        auto *screen = new MonthlyReportScreen(parsed(args));
        m_env->navigator->push(screen);
        kWaitFor([screen] {
            return (screen->state().page() && !screen->state().busy()) || screen->showsFailure();
        });
        return screen;
    }
    // Lists the queries of the GET requests alone, so its size is the number of page loads so far.
    // A load that names no month adds an empty string, which still counts.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "GET")
                out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Counts as well as contents matter here: several tests prove that an action was refused by
    // finding this list empty or no longer than before.
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == "POST")
                out << request;
        return out;
    }
    // Gives null when the field has not been built, which theOverrideSection uses as its sign that
    // the section can't be edited. Look the field up again after a load instead of keeping the
    // pointer, because a reload builds the fields anew.
    static QLineEdit *edit(QWidget *screen, const QString &name)
    {
        return screen->findChild<QLineEdit *>(QStringLiteral("mr-f-") + name);
    }
    /// Types `text` into a field as a user would (select all, then the new text).
    static void type(QLineEdit *field, const QString &text)
    {
        // With everything selected, insert() replaces the old text instead of adding to it.
        // textEdited is Qt's signal for edits by the user, which setText() does not send, so it is
        // raised here with the complete new text for whatever records typed values.
        field->selectAll();
        field->insert(text);
        Q_EMIT field->textEdited(field->text());
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and again for each data row, so
    // request counts start from zero every time and no script carries over.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup() { m_env.reset(); }

    // An empty month in the route arguments must act like a missing one: both rows expect a first
    // request with an empty query, not `month=`.
    void theMonthIsSentOnlyWhenKnown_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("first");
        QTest::newRow("route month") << QByteArray(R"({"month":"2025-03"})") << "month=2025-03";
        QTest::newRow("none") << QByteArray("{}") << "";
        QTest::newRow("empty") << QByteArray(R"({"month":""})") << "";
    }
    void theMonthIsSentOnlyWhenKnown()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, first);
        // The server answers 2025-02 even to the row that asks for 2025-03. The difference is what
        // proves that the month kept afterwards comes from the answer and not from the route.
        m_env->server->on("GET", kPath, KScript::json(200, page("2025-02")));
        MonthlyReportScreen *screen = open(args);
        QCOMPARE(queries(), QStringList{first});
        // The month the server answered with is the one sent from then on.
        QCOMPARE(screen->state().month(), QStringLiteral("2025-02"));
        screen->reload();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("month=2025-02"));
        QCOMPARE(screen->state().pdfLang(), QStringLiteral("ja"));
        QCOMPARE(screen->title(), QStringLiteral("Report"));
    }

    void theTitleWaitsForThePage()
    {
        Held held;
        // The handler only stores the exchange, so the request stays unanswered and the screen
        // stays in its loading state until respondJson() is called on it.
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        auto *screen = new MonthlyReportScreen;
        m_env->navigator->push(screen);
        // The request has to reach the server before the title is read and before `held.first()`
        // is used, as the list is empty until then.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(screen->title(), QStringLiteral("Loading…"));
        held.first()->respondJson(200, page());
        QVERIFY(kWaitFor([&] { return screen->title() == u"Report"; }));
    }

    // Guards against a late answer for a month the user has already left overwriting the month now
    // shown.
    void twoMonthsAnsweredInReverseShowTheSecond()
    {
        Held held;
        int served = 0;
        // Only the opening load is answered at once, so open() can return. The two later loads are
        // held, which lets the test choose the order of their answers.
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (++served == 1)
                exchange->respondJson(200, page());
            else
                held.append(exchange);
        });
        MonthlyReportScreen *screen = open();
        screen->state().setMonth(QStringLiteral("2025-01"));
        // Waiting here before choosing the next month fixes the order of the list: `held[0]` is
        // January and `held[1]` is February.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->state().setMonth(QStringLiteral("2025-02"));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // `mid(1)` drops the opening load, whose query is empty because no month was known yet.
        QCOMPARE(queries().mid(1), (QStringList{"month=2025-01", "month=2025-02"}));
        held[1]->respondJson(200, page("2025-02"));
        // The screen stops being busy although January is still unanswered: only the latest load
        // counts.
        QVERIFY(kWaitFor([&] { return !screen->state().busy(); }));
        // Created after February was handled, so that the one answer waited for below is
        // January's. Without that wait and the drain, the month could be compared before the late
        // answer had any chance to do harm.
        KAnswerCounter answers(kPath);
        held[0]->respondJson(200, page("2025-01"));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QCOMPARE(screen->state().month(), QStringLiteral("2025-02"));
        QCOMPARE(screen->state().page()->month, QStringLiteral("2025-02"));
        // Choosing the month shown loads nothing.
        screen->state().setMonth(QStringLiteral("2025-02"));
        kDrainEvents();
        // Three loads in all: the opening one, January and February. A fourth would mean that
        // choosing the month already shown had sent a request.
        QCOMPARE(queries().size(), 3);
    }

    void closingWhileALoadIsHeldAppliesNothing()
    {
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        auto *screen = new MonthlyReportScreen;
        // Placed directly instead of pushed on the navigator, because the test deletes this screen
        // itself.
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QPointer<MonthlyReportScreen> guard(screen);
        // The load is still pending at this point. Its answer arrives after the screen is gone,
        // and the test passes if handling it touches nothing that was deleted.
        delete screen;
        KAnswerCounter answers(kPath);
        held.first()->respondJson(200, page());
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QVERIFY(guard.isNull());
    }

    // The section starts open only when an override of the month itself is in force; one from the
    // previous month gives a pill but no updated line. The last row sends `can_edit` as the number
    // 1, which does not count as true: pill and updated line stay, but the fields and the save
    // button are not built.
    void theOverrideSection_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("startsOpen");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QString>("updated");
        QTest::addColumn<bool>("editable");
        QTest::newRow("in force, editor") << kEditable << true << QStringList{"Override on"}
                                          << "Updated: 2025-03-10 / Ana" << true;
        QTest::newRow("with its source")
            << QByteArray(kEditable).replace(R"("source":"")", R"("source":"Planilha")") << true
            << QStringList{"Override on"} << "Updated: 2025-03-10 / Ana / Planilha" << true;
        QTest::newRow("previous month's only")
            << QByteArray(R"(,"can_edit":true,"override":{"current":false,"prev":true,)"
                          R"("at":"2025-02-10","by":"Ana"})")
            << false << QStringList{"Previous on"} << "" << true;
        QTest::newRow("no override")
            << QByteArray(R"(,"can_edit":true)") << false << QStringList{} << "" << true;
        QTest::newRow("no right") << QByteArray(kEditable).replace(R"("can_edit":true)",
                                                                   R"("can_edit":1)")
                                  << true << QStringList{"Override on"}
                                  << "Updated: 2025-03-10 / Ana" << false;
    }
    void theOverrideSection()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, startsOpen);
        QFETCH(QStringList, pills);
        QFETCH(QString, updated);
        QFETCH(bool, editable);
        m_env->server->on("GET", kPath, KScript::json(200, page("2025-03", extra)));
        MonthlyReportScreen *screen = open();
        QCOMPARE(screen->state().overrideOpen(), startsOpen);
        // The content is not merely hidden while closed, it does not exist, so it has to be opened
        // before the fields and the updated line are looked for.
        if (!startsOpen) {
            // Closed: only the header; opening it shows the content.
            QVERIFY(!screen->findChild<QWidget *>("mr-override-updated"));
            auto *head = screen->findChild<QAbstractButton *>("mr-sec-override-head");
            QVERIFY(head);
            head->click();
            QVERIFY(screen->state().overrideOpen());
        }
        QStringList shown;
        for (const KChipLabel *pill : screen->findChildren<KChipLabel *>()) {
            // Chips from other parts of the page are left out by their object name. Both kinds of
            // override pill are expected in the same two colours.
            if (pill->objectName().startsWith(u"mr-override")) {
                shown << pill->text();
                QCOMPARE(pill->chipStyle().tone.bg.name(QColor::HexRgb), QStringLiteral("#eff6ff"));
                QCOMPARE(pill->chipStyle().tone.fg.name(QColor::HexRgb), QStringLiteral("#1d4ed8"));
            }
        }
        QCOMPARE(shown, pills);
        auto *line = screen->findChild<QWidget *>("mr-override-updated");
        // The line must be absent, not blank, when there is nothing to tell. An empty `updated` in
        // the data row therefore means that no such widget exists.
        QCOMPARE(line != nullptr, !updated.isEmpty());
        if (line)
            QCOMPARE(line->findChild<QLabel *>()->text(), updated);
        QCOMPARE(edit(screen, "ov_sales") != nullptr, editable);
        QCOMPARE(screen->findChild<KMrButton *>("mr-override") != nullptr, editable);
    }

    void theOverrideSavesTheThreeFields()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page("2025-03", kEditable)));
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Salvo"})"));
        MonthlyReportScreen *screen = open();
        QCOMPARE(edit(screen, "ov_sales")->text(), QStringLiteral("1200000"));
        QVERIFY(!edit(screen, "ov_sales")->isReadOnly());
        QVERIFY(edit(screen, "ov_sales")->alignment() & Qt::AlignRight);
        QVERIFY(edit(screen, "ov_src")->alignment() & Qt::AlignLeft);
        // The page's source is empty, so `Planilha` in the body can only come from typing, while
        // the two amounts are sent as the page gave them.
        type(edit(screen, "ov_src"), QStringLiteral("Planilha"));
        auto *save = screen->findChild<KMrButton *>("mr-override");
        QVERIFY(save->isEnabled());
        QVERIFY(!save->primary());
        save->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // Compared byte for byte, so the order of the members matters and the amounts must stay
        // strings: `"1200000"`, not 1200000. The month comes last.
        QCOMPARE(kBodyOf(posts().first()),
                 QByteArray(R"({"action":"save_override","override_sales":"1200000",)"
                            R"("override_out":"800000","override_source":"Planilha",)"
                            R"("month":"2025-03"})"));
    }

    // Confirming a month locks the fields but does not remove them, unlike a missing right to
    // edit. The month can still be read.
    void aConfirmedMonthLocksTheOverride()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, page("2025-02", kEditable + R"(,"confirmed":true)")));
        MonthlyReportScreen *screen = open();
        for (const char *name : {"ov_sales", "ov_out", "ov_src"})
            QVERIFY2(edit(screen, name)->isReadOnly(), name);
        auto *save = screen->findChild<KMrButton *>("mr-override");
        QVERIFY(!save->isEnabled());
        // QAbstractButton ignores click() while disabled, so this stands for a user pressing the
        // locked button; the drain gives a stray request time to show up.
        save->click();
        kDrainEvents();
        QVERIFY(posts().isEmpty());
    }

    // Only a successful action loads the page again. A refusal shows the server's message, and an
    // empty message gives an empty snack rather than a text made up by the client.
    void anActionsOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("saved") << 200 << QByteArray(R"({"message":"Salvo"})") << "Salvo" << true;
        QTest::newRow("refused") << 422 << QByteArray(R"({"message":"Mês fechado"})")
                                 << "Mês fechado" << false;
        QTest::newRow("refused without words")
            << 500 << QByteArray(R"({"message":""})") << "" << false;
    }
    void anActionsOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        QFETCH(bool, reloads);
        int served = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &) {
            ++served;
            QByteArray answer = page("2025-03", kEditable);
            // Pages after the first carry 1500000 for sales, so the sales field tells whether the
            // screen was rebuilt from a new page.
            if (served > 1)
                answer.replace("\"1200000\"", "\"1500000\"");
            return KScript::json(200, answer);
        });
        m_env->server->on("POST", kPath, KScript::json(status, body));
        MonthlyReportScreen *screen = open();
        type(edit(screen, "ov_out"), QStringLiteral("999"));
        kjson::Object action;
        action["action"] = "save_notes";
        action["notes"] = "Fechamento ok";
        // A wrong month on purpose. post() puts the screen's own month in its place, so the body
        // below ends in 2025-03.
        action["month"] = "1999-01";
        // Started without waiting, so that the busy state can be seen. It must already hold when
        // this call returns, since the next checks run before any event is handled.
        kDetach(screen->state().post(std::move(action)), QStringLiteral("test"));
        QVERIFY(screen->state().busy());
        QVERIFY(edit(screen, "ov_out")->isReadOnly());
        QVERIFY(!screen->findChild<KMrButton *>("mr-override")->isEnabled());
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !screen->state().busy(); }));
        QVERIFY(kWaitFor([&] { return m_env->snack() == snack; }));
        kDrainEvents();
        QCOMPARE(
            kBodyOf(posts().first()),
            QByteArray(R"({"action":"save_notes","notes":"Fechamento ok","month":"2025-03"})"));
        // One load for a refusal, two after a success. The drain above lets an unwanted reload
        // show itself before the count.
        QCOMPARE(queries().size(), reloads ? 2 : 1);
        // A reload builds every field from the new page, but what was typed and not saved
        // stays; a refusal keeps it too.
        QCOMPARE(edit(screen, "ov_out")->text(), QStringLiteral("999"));
        QCOMPARE(edit(screen, "ov_sales")->text(),
                 reloads ? QStringLiteral("1500000") : QStringLiteral("1200000"));
        QVERIFY(!edit(screen, "ov_out")->isReadOnly());
    }

    void aFailureWithoutAServerMessageShowsTheSharedText()
    {
        // Every failure of the client is an API error; anything else thrown on the way (a
        // broken form device, a parser) shows the shared text.
        QCOMPARE(KMonthlyReportState::actionFailureText(
                     std::make_exception_ptr(std::runtime_error("device"))),
                 QStringLiteral("Something went wrong."));
        // An API error has words meant for the user, so its message is passed on unchanged; the
        // plain runtime error above has its text `device` withheld.
        QCOMPARE(KMonthlyReportState::actionFailureText(
                     std::make_exception_ptr(KApiError(QStringLiteral("Mês fechado"), 422, {}))),
                 QStringLiteral("Mês fechado"));
        // An upload whose file cannot be read is refused before anything is sent.
        m_env->server->on("GET", kPath, KScript::json(200, page("2025-03", kEditable)));
        MonthlyReportScreen *screen = open();
        KMultipartForm form;
        form.addFilePath(QStringLiteral("doc_file"), QStringLiteral("/nonexistent/doc.pdf"));
        // Awaiting works because the upload ends by itself without a request. Afterwards the
        // screen must not be left busy, and the page is not loaded again.
        kAwait(screen->state().upload(std::move(form)));
        QVERIFY(!screen->state().busy());
        QVERIFY(posts().isEmpty());
        QCOMPARE(queries().size(), 1);
    }

    void aSecondActionWhileBusySendsNothing()
    {
        Held held;
        m_env->server->on("GET", kPath, KScript::json(200, page("2025-03", kEditable)));
        m_env->server->onRaw("POST", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        MonthlyReportScreen *screen = open();
        // Detached because its answer is held: awaiting it here would block before the second
        // action could be tried.
        kDetach(screen->state().saveOverride(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        kjson::Object notes;
        notes["action"] = "save_notes";
        // This one can be awaited while the first still hangs, because an action that finds the
        // screen busy returns at once instead of queueing.
        kAwait(screen->state().post(std::move(notes)));
        kDrainEvents();
        QCOMPARE(posts().size(), 1);
        held.first()->respondJson(200, R"({"message":"Salvo"})");
        QVERIFY(kWaitFor([&] { return queries().size() == 2 && !screen->state().busy(); }));
    }

    // Loading a page and running an action both affect the busy state. The end of the load must
    // not clear it while the action is still waiting, or a second save could go out beside the
    // first.
    void aReloadDuringAnActionKeepsItTheOnlyOne()
    {
        Held held;
        m_env->server->on("GET", kPath, KScript::json(200, page("2025-03", kEditable)));
        m_env->server->onRaw("POST", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        MonthlyReportScreen *screen = open();
        kDetach(screen->state().saveOverride(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // A refresh lands while the save runs: still busy, and a second save or an upload
        // sends nothing.
        screen->reload();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QVERIFY(kSettleHolding(1));
        QVERIFY(screen->state().busy());
        QVERIFY(edit(screen, "ov_out")->isReadOnly());
        kAwait(screen->state().saveOverride());
        KMultipartForm form;
        form.addField(QStringLiteral("action"), QStringLiteral("upload_expense_doc"));
        // The file's bytes are given in memory, so the form itself can be sent; the upload is
        // turned away only because the save is still running.
        form.addFile(QStringLiteral("doc_file"), QStringLiteral("a.pdf"), "%PDF-1.4",
                     "application/pdf");
        kAwait(screen->state().upload(std::move(form)));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(posts().size(), 1);
        held.first()->respondJson(200, "{\"message\":\"Salvo\"}");
        // Three loads: the opening one, the refresh during the save, and the one that follows the
        // successful save. Only now do the fields unlock.
        QVERIFY(kWaitFor([&] { return queries().size() == 3 && !screen->state().busy(); }));
        QVERIFY(!edit(screen, "ov_out")->isReadOnly());
    }

    // Follows typed text through its three ends: it survives a reload, it is dropped once saved,
    // and it is dropped when another month is chosen.
    void typedFieldsOutliveAReloadUntilSaved()
    {
        int served = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &request) {
            ++served;
            const QByteArray month =
                request.queryValue("month") == u"2025-04" ? "2025-04" : "2025-03";
            QByteArray answer = page(month, kEditable);
            // Writes the load's number into the sales figure, so `2` in the field proves that the
            // second page is on display.
            answer.replace("\"1200000\"", "\"" + QByteArray::number(served) + "\"");
            return KScript::json(200, answer);
        });
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"Salvo\"}"));
        MonthlyReportScreen *screen = open();
        type(edit(screen, "ov_out"), QStringLiteral("999"));
        screen->reload();
        QVERIFY(kWaitFor([&] { return queries().size() == 2 && !screen->state().busy(); }));
        kDrainEvents();
        QCOMPARE(edit(screen, "ov_sales")->text(), QStringLiteral("2"));
        QCOMPARE(edit(screen, "ov_out")->text(), QStringLiteral("999"));
        // Saved: the next page's value shows again.
        kAwait(screen->state().saveOverride());
        QVERIFY(kWaitFor([&] { return queries().size() == 3 && !screen->state().busy(); }));
        kDrainEvents();
        QVERIFY(kBodyOf(posts().first()).contains("\"override_out\":\"999\""));
        // The scripted server does not store the save and keeps answering 800000. Seeing that
        // figure instead of 999 shows that the typed text was let go after the save.
        QCOMPARE(edit(screen, "ov_out")->text(), QStringLiteral("800000"));
        // Typed again, then another month: that month's values.
        type(edit(screen, "ov_out"), QStringLiteral("5"));
        screen->state().setMonth(QStringLiteral("2025-04"));
        QVERIFY(kWaitFor(
            [&] { return screen->state().month() == u"2025-04" && !screen->state().busy(); }));
        kDrainEvents();
        // Both months carry 800000, so a 5 still in the field would mean that text typed for March
        // had leaked into April.
        QCOMPARE(edit(screen, "ov_out")->text(), QStringLiteral("800000"));
    }

    // In contrast to post(), upload() adds no month: the caller must put it in the form. The part
    // names are compared in order, so an added or moved part fails too.
    void anUploadSendsTheCallersFormUnchanged()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page("2025-03", kEditable)));
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Salvo"})"));
        MonthlyReportScreen *screen = open();
        KMultipartForm form;
        form.addField(QStringLiteral("action"), QStringLiteral("upload_expense_doc"));
        form.addField(QStringLiteral("month"), QStringLiteral("2025-03"));
        form.addField(QStringLiteral("category_code"), QStringLiteral("payable_mr_personnel"));
        form.addFile(QStringLiteral("doc_file"), QStringLiteral("folha.pdf"), "%PDF-1.4 test",
                     "application/pdf");
        kDetach(screen->state().upload(std::move(form)), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        const KLocalHttpRequest sent = posts().first();
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(sent);
        QVERIFY(parts);
        QStringList names;
        for (const KSamplePart &part : *parts)
            names << part.name;
        QCOMPARE(names, (QStringList{"action", "month", "category_code", "doc_file"}));
        QCOMPARE(kSamplePart(*parts, "doc_file")->fileName, QStringLiteral("folha.pdf"));
        QCOMPARE(KScreenTestEnv::ownQuery(sent), QString());
        // A successful upload ends like any other action, with the server's message in the snack
        // and a fresh load of the page.
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Salvo" && queries().size() == 2; }));
    }

    // The target editor starts open when the total's target is missing or null and the month is
    // not confirmed; a target of 0 counts as set. The labour editor starts open when `labor_alloc`
    // is there without `active` being a true boolean, so the number 1 still opens it.
    void theEditorsOpenFromThePage_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("targets");
        QTest::addColumn<bool>("labor");
        QTest::newRow("no target, open month")
            << QByteArray(R"(,"dept_summary":{"total":{"sales":"1"}})") << true << false;
        QTest::newRow("null target")
            << QByteArray(R"(,"dept_summary":{"total":{"target":null}})") << true << false;
        QTest::newRow("a target") << QByteArray(R"(,"dept_summary":{"total":{"target":"5"}})")
                                  << false << false;
        QTest::newRow("no target, confirmed")
            << QByteArray(R"(,"confirmed":true,"dept_summary":{"total":{}})") << false << false;
        QTest::newRow("labour not active")
            << QByteArray(R"(,"dept_summary":{"total":{"target":0}},"labor_alloc":{"active":1})")
            << false << true;
        QTest::newRow("labour active") << QByteArray(R"(,"dept_summary":{"total":{"target":0}},)"
                                                     R"("labor_alloc":{"active":true})")
                                       << false << false;
    }
    void theEditorsOpenFromThePage()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, targets);
        QFETCH(bool, labor);
        m_env->server->on("GET", kPath, KScript::json(200, page("2025-03", extra)));
        MonthlyReportScreen *screen = open();
        QCOMPARE(screen->state().targetsOpen(), targets);
        QCOMPARE(screen->state().laborOpen(), labor);
        // A label the page does not carry reads as an empty text, not as its key.
        QCOMPARE(screen->state().t("missing"), QString());
    }

    void failuresShowThePaneThenTheBanner()
    {
        int served = 0;
        // The order of answers drives the whole test: load 1 fails, load 2 works, load 3 fails,
        // load 4 works. An extra request anywhere would shift the rest, which the final count of
        // four rules out.
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &) {
            ++served;
            if (served == 1)
                return KScript::json(500, R"({"message":"falhou"})");
            if (served == 3)
                return KScript::json(500, R"({"message":"Servidor ocupado"})");
            return KScript::json(200, page());
        });
        MonthlyReportScreen *screen = open();
        // With no page to show yet, a failure takes the whole screen. Once a page has loaded, the
        // next failure only adds a banner.
        QVERIFY(screen->showsFailure());
        auto *pane = screen->findChild<KErrorPane *>("screen-error");
        QVERIFY(pane);
        auto *retry = pane->findChild<QAbstractButton *>();
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return screen->state().page().has_value(); }));
        QVERIFY(!screen->showsFailure());

        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->showsReloadBanner(); }));
        auto *banner = screen->findChild<QWidget *>("screen-error-banner");
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->findChild<QWidget *>("screen-error-text")->findChild<QLabel *>()->text(),
                 QStringLiteral("Servidor ocupado"));
        // The banner stands above the page, which stays.
        auto *scroll = screen->findChild<QWidget *>("monthly-report-scroll");
        // Both corners are mapped to the screen because the two widgets may have different
        // parents, and positions from different parents can't be compared.
        QVERIFY(banner->mapTo(screen, QPoint(0, 0)).y() < scroll->mapTo(screen, QPoint(0, 0)).y());
        QVERIFY(screen->findChild<QWidget *>("monthly-report-page"));
        auto *bannerRetry = banner->findChild<QAbstractButton *>("screen-error-retry");
        QVERIFY(bannerRetry);
        bannerRetry->click();
        QVERIFY(kWaitFor([&] { return !screen->showsReloadBanner(); }));
        QCOMPARE(served, 4);
    }

    void theRegistryMakesTheScreenFromTheRouteArguments()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page()));
        kjson::Object values;
        // The registry expects the route arguments nested under `args`, whereas the constructor
        // used in open() takes them directly.
        values["args"] = parsed(R"({"month":"2025-01"})");
        std::unique_ptr<QWidget> made(
            KScreenRegistry::make(QStringLiteral("MonthlyReportScreen"), values));
        auto *screen = qobject_cast<MonthlyReportScreen *>(made.get());
        QVERIFY(screen);
        // Read at once, without waiting for a load. The scripted page is for 2025-03, so 2025-01
        // can only have come from the arguments.
        QCOMPARE(screen->state().month(), QStringLiteral("2025-01"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// below for the test to link.
QTEST_MAIN(TstMonthlyReport)
#include "tst_monthly_report.moc"
