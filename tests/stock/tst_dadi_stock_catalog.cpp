/*
 * Drives the floor stock catalog screen against a scripted local server and checks both the
 * queries it sends and the widgets it shows. A test scripts the answer for the catalog path, opens
 * the screen on the root navigator, then acts through clicks or the screen's own methods, waits
 * for the load to end and reads the last query, the title, the chips and the cards. The answer has
 * to be scripted before the screen opens, because opening starts the first load. Every test
 * function and every data row gets a fresh environment, so requests counted in one never show up
 * in another.
 */
#include "screen_test_env.h"

#include "screens/stock/dadi_stock_catalog_screen.h"
#include "screens/stock/stock_asset_cards.h"
#include "screens/stock/stock_catalog_card.h"
#include "screens/stock/stock_list.h"
#include "ui/kit/action_button.h"
#include "ui/kit/search_field.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Scripting and counting both go through this one path: the count of requests is how the tests
// tell that a load was started at all.
const QString kCatalogPath = QStringLiteral("/api/mobile/brisel/v1/dadi_stock_page.php");

/// The zone groups the tests read: the hall (Depósito A, Depósito B) and the yard, whose only
/// zone has a name and no label, plus a zone without an id.
const QByteArray kZoneGroups =
    R"("zone_groups":[{"label":"Galpão","zones":[{"id":4,"label":"Depósito A","name":"DEP-A"},)"
    R"({"id":"5","label":"Depósito B"}]},{"label":"Externo","zones":[{"id":7,"name":"Pátio"},)"
    R"({"label":"Sem id"}]}])";

/// A catalog answer with `count` items (ids from `firstId`) on `page` of `pages` (none: the
/// member is left out); `extra` members are added.
QByteArray catalogPage(int count, int firstId = 1, std::optional<int> page = 1,
                       std::optional<int> pages = 1, const QByteArray &extra = {})
{
    // The list is joined by hand, with a comma before every item but the first, so a count of 0
    // gives a valid empty array.
    QByteArray items;
    for (int i = 0; i < count; ++i) {
        if (i)
            items += ',';
        // Name and id run together (id 25 is "Item 25"), which lets a test tell from an id which
        // page a card came from.
        items += R"({"id":)" + QByteArray::number(firstId + i) + R"(,"name":"Item )" +
                 QByteArray::number(firstId + i) +
                 R"(","current_stock":3,"current_stock_label":"3 pç"})";
    }
    // The total is twice the item count, so a count label cannot pass by counting cards: 3 items
    // must read "6 itens". The three assets differ from both numbers for the usual 2 items.
    // "can_request" is text and the last output reason is a bare string on purpose; the item sheet
    // test expects the first to read as not true and the second to be dropped.
    QByteArray out = R"({"items":[)" + items + R"(],"total":)" + QByteArray::number(count * 2) +
                     ',' + kZoneGroups +
                     R"(,"types":[{"key":"materials","label":"Materiais","count":40},)"
                     R"({"key":"tools","label":"Ferramentas","count":0}],)"
                     R"("categories":[{"key":"chapas","label":"Chapas","count":12},)"
                     R"({"key":"tubos","label":"Tubos"}],)"
                     R"("assets":[{"id":71,"name":"Ponte"},{"id":72,"name":"Empilhadeira"},)"
                     R"({"id":73,"name":"Estante"}],"type_label":"Materiais do chão",)"
                     R"("can_manage":true,"can_request":"yes",)"
                     R"("output_reasons":[{"key":"producao","label":"Produção"},"x"])";
    // An absent value leaves the member out altogether instead of writing null, which is what the
    // "no page" and "no pages" rows of the load more test need.
    if (page)
        out += R"(,"page":)" + QByteArray::number(*page);
    if (pages)
        out += R"(,"pages":)" + QByteArray::number(*pages);
    // The text is one or more complete members without a leading comma, since the comma is added
    // here and the closing brace after it.
    if (!extra.isEmpty())
        out += ',' + extra;
    return out + '}';
}

} // namespace

