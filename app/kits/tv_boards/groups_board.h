#pragma once

#include "kits/tv_boards/groups_logic.h"
#include "kits/tv_boards/tv_boards.h"

#include <QPointer>

#include <map>
#include <optional>

class KTimer;
class VaduFrame;
class VaduMetrics;
class QGraphicsWidget;

namespace tvb {
class PictureLayer;
class Seconds;
namespace groups {
class Epoch;
}
} // namespace tvb

/// The groups board (`kind` "groups"): groups of cards (site jobs, calendar events, meetings,
/// people at work, service orders: the map's `variant`) under a header with the logo, titles,
/// KPI tiles and the Japan clock, measured and cut into pages that fill the body without
/// scrolling, turned on the board's page timer; a maintenance notice and a timed urgent notice
/// over the board. Laid out on the kit's 1280-wide canvas.
///
/// It draws from the map decoded once per map object (`tvb::GroupsPage`, where the reading rules
/// are written). Made by the frame for the first "groups" map and kept over the frame's
/// rebuilds. The page
/// period is the first map's; a new map object (a changed answer) shows the urgent notice
/// again at once and is measured anew, the same object (an unchanged answer) changes nothing.
/// The layout is kept per map object and body size, so page turns measure nothing; each page's
/// cards and its footer (with the page's label) are built once for that layout and kept,
/// hidden while another page shows, so a page turn only swaps the shown page and footer and
/// repaints those alone. A new layout (another map, another body size) drops the kept pages. The
/// page, urgent and 30-second elapsed timers and the clock run while the board is shown; showing it
/// again starts the urgent cycle afresh. Owned by the frame; UI thread.
class GroupsBoard final : public TvBoard {
    Q_OBJECT
public:
    GroupsBoard(const TvBoardContext &context, QWidget *parent = nullptr);
    ~GroupsBoard() override;

    void setContext(const TvBoardContext &context) override;

    [[nodiscard]] const tvb::groups::Variant &variant() const { return m_variant; }
    [[nodiscard]] int pageIndex() const { return m_page; }
    /// Pages of the cached layout (1 before the first build).
    [[nodiscard]] int pageCount() const;
    /// "2 / 3", empty with fewer than two pages.
    [[nodiscard]] QString pageLabel() const;
    [[nodiscard]] qint64 pageMs() const { return m_pageMs; }
    [[nodiscard]] bool urgentVisible() const { return m_urgentVisible; }
    /// The urgent timing armed now; none while the map has no urgent notice.
    [[nodiscard]] std::optional<tvb::groups::UrgentTiming> urgentTiming() const;
    [[nodiscard]] qint64 epochSeconds() const;
    /// Whether the 30-second elapsed timer runs.
    [[nodiscard]] bool elapsedRunning() const;
    [[nodiscard]] const std::optional<tvb::groups::Layout> &layout() const { return m_layout; }
    /// The body size the layout was computed for.
    [[nodiscard]] QSizeF bodySize() const { return m_layoutSize; }
    /// How often the layout has been computed.
    [[nodiscard]] int computes() const { return m_computes; }
    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    /// Builds now when a build is pending (tests, pictures).
    void flush();
    /// Forgets the cached layout and the kept pages and asks for a build (benchmarks: a page
    /// turn that measures and builds again).
    void clearLayout();
    /// The pages built for the current layout and kept hidden (the shown one not counted).
    [[nodiscard]] int keptPages() const;
    /// What the page timer does on a tick.
    void turnPage();

Q_SIGNALS:
    void urgentVisibleChanged(bool visible);
    void updatedChanged();

private:
    void build(QGraphicsWidget *root, const VaduMetrics &metrics);
    void setRunning(bool running);
    void armUrgent();
    void showUrgent();
    void setUrgentVisible(bool visible);

    V2Item *header(qreal width, qreal height);
    V2Item *kpis(qreal width, qreal height);
    V2Item *clock(qreal height);
    V2Item *legend(qreal width);
    V2Item *footer(qreal width, qreal height);
    V2Item *body(QSizeF size);
    /// Shows the current page's slices in the body and its footer: the kept items or ones
    /// built now.
    void showPage();
    /// Moves the built pages out of the root before the frame clears it.
    void keepPages();
    void dropPages();
    [[nodiscard]] bool layoutCurrent() const;
    /// The page turn asked for by `turnPage`, done on the next turn of the event loop (or by
    /// `flush`): the body shows the new page and the footer its label; nothing else changes.
    void showTurn();
    V2Item *emptyState(QSizeF size);
    V2Item *slice(const tvb::groups::Group &group, const tvb::groups::Slice &slice, int index,
                  qreal width);
    void overlays(QGraphicsWidget *root, QSizeF canvas);

    TvBoardContext m_context;
    /// The map in `m_context` as read (`m_mapSource`, the object it was read from).
    tvb::GroupsPage m_map;
    std::shared_ptr<const kjson::Object> m_mapSource;
    tvb::groups::Variant m_variant;
    VaduFrame *m_frame;
    tvb::Seconds *m_seconds;
    tvb::groups::Epoch *m_epoch;
    KTimer *m_pageTimer;
    KTimer *m_urgentTimer;
    KTimer *m_urgentHide;
    KTimer *m_elapsedTimer;
    qint64 m_pageMs;
    int m_page = 0;
    bool m_urgentVisible = false;
    bool m_running = false;
    bool m_started = false;
    bool m_elapsed = false;
    std::optional<tvb::groups::UrgentTiming> m_urgent;
    std::optional<tvb::groups::Layout> m_layout;
    std::shared_ptr<const kjson::Object> m_layoutMap;
    QSizeF m_layoutSize;
    int m_computes = 0;
    /// A page built for the layout: its slices (in the body, in a layer that paints them from
    /// one picture) and its footer (in the root), all hidden but the
    /// shown page's, or in the keeper (a hidden item of the scene) between the frame's clearing
    /// and its build. Owned by the scene.
    struct Page {
        QPointer<tvb::PictureLayer> cards;
        QPointer<V2Item> footer;
    };
    std::map<int, Page> m_pages;
    QPointer<V2Item> m_keeper;
    int m_shownIndex = -1;
    /// The body's clip (null before a build and between a frame's clearing and its build) and
    /// the footer's place.
    QPointer<V2Item> m_body;
    QRectF m_footerBox;
    bool m_turnPending = false;
};
