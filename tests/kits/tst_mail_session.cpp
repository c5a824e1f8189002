/*
 * Drives the embedded mail page from the app's menu against a scripted loopback server and checks
 * the requests, the tokens and what the secure store holds afterwards. MailSessionEnv signs the
 * core session in first; opening the page then trades the core token for a ticket, the ticket for
 * the kit's own token, and uses that token to read the profile. Answers have to be scripted before
 * the page is opened, because opening it starts the requests. The chain runs asynchronously, so
 * the tests wait for a page state or a request count before they compare. Session, workspace, kit
 * state and secure box are process-wide instances that the environments share.
 */
#include "screen_test_env.h"

#include "core/prefs.h"
#include "core/secure_box.h"
#include "kits/mail/app_state.h"
#include "kits/mail/embed_screen.h"
#include "kits/mail/mail.h"
#include "kits/mail/util.h"
#include "screens/hosts/mail_host.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

// The calls of one opening, in the order they go out: ticket, exchange, profile. The paths name no
// host, so a test that cares which server was addressed has to look at the Host header.
const QString kTicket = "/api/mobile/brisel/v1/mail_ticket.php";
const QString kExchange = "/api/mobile/v1/auth/sso/exchange";
const QString kMe = "/api/mobile/v1/me";
const QByteArray kAna = "{\"email\":\"ana@velmar.test\",\"activeAccount\":\"ana@velmar.test\"}";

QString hostOf(const KLocalHttpRequest &request)
{
    // Cuts off a port: "mail.brisel.test:8080" gives "mail.brisel.test", which can be compared
    // with the plain names. A header without a port comes back whole.
    return QString::fromLatin1(request.header("Host")).section(':', 0, 0);
}

/// Signed in to the core workspace as user 42 (token "T"), the loopback server answering the
/// core host and the mail host.
class MailSessionEnv : public KScreenTestEnv {
public:
    MailSessionEnv() : KScreenTestEnv(QSize(420, 860), {"core.brisel.test", "mail.brisel.test"})
    {
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        // Both values return in the checks: T is the bearer the ticket call must carry, and id 42
        // ends the stored owner "velmar:42".
        kAwait(KSession::instance().signIn("T", kjson::parse("{\"id\":42}")->as_object()));
    }
    KMemorySecureBackend &vault()
    {
        // The cast is unchecked, so it holds only while the environment's secure box runs on the
        // in-memory backend.
        return static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend());
    }
    velmail::AppState &state() { return velmail::AppState::instance(); }

    /// Opens the web menu's "E-mail" entry; the kit's page inside it.
    velmail::EmbedScreen *openMail()
    {
        // Read before the opening, because the wait below is for one page more than this.
        const int depth = navigator->depth();
        auto opening = KNav::instance().open("native_mail");
        if (!kWaitFor([&] { return navigator->depth() == depth + 1; }))
            return nullptr;
        auto *screen = qobject_cast<NativeMailScreen *>(navigator->top());
        // Null comes back when nothing was pushed in time, or when the top page or the page inside
        // it has another type.
        return screen ? qobject_cast<velmail::EmbedScreen *>(screen->embedded()) : nullptr;
    }
    // Scripts a whole successful chain. The exchange's answer can be replaced, which lets a test
    // hand out an empty or an easily recognised token.
    void serveSignIn(const QByteArray &token = "{\"token\":\"K1\"}")
    {
        server->on("POST", kTicket, KScript::json(200, "{\"ott\":\"T1\"}"));
        server->on("POST", kExchange, KScript::json(200, token));
        server->on("GET", kMe, KScript::json(200, kAna));
    }
};

QStringList labelsOf(QWidget *page)
{
    QStringList out;
    // The search goes through all descendants and takes hidden labels too, so a match shows that a
    // text exists in the page, not that it can be seen.
    for (QLabel *label : page->findChildren<QLabel *>())
        out.append(label->text());
    return out;
}

} // namespace

