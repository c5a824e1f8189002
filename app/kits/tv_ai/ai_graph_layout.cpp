/*
 * Moves a graph's nodes under simulated forces until they settle. Each tick cools alpha, rebuilds
 * a quadtree from the current positions, adds repulsion and then link forces to the velocities,
 * and moves the points last. The constructor filters its input so that the later loops can index
 * without checks. Building fills the cell arrays, then the repulsion step packs them into a
 * compact copy and reads only that, so the tree has to match the positions of the same tick. A
 * loop repeats the tick until a stop rule or a cancel, and a pool task hands its posts to a
 * future.
 */
#include "kits/tv_ai/ai_graph_layout.h"

#include "kits/tv_ai/ai_kit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace ai_graph_layout {

constexpr int kPoolThreads = 2;
constexpr int kPoolExpiryMs = 2'000;
constexpr int kCellSlack = 64;

} // namespace ai_graph_layout

// A negative count becomes zero nodes. `init.pos` is not moved with the others, because the body
// still has to split its pairs into `m_x` and `m_y`.
AiGraphSim::AiGraphSim(AiGraphSimInit init, Uniform uniform)
    : m_n(std::max(0, init.count)), m_maxTicks(init.maxTicks), m_mass(std::move(init.mass)),
      m_dist(std::move(init.dist)), m_src(std::move(init.src)), m_dst(std::move(init.dst)),
      m_uniform(std::move(uniform))
{
    if (!m_uniform)
        m_uniform = [rng = AiRng(7)]() mutable { return rng(); };
    const auto n = std::size_t(m_n);
    m_x.assign(n, 0);
    m_y.assign(n, 0);
    // A short list leaves the remaining nodes at the origin, and an odd last value is ignored:
    // five values place two nodes. Nodes that share a spot get random directions in `charge`.
    for (std::size_t i = 0; i < n && 2 * i + 1 < init.pos.size(); ++i) {
        m_x[i] = init.pos[2 * i];
        m_y[i] = init.pos[2 * i + 1];
    }
    m_vx.assign(n, 0);
    m_vy.assign(n, 0);
    // Missing masses become 1 and surplus ones are dropped.
    m_mass.resize(n, 1);
    // Links whose ends are not nodes take no part.
    const std::size_t m = std::min({m_src.size(), m_dst.size()});
    m_src.resize(m);
    m_dst.resize(m);
    // A link without a distance factor gets 1, which means a rest length of exactly `kRestLength`.
    m_dist.resize(m, 1);
    std::vector<double> deg(n, 0);
    std::size_t kept = 0;
    // Compacts the links in place. `kept` never passes `i`, so no unread link is overwritten.
    // Degrees count only the links that stay.
    for (std::size_t i = 0; i < m; ++i) {
        if (m_src[i] < 0 || m_dst[i] < 0 || m_src[i] >= m_n || m_dst[i] >= m_n)
            continue;
        m_src[kept] = m_src[i];
        m_dst[kept] = m_dst[i];
        m_dist[kept] = m_dist[i];
        ++kept;
        deg[std::size_t(m_src[i])] += 1;
        deg[std::size_t(m_dst[i])] += 1;
    }
    m_src.resize(kept);
    m_dst.resize(kept);
    m_dist.resize(kept);
    m_bias.resize(kept);
    m_strength.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const double ds = deg[std::size_t(m_src[i])];
        const double dt = deg[std::size_t(m_dst[i])];
        // Both ends of a kept link have a degree of at least 1, so neither division meets zero.
        // With three links at the source and one at the target, the bias is 0.75 and the strength
        // 1: the target takes three quarters of the correction and the busier source one quarter.
        m_bias[i] = ds / (ds + dt);
        m_strength[i] = 1 / std::min(ds, dt);
    }
    // Only a first estimate, 84 cells for 10 nodes; `qnew` asks `grow` for more when close points
    // need deeper splits.
    m_capacity = 2 * m_n + ai_graph_layout::kCellSlack;
    m_child.assign(std::size_t(m_capacity) * 4, -1);
    m_cx0.assign(std::size_t(m_capacity), 0);
    m_cy0.assign(std::size_t(m_capacity), 0);
    m_side.assign(std::size_t(m_capacity), 0);
    m_cmass.assign(std::size_t(m_capacity), 0);
    m_csx.assign(std::size_t(m_capacity), 0);
    m_csy.assign(std::size_t(m_capacity), 0);
    m_head.assign(std::size_t(m_capacity), -1);
    m_next.assign(n, -1);
    m_stack.assign(kStackSize, 0);
}

