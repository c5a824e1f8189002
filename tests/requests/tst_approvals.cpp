/*
 * Drives the approvals inbox through its real widgets while a local HTTP server plays the backend.
 * Most tests call serve to script the answers and open to push the screen, then press buttons
 * found by object name and compare the posted bodies, the messages and the remaining items. Where
 * timing matters, a raw handler keeps the exchange unanswered, so the test can look at the screen
 * while a request is in flight. The last test needs no server and checks the overtime board's
 * figures and texts directly.
 */
#include "request_test_env.h"

#include "screens/approvals/approvals_screen.h"
#include "screens/requests/requests.h"
#include "ui/kit/date_picker.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kApprovals = QStringLiteral("/api/mobile/brisel/v1/approvals.php");
const QString kPanel = QStringLiteral("/api/mobile/brisel/v1/pending_approvals.php");
const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");

// The first kind has a count of 0, so the inbox must pass over it and start with overtime. Only
// overtime has a label, which leaves absence to show its key.
const QByteArray kSummary =
    R"({"kinds":["absence","overtime","purchase"],"counts":{"absence":0,"overtime":3,"purchase":1},)"
    R"("labels":{"overtime":"Hora extra"},"extra":[{"key":"registrations","label":"Cadastros","count":1}]})";
// Item 2 alone refuses approval; the others leave can_approve out, which counts as allowed.
const QByteArray kOvertime =
    R"({"items":[{"id":1,"kind":"overtime","person_name":"Bruno","date":"2026-03-02","minutes":90},)"
    R"({"id":2,"kind":"overtime","person_name":"Carla","date":"2026-03-03","can_approve":false},)"
    R"({"id":3,"kind":"overtime","person_name":"Daiki","date":"2026-03-04"}]})";
// The empty receipt deadline is for the test to fill in, while the finance date is already set.
// The quantities 2.0 and 2.5 check how whole and broken numbers are shown.
const QByteArray kPurchase =
    R"({"items":[{"id":31,"kind":"purchase","person_name":"Bruno","title":"Pastilhas",)"
    R"("receipt_deadline":"","finance_due_date":"2026-03-31","items":[{"name":"A","quantity":2.0},)"
    R"({"name":"B","quantity":2.5}]}]})";

// Mimics what the decision sheet returns. The test is for null, not empty: without a receipt
// argument both date keys stay out, while an empty string would still add both.
QVariantMap answerOf(const QString &reason, const QString &receipt = {}, const QString &due = {})
{
    QVariantMap answer{{"reason", reason}};
    if (!receipt.isNull()) {
        answer.insert("receipt_deadline", receipt);
        answer.insert("finance_due_date", due);
    }
    return answer;
}

} // namespace

class TstApprovals : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RequestTestEnv> m_env;
    // Becomes null by itself when the screen is destroyed, which lets a test wait for the inbox to
    // be gone.
    QPointer<ApprovalsScreen> m_screen;
    QByteArray m_summary; // the summary answer of now

    // Scripts the GET routes the inbox uses. A request without a kind is the summary; overtime and
    // purchase get their fixtures, and other kinds get an empty list.
    void serve(const QByteArray &summary, const QByteArray &panel = R"({"items":[]})")
    {
        m_summary = summary;
        // Reads m_summary at request time, so a test can assign a new summary and reload without
        // calling serve again.
        m_env->server->on("GET", kApprovals, [this](const KLocalHttpRequest &r) {
            const QString kind = r.queryValue("kind");
            if (kind == "overtime")
                return KScript::json(200, kOvertime);
            if (kind == "purchase")
                return KScript::json(200, kPurchase);
            if (!kind.isEmpty())
                return KScript::json(200, R"({"items":[]})");
            return KScript::json(200, m_summary);
        });
        m_env->server->on("GET", kPanel, KScript::json(200, panel));
        // The modules are asked for again after a decision, so this route needs an answer too.
        m_env->server->on("GET", kModules, KScript::json(200, R"({"modules":[]})"));
    }
    // Pushes the inbox and waits until summary and list have settled with at least one item shown.
    // An inbox that stays empty never meets this condition, so tests of empty or held-back answers
    // push the screen themselves.
    ApprovalsScreen *open(std::optional<QString> kind = std::nullopt)
    {
        m_screen = new ApprovalsScreen(std::move(kind));
        m_env->navigator->push(m_screen);
        kWaitFor([&] {
            return m_screen && !m_screen->summaryLoading() && !m_screen->listLoading() &&
                   m_screen->selectedKind() && !m_screen->shownItems().isEmpty();
        });
        return m_screen;
    }
    // Searches the whole window, so it finds buttons of open sheets as well as those of the
    // screen, and gives null when there is none.
    QAbstractButton *button(const QString &name) const
    {
        return m_env->window->findChild<QAbstractButton *>(name);
    }
    // Lists and decisions share a path, so the method is what separates them.
    QList<KLocalHttpRequest> posts(const QString &path) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(path)) {
            if (r.method == "POST")
                out << r;
        }
        return out;
    }
    /// The open decision sheet's parts.
    QPlainTextEdit *sheetReason() const
    {
        return m_env->window->findChild<QPlainTextEdit *>("appr-sheet-reason");
    }
    QAbstractButton *sheetSubmit() const { return button("appr-sheet-submit"); }

