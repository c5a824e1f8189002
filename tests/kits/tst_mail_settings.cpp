/*
 * Exercises the mail kit's settings pages against a scripted server, from the hub and its tabs to
 * linked accounts, storage, notifications and sign-out. SettingsEnv runs the kit inside its host
 * and HostlessEnv runs it alone with its own token; the hub shows different tabs in the two cases.
 * The tests script answers by path under kApi, work the widgets by object name or call their
 * tasks, wait for a state or signal, and then compare the request log, the snack bar and the
 * texts. The number and order of requests are often part of what is checked, so one more read of
 * the settings or the accounts can break a test.
 */
#include "mail_test_env.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "core/secure_box.h"
#include "kits/mail/accounts_pages.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/settings_tabs.h"
#include "kits/mail/signature_screen.h"
#include "kits/settings/settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace mail_test;

namespace {

// The account's language is pt-BR, which the language tests rely on: choosing pt matches it and
// posts nothing.
const QByteArray kSettings = "{\"email\":\"ana@velmar.test\",\"displayName\":\"Ana Lima\","
                             "\"language\":\"pt-BR\",\"canSwitchInterfaceLanguage\":true}";

// One row of the accounts answer. The texts are joined in without escaping, so an address or host
// must not contain quotes or backslashes. A lastLogin of 0 and an empty imapHost mean that the
// account has none, and its card then shows no additional line.
QByteArray account(const char *email, bool active, bool primary, bool removable,
                   qint64 lastLogin = 0, const char *imapHost = "")
{
    return QByteArray("{\"email\":\"") + email + "\",\"active\":" + (active ? "true" : "false") +
           ",\"primary\":" + (primary ? "true" : "false") +
           ",\"removable\":" + (removable ? "true" : "false") +
           ",\"lastLogin\":" + QByteArray::number(lastLogin) + ",\"imapHost\":\"" + imapHost +
           "\"}";
}

QByteArray accountsOf(const QList<QByteArray> &rows)
{
    QByteArray list;
    // The comma goes before every row but the first, so no rows at all still give valid JSON with
    // an empty list.
    for (const QByteArray &row : rows)
        list += (list.isEmpty() ? "" : ",") + row;
    return "{\"accounts\":[" + list + "]}";
}

/// The mail kit signed in, its settings answered, the settings screen pushed and shown.
/// The kit on its own: signed in with token "K1", no host.
struct HostlessEnv : MailEnv {
    // The base is told false because the sign-in happens here, with a token set directly instead
    // of a ticket and an exchange.
    explicit HostlessEnv(QSize size = QSize(420, 860)) : MailEnv(false, size)
    {
        server->on("GET", kApi + "me", KScript::json(200, "{\"email\":\"ana@velmar.test\"}"));
        server->on("GET", kApi + "settings", KScript::json(200, kSettings));
        // The token has to be in place before the profile is read, since that read is made in its
        // name.
        kAwait(state().setToken(QStringLiteral("K1")));
        kAwait(state().refreshMe());
    }
};

// The kit inside its host. With an empty `me` the sign-in is left to MailEnv; a test that needs a
// particular profile passes its JSON, and the exchange and the profile are then scripted and run
// here.
struct SettingsEnv : MailEnv {
    explicit SettingsEnv(QSize size = QSize(420, 860), QByteArray me = {})
        : MailEnv(me.isEmpty(), size)
    {
        if (!me.isEmpty()) {
            server->on("POST", kApi + "auth/sso/exchange",
                       KScript::json(200, "{\"token\":\"K1\"}"));
            server->on("GET", kApi + "me", KScript::json(200, me));
            // Goes through the host's sign-in, so the answers above must be scripted before this
            // line.
            kAwait(state().startEmbedded(host));
        }
        server->on("GET", kApi + "settings", KScript::json(200, kSettings));
    }
    velmail::SettingsScreen *open()
    {
        auto *screen = new velmail::SettingsScreen();
        // The push is detached instead of awaited, because the test goes on while the page is
        // open. What it waits for is the page being filled, not the push.
        kDetach(navigator->push(screen), QStringLiteral("test"));
        // The tabs exist once the settings have been answered. The result of the wait is dropped,
        // so after a timeout the screen is returned without tabs and the caller has to check.
        kWaitFor([screen] { return screen->tabs() != nullptr; });
        return screen;
    }
    // Searches the whole window, including pages that lie beneath the top one, and returns null
    // when nothing has that name and type.
    template <class T>
    T *find(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    velmail::AccountsPage *openAccounts(const QByteArray &answer)
    {
        server->on("GET", kApi + "accounts", KScript::json(200, answer));
        // Without a settings controller the page stands alone; the switching test passes the hub's
        // controller instead, so that the hub can follow.
        auto *page = new velmail::AccountsPage(nullptr);
        kDetach(navigator->push(page), QStringLiteral("test"));
        kWaitFor([page] { return page->accounts().has_value(); });
        return page;
    }
};

// Finds the tabs in either layout, as a side entry or as a top tab. The ids come back in the order
// of the list below, not in the order on screen, and a tab with an id not listed here would go
// unnoticed.
QStringList tabIds(VelmarSettingsTabs *tabs)
{
    QStringList out;
    for (const char *id : {"general", "accounts", "language", "notifications", "account", "about"})
        if (tabs->findChild<QWidget *>(QStringLiteral("velmar-settings-side-") + id) ||
            tabs->findChild<QWidget *>(QStringLiteral("velmar-settings-tab-") + id))
            out.append(QString::fromLatin1(id));
    return out;
}

} // namespace

class TestMailSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theEmbeddedHubHasTwoTabs()
    {
        // 720 is the narrowest width that still gets the side layout; the same screen is taken to
        // 719 further down to see it change.
        SettingsEnv env(QSize(720, 860));
        velmail::SettingsScreen *screen = env.open();
        QVERIFY(screen->tabs());
        // Building the hub with all its tabs costs a single read of the settings.
        QCOMPARE(env.to("settings").size(), 1);
        QVERIFY(screen->tabs()->isSideLayout());
        QWidget *side = env.find<QWidget>("velmar-settings-side");
        QVERIFY(side);
        QCOMPARE(side->width(), 232);
        QCOMPARE(tabIds(screen->tabs()), (QStringList{"general", "accounts"}));
        QVERIFY(env.find<QWidget>("velmail-settings-signature"));
        QVERIFY(env.find<QWidget>("velmail-settings-ai"));
        QVERIFY(!env.find<QWidget>("velmail-settings-appearance"));

