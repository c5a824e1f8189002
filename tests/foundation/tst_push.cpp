/*
 * Drives KPush against a loopback HTTP server and checks what it leaves behind: the requests sent,
 * the stored preferences and the screens made. Tests that expect traffic map core.brisel.test to
 * the server and script its answers before calling KPush, then read the recorded requests. The id
 * and message-kind tables need no server, as they call the parsing functions directly. The routing
 * tests go from a payload to the first screen recorded in the environment.
 */
#include "test_support.h"

#include "../nav/nav_test_env.h"

#include "core/prefs.h"
#include "core/workspace.h"
#include "foundation/push.h"
#include "foundation/sign_out.h"

namespace {

// Holds no query, so it compares equal to a request's `path`; `target` also carries "?token=...".
constexpr char kRegisterPath[] = "/api/mobile/push_register.php";

// The parse result is used unchecked, so pass only literals that are valid JSON objects. Broken
// text is tested through routePayload(), which takes a string.
kjson::Object data(const char *json)
{
    return kjson::parse(json)->as_object();
}

} // namespace

// QTest calls each private slot as a test, except that a slot ending in _data fills the table for
// its namesake. init() and cleanup() run around each table row, not once per table.
class TestPush : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NavTestEnv> m_env;
    // Does not own the server: a QPointer turns null when its object is destroyed, so init() can
    // pass on the previous value without a dangling address.
    QPointer<KLoopbackServer> m_server;

    KPrefs &prefs() { return KPrefs::instance(); }

