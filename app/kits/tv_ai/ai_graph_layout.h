#pragma once

// The knowledge graph's force layout: link springs whose rest length and give follow the ends'
// degrees, a many-body repulsion over a Barnes–Hut quadtree (θ 0.9, nothing beyond 1600
// units), a weak pull toward the origin and damped velocities under a cooling alpha; and the
// worker that runs one layout on the kit's own thread pool, streaming positions back. The
// simulation is plain arrays and touches no Qt object, so it runs on any thread.

#include <QFuture>
#include <QList>

#include <cstdint>
#include <functional>
#include <vector>

/// What one layout starts from: copies of the positions (x0, y0, x1, y1, …), the masses (4 a
/// vault's root hub, 2 a hub, 1 a note), each link's distance factor and ends, the tick limit.
struct AiGraphSimInit {
    int count = 0;
    int maxTicks = 900;
    std::vector<double> pos;
    std::vector<double> mass;
    std::vector<double> dist;
    std::vector<std::int32_t> src;
    std::vector<std::int32_t> dst;
};

/// One layout in progress. `tick` is one step of the simulation; `run` is the whole layout
/// with its stop rules and posts. Value type owned by whoever runs it (the worker, a test).
class AiGraphSim final {
public:
    static constexpr double kAlphaDecay = 0.028;
    static constexpr double kCalmAlpha = 0.12;
    static constexpr double kCalmSpeed = 0.0025;
    static constexpr double kMinAlpha = 0.002;
    static constexpr int kCalmTicks = 12;
    static constexpr double kOriginPull = 0.0105;
    static constexpr double kDamping = 0.58;
    static constexpr double kRestLength = 40;
    static constexpr double kLinkGain = 0.6;
    static constexpr double kCharge = -72;
    static constexpr double kFar2 = 1600.0 * 1600.0;
    static constexpr double kTheta2 = 0.81;
    static constexpr int kMaxDepth = 36;
    static constexpr int kStackSize = 8192;
    static constexpr qint64 kPostEveryMs = 160;

    /// A uniform draw in [0, 1); the default is `AiRng`(7).
    using Uniform = std::function<double()>;
    /// Milliseconds since the layout began.
    using Elapsed = std::function<qint64()>;
    /// One message: the positions (2n floats, moved), done, the ticks run.
    using Post = std::function<void(QList<float> &&positions, bool done, int steps)>;

    explicit AiGraphSim(AiGraphSimInit init, Uniform uniform = {});

    /// One step; the largest squared speed of the step.
    double tick();
    /// The whole layout: ticks until alpha falls below 0.002, 13 calm ticks in a row or the
    /// tick limit; posts at most once per 160 ms of `elapsed` and once more with done at the
    /// end. Returns false (and posts nothing more) as soon as `canceled` answers true: it is
    /// asked before every tick and every post.
    bool run(const Post &post, const std::function<bool()> &canceled = {}, Elapsed elapsed = {});

    /// The positions as 2n floats, interleaved.
    [[nodiscard]] QList<float> positions() const;

    // ---- Read by tests
    [[nodiscard]] int count() const { return m_n; }
    [[nodiscard]] double alpha() const { return m_alpha; }
    [[nodiscard]] int ticks() const { return m_ticks; }
    [[nodiscard]] const std::vector<double> &x() const { return m_x; }
    [[nodiscard]] const std::vector<double> &y() const { return m_y; }
    [[nodiscard]] const std::vector<double> &vx() const { return m_vx; }
    [[nodiscard]] const std::vector<double> &vy() const { return m_vy; }
    [[nodiscard]] const std::vector<double> &bias() const { return m_bias; }
    [[nodiscard]] const std::vector<double> &strength() const { return m_strength; }
    /// Cells of the last quadtree and the room for them.
    [[nodiscard]] int cells() const { return m_cells; }
    [[nodiscard]] int capacity() const { return m_capacity; }
    /// Builds the quadtree of the current positions (as a tick does).
    void build();
    /// The points found by walking the last quadtree's leaves, each once per list it is in.
    [[nodiscard]] std::vector<int> treePoints() const;
    /// The root's mass: the sum of every point's mass once the tree is complete.
    [[nodiscard]] double rootMass() const { return m_cells > 0 ? m_cmass[0] : 0; }

private:
    void links();
    void charge();
    void pack();
    void insert(int p);
    [[nodiscard]] int quad(int cell, double px, double py) const;
    int qchild(int cell, int q);
    int qnew(double x0, double y0, double side);
    void grow();
    [[nodiscard]] double draw();

    int m_n = 0;
    int m_maxTicks = 900;
    std::vector<double> m_x, m_y, m_vx, m_vy, m_mass;
    std::vector<double> m_dist, m_bias, m_strength;
    std::vector<std::int32_t> m_src, m_dst;
    double m_alpha = 1;
    int m_ticks = 0;
    Uniform m_uniform;

    // The quadtree, struct of arrays.
    int m_capacity = 0;
    int m_cells = 0;
    std::vector<std::int32_t> m_child; // 4 per cell
    std::vector<double> m_cx0, m_cy0, m_side, m_cmass, m_csx, m_csy;
    std::vector<std::int32_t> m_head;
    std::vector<std::int32_t> m_next;
    std::vector<std::int32_t> m_stack;
    // What the repulsion walk reads of a cell, in one place: the centre of mass, the mass,
    // the squared distance within which the cell is opened, the point list and the children.
    struct Packed {
        double cx = 0;
        double cy = 0;
        double mass = 0;
        double open2 = 0;
        std::int32_t head = -1;
        std::int32_t child[4] = {-1, -1, -1, -1};
    };
    std::vector<Packed> m_packed;
    // The points in the tree's depth-first order: neighbours in space walk alike one after
    // the other.
    std::vector<std::int32_t> m_order;
};

/// Starts one layout of `init` on the kit's layout pool (two threads that expire when idle):
/// the future receives a positions list about every 160 ms and a last one when the layout has
/// settled, then finishes; its progress value is the ticks run. `cancel()` ends it at the next
/// tick without another result. Any thread may call it; the worker holds only its copies.
[[nodiscard]] QFuture<QList<float>> aiGraphLayout(AiGraphSimInit init);

class QThreadPool;
/// The kit's pool for graph layouts and pictures (parented to the application).
[[nodiscard]] QThreadPool *aiGraphPool();
