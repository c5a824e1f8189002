#pragma once

#include <QObject>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <memory>
#include <utility>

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
    /// The load a model has pending, or when it has none a new one that it keeps as `pending`
    /// and begins with `start(load)`: the load the caller then waits for.
    template <typename Start>
    [[nodiscard]] static std::shared_ptr<KLoadJoin> joinOrStart(std::shared_ptr<KLoadJoin> &pending,
                                                                Start &&start)
    {
        std::shared_ptr<KLoadJoin> load = pending;
        if (!load) {
            load = std::make_shared<KLoadJoin>();
            pending = load;
            std::forward<Start>(start)(load);
        }
        return load;
    }
    /// Ends `load`: the model lets go of it as its pending load (`pending`, null once the model
    /// is gone) and everyone waiting resumes.
    static void release(std::shared_ptr<KLoadJoin> *pending, const std::shared_ptr<KLoadJoin> &load)
    {
        if (pending && *pending == load)
            pending->reset();
        load->finish();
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
