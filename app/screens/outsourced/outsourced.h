#pragma once

// The face of the outsourced workers area. Peers open the registry by route ("outsourced",
// with a worker "id" or "new"); nothing else is shared yet.

/// The route key of the registry.
inline constexpr const char *kOutsourcedRoute = "outsourced";
