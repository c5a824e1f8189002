/*
 * Exercises the hub screen, its area pages and the home block against a local HTTP server, reading
 * results back from the live widgets. A test calls start() to build the environment, then
 * openHub() and openArea() to navigate, and compares labels, colours and logged requests. The
 * server route looks at m_answer and m_held on each request, so a test changes later answers by
 * assigning them before a reload. Nothing that uses m_env works before start(), and cleanup()
 * drops it along with the home block's cache. The tests of icons, JSON readers and role colours
 * need no environment.
 */
#include "screen_test_env.h"

#include "core/detach.h"

#include "dadi/dadi.h"
#include "dadi/dadi_blocks.h"
#include "dadi/dadi_home_block.h"
#include "dadi/dadi_hub.h"
#include "dadi/dadi_look.h"
#include "manual_clock.h"
#include "nav/area_registry.h"
#include "ui/kit/cards.h"
#include "ui/timers/screen_periodic.h"

#include "ui/runtime/overlay_host.h"
#include <QLabel>

#include <QTest>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The hub and its areas share this one path; the "workspace" query item alone tells their requests
// apart.
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/dadi_page.php");

// A request without the item gives an empty string, which is the key m_answer and pageGets() use
// for the hub itself.
QString workspaceOf(const KLocalHttpRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.rawQuery))
        .queryItemValue(QStringLiteral("workspace"));
}

// Lets the route hold answers by the language a request was sent in, which may differ from the
// session's language by the time the answer arrives.
QString langOf(const KLocalHttpRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.rawQuery)).queryItemValue(QStringLiteral("ui_lang"));
}

// A null root or a missing label reads as empty text, so a comparison with real text fails with
// both values printed instead of crashing. The search is recursive and takes the first label of
// that name, so pass the nearest card or tab as root when the name repeats.
QString labelText(QWidget *root, const QString &name)
{
    auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

// Qt Test runs each private slot as a test on this one object; a slot ending in _data supplies the
// rows for its namesake, and cleanup() runs after every row. Members therefore outlive a single
// test.
class TstDadiHub : public QObject {
    Q_OBJECT
private:
    // Null until start() is called; cleanup() resets it, so each test that needs screens builds
    // its own.
    std::unique_ptr<KScreenTestEnv> m_env;
    /// What the hub and the area pages answer now (area id, or "" for the hub).
    std::function<KScript(const QString &area)> m_answer;
    /// Answers in this language are held for 600 ms.
    QString m_held;

    // Order matters: the recorder and the route are in place before a test opens a screen, so the
    // first page and the first request already go through them. The width picks the grid's column
    // count, and the language becomes the one requests are sent in.
    void start(QSize size = QSize(420, 860), const char *lang = "en")
    {
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList(), lang);
        m_env->recordScreens();
        KScreenRegistry::setRecorder([this](const QString &className, const kjson::Object &values,
                                            const KScreenActions &a) -> QWidget * {
            // The hub's own screens are real; the floor pages its cards open are recorded.
            if (className == QLatin1String("DadiHubScreen") ||
                className == QLatin1String("DadiHomeBlock"))
                return nullptr;
            // Other screens become placeholders and leave an entry in made, so a test can tell
            // whether a page was opened without building the real one.
            m_env->made.append({className, values});
            return new KPlaceholderPage(className, values, a);
        });
        // Default answers come from fixtures: an empty area reads dadi/hub.json, "stock" reads
        // dadi/stock.json. A test that overrides this and later needs another area must put the
        // fixture lookup back.
        m_answer = [](const QString &area) {
            const QString file = area.isEmpty() ? QStringLiteral("dadi/hub.json")
                                                : QStringLiteral("dadi/%1.json").arg(area);
            return KScript::json(200, kFixture(file));
        };
        // The body is chosen when the request arrives, and the delay only postpones its delivery.
        // A held answer thus still carries what was current when it was asked for, which is what
        // makes it a stale answer in the language test.
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &request) {
            KScript script = m_answer(workspaceOf(request));
            if (!m_held.isEmpty() && langOf(request) == m_held)
                script.withDelay(600);
            return script;
        });
    }
    // Filters the server's log of page requests by workspace; an empty area selects the requests
    // that name none.
    QList<KLocalHttpRequest> pageGets(const QString &area) const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage)) {
            if (workspaceOf(r) == area)
                found.append(r);
        }
        return found;
    }
    // Opens the hub by its route and waits until the top screen is a hub whose home view exists,
    // which happens after its page has loaded. The wait's result is not checked here: after a
    // timeout the last pointer seen is returned, possibly null.
    DadiHubScreen *openHub()
    {
        kDetach(KNav::instance().open(QStringLiteral("dadi")), QStringLiteral("test"));
        DadiHubScreen *hub = nullptr;
        // The pointer is looked up afresh on each poll, because the top screen changes while the
        // route is opening.
        kWaitFor([&] {
            hub = KScreen::within(m_env->top())
                      ? qobject_cast<DadiHubScreen *>(KScreen::within(m_env->top()))
                      : nullptr;
            return hub && hub->homeView();
        });
        return hub;
    }
    // Finds the area by id in the hub's loaded list, so the hub's page must have arrived first. An
    // id that is not in the list opens nothing. Returns once the area view has its own page, so
    // callers can look for cards and tabs straight away.
    dadi_hub::Area *openArea(DadiHubScreen *hub, const char *id)
    {
        for (const area::dadi::DadiArea &area : hub->hub()->areas) {
            if (area.id == QLatin1String(id))
                hub->openAreaRecord(area);
        }
        kWaitFor([&] { return hub->areaView() && hub->areaView()->page(); });
        return hub->areaView();
    }

