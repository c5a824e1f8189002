/*
 * Connects the manufacturing documents to the app's registries, so that screens, routes, module
 * rows, web addresses and QA entries lead to the same list and detail pages. A web address passes
 * through `mfgDocsWeb` to the "mfg_docs" route, which turns its arguments into the values the
 * "MfgDocsScreen" factory reads into `MfgDocsArgs`. The module rows name that factory directly.
 * The keys are plain strings on both sides, so a renamed key has to change in the route, the rows
 * and the factory together.
 */
#include "screens/mfg_docs/area.h"

#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/mfg_docs/md_detail_page.h"
#include "screens/mfg_docs/mfg_docs_screen.h"
#include "screens/mfg_docs/model/endpoints.h"
#include "screens/mfg_docs/model/mfg_docs_args.h"

namespace {

/// "/modules/fabricacao/delivery_notes?open=…" and ".../invoices?open=…" open that document
/// over its list; other queries stay web pages.
std::optional<WebNativeRoute> mfgDocsWeb(const char *doc, const KWebQuery &q)
{
    // An absent or non-decimal `open`, 0, a negative number or a query key outside the four leaves
    // the address to the web page.
    const std::optional<qint64> open = kDecimalValue(q.trimmed(QStringLiteral("open")));
    if (!open || *open < 1 || !q.only({"open", "tab", "status_group", "access"}))
        return std::nullopt;
    // `tab` is checked but not passed on: an empty one and "list" are both accepted.
    const QString tab = q.trimmed(QStringLiteral("tab"));
    if (!tab.isEmpty() && tab != u"list")
        return std::nullopt;
    kjson::Object args;
    args["doc"] = doc;
    // ".../invoices?open=42&access=pending" becomes record 42 with doc "inv" and access "pending";
    // another `access` value is dropped.
    kWebPutTrimmed(args, q, "status_group");
    if (q.trimmed(QStringLiteral("access")) == u"pending")
        args["access"] = "pending";
    return kWebRoute("mfg_docs", *open, std::move(args));
}

} // namespace

void area::mfg_docs::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kMfgDocsPage});
    registry.addScreen(
        "MfgDocsScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            MfgDocsArgs args;
            // Kinds other than "inv" fall back to delivery notes, as in the route below.
            args.kind = kjson::str(values, "document") == u"inv" ? QStringLiteral("inv")
                                                                 : QStringLiteral("dn");
            args.record = kjson::integer(values, "record");
            args.tab = kjson::str(values, "tab");
            args.statusGroup = kjson::str(values, "statusGroup");
            args.access = kjson::str(values, "access");
            return new MfgDocsScreen(std::move(args));
        });
    registry.addScreen<MdDetailArgs>([](MdDetailArgs args) -> QWidget * {
        return new MdDetailPage(args.kind, args.id, args.panel);
    });
    registry.addScreenRoute("mfg_docs", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        // The route's snake_case `status_group` becomes the factory's `statusGroup` here.
        kjson::Object values =
            kRouteValues("record=r:id;tab=t:tab;statusGroup=t:status_group;access=t:access", in);
        values["document"] = in.text("doc") == u"inv" ? "inv" : "dn";
        return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("MfgDocsScreen"), values));
    });
    registry.addModuleRow("mfg_delivery_notes", "MfgDocsScreen",
                          "document=c:dn;record=i:0;tab=c:;statusGroup=c:;access=c:");
    registry.addModuleRow("mfg_invoices", "MfgDocsScreen",
                          "document=c:inv;record=i:0;tab=c:;statusGroup=c:;access=c:");
    registry.addWebRoute(
        "/modules/fabricacao/delivery_notes",
        [](const QUrl &, const KWebQuery &q, qint64) { return mfgDocsWeb("dn", q); });
    registry.addWebRoute(
        "/modules/fabricacao/invoices",
        [](const QUrl &, const KWebQuery &q, qint64) { return mfgDocsWeb("inv", q); });
    // mfg_docs:<dn|inv>[:<tab>|:open:<id>]
    registry.addQaEntry(QStringLiteral("mfg_docs"),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            // "mfg_docs:inv:open:42" gives doc "inv" and id "42";
                            // "mfg_docs:dn:open" without a number sets neither tab nor id, which
                            // leaves the plain list.
                            if (p.size() < 2)
                                return std::nullopt;
                            kjson::Object args;
                            args["doc"] = kjson::jstr(p[1]);
                            if (p.size() >= 3 && p[2] != QLatin1String("open"))
                                args["tab"] = kjson::jstr(p[2]);
                            if (p.size() >= 4 && p[2] == QLatin1String("open"))
                                args["id"] = kjson::jstr(p[3]);
                            return KQaOpen::route(p[0], 0, std::move(args));
                        });
}
