#pragma once

#include "core/json.h"
#include "nav/route_open.h"

#include <QList>
#include <QString>

/// Where a link of the organisation pages leads: the route key and the navigation's values.
struct OrgDestination {
    QString route;
    KOpenParams params;
};

/// One counter of a list page's `stats`: its label, its value ("0" when empty) and the key its
/// colour follows.
struct OrgStat {
    QString label;
    QString value;
    QString key;

    /// The counters of `holder`'s `stats`; a `stats` that is not a list reads as none and its
    /// entries that are not maps are skipped.
    [[nodiscard]] static QList<OrgStat> listOf(const kjson::Object &holder);
};

namespace orgpage {
/// A link's destination: `route` as text, `id` (a number or a text that reads as one) cut to
/// a whole number, `url`, `args` when it is an object, and `label`.
[[nodiscard]] OrgDestination destination(const kjson::Object &item, const QString &label);
} // namespace orgpage

namespace masters {
/// Whether a card with `route` opens a native screen: the route is none of "web", "browser",
/// "none", "".
[[nodiscard]] bool isNativeRoute(const QString &route);
/// A card's or action's destination: an empty route reads as "web".
[[nodiscard]] OrgDestination destination(const kjson::Object &item, const QString &label);
} // namespace masters
