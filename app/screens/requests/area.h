#pragma once

#include "nav/web_native_route.h"

class KAreaRegistry;

/// The attendance request form.
namespace area::requests {
void registerArea(KAreaRegistry &registry);
}

/// A web page that shows one attendance request of `kind` ("absence", "overtime",
/// "correction"): its detail when the link names a request ("id"), else the `fallback` route.
/// `kind` and `fallback` are literals.
[[nodiscard]] KWebRouteRow kRequestDetailWebRow(const char *kind, const char *fallback);
