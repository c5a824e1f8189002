#pragma once

#include "core/json.h"
#include "kits/tv_boards/items.h"
#include "kits/tv_boards/model/flow_page.h"
#include "kits/tv_boards/tv_boards.h"

#include <QColor>
#include <QDateTime>
#include <QPainterPath>
#include <QPointer>
#include <QStringList>

class VaduFrame;
class VaduMetrics;
class QGraphicsWidget;

/// The flow board's rules without drawing: tones, page sizes and captions, the
/// columns of a table row, the card grid's rows, the arrow outline of a funnel stage, the
/// ring's sweep, the countdown and the clock texts. Pure functions (the outline keeps a small
/// cache of paths); UI thread.
namespace tvb::flow {

/// The colour of a tone word, compared exactly ("Green" is no tone): cyan, blue, green,
/// amber, red, purple; slate grey 0xFF8191A6 for anything else.
[[nodiscard]] QColor tone(const QString &word);
/// A panel's title (the first text, "" without one).
[[nodiscard]] QString panelTitle(const QStringList &texts);
/// A panel's caption: the second text ("" without one), then " · page/pages" when the
/// content has more than one page (the page shown is `tick` mod pages).
[[nodiscard]] QString panelCaption(const QStringList &texts, int pages, qint64 tick);
/// Which body the board's `panel` picks, compared exactly.
enum class Layout { Zvr, Logistics, Cmr, Dx, Tasks, Gauge };
[[nodiscard]] Layout layout(const QString &panel);

/// The page shown for `tick` of `pages`, from 0.
[[nodiscard]] int pageOf(qint64 tick, int pages);
/// Ranked bars per page in a content `height` high (40 each after 6 of margins, at least 1).
[[nodiscard]] qsizetype barsPerPage(qreal height);
/// Table rows per page in a content `height` high (36 each, at least 1).
[[nodiscard]] qsizetype rowsPerPage(qreal height);
/// Task cards per page in a lane `height` high (header 39, margins 14, 100 a card but the
/// last card's gap, at least 1).
[[nodiscard]] qsizetype cardsPerLane(qreal height);

/// The three flexible columns of a table row `width` wide inside its margins.
struct Columns {
    qreal title = 0;
    qreal value = 0;
    qreal meter = 0;
};
[[nodiscard]] Columns listColumns(qreal width);

/// The card grid for a content height: its margin and gap, rows per page, page size, and the
/// row height once the page's cards are known.
struct Grid {
    qreal margin = 8;
    qreal gap = 7;
    int rows = 1;
    qsizetype pageSize = 1;
};
[[nodiscard]] Grid grid(int perRow, qreal height, qreal cardHeight);
/// The rows a page of `cards` shows (all of the grid's when stretching) and their height.
[[nodiscard]] std::pair<int, qreal> gridRows(const Grid &grid, int perRow, qsizetype cards,
                                             qreal height, qreal cardHeight, bool stretch);

/// The outline of a funnel stage `size` big: an arrow pointing right with its left edge
/// folded in 10 at mid-height when `notch`. Kept per size and flag.
[[nodiscard]] QPainterPath arrowOutline(QSizeF size, bool notch);
/// How many outlines were made (not taken from the cache) since the start (tests).
[[nodiscard]] int arrowOutlinesMade();

/// The ring's sweep in degrees for a percent: clamped to 0..360.
[[nodiscard]] qreal sweepDegrees(double percent);
/// A meter's filled share of a percent: clamped to 0..1.
[[nodiscard]] qreal meterShare(double percent);
/// The bar of a step: value / largest × 100 held between 4 and 100 (`largest` at least 1).
[[nodiscard]] qreal stepPercent(double value, double largest);

/// Whole seconds from `nowMs` to `nextAt`, cut toward zero, 0 once passed.
[[nodiscard]] qint64 secondsLeft(const QDateTime &nextAt, qint64 nowMs);
/// The header clock's two lines: "14:07:09" and "JST · 2025/03/05".
[[nodiscard]] QStringList clockTexts(const QDateTime &jst);
/// The footer's live line as spans (text, emphasised): `copy.updated` and the data time, then
/// `copy.refresh` and the countdown, then `copy.seconds`.
[[nodiscard]] QList<std::pair<QString, bool>> refreshSpans(const QHash<QString, QString> &copy,
                                                           const QString &updated, qint64 left);

} // namespace tvb::flow

/// The ring of the coverage gauge: a track disc, the coverage's slice clockwise from twelve
/// o'clock in the colour, and a white middle that leaves a ring 17 wide. Its paths are kept for
/// its size, value and colour; the board keeps the ring over its rebuilds, so that a new map
/// with the same coverage and accent asks for no repaint. UI thread.
class FlowRing final : public V2Item {
    Q_OBJECT
public:
    FlowRing(double value, QColor color, qreal side, QGraphicsItem *parent = nullptr);
    /// New inputs: repaints (and makes its paths again) only when one differs.
    void set(double value, QColor color);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] QColor color() const { return m_color; }
    /// How often the inputs changed and a repaint was asked for (tests).
    [[nodiscard]] int changes() const { return m_changes; }
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void makePaths();

    double m_value;
    QColor m_color;
    QPainterPath m_slice;
    QPainterPath m_middle;
    int m_changes = 0;
};

/// The flow board: the board of every `kind` no other board claims. A header card (icon,
/// code and period, title, live badge, Japan clock), a strip of key figures, a body laid out
/// by `panel` (the funnel, the route line, the steps or the numbered nodes above tables, card
/// grids and ranked side bars; three task lanes; or the coverage gauge) and a footer with the
/// privacy note, the data time and the countdown to the next load. Laid out on the kit's
/// 1280-wide canvas in the host's typeface.
///
/// Stateless: every context (a new map, the frame's 8-second tick) builds it again from the
/// page (model/flow_page.h, read once when its map arrives), the tick and the time of the next
/// load; paged panels show page `tick` mod their page
/// count. Only the gauge's ring and the stage outlines carry over. The clock and the countdown
/// redraw once a second while the board is shown. Owned by the frame; UI thread.
class FlowBoard final : public TvBoard {
    Q_OBJECT
public:
    FlowBoard(const TvBoardContext &context, QWidget *parent = nullptr);
    ~FlowBoard() override;

    void setContext(const TvBoardContext &context) override;

    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    [[nodiscard]] tvb::Seconds *seconds() const { return m_seconds; }
    /// The gauge's ring while the gauge layout shows.
    [[nodiscard]] FlowRing *ring() const { return m_ring; }
    [[nodiscard]] const TvBoardContext &context() const { return m_context; }
    /// Builds now when a build is pending (tests, pictures).
    void flush();

private:
    void build(QGraphicsWidget *root, const VaduMetrics &metrics);
    void setRunning(bool running);

    TvBoardContext m_context;
    /// The context's map, read when it arrives.
    tvb::FlowPage m_page;
    VaduFrame *m_frame;
    tvb::Seconds *m_seconds;
    QPointer<FlowRing> m_ring;
    QStringList m_families;
    bool m_running = false;
};