// The helpers stand under plain "private" because QTest runs every private slot without arguments
// as a test. A slot ending in "_data" fills the rows for the test of the same name.
class TstDadiStockCatalog : public QObject {
    Q_OBJECT
private:
    // Holds the server, the window and the navigator of the running test. Resetting it ends all of
    // them, so a screen pointer taken earlier must not be used afterwards.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Pushes a screen and waits until its first load has ended, with a page or with the failure
    // pane. The wait's result is not checked, so a load that never ends shows up in the caller's
    // next comparison.
    DadiStockCatalogScreen *open(const QString &type, qint64 zone, const QString &label = {})
    {
        // The constructor takes the label first, while this helper takes it last. Label and type
        // are both strings, so a swap would compile without a word.
        auto *screen = new DadiStockCatalogScreen(label, type, zone);
        m_env->navigator->push(screen);
        const int before = int(requests().size());
        kWaitFor([screen, this, before] {
            return (screen->page() && !screen->loadCycle().isLoading()) || screen->showsFailure() ||
                   (requests().size() > before && !screen->loadCycle().isLoading());
        });
        return screen;
    }
    [[nodiscard]] QList<KLocalHttpRequest> requests() const
    {
        return m_env->server->requestsTo(kCatalogPath);
    }
    // The own query of the newest request, or an empty string when there is none, as last() must
    // not be called on an empty list.
    [[nodiscard]] QString lastQuery() const
    {
        const QList<KLocalHttpRequest> all = requests();
        return all.isEmpty() ? QString() : KScreenTestEnv::ownQuery(all.last());
    }
    /// Clicks `name` inside `screen` and waits for the load it starts.
    void tapAndWait(DadiStockCatalogScreen *screen, const QString &name)
    {
        // Looked up by name on every tap, since controls come and go with the state:
        // "estock-clear-filters" exists only while something differs from the route.
        auto *control = screen->findChild<QAbstractButton *>(name);
        // A failed check returns from this helper only; the calling test goes on with its next
        // line.
        QVERIFY2(control && control->isVisible(), qPrintable(name));
        // Counted before the click. Waiting only for "not loading" could succeed at once, before
        // the click has started anything.
        const qsizetype before = requests().size();
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        QVERIFY(kWaitFor(
            [&] { return requests().size() > before && !screen->loadCycle().isLoading(); }));
        // Runs what is still queued when the load ends, so the caller looks at the widgets as they
        // stand after the answer.
        kDrainEvents();
    }
    // Scripts one fixed answer for every catalog request, whatever its query. A test that needs
    // answers to differ by query or by order passes a handler to the server instead.
    void serve(const QByteArray &page)
    {
        m_env->server->on("GET", kCatalogPath, KScript::json(200, page));
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    void startsFromTheRoute_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("zone");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("viewChips");
        QTest::addColumn<bool>("typeRow");
        // Without a zone the answer's type label is the title, ahead of the route's label, and
        // neither the view chips nor the type row are made.
        QTest::newRow("no type, no zone")
            << QString() << qint64(0) << QStringLiteral("Rota") << QStringLiteral("page=1")
            << QStringLiteral("Materiais do chão") << false << false;
        QTest::newRow("zone 4") << QString() << qint64(4) << QStringLiteral("Rota")
                                << QStringLiteral("map_zone_id=4&page=1")
                                << QStringLiteral("Depósito A") << true << true;
        // The fixture gives this zone's id as the text "5", and it still has to match the route's
        // number 5.
        QTest::newRow("type and zone as text id")
            << QStringLiteral("materials") << qint64(5) << QString()
            << QStringLiteral("type=materials&map_zone_id=5&page=1") << QStringLiteral("Depósito B")
            << true << true;
        // Zone 9 is in no group and the answer has no location label, so the label handed over by
        // the route is what remains for the title.
        QTest::newRow("zone not listed: the route's label")
            << QString() << qint64(9) << QStringLiteral("Rota")
            << QStringLiteral("map_zone_id=9&page=1") << QStringLiteral("Rota") << true << true;
    }
    void startsFromTheRoute()
    {
        QFETCH(QString, type);
        QFETCH(qint64, zone);
        QFETCH(QString, label);
        serve(catalogPage(3));
        DadiStockCatalogScreen *screen = open(type, zone, label);
        // Opening must cost exactly one request; a second one would mean that building the filters
        // triggers a load of its own.
        QCOMPARE(requests().size(), 1);
        QTEST(lastQuery(), "query");
        QTEST(screen->title(), "title");
        // The widget itself has to be absent, not just hidden: findChild() finds hidden widgets
        // too.
        QTEST(bool(screen->findChild<QWidget *>("estock-assets-tab")), "viewChips");
        QTEST(bool(screen->findChild<QWidget *>("estock-chips-type")), "typeRow");
        QVERIFY(screen->findChild<QWidget *>("estock-chips-category"));
        QCOMPARE(screen->category(), QString());
        QVERIFY(!screen->assetsMode());
        QCOMPARE(screen->loadedPage(), 1);
        QCOMPARE(screen->grid()->cards().size(), 3);
        QCOMPARE(screen->findChild<QLabel *>("estock-count")->text(), QStringLiteral("6 itens"));
    }

