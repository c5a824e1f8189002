/*
 * Connects the purchasing screens to the app's shared registry and gives QA runs a way to open
 * them. registerArea records how a screen is built from named values or typed arguments, next to
 * the routes, module rows and web addresses that lead to it, and then adds the QA entries. Screens
 * and routes are tied by strings such as "PurchasesScreen", and values by keys such as "tab", so a
 * rename must be made wherever the string is spelled. The two coroutines fetch a list page, pick
 * one group by index and push its detail screen.
 */
#include "screens/purchasing/area.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/route_values.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/purchasing/model/endpoints.h"
#include "screens/purchasing/model/purchases_model.h"
#include "screens/purchasing/model/purchases_page.h"
#include "screens/purchasing/model/purchasing_args.h"
#include "screens/purchasing/my_purchases_screen.h"
#include "screens/purchasing/purchase_detail_screen.h"
#include "screens/purchasing/purchases_screen.h"
#include "screens/purchasing/quotation_history_screen.h"
#include "screens/purchasing/quotations_screen.h"
#include "screens/purchasing/receipt_detail_screen.h"

namespace purchasing_area {

/// A QA run's way to one purchase: the board's page of `tab`, then the detail of its purchase
/// at `index`, as a tap on that card opens it.
QCoro::Task<void> openPurchaseOfPage(QString tab, int index)
{
    // The block covers the request, the parsing and the push, so a failure in one of them ends the
    // run quietly at the catch instead of leaving this detached coroutine as an exception. The
    // parameters are taken by value because the coroutine goes on after its caller has returned.
    try {
        kjson::Object query;
        query["tab"] = kjson::jstr(tab);
        query["scope"] = "all";
        query["page"] = 1;
        // The task is held in a named local, so it lives in the coroutine frame until the await
        // below has finished.
        QCoro::Task<kjson::Object> request = KApi::instance().get(
            area::purchasing::endpoints::kPurchasesPage.url(), std::move(query));
        const kjson::Object answer = co_await std::move(request);
        const PurchasesPage page = PurchasesPage::fromJson(answer);
        // The index counts from 0 within the fetched page. With 3 groups, 0 to 2 open a detail;
        // -1, 3 or an empty page end the run without opening anything.
        if (index < 0 || index >= page.groups.size())
            co_return;
        // The detail needs the page's labels as well as the group, since both come from the same
        // answer.
        QCoro::Task<QVariant> shown =
            kPushScreen(PurchaseDetailArgs{page.groups.at(index), page.labels});
        co_await std::move(shown);
    } catch (...) {
        // A QA run shows what it reached.
    }
}

/// A QA run's way to one case of the quotations: the list's page, then the detail of its case
/// at `index`, as a tap on that row opens it.
QCoro::Task<void> openQuotationOfPage(int index)
{
    try {
        kjson::Object query;
        query["pf"] = "all";
        QCoro::Task<kjson::Object> request = KApi::instance().get(
            area::purchasing::endpoints::kQuotationsPage.url(), std::move(query));
        const kjson::Object answer = co_await std::move(request);
        const QuotationsPage page = QuotationsPage::fromJson(answer);
        // Same bounds rule as for purchases: an index outside the fetched groups opens nothing.
        if (index < 0 || index >= page.groups.size())
            co_return;
        QCoro::Task<QVariant> shown =
            KNav::instance().push(new QuotationDetailScreen(page.groups.at(index), page.labels));
        co_await std::move(shown);
    } catch (...) {
        // A QA run shows what it reached.
    }
}

} // namespace purchasing_area

