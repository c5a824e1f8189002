#pragma once

#include <QEasingCurve>
#include <QObject>

#include <functional>

class KTimer;

/// A value easing from 0 to 1 over a duration, stepped by a timer made through `KTimers` and
/// read against the timers' clock, so a test moves it with its own clock. The duration passes
/// through `KMotion`: with animations off a start lands on 1 at once. `step` gets every new
/// value, the 0 of a start and the final 1 included. UI thread.
class DxTween final : public QObject {
public:
    DxTween(int baseMs, std::function<void(double)> step, QObject *parent,
            QEasingCurve curve = QEasingCurve::Linear);

    /// Runs again from 0.
    void start();
    /// Jumps to the end (1) without running.
    void finish();
    [[nodiscard]] bool running() const;
    [[nodiscard]] double value() const { return m_value; }

private:
    void advance();

    int m_baseMs;
    std::function<void(double)> m_step;
    QEasingCurve m_curve;
    KTimer *m_timer = nullptr;
    qint64 m_start = 0;
    int m_ms = 0;
    double m_value = 1;
};
