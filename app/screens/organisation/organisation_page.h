#pragma once

// The readers and the link opener the organisation area's server-composed pages share
// (defined in masters_screen.cpp).

#include "core/json.h"
#include "nav/route_open.h"
#include "ui/kit/chips.h"

#include <QColor>

#include <functional>
#include <optional>

/// Where a link of the organisation pages leads: the route key and the navigation's values.
struct OrgDestination {
    QString route;
    KOpenParams params;
};

/// The readers the organisation pages share.
namespace orgpage {
/// A link's destination: `route` as text, `id` (a number or a text that reads as one) cut to
/// a whole number, `url`, `args` when it is an object, and `label`.
[[nodiscard]] OrgDestination destination(const kjson::Object &item, const QString &label);
/// Opens `destination` through `KNav::open`; the route "none" opens nothing.
void open(const OrgDestination &destination);
/// The counter chips of a list page's `stats` (label, value — "0" when empty — and the colour
/// `colourOf` gives the stat's `key`).
[[nodiscard]] QList<KStat>
statChips(const kjson::Object &holder,
          const std::function<std::optional<QColor>(const QString &)> &colourOf);
} // namespace orgpage
