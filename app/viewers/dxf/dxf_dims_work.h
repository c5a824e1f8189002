#pragma once

// The working state of one automatic-dimension computation, shared by its two source files
// (the features and the chains). Private to app/viewers/dxf.

#include "viewers/dxf/dxf_dims.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dxfdims {

/// A grid cell: two 64-bit integers, clamped so that no coordinate overflows them.
struct Cell {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t z = 0;
    bool operator==(const Cell &) const = default;
};

struct CellHash {
    std::size_t operator()(const Cell &c) const
    {
        std::uint64_t h = std::uint64_t(c.x) * 0x9E3779B97F4A7C15ULL;
        h ^= std::uint64_t(c.y) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
        h ^= std::uint64_t(c.z) + 0x94D049BB133111EBULL + (h << 6) + (h >> 2);
        return std::size_t(h);
    }
};

/// floor(v / side) as a 64-bit integer clamped to ±4e18 (v finite). Inline, without a call to
/// the library's floor: it is asked several times for every item of a drawing.
[[nodiscard]] inline std::int64_t cellOf(double v, double side)
{
    constexpr double kLimit = 4.0e18;
    const double q = v / side;
    if (!(q > -kLimit))
        return std::int64_t(-kLimit);
    if (!(q < kLimit))
        return std::int64_t(kLimit);
    // Truncation rounds towards zero: one less below zero unless q is whole.
    const auto t = std::int64_t(q);
    return double(t) > q ? t - 1 : t;
}

/// hypot(dx, dy) > limit (limit > 0), decided by the square of the length unless it lies within
/// a hair of the limit (the square's rounding is far smaller than that margin).
[[nodiscard]] inline bool longerThan(double dx, double dy, double limit)
{
    const double d2 = dx * dx + dy * dy;
    const double l2 = limit * limit;
    if (d2 > l2 * (1 + 1e-9))
        return true;
    if (d2 < l2 * (1 - 1e-9))
        return false;
    return std::hypot(dx, dy) > limit;
}

