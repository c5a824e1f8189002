#pragma once

/// Durations of the runtime's transitions, scaled by the one animation factor (0 in tests and
/// QA screenshot runs: every transition then ends at once). UI thread.
namespace KRuntimeMotion {

/// `ms` scaled by the animation factor.
[[nodiscard]] int scaled(int ms);
/// Sets the animation factor (1 normal, 0 no motion).
void setFactor(double factor);
[[nodiscard]] double factor();

} // namespace KRuntimeMotion
