/*
 * Drives the profile screen in a window against a local scripted server and checks what is shown,
 * what is sent and what is stored. init() builds a new environment per test and registers two GET
 * answers: the account answer is put together at request time from m_accountStatus and m_account,
 * so a test sets those fields before it opens the screen, while the page answer is a fixture.
 * Tests push the screen with open(), look widgets up by object name and compare the requests the
 * server recorded. Session and preferences are singletons that the tests read directly.
 */
#include "manual_clock.h"
#include "screen_test_env.h"
#include "test_support.h"
#include "url_recorder.h"

#include "core/prefs.h"
#include "kits/login/login.h"
#include "kits/settings/settings.h"
#include "screens/profile/profile.h"
#include "screens/profile/profile_screen.h"
#include "ui/kit/record_list.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <ZXing/ReadBarcode.h>

namespace {

// The view reads the pixels of `grey` in place, so that image has to stay alive until ReadBarcode
// returns. A picture without a readable code gives an empty text, which then fails the caller's
// comparison.
QString decodeQr(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // QImage pads its scan lines to a multiple of four bytes, so the stride is passed as well: a
    // picture 90 pixels wide has 92 bytes per line, and reading it as 90 would slant the code.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view);
    return QString::fromStdWString(result.text());
}

const QString kAccount = QStringLiteral("/api/mobile/brisel/v1/account.php");
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/profile_page.php");

// The arguments are pasted in unescaped. The two addresses land inside quotes, while `pending` is
// raw JSON: the default is a bare null, and a pending request is passed as a whole object.
QByteArray accountJson(const QByteArray &webUrl, const QByteArray &privacyUrl,
                       const QByteArray &pending = "null")
{
    return "{\"profile\":{\"name\":\"Ana Lima\",\"email\":\"ana@acme.test\",\"role_label\":"
           "\"Supervisora\",\"department\":\"Linha 2\"},\"web_url\":\"" +
           webUrl + "\",\"privacy_url\":\"" + privacyUrl + "\",\"delete_request\":" + pending + "}";
}

} // namespace

