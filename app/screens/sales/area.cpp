/*
 * Enters the sales screens in the app's registry, so that they can be opened by screen name, by
 * typed arguments, by route, from a web address or from a QA entry. The ways in meet at shared
 * keys: a web address or a QA entry mostly becomes a route key with a small argument object, and
 * the route turns that into a screen. The names are plain strings, so a screen or argument renamed
 * in one call has to be renamed in the others that use it.
 */
#include "screens/sales/area.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/route_values.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/sales/lead_detail_screen.h"
#include "screens/sales/leads_screen.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/model/sales_args.h"
#include "screens/sales/quotes_screen.h"
#include "screens/sales/saas_area_screen.h"
#include "screens/sales/sales_dashboard_screen.h"
#include "screens/sales/sales_revenue_screen.h"
#include "screens/sales/site_quote_detail_screen.h"

void area::sales::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kLeadsPage, endpoints::kQuotesPage, endpoints::kSaasAreaPage,
                           endpoints::kSalesDashboardPage, endpoints::kSalesRevenuePage});
    registry.addScreen("LeadsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new LeadsScreen(kjson::str(values, "pane"));
                       });
    // Registered by its argument type instead of a name; the "lead" route below hands the same
    // type to kMakeScreen.
    registry.addScreen<LeadDetailArgs>([](LeadDetailArgs args) -> QWidget * {
        return new LeadDetailScreen(args.lead, args.title, args.initialTab);
    });
    registry.addScreen<SiteQuoteDetailArgs>([](SiteQuoteDetailArgs args) -> QWidget * {
        return new SiteQuoteDetailScreen(args.id, args.title);
    });
    registry.addScreen("SalesRevenueScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new SalesRevenueScreen(kjson::object(kjson::at(values, "args")));
                       });
    registry.addScreen("QuotesScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new QuotesScreen);
    });
    // The arguments arrive by value, so the item and its labels can be moved into the screen
    // instead of copied.
    registry.addScreen<QuoteDetailArgs>([](QuoteDetailArgs args) -> QWidget * {
        return new QuoteDetailScreen(std::move(args.item), std::move(args.labels));
    });
    registry.addRouteRow("quotes", "QuotesScreen");
    registry.addModuleRow("quotes", "QuotesScreen");
    registry.addHabitPage(QStringLiteral("QuotesScreen"), QStringLiteral("quotes"));
    // The web's quote list opens natively where the hub offers the quotes module.
    registry.addWebLink([](const KWebLink &web) -> std::optional<KWebTarget> {
        if (web.path != u"/modules/tickets/gyoumu/quote_list" ||
            !KHub::instance().has(QStringLiteral("quotes")))
            return std::nullopt;
        return KWebTarget{QStringLiteral("QuotesScreen"), {}, {}};
    });
    registry.addRouteRow("leads", "LeadsScreen", "pane=t:pane");
    registry.addRouteRow("sales_revenue", "SalesRevenueScreen", "args=args");
    registry.addScreen("SalesDashboardScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new SalesDashboardScreen(
                               kjson::object(kjson::at(values, "args")));
                       });
    registry.addRouteRow("sales_dashboard", "SalesDashboardScreen", "args=args");
    registry.addScreen("SaasAreaScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new SaasAreaScreen);
    });
    registry.addRouteRow("saas_area", "SaasAreaScreen");
    // "lead" without a lead is the leads pane; with one, that lead's page.
    registry.addScreenRoute("lead", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        if (in.text("lead").isEmpty())
            return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("LeadsScreen"),
                                                            kRouteValues("pane=c:leads", in)));
        // "tasks" is the one tab let through; another value becomes an empty string. The title
        // stays empty because a route knows just the id, and the screen takes the lead's name from
        // its page once that has loaded.
        const LeadDetailArgs args{
            in.text("lead"), {}, in.text("tab") == u"tasks" ? QStringLiteral("tasks") : QString()};
        return KRouteScreen::push(kMakeScreen(args));
    });
    // "site_quote" without an id is the quote requests pane; with one, that request.
    registry.addScreenRoute("site_quote", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        // Ids count from 1, so 0 or less means none was given: id 7 opens request 7, id 0 opens
        // the pane.
        return KRouteScreen::push(
            q.params.id < 1 ? KScreenRegistry::make(QStringLiteral("LeadsScreen"),
                                                    kRouteValues("pane=c:site_quotes", in))
                            : kMakeScreen(SiteQuoteDetailArgs{q.params.id, {}}));
    });
    registry.addWebRoute(
        "/modules/comercial_vendas/pre_registrations",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            // The plain address alone maps to the leads pane. A fragment or a query could ask for
            // something that the single "pane" argument can't carry, so those get no native route.
            if (url.hasFragment() || !q.pairs.isEmpty())
                return std::nullopt;
            kjson::Object args;
            args["pane"] = "leads";
            return kWebRoute("leads", 0, std::move(args));
        });
    registry.addWebRoute(
        "/modules/comercial_vendas/pre_registration_view",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            const QString lead = q.trimmed("id");
            // The address must hold nothing but "id" and "tab", and the id must be "pre_" with 1
            // to 76 letters, digits or underscores, which is 80 characters at most. The id is
            // trimmed before the match, so spaces around it do no harm.
            if (url.hasFragment() || !q.onlyOnce({"id", "tab"}) ||
                !kWebMatches("^pre_[A-Za-z0-9_]{1,76}$", lead))
                return std::nullopt;
            // A tab the native screen has no argument for gives no native route: "tab=tasks"
            // passes, "tab=visits" does not. The "lead" route would drop such a tab silently, so
            // the test has to be made here.
            if (q.has("tab") && q.value("tab") != u"tasks")
                return std::nullopt;
            kjson::Object args;
            args["lead"] = kjson::jstr(lead);
            if (q.has("tab"))
                args["tab"] = "tasks";
            return kWebRoute("lead", 0, std::move(args));
        });
    // leads:<pane>[:<tab>]: the pane, or the leads pane with one lead tab ("site", "leads",
    // "archived") chosen once the page is in.
    registry.addQaEntry("leads", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2 || p.size() > 3)
            return std::nullopt;
        // "leads:site_quotes" has two parts and goes through the ordinary route; the third part, a
        // tab, has no route argument and needs the screen itself, further down.
        if (p.size() == 2) {
            kjson::Object args;
            args["pane"] = kjson::jstr(p[1]);
            return KQaOpen::route(p[0], 0, std::move(args));
        }
        const QString pane = p[1];
        const QString tab = p[2];
        return KQaOpen::run([pane, tab] {
            auto *screen = new LeadsScreen(pane);
            // The tab can be chosen only when the page's data is there, so this waits for loading
            // to end and also checks that a page came. The screen is the context object, which
            // ends the connection with it.
            QObject::connect(screen, &KScreen::loadingChanged, screen, [screen, tab](bool busy) {
                if (!busy && screen->page())
                    screen->chooseTab(tab);
            });
            kDetach(KNav::instance().push(screen), QStringLiteral("opening the leads for QA"));
        });
    });
    // lead:<id>[:tasks]
    registry.addQaEntry("lead", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2 || p.size() > 3 || p[1].isEmpty())
            return std::nullopt;
        kjson::Object args;
        args["lead"] = kjson::jstr(p[1]);
        // A third part other than "tasks" is dropped, not refused: "lead:pre_a:visits" opens the
        // lead without a tab.
        if (p.size() == 3 && p[2] == u"tasks")
            args["tab"] = "tasks";
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // sales_revenue (the current month; whatever follows the key is ignored)
    registry.addQaEntry("sales_revenue", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });
    // sales_dashboard[:<period>[:<user_id>]]
    registry.addQaEntry("sales_dashboard", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        if (p.size() > 1)
            args["period"] = kjson::jstr(p[1]);
        if (p.size() > 2)
            args["user_id"] = kjson::jstr(p[2]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // quotes[:<n>]: the list, or the detail of its n-th quote (from 1) once the list is in.
    registry.addQaEntry("quotes", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return KQaOpen::route(p[0]);
        const qint64 index = KQaOpen::number(p[1]);
        // The count starts at 1, so zero and below are refused before a screen is made.
        if (index < 1)
            return std::nullopt;
        return KQaOpen::run([index] {
            auto *screen = new QuotesScreen;
            QObject::connect(screen, &KScreen::loadingChanged, screen, [screen, index](bool busy) {
                // The signal also fires when loading starts, when there may be no page yet; an
                // empty list stands in then.
                const QList<QuoteRow> items =
                    screen->page() ? screen->page()->shown(QString()) : QList<QuoteRow>();
                // "quotes:1" opens items[0]. A number past the end opens nothing and leaves the
                // list on show.
                if (!busy && index <= items.size())
                    screen->openQuote(items[int(index - 1)]);
            });
            kDetach(KNav::instance().push(screen), QStringLiteral("opening the quotes for QA"));
        });
    });
    // site_quote:<id>
    registry.addQaEntry("site_quote", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        return KQaOpen::route(p[0], KQaOpen::number(p[1]));
    });
}
