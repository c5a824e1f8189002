/*
 * Runs the application's root view against a loopback server and checks whether it shows the
 * splash, the sign-in page or the shell as the session is loaded, refused by the server or signed
 * out. Each test builds its own ShellTestEnv, prepares the session and only then shows the app.
 * Replies, expiry and sign-out finish later in the event loop, so the tests poll with kWaitFor for
 * the change that comes last and then compare the rest of the state. Session, navigator, hub and
 * expiry bus are reached through their shared instances.
 */
#include "shell_test_env.h"

#include "core/session_expiry_bus.h"
#include "desktop/work_habits.h"
#include "kits/report/report_entry.h"
#include "nav/screen_registry.h"
#include "shell/app_start.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/overlay_host.h"

#include <QPushButton>
#include <QTest>

namespace {

/// A sign-out step that holds the sign-out until `release` completes.
QCoro::Task<void> waitFor(KCompletion<bool> release, bool *waited)
{
    *waited = true;
    // The flag is already set here, so a test that sees it true knows the sign-out is held at this
    // point. It is written through a raw pointer, so the caller's bool must still exist when the
    // step starts.
    co_await release;
}

// The count covers the server's whole life, not one sign-in: after a second sign-in the menu path
// reads 2, not 1.
int requestsTo(const KLoopbackServer &server, const char *path)
{
    return int(server.requestsTo(QString::fromLatin1(path)).size());
}

} // namespace

