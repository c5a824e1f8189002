#include "nav/pending_routes.h"

#include "nav/area_registry.h"
#include "nav/web_native_route.h"

// Pages of the web application whose native screens belong to areas not built yet. When an
// area lands, its rows move into its registerArea.

void kAddPendingWebRoutes(KAreaRegistry &registry)
{
    Q_UNUSED(registry);
}
