/*
 * Registers the stock module's screens, routes, web links and QA entries with the area registry. A
 * route turns its request into named values, and the screen factory registered under the same
 * screen name reads those values to build the widget. Web addresses and QA entries lead to a route
 * or a screen in the same way, so the names of screens, routes and values have to agree across the
 * tables. Links that carry something the screens cannot take are declined with an empty optional.
 */
#include "screens/stock/area.h"

#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/route_values.h"
#include "nav/screen_open.h"
#include "nav/web_native_route.h"
#include "screens/dadi_stock/dadi_stock.h"
#include "screens/stock/dadi_stock_catalog_screen.h"
#include "screens/stock/dadi_stock_item_sheet.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/model/stock_args.h"
#include "screens/stock/stock_create_screen.h"
#include "screens/stock/stock_edit_screen.h"
#include "screens/stock/stock_item_screen.h"
#include "screens/stock/stock_item_sheet_opener.h"
#include "screens/stock/stock_panel_screen.h"
#include "screens/stock/stock_receiving_screen.h"
#include "screens/stock/stock_screen.h"
#include "screens/stock/stocktake_screen.h"

#include <QRegularExpression>

namespace stock_area {

/// The workspace's stock pages that open natively where the hub offers the stock module: an
/// item's view or edit page, and the stock list.
std::optional<KWebTarget> stockWebTarget(const KWebLink &web)
{
    const QString &path = web.path;
    // The prefix also lets through paths such as ".../material_stock/receiving"; the checks below
    // sort those out.
    if (!path.startsWith(u"/modules/cadastros/material_stock") ||
        !KHub::instance().has(QStringLiteral("stock")))
        return std::nullopt;
    const qint64 id = kDecimal(web.value("id"));
    // View and edit links both open the item screen. With an id below 1 such a path goes on to the
    // list pattern, does not match and gives nullopt.
    if ((path.endsWith(u"/view") || path.endsWith(u"/edit")) && id >= 1) {
        return KWebTarget{
            QString::fromLatin1(StockItemArgs::kScreen), StockItemArgs{id}.toValues(), {}};
    }
    // The end anchor limits this to the list itself: "/material_stock/index" matches,
    // "/material_stock/view" does not. Static, so the pattern is built once.
    static const QRegularExpression list(QStringLiteral("/material_stock(/index|/dashboard)?$"));
    if (list.match(path).hasMatch()) {
        kjson::Object values;
        // These names are the ones the "StockScreen" factory below reads.
        values["stockType"] = "";
        values["typeLocked"] = false;
        values["embedded"] = false;
        return KWebTarget{QStringLiteral("StockScreen"), std::move(values), {}};
    }
    return std::nullopt;
}

/// A QA entry "<key>:<part>" that opens the route with the part as the text argument `arg`.
KAreaRegistry::QaEntry textEntry(const char *arg)
{
    // Only the pointer is captured, so `arg` must outlive the entry; the callers pass string
    // literals.
    return [arg](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args[arg] = kjson::jstr(p[1]);
        // The entry's key doubles as the route name, so an entry made here needs a route of the
        // same name.
        return KQaOpen::route(p[0], 0, std::move(args));
    };
}

void addQaEntries(KAreaRegistry &registry)
{
    registry.addQaEntry("stock", textEntry("type"));
    registry.addQaEntry("stock_create", textEntry("stock_type"));
    registry.addQaEntry("stock_panel", textEntry("tab"));
    registry.addQaEntry("stock_item", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        // This route is given the id among its arguments, whereas "stock_edit" below gets it as
        // the route's own id.
        args["id"] = KQaOpen::number(p[1]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // stock_edit:<stock item>
    registry.addQaEntry("stock_edit", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        return KQaOpen::route(p[0], KQaOpen::number(p[1]));
    });
    // dadi_stock:<zone>[:<type>]: the floor stock catalog of a location (and stock type).
    registry.addQaEntry("dadi_stock", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args["zone"] = KQaOpen::number(p[1]);
        // Left out when not given: "dadi_stock:12" sends only the zone 12, "dadi_stock:12:x" adds
        // the type "x".
        if (p.size() >= 3)
            args["type"] = kjson::jstr(p[2]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
}

} // namespace stock_area

void area::stock::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDadiStockPage, endpoints::kStockCreatePage,
                           endpoints::kStockEditPage, endpoints::kStockPage, endpoints::kStockPanel,
                           endpoints::kStockReceivingPage, endpoints::kStocktakePage});
    // The floor's stock QR page shows this area's item sheet.
    registry.fill<DadiStockItemDialogHook>(&openFloorStockItemDialog);
    registry.addScreen(
        "StockScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            // Either "lockType" or "typeLocked" locks the type; stockWebTarget() sends the second.
            return new StockScreen(kjson::str(kjson::at(values, "stockType")),
                                   kjson::isTrue(kjson::at(values, "lockType")) ||
                                       kjson::isTrue(kjson::at(values, "typeLocked")),
                                   kjson::isTrue(kjson::at(values, "embedded")));
        });
    registry.addScreen<StockItemArgs>(
        [](StockItemArgs args) -> QWidget * { return new StockItemScreen(args.id); });
    registry.addScreen<StockCreateArgs>([](StockCreateArgs args) -> QWidget * {
        return new StockCreateScreen(std::move(args.stockType), std::move(args.browserUrl));
    });
    registry.addScreen<StockEditArgs>(
        [](StockEditArgs args) -> QWidget * { return new StockEditScreen(args.id); });
    registry.addScreen("StockPanelScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new StockPanelScreen(kjson::str(kjson::at(values, "tab")));
                       });
    registry.addScreen("StockReceivingScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new StockReceivingScreen(
                               kjson::str(kjson::at(values, "searchText")),
                               kjson::isTrue(kjson::at(values, "onlyMine")));
                       });
    registry.addScreen("StocktakeScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           const kjson::Object *args = kjson::obj(kjson::at(values, "args"));
                           // An "args" that is missing or no object becomes an empty object, so
                           // the pointer is not followed when null.
                           return new StocktakeScreen(args ? *args : kjson::Object(),
                                                      kjson::str(kjson::at(values, "label")));
                       });
    registry.addScreen("DadiStockCatalogScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DadiStockCatalogScreen(kjson::str(kjson::at(values, "title")),
                                                             kjson::str(kjson::at(values, "type")),
                                                             kjson::integer(values, "zone"));
                       });
    registerDadiStockItemSheet(registry);

    // Left of each "=" stands a value name that the screen's factory reads, here title, type and
    // zone; renaming one there means changing it here.
    registry.addRouteRow("dadi_stock", "DadiStockCatalogScreen",
                         "title=label;type=t:type;zone=n:zone");
    registry.addRouteRow("stock", "StockScreen", "stockType=t:type");
    registry.addRoute<StockCreateArgs>("stock_create");
    registry.addRoute<StockEditArgs>("stock_edit");
    registry.addRouteRow("stock_panel", "StockPanelScreen", "tab=t:tab");
    registry.addRouteRow("stocktake", "StocktakeScreen", "args=args;label=label");
    registry.addScreenRoute("stock_item", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        // An id of 1 or more opens that item; with a lower one, for example 0, the same route
        // opens the stock list instead.
        return KRouteScreen::push(in.number("id") >= 1
                                      ? kMakeScreen(StockItemArgs{in.number("id")})
                                      : KScreenRegistry::make(QStringLiteral("StockScreen"),
                                                              kRouteValues("stockType=c:", in)));
    });
    registry.addScreenRoute("stock_receiving", [](const KRouteRequest &q) {
        kjson::Object values = kRouteValues("searchText=t:q", q.input());
        // Set by hand as a true or false value, because the factory tests it with isTrue().
        values["onlyMine"] = kjson::isTrue(kjson::at(q.params.args, "mine"));
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("StockReceivingScreen"), values));
    });
    registry.addWebLink(stock_area::stockWebTarget);
    stock_area::addQaEntries(registry);
    registry.addModuleRow("stock", "StockScreen", "stockType=c:");
    // Pages of the web application that open here.
    registry.addWebRoute(
        "/modules/cadastros/material_stock/view",
        [](const QUrl &, const KWebQuery &q, qint64 id) -> std::optional<WebNativeRoute> {
            // Declined if the address has any parameter besides the id, as the item screen takes
            // nothing else: "?id=7" opens here, "?id=7&tab=x" does not.
            if (!q.only({"id"}) || id < 1)
                return std::nullopt;
            kjson::Object args;
            // Also given as an argument, the same place the QA entry for this route puts it.
            args["id"] = id;
            return kWebRoute("stock_item", id, std::move(args));
        });
    registry.addWebRoute(
        "/modules/cadastros/material_stock/receiving",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            // A fragment, another parameter or a repeated one has no counterpart in the receiving
            // screen's two values, so the address is declined.
            if (url.hasFragment() || !q.onlyOnce({"q", "mine"}))
                return std::nullopt;
            // A missing "mine" is fine, but any value other than 0 or 1 is declined, not read as
            // false.
            if (q.has("mine") && q.value("mine") != u"0" && q.value("mine") != u"1")
                return std::nullopt;
            kjson::Object args;
            if (q.has("q"))
                args["q"] = kjson::jstr(q.value("q"));
            // With "?q=bolt&mine=1" the arguments are q "bolt" and mine true, which the
            // "stock_receiving" route above turns into searchText and onlyMine.
            if (q.has("mine"))
                args["mine"] = q.value("mine") == u"1";
            return kWebRoute("stock_receiving", 0, std::move(args));
        });
}
