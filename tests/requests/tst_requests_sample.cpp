#include "handlers/auth.h"
#include "request_test_env.h"
#include "sample_server.h"

#include "core/http_transport.h"
#include "screens/approvals/approvals_screen.h"
#include "screens/requests/attendance_request_form.h"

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
    void init()
    {
        m_env = std::make_unique<RequestTestEnv>(QSize(1440, 900));
        m_sample = std::make_unique<KSampleServer>(kSampleDataDir());
        QVERIFY(m_sample->listen(0));
        KHttpTransport::instance().setDevHosts("acme.brisel.test=" + m_sample->origin());
        kAwait(KSession::instance().signIn(kSampleDemoToken,
                                           kjson::parse(R"({"id":7})")->as_object()));
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void filesAnAbsence()
    {
        openNewAttendanceRequest(
            kjson::parse(R"({"kind":"absence","attendance_type":"paid_leave"})")->as_object());
        AttendanceRequestFormScreen *form = nullptr;
        QVERIFY(kWaitFor([&] {
            form = qobject_cast<AttendanceRequestFormScreen *>(m_env->navigator->top());
            return form && form->hasPage() && !form->isLoading();
        }));
        QVERIFY(!form->showsFailure());
        QCOMPARE(form->date(), QString("2026-03-02"));
        QCOMPARE(form->type(), QString("paid_leave"));
        form->reasonInput()->setPlainText("Consulta médica");
        kAwait(form->submit(false, false));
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
        QCOMPARE(screen->kinds(),
                 QStringList({"overtime", "absence", "correction", "purchase", "panel"}));
        QCOMPARE(screen->selectedKind().value_or(""), QString("overtime"));
        QVERIFY(m_env->window->findChild<QWidget *>("appr_board_card"));
        m_env->window->findChild<QAbstractButton *>("appr_approve_overtime_71")->click();
        QAbstractButton *submit = nullptr;
        QVERIFY(kWaitFor([&] {
            return submit = m_env->window->findChild<QAbstractButton *>("appr-sheet-submit");
        }));
        submit->click();
        QVERIFY(kWaitFor([&] { return screen->count("overtime") == 1; }));
        QCOMPARE(m_env->snack(), QString("Aprovado acima do limite: a diretoria foi avisada."));
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->summaryLoading() && !screen->listLoading(); }));
        QCOMPARE(screen->count("overtime"), 1);
    }
};

QTEST_MAIN(TstRequestsSample)
#include "tst_requests_sample.moc"
