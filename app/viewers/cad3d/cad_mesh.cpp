#include "viewers/cad3d/cad_mesh.h"

#include "kits/tv_frame/tv_frame.h"

#include <QThread>

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <numeric>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace cad_mesh_impl {

// cos 1°, cos 28° and cos 30°: the flat-region, face-merge and soft-edge limits.
constexpr double kCos1 = 0.99984769515;
constexpr double kCos28 = 0.88294759285;
constexpr double kCos30 = 0.86602540378;

/// Weld and cluster keys are packed coordinates: mixed in full (the finaliser of MurmurHash3)
/// before their low bits pick a slot of a table.
inline std::size_t mixKey(uint64_t key)
{
    uint64_t mixed = key ^ (key >> 33);
    mixed *= 0xFF51AFD7ED558CCDull;
    mixed ^= mixed >> 33;
    mixed *= 0xC4CEB9FE1A85EC53ull;
    mixed ^= mixed >> 33;
    return std::size_t(mixed);
}

/// A map from 64-bit keys to 32-bit values: open addressing with linear probing in one flat
/// array, no node per entry. It starts from a guess of the count and doubles when three quarters
/// full, so a table never holds more than about four slots per key.
class KeyTable {
public:
    explicit KeyTable(std::size_t expected)
    {
        reset(std::bit_ceil(std::max<std::size_t>(16, expected + expected / 3 + 1)));
    }

    /// The value of `key`, inserted as `value` when absent; `inserted` tells which. The reference
    /// holds until the next insertion.
    int32_t &find(uint64_t key, int32_t value, bool &inserted)
    {
        std::size_t at = slotOf(key);
        while (true) {
            Slot &slot = m_slots[at];
            if (slot.key == key) {
                inserted = false;
                return slot.value;
            }
            if (slot.key == kEmpty)
                break;
            at = (at + 1) & m_mask;
        }
        inserted = true;
        if (4 * (m_size + 1) > 3 * m_slots.size()) {
            grow();
            at = slotOf(key);
            while (m_slots[at].key != kEmpty)
                at = (at + 1) & m_mask;
        }
        ++m_size;
        m_slots[at] = Slot{key, value};
        return m_slots[at].value;
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    struct Slot {
        uint64_t key;
        int32_t value;
    };

    std::size_t slotOf(uint64_t key) const { return mixKey(key) & m_mask; }

    void reset(std::size_t capacity)
    {
        m_slots.assign(capacity, Slot{kEmpty, 0});
        m_mask = capacity - 1;
        m_size = 0;
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        reset(old.size() * 2);
        for (const Slot &slot : old) {
            if (slot.key == kEmpty)
                continue;
            std::size_t at = slotOf(slot.key);
            while (m_slots[at].key != kEmpty)
                at = (at + 1) & m_mask;
            m_slots[at] = slot;
            ++m_size;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
};

/// A list of `count` copies of `value`, written on the threads of `shareOut`: each touches the
/// memory of its own share first.
template <typename T>
KUnsetList<T> filledOnThreads(std::size_t count, T value)
{
    KUnsetList<T> list(count);
    cad_detail::shareOut(count, [&](std::size_t from, std::size_t to) {
        std::fill(list.begin() + std::ptrdiff_t(from), list.begin() + std::ptrdiff_t(to), value);
    });
    return list;
}

/// Union-find with path halving; the smaller root becomes the parent, so a set's root is its
/// smallest member.
class UnionFind {
public:
    explicit UnionFind(std::size_t count) : m_parent(count)
    {
        std::iota(m_parent.begin(), m_parent.end(), 0);
    }

    int32_t find(int32_t x)
    {
        while (m_parent[std::size_t(x)] != x) {
            m_parent[std::size_t(x)] = m_parent[std::size_t(m_parent[std::size_t(x)])];
            x = m_parent[std::size_t(x)];
        }
        return x;
    }

    void unite(int32_t a, int32_t b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return;
        if (a < b)
            m_parent[std::size_t(b)] = a;
        else
            m_parent[std::size_t(a)] = b;
    }

private:
    KUnsetList<int32_t> m_parent;
};

/// A set of numbers below a bound that hands out its lowest member: one bit per number, and
/// above those levels of one bit per word of the level below, so that finding the next member
/// reads a few words however far it lies.
class LowestFirst {
public:
    static constexpr std::size_t kNone = ~std::size_t(0);

    explicit LowestFirst(std::size_t bound)
    {
        std::size_t words = (std::max<std::size_t>(bound, 1) + 63) / 64;
        m_bits.assign(words, 0);
        while (words > 1) {
            words = (words + 63) / 64;
            m_upper.emplace_back(words, 0);
        }
    }

    void insert(std::size_t n)
    {
        uint64_t &word = m_bits[n >> 6];
        const uint64_t before = word;
        word = before | uint64_t(1) << (n & 63);
        if (before == 0)
            mark(n >> 6);
    }

    /// Removes and returns the lowest member not below `from` (kNone when there is none). The
    /// walk asks with `from` at or below every member, so this is the lowest member of all.
    std::size_t takeLowest(std::size_t from)
    {
        std::size_t word = from >> 6;
        uint64_t bits = word < m_bits.size() ? m_bits[word] & (~uint64_t(0) << (from & 63)) : 0;
        if (bits == 0) {
            word = nextWord(word + 1);
            if (word == kNone)
                return kNone;
            bits = m_bits[word];
        }
        const std::size_t at = (word << 6) + std::size_t(std::countr_zero(bits));
        m_bits[word] &= ~(uint64_t(1) << (at & 63));
        if (m_bits[word] == 0)
            unmark(word);
        return at;
    }

private:
    /// The summary bits of a word of the level below that has become non-empty.
    void mark(std::size_t n)
    {
        for (std::vector<uint64_t> &level : m_upper) {
            uint64_t &word = level[n >> 6];
            const uint64_t before = word;
            word = before | uint64_t(1) << (n & 63);
            if (before != 0)
                return;
            n >>= 6;
        }
    }

    /// The same for a word that has become empty.
    void unmark(std::size_t n)
    {
        for (std::vector<uint64_t> &level : m_upper) {
            uint64_t &word = level[n >> 6];
            word &= ~(uint64_t(1) << (n & 63));
            if (word != 0)
                return;
            n >>= 6;
        }
    }

    /// The first non-empty word of the lowest level at or after `from`, or kNone: up to the
    /// first level with a bit at or after the position, then down along the lowest bits.
    std::size_t nextWord(std::size_t from) const
    {
        std::size_t at = from;
        std::size_t level = 0;
        while (true) {
            if (level == m_upper.size())
                return kNone;
            const std::vector<uint64_t> &words = m_upper[level];
            const std::size_t word = at >> 6;
            if (word < words.size()) {
                const uint64_t bits = words[word] & (~uint64_t(0) << (at & 63));
                if (bits) {
                    at = (word << 6) + std::size_t(std::countr_zero(bits));
                    break;
                }
            }
            at = word + 1;
            ++level;
        }
        while (level > 0) {
            --level;
            at = (at << 6) + std::size_t(std::countr_zero(m_upper[level][at]));
        }
        return at;
    }

    std::vector<uint64_t> m_bits;
    std::vector<std::vector<uint64_t>> m_upper;
};

inline double dot3(const double *a, const double *b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double dotf(const float *a, const float *b)
{
    return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

inline bool isZero(const float *n)
{
    return n[0] == 0 && n[1] == 0 && n[2] == 0;
}

CadVec3 cross(const CadVec3 &a, const CadVec3 &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

CadVec3 unit(const CadVec3 &a)
{
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    if (!(length >= 1e-15))
        return {0, 0, 0};
    return {a[0] / length, a[1] / length, a[2] / length};
}

double det3(const std::array<double, 9> &m)
{
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

/// For every slot (edge j of triangle t is slot 3t + j), the lowest slot on the same edge of the
/// welded mesh (the edge key min · W + max), or -1 for an edge whose ends weld together. The
/// slots are grouped by their lower end with a counting sort and each group is sorted by the
/// higher end: neighbouring triangles have nearby numbers, so this walks memory almost in order
/// where a table of all edges is probed at random.
/// `spare` is the list of a slot each that the grouping wrote through (its threads touched all of
/// its memory and its numbers mean nothing after): the caller's next list of slots takes it over
/// instead of fresh memory.
struct EdgeSlots {
    KUnsetList<int32_t> first;
    KUnsetList<int32_t> spare;
};
EdgeSlots edgeFirstSlots(std::span<const int32_t> weldId, std::span<const uint32_t> indices,
                         int32_t weldCount)
{
    const std::size_t slotCount = indices.size() / 3 * 3;
    // Every slot is written below (degenerate ones here, the others from their group).
    KUnsetList<int32_t> first(slotCount);
    const auto ends = [&](std::size_t slot) {
        const std::size_t t = slot / 3;
        const std::size_t j = slot % 3;
        const int32_t a = weldId[indices[t * 3 + j]];
        const int32_t b = weldId[indices[t * 3 + (j + 1) % 3]];
        return std::pair<int32_t, int32_t>{std::min(a, b), std::max(a, b)};
    };
    // The count and the scatter are shared out, the counters taken atomically: each group is
    // sorted afterwards, so the order in which its entries arrive makes no difference.
    KUnsetList<uint32_t> start(std::size_t(weldCount) + 1, 0);
    cad_detail::shareOut(slotCount, [&](std::size_t from, std::size_t to) {
        for (std::size_t slot = from; slot < to; ++slot) {
            const auto [low, high] = ends(slot);
            if (low != high)
                std::atomic_ref<uint32_t>(start[std::size_t(low) + 1])
                    .fetch_add(1, std::memory_order_relaxed);
            else
                first[slot] = -1;
        }
    });
    std::partial_sum(start.begin(), start.end(), start.begin());
    // Only the slots are scattered (the largest list of the analysis at its busiest moment);
    // each group's higher ends are worked out again when it is sorted. The list has a place for
    // every slot, and the threads that scatter also write the places the groups leave over, so
    // that all of it is touched where it is shared out and is worth handing on.
    KUnsetList<int32_t> grouped(slotCount);
    const std::size_t groupedCount = start.back();
    cad_detail::shareOut(slotCount, [&](std::size_t from, std::size_t to) {
        for (std::size_t slot = from; slot < to; ++slot) {
            const auto [low, high] = ends(slot);
            if (low != high)
                grouped[std::atomic_ref<uint32_t>(start[std::size_t(low)])
                            .fetch_add(1, std::memory_order_relaxed)] = int32_t(slot);
        }
        for (std::size_t at = std::max(from, groupedCount); at < to; ++at)
            grouped[at] = -1;
    });
    // The scatter moved every group's start to the next group's: group g now ends at start[g].
    // The groups are independent (each writes only its own slots), so they are shared out.
    cad_detail::shareOut(std::size_t(weldCount), [&](std::size_t from, std::size_t to) {
        // Higher end and slot in one word, so that a sort orders by the first, then the second.
        std::vector<uint64_t> group;
        uint32_t begin = from == 0 ? 0 : start[from - 1];
        for (std::size_t low = from; low < to; ++low) {
            const uint32_t end = start[low];
            group.clear();
            for (uint32_t i = begin; i < end; ++i)
                group.push_back((uint64_t(uint32_t(ends(std::size_t(grouped[i])).second)) << 32) |
                                uint32_t(grouped[i]));
            std::sort(group.begin(), group.end());
            for (std::size_t i = 0; i < group.size();) {
                const uint32_t high = uint32_t(group[i] >> 32);
                const int32_t lowest = int32_t(uint32_t(group[i]));
                for (; i < group.size() && uint32_t(group[i] >> 32) == high; ++i)
                    first[std::size_t(uint32_t(group[i]))] = lowest;
            }
            begin = end;
        }
    });
    return {std::move(first), std::move(grouped)};
}

/// Fills `face` as a cylinder or hole when the face fits one; false leaves it curved.
bool fitCylinder(CadFace &face, const double scatter[6], std::span<const int32_t> triangles,
                 std::span<const float> positions, std::span<const uint32_t> indices,
                 const cad_detail::TriangleGeometry &geometry, int rangeVertexCount)
{
    const std::array<double, 9> matrix{scatter[0], scatter[1], scatter[2], scatter[1], scatter[3],
                                       scatter[4], scatter[2], scatter[4], scatter[5]};
    const cad_detail::Eigen3 eigen = cad_detail::jacobi3(matrix);
    int k = 0;
    for (int i = 1; i < 3; ++i) {
        if (eigen.values[std::size_t(i)] < eigen.values[std::size_t(k)])
            k = i;
    }
    const double sum = eigen.values[0] + eigen.values[1] + eigen.values[2];
    if (!(sum > 0) || !(eigen.values[std::size_t(k)] <= 0.02 * sum))
        return false;
    const CadVec3 axis = unit({eigen.vectors[std::size_t(k)], eigen.vectors[std::size_t(3 + k)],
                               eigen.vectors[std::size_t(6 + k)]});
    if (axis == CadVec3{0, 0, 0})
        return false;
    const CadVec3 reference = std::abs(axis[0]) >= 0.9 ? CadVec3{0, 1, 0} : CadVec3{1, 0, 0};
    const CadVec3 u = unit(cross(axis, reference));
    const CadVec3 v = cross(axis, u);

    // The corners inside the part ranges (the reader's own vertices), else all of them.
    std::vector<uint32_t> points;
    points.reserve(triangles.size() * 3);
    for (const int32_t t : triangles) {
        for (int c = 0; c < 3; ++c) {
            const uint32_t vertex = indices[std::size_t(t) * 3 + std::size_t(c)];
            if (vertex < uint32_t(rangeVertexCount))
                points.push_back(vertex);
        }
    }
    if (points.size() < 6) {
        points.clear();
        for (const int32_t t : triangles) {
            for (int c = 0; c < 3; ++c)
                points.push_back(indices[std::size_t(t) * 3 + std::size_t(c)]);
        }
    }
    const std::size_t entries = points.size();
    const double step = entries <= 20000 ? 1.0 : double(entries) / 20000.0;
    const std::size_t samples = std::size_t(std::floor(double(entries) / step));
    if (samples == 0)
        return false;
    std::vector<double> xs(samples);
    std::vector<double> ys(samples);
    double hMin = std::numeric_limits<double>::infinity();
    double hMax = -std::numeric_limits<double>::infinity();
    double sumX = 0;
    double sumY = 0;
    for (std::size_t j = 0; j < samples; ++j) {
        const std::size_t at = std::min(entries - 1, std::size_t(std::floor(double(j) * step)));
        const float *p = positions.data() + std::size_t(points[at]) * 3;
        const double point[3] = {p[0], p[1], p[2]};
        xs[j] = dot3(u.data(), point);
        ys[j] = dot3(v.data(), point);
        const double h = dot3(axis.data(), point);
        hMin = std::min(hMin, h);
        hMax = std::max(hMax, h);
        sumX += xs[j];
        sumY += ys[j];
    }
    const auto circle = cad_detail::kasa(xs, ys, sumX / double(samples), sumY / double(samples));
    if (!circle)
        return false;
    const auto [cx, cy, r] = *circle;
    double squares = 0;
    for (std::size_t j = 0; j < samples; ++j) {
        const double off = std::hypot(xs[j] - cx, ys[j] - cy) - r;
        squares += off * off;
    }
    const double error = std::sqrt(squares / double(samples));
    if (!(r > 0) || !(error <= std::max(0.03 * r, 1e-4)))
        return false;

    // Which way the facets face (towards the axis or away) and how far around it they reach.
    uint64_t bins = 0;
    double balance = 0;
    for (const int32_t t : triangles) {
        const float *cf = geometry.centroids.data() + std::size_t(t) * 3;
        const float *nf = geometry.normals.data() + std::size_t(t) * 3;
        const double c[3] = {cf[0], cf[1], cf[2]};
        const double n[3] = {nf[0], nf[1], nf[2]};
        const double ox = dot3(u.data(), c) - cx;
        const double oy = dot3(v.data(), c) - cy;
        const double s = dot3(u.data(), n) * ox + dot3(v.data(), n) * oy;
        const double area = geometry.areas[std::size_t(t)];
        balance += s < 0 ? area : -area;
        double angle = std::atan2(oy, ox) * (180.0 / std::numbers::pi);
        if (!std::isfinite(angle))
            return false;
        if (angle < 0)
            angle += 360;
        bins |= uint64_t(1) << (int(std::floor(angle / 10)) % 36);
    }
    face.kind =
        balance > 0 && std::popcount(bins) * 10 >= 270 ? CadFaceKind::hole : CadFaceKind::cylinder;
    face.axis = axis;
    const double middle = (hMin + hMax) / 2;
    for (int i = 0; i < 3; ++i)
        face.center[std::size_t(i)] =
            cx * u[std::size_t(i)] + cy * v[std::size_t(i)] + middle * axis[std::size_t(i)];
    face.radius = r;
    face.length = hMax - hMin;
    return true;
}

/// The sums over a face's triangles in list order that its recognition starts from, and the
/// box of the normals of its triangles with an area.
struct FaceSums {
    double area = 0;
    double weighted[3] = {0, 0, 0};
    double centroid[3] = {0, 0, 0};
    double scatter[6] = {0, 0, 0, 0, 0, 0}; // xx, xy, xz, yy, yz, zz
    float low[3] = {1, 1, 1};
    float high[3] = {-1, -1, -1};

    void add(const cad_detail::TriangleGeometry &geometry, int32_t t)
    {
        const double a = geometry.areas[std::size_t(t)];
        const float *n = geometry.normals.data() + std::size_t(t) * 3;
        const float *c = geometry.centroids.data() + std::size_t(t) * 3;
        area += a;
        for (int i = 0; i < 3; ++i) {
            weighted[i] += a * n[i];
            centroid[i] += a * c[i];
        }
        scatter[0] += a * n[0] * n[0];
        scatter[1] += a * n[0] * n[1];
        scatter[2] += a * n[0] * n[2];
        scatter[3] += a * n[1] * n[1];
        scatter[4] += a * n[1] * n[2];
        scatter[5] += a * n[2] * n[2];
        if (a > 0) {
            for (int i = 0; i < 3; ++i) {
                low[i] = std::min(low[i], n[i]);
                high[i] = std::max(high[i], n[i]);
            }
        }
    }

    /// Whether every normal in the box lies within 1° of `normal`, with room for the rounding
    /// of each triangle's own test (false says nothing).
    bool surelyWithin1Degree(const CadVec3 &normal) const
    {
        double least = 0;
        for (int i = 0; i < 3; ++i) {
            const double n = normal[std::size_t(i)];
            least += n >= 0 ? low[i] * n : high[i] * n;
        }
        return least >= kCos1 + 1e-12;
    }
};

/// The recognition of a face whose sums are taken (its triangles in ascending order).
CadFace classifySummed(int faceId, const FaceSums &sums, std::span<const int32_t> triangles,
                       std::span<const float> positions, std::span<const uint32_t> indices,
                       const cad_detail::TriangleGeometry &geometry,
                       std::span<const int32_t> triPart, int rangeVertexCount)
{
    CadFace face;
    face.id = faceId;
    face.part = triangles.empty() ? 0 : triPart[std::size_t(triangles.front())];
    if (!(sums.area > 0))
        return face;
    face.area = sums.area;
    for (int i = 0; i < 3; ++i)
        face.centroid[std::size_t(i)] = sums.centroid[i] / sums.area;
    const double length = std::sqrt(dot3(sums.weighted, sums.weighted));
    if (length > 1e-12) {
        for (int i = 0; i < 3; ++i)
            face.normal[std::size_t(i)] = sums.weighted[i] / length;
        // Every triangle with an area is tested, unless the box of their normals answers for
        // all of them (a large flat face then is not read a second time).
        bool flat = true;
        if (!sums.surelyWithin1Degree(face.normal)) {
            for (const int32_t t : triangles) {
                if (!(geometry.areas[std::size_t(t)] > 0))
                    continue;
                const float *n = geometry.normals.data() + std::size_t(t) * 3;
                const double nd[3] = {n[0], n[1], n[2]};
                if (dot3(nd, face.normal.data()) < kCos1) {
                    flat = false;
                    break;
                }
            }
        }
        if (flat) {
            face.kind = CadFaceKind::plane;
            face.d = dot3(face.normal.data(), face.centroid.data());
            return face;
        }
    }
    if (triangles.size() >= 3 &&
        fitCylinder(face, sums.scatter, triangles, positions, indices, geometry, rangeVertexCount))
        return face;
    return face;
}

} // namespace cad_mesh_impl

QString cadFaceKindText(CadFaceKind kind)
{
    switch (kind) {
    case CadFaceKind::plane:
        return QStringLiteral("CadFaceKind.plane");
    case CadFaceKind::cylinder:
        return QStringLiteral("CadFaceKind.cylinder");
    case CadFaceKind::hole:
        return QStringLiteral("CadFaceKind.hole");
    case CadFaceKind::curved:
        break;
    }
    return QStringLiteral("CadFaceKind.curved");
}

QString cadRenderModeText(CadRenderMode mode)
{
    switch (mode) {
    case CadRenderMode::wire:
        return QStringLiteral("CadRenderMode.wire");
    case CadRenderMode::xray:
        return QStringLiteral("CadRenderMode.xray");
    case CadRenderMode::drawing:
        return QStringLiteral("CadRenderMode.drawing");
    case CadRenderMode::shaded:
        break;
    }
    return QStringLiteral("CadRenderMode.shaded");
}

CadVec3 CadModel::center() const
{
    return {((*min)[0] + (*max)[0]) / 2, ((*min)[1] + (*max)[1]) / 2, ((*min)[2] + (*max)[2]) / 2};
}

CadVec3 CadModel::size() const
{
    return {(*max)[0] - (*min)[0], (*max)[1] - (*min)[1], (*max)[2] - (*min)[2]};
}

double CadModel::radius() const
{
    const CadVec3 s = size();
    return std::max(1e-6, std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / 2);
}

namespace cad_detail {

Eigen3 jacobi3(const std::array<double, 9> &matrix)
{
    std::array<double, 9> a = matrix;
    std::array<double, 9> v{1, 0, 0, 0, 1, 0, 0, 0, 1};
    const auto at = [](std::array<double, 9> &m, int row, int column) -> double & {
        return m[std::size_t(row * 3 + column)];
    };
    static constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int sweep = 0; sweep < 50; ++sweep) {
        if (std::abs(a[1]) + std::abs(a[2]) + std::abs(a[5]) < 1e-15)
            break;
        for (const auto &pair : kPairs) {
            const int i = pair[0];
            const int j = pair[1];
            const double aij = at(a, i, j);
            if (aij == 0 || std::abs(aij) < 1e-18)
                continue;
            const double theta = (at(a, j, j) - at(a, i, i)) / (2 * aij);
            const double t =
                (theta >= 0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1));
            const double c = 1 / std::sqrt(t * t + 1);
            const double s = t * c;
            for (int k = 0; k < 3; ++k) {
                const double ki = at(a, k, i);
                const double kj = at(a, k, j);
                at(a, k, i) = c * ki - s * kj;
                at(a, k, j) = s * ki + c * kj;
            }
            for (int k = 0; k < 3; ++k) {
                const double ik = at(a, i, k);
                const double jk = at(a, j, k);
                at(a, i, k) = c * ik - s * jk;
                at(a, j, k) = s * ik + c * jk;
            }
            for (int k = 0; k < 3; ++k) {
                const double ki = at(v, k, i);
                const double kj = at(v, k, j);
                at(v, k, i) = c * ki - s * kj;
                at(v, k, j) = s * ki + c * kj;
            }
        }
    }
    return {{a[0], a[4], a[8]}, v};
}

std::optional<std::array<double, 3>> solve3(const std::array<double, 9> &matrix,
                                            const std::array<double, 3> &rhs)
{
    const double det = cad_mesh_impl::det3(matrix);
    if (!(std::abs(det) >= 1e-300))
        return std::nullopt;
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        std::array<double, 9> replaced = matrix;
        for (int row = 0; row < 3; ++row)
            replaced[std::size_t(row * 3 + i)] = rhs[std::size_t(row)];
        out[std::size_t(i)] = cad_mesh_impl::det3(replaced) / det;
    }
    return out;
}

std::optional<std::array<double, 3>> kasa(std::span<const double> xs, std::span<const double> ys,
                                          double meanX, double meanY)
{
    double suu = 0, suv = 0, svv = 0, su = 0, sv = 0, suz = 0, svz = 0, sz = 0;
    const std::size_t count = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double u = xs[i] - meanX;
        const double v = ys[i] - meanY;
        const double z = u * u + v * v;
        suu += u * u;
        suv += u * v;
        svv += v * v;
        su += u;
        sv += v;
        suz += u * z;
        svz += v * z;
        sz += z;
    }
    const auto solution =
        solve3({suu, suv, su, suv, svv, sv, su, sv, double(count)}, {-suz, -svz, -sz});
    if (!solution)
        return std::nullopt;
    const double cu = -(*solution)[0] / 2;
    const double cv = -(*solution)[1] / 2;
    const double squared = cu * cu + cv * cv - (*solution)[2];
    if (!(squared > 0))
        return std::nullopt;
    return std::array<double, 3>{cu + meanX, cv + meanY, std::sqrt(squared)};
}

CadFace classify(int faceId, std::span<const int32_t> triangles, std::span<const float> positions,
                 std::span<const uint32_t> indices, const TriangleGeometry &geometry,
                 std::span<const int32_t> triPart, int rangeVertexCount)
{
    cad_mesh_impl::FaceSums sums;
    for (const int32_t t : triangles)
        sums.add(geometry, t);
    return cad_mesh_impl::classifySummed(faceId, sums, triangles, positions, indices, geometry,
                                         triPart, rangeVertexCount);
}

CadModel lod(const KUnsetList<float> &positions, const KUnsetList<float> &normals,
             const KUnsetList<uint32_t> &indices, const KUnsetList<int32_t> &triPart,
             const KUnsetList<int32_t> &vertPart,
             const std::shared_ptr<const std::vector<CadPart>> &parts,
             const std::shared_ptr<const CadVec3> &min, const std::shared_ptr<const CadVec3> &max)
{
    const std::size_t vertices = positions.size() / 3;
    const std::size_t triangles = indices.size() / 3;
    double extent = 0;
    for (int i = 0; i < 3; ++i)
        extent = std::max(extent, (*max)[std::size_t(i)] - (*min)[std::size_t(i)]);
    const double cell = std::max(extent / 96, 1e-9);

    // Sized for a few thousand clusters and grown as they come: a large mesh of one part fills only
    // the cells its surface crosses, far fewer than the grid's 97³.
    cad_mesh_impl::KeyTable table(std::min<std::size_t>(vertices / 4, 4096));
    // Every vertex's cluster is written below.
    KUnsetList<int32_t> cluster(vertices);
    std::vector<double> sums;
    std::vector<int32_t> counts;
    KUnsetList<int32_t> clusterPart;
    // The cell along one axis: the floor of offset / cell, clamped to 0 … 96 (after the clamp the
    // truncation is the floor). A product with the inverse is much cheaper than the quotient and
    // differs from it by at most a few units in the last place, which matters only next to a
    // whole number: there the quotient itself decides.
    const double inverse = 1 / cell;
    const auto cellOf = [&](double offset) -> uint64_t {
        double at = offset * inverse;
        // Inside the grid (nearly always) the clamps do nothing and the truncation is 32-bit.
        if (at > 0.0 && at < 96.0) {
            const int32_t inside = int32_t(at);
            const double fraction = at - double(inside);
            if (!(std::abs(fraction) < 1e-9) && !(std::abs(fraction - 1) < 1e-9))
                return uint64_t(inside);
        }
        // On the box's lower side (a flat bottom, common in parts) the quotient is 0 as well.
        if (offset == 0.0)
            return 0;
        const double whole = double(int64_t(std::clamp(at, -1.0, 97.0)));
        if (std::abs(at - whole) < 1e-9 || std::abs(at - whole - 1) < 1e-9)
            at = offset / cell;
        return uint64_t(std::clamp(at, 0.0, 96.0));
    };
    // Consecutive vertices mostly fall into one cluster, and a surface crossing a cell border
    // goes back and forth between two: the last two clusters met stay open beside the table,
    // the current one's sums and count in locals until another comes (the same additions in the
    // same order, without a store and a reload between two vertices).
    struct Open {
        uint64_t key;
        int32_t id;
        int32_t count;
        double sum[6];
    };
    Open previous{~uint64_t(0), -1, 0, {0, 0, 0, 0, 0, 0}};
    uint64_t currentKey = ~uint64_t(0);
    int32_t currentId = -1;
    int32_t currentCount = 0;
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
    const auto close = [&](const Open &cluster) {
        if (cluster.id < 0)
            return;
        std::copy_n(cluster.sum, 6, sums.data() + std::size_t(cluster.id) * 6);
        counts[std::size_t(cluster.id)] = cluster.count;
    };
    // The copies of one point (an unwelded mesh holds one for every corner) mostly come close
    // together: a small direct-mapped memo of the latest points answers them with the key
    // worked out for the first copy (the same coordinates, bit for bit, in the same part). A
    // point is its x and y bits and its z bits with the part above them, compared as two words.
    struct Seen {
        uint64_t xy;
        uint64_t zPart;
        uint64_t key;
    };
    constexpr std::size_t kSeen = 1024;
    std::vector<Seen> seenTable(kSeen, Seen{0, uint64_t(uint32_t(-1)) << 32, 0});
    Seen *const seen = seenTable.data();
    // Part numbers index the part list: with one part, every vertex is in part 0.
    const bool onePart = parts->size() <= 1;
    // Plain pointers and counts: stores through the loop's own arrays then leave them in
    // registers.
    const float *const positionData = positions.data();
    const float *const normalData = normals.data();
    const std::size_t normalCount = normals.size();
    const int32_t *const vertPartData = vertPart.data();
    const std::size_t vertPartCount = onePart ? 0 : vertPart.size();
    int32_t *const clusterOf = cluster.data();
    // Written once, run either with one part and every normal given (the analysis' own case: no
    // part and no normal test a vertex) or with those tests.
    const auto sumVertices = [&](auto plainTag) {
        constexpr bool kPlain = decltype(plainTag)::value;
        for (std::size_t v = 0; v < vertices; ++v) {
            const float *p = positionData + v * 3;
            int32_t part = 0;
            if constexpr (!kPlain)
                part = v < vertPartCount ? vertPartData[v] : 0;
            uint64_t xy;
            uint32_t z;
            std::memcpy(&xy, p, sizeof(xy));
            std::memcpy(&z, p + 2, sizeof(z));
            const uint64_t zPart = z | uint64_t(uint32_t(part)) << 32;
            Seen &memo = seen[((xy ^ zPart << 21) * 0x9E3779B97F4A7C15ull) >> 54];
            uint64_t key = memo.key;
            if (((memo.xy ^ xy) | (memo.zPart ^ zPart)) != 0) {
                const uint64_t cx = cellOf(p[0] - (*min)[0]);
                const uint64_t cy = cellOf(p[1] - (*min)[1]);
                const uint64_t cz = cellOf(p[2] - (*min)[2]);
                key = ((uint64_t(part) * 97 + cx) * 97 + cy) * 97 + cz;
                memo = Seen{xy, zPart, key};
            }
            if (key != currentKey) {
                const Open here{currentKey, currentId, currentCount, {s0, s1, s2, s3, s4, s5}};
                if (key != previous.key) {
                    close(previous);
                    bool inserted = false;
                    const int32_t id = table.find(key, int32_t(counts.size()), inserted);
                    if (inserted) {
                        counts.push_back(0);
                        clusterPart.push_back(part);
                        sums.resize(sums.size() + 6, 0.0);
                    }
                    previous.key = key;
                    previous.id = id;
                    previous.count = counts[std::size_t(id)];
                    std::copy_n(sums.data() + std::size_t(id) * 6, 6, previous.sum);
                }
                currentKey = previous.key;
                currentId = previous.id;
                currentCount = previous.count;
                s0 = previous.sum[0];
                s1 = previous.sum[1];
                s2 = previous.sum[2];
                s3 = previous.sum[3];
                s4 = previous.sum[4];
                s5 = previous.sum[5];
                previous = here;
            }
            clusterOf[v] = currentId;
            s0 += p[0];
            s1 += p[1];
            s2 += p[2];
            if (kPlain || v * 3 + 2 < normalCount) {
                const float *n = normalData + v * 3;
                s3 += n[0];
                s4 += n[1];
                s5 += n[2];
            } else {
                s3 += v * 3 < normalCount ? normalData[v * 3] : 0.0f;
                s4 += v * 3 + 1 < normalCount ? normalData[v * 3 + 1] : 0.0f;
                s5 += 0.0f;
            }
            ++currentCount;
        }
    };
    if (onePart && normalCount >= vertices * 3)
        sumVertices(std::true_type{});
    else
        sumVertices(std::false_type{});
    close(previous);
    close(Open{currentKey, currentId, currentCount, {s0, s1, s2, s3, s4, s5}});

    CadModel out;
    const std::size_t clusters = counts.size();
    out.positions.resize(clusters * 3);
    out.normals.resize(clusters * 3);
    for (std::size_t c = 0; c < clusters; ++c) {
        const double *sum = sums.data() + c * 6;
        const double length = std::sqrt(sum[3] * sum[3] + sum[4] * sum[4] + sum[5] * sum[5]);
        for (int i = 0; i < 3; ++i) {
            out.positions[c * 3 + std::size_t(i)] = float(sum[i] / counts[c]);
            out.normals[c * 3 + std::size_t(i)] =
                length > 1e-12 ? float(sum[3 + i] / length) : 0.0f;
        }
    }
    out.vertPart = std::move(clusterPart);
    // Most triangles of a large mesh fall inside one cluster: each is written to a run and kept
    // by moving on past it, so that dropping one takes no jump.
    constexpr std::size_t kRun = 256;
    uint32_t kept[kRun * 3];
    int32_t keptPart[kRun];
    for (std::size_t first = 0; first < triangles; first += kRun) {
        const std::size_t count = std::min(kRun, triangles - first);
        std::size_t n = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t t = first + k;
            const int32_t a = clusterOf[indices[t * 3]];
            const int32_t b = clusterOf[indices[t * 3 + 1]];
            const int32_t c = clusterOf[indices[t * 3 + 2]];
            kept[n * 3] = uint32_t(a);
            kept[n * 3 + 1] = uint32_t(b);
            kept[n * 3 + 2] = uint32_t(c);
            keptPart[n] = triPart[t];
            n += std::size_t((a != b) & (b != c) & (a != c));
        }
        out.indices.insert(out.indices.end(), kept, kept + n * 3);
        out.triPart.insert(out.triPart.end(), keptPart, keptPart + n);
    }
    out.triFace.assign(out.triPart.size(), -1);
    out.parts = parts;
    out.min = min;
    out.max = max;
    return out;
}

TriangleGeometry fillNormals(std::span<const float> positions, std::span<const uint32_t> indices)
{
    const std::size_t triangles = indices.size() / 3;
    TriangleGeometry geometry;
    // Worked out a run of triangles at a time and appended, rather than cleared first and then
    // written: on a large mesh every pass over these arrays goes to memory.
    geometry.normals.reserve(triangles * 3);
    geometry.areas.reserve(triangles);
    geometry.centroids.reserve(triangles * 3);
    constexpr std::size_t kRun = 256;
    float normals[kRun * 3];
    float areas[kRun];
    float centroids[kRun * 3];
    for (std::size_t first = 0; first < triangles; first += kRun) {
        const std::size_t count = std::min(kRun, triangles - first);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t t = first + k;
            const float *p0 = positions.data() + std::size_t(indices[t * 3]) * 3;
            const float *p1 = positions.data() + std::size_t(indices[t * 3 + 1]) * 3;
            const float *p2 = positions.data() + std::size_t(indices[t * 3 + 2]) * 3;
            const CadVec3 e1{double(p1[0]) - p0[0], double(p1[1]) - p0[1], double(p1[2]) - p0[2]};
            const CadVec3 e2{double(p2[0]) - p0[0], double(p2[1]) - p0[1], double(p2[2]) - p0[2]};
            const CadVec3 c = cad_mesh_impl::cross(e1, e2);
            const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            areas[k] = float(length / 2);
            for (std::size_t i = 0; i < 3; ++i) {
                normals[k * 3 + i] = length > 1e-12 ? float(c[i] / length) : 0.0f;
                centroids[k * 3 + i] = float((double(p0[i]) + p1[i] + p2[i]) / 3);
            }
        }
        geometry.normals.insert(geometry.normals.end(), normals, normals + count * 3);
        geometry.areas.insert(geometry.areas.end(), areas, areas + count);
        geometry.centroids.insert(geometry.centroids.end(), centroids, centroids + count * 3);
    }
    return geometry;
}

Weld weld(std::span<const float> positions, const CadVec3 &min, const CadVec3 &max)
{
    const std::size_t vertices = positions.size() / 3;
    const double dx = max[0] - min[0];
    const double dy = max[1] - min[1];
    const double dz = max[2] - min[2];
    const double cell = std::max(std::sqrt(dx * dx + dy * dy + dz * dz) * 1e-6, 1e-9);
    const double scale = 1 / cell;
    Weld out;
    if (vertices == 0)
        return out;
    // Rounding halves upwards; every value is at least 0.5 and below 2^21 (the cell is a
    // millionth of the diagonal, and non-finite input was refused before), so the conversion's
    // truncation is the floor, without a call to floor() per coordinate.
    constexpr uint64_t kMask = 0x1FFFFF;
    const auto quantise = [&](double offset) { return uint64_t(offset * scale + 0.5) & kMask; };

    // The copies of one point mostly come close together (corners of neighbouring triangles): a
    // small direct-mapped memo of the latest keys, which stays in the nearest cache, answers
    // them with the vertex that brought the key; such a vertex is written as -(that vertex + 1)
    // and takes its number at the end. The others are collected with their keys, in order.
    struct Recent {
        uint64_t key;
        int32_t vertex;
    };
    constexpr std::size_t kRecent = 2048;
    // The vertices are shared out in runs; each run has its own memo (a copy whose earlier copy
    // lies in another run is collected as well and meets it in the blocks below), and the runs'
    // keys are joined in vertex order afterwards.
    // Every id is written below, by the thread that takes its vertex.
    out.ids.resize(vertices);
    std::mutex runsLock;
    std::vector<std::pair<std::size_t, std::vector<uint64_t>>> runs;
    cad_detail::shareOut(vertices, [&](std::size_t from, std::size_t to) {
        std::vector<Recent> recent(kRecent, Recent{~uint64_t(0), 0});
        std::vector<uint64_t> runKeys;
        runKeys.reserve((to - from) / 4 + 16);
        for (std::size_t v = from; v < to; ++v) {
            const float *p = positions.data() + v * 3;
            const uint64_t key = (quantise(p[0] - min[0]) << 42) | (quantise(p[1] - min[1]) << 21) |
                                 quantise(p[2] - min[2]);
            Recent &memo = recent[std::size_t((key ^ (key >> 19) ^ (key >> 40)) & (kRecent - 1))];
            if (memo.key == key) {
                out.ids[v] = -(memo.vertex + 1);
                continue;
            }
            memo = Recent{key, int32_t(v)};
            out.ids[v] = 0;
            runKeys.push_back(key);
        }
        const std::lock_guard<std::mutex> hold(runsLock);
        runs.emplace_back(from, std::move(runKeys));
    });
    std::sort(runs.begin(), runs.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    // The collection is the runs' keys one run after another, read where the runs hold them:
    // key i lies in the run whose first place is the last one not above i.
    std::vector<std::size_t> runStart(runs.size() + 1, 0);
    for (std::size_t k = 0; k < runs.size(); ++k)
        runStart[k + 1] = runStart[k] + runs[k].second.size();
    const auto eachKey = [&](std::size_t from, std::size_t to, const auto &visit) {
        std::size_t k = std::size_t(std::upper_bound(runStart.begin(), runStart.end(), from) -
                                    runStart.begin()) -
                        1;
        for (std::size_t i = from; i < to; ++k) {
            const uint64_t *const run = runs[k].second.data();
            for (const std::size_t end = std::min(to, runStart[k + 1]); i < end; ++i)
                visit(i, run[i - runStart[k]]);
        }
    };

    // A table of every key is probed at random and, for a large mesh, lies far outside the
    // caches. Instead the keys are sorted into blocks of space (a counting sort; blocks of whole
    // quantisation cells, so that equal keys always share a block; about one block in the grid
    // for every 16 keys) and each block is welded in a small table that stays in the nearest
    // cache. The blocks come from the box: however the points crowd, a block holding very many
    // of them just gets a larger table.
    const std::size_t collected = runStart.back();
    const uint64_t reach[3] = {quantise(dx), quantise(dy), quantise(dz)};
    const uint64_t target = std::clamp<uint64_t>(collected / 16, 1, uint64_t(1) << 18);
    int shift = 0;
    uint64_t grid[3] = {};
    while (true) {
        for (int i = 0; i < 3; ++i)
            grid[i] = (reach[i] >> shift) + 1;
        if (grid[0] * grid[1] * grid[2] <= target || shift >= 21)
            break;
        ++shift;
    }
    const auto blockOf = [&](uint64_t key) {
        const uint64_t bx = std::min((key >> 42) >> shift, grid[0] - 1);
        const uint64_t by = std::min(((key >> 21) & kMask) >> shift, grid[1] - 1);
        const uint64_t bz = std::min((key & kMask) >> shift, grid[2] - 1);
        return std::size_t((bx * grid[1] + by) * grid[2] + bz);
    };
    const std::size_t blocks = std::size_t(grid[0] * grid[1] * grid[2]);
    // The count and the scatter are shared out, the counters taken atomically: the order of the
    // keys within a block changes only their provisional numbers below, not which keys share one.
    std::vector<uint32_t> start(blocks + 1, 0);
    cad_detail::shareOut(collected, [&](std::size_t from, std::size_t to) {
        eachKey(from, to, [&](std::size_t, uint64_t key) {
            std::atomic_ref<uint32_t>(start[blockOf(key) + 1])
                .fetch_add(1, std::memory_order_relaxed);
        });
    });
    std::partial_sum(start.begin(), start.end(), start.begin());
    // The keys themselves are moved into their blocks (with where they came from), so that the
    // blocks are then read straight through.
    KUnsetList<uint32_t> order(collected);
    KUnsetList<uint64_t> sorted(collected);
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        cad_detail::shareOut(collected, [&](std::size_t from, std::size_t to) {
            eachKey(from, to, [&](std::size_t i, uint64_t key) {
                const uint32_t at = std::atomic_ref<uint32_t>(fill[blockOf(key)])
                                        .fetch_add(1, std::memory_order_relaxed);
                order[at] = uint32_t(i);
                sorted[at] = key;
            });
        });
    }
    // The keys are in their blocks now.
    runs.clear();

    // Each block's keys get numbers of their own: a block's numbers start at its first place in
    // the collection, so no two keys that differ share one, whichever thread numbers them. The
    // blocks are shared out by the keys they hold; a thread takes the blocks that start in its
    // range. The table's slots carry the block they belong to, so nothing is cleared between
    // blocks.
    struct Slot {
        uint64_t key;
        int32_t id;
        uint32_t block;
    };
    // The provisional number of each collected key, by its place in the collection.
    KUnsetList<int32_t> numbers(collected);
    cad_detail::shareOut(collected, [&](std::size_t from, std::size_t to) {
        // The blocks whose first key lies in [from, to) (empty blocks are skipped).
        const std::size_t firstBlock = std::size_t(
            std::lower_bound(start.begin(), start.end() - 1, uint32_t(from)) - start.begin());
        const std::size_t endBlock = std::size_t(
            std::lower_bound(start.begin(), start.end() - 1, uint32_t(to)) - start.begin());
        uint32_t largestHere = 1;
        for (std::size_t b = firstBlock; b < endBlock; ++b)
            largestHere = std::max(largestHere, start[b + 1] - start[b]);
        std::vector<Slot> table(std::bit_ceil(std::size_t(largestHere) * 2),
                                Slot{0, 0, ~uint32_t(0)});
        for (std::size_t b = firstBlock; b < endBlock; ++b) {
            const uint32_t begin = start[b];
            const uint32_t end = start[b + 1];
            if (begin == end)
                continue;
            int32_t provisional = int32_t(begin);
            const std::size_t mask = std::bit_ceil(std::size_t(end - begin) * 2) - 1;
            for (uint32_t i = begin; i < end; ++i) {
                const uint64_t key = sorted[i];
                std::size_t at = cad_mesh_impl::mixKey(key) & mask;
                while (true) {
                    Slot &slot = table[at];
                    if (slot.block != uint32_t(b)) {
                        slot = Slot{key, provisional, uint32_t(b)};
                        numbers[order[i]] = provisional++;
                        break;
                    }
                    if (slot.key == key) {
                        numbers[order[i]] = slot.id;
                        break;
                    }
                    at = (at + 1) & mask;
                }
            }
        }
    });

    // Numbered again in order of first appearance; a vertex the memo answered takes the number
    // of the earlier vertex it names, the others (collected in vertex order) their key's.
    // (In the list that held where the sorted keys came from: its memory is touched already.)
    KUnsetList<uint32_t> renumbered = std::move(order);
    constexpr uint32_t kUnnumbered = ~uint32_t(0);
    std::fill_n(renumbered.data(), collected, kUnnumbered);
    int32_t next = 0;
    std::size_t taken = 0;
    for (std::size_t v = 0; v < vertices; ++v) {
        const int32_t mark = out.ids[v];
        if (mark < 0) {
            out.ids[v] = out.ids[std::size_t(-(mark + 1))];
            continue;
        }
        uint32_t &id = renumbered[std::size_t(numbers[taken++])];
        if (id == kUnnumbered)
            id = uint32_t(next++);
        out.ids[v] = int32_t(id);
    }
    out.count = next;
    return out;
}

} // namespace cad_detail

bool cadMeshDegenerate(std::span<const float> positions, std::span<const uint32_t> indices)
{
    const std::size_t vertices = positions.size() / 3;
    const std::size_t triangles = indices.empty() ? vertices / 3 : indices.size() / 3;
    const auto point = [&](std::size_t t, std::size_t c) -> const float * {
        const std::size_t v = indices.empty() ? t * 3 + c : std::size_t(indices[t * 3 + c]);
        return v < vertices ? positions.data() + v * 3 : nullptr;
    };
    for (std::size_t t = 0; t < triangles; ++t) {
        const float *a = point(t, 0);
        const float *b = point(t, 1);
        const float *c = point(t, 2);
        if (!a || !b || !c)
            continue;
        const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        const double cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                 u[0] * w[1] - u[1] * w[0]};
        if (cross[0] != 0 || cross[1] != 0 || cross[2] != 0)
            return false;
    }
    return true;
}

