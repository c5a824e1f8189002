#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

class QWidget;
class KScreenVisibility;
class KTimer;

/// A periodic timer bound to a screen: it runs only while the screen is on show
/// (`KScreenVisibility`), pauses while it is hidden and, when the screen shows again after
/// having run before, runs the work once at once and then once per period from that moment.
/// Created by `screenPeriodic`; a child of the screen, so it ends with it. `cancel` is final.
/// Its timers come from `KTimers`.
/// UI thread only.
class KScreenTimer final : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(KScreenTimer *)>;

    /// Stops for good: no further runs, whatever the screen does. A second call does nothing.
    void cancel();
    /// True until cancelled, also while paused.
    [[nodiscard]] bool isActive() const { return !m_cancelled; }
    /// How many times the work ran.
    [[nodiscard]] int tick() const { return m_ticks; }
    /// True while the periodic timer runs (the screen is on show).
    [[nodiscard]] bool isRunning() const;

private:
    friend KScreenTimer *screenPeriodic(QWidget *, std::chrono::milliseconds, Callback);
    KScreenTimer(KScreenVisibility *visibility, std::chrono::milliseconds period, Callback callback,
                 QObject *parent);
    KScreenTimer(); // already cancelled
    void onVisibility(bool visible);
    void fire();

    QPointer<KScreenVisibility> m_visibility;
    Callback m_callback;
    KTimer *m_periodic = nullptr;
    KTimer *m_catchUp = nullptr;
    bool m_cancelled = false;
    bool m_started = false;
    int m_ticks = 0;
};

/// Gives `screen` a periodic timer that runs `callback` every `period` while the screen is on
/// show. The first showing starts the period without an immediate run; a showing after a pause
/// runs the work once at once. For a removed screen (nullptr) the result is a timer that is
/// already cancelled and never runs. The timer belongs to the screen.
KScreenTimer *screenPeriodic(QWidget *screen, std::chrono::milliseconds period,
                             KScreenTimer::Callback callback);