private slots:
    void init()
    {
        m_env = std::make_unique<NavTestEnv>();
        m_server = NavTestEnv::freshServer(this, m_server);
        // This token is what the tests later expect as "Bearer T0K".
        m_env->signIn("T0K");
        NavTestEnv::useLanguage("en");
        // The core workspace: no tenant in the queries.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
    }
    // Resetting here matters: the assignment in init() builds the new environment before it would
    // destroy an old one, so two would briefly exist together.
    void cleanup() { m_env.reset(); }

    void unregisterRemovesTheToken_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        // A failed DELETE must still drop the local token, so this row goes through the same
        // checks as the 200 one.
        QTest::newRow("server error") << 500;
    }
    void unregisterRemovesTheToken()
    {
        QFETCH(int, status);
        m_server->mapHosts({"core.brisel.test"});
        m_server->on("DELETE", kRegisterPath, KScript::json(status, R"({"ok":true})"));
        prefs().setString("brisel_push_token", "tok");
        kAwait(KPush::unregister());
        const KLocalHttpRequest request = *m_server->lastTo(kRegisterPath);
        QCOMPARE(request.method, QByteArray("DELETE"));
        // The token travels twice, in the query and in the JSON body, and ui_lang comes from the
        // language set in init().
        QCOMPARE(request.target, QByteArray("/api/mobile/push_register.php?token=tok&ui_lang=en"));
        QCOMPARE(request.body, QByteArray(R"({"token":"tok"})"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T0K"));
        QVERIFY(!prefs().contains("brisel_push_token"));
    }

    void noTokenSendsNothing()
    {
        m_server->mapHosts({"core.brisel.test"});
        // Starts as true, so the false read back below can only come from disable(). Comparing
        // with an optional also tells a stored false from a missing key.
        prefs().setBool("brisel_push_enabled", true);
        kAwait(KPush::disable());
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(!prefs().contains("brisel_push_token"));
        QCOMPARE(prefs().getBool("brisel_push_enabled"), std::optional<bool>(false));
        QCOMPARE(prefs().getBool("brisel_push_asked"), std::optional<bool>(true));
    }

    void enableNeverSucceedsHere()
    {
        QVERIFY(!kAwait(KPush::enabled()));
        QVERIFY(!kAwait(KPush::enable()));
        // A failed enable() still records that the question was asked, while the switch stays off.
        QCOMPARE(prefs().getBool("brisel_push_asked"), std::optional<bool>(true));
        QVERIFY(!kAwait(KPush::enabled()));
        prefs().setBool("brisel_push_enabled", true);
        QVERIFY(kAwait(KPush::enabled())); // the stored switch, as it stands
    }

    // The order is the point: the DELETE has to go out while the session token can still authorise
    // it, with logout second.
    void signOutRemovesThePushTokenFirst()
    {
        m_server->mapHosts({"core.brisel.test"});
        m_server->on("DELETE", kRegisterPath, KScript::json(200, "{}"));
        m_server->on("POST", "/api/mobile/logout.php", KScript::json(200, "{}"));
        prefs().setString("brisel_push_token", "tok");
        kAwait(kSignOut());
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests().at(0).path, QString::fromLatin1(kRegisterPath));
        QCOMPARE(m_server->requests().at(0).header("Authorization"), QByteArray("Bearer T0K"));
        QCOMPARE(m_server->requests().at(1).path, QStringLiteral("/api/mobile/logout.php"));
        QVERIFY(!prefs().contains("brisel_push_token"));
    }

    // An id of 0 stands for "no notification" in each failing row.
    void notificationIds_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("id");
        QTest::newRow("view") << "https://core.brisel.test/modules/notifications/view?id=42"
                              << qint64(42);
        QTest::newRow("path only") << "/modules/notifications/view?id=42" << qint64(42);
        QTest::newRow("not a number")
            << "https://core.brisel.test/modules/notifications/view?id=x" << qint64(0);
        QTest::newRow("no id") << "https://core.brisel.test/modules/notifications/view"
                               << qint64(0);
        // About 1e20, above the qint64 maximum of about 9.2e18, so the result is 0 and not a
        // wrapped or clamped number.
        QTest::newRow("overflow")
            << "https://core.brisel.test/modules/notifications/view?id=99999999999999999999"
            << qint64(0);
        // The id is valid, but the path is not the notification page, so it must not count.
        QTest::newRow("other page")
            << "https://core.brisel.test/modules/tasks/view?id=42" << qint64(0);
        QTest::newRow("not a url") << "http://[::1" << qint64(0);
    }
    void notificationIds()
    {
        QFETCH(QString, url);
        QFETCH(qint64, id);
        QCOMPARE(KPush::notificationIdFromUrl(url), id);
    }

    // The flags are independent: an incoming call is both chat and silent.
    void messageKinds_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("doorbell");
        QTest::addColumn<bool>("chat");
        QTest::addColumn<bool>("silent");
        // The spaces and the capital check that the type is trimmed and compared without regard to
        // case.
        QTest::newRow("doorbell type")
            << QByteArray(R"({"type":" Doorbell "})") << true << false << false;
        QTest::newRow("doorbell source")
            << QByteArray(R"({"source":"RECEPTION_DOORBELL"})") << true << false << false;
        QTest::newRow("chat source")
            << QByteArray(R"({"source":"chat_message"})") << false << true << false;
        QTest::newRow("conversation")
            << QByteArray(R"({"conversation_id":"9"})") << false << true << false;
        QTest::newRow("call") << QByteArray(R"({"type":"incoming_call","silent":true})") << false
                              << true << true;
        QTest::newRow("silent text") << QByteArray(R"({"silent":"1"})") << false << false << true;
        // `show` and `notify` work the other way round from `silent`: a zero makes the message
        // silent, whether written as text or as a number.
        QTest::newRow("not shown") << QByteArray(R"({"show":"0"})") << false << false << true;
        QTest::newRow("no notice") << QByteArray(R"({"notify":0})") << false << false << true;
        // The text "0" must read as false, although the string is not empty.
        QTest::newRow("plain") << QByteArray(R"({"silent":"0","app":"brisel"})") << false << false
                               << false;
    }
    void messageKinds()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, doorbell);
        QFETCH(bool, chat);
        QFETCH(bool, silent);
        const KPushMessage read = KPushMessage::fromJson(data(message));
        QCOMPARE(read.doorbell, doorbell);
        QCOMPARE(read.chat, chat);
        QCOMPARE(read.silent, silent);
    }

    void officeMessageOpensTheOffice()
    {
        m_server->mapHosts({"core.brisel.test"});
        KPush::routeData(data(R"({"office":1})"));
        // routeData() is not awaited, so the test waits until a screen is recorded.
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.constFirst().className, QStringLiteral("OfficeScreen"));
    }

    void notificationMessageOpensItsTarget()
    {
        m_server->mapHosts({"core.brisel.test"});
        // The target's id, 77, differs from the 42 in the address, so the query check below shows
        // which one was looked up.
        m_server->on("GET", "/api/mobile/brisel/v1/notifications.php",
                     KScript::json(200, R"({"item":{"web_url":"","target":{"route":"office",)"
                                        R"("id":"77","args":{}}}})"));
        KPush::routeData(
            data("{\"url\":\"https://core.brisel.test/modules/notifications/view?id=42\"}"));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_server->lastTo("/api/mobile/brisel/v1/notifications.php")->queryValue("id"),
                 QStringLiteral("42"));
        QCOMPARE(m_env->made.constFirst().className, QStringLiteral("OfficeScreen"));
    }

    // With the lookup answering 500 there is no target to open, so the notification list is opened
    // instead.
    void failedNotificationLookupOpensTheList()
    {
        m_server->mapHosts({"core.brisel.test"});
        m_server->on("GET", "/api/mobile/brisel/v1/notifications.php",
                     KScript::json(500, R"({"error":"boom"})"));
        KPush::routeData(
            data("{\"url\":\"https://core.brisel.test/modules/notifications/view?id=42\"}"));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.constFirst().className, QStringLiteral("NotificationsScreen"));
    }

    void undecodablePayloadIsIgnored()
    {
        kAwait(KPush::routePayload(QStringLiteral("{not json")));
        // Valid JSON, but an array and not an object, so it is dropped like broken text.
        kAwait(KPush::routePayload(QStringLiteral("[1,2]")));
        kAwait(KPush::routePayload(QString()));
        // An empty list means little until pending work has had time to run, so settle before
        // checking.
        QVERIFY(kSettle());
        QVERIFY(m_env->made.isEmpty());
    }
};

// The class with Q_OBJECT lives in a .cpp, so moc's output has to be included after it; without
// that its meta-object, where QTest finds the slots, would be undefined.
QTEST_MAIN(TestPush)
#include "tst_push.moc"
