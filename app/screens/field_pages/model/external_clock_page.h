#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

namespace area::field_pages {

/// A route a trip may take: the key it posts and its chip's text.
struct ExternalClockRoute {
    QString key;
    QString label;
};

/// The answer of external_clock_page.php: the member of staff's clock state ("ready",
/// "external_active", …) with every text of the page. Texts as they come (`str`: a number as
/// its digits, "" for none); `event_day` only for the JSON literal true. A `routes` that is
/// neither a list nor null fails the load (`KShapeError`), its entries that are not maps are
/// skipped; a `labels` that is no map reads as an empty one. Value type.
struct ExternalClockPage {
    QString title;
    QString name;
    QString state;
    bool eventDay = false;
    QString eventLabel;
    QString eventName;
    QString inTime;
    QString inLocation;
    QList<ExternalClockRoute> routes;
    /// The page's texts; `label` gives "" for a key without one.
    QHash<QString, QString> labels;

    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static ExternalClockPage fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
