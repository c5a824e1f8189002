#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

class KAreaRegistry;
struct KRouteRow;

/// The route keys, route table rows, web links and work-habits pages of screens whose areas
/// are not built yet, with the list of those screens. When an area is built it moves its
/// rows and handlers from here into its own `registerArea`.
namespace area::pending {
void registerArea(KAreaRegistry &registry);
}

/// The web application's pages that open screens of areas not built yet (part of
/// `area::pending::registerArea`).
void kAddPendingWebRoutes(KAreaRegistry &registry);

/// The route table's rows (nav/route_table.inc): screens no area builds yet.
[[nodiscard]] QList<KRouteRow> kPendingRouteRows();

/// How the QA run opens the route entries of those screens (part of
/// `area::pending::registerArea`).
void kAddPendingQaEntries(KAreaRegistry &registry);