    void titleFallsBack()
    {
        // Nothing from the page: the stock module's name (pt); a location label names a zone
        // that the groups do not list.
        serve(R"({"items":[],"location_label":"Doca"})");
        DadiStockCatalogScreen *screen = open({}, 0, QStringLiteral("Rota"));
        // With zone 0 both the location label "Doca" and the route's "Rota" are passed over, as
        // they name a place and no place is chosen.
        QCOMPARE(screen->title(), QStringLiteral("Estoque (在庫)"));
        QVERIFY(screen->findChild<QWidget *>("estock-empty"));
        QVERIFY(!screen->findChild<QWidget *>("estock-filterbox"));
        // The old environment goes before init() makes the next one, so that two never exist side
        // by side. The variable "screen" is assigned again before its next use.
        m_env.reset();
        init();
        serve(R"({"items":[],"location_label":"Doca"})");
        screen = open({}, 3, QStringLiteral("Rota"));
        // The same answer with zone 3: now the location label counts, and it wins over the route's
        // "Rota".
        QCOMPARE(screen->title(), QStringLiteral("Doca"));
    }

    void aServerTitleIsPlainText()
    {
        // A location label from the answer names the page: shown as text, and its tool tip
        // (read as rich text) escaped.
        serve(R"({"items":[],"location_label":"<b>Doca</b> & 2"})");
        DadiStockCatalogScreen *screen = open({}, 3, QStringLiteral("Rota"));
        auto *title = screen->findChild<QLabel *>("estock-title");
        // A QLabel left on its default format guesses from the text and would render the tags as
        // bold type.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->text(), QStringLiteral("<b>Doca</b> & 2"));
        QCOMPARE(title->toolTip(), QStringLiteral("&lt;b&gt;Doca&lt;/b&gt; &amp; 2"));
    }