        env.window->resize(719, 860);
        // The navigator is resized along with the window, so that the page inside really gets the
        // new width.
        env.navigator->resize(719, 860);
        QVERIFY(kWaitFor([&] { return !screen->tabs()->isSideLayout(); }));
        QVERIFY(env.find<QWidget>("velmar-settings-topbar"));
    }

    void withoutAHostTheHubGainsTheKitsOwnTabs()
    {
        HostlessEnv env(QSize(900, 860));
        QVERIFY(!env.state().host());
        auto *screen = new velmail::SettingsScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->tabs() != nullptr; }));
        QCOMPARE(tabIds(screen->tabs()), (QStringList{"general", "accounts", "language",
                                                      "notifications", "account", "about"}));

        // The index counts the tabs shown: with six of them, 5 is the last, "about".
        screen->tabs()->choose(5);
        QLabel *version = nullptr;
        // The tab's content may appear after the choice, so the label is looked up again until it
        // exists.
        QVERIFY(kWaitFor([&] {
            version = env.window->findChild<QLabel *>("velmail-settings-version");
            return version != nullptr;
        }));
        QCOMPARE(version->text(), QStringLiteral("VelMail · Version 1.0.0 (1)"));
        QVERIFY(env.window->findChild<QWidget *>("velmail-settings-whats-new"));
    }

    // `stored` is the language kept on the device and `posted` the body sent to the account. An
    // empty `stored` means no choice is kept, an empty `posted` that nothing is sent.
    void theLanguageTabStoresAndFollowsTheAccount_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("posted");
        // The device keeps zh while the account is sent en, so the two values can differ on
        // purpose.
        QTest::newRow("zh asks for English") << "zh"
                                             << "zh"
                                             << "{\"language\":\"en\"}";
        // The account says pt-BR, which already covers pt, so the choice is stored on the device
        // without a request.
        QTest::newRow("pt is the account's already") << "pt"
                                                     << "pt"
                                                     << "";
        QTest::newRow("fil") << "fil"
                             << "fil"
                             << "{\"language\":\"fil\"}";
        // Following the system is the absence of a stored choice, not a stored word, and the
        // account is left as it is.
        QTest::newRow("system removes the choice") << "system"
                                                   << ""
                                                   << "";
    }
    void theLanguageTabStoresAndFollowsTheAccount()
    {
        QFETCH(QString, code);
        QFETCH(QString, stored);
        QFETCH(QString, posted);
        HostlessEnv env;
        env.server->on("POST", kApi + "settings", KScript::json(200, kSettings));
        // Starts from en, so that each row of the table is a real change.
        kAwait(env.state().setLanguage(QStringLiteral("en")));
        velmail::SettingsCtl ctl;
        // The tab compares the choice with the account's language, so the settings must have been
        // read before a pick.
        kAwait(ctl.refresh());
        QVERIFY(ctl.settings());
        velmail::SettingsLanguageTab tab(&ctl);
        QCOMPARE(tab.value(), QStringLiteral("en"));
        kAwait(tab.pick(code));
        kDrainEvents();
        // For "system" the tab reports that word although nothing is stored, so value and stored
        // language are compared separately.
        QCOMPARE(tab.value(), code);
        QCOMPARE(env.state().language().value_or(QString()), stored);
        // The choice must reach the preferences too, not just the kit's state in memory.
        QCOMPARE(KPrefs::instance().getString(QStringLiteral("lang")).value_or(QString()), stored);
        QStringList bodies;
        // Reading and saving share one path, so the GET from the refresh has to be sorted out by
        // method.
        for (const KLocalHttpRequest &request : env.to("settings"))
            if (request.method == "POST")
                bodies.append(QString::fromUtf8(request.body));
        QCOMPARE(bodies, posted.isEmpty() ? QStringList() : QStringList{posted});

        // The chosen code again does nothing.
        kAwait(tab.pick(code));
        kDrainEvents();
        int posts = 0;
        for (const KLocalHttpRequest &request : env.to("settings"))
            posts += request.method == "POST" ? 1 : 0;
        // The count must not have moved: one post stays one for zh and fil, none stays none for pt
        // and system.
        QCOMPARE(posts, int(bodies.size()));
    }

    void aFailedAccountLanguageSaveKeepsTheNewLanguage()
    {
        HostlessEnv env;
        env.server->on("POST", kApi + "settings", KScript::json(500, "{}"));
        velmail::SettingsCtl ctl;
        kAwait(ctl.refresh());
        velmail::SettingsLanguageTab tab(&ctl);
        // This test reads the snack bar, so unlike the test above it places the tab in the
        // environment before picking.
        env.place(&tab);
        // ja differs from the account's pt-BR, so the pick leads to a post, which the server
        // answers with 500.
        kAwait(tab.pick(QStringLiteral("ja")));
        kDrainEvents();
        // The device's choice does not depend on the account: it stays although the save failed,
        // and the failure is only reported.
        QCOMPARE(env.state().language(), std::optional<QString>(QStringLiteral("ja")));
        QVERIFY(env.snack().contains(QStringLiteral("http_500")));
    }

    void aFailedFirstLoadOffersARetry()
    {
        MailEnv env;
        int answered = 0;
        // The first request fails and later ones succeed, so the page can recover only by asking
        // again.
        env.server->on("GET", kApi + "settings", [&](const KLocalHttpRequest &) {
            return ++answered == 1 ? KScript::json(500, "{}") : KScript::json(200, kSettings);
        });
        auto *screen = new velmail::SettingsScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        auto *message = env.window->findChild<QLabel *>("error_message");
        QVERIFY(message);
        QCOMPARE(message->text(), QStringLiteral("Couldn't finish. Please try again. (http_500)"));
        env.window->findChild<QAbstractButton *>("error_retry")->click();
        QVERIFY(kWaitFor([&] { return screen->tabs() != nullptr; }));
        // One request for the first load and one for the click; the page does not repeat a failed
        // load by itself.
        QCOMPARE(answered, 2);
    }

    void aFreeAccountSeesItsOwnRows()
    {
        // A free account needs a profile of its own, so this environment signs in through the
        // exchange with the JSON given here.
        SettingsEnv env(QSize(420, 860), "{\"email\":\"livre@velmar.test\",\"free\":true}");
        velmail::SettingsScreen *screen = env.open();
        QVERIFY(!env.find<QWidget>("velmail-settings-ai"));
        screen->tabs()->choose(1);
        // The rows of a tab are built after it is chosen, so the row is waited for. The check that
        // IMAP is missing means something only after that.
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-settings-free") != nullptr; }));
        QVERIFY(!env.find<QWidget>("velmail-settings-imap"));
        QWidget *rows = env.find<QWidget>("velmail-settings-free")->parentWidget();
        // Restricted to direct children, so the list is the rows of this one group in the order
        // they were added and nested widgets do not shift the positions.
        const QList<velmail::SettingsNavRow *> order =
            rows->findChildren<velmail::SettingsNavRow *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(order.first()->objectName(), QStringLiteral("velmail-settings-free"));
        QCOMPARE(order.at(1)->accessibleName(), QStringLiteral("Mail accounts"));
    }

    void theSignatureRowReadsTheSettingsAgain()
    {
        SettingsEnv env;
        env.open();
        // The row is worked from the keyboard: it needs the focus and must open on Return, not
        // just on a click.
        env.find<QWidget>("velmail-settings-signature")->setFocus();
        QTest::keyClick(env.find<QWidget>("velmail-settings-signature"), Qt::Key_Return);
        velmail::SignatureScreen *signature = nullptr;
        QVERIFY(kWaitFor([&] {
            signature = env.window->findChild<velmail::SignatureScreen *>();
            return signature && signature->editor();
        }));
        // Still the one read from opening the hub: the editor starts from settings that are
        // already there.
        QCOMPARE(env.to("settings").size(), 1);
        env.navigator->pop();
        // Leaving the signature page triggers the second read, so the hub picks up what may have
        // been changed there.
        QVERIFY(kWaitFor([&] { return env.to("settings").size() == 2; }));
    }

    void submitSavesOnlyWhatChanged()
    {
        SettingsEnv env;
        velmail::SettingsScreen *screen = env.open();
        // The delay keeps the later save under way long enough for its page to be deleted.
        env.server->on("POST", kApi + "settings", KScript::json(200, kSettings).withDelay(50));
        // With nothing changed the save succeeds at once and says so, without a post. The single
        // request counted below is the read from opening.
        QVERIFY(kAwait(velmail::submitSettings(screen, &screen->ctl(), {})));
        QVERIFY(env.to("settings").size() == 1);
        QCOMPARE(env.snack(), QStringLiteral("Settings saved ✓"));

        // A page closed while its save is held shows nothing.
        auto *page = new QWidget(env.navigator->pageAt(0));
        // The QPointer turns null when the page is deleted, which is how the save can notice that
        // its page has gone.
        QPointer<QWidget> context(page);
        QCoro::Task<bool> saving =
            velmail::submitSettings(context, &screen->ctl(), kjson::Object{{"signature", "x"}});
        // Clears the message of the first save; otherwise the empty snack bar at the end would
        // prove nothing.
        KSnackBar::hide(env.window.get());
        delete page;
        // False although the server accepted the post: the change was sent, but there is no page
        // left to report to.
        QVERIFY(!kAwait(std::move(saving)));
        QCOMPARE(env.server->requestsTo(kApi + "settings").last().method, QByteArray("POST"));
        QCOMPARE(env.snack(), QString());
    }

    void accountCardsShowWhatTheyAllow()
    {
        SettingsEnv env;
        // Three kinds of card: the active primary mailbox, one with its own server that cannot be
        // removed, and one that can be removed and has nothing more to tell.
        velmail::AccountsPage *page = env.openAccounts(
            accountsOf({account("ana@velmar.test", true, true, false, 1766000000000, ""),
                        account("arquivo@velmar.test", false, false, false, 0, "imap.velmar.test"),
                        account("vendas@velmar.test", false, false, true, 0, "")}));
        QWidget *ana = page->findChild<QWidget *>("velmail-account-ana@velmar.test");
        QWidget *arquivo = page->findChild<QWidget *>("velmail-account-arquivo@velmar.test");
        QWidget *vendas = page->findChild<QWidget *>("velmail-account-vendas@velmar.test");
        QVERIFY(ana && arquivo && vendas);
        // The active mailbox offers no switch to itself but does offer its profile; the inactive
        // ones are the other way round.
        QVERIFY(!ana->findChild<QWidget *>("velmail-account-use"));
        QVERIFY(ana->findChild<QWidget *>("velmail-account-profile"));
        // Only the opening words are compared, because the rest depends on how the time is
        // formatted.
        QVERIFY(ana->findChild<QLabel *>("velmail-account-extra")
                    ->text()
                    .startsWith(QStringLiteral("Last sign-in: ")));
        QVERIFY(arquivo->findChild<QWidget *>("velmail-account-use"));
        QVERIFY(!arquivo->findChild<QWidget *>("velmail-account-remove"));
        QCOMPARE(arquivo->findChild<QLabel *>("velmail-account-extra")->text(),
                 QStringLiteral("Server: imap.velmar.test"));
        QVERIFY(vendas->findChild<QWidget *>("velmail-account-remove"));
        // With no sign-in time and no server the line is left out altogether, not shown empty.
        QVERIFY(!vendas->findChild<QLabel *>("velmail-account-extra"));
        QVERIFY(!vendas->findChild<QWidget *>("velmail-account-profile"));
    }

    // The limit counts all mailboxes, the primary one included: four still leave room, five
    // disable the button and change its text.
    void theAddButtonStopsAtFive_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        QTest::newRow("four") << 4 << true << "Add account";
        QTest::newRow("five") << 5 << false << "Add account (limit 5)";
    }
    void theAddButtonStopsAtFive()
    {
        QFETCH(int, count);
        SettingsEnv env;
        QList<QByteArray> rows;
        // The first row is the active primary mailbox and cannot be removed; the others are
        // ordinary linked ones.
        for (int i = 0; i < count; ++i)
            rows.append(
                account(QByteArray("m" + QByteArray::number(i) + "@velmar.test").constData(),
                        i == 0, i == 0, i > 0));
        env.openAccounts(accountsOf(rows));
        auto *add = env.find<QPushButton>("velmail-accounts-add");
        // QTEST compares with the column of that name in the current data row.
        QTEST(add->isEnabled(), "enabled");
        QTEST(add->text(), "text");
    }

    void switchingReadsEverythingAgain()
    {
        SettingsEnv env;
        // Flipped by the switch request, so settings read before it describe the old mailbox and
        // settings read after it the new one.
        bool switched = false;
        env.server->on("GET", kApi + "settings", [&](const KLocalHttpRequest &) {
            return KScript::json(200, switched ? "{\"email\":\"arquivo@velmar.test\"}" : kSettings);
        });
        velmail::SettingsScreen *screen = env.open();
        QCOMPARE(env.find<QLabel>("velmail-settings-header-email")->text(),
                 QStringLiteral("ana@velmar.test"));
        env.server->on("POST", kApi + "accounts/switch", [&](const KLocalHttpRequest &) {
            // The mailbox switched to is a free account.
            switched = true;
            // Turns the profile that MailEnv serves into a free one, so the profile read after the
            // switch changes which rows the hub shows.
            env.free = true;
            return KScript::json(200, "{\"ok\":true}");
        });
        env.server->on(
            "GET", kApi + "accounts",
            KScript::json(200, accountsOf({account("ana@velmar.test", true, true, false),
                                           account("arquivo@velmar.test", false, false, false)})));
        // Shares the hub's controller, so that reading the settings again also updates the hub
        // lying beneath this page.
        auto *page = new velmail::AccountsPage(&screen->ctl());
        kDetach(env.navigator->push(page), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return page->accounts().has_value(); }));
        // Drops the requests of the first loads, leaving the log with what the switch itself
        // causes.
        env.server->clearRequests();
        // Set up before the click, so the signal cannot be missed.
        QSignalSpy ended(page, &velmail::AccountsPage::actionEnded);
        page->findChild<QWidget *>("velmail-account-arquivo@velmar.test")
            ->findChild<QToolButton *>("velmail-account-use")
            ->click();
        QVERIFY(ended.wait());
        QStringList order;
        // Cuts the common prefix, so an entry reads "POST accounts/switch".
        for (const KLocalHttpRequest &r : env.server->requests())
            order.append(QString::fromLatin1(r.method) + u' ' + r.path.mid(kApi.size()));
        // The switch must be through before anything is read, or the answers would still describe
        // the old mailbox.
        QCOMPARE(order,
                 (QStringList{"POST accounts/switch", "GET me", "GET settings", "GET accounts"}));
        QCOMPARE(env.server->requests().first().body,
                 QByteArray("{\"email\":\"arquivo@velmar.test\"}"));
        QCOMPARE(env.snack(), QStringLiteral("Account: arquivo@velmar.test"));
        QVERIFY(page->busy().isEmpty());
        // The hub's header shows the mailbox switched to (no display name: the address twice).
        QCOMPARE(env.find<QLabel>("velmail-settings-header-email")->text(),
                 QStringLiteral("arquivo@velmar.test"));
        QCOMPARE(env.find<QLabel>("velmail-settings-header-name")->text(),
                 QStringLiteral("arquivo@velmar.test"));
        // Its rows: no AI, and "Free account" first on Mail accounts.
        QVERIFY(!env.find<QWidget>("velmail-settings-ai"));
        screen->tabs()->choose(1);
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-settings-free") != nullptr; }));
        QVERIFY(!env.find<QWidget>("velmail-settings-imap"));
        QVERIFY(!env.find<QWidget>("velmail-settings-ai"));
    }

    void removingAMailboxEndsAsItWent_data()
    {
        QTest::addColumn<int>("removeStatus");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("snack");
        // After a removal the profile and the list are read again but, unlike after a switch, not
        // the settings, since the active mailbox is still the same.
        QTest::newRow("removed") << 200
                                 << QStringList{"POST accounts/remove", "GET me", "GET accounts"}
                                 << QStringLiteral("Account unlinked");
        // A failed removal reads nothing again and says why.
        QTest::newRow("refused") << 500 << QStringList{"POST accounts/remove"}
                                 << QStringLiteral("http_500");
    }

    void removingAMailboxEndsAsItWent()
    {
        QFETCH(int, removeStatus);
        QFETCH(QStringList, asked);
        QFETCH(QString, snack);
        SettingsEnv env;
        env.server->on("POST", kApi + "accounts/remove",
                       KScript::json(removeStatus, removeStatus == 200 ? "{\"ok\":true}" : "{}"));
        velmail::AccountsPage *page =
            env.openAccounts(accountsOf({account("ana@velmar.test", true, true, false),
                                         account("arquivo@velmar.test", false, false, true)}));
        QVERIFY(page->accounts().has_value());
        // Makes the removal the first entry in the log, which the comparison of the body below
        // depends on.
        env.server->clearRequests();
        QSignalSpy ended(page, &velmail::AccountsPage::actionEnded);
        page->findChild<QWidget *>("velmail-account-arquivo@velmar.test")
            ->findChild<QToolButton *>("velmail-account-remove")
            ->click();
        QPushButton *ok = nullptr;
        // The button on the card only asks; the request goes out after the question has been
        // confirmed.
        QVERIFY(kWaitFor([&] {
            return (ok = env.window->findChild<QPushButton *>("velmail-confirm-ok")) != nullptr;
        }));
        ok->click();
        QVERIFY(ended.wait());
        QStringList order;
        for (const KLocalHttpRequest &r : env.server->requests())
            order.append(QString::fromLatin1(r.method) + u' ' + r.path.mid(kApi.size()));
        QCOMPARE(order, asked);
        QCOMPARE(env.server->requests().first().body,
                 QByteArray("{\"email\":\"arquivo@velmar.test\"}"));
        // Compared by part, because on failure the code sits inside a longer sentence.
        QVERIFY2(env.snack().contains(snack), qPrintable(env.snack()));
        // The busy mark must be gone after a failure as well, not just after a success.
        QVERIFY(page->busy().isEmpty());
    }

    void addingLinksAndSwitches_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("switched");
        QTest::newRow("same address") << "novo@velmar.test" << true;
        QTest::newRow("other case") << "Novo@velmar.test" << false;
    }
    void addingLinksAndSwitches()
    {
        QFETCH(QString, listed);
        QFETCH(bool, switched);
        SettingsEnv env;
        env.server->on("POST", kApi + "accounts/add", KScript::json(200, "{\"ok\":true}"));
        env.server->on("POST", kApi + "accounts/switch", KScript::json(200, "{\"ok\":true}"));
        // The list contains the new address from the start, because the same answer also serves
        // the read after the addition.
        velmail::AccountsPage *page = env.openAccounts(
            accountsOf({account("ana@velmar.test", true, true, false),
                        account(listed.toUtf8().constData(), false, false, true)}));
        QSignalSpy ended(page, &velmail::AccountsPage::actionEnded);
        env.find<QPushButton>("velmail-accounts-add")->click();
        velmail::AddAccountPage *form = nullptr;
        QVERIFY(
            kWaitFor([&] { return (form = env.window->findChild<velmail::AddAccountPage *>()); }));

        // An empty password asks for both and sends nothing.
        form->findChild<QLineEdit *>("velmail-add-email")->setText(" novo@velmar.test ");
        kAwait(form->submit());
        QCOMPARE(env.snack(), QStringLiteral("Enter the e-mail and the password."));
        QVERIFY(env.to("accounts/add").isEmpty());

        form->findChild<QLineEdit *>("velmail-add-password")->setText("pw");
        QCOMPARE(form->findChild<QLineEdit *>("velmail-add-password")->echoMode(),
                 QLineEdit::Password);
        form->findChild<QPushButton *>("velmail-add-advanced")->click();
        form->findChild<QLineEdit *>("velmail-add-imap")->setText(" imap.x.test");
        form->findChild<QLineEdit *>("velmail-add-smtp")->setText("smtp.x.test ");
        // Closing the advanced part must not lose what was typed there: both hosts are expected in
        // the body, without their blanks.
        form->findChild<QPushButton *>("velmail-add-advanced")->click();
        form->findChild<QPushButton *>("velmail-add-submit")->click();
        // By the time this signal arrives, the addition, a possible switch and the reads after
        // them must be complete, as the counts below show.
        QVERIFY(ended.wait());
        QCOMPARE(env.to("accounts/add").last().body,
                 QByteArray("{\"email\":\"novo@velmar.test\",\"password\":\"pw\",\"imapHost\":"
                            "\"imap.x.test\",\"smtpHost\":\"smtp.x.test\"}"));
        // Read after the addition, and again after the switch.
        QCOMPARE(env.to("accounts").size(), switched ? 3 : 2);
        QCOMPARE(env.to("accounts/switch").size(), switched ? 1 : 0);
        if (switched)
            QCOMPARE(env.snack(), QStringLiteral("Account: novo@velmar.test"));
    }

    void theImapPageNamesTheServer()
    {
        // The host is "mail." and the lower-cased part after the @. An address without an @ has no
        // such part, which leaves "mail." alone.
        QCOMPARE(velmail::ImapPage::hostOf("ana@Velmar.TEST"), QStringLiteral("mail.velmar.test"));
        QCOMPARE(velmail::ImapPage::hostOf("ana"), QStringLiteral("mail."));
        SettingsEnv env;
        auto *page = new velmail::ImapPage("ana@Velmar.TEST");
        kDetach(env.navigator->push(page), QStringLiteral("test"));
        kDrainEvents();
        page->findChild<QToolButton *>("velmail-imap-copy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("mail.velmar.test"));
        QCOMPARE(env.snack(), QStringLiteral("Copied ✓ mail.velmar.test"));

        // Three guides, closed; an open one reads plain text with the address and the host.
        for (int i = 0; i < 3; ++i)
            QVERIFY(page->findChild<QWidget *>(QStringLiteral("velmail-imap-guide-") +
                                               QString::number(i)));
        QWidget *outlook = page->findChild<QWidget *>("velmail-imap-guide-1");
        QWidget *steps = outlook->findChild<QWidget *>("velmail-imap-guide-steps");
        // isHidden tells whether the steps themselves were hidden, whatever the state of the
        // widgets around them; isVisible would also depend on the parents.
        QVERIFY(steps->isHidden());
        outlook->findChild<QPushButton *>("velmail-imap-guide-head")->click();
        QVERIFY(!steps->isHidden());
        const QList<QLabel *> lines = steps->findChildren<QLabel *>("velmail-imap-step");
        QCOMPARE(lines.size(), 5);
        // The address keeps the case it was typed in, while the host in the lines for the servers
        // is in lower case.
        QCOMPARE(lines.at(0)->text(),
                 QStringLiteral("File → Add Account → enter ana@Velmar.TEST → Advanced options → "
                                "tick Let me set up my account manually → Connect."));
        QCOMPARE(lines.at(2)->text(),
                 QStringLiteral("Incoming: mail.velmar.test, port 993, encryption SSL/TLS."));
    }

    void theStorageBoxColoursItsBar_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("line");
        // 943718400 of 1048576000 bytes is exactly 90 %, which still counts as amber; red starts
        // above it.
        QTest::newRow("nine tenths is amber")
            << QByteArray("{\"quota\":{\"used\":943718400,\"limit\":1048576000}}") << "#f9ab00"
            << "900 MB of 1000 MB used";
        // One byte past the limit changes the colour but not the text, as both sizes are shown in
        // whole megabytes.
        QTest::newRow("one byte more is red")
            << QByteArray("{\"quota\":{\"used\":943718401,\"limit\":1048576000}}") << "#d93025"
            << "900 MB of 1000 MB used";
        // A limit of 0 means that none is set. There is no share to show then, so the bar runs
        // without a colour, and a missing quota is treated the same way with 0 bytes used.
        QTest::newRow("no limit runs")
            << QByteArray("{\"quota\":{\"used\":943718400,\"limit\":0}}") << ""
            << "900 MB used · no limit set";
        QTest::newRow("no quota at all") << QByteArray("{}") << ""
                                         << "0 B used · no limit set";
    }
    void theStorageBoxColoursItsBar()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, colour);
        HostlessEnv env;
        env.server->on("GET", kApi + "quota", KScript::json(200, answer));
        int taps = 0;
        velmail::SettingsQuotaBox box([&] { ++taps; });
        // The box asks for the quota by itself when it is built, and this is its text until the
        // answer is in.
        QCOMPARE(box.line(), QStringLiteral("loading…"));
        QVERIFY(kWaitFor([&] { return box.settled(); }));
        QTEST(box.line(), "line");
        QCOMPARE(box.running(), colour.isEmpty());
        // An invalid colour is turned into the empty text the table uses for a running bar.
        QCOMPARE(box.barColour().isValid() ? box.barColour().name() : QString(), colour);
        QCOMPARE(env.to("quota").size(), 1);
    }

    void aFailedQuotaSaysSoInTheBox()
    {
        HostlessEnv env;
        env.server->on("GET", kApi + "quota", KScript::json(500, "{}"));
        velmail::SettingsQuotaBox box({});
        // A failure settles the box too, so waiting for it ends in either case.
        QVERIFY(kWaitFor([&] { return box.settled(); }));
        QCOMPARE(box.line(), QStringLiteral("Couldn't finish. Please try again. (http_500)"));
    }

    void aRefusedNotificationKeepsTheSwitchOff()
    {
        // No notification service here: switching on is refused.
        HostlessEnv env;
        velmail::SettingsNotifyRow row;
        const QString base = QStringLiteral(
            "A notification on this device for each new message in the inbox. Background "
            "alerts are not enabled on this server yet. You are still notified while the app "
            "is open.");
        QCOMPARE(row.row()->sub(), base);
        QSignalSpy settled(&row, &velmail::SettingsNotifyRow::settled);
        row.row()->toggle()->click();
        // The refusal may come during the click or later. wait() sees only signals that arrive
        // after it is called, so the count is checked first.
        QVERIFY(settled.count() == 1 || settled.wait());
        QVERIFY(!row.on());
        QVERIFY(!row.row()->value());
        // The reason is added to the description; the usual text alone is expected again once the
        // refusal is cleared.
        QVERIFY(row.row()->sub().contains(
            QStringLiteral("Notifications are turned off in the device settings.")));
        // Switching off explicitly also clears the remembered refusal.
        kAwait(row.set(false));
        QVERIFY(!row.denied());
        QCOMPARE(row.row()->sub(), base);
    }

    void theCustomerAreaRowNeedsTheHostedToken()
    {
        HostlessEnv env;
        velmail::SettingsNotificationsTab without;
        // The token is read asynchronously. Without this wait the missing row could simply mean
        // that the read had not finished.
        QVERIFY(kWaitFor([&] { return without.tokenRead(); }));
        QVERIFY(!without.findChild<QWidget *>("velmail-settings-saas"));

        kAwait(KSecureBox::instance().write("saas_token", "S1"));
        // A second tab is built after the write, so that it reads the store with the token in it.
        velmail::SettingsNotificationsTab with;
        QVERIFY(kWaitFor([&] { return with.tokenRead(); }));
        QVERIFY(with.hasSaas());
        QVERIFY(with.findChild<QWidget *>("velmail-settings-saas"));
    }

    void thePrivacyTabFollowsTheAccount_data()
    {
        QTest::addColumn<bool>("free");
        QTest::addColumn<QString>("deletion");
        QTest::newRow("company mailbox") << false
                                         << "Disconnects every device and files the closure "
                                            "request.";
        QTest::newRow("free account")
            << true << "Deletion is immediate and signs out every device.";
    }
    void thePrivacyTabFollowsTheAccount()
    {
        QFETCH(bool, free);
        QFETCH(QString, deletion);
        HostlessEnv env;
        // The tab for a company mailbox contains the storage box, which sends its request as soon
        // as it is built.
        env.server->on("GET", kApi + "quota",
                       KScript::json(200, "{\"quota\":{\"used\":1,\"limit\":10}}"));
        // Never refreshed: which rows appear follows from the flag passed to the tab, not from
        // loaded settings.
        velmail::SettingsCtl ctl;
        velmail::SettingsPrivacyTab tab(&ctl, free);
        // Password, recovery and storage rows exist for company mailboxes alone, hence the
        // comparison with the negated flag. Devices and deletion appear in both cases.
        QCOMPARE(tab.findChild<QWidget *>("velmail-settings-password") != nullptr, !free);
        QCOMPARE(tab.findChild<QWidget *>("velmail-settings-recovery") != nullptr, !free);
        QCOMPARE(tab.findChild<QWidget *>("velmail-settings-quota") != nullptr, !free);
        QVERIFY(tab.findChild<QWidget *>("velmail-settings-devices"));
        auto *remove = tab.findChild<velmail::SettingsNavRow *>("velmail-settings-delete");
        QVERIFY(remove);
        QCOMPARE(remove->sub(), deletion);
        // Gives events that are already queued a turn while the tab and the server still exist.
        kDrainEvents();
    }

    void signingOutAsksThenGoesBackToTheFirstPage()
    {
        HostlessEnv env;
        env.server->on("POST", kApi + "auth/logout", KScript::json(200, "{\"ok\":true}"));
        // Opens straight on the tab with this id, so no tab has to be chosen first.
        auto *screen = new velmail::SettingsScreen(QStringLiteral("account"));
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        QPushButton *logout = nullptr;
        QVERIFY(kWaitFor([&] {
            return (logout = env.window->findChild<QPushButton *>("velmail-settings-logout"));
        }));
        auto *tab = env.window->findChild<velmail::SettingsPrivacyTab *>();
        QSignalSpy ended(tab, &velmail::SettingsPrivacyTab::signOutEnded);

        // Cancelled: nothing is sent.
        logout->click();
        QPushButton *cancel = nullptr;
        QVERIFY(kWaitFor([&] {
            return (cancel = env.window->findChild<QPushButton *>("velmail-confirm-cancel"));
        }));
        cancel->click();
        // The signal also ends a cancelled attempt, which gives the test a definite point at which
        // to check that nothing was sent.
        QVERIFY(ended.wait());
        // Lets the cancelled question go away before the second one is looked for in the same
        // window.
        kDrainEvents();
        QVERIFY(env.to("auth/logout").isEmpty());
        QVERIFY(env.state().token());

        logout->click();
        QPushButton *ok = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (ok = env.window->findChild<QPushButton *>("velmail-confirm-ok")); }));
        QCOMPARE(ok->text(), QStringLiteral("Sign out"));
        ok->click();
        // Signing out closes the settings as well: a depth of 1 leaves just the navigator's first
        // page.
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
        QCOMPARE(env.to("auth/logout").size(), 1);
        QVERIFY(!env.state().token());
    }
};

QTEST_MAIN(TestMailSettings)
#include "tst_mail_settings.moc"