double AiGraphSim::draw()
{
    return m_uniform();
}

double AiGraphSim::tick()
{
    // Alpha shrinks by the factor 0.972 per tick. From 1 it falls below `kMinAlpha` at tick 219,
    // so the default limit of 900 ticks is not what normally ends a layout.
    m_alpha += (0 - m_alpha) * kAlphaDecay;
    if (m_n >= 2) {
        build();
        charge();
    }
    // Has to follow `charge`, since the springs look at the velocities that the repulsion has just
    // changed.
    links();
    double fastest = 0;
    const double k = kOriginPull * m_alpha;
    for (std::size_t i = 0; i < std::size_t(m_n); ++i) {
        // At the first tick k is about 0.0102, so a resting node at x = 100 with no other force
        // gets a velocity of about -0.59.
        m_vx[i] = (m_vx[i] - m_x[i] * k) * kDamping;
        m_vy[i] = (m_vy[i] - m_y[i] * k) * kDamping;
        m_x[i] += m_vx[i];
        m_y[i] += m_vy[i];
        // Speeds stay squared to save a root, so `kCalmSpeed` is a squared limit too: 0.0025 means
        // 0.05 units per tick.
        fastest = std::max(fastest, m_vx[i] * m_vx[i] + m_vy[i] * m_vy[i]);
    }
    ++m_ticks;
    return fastest;
}

void AiGraphSim::links()
{
    for (std::size_t i = 0; i < m_src.size(); ++i) {
        const auto s = std::size_t(m_src[i]);
        const auto t = std::size_t(m_dst[i]);
        // Measures between the places the ends are heading for, velocity included, so each link
        // already sees the corrections made by the links before it.
        double dx = (m_x[t] + m_vx[t]) - (m_x[s] + m_vx[s]);
        if (dx == 0)
            dx = (draw() - 0.5) * 0.001;
        double dy = (m_y[t] + m_vy[t]) - (m_y[s] + m_vy[s]);
        if (dy == 0)
            dy = (draw() - 0.5) * 0.001;
        const double l = std::sqrt(dx * dx + dy * dy);
        // Two draws of exactly 0.5 leave the ends together: no direction, no force this tick.
        if (!(l > 0))
            continue;
        // A link 100 long with factor 1, strength 1 and alpha 0.5 gives (100 - 40) / 100 × 0.5 ×
        // 0.6 = 0.18, a correction of 18 units in total. Below the rest length the sign flips and
        // the ends are pushed apart.
        const double f = (l - kRestLength * m_dist[i]) / l * m_alpha * m_strength[i] * kLinkGain;
        m_vx[t] -= dx * f * m_bias[i];
        m_vy[t] -= dy * f * m_bias[i];
        m_vx[s] += dx * f * (1 - m_bias[i]);
        m_vy[s] += dy * f * (1 - m_bias[i]);
    }
}

void AiGraphSim::build()
{
    // Only the counter is reset; the arrays keep their size from tick to tick and `qnew` clears
    // each cell as it hands it out.
    m_cells = 0;
    if (m_n == 0)
        return;
    // The root is a square over the larger span plus 1, so its side stays above zero even when all
    // points coincide. It must be the first cell made, because `insert` and the walks start at
    // index 0.
    double minX = m_x[0], maxX = m_x[0], minY = m_y[0], maxY = m_y[0];
    for (std::size_t i = 1; i < std::size_t(m_n); ++i) {
        minX = std::min(minX, m_x[i]);
        maxX = std::max(maxX, m_x[i]);
        minY = std::min(minY, m_y[i]);
        maxY = std::max(maxY, m_y[i]);
    }
    (void)qnew(minX, minY, std::max(maxX - minX, maxY - minY) + 1);
    for (int p = 0; p < m_n; ++p)
        insert(p);
}