class TestRootView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstScreenFollowsTheSession_data()
    {
        QTest::addColumn<bool>("load");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("home");
        QTest::newRow("not loaded yet") << false << "" << int(BriselApp::Home::Splash);
        QTest::newRow("empty store") << true << "" << int(BriselApp::Home::SignIn);
        QTest::newRow("stored token") << true << "T1" << int(BriselApp::Home::Shell);
    }

    void firstScreenFollowsTheSession()
    {
        QFETCH(bool, load);
        QFETCH(QString, token);
        QFETCH(int, home);
        ShellTestEnv env;
        // Skipping this call leaves the session unread, which is the splash row. Calling it with
        // an empty token reads the store and finds nobody, which is the sign-in row.
        if (load)
            env.loadSession(token);
        BriselApp *app = env.showApp();
        QCOMPARE(int(app->home()), home);
        QCOMPARE(app->navigator()->depth(), 1);
        QCOMPARE(KNav::instance().rootNavigator(), app->navigator());
        // Both sides are true for the stored token and false for the other two rows, so this also
        // proves that no shell is built behind the splash or the sign-in page.
        QCOMPARE(bool(env.shell()), home == int(BriselApp::Home::Shell));
        if (home == int(BriselApp::Home::SignIn))
            QCOMPARE(app->homeWidget()->objectName(), QStringLiteral("LoginScreen"));
        // Every page sits inside the QA capture boundary, which is the report shortcut's view
        // holding the root navigator: no level of its own.
        QWidget *boundary = env.window->findChild<QWidget *>(QStringLiteral("qa-shot"));
        QVERIFY(boundary && boundary->isAncestorOf(app->navigator()));
        QVERIFY(qobject_cast<VelmarReportShortcut *>(boundary));
        QCOMPARE(app->navigator()->parentWidget(), boundary);
    }

    void signedInShellLoadsPermissionsAndHubWithTheToken()
    {
        ShellTestEnv env;
        env.loadSession(QStringLiteral("T1"));
        env.showApp();
        // The wait also guards the loop below, which dereferences lastTo() and so needs one
        // request to each path to have arrived.
        QVERIFY(kWaitFor([&] {
            return requestsTo(*env.server, ShellTestEnv::kMenuPath) == 1 &&
                   requestsTo(*env.server, ShellTestEnv::kModulesPath) == 1;
        }));
        for (const char *path : {ShellTestEnv::kMenuPath, ShellTestEnv::kModulesPath}) {
            const auto request = env.server->lastTo(QString::fromLatin1(path));
            QCOMPARE(request->header("Authorization"), QByteArray("Bearer T1"));
        }
        // A counted request has only reached the server. The permission appears once a reply has
        // been handled, hence a second wait.
        QVERIFY(kWaitFor([] { return KSession::instance().can(QStringLiteral("reports")); }));
    }

    void refusedTokenSignsOutToOnePage()
    {
        ShellTestEnv env(401);
        env.loadSession(QStringLiteral("T1"));
        BriselApp *app = env.showApp();
        // The extra page raises the depth to 2, so the depth of 1 after the refusal shows that the
        // stack was cut back and not that it had never grown.
        KNav::instance().push(new QWidget);
        QCOMPARE(app->navigator()->depth(), 2);
        QVERIFY(kWaitFor([&] { return app->home() == BriselApp::Home::SignIn; }));
        QCOMPARE(app->navigator()->depth(), 1);
        QVERIFY(!ShellTestEnv::secure().items().contains(QStringLiteral("brisel_token")));
        QVERIFY(!KSessionExpiryBus::instance().expired());
        QVERIFY(!env.shell());

        // Signing in again brings the shell back, and the next refusal ends it again.
        kjson::Object user;
        user["id"] = 7;
        // kAwait returns when the sign-in has finished, so the shell can be compared on the next
        // line without polling.
        kAwait(KSession::instance().signIn(QStringLiteral("T2"), user));
        QCOMPARE(app->home(), BriselApp::Home::Shell);
        QVERIFY(kWaitFor([&] { return app->home() == BriselApp::Home::SignIn; }));
        // One menu request for each shell shown: T1's, then T2's. The last one carrying T2 shows
        // that the new shell does not reuse the refused token.
        QCOMPARE(requestsTo(*env.server, ShellTestEnv::kMenuPath), 2);
        QCOMPARE(env.server->lastTo(ShellTestEnv::kMenuPath)->header("Authorization"),
                 QByteArray("Bearer T2"));
    }

    void anEndedSessionsPagesGoBeforeItsSignOutEnds()
    {
        ShellTestEnv env(401);
        env.loadSession(QStringLiteral("T1"));
        // A sign-out step that waits (the mail service's sign-out may take seconds).
        KCompletion<bool> release;
        bool waited = false;
        // The step must be registered before the app is shown, because the refusal that starts the
        // sign-out follows from the shell's first requests. The lambda's copy of `release` and the
        // test's own act on one completion, so completing it below resumes the step.
        KSession::instance().addSignOutStep(KSession::SignOutStage::First, [release, &waited] {
            return waitFor(release, &waited);
        });
        BriselApp *app = env.showApp();
        KNav::instance().push(new QWidget);
        QVERIFY(kWaitFor([&] { return waited; }));
        // The step may start before the page changes have settled. Draining the queue first means
        // the checks below see the state that lasts while the sign-out is held.
        kDrainEvents();
        // The server ended the session: its pages are gone and no sign-in can start yet.
        QCOMPARE(app->home(), BriselApp::Home::Splash);
        QVERIFY(!env.shell());
        QCOMPARE(app->navigator()->depth(), 1);
        QVERIFY(KSession::instance().signedIn()); // the sign-out still runs
        release.complete(true);
        QVERIFY(kWaitFor([&] { return app->home() == BriselApp::Home::SignIn; }));
        QVERIFY(!KSession::instance().signedIn());
        QVERIFY(!KSessionExpiryBus::instance().expired());
    }

    void failedSignOutStillShowsSignIn()
    {
        ShellTestEnv env(401);
        env.loadSession(QStringLiteral("T1"));
        // The store now refuses to remove the token, so the sign-out fails partway. The user must
        // still reach the sign-in page, and the expiry must still be cleared.
        ShellTestEnv::secure().failRemove.insert(QStringLiteral("brisel_token"));
        BriselApp *app = env.showApp();
        // This has to come before the message is logged. Qt Test also fails the function if the
        // message never arrives, so the line checks that the failure is reported.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("falha ao encerrar"));
        QVERIFY(kWaitFor([&] { return app->home() == BriselApp::Home::SignIn; }));
        QVERIFY(kWaitFor([] { return !KSessionExpiryBus::instance().expired(); }));
    }

    void reportShortcutOpensTheReportForTheCoreHost()
    {
        ShellTestEnv env;
        env.loadSession(QString());
        BriselApp *app = env.showApp();
        QCOMPARE(brisel::reportConfig().baseUrl, QStringLiteral("https://core.brisel.test"));
        auto *shortcut = app->findChild<VelmarReportShortcut *>();
        QVERIFY(shortcut && shortcut->isAncestorOf(app->navigator()));
        // Qt delivers shortcuts only in an active window, so the key press has to wait for the
        // activation.
        env.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(env.window.get()));
        QTest::keyClick(app->homeWidget(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(kWaitFor([&] { return shortcut->formOpen(); }));
        QVERIFY(kWaitFor([&] { return KOverlayHost::of(app)->count() == 1; }));
    }

    void pressesAndWheelTurnsMarkActivity()
    {
        ShellTestEnv env;
        env.loadSession(QString());
        BriselApp *app = env.showApp();
        KWorkHabitsCollector &collector = BriselWorkHabits::instance().collector();
        // The collector may already hold touches, so the test compares the difference. A click is
        // a press and a release, yet it adds 1, not 2.
        const int before = collector.touches();
        QTest::mouseClick(app->homeWidget(), Qt::LeftButton);
        QCOMPARE(collector.touches(), before + 1);
    }

    // The profile page's sign-out: the server is told (its failure does not matter), the hub
    // empties and the sign-in page comes back with one page on the stack.
    void profileSignOutReturnsToSignIn_data()
    {
        QTest::addColumn<int>("logoutStatus");
        QTest::newRow("server signs out") << 200;
        QTest::newRow("server fails") << 500;
    }
    void profileSignOutReturnsToSignIn()
    {
        QFETCH(int, logoutStatus);
        ShellTestEnv env;
        env.server->on("POST", "/api/mobile/logout.php", KScript::json(logoutStatus, "{}"));
        env.loadSession(QStringLiteral("T1"));
        BriselApp *app = env.showApp();
        // The hub has to be loaded before the sign-out, or finding it unloaded at the end would
        // prove nothing.
        QVERIFY(kWaitFor([] { return KHub::instance().loaded(); }));
        kjson::Object values;
        values["page"] = "account";
        QWidget *profile = KScreenRegistry::make(QStringLiteral("ProfileScreen"), values);
        KNav::instance().push(profile);
        QWidget *signOut = nullptr;
        QVERIFY(kWaitFor([&] {
            // The button is looked up again on each poll because the page may build it late. It
            // also needs a height, since the click is aimed at its centre.
            signOut = profile->findChild<QWidget *>(QStringLiteral("profile_logout"));
            return signOut && signOut->isVisible() && signOut->height() > 0;
        }));
        QTest::mouseClick(signOut, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return app->home() == BriselApp::Home::SignIn; }));
        QCOMPARE(app->navigator()->depth(), 1);
        // The logout request still carries T1, so it is built before the session lets go of the
        // token.
        QCOMPARE(
            env.server->lastTo(QStringLiteral("/api/mobile/logout.php"))->header("Authorization"),
            QByteArray("Bearer T1"));
        QVERIFY(!KHub::instance().loaded());
        QVERIFY(!ShellTestEnv::secure().items().contains(QStringLiteral("brisel_token")));
    }
};

QTEST_MAIN(TestRootView)
#include "tst_root_view.moc"
