// Walking routes on any small grid: the first byte gives the width (1 to 64), the next
// width × 72 bits the walk layer (missing bits walkable), every further four bytes a search
// (start clamped into the grid, target as given, so it may lie outside). Every route keeps the
// rules (moves of one tile onto walkable tiles, no corner cut, the start left out, the target
// last), exists exactly when Boost Graph's A* finds one, and costs the same within 1e-3;
// a refused target leaves the generation alone.
#include "../tests/support/office_path_oracle.h"
#include "kits/tv_office_world/model/office_world/pathfinder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRows = 72;

[[noreturn]] void fail(const char *what, int sx, int sy, int tx, int ty)
{
    std::fprintf(stderr, "office path: %s for (%d, %d) -> (%d, %d)\n", what, sx, sy, tx, ty);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int w = 1 + data[0] % 64;
    const std::size_t tiles = std::size_t(w) * kRows;
    std::vector<std::uint8_t> walk(tiles, 1);
    std::size_t pos = 1;
    for (std::size_t i = 0; i < tiles; ++i) {
        const std::size_t byte = pos + i / 8;
        if (byte < size)
            walk[i] = (data[byte] >> (i % 8)) & 1U;
    }
    pos += (tiles + 7) / 8;
    office_world::OPathfinder finder(w, kRows, walk);
    office_path_oracle::BoostGridRouter boost(w, kRows, walk);
    const auto ok = [&](int x, int y) {
        return x >= 0 && x < w && y >= 0 && y < kRows && walk[std::size_t(x + y * w)] == 1;
    };
    for (int searches = 0; pos + 4 <= size && searches < 64; pos += 4, ++searches) {
        const int sx = data[pos] % w;
        const int sy = data[pos + 1] % kRows;
        const int tx = int(data[pos + 2]) - 8;
        const int ty = int(data[pos + 3]) - 8;
        const std::int64_t before = finder.generation();
        const std::optional<office_world::ORoute> route = finder.find(sx, sy, tx, ty);
        if (sx == tx && sy == ty) {
            if (!route || !route->empty())
                fail("same tile without an empty route", sx, sy, tx, ty);
            continue;
        }
        if (!ok(tx, ty)) {
            if (route || finder.generation() != before)
                fail("a refused target searched", sx, sy, tx, ty);
            continue;
        }
        const std::optional<double> theirs = boost.cost(sx, sy, tx, ty);
        if (route.has_value() != theirs.has_value())
            fail("a route where Boost has none, or none where it has one", sx, sy, tx, ty);
        if (!route)
            continue;
        if (route->empty() || route->back() != office_world::OTileStep{tx, ty})
            fail("a route not ending on the target", sx, sy, tx, ty);
        int x = sx;
        int y = sy;
        double cost = 0;
        for (const auto &[nx, ny] : *route) {
            if ((nx == sx && ny == sy) || std::abs(nx - x) > 1 || std::abs(ny - y) > 1 ||
                !ok(nx, ny))
                fail("a step that is no walkable move", sx, sy, tx, ty);
            const bool diagonal = nx != x && ny != y;
            if (diagonal && (!ok(nx, y) || !ok(x, ny)))
                fail("a cut corner", sx, sy, tx, ty);
            cost += diagonal ? office_world::OPathfinder::kDiagonal : 1.0;
            x = nx;
            y = ny;
        }
        if (std::abs(cost - *theirs) > 1e-3)
            fail("a dearer route than Boost's", sx, sy, tx, ty);
    }
    return 0;
}
