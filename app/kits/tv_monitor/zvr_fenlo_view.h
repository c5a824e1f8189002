#pragma once

#include "core/json.h"
#include "core/timers.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_monitor/model/daskel_page.h"
#include "kits/tv_monitor/model/monitor_page.h"
#include "kits/tv_monitor/model/pending_page.h"
#include "kits/tv_monitor/model/zvr_page.h"
#include "kits/tv_monitor/tv_monitor.h"

#include <QPointer>

#include <chrono>
#include <optional>

namespace zvr_fenlo {

/// The footer's rotation status: a text that listeners redraw from without a rebuild of the
/// view. Owned by the view. UI thread.
class Status final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] const QString &text() const { return m_text; }
    void setText(const QString &text);

Q_SIGNALS:
    void changed(const QString &text);

private:
    QString m_text;
};

/// One card of a board's key-figure strip: a Font Awesome class name, the caption, the figure
/// as text, the line under it (may be empty), a tone name ("green", "red", "amber", "violet",
/// "cyan", "blue"; anything else is slate) and an optional share 0..1 drawn as a bar. Value
/// type.
struct Kpi {
    QString icon;
    QString label;
    QString value;
    QString sub;
    QString tone;
    std::optional<double> progress;
};

/// A shift row found by its id: the row, its day's index and its day's label.
struct FoundShift {
    ZvrShift row;
    int day = 0;
    QString label;
};

/// A text of a chart in its box: the value over a column or an axis label.
struct ChartText {
    QRectF box;
    QString text;
    Qt::Alignment align = Qt::AlignHCenter;
    bool strong = false;
};

/// Where a chart's parts go in a plot of a given size (plot coordinates). Value type.
struct ChartLayout {
    qreal max = 1;
    qreal slot = 0;
    qreal columnWidth = 0;
    /// The y of the 1 px base line.
    qreal base = 0;
    QList<QRectF> highlights;
    QList<QRectF> tracks;
    QList<QRectF> columns;
    QList<ChartText> values;
    QList<ChartText> labels;
};

/// Lays a chart out: `size` is the plot (value row, columns, gap and label row), `labelSize`
/// the text size of its labels; a dense chart labels only the telling values and a thinned set
/// of columns. `todayText` stands for today's point's label.
[[nodiscard]] ChartLayout chartLayout(const QList<ChartPoint> &points, QSizeF size, qreal labelSize,
                                      bool dense, const QString &todayText);

/// The share of done stops in whole percent (0 without stops).
[[nodiscard]] int stopPercent(qint64 done, qint64 stops);

} // namespace zvr_fenlo

/// The production monitor on a wall screen: one board at a time out of the live map ("map"),
/// the pending board ("pending"), the logistics board ("daskel") and the production board
/// ("zvr"), in the order the page offers them, each staying for one pass over its pages
/// (`page_ms` per page, held between `board_min_ms` and `board_max_ms`; the map `map_ms`).
/// The remote, the mouse, the detail modal and the embedded map's own cursor hold the
/// rotation; LEFT and RIGHT, the rail and the header's next button switch boards as the
/// viewer's choice, which holds the rotation 30 s and is saved with the play state in the
/// host's store. The saved board comes back once, when both the store and the first page have
/// answered.
///
/// Around the boards stands the frame: the header (lead, title, clock, languages, next and
/// play/pause), the rail with the boards under their group headings and the shown board's
/// progress, the footer with the live mark, the rotation status and the legend, and the
/// key-figure strip that the boards put on top of their content. The rail's progress and the
/// footer's status repaint on their own every second; the view is built again only when the
/// board changes, a page turns or the cursor expires.
///
/// The map board holds a live map view (a widget over the board area) once it was first
/// shown; while another board shows it stays, hidden and stopped, with its state. The
/// sources and stores belong to the host and outlive the view. UI thread.
class ZvrFenloView final : public V2View {
    Q_OBJECT
public:
    /// The board keys the view knows, in the table's order.
    static const QStringList &boardKeys();
    /// The block ids a board registers, in the cursor's order (none for the map).
    [[nodiscard]] static QStringList blocksOf(const QString &kind);
    /// The rail's own block id.
    static const QString kRail;
    /// The hold of a viewer's board choice.
    static constexpr int kUserHoldMs = 30000;
    /// How long a person's photo that failed shows the initial before it is asked again.
    static constexpr std::chrono::minutes kPhotoRetry{10};