    void typeAndCategoryChips()
    {
        serve(catalogPage(2));
        DadiStockCatalogScreen *screen = open(QStringLiteral("materials"), 4);
        auto *strip = screen->findChild<QWidget *>("estock-chips-type");
        QVERIFY(strip);
        // "All" and the two types; the route's type is selected, the count shows as given.
        QCOMPARE(strip->findChildren<StockFilterChipBox *>().size(), 3);
        auto *materials = screen->findChild<StockFilterChipBox *>("estock-chip-type-materials");
        QVERIFY(materials && materials->selected());
        QCOMPARE(materials->count(), QStringLiteral("40"));
        QCOMPARE(screen->findChild<StockFilterChipBox *>("estock-chip-type-tools")->count(),
                 QStringLiteral("0"));
        // A type is selected here, yet there is nothing to clear: filters are measured against the
        // route, which asked for "materials" itself.
        QVERIFY(!screen->findChild<QWidget *>("estock-clear-filters"));

        // The "All" chip has an empty key, so its object name ends at the hyphen. Choosing it
        // sends "type=all" explicitly, whereas a type nobody chose is left out of the query.
        tapAndWait(screen, QStringLiteral("estock-chip-type-"));
        QCOMPARE(lastQuery(), QStringLiteral("type=all&map_zone_id=4&page=1"));
        QVERIFY(screen->findChild<StockFilterChipBox *>("estock-chip-type-")->selected());
        QVERIFY(screen->findChild<QWidget *>("estock-clear-filters"));

        tapAndWait(screen, QStringLiteral("estock-chip-category-chapas"));
        QCOMPARE(lastQuery(), QStringLiteral("type=all&map_zone_id=4&category=chapas&page=1"));
        QVERIFY(screen->findChild<StockFilterChipBox *>("estock-chip-category-chapas")->selected());

        // The search text is trimmed and sent last.
        screen->searchField()->setText(QStringLiteral("  chapa  "));
        tapAndWait(screen, QStringLiteral("estock-search-button"));
        QCOMPARE(lastQuery(),
                 QStringLiteral("type=all&map_zone_id=4&category=chapas&q=chapa&page=1"));

        // Clearing goes back to the route's state and not to an empty one: "materials" returns in
        // place of "all", zone 4 stays, and category and search text are gone.
        tapAndWait(screen, QStringLiteral("estock-clear-filters"));
        QCOMPARE(lastQuery(), QStringLiteral("type=materials&map_zone_id=4&page=1"));
        QCOMPARE(screen->searchField()->text(), QString());
        QVERIFY(!screen->findChild<QWidget *>("estock-clear-filters"));
    }

    void oneTypeShowsNoTypeRow()
    {
        // One type offers no choice, and the single category here, which has no label either,
        // gives no row. With no zone groups in the answer as well, nothing is left to put in the
        // filter box, so the box is missing too.
        serve(R"({"items":[],"types":[{"key":"a","label":"A"}],"categories":[{"key":"c"}]})");
        DadiStockCatalogScreen *screen = open({}, 4);
        QVERIFY(!screen->findChild<QWidget *>("estock-chips-type"));
        QVERIFY(!screen->findChild<QWidget *>("estock-chips-category"));
        QVERIFY(!screen->findChild<QWidget *>("estock-filterbox"));
    }

