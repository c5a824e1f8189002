#pragma once

#include <chrono>

class QRect;
class QWidget;

/// How a page or a full-window overlay comes and goes: sliding in from the right edge,
/// fading, or at once.
enum class KTransition { Slide, Fade, None };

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

    /// Puts `widget` where `transition` has it when `shown` (0 gone, 1 in place) of its way
    /// to `home`, its geometry at rest: Slide moves it in from the right edge of `home`, Fade
    /// sets its opacity through a graphics effect of its own (which `settle` removes), None
    /// leaves it at rest.
    static void place(QWidget *widget, KTransition transition, double shown, const QRect &home);
    /// Puts `widget` at rest at `home`, fully opaque, without the fade's effect.
    static void settle(QWidget *widget, const QRect &home);
};