    ZvrFenloView(TvV2Source *source, LiveMapSource *liveMapSource, QString lang, VaduHost host,
                 ZvrFenloStore store, LiveMapStore liveMapStore, QWidget *parent = nullptr);
    ~ZvrFenloView() override;

    // ---- boards
    /// The boards offered by the page: `boards` filtered to the known keys, "daskel" moved
    /// after the last "map" or "pending" and kept only while the payload's `daskel.ok` is
    /// true; ["zvr"] when nothing is left.
    [[nodiscard]] const QStringList &kinds() const;
    /// The shown board's key.
    [[nodiscard]] QString kind() const;
    [[nodiscard]] int index() const { return m_index; }
    /// The board to start on: `start_key`, else the `start`-th entry of `boards`, found in
    /// `kinds()`; 0 when not offered.
    [[nodiscard]] int startIndex() const;
    /// Shows a board from its first pages with its time at 0; `user` holds the rotation and
    /// saves the choice. No rebuild.
    void showBoard(int index, bool user = false);
    /// The next board (after the last, the first), with the cursor cleared; rebuilds.
    void next(bool user = true);
    /// Play and pause: the board time from 0, the state saved; rebuilds.
    void togglePlay();
    /// The shown board's dwell from its blocks' page counts.
    qint64 computeDwell();

    // ---- state
    [[nodiscard]] bool playing() const { return m_playing; }
    [[nodiscard]] qint64 elapsedMs() const { return m_elapsed; }
    [[nodiscard]] qint64 dwellMs() const { return m_dwell; }
    [[nodiscard]] bool uiLoaded() const { return m_uiLoaded; }
    [[nodiscard]] const QString &savedBoard() const { return m_savedBoard; }
    [[nodiscard]] bool mapMounted() const { return m_mapMounted; }
    [[nodiscard]] VaduProgress *progress() const { return m_progress; }
    [[nodiscard]] zvr_fenlo::Status *status() const { return m_status; }
    /// The controller handed to the embedded live map.
    [[nodiscard]] TvV2Controller *mapController() const { return m_mapCtl; }
    /// The embedded live map, once the map board was shown.
    [[nodiscard]] QWidget *mapView() const { return m_map; }
    /// The embedded map's state when it has one (a V2 view bound to the controller).
    [[nodiscard]] V2View *mapState() const;

    bool remoteKey(VaduKey key) override;

    // ---- the frame (zvr_fenlo_frame.cpp)
    /// A card strip of key figures at `width`: equal shares, 6 px apart on tall frames (4
    /// otherwise), every card as high as the tallest.
    [[nodiscard]] V2Item *kpis(const VaduMetrics &m, const QList<zvr_fenlo::Kpi> &figures,
                               qreal width);
    /// One key-figure card.
    [[nodiscard]] V2Item *kpi(const VaduMetrics &m, const zvr_fenlo::Kpi &figure);
    /// The icon of a Font Awesome class text, or the filled circle.
    [[nodiscard]] static VaduIcon fa(const QString &name);
    /// The rail's entries for the boards offered now.
    [[nodiscard]] QList<TvRailItem> railItems() const;
    /// A detail modal's body text, wrapped to the modal's width in the boards' ink; `mark` names
    /// the text item.
    [[nodiscard]] static VaduPart modalBody(QString text, QString mark);

