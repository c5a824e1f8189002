#pragma once

#include <QString>

class DxV2Screen;
class QWidget;

// The detail views of the dashboard's resources, each one kind of `dxDetail`: a flow node
// ("node:<key>"), a model account ("acc:<idx>" or "acc:codex"), an engine ("eng:<id>"), a
// model of today's list ("model:<index>"), a machine ("mac:<id>") and a report of the resolver
// ("rep:<id>"). Each is built from the screen's current snapshot and flow graph, so an open
// drawer follows every snapshot; an item that is not there shows the em dash. The views of
// nodes, accounts, engines and machines end with the cards of the running tasks that concern
// them, each opening the task's own drawer.

namespace area::automation_board {

[[nodiscard]] QWidget *dxNodeDetail(DxV2Screen &screen, const QString &key);
[[nodiscard]] QWidget *dxAccountDetail(DxV2Screen &screen, const QString &key);
[[nodiscard]] QWidget *dxEngineDetail(DxV2Screen &screen, const QString &key);
[[nodiscard]] QWidget *dxModelDetail(DxV2Screen &screen, const QString &key);
[[nodiscard]] QWidget *dxMachineDetail(DxV2Screen &screen, const QString &key);
/// The report view; its button "dx2_open_report" closes `drawer` (when given) and opens the
/// report through the route "report".
[[nodiscard]] QWidget *dxReportDetail(DxV2Screen &screen, const QString &key, QWidget *drawer);

} // namespace area::automation_board
