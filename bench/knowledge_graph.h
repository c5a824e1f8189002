/*
 * Builds a repeatable random graph in stages and derives from it the lists a layout needs: link
 * factors, masses and starting positions. Nodes are stored as roots, then hubs, then notes, and
 * other code here relies on that order when it works out indices. Each node after the roots is
 * first linked to an earlier node, which gives one tree per vault; the extra links come last.
 * Random numbers are drawn in sequence from fixed seeds, so adding, removing or moving a draw
 * changes everything after it.
 */
#pragma once

// A knowledge-shaped graph for the knowledge graph's benchmarks, the same for every run: six
// vaults with a root hub each (level 2), hubs (level 1, 3 % of the nodes) on their root, notes
// on a hub of their vault or on an earlier note, then links between notes (mostly within a
// vault) until there are 1.5 per node. Optionally the first hub gets exactly `bigHub`
// neighbours (the benchmarks' highlighted note).
#include "kits/tv_ai/ai_kit.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_set>
#include <utility>
#include <vector>

// Links are undirected pairs of indices into `nodes`. The lists from `factors` and `masses` run
// parallel to `links` and `nodes`, so neither may be reordered on its own afterwards.
struct KnowledgeGraph {
    static constexpr int kVaults = 6;
    struct Node {
        int vault = 0;
        int weight = 0;
        int level = 0;
        QString title;
    };
    std::vector<Node> nodes;
    std::vector<std::pair<int, int>> links;
    /// The first hub (index kVaults).
    int hub = kVaults;

    /// Each link's rest length factor, as the view gives it: 1.35 where a hub takes part.
    [[nodiscard]] std::vector<double> factors() const
    {
        std::vector<double> out;
        out.reserve(links.size());
        for (const auto &[a, b] : links)
            out.push_back(nodes[std::size_t(a)].level > 0 || nodes[std::size_t(b)].level > 0 ? 1.35
                                                                                             : 1);
        return out;
    }
    /// The masses the view gives: 4 a root hub, 2 a hub, 1 a note.
    [[nodiscard]] std::vector<double> masses() const
    {
        std::vector<double> out;
        out.reserve(nodes.size());
        for (const Node &node : nodes)
            out.push_back(node.level == 2 ? 4 : node.level == 1 ? 2 : 1);
        return out;
    }

    /// The view's first placement: hubs toward their vault's direction on a ring, every other
    /// node beside a placed neighbour (seed 42), interleaved x, y.
    [[nodiscard]] std::vector<double> placement() const
    {
        const auto n = std::size_t(nodes.size());
        constexpr double kTwoPi = 2 * std::numbers::pi;
        std::vector<std::vector<int>> adj(n);
        for (const auto &[a, b] : links) {
            adj[std::size_t(a)].push_back(b);
            adj[std::size_t(b)].push_back(a);
        }
        AiRng rng(42);
        const double ring = 7 * std::sqrt(double(n)) + 30;
        std::vector<double> pos(2 * n, 0);
        std::vector<bool> placed(n, false);
        // The first pass places a node if it has a placed neighbour or is a hub; the second takes
        // whatever is left. In a graph from `knowledgeGraph` the first pass is enough: roots go on
        // the ring, and every later node finds the earlier one it was linked to.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < n; ++i) {
                if (placed[i])
                    continue;
                int near = -1;
                // The first placed neighbour in link order wins. For a generated hub or note that
                // is the node it was attached to, so reordering `links` would change the
                // placement.
                for (int j : adj[i]) {
                    if (placed[std::size_t(j)]) {
                        near = j;
                        break;
                    }
                }
                if (near >= 0) {
                    const double a = kTwoPi * rng();
                    // A draw of 0.5 gives a distance of 19; the 8 keeps a node from landing on its
                    // neighbour.
                    const double d = 22 * rng() + 8;
                    pos[2 * i] = pos[2 * std::size_t(near)] + d * std::cos(a);
                    pos[2 * i + 1] = pos[2 * std::size_t(near) + 1] + d * std::sin(a);
                    placed[i] = true;
                } else if (pass == 1 || nodes[i].level > 0) {
                    const double phi = kTwoPi * nodes[i].vault / kVaults;
                    // The square root spreads hubs evenly over the disc's area instead of crowding
                    // its middle. Roots get no spread: with 10,000 nodes `ring` is 730, so vault 1
                    // (60°) has its root 401.5 from the origin, near (200.8, 347.7).
                    const double spread = nodes[i].level == 2 ? 0 : 0.3 * ring * std::sqrt(rng());
                    const double psi = kTwoPi * rng();
                    pos[2 * i] = 0.55 * ring * std::cos(phi) + spread * std::cos(psi);
                    pos[2 * i + 1] = 0.55 * ring * std::sin(phi) + spread * std::sin(psi);
                    placed[i] = true;
                }
            }
        }
        return pos;
    }
};

