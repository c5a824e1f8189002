#pragma once

#include "core/json.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_slots.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"

#include <QAbstractButton>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>

class DxV2Screen;

// The scheduled-jobs panel of the operations dashboard: the product's jobs ranked (failing,
// running, enabled, switched off) and kept short until "show all", a one-line verdict, the
// host's jobs as received, and the two detail views ("cron:<key>", "host:<key>") the rows open.

namespace area::automation_board {

/// A product job's rank: 0 failing and enabled, 1 running, 2 enabled, 3 anything else. Jobs
/// of rank 0 and 1 need attention ("hot").
[[nodiscard]] int dxCronRank(const DxCronRecord &job);
/// The product's jobs by rank, then the most recently started first; jobs equal in both keep
/// the server's order, so that rows do not swap between snapshots.
[[nodiscard]] QList<DxCronRecord> dxCronsSorted(const QList<DxCronRecord> &jobs);
/// The jobs shown: all sorted ones with `all`; else the hot ones followed by as many enabled
/// ones as fill 8 rows (none once 8 or more are hot), never a switched-off one.
[[nodiscard]] QList<DxCronRecord> dxCronsShown(const QList<DxCronRecord> &sorted, bool all);

/// One row of either list, before layout. Value.
struct DxJobRowFace {
    /// The detail it opens: "cron:<key>" or "host:<key>".
    QString id;
    QString name;
    QRgb nameColor = 0;
    /// The chip after the name (the switched-off mark), when any.
    QString chip;
    /// The second line (a product job's error, a host job's status line), when any; host
    /// lines are monospaced.
    QString below;
    bool belowMono = false;
    QString time;
    QString duration;
    /// Every product row keeps its duration column, empty or not; host rows have none.
    bool durationColumn = false;

    [[nodiscard]] static DxJobRowFace ofCron(const DxCronRecord &job, const DxText &t,
                                             const DxFmt &f);
    [[nodiscard]] static DxJobRowFace ofHost(const DxHostJobRecord &job, const DxText &t,
                                             const DxFmt &f);
};

/// What the panel shows of a snapshot, before layout. Value.
struct DxJobsFace {
    /// The summary: the muted prefix ("C_BRISEL · ") and the verdict in its colour.
    QString prefix;
    QString verdict;
    QRgb verdictColor = 0;
    int failing = 0;
    int total = 0;
    QList<DxJobRowFace> rows;
    QString toggle;
    QList<DxJobRowFace> hosts;

    static constexpr int kCollapsedRows = 8;

    [[nodiscard]] static DxJobsFace of(const DxV2Page &page, bool all, const DxText &t,
                                       const DxFmt &f);
};

/// One job row, painted: name (with its chip) over the second line, the time column 92 wide
/// and the duration column 56 wide, a thin line at the bottom. UI thread.
class DxJobRow final : public QWidget {
    Q_OBJECT
public:
    DxJobRow(DxJobRowFace face, const QStringList &families, const QStringList &fallback,
             QWidget *parent = nullptr);

    [[nodiscard]] const DxJobRowFace &face() const { return m_face; }
    /// The time and duration columns at the current width (the duration's empty without one).
    [[nodiscard]] QRectF timeRect() const { return timeRectAt(width(), height()); }
    [[nodiscard]] QRectF durationRect() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    /// One line for the second line, or as many as it takes wrapped at its words beside the
    /// time column.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    static constexpr int kTimeWidth = 92;
    static constexpr int kDurationWidth = 56;
    static constexpr int kColumnGap = 6;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF timeRectAt(double width, double height) const;
    /// The second line's height in `room`.
    [[nodiscard]] double belowHeight(double room) const;
    DxJobRowFace m_face;
    QStringList m_families;
    DxStyle m_name;
    DxStyle m_below;
    DxStyle m_column;
};

/// The text button under the product's jobs ("dx2_crons_toggle"), its caption its accessible
/// name. UI thread.
class DxTextButton final : public QAbstractButton {
    Q_OBJECT
public:
    DxTextButton(const QString &text, const QStringList &families, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DxStyle m_style;
};

/// The scheduled-jobs panel ("dx2_crons"); its two parts stand side by side on the wall.
[[nodiscard]] QWidget *dxCronsPanel(DxV2Screen &screen, const DxSlotArgs &args);
/// The detail of a product job (kind "cron") and of a host job (kind "host").
[[nodiscard]] QWidget *dxCronDetail(DxV2Screen &screen, const QString &key);
[[nodiscard]] QWidget *dxHostDetail(DxV2Screen &screen, const QString &key);

} // namespace area::automation_board