namespace cad_detail {

namespace {

/// The threads that run the shared-out ranges, kept for the life of the process: a load
/// shares out its passes by the dozen, and a thread started for each range cost more than
/// many of the ranges it ran. The calling thread runs a call's first range, and there is an
/// idle worker for every other range waiting: more start when a call finds too few (calls
/// from several threads at once, or from inside a range, get workers of their own). Where no
/// thread can be had, the calling thread runs the ranges left itself.
class RangeWorkers {
public:
    /// Never destroyed: its workers wait for work until the process ends.
    static RangeWorkers &instance()
    {
        static RangeWorkers *const workers = new RangeWorkers;
        return *workers;
    }

    void run(std::size_t count, std::size_t ranges,
             const std::function<void(std::size_t, std::size_t)> &work)
    {
        // An error leaving a thread would end the process: each range's is kept, and the first
        // (in the order of the ranges) is thrown here once every range is done with the lists
        // it uses.
        std::vector<std::exception_ptr> errors(ranges);
        Batch batch(work, count, ranges, errors);
        std::unique_lock<std::mutex> hold(m_lock);
        m_batches.push_back(&batch);
        m_unclaimed += ranges;
        // This thread takes the first range, as it did when every other range had a thread
        // started for it, and every other range a worker of its own.
        const std::size_t first = claim(batch);
        const bool staffed = startWorkers();
        m_wake.notify_all();
        hold.unlock();
        batch.runRange(first);
        hold.lock();
        ++batch.done;
        while (!staffed) {
            const std::size_t range = claim(batch);
            if (range == ranges)
                break;
            hold.unlock();
            batch.runRange(range);
            hold.lock();
            ++batch.done;
        }
        batch.finished.wait(hold, [&batch] { return batch.done == batch.ranges; });
        hold.unlock();
        for (const std::exception_ptr &error : errors) {
            if (error)
                std::rethrow_exception(error);
        }
    }

private:
    struct Batch {
        Batch(const std::function<void(std::size_t, std::size_t)> &work, std::size_t count,
              std::size_t ranges, std::vector<std::exception_ptr> &errors)
            : work(&work), count(count), ranges(ranges), errors(&errors)
        {
        }