// The seed depends on `count` alone and the extra links are drawn last, so with the same `count`
// and `bigHub` a larger `linkCount` only appends links. The tree already holds `count` - 6 of
// them: 10,000 nodes and 15,000 links mean 9,994 tree links and 5,006 extra ones.
inline KnowledgeGraph knowledgeGraph(int count, int linkCount, int bigHub = 0)
{
    KnowledgeGraph g;
    AiRng rng(std::uint64_t(count) * 31 + 5);
    const int V = KnowledgeGraph::kVaults;
    // At least one hub per vault, so that `hubsOf` has no empty entry by the time notes pick from
    // it. The 3 % takes over at 234 nodes, which give 7 hubs.
    const int hubs = std::max(V, count * 3 / 100);
    static const QStringList kWords = {
        QStringLiteral("pricing"),   QStringLiteral("supplier"), QStringLiteral("quality"),
        QStringLiteral("shift"),     QStringLiteral("welding"),  QStringLiteral("invoice"),
        QStringLiteral("safety"),    QStringLiteral("customer"), QStringLiteral("returns"),
        QStringLiteral("packaging"), QStringLiteral("forklift"), QStringLiteral("tolerance"),
        QStringLiteral("payroll"),   QStringLiteral("audit"),    QStringLiteral("maintenance"),
        QStringLiteral("schedule")};
    // The remainder keeps the index in range even if the product reaches the list's size; the
    // picks below do the same.
    const auto word = [&] { return kWords[int(rng() * kWords.size()) % kWords.size()]; };
    for (int v = 0; v < V; ++v)
        g.nodes.push_back({v, 300, 2, QStringLiteral("Brain %1").arg(v + 1)});
    std::vector<std::vector<int>> hubsOf(static_cast<std::size_t>(V));
    std::vector<std::vector<int>> notesOf(static_cast<std::size_t>(V));
    // Hubs go round the vaults in turn, so the first one, index 6, belongs to vault 0.
    for (int h = 0; h < hubs && int(g.nodes.size()) < count; ++h) {
        const int v = h % V;
        const int me = int(g.nodes.size());
        g.nodes.push_back(
            {v, 60 + int(rng() * 140), 1, QStringLiteral("%1 and %2").arg(word(), word())});
        g.links.emplace_back(v, me);
        hubsOf[std::size_t(v)].push_back(me);
    }
    // Sized for the final node count, as notes are still to come. The hub links are counted here;
    // later links must go through `link` to keep the degrees right.
    std::vector<int> degree(static_cast<std::size_t>(count), 0);
    for (const auto &[a, b] : g.links) {
        ++degree[std::size_t(a)];
        ++degree[std::size_t(b)];
    }
    const auto link = [&](int a, int b) {
        g.links.emplace_back(a, b);
        ++degree[std::size_t(a)];
        ++degree[std::size_t(b)];
    };
    while (int(g.nodes.size()) < count) {
        const int me = int(g.nodes.size());
        const int v = int(rng() * V) % V;
        const double w = rng();
        // The cube makes most notes light: a draw of 0.5 gives weight 5.
        g.nodes.push_back({v, int(w * w * w * 40), 0,
                           rng() < 0.5 ? word() + QStringLiteral(" ") + word() : word()});
        const auto &mine = hubsOf[std::size_t(v)];
        auto &notes = notesOf[std::size_t(v)];
        // The hub's link to its root already counts, so a `bigHub` of 200 means the root and 199
        // notes. Vault 0 must receive enough notes to reach that number.
        if (bigHub > 0 && v == 0 && degree[std::size_t(g.hub)] < bigHub) {
            link(g.hub, me);
        } else if (!notes.empty() && rng() < 0.25) {
            link(notes[std::size_t(rng() * double(notes.size())) % notes.size()], me);
        } else {
            int h = mine[std::size_t(rng() * double(mine.size())) % mine.size()];
            // `mine[0]` is the big hub itself, so once it is full its notes go to the vault's next
            // hub. Vault 0 has a second hub from 234 nodes on.
            if (bigHub > 0 && h == g.hub)
                h = mine.size() > 1 ? mine[1] : h;
            link(h, me);
        }
        notes.push_back(me);
    }
    // The smaller index goes in the upper half of the key, so (3, 7) and (7, 3) count as one link.
    // The tree links are entered first so that no extra link repeats them.
    std::unordered_set<std::uint64_t> have;
    for (const auto &[a, b] : g.links)
        have.insert(std::uint64_t(std::min(a, b)) << 32 | std::uint64_t(std::max(a, b)));
    const int firstNote = int(V + hubs);
    // Needs at least one note, and enough distinct note pairs to reach `linkCount`, since rejected
    // pairs are simply drawn again. Both ends are notes, so the hubs' degrees stay as they are.
    while (int(g.links.size()) < linkCount) {
        const int a = firstNote + int(rng() * (count - firstNote)) % (count - firstNote);
        int b = 0;
        const auto &same = notesOf[std::size_t(g.nodes[std::size_t(a)].vault)];
        if (rng() < 0.85 && same.size() > 1)
            b = same[std::size_t(rng() * double(same.size())) % same.size()];
        else
            b = firstNote + int(rng() * (count - firstNote)) % (count - firstNote);
        if (a == b || (bigHub > 0 && (a == g.hub || b == g.hub)))
            continue;
        if (!have.insert(std::uint64_t(std::min(a, b)) << 32 | std::uint64_t(std::max(a, b)))
                 .second)
            continue;
        link(a, b);
    }
    return g;
}
