#pragma once

// A list of numbers that grows without writing them: for readers that fill every number of a
// large list right after growing it (a model's lists are tens of megabytes).

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// The size of a large page (x86-64's): lists of at least this many bytes start at a multiple
/// of it and are kept on large pages where the kernel has them.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;

/// Large pages the kernel holds free, as its free blocks of a large page or more
/// (/proc/buddyinfo, every zone) count them for pages of `page` bytes; 0 when it does not tell.
inline std::size_t kFreeLargePages(std::size_t page) noexcept
{
    std::size_t order = 0;
    while ((page << order) < kLargePageBytes)
        ++order;
    std::FILE *const file = std::fopen("/proc/buddyinfo", "re");
    if (!file)
        return 0;
    std::size_t pages = 0;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        // "Node 0, zone   Normal  n0 n1 … n10": n_k free blocks of 2^k pages.
        const char *at = std::strstr(line, "zone");
        if (!at)
            continue;
        at += 4;
        while (*at == ' ')
            ++at;
        while (*at != '\0' && *at != ' ')
            ++at;
        for (std::size_t k = 0; k < 64; ++k) {
            char *end = nullptr;
            const unsigned long long count = std::strtoull(at, &end, 10);
            if (end == at)
                break;
            at = end;
            if (k >= order && k - order < 32)
                pages += std::size_t(count) << (k - order);
        }
    }
    std::fclose(file);
    return pages;
}

/// The large pages the kernel holds free as one reading of `kFreeLargePages` tells them, kept
/// up to date with the large lists made and let go since: a load makes and drops its large
/// lists in a burst, tens of them, and one reading serves those of a short while.
class KLargePageCount {
public:
    /// The free large pages before a list of `bytes` takes its own.
    static std::size_t take(std::size_t page, std::size_t bytes) noexcept
    {
        constexpr auto kFresh = std::chrono::milliseconds(50);
        State &state = shared();
        const std::lock_guard<std::mutex> hold(state.lock);
        const auto now = std::chrono::steady_clock::now();
        if (!state.read || now - state.readAt > kFresh) {
            state.free = kFreeLargePages(page);
            state.readAt = now;
            state.read = true;
        }
        const std::size_t free = state.free;
        state.free -= std::min(free, pages(bytes));
        return free;
    }

    /// A list of `bytes` given back.
    static void give(std::size_t bytes) noexcept
    {
        State &state = shared();
        const std::lock_guard<std::mutex> hold(state.lock);
        state.free += pages(bytes);
    }

private:
    struct State {
        std::mutex lock;
        std::chrono::steady_clock::time_point readAt;
        std::size_t free = 0;
        bool read = false;
    };
    static State &shared() noexcept
    {
        static State state;
        return state;
    }
    static std::size_t pages(std::size_t bytes) noexcept
    {
        return (bytes + kLargePageBytes - 1) / kLargePageBytes;
    }
};

/// Asks the kernel to back `bytes` from `at` with large pages when they are that many. A large
/// list is written in whole right after it is made, and fresh memory costs a fault per page
/// first touched: the kernel then clears and maps a large page at once where it took a fault
/// for every 4 KiB, and lets it go as fast. Only advice: without large pages to give, the
/// memory comes as before.
/// A large page the kernel does not hold free it first makes by moving memory about, which
/// costs far more than the small pages it saves (a load took half as long again with memory
/// short): the advice is given only while the kernel holds the list's large pages free twice
/// over, beside a reserve for the rest of the machine.
inline void kAdviseLargePages(const void *at, std::size_t bytes) noexcept
{
#ifdef MADV_HUGEPAGE
    if (bytes < kLargePageBytes)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    if (page == 0 || (page & (page - 1)) != 0)
        return;
    constexpr std::size_t kReserve = 32;
    if (KLargePageCount::take(page, bytes) < 2 * (bytes / kLargePageBytes) + kReserve)
        return;
    // From the page that holds the first byte: the advice reaches only whole large pages that
    // the mapping holds, and the memory of a neighbour that shares a page with the range is
    // served the same way.
    const auto from = reinterpret_cast<std::uintptr_t>(at) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(at) + bytes + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    (void)at;
    (void)bytes;
#endif
}

/// The allocator of a `KUnsetList`: an element made without a value (`resize(n)`, the size
/// constructor) is default-initialised, so numbers are left unset instead of zeroed. Elements
/// made from a value are stored as usual. A list of `kLargePageBytes` or more lies on large
/// pages (`kAdviseLargePages`).
template <typename T>
struct KUnsetListAllocator : std::allocator<T> {
    using value_type = T;
    KUnsetListAllocator() noexcept = default;
    template <typename U>
    KUnsetListAllocator(const KUnsetListAllocator<U> &) noexcept
    {
    }
    template <typename U>
    struct rebind {
        using other = KUnsetListAllocator<U>;
    };
    /// A large list starts on a large page, so that only its last one is partly small pages.
    [[nodiscard]] T *allocate(std::size_t n)
    {
        if (!large(n))
            return std::allocator<T>::allocate(n);
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void *const at = ::operator new(n * sizeof(T), std::align_val_t(kLargePageBytes));
        kAdviseLargePages(at, n * sizeof(T));
        return static_cast<T *>(at);
    }
    void deallocate(T *at, std::size_t n) noexcept
    {
        if (!large(n))
            std::allocator<T>::deallocate(at, n);
        else {
            ::operator delete(at, std::align_val_t(kLargePageBytes));
            KLargePageCount::give(n * sizeof(T));
        }
    }
    template <typename U>
    void construct(U *at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U *at, Args &&...args)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
    }

private:
    [[nodiscard]] static bool large(std::size_t n) noexcept
    {
        return n >= kLargePageBytes / sizeof(T);
    }
};

/// A `std::vector` in all but its allocator: `resize(n)` leaves the new numbers unset (say
/// `resize(n, 0)` or `assign` for zeros).
template <typename T>
using KUnsetList = std::vector<T, KUnsetListAllocator<T>>;

/// A copy of a plain list.
template <typename T>
[[nodiscard]] KUnsetList<T> kUnsetListOf(const std::vector<T> &plain)
{
    return KUnsetList<T>(plain.begin(), plain.end());
}

/// The list holds the same numbers as a plain one.
template <typename T>
[[nodiscard]] bool operator==(const KUnsetList<T> &list, const std::vector<T> &plain)
{
    return std::equal(list.begin(), list.end(), plain.begin(), plain.end());
}
