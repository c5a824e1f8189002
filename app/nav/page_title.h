#pragma once

/// The dynamic property that names a pushed page's title (a text), which the desktop tab
/// holding it shows: set by the page itself (a floor screen from its label), or by `KNav::open`
/// from the route it opened. UI thread.
inline constexpr char kPageTitleProperty[] = "pageTitle";
