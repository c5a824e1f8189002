/*
 * Checks how the rail builds its menu from two answers of a loopback server: the web menu's, which
 * holds the sections, and the rail's own, which orders, hides and badges them. Helpers for
 * ordering, short labels and line icons are called directly with small inputs. The loading tests
 * create a `NavTestEnv`, script the answers and sign in before they wait for loads of the shared
 * `KRailMenu` instance. Counted requests show when a load was served from what is already held.
 */
#include "../nav/nav_test_env.h"

#include "screens/menus/model/rail_menu.h"
#include "screens/menus/model/web_menu.h"
#include "ui/theme/licences.h"
#include "ui/theme/lucide.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// The main rail answer and its parts share this address; handlers tell them apart by the `part`
// query value, which is empty for the main answer.
const QString kRailPath = "/api/mobile/brisel/v1/rail_menu.php";
const QString kWebMenuPath = "/api/mobile/brisel/v1/web_menu.php";

kjson::Object section(const char *id)
{
    kjson::Object s;
    s["id"] = id;
    return s;
}

QStringList ids(const QList<KMenuSection> &sections)
{
    QStringList out;
    for (const KMenuSection &s : sections)
        out << s.id;
    return out;
}

} // namespace

class TestRailMenu : public QObject {
    Q_OBJECT
private:
    // Handed back to `freshServer` before each test; a `QPointer` turns null by itself if the
    // server is deleted in between.
    QPointer<KLoopbackServer> m_server;

private Q_SLOTS:
    void init() { m_server = NavTestEnv::freshServer(this, m_server); }

    void orderingAndHiding()
    {
        const QList<KMenuSection> sections =
            KMenuSection::listOf({section("A"), section("B"), section("C"), section("D")});
        // Named sections come first in the given order, hidden ones drop out and the rest follow
        // in their old order: C and A are named, D is hidden, so B comes last.
        QCOMPARE(ids(KRailMenu::orderSections(sections, {"C", "A"}, {"D"})),
                 QStringList({"C", "A", "B"}));
        // An order that names B twice is ignored as a whole; otherwise the result would begin with
        // B.
        QCOMPARE(ids(KRailMenu::orderSections(sections, {"B", "A", "B"}, {})),
                 QStringList({"A", "B", "C", "D"}));
    }

