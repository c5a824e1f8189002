#pragma once

#include <QObject>

/// The start-up progress that the intro hands to the bootstrap: a value in 0..1 that only
/// grows. Shared by the intro and the bootstrap (a bootstrap may outlive the intro; reports
/// after `dispose` are ignored). UI thread.
class VelmarIntroProgress final : public QObject {
    Q_OBJECT
public:
    VelmarIntroProgress() = default;

    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] bool disposed() const { return m_disposed; }

    /// Stores x (NaN counts as 0, others clamped into 0..1) when it is larger than the value.
    void report(double x);
    /// Back to 0, listeners notified (a retry).
    void reset();
    /// Ignores every later report and drops the listeners.
    void dispose();

Q_SIGNALS:
    void changed(double value);

private:
    double m_value = 0;
    bool m_disposed = false;
};
