#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// The native route a web link maps to: a route key (possibly "key:argument"), a record id
/// (0 for none) and route arguments (texts, integers or flags). Value type.
struct WebNativeRoute {
    QString route;
    qint64 id = 0;
    kjson::Object args;
};

/// The native route of a link to a page of the workspace's web application, or none. Only
/// relative links and links to the workspace's own host and port pass (in the core workspace
/// also "/system/" links on the maker's web domain); a foreign host, another scheme, user
/// information, television links (tv=1, kiosk=1) and unexpected or repeated query keys give
/// none. Reads the current workspace; never throws; UI thread.
[[nodiscard]] std::optional<WebNativeRoute> kWebNativeRoute(const QString &link);
/// The developer area's part of `kWebNativeRoute` (links under "/modules/developer"); applies
/// no host rule of its own.
[[nodiscard]] std::optional<WebNativeRoute> kDxNativeRoute(const QString &link);
