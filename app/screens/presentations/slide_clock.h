#pragma once

#include <QObject>

#include <chrono>

class KTimer;

/// The progress of the slide on screen, 0 to 1 over `duration`, advanced by a repeating timer
/// (made through `KTimers`) against the timers' clock instead of by display frames: each tick
/// counts at least one tick interval and at most 250 ms, so a late timer catches up a little
/// and a long stall resumes where it stood. UI thread.
class DxSlideClock final : public QObject {
    Q_OBJECT
public:
    enum class Status { Dismissed, Forward, Completed };

    explicit DxSlideClock(std::chrono::milliseconds tick, QObject *parent = nullptr);

    void setDuration(std::chrono::milliseconds duration) { m_duration = duration; }
    [[nodiscard]] std::chrono::milliseconds duration() const { return m_duration; }
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] bool isRunning() const;

    /// Runs on from the current value; nothing when running or already at the end.
    void forward();
    /// Stops where it stands (value and status stay).
    void stop();
    /// Stops, then moves to `value` (held within 0 and 1): completed at 1, else dismissed.
    void setValue(double value);

Q_SIGNALS:
    void valueChanged(double value);
    void statusChanged(DxSlideClock::Status status);

private:
    void advance();
    void setStatus(Status status);

    std::chrono::milliseconds m_tick;
    std::chrono::milliseconds m_duration{14'000};
    double m_value = 0;
    Status m_status = Status::Dismissed;
    KTimer *m_timer = nullptr;
    qint64 m_last = 0;
};