        const std::function<void(std::size_t, std::size_t)> *work;
        std::size_t count;
        std::size_t ranges;
        std::vector<std::exception_ptr> *errors;
        std::size_t claimed = 0; // under the workers' lock, as are the two below
        std::size_t done = 0;
        std::condition_variable finished;

        void runRange(std::size_t range) noexcept
        {
            const std::size_t from = count * range / ranges;
            const std::size_t to = count * (range + 1) / ranges;
            try {
                (*work)(from, to);
            } catch (...) {
                (*errors)[range] = std::current_exception();
            }
        }
    };

    /// The next range of `batch` to run (`ranges` once all are taken), under the lock; a batch
    /// leaves the queue with its last range.
    std::size_t claim(Batch &batch)
    {
        if (batch.claimed == batch.ranges)
            return batch.ranges;
        const std::size_t range = batch.claimed++;
        --m_unclaimed;
        if (batch.claimed == batch.ranges)
            m_batches.erase(std::find(m_batches.begin(), m_batches.end(), &batch));
        return range;
    }

    /// Under the lock: as many more workers as it takes for an idle one for every range not yet
    /// taken; false when no more threads can be had (the calling threads then run their own
    /// ranges that are left).
    bool startWorkers()
    {
        while (m_idle < m_unclaimed) {
            try {
                std::thread(&RangeWorkers::serve, this).detach();
            } catch (const std::system_error &) {
                return false;
            }
            ++m_idle;
        }
        return true;
    }

