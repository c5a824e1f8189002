/*
 * Finds walking routes over a tile grid with an A* search on eight directions. Both constructors
 * size per-tile arrays that are reused from one search to the next; a tile's entries count only
 * while its mark equals the current generation number, so a new search need not clear them. `find`
 * takes a new generation, then draws tiles from a hand-written binary heap, lowest estimated total
 * first, and follows the parent links back from the target. `costOf` reads the costs that search
 * left behind, so its answers change with the next search.
 */
#include "pathfinder.h"

#include "office_world.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace office_world {

namespace {

struct Move {
    int dx;
    int dy;
    double cost;
};

// The order matters: equal costs keep the earlier route, so reordering these moves can change
// which of several equally cheap routes is returned.
constexpr Move kMoves[8] = {
    {1, 0, 1.0},
    {-1, 0, 1.0},
    {0, 1, 1.0},
    {0, -1, 1.0},
    {1, 1, OPathfinder::kDiagonal},
    {1, -1, OPathfinder::kDiagonal},
    {-1, 1, OPathfinder::kDiagonal},
    {-1, -1, OPathfinder::kDiagonal},
};

/// The octile estimate: max(ax, ay) + 0.414 × min(ax, ay), written as the sum of both plus the
/// (negative) saving of each diagonal step.
constexpr double kDiagonalSaving = OPathfinder::kDiagonal - 2.0;

// For tiles 3 apart in x and 1 in y: 4 − 0.586 × 1 = 3.414, one diagonal step and two straight
// ones. Extra costs are not counted here.
double estimate(int x, int y, int tx, int ty)
{
    const int ax = std::abs(x - tx);
    const int ay = std::abs(y - ty);
    return double(ax + ay) + kDiagonalSaving * double(std::min(ax, ay));
}

} // namespace

// The world's width and walk layer must already be set; reading either before that throws
// `OFieldError`.
OPathfinder::OPathfinder(const OWorld &world) : OPathfinder(world.W(), world.H, world.walk()) {}

// Negative sizes become 0, giving a grid without tiles. With w = 10, rows = 8 and 75 walk entries,
// the grid keeps 7 rows and ignores the last 5 entries.
OPathfinder::OPathfinder(int w, int rows, const std::vector<std::uint8_t> &walk)
    : m_walk(walk), m_w(std::max(w, 0)), m_rows(std::max(rows, 0))
{
    // A walk layer shorter than the grid bounds the grid to its whole rows.
    if (m_w > 0 && m_walk.size() < std::size_t(m_w) * std::size_t(m_rows))
        m_rows = int(m_walk.size() / std::size_t(m_w));
    const auto tiles = std::size_t(m_w) * std::size_t(m_rows);
    m_gCost.assign(tiles, 0.0F);
    m_fCost.assign(tiles, 0.0F);
    m_parent.assign(tiles, 0);
    m_openMark.assign(tiles, 0U);
    m_closedMark.assign(tiles, 0U);
}

// Cost from the start to this tile as the latest search recorded it, extra costs included. Tiles
// outside the grid or not reached by that search give not-a-number, which tells them apart from
// the start's 0.
double OPathfinder::costOf(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_w || y >= m_rows)
        return std::numeric_limits<double>::quiet_NaN();
    const auto i = std::size_t(x + y * m_w);
    if (m_openMark[i] != std::uint32_t(m_generation))
        return std::numeric_limits<double>::quiet_NaN();
    return double(m_gCost[i]);
}

void OPathfinder::restartMarksAt(std::int64_t generation)
{
    // Generations start at 1, so a mark of 0 matches no search. Without this wipe, marks left from
    // an earlier count could equal a reused number and pass as current.
    std::fill(m_openMark.begin(), m_openMark.end(), 0U);
    std::fill(m_closedMark.begin(), m_closedMark.end(), 0U);
    m_generation = std::clamp<std::int64_t>(generation, 1, kLastGeneration);
}

void OPathfinder::nextGeneration()
{
    if (m_generation >= kLastGeneration)
        restartMarksAt(1);
    ++m_generation;
}

// Sifts up by moving parents down into the gap and writes the new entry once, at its final place.
void OPathfinder::push(float key, std::int32_t tile)
{
    std::size_t pos = m_heap.size();
    m_heap.push_back(Entry{key, tile});
    const double k = key;
    while (pos > 0) {
        const std::size_t up = (pos - 1) / 2;
        // An equal parent stays above; an undecided comparison (not a number) moves it down.
        if (double(m_heap[up].key) <= k)
            break;
        m_heap[pos] = m_heap[up];
        pos = up;
    }
    m_heap[pos] = Entry{key, tile};
}