int AiGraphSim::quad(int cell, double px, double py) const
{
    const auto c = std::size_t(cell);
    const double half = m_side[c] / 2;
    // Bit 0 means the half with larger x, bit 1 the half with larger y, and a point on the middle
    // line goes to the larger side. In a cell at (0, 0) with side 8, (5, 1) gives 1 and (4, 4)
    // gives 3. `qchild` decodes the same bits.
    return (px >= m_cx0[c] + half ? 1 : 0) + (py >= m_cy0[c] + half ? 2 : 0);
}

int AiGraphSim::qnew(double x0, double y0, double side)
{
    if (m_cells >= m_capacity)
        grow();
    const int cell = m_cells++;
    const auto c = std::size_t(cell);
    std::fill_n(m_child.begin() + std::ptrdiff_t(c * 4), 4, -1);
    m_cx0[c] = x0;
    m_cy0[c] = y0;
    m_side[c] = side;
    m_cmass[c] = 0;
    m_csx[c] = 0;
    m_csy[c] = 0;
    m_head[c] = -1;
    return cell;
}

int AiGraphSim::qchild(int cell, int q)
{
    // Cell 3 owns slots 12 to 15. A slot of -1 is a quadrant without a cell, which is created on
    // first use.
    const std::size_t slot = std::size_t(cell) * 4 + std::size_t(q);
    if (m_child[slot] >= 0)
        return m_child[slot];
    const auto c = std::size_t(cell);
    const double half = m_side[c] / 2;
    const double x0 = m_cx0[c] + ((q & 1) ? half : 0);
    const double y0 = m_cy0[c] + ((q & 2) ? half : 0);
    const int child = qnew(x0, y0, half);
    // `qnew` may have grown the arrays; the slot index is still right.
    m_child[slot] = child;
    return child;
}

void AiGraphSim::grow()
{
    // Existing cells keep their indexes, so links between cells survive; references into the
    // arrays do not. `m_next` is sized by points and stays as it is.
    m_capacity *= 2;
    const auto cap = std::size_t(m_capacity);
    m_child.resize(cap * 4, -1);
    m_cx0.resize(cap, 0);
    m_cy0.resize(cap, 0);
    m_side.resize(cap, 0);
    m_cmass.resize(cap, 0);
    m_csx.resize(cap, 0);
    m_csy.resize(cap, 0);
    m_head.resize(cap, -1);
}

// Walks down from the root, adding the point's weight to each cell it passes. A head of -1 marks
// an empty cell, -2 a split one, and any other value is the first point of the leaf's list,
// chained through `m_next`.
void AiGraphSim::insert(int p)
{
    const auto pi = std::size_t(p);
    const double px = m_x[pi];
    const double py = m_y[pi];
    const double w = m_mass[pi];
    int cell = 0;
    int depth = 0;
    for (;;) {
        auto c = std::size_t(cell);
        m_cmass[c] += w;
        m_csx[c] += px * w;
        m_csy[c] += py * w;
        const int head = m_head[c];
        if (head == -2) {
            cell = qchild(cell, quad(cell, px, py));
            ++depth;
            continue;
        }
        if (head == -1) {
            m_head[c] = p;
            m_next[pi] = -1;
            return;
        }
        const auto h = std::size_t(head);
        // Splitting can never separate equal points, and the depth limit stops it for nearly equal
        // ones. The newcomer goes in behind the head: 3, 5 becomes 3, 8, 5 when 8 arrives.
        if ((m_x[h] == px && m_y[h] == py) || depth > kMaxDepth) {
            m_next[pi] = m_next[h];
            m_next[h] = p;
            return;
        }
        // Split: the whole list moves to the child in its point's quadrant.
        m_head[c] = -2;
        // The head's position can stand for the whole list, because above the depth limit a list
        // holds only coincident points.
        const int moved = qchild(cell, quad(cell, m_x[h], m_y[h]));
        c = std::size_t(cell);
        const auto mc = std::size_t(moved);
        m_head[mc] = head;
        double mass = 0, sx = 0, sy = 0;
        for (int q = head; q >= 0; q = m_next[std::size_t(q)]) {
            const auto qi = std::size_t(q);
            mass += m_mass[qi];
            sx += m_x[qi] * m_mass[qi];
            sy += m_y[qi] * m_mass[qi];
        }
        m_cmass[mc] = mass;
        m_csx[mc] = sx;
        m_csy[mc] = sy;
        // This may be the child that just received the list; the next round then splits that one
        // again.
        cell = qchild(cell, quad(cell, px, py));
        ++depth;
    }
}

