/*
 * Runs the catalog cache and the image cache of the help call against a fake server and the real
 * preferences, checking what stays in memory, what reaches storage and what goes over the wire.
 * Both caches are singletons, so each test builds a fresh environment first and drops it
 * afterwards. Work on the catalog cache starts by awaiting ready(), again after a sign-in. Work on
 * image files starts with waitForWrites(), because a picture can be handed out before its file is
 * written.
 */
#include "screen_test_env.h"

#include "core/config.h"
#include "core/detach.h"
#include "core/json.h"
#include "core/prefs.h"
#include "core/session.h"
#include "dadi/model/dadi_api.h"
#include "screens/floor_requests/call_caches.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace area::floor_requests;

namespace {

// Plants a "csrf" at the top and another inside a requester, so a filter that looks at one level
// is caught. The marker tells two catalogs of the same requester apart.
kjson::Object callCacheCatalog(int marker)
{
    return kjson::parse(QStringLiteral(R"({"ok":true,"csrf":"x","marker":%1,
        "requesters":[{"id":1,"photo_url":"/uploads/people/1.jpg","csrf":"deep"}],
        "sources":[{"key":"a","photo_url":""}],
        "targets":{"boss":{"id":3,"photo_url":"/b.jpg"},"departments":[{"photo_url":"/d.jpg"}],
        "people":[{"photo_url":"/uploads/people/1.jpg"}]}})")
                            .arg(marker)
                            .toUtf8())
        ->as_object();
}

// Reads the raw preference instead of asking the cache, so the order seen is the one written. Text
// that does not parse gives an empty list.
QStringList callCacheStoredKeys()
{
    const std::optional<kjson::Value> stored = kjson::parse(
        KPrefs::instance().getString(EcaCatalogCache::kPrefKey).value_or(QString()).toUtf8());
    QStringList keys;
    if (!stored)
        return keys;
    for (const auto &entry : stored->as_object().at("catalogs").as_object())
        keys.append(kjson::qstr(entry.key()));
    return keys;
}

} // namespace

/// The help call's caches: the owner of the stored catalogs, what is stored (never a "csrf"),
/// the six newest catalogs, another sign-in; and the photos' one download per address, their
/// files, and answers that are no pictures.
class TestCallCaches : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

