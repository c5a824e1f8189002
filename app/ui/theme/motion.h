#pragma once

#include <chrono>

/// The one factor that every animation duration passes through. Tests and QA screenshot runs
/// set it to 0 so that animations end at once; the environment variable
/// `BRISEL_MOTION_FACTOR` sets the start value. UI thread only.
class KMotion final {
public:
    KMotion() = delete;

    [[nodiscard]] static double factor();
    /// Sets the factor (negative values count as 0).
    static void setFactor(double factor);
    /// A duration in milliseconds scaled by the factor, rounded; 0 when animations are off.
    [[nodiscard]] static int ms(int baseMs);
    [[nodiscard]] static std::chrono::milliseconds duration(int baseMs)
    {
        return std::chrono::milliseconds(ms(baseMs));
    }
    /// True when animations run at all (factor above 0).
    [[nodiscard]] static bool enabled() { return factor() > 0.0; }
};
