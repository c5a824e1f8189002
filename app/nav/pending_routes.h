#pragma once

class KAreaRegistry;

/// The route keys, route table rows, web links and work-habits pages of screens whose areas
/// are not built yet, with the list of those screens. When an area is built it moves its
/// rows and handlers from here into its own `registerArea`.
namespace area::pending {
void registerArea(KAreaRegistry &registry);
}

/// The web application's pages that open screens of areas not built yet (part of
/// `area::pending::registerArea`).
void kAddPendingWebRoutes(KAreaRegistry &registry);
