#pragma once

#include <QByteArray>
#include <QString>

class DxV2Screen;
class QWidget;

/// The places of the dashboard's panels, in the order the scrolling layout stacks them.
enum class DxSlot {
    Alert,    ///< the alert strip above the figures
    Kpis,     ///< the strip of the day's figures
    Flow,     ///< the flow graph with the day chart
    Accounts, ///< accounts and quotas
    Now,      ///< running and waiting tasks
    Engines,  ///< the AI engines
    Machines, ///< build machines and agents
    Resolver, ///< the report resolver
    Crons,    ///< the server's scheduled jobs
};

/// What a panel builder is told about its place.
struct DxSlotArgs {
    /// The dashboard's inner width (the strips lay out by it).
    int width = 0;
    /// The wall layout puts the scheduled jobs' two lists side by side.
    bool sideBySide = false;
};

/// The view key of a slot ("dx2-slot-flow" and the like): an empty slot keeps it on its
/// placeholder, a panel on its card.
[[nodiscard]] QString dxSlotKey(DxSlot slot);

/// The panel of `slot` for the screen's current snapshot, built from the screen's state
/// (`page`, `t`, `r`, `f`, `panel` and the other getters), or null while the slot has no panel:
/// the wall keeps the slot's share empty and the scrolling layout leaves it out. Called at
/// every rebuild of the dashboard (one per snapshot, language or layout change).
[[nodiscard]] QWidget *dxBuildSlot(DxSlot slot, DxV2Screen &screen, const DxSlotArgs &args);

/// What the panel of `slot` reads for the screen's current state: the parts of the snapshot it
/// shows (for the flow panel, the graph as drawn), its texts as the clock makes them ("3 min ago",
/// a date instead of a time on another day) and the screen's choices it follows. Two equal
/// signatures build equal panels, so the wall keeps a panel across snapshots while its signature
/// stays. A panel whose times count from the clock for every row (accounts, tasks, the resolver)
/// has a new signature with every snapshot.
[[nodiscard]] QByteArray dxSlotSignature(DxSlot slot, DxV2Screen &screen, const DxSlotArgs &args);

/// Brings the panel `panel` of `slot` to the screen's current state in place, when the slot
/// can (the banner, key figures, accounts, tasks, machines and resolver, while the panel keeps
/// its shape), repainting only what changed; false when it must be built anew.
[[nodiscard]] bool dxRefreshSlot(DxSlot slot, QWidget *panel, DxV2Screen &screen);
