#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// The answer of the driver shift calendar (`driver_shift_calendar_page.php`). No answer fails
/// the load: texts read as `kjson::str` does; `title` is taken when the member is there at all
/// (a null reads as ""), else the screen shows its own title; a missing or null `driver` reads
/// as "0" (every driver). `drivers` keeps its maps (id and label as texts; another kind reads as
/// none). `calendar` is the server-described month grid, a free-form block the page calendar
/// grid draws itself; none when it is not a map (the screen then waits for a load that brings
/// one). Value type.
struct DriverShiftCalendarPage {
    std::optional<QString> title;
    QString driver;
    QString month;
    QString filterLabel;
    QString allDrivers;
    /// The drivers to choose from, as (id, label).
    QList<std::pair<QString, QString>> drivers;
    std::optional<kjson::Object> calendar;

    [[nodiscard]] static DriverShiftCalendarPage fromJson(const kjson::Object &answer);
};
