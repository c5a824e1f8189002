#pragma once

/// The dynamic property that names a pushed page's title (a text), which the desktop tab
/// holding it shows: set by the page itself (a floor screen from its label), or by `KNav::open`
/// from the route it opened. UI thread.
inline constexpr char kPageTitleProperty[] = "pageTitle";

/// The dynamic property that names the route key a pushed page was opened by (a module's key
/// for the "module" route), set by `KNav::open`: the desktop sidebar chooses the row of the
/// screen on top by it. UI thread.
inline constexpr char kPageRouteProperty[] = "pageRoute";