    void serve() noexcept
    {
        std::unique_lock<std::mutex> hold(m_lock);
        while (true) {
            m_wake.wait(hold, [this] { return !m_batches.empty(); });
            --m_idle;
            Batch &batch = *m_batches.front();
            const std::size_t range = claim(batch);
            hold.unlock();
            batch.runRange(range);
            hold.lock();
            if (++batch.done == batch.ranges)
                batch.finished.notify_one();
            ++m_idle;
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<Batch *> m_batches; // the calls with ranges not yet claimed, oldest first
    std::size_t m_unclaimed = 0;    // their ranges not yet claimed
    std::size_t m_idle = 0;         // workers waiting for a range (or about to)
};

} // namespace

void shareOut(std::size_t count, const std::function<void(std::size_t, std::size_t)> &work)
{
    // Below this a range is not worth a thread.
    constexpr std::size_t kPerThread = std::size_t(1) << 17;
    // The cores this process may run on: a pinned process would only queue its threads.
    const std::size_t cores = std::size_t(std::max(1, QThread::idealThreadCount()));
    const std::size_t threads =
        std::clamp<std::size_t>(count / kPerThread, 1, std::min<std::size_t>(4, cores));
    if (threads <= 1) {
        work(0, count);
        return;
    }
    RangeWorkers::instance().run(count, threads, work);
}

} // namespace cad_detail

namespace cad_mesh_impl {

/// The unit normal (zero for a degenerate triangle) and the area of triangle `t`, worked out
/// as `fillNormals` does.
inline void triangleNormalArea(const float *positions, const uint32_t *indices, std::size_t t,
                               float normal[3], float &area)
{
    const float *p0 = positions + std::size_t(indices[t * 3]) * 3;
    const float *p1 = positions + std::size_t(indices[t * 3 + 1]) * 3;
    const float *p2 = positions + std::size_t(indices[t * 3 + 2]) * 3;
    const CadVec3 e1{double(p1[0]) - p0[0], double(p1[1]) - p0[1], double(p1[2]) - p0[2]};
    const CadVec3 e2{double(p2[0]) - p0[0], double(p2[1]) - p0[1], double(p2[2]) - p0[2]};
    const CadVec3 c = cross(e1, e2);
    const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    area = float(length / 2);
    for (std::size_t i = 0; i < 3; ++i)
        normal[i] = length > 1e-12 ? float(c[i] / length) : 0.0f;
}

inline void triangleNormal(const float *positions, const uint32_t *indices, std::size_t t,
                           float normal[3])
{
    float area = 0;
    triangleNormalArea(positions, indices, t, normal, area);
}

/// The centroid of every triangle, as `fillNormals` works them out.
KUnsetList<float> triangleCentroids(const float *positions, const uint32_t *indices,
                                    std::size_t triangles)
{
    // Every number is written below, by the thread that takes its triangle.
    KUnsetList<float> out(triangles * 3);
    cad_detail::shareOut(triangles, [&](std::size_t from, std::size_t to) {
        for (std::size_t t = from; t < to; ++t) {
            const float *p0 = positions + std::size_t(indices[t * 3]) * 3;
            const float *p1 = positions + std::size_t(indices[t * 3 + 1]) * 3;
            const float *p2 = positions + std::size_t(indices[t * 3 + 2]) * 3;
            for (std::size_t i = 0; i < 3; ++i)
                out[t * 3 + i] = float((double(p0[i]) + p1[i] + p2[i]) / 3);
        }
    });
    return out;
}

} // namespace cad_mesh_impl

CadReadMesh cadReadMesh(KUnsetList<float> positions, KUnsetList<float> normals,
                        KUnsetList<uint32_t> indices, int rangeVertexCount,
                        std::optional<std::vector<CadPartRange>> ranges)
{
    const std::size_t vertexCount = positions.size() / 3;
    const std::size_t triangleCount = indices.size() / 3;
    // Slot numbers (3 per triangle) and vertex numbers are 32-bit.
    if (vertexCount > std::size_t(std::numeric_limits<int32_t>::max() / 4) ||
        triangleCount > std::size_t(std::numeric_limits<int32_t>::max() / 4))
        throw CadModelError(QStringLiteral("too_big"));
    const int32_t V = int32_t(vertexCount);
    const int32_t T = int32_t(triangleCount);
    int32_t r = rangeVertexCount;
    if (r < 1 || r > V)
        r = V;
    if (T == 0)
        throw CadModelError(QStringLiteral("empty"));
    positions.resize(std::size_t(V) * 3);
    indices.resize(std::size_t(T) * 3);
    normals.resize(std::size_t(V) * 3, 0.0f);
    // The checks, the box and the normals to fill read every corner and vertex once: each is
    // shared out over a few threads, whose findings are joined in the order of their ranges.
    std::atomic<bool> beyond{false};
    cad_detail::shareOut(indices.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (indices[i] >= uint32_t(V)) {
                beyond.store(true, std::memory_order_relaxed);
                return;
            }
        }
    });
    if (beyond.load(std::memory_order_relaxed))
        throw CadModelError(QStringLiteral("index_range"));

