/*
 * Registers the screens and routes still waiting for an area, from two tables that macros expand
 * out of include files at compile time. `registerArea` also adds the web routes and QA entries.
 */
#include "nav/pending_routes.h"

#include "nav/area_registry.h"

#include <initializer_list>

namespace {

// Lists rather than arrays: both tables may be empty.
constexpr std::initializer_list<KRouteRowData> kPendingRows = {
#define K_ROUTE(key, className, values) {key, className, values},
#include "nav/route_table.inc"
#undef K_ROUTE
};

constexpr std::initializer_list<const char *> kPendingScreens = {
#define K_PENDING(className) className,
#include "nav/pending_screens.inc"
#undef K_PENDING
};

} // namespace

QList<KRouteRow> kPendingRouteRows()
{
    // Built from the same table that `registerArea` reads, so the two cannot differ, and no
    // registry is needed.
    QList<KRouteRow> rows;
    for (const KRouteRowData &row : kPendingRows)
        rows.append(row.row());
    return rows;
}

void area::pending::registerArea(KAreaRegistry &registry)
{
    for (const char *className : kPendingScreens)
        registry.addPendingScreen(QString::fromLatin1(className));
    for (const KRouteRowData &row : kPendingRows)
        registry.addRouteRow(row.row());
    kAddPendingWebRoutes(registry);
    kAddPendingQaEntries(registry);
}
