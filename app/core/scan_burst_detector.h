#pragma once

#include "core/scan_table.h"

#include <QString>

#include <functional>

/// Tells a keyboard-wedge reader's burst of key presses from human typing. The owner feeds it
/// every printable character and every Enter or Tab with the key event's time (milliseconds
/// on any steady clock); a finished burst goes to the burst handler. A burst ends with a suffix
/// key or with silence: the detector does not keep time itself but asks its silence timer to
/// call `silenceEnded()` after a number of milliseconds (the owner uses a one-shot timer; tests
/// call it themselves), so every decision follows the times it was given.
///
/// Limits come from the `ScanTable`; in lenient mode (set by the owner at a burst's first
/// character) a burst needs only `minCharsSuffix` characters at any speed, a reset gap of
/// 700 ms and a silence of 320 ms. The buffer never grows beyond `maxLen` characters. Not
/// thread-safe; one owner.
class ScanBurstDetector final {
public:
    /// A finished burst: its characters, how it ended ("enter", "tab", "none"), its character
    /// count and the average milliseconds between characters (one decimal; 999 below two).
    using BurstHandler =
        std::function<void(const QString &raw, const QString &suffix, int count, double msPerChar)>;
    /// Arms the silence timer for `ms` milliseconds, or cancels it when `ms` is negative.
    using SilenceTimer = std::function<void(int ms)>;

    static constexpr double kLenientResetGapMs = 700;
    static constexpr int kLenientSilenceMs = 320;
    /// After a burst ended by silence, a late reader Enter or Tab is swallowed until this long
    /// past the silence end.
    static constexpr double kLateSuffixMs = 300;

    explicit ScanBurstDetector(const ScanTable &table = ScanTable::shared());

    void setBurstHandler(BurstHandler handler) { m_onBurst = std::move(handler); }
    void setSilenceTimer(SilenceTimer timer) { m_silenceTimer = std::move(timer); }

    /// Adds one character (one code point) typed at `time`.
    void addChar(const QString &character, double time);
    /// Enter or Tab ("enter", "tab") at `time`. True when the key is consumed (a burst ended
    /// with it, or a late reader suffix was swallowed); false when it should reach the focused
    /// control, which with `passToField` includes a burst the field takes itself.
    bool suffix(const QString &name, bool passToField, double time);
    /// The burst test on the current buffer (with a suffix key or ended by silence).
    [[nodiscard]] bool isBurst(bool withSuffix = false) const;
    /// Forgets the current burst (the late-suffix window and lenient mode stay).
    void reset();
    /// The silence timer fired: the burst ends with suffix "none" when it passes the test.
    void silenceEnded();

    [[nodiscard]] bool isEmpty() const { return m_count == 0; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] const QString &buffer() const { return m_buffer; }
    [[nodiscard]] bool lenient() const { return m_lenient; }
    void setLenient(bool lenient) { m_lenient = lenient; }
    [[nodiscard]] double swallowUntil() const { return m_swallowUntil; }
    [[nodiscard]] const ScanTable &table() const { return m_table; }

private:
    [[nodiscard]] double averageGap() const;
    void finish(const QString &suffix);

    const ScanTable &m_table;
    BurstHandler m_onBurst;
    SilenceTimer m_silenceTimer;
    QString m_buffer;
    int m_count = 0;
    double m_firstAt = 0;
    double m_lastAt = 0;
    double m_swallowUntil = 0;
    bool m_lenient = false;
};
