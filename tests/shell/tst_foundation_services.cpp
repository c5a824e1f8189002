/*
 * Checks small services around the shell: store update parsing and fetching, the wiki's
 * configuration and topic pages, the TV language and the punch position. The slots that need a
 * session or a server make their own ShellTestEnv and load the session first, then ask the service
 * and compare its answer. Slots ending in _data fill the rows for the slot of the same name, which
 * runs once per row.
 */
#include "shell_test_env.h"

#include "foundation/punch_geo.h"
#include "foundation/store_update.h"
#include "foundation/tv_lang.h"
#include "foundation/wiki.h"
#include "nav/screen_registry.h"

#include <QPushButton>
#include <QTest>

class TestFoundationServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storeUpdateFromJson_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("build");
        const kjson::Value cases = kFixtureJson("shell/store_updates.json");
        // One row per fixture case: the answer is turned back into bytes so that the test parses
        // it itself.
        for (const kjson::Value &c : cases.as_array()) {
            QTest::newRow(kjson::str(c, "case").toUtf8().constData())
                << kjson::serialize(*kjson::at(c, "answer")) << kjson::str(c, "version")
                << kjson::integer(c, "build");
        }
    }

    void storeUpdateFromJson()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, version);
        const std::optional<KStoreUpdate> update = KStoreUpdate::fromJson(*kjson::parse(answer));
        // An empty version in a row means that the answer must give no update, so version and
        // build are compared just for the rows that yield one.
        QCOMPARE(update.has_value(), !version.isEmpty());
        if (update) {
            QCOMPARE(update->version, version);
            QTEST(update->build, "build");
        }
    }

    void fetchStoreAsksTheCoreHostWithoutCredentials()
    {
        ShellTestEnv env;
        env.loadSession(QStringLiteral("T1"), QStringLiteral("en"));
        // Two answers for one path, used in turn: the first fetch gets the JSON, the second an
        // empty text body.
        env.server->on("GET", "/api/public/app_update.php",
                       KScript::json(200, kFixture("shell/app_update.json")));
        env.server->on("GET", "/api/public/app_update.php", KScript::raw(200, "text/plain", ""));
        const std::optional<KStoreUpdate> update = kAwait(KAppUpdate::instance().fetchStore());
        QVERIFY(update);
        QCOMPARE(update->version, QStringLiteral("1.2.3"));
        QCOMPARE(update->build, 7);
        const auto request = env.server->lastTo("/api/public/app_update.php");
        // The session holds token T1, so an empty header shows that the fetch left it out.
        QCOMPARE(request->header("Authorization"), QByteArray());
        QCOMPARE(request->rawQuery, QByteArray("app=brisel-android&dist=dmg"));

        // Two different outcomes: an empty body counts as no update, while a stopped server must
        // surface as an error.
        QVERIFY(!kAwait(KAppUpdate::instance().fetchStore()));
        env.server->stop();
        QVERIFY(kAwaitError(KAppUpdate::instance().fetchStore()));
    }

    void wikiHeadersFollowTheSession()
    {
        ShellTestEnv env;
        env.loadSession(QStringLiteral("T"), QString());
        // One config is kept through the language change and the sign-out below, so headers() and
        // language() have to read the session at each call.
        const KWikiConfig &config = wiki();
        QCOMPARE(config.endpoint, QStringLiteral("https://core.brisel.test/api/wiki/v1.php"));
        // The bearer only for the workspace's own origins, asked per URL.
        QCOMPARE(config.headers(QUrl(config.endpoint)),
                 (KHttpHeaders{{"Authorization", "Bearer T"}}));
        QVERIFY(config.headers(QUrl("https://wiki.elsewhere.example/api/wiki/v1.php")).isEmpty());
        // Same host, but http instead of https: the scheme is part of the origin, so the token
        // stays out.
        QVERIFY(config.headers(QUrl("http://core.brisel.test/api/wiki/v1.php")).isEmpty());
        // Following the device, the wiki asks in the language the interface shows.
        QVERIFY(KSession::instance().followsDevice());
        QCOMPARE(config.language(), std::optional<QString>(KSession::instance().lang()));
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        QCOMPARE(config.language(), std::optional<QString>(QStringLiteral("pt")));
        kAwait(KSession::instance().signOut());
        QVERIFY(config.headers(QUrl(config.endpoint)).isEmpty());
        QCOMPARE(config.screenLabels.value("attendance").value("ja"), QStringLiteral("勤怠"));
    }

    void wikiTopicPages()
    {
        ShellTestEnv env;
        env.loadSession(QStringLiteral("T"), QStringLiteral("en"));
        // Ids below 1 give an empty builder, hence no page.
        QVERIFY(!wikiTopicDestination(0));
        QVERIFY(!wikiTopicDestination(-3));
        const WikiPageBuilder builder = wikiTopicDestination(12);
        QVERIFY(builder);
        // The built page has no parent, so the pointer owns it; the button added later is its
        // child and goes with it.
        std::unique_ptr<QWidget> page(builder());
        auto *topic = qobject_cast<VelmarWikiTopicScreen *>(page.get());
        QVERIFY(topic);
        QCOMPARE(topic->ref(), QStringLiteral("12"));
        QCOMPARE(topic->shownTitle(), QString());
        // The wiki's look: buttons are at least 48 × 40.
        auto *button = new QPushButton(QStringLiteral("x"), page.get());
        // Starts below the floor, so that the layout request, sent straight to the page without
        // the event loop, has something to raise.
        button->setMinimumSize(10, 10);
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(page.get(), &request);
        QVERIFY(button->minimumWidth() >= 48 && button->minimumHeight() >= 40);
    }

    void tvLanguage_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("expected");
        // These codes pass through unchanged; the ones in the next loop fall back to "en".
        for (const char *code : {"pt", "jp", "en", "tl"})
            QTest::newRow(code) << code << code;
        for (const char *code : {"zh", "vi", "es"})
            QTest::newRow(code) << code << "en";
    }

    void tvLanguage()
    {
        QFETCH(QString, session);
        ShellTestEnv env;
        env.loadSession(QString(), session);
        QTEST(KTvLang::initial(), "expected");
    }

    void punchGeoNeverHasAPosition()
    {
        // Runs read(true, false) and read(false, true): both must finish with no position and the
        // same status.
        for (const bool ask : {true, false}) {
            const PunchGeoResult result = kAwait(PunchGeo::read(ask, !ask));
            QVERIFY(!result.position);
            QCOMPARE(result.status, QStringLiteral("unsupported"));
        }
    }
};

QTEST_MAIN(TestFoundationServices)
#include "tst_foundation_services.moc"
