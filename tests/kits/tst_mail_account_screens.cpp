/*
 * Drives the mail kit's account pages against a scripted local HTTP server: a free account's
 * mailboxes, adding one, deleting the account and the device list. AccountEnv signs in, pushes a
 * page onto the navigator and helps to answer confirm dialogs and read the requests made. Tests
 * register the answers a page loads with before opening it, then act through named widgets and
 * wait for an end signal or a change of state. The requests, the toast, the navigator's depth and
 * the stored token tell whether the page did its work. The language lives in the shared KSession.
 */
#include "mail_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/secure_box.h"
#include "kits/mail/account_screens.h"
#include "kits/mail/common_views.h"
#include "kits/mail/free_account_screen.h"
#include "kits/mail/kit_palette.h"
#include "kits/profile/profile.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace mail_test;

namespace {

// Passed to AccountEnv as the answer to "me"; the free flag is what sets this user apart from the
// default mailbox user.
const QByteArray kFreeMe = "{\"email\":\"livre@velmar.test\",\"free\":true}";

// Builds the JSON by plain joining, so arguments must not contain quotes or backslashes. The IMAP
// port and security and the SMTP host are fixed; the parameters cover what the tests vary.
// Starting with a QByteArray makes each + an append instead of pointer arithmetic.
QByteArray mailbox(const char *email, bool primary, const char *imapHost, int smtpPort,
                   const char *smtpSecurity)
{
    return QByteArray("{\"email\":\"") + email + "\",\"primary\":" + (primary ? "true" : "false") +
           ",\"imap\":{\"host\":\"" + imapHost + "\",\"port\":993,\"security\":\"ssl\"}," +
           "\"smtp\":{\"host\":\"smtp.x.test\",\"port\":" + QByteArray::number(smtpPort) +
           ",\"security\":\"" + smtpSecurity + "\"}}";
}

// The comma goes in front of a box once the list has content, so no boxes give "[]" and two boxes
// give one comma.
QByteArray freeAccount(const QList<QByteArray> &boxes)
{
    QByteArray list;
    for (const QByteArray &box : boxes)
        list += (list.isEmpty() ? "" : ",") + box;
    return "{\"account\":{\"email\":\"livre@velmar.test\",\"mailboxes\":[" + list + "]}}";
}

// A lastUsedAt of 0 and empty strings for name or ip stand for values the service does not know;
// the device page has to cope with them.
QByteArray device(const char *id, const char *name, const char *platform, bool current,
                  qint64 lastUsedAt, const char *ip = "")
{
    return QByteArray("{\"id\":\"") + id + "\",\"deviceName\":\"" + name + "\",\"platform\":\"" +
           platform + "\",\"current\":" + (current ? "true" : "false") +
           ",\"lastUsedAt\":" + QByteArray::number(lastUsedAt) + ",\"lastIp\":\"" + ip + "\"}";
}

/// The kit embedded and signed in as `me` (ana's mailbox unless given), the mail page first.
struct AccountEnv : MailEnv {
    // An empty `me` leaves the sign-in to MailEnv. Otherwise the base is told not to do it, and
    // the token exchange and the user are scripted here before the embedded start asks for them.
    // The await means that a test begins with the start finished.
    explicit AccountEnv(QByteArray me = {}) : MailEnv(me.isEmpty())
    {
        if (me.isEmpty())
            return;
        server->on("POST", kApi + "auth/sso/exchange", KScript::json(200, "{\"token\":\"K1\"}"));
        server->on("GET", kApi + "me", KScript::json(200, me));
        kAwait(state().startEmbedded(host));
    }
    template <class T>
    T *open(T *screen)
    {
        // The push is detached instead of awaited, so that the test can go on while the page is
        // open. The returned pointer is valid only as long as the page stays on the navigator;
        // popping it destroys the page.
        kDetach(navigator->push(screen), QStringLiteral("test"));
        kDrainEvents();
        return screen;
    }
    // Waits for the dialog to appear, since the click that asks for it may return earlier. Gives
    // null when the button does not turn up in time.
    QPushButton *dialogButton(const char *name)
    {
        QPushButton *button = nullptr;
        kWaitFor([&] { return (button = window->findChild<QPushButton *>(name)) != nullptr; });
        return button;
    }
    QString dialogMessage()
    {
        QWidget *dialog = window->findChild<QWidget *>("velmail-confirm");
        if (!dialog)
            return QStringLiteral("<none>");
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>();
        return labels.size() > 1 ? labels.at(1)->text() : QString();
    }
    // Lists the requests since the last clearRequests() in order of arrival, with the API prefix
    // cut off, for example "POST accounts/remove".
    QStringList calls() const
    {
        QStringList out;
        for (const KLocalHttpRequest &r : server->requests())
            out.append(QString::fromLatin1(r.method) + u' ' + r.path.mid(kApi.size()));
        return out;
    }
};

} // namespace

class TestMailAccountScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFreeAccountListsItsMailboxes()
    {
        AccountEnv env(kFreeMe);
        env.server->on(
            "GET", kApi + "free/me",
            KScript::json(
                200, freeAccount({mailbox("livre@gmail.test", true, "imap.x.test", 587, "starttls"),
                                  mailbox("b@y.test", false, "imap.y.test", 465, "ssl"),
                                  mailbox("x@y.test", false, "imap.z.test", 465, "ssl")})));
        auto *screen = env.open(new velmail::FreeAccountScreen);
        // The account arrives after the page has opened. The mailbox widgets looked up below
        // depend on it.
        QVERIFY(kWaitFor([&] { return screen->account().has_value(); }));
        QCOMPARE(screen->findChild<QLabel *>("velmail-free-limit")->text(),
                 QStringLiteral("Up to 3 mailboxes on Free."));
        // Three of three: nothing more to add.
        QVERIFY(!screen->findChild<QWidget *>("velmail-free-add-mailbox"));
        QWidget *primary = screen->findChild<QWidget *>("velmail-free-mailbox-livre@gmail.test");
        // The primary mailbox carries the main badge and has no button to disconnect it.
        QVERIFY(primary->findChild<QWidget *>("velmail-free-main"));
        QVERIFY(!primary->findChild<QWidget *>("velmail-free-remove"));
        QCOMPARE(primary->findChild<QLabel *>("velmail-free-servers")->text(),
                 QStringLiteral("IMAP imap.x.test:993 (SSL/TLS)\nSMTP smtp.x.test:587 (STARTTLS)"));

        // Disconnecting asks, then reads the user and the account again, without a toast.
        env.server->on("POST", kApi + "accounts/remove", KScript::json(200, "{\"ok\":true}"));
        // Drops the requests of the sign-in and the first load, so that calls() below holds just
        // what the disconnect causes.
        env.server->clearRequests();
        QSignalSpy ended(screen, &velmail::FreeAccountScreen::actionEnded);
        screen->findChild<QWidget *>("velmail-free-mailbox-x@y.test")
            ->findChild<QPushButton *>("velmail-free-remove")
            ->click();
        // Clicking remove opens a question; the request goes out after this button is pressed.
        QPushButton *ok = env.dialogButton("velmail-confirm-ok");
        QVERIFY(ok);
        QCOMPARE(env.dialogMessage(),
                 QStringLiteral("Disconnect x@y.test from VelMail? The mailbox at your provider "
                                "stays as it is."));
        ok->click();
        // wait() counts only signals sent after it is called, so the action has to end in a later
        // pass of the event loop, which it does because it waits for the server.
        QVERIFY(ended.wait());
        QCOMPARE(env.calls(), (QStringList{"POST accounts/remove", "GET me", "GET free/me"}));
        QCOMPARE(env.server->requests().first().body, QByteArray("{\"email\":\"x@y.test\"}"));
        QCOMPARE(env.snack(), QString());
    }

    void theProfileRowOpensTheProfileKit()
    {
        AccountEnv env(kFreeMe);
        // The app's code "fil" must reach the profile kit as "tl", which the context check below
        // confirms.
        kAwait(KSession::instance().setLang(QStringLiteral("fil")));
        env.server->on("GET", kApi + "free/me", KScript::json(200, freeAccount({})));
        // The profile request fails on purpose: the page must open and ask for the profile
        // whatever the answer is.
        env.server->on("GET", kApi + "free/profile", KScript::json(500, "{}"));
        auto *screen = env.open(new velmail::FreeAccountScreen);
        QVERIFY(kWaitFor([&] { return screen->account().has_value(); }));
        // An empty account may add mailboxes.
        QVERIFY(screen->findChild<QWidget *>("velmail-free-add-mailbox"));
        screen->openProfile();
        VelmarProfileScreen *profile = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (profile = env.window->findChild<VelmarProfileScreen *>()) != nullptr; }));
        QCOMPARE(profile->context().lang, QStringLiteral("tl"));
        QVERIFY(kWaitFor([&] { return !env.to("free/profile").isEmpty(); }));
        // A language the profile kit is not given, such as "zh", falls back to English, while "pt"
        // passes through unchanged.
        QCOMPARE(velmail::FreeAccountScreen::profileLang("zh"), QStringLiteral("en"));
        QCOMPARE(velmail::FreeAccountScreen::profileLang("pt"), QStringLiteral("pt"));
    }

    void discoveryShowsWhatWasFound_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("open");
        // Without a source in the answer the banner is yellow and the server fields are open,
        // because the user has to fill them in.
        QTest::newRow("nothing found")
            << QByteArray("{\"email\":\"x@none.test\"}")
            << "We could not find the settings for this domain. Fill in your server details (your "
               "provider lists them)."
            << "#fff3cd" << true;
        // With an empty provider name the banner falls back to the IMAP host. The fields stay
        // open, since a guess may need correcting.
        QTest::newRow("a guess without a name")
            << QByteArray("{\"email\":\"x@guess.test\",\"source\":\"guess\",\"provider\":{\"name\":"
                          "\"\"},\"imap\":{\"host\":\"imap.guess.test\"}}")
            << "Server found: imap.guess.test"
            << "#e6f4ea" << true;
        // A known provider is shown by name, and the server fields stay closed.
        QTest::newRow("found")
            << QByteArray("{\"email\":\"x@gmail.test\",\"source\":\"known\",\"provider\":{\"name\":"
                          "\"Gmail\"},\"imap\":{\"host\":\"imap.gmail.test\"}}")
            << "Server found: Gmail"
            << "#e6f4ea" << false;
    }
    void discoveryShowsWhatWasFound()
    {
        // Only these two columns are fetched by hand; QTEST reads "banner" and "fill" from the row
        // itself.
        QFETCH(QByteArray, answer);
        QFETCH(bool, open);
        AccountEnv env(kFreeMe);
        env.server->on("POST", kApi + "free/discover", KScript::json(200, answer));
        auto *form = env.open(new velmail::AddFreeMailboxScreen);
        form->findChild<QLineEdit *>("velmail-free-email")->setText("x@none.test");
        // The first go() runs the discovery step and does not add the mailbox. Afterwards the
        // address is locked and the same button offers the second step.
        kAwait(form->go());
        QVERIFY(form->discovery().has_value());
        auto *banner = form->findChild<QLabel *>("velmail-free-banner");
        QTEST(banner->text(), "banner");
        QTEST(banner->palette().color(QPalette::Window).name(), "fill");
        // The field group is not merely hidden when closed: it must not exist at all.
        QCOMPARE(form->findChild<QWidget *>("velmail-free-imap") != nullptr, open);
        QVERIFY(form->findChild<QLineEdit *>("velmail-free-email")->isReadOnly());
        QCOMPARE(form->findChild<QPushButton *>("velmail-free-go")->text(),
                 QStringLiteral("Add mailbox"));
    }

    // Although the user is signed in, the discovery request must carry no Authorization header. It
    // also sends the language as the service's code, "tl" for "fil".
    void discoveryGoesWithoutTheToken()
    {
        AccountEnv env(kFreeMe);
        kAwait(KSession::instance().setLang(QStringLiteral("fil")));
        env.server->on("POST", kApi + "free/discover",
                       KScript::json(200, "{\"email\":\"x@none.test\"}"));
        auto *form = env.open(new velmail::AddFreeMailboxScreen);
        form->findChild<QLineEdit *>("velmail-free-email")->setText("x@none.test");
        QSignalSpy ended(form, &velmail::AddFreeMailboxScreen::goEnded);
        // Goes through the button, unlike the neighbouring tests that await go(), so the end is
        // seen through the signal.
        form->findChild<QPushButton *>("velmail-free-go")->click();
        QVERIFY(ended.wait());
        const KLocalHttpRequest sent = env.to("free/discover").last();
        QCOMPARE(sent.body, QByteArray("{\"email\":\"x@none.test\",\"lang\":\"tl\"}"));
        QVERIFY(sent.header("Authorization").isEmpty());
    }

    void connectingSendsTheDiscoveredAddress()
    {
        AccountEnv env(kFreeMe);
        env.server->on("GET", kApi + "free/me", KScript::json(200, freeAccount({})));
        env.server->on("POST", kApi + "free/discover",
                       KScript::json(200, "{\"email\":\"x@none.test\",\"username\":\"x\"}"));
        int adds = 0;
        // The first attempt is refused and the second accepted, which lets one form go through
        // failure and retry.
        env.server->on("POST", kApi + "accounts/add", [&](const KLocalHttpRequest &) {
            return ++adds == 1 ? KScript::json(400, "{\"error\":\"imap_failed\"}")
                               : KScript::json(200, "{\"ok\":true}");
        });
        auto *screen = env.open(new velmail::FreeAccountScreen);
        QVERIFY(kWaitFor([&] { return screen->account().has_value(); }));
        QSignalSpy ended(screen, &velmail::FreeAccountScreen::actionEnded);
        // add() is still running while the form is open, so awaiting it here would keep the steps
        // below from being reached. The list page signals its end through actionEnded.
        kDetach(screen->add(), QStringLiteral("test"));
        velmail::AddFreeMailboxScreen *form = nullptr;
        QVERIFY(kWaitFor([&] {
            return (form = env.window->findChild<velmail::AddFreeMailboxScreen *>()) != nullptr;
        }));
        form->findChild<QLineEdit *>("velmail-free-email")->setText(" X@None.test ");
        kAwait(form->go());
        form->findChild<QLineEdit *>("velmail-free-password")->setText("pw");
        form->findChild<QLineEdit *>("velmail-free-imap-host")->setText("imap.none.test");
        // An empty port and a port that is not a number are both replaced by defaults: the request
        // below has 993 for IMAP and 465 for SMTP.
        form->findChild<QLineEdit *>("velmail-free-imap-port")->clear();
        form->findChild<QLineEdit *>("velmail-free-smtp-host")->setText("smtp.none.test");
        form->findChild<QLineEdit *>("velmail-free-smtp-port")->setText("abc");
        kAwait(form->go());
        QCOMPARE(kBodyOf(env.to("accounts/add").last()),
                 QByteArray("{\"email\":\"x@none.test\",\"password\":\"pw\",\"imap\":{\"host\":"
                            "\"imap.none.test\",\"port\":993,\"security\":\"ssl\"},\"smtp\":{"
                            "\"host\":\"smtp.none.test\",\"port\":465,\"security\":\"ssl\"},"
                            "\"username\":\"x\",\"lang\":\"en\"}"));
        // Refused: the message in red under the form, the second step kept.
        auto *failure = form->findChild<QLabel *>("velmail-free-error");
        QVERIFY(failure);
        QCOMPARE(
            failure->text(),
            QStringLiteral("Could not connect to your mail server. Please try again shortly."));
        QCOMPARE(failure->palette().color(QPalette::WindowText), velmail::palette::kDanger);
        QVERIFY(form->discovery().has_value());
        // The button must work again after a refusal, because the retry below uses the same form
        // with its fields untouched.
        QVERIFY(form->findChild<QPushButton *>("velmail-free-go")->isEnabled());

        env.server->clearRequests();
        // This time the server accepts. The form closes, and the list page then reads the user and
        // the account again before it reports its end.
        kAwait(form->go());
        QVERIFY(ended.wait());
        QCOMPARE(env.calls(), (QStringList{"POST accounts/add", "GET me", "GET free/me"}));
        QCOMPARE(env.snack(), QStringLiteral("Mailbox connected"));
    }

    // Blanks around the word and its case do not matter, but the word belongs to the language:
    // "delete" does not unlock the Japanese page. "DELET" shows that a beginning of the word is
    // not enough.
    void theDeleteButtonNeedsTheWord_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "en"
                               << "" << false;
        QTest::newRow("short") << "en"
                               << "DELET" << false;
        QTest::newRow("lower case with blanks") << "en"
                                                << " delete " << true;
        QTest::newRow("Japanese wants its word") << "ja"
                                                 << "delete" << false;
        QTest::newRow("Japanese word") << "ja"
                                       << "削除" << true;
        QTest::newRow("Vietnamese lower case") << "vi"
                                               << "xóa" << true;
    }
    void theDeleteButtonNeedsTheWord()
    {
        QFETCH(QString, lang);
        QFETCH(QString, typed);
        AccountEnv env;
        // The language is set before the page is built, so the page starts with the word it will
        // ask for.
        kAwait(KSession::instance().setLang(lang));
        auto *screen = env.open(new velmail::DeleteAccountScreen);
        screen->findChild<QLineEdit *>("velmail-delete-word")->setText(typed);
        QTEST(screen->findChild<QPushButton *>("velmail-delete-submit")->isEnabled(), "enabled");
    }

    // The same request has two closing messages: a company mailbox only files a request, while a
    // free account is gone at once. An empty `me` selects the company user.
    void deletingFilesTheRequestAndSignsOut_data()
    {
        QTest::addColumn<QByteArray>("me");
        QTest::addColumn<QString>("done");
        QTest::newRow("company mailbox") << QByteArray()
                                         << "Request filed. Your devices were "
                                            "disconnected.";
        QTest::newRow("free account") << kFreeMe << "Account deleted.";
    }
    void deletingFilesTheRequestAndSignsOut()
    {
        QFETCH(QByteArray, me);
        QFETCH(QString, done);
        AccountEnv env(me);
        int answers = 0;
        // The first request that reaches the server fails and the next succeeds. The cancelled
        // attempt sends nothing, so it does not use up an answer.
        env.server->on("POST", kApi + "account/delete", [&](const KLocalHttpRequest &) {
            return ++answers == 1 ? KScript::json(500, "{}") : KScript::json(200, "{\"ok\":true}");
        });
        auto *screen = env.open(new velmail::DeleteAccountScreen);
        QCOMPARE(env.navigator->depth(), 2);
        // The token must be in the store now, or its absence at the end would prove nothing. The
        // cast relies on the test environment having installed the memory backend.
        QVERIFY(static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend())
                    .items()
                    .contains("velmail_embed_token"));
        // The blanks are there to be trimmed: the request below carries "bye".
        screen->findChild<QPlainTextEdit *>("velmail-delete-reason")->setPlainText("  bye ");
        screen->findChild<QLineEdit *>("velmail-delete-word")->setText("delete");
        auto *submit = screen->findChild<QPushButton *>("velmail-delete-submit");
        QSignalSpy ended(screen, &velmail::DeleteAccountScreen::submitEnded);

        // Cancelled: nothing is sent.
        submit->click();
        env.dialogButton("velmail-confirm-cancel")->click();
        // Cancelling ends the submit as well, so the signal comes without any request. Draining
        // the events afterwards gives a wrongly sent one the chance to show up.
        QVERIFY(ended.wait());
        kDrainEvents();
        QVERIFY(env.to("account/delete").isEmpty());

        // A failure keeps the user signed in, with the form as it was.
        submit->click();
        env.dialogButton("velmail-confirm-ok")->click();
        QVERIFY(ended.wait());
        QVERIFY(env.snack().contains(QStringLiteral("http_500")));
        QVERIFY(env.state().token());
        QVERIFY(submit->isEnabled());

        submit->click();
        env.dialogButton("velmail-confirm-ok")->click();
        // Success is awaited through the navigator, because the page leaves it: depth 2 becomes 1.
        // The toast must outlive the page.
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
        QCOMPARE(env.to("account/delete").last().body, QByteArray("{\"reason\":\"bye\"}"));
        QCOMPARE(env.snack(), done);
        // Both copies of the sign-in have to go, the token in the running state and the one in the
        // secure store.
        QVERIFY(!env.state().token());
        QVERIFY(!static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend())
                     .items()
                     .contains("velmail_embed_token"));
        // Only here: the service was not told of a sign-out.
        QVERIFY(env.to("auth/logout").isEmpty());
    }

    void closingThePageWhileDeletingStillSignsOut()
    {
        AccountEnv env;
        // Holding the exchange keeps the request unanswered until the test replies, which makes
        // room to close the page in between.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        env.server->onRaw(
            "POST", kApi + "account/delete",
            [&](std::shared_ptr<KLocalHttpExchange> exchange) { held.append(exchange); });
        auto *screen = env.open(new velmail::DeleteAccountScreen);
        screen->findChild<QLineEdit *>("velmail-delete-word")->setText("delete");
        screen->findChild<QPushButton *>("velmail-delete-submit")->click();
        env.dialogButton("velmail-confirm-ok")->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The guard turns null when the page is destroyed. The answer is sent only after that, so
        // the sign-out must not depend on the page being alive.
        QPointer<velmail::DeleteAccountScreen> guard(screen);
        env.navigator->popToFirst();
        QVERIFY(kWaitFor([&] { return !guard; }));
        held.first()->respondJson(200, "{\"ok\":true}");
        QVERIFY(kWaitFor([&] { return !env.state().token(); }));
        // Lets the remaining work finish before the store is read, since the state may lose its
        // token earlier than the store does.
        QVERIFY(kSettle());
        QVERIFY(!static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend())
                     .items()
                     .contains("velmail_embed_token"));
    }

    void theReasonIsCutBetweenCharacters()
    {
        AccountEnv env;
        auto *screen = env.open(new velmail::DeleteAccountScreen);
        auto *reason = screen->findChild<QPlainTextEdit *>("velmail-delete-reason");
        // A picture character (two UTF-16 units) across the 500th unit is left out whole.
        reason->setPlainText(QString(499, u'a') + QStringLiteral("\U0001F600") + u'b');
        // The limit is 500 UTF-16 units. 499 letters and a pair make 501, so the pair goes as a
        // whole and the "b" behind it goes too; half a pair would be broken text.
        QCOMPARE(reason->toPlainText(), QString(499, u'a'));
        // Here 498 + 2 is exactly 500: the pair stays and only the "b" is cut.
        reason->setPlainText(QString(498, u'a') + QStringLiteral("\U0001F600b"));
        QCOMPARE(reason->toPlainText(), QString(498, u'a') + QStringLiteral("\U0001F600"));
    }

    void thePublicPageAndTheSignedOutScreen()
    {
        AccountEnv env;
        // Catches the address the page wants to open, so that no browser starts and the test can
        // compare it.
        KUrlRecorder recorder;
        auto *screen = env.open(new velmail::DeleteAccountScreen);
        QCOMPARE(screen->findChild<QLabel *>("velmail-delete-email")->text(),
                 QStringLiteral("ana@velmar.test"));
        screen->findChild<QPushButton *>("velmail-delete-browser")->click();
        QCOMPARE(recorder.urls,
                 (QList<QUrl>{QUrl("https://core.brisel.test/modules/email/excluir-conta.php")}));

        // Without a user there is no address to show: the e-mail row is left out, label included,
        // and the subtitle and warning must do without it.
        kAwait(env.state().signOut(false));
        auto *signedOut = env.open(new velmail::DeleteAccountScreen);
        QVERIFY(!signedOut->findChild<QLabel *>("velmail-delete-email"));
        QVERIFY(!signedOut->findChild<QLabel *>("velmail-delete-email-label"));
        QCOMPARE(signedOut->findChild<QLabel *>("velmail-delete-sub")->text(),
                 QStringLiteral("Disconnects every device and files the closure request."));
        QVERIFY(signedOut->findChild<QLabel *>("velmail-delete-warning-text")
                    ->text()
                    .startsWith(QStringLiteral("Your mailbox belongs to VELMAR")));
    }

    void devicesShowWhereTheMailboxIsOpen()
    {
        AccountEnv env;
        env.server->on(
            "GET", kApi + "auth/devices",
            KScript::json(200, "{\"devices\":[" +
                                   device("d1", "BRISEL · macos", "macOS", true, 1766000000000) +
                                   "," + device("d2", "iPhone", "iOS 17", false, 0, "1.2.3.4") +
                                   "," + device("d3", "", "Web", false, 0) + "]}"));
        auto *screen = env.open(new velmail::DevicesScreen);
        QVERIFY(kWaitFor([&] { return screen->devices().has_value(); }));
        QWidget *mine = screen->findChild<QWidget *>("velmail-device-d1");
        QWidget *phone = screen->findChild<QWidget *>("velmail-device-d2");
        QWidget *web = screen->findChild<QWidget *>("velmail-device-d3");
        QVERIFY(mine->findChild<QWidget *>("velmail-device-this"));
        QVERIFY(!phone->findChild<QWidget *>("velmail-device-this"));
        // The icon is chosen by platform: the Mac gets "inbox" and the iPhone gets "user".
        QCOMPARE(mine->findChild<QWidget *>("velmail-device-icon")->property("iconName"),
                 QVariant("inbox"));
        QCOMPARE(phone->findChild<QWidget *>("velmail-device-icon")->property("iconName"),
                 QVariant("user"));
        QVERIFY(mine->findChild<QLabel *>("velmail-device-used"));
        // A last use of 0 means unknown, so the line is left out instead of showing a date from
        // 1970.
        QVERIFY(!phone->findChild<QLabel *>("velmail-device-used"));
        QCOMPARE(phone->findChild<QLabel *>("velmail-device-ip")->text(),
                 QStringLiteral("IP 1.2.3.4"));
        // This device has no name, so its platform serves as the title.
        QCOMPARE(web->findChild<QLabel *>("velmail-device-title")->text(), QStringLiteral("Web"));

        // The unnamed session's question has no message; cancelled, nothing is sent.
        QSignalSpy ended(screen, &velmail::DevicesScreen::revokeEnded);
        web->findChild<QToolButton *>("velmail-device-revoke")->click();
        QPushButton *cancel = env.dialogButton("velmail-confirm-cancel");
        // Waiting for the button first ensures that the dialog is up. The empty string then means
        // a dialog without a message, not a missing dialog.
        QCOMPARE(env.dialogMessage(), QString());
        cancel->click();
        QVERIFY(ended.wait());
        QVERIFY(env.to("auth/devices/d3/revoke").isEmpty());
    }

    void disconnectingADevice()
    {
        AccountEnv env;
        env.server->on(
            "GET", kApi + "auth/devices",
            KScript::json(200, "{\"devices\":[" + device("d1", "BRISEL · macos", "macOS", true, 1) +
                                   "," + device("d2", "iPhone", "iOS 17", false, 0) + "]}"));
        env.server->on("POST", kApi + "auth/devices/d2/revoke", KScript::json(200, "{}"));
        env.server->on("POST", kApi + "auth/devices/d1/revoke", KScript::json(200, "{}"));
        auto *screen = env.open(new velmail::DevicesScreen);
        QVERIFY(kWaitFor([&] { return screen->devices().has_value(); }));
        QSignalSpy ended(screen, &velmail::DevicesScreen::revokeEnded);
        // Removes the first load from the record, so that the next list request is known to come
        // from the disconnect.
        env.server->clearRequests();
        screen->findChild<QWidget *>("velmail-device-d2")
            ->findChild<QToolButton *>("velmail-device-revoke")
            ->click();
        // dialogMessage() does not wait, so the dialog has to be there as soon as the click
        // returns.
        QCOMPARE(env.dialogMessage(), QStringLiteral("iPhone"));
        env.dialogButton("velmail-confirm-ok")->click();
        QVERIFY(ended.wait());
        // The list is read again after the revoke. The scripted answer still contains both
        // devices, which is why d1 can be used below.
        QCOMPARE(env.calls(), (QStringList{"POST auth/devices/d2/revoke", "GET auth/devices"}));
        QCOMPARE(env.server->requests().first().body, QByteArray("{}"));
        QCOMPARE(env.snack(), QStringLiteral("Device disconnected."));
        // No device may stay marked as busy once the action has ended.
        QVERIFY(screen->busy().isEmpty());

        // This device: the kit signs out here and goes back to the first page, no toast.
        KSnackBar::hide(env.window.get());
        screen->findChild<QWidget *>("velmail-device-d1")
            ->findChild<QToolButton *>("velmail-device-revoke")
            ->click();
        QVERIFY(
            env.dialogMessage().startsWith(QStringLiteral("Are you sure you want to sign out?")));
        env.dialogButton("velmail-confirm-ok")->click();
        // Signing out here takes the page off the navigator, so the test waits for the depth and
        // no longer uses the page.
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
        QCOMPARE(env.to("auth/devices/d1/revoke").size(), 1);
        QVERIFY(!env.state().token());
        QCOMPARE(env.snack(), QString());
    }

    void anEmptyListAndAFailedReload()
    {
        AccountEnv env;
        bool fail = false;
        QByteArray list = "{\"devices\":[]}";
        // The answer is chosen at the time of each request from the two variables above, so a test
        // step changes them and then reloads.
        env.server->on("GET", kApi + "auth/devices", [&](const KLocalHttpRequest &) {
            return fail ? KScript::json(500, "{}") : KScript::json(200, list);
        });
        auto *screen = env.open(new velmail::DevicesScreen);
        QVERIFY(kWaitFor([&] { return screen->devices().has_value(); }));
        auto *empty = screen->findChild<velmail::KEmpty *>("velmail-devices-empty");
        QVERIFY(empty);
        QCOMPARE(empty->iconName(), QStringLiteral("globe"));

        list = "{\"devices\":[" + device("d2", "iPhone", "iOS 17", false, 0) + "]}";
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->findChild<QWidget *>("velmail-device-d2"); }));
        fail = true;
        screen->reload();
        // Three requests in all: the first load, the reload with one device and the failing one.
        // Waiting for the request and then for the end of loading makes sure that the failure has
        // been handled.
        QVERIFY(kWaitFor([&] { return env.to("auth/devices").size() == 3; }));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        // A failed reload keeps the last good list on the page and stays quiet; neither the
        // failure view nor a toast appears.
        QVERIFY(screen->findChild<QWidget *>("velmail-device-d2"));
        QVERIFY(!screen->showsFailure());
        QCOMPARE(env.snack(), QString());
    }
};

QTEST_MAIN(TestMailAccountScreens)
#include "tst_mail_account_screens.moc"
