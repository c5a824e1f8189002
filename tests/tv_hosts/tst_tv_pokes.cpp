// The TV sources' realtime nudges against the loopback server: the token request, the stream
// URL and headers, one shared stream per source, and streams that are not the workspace's.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "core/config.h"
#include "core/realtime.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/team_map_pokes.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QTest>

namespace {

// The tests serve the token on this path and count its requests there. It must equal the path
// DadiTeamMapSource asks, or the source gets no token and the waits run out.
const QString kTeamPage = QStringLiteral("/api/mobile/brisel/v1/team_location_page.php");

} // namespace

// Each test scripts the page's answer first, then connects a listener to V2Pokes::poked, which is
// what makes a source ask for its token and open a stream. The stream's exchange lands in
// m_streams, where the test reads the request, writes events or checks that the connection has
// gone.
class TstTvPokes : public QObject {
    Q_OBJECT

private:
    // Made before the environment and released after it, so the environment lives wholly on manual
    // time. The retry test depends on that to pass its interval without waiting.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // Opened streams, oldest first. Closed ones stay in the list, so its size counts how many were
    // ever opened in the test.
    QList<std::shared_ptr<KLocalHttpExchange>> m_streams;

    // The text goes into the answer as raw JSON, so it must be a valid value: {"token":"a"}
    // becomes the "rt" object, and null gives "rt":null.
    void serveToken(const QByteArray &rt)
    {
        m_env->server->on("GET", kTeamPage,
                          KScript::json(200, "{\"sig\":\"s\",\"rt\":" + rt + "}"));
    }
    // The exchange is kept when a request reaches the path, not when the path is served, so an
    // empty m_streams means no client came.
    void serveStream(const QString &path)
    {
        m_env->server->onRaw("GET", path, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            m_streams.append(exchange);
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
            // A line that begins with a colon is a comment in an event stream: it sends bytes
            // without raising an event.
            exchange->write(": hi\n\n");
        });
    }
    // Looks at the newest stream alone. After a reopening it speaks of the second stream, even
    // though the closed first one is still listed.
    [[nodiscard]] bool streamOpen() const
    {
        return !m_streams.isEmpty() && m_streams.constLast()->connected();
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(800, 600));
        m_streams.clear();
    }
    void cleanup()
    {
        // The exchanges go before the environment that owns their server.
        m_streams.clear();
        m_env.reset();
        m_clock.reset();
    }

    void streamOnTheWorkspaceWithTheToken()
    {
        serveToken("{\"token\":\"tm1\"}");
        serveStream(QStringLiteral("/rt/events"));
        DadiTeamMapSource source;
        QStringList names;
        QObject listener;
        connect(&source, &V2Pokes::poked, &listener,
                [&names](const QString &name) { names << name; });
        QVERIFY(kWaitFor([this] { return streamOpen(); }));
        const KLocalHttpRequest token = m_env->server->requestsTo(kTeamPage).constFirst();
        QCOMPARE(KScreenTestEnv::ownQuery(token), QString("sig=1&rt=1"));
        const KLocalHttpRequest stream = m_streams.constFirst()->request();
        // The token answer named no URL, so the path is the default one. The slashes of the p
        // value are escaped: /dadi/team_map becomes %2Fdadi%2Fteam_map.
        QCOMPARE(stream.target,
                 QByteArray("/rt/events?t=tm1&p=%2Fdadi%2Fteam_map&l=dadi-team-map"));
        QCOMPARE(stream.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(stream.header("User-Agent"), QByteArray("BRISEL-DADI"));
        // The stream is authorised by the token in its query, and the session's header must not go
        // with it.
        QVERIFY(!stream.hasHeader("Authorization"));
        // The event's name becomes the argument of poked. The blank line ends the event; without
        // it the client would go on waiting for more fields.
        m_streams.constFirst()->write("event: team_map\ndata: {}\n\n");
        QVERIFY(kWaitFor([&names] { return names == QStringList{"team_map"}; }));
    }

    void urlAndTokenForms_data()
    {
        QTest::addColumn<QByteArray>("rt");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        // The URL's own query is dropped, not extended: old=1 is missing from the target.
        QTest::newRow("query replaced")
            << QByteArray("{\"token\":\"a\",\"url\":\"/rt/x?old=1\"}") << "/rt/x"
            << QByteArray("/rt/x?t=a&p=%2Fdadi%2Fteam_map&l=dadi-team-map");
        QTest::newRow("numeric token")
            << QByteArray("{\"token\":12345}") << "/rt/events"
            << QByteArray("/rt/events?t=12345&p=%2Fdadi%2Fteam_map&l=dadi-team-map");
        // A bare plus in a query can be read as a space, so a+b has to travel as a%2Bb.
        QTest::newRow("full URL on the workspace")
            << QByteArray("{\"token\":\"a+b\",\"url\":\"https://acme.brisel.test/rt/y\"}")
            << "/rt/y" << QByteArray("/rt/y?t=a%2Bb&p=%2Fdadi%2Fteam_map&l=dadi-team-map");
    }
    void urlAndTokenForms()
    {
        QFETCH(QByteArray, rt);
        QFETCH(QString, path);
        QFETCH(QByteArray, target);
        serveToken(rt);
        serveStream(path);
        DadiTeamMapSource source;
        QObject listener;
        connect(&source, &V2Pokes::poked, &listener, [](const QString &) {});
        QVERIFY(kWaitFor([this] { return streamOpen(); }));
        QCOMPARE(m_streams.constFirst()->request().target, target);
    }

    void noStreamWithoutAUsableToken_data()
    {
        QTest::addColumn<QByteArray>("rt");
        QTest::newRow("another host")
            << QByteArray("{\"token\":\"a\",\"url\":\"https://other.example/rt\"}");
        QTest::newRow("plain http")
            << QByteArray("{\"token\":\"a\",\"url\":\"http://acme.brisel.test/rt\"}");
        QTest::newRow("empty token") << QByteArray("{\"token\":\"\"}");
        QTest::newRow("no token") << QByteArray("{\"url\":\"/rt/events\"}");
        QTest::newRow("no rt") << QByteArray("null");
    }
    void noStreamWithoutAUsableToken()
    {
        QFETCH(QByteArray, rt);
        serveToken(rt);
        serveStream(QStringLiteral("/rt/events"));
        // Both paths answer, so a stream wrongly opened at the given URL's path or at the default
        // one would show up in m_streams.
        serveStream(QStringLiteral("/rt"));
        DadiTeamMapSource source;
        QObject listener;
        connect(&source, &V2Pokes::poked, &listener, [](const QString &) {});
        QVERIFY(kWaitFor([this] { return m_env->server->requestsTo(kTeamPage).size() == 1; }));
        // The token has been asked for by now; settling gives a stream request the time to appear
        // before the list is checked.
        QVERIFY(kSettle());
        QVERIFY(m_streams.isEmpty());
        // Counts requests to all paths, so an attempt at a path the test does not serve would fail
        // here too.
        QCOMPARE(m_env->server->requests().size(), 1);
        // The client asks again after a minute.
        m_clock->advance(VudRealtime::kNoUrlRetry);
        QVERIFY(kWaitFor([this] { return m_env->server->requestsTo(kTeamPage).size() == 2; }));
    }

    void listenersShareOneStream()
    {
        serveToken("{\"token\":\"tm1\"}");
        serveStream(QStringLiteral("/rt/events"));
        DadiTeamMapSource source;
        // The client side is made on demand: before the first listener there is none.
        QVERIFY(!source.pokes());
        auto first = std::make_unique<QObject>();
        auto second = std::make_unique<QObject>();
        connect(&source, &V2Pokes::poked, first.get(), [](const QString &) {});
        QVERIFY(kWaitFor([this] { return streamOpen(); }));
        const QMetaObject::Connection link =
            connect(&source, &V2Pokes::poked, second.get(), [](const QString &) {});
        QVERIFY(kSettle());
        QCOMPARE(source.pokes()->listeners(), 2);
        QCOMPARE(m_streams.size(), 1);
        disconnect(link);
        // The listener count is read after pending events have run, here and after the listener is
        // destroyed.
        kDrainEvents();
        QCOMPARE(source.pokes()->listeners(), 1);
        QVERIFY(source.pokes()->client());
        // The last listener going (here: destroyed) closes the stream.
        first.reset();
        kDrainEvents();
        QCOMPARE(source.pokes()->listeners(), 0);
        QVERIFY(!source.pokes()->client());
        // The server notices the closing later than the client does, hence a wait instead of a
        // direct check.
        QVERIFY(kWaitFor([this] { return !streamOpen(); }));
        // A later listener opens a fresh one.
        connect(&source, &V2Pokes::poked, second.get(), [](const QString &) {});
        QVERIFY(kWaitFor([this] { return m_streams.size() == 2 && streamOpen(); }));
    }

    void v2SourceAsksItsOwnPage()
    {
        const QString page = QStringLiteral("/api/mobile/brisel/v1/operations_v2_page.php");
        m_env->server->on("GET", page, KScript::json(200, "{\"rt\":{\"token\":\"op\"}}"));
        serveStream(QStringLiteral("/rt/events"));
        DadiV2Source source(area::tv_hosts::endpoints::kOperationsV2Page.url(), QString());
        TvV2Source *asView = &source;
        // A holder of the TvV2Source interface finds the nudges by this cast, so the source has to
        // implement both types.
        auto *pokes = dynamic_cast<V2Pokes *>(asView);
        QVERIFY(pokes);
        QObject listener;
        connect(pokes, &V2Pokes::poked, &listener, [](const QString &) {});
        QVERIFY(kWaitFor([this] { return streamOpen(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(page).constFirst()),
                 QString("staff_sig=1&rt=1"));
        QCOMPARE(m_streams.constFirst()->request().queryValue("t"), QString("op"));
    }
};

QTEST_MAIN(TstTvPokes)
#include "tst_tv_pokes.moc"
