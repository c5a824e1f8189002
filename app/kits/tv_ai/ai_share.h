#pragma once

// Work shared between the calling thread and one helper thread of the global pool, part by
// part, for the frame passes that can use a second core.

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace aikit {

/// Runs `work(part, slot)` for every part below `parts`, with a second thread of the global
/// pool when `threads` is 2: whichever thread is free takes the next part, so a helper that
/// starts late (or never, on a busy pool) finds nothing left, and this thread returns once every
/// part taken is done. `slot` is 0 on this thread and 1 on the helper, for scratch kept per
/// thread. Each part writes only what is its own, so the result is the same however they are
/// shared.
template <typename Work>
void shareParts(int parts, int threads, const Work &work)
{
    if (threads < 2 || parts < 2) {
        for (int n = 0; n < parts; ++n)
            work(n, 0);
        return;
    }
    struct Share {
        std::atomic<int> next{0};
        std::atomic<int> done{0};
        std::mutex mutex;
        std::condition_variable finished;
    };
    const auto share = std::make_shared<Share>();
    // `work` is reached only through a part taken, and every part taken is waited for below.
    const auto take = [share, parts, &work](int slot) {
        for (int n = share->next.fetch_add(1); n < parts; n = share->next.fetch_add(1)) {
            work(n, slot);
            if (share->done.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) {
                const std::lock_guard lock(share->mutex);
                share->finished.notify_all();
            }
        }
    };
    const QFuture<void> helping = QtConcurrent::run([take] { take(1); });
    take(0);
    std::unique_lock lock(share->mutex);
    share->finished.wait(
        lock, [&share, parts] { return share->done.load(std::memory_order_acquire) == parts; });
}

} // namespace aikit
