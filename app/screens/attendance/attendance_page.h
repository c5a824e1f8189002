#pragma once

#include "core/json.h"
#include "screens/attendance/attendance.h"
#include "screens/attendance/model/punch_options.h"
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

/// The location gate's state on screen.
enum class GateState { Off, Locating, NoGps };

/// The gate state for the gate (none: off), the reading held and whether a reading runs.
[[nodiscard]] GateState gateState(const std::optional<AttendanceClockGate> &gate, bool locating,
                                  bool hasReading);
/// The places a punch may be made from, as the confirmation lists them.
[[nodiscard]] QList<ClockLocation> locations(const AttendancePunchOptions &options);
/// "12 min" → "12分" in Japanese; unchanged in every other language.
[[nodiscard]] QString minutes(const QString &text, const QString &lang);
/// A link whose only query is one valid `date=YYYY-MM-DD` rewritten to `month=YYYY-MM`;
/// nothing for any other link.
[[nodiscard]] std::optional<QString> dateToMonthLink(const QString &link);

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
