/*
 * Checks how the list of sign-in providers is fetched, judged, cached and replaced by built-in
 * defaults. A loopback server takes the place of the core host, and counting its requests shows
 * whether an answer came from the cache. Time is read from a clock owned by the test object, so
 * cache expiry needs no real waiting. Whether an answer is accepted and whether it equals the
 * defaults are tested separately, because one kind of answer is both.
 */
#include "loopback_server.h"
#include "test_support.h"

#include "kits/login/login.h"

using namespace std::chrono_literals;
using P = VelmarLoginProvider;

namespace {
const QString kPath = QStringLiteral("/api/public/login_providers.php");
}

class TestVelmarLoginProviders : public QObject {
    Q_OBJECT

    std::chrono::steady_clock::time_point m_now{};

private Q_SLOTS:
    void init()
    {
        // Runs before each test. The clock holds a pointer to this object, which is why
        // cleanupTestCase() removes it at the end.
        VelmarLoginProviders::setClockForTests([this] { return m_now; });
    }
    void cleanupTestCase() { VelmarLoginProviders::setClockForTests(nullptr); }

    void asksTheCoreHostOnceAndCachesForFiveMinutes()
    {
        KLoopbackServer server;
        server.mapHosts({"core.brisel.test"});
        server.on("GET", kPath, KScript::json(200, kFixture("kits/login_providers.json")));

        const VelmarLoginProviders first = kAwait(VelmarLoginProviders::load());
        QCOMPARE(server.requestsTo(kPath).size(), 1);
        const KLocalHttpRequest request = server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.rawQuery, QByteArray("product=brisel&platform=web"));
        QCOMPARE(request.header("Host"), QByteArray("core.brisel.test"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(!request.hasHeader("Cookie"));
        // The pairs read enabled, then soon. Facebook's pair differs from the built-in default of
        // "soon", which proves that the server's answer was used.
        QCOMPARE(first[P::google], (VelmarProviderState{true, false}));
        QCOMPARE(first[P::apple], (VelmarProviderState{false, true}));
        QCOMPARE(first[P::facebook], (VelmarProviderState{false, false}));

        // At 299 seconds the copy is still served; one second more makes exactly 300, and that
        // already counts as expired.
        m_now += 299s;
        QCOMPARE(kAwait(VelmarLoginProviders::load()), first);
        QCOMPARE(server.requestsTo(kPath).size(), 1);
        m_now += 1s;
        kAwait(VelmarLoginProviders::load());
        QCOMPARE(server.requestsTo(kPath).size(), 2);
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("isDefaults");
        QTest::addColumn<bool>("googleEnabled");

        // "ok" must be the boolean true. Had this body been accepted, the empty provider list
        // would have switched Google off, so googleEnabled tells the two outcomes apart.
        QTest::newRow("ok as a string")
            << 200 << QByteArray(R"({"ok":"true","providers":{}})") << false << true << true;
        QTest::newRow("server error")
            << 503 << QByteArray(R"({"ok":true,"providers":{}})") << false << true << true;
        QTest::newRow("not json") << 200 << QByteArray("<html>") << false << true << true;
        QTest::newRow("array") << 200 << QByteArray("[true]") << false << true << true;
        // A 404 whose body says ok is accepted, while the 503 above is refused despite the same
        // flag.
        QTest::newRow("404 with ok true is an answer")
            << 404 << QByteArray(R"({"ok":true,"providers":{"google":{"enabled":true}}})") << true
            << false << true;
        // The defaults here come from a valid answer, so they are cached; after a failure they are
        // not, and the next load asks again.
        QTest::newRow("no providers member: defaults, cached")
            << 200 << QByteArray(R"({"ok":true})") << true << true << true;
        // Flags of the wrong type count as false: neither 1 nor "true" switches anything on.
        QTest::newRow("enabled as a number")
            << 200
            << QByteArray(R"({"ok":true,"providers":{"google":{"enabled":1,"soon":"true"}}})")
            << true << false << false;
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, cached);
        QFETCH(bool, isDefaults);
        QFETCH(bool, googleEnabled);

        KLoopbackServer server;
        server.mapHosts({"core.brisel.test"});
        server.on("GET", kPath, KScript::json(status, body));
        const VelmarLoginProviders got = kAwait(VelmarLoginProviders::load());
        QCOMPARE(got == VelmarLoginProviders::defaults(), isDefaults);
        QCOMPARE(got[P::google].enabled, googleEnabled);
        if (!isDefaults) {
            // A provider missing from an accepted answer is off, and is not filled in from the
            // defaults.
            QCOMPARE(got[P::brisel], VelmarProviderState{});
            QCOMPARE(got[P::google].soon, false);
        }
        kAwait(VelmarLoginProviders::load());
        // The second load reaches the server again only when the first answer was not kept. The
        // count assumes that the row began with an empty cache.
        QCOMPARE(server.requestsTo(kPath).size(), cached ? 1 : 2);
    }

    void unreachableServerGivesDefaults()
    {
        KLoopbackServer server;
        server.mapHosts({"core.brisel.test"});
        // Stopped after the host was mapped, so the request goes to a server that no longer
        // answers. load() must still finish, with the defaults.
        server.stop();
        QCOMPARE(kAwait(VelmarLoginProviders::load()), VelmarLoginProviders::defaults());
    }

    void defaultsPerPlatform()
    {
        const auto web = VelmarLoginProviders::defaults();
        QCOMPARE(web[P::brisel], (VelmarProviderState{true, false}));
        QCOMPARE(web[P::google], (VelmarProviderState{true, false}));
        QCOMPARE(web[P::apple], (VelmarProviderState{false, true}));
        QCOMPARE(web[P::facebook], (VelmarProviderState{false, true}));
        // The platform can change the defaults: on iOS Google starts switched off.
        QCOMPARE(VelmarLoginProviders::defaults("ios")[P::google].enabled, false);
        QCOMPARE(toString(P::facebook), QStringLiteral("VelmarLoginProvider.facebook"));
    }

private:
    KTestRoot m_root;
};

// No widgets are created here, so a plain QCoreApplication is enough; a widget test would need
// QTEST_MAIN.
QTEST_GUILESS_MAIN(TestVelmarLoginProviders)
#include "tst_velmar_login_providers.moc"
