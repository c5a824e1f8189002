#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

/// One figure of an event card: the metric's key (which caption it takes) and its number.
struct DadiEventMetric {
    QString key;
    double value = 0;
};

/// One event of the list: its id (by the workflow number rule, `kjson::commaReal`, cut to a whole
/// number), texts as they come, and the `metrics` members that are JSON numbers, in the
/// server's order (a `metrics` that is not a map reads as none).
struct DadiEventRow {
    qint64 id = 0;
    QString title;
    QString city;
    QString owner;
    QString dates;
    QString statusLabel;
    QList<DadiEventMetric> metrics;

    [[nodiscard]] static DadiEventRow fromJson(const kjson::Object &item);
    /// Whether the event passes the search text: its title, city or owner holds it, case
    /// folded; an empty text passes every event.
    [[nodiscard]] bool matches(const QString &query) const;
};

/// The events list (`dadi_events.php?show=`). No answer fails the load: texts read as they
/// come (a number as its digits, a missing member or another kind as ""), `can_create` only as
/// the literal true, the three `counts` by the workflow number rule (0 when missing or not a
/// map), `items` of another kind as none and its entries that are not maps skipped; a `copy`
/// that is not a map reads as no texts, and a missing text reads "". Value type.
struct DadiEventsPage {
    bool canCreate = false;
    double upcoming = 0;
    double past = 0;
    double all = 0;
    QList<DadiEventRow> items;
    kjson::Labels copy;

    /// The count of a filter ("upcoming", "past", "all"; 0 for any other).
    [[nodiscard]] double count(QStringView filter) const;
    /// The text of `copy` under `key`, "" when there is none.
    [[nodiscard]] QString text(QStringView key) const { return copy.entries.value(key.toString()); }

    [[nodiscard]] static DadiEventsPage fromJson(const kjson::Object &answer);
};

/// The editor's answer (`dadi_events.php?id=&edit=1`, `?new=1`). No answer fails the load.
/// `schema` (the field specs the form shows) and `record` (sent back whole with every key when
/// saved) are free-form server blocks the form and the save rules read; `schema` entries that
/// are not maps are skipped and a `record` that is not a map reads as empty. `can_edit` and
/// `can_create` count only as the literal true; `copy` reads as in the list. Value type.
struct DadiEventEditPage {
    QList<kjson::Object> schema;
    kjson::Object record;
    bool canEdit = false;
    bool canCreate = false;
    kjson::Labels copy;

    [[nodiscard]] QString text(QStringView key) const { return copy.entries.value(key.toString()); }

    [[nodiscard]] static DadiEventEditPage fromJson(const kjson::Object &answer);
};