    // Box. Rounding a non-finite coordinate to a cell is undefined, so such a mesh ends here.
    // Each range keeps the first of equal values (a zero and a negative zero), as does the join
    // of the ranges in their order.
    struct Box {
        std::size_t from = 0;
        CadVec3 min;
        CadVec3 max;
        bool finite = true;
    };
    std::mutex boxesLock;
    std::vector<Box> boxes;
    boxes.reserve(8);
    cad_detail::shareOut(std::size_t(V), [&](std::size_t from, std::size_t to) {
        constexpr double inf = std::numeric_limits<double>::infinity();
        Box box{from, {inf, inf, inf}, {-inf, -inf, -inf}, true};
        for (std::size_t v = from; v < to && box.finite; ++v) {
            for (std::size_t i = 0; i < 3; ++i) {
                const double c = positions[v * 3 + i];
                if (!std::isfinite(c)) {
                    box.finite = false;
                    break;
                }
                box.min[i] = std::min(box.min[i], c);
                box.max[i] = std::max(box.max[i], c);
            }
        }
        const std::lock_guard<std::mutex> hold(boxesLock);
        boxes.push_back(box);
    });
    std::sort(boxes.begin(), boxes.end(),
              [](const Box &a, const Box &b) { return a.from < b.from; });
    auto boxMin = std::make_shared<CadVec3>(CadVec3{std::numeric_limits<double>::infinity(),
                                                    std::numeric_limits<double>::infinity(),
                                                    std::numeric_limits<double>::infinity()});
    auto boxMax = std::make_shared<CadVec3>(CadVec3{-std::numeric_limits<double>::infinity(),
                                                    -std::numeric_limits<double>::infinity(),
                                                    -std::numeric_limits<double>::infinity()});
    for (const Box &box : boxes) {
        if (!box.finite)
            throw CadModelError(QStringLiteral("not_finite"));
        for (std::size_t i = 0; i < 3; ++i) {
            (*boxMin)[i] = std::min((*boxMin)[i], box.min[i]);
            (*boxMax)[i] = std::max((*boxMax)[i], box.max[i]);
        }
    }

    // Vertex normals: a zero one takes the normal of the first triangle that has one. A part
    // that the analysis finds inside out has these worked out again on its turned triangles.
    // A thread takes the words of the bits whose first vertex lies in its range.
    CadReadMesh read;
    read.filled.assign((std::size_t(V) + 63) / 64, 0);
    std::atomic<bool> anyZero{false};
    cad_detail::shareOut(std::size_t(V), [&](std::size_t from, std::size_t to) {
        bool zero = false;
        for (std::size_t word = (from + 63) / 64; word < (to + 63) / 64; ++word) {
            uint64_t bits = 0;
            const std::size_t end = std::min(std::size_t(V), word * 64 + 64);
            for (std::size_t v = word * 64; v < end; ++v) {
                if (cad_mesh_impl::isZero(normals.data() + v * 3))
                    bits |= uint64_t(1) << (v & 63);
            }
            read.filled[word] = bits;
            zero = zero || bits != 0;
        }
        if (zero)
            anyZero.store(true, std::memory_order_relaxed);
    });
    // Without a zero normal there is nothing to fill.
    if (anyZero.load(std::memory_order_relaxed)) {
        for (std::size_t t = 0; t < std::size_t(T); ++t) {
            for (std::size_t c = 0; c < 3; ++c) {
                float *n = normals.data() + std::size_t(indices[t * 3 + c]) * 3;
                if (cad_mesh_impl::isZero(n))
                    cad_mesh_impl::triangleNormal(positions.data(), indices.data(), t, n);
            }
        }
    }