    // ---- the production board (zvr_fenlo_board.cpp)
    /// `t(key)` with every "{name}" of `values` replaced by its value, in order.
    [[nodiscard]] QString f(const QString &key,
                            const QList<std::pair<QString, QString>> &values) const;
    /// A fully rounded tag (`fsXs` unless `size` is given).
    [[nodiscard]] static V2Item *pill(const VaduMetrics &m, const QString &text,
                                      const QString &tone, std::optional<qreal> size = {});
    /// The text of a state ("st_" + state), or the state word itself.
    [[nodiscard]] QString st(const QString &state) const;
    /// A fact's value: size 17, heavy, tabular figures, ink unless `color` is given.
    [[nodiscard]] static VaduPart factText(const QString &text, std::optional<QColor> color = {});
    /// `child` drawn smaller, in a holder of its drawn size, when it is wider than `width`;
    /// for cells that shrink their content to fit.
    [[nodiscard]] static V2Item *fitted(V2Item *child, qreal width);
    /// A board line of `height` built by `content` (told whether the cursor is on it); its one
    /// cell does `action`, and a line without an action has no cell.
    [[nodiscard]] static V2Line rowLine(qreal height, std::function<void()> action,
                                        std::function<V2Item *(bool selected)> content);
    /// The label and tone of a shift without a live record on day `day`.
    [[nodiscard]] std::pair<QString, QString> conf(const zvr_fenlo::ZvrShift &row, int day) const;
    /// The first shift row of the listed days whose id is `id` (1 or more); none otherwise.
    [[nodiscard]] std::optional<zvr_fenlo::FoundShift> findShift(qint64 id) const;
    /// Today's live records by their shift's id (1 or more); a later record replaces an
    /// earlier one.
    [[nodiscard]] QHash<qint64, zvr_fenlo::ZvrLive> todayById() const;
    /// When a to-do item happened, as its row shows it.
    [[nodiscard]] QString todoWhen(const zvr_fenlo::ZvrTodo &item) const;
    /// Opens a shift's detail with the newest data of its row; holds the rotation.
    void openShift(const zvr_fenlo::ZvrShift &row, int day, const QString &label);
    /// Opens the detail of the `index`-th to-do item, or its shift's detail when it belongs to
    /// a listed shift; nothing for an index outside the list.
    void openTodo(int index);
    /// The production board: key figures over the shift list and the to-do list.
    [[nodiscard]] V2Item *zvrBoard(const VaduMetrics &m, QSizeF size, qreal gap);
    /// The production board's page, read when the page arrives.
    [[nodiscard]] const zvr_fenlo::ZvrPage &zvrPage() const { return m_zvr; }

    // ---- the pending board (zvr_fenlo_pending.cpp)
    /// The pending board: key figures over the urgent people's cards and the others' table.
    [[nodiscard]] V2Item *pendingBoard(const VaduMetrics &m, QSizeF size, qreal gap);
    /// An item's label ("t_" + type, else the type) and age text (may be empty).
    [[nodiscard]] QString itemLabel(const zvr_fenlo::PendingItem &item) const;
    [[nodiscard]] QString itemAge(const zvr_fenlo::PendingItem &item) const;
    /// A person's duty: the pill's text and tone and the duty line (may be empty).
    struct Duty {
        QString pill;
        QString tone;
        QString line;
    };
    [[nodiscard]] Duty duty(const zvr_fenlo::PendingPerson &person) const;
    /// A person's last-activity line (may be empty).
    [[nodiscard]] QString lastLine(const zvr_fenlo::PendingPerson &person) const;
    /// The age text of a number of minutes.
    [[nodiscard]] QString agoText(qint64 minutes) const;
    /// The least height of a line of urgent cards.
    [[nodiscard]] static qreal cardMin(const VaduMetrics &m);
    /// The number of item lines a card of content height `height` shows.
    [[nodiscard]] int cardItems(const VaduMetrics &m, const zvr_fenlo::PendingPerson &person,
                                qreal height) const;
    /// Opens the pending detail of a person; holds the rotation.
    void openPending(const zvr_fenlo::PendingPerson &person);
    /// The pending board's page, read when the page arrives.
    [[nodiscard]] const zvr_fenlo::PendingPage &pendingPage() const { return m_pending; }
    /// The photo key of a person's photo link ("" when it has none).
    [[nodiscard]] static QString photoKey(const QString &link);

    // ---- the logistics board (zvr_fenlo_daskel.cpp)
    /// The logistics board: key figures over the operations, the trend panel and the drivers.
    [[nodiscard]] V2Item *dkBoard(const VaduMetrics &m, QSizeF size, qreal gap);
    /// The logistics board's page, read when the page arrives.
    [[nodiscard]] const zvr_fenlo::DaskelPage &daskelPage() const { return m_daskel; }
    /// Opens the detail of the `index`-th operation; nothing for an index outside the list.
    void openDkOp(int index);

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    bool onTick() override;
    [[nodiscard]] bool extraHold() const override;
    [[nodiscard]] QStringList firstOrder() const override { return blocksOf(kind()); }
    [[nodiscard]] QStringList pagingBlocks() const override { return blocksOf(kind()); }
    bool sideKey(VaduKey key) override;
    bool edgeKey(VaduKey key, const V2Cursor &cursor) override;
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override;
    [[nodiscard]] const QHash<QString, QStringList> &fallbackCopy() const override;

private:
    /// The boards the page held now offers (what `kinds` keeps from each page).
    [[nodiscard]] QStringList offered() const;
    QCoro::Task<void> loadUi();
    void applySaved();
    void saveUi();
    /// Progress and status for the state now (the per-second repaint).
    void updateLive();
    /// The map board's live map: made on first use, shown over `box` (frame coordinates)
    /// while the map board shows, else hidden.
    void placeMap(const std::optional<QRectF> &box);
    void syncMapGeometry();

