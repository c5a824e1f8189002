#pragma once

#include <chrono>

/// One factor for the delays of the background services (the doorbell's checks and polls, the
/// event streams' retries and silence limit, the translation refresh): 1 in the program; tests
/// lower it to run those services quickly. Read when a delay starts. The delays run on
/// `KTimers`, so tests rather move a manual clock past them. UI thread.
class KTimingScale final {
public:
    KTimingScale() = delete;

    [[nodiscard]] static double factor();
    /// A factor at or below 0 counts as 1.
    static void setFactor(double factor);
    /// `delay` scaled, in milliseconds; a positive delay stays at least 1 ms.
    [[nodiscard]] static int ms(std::chrono::milliseconds delay);
};
