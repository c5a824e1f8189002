// The knowledge galaxy's model build. Every random choice comes from an `AiRng` seeded by a
// key text, and the order of the draws is part of the result: the same payload at the same
// quality gives the same universe. Ties in the sorts keep payload order.
#include "kits/tv_ai/ai_galaxy_model.h"

#include "kits/tv_ai/ai_kit.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace ai_galaxy_model {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Successive multiples of this step, taken modulo 1, spread over the unit interval without
// bunching; placeGalaxies uses that to pick ring slots.
constexpr double kGolden = 0.6180339887;
constexpr int kMaxHubs = 8;

using aigalaxy::Gal;
using aigalaxy::ModelError;

// Grows with the square root, so the disc's area keeps rough pace with its notes: 0 notes give 70,
// 100 give 156. placeGalaxies uses it both for the ring's length and for each galaxy's radius, so
// the two must stay one formula.
double radiusOf(int count)
{
    return std::sqrt(double(count)) * 8.6 + 70;
}

// A required number: finite, else the named failure.
double required(const kjson::Value &value, const char *code, qsizetype at)
{
    const std::optional<double> n = kjson::number(&value);
    if (!n)
        throw ModelError(QLatin1String(code), at);
    return *n;
}

// The low 8 bits of a number's whole part.
std::uint8_t low8(double value)
{
    // The remainder is taken while the value is still a double, because casting a huge double
    // straight to int is undefined. 258.7 gives 2, and -1 gives 255 after the shift by 256.
    double m = std::fmod(std::trunc(value), 256.0);
    if (m < 0)
        m += 256;
    return std::uint8_t(int(m));
}

// One random point on the arms of `g`, in its disc frame.
std::array<double, 3> armPoint(const Gal &g, AiRng &rng)
{
    const double R = g.radius;
    // Each draw has its own statement, so the sequence is fixed: distance, arm, angle scatter,
    // then height. Merging or reordering them moves every point that draws from `rng`.
    const double d = std::pow(rng(), 0.85);
    const int arm = int(std::floor(rng() * g.arms));
    const double gA = rng.gauss();
    // A distance draw of 0 lands at 0.06 R, which keeps points off the exact centre, and a draw of
    // 1 lands at 1.04 R, just past the rim.
    const double r = (0.98 * d + 0.06) * R;
    const double bulge = std::exp(-r / (0.18 * R));
    // The arm's base angle, plus a winding of 2.9 radians per radius, plus scatter. The scatter
    // factor narrows from about 0.41 near the centre to 0.16 at the rim, so the arms are sharper
    // outside. placeHubs winds its root hubs by the same 2.9, which keeps hubs and notes on the
    // same arms.
    const double theta =
        g.armAngle + kTwoPi / g.arms * arm + r / R * 2.9 + gA * ((1 - r / R) * 0.25 + 0.16);
    const double gB = rng.gauss();
    // The bulge term thickens the disc toward the centre, up to 3.4 times the rim's thickness, and
    // fades out within a few tenths of R.
    return {std::cos(theta) * r, gB * R * 0.028 * (2.4 * bulge + 1), r * std::sin(theta)};
}

// Gives distance from the axis, angle, then height, so y comes last. A point on the axis gets
// angle 0, since atan2(0, 0) is 0.
std::array<double, 3> polarOf(double x, double y, double z)
{
    return {std::sqrt(x * x + z * z), std::atan2(z, x), y};
}

} // namespace ai_galaxy_model