    auto model = std::make_shared<CadModel>();
    model->triFace = cad_mesh_impl::filledOnThreads<int32_t>(std::size_t(T), -1);
    model->triPart = cad_mesh_impl::filledOnThreads<int32_t>(std::size_t(T), 0);
    model->parts =
        std::make_shared<const std::vector<CadPart>>(1, CadPart{QString(), *boxMin, *boxMax});
    model->min = std::move(boxMin);
    model->max = std::move(boxMax);
    model->positions = std::move(positions);
    model->normals = std::move(normals);
    model->indices = std::move(indices);
    read.model = std::move(model);
    read.rangeVertexCount = r;
    read.ranges = std::move(ranges);
    return read;
}

CadAnalysis cadAnalyzeRead(const CadReadMesh &read)
{
    const CadModel &mesh = *read.model;
    const std::span<const float> positions(mesh.positions);
    const int32_t V = mesh.vertexCount();
    const int32_t T = mesh.triangleCount();
    const int32_t r = read.rangeVertexCount;
    const std::optional<std::vector<CadPartRange>> &ranges = read.ranges;
    // The read corners; a copy of them once inside-out parts are turned.
    const uint32_t *indices = mesh.indices.data();
    CadAnalysis out;

    cad_detail::Weld welded = cad_detail::weld(positions, *mesh.min, *mesh.max);
    const KUnsetList<int32_t> &weldId = welded.ids;
    const int32_t W = welded.count;
    const auto corner = [&](int32_t t, int c) {
        return indices[std::size_t(t) * 3 + std::size_t(c)];
    };

    // Neighbours: slot j of a triangle belongs to its edge from corner j to corner j + 1. An edge
    // that a third triangle shares leaves no neighbour on any of them.
    // Every slot is written when it is visited, before anything reads it. The list is the one
    // the edges were grouped in: its memory is touched already.
    KUnsetList<int32_t> neighbour;
    {
        // The slots are visited in order; the first slot of an edge keeps the edge's state (its
        // own number while alone, -(number + 1) once paired) in place of its own first slot.
        cad_mesh_impl::EdgeSlots grouping = cad_mesh_impl::edgeFirstSlots(
            weldId, std::span<const uint32_t>(indices, std::size_t(T) * 3), W);
        KUnsetList<int32_t> first = std::move(grouping.first);
        neighbour = std::move(grouping.spare);
        for (int32_t slot = 0; slot < 3 * T; ++slot) {
            const int32_t edge = first[std::size_t(slot)];
            if (edge < 0 || edge == slot) {
                // No neighbour yet: the edge's second slot gives the first one its neighbour.
                neighbour[std::size_t(slot)] = -1;
                continue;
            }
            const int32_t t = slot / 3;
            int32_t &state = first[std::size_t(edge)];
            if (state >= 0) {
                neighbour[std::size_t(edge)] = t;
                neighbour[std::size_t(slot)] = edge / 3;
                state = -(edge + 1);
                continue;
            }
            const int32_t u = neighbour[std::size_t(edge)];
            if (u >= 0) {
                // Only slots visited already can name a neighbour.
                for (int32_t k = u * 3; k < std::min(u * 3 + 3, slot); ++k) {
                    if (neighbour[std::size_t(k)] == edge / 3)
                        neighbour[std::size_t(k)] = -1;
                }
            }
            neighbour[std::size_t(edge)] = -1;
            neighbour[std::size_t(slot)] = -1;
        }
    }

    // Parts. When every triangle is in part 0 the read model's list (all 0) is the part list,
    // and the finished model takes it over.
    KUnsetList<int32_t> ownParts;
    bool readParts = false;
    // Without ranges a vertex takes the part of its last triangle, given once the triangles'
    // geometry is let go.
    KUnsetList<int32_t> vertPart;
    if (!ranges) {
        cad_mesh_impl::UnionFind pieces(static_cast<std::size_t>(W));
        for (int32_t t = 0; t < T; ++t) {
            pieces.unite(weldId[corner(t, 0)], weldId[corner(t, 1)]);
            pieces.unite(weldId[corner(t, 0)], weldId[corner(t, 2)]);
        }
        KUnsetList<int32_t> partOfRoot =
            cad_mesh_impl::filledOnThreads<int32_t>(std::size_t(W), -1);
        int32_t next = 0;
        for (int32_t t = 0; t < T; ++t) {
            int32_t &part = partOfRoot[std::size_t(pieces.find(weldId[corner(t, 0)]))];
            if (part < 0)
                part = next++;
        }
        // Beyond 200 pieces everything is part 0, the vertices no triangle uses included.
        readParts = next == 1 || next > 200;
        if (!readParts) {
            ownParts.resize(std::size_t(T));
            for (int32_t t = 0; t < T; ++t)
                ownParts[std::size_t(t)] =
                    partOfRoot[std::size_t(pieces.find(weldId[corner(t, 0)]))];
        }
    } else {
        ownParts.assign(std::size_t(T), -1);
        KUnsetList<int32_t> &triPart = ownParts;
        vertPart = cad_mesh_impl::filledOnThreads<int32_t>(std::size_t(V), 0);
        std::size_t at = 0;
        for (std::size_t i = 0; i < ranges->size() && at < std::size_t(V); ++i) {
            const std::size_t end =
                std::min(std::size_t(V), at + std::size_t(std::max(0, (*ranges)[i].vertexCount)));
            std::fill(vertPart.begin() + std::ptrdiff_t(at), vertPart.begin() + std::ptrdiff_t(end),
                      int32_t(i));
            at = end;
        }
        std::vector<int32_t> stack;
        for (int32_t t = 0; t < T; ++t) {
            for (int c = 0; c < 3; ++c) {
                const uint32_t vertex = corner(t, c);
                if (vertex < uint32_t(r)) {
                    triPart[std::size_t(t)] = vertPart[vertex];
                    stack.push_back(t);
                    break;
                }
            }
        }
        while (!stack.empty()) {
            const int32_t p = stack.back();
            stack.pop_back();
            for (int j = 0; j < 3; ++j) {
                const int32_t u = neighbour[std::size_t(p) * 3 + std::size_t(j)];
                if (u >= 0 && triPart[std::size_t(u)] < 0) {
                    triPart[std::size_t(u)] = triPart[std::size_t(p)];
                    stack.push_back(u);
                }
            }
        }
        for (int32_t t = 0; t < T; ++t) {
            if (triPart[std::size_t(t)] < 0)
                triPart[std::size_t(t)] = 0;
            for (int c = 0; c < 3; ++c) {
                if (corner(t, c) >= uint32_t(r))
                    vertPart[corner(t, c)] = triPart[std::size_t(t)];
            }
        }
    }
    const KUnsetList<int32_t> &triPart = readParts ? mesh.triPart : ownParts;
    // Every part number in use, a range's without triangles included, has its record.
    // (Without ranges every vertex's part is a triangle's.)
    const int32_t partCount =
        1 + std::max(*std::max_element(triPart.begin(), triPart.end()),
                     vertPart.empty() ? 0 : *std::max_element(vertPart.begin(), vertPart.end()));
    // The weld serves only the edges from here on, and there are none above their limit.
    if (T > kCadEdgeTriangleLimit)
        KUnsetList<int32_t>().swap(welded.ids);

    // Part records, and the winding: a part that spans a negative volume with the origin is
    // inside out. Both read every triangle's corners, in one pass.
    auto parts = std::make_shared<std::vector<CadPart>>(std::size_t(partCount));
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        std::vector<int32_t> partTriangles(std::size_t(partCount), 0);
        std::vector<double> volume(std::size_t(partCount), 0.0);
        for (CadPart &part : *parts) {
            part.min = {inf, inf, inf};
            part.max = {-inf, -inf, -inf};
        }
        for (int32_t t = 0; t < T; ++t) {
            const std::size_t j = std::size_t(triPart[std::size_t(t)]);
            CadPart &part = (*parts)[j];
            ++partTriangles[j];
            const float *corners[3];
            for (int c = 0; c < 3; ++c) {
                const float *p = positions.data() + std::size_t(corner(t, c)) * 3;
                corners[c] = p;
                for (std::size_t i = 0; i < 3; ++i) {
                    part.min[i] = std::min(part.min[i], double(p[i]));
                    part.max[i] = std::max(part.max[i], double(p[i]));
                }
            }
            const float *p0 = corners[0];
            const float *p1 = corners[1];
            const float *p2 = corners[2];
            const CadVec3 c = cad_mesh_impl::cross({p1[0], p1[1], p1[2]}, {p2[0], p2[1], p2[2]});
            volume[j] += p0[0] * c[0] + p0[1] * c[1] + p0[2] * c[2];
        }
        for (std::size_t j = 0; j < parts->size(); ++j) {
            CadPart &part = (*parts)[j];
            if (partTriangles[j] == 0) {
                part.min = {0, 0, 0};
                part.max = {0, 0, 0};
            }
            if (ranges && j < ranges->size())
                part.name = (*ranges)[j].name;
        }
        if (std::any_of(volume.begin(), volume.end(), [](double v) { return v < 0; })) {
            // The read corners stay as they are while the read model may be drawn.
            uint32_t *const turned = out.indices.emplace(mesh.indices).data();
            indices = turned;
            for (int32_t t = 0; t < T; ++t) {
                if (volume[std::size_t(triPart[std::size_t(t)])] < 0) {
                    std::swap(turned[std::size_t(t) * 3 + 1], turned[std::size_t(t) * 3 + 2]);
                    std::swap(neighbour[std::size_t(t) * 3], neighbour[std::size_t(t) * 3 + 2]);
                }
            }
        }
    }

    // Triangle geometry (as `fillNormals` makes it): the walk below reads the normals and areas
    // from their own lists, and each triangle's neighbours within its own part (the others never
    // join its region) from the neighbours themselves when there is one part.
    cad_detail::TriangleGeometry geometry;
    const auto triNormal = [&](int32_t t) { return geometry.normals.data() + std::size_t(t) * 3; };

    // Flat regions, grown from seeds against the seed's own normal.
    // Every triangle's region is written below: by the walk, or as a region of its own. The
    // walk goes one triangle at a time, so the threads that work out the geometry touch the
    // list's memory first.
    KUnsetList<int32_t> region(static_cast<std::size_t>(T));
    // Per region: its area, how many triangles it has, its seed and whether its area was summed
    // in the defined order (see below).
    std::vector<double> regionArea;
    std::vector<int32_t> regionSize;
    std::vector<int32_t> regionSeed;
    std::vector<uint8_t> regionExact;
    {
        const bool onePart = partCount == 1;
        // Every number is written below: no need to clear the lists first.
        geometry.normals.resize(std::size_t(T) * 3);
        geometry.areas.resize(std::size_t(T));
        KUnsetList<int32_t> partNeighbour;
        if (!onePart)
            partNeighbour.resize(std::size_t(T) * 3);
        cad_detail::shareOut(std::size_t(T), [&](std::size_t from, std::size_t to) {
            for (std::size_t t = from; t < to; ++t) {
                cad_mesh_impl::triangleNormalArea(positions.data(), indices, t,
                                                  geometry.normals.data() + t * 3,
                                                  geometry.areas[t]);
                region[t] = -1;
                if (onePart)
                    continue;
                for (std::size_t j = 0; j < 3; ++j) {
                    const int32_t u = neighbour[t * 3 + j];
                    partNeighbour[t * 3 + j] =
                        u >= 0 && triPart[std::size_t(u)] == triPart[t] ? u : -1;
                }
            }
        });
        const float *const walkNormals = geometry.normals.data();
        const float *const walkAreas = geometry.areas.data();
        const int32_t *const walkNext = onePart ? neighbour.data() : partNeighbour.data();
        const auto nextOf = [&](int32_t t) {
            return std::span<const int32_t, 3>(walkNext + std::size_t(t) * 3, 3);
        };
        // Which triangles have a region, one bit each: most neighbours a step looks at are
        // taken already, and this answers them from the nearest caches without their geometry.
        std::vector<uint64_t> taken((std::size_t(T) + 63) / 64, 0);
        const auto isTaken = [&](int32_t t) {
            return (taken[std::size_t(t) >> 6] >> (std::size_t(t) & 63)) & 1;
        };
        const auto take = [&](int32_t t, int32_t id) {
            taken[std::size_t(t) >> 6] |= uint64_t(1) << (std::size_t(t) & 63);
            region[std::size_t(t)] = id;
        };
        // A region holds every triangle that a chain of joining neighbours links to its seed,
        // whatever the order they are visited in. A small region is walked depth first (the last
        // triangle taken up is the next one visited), which sums its area in the defined order.
        // A large one goes on from the lowest triangle waiting instead, so that on a large face
        // the walk sweeps the lists upwards where a depth-first walk would jump about the mesh
        // and wait for memory at nearly every step.
        constexpr int32_t kDepthFirst = 1024;
        constexpr std::size_t kSweepAhead = 192;
        std::vector<int32_t> stack;
        cad_mesh_impl::LowestFirst waiting{std::size_t(T)};
        for (int32_t k = 0; k < T; ++k) {
            const float *const seed = walkNormals + std::size_t(k) * 3;
            if (isTaken(k) || cad_mesh_impl::isZero(seed))
                continue;
            const int32_t id = int32_t(regionArea.size());
            const auto joins = [&](int32_t u) {
                if (u < 0 || isTaken(u))
                    return false;
                const float *const other = walkNormals + std::size_t(u) * 3;
                if (!cad_mesh_impl::isZero(other) &&
                    !(cad_mesh_impl::dotf(other, seed) > cad_mesh_impl::kCos1))
                    return false;
                take(u, id);
                return true;
            };
            double area = 0.0;
            int32_t size = 0;
            take(k, id);
            stack.push_back(k);
            while (!stack.empty() && size < kDepthFirst) {
                const int32_t p = stack.back();
                stack.pop_back();
                area += walkAreas[std::size_t(p)];
                ++size;
                for (const int32_t u : nextOf(p)) {
                    if (joins(u))
                        stack.push_back(u);
                }
            }
            regionExact.push_back(stack.empty());
            if (!stack.empty()) {
                // What waits is either taken up already (what the stack held) or a neighbour
                // not yet looked at: it is looked at only when the sweep reaches it, so the
                // sweep never stops for a record far ahead of it.
                std::size_t from = std::size_t(T);
                for (const int32_t t : stack) {
                    waiting.insert(std::size_t(t));
                    from = std::min(from, std::size_t(t));
                }
                stack.clear();
                while (true) {
                    const std::size_t at = waiting.takeLowest(from);
                    if (at == cad_mesh_impl::LowestFirst::kNone)
                        break;
                    from = at + 1;
                    // The sweep's triangles come one after another, but a face's triangles are
                    // spread among other faces' and the processor does not see the run: fetch
                    // those a little way up now.
                    const std::size_t ahead = std::min(at + kSweepAhead, std::size_t(T) - 1);
                    __builtin_prefetch(walkNormals + ahead * 3);
                    __builtin_prefetch(walkNext + ahead * 3);
                    __builtin_prefetch(walkAreas + ahead);
                    if (!isTaken(int32_t(at)) && !joins(int32_t(at)))
                        continue;
                    area += walkAreas[at];
                    ++size;
                    for (const int32_t u : nextOf(int32_t(at))) {
                        if (u >= 0 && !isTaken(u)) {
                            waiting.insert(std::size_t(u));
                            from = std::min(from, std::size_t(u));
                        }
                    }
                }
            }
            regionArea.push_back(area);
            regionSize.push_back(size);
            regionSeed.push_back(k);
        }
        for (int32_t k = 0; k < T; ++k) {
            if (!isTaken(k)) {
                region[std::size_t(k)] = int32_t(regionArea.size());
                regionArea.push_back(walkAreas[std::size_t(k)]);
                regionSize.push_back(1);
                regionSeed.push_back(k);
                regionExact.push_back(1);
            }
        }
    }
    geometry.centroids =
        cad_mesh_impl::triangleCentroids(positions.data(), indices, std::size_t(T));

    // Regions into faces: neighbours within 28° whose regions are of comparable area.
    //
    // A region's area is defined as summed in the order of a depth-first walk from its seed
    // (the last triangle taken up is the next one visited, neighbours in slot order); the walk
    // above adds the same areas in another order, which can differ in the last bits. The two
    // sums of n areas lie within n · 2^-52 of each other relative to either, so a comparison
    // that this bound cannot turn is decided on the sums at hand, and the rare close one on the
    // depth-first sums, worked out then for its two regions.
    cad_mesh_impl::UnionFind groups(regionArea.size());
    {
        std::vector<int32_t> stack;
        std::vector<int32_t> visited;
        const auto depthFirstArea = [&](int32_t id) {
            if (regionExact[std::size_t(id)])
                return;
            const int32_t seed = regionSeed[std::size_t(id)];
            double area = 0.0;
            region[std::size_t(seed)] = -1;
            visited.assign(1, seed);
            stack.assign(1, seed);
            while (!stack.empty()) {
                const int32_t p = stack.back();
                stack.pop_back();
                area += geometry.areas[std::size_t(p)];
                for (int j = 0; j < 3; ++j) {
                    const int32_t u = neighbour[std::size_t(p) * 3 + std::size_t(j)];
                    // A neighbour of this region not yet visited is one the walk takes up.
                    if (u >= 0 && region[std::size_t(u)] == id) {
                        region[std::size_t(u)] = -1;
                        visited.push_back(u);
                        stack.push_back(u);
                    }
                }
            }
            for (const int32_t t : visited)
                region[std::size_t(t)] = id;
            regionArea[std::size_t(id)] = area;
            regionExact[std::size_t(id)] = 1;
        };
        // Whether the larger area is at most six times the smaller, or nothing when the
        // difference of the two sums could decide it.
        const auto comparable = [&](int32_t a, int32_t b) -> std::optional<bool> {
            const double x = regionArea[std::size_t(a)];
            const double y = regionArea[std::size_t(b)];
            const double small = std::min(x, y);
            const double large = std::max(x, y);
            // Areas are never negative: a sum is 0 or infinite exactly when the other is.
            if (!(small > 0) || !std::isfinite(large))
                return small > 0 && large <= 6 * small;
            // Two areas add up the same in either order.
            const auto spread = [&](int32_t r, double sum) {
                return regionExact[std::size_t(r)] || regionSize[std::size_t(r)] <= 2
                           ? 0.0
                           : sum * double(regionSize[std::size_t(r)]) * 0x1p-50;
            };
            const double ex = spread(a, x);
            const double ey = spread(b, y);
            if (ex == 0 && ey == 0)
                return large <= 6 * small;
            constexpr double kUp = 1 + 0x1p-50;
            constexpr double kDown = 1 - 0x1p-50;
            if (std::max(x + ex, y + ey) * kUp < 6 * std::min(x - ex, y - ey) * kDown)
                return true;
            if ((x + ex < y - ey && (y - ey) * kDown > 6 * (x + ex) * kUp) ||
                (y + ey < x - ex && (x - ex) * kDown > 6 * (y + ey) * kUp))
                return false;
            return std::nullopt;
        };
        for (int32_t k = 0; k < T; ++k) {
            for (int j = 0; j < 3; ++j) {
                const int32_t u = neighbour[std::size_t(k) * 3 + std::size_t(j)];
                if (u <= k)
                    continue;
                const int32_t rk = region[std::size_t(k)];
                const int32_t ru = region[std::size_t(u)];
                if (rk == ru ||
                    cad_mesh_impl::dotf(triNormal(k), triNormal(u)) < cad_mesh_impl::kCos28)
                    continue;
                std::optional<bool> join = comparable(rk, ru);
                if (!join) {
                    depthFirstArea(rk);
                    depthFirstArea(ru);
                    join = comparable(rk, ru);
                }
                if (*join)
                    groups.unite(rk, ru);
            }
        }
    }

    const std::span<const uint32_t> cornerList(indices, std::size_t(T) * 3);

    // Past the joins only the edges read the neighbours, and there are none above their limit.
    if (T > kCadEdgeTriangleLimit)
        KUnsetList<int32_t>().swap(neighbour);

    // Faces, in order of their first triangle, each with its ascending triangle list. The
    // numbering goes one triangle at a time, so the threads touch the list's memory first.
    KUnsetList<int32_t> triFace = cad_mesh_impl::filledOnThreads<int32_t>(std::size_t(T), -1);
    std::vector<int32_t> faceOfRoot(regionArea.size(), -1);
    int32_t faceCount = 0;
    for (int32_t t = 0; t < T; ++t) {
        int32_t &face = faceOfRoot[std::size_t(groups.find(region[std::size_t(t)]))];
        if (face < 0)
            face = faceCount++;
        triFace[std::size_t(t)] = face;
    }
    std::vector<int32_t> faceStart(std::size_t(faceCount) + 1, 0);
    for (int32_t t = 0; t < T; ++t)
        ++faceStart[std::size_t(triFace[std::size_t(t)]) + 1];
    std::partial_sum(faceStart.begin(), faceStart.end(), faceStart.begin());
    // Every entry is written by the scatter below, one at a time: threads touch the list's
    // memory first.
    KUnsetList<int32_t> faceTriangles = cad_mesh_impl::filledOnThreads<int32_t>(std::size_t(T), 0);
    {
        std::vector<int32_t> fill(faceStart.begin(), faceStart.end() - 1);
        for (int32_t t = 0; t < T; ++t)
            faceTriangles[std::size_t(fill[std::size_t(triFace[std::size_t(t)])]++)] = t;
    }
    // Every face's sums in one pass up the triangles (each face's in its list order): a large
    // face's triangles lie spread over the whole mesh, and reading them face by face would go
    // over the geometry once for every such face.
    std::vector<cad_mesh_impl::FaceSums> faceSums(static_cast<std::size_t>(faceCount));
    for (int32_t t = 0; t < T; ++t)
        faceSums[std::size_t(triFace[std::size_t(t)])].add(geometry, t);
    // Each face is classified on its own, so the faces are shared out: as many threads as the
    // triangles are worth each take the next few faces in order while any are left (a face's
    // cost goes with its kind more than with its triangles: the curved ones of a mesh often
    // lie together, and ranges fixed beforehand left one thread with nearly all of them). The
    // regions a curved face is split back into queue behind all faces, in face order.
    std::vector<CadFace> faces(static_cast<std::size_t>(faceCount));
    std::vector<std::vector<std::vector<int32_t>>> splits(static_cast<std::size_t>(faceCount));
    constexpr int32_t kFacesPerTake = 8;
    std::atomic<int32_t> nextFace{0};
    cad_detail::shareOut(std::size_t(T), [&](std::size_t, std::size_t) {
        for (int32_t first;
             (first = nextFace.fetch_add(kFacesPerTake, std::memory_order_relaxed)) < faceCount;) {
            const int32_t endFace = std::min(faceCount, first + kFacesPerTake);
            for (int32_t f = first; f < endFace; ++f) {
                const std::span<const int32_t> list(
                    faceTriangles.data() + faceStart[std::size_t(f)],
                    std::size_t(faceStart[std::size_t(f) + 1] - faceStart[std::size_t(f)]));
                CadFace face = cad_mesh_impl::classifySummed(
                    f, faceSums[std::size_t(f)], list, positions, cornerList, geometry, triPart, r);
                if (face.kind == CadFaceKind::curved) {
                    // A curved face of a few flat regions is split back into them.
                    std::vector<int32_t> regionsSeen;
                    for (const int32_t t : list) {
                        const int32_t rt = region[std::size_t(t)];
                        if (std::find(regionsSeen.begin(), regionsSeen.end(), rt) ==
                            regionsSeen.end()) {
                            regionsSeen.push_back(rt);
                            if (regionsSeen.size() > 6)
                                break;
                        }
                    }
                    if (regionsSeen.size() >= 2 && regionsSeen.size() <= 6) {
                        std::vector<std::vector<int32_t>> split(regionsSeen.size());
                        for (const int32_t t : list) {
                            const auto at = std::find(regionsSeen.begin(), regionsSeen.end(),
                                                      region[std::size_t(t)]);
                            split[std::size_t(at - regionsSeen.begin())].push_back(t);
                        }
                        face = cad_detail::classify(f, split.front(), positions, cornerList,
                                                    geometry, triPart, r);
                        split.erase(split.begin());
                        splits[std::size_t(f)] = std::move(split);
                    }
                }
                faces[std::size_t(f)] = face;
            }
        }
    });
    std::vector<std::vector<int32_t>> queued;
    for (std::vector<std::vector<int32_t>> &split : splits) {
        for (std::vector<int32_t> &group : split)
            queued.push_back(std::move(group));
    }
    std::vector<std::vector<std::vector<int32_t>>>().swap(splits);
    for (const std::vector<int32_t> &group : queued) {
        const int32_t id = int32_t(faces.size());
        for (const int32_t t : group)
            triFace[std::size_t(t)] = id;
        faces.push_back(
            cad_detail::classify(id, group, positions, cornerList, geometry, triPart, r));
    }

    // Edges worth drawing: open and non-manifold edges and creases (feature), and bends within
    // a curved face (soft), each once from its lower triangle.
    std::vector<int32_t> edges;
    std::vector<uint8_t> edgeKinds;
    if (T <= kCadEdgeTriangleLimit) {
        for (int32_t t = 0; t < T; ++t) {
            for (int j = 0; j < 3; ++j) {
                const int32_t u = neighbour[std::size_t(t) * 3 + std::size_t(j)];
                if (u != -1 && u <= t)
                    continue;
                const uint32_t a = corner(t, j);
                const uint32_t b = corner(t, (j + 1) % 3);
                if (weldId[a] == weldId[b])
                    continue;
                uint8_t kind = 1;
                if (u >= 0 && triFace[std::size_t(t)] == triFace[std::size_t(u)]) {
                    const double d = cad_mesh_impl::dotf(triNormal(t), triNormal(u));
                    if (d >= cad_mesh_impl::kCos30) {
                        if (d >= cad_mesh_impl::kCos1)
                            continue;
                        kind = 0;
                    }
                }
                edges.insert(edges.end(), {int32_t(a), int32_t(b), t, u});
                edgeKinds.push_back(kind);
            }
        }
    }

    // Vertex normals of turned parts: a zero one takes the normal of the first triangle that
    // has one, as now wound.
    if (out.indices) {
        float *const normals = out.normals.emplace(mesh.normals).data();
        for (std::size_t v = 0; v < std::size_t(V); ++v) {
            if ((read.filled[v >> 6] >> (v & 63)) & 1)
                std::fill_n(normals + v * 3, 3, 0.0f);
        }
        for (int32_t t = 0; t < T; ++t) {
            for (int c = 0; c < 3; ++c) {
                float *n = normals + std::size_t(corner(t, c)) * 3;
                if (cad_mesh_impl::isZero(n)) {
                    const float *from = triNormal(t);
                    n[0] = from[0];
                    n[1] = from[1];
                    n[2] = from[2];
                }
            }
        }
    }

    // The reduced copy needs none of the triangles' geometry.
    geometry = {};
    if (!ranges) {
        // With every triangle in part 0 that is every vertex's part.
        vertPart = cad_mesh_impl::filledOnThreads<int32_t>(std::size_t(V), 0);
        if (!readParts) {
            for (int32_t t = 0; t < T; ++t) {
                for (int c = 0; c < 3; ++c)
                    vertPart[corner(t, c)] = triPart[std::size_t(t)];
            }
        }
    }
    if (T > kCadLodTriangleLimit) {
        out.lod = std::make_shared<const CadModel>(
            cad_detail::lod(mesh.positions, out.normals ? *out.normals : mesh.normals,
                            out.indices ? *out.indices : mesh.indices, triPart, vertPart, parts,
                            mesh.min, mesh.max));
    }
    out.parts = std::move(parts);
    out.triFace = std::move(triFace);
    out.triPart = std::move(ownParts);
    out.vertPart = std::move(vertPart);
    out.faces = std::move(faces);
    out.edges = std::move(edges);
    out.edgeKinds = std::move(edgeKinds);
    return out;
}

