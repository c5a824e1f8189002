#pragma once

// Work shared between the calling thread and the frame helper, a second thread kept for the
// frame passes that can use a second core, part by part.

#include <atomic>
#include <functional>

namespace aikit {

/// One piece of work handed to the frame helper. Internal to `shareParts` and `BesideWork`.
struct HelperTask {
    void (*run)(HelperTask &) = nullptr;
    /// 0 handed over, 1 begun on the helper, 2 done there.
    std::atomic<int> state{0};
};

/// Hands `task` to the frame helper: false (nothing handed) on the helper itself or while it
/// runs other work.
bool handToHelper(HelperTask &task);
/// Takes back a task the helper has not begun: false once it has.
bool takeBackFromHelper(HelperTask &task);
/// Waits until the helper has done a task it began, taking parts the helper offers meanwhile.
void waitForHelper(HelperTask &task);
/// On the helper, offers `task` to the thread waiting for the helper's work, which runs it
/// beside the helper (false elsewhere); `withdrawOffer` returns once that thread has left it.
bool offerFromHelper(HelperTask &task);
void withdrawOffer();

/// While one lives (on the thread painting frames) the frame helper stays awake between the
/// parts it is given, spinning rather than sleeping: a frame's passes follow one another within
/// a millisecond or two, and a sleeping thread can take longer than a pass's part to wake. The
/// first one wakes the helper, so that it is ready by the frame's first pass.
class HelperAwake {
public:
    HelperAwake();
    ~HelperAwake();
    HelperAwake(const HelperAwake &) = delete;
    HelperAwake &operator=(const HelperAwake &) = delete;
};

/// Runs `work(part, slot)` for every part below `parts`, with a second thread when `threads` is
/// 2: the frame helper, or on the helper the thread waiting for its work. Whichever thread is
/// free takes the next part, so a second thread that starts late (or is busy) finds nothing
/// left, and this thread returns once every part taken is done. `slot` is 0 on this thread and
/// 1 on the other, for scratch kept per thread. Each part writes only what is its own, so the
/// result is the same however they are shared.
template <typename Work>
void shareParts(int parts, int threads, const Work &work)
{
    if (threads < 2 || parts < 2) {
        for (int n = 0; n < parts; ++n)
            work(n, 0);
        return;
    }
    struct Share : HelperTask {
        std::atomic<int> next{0};
        const Work *work = nullptr;
        int parts = 0;
        void take(int slot)
        {
            for (int n = next.fetch_add(1); n < parts; n = next.fetch_add(1))
                (*work)(n, slot);
        }
    };
    Share share;
    share.work = &work;
    share.parts = parts;
    share.run = [](HelperTask &task) { static_cast<Share &>(task).take(1); };
    const bool handed = handToHelper(share);
    const bool offered = !handed && offerFromHelper(share);
    share.take(0);
    // Every part is taken: the other thread is done once it leaves the one it may be drawing.
    if (handed && !takeBackFromHelper(share))
        waitForHelper(share);
    if (offered)
        withdrawOffer();
}

/// `work` run on the frame helper while this thread goes on, when `shared` and the helper is
/// free; else, or when the helper has not begun it by then, `join` runs it here. Done once
/// `join` (or the destructor) returns.
class BesideWork {
public:
    BesideWork(std::function<void()> work, bool shared);
    ~BesideWork();
    BesideWork(const BesideWork &) = delete;
    BesideWork &operator=(const BesideWork &) = delete;
    void join();

private:
    struct Task : HelperTask {
        std::function<void()> work;
    };
    Task m_task;
    bool m_handed = false;
    bool m_joined = false;
};

} // namespace aikit
