#pragma once

// The working state of one automatic-dimension computation, shared by its two source files
// (the features and the chains). Private to app/viewers/dxf.

#include "viewers/dxf/dxf_dims.h"

#include <QSet>

#include <cstdint>
#include <span>
#include <unordered_map>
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

/// floor(v / side) as a clamped 64-bit integer (v finite).
std::int64_t cellOf(double v, double side);

/// The well-mixed hash of a cell, for tables and filters sized to a power of two.
[[nodiscard]] inline std::uint64_t cellMix(const Cell &cell)
{
    std::uint64_t h = CellHash()(cell);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

/// How many of the cells given fell on each hash bucket, as 0, 1 or "2 or more" (two bits a
/// bucket, eight buckets per cell or more: small enough to stay in cache). A cell's count is
/// never below the true number of times it was added (capped at 2); collisions only raise it.
class CellCounts {
public:
    explicit CellCounts(std::size_t cells)
    {
        std::size_t buckets = 256;
        while (buckets < 8 * cells)
            buckets *= 2;
        m_mask = buckets - 1;
        m_words.assign(buckets / 32, 0);
    }
    void add(const Cell &cell)
    {
        const std::uint64_t b = cellMix(cell) & m_mask;
        std::uint64_t &word = m_words[b >> 5];
        const int shift = int(b & 31) * 2;
        if (((word >> shift) & 3) < 2)
            word += std::uint64_t(1) << shift;
    }
    [[nodiscard]] int at(const Cell &cell) const
    {
        const std::uint64_t b = cellMix(cell) & m_mask;
        return int((m_words[b >> 5] >> (int(b & 31) * 2)) & 3);
    }

private:
    std::vector<std::uint64_t> m_words;
    std::uint64_t m_mask = 0;
};

/// Items by grid cell in two flat arrays (no allocation per cell, little memory): built once by
/// `build`, then asked with `at`. Within a cell the items keep the order they were given in.
template <typename T>
class CellTable {
public:
    /// `each(add)` calls `add(cell, item)` for every item, in order, the same each time (it is
    /// called twice); `count` bounds the number of items.
    template <typename Each>
    void build(std::size_t count, const Each &each)
    {
        m_slots.assign(count + count / 2 + 16, Slot{});
        // A bit per cell hash, 16 bits per item or more: most questions about an empty cell
        // are answered from this small array instead of the far larger slot table.
        std::size_t bits = 64;
        while (bits < 16 * count)
            bits *= 2;
        m_mask = bits - 1;
        m_occupied.assign(bits / 64, 0);
        std::size_t total = 0;
        each([&](const Cell &cell, const T &) {
            const std::uint64_t h = mixed(cell);
            m_occupied[(h & m_mask) >> 6] |= std::uint64_t(1) << (h & 63);
            ++slotAt(h, cell).size;
            ++total;
        });
        std::uint32_t begin = 0;
        for (Slot &slot : m_slots) {
            slot.begin = begin;
            begin += slot.size;
        }
        // Each slot's `begin` runs over its items as they are placed, then steps back.
        m_items.resize(total);
        each([&](const Cell &cell, const T &item) {
            m_items[slotAt(mixed(cell), cell).begin++] = item;
        });
        for (Slot &slot : m_slots)
            slot.begin -= slot.size;
    }

    /// The items of `cell`, in the order given (none before `build`).
    [[nodiscard]] std::span<const T> at(const Cell &cell) const
    {
        if (m_slots.empty())
            return {};
        const std::uint64_t h = mixed(cell);
        if (!(m_occupied[(h & m_mask) >> 6] & (std::uint64_t(1) << (h & 63))))
            return {};
        for (std::size_t s = home(h);; s = s + 1 == m_slots.size() ? 0 : s + 1) {
            const Slot &slot = m_slots[s];
            if (slot.size == 0)
                return {};
            if (slot.cell == cell)
                return {m_items.data() + slot.begin, slot.size};
        }
    }

private:
    struct Slot {
        Cell cell;
        std::uint32_t begin = 0;
        std::uint32_t size = 0; ///< 0: a free slot
    };
    [[nodiscard]] static std::uint64_t mixed(const Cell &cell) { return cellMix(cell); }
    [[nodiscard]] std::size_t home(std::uint64_t h) const
    {
        return std::size_t(((h >> 32) * std::uint64_t(m_slots.size())) >> 32);
    }
    /// The slot of `cell` (hash `h`), taken when it has none (open addressing, at most two
    /// thirds full).
    Slot &slotAt(std::uint64_t h, const Cell &cell)
    {
        std::size_t s = home(h);
        while (m_slots[s].size != 0 && !(m_slots[s].cell == cell))
            s = s + 1 == m_slots.size() ? 0 : s + 1;
        m_slots[s].cell = cell;
        return m_slots[s];
    }
    std::vector<Slot> m_slots;
    std::vector<T> m_items;
    std::vector<std::uint64_t> m_occupied;
    std::uint64_t m_mask = 0;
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

    void count(qint64 n = 1)
    {
        pairTests += n;
        if (pairTests > budget)
            throw OverBudget();
    }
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
