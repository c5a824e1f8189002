#pragma once

// A list of numbers that grows without writing them: for readers that fill every number of a
// large list right after growing it (a model's lists are tens of megabytes).

#include <algorithm>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/// The allocator of a `KUnsetList`: an element made without a value (`resize(n)`, the size
/// constructor) is default-initialised, so numbers are left unset instead of zeroed. Elements
/// made from a value are stored as usual.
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