/// The well-mixed hash of a cell, for tables and filters sized to a power of two.
[[nodiscard]] inline std::uint64_t cellMix(const Cell &cell)
{
    std::uint64_t h = CellHash()(cell);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

/// A cell's block of 2 × 2 × 2 cells (the neighbours asked about an item mostly share one) and
/// its place in the block (0 … 7).
struct CellBlock {
    Cell block;
    int sub = 0;
    explicit CellBlock(const Cell &c)
        : block{c.x >> 1, c.y >> 1, c.z >> 1},
          sub(int(c.x & 1) | int(c.y & 1) << 1 | int(c.z & 1) << 2)
    {
    }
};

/// Two-bit counts (0, 1, "2 or more") of the eight cells of a block, in one word.
[[nodiscard]] inline int subCount(std::uint32_t counts, int sub)
{
    return int((counts >> (2 * sub)) & 3);
}
[[nodiscard]] inline std::uint32_t subAdded(std::uint32_t counts, int sub)
{
    return subCount(counts, sub) < 2 ? counts + (std::uint32_t(1) << (2 * sub)) : counts;
}

/// How many times each cell was added, as 0, 1 or "2 or more", by blocks of eight cells told
/// apart by 32 bits of their hash: a cell's count is never below the true number of times it
/// was added (capped at 2); two blocks of the same 32 bits (about one pair in four billion)
/// share their counts.
class CellCounts {
public:
    /// `cells`: about how many distinct cells will be added (the table grows past it).
    explicit CellCounts(std::size_t cells)
    {
        std::size_t size = 256;
        while (size < 2 * cells)
            size *= 2;
        resize(size);
    }
    void add(const Cell &cell)
    {
        const CellBlock b(cell);
        const std::uint32_t key = keyOf(b.block);
        std::uint64_t &slot = find(key);
        if (slot == 0) {
            slot = std::uint64_t(key) << 32 | subAdded(0, b.sub);
            if (++m_used * 4 > m_slots.size() * 3)
                grow();
        } else {
            slot = (slot & ~std::uint64_t(0xFFFFFFFFu)) | subAdded(std::uint32_t(slot), b.sub);
        }
    }
    [[nodiscard]] bool empty() const { return m_used == 0; }
    [[nodiscard]] int at(const Cell &cell) const
    {
        const CellBlock b(cell);
        return subCount(blockCounts(b.block), b.sub);
    }
    /// Starts fetching the first slot `block` may hold into the cache.
    void prefetch(const Cell &block) const
    {
        __builtin_prefetch(&m_slots[keyOf(block) >> m_shift]);
    }
    /// The counts of the eight cells of `block` (read with `subCount`).
    [[nodiscard]] std::uint32_t blockCounts(const Cell &block) const
    {
        const std::uint32_t key = keyOf(block);
        for (std::size_t s = key >> m_shift;; s = (s + 1) & m_mask) {
            const std::uint64_t slot = m_slots[s];
            if (slot == 0)
                return 0;
            if (std::uint32_t(slot >> 32) == key)
                return std::uint32_t(slot);
        }
    }

private:
    /// The top 32 bits of the block's hash, never zero (a free slot is zero).
    [[nodiscard]] static std::uint32_t keyOf(const Cell &block)
    {
        const std::uint32_t key = std::uint32_t(cellMix(block) >> 32);
        return key == 0 ? 1 : key;
    }
    std::uint64_t &find(std::uint32_t key)
    {
        std::size_t s = key >> m_shift;
        while (m_slots[s] != 0 && std::uint32_t(m_slots[s] >> 32) != key)
            s = (s + 1) & m_mask;
        return m_slots[s];
    }
    void resize(std::size_t size)
    {
        m_slots.assign(size, 0);
        m_mask = size - 1;
        m_shift = 32;
        for (std::size_t n = size; n > 1; n /= 2)
            --m_shift;
    }
    void grow()
    {
        const std::vector<std::uint64_t> old = std::move(m_slots);
        resize(2 * old.size());
        for (const std::uint64_t slot : old) {
            if (slot != 0)
                find(std::uint32_t(slot >> 32)) = slot;
        }
    }
    std::vector<std::uint64_t> m_slots;
    std::size_t m_mask = 0;
    int m_shift = 32;
    std::size_t m_used = 0;
};

/// Items by grid cell in flat arrays (no allocation per cell, little memory): built once by
/// `build`, then asked with `at`. Within a cell the items keep the order they were given in.
template <typename T>
class CellTable {
public:
    /// `each(add)` calls `add(cell, item)` for every item, in order; `count` bounds the number
    /// of items.
    template <typename Each>
    void build(std::size_t count, const Each &each)
    {
        m_cells.clear();
        std::vector<std::uint64_t> hashes;
        std::vector<std::uint32_t> ids;
        std::vector<T> items;
        ids.reserve(count);
        items.reserve(count);
        // The index starts small and doubles as distinct cells come: a drawing of many items in
        // few cells keeps a table that stays in cache.
        resizeIndex(std::max<std::size_t>(64, count / 8));
        each([&](const Cell &cell, const T &item) {
            const std::uint64_t h = mixed(cell);
            std::uint64_t &slot = findSlot(h, cell);
            std::uint32_t id = std::uint32_t(slot & 0xFFFFFFFFu) - 1;
            if (slot == 0) {
                id = std::uint32_t(m_cells.size());
                m_cells.push_back({cell, 0, 0});
                hashes.push_back(h);
                slot = (h << 32) | (id + 1);
                if (m_cells.size() * 3 > m_index.size() * 2) {
                    resizeIndex(2 * m_index.size());
                    for (std::size_t c = 0; c < hashes.size(); ++c)
                        place(hashes[c], std::uint32_t(c + 1));
                }
            }
            ++m_cells[id].size;
            ids.push_back(id);
            items.push_back(item);
        });
        std::uint32_t begin = 0;
        for (CellItems &c : m_cells) {
            c.begin = begin;
            begin += c.size;
        }
        // Each cell's `begin` runs over its items as they are placed, then steps back.
        m_items.resize(items.size());
        for (std::size_t k = 0; k < items.size(); ++k)
            m_items[m_cells[ids[k]].begin++] = items[k];
        for (CellItems &c : m_cells)
            c.begin -= c.size;
        // A bit per cell hash, 16 bits per cell or more: most questions about an empty cell
        // are answered from this small array instead of the larger index.
        std::size_t bits = 64;
        while (bits < 16 * m_cells.size())
            bits *= 2;
        m_mask = bits - 1;
        m_occupied.assign(bits / 64, 0);
        for (const std::uint64_t h : hashes)
            m_occupied[(h & m_mask) >> 6] |= std::uint64_t(1) << (h & 63);
    }

    /// The items of `cell`, in the order given (none before `build`).
    [[nodiscard]] std::span<const T> at(const Cell &cell) const
    {
        if (m_index.empty())
            return {};
        const std::uint64_t h = mixed(cell);
        if (!(m_occupied[(h & m_mask) >> 6] & (std::uint64_t(1) << (h & 63))))
            return {};
        const std::uint64_t tag = h << 32;
        for (std::size_t s = home(h);; s = (s + 1) & m_indexMask) {
            const std::uint64_t slot = m_index[s];
            if (slot == 0)
                return {};
            if ((slot & ~std::uint64_t(0xFFFFFFFFu)) == tag) {
                const CellItems &c = m_cells[(slot & 0xFFFFFFFFu) - 1];
                if (c.cell == cell)
                    return {m_items.data() + c.begin, c.size};
            }
        }
    }

private:
    struct CellItems {
        Cell cell;
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
    };
    [[nodiscard]] static std::uint64_t mixed(const Cell &cell) { return cellMix(cell); }
    [[nodiscard]] std::size_t home(std::uint64_t h) const
    {
        return std::size_t(h >> 32) & m_indexMask;
    }
    void resizeIndex(std::size_t atLeast)
    {
        std::size_t size = 64;
        while (size < atLeast)
            size *= 2;
        m_index.assign(size, 0);
        m_indexMask = size - 1;
    }
    /// The index slot of `cell` (hash `h`): its own, or the free slot where it goes. A slot
    /// holds the hash's low 32 bits over the cell's number plus one (0: free).
    std::uint64_t &findSlot(std::uint64_t h, const Cell &cell)
    {
        const std::uint64_t tag = h << 32;
        std::size_t s = home(h);
        for (;; s = (s + 1) & m_indexMask) {
            std::uint64_t &slot = m_index[s];
            if (slot == 0)
                return slot;
            if ((slot & ~std::uint64_t(0xFFFFFFFFu)) == tag &&
                m_cells[(slot & 0xFFFFFFFFu) - 1].cell == cell)
                return slot;
        }
    }
    void place(std::uint64_t h, std::uint32_t id)
    {
        std::size_t s = home(h);
        while (m_index[s] != 0)
            s = (s + 1) & m_indexMask;
        m_index[s] = (h << 32) | id;
    }
    std::vector<std::uint64_t> m_index;
    std::size_t m_indexMask = 0;
    std::vector<CellItems> m_cells;
    std::vector<T> m_items;
    std::vector<std::uint64_t> m_occupied;
    std::uint64_t m_mask = 0;
};

/// Items by grid cell of three coordinates, for searches among an item's own cell and the 26
/// around it: the items sorted once by cell (x, then y, then z; within a cell in the order
/// given), and each occupied cell's occupied neighbours in that order. The cells are read in
/// order and no cell is ever asked for that holds nothing, so a drawing of a hundred thousand
/// items in few cells (or each alone in its own) stays in cache.
class SortedCells {
public:
    /// `homes[k]` is the cell of item k, for the items of `items` (ascending, below `count`).
    SortedCells(const std::vector<Cell> &homes, std::vector<int> items, int count)
        : m_order(std::move(items)), m_cellOf(std::size_t(count), -1)
    {
        if (m_order.empty())
            return;
        std::vector<std::uint64_t> keys;
        if (sortByCell(homes, keys)) {
            // The cells from the sorted keys alone: the items' cells are not read again.
            for (std::size_t k = 0; k < m_order.size(); ++k) {
                if (k == 0 || keys[k] != keys[k - 1]) {
                    m_cells.push_back(cellOfKey(keys[k]));
                    m_begin.push_back(std::uint32_t(k));
                }
                m_cellOf[std::size_t(m_order[k])] = int(m_cells.size() - 1);
            }
        } else {
            for (std::size_t k = 0; k < m_order.size(); ++k) {
                const Cell &home = homes[std::size_t(m_order[k])];
                if (m_cells.empty() || !(m_cells.back() == home)) {
                    m_cells.push_back(home);
                    m_begin.push_back(std::uint32_t(k));
                }
                m_cellOf[std::size_t(m_order[k])] = int(m_cells.size() - 1);
            }
        }
        m_begin.push_back(std::uint32_t(m_order.size()));
        link();
    }

    /// The cell of item k (-1: not given).
    [[nodiscard]] int cellOfItem(int k) const { return m_cellOf[std::size_t(k)]; }
    [[nodiscard]] const Cell &cell(int c) const { return m_cells[std::size_t(c)]; }
    /// The items of cell c, in the order given.
    [[nodiscard]] std::span<const int> items(int c) const
    {
        return {m_order.data() + m_begin[std::size_t(c)],
                m_begin[std::size_t(c) + 1] - m_begin[std::size_t(c)]};
    }
    /// Every item given, by cell: cell c's items start at `first(c)`.
    [[nodiscard]] const std::vector<int> &order() const { return m_order; }
    [[nodiscard]] std::size_t first(int c) const { return m_begin[std::size_t(c)]; }
    [[nodiscard]] int cells() const { return int(m_cells.size()); }
    /// The occupied cells around cell c, in the order of the cells.
    [[nodiscard]] std::span<const int> neighbours(int c) const
    {
        return {m_links.data() + m_linkBegin[std::size_t(c)],
                m_linkBegin[std::size_t(c) + 1] - m_linkBegin[std::size_t(c)]};
    }
    /// Cell c holds one item and no cell around it holds any.
    [[nodiscard]] bool alone(int c) const
    {
        return m_begin[std::size_t(c) + 1] - m_begin[std::size_t(c)] == 1 &&
               m_linkBegin[std::size_t(c) + 1] == m_linkBegin[std::size_t(c)];
    }

private:
    [[nodiscard]] static bool less(const Cell &a, const Cell &b)
    {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    }

    /// The cell of a key of `sortByCell`.
    [[nodiscard]] Cell cellOfKey(std::uint64_t key) const
    {
        const auto field = [&](int shift, int bits) {
            if (shift >= 64 || bits == 0)
                return std::int64_t(0);
            const std::uint64_t v = key >> shift;
            return std::int64_t(bits >= 64 ? v : v & ((std::uint64_t(1) << bits) - 1));
        };
        return {m_lo.x + field(m_bits[1] + m_bits[2], m_bits[0]),
                m_lo.y + field(m_bits[2], m_bits[1]), m_lo.z + field(0, m_bits[2])};
    }

    /// Sorts the items by cell, keeping the given order within a cell: by a radix sort of one
    /// word when the cells' spans fit in it (every real drawing), the sorted words left in
    /// `keys` (true), else by comparison (false).
    bool sortByCell(const std::vector<Cell> &homes, std::vector<std::uint64_t> &keys)
    {
        Cell lo = homes[std::size_t(m_order.front())];
        Cell hi = lo;
        for (int k : m_order) {
            const Cell &c = homes[std::size_t(k)];
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
        }
        // Cells are clamped well inside 64 bits, so each span fits in one.
        const auto bits = [](std::int64_t a, std::int64_t b) {
            return int(std::bit_width(std::uint64_t(b - a)));
        };
        const int bx = bits(lo.x, hi.x), by = bits(lo.y, hi.y), bz = bits(lo.z, hi.z);
        if (bx + by + bz > 64) {
            std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                const Cell &ca = homes[std::size_t(a)];
                const Cell &cb = homes[std::size_t(b)];
                return less(ca, cb) || (ca == cb && a < b);
            });
            return false;
        }
        m_lo = lo;
        m_bits = {bx, by, bz};
        const std::size_t n = m_order.size();
        const auto field = [](std::int64_t v, std::int64_t from, int shift) {
            return shift >= 64 ? 0 : std::uint64_t(v - from) << shift;
        };
        const auto keyOf = [&](int item) {
            const Cell &c = homes[std::size_t(item)];
            return field(c.x, lo.x, by + bz) | field(c.y, lo.y, bz) | field(c.z, lo.z, 0);
        };
        keys.resize(n);
        const int keyBits = bx + by + bz;
        const int itemBits = int(std::bit_width(std::uint64_t(m_order.back())));
        if (keyBits + itemBits > 64) {
            std::vector<std::pair<std::uint64_t, int>> keyed(n);
            for (std::size_t k = 0; k < n; ++k)
                keyed[k] = {keyOf(m_order[k]), m_order[k]};
            std::sort(keyed.begin(), keyed.end());
            for (std::size_t k = 0; k < n; ++k)
                std::tie(keys[k], m_order[k]) = keyed[k];
            return true;
        }
        // One word per item, its key over the item, so that items of one cell keep their order.
        // Items given in the order of their cells (arcs drawn ring after ring, say) stay as
        // they are; else least significant digit first, a byte at a time (the buckets written
        // to stay in the nearest cache), every digit counted in one pass and a digit all keys
        // share skipped.
        std::vector<std::uint64_t> words(n);
        for (std::size_t k = 0; k < n; ++k)
            words[k] = keyOf(m_order[k]) << itemBits | std::uint64_t(m_order[k]);
        constexpr int kDigit = 8;
        constexpr std::size_t kBuckets = std::size_t(1) << kDigit;
        const int digits =
            std::is_sorted(words.begin(), words.end()) ? 0 : (keyBits + kDigit - 1) / kDigit;
        std::vector<std::uint32_t> counts(std::size_t(digits) * kBuckets);
        for (const std::uint64_t word : words) {
            for (int d = 0; d < digits; ++d)
                ++counts[std::size_t(d) * kBuckets +
                         ((word >> (itemBits + d * kDigit)) & (kBuckets - 1))];
        }
        std::vector<std::uint64_t> other(digits > 0 ? n : 0);
        for (int d = 0; d < digits; ++d) {
            const int shift = itemBits + d * kDigit;
            const std::span<std::uint32_t> count(counts.data() + std::size_t(d) * kBuckets,
                                                 kBuckets);
            if (count[(words.front() >> shift) & (kBuckets - 1)] == n)
                continue;
            std::uint32_t at = 0;
            for (std::uint32_t &c : count)
                at += std::exchange(c, at);
            for (const std::uint64_t word : words)
                other[count[(word >> shift) & (kBuckets - 1)]++] = word;
            words.swap(other);
        }
        const std::uint64_t itemMask = (std::uint64_t(1) << itemBits) - 1;
        for (std::size_t k = 0; k < n; ++k) {
            m_order[k] = int(words[k] & itemMask);
            keys[k] = itemBits >= 64 ? 0 : words[k] >> itemBits;
        }
        return true;
    }

    /// Finds every pair of occupied cells that touch, in one pass over the cells in order: a
    /// cell meets its next one along z, then the cells of the four later columns (x, y + 1),
    /// (x + 1, y - 1 … y + 1), each found by a pointer that only moves forward.
    void link()
    {
        const std::size_t cells = m_cells.size();
        std::vector<std::pair<int, int>> pairs;
        pairs.reserve(cells);
        constexpr std::int64_t kLater[4][2] = {{0, 1}, {1, -1}, {1, 0}, {1, 1}};
        std::array<std::size_t, 4> at{};
        // The first cell of a later column: when it is not in the next column, the three
        // pointers into that column have nothing to find. Likewise the pointer into the next
        // row of the column, when the next cell lies past that row.
        std::size_t later = 0;
        for (std::size_t c = 0; c < cells; ++c) {
            const Cell &h = m_cells[c];
            const bool last = c + 1 == cells;
            if (!last && m_cells[c + 1] == Cell{h.x, h.y, h.z + 1})
                pairs.emplace_back(int(c), int(c + 1));
            while (later < cells && m_cells[later].x <= h.x)
                ++later;
            const std::size_t first =
                !last && m_cells[c + 1].x == h.x && m_cells[c + 1].y <= h.y + 1 ? 0 : 1;
            const std::size_t end = later < cells && m_cells[later].x == h.x + 1 ? 4 : 1;
            for (std::size_t f = first; f < end; ++f) {
                const Cell from{h.x + kLater[f][0], h.y + kLater[f][1], h.z - 1};
                std::size_t &p = at[f];
                while (p < cells && less(m_cells[p], from))
                    ++p;
                for (std::size_t q = p; q < cells; ++q) {
                    const Cell &n = m_cells[q];
                    if (n.x != from.x || n.y != from.y || n.z > h.z + 1)
                        break;
                    pairs.emplace_back(int(c), int(q));
                }
            }
        }
        // Pairs come by first cell, then second: filled in that order, each cell's list comes
        // out in the order of the cells.
        m_linkBegin.assign(cells + 1, 0);
        for (const auto &[a, b] : pairs) {
            ++m_linkBegin[std::size_t(a) + 1];
            ++m_linkBegin[std::size_t(b) + 1];
        }
        for (std::size_t c = 0; c < cells; ++c)
            m_linkBegin[c + 1] += m_linkBegin[c];
        m_links.resize(m_linkBegin.back());
        std::vector<std::uint32_t> next(m_linkBegin.begin(), m_linkBegin.end() - 1);
        for (const auto &[a, b] : pairs) {
            m_links[next[std::size_t(a)]++] = b;
            m_links[next[std::size_t(b)]++] = a;
        }
    }

    std::vector<int> m_order;           ///< the items by cell
    std::vector<int> m_cellOf;          ///< per item, its cell
    std::vector<Cell> m_cells;          ///< the occupied cells, in order
    std::vector<std::uint32_t> m_begin; ///< per cell, where its items start in `m_order`
    std::vector<int> m_links;
    std::vector<std::uint32_t> m_linkBegin;
    Cell m_lo;                   ///< the least cell of every axis, when sorted by keys
    std::array<int, 3> m_bits{}; ///< the bits of each axis' span in a key
};

