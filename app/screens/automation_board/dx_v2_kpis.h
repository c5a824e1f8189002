#pragma once

#include "core/json.h"
#include "screens/automation_board/dx_v2_slots.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"
#include "ui/kit/kpi.h"

#include <QFont>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class DxV2Screen;
class QLabel;

// The day's key figures of the operations dashboard and the banner above them: eight painted
// tiles (tasks running, done, reports, agent slots, machines, AI use, scheduled jobs, free
// accounts) in rows of 8, 4 or 2, with sparklines of the day's hours up to the current one, and
// the red brake or amber stale-sources warning. Both follow every snapshot; on the wall they take
// it in place.

namespace area::automation_board {

/// What one key-figure tile shows, before layout (`_kpi`'s inputs). Value.
struct DxKpiFace {
    /// The label as the server words it (painted in capitals).
    QString label;
    /// The big figure, and the "of" part after " /" when any (`_big`).
    QString figure;
    std::optional<QString> of;
    QString sub;
    QRgb color = 0;
    /// Painted red (stripe, border, sparkline) whatever its colour.
    bool bad = false;
    /// The sparkline's values (drawn from two values up, outside the compact wall).
    QList<double> spark;
    /// The tooltip, when any (plain text).
    QString tip;

    [[nodiscard]] QRgb accent() const;
    bool operator==(const DxKpiFace &) const = default;
};

/// The eight tiles of a snapshot, in order, at `now` (the current hour cuts the sparklines).
[[nodiscard]] QList<DxKpiFace> dxKpiFaces(const DxV2Page &page, const DxText &t, const DxFmt &f,
                                          qint64 now);
/// The next quota reset of the accounts that are not free (owner accounts included): the
/// session reset of one below 100 % of its week, else the week reset; 0 when none is above 0.
[[nodiscard]] qint64 dxNextReset(const DxQuotaRecord &quota);
/// The tiles a row holds: 8 on the wall and from 1400 wide, 4 from 740, else 2.
[[nodiscard]] int dxKpiColumns(int width, bool wall);

/// The banner's text and tone: the brake (red, its text alone) before stale sources (amber,
/// the sources whose value is exactly true, in the server's order); none when neither.
struct DxAlertFace {
    QString text;
    QRgb tone = 0;
    [[nodiscard]] static std::optional<DxAlertFace> of(const DxV2Page &page, const DxText &t);
    bool operator==(const DxAlertFace &) const = default;
};

/// How one key-figure tile looks at its size: a `KKpiTile` on baselines over the card, the
/// accent stripe with its glow and the sparkline under its three texts (`dxKpiTile`). Value.
struct DxKpiLook {
    DxKpiFace face;
    bool compact = false;
    QStringList families;
    QStringList fallback;

    /// Whether the sparkline is drawn, and where on a tile of `size`.
    [[nodiscard]] bool drawsSpark() const;
    [[nodiscard]] QRectF sparkRect(QSizeF size) const;
    /// The points the sparkline draws on a tile of `size` (empty when none).
    [[nodiscard]] QPolygonF sparkPoints(QSizeF size) const;
    /// The figure's pixel size.
    [[nodiscard]] double figureSize() const { return compact ? kFigureCompact : kFigure; }
    /// The fonts of the label (drawn in capitals), the figure and the sub-line.
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] QFont figureFont() const;
    [[nodiscard]] QFont subFont() const;
    /// The width at which the label, the figure (with the sparkline beside it) and the sub-line
    /// all stand whole.
    [[nodiscard]] int wholeWidth() const;
    [[nodiscard]] int height() const { return compact ? kHeightCompact : kHeight; }
    /// The tile's layout: its texts on their baselines and what lies under them.
    [[nodiscard]] KKpiStack stack() const;

    static constexpr int kHeight = 86;
    static constexpr int kHeightCompact = 74;
    static constexpr double kFigure = 26;
    static constexpr double kFigureCompact = 20;
    static constexpr double kRadius = 14;
    static constexpr double kStripe = 3;
    static constexpr int kSparkWidth = 90;
    static constexpr int kSparkHeight = 26;
};

/// One key-figure tile ("dx2_kpi"): its look's stack, its texts as accessible name and
/// description, the face's tooltip as plain text. UI thread.
[[nodiscard]] KKpiTile *dxKpiTile(const DxKpiLook &look, QWidget *parent = nullptr);

/// The tiles of `looks` in rows (`_kpis`): as many a row as `dxKpiColumns` gives for its own width
/// (so a new width lays them out again without a rebuild), fewer (4, then 2) while a tile's texts
/// would be cut at that many, sharing the row, 10 apart both ways.
/// Its height follows its width. UI thread.
class DxKpiStrip final : public QWidget {
    Q_OBJECT
public:
    DxKpiStrip(QList<DxKpiLook> looks, bool wall, QWidget *parent = nullptr);

    [[nodiscard]] const QList<KKpiTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] const QList<DxKpiLook> &looks() const { return m_looks; }
    /// Shows `looks` from now on when they are as many as the tiles (true): only the tiles whose
    /// face changed are laid out again and repaint, and the rows are placed again when their
    /// count changed. False (nothing changes) for another number of tiles.
    bool setLooks(QList<DxKpiLook> looks);
    [[nodiscard]] int columns() const { return columnsAt(width()); }
    [[nodiscard]] int columnsAt(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    static constexpr int kGap = 10;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Sets the tiles in rows at the strip's width.
    void place();

    QList<DxKpiLook> m_looks;
    QList<KKpiTile *> m_tiles;
    bool m_wall;
};

/// The key figures `panel` shows the screen's snapshot in place: each tile whose face changed
/// takes its new look. False when the panel must be built anew.
[[nodiscard]] bool dxRefreshKpisPanel(QWidget *panel, DxV2Screen &screen);

/// Whether the banner `panel` already says what the screen's snapshot would make it say (it then
/// stays as it is); false when it must be built anew (or go).
[[nodiscard]] bool dxRefreshAlertPanel(QWidget *panel, DxV2Screen &screen);

/// The banner (`_alert`, "dx2_alert"): the tone at 10 % as ground, its border at 50 %, the
/// text (plain, wrapping) in the tone; 8 above the strip. UI thread.
class DxAlertBanner final : public QWidget {
    Q_OBJECT
public:
    DxAlertBanner(DxAlertFace face, const QStringList &families, QWidget *parent = nullptr);

    [[nodiscard]] const DxAlertFace &face() const { return m_face; }
    [[nodiscard]] QLabel *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DxAlertFace m_face;
    QLabel *m_label = nullptr;
};

/// The strip of the day's figures ("dx2_kpis").
[[nodiscard]] QWidget *dxKpisPanel(DxV2Screen &screen, const DxSlotArgs &args);
/// The banner, or null when nothing warns.
[[nodiscard]] QWidget *dxAlertPanel(DxV2Screen &screen, const DxSlotArgs &args);

} // namespace area::automation_board