// Each slot builds its own environment, so scripted answers and the request log start anew with
// every test.
class TestMailSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signsInWithTheHostsTicketAndItsOwnToken()
    {
        MailSessionEnv env;
        env.serveSignIn();
        velmail::EmbedScreen *page = env.openMail();
        QVERIFY(page);
        QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::SignedIn; }));
        QCOMPARE(page->homeKey(), QString("ana@velmar.test"));

        const KLocalHttpRequest ticket = *env.server->lastTo(kTicket);
        QCOMPARE(ticket.header("Authorization"), QByteArray("Bearer T"));
        const KLocalHttpRequest exchange = *env.server->lastTo(kExchange);
        // The exchange carries no bearer at all: the ticket T1 in its body stands for the sign-in,
        // and the core token must not travel along.
        QVERIFY(!exchange.hasHeader("Authorization"));
        QCOMPARE(exchange.header("Accept"), QByteArray("application/json"));
        QCOMPARE(exchange.header("User-Agent"), QByteArray("VelMailKit/BRISEL (macos; embedded)"));
        // Anchored at both ends, so the order of the keys is fixed and an additional field would
        // fail. The device id is the prefix and exactly 32 lower-case hex digits.
        const QRegularExpression body(
            "^\\{\"ott\":\"T1\",\"deviceId\":\"brisel-macos-[0-9a-f]{32}\",\"deviceName\":"
            "\"BRISEL · macos\",\"platform\":\"macos\",\"appVersion\":\"BRISEL\"\\}$");
        QVERIFY2(body.match(QString::fromUtf8(exchange.body)).hasMatch(), exchange.body);
        QCOMPARE(env.server->lastTo(kMe)->header("Authorization"), QByteArray("Bearer K1"));
        // Two tokens, kept apart.
        for (const KLocalHttpRequest &request : env.server->requests()) {
            // A request without the header passes either branch, so the exchange needs no
            // exception here.
            const QByteArray auth = request.header("Authorization");
            if (hostOf(request) == u"mail.brisel.test")
                QVERIFY(auth != "Bearer T");
            else
                QVERIFY(auth != "Bearer K1");
        }

        const auto &items = env.vault().items();
        QCOMPARE(items.value("velmail_embed_token"), QString("K1"));
        // The owner is kept beside the token and records which core user it was obtained for.
        QCOMPARE(items.value("velmail_embed_owner"), QString("velmar:42"));
        QVERIFY(items.value("velmail_embed_device_id").startsWith("brisel-macos-"));
        // The kept id is the same on every ask.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(kAwait(env.state().deviceId()), items.value("velmail_embed_device_id"));

        // Signing out of the core session also wipes the kit's token and owner, in the store and
        // in memory. The device id stays, so a later sign-in can name the same device.
        kAwait(KSession::instance().signOut());
        QVERIFY(!env.vault().items().contains("velmail_embed_token"));
        QVERIFY(!env.vault().items().contains("velmail_embed_owner"));
        QVERIFY(env.vault().items().contains("velmail_embed_device_id"));
        QVERIFY(!env.state().token());
        QCOMPARE(env.server->requestsTo("/api/mobile/v1/auth/logout").size(), 1);
    }

    void aFailingKeychainKeepsTheTokenInMemoryOnly()
    {
        MailSessionEnv env;
        // Only writes under this key fail; the device id can still be stored.
        env.vault().failWrite.insert("velmail_embed_token");
        // A long, distinctive token, since the search below goes through raw file bytes and a
        // short one such as K1 could turn up by chance.
        env.serveSignIn("{\"token\":\"K1-only-in-memory\"}");
        velmail::EmbedScreen *page = env.openMail();
        QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::SignedIn; }));
        QVERIFY(!env.vault().items().contains("velmail_embed_token"));
        // Pending preferences must be on disk before the scan, or a token that leaked into them
        // would be missed.
        kAwait(KPrefs::instance().flush());
        QDirIterator files(env.dataDir(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("K1-only-in-memory"), qPrintable(file.fileName()));
        }
    }

    void aLocalSignOutShowsTheFailurePage()
    {
        // The account deleted or this device disconnected: the kit signs out here only.
        MailSessionEnv env;
        env.serveSignIn();
        velmail::EmbedScreen *page = env.openMail();
        QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::SignedIn; }));
        kAwait(env.state().signOut(false));
        QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::Failed; }));
        QVERIFY(labelsOf(page).contains("Your mailbox could not be opened right now."));
        // The retry runs the sign-in again on the answers scripted above, which serve more than
        // one request.
        page->findChild<QAbstractButton *>("velmail-embed-retry")->click();
        QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::SignedIn; }));
    }

    void otherWorkspacesShowTheFailure()
    {
        MailSessionEnv env;
        // Replaces the core workspace the environment had applied, while the core session stays
        // signed in.
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            kjson::parse("{\"key\":\"acme\",\"name\":\"Acme\",\"host\":\"acme.brisel.test\"}")
                .value()));
        velmail::EmbedScreen *page = env.openMail();
        QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::Failed; }));
        const QStringList labels = labelsOf(page);
        QVERIFY(labels.contains("Your mailbox could not be opened right now."));
        QVERIFY2(labels.contains("Couldn't finish. Please try again. (forbidden)"),
                 qPrintable(labels.join('|')));
        QVERIFY(page->findChild<QAbstractButton *>("velmail-embed-retry"));
        // The refusal is decided locally: "forbidden" appears without a single request having
        // reached the server.
        QVERIFY(env.server->requests().isEmpty());
        // The back arrow leaves the kit.
        page->findChild<QAbstractButton *>("close")->click();
        QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
    }

    void emptyTokenAndUnreadableProfile()
    {
        {
            // The inner block ends this environment before the next one is built, as both would
            // work on the same shared instances.
            MailSessionEnv env;
            env.serveSignIn("{\"token\":\"\"}");
            velmail::EmbedScreen *page = env.openMail();
            QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::Failed; }));
            QVERIFY(labelsOf(page).contains("Invalid input."));
            // An empty token counts as a failed exchange, so neither a token nor a profile may be
            // left behind.
            QVERIFY(!env.state().token() && !env.state().me());
        }
        MailSessionEnv env;
        env.server->on("POST", kTicket, KScript::json(200, "{\"ott\":\"T1\"}"));
        env.server->on("POST", kExchange, KScript::json(200, "{\"token\":\"K1\"}"));
        // Two answers on one route are handed out in the order they were scripted: the first
        // profile read gets 500, the retry gets 200.
        env.server->on("GET", kMe, KScript::json(500, "{}"));
        env.server->on("GET", kMe, KScript::json(200, kAna));
        velmail::EmbedScreen *page = env.openMail();
        QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::Failed; }));
        QVERIFY(labelsOf(page).contains("Couldn't finish. Please try again. (http_500)"));
        // The token outlives the failed profile read. That is why the retry below sends one
        // request, the profile, and asks for no new ticket.
        QCOMPARE(*env.state().token(), QString("K1"));
        env.server->clearRequests();
        page->findChild<QAbstractButton *>("velmail-embed-retry")->click();
        QVERIFY(kWaitFor([&] { return page->state() == velmail::EmbedScreen::State::SignedIn; }));
        QCOMPARE(env.server->requests().size(), 1);
        QCOMPARE(env.server->requests().first().path, kMe);
    }

    void aNewerOpeningOrASignOutOvertakesAnExchange()
    {
        MailSessionEnv env;
        env.server->on("POST", kTicket, KScript::json(200, "{\"ott\":\"T1\"}"));
        env.server->on("POST", kTicket, KScript::json(200, "{\"ott\":\"T2\"}"));
        // The delay holds the first exchange open long enough for the second opening to overtake
        // it.
        env.server->on("POST", kExchange, KScript::json(200, "{\"token\":\"K1\"}").withDelay(400));
        env.server->on("POST", kExchange, KScript::json(200, "{\"token\":\"K2\"}"));
        env.server->on("GET", kMe, KScript::json(200, kAna));
        auto host = std::make_shared<BriselMailHost>();
        auto first = env.state().startEmbedded(host);
        // Waiting until the first exchange has arrived ties K1 to the first opening and K2 to the
        // second; otherwise the scripted order could be dealt out differently.
        QVERIFY(kWaitFor([&] { return env.server->requestsTo(kExchange).size() == 1; }));
        auto second = env.state().startEmbedded(host);
        QVERIFY(kWaitFor([&] { return env.state().signedIn(); }));
        // The first opening is awaited after the second has signed in, so its late K1 has arrived
        // by the checks below. It must neither replace K2 nor cause a profile read of its own.
        kAwait(std::move(first));
        QCOMPARE(env.server->requestsTo(kTicket).size(), 2);
        const auto profiles = env.server->requestsTo(kMe);
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles.first().header("Authorization"), QByteArray("Bearer K2"));
        QCOMPARE(*env.state().token(), QString("K2"));

        // The program signs out while an exchange is on its way: the kit stays wiped.
        env.server->on("POST", kTicket, KScript::json(200, "{\"ott\":\"T3\"}"));
        env.server->on("POST", kExchange, KScript::json(200, "{\"token\":\"K3\"}").withDelay(300));
        auto third = env.state().startEmbedded(host);
        // The log was not cleared, so the third exchange is counted on top of the two above.
        QVERIFY(kWaitFor([&] { return env.server->requestsTo(kExchange).size() == 3; }));
        kAwait(KSession::instance().signOut());
        kAwait(std::move(third));
        // Lets late work run first, so a token written after the sign-out would still be caught.
        kDrainEvents();
        QVERIFY(!env.state().token());
        QVERIFY(!env.vault().items().contains("velmail_embed_token"));
    }

    void toastsAndQuestions()
    {
        MailSessionEnv env;
        velmail::toast(env.window.get(), "Saved");
        QCOMPARE(env.snack(), QString("Saved"));
        QCOMPARE(env.snackColour(), QColor(0x32, 0x32, 0x32));
        velmail::toast(env.window.get(), "Failed", true);
        QCOMPARE(env.snack(), QString("Failed"));
        QCOMPARE(env.snackColour(), QColor(0xC5, 0x22, 0x1F));

        // No comes first, then yes, so the same question is seen to resolve to false and to true.
        for (const bool yes : {false, true}) {
            auto asking = velmail::confirm(env.window.get(), "Delete?", "Delete", "Trash", true);
            QAbstractButton *button = nullptr;
            QVERIFY(kWaitFor([&] {
                button = env.window->findChild<QAbstractButton *>(yes ? "velmail-confirm-ok"
                                                                      : "velmail-confirm-cancel");
                // A button that merely exists is not enough; the click waits until the question is
                // on screen.
                return button && button->isVisible();
            }));
            button->click();
            QCOMPARE(kAwait(std::move(asking)), yes);
            // Gives the closed question a chance to go away before the next round searches the
            // same window by name.
            kDrainEvents();
        }
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here for its meta-object code to be built.
QTEST_MAIN(TestMailSession)
#include "tst_mail_session.moc"