    [[nodiscard]] V2Item *dayHead(const VaduMetrics &m, const zvr_fenlo::ZvrDay &day) const;
    [[nodiscard]] V2Item *shiftRow(const VaduMetrics &m, const zvr_fenlo::ZvrShift &row, int day,
                                   const std::optional<zvr_fenlo::ZvrLive> &live, bool selected,
                                   qreal timeW, qreal stateW, qreal resultW);
    [[nodiscard]] V2Item *photoAvatar(const zvr_fenlo::PendingPerson &person, qreal size);
    [[nodiscard]] V2Item *chip(const VaduMetrics &m, const zvr_fenlo::PendingItem &item) const;
    [[nodiscard]] V2Item *itemLine(const VaduMetrics &m, const zvr_fenlo::PendingItem &item,
                                   bool big = false) const;
    [[nodiscard]] V2Item *restRow(const VaduMetrics &m, const zvr_fenlo::PendingPerson &person,
                                  bool selected);
    [[nodiscard]] V2Item *urgentCard(const VaduMetrics &m, const zvr_fenlo::PendingPerson &person,
                                     bool selected, QSizeF size);
    QCoro::Task<void> loadPhoto(QString key);
    /// Forgets the photos that failed `kPhotoRetry` ago or more, so that the next build asks
    /// them again, and waits for the next of the others.
    void retryPhotos();
    [[nodiscard]] V2Item *dkRow(const VaduMetrics &m, const zvr_fenlo::DaskelOp &op, int index,
                                bool selected, const QList<qreal> &widths);
    [[nodiscard]] V2Item *dkDriver(const VaduMetrics &m, const zvr_fenlo::DaskelDriver &driver);
    [[nodiscard]] V2Item *dkTrend(const VaduMetrics &m, QSizeF size);
    [[nodiscard]] V2Item *dkChart(const VaduMetrics &m, const QString &title, V2Item *legend,
                                  const QList<zvr_fenlo::ChartPoint> &points, bool dense,
                                  QSizeF size);
    [[nodiscard]] V2Item *todoRow(const VaduMetrics &m, const zvr_fenlo::ZvrTodo &item, int index,
                                  bool selected);

    // The frame's parts (zvr_fenlo_frame.cpp).
    [[nodiscard]] V2Item *hero(const VaduMetrics &m, qreal width);
    [[nodiscard]] QGraphicsItem *rail(const VaduMetrics &m, qreal height, QGraphicsItem *parent);
    [[nodiscard]] V2Item *footer(const VaduMetrics &m, qreal width);
    /// The shown board's content at `size` (the boards' own parts); none leaves the area empty.
    [[nodiscard]] V2Item *boardContent(const QString &kind, const VaduMetrics &m, QSizeF size,
                                       qreal gap);

    LiveMapSource *m_liveMapSource;
    ZvrFenloStore m_store;
    LiveMapStore m_liveMapStore;

    int m_index = 0;
    bool m_playing = true;
    qint64 m_elapsed = 0;
    qint64 m_dwell = 25000;
    bool m_uiLoaded = false;
    QString m_savedBoard;
    bool m_mapMounted = false;
    bool m_savedApplied = false;
    VaduProgress *m_progress;
    zvr_fenlo::Status *m_status;
    TvV2Controller *m_mapCtl;
    QPointer<QWidget> m_map;
    // The people's photos by key, at twice the largest avatar, asked once; a failed one is a
    // null image until it is asked again (`kPhotoRetry` after it failed: a wall screen runs
    // for weeks, and a photo server comes back).
    QHash<QString, QImage> m_photos;
    // When each failed photo failed (`KTimers::now`), and the timer that asks them again.
    QHash<QString, qint64> m_photoFailed;
    KTimer *m_photoRetry = nullptr;
    // Where the map board stands in the frame's scene (none while another board shows).
    std::optional<QRectF> m_mapBox;
    zvr_fenlo::ZvrPage m_zvr;
    zvr_fenlo::PendingPage m_pending;
    zvr_fenlo::DaskelPage m_daskel;
    // The boards offered, the start board and the boards' web links.
    zvr_fenlo::MonitorPage m_monitor;
    // The boards offered, read once per page: the ticker asks for them several times a second.
    QStringList m_kinds;
};
