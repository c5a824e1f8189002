#pragma once

#include "core/json.h"
#include "screens/attendance/attendance.h"
#include "ui/clock/clock_confirm_modal.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Tolerant readers of the attendance pages (punch clock, hub, profile) and the punch clock's
/// derived values. Pure functions over decoded JSON; any thread.
namespace attpage {

/// A JSON number cut to an integer: none for a missing, null, non-number or non-finite value;
/// 0 for a number beyond 64 bits.
[[nodiscard]] std::optional<qint64> integer(const kjson::Value *value);
[[nodiscard]] inline qint64 integer(const kjson::Object &object, std::string_view key,
                                    qint64 fallback)
{
    return integer(kjson::at(object, key)).value_or(fallback);
}

/// The location gate's state on screen.
enum class GateState { Off, Locating, NoGps };

/// The gate: `clock_gate` of the attendance page when it is an object whose `enabled` is set,
/// else the empty object (the gate is off).
[[nodiscard]] kjson::Object gate(const kjson::Object &attendancePage);
[[nodiscard]] bool assignedSite(const kjson::Object &gate);
/// The gate state for the reading held and whether a reading runs.
[[nodiscard]] GateState gateState(const kjson::Object &gate, bool locating, bool hasReading);
/// The places a punch may be made from (missing or null: the one place "EMPRESA").
[[nodiscard]] QList<ClockLocation> locations(const kjson::Object &attendancePage);
/// Whether leaving offers the break: "out", a break may start and none is open.
[[nodiscard]] bool offersBreak(const QString &action, const kjson::Object &attendancePage);
/// "12 min" → "12分" in Japanese; unchanged in every other language.
[[nodiscard]] QString minutes(const QString &text, const QString &lang);
/// A link whose only query is one valid `date=YYYY-MM-DD` rewritten to `month=YYYY-MM`;
/// nothing for any other link.
[[nodiscard]] std::optional<QString> dateToMonthLink(const QString &link);

/// A JSON number cut to an int for the minute formatters (clamped to the int range; missing,
/// null or another type: `fallback`).
[[nodiscard]] int minutesOf(const kjson::Object &object, std::string_view key, int fallback = 0);
/// A count or minutes the way the monthly report reads them: a number's whole part, a text
/// holding a whole number, anything else 0; clamped to the int range.
[[nodiscard]] int wholeOf(const kjson::Object &object, std::string_view key);
/// Minutes as "H:MM" keeping the sign of a negative count: 75 → "1:15", -30 → "-0:30".
[[nodiscard]] QString hm(qint64 minutes);
/// The month of a text that reads exactly "YYYY-MM"; else the empty text.
[[nodiscard]] QString monthOrEmpty(const QString &month);

/// The company clock's time of day for the device time `nowMs` (ms since the epoch), the
/// skew and the zone offset (none: the device's own zone).
[[nodiscard]] QTime companyTime(qint64 nowMs, qint64 skewMs, std::optional<qint64> offsetSeconds);
/// The skew of a clock first shown at `nowMs` for the server's epoch seconds (≤ 0: none).
[[nodiscard]] qint64 clockSkew(qint64 epochSeconds, qint64 nowMs);

} // namespace attpage