namespace aigalaxy {

// Any quality other than 0 and 1, negative numbers included, takes the fullest settings.
QualSettings _qual(int quality)
{
    switch (quality) {
    case 0:
        return {1, 110, 1'100};
    case 1:
        return {2, 300, 2'400};
    default:
        return {4, 700, 4'200};
    }
}

// A rotation matrix in row-major order that turns by `c` about z, then `b` about y, then `a` about
// x. It is applied row by row to a column vector, as skyStars does with its band.
std::array<double, 9> _euler(double a, double b, double c)
{
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    return {cc * cb,
            -cb * sc,
            sb,
            sa * cc * sb + ca * sc,
            ca * cc - sa * sc * sb,
            -sa * cb,
            sa * sc - ca * cc * sb,
            sa * cc + ca * sc * sb,
            ca * cb};
}

// Hue comes back as a fraction of a turn, not in degrees, which is the unit `_hsl` takes. Alpha is
// ignored.
std::array<double, 3> _toHsl(QRgb argb)
{
    const double r = qRed(argb) / 255.0;
    const double g = qGreen(argb) / 255.0;
    const double b = qBlue(argb) / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    // A grey has no hue, and returning here also avoids dividing by a zero `d` below.
    if (mx == mn)
        return {0, 0, l};
    const double d = mx - mn;
    const double s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    double h = 0;
    // Between magenta and red the term is negative, and the 6 lifts it back into the circle:
    // magenta (1, 0, 1) gives -1 + 6 = 5, then 5 / 6 = 0.833.
    if (mx == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h /= 6;
    if (h >= 1)
        h -= 1;
    return {h, s, l};
}

// Takes hue as a fraction of a turn and wraps it, so callers can add jitter without checking the
// ends: -0.1 becomes 0.9. Saturation and lightness are clamped instead, and the result is opaque.
QRgb _hsl(double h, double s, double l)
{
    h = h - std::floor(h);
    // An infinite or NaN hue turns into NaN in the line above and would slip through each
    // comparison below, so it becomes 0.
    if (!std::isfinite(h))
        h = 0;
    s = aiClamp(s, 0, 1);
    l = aiClamp(l, 0, 1);
    const double hue = h * 360;
    // `c` is the gap between the strongest and weakest channel, `x` the middle channel and `m` the
    // amount added to all three to reach the lightness. Hue 0, saturation 1, lightness 0.5 gives c
    // = 1, x = 0, m = 0, which is pure red.
    const double c = (1 - std::abs(2 * l - 1)) * s;
    const double x = c * (1 - std::abs(std::fmod(hue / 60, 2.0) - 1));
    const double m = l - c / 2;
    double r = 0, g = 0, b = 0;
    if (hue < 60)
        r = c, g = x;
    else if (hue < 120)
        r = x, g = c;
    else if (hue < 180)
        g = c, b = x;
    else if (hue < 240)
        g = x, b = c;
    else if (hue < 300)
        r = x, b = c;
    else
        r = c, b = x;
    const auto channel = [](double v) { return int(std::lround(aiClamp(v, 0, 1) * 255)); };
    return qRgb(channel(r + m), channel(g + m), channel(b + m));
}

// A missing value and a JSON null both read as the text "null", so a vault without a key is still
// seeded, with "galaxy:null". Strings are taken without quotes; the rest goes through textOrJson.
QString textOf(const kjson::Value *value)
{
    if (!value || value->is_null())
        return QStringLiteral("null");
    if (value->is_string())
        return kjson::qstr(value->get_string());
    return kjson::textOrJson(value);
}

namespace {

/// What the steps of `_build` hand on to each other: the counts, each note's galaxy and
/// neighbours, the galaxies' note counts, the hub tree and the notes' places in their galaxy's
/// disc before they become slots.
struct Work {
    // The counts of vaults, notes and links, set by `_build` before the first step and only read
    // afterwards.
    int V = 0;
    int N = 0;
    int L = 0;
    // The note count plus kSpareSlots. It sizes the per-note arrays of the model and is also the
    // first dust slot, so notes and dust never overlap.
    int spare = 0;
    // Borrowed pointers into the payload's vault list, which must outlive the build.
    std::vector<const kjson::Object *> vaultMaps;
    std::vector<std::uint8_t> vaultOf;
    // One entry per link end: a repeated link lists the neighbour twice, and a link from a note to
    // itself lists that note twice.
    std::vector<std::vector<int>> neighbours;
    std::vector<int> counts;
    // The hub a note is placed around, or -1 for none. Parents are level 1 notes of the same
    // vault.
    std::vector<int> parent;
    // Direct children only, plain notes and hubs alike; a child's own children are not added.
    std::vector<int> children;
    // Positions relative to the galaxy's centre, before its rotation, so they can be compared only
    // between notes of one vault.
    std::vector<double> px, py, pz;
    // How far a hub's children scatter around it; it stays 0 for notes that are not hubs.
    std::vector<double> spread;
    std::vector<int> dustOf;
    // Each galaxy's colour as hue, saturation and lightness, converted once in noteStars and
    // reused by dustStars.
    std::vector<std::array<double, 3>> hsl;
};

/// Reads the vaults, notes and links, checking the shape whole before anything is built: the
/// notes' ids, titles, weights, times and levels, each note's galaxy and its neighbours.
void readNotes(Model &m, Work &w, const kjson::Array &vaultList, const kjson::Array &nodeList,
               const kjson::Array &linkList)
{
    using namespace ai_galaxy_model;
    const int V = w.V;
    const int N = w.N;
    const int L = w.L;
    auto &vaultMaps = w.vaultMaps;
    auto &vaultOf = w.vaultOf;
    auto &neighbours = w.neighbours;
    vaultMaps.reserve(std::size_t(V));
    for (qsizetype i = 0; i < V; ++i) {
        const kjson::Object *vault = kjson::obj(&vaultList[std::size_t(i)]);
        if (!vault)
            throw ModelError(QStringLiteral("vault_not_map"), i);
        vaultMaps.push_back(vault);
    }

    m.noteCount = N;
    // The arrays cover the spare slots too, so entries from N up to `spare` exist but hold empty
    // text and zeros.
    m.ids.assign(std::size_t(w.spare), QString());
    m.titles.assign(std::size_t(w.spare), QString());
    m.levels.assign(std::size_t(w.spare), 0);
    m.weights.assign(std::size_t(w.spare), 0);
    m.times.assign(std::size_t(w.spare), 0);
    vaultOf.assign(std::size_t(N), 0);
    for (int j = 0; j < N; ++j) {
        const kjson::Array *node = kjson::arr(&nodeList[std::size_t(j)]);
        // A note is a list in fixed order: id, vault, title, weight, time, level. Vault, weight
        // and level must be numbers, while id and title accept any value through textOf.
        if (!node || node->size() < 6)
            throw ModelError(QStringLiteral("node_not_list"), j);
        const double vault = required((*node)[1], "node_value", j);
        const double weight = required((*node)[3], "node_value", j);
        const double level = required((*node)[5], "node_value", j);
        const std::uint8_t v = low8(vault);
        // With no vaults at all, the first note fails here. Later steps index by `vaultOf` without
        // checking it again.
        if (v >= V)
            throw ModelError(QStringLiteral("vault_index"), j);
        vaultOf[std::size_t(j)] = v;
        m.ids[std::size_t(j)] = textOf(&(*node)[0]);
        m.titles[std::size_t(j)] = textOf(&(*node)[2]);
        // Clamped before the cast so that it fits 16 bits: -3 becomes 0 and 70000 becomes 65535.
        // All later weight comparisons see the clamped value.
        m.weights[std::size_t(j)] = std::uint16_t(aiClamp(std::trunc(weight), 0, 65'535));
        // Unlike the other numbers, a time that isn't a number is accepted and stored as 0.
        m.times[std::size_t(j)] = kjson::number(&(*node)[4]).value_or(0);
        // Level 2 marks a galaxy's core, 1 a hub and 0 a plain note. The placing steps skip other
        // levels, which leaves such notes at the centre.
        m.levels[std::size_t(j)] = low8(level);
    }
    neighbours.resize(static_cast<std::size_t>(N));
    m.links.resize(std::size_t(2 * L));
    for (int i = 0; i < L; ++i) {
        const kjson::Array *link = kjson::arr(&linkList[std::size_t(i)]);
        if (!link || link->size() < 2)
            throw ModelError(QStringLiteral("link_not_list"), i);
        // Fractions are cut first, so 2.9 means note 2. The range test runs on the doubles, ahead
        // of the casts, so that no out-of-range value is ever converted to an integer.
        const double a = std::trunc(required((*link)[0], "link_value", i));
        const double b = std::trunc(required((*link)[1], "link_value", i));
        if (a < 0 || a >= N || b < 0 || b >= N)
            throw ModelError(QStringLiteral("link_index"), i);
        m.links[std::size_t(2 * i)] = std::int32_t(a);
        m.links[std::size_t(2 * i + 1)] = std::int32_t(b);
    }
    for (int i = 0; i < L; ++i) {
        const int a = m.links[std::size_t(2 * i)];
        const int b = m.links[std::size_t(2 * i + 1)];
        neighbours[std::size_t(a)].push_back(b);
        neighbours[std::size_t(b)].push_back(a);
    }
}

/// The galaxies: note counts, ring slots, ring radius, then each galaxy's place, look and core.
void placeGalaxies(Model &m, Work &w)
{
    using namespace ai_galaxy_model;
    const int V = w.V;
    const int N = w.N;
    auto &vaultMaps = w.vaultMaps;
    auto &vaultOf = w.vaultOf;
    auto &counts = w.counts;
    counts.assign(std::size_t(V), 0);
    for (int j = 0; j < N; ++j)
        counts[vaultOf[std::size_t(j)]] += 1;
    std::vector<int> bySize(static_cast<std::size_t>(V));
    for (int v = 0; v < V; ++v)
        bySize[std::size_t(v)] = v;
    // Slots are handed out from the largest galaxy down; equal sizes keep payload order because
    // the sort is stable.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](int a, int b) { return counts[std::size_t(a)] > counts[std::size_t(b)]; });
    std::vector<int> slotOf(std::size_t(V), 0);
    std::vector<bool> taken(std::size_t(V), false);
    for (int j = 0; j < V; ++j) {
        // The golden step puts galaxies that are next to each other in size far apart on the ring.
        // With five vaults the slots come out as 0, 3, 1, 4, 2.
        const double f = j * kGolden - std::floor(j * kGolden);
        // Rounding can reach V itself when the fraction is near 1, and the modulo brings that back
        // to slot 0.
        int slot = int(std::lround(f * V)) % V;
        // Two steps can round to the same slot, so the next free one is taken. The search ends
        // because at most V - 1 slots are filled at this point.
        while (taken[std::size_t(slot)])
            slot = (slot + 1) % V;
        taken[std::size_t(slot)] = true;
        slotOf[std::size_t(bySize[std::size_t(j)])] = slot;
    }
    double diameters = 0;
    for (int v = 0; v < V; ++v)
        diameters += 2 * radiusOf(counts[std::size_t(v)]);
    // The ring's circumference is 1.3 times the sum of all the diameters, which leaves gaps
    // between the discs. The floor of 1500 keeps a few small galaxies from crowding the middle.
    const double ring = std::max(1.3 * diameters / kTwoPi, 1500.0);
    m.galaxies.resize(std::size_t(V));
    for (int v = 0; v < V; ++v) {
        Gal &g = m.galaxies[std::size_t(v)];
        const kjson::Object &vault = *vaultMaps[std::size_t(v)];
        g.key = textOf(kjson::at(vault, "key"));
        AiRng rng(aiHashStr(QStringLiteral("galaxy:") + g.key));
        // Separate declarators are evaluated left to right, which fixes which draw goes to which
        // use. As arguments of a single call their order would be unspecified.
        const double u1 = rng(), u2 = rng(), u3 = rng(), u4 = rng(), u5 = rng(), u6 = rng(),
                     u7 = rng();
        const int slot = slotOf[std::size_t(v)];
        // The jitter is at most about 0.06 radians either way, and the next line varies the
        // distance by 8 percent around the ring, so the layout doesn't look like a perfect circle.
        const double phi = double(slot) / V * kTwoPi + (u1 - 0.5) * 0.12;
        const double rho = (0.92 + u2 * 0.16) * ring;
        g.cx = std::cos(phi) * rho;
        g.cz = std::sin(phi) * rho;
        g.cy = std::sin(slot * 1.7) * 240 + (u3 - 0.5) * 100;
        g.rot = _euler((u4 - 0.5) * 0.9, u5 * kTwoPi, (u6 - 0.5) * 0.7);
        g.armAngle = u7 * kTwoPi;
        g.color = aiHex(textOf(kjson::at(vault, "color"))).rgba();
        g.count = counts[std::size_t(v)];
        g.arms = g.count > 250 ? 3 : 2;
        g.radius = radiusOf(g.count);
    }
    // If a galaxy has several level 2 notes, the last one in the payload becomes its core.
    for (int j = 0; j < N; ++j) {
        if (m.levels[std::size_t(j)] == 2)
            m.galaxies[vaultOf[std::size_t(j)]].core = j;
    }
}

/// The hub tree: each plain note and hub takes its heaviest hub neighbour of its own vault (a
/// hub only a strictly heavier one).
void buildHubTree(const Model &m, Work &w)
{
    using namespace ai_galaxy_model;
    const int N = w.N;
    auto &vaultOf = w.vaultOf;
    auto &neighbours = w.neighbours;
    auto &parent = w.parent;
    auto &children = w.children;
    parent.assign(std::size_t(N), -1);
    children.assign(std::size_t(N), 0);
    for (int j = 0; j < N; ++j) {
        const int level = m.levels[std::size_t(j)];
        if (level != 0 && level != 1)
            continue;
        int best = -1;
        for (const int k : neighbours[std::size_t(j)]) {
            if (k == j || m.levels[std::size_t(k)] != 1 ||
                vaultOf[std::size_t(k)] != vaultOf[std::size_t(j)])
                continue;
            // Demanding a strictly heavier parent makes weights rise along each chain of hubs, so
            // the tree can't contain a cycle. Two linked hubs of equal weight don't become each
            // other's parent.
            if (level == 1 && m.weights[std::size_t(k)] <= m.weights[std::size_t(j)])
                continue;
            // The strict comparison keeps the first of equally heavy neighbours, in the order of
            // the links.
            if (best < 0 || m.weights[std::size_t(k)] > m.weights[std::size_t(best)])
                best = k;
        }
        if (best >= 0) {
            parent[std::size_t(j)] = best;
            children[std::size_t(best)] += 1;
        }
    }
}

/// The root hubs of each galaxy on its arms (the core at the centre), each hub's spread, the
/// galaxy's listed hubs and its crowded clusters.
void placeHubs(Model &m, Work &w, const QualSettings &q)
{
    using namespace ai_galaxy_model;
    const int V = w.V;
    const int N = w.N;
    auto &vaultOf = w.vaultOf;
    auto &parent = w.parent;
    auto &children = w.children;
    auto &px = w.px;
    auto &py = w.py;
    auto &pz = w.pz;
    auto &spread = w.spread;
    // Zero is also the final place of any note that no later step places.
    px.assign(std::size_t(N), 0);
    py.assign(std::size_t(N), 0);
    pz.assign(std::size_t(N), 0);
    spread.assign(std::size_t(N), 0);
    std::vector<std::vector<int>> hubsOf(static_cast<std::size_t>(V));
    for (int j = 0; j < N; ++j) {
        if (m.levels[std::size_t(j)] == 1)
            hubsOf[vaultOf[std::size_t(j)]].push_back(j);
    }
    const auto heavier = [&](int a, int b) {
        return m.weights[std::size_t(a)] > m.weights[std::size_t(b)];
    };
    for (int v = 0; v < V; ++v) {
        Gal &g = m.galaxies[std::size_t(v)];
        const double R = g.radius;
        std::vector<int> hubs = hubsOf[std::size_t(v)];
        std::stable_sort(hubs.begin(), hubs.end(), heavier);
        std::vector<int> roots;
        for (const int h : hubs) {
            // Only hubs without a parent are placed here; the others wait for placeNotes, which
            // needs a parent to scatter them around.
            if (parent[std::size_t(h)] < 0)
                roots.push_back(h);
        }
        const int A = int(roots.size());
        for (int k = 0; k < A; ++k) {
            const int h = roots[std::size_t(k)];
            AiRng rng(aiHashStr(m.ids[std::size_t(h)]));
            // The heaviest roots sit innermost, and the square root evens out their density over
            // the disc's area. With four roots the first lands at about 0.45 R and the last at
            // 0.87 R. `k % g.arms` below deals them out to the arms in turn.
            const double r = (std::sqrt((k + 0.5) / A) * 0.72 + 0.2) * R;
            const double theta =
                kTwoPi / g.arms * (k % g.arms) + g.armAngle + r / R * 2.9 + rng.gauss() * 0.1;
            const double y = rng.gauss() * R * 0.025;
            px[std::size_t(h)] = std::cos(theta) * r;
            py[std::size_t(h)] = y;
            pz[std::size_t(h)] = r * std::sin(theta);
        }
        if (g.core >= 0) {
            px[std::size_t(g.core)] = 0;
            py[std::size_t(g.core)] = 0;
            pz[std::size_t(g.core)] = 0;
        }
        // The heaviest hubs, whether or not they have a parent.
        for (std::size_t k = 0; k < hubs.size() && int(k) < kMaxHubs; ++k)
            g.hubs.push_back(hubs[k]);
        // A hub without children gets 5 and one with nine gets 13.1, capped at 0.3 R so a busy hub
        // doesn't fill its small galaxy. placeNotes reads these values, so they must be set first.
        for (const int h : hubs) {
            spread[std::size_t(h)] =
                std::min(std::sqrt(double(children[std::size_t(h)])) * 2.7 + 5, 0.3 * R);
        }
        std::vector<int> crowded;
        for (const int h : hubs) {
            if (children[std::size_t(h)] > 5)
                crowded.push_back(h);
        }
        // Most children first. The list arrives sorted by weight, so equal counts stay heaviest
        // first, and that decides who survives the clusterCap cut below.
        std::stable_sort(crowded.begin(), crowded.end(), [&](int a, int b) {
            return children[std::size_t(a)] > children[std::size_t(b)];
        });
        for (std::size_t k = 0; k < crowded.size() && int(k) < q.clusterCap; ++k)
            g.clusters.emplace_back(crowded[k], spread[std::size_t(crowded[k])]);
    }
}

/// Hubs under a hub, then plain notes: around the parent, else on an arm.
void placeNotes(Model &m, Work &w)
{
    using namespace ai_galaxy_model;
    const int N = w.N;
    auto &vaultOf = w.vaultOf;
    auto &parent = w.parent;
    auto &spread = w.spread;
    auto &px = w.px;
    auto &py = w.py;
    auto &pz = w.pz;
    // Seeds from the note's id alone, so a note's draws don't depend on its position in the
    // payload or on the other notes.
    const auto place = [&](int j) {
        AiRng rng(aiHashStr(m.ids[std::size_t(j)]));
        const int p = parent[std::size_t(j)];
        if (p < 0) {
            const auto [x, y, z] = armPoint(m.galaxies[vaultOf[std::size_t(j)]], rng);
            px[std::size_t(j)] = x;
            py[std::size_t(j)] = y;
            pz[std::size_t(j)] = z;
            return;
        }
        // Child hubs scatter wider than plain notes, 0.9 against 0.55 of the parent's spread,
        // which keeps subclusters apart. The height gets only 0.16 of that, so clusters stay flat
        // like the disc.
        const double s = spread[std::size_t(p)] * (m.levels[std::size_t(j)] == 1 ? 0.9 : 0.55);
        const double dx = rng.gauss() * s;
        const double dy = rng.gauss() * s * 0.16;
        const double dz = rng.gauss() * s;
        px[std::size_t(j)] = px[std::size_t(p)] + dx;
        py[std::size_t(j)] = py[std::size_t(p)] + dy;
        pz[std::size_t(j)] = pz[std::size_t(p)] + dz;
    };
    for (int j = 0; j < N; ++j) {
        if (m.levels[std::size_t(j)] == 1 && parent[std::size_t(j)] >= 0)
            place(j);
    }
    // Plain notes come second because their parents are hubs, and by now every hub has its final
    // place.
    for (int j = 0; j < N; ++j) {
        if (m.levels[std::size_t(j)] == 0)
            place(j);
    }
}

/// Loose notes drift toward their neighbours.
void driftLooseNotes(const Model &m, Work &w)
{
    using namespace ai_galaxy_model;
    const int N = w.N;
    auto &vaultOf = w.vaultOf;
    auto &neighbours = w.neighbours;
    auto &parent = w.parent;
    auto &px = w.px;
    auto &py = w.py;
    auto &pz = w.pz;
    // Positions are updated in place, so a note sees the moves already made in the same pass. The
    // loop order is therefore part of the result.
    for (int pass = 0; pass < 3; ++pass) {
        for (int j = 0; j < N; ++j) {
            if (m.levels[std::size_t(j)] != 0 || parent[std::size_t(j)] >= 0)
                continue;
            double sx = 0, sy = 0, sz = 0;
            int n = 0;
            for (const int k : neighbours[std::size_t(j)]) {
                // Other galaxies use their own disc frames, so their coordinates mean nothing
                // here. The core is left out because it sits at the centre and would draw its
                // neighbours inward.
                if (vaultOf[std::size_t(k)] != vaultOf[std::size_t(j)] ||
                    m.levels[std::size_t(k)] == 2)
                    continue;
                sx += px[std::size_t(k)];
                sy += py[std::size_t(k)];
                sz += pz[std::size_t(k)];
                ++n;
            }
            if (n == 0)
                continue;
            // The pull grows with the number of neighbours: 0.15 of the way for one, 0.45 for
            // three or more. Height moves at half that rate. This `w` hides the Work parameter
            // inside the loop.
            const double w = 0.45 * std::min(n / 3.0, 1.0);
            px[std::size_t(j)] += (sx / n - px[std::size_t(j)]) * w;
            py[std::size_t(j)] += (sy / n - py[std::size_t(j)]) * w * 0.5;
            pz[std::size_t(j)] += (sz / n - pz[std::size_t(j)]) * w;
        }
    }
}

/// The dust counts, which fix the slot arrays' size, then the notes' stars: place, size,
/// brightness, twinkle and colour.
void noteStars(Model &m, Work &w, const QualSettings &q)
{
    using namespace ai_galaxy_model;
    const int V = w.V;
    const int N = w.N;
    auto &vaultOf = w.vaultOf;
    auto &counts = w.counts;
    auto &px = w.px;
    auto &py = w.py;
    auto &pz = w.pz;
    auto &dustOf = w.dustOf;
    auto &hsl = w.hsl;
    dustOf.assign(std::size_t(V), 0);
    for (int v = 0; v < V; ++v) {
        // Galaxies under 20 notes count as 20, so even an empty one gets dust: about 0.385 of
        // dustScale. At 1350 notes the factor reaches 1, and it keeps growing beyond that.
        const double c = std::max(counts[std::size_t(v)], 20);
        dustOf[std::size_t(v)] = int(std::lround(q.dustScale * (std::sqrt(c / 1350) * 0.7 + 0.3)));
        m.dustCount += dustOf[std::size_t(v)];
    }
    const std::size_t S = std::size_t(m.slotCount());
    m.galaxyOf.assign(S, 0);
    m.polar.assign(3 * S, 0);
    m.sizes.assign(S, 0);
    m.brightness.assign(S, 0);
    m.twinkle.assign(S, 0);
    m.colors.assign(S, 0);

    hsl.resize(static_cast<std::size_t>(V));
    for (int v = 0; v < V; ++v)
        hsl[std::size_t(v)] = _toHsl(m.galaxies[std::size_t(v)].color);
    for (int j = 0; j < N; ++j) {
        const std::size_t sj = std::size_t(j);
        const int v = vaultOf[sj];
        const double R = m.galaxies[std::size_t(v)].radius;
        double x = px[sj], z = pz[sj];
        const double r = std::sqrt(x * x + z * z);
        // Scatter and drift can carry a note far out, so it is pulled back to 1.2 R along its own
        // direction. At 1.5 R both coordinates shrink by 0.8; the height is untouched.
        if (r > 1.2 * R) {
            x *= 1.2 * R / r;
            z *= 1.2 * R / r;
        }
        const auto p = polarOf(x, py[sj], z);
        m.polar[3 * sj] = p[0];
        m.polar[3 * sj + 1] = p[1];
        m.polar[3 * sj + 2] = p[2];
        // The "c" prefix gives looks a different stream from the one that placed the note, so
        // extra draws in placement leave the colours alone.
        AiRng rng(aiHashStr(QStringLiteral("c") + m.ids[sj]));
        m.twinkle[sj] = rng();
        const int level = m.levels[sj];
        const double w = m.weights[sj];
        if (level == 2) {
            m.sizes[sj] = 16;
            m.brightness[sj] = 1.6;
        } else if (level == 1) {
            m.sizes[sj] = std::min(std::sqrt(w) * 0.95 + 3.6, 18.0);
            // The logarithm keeps heavy hubs from drowning out the rest: weight 7 adds 3 / 6 and
            // gives 1.4, and the cap holds the total at 1.8.
            m.brightness[sj] = 0.9 + std::min(std::log2(w + 1) / 6, 0.9);
        } else {
            m.sizes[sj] = std::min(std::sqrt(w) * 0.9 + 1.9, 10.0);
            m.brightness[sj] = 0.55 + std::min(std::log2(w + 1) / 4.5, 0.75);
        }
        const auto [h, s, l] = hsl[std::size_t(v)];
        // The draw stands before the `||` so that it happens for every level. Swapped, hubs and
        // cores would skip it and their hue draw would shift.
        const bool pale = rng() < 0.08 || level != 0;
        const double hue = h + (rng() - 0.5) * 0.06;
        const double saturation = aiClamp(s * (pale ? 0.55 : 1), 0, 1);
        const double lightness =
            pale ? aiClamp(l + 0.18, 0, 0.92) : aiClamp(l + (rng() - 0.4) * 0.16, 0, 0.92);
        m.colors[sj] = _hsl(hue, saturation, lightness);
        m.galaxyOf[sj] = std::uint8_t(v);
    }
}

/// Each galaxy's dust after the notes' slots.
void dustStars(Model &m, const Work &w)
{
    using namespace ai_galaxy_model;
    const int V = w.V;
    const auto &dustOf = w.dustOf;
    const auto &hsl = w.hsl;
    // Runs on across all the galaxies, so each one's dust is a contiguous block in vault order.
    // The total equals the dustCount summed in noteStars.
    std::size_t slot = std::size_t(w.spare);
    for (int v = 0; v < V; ++v) {
        const Gal &g = m.galaxies[std::size_t(v)];
        const double R = g.radius;
        // One stream serves the whole galaxy, so changing the number of draws per star alters
        // every later star in it.
        AiRng rng(aiHashStr(QStringLiteral("dust:") + g.key));
        const auto [h, s, l] = hsl[std::size_t(v)];
        for (int k = 0; k < dustOf[std::size_t(v)]; ++k, ++slot) {
            const auto [x, y, z] = armPoint(g, rng);
            const auto p = polarOf(x, y, z);
            m.polar[3 * slot] = p[0];
            m.polar[3 * slot + 1] = p[1];
            m.polar[3 * slot + 2] = p[2];
            m.galaxyOf[slot] = std::uint8_t(v);
            // The same 0.18 R that scales the bulge in armPoint. Inner dust is a little brighter
            // and takes a warm yellow hue in place of the galaxy's own.
            const bool inner = p[0] < 0.18 * R;
            m.twinkle[slot] = rng();
            m.sizes[slot] = 1 + rng() * 1.6;
            m.brightness[slot] = 0.16 + rng() * 0.22 + (inner ? 0.12 : 0);
            if (inner) {
                m.colors[slot] = _hsl(0.11 + rng() * 0.04, 0.5, 0.75);
            } else {
                const double hue = h + (rng() - 0.5) * 0.12;
                m.colors[slot] = _hsl(hue, s * 0.7, aiClamp(l + 0.1, 0, 0.9));
            }
        }
    }
}

/// Link strengths: heavy notes, crowded pairs and links between galaxies are fainter. Gives
/// each link's bucket (its galaxy and strength level).
std::vector<std::int32_t> linkStrengths(Model &m, const Work &w)
{
    using namespace ai_galaxy_model;
    const int L = w.L;
    const auto &vaultOf = w.vaultOf;
    std::unordered_map<int, int> pairCount;
    std::vector<int> pairKey(static_cast<std::size_t>(L));
    for (int i = 0; i < L; ++i) {
        const int ga = vaultOf[std::size_t(m.links[std::size_t(2 * i)])];
        const int gb = vaultOf[std::size_t(m.links[std::size_t(2 * i + 1)])];
        // A link inside one galaxy uses the galaxy's index, at most 255, while a link between two
        // starts above 1000, so `key < 1000` below tells them apart. Taking min and max makes
        // direction irrelevant: 2 to 5 and 5 to 2 both give 2 * 64 + 5 + 1000 = 1133.
        const int key = ga == gb ? ga : std::min(ga, gb) * 64 + std::max(ga, gb) + 1000;
        pairKey[std::size_t(i)] = key;
        pairCount[key] += 1;
    }
    m.linkAlpha.resize(std::size_t(L));
    m.linkPhase.resize(std::size_t(L));
    std::vector<std::int32_t> bucketOf(static_cast<std::size_t>(L));
    for (int i = 0; i < L; ++i) {
        const int a = m.links[std::size_t(2 * i)];
        const int b = m.links[std::size_t(2 * i + 1)];
        const int key = pairKey[std::size_t(i)];
        const bool same = key < 1000;
        const double heaviest = std::max(m.weights[std::size_t(a)], m.weights[std::size_t(b)]);
        // Links inside a galaxy stay at full strength up to 700 and links between a pair up to 90.
        // Beyond that they fade with the square root: 2800 inside one galaxy gives 0.5. The clamp
        // below stops the fading at 0.22.
        const double crowd = std::sqrt((same ? 700.0 : 90.0) / pairCount[key]);
        // With weight 0 at both ends the first factor is 1; a heaviest end of 63 gives 1 / (1 + 6
        // / 2.6), about 0.30.
        const double strength =
            1 / (1 + std::log2(heaviest + 1) / 2.6) * (same ? 1 : 0.5) * aiClamp(crowd, 0.22, 1);
        m.linkAlpha[std::size_t(i)] = float(strength);
        // Four keys per galaxy, of which levels 0 to 2 are used. The cap of 2.999 keeps a strength
        // of exactly 1 in level 2. A link between galaxies is filed under its first end's galaxy.
        bucketOf[std::size_t(i)] = std::int32_t(vaultOf[std::size_t(a)]) * 4 +
                                   std::int32_t(std::floor(aiClamp(strength * 3, 0, 2.999)));
        // Hashing the two ids gives each link a steady phase in thousandths that doesn't depend on
        // its place in the payload.
        m.linkPhase[std::size_t(i)] =
            float((aiHashStr(m.ids[std::size_t(a)] + m.ids[std::size_t(b)]) % 1000) / 1000.0);
    }
    return bucketOf;
}

/// The sky's far stars, some in a tilted band.
void skyStars(Model &m, const QualSettings &q)
{
    using namespace ai_galaxy_model;
    const int K = q.skyStars;
    m.skyPos.resize(std::size_t(3 * K));
    m.skySize.resize(std::size_t(K));
    m.skyColor.resize(std::size_t(K));
    // A fixed seed, so the sky is the same for all payloads. The star count doesn't enter the
    // draws, so a lower quality shows the first stars of a higher one.
    AiRng sky(4242);
    const std::array<double, 9> band = _euler(0.9, 0.3, 0.4);
    for (int k = 0; k < K; ++k) {
        const bool inBand = sky() < 0.45;
        double x = 0, y = 0, z = 0;
        if (inBand) {
            const double a = sky() * kTwoPi;
            // Band stars start as a thin ring around the y axis; the matrix tilts them after they
            // are brought to unit length.
            y = sky.gauss() * 0.12;
            x = std::cos(a);
            z = std::sin(a);
        } else {
            // A uniform height with a uniform angle covers the sphere evenly; a uniform latitude
            // angle would crowd the poles.
            y = 2 * sky() - 1;
            const double a = sky() * kTwoPi;
            const double ring = std::sqrt(std::max(0.0, 1 - y * y));
            x = std::cos(a) * ring;
            z = std::sin(a) * ring;
        }
        const double length = std::sqrt(x * x + y * y + z * z);
        if (length > 0) {
            x /= length;
            y /= length;
            z /= length;
        }
        if (inBand) {
            const double bx = band[0] * x + band[1] * y + band[2] * z;
            const double by = band[3] * x + band[4] * y + band[5] * z;
            const double bz = band[6] * x + band[7] * y + band[8] * z;
            x = bx, y = by, z = bz;
        }
        const double distance = 90'000 + sky() * 40'000;
        m.skyPos[std::size_t(3 * k)] = float(x * distance);
        m.skyPos[std::size_t(3 * k + 1)] = float(y * distance);
        m.skyPos[std::size_t(3 * k + 2)] = float(z * distance);
        const double c = sky();
        double hue = 0;
        // About 60 percent of the stars are blue, 25 percent orange and the rest violet. Each
        // branch makes exactly one draw, so the choice doesn't shift the draws after it.
        if (c < 0.6)
            hue = 0.6 + sky() * 0.08;
        else if (c < 0.85)
            hue = 0.08 + sky() * 0.06;
        else
            hue = 0.75 + sky() * 0.1;
        const double saturation = 0.35 + sky() * 0.4;
        const double lightness = 0.55 + sky() * 0.35;
        m.skyColor[std::size_t(k)] = _hsl(hue, saturation, lightness);
        const double base = sky() < 0.04 ? 2.6 : 1;
        m.skySize[std::size_t(k)] = float(base + sky() * 1.4);
    }
}

/// Buckets: a galaxy's links in three strength levels, each drawn in one batch; then the notes'
/// index by id.
void orderLinks(Model &m, const std::vector<std::int32_t> &bucketOf, int L, int N)
{
    using namespace ai_galaxy_model;
    m.linkOrder.resize(std::size_t(L));
    for (int i = 0; i < L; ++i)
        m.linkOrder[std::size_t(i)] = i;
    // Brings links with the same key together, as the scan below requires; the payload order
    // survives inside each bucket.
    std::stable_sort(m.linkOrder.begin(), m.linkOrder.end(), [&](std::int32_t a, std::int32_t b) {
        return bucketOf[std::size_t(a)] < bucketOf[std::size_t(b)];
    });
    // Records where each run of equal keys starts. Sorted keys 0, 0, 2, 5 give bucketKeys 0, 2, 5
    // and, with the closing L, bucketStart 0, 2, 3, 4. Empty buckets get no entry.
    for (int i = 0; i < L; ++i) {
        const std::int32_t key = bucketOf[std::size_t(m.linkOrder[std::size_t(i)])];
        if (m.bucketKeys.empty() || m.bucketKeys.back() != key) {
            m.bucketKeys.push_back(key);
            m.bucketStart.push_back(i);
        }
    }
    // The closing entry lets bucket i span bucketStart[i] up to bucketStart[i + 1], the last one
    // included. Without links it is the only entry.
    m.bucketStart.push_back(L);
    m.noteIndex.reserve(N);
    // Goes backwards because a later insert replaces an earlier one: when ids repeat, the first
    // note in the payload keeps the entry.
    for (int j = N - 1; j >= 0; --j)
        m.noteIndex.insert(m.ids[std::size_t(j)], j);
}

} // namespace

// Runs the steps in a fixed order, since each reads what earlier ones left in `m` and `w`.
// Malformed input throws ModelError from readNotes, before any galaxy is made. A missing list
// counts as empty.
Model _build(const BuildInput &input)
{
    using namespace ai_galaxy_model;
    // Static so that the references below can bind to an object that outlives the expression.
    static const kjson::Array kEmpty;
    const kjson::Array &vaultList = input.vaults ? *input.vaults : kEmpty;
    const kjson::Array &nodeList = input.nodes ? *input.nodes : kEmpty;
    const kjson::Array &linkList = input.links ? *input.links : kEmpty;
    const QualSettings q = _qual(input.quality);
    Work w;
    w.V = int(vaultList.size());
    w.N = int(nodeList.size());
    w.L = int(linkList.size());
    w.spare = w.N + kSpareSlots;

    Model m;
    readNotes(m, w, vaultList, nodeList, linkList);
    placeGalaxies(m, w);
    buildHubTree(m, w);
    placeHubs(m, w, q);
    placeNotes(m, w);
    driftLooseNotes(m, w);
    noteStars(m, w, q);
    dustStars(m, w);
    const std::vector<std::int32_t> bucketOf = linkStrengths(m, w);
    skyStars(m, q);
    orderLinks(m, bucketOf, w.L, w.N);
    return m;
}

// Runs `_build` on a thread pool and owns the input through the capture. Failures derived from
// std::exception come back as text in `outcome.error` with no model assigned, so a caller checks
// the outcome instead of catching.
QFuture<BuildOutcome> _buildAsync(BuildInput input)
{
    return QtConcurrent::run([input = std::move(input)]() {
        BuildOutcome outcome;
        try {
            // The model is assigned only once the build has finished, so a half-built one never
            // reaches the outcome.
            outcome.model = std::make_shared<Model>(_build(input));
        } catch (const std::bad_alloc &) {
            outcome.error = QStringLiteral("galaxy model: out of memory");
        } catch (const std::exception &error) {
            outcome.error = QString::fromUtf8(error.what());
        }
        return outcome;
    });
}

} // namespace aigalaxy
