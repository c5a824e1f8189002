#pragma once

#include <QString>
#include <QUrl>

/// The program's rules about hosts and origins, in one place: default ports, same-origin
/// checks, the maker's own hosts and the loopback targets of the development host map. Pure
/// functions of their arguments and the build settings; any thread.
namespace KHostRules {

/// The port a URL of `scheme` uses when it names none: 443 for "https" and "wss", else 80.
[[nodiscard]] int defaultPort(const QString &scheme);
/// Whether scheme, host and port (default ports filled in) of both URLs are the same.
[[nodiscard]] bool sameOrigin(const QUrl &a, const QUrl &b);
/// Whether `host` is `domain` itself or lies below it; an empty domain contains nothing.
/// Case-insensitive.
[[nodiscard]] bool isWithin(const QString &host, const QString &domain);
/// Whether `host` belongs to the maker: its domain or its web domain, or a host below either.
[[nodiscard]] bool isMakerHost(const QString &host);
/// Whether `host` (already normalised) may be one of the maker's workspaces: the core host or
/// a host below the maker's domain.
[[nodiscard]] bool isMakerWorkspaceHost(const QString &host);
/// Whether a host names this computer: "127.0.0.1", "::1" or "localhost".
[[nodiscard]] bool isLoopbackHost(const QString &host);

} // namespace KHostRules
