/*
 * Drives the request form, the approvals inbox, the history and the detail screens through their
 * window and checks what they show against sample data. Each test gets a new environment and a new
 * sample server from init(), then pushes or opens a screen, waits for it to load, and acts through
 * its methods or by clicking buttons found by object name. Loading is asynchronous, so a wait
 * usually asks for both data and the end of loading before anything is compared. The expected
 * counts belong to the sample data and must change with it.
 */
#include "request_test_env.h"
#include "sample_company.h"
#include "sample_workspace.h"

#include "core/http_transport.h"
#include "screens/approvals/approvals_screen.h"
#include "screens/requests/attendance_request_form.h"
#include "screens/requests/attendance_requests_screen.h"
#include "screens/requests/request_detail_screen.h"
#include "screens/requests/request_history_screen.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>

/// The request form and the approvals inbox against the sample workspace server.
class TstRequestsSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RequestTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

private Q_SLOTS:
    // Qt Test runs this before each test slot, and a failed check here makes it skip that slot, so
    // the tests use m_sample without a null check.
    void init()
    {
        m_env = std::make_unique<RequestTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment goes while the server still exists. Left to the destructor the order
        // would be the opposite, since members are destroyed in reverse order of declaration.
        m_env.reset();
        m_sample.reset();
    }

    void filesAnAbsence()
    {
        openNewAttendanceRequest(
            kjson::parse(R"({"kind":"absence","attendance_type":"paid_leave"})")->as_object());
        AttendanceRequestFormScreen *form = nullptr;
        QVERIFY(kWaitFor([&] {
            // Looked up again on each poll, because another screen may still be on top; the cast
            // then gives null and the wait goes on.
            form = qobject_cast<AttendanceRequestFormScreen *>(m_env->navigator->top());
            return form && form->hasPage() && !form->loadCycle().isLoading();
        }));
        QVERIFY(!form->showsFailure());
        // The opening arguments hold no date, so it was filled in on the way, while the type comes
        // from them.
        QCOMPARE(form->date(), QString("2026-03-02"));
        QCOMPARE(form->type(), QString("paid_leave"));
        form->reasonInput()->setPlainText("Consulta médica");
        kAwait(form->submit(false, false));
        // Reads the server's state instead of the form, which shows that the reason really
        // arrived. The size check returns on failure, so first() is not reached on an empty list.
        const QVariantList filed = m_sample->state().value("attendance_requests.filed").toList();
        QCOMPARE(filed.size(), 1);
        QCOMPARE(filed.first().toMap().value("reason").toString(), QString("Consulta médica"));
        QVERIFY(kWaitFor([&] {
            return m_env->navigator->top()->objectName() == "AttendanceRequestDetailScreen";
        }));
    }

    void decidesInTheInbox()
    {
        auto *screen = new ApprovalsScreen;
        m_env->navigator->push(screen);
        QVERIFY(
            kWaitFor([&] { return !screen->shownItems().isEmpty() && !screen->listLoading(); }));
        // The comparison depends on order.
        QCOMPARE(screen->kinds(),
                 QStringList({"overtime", "absence", "correction", "purchase", "panel"}));
        QCOMPARE(screen->selectedKind().value_or(""), QString("overtime"));
        QVERIFY(m_env->window->findChild<QWidget *>("appr_board_card"));
        m_env->window->findChild<QAbstractButton *>("appr_approve_overtime_71")->click();
        QAbstractButton *submit = nullptr;
        QVERIFY(kWaitFor([&] {
            // The assignment is intended: a null pointer keeps the wait going, and a found button
            // stays in submit for the click.
            return submit = m_env->window->findChild<QAbstractButton *>("appr-sheet-submit");
        }));
        submit->click();
        QVERIFY(kWaitFor([&] { return screen->count("overtime") == 1; }));
        QCOMPARE(m_env->snack(), QString("Approved above the limit: the board was told."));
        // The count must still be 1 in reloaded data, not just right after the decision.
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->summaryLoading() && !screen->listLoading(); }));
        QCOMPARE(screen->count("overtime"), 1);
    }

    void followsRequestsInTheHistory()
    {
        auto *history = new RequestHistoryScreen;
        KNav::instance().push(history);
        QVERIFY(kWaitFor([&] { return history->page() && !history->loadCycle().isLoading(); }));
        QCOMPARE(history->rows().size(), 10);
        // The history opens on the last three months up to the company's today.
        QCOMPARE(history->from(), kSampleCompanyToday().addDays(-90).toString(Qt::ISODate));
        QVERIFY(history->offersMore());
        history->loadMore();
        // The first page has 10 rows and the second adds 3, which exhausts the list.
        QVERIFY(kWaitFor([&] { return history->rows().size() == 13 && !history->loadingMore(); }));
        QVERIFY(!history->offersMore());
        history->chooseScope("all");
        QVERIFY(kWaitFor(
            [&] { return history->scope() == "all" && !history->loadCycle().isLoading(); }));
        QCOMPARE(history->page()->stats.value("total").toInt(), 24);
        // Changing scope drops the extra page, so the list is back to 10 rows, not 13.
        history->chooseScope("mine");
        QVERIFY(kWaitFor(
            [&] { return !history->loadCycle().isLoading() && history->rows().size() == 10; }));

        // The overtime over its limit: the board and the review button.
        auto *board = new AttendanceRequestDetailScreen("overtime", 12);
        KNav::instance().push(board);
        QVERIFY(kWaitFor([&] { return board->page().has_value(); }));
        QVERIFY(m_env->window->findChild<QWidget *>("appr_board_badge"));
        QVERIFY(m_env->window->findChild<QWidget *>("rd-review"));
        // Withdrawing it keeps it in the history as withdrawn.
        m_env->window->findChild<QAbstractButton *>("rd-withdraw")->click();
        QAbstractButton *ok = nullptr;
        QVERIFY(kWaitFor(
            [&] { return ok = m_env->window->findChild<QAbstractButton *>("request-ask-ok"); }));
        ok->click();
        QVERIFY(kWaitFor([&] {
            return board->page() && board->page()->status == QLatin1String("cancelled") &&
                   !board->busy();
        }));
        QVERIFY(!m_env->window->findChild<QWidget *>("rd-withdraw"));
        QVERIFY(m_env->window->findChild<QWidget *>("rd-withdrawn"));
        // Puts the history back on top, which the check after the deletion relies on.
        m_env->navigator->back();

        // Deleting another pending request takes it out of the list.
        auto *pending = new AttendanceRequestDetailScreen("absence", 5);
        KNav::instance().push(pending);
        QVERIFY(kWaitFor([&] { return pending->page().has_value(); }));
        QAbstractButton *remove = m_env->window->findChild<QAbstractButton *>("rd-delete");
        QVERIFY(remove);
        remove->click();
        // The variable still points to the button of the withdrawal question, and each poll
        // overwrites it.
        QVERIFY(kWaitFor(
            [&] { return ok = m_env->window->findChild<QAbstractButton *>("request-ask-ok"); }));
        ok->click();
        QVERIFY(kWaitFor([&] { return m_env->navigator->top() == history; }));
        QCOMPARE(m_env->snack(), QString("Request deleted."));
        history->chooseScope("all");
        QVERIFY(kWaitFor(
            [&] { return history->scope() == "all" && !history->loadCycle().isLoading(); }));
        // Of the 24 counted earlier the deleted request is gone and the withdrawn one still
        // counts, which gives 23.
        QCOMPARE(history->page()->stats.value("total").toInt(), 23);
    }

    void acmeWithoutApprovalsListsOwnRequests()
    {
        kAwait(KHub::instance().refresh());
        // Checked before has(), so that a false answer there means approvals are absent and not
        // that the hub has yet to load.
        QVERIFY(KHub::instance().loaded());
        QVERIFY(!KHub::instance().has("approvals"));
        KNav::instance().open("approvals");
        AttendanceRequestsScreen *list = nullptr;
        QVERIFY(kWaitFor([&] {
            list = qobject_cast<AttendanceRequestsScreen *>(m_env->navigator->top());
            return list && list->page() && !list->loadCycle().isLoading();
        }));
        // The same 13 own requests that the history reaches with both of its pages.
        QCOMPARE(list->findChildren<QWidget *>("ar-card").size(), 13);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it has to be included
// below, after the class definition.
QTEST_MAIN(TstRequestsSample)
#include "tst_requests_sample.moc"
