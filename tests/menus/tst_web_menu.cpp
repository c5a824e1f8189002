/*
 * Drives the one `KWebMenu` instance from a scripted loopback server's answers to what the app
 * reads from it: cleaned sections, searchable records, favourites and recents. `loadMenu()` is the
 * usual start: it signs in, serves the fixture and forces a refresh, so the menu belongs to a
 * known user and token before it is read. Favourites and recents go on to `KPrefs` under keys that
 * end in the owner's digest, and links are matched by `dedupeKey()` rather than as text. Tests of
 * a menu in mid-load hold the server's exchange open and answer it later by hand.
 */
#include "../nav/nav_test_env.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "nav/web_native_route.h"
#include "screens/menus/model/web_menu.h"
#include "url_recorder.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kWebMenuPath = "/api/mobile/brisel/v1/web_menu.php";

QStringList sectionIds(const QList<kjson::Object> &sections)
{
    QStringList ids;
    for (const kjson::Object &s : sections)
        ids << kjson::str(s, "id");
    return ids;
}

QStringList urls(const QList<kjson::Object> &items)
{
    QStringList out;
    for (const kjson::Object &item : items)
        out << kjson::str(item, "url");
    return out;
}

// Links of one group, in order. The section must hold a `groups` array with an entry at this
// index, and that entry an `items` array.
QStringList groupUrls(const kjson::Object &section, int group)
{
    const kjson::Array &groups = kjson::at(section, "groups")->as_array();
    QStringList out;
    for (const kjson::Value &item : groups.at(size_t(group)).at("items").as_array())
        out << kjson::str(item, "url");
    return out;
}

// An item with a link and nothing else is enough for `open()`, which looks the link up in the
// menu.
kjson::Object itemWithUrl(const QString &url)
{
    kjson::Object item;
    item["url"] = kjson::jstr(url);
    return item;
}

} // namespace

class TestWebMenu : public QObject {
    Q_OBJECT
private:
    QPointer<KLoopbackServer> m_server;

    void serveMenu()
    {
        m_server->on("GET", kWebMenuPath, KScript::json(200, kFixture("menus/web_menu.json")));
    }
    /// Signs in and loads the fixture menu.
    void loadMenu(NavTestEnv &env, const char *token = "T", qint64 user = 7)
    {
        // Signing in starts a load by itself; the forced refresh below joins it, so a test that
        // counts requests finds just one after this helper.
        env.signIn(token, user);
        serveMenu();
        kAwait(KWebMenu::instance().refresh(true));
        QVERIFY(KWebMenu::instance().tree());
    }

private Q_SLOTS:
    void init() { m_server = NavTestEnv::freshServer(this, m_server); }

    void digestsHashTheCompactJsonArrays()
    {
        // The 12 is a number here and a text in `owner` below. JSON writes quotes around the text
        // only, so the two kinds give different digests and must not be swapped.
        kjson::Array context{"acme", "acme.example.com", 12, "tok"};
        // The exact digests are fixed because they end up in the names of stored preferences: a
        // change in how they are made would leave saved favourites under keys that are no longer
        // read.
        QCOMPARE(KWebMenu::digest(context),
                 QString("250734c1fce828202f9d996a523335b48014c7373913747a511884f6f6994784"));
        context.emplace_back("pt");
        QCOMPARE(KWebMenu::digest(context),
                 QString("02d5d07745f0936e2658b800d9c6fcfc6faabed2c349de0b5f8cb9436a89ccca"));
        const kjson::Array owner{"acme", "acme.example.com", "12"};
        QCOMPARE(KWebMenu::digest(owner),
                 QString("d5ed688d8752fe636a6e0573a97ccdf9f3cf53f90104c23c74bbdb5fbdf767d9"));

        NavTestEnv env;
        env.signIn("tok", 12);
        // The token is part of this digest but not of the owner's, so a new token changes the
        // context while the same user keeps the same preferences.
        QCOMPARE(KWebMenu::authContext(),
                 KWebMenu::digest(kjson::Array{"acme", "acme.brisel.test", 12, "tok"}));
        QCOMPARE(KWebMenu::prefsOwner(),
                 KWebMenu::digest(kjson::Array{"acme", "acme.brisel.test", "12"}));
    }