    void shortLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shortLabel");
        // The word for division goes whether it leads or ends the label, along with its linking
        // word: "Divisão de Produção" leaves "Produção", "製造事業部" leaves "製造".
        QTest::newRow("pt") << "Divisão de Produção"
                            << "Produção";
        QTest::newRow("es") << "División de Ventas"
                            << "Ventas";
        QTest::newRow("en") << "Production Division"
                            << "Production";
        QTest::newRow("ja") << "製造事業部"
                            << "製造";
        // Taking the word away would leave nothing, so the label stays whole.
        QTest::newRow("only the word") << "Divisão"
                                       << "Divisão";
        QTest::newRow("tl") << "  Dibisyon ng Benta "
                            << "Benta";
    }
    void shortLabels()
    {
        QFETCH(QString, label);
        QFETCH(QString, shortLabel);
        QCOMPARE(KRailMenu::shortLabel(label), shortLabel);
    }

    void loadsFiltersAndRejectsTextBadges()
    {
        NavTestEnv env;
        m_server->on("GET", kWebMenuPath, KScript::json(200, kFixture("menus/web_menu.json")));
        // Counts main answers only: part requests get a 500 before the counter, which also makes
        // the profile fail for the last check.
        int call = 0;
        m_server->on("GET", kRailPath, [&call](const KLocalHttpRequest &request) {
            if (!request.queryValue("part").isEmpty())
                return KScript::json(500, "{}");
            ++call;
            if (call == 1)
                return KScript::json(
                    200, R"({"enabled":true,"hidden":{"sections":["prototype-logistics"],)"
                         R"("order":{"sections":["prototype-production"]}},)"
                         R"("section_badges":{"prototype-production":7.9,"x":null},)"
                         R"("customize_url":"/rail.php"})");
            return KScript::json(200,
                                 R"({"enabled":true,"section_badges":{"prototype-central":"3"}})");
        });
        KRailMenu &rail = KRailMenu::instance();
        env.signIn(); // starts the rail's load
        QVERIFY(!rail.enabled());
        kAwait(KWebMenu::instance().refresh(true));
        kAwait(rail.refresh());
        QVERIFY(rail.enabled());
        // Production leads because the answer's order names it, logistics is hidden, and settings
        // stays out of this list and is read through `settingsSection()`.
        QCOMPARE(ids(rail.railSections()),
                 QStringList({"prototype-production", "prototype-central"}));
        QCOMPARE(rail.settingsSection()->id, QString("prototype-settings"));
        // A badge of 7.9 is cut to 7, and the null badge of `x` does not fail the answer.
        QCOMPARE(rail.sectionBadge(rail.railSections().first()), 7);
        QCOMPARE(rail.customizeUrl(), QString("/rail.php"));
        const auto requests = m_server->requestsTo(kRailPath);
        QCOMPARE(requests.first().queryValue("ui_rev"), QString("71"));
        // Within a minute nothing; forced, a text badge fails the answer and the data stays.
        kAwait(rail.refresh());
        // One request has served the load begun by signing in and both plain `refresh()` calls.
        QCOMPARE(call, 1);
        QSignalSpy changed(&rail, &KRailMenu::changed);
        kAwait(rail.refresh(true));
        QCOMPARE(call, 2);
        QCOMPARE(rail.sectionBadge(rail.railSections().first()), 7);
        QVERIFY(rail.loaded());
        // The rail asked for the profile after its first load and marked it failed.
        QVERIFY(kWaitFor([&] { return KRailMenu::isFailed(rail.profile()); }));
    }

    void partsAreKeptAndRetried()
    {
        NavTestEnv env;
        // The counts pick the answers: the market's run good, refused, good; the profile's are
        // good once, then 503.
        int market = 0;
        int profile = 0;
        m_server->on("GET", kRailPath, [&](const KLocalHttpRequest &request) {
            if (request.queryValue("part") == "marketplace") {
                ++market;
                return market == 2 ? KScript::json(200, R"({"ok":false})")
                                   : KScript::json(200, R"({"ok":true,"core":false})");
            }
            if (request.queryValue("part") != "profile")
                return KScript::json(200, R"({"enabled":false})");
            ++profile;
            return profile == 1 ? KScript::json(200, R"({"name":"Ana"})")
                                : KScript::json(503, "{}");
        });
        KRailMenu &rail = KRailMenu::instance();
        env.signIn();
        kAwait(rail.loadMarket());
        kAwait(rail.loadMarket());
        QCOMPARE(market, 1);
        QVERIFY(rail.market() && !KRailMenu::isFailed(rail.market()));
        // Forcing asks again although a good part is held, and the `ok:false` answer leaves a
        // failed part in its place.
        kAwait(rail.loadMarket(true));
        QVERIFY(KRailMenu::isFailed(rail.market()));
        // A failed part does not count as held, so even this unforced call sends a request, the
        // third.
        kAwait(rail.loadMarket());
        QCOMPARE(market, 3);
        const auto request = m_server->lastTo(kRailPath);
        QVERIFY(!request->queryItems().contains(std::pair<QString, QString>("ui_rev", "71")));

        kAwait(rail.loadProfile());
        kAwait(rail.loadProfile()); // fails: the profile held stays
        QCOMPARE(rail.profile()->name, QString("Ana"));
    }

    void aLanguageChangeReloadsTheRail()
    {
        NavTestEnv env;
        m_server->on("GET", kRailPath, KScript::json(200, R"({"enabled":false})"));
        env.signIn();
        kAwait(KRailMenu::instance().refresh());
        kAwait(KRailMenu::instance().refresh());
        QCOMPARE(m_server->requestsTo(kRailPath).size(), 1);
        NavTestEnv::useLanguage("en");
        // No `refresh()` is called here: the language change alone must send the second request,
        // within the time in which a plain refresh sends none.
        QVERIFY(kWaitFor([&] { return m_server->requestsTo(kRailPath).size() == 2; }));
        QCOMPARE(m_server->requestsTo(kRailPath).last().queryValue("ui_lang"), QString("en"));
    }

    void lineIcons()
    {
        QCOMPARE(KLucide::fa("fa-solid fa-fw fa-user"), QString("fa-user"));
        // One icon class can give two drawings: `fa-user` becomes `user-round` for a section and
        // `user` for an item.
        QCOMPARE(KLucide::forSection("x", "fa-solid fa-fw fa-user"), QString("user-round"));
        QCOMPARE(KLucide::forItem("fa-solid fa-fw fa-user"), QString("user"));
        // A known section id wins over the icon class, so `fas fa-industry` gives `house` here;
        // with an unknown id the class decides and gives `factory`.
        QCOMPARE(KLucide::forSection("prototype-central", "fas fa-industry"), QString("house"));
        QCOMPARE(KLucide::forSection("unknown", "fas fa-industry"), QString("factory"));
        QCOMPARE(KLucide::forItem("fa-solid"), QString());
        QCOMPARE(KLucide::forItem("material-thing"), QString());
        QVERIFY(KLucide::svgOf("house").startsWith("<svg "));
        QVERIFY(KLucide::svgOf("house").contains("stroke-width=\"1.9\""));
        QCOMPARE(KLucide::svgOf("no-such-icon"), QString());
        // A name with a path in it finds nothing, though `house` itself exists.
        QCOMPARE(KLucide::svgOf("../house"), QString());
        QVERIFY(KLucide::has("check"));

        // The drawing takes the tint; an unknown name keeps an empty box of its size.
        const QImage tinted = KLucide::pixmap("square-check", 24, QColor(255, 0, 0)).toImage();
        bool red = false;
        for (int y = 0; y < tinted.height() && !red; ++y) {
            for (int x = 0; x < tinted.width() && !red; ++x) {
                const QColor c = tinted.pixelColor(x, y);
                // Edges of the drawing are blended, so one nearly opaque red pixel is enough and
                // the loops stop at the first.
                red = c.alpha() > 200 && c.red() > 200 && c.green() < 30;
            }
        }
        QVERIFY(red);
        KLucide unknown("nothing", 18);
        QCOMPARE(unknown.size(), QSize(18, 18));
        // Created without a parent; `withFallback` becomes its parent and, by Qt's ownership,
        // deletes it.
        auto *fallback = new QWidget;
        KLucide withFallback("nothing", 18, std::nullopt, fallback);
        QCOMPARE(withFallback.fallback(), fallback);
        QCOMPARE(fallback->parentWidget(), &withFallback);

        NavTestEnv env; // the menus area registers the icon set's licence
        QVERIFY(KLicences::has("lucide"));
        for (const KLicences::Entry &entry : KLicences::entries()) {
            if (entry.package == "lucide")
                QVERIFY(entry.text.contains("ISC License"));
        }
    }
};

QTEST_MAIN(TestRailMenu)
#include "tst_rail_menu.moc"