private slots:
    // The home block's cache is static and outlives the environment; without clearing it, tiles
    // kept by one test would show at once in the next.
    void cleanup()
    {
        m_env.reset();
        DadiHomeBlock::clearCache();
    }

    // The second column names an icon that must give the same glyph; empty means no glyph at all.
    // The first usable solid name wins: in "fas fa-nope fa-truck" the style word and the unknown
    // name are passed over and fa-truck is drawn.
    void iconNamesAndMix_data()
    {
        QTest::addColumn<QString>("classes");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("bell") << "fas fa-bell"
                              << "fa-bell";
        QTest::newRow("unknown first name") << "fas fa-nope fa-truck"
                                            << "fa-truck";
        QTest::newRow("old name") << "fa-search"
                                  << "fa-magnifying-glass";
        QTest::newRow("column chart") << "fa-chart-column"
                                      << "fa-chart-column";
        QTest::newRow("brands-only name skipped") << "fab fa-github fa-bell"
                                                  << "fa-bell";
        QTest::newRow("old grid name") << "fa fa-th-large"
                                       << "fa-table-cells-large";
        QTest::newRow("no fa- piece") << "fas bell"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not ASCII") << "fa-bélo"
                                   << "";
    }
    // Both columns go through the same lookup, so the rows prove that names agree, not which code
    // point they have. Presence is compared first, so a wanted but missing icon fails before the
    // value is read.
    void iconNamesAndMix()
    {
        QFETCH(QString, classes);
        QFETCH(QString, sameAs);
        const std::optional<char32_t> icon = KFaIcons::solid(classes);
        QCOMPARE(icon.has_value(), !sameAs.isEmpty());
        if (icon)
            QCOMPARE(*icon, *KFaIcons::solid(sameAs));
        // An unknown name draws the solid circle.
        QCOMPARE(KFaIcon(classes, 16, Qt::black).codepoint(), icon.value_or(0xF111));
    }

    void iconTableAndColourMix()
    {
        // The floor draws from the program's one Font Awesome table: every solid name of the
        // release, aliases included, each with a glyph.
        const QStringList names = KFaIcons::solidNames();
        // A lower bound rather than an exact count, so the table can grow without touching the
        // test.
        QVERIFY(names.size() > 1000);
        QVERIFY(std::is_sorted(names.cbegin(), names.cend()));
        // Names are stored without the "fa-" prefix, while the lookup expects it.
        for (const QString &name : names)
            QVERIFY2(KFaIcons::solid(QStringLiteral("fa-") + name), qPrintable(name));
        QVERIFY(!KFaIcons::solid(u"fa-github")); // brands only
        QCOMPARE(KFaIcons::solid(u"fa-chart-column"), std::optional<char32_t>(0xE0E3));
        // The second argument is the colour's share over white. For 0.1 of #2563eb, red is 255 -
        // 0.1 × (255 - 37) = 233.2, or e9; green 239.4, or ef; blue 253, or fd. Shares 0 and 1
        // give plain white and the colour itself.
        QCOMPARE(dadiMix(QColor(0x2563EB), 0.1).name(), QStringLiteral("#e9effd"));
        QCOMPARE(dadiMix(QColor(0x2563EB), 0).name(), QStringLiteral("#ffffff"));
        QCOMPARE(dadiMix(QColor(0x2563EB), 1).name(), QStringLiteral("#2563eb"));
    }

    // Pins how page data of the wrong kind is read: a value that does not fit becomes 0, empty
    // text, an empty list or an empty object instead of an error.
    void tolerantReaders()
    {
        const kjson::Object o =
            kjson::parse(
                R"({"n":12.9,"t":"42","bad":"4x","nul":null,"list":[{"a":1},"x",3,{"b":2}],
                "num":3,"colour":"nonsense","obj":[1]})")
                ->as_object();
        // Fractions are cut, not rounded, so 12.9 gives 12. Text counts only if all of it is a
        // number: "42" gives 42, but "4x" gives 0 rather than 4.
        QCOMPARE(kjson::integer(o, "n"), 12);
        QCOMPARE(kjson::integer(o, "t"), 42);
        QCOMPARE(kjson::integer(o, "bad"), 0);
        QCOMPARE(kjson::integer(o, "nul"), 0);
        QCOMPARE(kjson::integer(o, "missing"), 0);
        QCOMPARE(kjson::str(o, "num"), QStringLiteral("3"));
        QCOMPARE(kjson::str(o, "nul"), QString());
        // Only the two objects of the four entries survive; the text and the number are dropped
        // without leaving gaps.
        QCOMPARE(kjson::objects(o, "list").size(), 2);
        QCOMPARE(kjson::objects(o, "num").size(), 0);
        QVERIFY(kjson::object(o, "obj").empty());
        // Text that is no colour falls back to this blue.
        QCOMPARE(dadiHex(kjson::str(o, "colour")), QColor(0xFF2563EB));
        // Only markers with digits are removed, so [[img:x]] stays as ordinary text. The outer
        // spaces are trimmed too.
        QCOMPARE(dadiStripImageMarkers(QStringLiteral(" a[[img:12]] b [[img:x]] ")),
                 QStringLiteral("a b [[img:x]]"));
        QCOMPARE(dadiCollapse(QStringLiteral(" a \n\n b\t c ")), QStringLiteral("a b c"));
    }

    // Checks the colours, stripe width and badge a role gives a card. Both "qr" and "scan" have
    // their own accent, but only "qr" gets a badge and the wider stripe of 4; an empty role still
    // yields colours for the given number.
    void roleColoursAndHotStations()
    {
        const DadiRoleColors qr = DadiRoleColors::of(QStringLiteral("qr"), 1);
        QCOMPARE(qr.fill, QColor(0xFFFFFBEB));
        QCOMPARE(qr.accent, QColor(0xFFD97706));
        QCOMPARE(qr.stripe, 4);
        QCOMPARE(KFaIcons::solid(qr.badgeIcon), KFaIcons::solid(u"fa-qrcode"));
        const DadiRoleColors scan = DadiRoleColors::of(QStringLiteral("scan"), 3);
        QCOMPARE(scan.fill, QColor(0xFFFFFAF7));
        QCOMPARE(scan.accent, QColor(0xFFC2410C));
        QCOMPARE(scan.iconBox, dadiMix(QColor(0xFFC2410C), 0.1));
        QCOMPARE(scan.stripe, 3);
        QVERIFY(scan.badgeIcon.isEmpty());
        QCOMPARE(DadiRoleColors::of(QString(), 4).fill, QColor(0xFFFBF9FF));
        QCOMPARE(DadiRoleColors::of(QString(), 9).accent, QColor(0xFF2563EB));

        // A tile is hot only when its kind is "station" and its metric reads as a whole number
        // above zero, whether sent as text or as a number. "3/5" is a progress text, not a number,
        // so it stays cold, and a metric of 3 without the kind does too.
        const struct {
            const char *json;
            bool hot;
        } cases[] = {
            {R"({"kind":"station","metric":"3"})", true},
            {R"({"kind":"station","metric":3})", true},
            {R"({"kind":"station","metric":"0"})", false},
            {R"({"kind":"station","metric":""})", false},
            {R"({"kind":"station","metric":"3/5"})", false},
            {R"({"metric":"3"})", false},
        };
        for (const auto &c : cases)
            QVERIFY2(area::dadi::DadiShortcut::fromJson(kjson::parse(c.json)->as_object()).hot ==
                         c.hot,
                     c.json);
    }

    // The session's token may go only to the workspace's own API. Each refused address departs
    // from the accepted one in one respect: scheme, host, port or path. A change to the matching
    // rule should keep all four refusals.
    void photoCredentialsOnlyForTheWorkspace()
    {
        start();
        const struct {
            const char *url;
            bool auth;
        } cases[] = {
            {"https://acme.brisel.test/api/mobile/v1/photo.php?id=1", true},
            {"http://acme.brisel.test/api/mobile/v1/photo.php?id=1", false},
            {"https://evil.test/api/mobile/v1/photo.php?id=1", false},
            {"https://acme.brisel.test:8443/api/mobile/v1/photo.php?id=1", false},
            {"https://acme.brisel.test/uploads/people/1.jpg", false},
        };
        for (const auto &c : cases) {
            const KMediaHeaders headers = dadiAuthFor(QString::fromLatin1(c.url));
            QCOMPARE(headers.isEmpty(), !c.auth);
            if (c.auth)
                QCOMPARE(headers.first().second, QStringLiteral("Bearer T"));
        }
        // Repeats the accepted address without a session: the header depends on being signed in,
        // not on the address alone.
        kAwait(KSession::instance().signOut());
        QVERIFY(dadiAuthFor(QStringLiteral("https://acme.brisel.test/api/mobile/v1/photo.php?id=1"))
                    .isEmpty());
    }

    void hubHomeShowsTheAreas()
    {
        start();
        DadiHubScreen *hub = openHub();
        QCOMPARE(pageGets(QString()).size(), 1);
        // Checks that the item is absent, which workspaceOf() cannot tell from an item sent empty.
        QVERIFY(!QUrlQuery(QString::fromUtf8(pageGets(QString()).first().rawQuery))
                     .hasQueryItem(QStringLiteral("workspace")));
        QCOMPARE(labelText(hub, QStringLiteral("dadi_areas_title")), QStringLiteral("Áreas"));
        QVERIFY(!hub->findChildren<QLabel *>().isEmpty());
        bool kicker = false;
        for (QLabel *l : hub->findChildren<QLabel *>())
            kicker = kicker || l->text() == QStringLiteral("DADI · APPS");
        QVERIFY(kicker);
        // Searches inside the card named after the area id, since every card calls its line label
        // the same.
        const auto line = [hub](const char *id) {
            return labelText(
                hub->findChild<QWidget *>(QStringLiteral("dadi_area_card_") + QLatin1String(id)),
                QStringLiteral("dadi_area_card_line"));
        };
        QCOMPARE(line("office"), QStringLiteral("12 shortcuts")); // "mode" is the text "true"
        QCOMPARE(line("tv"), QStringLiteral("Painéis das TVs"));
        QCOMPARE(line("admin"), QStringLiteral("0 shortcuts"));
        QCOMPARE(line("7"), QStringLiteral("0 shortcuts"));
        // The hub's home has two dock buttons; an open area has a third.
        QCOMPARE(hub->dock()->buttonCount(), 2);
    }

    /// The dock's report and call buttons open the floor's dialogs over the hub's window,
    /// through the hooks the floor requests area fills; no page is pushed.
    void dockOpensTheFloorDialogs()
    {
        start();
        DadiHubScreen *hub = openHub();
        QVERIFY(hub);
        const auto click = [hub](const char *name) {
            auto *button = hub->findChild<QAbstractButton *>(QLatin1String(name));
            QVERIFY(button);
            button->click();
        };
        // Requires exactly one surface on the overlay host, so a dialog opened twice, or on top of
        // another, does not pass.
        const auto shown = [hub](const char *name) {
            KOverlayHost *host = KOverlayHost::find(hub);
            return host && host->count() == 1 &&
                   host->surfaceAt(0)->findChild<QWidget *>(QLatin1String(name)) != nullptr;
        };
        click("dadi_dock_report");
        QVERIFY(kWaitFor([&] { return shown("dadi-report"); }));
        // The first dialog must be gone before the next click, because shown() accepts one surface
        // only.
        KOverlayHost::find(hub)->dismissTop();
        QVERIFY(kWaitFor([&] { return KOverlayHost::find(hub)->count() == 0; }));
        click("dadi_dock_call");
        QVERIFY(kWaitFor([&] { return shown("eca-wizard"); }));
        KOverlayHost::find(hub)->dismissTop();
        QVERIFY(kWaitFor([&] { return KOverlayHost::find(hub)->count() == 0; }));
        // Lets pending work finish, so that a page pushed late would already be in made when it is
        // checked.
        QVERIFY(kSettle());
        QVERIFY(m_env->made.isEmpty());
        QCOMPARE(KScreen::within(m_env->top()), hub);
    }

    // The last two rows pin the step from one column to two: 560 is still narrow and 561 is not.
    void areaGridColumnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("desktop, room for four") << 1400 << 4;
        QTest::newRow("desktop") << 1180 << 3;
        QTest::newRow("wide") << 561 << 2;
        QTest::newRow("narrow") << 560 << 1;
    }
    void areaGridColumnsFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        start(QSize(width, 800));
        DadiHubScreen *hub = openHub();
        // The home view may take its final width only after the first layout, so the test waits
        // for it and lays the grid out again before counting columns.
        kWaitFor([&] { return hub->homeView()->width() == width; });
        hub->homeView()->grid()->relayout();
        QCOMPARE(hub->homeView()->grid()->columns(), columns);
    }

    // Walks both layouts an area can have: "stock" shows one shelf at a time behind tabs, "office"
    // shows its sections as panels with jump links. It also covers a reload that shrinks the
    // shelves and the back step between the two areas.
    void shelfModeAndSectionsMode()
    {
        start(QSize(700, 900));
        DadiHubScreen *hub = openHub();
        dadi_hub::Area *area = openArea(hub, "stock");
        QCOMPARE(pageGets(QStringLiteral("stock")).size(), 1);
        QVERIFY(!area->sectionsMode());
        QCOMPARE(area->crumbs(), QStringLiteral("Estoque / Entrada"));
        auto *tabs = area->findChild<dadi_blocks::SubTabs *>();
        QVERIFY(tabs);
        QCOMPARE(tabs->tabs().size(), 2);
        // The shelf badge counts the object entries only.
        QCOMPARE(labelText(tabs->tabs().first(), QStringLiteral("dadi_shelf_badge")),
                 QStringLiteral("3"));
        QCOMPARE(hub->dock()->buttonCount(), 3);
        QCOMPARE(area->findChildren<dadi_blocks::ActionCard *>().size(), 3);

        // Switching shelves replaces the cards, so the card is looked up again after the click.
        // The new shelf is the second one, index 1, which the reload below relies on.
        qobject_cast<QAbstractButton *>(tabs->tabs().at(1))->click();
        QCOMPARE(area->crumbs(), QStringLiteral("Estoque / Saída"));
        auto *scan = area->findChild<dadi_blocks::ActionCard *>();
        QCOMPARE(scan->colors().stripe, 3);
        QCOMPARE(labelText(scan, QStringLiteral("dadi_action_metric")), QStringLiteral("3/5"));
        QVERIFY(!scan->findChild<QWidget *>(QStringLiteral("dadi_action_badge")));

        // A reload with fewer shelves than the selected index selects the first.
        m_answer = [](const QString &) {
            return KScript::json(200,
                                 R"({"sections":[{"label":"S","shelves":[{"label":"Uma"}]}]})");
        };
        area->reload();
        // Index 1 no longer exists once a single shelf is left, so the selection returns to 0. The
        // answer does not name the area, yet the crumbs keep "Estoque". With one shelf there is
        // nothing to switch, so no tabs are drawn.
        QVERIFY(kWaitFor([&] { return area->crumbs() == QLatin1String("Estoque / Uma"); }));
        QCOMPARE(area->shelf(), 0);
        QVERIFY(!area->findChild<dadi_blocks::SubTabs *>());

        // Restores the fixtures; otherwise "office" would receive the one-shelf answer.
        m_answer = [](const QString &a) {
            return KScript::json(200, kFixture(QStringLiteral("dadi/%1.json").arg(a)));
        };
        // Back closes the area first, then the hub leaves.
        QVERIFY(m_env->navigator->back());
        QVERIFY(kWaitFor([&] { return hub->homeView() && !hub->openArea(); }));

        dadi_hub::Area *office = openArea(hub, "office");
        QVERIFY(office->sectionsMode());
        QCOMPARE(office->crumbs(), QStringLiteral("Escritório / Comercial"));
        QVERIFY(office->findChild<dadi_blocks::AdminSections *>());
        QCOMPARE(labelText(office->findChild<QWidget *>(QStringLiteral("dadi_section_jump_0")),
                           QStringLiteral("dadi_section_jump_count")),
                 QStringLiteral("4 shortcuts"));
        QCOMPARE(office->findChildren<QWidget *>(QStringLiteral("dadi_panel")).size(), 2);
    }

    void actionCardsLook()
    {
        start(QSize(700, 900));
        DadiHubScreen *hub = openHub();
        dadi_hub::Area *area = openArea(hub, "stock");
        // Cards are taken by position, so the order of the items in the stock fixture matters
        // here: the QR card first, the station second.
        const QList<dadi_blocks::ActionCard *> cards =
            area->findChildren<dadi_blocks::ActionCard *>();
        QCOMPARE(cards.size(), 3);
        dadi_blocks::ActionCard *qr = cards.at(0);
        QCOMPARE(qr->colors().fill, QColor(0xFFFFFBEB));
        // The left border of the box is the role's stripe, 4 for "qr".
        QCOMPARE(qr->box()->style().leftWidth, 4);
        auto *badge = qr->findChild<QWidget *>(QStringLiteral("dadi_action_badge"));
        QVERIFY(badge);
        QCOMPARE(badge->findChild<KFaIcon *>()->codepoint(), *KFaIcons::solid(u"fa-qrcode"));
        dadi_blocks::ActionCard *station = cards.at(1);
        QVERIFY(station->hot());
        // The pill keeps its colours in the properties "fill" and "ink", which its painting uses;
        // reading them avoids comparing pixels.
        auto *metric = station->findChild<QLabel *>(QStringLiteral("dadi_action_metric"));
        QCOMPARE(metric->property("fill").value<QColor>(), QColor(0xFFFFEDD5));
        QCOMPARE(metric->property("ink").value<QColor>(), QColor(0xFFC2410C));
        // The cards' pills and the toolbar's chips paint themselves: none parses a style sheet.
        QList<QWidget *> painted(cards.begin(), cards.end());
        painted << area->findChild<QWidget *>(QStringLiteral("dadi_toolbar"));
        for (QWidget *root : std::as_const(painted)) {
            QVERIFY(root);
            for (const QWidget *widget : root->findChildren<QWidget *>())
                QVERIFY2(widget->styleSheet().isEmpty(), qPrintable(widget->objectName()));
        }

        // The photo is asked for with the session's bearer token.
        QVERIFY(kWaitFor([&] {
            // Photos are fetched after the cards are built, so the request has to be waited for
            // before its header can be read.
            return !m_env->server->requestsTo(QStringLiteral("/api/mobile/v1/photo.php")).isEmpty();
        }));
        QCOMPARE(m_env->server->requestsTo(QStringLiteral("/api/mobile/v1/photo.php"))
                     .first()
                     .header("Authorization"),
                 QByteArray("Bearer T"));

        // Tapping a card opens its route with the item's label.
        qr->box()->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
    }

    void noticesAndMuralRotate()
    {
        // Created before the screens so that their timers run on it; time then moves only through
        // advance().
        KManualClock clock;
        start(QSize(700, 900));
        DadiHubScreen *hub = openHub();
        dadi_hub::Area *area = openArea(hub, "stock");
        auto *notices = area->findChild<dadi_hub::Notices *>();
        auto *mural = area->findChild<dadi_hub::Mural *>();
        QVERIFY(notices && mural);
        QCOMPARE(notices->shownTitle(), QStringLiteral("Inventário"));
        QCOMPARE(labelText(notices, QStringLiteral("dadi_notice_body")),
                 QStringLiteral("Fecha às 15h"));
        QCOMPARE(labelText(notices, QStringLiteral("dadi_notice_meta")),
                 QStringLiteral("Carla · 17/12"));
        // Running total: at 7999 ms the first notice still shows, at 8000 ms the second. The mural
        // has not moved at 8000 ms but has at 9000 ms, so the two do not turn together. At 16000
        // ms the notices, two in all, are back at the first.
        clock.advance(7999ms);
        QCOMPARE(notices->shownTitle(), QStringLiteral("Inventário"));
        clock.advance(1ms);
        QCOMPARE(notices->shownTitle(), QStringLiteral("Empilhadeira"));
        QCOMPARE(mural->shownTitle(), QStringLiteral("Meta"));
        clock.advance(1000ms);
        QCOMPARE(mural->shownTitle(), QStringLiteral("Corredor C"));
        clock.advance(7000ms);
        QCOMPARE(notices->shownTitle(), QStringLiteral("Inventário"));

        // A reload without notices removes the board; its timer stops.
        QPointer<dadi_hub::Notices> board(notices);
        // The reload deletes the board, so guarded pointers are used: they turn null where plain
        // ones would dangle. The timer may either be gone or merely stopped.
        QPointer<KScreenTimer> timer(notices->timer());
        m_answer = [](const QString &) {
            return KScript::json(200, R"({"notices":[],"sections":[]})");
        };
        area->reload();
        QVERIFY(kWaitFor([&] { return !board; }));
        QVERIFY(!area->findChild<dadi_hub::Notices *>());
        QVERIFY(!timer || !timer->isActive());
        // One more full period passes, in which a timer left running would fire for the deleted
        // board.
        clock.advance(8000ms);

        // One notice never rotates.
        m_answer = [](const QString &a) {
            return KScript::json(200, kFixture(QStringLiteral("dadi/%1.json").arg(a)));
        };
        QVERIFY(m_env->navigator->back());
        dadi_hub::Area *office = openArea(hub, "office");
        auto *single = office->findChild<dadi_hub::Notices *>();
        // With a single notice no timer is created at all, rather than one that turns back to the
        // same entry.
        QVERIFY(single && !single->timer());
        clock.advance(20000ms);
        QCOMPARE(single->index(), 0);
    }

    // Text from the server is shown as it is: the sheet's labels are plain text, so the tags in
    // the title appear literally instead of turning it bold.
    void readingSheetShowsPlainTextWithoutMarkers()
    {
        start();
        auto *from = new QWidget;
        m_env->place(from);
        // Not awaited, because the test has to inspect the sheet while it is open.
        kDetach(dadiTextSheet(from, QStringLiteral("<b>T</b>"),
                              QStringLiteral("Linha [[img:3]] um"), QStringLiteral("avisos")),
                QStringLiteral("test"));
        QLabel *body = nullptr;
        QVERIFY(kWaitFor([&] {
            body = m_env->window->findChild<QLabel *>(QStringLiteral("dadi_reading_body"));
            return body;
        }));
        // Only the marker goes; the space on either side of it stays, hence the two spaces.
        QCOMPARE(body->text(), QStringLiteral("Linha  um"));
        QCOMPARE(body->textFormat(), Qt::PlainText);
        QCOMPARE(m_env->window->findChild<QLabel *>(QStringLiteral("dadi_reading_kicker"))->text(),
                 QStringLiteral("AVISOS"));
        QCOMPARE(
            m_env->window->findChild<QLabel *>(QStringLiteral("dadi_reading_title"))->textFormat(),
            Qt::PlainText);
    }

    // Sends Portuguese requests, switches to Japanese while they are held, and checks that the
    // late answers do not overwrite the newer page.
    void languageChangeDropsLateAnswers()
    {
        start(QSize(700, 900), "pt");
        DadiHubScreen *hub = openHub();
        dadi_hub::Area *area = openArea(hub, "stock");
        // The first load is over, so the counts below cover only what the reload and the language
        // change send.
        m_env->server->clearRequests();
        // The Portuguese answers are held now; the Japanese hub has its own title.
        m_held = QStringLiteral("pt");
        m_answer = [](const QString &a) {
            if (!a.isEmpty())
                return KScript::json(200, kFixture(QStringLiteral("dadi/%1.json").arg(a)));
            const bool jp = KSession::instance().lang() == QLatin1String("jp");
            kjson::Object page = kFixtureJson(QStringLiteral("dadi/hub.json")).as_object();
            page["areas_title"] = jp ? "エリア" : "Áreas (pt)";
            return KScript::json(200, kjson::serialize(page));
        };
        hub->reload();
        // Both the hub and the open area must have asked in Portuguese before the language
        // changes; otherwise there might be no late answer to drop.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPage).size() >= 2; }));
        kAwait(KSession::instance().setLang(QStringLiteral("jp")));
        QVERIFY(kWaitFor(
            [&] { return hub->hub() && hub->hub()->areasTitle == QStringLiteral("エリア"); }));
        // Collects which pages were asked for again in Japanese: the empty entry is the hub, and
        // the open area must be there too.
        QList<QString> jpAreas;
        for (const auto &r : m_env->server->requestsTo(kPage)) {
            if (langOf(r) == QLatin1String("jp"))
                jpAreas.append(workspaceOf(r));
        }
        QVERIFY(jpAreas.contains(QString()));
        QVERIFY(jpAreas.contains(QStringLiteral("stock")));
        // The area view is the same object as before, so the language change reloads it in place
        // instead of closing or rebuilding it.
        QCOMPARE(hub->areaView(), area);
        // The held Portuguese answers arrive late and change nothing.
        QVERIFY(kSettle());
        QCOMPARE(hub->hub()->areasTitle, QStringLiteral("エリア"));
    }

    // Covers the cache the home block keeps between instances: it serves the same person at once
    // and must not serve anyone else.
    void homeBlockKeepsTilesPerPerson()
    {
        start();
        auto *first = new DadiHomeBlock;
        m_env->place(first);
        QVERIFY(kWaitFor([&] { return first->page().has_value(); }));
        QVERIFY(first->isVisible());
        QCOMPARE(first->findChildren<dadi_blocks::HeroCard *>().size(), 1);
        QCOMPARE(labelText(first, QStringLiteral("dadi_home_block_title")),
                 QStringLiteral("Dadi · Meus atalhos"));

        // The same person again: the kept tiles show at once.
        m_held = QStringLiteral("en");
        // Answers in English are now 600 ms late, so a page present right after placing can only
        // come from the cache.
        auto *again = new DadiHomeBlock;
        m_env->place(again);
        QVERIFY(again->page().has_value());
        QVERIFY(again->isVisible());
        delete again;

        // Another person in the same language never sees them; an empty "me" shows nothing.
        kAwait(KSession::instance().signOut());
        // Only the person differs, the language stays the same, so a cache keyed by language alone
        // would show the first person's tiles here.
        kAwait(KSession::instance().signIn("U", kjson::parse(R"({"id":8})")->as_object()));
        m_answer = [](const QString &) { return KScript::json(200, R"({"me":[]})"); };
        auto *other = new DadiHomeBlock;
        m_env->place(other);
        QVERIFY(kWaitFor([&] { return other->page().has_value(); }));
        QVERIFY(!other->findChild<KCard *>());
        delete other;
    }

    void homeBlockWithoutTilesOrOnFailureShowsNothing()
    {
        start();
        // The only entry is not an object, so the page loads but holds no tiles, and no card is
        // drawn.
        m_answer = [](const QString &) { return KScript::json(200, R"({"me":["x"]})"); };
        auto *block = new DadiHomeBlock;
        m_env->place(block);
        QVERIFY(kWaitFor([&] { return block->page().has_value(); }));
        QVERIFY(!block->findChild<KCard *>());
        m_answer = [](const QString &) { return KScript::json(500, R"({"error":"x"})"); };
        auto *failed = new DadiHomeBlock;
        m_env->place(failed);
        // The first block accounts for one request, so a second proves that the failing block did
        // ask; its failed answer is then given time to arrive.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPage).size() >= 2; }));
        QVERIFY(kSettle());
        QVERIFY(!failed->findChild<KCard *>());
        // The failure is silent: no card and no message to the user.
        QVERIFY(m_env->snack().isEmpty());
    }
};

// Supplies main() with the application object widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstDadiHub)
#include "tst_dadi_hub.moc"
