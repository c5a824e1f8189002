#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

/// A timer of the program's time-driven services (screen periods, debounced saves). They are
/// made through `KTimers`, so tests can swap the clock behind them for one they move by hand.
/// Single-shot or repeating; `start` restarts. UI thread.
class KTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    [[nodiscard]] bool isSingleShot() const { return m_singleShot; }
    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    [[nodiscard]] std::chrono::milliseconds interval() const { return m_interval; }
    /// A precise timer keeps its interval to the millisecond (`Qt::PreciseTimer`), for a frame
    /// clock; others may fire up to 5 % late (`Qt::CoarseTimer`). Takes effect at `start`.
    void setPrecise(bool precise) { m_precise = precise; }
    [[nodiscard]] bool isPrecise() const { return m_precise; }

    /// Starts (or restarts) with the interval set.
    virtual void start() = 0;
    void start(std::chrono::milliseconds interval)
    {
        m_interval = interval;
        start();
    }
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;

Q_SIGNALS:
    void timeout();

private:
    bool m_singleShot = false;
    bool m_precise = false;
    std::chrono::milliseconds m_interval{0};
};

/// Makes the program's timers: real ones (QTimer) unless a test installed its own factory, and
/// tells the time they run on (a steady clock, or the test's own). UI thread.
class KTimers final {
public:
    using Factory = std::function<KTimer *(QObject *parent)>;
    using Now = std::function<qint64()>;

    KTimers() = delete;
    /// A new timer owned by `parent`.
    [[nodiscard]] static KTimer *make(QObject *parent);
    /// Replaces the factory for timers made from now on; an empty one restores real timers.
    static void setFactory(Factory factory);

    /// Milliseconds on the timers' clock: a steady clock that never goes back, or the test's.
    [[nodiscard]] static qint64 now();
    /// Replaces the clock `now` reads; an empty one restores the steady clock.
    static void setNow(Now now);

    /// Calls `fn` once, `delay` from now, unless `context` is gone by then.
    static void singleShot(std::chrono::milliseconds delay, QObject *context,
                           std::function<void()> fn);
    /// Completes `delay` from now.
    [[nodiscard]] static QCoro::Task<void> sleep(std::chrono::milliseconds delay);
};
