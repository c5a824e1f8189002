#include "nav/pending_routes.h"

#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/web_native_route.h"

#include <QSet>

// Pages of the web application whose native screens belong to areas not built yet. When an
// area lands, its rows move into its registerArea.

void kAddPendingWebRoutes(KAreaRegistry &registry)
{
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
}
