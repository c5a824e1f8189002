/*
 * Checks the controller that decides which release notes to show after an update, and the state it
 * keeps in the preferences. Each test builds a Fixture with its own preferences, notes file and
 * fixed app version, sets up stored keys, and then calls the controller. check() decides and
 * leaves the set of stored keys alone, while prime() marks fresh installs and clears out bad
 * notices. The last tests follow notes from the server through the merge with the local file and
 * into the stored copy.
 */
#include "loopback_server.h"
#include "test_support.h"

#include "core/prefs.h"
#include "kits/whats_new/whats_new.h"

#include <QTemporaryDir>

namespace {

// Version and build number. The release lists and the server query use the part before "+", while
// the "seen" mark stores the whole string.
const QString kCurrent = QStringLiteral("2.4.1+311");

QByteArray notes(const QString &importantVersion = {})
{
    // Gives seven releases, newest first: one newer than the running version, one equal to it,
    // four older ones, and 2.2.0 with no items. The order matters, because the server test expects
    // 2.4.1 at index 1.
    QByteArray out = R"({"format":"velmar-whats-new/1","app":"brisel","releases":[)";
    const QStringList versions = {"2.5.0", "2.4.1", "2.4.0", "2.3.5", "2.3.1", "2.3.0"};
    for (const QString &v : versions) {
        out += "{\"version\":\"" + v.toUtf8() +
               "\",\"important\":" + (v == importantVersion ? "true" : "false") +
               ",\"items\":[{\"text\":{\"en\":\"" + v.toUtf8() + "\"}}]},";
    }
    // The loop leaves a comma after each release, so this last entry is needed to keep the JSON
    // valid.
    out += R"({"version":"2.2.0","items":[]}]})";
    return out;
}

QStringList versionsOf(const QList<WhatsNewRelease> &releases)
{
    QStringList out;
    for (const auto &r : releases)
        out << r.version;
    return out;
}

/// A controller over its own store and notes file.
struct Fixture {
    // Declared in order of dependence: the controller is destroyed first, then the preferences it
    // points to, then the directory that holds the files.
    QTemporaryDir dir;
    std::unique_ptr<KPrefs> prefs;
    std::unique_ptr<VelmarWhatsNew> controller;

    explicit Fixture(const QByteArray &notesJson = notes(), const QString &app = "brisel",
                     std::optional<QString> serverUrl = {}, std::optional<QString> hostLang = {},
                     QString deviceLang = "en_US")
    {
        prefs = std::make_unique<KPrefs>(dir.path());
        QFile file(dir.filePath("whats_new.json"));
        // The file closes when this constructor ends, after the controller has been made. The
        // notes are certain to be on disk only then, so the controller must not need them while it
        // is being constructed.
        if (file.open(QIODevice::WriteOnly))
            file.write(notesJson);
        VelmarWhatsNewOptions options;
        options.prefs = prefs.get();
        options.notesPath = file.fileName();
        options.version = [] { return kCurrent; };
        options.deviceLanguage = [deviceLang] { return deviceLang; };
        // An empty hostLang means that the host app names no language. The lambdas copy their
        // values, since the constructor's arguments are gone by the time they are called.
        controller = std::make_unique<VelmarWhatsNew>(
            app, [hostLang] { return hostLang; }, serverUrl, options);
    }
};

} // namespace