    void assetsView()
    {
        serve(catalogPage(2));
        DadiStockCatalogScreen *screen = open(QStringLiteral("materials"), 4);
        // The same answer again, held for 300 ms, so that the loading state lasts long enough to
        // be seen.
        m_env->server->on("GET", kCatalogPath, KScript::json(200, catalogPage(2)).withDelay(300));
        auto *tab = screen->findChild<QAbstractButton *>("estock-assets-tab");
        // Clicked by hand because tapAndWait() would return only after the loading state checked
        // below is over.
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
        QVERIFY(kWaitFor([&] { return requests().size() == 2; }));
        // The assets are asked for as a category of their own, and the route's type is dropped
        // from the query.
        QCOMPARE(lastQuery(), QStringLiteral("map_zone_id=4&category=fixed_assets&page=1"));
        QVERIFY(screen->loadingFirst());
        QVERIFY(screen->findChild<QWidget *>("estock-loading")->isVisible());
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(screen->findChild<StockAssetCards *>());
        // This view counts the assets in the answer, which are 3; the total of the same answer is
        // 4 (2 items doubled).
        QCOMPARE(screen->findChild<QLabel *>("estock-count")->text(), QStringLiteral("3 bens"));
        // Top to bottom: filters, view chips, search, count, the assets.
        const auto yOf = [screen](const char *name) {
            // Positions are mapped to the screen because the widgets may have different parents. A
            // missing widget gives -1.
            auto *w = screen->findChild<QWidget *>(name);
            return w ? w->mapTo(screen, QPoint()).y() : -1;
        };
        // This lower bound anchors the chain: once the box is at 0 or below it, a later widget
        // that is missing gives -1 and fails its own comparison.
        QVERIFY(yOf("estock-filterbox") >= 0);
        QVERIFY(yOf("estock-filterbox") < yOf("estock-assets-tab"));
        QVERIFY(yOf("estock-assets-tab") < yOf("estock-search"));
        QVERIFY(yOf("estock-search") < yOf("estock-count"));
        QVERIFY(yOf("estock-count") < yOf("estock-assets"));
        QVERIFY(!screen->findChild<QWidget *>("estock-chips-type"));
        QVERIFY(!screen->findChild<QWidget *>("estock-chips-category"));
        // The grid is hidden and not deleted; going back to the stock view shows it again with its
        // two cards.
        QVERIFY(!screen->grid()->isVisible());
        QVERIFY(!screen->findChild<QWidget *>("estock-more-row")->isVisible());
        // The type was emptied on the way: "Clear filters" shows, since the route had one.
        QVERIFY(screen->findChild<QWidget *>("estock-clear-filters"));

        tapAndWait(screen, QStringLiteral("estock-stock-tab"));
        // The route's type does not come back by itself on leaving the assets, so the list now
        // covers all types and still counts as filtered.
        QCOMPARE(lastQuery(), QStringLiteral("map_zone_id=4&page=1"));
        QVERIFY(!screen->assetsMode());
        QVERIFY(screen->findChild<QWidget *>("estock-clear-filters"));
        QCOMPARE(screen->grid()->cards().size(), 2);
    }