// The heap must not be empty. The last entry refills the root and sinks while a child is strictly
// smaller; of two equal children the left one rises, which keeps the order of ties repeatable.
std::int32_t OPathfinder::pop()
{
    const std::int32_t top = m_heap.front().tile;
    const Entry last = m_heap.back();
    m_heap.pop_back();
    const std::size_t n = m_heap.size();
    if (n == 0)
        return top;
    std::size_t pos = 0;
    const double lastKey = last.key;
    for (;;) {
        const std::size_t left = 2 * pos + 1;
        const std::size_t right = left + 1;
        std::size_t chosen = pos;
        double chosenKey = lastKey;
        if (left < n && double(m_heap[left].key) < chosenKey) {
            chosen = left;
            chosenKey = m_heap[left].key;
        }
        if (right < n && double(m_heap[right].key) < chosenKey)
            chosen = right;
        if (chosen == pos)
            break;
        m_heap[pos] = m_heap[chosen];
        pos = chosen;
    }
    m_heap[pos] = last;
    return top;
}

// The route leaves out the start and ends with the target: (2,3) to (4,3) on open floor gives
// (3,3), (4,3). An empty route means already there, while `nullopt` means no route was found. The
// start tile's own walk value is not tested, so a route may begin on a tile that is not walkable.
std::optional<ORoute> OPathfinder::find(int sx, int sy, int tx, int ty, const OExtraCost &extraCost)
{
    if (sx == tx && sy == ty)
        return ORoute{};
    if (tx < 0 || ty < 0 || tx >= m_w || ty >= m_rows)
        return std::nullopt;
    // The start comes clamped from its callers; one outside the grid finds nothing rather than
    // reading beyond the arrays.
    if (sx < 0 || sy < 0 || sx >= m_w || sy >= m_rows)
        return std::nullopt;
    const std::vector<std::uint8_t> &walk = m_walk;
    const int target = tx + ty * m_w;
    if (walk[std::size_t(target)] != 1)
        return std::nullopt;

    // The early returns above come before this, so they leave the previous search's marks and
    // costs readable.
    nextGeneration();
    const auto gen = std::uint32_t(m_generation);
    m_heap.clear();

    const int start = sx + sy * m_w;
    const auto s = std::size_t(start);
    m_gCost[s] = 0.0F;
    m_fCost[s] = 0.0F;
    m_openMark[s] = gen;
    m_parent[s] = -1;
    push(0.0F, start);

    const auto walkable = [&](int x, int y) {
        return x >= 0 && x < m_w && y >= 0 && y < m_rows && walk[std::size_t(x + y * m_w)] == 1;
    };

    int pops = 0;
    while (!m_heap.empty() && pops < kMaxPops) {
        const std::int32_t c = pop();
        ++pops;
        if (c == target)
            break;
        const auto ci = std::size_t(c);
        // A tile is pushed again whenever a cheaper way to it turns up, and its older entries stay
        // in the heap. The first one popped closes the tile; the rest are dropped here, though
        // they still count towards `kMaxPops`.
        if (m_closedMark[ci] == gen)
            continue;
        m_closedMark[ci] = gen;
        const int x = c % m_w;
        const int y = c / m_w;
        const double g = m_gCost[ci];
        for (const Move &move : kMoves) {
            const int nx = x + move.dx;
            const int ny = y + move.dy;
            if (!walkable(nx, ny))
                continue;
            // A diagonal step needs both tiles beside it walkable, so routes do not cut wall
            // corners: (5,5) to (6,6) needs (6,5) and (5,6).
            if (move.dx != 0 && move.dy != 0 &&
                (!walkable(x + move.dx, y) || !walkable(x, y + move.dy)))
                continue;
            const int n = nx + ny * m_w;
            const auto ni = std::size_t(n);
            if (m_closedMark[ni] == gen)
                continue;
            const double ng = g + move.cost + (extraCost ? extraCost(nx, ny) : 0.0);
            // Equal costs keep the earlier route; a cost that is not a number is skipped too.
            if (m_openMark[ni] == gen && !(ng < double(m_gCost[ni])))
                continue;
            // The test above already drops such a cost for an open tile; this one catches a tile
            // seen for the first time.
            if (ng != ng)
                continue;
            m_openMark[ni] = gen;
            m_gCost[ni] = float(ng);
            m_parent[ni] = c;
            const auto f = float(ng + estimate(nx, ny, tx, ty));
            m_fCost[ni] = f;
            push(f, n);
        }
    }

    m_lastPops = pops;
    // An open mark is enough, even if the target was never popped. A search stopped by `kMaxPops`
    // can therefore still return the best route found so far, which need not be the cheapest.
    if (m_openMark[std::size_t(target)] != gen)
        return std::nullopt;
    // One allocation for the route: its length first.
    std::size_t steps = 0;
    for (int i = target; i != start && i >= 0; i = m_parent[std::size_t(i)])
        ++steps;
    ORoute route;
    route.reserve(steps);
    // Parents lead from the target back to the start, so the tiles are collected in reverse and
    // turned round afterwards.
    for (int i = target; i != start && i >= 0; i = m_parent[std::size_t(i)])
        route.emplace_back(i % m_w, i / m_w);
    std::reverse(route.begin(), route.end());
    return route;
}

} // namespace office_world
