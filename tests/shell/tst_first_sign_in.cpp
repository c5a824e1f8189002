#include "handlers/auth.h"
#include "sample_server.h"
#include "test_support.h"

#include "app_main.h"
#include "brisel_build_config.h"
#include "core/http_transport.h"
#include "core/prefs.h"
#include "core/secure_box.h"
#include "desktop/doorbell_modal.h"
#include "desktop/work_habits.h"
#include "desktop/work_habits_ui.h"
#include "kits/whats_new/notes_dialog.h"
#include "kits/whats_new/whats_new.h"
#include "shell/services.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QTemporaryDir>

namespace {

const QString kSeen = QStringLiteral("velmar_whats_new.brisel.seen");

/// The place of the overlay that holds `inside` among its host's overlays, bottom first; -1
/// when it is in none.
int layerOf(QWidget *inside)
{
    KOverlayHost *host = inside ? KOverlayHost::find(inside) : nullptr;
    for (int i = 0; host && i < host->count(); ++i) {
        if (QWidget *surface = host->surfaceAt(i); surface && surface->isAncestorOf(inside))
            return i;
    }
    return -1;
}

void click(QWidget *window, const QString &name)
{
    auto *button = window->findChild<QAbstractButton *>(name);
    QVERIFY2(button && button->isVisible(), qPrintable(name));
    button->click();
}

} // namespace

// The dialogs a user meets after signing in, through the program's entry point against the
// sample server, one profile over several starts: the work-habit question as soon as the
// server asks, the reception doorbell's card over it when a visitor rings, the release notes
// only once nothing covers the shell; "Not now" holds for the user at the next start and after
// signing in again.
class TestFirstSignIn : public QObject {
    Q_OBJECT

    KSampleServer m_sample{kSampleDataDir()};
    QTemporaryDir m_profile;

    /// One start of the program with `token` in the secure store; `during` runs while its
    /// window is up.
    template <typename During>
    void start(const QString &token, During during)
    {
        std::unique_ptr<KServices> root = KServices::forTests(m_profile.path());
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + m_sample.origin());
        auto &secure = static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend());
        secure.items().insert(QStringLiteral("brisel_token"), token);
        secure.items().insert(QStringLiteral("brisel_user"), QStringLiteral(R"({"id":42})"));
        {
            QMainWindow window;
            window.resize(1280, 800);
            brisel::appMain(&window, {});
            window.show();
            during(window);
        }
        kAwait(KPrefs::instance().flush());
    }

    QString signIn(const QString &email)
    {
        const QString token = kSampleIssueToken(m_sample);
        m_sample.state().insert(QStringLiteral("auth.email.") + token, email);
        return token;
    }

private Q_SLOTS:
    void initTestCase()
    {
        KMotion::setFactor(0);
        QVERIFY(m_sample.listen(0));
        QVERIFY(m_profile.isValid());
    }

    void theDialogsComeInTurnAndNotNowHolds()
    {
        const QString current = QString::fromUtf8(brisel::build::kFullVersion);
        const QString ana = QStringLiteral("ana@velmar.test");

        // First start after an update, the visitor already ringing.
        start(signIn(ana), [&](QMainWindow &window) {
            KPrefs::instance().setString(kSeen, QStringLiteral("0.9.0"));
            VelmarWhatsNew &whatsNew = VelmarWhatsNew::instance();
            QVERIFY(
                kWaitFor([&] { return window.findChild<KWorkHabitsConsentDialog *>(); }, 10000));
            auto *question = window.findChild<KWorkHabitsConsentDialog *>();
            // The card comes 1.5 s after the shell, over the question; the notes' gate has
            // tried (900 ms) and waited under the question.
            QVERIFY(kWaitFor([&] { return window.findChild<KDoorbellModal *>(); }, 10000));
            auto *card = window.findChild<KDoorbellModal *>();
            QVERIFY(layerOf(card) > layerOf(question));
            QVERIFY(!whatsNew.handledThisRun);
            QVERIFY(!window.findChild<WhatsNewDialog *>());

            click(&window, QStringLiteral("doorbell-close"));
            QVERIFY(kWaitFor([&] { return !window.findChild<KDoorbellModal *>(); }));
            // The question is still up and alone: only a choice takes it away.
            QVERIFY(window.findChild<KWorkHabitsConsentDialog *>());
            QVERIFY(!window.findChild<WhatsNewDialog *>());

            click(&window, QStringLiteral("work-habits-later"));
            QVERIFY(kWaitFor([&] { return !window.findChild<KWorkHabitsConsentDialog *>(); }));
            QCOMPARE(BriselWorkHabits::instance().consent().status(), WorkHabitsStatus::later);
            // The notes follow once the shell is uncovered (the gate tries every 2 s).
            QVERIFY(kWaitFor([&] { return window.findChild<WhatsNewDialog *>(); }, 10000));
            window.findChild<WhatsNewDialog *>()->finish();
            QVERIFY(kWaitFor([&] { return KPrefs::instance().getString(kSeen) == current; }));
        });
        // Nobody is at the door any more.
        m_sample.state()[QStringLiteral("doorbell.answered")] = true;

        // The next start, and a new sign-in of the same user: the server no longer asks, and
        // the notes were seen. Another user is asked.
        const std::pair<QString, bool> later[] = {
            {signIn(ana), false}, {signIn(QStringLiteral("carla.dias@velmar.test")), true}};
        for (const auto &[token, asked] : later) {
            start(token, [&](QMainWindow &window) {
                WorkHabitsConsent &consent = BriselWorkHabits::instance().consent();
                QVERIFY(kWaitFor([&] { return consent.loaded(); }, 10000));
                QCOMPARE(consent.ask(), asked);
                if (asked) {
                    QVERIFY(
                        kWaitFor([&] { return window.findChild<KWorkHabitsConsentDialog *>(); }));
                } else {
                    // The gate has run and found the notes seen.
                    QVERIFY(
                        kWaitFor([&] { return VelmarWhatsNew::instance().handledThisRun; }, 10000));
                    kDrainEvents();
                    QVERIFY(!window.findChild<KWorkHabitsConsentDialog *>());
                }
                QVERIFY(!window.findChild<WhatsNewDialog *>());
            });
        }
    }
};

QTEST_MAIN(TestFirstSignIn)
#include "tst_first_sign_in.moc"
