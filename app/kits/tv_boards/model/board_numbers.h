#pragma once

#include <QtGlobal>

/// The number rules the boards' pages share: whole figures and timer periods read from a board
/// map's numbers. Pure; any thread.
namespace tvb::production {

/// `value` truncated to a whole number (beyond ±1e15 held there); 0 when not finite.
[[nodiscard]] qint64 whole(double value);
/// A period in milliseconds: `value` truncated, `fallback` when not above 0, kept to lo..hi.
[[nodiscard]] qint64 clampedPeriod(double value, qint64 fallback, qint64 lo, qint64 hi);

} // namespace tvb::production