void AiGraphSim::pack()
{
    m_packed.resize(std::size_t(m_cells));
    for (std::size_t c = 0; c < std::size_t(m_cells); ++c) {
        Packed &cell = m_packed[c];
        const double mass = m_cmass[c];
        cell.mass = mass;
        cell.cx = mass != 0 ? m_csx[c] / mass : 0;
        cell.cy = mass != 0 ? m_csy[c] / mass : 0;
        // A cell of side 9 gets 81 / 0.81 = 100, so it is opened for points up to 10 units from
        // its centre of mass.
        cell.open2 = m_side[c] * m_side[c] / kTheta2;
        cell.head = m_head[c];
        for (std::size_t q = 0; q < 4; ++q)
            cell.child[q] = m_child[c * 4 + q];
    }
    m_order.clear();
    m_order.reserve(std::size_t(m_n));
    std::vector<std::int32_t> &todo = m_stack;
    std::size_t top = 0;
    todo[top++] = 0;
    while (top > 0) {
        const Packed &cell = m_packed[std::size_t(todo[--top])];
        if (cell.head >= 0) {
            for (int p = cell.head; p >= 0; p = m_next[std::size_t(p)])
                m_order.push_back(p);
            continue;
        }
        // Pushed in reverse so that quadrant 0 is popped first.
        for (int q = 3; q >= 0; --q) {
            if (cell.child[q] >= 0 && top < todo.size())
                todo[top++] = cell.child[q];
        }
    }
    // A walk cut short by a full stack leaves points out: then the plain order.
    if (m_order.size() != std::size_t(m_n)) {
        m_order.resize(std::size_t(m_n));
        for (int i = 0; i < m_n; ++i)
            m_order[std::size_t(i)] = i;
    }
}

void AiGraphSim::charge()
{
    if (m_cells == 0)
        return;
    pack();
    const Packed *cells = m_packed.data();
    const double *xs = m_x.data();
    const double *ys = m_y.data();
    const double *masses = m_mass.data();
    const std::int32_t *next = m_next.data();
    std::int32_t *stack = m_stack.data();
    for (const int i : m_order) {
        const auto ii = std::size_t(i);
        const double xi = xs[ii];
        const double yi = ys[ii];
        double fx = 0, fy = 0;
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Packed &cell = cells[stack[--top]];
            const double mass = cell.mass;
            if (mass == 0)
                continue;
            const double dx = cell.cx - xi;
            const double dy = cell.cy - yi;
            double d2 = dx * dx + dy * dy;
            const int head = cell.head;
            if (head == -2) {
                // A near cell is replaced by its children; a farther one acts as a single body at
                // its centre of mass.
                if (d2 <= cell.open2) {
                    for (const std::int32_t child : cell.child) {
                        // A full stack leaves the cell out of this node's repulsion.
                        if (child >= 0 && top < kStackSize)
                            stack[top++] = child;
                    }
                    continue;
                }
                if (d2 >= kFar2 || d2 == 0)
                    continue;
                // Below one unit the plain distance replaces its square, which softens the push:
                // 0.04 becomes 0.2.
                if (d2 < 1)
                    d2 = std::sqrt(d2);
                // `kCharge` is negative, so the force points away from the cell. Mass 1 at dx = 10
                // with alpha 0.5 gives f = -0.36 and a push of -3.6.
                const double f = mass * kCharge * m_alpha / d2;
                fx += dx * f;
                fy += dy * f;
                continue;
            }
            if (!(d2 < kFar2 || head == i))
                continue;
            for (int p = head; p >= 0; p = next[std::size_t(p)]) {
                if (p == i)
                    continue;
                const auto pp = std::size_t(p);
                double rx = xs[pp] - xi;
                double ry = ys[pp] - yi;
                if (rx * rx + ry * ry == 0) {
                    rx = (draw() - 0.5) * 0.01;
                    ry = (draw() - 0.5) * 0.01;
                }
                double r2 = rx * rx + ry * ry;
                // Draws of exactly 0.5 leave the pair together: no force this tick.
                if (!(r2 > 0))
                    continue;
                if (r2 < 1)
                    r2 = std::sqrt(r2);
                const double f = masses[pp] * kCharge * m_alpha / r2;
                fx += rx * f;
                fy += ry * f;
            }
        }
        // Only velocities change here. Positions stay fixed through the loop, so the tree remains
        // valid for each point.
        m_vx[ii] += fx;
        m_vy[ii] += fy;
    }
}

