#include "nav/pending_routes.h"

#include "core/workspace.h"
#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/web_native_route.h"

#include <QSet>

// Pages of the web application whose native screens belong to areas not built yet. When an
// area lands, its rows move into its registerArea.

void kAddPendingWebRoutes(KAreaRegistry &registry)
{
    registry.addWebRoute("/modules/projetos/work_order_quotations",
                         [](const QUrl &, const KWebQuery &q, qint64) {
                             return kWebOnlyTrimmed("quotations", q, {"q"});
                         });
    registry.addWebRoute(
        "/modules/events/view",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            const QString idText = q.trimmed("id");
            if (!KWorkspaceStore::instance().current().isCore() || !q.onlyOnce({"id"}) ||
                !kWebMatches("^[1-9][0-9]{0,8}$", idText))
                return std::nullopt;
            if (url.hasFragment() && url.fragment() != u"production")
                return std::nullopt;
            const qint64 id = kDecimal(idText);
            kjson::Object args;
            args["id"] = id;
            if (url.hasFragment())
                args["tab"] = "production";
            return kWebRoute("event", id, std::move(args));
        });
    registry.addWebRoute(
        "/purchase_receipts",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            if (url.hasFragment() || !q.onlyOnce({"q", "from"}))
                return std::nullopt;
            if (q.has("from") && q.value("from") != u"dadi_qr")
                return std::nullopt;
            kjson::Object args;
            kWebPutTrimmed(args, q, "q");
            return kWebRoute("receipts", 0, std::move(args));
        });
    registry.addWebRoute(
        "/purchase_receipt_detail",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            if (url.hasFragment() ||
                !q.onlyOnce({"ticket_id", "part_id", "purchase_order_ref", "return_to"}))
                return std::nullopt;
            qint64 numbers[2] = {0, 0};
            const char *names[2] = {"ticket_id", "part_id"};
            for (int i = 0; i < 2; ++i) {
                if (!q.has(names[i]))
                    continue;
                const std::optional<qint64> n = kDecimalValue(q.trimmed(names[i]));
                if (!n || *n < 1)
                    return std::nullopt;
                numbers[i] = *n;
            }
            const QString ref = q.trimmed("purchase_order_ref");
            if (ref.size() > 200 || (numbers[0] < 1 && ref.isEmpty()))
                return std::nullopt;
            kjson::Object args;
            for (int i = 0; i < 2; ++i) {
                if (numbers[i] >= 1)
                    args[names[i]] = numbers[i];
            }
            if (!ref.isEmpty())
                args["purchase_order_ref"] = kjson::jstr(ref);
            return kWebRoute("receipt_detail", 0, std::move(args));
        });

    // The developer area.
    registry.addWebRoute("/modules/developer/downloads", kWebFixedRow("downloads"));
    registry.addWebRoute(
        "/modules/developer/servicos/financeiro",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            if (url.hasFragment() || !q.onlyOnce({"fintab", "invsub", "costsub", "client"}))
                return std::nullopt;
            return kWebRoute("dx_finance", 0, q.asArgs());
        });
    registry.addWebRoute("/modules/developer/servicos/capa_institucional",
                         [](const QUrl &, const KWebQuery &q, qint64) {
                             return std::optional(kWebRoute("media_studio", 0, q.asArgs()));
                         });
}
