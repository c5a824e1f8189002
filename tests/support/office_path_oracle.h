#pragma once

// The reference for the office's path finder: Boost Graph's A* on a compressed-sparse-row
// graph of the same grid, with the same moves, costs, corner rule and octile estimate. Used as
// the test oracle and as the benchmark's reference (header-only Boost, libboost1.81-dev).

#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/property_map/property_map.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace office_path_oracle {

struct EdgeCost {
    double cost = 0;
};

using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeCost>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

/// A grid of `w` × `rows` tiles (`walk` exactly 1 is walkable) as a graph: an edge from every
/// tile (walkable or not, as a search may start anywhere) to each walkable neighbour of the
/// eight moves, a diagonal only with both straight tiles beside it walkable; an edge's cost is
/// the move's (1 or 1.414) plus the extra cost of the tile it enters.
class BoostGridRouter {
public:
    BoostGridRouter(int w, int rows, const std::vector<std::uint8_t> &walk,
                    const std::function<double(int, int)> &extra = {})
        : m_w(w)
    {
        static constexpr int kMoves[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                             {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        const auto ok = [&](int x, int y) {
            return x >= 0 && x < w && y >= 0 && y < rows && walk[std::size_t(x + y * w)] == 1;
        };
        std::vector<std::pair<std::size_t, std::size_t>> edges;
        std::vector<EdgeCost> costs;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < w; ++x) {
                for (const auto &m : kMoves) {
                    const int nx = x + m[0];
                    const int ny = y + m[1];
                    if (!ok(nx, ny))
                        continue;
                    const bool diagonal = m[0] != 0 && m[1] != 0;
                    if (diagonal && (!ok(x + m[0], y) || !ok(x, y + m[1])))
                        continue;
                    edges.emplace_back(std::size_t(x + y * w), std::size_t(nx + ny * w));
                    costs.push_back(
                        EdgeCost{(diagonal ? 1.414 : 1.0) + (extra ? extra(nx, ny) : 0.0)});
                }
            }
        }
        m_graph = Graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(),
                        costs.begin(), std::size_t(w) * std::size_t(rows));
        const std::size_t n = boost::num_vertices(m_graph);
        m_pred.resize(n);
        m_dist.resize(n);
        m_cost.resize(n);
        m_colour.resize(n);
    }

    /// The cheapest route cost from (sx, sy) to (tx, ty), or none when there is no route.
    std::optional<double> cost(int sx, int sy, int tx, int ty)
    {
        const auto start = Vertex(sx + sy * m_w);
        const auto goal = Vertex(tx + ty * m_w);
        if (start == goal)
            return 0.0;
        try {
            boost::astar_search(m_graph, start, Heuristic(m_w, tx, ty),
                                boost::weight_map(boost::get(&EdgeCost::cost, m_graph))
                                    .predecessor_map(boost::make_iterator_property_map(
                                        m_pred.begin(), boost::get(boost::vertex_index, m_graph)))
                                    .distance_map(boost::make_iterator_property_map(
                                        m_dist.begin(), boost::get(boost::vertex_index, m_graph)))
                                    .rank_map(boost::make_iterator_property_map(
                                        m_cost.begin(), boost::get(boost::vertex_index, m_graph)))
                                    .color_map(boost::make_iterator_property_map(
                                        m_colour.begin(), boost::get(boost::vertex_index, m_graph)))
                                    .visitor(GoalVisitor{goal}));
        } catch (const Found &) {
            return m_dist[goal];
        }
        return std::nullopt;
    }

private:
    struct Found {};
    struct Heuristic : boost::astar_heuristic<Graph, double> {
        Heuristic(int w, int tx, int ty) : m_w(w), m_tx(tx), m_ty(ty) {}
        double operator()(Vertex v) const
        {
            const double ax = std::abs(int(v) % m_w - m_tx);
            const double ay = std::abs(int(v) / m_w - m_ty);
            return ax + ay + (1.414 - 2.0) * std::min(ax, ay);
        }
        int m_w;
        int m_tx;
        int m_ty;
    };
    struct GoalVisitor : boost::default_astar_visitor {
        explicit GoalVisitor(Vertex goal) : m_goal(goal) {}
        void examine_vertex(Vertex u, const Graph &) const
        {
            if (u == m_goal)
                throw Found{};
        }
        Vertex m_goal;
    };

    int m_w;
    Graph m_graph;
    std::vector<Vertex> m_pred;
    std::vector<double> m_dist;
    std::vector<double> m_cost;
    std::vector<boost::default_color_type> m_colour;
};

} // namespace office_path_oracle
