#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

/// Coalesces requests into one call on the next turn of the event loop: however often
/// `request()` is called before then, `call` runs once. Several models that notify together
/// (a menu and the session, say) thus rebuild a view once. Kept as a member of `context`,
/// which also ends a pending call when it goes. UI thread.
class KQueuedCall final {
public:
    KQueuedCall(QObject *context, std::function<void()> call)
        : m_context(context), m_call(std::move(call))
    {
    }
    KQueuedCall(const KQueuedCall &) = delete;
    KQueuedCall &operator=(const KQueuedCall &) = delete;

    void request()
    {
        if (m_queued)
            return;
        m_queued = true;
        QTimer::singleShot(0, m_context, [this] {
            m_queued = false;
            m_call();
        });
    }
    [[nodiscard]] bool pending() const { return m_queued; }

private:
    QObject *m_context;
    std::function<void()> m_call;
    bool m_queued = false;
};