    void zoneMenu()
    {
        serve(catalogPage(2));
        DadiStockCatalogScreen *screen = open({}, 4, QStringLiteral("Rota"));
        auto *button = screen->findChild<QAbstractButton *>("estock-zone-menu");
        QVERIFY(button);
        QCOMPARE(button->findChild<StockFilterChipBox *>()->text(), QStringLiteral("Depósito A"));
        QVERIFY(button->findChild<StockFilterChipBox *>()->selected());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QMenu *menu = nullptr;
        // The menu is searched for inside the wait, as it may not exist until the click has been
        // handled.
        QVERIFY(kWaitFor([&] {
            menu = screen->findChild<QMenu *>("estock-zone-menu-list");
            return menu && menu->isVisible();
        }));
        QStringList rows;
        for (QAction *action : menu->actions())
            rows << action->text() +
                        (action->isEnabled() ? QString() : QStringLiteral(" (header)"));
        // Group names are disabled entries. "Pátio" has no label and appears under its name; the
        // zone without an id is left out, since there would be nothing to send for it.
        QCOMPARE(rows,
                 (QStringList{QStringLiteral("Todos os locais"), QStringLiteral("Galpão (header)"),
                              QStringLiteral("Depósito A"), QStringLiteral("Depósito B"),
                              QStringLiteral("Externo (header)"), QStringLiteral("Pátio")}));
        const qsizetype before = requests().size();
        // Entry 5 counts the headers: 0 all locations, 1 "Galpão", 2 and 3 its zones, 4 "Externo",
        // 5 "Pátio". Triggering an action from code does not close the popup, hence the close()
        // after it.
        menu->actions().at(5)->trigger();
        menu->close();
        QVERIFY(kWaitFor(
            [&] { return requests().size() > before && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QCOMPARE(lastQuery(), QStringLiteral("map_zone_id=7&page=1"));
        // Fetched again, because the load may have replaced the button held from before.
        button = screen->findChild<QAbstractButton *>("estock-zone-menu");
        QCOMPARE(button->findChild<StockFilterChipBox *>()->text(), QStringLiteral("Pátio"));
        // The chip falls back to the zone's name, the title does not: with no label for zone 7 it
        // takes the module's name, and the route's "Rota" belonged to zone 4.
        QCOMPARE(screen->title(), QStringLiteral("Estoque (在庫)"));
        QVERIFY(screen->filtered());
    }

    void allLocationsLeavesTheAssetsView()
    {
        serve(catalogPage(2));
        DadiStockCatalogScreen *screen = open({}, 4);
        tapAndWait(screen, QStringLiteral("estock-assets-tab"));
        QVERIFY(screen->assetsMode());
        // Directly, as the menu's first entry does.
        screen->chooseZone(0);
        // No request count is compared here, so this relies on chooseZone() having marked the load
        // as running by the time it returns.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(!screen->assetsMode());
        // Zone 0 means all locations: the zone and the assets category both leave the query, and
        // the view chips, which need a zone, go with them.
        QCOMPARE(lastQuery(), QStringLiteral("page=1"));
        QVERIFY(!screen->findChild<QWidget *>("estock-assets-tab"));
        QCOMPARE(screen->findChild<StockFilterChipBox *>("estock-zone-chip")->text(),
                 QStringLiteral("Todos os locais"));
    }

    void loadMore_data()
    {
        QTest::addColumn<std::optional<int>>("page");
        QTest::addColumn<std::optional<int>>("pages");
        QTest::addColumn<bool>("offered");
        QTest::newRow("1 of 3") << std::optional<int>(1) << std::optional<int>(3) << true;
        QTest::newRow("2 of 2") << std::optional<int>(2) << std::optional<int>(2) << false;
        // A missing page or page count reads as 1. So this row is page 1 of 1 with nothing more to
        // load, while the next one is page 1 of 2.
        QTest::newRow("no pages") << std::optional<int>(1) << std::optional<int>() << false;
        QTest::newRow("no page, 2 pages") << std::optional<int>() << std::optional<int>(2) << true;
    }
    void loadMore()
    {
        QFETCH(std::optional<int>, page);
        QFETCH(std::optional<int>, pages);
        QFETCH(bool, offered);
        // The request for page 1 gets ids 1 to 24 with the row's paging; any other query gets ids
        // 25 to 48 as page 2 of 3, held for 200 ms so the busy button and its spinner can be
        // observed.
        m_env->server->on("GET", kCatalogPath, [page, pages](const KLocalHttpRequest &request) {
            if (KScreenTestEnv::ownQuery(request) == u"page=1")
                return KScript::json(200, catalogPage(24, 1, page, pages));
            return KScript::json(200, catalogPage(24, 25, 2, 3)).withDelay(200);
        });
        DadiStockCatalogScreen *screen = open({}, 0);
        auto *more = screen->findChild<KActionButton *>("estock-more");
        QCOMPARE(more->isVisible(), offered);
        if (!offered)
            return;
        QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
        QVERIFY(kWaitFor([&] { return screen->loadingMore(); }));
        QVERIFY(!more->isEnabled());
        QVERIFY(screen->findChild<QWidget *>("estock-more-spinner")->isVisible());
        QVERIFY(kWaitFor([&] { return !screen->loadingMore(); }));
        QCOMPARE(lastQuery(), QStringLiteral("page=2"));
        QCOMPARE(screen->loadedPage(), 2);
        // The second page is appended: 24 + 24 = 48 items. The id of the last card, 48, shows that
        // it went to the end.
        QCOMPARE(screen->items().size(), 48);
        QCOMPARE(screen->grid()->cards().size(), 48);
        QCOMPARE(kjson::str(screen->grid()->cards().last()->item(), "id"), QStringLiteral("48"));
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The rows sit on both sides of each limit: four columns from 700 pixels, three from 520,
        // two below that.
        QTest::newRow("700") << 700 << 4;
        QTest::newRow("699") << 699 << 3;
        QTest::newRow("520") << 520 << 3;
        QTest::newRow("519") << 519 << 2;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        auto *grid = new StockCatalogGrid;
        QList<kjson::Object> items;
        // Five items are one more than the widest layout has columns, so card number "columns"
        // always exists and opens the second row.
        for (int i = 0; i < 5; ++i)
            items.append(kjson::Object{{"name", "N"}, {"current_stock", 1}});
        grid->setItems(items, {});
        m_env->place(grid);
        grid->resize(width, grid->heightForWidth(width));
        QCOMPARE(grid->columns(), columns);
        // Only the gaps between cards are taken off, one fewer than there are columns, and the
        // division drops the remainder. At 700 pixels that is (700 - 3 * kGap) / 4.
        const int cardW = (width - (columns - 1) * StockCatalogGrid::kGap) / columns;
        QCOMPARE(grid->cards().at(0)->width(), cardW);
        QCOMPARE(grid->cards().at(1)->x(), cardW + StockCatalogGrid::kGap);
        // The first card of the second row.
        QCOMPARE(grid->cards().at(columns)->x(), 0);
        QCOMPARE(grid->cards().at(columns)->y(),
                 grid->cards().at(0)->height() + StockCatalogGrid::kGap);
        // QRect::bottom() is top + height - 1, so one is added to get the height that just
        // encloses the last card.
        QCOMPARE(grid->heightForWidth(width), grid->cards().last()->geometry().bottom() + 1);
    }

    void failures()
    {
        // A failed first load: the failed-load pane; retry loads again.
        m_env->server->on("GET", kCatalogPath, KScript::json(500, R"({"error":"x"})"));
        DadiStockCatalogScreen *screen = open({}, 4);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(!screen->page());

        // Shown list: a failed reload and a failed "load more" keep it, silently.
        m_env.reset();
        init();
        // Counts the requests so the answer can depend on their order. The first is page 1 of 2,
        // which leaves a further page for loadMore() to ask for.
        int calls = 0;
        m_env->server->on("GET", kCatalogPath, [&calls](const KLocalHttpRequest &) {
            return ++calls == 1 ? KScript::json(200, catalogPage(3, 1, 1, 2))
                                : KScript::json(500, R"({"error":"x"})");
        });
        screen = open({}, 4);
        screen->chooseCategory(QStringLiteral("chapas"));
        // The count is part of the condition so that the checks below cannot run before the
        // failing reload was really sent.
        QVERIFY(kWaitFor([&] { return calls == 2 && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->grid()->cards().size(), 3);
        QCOMPARE(m_env->snack(), QString());
        screen->loadMore();
        QVERIFY(kWaitFor([&] { return calls == 3 && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(!screen->loadingMore());
        QVERIFY(!screen->showsFailure());
        // A failed "load more" must leave the page number alone along with the items; counting it
        // as loaded would skip page 2.
        QCOMPARE(screen->loadedPage(), 1);
        QCOMPARE(screen->items().size(), 3);
        QCOMPARE(m_env->snack(), QString());

        // Any failure in the assets view shows the pane.
        screen->switchAssets(true);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
    }

    void newestLoadWins()
    {
        // Three loads in order: the opening, a "load more" held for 400 ms, and a category change
        // answered at once that overtakes it.
        int calls = 0;
        m_env->server->on("GET", kCatalogPath, [&calls](const KLocalHttpRequest &) {
            ++calls;
            if (calls == 1)
                return KScript::json(200, catalogPage(3, 1, 1, 3));
            if (calls == 2) // "load more", answered late
                return KScript::json(200, catalogPage(3, 100, 2, 3)).withDelay(400);
            return KScript::json(200, catalogPage(1, 500, 1, 1));
        });
        DadiStockCatalogScreen *screen = open({}, 4);
        screen->loadMore();
        // The slow request must have reached the server before the category changes, otherwise
        // there would be no older load to overtake.
        QVERIFY(kWaitFor([&] { return calls == 2; }));
        screen->chooseCategory(QStringLiteral("tubos"));
        QVERIFY(kWaitFor([&] { return calls == 3 && !screen->loadCycle().isLoading(); }));
        // Gives the late answer time to arrive. If it were still applied, its three items would
        // join the one shown and the loaded page would become 2.
        QVERIFY(kSettle());
        QCOMPARE(screen->items().size(), 1);
        QCOMPARE(kjson::str(screen->items().first(), "id"), QStringLiteral("500"));
        QCOMPARE(screen->loadedPage(), 1);
        // The overtaken load has to give up its busy state too, or the button would stay disabled.
        QVERIFY(!screen->loadingMore());
    }

    void closedWhileALoadIsHeld()
    {
        m_env->server->on("GET", kCatalogPath, KScript::json(200, catalogPage(3)).withDelay(2000));
        // Built by hand, as open() would wait for the very answer that is held back here.
        auto *screen = new DadiStockCatalogScreen({}, {}, 4);
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return requests().size() == 1; }));
        // QPointer turns null when its object is destroyed, which makes it the way to see that
        // pop() really ends the screen.
        QPointer<DadiStockCatalogScreen> guard(screen);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return guard.isNull(); }));
        QVERIFY(kSettle());
        QCOMPARE(requests().size(), 1);
    }

    void tolerantAnswers()
    {
        // Members of the wrong kind read as empty, and numbers sent as text still count: page "1"
        // of "3" offers more even under an empty list, and total "7" reads "7 itens".
        serve(R"({"items":{"id":1},"zone_groups":"x","types":5,"categories":null,)"
              R"("page":"1","pages":"3","total":"7"})");
        DadiStockCatalogScreen *screen = open({}, 0);
        QVERIFY(screen->page());
        QVERIFY(screen->items().isEmpty());
        QVERIFY(screen->findChild<QWidget *>("estock-empty"));
        QVERIFY(screen->findChild<KActionButton *>("estock-more")->isVisible());
        QCOMPARE(screen->findChild<QLabel *>("estock-count")->text(), QStringLiteral("7 itens"));
    }

    void cardOpensTheItemSheet_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("unchanged") << false;
    }
    void cardOpensTheItemSheet()
    {
        QFETCH(bool, changed);
        // Has to come before the click: from here on an opened screen is recorded in "made" and a
        // placeholder page stands in for it.
        m_env->recordScreens();
        serve(catalogPage(2));
        DadiStockCatalogScreen *screen = open({}, 4);
        StockCard *card = screen->grid()->cards().at(1);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.size(), 1);
        const KScreenTestEnv::Made &sheet = m_env->made.first();
        QCOMPARE(sheet.className, QStringLiteral("showDadiStockItem"));
        QCOMPARE(kjson::str(*kjson::obj(kjson::at(sheet.values, "item")), "id"),
                 QStringLiteral("2"));
        QVERIFY(kjson::isTrue(kjson::at(sheet.values, "canManage")));
        QVERIFY(!kjson::isTrue(kjson::at(sheet.values, "canRequest"))); // "yes" is not true
        // Two reasons are in the answer, but the bare string "x" is no object and is dropped.
        QCOMPARE(kjson::objects(kjson::at(sheet.values, "outputReasons")).size(), 1);

        auto *page = m_env->window->findChild<KPlaceholderPage *>("showDadiStockItem");
        QVERIFY(page);
        const qsizetype before = requests().size();
        // The value passed to close() is the sheet's result; true tells the catalog that the item
        // changed and the list must be loaded again.
        QVERIFY(KOverlayHost::close(page, QVariant(changed)));
        // The unchanged case expects no request, so there is nothing to wait for by count; time is
        // allowed for an unwanted reload to appear instead.
        QVERIFY(kSettle());
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        const QList<KLocalHttpRequest> after = requests().mid(before);
        QCOMPARE(after.size(), changed ? 1 : 0);
        if (changed)
            QCOMPARE(KScreenTestEnv::ownQuery(after.first()),
                     QStringLiteral("map_zone_id=4&page=1"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it;
// without that line the program would not link.
QTEST_MAIN(TstDadiStockCatalog)
#include "tst_dadi_stock_catalog.moc"
