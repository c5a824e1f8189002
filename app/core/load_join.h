#pragma once

#include <QObject>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <memory>

/// One load that several callers may wait for: the model that starts it keeps it as its
/// pending load, later callers join it, and everyone resumes when `finish()` runs. Held by
/// `std::shared_ptr` so a waiter outlives the model's own reference. UI thread.
class KLoadJoin final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] bool done() const { return m_done; }
    void finish()
    {
        m_done = true;
        Q_EMIT finished();
    }
    /// Completes once the load has finished (at once when it already has).
    static QCoro::Task<void> wait(std::shared_ptr<KLoadJoin> load)
    {
        if (!load->done())
            co_await qCoro(load.get(), &KLoadJoin::finished);
    }

Q_SIGNALS:
    void finished();

private:
    bool m_done = false;
};