CadModel cadFinishModel(CadModel &read, CadAnalysis analysis)
{
    CadModel model;
    model.positions = std::move(read.positions);
    model.normals = analysis.normals ? std::move(*analysis.normals) : std::move(read.normals);
    model.indices = analysis.indices ? std::move(*analysis.indices) : std::move(read.indices);
    read.normals = {};
    read.indices = {};
    model.min = read.min;
    model.max = read.max;
    model.parts = std::move(analysis.parts);
    model.triFace = std::move(analysis.triFace);
    model.triPart =
        analysis.triPart.empty() ? std::move(read.triPart) : std::move(analysis.triPart);
    model.vertPart = std::move(analysis.vertPart);
    model.faces = std::move(analysis.faces);
    model.edges = std::move(analysis.edges);
    model.edgeKinds = std::move(analysis.edgeKinds);
    model.lod = std::move(analysis.lod);
    return model;
}

CadModel analyzeCadMesh(KUnsetList<float> positions, KUnsetList<float> normals,
                        KUnsetList<uint32_t> indices, int rangeVertexCount,
                        const std::optional<std::vector<CadPartRange>> &ranges)
{
    CadReadMesh read = cadReadMesh(std::move(positions), std::move(normals), std::move(indices),
                                   rangeVertexCount, ranges);
    CadAnalysis analysis = cadAnalyzeRead(read);
    return cadFinishModel(*read.model, std::move(analysis));
}

