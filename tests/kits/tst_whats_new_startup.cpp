#include "handlers/auth.h"
#include "sample_server.h"
#include "test_support.h"

#include "app_main.h"
#include "brisel_build_config.h"
#include "core/http_transport.h"
#include "core/prefs.h"
#include "core/secure_box.h"
#include "kits/whats_new/notes_dialog.h"
#include "kits/whats_new/whats_new.h"
#include "shell/services.h"
#include "ui/theme/motion.h"

#include <QMainWindow>
#include <QTemporaryDir>

namespace {

const QString kSeen = QStringLiteral("velmar_whats_new.brisel.seen");

} // namespace

// Start-up end to end: the program's entry point, twice over one profile that holds a signed-in
// session, against the sample server.
class TestWhatsNewStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void notesShowOnceAfterAnUpdate_data()
    {
        QTest::addColumn<QString>("seen"); // stored before the first start; "" for none
        QTest::addColumn<bool>("shows");
        QTest::newRow("fresh profile") << QString() << false;
        QTest::newRow("updated from the previous release") << QStringLiteral("0.9.0") << true;
    }

    void notesShowOnceAfterAnUpdate()
    {
        QFETCH(QString, seen);
        QFETCH(bool, shows);
        const QString current = QString::fromUtf8(brisel::build::kFullVersion);
        KSampleServer sample(kSampleDataDir());
        QVERIFY(sample.listen(0));
        // The reception doorbell rings when the sample server starts; its card would cover the
        // shell and hold the notes back until someone closes it. Nobody is at the door here.
        sample.state()[QStringLiteral("doorbell.answered")] = true;
        // The work-habit question would cover the shell the same way: this account has answered.
        sample.state()[QStringLiteral("work_habits.") + QString::fromLatin1(kSampleDemoToken)] =
            QVariantMap{{QStringLiteral("status"), QStringLiteral("later")},
                        {QStringLiteral("ask"), false}};
        QTemporaryDir profile;
        for (int start = 0; start < 2; ++start) {
            std::unique_ptr<KServices> root = KServices::forTests(profile.path());
            KHttpTransport::instance().setDevHosts("core.brisel.test=" + sample.origin());
            auto &secure = static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend());
            secure.items().insert(QStringLiteral("brisel_token"),
                                  QString::fromLatin1(kSampleDemoToken));
            secure.items().insert(QStringLiteral("brisel_user"), QStringLiteral(R"({"id":42})"));
            if (start == 0 && !seen.isEmpty())
                KPrefs::instance().setString(kSeen, seen);
            VelmarWhatsNew &whatsNew = VelmarWhatsNew::instance();
            QVERIFY(!whatsNew.handledThisRun); // a new run of the program starts clean

            {
                QMainWindow window;
                window.resize(1280, 800);
                brisel::appMain(&window, {});
                window.show();
                QVERIFY(kWaitFor([&] { return whatsNew.handledThisRun; }, 15000));
                // The decision is acted on at once: the dialog is up, or the version marked.
                WhatsNewDialog *dialog = window.findChild<WhatsNewDialog *>();
                QCOMPARE(dialog != nullptr, shows && start == 0);
                if (dialog)
                    dialog->finish();
                QVERIFY(kWaitFor([&] { return KPrefs::instance().getString(kSeen) == current; }));
            }
            kAwait(KPrefs::instance().flush());
        }
    }
};

QTEST_MAIN(TestWhatsNewStartup)
#include "tst_whats_new_startup.moc"
