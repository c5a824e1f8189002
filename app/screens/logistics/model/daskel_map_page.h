#pragma once

#include "core/json.h"
#include "core/map/mercator.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::logistics {

/// One point of an operation map: a driver or a stop of the answer.
struct DaskelMapPoint {
    QString key; ///< the list's name, a colon and the entry's id: "drivers:12"
    QString label;
    KLatLng position;
    bool driver = false;
    bool live = false;
};

/// The answer of the operation map ("daskel_map.php"), read once where it arrives. The screen
/// takes an answer only when `accepts` says so (protocol "map-preview-v1" as text, `fixture_only`
/// the value true, an `operation` map whose `id` is the asked operation as a JSON number); any
/// other answer is a failed load. Within an accepted answer nothing fails: the points are there
/// only when `operation.id` is a JSON integer of at least 1, and a driver or stop counts only
/// when it is a map with an integer `id`, the operation's `operation_id`, a text `label` and
/// JSON numbers `lat`/`lng` within ±90/±180 that are not both 0 (others are left out); a
/// driver is live only for `live` the value true. `hours` is the span the answer covers when
/// it is a JSON number. Value type.
struct DaskelMapPage {
    QList<DaskelMapPoint> drivers;
    QList<DaskelMapPoint> stops;
    /// The `operation.id` as sent (null when absent), none without an `operation` map: the
    /// preview keeps its selection while it stays the same.
    std::optional<kjson::Value> operationKey;
    std::optional<double> hours;

    /// The drivers then the stops, each list in its own order and only while its filter is on.
    [[nodiscard]] QList<DaskelMapPoint> points(bool withDrivers = true,
                                               bool withStops = true) const;

    /// Whether an answer is a map of operation `operationId`.
    [[nodiscard]] static bool accepts(const kjson::Object &answer, qint64 operationId);
    [[nodiscard]] static DaskelMapPage fromJson(const kjson::Object &answer);
};

} // namespace area::logistics
