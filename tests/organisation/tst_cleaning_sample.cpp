/*
 * Opens the cleaning rota against the sample workspace server and checks what it shows for two
 * companies. Each test starts from a new environment and server made in init(), then calls open(),
 * which pushes the screen and returns once it holds a page or shows a failure. The second test
 * first points the shared transport, workspace and session singletons at the other company,
 * because the screen loads as soon as it is opened.
 */
#include "core/json_read.h"
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/workspace.h"
#include "screens/organisation/cleaning_screen.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>

/// The cleaning rota against the sample workspace server: the core company's rota confirmed
/// with a note, and the acme company's user without department.
class TstCleaningSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    CleaningScreen *open()
    {
        auto *screen = new CleaningScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // A failure ends this wait too and its result is dropped, so the returned screen may hold
        // no page; the tests check that themselves.
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment goes while the server is still there. Left to the destructor the order
        // would be the reverse, as members are destroyed from the last declared to the first.
        m_env.reset();
        m_sample.reset();
    }

    void acmeHasNoDepartment()
    {
        CleaningScreen *screen = open();
        QVERIFY(screen->page().has_value());
        QVERIFY(screen->tasks().isEmpty());
        QVERIFY(screen->findChild<KAlert *>(QStringLiteral("cleaning-no-department")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("cleaning-empty")));
    }

    void coreConfirmsATask()
    {
        // Both hosts lead to the one sample server. The mapping has to stand before the sign-in
        // and before the screen opens.
        KHttpTransport::instance().setDevHosts("acme.brisel.test=" + m_sample->origin() +
                                               ",core.brisel.test=" + m_sample->origin());
        auto core = KWorkspace::fromJson(
            kjson::parse(R"({"key":"velmar","name":"VELMAR","host":"core.brisel.test"})").value());
        KWorkspaceStore::instance().applyEphemeral(*core);
        kAwait(
            KSession::instance().signIn(kSampleDemoToken, kjson::parse("{\"id\":7}")->as_object()));
        CleaningScreen *screen = open();
        // Three of five tasks done make the ring's 60%; the confirmation below makes it four of
        // five, 80%.
        QCOMPARE(screen->tasks().size(), 5);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("cleaning-ring"))->accessibleName(),
                 QStringLiteral("60%"));
        screen->findChild<CleaningTaskCard *>(QStringLiteral("cleaning-task-4"))->button()->click();
        CleaningConfirmSheet *sheet = nullptr;
        // The single equals sign is intended: the lambda stores the sheet it finds and returns it
        // as the condition, null until the sheet exists.
        QVERIFY(
            kWaitFor([&] { return sheet = m_env->window->findChild<CleaningConfirmSheet *>(); }));
        sheet->noteField()->setPlainText(QStringLiteral("Vestiário limpo."));
        sheet->findChild<QAbstractButton *>(QStringLiteral("cleaning-send"))->click();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Cleaning registered"; }));
        // The notice alone does not show that the rota has been loaded again, so the list and the
        // load cycle are awaited as well. isEmpty() comes first to keep at(4) off an empty list.
        QVERIFY(kWaitFor([&] {
            return !screen->tasks().isEmpty() && screen->tasks().at(4).mine &&
                   !screen->loadCycle().isLoading();
        }));
        QCOMPARE(screen->tasks().at(4).myReport, QStringLiteral("Vestiário limpo."));
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("cleaning-ring"))->accessibleName(),
                 QStringLiteral("80%"));
    }
};

QTEST_MAIN(TstCleaningSample)
#include "tst_cleaning_sample.moc"
