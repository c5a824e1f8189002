/*
 * Checks how a run of the program begins: the language of the intro, the QA switches, and the way
 * from a failing secure store to the sign-in page. One test starts the built program as a process
 * of its own, while the others run KAppStart or its language function inside the test program.
 * There the process-wide hooks of KAppStart stand in for quitting and for loading the text scale,
 * and init() clears them before each test.
 */
#include "shell_test_env.h"

#include "desktop/qa_shot.h"
#include "kits/intro/velmar_desktop_intro_view.h"
#include "shell/app_start.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

namespace {

/// The program under test, as the build hands it over.
QString briselProgram()
{
    // Gives "" when the variable is not set; the test then fails with a message that names the
    // variable.
    return qEnvironmentVariable("BRISEL_PROGRAM");
}

// A file that cannot be opened reads as "", so a missing log fails the check on its contents.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestAppStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The hooks are static and outlive a test, while the lambdas put into them refer to that
    // test's local variables. Clearing them here keeps a later test from calling into a function
    // that has already returned.
    void init()
    {
        KAppStart::setTextScaleLoader({});
        KAppStart::setQuit({});
    }

    void introLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        // A known stored language wins over the device: "jp" gives "ja" on a Portuguese system. An
        // unknown one such as "xx" is passed over, so the Spanish device decides. A device
        // language outside the known ones, here French, ends at "ja".
        QTest::newRow("stored jp") << "jp"
                                   << "pt_BR.UTF-8"
                                   << "ja";
        QTest::newRow("stored en") << "en"
                                   << "ja_JP.UTF-8"
                                   << "en";
        QTest::newRow("Filipino device") << ""
                                         << "fil_PH.UTF-8"
                                         << "tl";
        QTest::newRow("French device") << ""
                                       << "fr_FR.UTF-8"
                                       << "ja";
        QTest::newRow("unknown stored value") << "xx"
                                              << "es_ES.UTF-8"
                                              << "es";
    }

    void introLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, device);
        QTemporaryDir dir;
        auto root = KServices::forTests(dir.path());
        if (!stored.isEmpty())
            KPrefs::instance().setString(QStringLiteral("brisel_lang"), stored);
        // QTEST compares with the column "expected" of the current row.
        QTEST(brisel::briselIntroLang(device), "expected");
    }

    // A refused size is no crash and no error status: the process ends with 0, and only the log
    // line and the absence of done.txt tell that no shot was made.
    void badQaSizeEndsTheRunQuietly()
    {
        const QString program = briselProgram();
        QVERIFY2(QFileInfo(program).isExecutable(),
                 qPrintable("BRISEL_PROGRAM names no program: " + program));
        QTemporaryDir out;
        QProcess process;
        process.start(program, {QStringLiteral("--qa-shot=") + out.path(),
                                QStringLiteral("--qa-size=100x100")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(readAll(out.filePath("log.txt")).contains("falhou: QA_SIZE_INVALID"));
        QVERIFY(!QFile::exists(out.filePath("done.txt")));
    }

    void qaSwitchesDecideTheRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("qaShot");
        QTest::addColumn<bool>("qaMode");
        QTest::newRow("bad size") << QStringList{"--qa-shot=OUT", "--qa-size=100x100"} << true
                                  << true << true;
        // The switch without a folder asks for no shot, yet it still puts the run in QA mode.
        QTest::newRow("empty shot") << QStringList{"--qa-shot="} << false << false << true;
        QTest::newRow("other qa switch")
            << QStringList{"--qa-interactive"} << false << false << true;
        QTest::newRow("none") << QStringList{} << false << false << false;
    }

    void qaSwitchesDecideTheRun()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir out;
        // The rows cannot know the temporary folder, so "--qa-shot=OUT" gets its real path here.
        arguments.replaceInStrings(QStringLiteral("OUT"), out.path());
        ShellTestEnv env;
        QList<int> quits;
        // Records the exit status in place of ending the test program.
        KAppStart::setQuit([&quits](int status) { quits << status; });
        QMainWindow window;
        auto *start = new KAppStart(&window, arguments);
        kAwait(start->run());
        QTEST(start->stopped(), "stopped");
        // A stopped run quits exactly once with 0, a normal one not at all. The next checks follow
        // the same split: a stopped run keeps its window off the screen and has no intro.
        QCOMPARE(quits, start->stopped() ? QList<int>{0} : QList<int>{});
        QCOMPARE(window.testAttribute(Qt::WA_DontShowOnScreen), start->stopped());
        QCOMPARE(bool(start->intro()), !start->stopped());
        if (start->stopped()) {
            QVERIFY(readAll(out.filePath("log.txt")).contains("falhou: QA_SIZE_INVALID"));
        } else {
            QTEST(start->qaShot(), "qaShot");
            QTEST(start->qaMode(), "qaMode");
        }
    }

    void failedSecureStoreOffersRetryAndTheListenerStaysSingle()
    {
        ShellTestEnv env;
        int loads = 0;
        KAppStart::setTextScaleLoader([&loads] { ++loads; });
        // Must be set before run(), because the start itself reads the token.
        ShellTestEnv::secure().failRead.insert(QStringLiteral("brisel_token"));
        QMainWindow window;
        window.resize(899, 700);
        auto *start = new KAppStart(&window, {});
        kAwait(start->run());
        window.show();
        VelmarIntro *intro = start->intro();
        QVERIFY(kWaitFor([&] { return intro->hasError(); }, 10000));
        // Three failed retries, then the store works again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            intro->errorView()->retryButton()->click();
            QVERIFY(kWaitFor([&] { return intro->hasError(); }));
        }
        ShellTestEnv::secure().failRead.clear();
        intro->errorView()->retryButton()->click();
        QVERIFY(kWaitFor([&] { return intro->appView() != nullptr; }, 10000));
        auto *app = qobject_cast<BriselApp *>(intro->appView());
        QVERIFY(app);
        // The store works again but holds no token, so the app opens at the sign-in page.
        QCOMPARE(app->home(), BriselApp::Home::SignIn);

        // Counts from here, leaving out loads made during the start. One run and four retries came
        // before; if each had added its own language listener, a single setLang() would load the
        // text scale more than once.
        loads = 0;
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
        QCOMPARE(loads, 1);
    }
};

QTEST_MAIN(TestAppStart)
#include "tst_app_start.moc"
