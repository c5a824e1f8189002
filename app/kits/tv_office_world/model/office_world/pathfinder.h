#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace office_world {

struct OWorld;

/// One tile of a route, (x, y).
using OTileStep = std::pair<int, int>;
/// A walking route: the tiles after the start, in walking order, ending on the target.
using ORoute = std::vector<OTileStep>;
/// An extra cost of stepping onto a tile (x, y), added to the move's own cost.
using OExtraCost = std::function<double(int, int)>;

/// Walking routes on a world's tile grid: A* over the walkable tiles (`walk` exactly 1) with
/// eight moves tried in a fixed order (east, west, south, north, then the diagonals south-east,
/// north-east, south-west, north-west), straight steps costing 1 and diagonal ones 1.414, no
/// corner ever cut (a diagonal needs both straight tiles beside it walkable), an octile
/// estimate and an optional extra cost per tile, which bends routes but never blocks them.
///
/// The per-tile arrays are allocated once and never cleared: an entry counts only when its
/// mark equals the current `generation`, so a search costs one increment and a heap reset.
/// The open list is a binary min-heap of (key, tile) entries; each entry keeps the key it was
/// pushed with (a cheaper later push of the same tile adds a second entry, the dearer one is
/// skipped as stale when popped), so the heap's order never breaks behind its back. Equal keys
/// never move an entry, and of two equal children the left one rises.
///
/// A search stops after 40,000 pops (stale ones included). The route of a target that was
/// seen by then is returned even if it was not popped (valid, not necessarily the cheapest).
/// Not reentrant: `extraCost` must not search with the same path finder.
class OPathfinder {
public:
    /// Pops after which a search gives up.
    static constexpr int kMaxPops = 40000;
    static constexpr double kDiagonal = 1.414;

    /// Binds the path finder to `world`'s grid (`W` and `walk`, read at every search; the
    /// world outlives the path finder).
    explicit OPathfinder(const OWorld &world);
    /// A path finder over a bare grid of `w` × `rows` tiles (`walk` outlives it), for grids
    /// other than the office's 72 rows (the benchmark's large grid).
    OPathfinder(int w, int rows, const std::vector<std::uint8_t> &walk);

    /// The route from (sx, sy) (exclusive) to (tx, ty) (inclusive): empty when start and target
    /// are the same tile (nothing else is checked then); none when the target lies outside the
    /// grid, is not walkable (`generation` stays unchanged in these cases) or cannot be reached
    /// within the pop cap. The start must lie inside the grid but need not be walkable.
    [[nodiscard]] std::optional<ORoute> find(int sx, int sy, int tx, int ty,
                                             const OExtraCost &extraCost = {});

    /// Number of the current search: 1 after construction, one more for every search that
    /// passed the target checks. When the 32-bit marks would run out, they are cleared once and
    /// counting goes on from 1.
    [[nodiscard]] std::int64_t generation() const { return m_generation; }
    /// The route cost of the last search's target as stored (its `gCost`), for tests.
    [[nodiscard]] int width() const { return m_w; }
    [[nodiscard]] int rows() const { return m_rows; }
    [[nodiscard]] double costOf(int x, int y) const;
    /// Clears every mark and goes on counting from `generation` (at least 1): what a search does
    /// by itself once the 32-bit marks run out; tests use it to get there.
    void restartMarksAt(std::int64_t generation);
    /// The last generation the 32-bit marks can tell apart from the cleared state.
    static constexpr std::int64_t kLastGeneration = std::int64_t(0xFFFFFFFFU);
    /// Entries popped by the last search (stale ones included), for tests and the benchmark.
    [[nodiscard]] int lastPops() const { return m_lastPops; }
    /// Heap capacity in entries (grown by searches, never shrunk), for the benchmark.
    [[nodiscard]] std::size_t heapCapacity() const { return m_heap.capacity(); }

private:
    struct Entry {
        float key;
        std::int32_t tile;
    };
    void push(float key, std::int32_t tile);
    std::int32_t pop();
    void nextGeneration();

    const std::vector<std::uint8_t> &m_walk;
    int m_w = 0;
    int m_rows = 0;
    std::vector<float> m_gCost;
    std::vector<float> m_fCost;
    std::vector<std::int32_t> m_parent;
    std::vector<std::uint32_t> m_openMark;
    std::vector<std::uint32_t> m_closedMark;
    std::int64_t m_generation = 1;
    int m_lastPops = 0;
    std::vector<Entry> m_heap;
};

} // namespace office_world
