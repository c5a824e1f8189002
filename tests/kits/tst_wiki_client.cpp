/*
 * Drives the wiki client against a local test server and checks what it sends, what it stores in
 * the preferences and on disk, and what it answers when the server fails. A typical test scripts
 * the replies, gets a client from make(), waits for its answer with kAwait, then looks at the
 * recorded requests and the stored keys. Environment and client are built anew around each test or
 * data row, but the picture folder lasts for the whole run. Tests that store pictures therefore
 * remove them again, because the last test expects that folder to be empty.
 */
#include "screen_test_env.h"

#include "core/config.h"
#include "core/prefs.h"
#include "kits/wiki/model/velmar_wiki.h"
#include "kits/wiki/wiki.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

const QString kPath = QStringLiteral("/api/wiki/v1.php");
const QByteArray kIndex = "{\"topics\":[{\"slug\":\"ponto\",\"tab\":\"faq\",\"title\":\"Ponto\"}]}";

// Filled by collect(). It is a global since Qt takes a plain function pointer as message handler,
// which can carry no state; init() empties it so that a count covers one test.
QStringList g_lines;

void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("velmar_wiki: ")))
        g_lines.append(message);
}

// The sample company's core workspace, where the bearer goes to the wiki's host.
void useCoreWorkspace()
{
    auto ws = KWorkspace::fromJson(
        kjson::parse("{\"key\":\"velmar\",\"name\":\"VELMAR\",\"host\":\"core.brisel.test\","
                     "\"core\":true}")
            .value());
    KWorkspaceStore::instance().applyEphemeral(*ws);
}

} // namespace

class TestWikiClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLoggingCategory::setFilterRules("brisel.wiki.debug=true"); }
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860),
                                                 QStringList{"core.brisel.test", "elsewhere.test"});
        useCoreWorkspace();
        g_lines.clear();
    }
    void cleanup()
    {
        m_wiki.reset();
        m_env.reset();
    }

    // The steps build on each other: the 304, the 500 and the redirect can only be answered from
    // the body and the tag that the first call saved.
    void indexIsSavedAndRevalidated()
    {
        VelmarWiki &wiki = make();
        int calls = 0;
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &request) {
            ++calls;
            if (calls == 1)
                return KScript::json(200, kIndex).withHeader("ETag", "e1");
            // A second request without the saved tag would fall through to the redirect below; the
            // client would then answer with a stale copy and the check on second would fail.
            if (calls == 2 && request.header("If-None-Match") == "e1")
                return KScript::raw(304, "application/json", "");
            if (calls == 3)
                return KScript::json(500, "{}");
            return KScript::raw(302, "text/html", "")
                .withHeader("Location", "https://elsewhere.test/api/wiki/v1.php");
        });
        // An old time makes a rewrite visible: a year past 2020 can only come from the client
        // storing a new one, and finding the old value unchanged later proves that it stored none.
        prefs().setString("velmar_wiki.brisel.syncedAt", "2020-01-01T00:00:00.000Z");
        const auto first = kAwait(wiki.index());
        QVERIFY(first && !first->stale);
        QCOMPARE(first->data.topics.size(), 1);
        const KLocalHttpRequest sent = *m_env->server->lastTo(kPath);
        QCOMPARE(sent.rawQuery, QByteArray("product=brisel&ui_lang=en&action=index"));
        QCOMPARE(sent.host(), QStringLiteral("core.brisel.test"));
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer T"));
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
        QVERIFY(!sent.hasHeader("If-None-Match"));
        const std::optional<QDateTime> synced = wiki.lastSync();
        QVERIFY(synced && synced->date().year() > 2020);

        // 304: the saved body, fresh, and the sync time moves on.
        prefs().setString("velmar_wiki.brisel.syncedAt", "2020-01-01T00:00:00.000Z");
        const auto second = kAwait(wiki.index());
        QVERIFY(second && !second->stale);
        QCOMPARE(second->data.topics.first().slug, QStringLiteral("ponto"));
        QVERIFY(wiki.lastSync()->date().year() > 2020);

        // 500: the saved copy, stale; the sync time stays.
        prefs().setString("velmar_wiki.brisel.syncedAt", "2020-01-01T00:00:00.000Z");
        const auto third = kAwait(wiki.index());
        QVERIFY(third && third->stale);
        QCOMPARE(wiki.lastSync()->toUTC(), QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));

        // A redirect is not followed: no request elsewhere, the saved copy.
        const auto fourth = kAwait(wiki.index());
        QVERIFY(fourth && fourth->stale);
        // Gives a late request time to arrive; without the wait the loop could pass before a
        // followed redirect was recorded.
        QVERIFY(kSettle());
        for (const KLocalHttpRequest &request : m_env->server->requests())
            QCOMPARE(request.host(), QStringLiteral("core.brisel.test"));
        QCOMPARE(calls, 4);
    }

    // Replies that must be neither returned nor saved. The 304 has nothing to refer back to, and
    // the 200 rows show that the status is not enough: the body must be valid UTF-8, valid JSON
    // and an object at the top.
    void nothingSavedGivesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray("{}");
        QTest::newRow("304 without a saved answer") << 304 << QByteArray();
        QTest::newRow("200 not an object") << 200 << QByteArray("[1]");
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>");
        QTest::newRow("200 bad UTF-8") << 200 << QByteArray("{\"a\":\"\xff\"}");
    }
    void nothingSavedGivesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        VelmarWiki &wiki = make();
        m_env->server->on("GET", kPath, KScript::raw(status, "application/json", body));
        QVERIFY(!kAwait(wiki.index()));
        QVERIFY(!kAwait(wiki.topic("x")));
        QVERIFY(!prefs().getStringList("velmar_wiki.brisel.keys"));
        QVERIFY(!prefs().contains("velmar_wiki.brisel.syncedAt"));
    }

    // Writes damaged answers straight under the key the client reads. That key comes from the full
    // request URL, so the parameters here must be the ones index() sends.
    void badSavedAnswersAreDropped()
    {
        VelmarWiki &wiki = make();
        const QString url = wiki.requestUrl({{"action", "index"}});
        QCOMPARE(url, QStringLiteral("https://core.brisel.test/api/wiki/v1.php?product=brisel&"
                                     "ui_lang=en&action=index"));
        const QString key = wiki.savedKey(url);
        m_env->server->on("GET", kPath, KScript::json(500, "{}"));
        prefs().setString(key, "not json");
        QVERIFY(!kAwait(wiki.index()));
        QVERIFY(!prefs().contains(key));
        // An entity tag that is empty or not a text sends no If-None-Match.
        for (const char *saved : {"{\"etag\":\"\",\"body\":{}}", "{\"etag\":5,\"body\":{}}"}) {
            prefs().setString(key, saved);
            // The empty object counts as a saved body, so the 500 still yields an answer, marked
            // stale; only the unusable tag is left aside.
            const auto load = kAwait(wiki.index());
            QVERIFY(load && load->stale);
            QVERIFY(!m_env->server->lastTo(kPath)->hasHeader("If-None-Match"));
        }
    }

    // The key list runs from the oldest save to the newest. After 1 to 40 it is full; saving 1
    // again gives 2 to 40, then 1, and saving 41 pushes out 2. What is left is 3 to 40 at indexes
    // 0 to 37, 1 at 38 and 41 at 39.
    void fortySavedAnswersAtMost()
    {
        VelmarWiki &wiki = make();
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            return KScript::json(200, "{\"topic\":{\"slug\":\"" +
                                          request.queryValue("slug").toUtf8() + "\"}}");
        });
        const auto keyOf = [&wiki](int n) {
            return wiki.savedKey(
                wiki.requestUrl({{"action", "topic"}, {"slug", QString::number(n)}}));
        };
        for (int n = 1; n <= 40; ++n)
            QVERIFY(kAwait(wiki.topic(QString::number(n))));
        QCOMPARE(prefs().getStringList("velmar_wiki.brisel.keys")->size(), 40);
        // Saving the first again moves it last; the 41st then drops the second.
        QVERIFY(kAwait(wiki.topic("1")));
        QVERIFY(kAwait(wiki.topic("41")));
        const QStringList keys = *prefs().getStringList("velmar_wiki.brisel.keys");
        QCOMPARE(keys.size(), 40);
        // The dropped answer's own entry must go along with its place in the list, or unlisted
        // bodies would pile up in the preferences.
        QVERIFY(!prefs().contains(keyOf(2)));
        QVERIFY(prefs().contains(keyOf(1)));
        QCOMPARE(keys.first(), keyOf(3));
        QCOMPARE(keys.at(38), keyOf(1));
        QCOMPARE(keys.last(), keyOf(41));
    }

    // The session's language wins over the device's. Region suffixes are cut, jp becomes ja and
    // fil becomes tl, and a device language that is not offered, such as de, ends as ja.
    void language_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pt_BR") << "pt_BR"
                               << "en"
                               << "pt";
        QTest::newRow("fr") << "fr"
                            << "en"
                            << "fr";
        QTest::newRow("jp") << "jp"
                            << "en"
                            << "ja";
        QTest::newRow("device vi") << ""
                                   << "vi_VN"
                                   << "vi";
        QTest::newRow("device de") << ""
                                   << "de_DE"
                                   << "ja";
        QTest::newRow("device fil") << ""
                                    << "fil_PH"
                                    << "tl";
    }
    void language()
    {
        QFETCH(QString, session);
        QFETCH(QString, device);
        KWikiConfig config;
        config.appKey = "brisel";
        config.endpoint = KConfig::wikiApi();
        config.language = [session]() -> std::optional<QString> {
            if (session.isEmpty())
                return std::nullopt;
            return session;
        };
        VelmarWikiOptions options;
        options.deviceLanguage = [device] { return device; };
        VelmarWiki wiki(config, options);
        QTEST(wiki.resolveLanguage(), "expected");
        QVERIFY(wiki.requestUrl({}).endsWith("ui_lang=" + wiki.resolveLanguage()));
    }

    // A 200 with a results list is used as it comes; the failures tried here lead to a search over
    // the passed cards, marked stale. The archived card shows the difference: the server may
    // return it, the device search leaves it out.
    void searchOnTheServerElseOnTheDevice()
    {
        VelmarWiki &wiki = make();
        const QList<WikiTopicCard> topics{
            WikiTopicCard::fromJson(
                kjson::parse("{\"slug\":\"a\",\"title\":\"Ponto\",\"summary\":\"marcar\"}")
                    ->as_object()),
            WikiTopicCard::fromJson(
                kjson::parse("{\"slug\":\"old\",\"title\":\"Ponto marcar\",\"archived\":true}")
                    ->as_object())};
        // Blanks only: nothing asked.
        const auto blank = kAwait(wiki.search("   ", topics, {}, {}, {}));
        QVERIFY(blank.data.isEmpty() && !blank.stale);
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 0);

        int calls = 0;
        // In call 1 the 7 is skipped, which leaves two results. Call 2 has an object where the
        // list should be and call 3 is an error; the loop below uses up these two and expects the
        // same local answer.
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &) {
            ++calls;
            if (calls == 1)
                return KScript::json(200, "{\"results\":[{\"slug\":\"old\",\"archived\":true},"
                                          "7,{\"slug\":\"z\"}]}");
            if (calls == 2)
                return KScript::json(200, "{\"results\":{}}");
            return KScript::json(503, "{}");
        });
        // The arguments after the cards are platform, role and topic, whereas the URL carries
        // topic, role, platform. Blanks around the query are cut, and the inner one is sent as
        // %20.
        const auto server =
            kAwait(wiki.search(" ponto marcar ", topics, "web", "operator", "tasks"));
        QVERIFY(!server.stale);
        QCOMPARE(server.data.size(), 2);
        QCOMPARE(server.data.first().slug, QStringLiteral("old"));
        QCOMPARE(m_env->server->lastTo(kPath)->rawQuery,
                 QByteArray("product=brisel&ui_lang=en&action=search&q=ponto%20marcar&topic=tasks&"
                            "role=operator&platform=web"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto local = kAwait(wiki.search("PONTO marcar", topics, {}, {}, {}));
            QVERIFY(local.stale);
            QCOMPARE(local.data.size(), 1);
            QCOMPARE(local.data.first().slug, QStringLiteral("a"));
        }
        // A search answer is never saved.
        QVERIFY(!prefs().getStringList("velmar_wiki.brisel.keys"));
    }

    // A picture is kept on disk under the hash of its URL. Calls made before the first one is
    // awaited share its download, and later calls are answered from the file unless it is empty.
    void picturesDownloadOnceAndWhole()
    {
        VelmarWiki &wiki = make();
        const QString url = "https://core.brisel.test/wiki-img/a.png";
        m_env->server->on("GET", "/wiki-img/a.png", KScript::raw(200, "image/png", "PNGDATA"));
        auto one = wiki.imageFile(url);
        auto two = wiki.imageFile(url);
        auto three = wiki.imageFile(url);
        const auto file = kAwait(std::move(one));
        QVERIFY(file);
        QCOMPARE(kAwait(std::move(two)), file);
        QCOMPARE(kAwait(std::move(three)), file);
        QCOMPARE(m_env->server->requestsTo("/wiki-img/a.png").size(), 1);
        QCOMPARE(QFileInfo(*file).fileName(), VelmarWiki::hash(url));
        // The mask drops Qt's owner bits (0x7000) and keeps those of user, group and others.
        // 0x0600 is read and write for the user alone; the folder's 0x0700 adds the execute bit,
        // needed to enter it.
        QCOMPARE(int(QFileInfo(*file).permissions() & 0x0FFF), 0x0600);
        QCOMPARE(int(QFileInfo(m_dir.path() + "/img").permissions() & 0x0FFF), 0x0700);
        // Found on disk afterwards; an empty file is downloaded again.
        QCOMPARE(kAwait(wiki.imageFile(url)), file);
        QCOMPARE(m_env->server->requestsTo("/wiki-img/a.png").size(), 1);
        {
            QFile f(*file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        QCOMPARE(kAwait(wiki.imageFile(url)), file);
        QCOMPARE(m_env->server->requestsTo("/wiki-img/a.png").size(), 2);
        QCOMPARE(QFileInfo(*file).size(), 7);
        wiki.forgetImage(url);
        QVERIFY(!QFile::exists(*file));

        // Only https pictures, never with the bearer.
        QVERIFY(!kAwait(wiki.imageFile("http://core.brisel.test/wiki-img/a.png")));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo("/wiki-img/a.png").size(), 2);
        // This host does get the bearer on API calls, so the header is missing because of the kind
        // of request, not because of the host.
        QVERIFY(!m_env->server->lastTo("/wiki-img/a.png")->hasHeader("Authorization"));
    }

    // Twelve pictures of 5600 × 5600 (100 KB each) took a topic to 1.5 GB, each read whole on
    // the UI thread: each is decoded on a worker, at most at the size it can show at.
    void picturesAreDecodedAtTheSizeTheyShowAt()
    {
        VelmarWiki &wiki = make();
        const QString url = "https://core.brisel.test/wiki-img/big.png";
        m_env->server->on("GET", "/wiki-img/big.png",
                          KScript::raw(200, "image/png", kPng(Qt::darkCyan, QSize(5600, 5600))));
        // Both views share one URL and one client but need different sizes. They are locals, so
        // they end before cleanup() destroys the client they point to.
        WikiImage page(url, &wiki, WikiImage::Fit::Contain, Qt::AlignCenter);
        page.setMaxHeight(520);
        WikiImage zoom(url, &wiki, WikiImage::Fit::Contain, Qt::AlignCenter);
        zoom.setDecodeBox(QSize(20000, 20000));
        QCOMPARE(page.state(), WikiImage::State::Pending);
        // Two decodes of the whole 5600 × 5600 picture take 2–3 s on a quiet debug build and
        // several times that on a busy machine: the wait ends as soon as both are done.
        QVERIFY(kWaitFor(
            [&] {
                return page.state() != WikiImage::State::Pending &&
                       zoom.state() != WikiImage::State::Pending;
            },
            60000));
        QCOMPARE(page.state(), WikiImage::State::File);
        // The limit of 520 is in logical pixels, the decoded picture in device pixels: at a ratio
        // of 1.5 each side of the square is 780.
        const int side = int(std::ceil(520 * std::max(1.0, page.devicePixelRatioF())));
        QCOMPARE(page.picture().size(), QSize(side, side));
        QCOMPARE(zoom.state(), WikiImage::State::File);
        QCOMPARE(zoom.picture().size(), QSize(WikiImage::kDecodeCap, WikiImage::kDecodeCap));
        // The folder outlives this test, and the last test expects to find no file in it.
        wiki.forgetImage(url);
    }

    // An invalid size in the last column marks a picture that must be refused, which decode()
    // reports as a null image.
    void aPictureFitsItsBoxOrIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("smaller: as it is")
            << kPng(Qt::red, QSize(300, 200)) << QSize(820, 520) << QSize(300, 200);
        // 820 / 5600 × 1000 is 146.4 and gives 146; in the tall row 520 / 5600 × 1000 is 92.9 and
        // gives 92, so sides are cut to whole pixels, not rounded.
        QTest::newRow("wide") << kPng(Qt::red, QSize(5600, 1000)) << QSize(820, 520)
                              << QSize(820, 146);
        QTest::newRow("tall") << kPng(Qt::red, QSize(1000, 5600)) << QSize(820, 520)
                              << QSize(92, 520);
        // One bit a pixel: a small file that claims 100,010,000 pixels.
        QImage huge(10001, 10000, QImage::Format_Mono);
        huge.fill(0);
        QByteArray claims;
        QBuffer out(&claims);
        out.open(QIODevice::WriteOnly);
        huge.save(&out, "PNG");
        QTest::newRow("past the pixel cap") << claims << QSize(820, 520) << QSize();
        QTest::newRow("no picture") << QByteArray("PNGDATA") << QSize(820, 520) << QSize();
        // Its header tells of a 6 × 16 frame; what it decodes to is 25,872 × 16 (found by the
        // fuzz target): scaled down after all, to 820 × 1 in a wide box.
        QTest::newRow("a GIF larger than its header")
            << QByteArray::fromBase64(
                   "R0lGODlhEGUQAPkAACm2yOiKRgUJD////yH/C05FVFNDQVBFMi4wAwEAAAAh/"
                   "AQEMgAAACwAAAD+BgAAARAAEAAAApEECBAgQIAAAQIECBAgQIAIAQKYMMKECRMmBQA7")
            << QSize(820, 2000) << QSize(820, 1);
    }

    void aPictureFitsItsBoxOrIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QBuffer in(&bytes);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QFETCH(QSize, decoded);
        const QImage picture = WikiImage::decode(&in, box);
        if (decoded.isValid())
            QCOMPARE(picture.size(), decoded);
        else
            QVERIFY(picture.isNull());
    }

    // The reply has status 200 and announces 1000 bytes but ends after 600, so only the length
    // gives the cut away. Such a file must not stay, since a later call would take it for the
    // whole picture.
    void cutPictureLeavesNoFile()
    {
        VelmarWiki &wiki = make();
        const QString url = "https://core.brisel.test/wiki-img/cut.png";
        m_env->server->onRaw(
            "GET", "/wiki-img/cut.png", [](std::shared_ptr<KLocalHttpExchange> exchange) {
                exchange->startStream(200,
                                      {{"Content-Type", "image/png"}, {"Content-Length", "1000"}});
                exchange->write(QByteArray(600, 'p'));
                exchange->finish();
            });
        // Taken off again before the first check: a failing QVERIFY returns from the function and
        // would leave the handler in place for the output that follows.
        qInstallMessageHandler(collect);
        const auto file = kAwait(wiki.imageFile(url));
        qInstallMessageHandler(nullptr);
        QVERIFY(!file);
        QCOMPARE(g_lines.size(), 1);
        QVERIFY2(g_lines.first().startsWith("velmar_wiki: imagem " + url), qPrintable(g_lines[0]));
        QVERIFY(!QFile::exists(m_dir.path() + "/img/" + VelmarWiki::hash(url)));
        // Hidden files are listed too, so that a partly written file under a dotted name would be
        // noticed.
        QCOMPARE(QDir(m_dir.path() + "/img").entryList(QDir::Files | QDir::Hidden), QStringList());
    }

private:
    // The reference holds until cleanup() or another call of make(). The app key turns up as
    // product in the URLs and inside preference keys such as velmar_wiki.brisel.keys, so the texts
    // the tests expect depend on it.
    VelmarWiki &make()
    {
        KWikiConfig config;
        config.appKey = "brisel";
        config.endpoint = KConfig::wikiApi();
        config.headers = &KConfig::credentialHeaders;
        config.language = [] { return std::optional<QString>("en"); };
        VelmarWikiOptions options;
        options.imageFolder = m_dir.path() + "/img";
        m_wiki = std::make_unique<VelmarWiki>(config, options);
        return *m_wiki;
    }
    [[nodiscard]] static KPrefs &prefs() { return KPrefs::instance(); }

    // Made once with the test object, not for each test, so files in it carry over; each picture
    // test therefore uses a URL of its own. Declared first, it is destroyed after the client and
    // the environment.
    QTemporaryDir m_dir;
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<VelmarWiki> m_wiki;
};

QTEST_MAIN(TestWikiClient)
#include "tst_wiki_client.moc"
