/*
 * Exercises the presentation store and its list screen against an HTTP server on the loopback
 * interface, from request through stored file to what the screen shows. Tests that need the store
 * build a StoreEnv, which sets up the services, workspace, session and a temporary folder, script
 * the server's answers, then drive the store and inspect three things: the requests received, the
 * files on disk and the log lines. Prefetches run on after a list or deck call has returned, so
 * tests wait for a log line, a request or a property before checking. The environment must outlive
 * whatever uses the store, which is why it is declared first in each such test.
 */
#include "test_support.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "core/json.h"
#include "core/session.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "manual_clock.h"
#include "nav/screen_registry.h"
#include "screens/presentations/deck_player.h"
#include "screens/presentations/presentation_store.h"
#include "screens/presentations/presentations_screen.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The list and the single decks share this address; a request for a deck carries a `deck` query
// value, and the handlers below tell the two apart by it.
const QString kPage = "/api/mobile/brisel/v1/presentation_page.php";
// Ten bytes that merely begin like a PNG. That is enough here because the tests compare bytes and
// never decode the picture.
const QByteArray kPicture = "\x89PNG-bytes";
const QByteArray kLater = "Sat, 19 Dec 2026 10:00:00 GMT";

// A Qt message handler is a plain function pointer and can't capture, so the lines it gathers live
// at file level. StoreEnv clears them, so a test sees only its own.
QStringList s_log;

void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The view compares the characters of the category, not the pointers. Messages of other
    // categories are dropped while an environment is alive.
    if (QByteArrayView(context.category) == "brisel.presentations")
        s_log.append(message);
}

/// Signed in to "acme" (or the core workspace) against the loopback server, the store's folder
/// in a private directory, its state forgotten.
class StoreEnv {
public:
    explicit StoreEnv(bool acme = true)
    {
        // Both workspace hosts lead to the loopback server, so the store can build its usual
        // host-based addresses without leaving the machine.
        server.mapHosts({"acme.brisel.test", "core.brisel.test"});
        KServices::Options options;
        options.dataDir = m_dir.path();
        options.secureBackend = std::make_unique<KMemorySecureBackend>();
        // The composition root comes before the `instance()` calls below: the store lives and dies
        // with it, as aPrefetchStopsWithTheRoot checks.
        m_root = std::make_unique<KServices>(std::move(options));
        if (acme)
            KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
                kjson::parse("{\"key\":\"acme\",\"name\":\"Acme\",\"host\":\"acme.brisel.test\"}")
                    .value()));
        // The token and language set here are what the requests carry:
        // listOnlineStoresAndPrefetches expects a "Bearer " header and `ui_lang=en`.
        kAwait(KSession::instance().signIn("T", kjson::parse("{\"id\":7}")->as_object()));
        kAwait(KSession::instance().setLang("en"));
        PresentationStore::instance().forget();
        PresentationStore::instance().setRoot(m_dir.path() + "/presentations");
        // Cleared after the setup and just before the handler goes in, so exact comparisons of the
        // log start from nothing.
        s_log.clear();
        m_previous = qInstallMessageHandler(collect);
        KMotion::setFactor(0);
    }
    ~StoreEnv()
    {
        // The previous handler returns first. The store may already be gone if the test called
        // quit(), and asking for `instance()` without the check would be wrong then.
        qInstallMessageHandler(m_previous);
        if (PresentationStore::hasInstance())
            PresentationStore::instance().forget();
    }
    /// The program quits: its composition root goes, the store with it.
    void quit() { m_root.reset(); }

    /// The folder of a workspace in the store.
    [[nodiscard]] QString folder(const QString &workspace = "acme") const
    {
        return m_dir.path() + "/presentations/" + workspace;
    }
    [[nodiscard]] QString assetFile(const QString &address) const
    {
        return folder() + "/assets/" + PresentationStore::fileName(address);
    }
    void write(const QString &path, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed QVERIFY leaves only this helper, not the test that called it; the test is
        // marked as failed but runs on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    /// Runs a prefetch of `assets` under `key` to its end.
    void prefetch(const QString &key, const QStringList &assets)
    {
        // An explicit `assets` list takes the place of brand and slides (see assetsOfADeck), so
        // the store works on the given addresses and the test needs no full deck.
        kjson::Object deck;
        kjson::Array list;
        for (const QString &asset : assets)
            list.emplace_back(kjson::jstr(asset));
        deck["assets"] = std::move(list);
        kAwait(PresentationStore::instance().prefetchAssets(key, deck));
    }

    // Members are destroyed in reverse order: the root goes first, then the temporary folder, then
    // the server. The services therefore never outlive the folder or the server they use.
    KLoopbackServer server;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    QtMessageHandler m_previous = nullptr;
};

