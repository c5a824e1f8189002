#include "kits/tv_ai/ai_share.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace ai_share {

using aikit::HelperTask;

/// A short wait of a spinning thread: the processor is told so where it can be.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

/// How long a thread waiting for the helper's part spins before it sleeps: a part being drawn
/// is done within that, and a sleeping thread may take as long to wake.
constexpr std::chrono::microseconds kSpinning{100};

/// The second thread of the frame passes: one slot for the task handed to it, begun by it
/// alone. It spins between tasks while a `HelperAwake` lives, and sleeps otherwise.
class Helper {
public:
    Helper() : m_thread([this] { loop(); }) {}
    ~Helper()
    {
        m_stop.store(true, std::memory_order_release);
        wake();
        m_thread.join();
    }
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;

    static Helper &instance()
    {
        static Helper helper;
        return helper;
    }
    static bool onHelper() { return t_onHelper; }

    bool hand(HelperTask &task)
    {
        HelperTask *free = nullptr;
        if (!m_slot.compare_exchange_strong(free, &task, std::memory_order_acq_rel))
            return false;
        wake();
        return true;
    }
    bool takeBack(HelperTask &task)
    {
        HelperTask *handed = &task;
        return m_slot.compare_exchange_strong(handed, nullptr, std::memory_order_acq_rel);
    }
    /// Returns once `task`, begun here, is done; meanwhile runs what the helper offers.
    void wait(const HelperTask &task)
    {
        auto until = std::chrono::steady_clock::now() + kSpinning;
        for (int n = 1;; ++n) {
            const std::uint32_t seen = m_done.load(std::memory_order_acquire);
            if (task.state.load(std::memory_order_acquire) == 2)
                return;
            if (m_offer.load() != nullptr) {
                // Entered before the offer is read again: a helper withdrawing it waits for
                // this thread to leave it (both sides' steps in one total order).
                m_inOffer.fetch_add(1);
                if (HelperTask *offered = m_offer.load())
                    offered->run(*offered);
                m_inOffer.fetch_sub(1);
                until = std::chrono::steady_clock::now() + kSpinning;
                continue;
            }
            if (n % 64 != 0 || std::chrono::steady_clock::now() < until) {
                relax();
                continue;
            }
            // Woken by the task done or an offer.
            m_done.wait(seen, std::memory_order_acquire);
        }
    }
    bool offer(HelperTask &task)
    {
        if (!t_onHelper)
            return false;
        m_offer.store(&task);
        m_done.fetch_add(1, std::memory_order_release);
        m_done.notify_all();
        return true;
    }
    void withdraw()
    {
        m_offer.store(nullptr);
        while (m_inOffer.load() != 0)
            relax();
    }
    void awake(int change)
    {
        if (m_awake.fetch_add(change, std::memory_order_acq_rel) == 0 && change > 0)
            wake();
    }

private:
    void wake()
    {
        m_signal.fetch_add(1, std::memory_order_release);
        m_signal.notify_one();
    }
    void loop()
    {
        t_onHelper = true;
        unsigned spins = 0;
        for (;;) {
            const std::uint32_t seen = m_signal.load(std::memory_order_acquire);
            if (m_stop.load(std::memory_order_acquire))
                return;
            HelperTask *task = m_slot.load(std::memory_order_acquire);
            if (task && task != busy() &&
                m_slot.compare_exchange_strong(task, busy(), std::memory_order_acq_rel)) {
                task->state.store(1, std::memory_order_relaxed);
                task->run(*task);
                // The slot is free before the task is told done: its thread may hand another
                // at once. Nothing of the task is touched once it is told.
                m_slot.store(nullptr, std::memory_order_release);
                task->state.store(2, std::memory_order_release);
                m_done.fetch_add(1, std::memory_order_release);
                m_done.notify_all();
                continue;
            }
            if (m_awake.load(std::memory_order_acquire) > 0) {
                // Now and then the processor is offered to another thread ready on it (the
                // frame's own, where both share one).
                if (++spins % 256 == 0)
                    std::this_thread::yield();
                else
                    relax();
                continue;
            }
            m_signal.wait(seen, std::memory_order_acquire);
        }
    }
    /// The slot's mark while a task runs.
    HelperTask *busy() { return reinterpret_cast<HelperTask *>(&m_slot); }

    std::atomic<HelperTask *> m_slot{nullptr};
    /// Parts of the helper's own pass offered to the thread waiting for it, and whether that
    /// thread is in them.
    std::atomic<HelperTask *> m_offer{nullptr};
    std::atomic<int> m_inOffer{0};
    std::atomic<int> m_awake{0};
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint32_t> m_signal{0};
    /// Counts the tasks done and the offers, for a thread sleeping until its own task is done
    /// (a task is not touched once done: its owner may end it).
    std::atomic<std::uint32_t> m_done{0};
    static thread_local bool t_onHelper;
    std::thread m_thread;
};

thread_local bool Helper::t_onHelper = false;

} // namespace ai_share

namespace aikit {

bool handToHelper(HelperTask &task)
{
    if (ai_share::Helper::onHelper())
        return false;
    task.state.store(0, std::memory_order_relaxed);
    return ai_share::Helper::instance().hand(task);
}

bool takeBackFromHelper(HelperTask &task)
{
    return ai_share::Helper::instance().takeBack(task);
}

void waitForHelper(HelperTask &task)
{
    ai_share::Helper::instance().wait(task);
}

bool offerFromHelper(HelperTask &task)
{
    return ai_share::Helper::onHelper() && ai_share::Helper::instance().offer(task);
}

void withdrawOffer()
{
    ai_share::Helper::instance().withdraw();
}

HelperAwake::HelperAwake()
{
    if (!ai_share::Helper::onHelper())
        ai_share::Helper::instance().awake(1);
}

HelperAwake::~HelperAwake()
{
    if (!ai_share::Helper::onHelper())
        ai_share::Helper::instance().awake(-1);
}

BesideWork::BesideWork(std::function<void()> work, bool shared)
{
    m_task.work = std::move(work);
    m_task.run = [](HelperTask &task) { static_cast<Task &>(task).work(); };
    m_handed = shared && handToHelper(m_task);
    if (!m_handed) {
        m_task.work();
        m_joined = true;
    }
}

BesideWork::~BesideWork()
{
    join();
}

void BesideWork::join()
{
    if (m_joined)
        return;
    m_joined = true;
    if (takeBackFromHelper(m_task))
        m_task.work();
    else
        waitForHelper(m_task);
}

} // namespace aikit