class TestProfileSettings : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    /// Where `pictures` leaves its pictures (BRISEL_PROFILE_SHOTS names another folder).
    QTemporaryDir m_shots;
    // Read by the account handler when a request arrives, not when it is registered. init() sets
    // this and m_account back, so a failing status does not carry over to the next test.
    int m_accountStatus = 200;
    QByteArray m_account;

    // Does not wait for a particular widget or answer, so a test that needs loaded content waits
    // for it afterwards.
    ProfileScreen *open(const QString &tab = QStringLiteral("profile"))
    {
        auto *screen = new ProfileScreen(tab);
        m_env->navigator->push(screen);
        kDrainEvents();
        return screen;
    }
    // Returns the first visible match. isVisible() is false when an ancestor is hidden, so a
    // widget on a page that is not showing counts as absent, and `!named(...)` means the user
    // cannot see it.
    static QWidget *named(QWidget *root, const QString &name)
    {
        for (QWidget *w : root->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    // The lookup runs again at each poll, so the pointer belongs to the latest state of the
    // screen. A timeout is not reported here; it comes back as null.
    QWidget *waitFor(QWidget *root, const QString &name)
    {
        QWidget *found = nullptr;
        kWaitFor([&] { return (found = named(root, name)) != nullptr; });
        return found;
    }
    // The tabs are chosen by index, so this walks through 0 to 4 and stops once the id matches. An
    // id that no tab has leaves the last index chosen and raises no failure.
    void choose(ProfileScreen *screen, const QString &id)
    {
        VelmarSettingsTabs *tabs = screen->tabs();
        for (int i = 0; i < 5; ++i) {
            tabs->choose(i);
            kDrainEvents();
            if (tabs->currentId() == id)
                return;
        }
    }

private Q_SLOTS:
    void init()
    {
        m_accountStatus = 200;
        m_account = accountJson("https://acme.brisel.test/conta", "https://brisel.test/privacy");
        m_env = std::make_unique<KScreenTestEnv>(QSize(800, 860));
        m_env->server->on("GET", kAccount, [this](const KLocalHttpRequest &) {
            return KScript::json(m_accountStatus, m_account);
        });
        m_env->server->on("GET", kPage, KScript::json(200, kFixture("profile/profile_page.json")));
    }
    void cleanup() { m_env.reset(); }

    void layoutFollowsTheWidth()
    {
        ProfileScreen *screen = open();
        QCOMPARE(screen->tabs()->objectName(), QStringLiteral("profile-settings-tabs"));
        QVERIFY(kWaitFor([&] { return screen->tabs()->isSideLayout(); }));
        QCOMPARE(screen->findChild<QWidget *>("velmar-settings-side")->width(), 232);
        choose(screen, "about");
        // The window starts 800 wide, so 700 and then 800 cross the limit of 720 in both
        // directions. The chosen tab has to survive both changes of layout.
        for (int width : {700, 800}) {
            m_env->window->resize(width, 860);
            m_env->navigator->resize(width, 860);
            kDrainEvents();
            QCOMPARE(screen->tabs()->isSideLayout(), width >= 720);
            QCOMPARE(screen->tabs()->currentId(), QStringLiteral("about"));
        }
        kDrainEvents();
        // One request per address for the whole test: changing the layout must not load the data
        // again.
        QCOMPARE(m_env->server->requestsTo(kAccount).size(), 1);
        QCOMPARE(m_env->server->requestsTo(kPage).size(), 1);
    }

    // With a failed account request the name falls back to the session's display name. The account
    // tab still offers signing out and deletion, the two rows that need nothing from the answer;
    // the link rows are gone.
    void accountFailureKeepsTheSession()
    {
        m_accountStatus = 500;
        m_account = "{\"message\":\"down\"}";
        ProfileScreen *screen = open();
        QVERIFY(waitFor(screen, "profile_name"));
        kDrainEvents();
        QCOMPARE(static_cast<QLabel *>(named(screen, "profile_name"))->text(),
                 KSession::instance().displayName());
        choose(screen, "account");
        auto *rows = static_cast<KRecordList *>(waitFor(screen, "profile-account-rows"));
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->rowData(0)->key, QStringLiteral("profile_logout"));
        QCOMPARE(rows->rowData(1)->key, QStringLiteral("set_delete"));
    }

    // `keys` lists the expected rows in display order. The second case changes the host of the web
    // address and the scheme of the privacy address, and both link rows are expected to be left
    // out.
    void accountLinks_data()
    {
        QTest::addColumn<QByteArray>("web");
        QTest::addColumn<QByteArray>("privacy");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("both") << QByteArray("https://acme.brisel.test/conta")
                              << QByteArray("https://brisel.test/privacy")
                              << QStringList{"common_open_web", "set_privacy", "profile_logout",
                                             "set_delete"};
        QTest::newRow("untrusted and http")
            << QByteArray("https://evil.example/conta") << QByteArray("http://brisel.test/privacy")
            << QStringList{"profile_logout", "set_delete"};
    }
    void accountLinks()
    {
        QFETCH(QByteArray, web);
        QFETCH(QByteArray, privacy);
        QFETCH(QStringList, keys);
        m_account = accountJson(web, privacy);
        ProfileScreen *screen = open("account");
        KRecordList *rows = nullptr;
        // Two rows are also what a failed load shows, so the row count alone could match too early
        // in the second case. The wait therefore also needs the account request to have reached
        // the server.
        QVERIFY(kWaitFor([&] {
            rows = static_cast<KRecordList *>(named(screen, "profile-account-rows"));
            return rows && m_env->server->requestsTo(kAccount).size() == 1 &&
                   rows->rowCount() == keys.size();
        }));
        QStringList shown;
        for (int i = 0; i < rows->rowCount(); ++i)
            shown << rows->rowData(i)->key;
        QCOMPARE(shown, keys);
        // In the case that has the privacy link it is the second of four rows, hence index 1.
        if (keys.contains("set_privacy")) {
            KUrlRecorder recorder;
            QTest::mouseClick(rows->rowWidget(1), Qt::LeftButton);
            QCOMPARE(recorder.urls, QList<QUrl>{QUrl("https://brisel.test/privacy")});
        }
    }

    // Empty addresses remove both link rows, which puts the deletion row at index 1. The time is
    // cut from the stored moment: "2025-03-14 09:12:00" is shown as 2025-03-14.
    void pendingDeletionShowsItsDay()
    {
        m_account = accountJson("", "", "{\"created_at\":\"2025-03-14 09:12:00\"}");
        ProfileScreen *screen = open("account");
        KRecordList *rows = nullptr;
        QVERIFY(kWaitFor([&] {
            rows = static_cast<KRecordList *>(named(screen, "profile-account-rows"));
            return rows && rows->rowCount() == 2 && !rows->rowData(1)->subtitle.isEmpty();
        }));
        QCOMPARE(rows->rowData(1)->subtitle, QStringLiteral("Deletion requested on 2025-03-14"));
    }

    // Picks a language, offers to use it for the account too, lets the first attempt fail and the
    // second succeed, then goes back to following the device.
    void languageAndAccountLanguage()
    {
        int answers = 0;
        m_env->server->on("POST", kAccount, [&](const KLocalHttpRequest &) {
            return ++answers == 1 ? KScript::json(500, "{\"message\":\"x\"}")
                                  : KScript::json(200, "{\"ok\":true}");
        });
        ProfileScreen *screen = open("language");
        auto *list = static_cast<VelmarLangList *>(waitFor(screen, "profile-lang-list"));
        QVERIFY(list);
        QVERIFY(!named(screen, "set_account_lang"));
        for (VelmarLangItem *item : list->items()) {
            if (item->language().code == u"pt")
                item->click();
        }
        QVERIFY(kWaitFor([] { return KSession::instance().lang() == u"pt"; }));
        QCOMPARE(KPrefs::instance().getString("brisel_lang"), std::optional<QString>("pt"));
        auto *sync = static_cast<QPushButton *>(waitFor(screen, "set_account_lang"));
        QVERIFY(sync);
        // The label is expected in Portuguese, so this also checks that the new language has
        // reached the tab.
        QCOMPARE(sync->text(), QStringLiteral("Usar este idioma também nas notificações"));
        sync->click();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"x"; }));
        // A failed POST shows the server's message and keeps the button, so the user can try
        // again. The button is looked up anew for the second click.
        QVERIFY(named(screen, "set_account_lang"));
        static_cast<QPushButton *>(named(screen, "set_account_lang"))->click();
        QVERIFY(kWaitFor(
            [&] { return m_env->snack() == u"As notificações passam a chegar neste idioma."; }));
        // The body is compared byte for byte, so the order of its keys counts.
        QCOMPARE(kBodyOf(*m_env->server->lastTo(kAccount)),
                 QByteArray("{\"action\":\"set_lang\",\"lang\":\"pt\"}"));
        kDrainEvents();
        QVERIFY(!named(screen, "set_account_lang"));

        // Following the device forgets the stored language and marks its own entry.
        list = static_cast<VelmarLangList *>(waitFor(screen, "profile-lang-list"));
        list->items().first()->click();
        QVERIFY(kWaitFor([] { return KSession::instance().followsDevice(); }));
        // The preference must have no value at all; a stored empty string would still fail this
        // check.
        QVERIFY(!KPrefs::instance().getString("brisel_lang"));
        list = static_cast<VelmarLangList *>(waitFor(screen, "profile-lang-list"));
        // The list may be replaced after the language changes, so it is fetched again inside the
        // poll instead of relying on the earlier pointer.
        QVERIFY(kWaitFor([&] {
            list = static_cast<VelmarLangList *>(named(screen, "profile-lang-list"));
            return list && list->items().first()->isSelected();
        }));
    }

    // Switching on ends with a notice and the switch off again, yet the fact that the user was
    // asked is stored. The notice is awaited first, since the checks after it describe the final
    // state.
    void pushSwitchEndsOff()
    {
        ProfileScreen *screen = open("notifications");
        auto *toggle = static_cast<QCheckBox *>(waitFor(screen, "profile_push"));
        QVERIFY(toggle);
        toggle->click();
        QVERIFY(kWaitFor([&] {
            return m_env->snack() == u"Notifications are turned off in the device settings.";
        }));
        QCOMPARE(KPrefs::instance().getBool("brisel_push_asked"), std::optional<bool>(true));
        QVERIFY(!screen->pushOn());
        QVERIFY(!static_cast<QCheckBox *>(waitFor(screen, "profile_push"))->isChecked());
    }

    void versionsAndTargets()
    {
        QCOMPARE(ProfileScreen::versionText("1.4.2", "57"), QStringLiteral("1.4.2+57"));
        // Without a version the text stays empty, even though a build number is given; it does not
        // become "+57".
        QCOMPARE(ProfileScreen::versionText("", "57"), QString());
        QCOMPARE(QStringLiteral("1.4.2+57").section(u'+', 0, 0), QStringLiteral("1.4.2"));
        QVERIFY(ProfileScreen::reportTargetOk("staff:12"));
        // A target needs the staff prefix and a positive number without a leading zero. These four
        // break it by zero, leading zero, missing number and another prefix; the message names the
        // one that failed.
        for (const char *bad : {"staff:0", "staff:012", "staff:", "manager:12"})
            QVERIFY2(!ProfileScreen::reportTargetOk(bad), bad);
        QCOMPARE(ProfileScreen::avatarLetter(""), QStringLiteral("?"));
        QCOMPARE(ProfileScreen::avatarLetter("ana"), QStringLiteral("A"));
        QCOMPARE(ProfileWebBlocks::toneColor("rose"), QColor(0xBE, 0x12, 0x3C));
        // An unknown tone name gets a fixed fallback colour, not an invalid one.
        QCOMPARE(ProfileWebBlocks::toneColor("nope"), QColor(0x1E, 0x5D, 0xC8));
    }

    void blocksOfThePage()
    {
        ProfileScreen *screen = open();
        QVERIFY(waitFor(screen, "profile-clock-card"));
        QCOMPARE(static_cast<QLabel *>(named(screen, "profile-clock-worked-value"))->text(),
                 QStringLiteral("0 min"));
        QCOMPARE(static_cast<QLabel *>(named(screen, "profile-qr-code"))->text(),
                 QStringLiteral("EMP-0001"));
        // Decoding the drawn picture proves that it carries the same code as the text label, not
        // just that some picture is there.
        QCOMPARE(decodeQr(static_cast<QLabel *>(named(screen, "profile-qr"))->pixmap().toImage()),
                 QStringLiteral("EMP-0001"));
        auto *links = static_cast<KRecordList *>(named(screen, "profile-links"));
        QCOMPARE(links->rowCount(), 1);
        auto *report = named(screen, "profile_attendance_report");
        QVERIFY(report);
        // Recording has to be on before the click, because the class and the values of the opened
        // screen are read from `made`.
        m_env->recordScreens();
        QTest::mouseClick(report, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("AttendanceReportScreen"));
        QCOMPARE(kjson::str(m_env->made.first().values, "target"), QStringLiteral("staff:12"));
    }

    // Both server calls of the sign-out answer 500. The session must end all the same, the stored
    // push token must go, and neither call may be repeated.
    void signOutEndsTheSession()
    {
        KPrefs::instance().setString("brisel_push_token", "tok");
        m_env->server->on("DELETE", "/api/mobile/push_register.php", KScript::json(500, "{}"));
        m_env->server->on("POST", "/api/mobile/logout.php", KScript::json(500, "{}"));
        ProfileScreen *screen = open("account");
        KRecordList *rows = nullptr;
        // Four rows mean that both link rows have arrived. That matters for the click below: index
        // 2 is the sign-out row only when the links hold 0 and 1.
        QVERIFY(kWaitFor([&] {
            rows = static_cast<KRecordList *>(named(screen, "profile-account-rows"));
            return rows && rows->rowCount() == 4;
        }));
        QTest::mouseClick(rows->rowWidget(2), Qt::LeftButton);
        QVERIFY(kWaitFor([] { return !KSession::instance().signedIn(); }));
        QCOMPARE(m_env->server->requestsTo("/api/mobile/push_register.php").size(), 1);
        QCOMPARE(m_env->server->requestsTo("/api/mobile/logout.php").size(), 1);
        QVERIFY(!KPrefs::instance().getString("brisel_push_token"));
    }

    void pictures()
    {
        QVERIFY(m_shots.isValid());
        // A folder named by the variable must already exist: nothing here creates it, and saving
        // into a missing folder fails the test.
        const QDir out(qEnvironmentVariable("BRISEL_PROFILE_SHOTS", m_shots.path()));
        // The widths lie on both sides of the 720 limit, so both layouts are pictured. Two widths
        // and five tabs give ten files, such as settings-about-420.png.
        for (const int width : {420, 1440}) {
            m_env->window->resize(width, 900);
            m_env->navigator->resize(width, 900);
            ProfileScreen *screen = open();
            QVERIFY(waitFor(screen, "profile-clock-card"));
            for (const char *tab : {"profile", "language", "notifications", "account", "about"}) {
                choose(screen, tab);
                kDrainEvents();
                const QString path = out.filePath(
                    QStringLiteral("settings-%1-%2.png").arg(QString::fromLatin1(tab)).arg(width));
                QVERIFY(m_env->window->grab().save(path));
                QVERIFY(QFileInfo::exists(path));
            }
            m_env->navigator->popToFirst();
            kDrainEvents();
        }
    }

    void deletionRequest()
    {
        // Time is moved by hand, so the delay before the sign-out can be checked to the
        // millisecond without real waiting.
        KManualClock clock;
        int answers = 0;
        m_env->server->on("POST", kAccount, [&](const KLocalHttpRequest &) {
            return ++answers == 1 ? KScript::json(500, "{\"message\":\"no\"}")
                                  : KScript::json(200, "{\"ok\":true}");
        });
        ProfileScreen *screen = open("account");
        KRecordList *rows = nullptr;
        QVERIFY(kWaitFor([&] {
            rows = static_cast<KRecordList *>(named(screen, "profile-account-rows"));
            return rows && rows->rowCount() == 4;
        }));
        // Opens the dialog from the deletion row, fourth of four, fills in the note and presses
        // the named button. The dialog is searched from the window, so it is found wherever in it
        // the dialog hangs.
        const auto ask = [&](const char *button, const QString &note) {
            QTest::mouseClick(
                static_cast<KRecordList *>(named(screen, "profile-account-rows"))->rowWidget(3),
                Qt::LeftButton);
            QWidget *dialog = nullptr;
            QVERIFY(kWaitFor(
                [&] { return (dialog = named(m_env->window.get(), "set_delete_dialog")); }));
            dialog->findChild<QPlainTextEdit *>("set_delete_note")->setPlainText(note);
            dialog->findChild<QPushButton *>(button)->click();
            kDrainEvents();
        };
        ask("set_delete_cancel", "typed");
        QVERIFY(m_env->server->requestsTo(kAccount).size() == 1); // the GET only
        ask("set_delete_confirm", "  bye ");
        // After a refused request the user stays signed in and can ask again.
        QVERIFY(kWaitFor([&] { return answers == 1 && m_env->snack() == u"no"; }));
        QVERIFY(KSession::instance().signedIn());
        ask("set_delete_confirm", "  bye ");
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Request sent."; }));
        // The note is trimmed before sending: "  bye " arrives as "bye". The whole body is
        // compared, so the platform value is part of the expectation.
        QCOMPARE(
            kBodyOf(*m_env->server->lastTo(kAccount)),
            QByteArray("{\"action\":\"delete_request\",\"note\":\"bye\",\"platform\":\"macos\"}"));
        // The sign-out comes 900 ms after the accepted request: at 899 the session still stands,
        // and one more millisecond ends it.
        clock.advance(std::chrono::milliseconds(899));
        kDrainEvents();
        QVERIFY(KSession::instance().signedIn());
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([] { return !KSession::instance().signedIn(); }));
    }
};

// Runs the private slots as tests, with init() and cleanup() around them. The class has Q_OBJECT
// in a .cpp file, so its moc output is included below; without it the program would not link.
QTEST_MAIN(TestProfileSettings)
#include "tst_profile_settings.moc"