class TestWhatsNewController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void check_data()
    {
        QTest::addColumn<QString>("seen");
        QTest::addColumn<bool>("otherKeys");
        QTest::addColumn<bool>("optedOut");
        QTest::addColumn<QString>("important");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("versions");
        // From 2.3.0 to 2.4.1 four releases qualify: 2.4.1, 2.4.0, 2.3.5 and 2.3.1. The list stops
        // at the newest three, so 2.3.1 is dropped. 2.5.0 is left out because it is newer than the
        // running app.
        QTest::newRow("update") << "2.3.0+300" << true << false << ""
                                << "show" << QStringList{"2.4.1", "2.4.0", "2.3.5"};
        // No "seen" mark but other stored settings means that the app was used before, so this is
        // an update from an unknown version. Just the current release is shown.
        QTest::newRow("from a build before the notes") << QString() << true << false << ""
                                                       << "show" << QStringList{"2.4.1"};
        QTest::newRow("fresh install") << QString() << false << false << ""
                                       << "first_install" << QStringList{};
        QTest::newRow("same") << kCurrent << true << false << ""
                              << "same" << QStringList{};
        // Going from build 310 to 311 leaves 2.4.1 unchanged, so no release lies in between, yet
        // it is not reported as "same".
        QTest::newRow("new build of the same version") << "2.4.1+310" << true << false << ""
                                                       << "no_content" << QStringList{};
        // Opting out changes the kind, but the releases are still handed over.
        QTest::newRow("opted out") << "2.4.0+1" << true << true << ""
                                   << "opted_out" << QStringList{"2.4.1"};
        // One important release in the range overrides the opt-out, and then the whole range is
        // shown, including 2.4.1, which is not marked important.
        QTest::newRow("opted out but important") << "2.3.5+1" << true << true << "2.4.0"
                                                 << "show" << QStringList{"2.4.1", "2.4.0"};
    }
    void check()
    {
        QFETCH(QString, seen);
        QFETCH(bool, otherKeys);
        QFETCH(bool, optedOut);
        QFETCH(QString, important);
        QFETCH(QString, kind);
        QFETCH(QStringList, versions);
        Fixture f(notes(important));
        // A null string means that the key is not written at all, which differs from storing an
        // empty value.
        if (!seen.isNull())
            f.prefs->setString("velmar_whats_new.brisel.seen", seen);
        if (otherKeys)
            f.prefs->setDouble("text_scale", 1.2);
        if (optedOut)
            f.controller->setOptedOut(true);
        const QStringList before = f.prefs->keys();
        const WhatsNewDecision decision = kAwait(f.controller->check());
        QCOMPARE(decision.kind, kind);
        QCOMPARE(versionsOf(decision.releases), versions);
        QCOMPARE(decision.version, kCurrent);
        // check() must neither add nor remove a key. A new key would make a fresh install look
        // like a used one the next time.
        QCOMPARE(f.prefs->keys(), before);
    }

    void primeMarksOnlyAFreshInstall()
    {
        Fixture fresh;
        // Has to run before the app stores its first setting: once any other key exists, an
        // install without a mark is taken for an update, as the second half shows.
        fresh.controller->prime();
        QCOMPARE(fresh.prefs->getString("velmar_whats_new.brisel.seen"), kCurrent);
        QCOMPARE(kAwait(fresh.controller->check()).kind, QString("same"));

        Fixture updated;
        updated.prefs->setString("brisel_lang", "pt");
        updated.controller->prime();
        QVERIFY(!updated.prefs->contains("velmar_whats_new.brisel.seen"));
        QCOMPARE(kAwait(updated.controller->check()).kind, QString("show"));
    }

    void brokenOrExpiredNoticesAreRemoved_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        // One hour ahead, so that the row cannot expire while the tests run.
        const qint64 future = QDateTime::currentMSecsSinceEpoch() + 3'600'000;
        QTest::newRow("not a number") << "2.4.1|soon" << false;
        QTest::newRow("no bar") << "2.4.1" << false;
        // The part after the bar is the expiry time in milliseconds since 1970, so 1000 is long
        // past.
        QTest::newRow("expired") << "2.4.1|1000" << false;
        QTest::newRow("pending") << "2.4.1|" + QString::number(future) << true;
    }
    void brokenOrExpiredNoticesAreRemoved()
    {
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        Fixture f;
        f.prefs->setString("velmar_whats_new.brisel.notice", stored);
        f.controller->prime();
        QCOMPARE(f.prefs->contains("velmar_whats_new.brisel.notice"), kept);
        // The stored key and the value offered by notice() must agree after the cleanup.
        QCOMPARE(f.controller->notice().has_value(), kept);
        if (kept) {
            QCOMPARE(f.controller->notice()->version, QString("2.4.1"));
            f.controller->dismissNotice();
            QVERIFY(!f.prefs->contains("velmar_whats_new.brisel.notice"));
        }
    }

    void raiseNoticeStoresVersionAndExpiry()
    {
        Fixture f;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        f.controller->raiseNotice("2.4.1");
        // A missing notice becomes an empty string, which splits into one part, so the size check
        // fails before parts[1] is read.
        const QStringList parts =
            f.prefs->getString("velmar_whats_new.brisel.notice").value_or("").split('|');
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0], QString("2.4.1"));
        // Only a lower bound is possible: the clock may move on between reading it here and
        // raising the notice.
        QVERIFY(parts[1].toLongLong() >= before + VelmarWhatsNew::kNoticeLifetimeMs);
        QVERIFY(f.controller->notice().has_value());
    }

    void resolveLanguage_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("expected");
        // The codes differ from velmarDeviceLanguage: Filipino becomes "tl" here, and an
        // unsupported device language falls back to "ja", not "en".
        QTest::newRow("device fil") << QString() << "fil_PH" << QStringList{} << "tl";
        QTest::newRow("device de") << QString() << "de_DE" << QStringList{} << "ja";
        // A language that the notes themselves contain is accepted although the app lacks it.
        QTest::newRow("device de in notes") << QString() << "de_DE" << QStringList{"de"} << "de";
        // The host's language wins over the device's and is kept even when it is not among the
        // known ones; aliases such as "jp" are still translated.
        QTest::newRow("host de") << "de"
                                 << "pt_BR" << QStringList{} << "de";
        QTest::newRow("host jp") << "jp"
                                 << "en_US" << QStringList{} << "ja";
    }
    void resolveLanguage()
    {
        QFETCH(QString, host);
        QFETCH(QString, device);
        QFETCH(QStringList, extra);
        QFETCH(QString, expected);
        Fixture f(notes(), "brisel", std::nullopt,
                  host.isNull() ? std::nullopt : std::optional(host), device);
        QCOMPARE(f.controller->resolveLanguage(extra), expected);
    }

    void imageRefs()
    {
        Fixture f;
        WhatsNewItem item;
        // A bare path is placed under assets/whats_new/. Paths that already start with assets/ and
        // full http or https addresses pass through unchanged.
        const QList<std::pair<QString, QString>> cases = {
            {"shots/a.png", "assets/whats_new/shots/a.png"},
            {"assets/other/b.png", "assets/other/b.png"},
            {"https://core.brisel.test/c.png", "https://core.brisel.test/c.png"},
            {"http://core.brisel.test/d.png", "http://core.brisel.test/d.png"}};
        for (const auto &[ref, expected] : cases) {
            item.image = ref;
            QCOMPARE(f.controller->imageRef(item, "en"), expected);
        }
        item.image.reset();
        QVERIFY(!f.controller->imageRef(item, "en").has_value());
    }

    void serverNotesAreFetchedStoredAndKept()
    {
        KLoopbackServer server;
        server.mapHosts({"core.brisel.test"});
        server.on("GET", "/api/whats_new",
                  KScript::json(200, R"({"app":"velmail","releases":[{"version":"2.4.1",
                      "items":[{"text":{"en":"from the server"}}]}]})"));
        Fixture f(notes(), "velmail", QString("https://core.brisel.test/api/whats_new"));
        WhatsNewData data = kAwait(f.controller->load(true));
        const auto request = server.lastTo("/api/whats_new");
        QVERIFY(request.has_value());
        QCOMPARE(request->method, QByteArray("GET"));
        // The build number is left off: 2.4.1+311 is sent as 2.4.1.
        QCOMPARE(request->rawQuery, QByteArray("app=velmail&version=2.4.1&history=1"));
        QVERIFY(!request->hasHeader("Authorization"));
        // The server's 2.4.1 takes the place of the local one at index 1. The other local releases
        // remain, so the total stays seven.
        QCOMPARE(data.releases[1].items[0].text.resolve("en"), QString("from the server"));
        QVERIFY(f.prefs->contains("velmar_whats_new.velmail.server_cache"));

        // Empty answers are not stored; a server that is down keeps the stored answer.
        server.on("GET", "/api/whats_new", KScript::json(200, R"({"releases":[]})"));
        data = kAwait(f.controller->load(true));
        QVERIFY(f.prefs->getString("velmar_whats_new.velmail.server_cache")
                    ->contains("from the server"));
        server.stop();
        data = kAwait(f.controller->load(true));
        // With the server down, the stored answer is merged with the local notes just as a fresh
        // one would be.
        QCOMPARE(data.releases.size(), 7);
        QCOMPARE(data.releases[1].items[0].text.resolve("en"), QString("from the server"));
    }

    void applicationControllerHasNoServer()
    {
        KLoopbackServer server;
        // Mapped although no address is given to the controller, so that a stray request to this
        // host would be recorded and fail the last check.
        server.mapHosts({"core.brisel.test"});
        Fixture f;
        // The second and third answers come from the kept copy, whole.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(kAwait(f.controller->load()).releases.size(), 7);
        QVERIFY(server.requests().isEmpty());
    }

private:
    KTestRoot m_root;
};

QTEST_GUILESS_MAIN(TestWhatsNewController)
#include "tst_whats_new_controller.moc"
