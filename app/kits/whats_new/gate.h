#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>

class VelmarWhatsNew;

/// Wraps the signed-in shell: shows `child` unchanged and, `delay` after it was built, once
/// per run, asks the controller whether release notes are due and presents them, but only
/// while the gate is topmost (no page or in-window dialog over it); otherwise it retries every
/// 2 s (every 5 s after 30 tries). Owns `child`. UI thread.
class VelmarWhatsNewGate final : public QWidget {
    Q_OBJECT
public:
    VelmarWhatsNewGate(VelmarWhatsNew *whatsNew, QWidget *child,
                       std::chrono::milliseconds delay = std::chrono::milliseconds(900),
                       QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] int attempts() const { return m_attempts; }

    /// The retry waits (tests shorten them).
    static void setRetryDelays(std::chrono::milliseconds early, std::chrono::milliseconds late);

private:
    void attempt();
    void later();
    [[nodiscard]] bool ready() const;
    QCoro::Task<void> run();

    QPointer<VelmarWhatsNew> m_whatsNew;
    QPointer<QWidget> m_child;
    QTimer m_timer;
    int m_attempts = 0;
};
