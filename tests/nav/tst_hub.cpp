/*
 * Drives the KHub singleton against a loopback HTTP server and checks what it keeps from the
 * modules answer: module list, badges, approval extras, web address and clock button. Each test
 * builds a NavTestEnv, sets how the server answers the modules path, awaits `refresh()` and reads
 * the hub back. Where timing matters, `holdModules` parks the requests in `m_held` until the test
 * answers them. `init` gives each test a new server and an empty list of held requests.
 */
#include "nav_test_env.h"

#include "core/prefs.h"
#include "core/snapshot.h"
#include "loopback_server.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kModulesPath = "/api/mobile/brisel/v1/modules.php";

// Mixes good and odd entries on purpose: the badge "3" in text reads as 3, 2.7 is cut to 2, "y"
// reads as 0, and the bare 7 among the extras is skipped.
const QByteArray kAnswer = R"({"modules":[{"key":"approvals"},{"key":"talk","route":"velchat"},)"
                           R"({"key":"stock","section":"work"}],)"
                           R"("badges":{"notifications":"3","approvals":2.7,"chat":5,"x":"y"},)"
                           R"("approval_extras":[{"key":"payments","count":2},7],)"
                           R"("web_url":"https://acme.brisel.test","clock":{"button":true}})";

QStringList moduleKeys()
{
    QStringList keys;
    for (const kjson::Object &m : KHub::instance().modules())
        keys << kjson::str(m, "key");
    return keys;
}

} // namespace

class TestHub : public QObject {
    Q_OBJECT
private:
    QPointer<KLoopbackServer> m_server;
    /// Answers held by the test, answered by `release`.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;
    // Read when `release` runs, not when a request arrives, so a test may change it while requests
    // are waiting.
    QByteArray m_heldAnswer;

    void holdModules(const QByteArray &answer)
    {
        m_heldAnswer = answer;
        m_server->onRaw("GET", kModulesPath,
                        [this](std::shared_ptr<KLocalHttpExchange> e) { m_held.append(e); });
    }
    // Empties `m_held` before answering, so a request that arrives meanwhile stays held for the
    // next call.
    void release()
    {
        for (const auto &e : std::exchange(m_held, {}))
            e->respondJson(200, m_heldAnswer);
    }

private Q_SLOTS:
    void init()
    {
        m_server = NavTestEnv::freshServer(this, m_server);
        m_held.clear();
    }

    void joinedRefreshReadsTheAnswerAndCachesIt()
    {
        NavTestEnv env;
        env.signIn("TOKEN-A");
        holdModules(kAnswer);
        KHub &hub = KHub::instance();
        QSignalSpy changed(&hub, &KHub::changed);
        auto first = hub.refresh();
        auto second = hub.refresh(); // a resume while the first load waits
        // Once the request has arrived and is held, neither future can have finished with its
        // answer, so the check below is not a matter of timing.
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        QVERIFY(!first.isReady() && !second.isReady());
        release();
        kAwait(std::move(first));
        kAwait(std::move(second));

        const auto requests = m_server->requestsTo(kModulesPath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().queryValue("ui_rev"), QString("71"));
        QCOMPARE(requests.first().queryValue("ui_lang"), QString("pt"));
        QCOMPARE(requests.first().queryValue("tenant"), QString("acme"));
        QCOMPARE(requests.first().header("Authorization"), QByteArray("Bearer TOKEN-A"));

        QCOMPARE(hub.badge("notifications"), 3);
        QCOMPARE(hub.badge("approvals"), 2);
        QCOMPARE(hub.badge("x"), 0);
        // The chat count is not kept as a badge, and the "talk" entry leaves the module list; it
        // shows only through `hasChat()`.
        QVERIFY(!hub.badges().contains("chat"));
        QCOMPARE(moduleKeys(), (QStringList{"approvals", "stock"}));
        QVERIFY(hub.hasChat() && hub.has("stock") && !hub.has("talk"));
        QCOMPARE(hub.extraApprovals().size(), 1);
        QCOMPARE(hub.approvalExtra("payments"), 2);
        QCOMPARE(hub.webUrl(), QString("https://acme.brisel.test"));
        QVERIFY(hub.clockButton() && hub.loaded());
        // Two joined refreshes give one request and one signal.
        QCOMPARE(changed.count(), 1);

        // A new start with the server refusing: the snapshot shows, without the clock button.
        hub.clear();
        m_server->on("GET", kModulesPath, KScript::dropped());
        kAwait(hub.refresh());
        QCOMPARE(hub.badge("notifications"), 3);
        QVERIFY(hub.has("approvals") && hub.loaded());
        QVERIFY(!hub.clockButton());
    }

    void malformedAnswerOnlyTurnsTheClockOff()
    {
        NavTestEnv env;
        env.signIn();
        KHub &hub = KHub::instance();
        m_server->on("GET", kModulesPath, KScript::json(200, kAnswer));
        // Here the extras are a map, not a list, so the answer's empty module list must not
        // replace the modules already loaded.
        m_server->on("GET", kModulesPath,
                     KScript::json(200, R"({"modules":[],"approval_extras":{}})"));
        kAwait(hub.refresh());
        QVERIFY(hub.clockButton());
        kAwait(hub.refresh());
        QVERIFY(!hub.clockButton());
        QCOMPARE(moduleKeys(), (QStringList{"approvals", "stock"}));
        QCOMPARE(hub.badge("notifications"), 3);
        QCOMPARE(hub.approvalExtra("payments"), 2);
        QVERIFY(hub.hasChat());
    }

    void clearDropsTheLateAnswerOfThePreviousUser()
    {
        NavTestEnv env;
        env.signIn("TOKEN-A", 1);
        KHub &hub = KHub::instance();
        holdModules(kAnswer);
        auto late = hub.refresh();
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        // Taken out of the list so that the next wait for one held request counts only the second
        // user's, and `release` answers only that one.
        auto heldA = m_held.takeFirst();

        hub.clear();
        env.signIn("TOKEN-B", 2);
        auto fresh = hub.refresh(); // a new request, not the old load
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        QCOMPARE(m_server->requestsTo(kModulesPath).last().header("Authorization"),
                 QByteArray("Bearer TOKEN-B"));

        // The first user's answer arrives while the second user's load still waits: the old future
        // must finish, yet neither the hub nor the stored snapshot may take its data.
        heldA->respondJson(200, kAnswer);
        kAwait(std::move(late));
        QVERIFY(!hub.loaded());
        QVERIFY(moduleKeys().isEmpty());
        QVERIFY(!kAwait(KSnapshot::read("modules")).has_value());

        m_heldAnswer = R"({"modules":[{"key":"calendar"}]})";
        release();
        kAwait(std::move(fresh));
        QCOMPARE(moduleKeys(), QStringList{"calendar"});
    }

    void bumpStaysInRange()
    {
        NavTestEnv env;
        KHub &hub = KHub::instance();
        m_server->on("GET", kModulesPath, KScript::json(200, R"({"badges":{"notifications":3}})"));
        kAwait(hub.refresh());
        // 3 - 5 would be -2; the count stops at 0.
        hub.bump(-5);
        QCOMPARE(hub.badge("notifications"), 0);
        hub.bump(2);
        QCOMPARE(hub.badge("notifications"), 2);
        // The cast makes the shift 64 bits wide, as 1 << 40 does not fit an int. The sum, 2 +
        // 2^40, is held at the upper limit of 2^30.
        hub.bump(qint64(1) << 40);
        QCOMPARE(hub.badge("notifications"), qint64(1) << 30);
    }
};

QTEST_MAIN(TestHub)
#include "tst_hub.moc"