    void dedupeKeys_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("key");
        QTest::newRow("system php, query sorted") << "/system/reports/list.php?b=2&a=1"
                                                  << "/reports/list?a=1&b=2#";
        QTest::newRow("other host, trailing slash") << "https://other.test/reports/list/?a=1&b=2"
                                                    << "/reports/list?a=1&b=2#";
        // A closing `index.php` goes together with its slash, so the page and its folder share one
        // key.
        QTest::newRow("index page") << "/modules/stock/index.php"
                                    << "/modules/stock?#";
        // The root keeps its slash although closing slashes are dropped elsewhere.
        QTest::newRow("root") << "https://acme.brisel.test/"
                              << "/?#";
        QTest::newRow("fragment, repeated name keeps last") << "/a.php?x=1&x=2#top"
                                                            << "/a?x=2#top";
        // Blank text and a link that does not parse both give an empty key, not `/?#`, so neither
        // can be taken for the root page.
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("no uri") << "http://[bad"
                                << "";
    }
    void dedupeKeys()
    {
        QFETCH(QString, link);
        QFETCH(QString, key);
        QCOMPARE(KWebMenu::dedupeKey(link), key);
    }

    void takingTheTreeCleansIt()
    {
        NavTestEnv env;
        loadMenu(env);
        KWebMenu &menu = KWebMenu::instance();
        QVERIFY(menu.hasChat());
        QCOMPARE(menu.toolsLabel(), QString("Ferramentas"));
        QCOMPARE(menu.roleLabel(), QString("Gerente"));
        QCOMPARE(sectionIds(menu.sections()),
                 QStringList({"prototype-central", "prototype-production", "prototype-logistics",
                              "prototype-settings"}));
        // The chat-only group is gone; the chat entry of `me` too.
        const kjson::Object &central = menu.sections().first();
        QCOMPARE(kjson::at(central, "groups")->as_array().size(), size_t(3));
        QCOMPARE(urls(menu.me()), QStringList({"/modules/profile/me.php"}));
        // The retired report is gone; the same page under two links survives once in the tree,
        // in both groups of the full sections.
        QCOMPARE(groupUrls(central, 2),
                 QStringList({"/system/reports/list.php?b=2&a=1", "/modules/reports/panel.php"}));
        QCOMPARE(groupUrls(menu.sections().at(1), 0),
                 QStringList({"/modules/tickets/list.php", "/modules/stock/list.php"}));
        // This link has the same key as the first report link of the central section above. The
        // tree keeps the one met first, while the full sections still hold this one.
        QVERIFY(groupUrls(menu.fullSections().at(1), 0)
                    .contains("https://other.test/reports/list/?a=1&b=2"));
        // A web link of a native screen is upgraded.
        const std::optional<kjson::Object> task =
            menu.byUrl("/system/modules/tasks/view.php?id=12");
        // The link's `id=12` comes back as the number 12 beside the route name, so the native
        // screen can be opened without reading the link again.
        QVERIFY(task);
        QCOMPARE(kjson::str(*task, "route"), QString("task"));
        QCOMPARE(kjson::integer(*task, "id"), 12);
        // Records of every item, the tools under their label; the search text is ready.
        QCOMPARE(menu.allItems().first().url, QString("/modules/profile/me.php"));
        // Records start with the items of `me`, one here, and the tools come next; hence index 1
        // for the first tool.
        QCOMPARE(menu.allItems().at(1).group, QString("Ferramentas"));
        // Records are checked apart from the sections because search reads them: a retired item
        // left here could still be found.
        for (const KWebMenu::Record &r : menu.allItems())
            QVERIFY(!kIsRetiredMonthlyPl(r.item));
        QVERIFY(KWebMenu::foldsGroups(kjson::objects(central, "groups")));
        QVERIFY(!KWebMenu::foldsGroups(kjson::objects(menu.sections().at(2), "groups")));
    }

    // The search text is the label, section and group lower-cased as one text, within Latin-1
    // and beyond it (where lower-casing can take two characters for one).
    void searchTextIsTheWholeTextLowerCased()
    {
        NavTestEnv env;
        env.signIn();
        kjson::Array items;
        int n = 0;
        // The labels cover plain ASCII, Latin-1 letters and signs, letters beyond it, and an empty
        // text. `İ` is the one that grows: lower-cased it is an `i` and a combining dot.
        for (const char *label : {"ÁRVORE Ñ", "İzmir ΩΣ", "Straße ẞ", "×Þ÷ÿ µ", "plain", ""}) {
            // Each label gets its own page number, so the links differ and no item is dropped as a
            // second link to the same page.
            items.emplace_back(kjson::Object{
                {"label", label}, {"url", "/modules/page" + std::to_string(n++) + "/list.php"}});
        }
        kjson::Object group{{"label", "GRUPO ÀÉ"}, {"items", items}};
        kjson::Object section{{"id", "s"}, {"label", "SEÇÃO İ"}, {"groups", kjson::Array{group}}};
        KWebMenu &menu = KWebMenu::instance();
        // Feeds the answer in directly, with no request, so the texts reach the menu exactly as
        // written here.
        menu.takeAnswer(kjson::Object{{"tree", true},
                                      {"sections", kjson::Array{section}},
                                      {"tools", kjson::Array{items.at(0)}},
                                      {"tools_label", "FERRAMENTAS Ç"}});
        // Six items of the group and one tool. The tool has the same link as the group's first
        // item, yet both keep a record.
        QCOMPARE(menu.allItems().size(), 7);
        for (const KWebMenu::Record &r : menu.allItems()) {
            const QString whole = kjson::str(r.item, "label") + u' ' + r.section + u' ' + r.group;
            QCOMPARE(r.haystack, whole.toLower());
        }
        // Two records share the label `ÁRVORE Ñ`. The words of the section find only the one in
        // the tree, and those of the tools label below only the tool.
        QCOMPARE(menu.search(QString::fromUtf8("árvore ñ seção")).size(), 1);
        QCOMPARE(menu.search(QString::fromUtf8("árvore ñ  ferramentas ç")).size(), 1);
        // The instance outlives this test, so the menu fed in by hand is emptied here.
        menu.clear();
    }

    void answersWithoutTreeOrOfTheWrongShape()
    {
        NavTestEnv env;
        env.signIn();
        // Answers are chosen by the order of requests: no `tree` flag, then the fixture, then
        // `sections` as an object instead of an array. One more request would shift all the steps
        // below.
        int call = 0;
        m_server->on("GET", kWebMenuPath, [&call](const KLocalHttpRequest &) {
            ++call;
            if (call == 1)
                return KScript::json(
                    200, R"({"sections":[{"id":"a","groups":[{"items":[{"url":"/x"}]}]}]})");
            if (call == 2)
                return KScript::json(200, kFixture("menus/web_menu.json"));
            return KScript::json(200, R"({"tree":true,"sections":{"id":"a"}})");
        });
        KWebMenu &menu = KWebMenu::instance();
        kAwait(menu.refresh(true));
        // `loaded()` tells that an answer was taken, `tree()` that it held a usable tree; the
        // first answer gives one without the other.
        QVERIFY(menu.loaded());
        QVERIFY(!menu.tree());
        kAwait(menu.refresh(true));
        QVERIFY(menu.tree());
        QSignalSpy changed(&menu, &KWebMenu::changed);
        kAwait(menu.refresh(true)); // wrong shape: a failed load keeps what was taken
        QVERIFY(menu.tree());
        // A failed load still announces itself, once, though the data has not changed.
        QCOMPARE(changed.size(), 1);
    }

    void anUnreachableServerStillEndsTheLoading()
    {
        NavTestEnv env;
        env.signIn();
        m_server->on("GET", kWebMenuPath, KScript::json(500, R"({"message":"down"})"));
        kAwait(KWebMenu::instance().refresh());
        // Loaded means here that the wait is over, not that there is a menu: a screen that waits
        // for it must not wait forever after an error.
        QVERIFY(KWebMenu::instance().loaded());
        QVERIFY(!KWebMenu::instance().tree());
    }

    void refreshesAreJoinedAndKeptFreshForAMinute()
    {
        NavTestEnv env;
        loadMenu(env);
        KWebMenu &menu = KWebMenu::instance();
        QCOMPARE(m_server->requestsTo(kWebMenuPath).size(), 1);
        const KLocalHttpRequest first = m_server->requestsTo(kWebMenuPath).first();
        QCOMPARE(first.queryValue("ui_rev"), QString("71"));
        // Not forced and within the minute, so the count of requests stays at one.
        kAwait(menu.refresh());
        QCOMPARE(m_server->requestsTo(kWebMenuPath).size(), 1);
        // A language change reloads at once under the new language; the items stay meanwhile.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Exchanges are kept without an answer, which leaves time to look at the menu while the
        // reload is under way.
        m_server->onRaw("GET", kWebMenuPath,
                        [&held](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        const int generation = menu.generation();
        NavTestEnv::useLanguage("en");
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(held.first()->request().queryValue("ui_lang"), QString("en"));
        // The generation moves on when the reload starts, before its answer has come.
        QVERIFY(menu.generation() > generation);
        QVERIFY(menu.tree());
        // Set up only now, so that a signal sent before the answer cannot end the wait below.
        QSignalSpy changed(&menu, &KWebMenu::changed);
        held.first()->respondJson(200, kFixture("menus/web_menu.json"));
        QVERIFY(kWaitFor([&] { return changed.size() > 0; }));
        QVERIFY(menu.tree());
    }

    void aNewUserEmptiesTheMenuAtOnce()
    {
        NavTestEnv env;
        loadMenu(env);
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_server->onRaw("GET", kWebMenuPath,
                        [&held](std::shared_ptr<KLocalHttpExchange> e) { held.append(e); });
        env.signIn("T2", 8);
        // Read straight after signing in, with the answer still held back: unlike a language
        // change, a new user must not see the old items for a moment.
        QVERIFY(!KWebMenu::instance().loaded());
        QVERIFY(KWebMenu::instance().sections().isEmpty());
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(held.first()->request().header("Authorization"), QByteArray("Bearer T2"));
        held.first()->respondJson(200, kFixture("menus/web_menu.json"));
        QVERIFY(kWaitFor([] { return KWebMenu::instance().tree(); }));
    }

    void favouritesAreKeptPerOwner()
    {
        NavTestEnv env;
        loadMenu(env, "T", 7);
        KWebMenu &menu = KWebMenu::instance();
        // Built after `loadMenu()`, since the owner's digest depends on who is signed in.
        const QString favKey = "web_menu_fav2_" + KWebMenu::prefsOwner();
        kAwait(menu.toggleFavorite("/modules/tasks/list.php"));
        QCOMPARE(KPrefs::instance().getStringList(favKey),
                 QStringList({"/modules/tasks/list.php"}));
        // The stored link ends in `.php` and this one does not; both have the key
        // `/modules/tasks/list?#`.
        QVERIFY(menu.isFavorite("/modules/tasks/list"));
        // Not in the menu: refused.
        kAwait(menu.toggleFavorite("/modules/elsewhere.php"));
        QCOMPARE(menu.favoriteUrls().size(), 1);
        // The same page under another link removes it.
        kAwait(menu.toggleFavorite("/reports/list.php?a=1&b=2"));
        // Both links have the key `/reports/list?a=1&b=2#`, so the first call adds the page and
        // this one takes it away, leaving only the tasks list stored.
        kAwait(menu.toggleFavorite("/system/reports/list/?b=2&a=1"));
        QCOMPARE(KPrefs::instance().getStringList(favKey),
                 QStringList({"/modules/tasks/list.php"}));
        QCOMPARE(urls(menu.favorites()), QStringList({"/modules/tasks/list.php"}));

        // A new token of the same user reads the same entry; another user their own.
        env.signIn("T-again", 7);
        // Signing in again empties the menu, so the tree must be back before the favourites are
        // compared.
        QVERIFY(kWaitFor([&] { return menu.tree(); }));
        QCOMPARE(menu.favoriteUrls(), QStringList({"/modules/tasks/list.php"}));
        env.signIn("T-other", 8);
        QVERIFY(kWaitFor([&] { return menu.tree(); }));
        QVERIFY(menu.favoriteUrls().isEmpty());
    }

    void openingRecordsTheEightMostRecent()
    {
        NavTestEnv env;
        KUrlRecorder recorder;
        loadMenu(env);
        KWebMenu &menu = KWebMenu::instance();
        // Nine links for a list that holds eight: the tasks list, opened first, is the one that
        // must fall out.
        const QStringList opened = {"/modules/tasks/list.php",    "/modules/calendar/index.php",
                                    "/modules/staff/list.php",    "/modules/departments/list.php",
                                    "/modules/staff/roles.php",   "/modules/reports/panel.php",
                                    "/modules/tickets/list.php",  "/modules/stock/list.php",
                                    "/modules/quality/audits.php"};
        // The opens are not awaited and the recents are read right after, so `open()` has to
        // record the link before it first waits for anything.
        for (const QString &link : opened)
            kDetach(menu.open(itemWithUrl(link)), "test");
        // Drops the oldest link and turns the rest round, as the recents run from newest to
        // oldest.
        QStringList expected = opened.mid(1);
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(menu.recentUrls(), expected);
        // Again: to the front, once; the same page under another link replaces it.
        kDetach(menu.open(itemWithUrl("/modules/staff/list.php")), "test");
        // Has the same key as `/modules/stock/list.php`, which is already in the list. The newer
        // spelling takes its place, so the size stays at eight.
        kDetach(menu.open(itemWithUrl("/system/modules/stock/list.php")), "test");
        QCOMPARE(menu.recentUrls().mid(0, 2),
                 QStringList({"/system/modules/stock/list.php", "/modules/staff/list.php"}));
        QCOMPARE(menu.recentUrls().size(), 8);
        QCOMPARE(menu.recentUrls().count("/modules/staff/list.php"), 1);
        QCOMPARE(KPrefs::instance().getStringList("web_menu_recent2_" + KWebMenu::prefsOwner()),
                 menu.recentUrls());
        // A link the menu does not hold is neither recorded nor opened.
        const int before = int(env.made.size());
        kDetach(menu.open(itemWithUrl("/modules/gone.php")), "test");
        QCOMPARE(menu.recentUrls().first(), QString("/system/modules/stock/list.php"));
        QCOMPARE(int(env.made.size()), before);
    }

    void olderFavouritesAreImportedOnce()
    {
        NavTestEnv env;
        // Stored before `loadMenu()`, because the import runs with the load. This older key ends
        // in the plain user id, the new ones in the owner's digest.
        KPrefs::instance().setStringList(
            "web_menu_fav_7", {"/modules/staff/list.php", "/modules/tasks/view.php?id=3",
                               "/modules/staff/list.php", "/system/modules/tasks/view.php?id=12"});
        loadMenu(env, "T", 7);
        KWebMenu &menu = KWebMenu::instance();
        // Four old entries leave one: the staff list is kept once, and both task links are left
        // out, even the `id=12` one that `byUrl()` finds in this fixture.
        QCOMPARE(KPrefs::instance().getStringList("web_menu_fav2_" + KWebMenu::prefsOwner()),
                 QStringList({"/modules/staff/list.php"}));
        QCOMPARE(menu.favoriteUrls(), QStringList({"/modules/staff/list.php"}));
        QCOMPARE(KPrefs::instance().getStringList("web_menu_recent2_" + KWebMenu::prefsOwner()),
                 QStringList());
        const QString receiptText =
            *KPrefs::instance().getString("web_menu_legacy_import_receipt_7");
        const kjson::Object receipt = kjson::parse(receiptText.toUtf8())->as_object();
        QStringList keys;
        for (const auto &entry : receipt)
            keys << kjson::qstr(entry.key());
        // The names are compared as a list, so the order in which the receipt is written counts
        // too.
        QCOMPARE(keys, QStringList({"imported_into", "uid", "auth_context", "source_scope_unknown",
                                    "at_utc", "favorites", "recents"}));
        QCOMPARE(kjson::str(receipt, "imported_into"), KWebMenu::prefsOwner());
        QCOMPARE(kjson::str(receipt, "uid"), QString("7"));
        QCOMPARE(kjson::str(receipt, "auth_context"), KWebMenu::authContext());
        QVERIFY(kjson::isTrue(kjson::at(receipt, "source_scope_unknown")));
        QVERIFY(kjson::str(receipt, "at_utc").endsWith('Z'));
        // Counts what was taken over, one, and not the four entries that were read.
        QCOMPARE(kjson::integer(receipt, "favorites"), 1);
        QCOMPARE(kjson::integer(receipt, "recents"), 0);
        // A second load writes nothing again.
        kAwait(menu.toggleFavorite("/modules/staff/list.php"));
        // Forced, since a plain refresh within the minute would send nothing. A second import
        // would show as a new receipt or as the favourite just removed coming back.
        kAwait(menu.refresh(true));
        QCOMPARE(*KPrefs::instance().getString("web_menu_legacy_import_receipt_7"), receiptText);
        QVERIFY(menu.favoriteUrls().isEmpty());
    }

    void signOutClearsTheMenu()
    {
        NavTestEnv env;
        loadMenu(env);
        KHub::instance().clear();
        // Nothing is awaited after `clear()`, so the menu must be empty by the time that call
        // returns.
        QVERIFY(!KWebMenu::instance().loaded());
        QVERIFY(KWebMenu::instance().sections().isEmpty());
        QVERIFY(KWebMenu::instance().favoriteUrls().isEmpty());
    }
};

QTEST_MAIN(TestWebMenu)
#include "tst_web_menu.moc"