namespace cad_mesh_impl {

const boost::json::array &arrayOrEmpty(const boost::json::object &object, const char *key)
{
    static const boost::json::array empty;
    const boost::json::value *value = object.if_contains(key);
    if (!value)
        return empty;
    if (!value->is_array())
        throw std::invalid_argument("not a list");
    return value->get_array();
}

const boost::json::object &objectAt(const boost::json::array &list, std::int64_t index)
{
    if (index < 0 || std::uint64_t(index) >= list.size() || !list[std::size_t(index)].is_object())
        throw std::invalid_argument("no such object");
    return list[std::size_t(index)].get_object();
}

QString trimmedText(const boost::json::value &value)
{
    if (value.is_string()) {
        const boost::json::string &text = value.get_string();
        return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    }
    return QString::fromStdString(boost::json::serialize(value)).trimmed();
}

/// Walks node `index` like the reader (depth 0 to 64, the reader's visit cap), counting the
/// vertices of each mesh node's triangle primitives.
void walkRanges(const boost::json::object &document, const boost::json::array &nodes,
                std::int64_t index, int depth, std::uint64_t &visits,
                std::vector<CadPartRange> &out)
{
    if (index < 0 || std::uint64_t(index) >= nodes.size() || depth > 64)
        return;
    if (++visits > kVadu3dMaxNodeVisits)
        throw std::invalid_argument("too many visits");
    const boost::json::object &node = objectAt(nodes, index);
    const boost::json::value *meshValue = node.if_contains("mesh");
    if (meshValue && meshValue->is_number()) {
        const boost::json::array &meshes = arrayOrEmpty(document, "meshes");
        const boost::json::array &accessors = arrayOrEmpty(document, "accessors");
        const boost::json::object &mesh =
            objectAt(meshes, std::int64_t(meshValue->to_number<double>()));
        std::int64_t sum = 0;
        for (const boost::json::value &entry : arrayOrEmpty(mesh, "primitives")) {
            if (!entry.is_object())
                throw std::invalid_argument("primitive");
            const boost::json::object &primitive = entry.get_object();
            const boost::json::value *mode = primitive.if_contains("mode");
            if (mode && !(mode->is_number() && mode->to_number<double>() == 4))
                continue;
            const boost::json::value *attributes = primitive.if_contains("attributes");
            if (!attributes || !attributes->is_object())
                continue;
            const boost::json::value *position = attributes->get_object().if_contains("POSITION");
            if (!position || !position->is_number())
                continue;
            const boost::json::object &accessor =
                objectAt(accessors, std::int64_t(position->to_number<double>()));
            const boost::json::value *count = accessor.if_contains("count");
            if (!count || !count->is_number())
                throw std::invalid_argument("count");
            const double vertices = count->to_number<double>();
            if (!(vertices >= 0 && vertices <= double(kVadu3dMaxVertices)))
                throw std::invalid_argument("count");
            sum += std::int64_t(vertices);
        }
        QString name;
        if (const boost::json::value *own = node.if_contains("name"); own && !own->is_null())
            name = trimmedText(*own);
        else if (const boost::json::value *meshName = mesh.if_contains("name");
                 meshName && !meshName->is_null())
            name = trimmedText(*meshName);
        out.push_back({name, int(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()))});
    }
    const boost::json::value *children = node.if_contains("children");
    if (!children)
        return;
    if (!children->is_array())
        throw std::invalid_argument("children");
    for (const boost::json::value &child : children->get_array()) {
        if (!child.is_number())
            throw std::invalid_argument("child");
        const double number = child.to_number<double>();
        walkRanges(document, nodes, number < 0 ? -1 : std::int64_t(std::min(number, 9e18)),
                   depth + 1, visits, out);
    }
}

} // namespace cad_mesh_impl

std::optional<std::vector<CadPartRange>> cadGlbPartRanges(const QByteArray &bytes)
{
    // The reader's own JSON chunk, so that the ranges describe the document of its vertices.
    const std::optional<QByteArrayView> json = vadu3dGlbJson(bytes);
    if (!json)
        return std::nullopt;
    try {
        boost::system::error_code error;
        boost::json::value parsed = boost::json::parse(
            boost::json::string_view(json->data(), std::size_t(json->size())), error);
        if (error || !parsed.is_object())
            return std::nullopt;
        const boost::json::object &document = parsed.get_object();
        const boost::json::array &nodes = cad_mesh_impl::arrayOrEmpty(document, "nodes");
        std::vector<CadPartRange> out;
        std::uint64_t visits = 0;
        for (const std::uint32_t root : vadu3dSceneRoots(document))
            cad_mesh_impl::walkRanges(document, nodes, root, 0, visits, out);
        return out;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

CadReadMesh cadReadGlb(const QByteArray &bytes, bool metres)
{
    // The reader's other lists (colours, sides) go with it before the analysis.
    Vadu3dModel read = vadu3dParseGlb(bytes, Vadu3dEdges::keep);
    double extent = 0;
    for (int i = 0; i < 3; ++i)
        extent = std::max(extent, read.max[std::size_t(i)] - read.min[std::size_t(i)]);
    const double scale = metres && extent < 20 ? 1000.0 : 1.0;
    const std::size_t vertices = read.positions.size() / 3;
    read.positions.resize(vertices * 3);
    if (scale != 1.0) {
        for (float &value : read.positions)
            value = float(double(value) * scale);
    }
    std::optional<std::vector<CadPartRange>> ranges = cadGlbPartRanges(bytes);
    std::int64_t sum = 0;
    if (ranges) {
        for (const CadPartRange &range : *ranges)
            sum += range.vertexCount;
    }
    const std::int64_t rangeVertices =
        sum > 0 && sum <= std::int64_t(vertices) ? sum : std::int64_t(vertices);
    if (!ranges || ranges->size() < 2 || sum != rangeVertices)
        ranges.reset();
    // A file with nothing to show (every triangle at one point or on a line) would cost the
    // whole analysis for an empty view: it ends here.
    if (!read.indices.empty() && cadMeshDegenerate(read.positions, read.indices))
        throw CadModelError(QStringLiteral("degenerate"));
    return cadReadMesh(std::move(read.positions), std::move(read.normals), std::move(read.indices),
                       int(rangeVertices), std::move(ranges));
}

CadModel cadModelFromGlb(const QByteArray &bytes, bool metres)
{
    CadReadMesh read = cadReadGlb(bytes, metres);
    CadAnalysis analysis = cadAnalyzeRead(read);
    return cadFinishModel(*read.model, std::move(analysis));
}
