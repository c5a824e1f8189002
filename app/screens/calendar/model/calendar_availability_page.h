#pragma once

#include "core/json.h"
#include "core/json_shape.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

/// A time range of an availability row ("HH:MM" texts; `kind` "absence" for a leave).
struct AvailabilityRange {
    QString from;
    QString to;
    QString kind;
};

/// One person or resource of a day, with its free and busy ranges.
struct AvailabilityRow {
    QString type; ///< "resource" for a room or resource, else a person
    QString name;
    bool free = false;
    QList<AvailabilityRange> freeRanges;
    QList<AvailabilityRange> busyRanges;

    /// A row read as the page reads it (see `CalendarAvailabilityPage`).
    [[nodiscard]] static AvailabilityRow fromJson(const kjson::Object &row);
};

/// A free time of a candidate day; `start`, `end` and `rb` are what a pick hands back.
struct AvailabilitySlot {
    QString from;
    QString to;
    QString minutes; ///< the length as the server wrote it
    QString start;
    QString end;
    QString rb;
};

/// One day of the period.
struct AvailabilityDay {
    QString date;
    QString dowLabel;
    QString holiday;
    bool weekend = false;
    bool past = false;
    bool candidate = false;
    QList<AvailabilitySlot> freeSlots;
    QList<AvailabilityRow> rows;
    QStringList blockedBy;
};

/// A chosen person (id, name) or resource (key, label) of the selection.
struct AvailabilityMember {
    qint64 id = 0;
    QString key;
    QString name;
};

/// A period shortcut.
struct AvailabilityShortcut {
    QString key;
    QString label;
    QString start;
    QString end;
};

/// The answer of the availability finder (`calendar_availability_page.php`). `selection.users`
/// and `selection.resources` that are neither lists nor null make `fromJson` throw
/// `KShapeError` (a failed load, or the red banner over a page already shown); every
/// other malformed member reads as empty: texts as `kjson::str` reads them, flags true only
/// for the JSON true, numbers as `kjson::integer` reads them (0 for anything else), the other lists
/// (`shortcuts`, `days` and a day's `free_slots` and `rows`, a row's ranges) keep their map
/// entries, `blocked_by` its texts. `labels` reads whole as texts (a missing key reads "").
/// `can_create` blocks a new event only when it is the JSON false; the poll offers its create link
/// only when its `can_create` is the JSON true. `picker` is the picker sheet's lists, a free-form
/// block the sheet reads itself: kept as the server sent it (a value that is no map as an empty
/// map), none when missing or null. Value type.
struct CalendarAvailabilityPage {
    QString title;
    QString notice;
    bool reviewFixture = false;
    QHash<QString, QString> labels;
    QList<AvailabilityMember> users;
    QList<AvailabilityMember> resources;
    bool truncated = false;
    QString rangeStart;
    QString rangeEnd;
    bool rangeClamped = false;
    qint64 me = 0;
    bool createBlocked = false;
    qint64 maxPeriodDays = 0;
    /// The scheduling poll's link and text: the create pair when offered, else the list pair.
    QString pollLink;
    QString pollText;
    QList<AvailabilityShortcut> shortcuts;
    QList<AvailabilityDay> days;
    std::optional<kjson::Object> picker;

    [[nodiscard]] static CalendarAvailabilityPage fromJson(const kjson::Object &answer);
};
