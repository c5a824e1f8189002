#pragma once

#include "core/json.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"

#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

/// The dashboard's colour tables: account colours by exact account name and task-state
/// colours (both opaque ARGB; unknown names and states are muted).
struct DxC {
    /// Whether `name` is written as a domain ("openrouter.ai"): the server names the accounts
    /// of hosted model providers so.
    [[nodiscard]] static bool isHostedAccount(const QString &name);
    [[nodiscard]] static QRgb acc(const QString &name);
    [[nodiscard]] static QRgb state(const QString &state);
};

/// One node of the flow graph: column 0 origin, 1 queue, 2 account, 3 machine, 4 result; `x`
/// and `y` are its top-left corner in layout units (the graph is 1000 wide).
struct DxNode {
    int col = 0;
    QString key;
    QString label;
    int count = 0;
    QString sub;
    QRgb color = 0;
    QList<area::automation_board::DxTaskRecord> tasks;
    bool build = false;
    double x = 0;
    double y = 0;
};

/// One edge: tasks flowing from one node to another; a `fixed` edge is a permanent result edge
/// that carries no count.
struct DxEdge {
    QString from;
    QString to;
    QRgb color = 0;
    bool fixed = false;
    int count = 0;
};

/// The flow graph of one snapshot: origins → queue → accounts → machines → results, laid out
/// in five columns. Built anew for every snapshot on the UI thread (it must fit a frame);
/// never edited afterwards. Value.
struct DxFlow {
    /// Node keys in insertion order, and the nodes by key.
    QStringList order;
    QHash<QString, DxNode> nodes;
    QList<DxEdge> edges;
    double height = 0;

    /// The layout width of every graph.
    static constexpr double kWidth = 1000;
    /// A node's box, from its `x`, `y`.
    static constexpr double kNodeWidth = 164;
    static constexpr double kNodeHeight = 46;
    /// The height of a graph before its first snapshot.
    static constexpr double kEmptyHeight = 200;

    [[nodiscard]] static DxFlow build(const DxV2Page &page, const DxText &t, const DxRules &r);
    /// Some edge carries tasks.
    [[nodiscard]] bool anyLive() const;
    [[nodiscard]] const DxNode *node(const QString &key) const;
    /// The first node, in node order, whose box holds the point (layout units, sides included),
    /// or null.
    [[nodiscard]] const DxNode *hit(double px, double py) const;
    [[nodiscard]] const DxEdge *edge(const QString &from, const QString &to) const;
};