std::vector<int> AiGraphSim::treePoints() const
{
    std::vector<int> out;
    for (int c = 0; c < m_cells; ++c) {
        const int head = m_head[std::size_t(c)];
        if (head < 0)
            continue;
        for (int p = head; p >= 0; p = m_next[std::size_t(p)])
            out.push_back(p);
    }
    return out;
}

QList<float> AiGraphSim::positions() const
{
    QList<float> out(qsizetype(m_n) * 2);
    float *data = out.data();
    for (std::size_t i = 0; i < std::size_t(m_n); ++i) {
        data[2 * i] = float(m_x[i]);
        data[2 * i + 1] = float(m_y[i]);
    }
    return out;
}

bool AiGraphSim::run(const Post &post, const std::function<bool()> &canceled, Elapsed elapsed)
{
    QElapsedTimer watch;
    watch.start();
    if (!elapsed)
        elapsed = [&watch] { return watch.elapsed(); };
    qint64 lastPost = 0;
    int calm = 0;
    for (;;) {
        if (canceled && canceled())
            return false;
        const double v = tick();
        // Alpha first drops below 0.12 at tick 75, so calm ticks can end a layout at tick 87 at
        // the earliest. One faster tick starts the count again.
        if (m_alpha < kCalmAlpha && v < kCalmSpeed)
            ++calm;
        else
            calm = 0;
        if (m_alpha < kMinAlpha || calm > kCalmTicks || m_ticks >= m_maxTicks)
            break;
        const qint64 now = elapsed();
        // The wait also applies to the first post, so a layout that finishes within 160 ms posts
        // only its final positions.
        if (now - lastPost > kPostEveryMs) {
            lastPost = now;
            if (canceled && canceled())
                return false;
            post(positions(), false, m_ticks);
        }
    }
    if (canceled && canceled())
        return false;
    post(positions(), true, m_ticks);
    return true;
}

QThreadPool *aiGraphPool()
{
    // Made on the first call and shared afterwards. The application object that exists at that
    // moment becomes the parent.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool(QCoreApplication::instance());
        made->setObjectName(QStringLiteral("ai-graph"));
        made->setMaxThreadCount(ai_graph_layout::kPoolThreads);
        made->setExpiryTimeout(ai_graph_layout::kPoolExpiryMs);
        return made;
    }();
    return pool;
}

QFuture<QList<float>> aiGraphLayout(AiGraphSimInit init)
{
    // The lambda is mutable so that the captured arrays can be moved into the simulation instead
    // of copied again.
    return QtConcurrent::run(aiGraphPool(),
                             [init = std::move(init)](QPromise<QList<float>> &promise) mutable {
                                 AiGraphSim sim(std::move(init));
                                 sim.run(
                                     [&promise](QList<float> &&positions, bool, int steps) {
                                         promise.setProgressValue(steps);
                                         promise.addResult(std::move(positions));
                                     },
                                     [&promise] { return promise.isCanceled(); });
                             });
}