private slots:
    void init() { m_env = std::make_unique<KScreenTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void theOwnerIsTheWorkspaceAndTheTokensDigest()
    {
        EcaCatalogCache &cache = EcaCatalogCache::instance();
        kAwait(cache.ready());
        const QString owner = cache.owner();
        QVERIFY(owner.startsWith(KConfig::baseUrl() + "|"));
        // The owner reads as base address, a bar, then 40 lowercase hex digits; the + 1 steps over
        // the bar.
        QVERIFY(QRegularExpression("^[0-9a-f]{40}$")
                    .match(owner.mid(KConfig::baseUrl().size() + 1))
                    .hasMatch());
        kjson::Object options =
            kjson::parse(R"({"ok":true,"csrf":"c1","widget":{"csrf":"w"}})")->as_object();
        cache.put(callCacheCatalog(0), options, 0);
        const QString stored = KPrefs::instance().getString(EcaCatalogCache::kPrefKey).value_or("");
        QVERIFY(stored.contains(owner));
        QVERIFY(!stored.contains("csrf"));
        // The token is kept out of storage but must survive in memory, since a call posts it.
        QCOMPARE(kjson::str(*cache.options(), "csrf"), QStringLiteral("c1"));
    }

    void theSixNewestCatalogsAreStoredNewestFirst()
    {
        EcaCatalogCache &cache = EcaCatalogCache::instance();
        kAwait(cache.ready());
        for (int requester = 0; requester < 7; ++requester)
            cache.put(callCacheCatalog(requester), std::nullopt, requester);
        // Putting one again keeps its place.
        cache.put(callCacheCatalog(33), std::nullopt, 3);
        // Seven puts, 0 to 6, push out 0. Had the second put of 3 moved it to the front, the list
        // would read 3, 6, 5, 4, 2, 1.
        QCOMPARE(callCacheStoredKeys(), QStringList({"6", "5", "4", "3", "2", "1"}));

        // Another token empties the memory and ignores what the first one stored.
        kAwait(KSession::instance().signIn("U", kjson::parse(R"({"id":7})")->as_object()));
        // The owner follows the token, so the cache has to be awaited anew after each sign-in
        // before it is read.
        kAwait(cache.ready());
        QVERIFY(cache.catalogs().isEmpty());
        QVERIFY(!cache.options());
        // Back under the first token the stored catalogs come back in their stored order.
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(cache.ready());
        QList<qint64> order;
        for (const auto &[id, catalog] : cache.catalogs())
            order.append(id);
        QCOMPARE(order, QList<qint64>({6, 5, 4, 3, 2, 1}));
        // Marker 33 shows that the second put replaced the content although the place stayed.
        QCOMPARE(kjson::integer(*cache.catalog(3), "marker"), 33);
    }

    void photoUrlsOfACatalog()
    {
        // Requesters come first, then the boss, then the people. The empty address and the
        // department's /d.jpg are left out, while the repeated /uploads/people/1.jpg stays twice;
        // joining equal addresses is left to the image cache.
        QCOMPARE(EcaCatalogCache::photoUrls(callCacheCatalog(0)),
                 QStringList({"/uploads/people/1.jpg", "/b.jpg", "/uploads/people/1.jpg"}));
        bool threw = false;
        try {
            // A requesters member that is a map instead of a list throws, so callers have to be
            // ready for an exception.
            const QStringList urls =
                EcaCatalogCache::photoUrls(kjson::parse(R"({"requesters":{"id":1}})")->as_object());
            Q_UNUSED(urls);
        } catch (const std::exception &) {
            threw = true;
        }
        QVERIFY(threw);
    }

    void onePhotoIsFetchedOnceAndKept()
    {
        const QByteArray png = kPng(Qt::red);
        m_env->server->on("GET", "/uploads/people/7.jpg", KScript::raw(200, "image/png", png));
        DadiApi &api = DadiApi::instance();
        auto *first = new EcaPhoto(api, "/uploads/people/7.jpg", 160, {}, m_env->window.get());
        // The same picture under its absolute address, asked for before the first answer can
        // arrive: both spellings must lead to one entry and share one download.
        auto *second = new EcaPhoto(api, DadiApi::absolute("/uploads/people/7.jpg"), 160, {},
                                    m_env->window.get());
        QVERIFY(kWaitFor([&] { return first->hasPicture() && second->hasPicture(); }));
        QCOMPARE(m_env->server->requestsTo("/uploads/people/7.jpg").size(), 1);
        EcaImageCache &cache = EcaImageCache::instance();
        QCOMPARE(cache.fileOf("/uploads/people/7.jpg"),
                 cache.fileOf(DadiApi::absolute("/uploads/people/7.jpg")));
        // Without this wait the file might be missing or incomplete when it is opened below.
        cache.waitForWrites();
        QFile file(cache.fileOf("/uploads/people/7.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), png);
        file.close();

        // From the file once memory forgot it; a zero-byte file is fetched again.
        cache.forgetMemory();
        // Memory is empty here, so an unchanged request count proves that the bytes came from the
        // file.
        QCOMPARE(kAwait(cache.get(api, "/uploads/people/7.jpg")).value_or(QByteArray()), png);
        QCOMPARE(m_env->server->requestsTo("/uploads/people/7.jpg").size(), 1);
        cache.forgetMemory();
        // Opening with Truncate and closing at once leaves a file of zero bytes, which must count
        // as no picture.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
        QCOMPARE(kAwait(cache.get(api, "/uploads/people/7.jpg")).value_or(QByteArray()), png);
        QCOMPARE(m_env->server->requestsTo("/uploads/people/7.jpg").size(), 2);
        cache.waitForWrites();
        // The second download has also repaired the emptied file.
        QCOMPARE(QFileInfo(cache.fileOf("/uploads/people/7.jpg")).size(), png.size());
    }

    void anAnswerThatIsNoPictureIsNotKept()
    {
        // Status 200 with an HTML body, as a login page would come: the status alone must not make
        // it a picture.
        m_env->server->on("GET", "/uploads/people/8.jpg",
                          KScript::raw(200, "text/html", "<html>login</html>"));
        EcaImageCache &cache = EcaImageCache::instance();
        DadiApi &api = DadiApi::instance();
        QVERIFY(!kAwait(cache.get(api, "/uploads/people/8.jpg")));
        QVERIFY(!cache.peek("/uploads/people/8.jpg"));
        cache.waitForWrites();
        QVERIFY(!QFile::exists(cache.fileOf("/uploads/people/8.jpg")));
        // The next ask downloads again.
        QVERIFY(!kAwait(cache.get(api, "/uploads/people/8.jpg")));
        // Two asks make two requests, so the failed answer is not remembered either.
        QCOMPARE(m_env->server->requestsTo("/uploads/people/8.jpg").size(), 2);
    }
};

QTEST_MAIN(TestCallCaches)
#include "tst_call_caches.moc"
