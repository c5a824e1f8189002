#pragma once

#include <QString>
#include <QUrl>

#include <optional>

/// The program's link helpers. Web links leave the program only through `kOpenWeb`, which
/// opens nothing but the maker's web domains and the current custom workspace's own host;
/// phone, mail and map links go to the desktop's URL handlers. UI thread (they read the
/// current workspace and call QDesktopServices); the URL builders are pure.

/// True when `url` is an http(s) URL of the maker's web domains (or their subdomains), or of
/// the current workspace's own host when that workspace has a custom domain.
[[nodiscard]] bool kIsTrustedWebUrl(const QString &url);
/// The same rule against an explicit custom workspace host (empty: none).
[[nodiscard]] bool kIsTrustedWebUrl(const QString &url, const QString &customWorkspaceHost);

/// Opens a trusted web URL in the system browser; returns whether the platform opened it.
/// An untrusted URL is never opened and yields false.
bool kOpenWeb(const QString &url);

/// "tel:" with the digits and "+" of `phone`; nothing when none remain.
[[nodiscard]] std::optional<QUrl> kTelUrl(const QString &phone);
/// "mailto:" with the trimmed address as its path; nothing without "@".
[[nodiscard]] std::optional<QUrl> kMailUrl(const QString &address);
/// The map service's search page for the trimmed address; nothing when it is blank.
[[nodiscard]] std::optional<QUrl> kMapUrl(const QString &address);
/// The map service's directions page to a position ("…/maps/dir/?api=1&destination=<lat>,<lng>",
/// six decimals each); nothing for a position that is not finite.
[[nodiscard]] std::optional<QUrl> kMapDirectionsUrl(double lat, double lng);

/// Launchers: open the URL above with the desktop's handler, when there is one. `kCall` tells
/// whether the desktop took the "tel:" link (false also when no digit remains); the others do
/// not report their outcome.
bool kCall(const QString &phone);
void kMail(const QString &address);
void kMap(const QString &address);
