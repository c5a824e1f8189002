#pragma once

// Number texts of the drawing and model viewers' measuring: lengths, angles and areas with their
// units. Pure functions, any thread.

#include <QString>

/// `value` with `decimals` decimals: its exact binary value rounded to the nearest, halves away
/// from zero, a negative value keeping its "-" even when it rounds to zero; "," for "." when
/// `language` is "pt".
[[nodiscard]] QString cadFixed(const QString &language, double value, int decimals);

/// A length: "12.3 mm" ("12,3 mm" in Portuguese).
[[nodiscard]] QString cadMm(const QString &language, double mm);
/// An angle: "90.0°".
[[nodiscard]] QString cadDeg(const QString &language, double degrees);
/// An area: "99.99 mm²" below 100, "1234 mm²" from 100 on.
[[nodiscard]] QString cadArea(const QString &language, double squareMm);