private Q_SLOTS:
    void init() { m_env = std::make_unique<RequestTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void loadsSummaryAndPanelTogetherThenTheFirstWaitingKind()
    {
        serve(kSummary);
        // The summary is answered only once the panel was asked for as well.
        std::shared_ptr<KLocalHttpExchange> summary;
        // Keeps the summary exchange open by storing it, and answers the kind lists at once.
        m_env->server->onRaw("GET", kApprovals, [&](std::shared_ptr<KLocalHttpExchange> e) {
            if (e->request().queryValue("kind").isEmpty())
                summary = e;
            else
                e->respondJson(200, kOvertime);
        });
        // Does not use open, whose wait for items could not end while the summary is still held.
        m_screen = new ApprovalsScreen;
        m_env->navigator->push(m_screen);
        // Passes only if the panel is requested without waiting for the summary; a screen that
        // loaded them one after the other would time out here.
        QVERIFY(kWaitFor([&] { return summary && m_env->server->lastTo(kPanel); }));
        summary->respondJson(200, kSummary);
        QVERIFY(kWaitFor([&] { return !m_screen->shownItems().isEmpty(); }));
        ApprovalsScreen *screen = m_screen;
        const QList<KLocalHttpRequest> gets = m_env->server->requestsTo(kApprovals);
        // One summary and one list: absence has a count of 0 and is never fetched.
        QCOMPARE(gets.size(), 2);
        QCOMPARE(RequestTestEnv::ownQuery(gets.at(1)), QString("kind=overtime"));
        QCOMPARE(screen->selectedKind().value_or(""), QString("overtime"));
        QCOMPARE(screen->shownItems().size(), 3);
        QVERIFY(button("appr_kind_overtime")->text().startsWith("Hora extra  3"));
        QCOMPARE(button("appr_kind_absence")->text(), QString("absence  0"));
        auto *approveCarla = button("appr_approve_overtime_2");
        // can_approve blocks only the approval; the same item can still be rejected.
        QVERIFY(approveCarla && !approveCarla->isEnabled());
        QVERIFY(button("appr_reject_overtime_2")->isEnabled());
    }

    // A screen reader finds a name on every control of the inbox it can press: the kinds, the
    // cards and their decisions.
    void everyControlReadsAName()
    {
        serve(kSummary);
        ApprovalsScreen *screen = open();
        QVERIFY(!screen->shownItems().isEmpty());
        const QStringList unnamed = kUnnamedControls(screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // Keeps the check above from passing merely because no controls were found.
        QVERIFY(!kNamedControls(screen).isEmpty());
    }

    void approvingAPurchaseSendsItsDates()
    {
        serve(kSummary);
        // The given kind wins over the first waiting one, which would be overtime.
        ApprovalsScreen *screen = open("purchase");
        QCOMPARE(screen->selectedKind().value_or(""), QString("purchase"));
        QStringList quantities;
        for (const QLabel *l : screen->findChildren<QLabel *>("appr-quantity"))
            quantities << l->text();
        // A whole quantity loses its decimals, so 2.0 reads as 2, while 2.5 keeps them.
        QCOMPARE(quantities, QStringList({"× 2", "× 2.5"}));

        // The body as the decision builds it, the sheet's dates last.
        QCOMPARE(
            kjson::serialize(ApprovalsScreen::decisionBody(
                ApprovalItem::fromJson(
                    kjson::parse(
                        R"({"id":31,"kind":"purchase","receipt_deadline":"","finance_due_date":"2026-03-31"})")
                        ->as_object()),
                true, false, answerOf("", "2026-03-10", "2026-03-31"))),
            QByteArray(
                R"({"kind":"purchase","id":31,"ticket_id":0,"decision":"approve","reason":"",)"
                R"("receipt_deadline":"2026-03-10","finance_due_date":"2026-03-31"})"));

        // Through the sheet: a day picked for the receipt deadline, the post held by the server.
        std::shared_ptr<KLocalHttpExchange> held;
        m_env->server->onRaw("POST", kApprovals,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held = e; });
        button("appr_approve_purchase_31")->click();
        QVERIFY(kWaitFor([&] { return button("appr-sheet-receipt"); }));
        button("appr-sheet-receipt")->click();
        KDatePicker *picker = nullptr;
        QVERIFY(kWaitFor([&] { return picker = m_env->window->findChild<KDatePicker *>(); }));
        // Taken relative to today, so the expected date has to be built from the same value below.
        const QDate day = QDate::currentDate().addDays(10);
        picker->findChild<QCalendarWidget *>()->setSelectedDate(day);
        picker->accept();
        // The chosen day must have reached the sheet before submitting, or the body would go out
        // without it.
        QVERIFY(kWaitFor([&] {
            return button("appr-sheet-receipt")->text().contains(day.toString(Qt::ISODate));
        }));
        sheetSubmit()->click();
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        // Only the receipt date was picked; the finance date comes along unchanged from the item.
        QCOMPARE(kBodyOf(held->request()),
                 R"({"kind":"purchase","id":31,"ticket_id":0,"decision":"approve","reason":"",)"
                 R"("receipt_deadline":")" +
                     day.toString(Qt::ISODate).toUtf8() + R"(","finance_due_date":"2026-03-31"})");
        // While the decision is in flight its button is disabled, so a second click opens no sheet
        // and sends no second post.
        QVERIFY(!button("appr_approve_purchase_31")->isEnabled());
        button("appr_approve_purchase_31")->click();
        // Lets everything else come to rest while the one held post stays unanswered.
        QVERIFY(kSettleHolding(1));
        QVERIFY(!sheetReason());
        QCOMPARE(posts(kApprovals).size(), 1);

        held->respondJson(200, "{}");
        // The item leaves the list only after the server's answer, and the count of its kind drops
        // from 1 to 0 with it.
        QVERIFY(kWaitFor([&] { return screen->shownItems().isEmpty(); }));
        QCOMPARE(screen->count("purchase"), 0);
        // The answer "{}" has no message, so the built-in text is shown.
        QCOMPARE(m_env->snack(), QString("Decision recorded."));
        QVERIFY(kWaitFor([&] {
            const auto r = m_env->server->lastTo(kModules);
            return r && RequestTestEnv::ownQuery(*r) == "ui_rev=71";
        }));
    }

    void rejectingNeedsAReasonAndAFailureReloads()
    {
        serve(kSummary);
        ApprovalsScreen *screen = open();
        m_env->server->on("POST", kApprovals, KScript::json(409, R"({"message":"Já decidido"})"));
        button("appr_reject_overtime_1")->click();
        QVERIFY(kWaitFor([&] { return sheetReason(); }));
        // The reason is measured without its surrounding spaces: " a " counts as one character and
        // is refused, while the two of "ok" are enough.
        for (const char *text : {"a", " a "}) {
            sheetReason()->setPlainText(text);
            QVERIFY2(!sheetSubmit()->isEnabled(), text);
        }
        sheetReason()->setPlainText("ok");
        QVERIFY(sheetSubmit()->isEnabled());
        // Counted before submitting, so the two requests expected later are the post itself and
        // one reload of the list.
        const int listGets = m_env->server->requestsTo(kApprovals).size();
        sheetSubmit()->click();
        QVERIFY(kWaitFor([&] { return m_env->snack() == "Já decidido"; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(
            kWaitFor([&] { return m_env->server->requestsTo(kApprovals).size() == listGets + 2; }));
        // The reload asks for the current kind only; the summary is not fetched again.
        QCOMPARE(RequestTestEnv::ownQuery(m_env->server->requestsTo(kApprovals).last()),
                 QString("kind=overtime"));
        QCOMPARE(
            kBodyOf(posts(kApprovals).last()),
            QByteArray(
                R"({"kind":"overtime","id":1,"ticket_id":0,"decision":"reject","reason":"ok"})"));
        QVERIFY(kWaitFor([&] { return !screen->listLoading(); }));
        // A refused decision removes nothing, so all three items are still there.
        QCOMPARE(screen->shownItems().size(), 3);
    }

    void panelOnly()
    {
        // With no kinds in the summary, the panel's own items are enough to create a kind. The "x"
        // entry is not an object and is left out, so the count is 1.
        serve(
            R"({"kinds":[]})",
            R"({"items":[{"task_id":"t1","label":"Contrato"},"x"],"labels":{"approve":"Aprovar","return":"Devolver"}})");
        m_env->server->on("POST", kPanel, KScript::json(200, R"({"message":"Devolvido"})"));
        ApprovalsScreen *screen = open();
        QCOMPARE(screen->kinds(), QStringList({"panel"}));
        QCOMPARE(button("appr_kind_panel")->text(), QString("Approval panel  1"));
        // The button texts come from the labels in the panel's answer.
        QCOMPARE(button("appr_approve_panel_t1")->text(), QString("Aprovar"));
        QCOMPARE(button("appr_reject_panel_t1")->text(), QString("Devolver"));
        button("appr_reject_panel_t1")->click();
        QVERIFY(kWaitFor([&] { return sheetReason(); }));
        sheetReason()->setPlainText("ok");
        sheetSubmit()->click();
        QVERIFY(kWaitFor([&] { return !posts(kPanel).isEmpty(); }));
        // Panel items go to the panel's own path, are named by task_id, and use "return" where the
        // other kinds use "reject".
        QCOMPARE(kBodyOf(posts(kPanel).last()),
                 QByteArray(R"({"task_id":"t1","decision":"return","reason":"ok"})"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == "Devolvido"; }));
    }

    void bulkApprovalSkipsAndGoesOneByOne()
    {
        serve(kSummary);
        ApprovalsScreen *screen = open();
        screen->setSelectionMode(true);
        screen->selectAllOrNone();
        // Select all takes in item 2 as well, although it cannot be approved; it is sorted out
        // only when the sheet opens, hence 3 on the button and 2 in the title.
        QCOMPARE(screen->selection().size(), 3);
        QCOMPARE(button("appr_bulk_approve")->text(), QString("Approve (3)"));
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("POST", kApprovals,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.push_back(e); });
        button("appr_bulk_approve")->click();
        QVERIFY(kWaitFor([&] { return sheetReason(); }));
        QCOMPARE(m_env->window->findChild<QLabel *>("appr-sheet-title")->text(),
                 QString("Approve 2 request(s)?"));
        QCOMPARE(m_env->window->findChild<QLabel *>("appr-sheet-skipped")->text(),
                 QString("1 that you cannot approve skipped"));
        sheetSubmit()->click();
        // Waits for the first post, then settles, so that a second one sent too early would show
        // up in the count.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(held.size(), size_t(1)); // the second waits for the first's answer
        QVERIFY(screen->bulkBusy());
        QVERIFY(!button("appr_bulk_approve")->isEnabled());
        held.at(0)->respondJson(200, "{}");
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // Item 2 is passed over, so the post after item 1 is for item 3.
        QVERIFY(kBodyOf(held.at(1)->request()).contains(R"("id":3)"));
        held.at(1)->respondJson(200, "{}");
        QVERIFY(kWaitFor([&] { return button("appr-bulk-summary-ok"); }));
        QCOMPARE(m_env->window->findChild<QLabel *>("appr-bulk-summary-title")->text(),
                 QString("2 approved"));
        // The approved items leave the selection and the list; the skipped one stays selected and
        // selection mode stays on.
        QCOMPARE(screen->selection(), QSet<QString>({"2"}));
        QVERIFY(screen->selectionMode());
        QCOMPARE(screen->shownItems().size(), 1);
        button("appr-bulk-summary-ok")->click();
    }

    void closingTheInboxMidRunStopsTheRun()
    {
        serve(kSummary);
        ApprovalsScreen *screen = open();
        screen->setSelectionMode(true);
        // Picks the two items that can be approved, so a run that went on would have a second post
        // to send.
        screen->toggleSelected("1", true);
        screen->toggleSelected("3", true);
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("POST", kApprovals,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held.push_back(e); });
        button("appr_bulk_approve")->click();
        QVERIFY(kWaitFor([&] { return sheetReason(); }));
        sheetSubmit()->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(m_env->window->findChild<QWidget *>("appr-bulk-progress"));
        // The inbox closes while the first decision is on its way.
        QVERIFY(screen);
        QVERIFY(m_env->navigator->pop());
        // From here on the raw screen pointer is dangling, so only m_screen may be used.
        QVERIFY(kWaitFor([&] { return !m_screen; }));
        // The answer arrives after the inbox is gone. It must neither crash nor start the post for
        // item 3.
        held.at(0)->respondJson(200, "{}");
        kDrainEvents();
        QCOMPARE(held.size(), size_t(1));
        QVERIFY(
            kWaitFor([&] { return !m_env->window->findChild<QWidget *>("appr-bulk-progress"); }));
        // A stopped run closes its progress display without showing a summary.
        QVERIFY(!button("appr-bulk-summary-ok"));
    }

    void bulkRunWhereEverythingFails()
    {
        serve(kSummary);
        ApprovalsScreen *screen = open();
        m_env->server->on("POST", kApprovals, KScript::json(500, R"({"message":"erro"})"));
        screen->setSelectionMode(true);
        screen->toggleSelected("1", true);
        screen->toggleSelected("3", true);
        button("appr_bulk_reject")->click();
        QVERIFY(kWaitFor([&] { return sheetReason(); }));
        sheetReason()->setPlainText("não");
        sheetSubmit()->click();
        QVERIFY(kWaitFor([&] { return button("appr-bulk-summary-ok"); }));
        // Both posts fail, yet the run reaches the second item: a failure is noted and the run
        // goes on.
        QCOMPARE(m_env->window->findChild<QLabel *>("appr-bulk-summary-title")->text(),
                 QString("0 rejected"));
        // One line for each failed item, made of its name, its date and the server's message.
        QCOMPARE(m_env->window->findChild<QLabel *>("appr-bulk-summary-failures")->text(),
                 QString("• Bruno 2026-03-02 — erro\n• Daiki 2026-03-04 — erro"));
        // Subtracting the posts leaves the reads, so the check below sees exactly one reload after
        // OK is pressed.
        const int gets = m_env->server->requestsTo(kApprovals).size() - posts(kApprovals).size();
        button("appr-bulk-summary-ok")->click();
        QVERIFY(kWaitFor([&] {
            return m_env->server->requestsTo(kApprovals).size() - posts(kApprovals).size() ==
                   gets + 1;
        }));
        QVERIFY(kWaitFor([&] { return !screen->listLoading(); }));
        // Nothing was decided, but the selection is still emptied after the reload.
        QVERIFY(screen->selection().isEmpty());
    }

    void emptyInboxAndFailures()
    {
        // Neither the summary nor the default panel has anything to offer, so the screen shows its
        // empty state.
        serve(R"({"kinds":[],"extra":[]})");
        auto *screen = new ApprovalsScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<QWidget *>("appr-empty"); }));

        // Here kinds is text instead of a list. Such a summary counts as a failed load, not as an
        // empty inbox.
        m_summary = R"({"kinds":"overtime"})";
        screen->reload();
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<QWidget *>("appr-error"); }));
    }

    void boardFigures()
    {
        const auto item = [](const char *json) {
            return OvertimeBoardItem::fromJson(kjson::parse(json)->as_object());
        };
        // 600 approved plus 120 requested minutes make 720, which is 60 above the limit of 660.
        // The projection text holds only spaces and counts as missing, so the explanation is put
        // together from the figures.
        const OvertimeBoardItem over = item(
            R"({"board_approved_minutes":600,"board_request_minutes":120,"board_projected_minutes":720,)"
            R"("board_limit_minutes":660,"board_over_minutes":60,"board_projection":"  "})");
        QCOMPARE(ZangyoBoardUi::explanation(over), QString("10h00 + 2h00 = 12h00 > 11h00"));
        QCOMPARE(ZangyoBoardUi::badgeText(over), QString("+1h00"));
        // The returned widget has no parent, so the test has to own it.
        std::unique_ptr<QWidget> rule(ZangyoBoardUi::rule(over));
        QCOMPARE(rule->objectName(), QString("appr_board_rule"));
        QCOMPARE(rule->findChild<QLabel *>("appr_board_over")->text(), QString("+1h00"));
        QVERIFY(!rule->findChild<QLabel *>("appr_board_note"));
        std::unique_ptr<QWidget> framed(ZangyoBoardUi::frame(true, new QWidget));
        QCOMPARE(framed->objectName(), QString("appr_board_card"));

        // Missing figures read as 0, and the texts are still built.
        QCOMPARE(ZangyoBoardUi::badgeText(item("{}")), QString("+0h00"));
        QCOMPARE(ZangyoBoardUi::explanation(item("{}")), QString("0h00 + 0h00 = 0h00 > 0h00"));
        // A badge text from the server is trimmed and takes the place of the computed +0h05.
        QCOMPARE(ZangyoBoardUi::badgeText(
                     item(R"({"board_badge":" Diretoria ","board_over_minutes":5})")),
                 QString("Diretoria"));
        // 605 minutes are 10 hours and 5 minutes; the minutes are padded to two digits, the hours
        // are not.
        QCOMPARE(ZangyoBoardUi::hm(605), QString("10h05"));
        QCOMPARE(ZangyoBoardUi::hm(45), QString("0h45"));
        // The sign is written separately, because -30 minutes have 0 whole hours and a zero cannot
        // carry it.
        QCOMPARE(ZangyoBoardUi::hm(-30), QString("-0h30"));
    }
};

QTEST_MAIN(TstApprovals)
#include "tst_approvals.moc"