void area::purchasing::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kPurchaseReceivedEdit, endpoints::kPurchaseSentOrder,
                           endpoints::kPurchasesPage, endpoints::kQuotationHistoryPage,
                           endpoints::kQuotationsPage});
    // The factory reads its values by key, so "tab" here must match the key written by the route
    // row, the module row and the web link below.
    registry.addScreen("PurchasesScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new PurchasesScreen(kjson::str(values, "tab"));
                       });
    // Typed arguments arrive by value and are moved on into the screen, so the factory must not
    // read them afterwards.
    registry.addScreen<PurchaseDetailArgs>([](PurchaseDetailArgs args) -> QWidget * {
        return new PurchaseDetailScreen(std::move(args.purchase), std::move(args.labels));
    });
    registry.addScreen("MyPurchasesScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // "record" is the key under which the my_purchases route below stores
                           // the request id.
                           return new MyPurchasesScreen(kjson::integer(values, "record"),
                                                        kjson::str(values, "tab"));
                       });
    registry.addHabitPage(QStringLiteral("PurchasesScreen"), QStringLiteral("purchases"));
    registry.addHabitPage(QStringLiteral("MyPurchasesScreen"), QStringLiteral("purchases"));
    // my_purchases: the request to open (the id, else the argument "id") and the tab.
    registry.addScreenRoute("my_purchases", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        kjson::Object values = kRouteValues("tab=t:tab", in);
        // The id of the route itself wins when it is at least 1; otherwise the argument "id" is
        // used. A route id of 12 gives 12 whatever the argument says, while a route id of 0 with
        // the argument id=7 gives 7.
        values["record"] = q.params.id >= 1 ? q.params.id : in.number("id");
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("MyPurchasesScreen"), values));
    });
    registry.addRouteRow("purchases", "PurchasesScreen", "tab=t:tab");
    registry.addModuleRow("purchases", "PurchasesScreen", "tab=c:");
    // The web application's purchasing board, with its tab.
    registry.addWebRoute("/modules/financeiro/itens_buy",
                         [](const QUrl &, const KWebQuery &q, qint64) {
                             return kWebOnlyTrimmed("purchases", q, {"tab"});
                         });
    registry.addWebLink([](const KWebLink &web) -> std::optional<KWebTarget> {
        // The link is taken over only when the path matches exactly and the hub has "purchases";
        // in any other case this handler returns nothing.
        if (web.path != u"/modules/financeiro/itens_buy" ||
            !KHub::instance().has(QStringLiteral("purchases")))
            return std::nullopt;
        kjson::Object values;
        values["tab"] = kjson::jstr(web.value("tab"));
        return KWebTarget{QStringLiteral("PurchasesScreen"), values, {}};
    });
    registry.addScreen("QuotationsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new QuotationsScreen(kjson::str(values, "searchText"));
                       });
    registry.addHabitPage(QStringLiteral("QuotationsScreen"), QStringLiteral("quotes"));
    registry.addRouteRow("quotations", "QuotationsScreen", "searchText=t:q");
    registry.addModuleRow("quotations", "QuotationsScreen", "searchText=c:");
    // The web application's quotations of work orders, with its search.
    registry.addWebRoute("/modules/projetos/work_order_quotations",
                         [](const QUrl &, const KWebQuery &q, qint64) {
                             return kWebOnlyTrimmed("quotations", q, {"q"});
                         });
    registry.addWebLink([](const KWebLink &web) -> std::optional<KWebTarget> {
        // As with the purchasing board, both the exact path and the hub's "quotations" entry are
        // required before the link becomes a native target.
        if (web.path != u"/modules/projetos/work_order_quotations" ||
            !KHub::instance().has(QStringLiteral("quotations")))
            return std::nullopt;
        kjson::Object values;
        values["searchText"] = "";
        return KWebTarget{QStringLiteral("QuotationsScreen"), values, {}};
    });
    registry.addScreen("QuotationHistoryScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new QuotationHistoryScreen(kjson::str(values, "view"),
                                                             kjson::integer(values, "ticket"));
                       });
    registry.addHabitPage(QStringLiteral("QuotationHistoryScreen"), QStringLiteral("quoteHistory"));
    // The route's argument is called "ticket_id", but the screen reads "ticket"; this row ties the
    // two names together. The QA entry for this route therefore uses "ticket_id" as well.
    registry.addRouteRow("quotation_history", "QuotationHistoryScreen",
                         "ticket=n:ticket_id;view=t:view");
    registry.addModuleRow("quotation_history", "QuotationHistoryScreen", "ticket=i:0;view=c:");
    registry.addScreen<ReceiptDetailArgs>([](ReceiptDetailArgs args) -> QWidget * {
        return new ReceiptDetailScreen(std::move(args.args));
    });
    registry.addHabitPage(QStringLiteral("ReceiptDetailScreen"), QStringLiteral("receipts"));
    // receipt_detail: the route's arguments are the receipt's scope.
    registry.addRoute<ReceiptDetailArgs>("receipt_detail");
    // A goods receipt of the web application: its ticket, part and order reference.
    registry.addWebRoute(
        "/purchase_receipt_detail",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            // A fragment rules the address out at once. "return_to" is named among the parameters
            // here but is not carried into the receipt's arguments.
            if (url.hasFragment() ||
                !q.onlyOnce({"ticket_id", "part_id", "purchase_order_ref", "return_to"}))
                return std::nullopt;
            // Zero stands for "not given", which works because a given number must be at least 1.
            // The two arrays run in parallel: slot 0 is the ticket, slot 1 the part.
            qint64 numbers[2] = {0, 0};
            const char *names[2] = {"ticket_id", "part_id"};
            for (int i = 0; i < 2; ++i) {
                if (!q.has(names[i]))
                    continue;
                // A missing parameter is skipped, but one that is present must be a number from 1
                // up. "ticket_id=0" or "part_id=abc" therefore rejects the whole address rather
                // than being treated as absent.
                const std::optional<qint64> n = kDecimalValue(q.trimmed(names[i]));
                if (!n || *n < 1)
                    return std::nullopt;
                numbers[i] = *n;
            }
            const QString ref = q.trimmed("purchase_order_ref");
            // A receipt is identified by a ticket or an order reference; a part alone is not
            // enough. "part_id=5" by itself leaves the ticket at 0 and the reference empty, so it
            // is refused. A reference of 200 characters passes, one of 201 does not.
            if (ref.size() > 200 || (numbers[0] < 1 && ref.isEmpty()))
                return std::nullopt;
            kjson::Object args;
            // Numbers still at 0 are left out, so the route sees an absent argument instead of a
            // zero.
            for (int i = 0; i < 2; ++i) {
                if (numbers[i] >= 1)
                    args[names[i]] = numbers[i];
            }
            if (!ref.isEmpty())
                args["purchase_order_ref"] = kjson::jstr(ref);
            return kWebRoute("receipt_detail", 0, std::move(args));
        });

    // receipt_detail:<ticket>:<part>:<purchase order ref> (the ref may hold colons).
    registry.addQaEntry("receipt_detail", [](const QStringList &p) -> std::optional<KQaOpen> {
        // The entry's own name is the first piece, so three values make four pieces; the later
        // pieces are read without further checks.
        if (p.size() < 4)
            return std::nullopt;
        kjson::Object args;
        args["ticket_id"] = KQaOpen::number(p[1]);
        args["part_id"] = KQaOpen::number(p[2]);
        // Everything from the fourth piece on is joined again with colons:
        // "receipt_detail:12:3:PO:7" gives ticket 12, part 3 and the reference "PO:7".
        args["purchase_order_ref"] = kjson::jstr(p.mid(3).join(QLatin1Char(':')));
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // purchases[:<tab>]
    registry.addQaEntry("purchases", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        // Without a second piece the argument is omitted altogether, leaving the route to deal
        // with a missing tab.
        if (p.size() > 1)
            args["tab"] = kjson::jstr(p[1]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // my_purchases[:<tab>[:<request id>]]
    registry.addQaEntry("my_purchases", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        if (p.size() > 1)
            args["tab"] = kjson::jstr(p[1]);
        // A missing or unreadable id becomes 0, which the my_purchases route does not accept as a
        // route id. "my_purchases:team:42" asks for tab "team" and id 42.
        const qint64 id = p.size() > 2 ? p[2].toLongLong() : 0;
        return KQaOpen::route(p[0], id, std::move(args));
    });
    // quotation:<index of the case on the list>
    registry.addQaEntry("quotation", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        const int index = p[1].toInt();
        // The index is captured by value because the returned callable outlives this handler and
        // its list of pieces.
        return KQaOpen::run([index] {
            kDetach(purchasing_area::openQuotationOfPage(index),
                    QStringLiteral("opening a quotation case for a QA run"));
        });
    });
    // quotation_history[:<view>[:<ticket id>]]
    registry.addQaEntry("quotation_history", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        if (p.size() > 1)
            args["view"] = kjson::jstr(p[1]);
        // The ticket can be given only after a view, since the pieces are read by position.
        if (p.size() > 2)
            args["ticket_id"] = KQaOpen::number(p[2]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // purchase:<tab>:<index on its first page>
    registry.addQaEntry("purchase", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 3)
            return std::nullopt;
        const QString tab = p[1];
        // Text that is not a number reads as 0 and so selects the first purchase.
        const int index = p[2].toInt();
        // Tab and index are copied into the callable, and the coroutine takes its own copy of the
        // tab, so neither depends on the list of pieces.
        return KQaOpen::run([tab, index] {
            kDetach(purchasing_area::openPurchaseOfPage(tab, index),
                    QStringLiteral("opening a purchase for a QA run"));
        });
    });
}