/// A slot closed by two facing half arcs.
struct Slot {
    QPointF c1;
    QPointF c2;
    double r = 0;
    [[nodiscard]] double length() const;
    [[nodiscard]] double width() const { return 2 * r; }
    [[nodiscard]] QPointF center() const { return (c1 + c2) / 2; }
    [[nodiscard]] QRectF box() const;
};

/// The pair-test budget ran out: the computation ends with no dimensions.
struct OverBudget {};

/// One call's state.
struct Work {
    Work(const DxfDrawing &d, const QRectF &o) : drawing(d), outline(o) {}
    const DxfDrawing &drawing;
    QRectF outline;
    double tol = 0;
    double arcTol = 0;
    double jointTol = 0;
    QSet<QString> said;
    std::vector<double> fileX; ///< values of horizontal file dimensions, sorted
    std::vector<double> fileY;
    std::vector<double> fileDia;
    std::vector<double> fileRad;
    std::vector<std::pair<double, double>> spanX; ///< (lo, hi) of horizontal ones, sorted
    std::vector<std::pair<double, double>> spanY;
    std::vector<Slot> found; ///< the slots, in the order found
    QList<DxfDim> out;
    qint64 pairTests = 0;
    qint64 budget = 0;
    /// Set by the one who asked when the dimensions are no longer wanted.
    const std::atomic<bool> *cancel = nullptr;

    void count(qint64 n = 1)
    {
        pairTests += n;
        if (pairTests > budget || (cancel && cancel->load(std::memory_order_relaxed))) [[unlikely]]
            overBudget();
    }
    [[noreturn]] static void overBudget();
    [[nodiscard]] bool fileSays(const QString &s) const;
    [[nodiscard]] bool fileHasValue(const QString &axis, double v) const;
    [[nodiscard]] bool fileHasDia(double v) const;
    [[nodiscard]] bool fileHasRad(double v) const;
    [[nodiscard]] bool fileHasSpan(const QString &axis, double a, double b) const;
};

/// Unicode-normalised text of a label or a drawing line.
QString norm(const QString &s);
/// The count prefix: "" below 2, else "n-".
QString countPrefix(qsizetype n);

/// Step 6: the outline step chains (not for a circular part).
void outlineChains(Work &w, const std::vector<bool> &usable);
/// Step 8: the chains through hole and slot positions.
void positionChains(Work &w, const QList<QPointF> &positions);

} // namespace dxfdims
