#pragma once

#include "core/json.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_slots.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"
#include "ui/kit/kpi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class DxV2Screen;

// The resolver panel of the operations dashboard: the report resolver's four figures, the
// reports it works on now (cards), the first of its queue and of its last results (rows), and
// how it routed reports. Every card and row opens the report's detail ("rep:<id>").

namespace area::automation_board {

/// What the resolver panel shows of a snapshot at `now`, before layout. Value.
struct DxResolverFace {
    /// The four figures: reports in work, queued, awaiting and resolved today.
    QStringList stats;
    QList<DxCardFace> cards;
    /// The first 4 of the queue, and the first 5 of the last results.
    QList<DxRowFace> queue;
    QList<DxRowFace> history;
    /// The routing counts, and the average time when there is one.
    QString routing;

    static constexpr int kQueueRows = 4;
    static constexpr int kHistoryRows = 5;

    [[nodiscard]] static DxResolverFace of(const DxResolverRecord &resolver, const DxText &t,
                                           const DxFmt &f, qint64 now);
};

/// A report's text in cards and rows: "#", the number, a space and the title.
[[nodiscard]] QString dxReportText(const DxReportRecord &report);

/// The layout of one figure of the resolver: the label on one line above the value, each cut
/// through `dxFit`, on their baselines.
[[nodiscard]] KKpiStack dxStatStack(const QString &label, const QString &value,
                                    const QStringList &families, const QStringList &fallback);
/// One figure of the resolver (`stat`, a `KKpiTile` of `dxStatStack`).
[[nodiscard]] KKpiTile *dxStatTile(const QString &label, const QString &value,
                                   const QStringList &families, const QStringList &fallback,
                                   QWidget *parent = nullptr);
/// The width in which a resolver figure's label and value both stand whole.
[[nodiscard]] double dxStatWholeWidth(const KKpiTile &tile);

/// The resolver's figure tiles ("dx2_rv_stats"): one row of equal tiles while each tile's
/// label and value stand whole in its share, else two a row, else one. UI thread.
class DxStatRow final : public QWidget {
    Q_OBJECT
public:
    explicit DxStatRow(QList<KKpiTile *> tiles, QWidget *parent = nullptr);

    [[nodiscard]] const QList<KKpiTile *> &tiles() const { return m_tiles; }
    /// Shows `stacks`, one per tile in order: the tiles whose lines changed are laid out again
    /// and repaint, and the tiles are placed again when the row's columns changed.
    void setStacks(const QList<KKpiStack> &stacks);
    /// The tiles a row at `width`.
    [[nodiscard]] int columns(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Sets the tiles in their rows at the row's width.
    void place();

    QList<KKpiTile *> m_tiles;
};

/// The resolver panel ("dx2_resolver").
[[nodiscard]] QWidget *dxResolverPanel(DxV2Screen &screen, const DxSlotArgs &args);
/// Takes the snapshot's resolver into `panel` in place when its lists are as before empty or
/// not: the figures, lists and routing line that changed repaint. False when the panel must be
/// built anew.
[[nodiscard]] bool dxRefreshResolverPanel(QWidget *panel, DxV2Screen &screen);

} // namespace area::automation_board
