#pragma once

// The readers and the link opener the organisation area's server-composed pages share
// (the readers in model/, the rest in masters_screen.cpp).

#include "core/json.h"
#include "screens/organisation/model/org_common.h"
#include "ui/kit/chips.h"

#include <QColor>

#include <functional>
#include <optional>

/// The readers the organisation pages share.
namespace orgpage {
/// Opens `destination` through `KNav::open`; the route "none" opens nothing.
void open(const OrgDestination &destination);
/// The counter chips of a list page's `stats` (label, value — "0" when empty — and the colour
/// `colourOf` gives the stat's `key`).
[[nodiscard]] QList<KStat>
statChips(const kjson::Object &holder,
          const std::function<std::optional<QColor>(const QString &)> &colourOf);
/// The counter chips of `stats` already read.
[[nodiscard]] QList<KStat>
statChips(const QList<OrgStat> &stats,
          const std::function<std::optional<QColor>(const QString &)> &colourOf);
} // namespace orgpage