QByteArray listAnswer()
{
    // Three entries, one of them usable: a plain string, an object without a slug, and a real
    // deck. The slug "Sales_Deck" turns into "salesdeck" in requests, log lines and widget names,
    // lower-cased and without the underscore. The title exists in "pt" only, which listScreen uses
    // to check the fallback.
    return "{\"ok\":true,\"decks\":[\"text\",{\"title\":\"no slug\"},"
           "{\"slug\":\"Sales_Deck\",\"title\":{\"pt\":\"Vendas\"},"
           "\"preview_image\":\"/assets/p/sales.png\"}]}";
}

} // namespace

// Qt Test runs the private slots as tests in the order declared; a slot ending in `_data` supplies
// the rows for the one of the same name, and initTestCase runs once before them.
class TestPresentationStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Tests wait for the "prefetch … done" lines and compare the log exactly, so the info level of
    // this category has to be on.
    void initTestCase() { QLoggingCategory::setFilterRules("brisel.presentations.info=true"); }

    void assetNames_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("extension");
        // The extension is lower-cased and ends before the query: "Logo.PNG?v=2" gives ".png".
        QTest::newRow("query and case") << "/assets/a/Logo.PNG?v=2"
                                        << ".png";
        // The extension is looked for in the last path segment; searching the whole address for
        // its last dot would yield ".2/file", which has a slash in it.
        QTest::newRow("dot in a folder") << "/assets/v1.2/file"
                                         << "";
        QTest::newRow("jpeg") << "/assets/x.jpeg"
                              << ".jpeg";
        // The limit is six characters with the dot: ".abcdef" has seven and is left off, while
        // ".abcde" in the last row has six and stays.
        QTest::newRow("seven with the dot") << "/assets/x.abcdef"
                                            << "";
        QTest::newRow("six with the dot") << "/assets/x.abcde"
                                          << ".abcde";
    }
    void assetNames()
    {
        QFETCH(QString, address);
        QFETCH(QString, extension);
        // The digest covers the whole address, query and original case included, so "?v=2" and
        // "?v=3" of the same path become two different files.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex());
        QCOMPARE(PresentationStore::fileName(address), digest + extension);
    }

    void validity_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("valid");
        // A glb is recognised by the "glTF" its content starts with.
        QTest::newRow("glb") << "/assets/m.glb"
                             << "model/gltf-binary" << QByteArray("glTF\x02") << true;
        // With no type given, the path decides what to expect: case and query are ignored, so
        // "m.GLB?x" still counts as a glb, and an HTML page in its place is refused.
        QTest::newRow("glb error page") << "/assets/m.GLB?x"
                                        << "" << QByteArray("<!DOCTYPE html>") << false;
        // The type is matched regardless of case and parameters, and it overrules a head that
        // looks like a PNG.
        QTest::newRow("typed html") << "/assets/m.png"
                                    << "Text/HTML; charset=utf-8" << QByteArray("\x89PNG") << false;
        QTest::newRow("json answer") << "/assets/m.png"
                                     << "application/json" << QByteArray("{}") << false;
        // The right type is not enough for an svg: the head must contain an svg element. The next
        // row shows that one is found even after an XML declaration and with no type given.
        QTest::newRow("svg without svg")
            << "/assets/i.svg"
            << "image/svg+xml" << QByteArray("<?xml version=\"1.0\"?><html>") << false;
        QTest::newRow("svg") << "/assets/i.svg"
                             << "" << QByteArray("<?xml?>\n<svg>") << true;
        // For a png the content itself isn't examined, so a single byte passes; only an empty body
        // is refused, as the last row shows.
        QTest::newRow("one byte png") << "/assets/p.png"
                                      << "image/png" << QByteArray("x") << true;
        QTest::newRow("empty") << "/assets/p.png"
                               << "image/png" << QByteArray() << false;
    }
    void validity()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(QByteArray, head);
        QFETCH(bool, valid);
        QCOMPARE(PresentationStore::validAsset(path, type, head), valid);
    }

    void assetsOfADeck()
    {
        // The lambda returns the object by value, so the copy outlives the temporary parse result
        // it is taken from.
        const auto deck = [](const char *json) { return kjson::parse(json)->as_object(); };
        // Brand, slides' media at any depth and their products, then the top-level products.
        QCOMPARE(
            PresentationStore::assetsOf(deck(
                "{\"brand\":{\"logo\":\"/assets/l.svg\"},\"slides\":[{\"media\":{\"a\":"
                "[\"/assets/1.png\",{\"b\":\"/assets/2.gif\"}],\"c\":\"https://x/3.png\"},"
                "\"product\":{\"logo\":\"/assets/l.svg\",\"posters\":[\"/assets/4.png\"],"
                "\"name\":\"/assets/no.png\"}}],\"products\":[{\"poster\":\"/assets/5.png\"}]}")),
            QStringList({"/assets/l.svg", "/assets/1.png", "/assets/2.gif", "/assets/4.png",
                         "/assets/5.png"}));
        // An `assets` list stands for brand and slides; top-level products still count.
        QCOMPARE(PresentationStore::assetsOf(deck(
                     "{\"assets\":[\"/assets/a.png\",\"x\"],\"brand\":{\"logo\":\"/assets/l.svg\"},"
                     "\"slides\":[{\"media\":\"/assets/s.png\"}],"
                     "\"products\":[{\"logo\":\"/assets/p.svg\"}]}")),
                 QStringList({"/assets/a.png", "/assets/p.svg"}));
    }

    void listOnlineStoresAndPrefetches()
    {
        StoreEnv env;
        // The list names the preview picture and the deck names the slide picture, so finding both
        // on disk later shows that the prefetch followed both answers.
        env.server.on("GET", kPage, [](const KLocalHttpRequest &request) {
            if (request.queryValue("deck") == u"salesdeck")
                return KScript::json(200, "{\"ok\":true,\"presentation\":{\"slides\":[{\"media\":"
                                          "\"/assets/p/slide.png\"}]}}");
            return KScript::json(200, listAnswer());
        });
        env.server.on("GET", "/assets/p/sales.png", KScript::raw(200, "image/png", kPicture));
        env.server.on("GET", "/assets/p/slide.png", KScript::raw(200, "image/png", kPicture));
        const kjson::Object answer = kAwait(PresentationStore::instance().list());
        QVERIFY(!kjson::at(answer, "_offline"));
        // The list request is the first one to this address; the prefetch asks for the deck only
        // afterwards.
        const KLocalHttpRequest first = env.server.requestsTo(kPage).first();
        QCOMPARE(QString::fromUtf8(first.rawQuery), QString("ui_lang=en&tenant=acme"));
        QVERIFY(first.header("Authorization").startsWith("Bearer "));
        QFile stored(env.folder() + "/_list.json");
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // What is stored is the parsed answer written out again, not the raw bytes received, hence
        // the round trip on the expected side.
        QCOMPARE(stored.readAll(), kjson::serialize(kjson::parse(listAnswer()).value()));
        // list() returns before the prefetch has finished; checking files without this wait would
        // race with the downloads.
        QVERIFY(
            kWaitFor([&] { return s_log.contains("[presentations] prefetch salesdeck done"); }));
        // The whole log is compared, so the entries without a slug start no prefetch and the
        // list's own preview picture adds no line.
        QCOMPARE(s_log, QStringList({"[presentations] prefetch salesdeck",
                                     "[presentations] prefetch salesdeck done"}));
        // The assets came without credentials, and are stored by name.
        for (const QString &path : {"/assets/p/sales.png", "/assets/p/slide.png"}) {
            QCOMPARE(env.server.requestsTo(path).size(), 1);
            QVERIFY(env.server.requestsTo(path).first().header("Authorization").isEmpty());
            QVERIFY(QFile::exists(env.assetFile(path)));
        }
        QCOMPARE(PresentationStore::instance().localPath("/assets/p/sales.png"),
                 std::optional<QString>(env.assetFile("/assets/p/sales.png")));
        // A stored asset resolves to a local file address. One that isn't stored resolves to the
        // workspace's host, with a leading "/system" taken off: "/system/assets/none.png" becomes
        // "/assets/none.png" there.
        QVERIFY(PresentationStore::instance().resolve("/assets/p/sales.png").startsWith("file://"));
        QCOMPARE(PresentationStore::instance().resolve("/system/assets/none.png"),
                 QString("https://acme.brisel.test/assets/none.png"));
        QVERIFY(PresentationStore::instance().progress().isEmpty());
    }

    void offlineAnswersFromTheStoredCopy()
    {
        StoreEnv env;
        env.write(env.folder() + "/_list.json", listAnswer());
        // The file name holds the lower-cased slug; the call below asks for "DX" and must find
        // this copy.
        env.write(env.folder() + "/deck-dx.json", "{\"slides\":[]}");
        // `ok` false: the stored copy; without one, "presentation_failed".
        int status = 0;
        // `status` is captured by reference so the test can change the answer later: 0 means HTTP
        // 200 with `ok` false, any other value is sent as the HTTP status.
        env.server.on("GET", kPage, [&status](const KLocalHttpRequest &) {
            return status ? KScript::json(status, "{\"error\":\"no\"}")
                          : KScript::json(200, "{\"ok\":false}");
        });
        QVERIFY(
            kjson::isTrue(kjson::at(kAwait(PresentationStore::instance().deck("DX")), "_offline")));
        try {
            kAwait(PresentationStore::instance().deck("other", false));
            QFAIL("no failure");
        } catch (const KApiError &error) {
            QCOMPARE(error.message(), QString("presentation_failed"));
            // The server did answer with HTTP 200, so this failure carries status 0 rather than an
            // HTTP error code.
            QCOMPARE(error.status(), 0);
        }
        // "_!" has no letter or digit to make a slug from. That is reported as a caller's mistake
        // with another exception type, not as a KApiError.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 kAwait(PresentationStore::instance().deck("_!")));
        // Refusals pass on whatever is stored (401 last: it ends the session).
        for (const int refused : {403, 404, 401}) {
            // `_list.json` is on disk throughout this loop, so an error here shows that a refusal
            // is not papered over with the stored copy.
            status = refused;
            const std::exception_ptr failure = kAwaitError(PresentationStore::instance().list());
            QVERIFY(failure);
            try {
                std::rethrow_exception(failure);
            } catch (const KApiError &error) {
                QCOMPARE(error.status(), refused);
            }
        }
        // The server gone: the stored list, and no prefetch starts.
        env.server.stop();
        env.server.clearRequests();
        const kjson::Object answer = kAwait(PresentationStore::instance().list());
        QVERIFY(kjson::isTrue(kjson::at(answer, "_offline")));
        // Two, not one: this count drops the plain string but keeps the object without a slug,
        // which only the screen filters out.
        QCOMPARE(kjson::objects(kjson::at(answer, "decks")).size(), 2);
        kDrainEvents();
        QVERIFY(env.server.requests().isEmpty());
        // The log was not cleared during the test, so this also covers the stored deck and the
        // refused lists above: none of them began a prefetch.
        QVERIFY(s_log.isEmpty());
    }

    void downloadsThatAreNotStored()
    {
        StoreEnv env;
        const QString glb = "/assets/m.glb";
        const QString big = "/assets/big.png";
        env.write(env.assetFile(big), "old");
        // The stored date differs from the one HEAD reports below, which makes the store try to
        // download a new copy of this file.
        env.write(env.assetFile(big) + ".meta", "Mon, 01 Jan 2026 00:00:00 GMT");
        // The type is the right one but the body is an HTML page, so the refusal has to come from
        // looking at the content.
        env.server.on("GET", glb, KScript::raw(200, "model/gltf-binary", "<!DOCTYPE html><p>x"));
        env.server.on("HEAD", big,
                      KScript::raw(200, "image/png", "").withHeader("Last-Modified", kLater));
        // Announces 90 MiB and sends a little: cancelled at the first bytes.
        env.server.onRaw("GET", big, [](std::shared_ptr<KLocalHttpExchange> exchange) {
            // 90 << 20 is 94,371,840 bytes announced, of which 4,096 are sent and the stream is
            // left open. The prefetch below can therefore end promptly only by cancelling on the
            // announced length.
            exchange->startStream(200, {{"Content-Type", "image/png"},
                                        {"Content-Length", QByteArray::number(90LL << 20)}});
            exchange->write(QByteArray(4096, 'x'));
        });
        env.server.on("GET", "/assets/moved.png",
                      KScript::raw(302, "text/plain", "").withHeader("Location", "/assets/p.png"));
        env.prefetch("deck", {glb, big, "/assets/moved.png"});
        QVERIFY(!QFile::exists(env.assetFile(glb)));
        QVERIFY(!QFile::exists(env.assetFile(glb) + ".part"));
        QVERIFY(!QFile::exists(env.assetFile(big) + ".part"));
        QFile old(env.assetFile(big));
        QVERIFY(old.open(QIODevice::ReadOnly));
        // A failed replacement leaves the old copy whole. Its old date stays as well: with the new
        // date beside the old bytes, a later check would take the stale file for current.
        QCOMPARE(old.readAll(), QByteArray("old"));
        QFile meta(env.assetFile(big) + ".meta");
        QVERIFY(meta.open(QIODevice::ReadOnly));
        QCOMPARE(meta.readAll(), QByteArray("Mon, 01 Jan 2026 00:00:00 GMT"));
        QVERIFY(!QFile::exists(env.assetFile("/assets/moved.png")));
        // The redirect is not followed: its target is never asked for, and nothing is stored under
        // the address that redirected.
        QVERIFY(env.server.requestsTo("/assets/p.png").isEmpty());
    }

    void revalidationOncePerRun()
    {
        StoreEnv env;
        const QString same = "/assets/same.png";
        const QString changed = "/assets/changed.png";
        const QString gone = "/assets/gone.png";
        for (const QString &path : {same, changed, gone}) {
            env.write(env.assetFile(path), "old");
            // The trailing newline must not count as a difference: `same` gets this date back
            // without the newline and is not downloaded again.
            env.write(env.assetFile(path) + ".meta", kLater + "\n");
        }
        const auto head = [](const QByteArray &modified) {
            return KScript::raw(200, "image/png", "").withHeader("Last-Modified", modified);
        };
        env.server.on("HEAD", same, head(kLater));
        env.server.on("HEAD", changed, head("Sun, 20 Dec 2026 08:00:00 GMT"));
        env.server.on("GET", changed,
                      KScript::raw(200, "image/png", kPicture)
                          .withHeader("Last-Modified", "Sun, 20 Dec 2026 08:00:00 GMT"));
        env.server.on("HEAD", gone, KScript::json(404, "{}"));
        env.prefetch("a", {same, changed, gone});
        // Another key with the same assets: the check is remembered per file for the run, not per
        // deck, so this call sends nothing for `same` or `changed`.
        env.prefetch("b", {same, changed, gone});
        QCOMPARE(env.server.requestsTo(same).size(), 1); // one HEAD, then nothing
        QCOMPARE(env.server.requestsTo(same).first().method, QByteArray("HEAD"));
        QCOMPARE(env.server.requestsTo(changed).size(), 2); // HEAD and GET
        QFile replaced(env.assetFile(changed));
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), kPicture);
        QFile meta(env.assetFile(changed) + ".meta");
        QVERIFY(meta.open(QIODevice::ReadOnly));
        QCOMPARE(meta.readAll(), QByteArray("Sun, 20 Dec 2026 08:00:00 GMT"));
        // A 404 to the HEAD request doesn't remove the copy already stored.
        QVERIFY(QFile::exists(env.assetFile(gone)));
    }

    void oneTransferPerFileAndOneRunOfAll()
    {
        StoreEnv env;
        // Before the store touched its folder, nothing is local, even a file that is there.
        env.write(env.assetFile("/assets/here.png"), "x");
        QCOMPARE(PresentationStore::instance().localPath("/assets/here.png"), std::nullopt);
        const QString shared = "/assets/shared.png";
        // The delay keeps the first transfer open while the second prefetch arrives at the same
        // file.
        env.server.on("GET", shared, KScript::raw(200, "image/png", kPicture).withDelay(150));
        kjson::Object deck;
        deck["assets"] = kjson::Array{kjson::jstr(shared)};
        // A QCoro task starts running when it is called, not when it is awaited, so both
        // prefetches are under way before the first wait. Their keys differ, so it is the file
        // they share, not the key, that joins them.
        QCoro::Task<void> one = PresentationStore::instance().prefetchAssets("_list", deck);
        QCoro::Task<void> two = PresentationStore::instance().prefetchAssets("dx", deck);
        kAwait(std::move(one));
        kAwait(std::move(two));
        QCOMPARE(env.server.requestsTo(shared).size(), 1);
        QFile file(env.assetFile(shared));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kPicture);
        // A second list while the prefetch of every deck runs starts no second run.
        env.server.on("GET", kPage, [](const KLocalHttpRequest &request) {
            // The delay keeps the first run of all decks busy while the second list() returns;
            // without it that run might be over and a second one would be legitimate.
            if (!request.queryValue("deck").isEmpty())
                return KScript::json(200, "{\"ok\":true,\"slides\":[]}").withDelay(100);
            return KScript::json(200, listAnswer());
        });
        env.server.on("GET", "/assets/p/sales.png", KScript::raw(200, "image/png", kPicture));
        (void)kAwait(PresentationStore::instance().list());
        (void)kAwait(PresentationStore::instance().list());
        QVERIFY(
            kWaitFor([&] { return s_log.contains("[presentations] prefetch salesdeck done"); }));
        kDrainEvents();
        int deckCalls = 0;
        for (const KLocalHttpRequest &request : env.server.requestsTo(kPage))
            deckCalls += request.queryValue("deck").isEmpty() ? 0 : 1;
        // The usable deck was asked for once although the list was fetched twice.
        QCOMPARE(deckCalls, 1);
    }

    void theFolderKeepsUnderItsCap()
    {
        // Decks of one picture of their own (10,000 bytes) and one they share.
        StoreEnv env;
        // kPicture has 10 bytes, so 9,990 are added to reach exactly 10,000, which keeps the sums
        // below easy to follow.
        const QByteArray picture = kPicture + QByteArray(10'000 - kPicture.size(), 'x');
        env.server.on("GET", kPage, [](const KLocalHttpRequest &request) {
            const QByteArray slug = request.queryValue("deck").toUtf8();
            return KScript::json(200, "{\"ok\":true,\"presentation\":{\"slides\":[{\"media\":"
                                      "\"/assets/" +
                                          slug + ".png\"},{\"media\":\"/assets/shared.png\"}]}}");
        });
        for (const char *name : {"a", "b", "c", "shared"})
            env.server.on("GET", QStringLiteral("/assets/%1.png").arg(name),
                          KScript::raw(200, "image/png", picture));
        PresentationStore &store = PresentationStore::instance();
        // Room for two decks and the shared picture, not for three.
        store.setCapBytes(35'000);
        // deck() already starts a prefetch under this slug; calling prefetchAssets with the same
        // key waits for that one, so the folder has its final content when the lambda returns.
        const auto open = [&](const QString &slug) {
            const kjson::Object answer = kAwait(store.deck(slug));
            kjson::Object deck = answer.at("presentation").as_object();
            kAwait(store.prefetchAssets(slug, deck)); // the running one, to its end
            QVERIFY(kSettle());
        };
        // Lists the decks still on disk. A deck whose JSON and own picture are not both there or
        // both gone shows up as "half of …", so the comparisons below also catch an incomplete
        // eviction.
        const auto kept = [&] {
            QStringList out;
            for (const char *name : {"a", "b", "c"}) {
                // A deck goes with its own picture.
                const bool json = QFile::exists(env.folder() + "/deck-" + name + ".json");
                const bool asset =
                    QFile::exists(env.assetFile(QStringLiteral("/assets/%1.png").arg(name)));
                if (json != asset)
                    out.append(QStringLiteral("half of ") + name);
                else if (json)
                    out.append(name);
            }
            return out;
        };
        // A stray picture no deck names goes first.
        env.write(env.assetFile("/assets/old.png"), QByteArray(20'000, 'o'));
        // The stray 20,000 bytes and this deck's two pictures make 40,000, over the cap of 35,000,
        // so the stray file has to go.
        open("a");
        QVERIFY(!QFile::exists(env.assetFile("/assets/old.png")));
        open("b");
        QCOMPARE(kept(), (QStringList{"a", "b"}));
        // The least recently opened deck goes; what another deck names stays.
        open("c");
        // The third picture would bring 40,000 bytes. Deck a was opened longest ago, so its 10,000
        // go; the shared picture stays because b and c still name it.
        QCOMPARE(kept(), (QStringList{"b", "c"}));
        QVERIFY(QFile::exists(env.assetFile("/assets/shared.png")));
        QVERIFY(s_log.contains("[presentations] evicted a"));
        open("a");
        // Opening order now is b, c, a, so b is the oldest and is evicted.
        QCOMPARE(kept(), (QStringList{"a", "c"}));
        // The eviction also reaches what the store remembers: localPath no longer offers the
        // deleted file.
        QCOMPARE(store.localPath("/assets/b.png"), std::optional<QString>());
        // The deck being opened stays even past the cap by itself.
        store.setCapBytes(5'000);
        open("b");
        // The deck's own picture and the shared one exceed 5,000 bytes by themselves, yet b is
        // complete; a and c went to make room.
        QCOMPARE(kept(), (QStringList{"b"}));
        QVERIFY(QFile::exists(env.assetFile("/assets/shared.png")));
        store.setCapBytes(PresentationStore::kMaxStoreBytes);
    }

    // One deck naming more than the folder holds: the cap is checked before each asset, so the
    // deck stops once the folder is full instead of storing all of it first.
    void aDeckStopsAtTheCap()
    {
        StoreEnv env;
        const QByteArray picture = kPicture + QByteArray(10'000 - kPicture.size(), 'x');
        QStringList assets;
        QByteArray slides;
        // The same 100 addresses are registered with the server, kept for counting and written
        // into the deck's slides; a comma precedes each slide but the first, to keep the JSON
        // valid.
        for (int i = 0; i < 100; ++i) {
            assets.append(QStringLiteral("/assets/big/%1.png").arg(i));
            env.server.on("GET", assets.last(), KScript::raw(200, "image/png", picture));
            slides += (i ? "," : "") + QByteArray("{\"media\":\"") + assets.last().toUtf8() + "\"}";
        }
        env.server.on(
            "GET", kPage,
            KScript::json(200, "{\"ok\":true,\"presentation\":{\"slides\":[" + slides + "]}}"));
        PresentationStore &store = PresentationStore::instance();
        // The cap is set before deck() because that call already starts the prefetch.
        store.setCapBytes(35'000);
        const kjson::Object answer = kAwait(store.deck("big"));
        kAwait(store.prefetchAssets("big", answer.at("presentation").as_object()));
        QVERIFY(kSettle());
        int asked = 0;
        for (const QString &asset : std::as_const(assets))
            asked += int(env.server.requestsTo(asset).size());
        // What fits, and one more that passes the cap; the rest are left to the server.
        QVERIFY2(asked >= 2 && asked <= 4, qPrintable(QString::number(asked)));
        QVERIFY(s_log.contains("[presentations] full big"));
        qint64 stored = 0;
        // Hidden files and subfolders are included, so the sum covers JSON, dates and any partial
        // downloads, not just the pictures.
        QDirIterator files(env.folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext())
            stored += QFileInfo(files.next()).size();
        // Because the check comes before a download, the folder may pass the cap by one picture:
        // after three pictures 30,000 is still below 35,000, so a fourth may start. The bound is
        // 35,000 + 10,000.
        QVERIFY2(stored <= store.capBytes() + picture.size(), qPrintable(QString::number(stored)));
        QVERIFY(store.localPath(assets[0]).has_value());
        QCOMPARE(store.localPath(assets[50]), std::optional<QString>());
        store.setCapBytes(PresentationStore::kMaxStoreBytes);
    }

    // Quitting while a deck's assets download: the store goes with the composition root and
    // its prefetch starts no further transfer (the transport is gone by then).
    void aPrefetchStopsWithTheRoot()
    {
        StoreEnv env;
        std::shared_ptr<KLocalHttpExchange> held;
        // The exchange is kept and never answered, so the first download is still in flight when
        // the root goes.
        env.server.onRaw(
            "GET", "/assets/q/1.png",
            [&held](std::shared_ptr<KLocalHttpExchange> exchange) { held = std::move(exchange); });
        env.server.on("GET", "/assets/q/2.png", KScript::raw(200, "image/png", kPicture));
        env.server.on("GET", "/assets/q/3.png", KScript::raw(200, "image/png", kPicture));
        kjson::Object deck;
        deck["assets"] =
            kjson::Array{kjson::jstr("/assets/q/1.png"), kjson::jstr("/assets/q/2.png"),
                         kjson::jstr("/assets/q/3.png")};
        // Detached rather than awaited: with the first answer withheld, waiting here would block
        // the test.
        kDetach(PresentationStore::instance().prefetchAssets("q", deck),
                QStringLiteral("prefetching in a test"));
        // Quitting before the request has arrived would test a prefetch that had not yet begun its
        // transfer.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        env.quit();
        QVERIFY(!PresentationStore::hasInstance());
        // Gives a coroutine resumed by the shutdown its chance to ask for the next file; checking
        // at once could miss such a request.
        kDrainEvents();
        QVERIFY(kSettle());
        QVERIFY(env.server.requestsTo("/assets/q/2.png").isEmpty());
        QVERIFY(env.server.requestsTo("/assets/q/3.png").isEmpty());
        held.reset();
    }

    void workspacesKeepTheirOwnCopies()
    {
        StoreEnv acme;
        // Requests for the deck get the list answer too. It names no slides, so the deck's
        // prefetch ends without further files.
        acme.server.on("GET", kPage, KScript::json(200, listAnswer()));
        acme.server.on("GET", "/assets/p/sales.png", KScript::raw(200, "image/png", kPicture));
        (void)kAwait(PresentationStore::instance().list());
        QVERIFY(QFile::exists(acme.folder() + "/_list.json"));
        QVERIFY(
            kWaitFor([&] { return s_log.contains("[presentations] prefetch salesdeck done"); }));
        // The core workspace, offline, has no copy of its own: acme's is never shown.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        acme.server.stop();
        QVERIFY(kAwaitError(PresentationStore::instance().list()));
    }

    void listScreen()
    {
        StoreEnv env;
        env.server.on("GET", kPage, [](const KLocalHttpRequest &request) {
            if (request.queryValue("deck") == u"salesdeck")
                return KScript::json(200, "{\"ok\":true,\"slides\":[{\"media\":"
                                          "\"/assets/p/slide.png\"}]}");
            return KScript::json(200, listAnswer());
        });
        env.server.on("GET", "/assets/p/sales.png", KScript::raw(200, "image/png", kPicture));
        // Keeps the download open for 300 ms, long enough for the test to see the card in its
        // saving state.
        env.server.on("GET", "/assets/p/slide.png",
                      KScript::raw(200, "image/png", kPicture).withDelay(300));
        // Declared after the environment, so the window and the widgets it owns are destroyed
        // while the store still exists.
        QWidget window;
        window.resize(1299, 800);
        auto *navigator = new KNavigator(&window);
        navigator->resize(1299, 800);
        navigator->push(new QWidget);
        window.show();
        auto *screen = new PresentationsScreen;
        navigator->push(screen);
        QVERIFY(kWaitFor([&] { return !screen->decks().isEmpty(); }));
        // Of the three entries in the answer, the string and the object without a slug get no
        // card.
        QCOMPARE(screen->decks().size(), 1);
        QCOMPARE(screen->lang(), QString("en"));
        QWidget *card = screen->findChild<QWidget *>("presentations-card-salesdeck");
        QVERIFY(card);
        QCOMPARE(card->accessibleName(), QString("Vendas")); // the only title, in English
        // Saving for offline use shows on the card while its deck's files download, then goes.
        QWidget *picture = screen->findChild<QWidget *>("dx-card-picture-salesdeck");
        QVERIFY(kWaitFor([&] { return picture->property("saving").toBool(); }));
        QCOMPARE(picture->toolTip(), QString("Saving for offline use"));
        QVERIFY(kWaitFor([&] { return !picture->property("saving").toBool(); }));
        // Full screen (TV): the player in kiosk mode, in the screen's language.
        screen->setLang("pt");
        QTest::mouseClick(screen->findChild<QAbstractButton *>("presentations-tv-salesdeck"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return navigator->findChild<DxPresentationScreen *>(); }));
        const auto *player = navigator->findChild<DxPresentationScreen *>();
        QCOMPARE(player->options().deck, QString("salesdeck"));
        QCOMPARE(player->options().lang, QString("pt"));
        QCOMPARE(player->options().theme, QString("system"));
        QVERIFY(player->isKiosk());
        // The player's own download of the deck's files ends before the test does.
        QVERIFY(kWaitFor([&] { return env.server.requestsTo("/assets/p/slide.png").size() == 2; }));
        QVERIFY(kWaitFor([] { return PresentationStore::instance().progress().isEmpty(); }));
    }

    void screenTexts()
    {
        // The limits belong to the wider layout: 1300 already gives three columns and 760 two,
        // while one pixel less gives one column fewer.
        QCOMPARE(PresentationsScreen::columnsFor(1299), 2);
        QCOMPARE(PresentationsScreen::columnsFor(1300), 3);
        QCOMPARE(PresentationsScreen::columnsFor(760), 2);
        QCOMPARE(PresentationsScreen::columnsFor(759), 1);
        // "tl" is replaced by "en", whereas "jp" is accepted as it is.
        QCOMPARE(PresentationsScreen::normal("tl"), QString("en"));
        QCOMPARE(PresentationsScreen::normal("jp"), QString("jp"));
        const kjson::Value title = kjson::parse("{\"jp\":\"題\"}").value();
        // With no "en" text, the one in the language that exists is used; a missing title, passed
        // as a null pointer, gives an empty string.
        QCOMPARE(PresentationsScreen::tr(&title, "en"), QString("題"));
        QCOMPARE(PresentationsScreen::tr(nullptr, "en"), QString());
    }
};

// Supplies main() with the Qt application object the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file: its meta-object code has to be
// compiled where the class is visible.
QTEST_MAIN(TestPresentationStore)
#include "tst_presentation_store.moc"
