#pragma once

#include "core/json.h"
#include "kits/tv_factory/factory_v2_live.h"
#include "kits/tv_factory/model/factory_order_card.h"
#include "kits/tv_factory/model/factory_v2_page.h"
#include "kits/tv_frame/tv_frame.h"

#include <QPointer>

#include <memory>
#include <optional>

class QComboBox;
class QGraphicsProxyWidget;
class QLineEdit;

namespace factory_v2 {
struct Cols;
}

/// The factory television view: the shop floor's work orders with their process queues, key
/// figures that filter the board, the people working now and the orders that need attention,
/// and the order modal.
///
/// The view keeps a status filter, a process filter and a search text (all three must pass for
/// an order to show), a pause flag, and an idle countdown: after the viewer's last activity
/// (a press, a wheel turn, a remote key, a filter or paging control) rotation is held and the
/// footer counts down "resume_in" for `idle_resume_ms`; then a filter or search in force goes
/// back to "all" and the pages to their first. The paging blocks "orders", "now" and
/// "attention" turn every `page_ms`. Once a second the tick value (server time in ms) and the
/// status text change; the live texts redraw from them alone, so a tick builds nothing.
///
/// The source belongs to the host and outlives the view. UI thread.
class FactoryV2View final : public V2View {
    Q_OBJECT
public:
    static const QString kAll;
    /// The block ids.
    static const QString kKpis;
    static const QString kOrders;
    static const QString kNow;
    static const QString kAttention;

    FactoryV2View(TvV2Source *source, QString lang, VaduHost host,
                  TvV2Controller *controller = nullptr, QWidget *parent = nullptr);
    ~FactoryV2View() override;

    // ---- filters
    [[nodiscard]] const QString &statusFilter() const { return m_status; }
    [[nodiscard]] const QString &processFilter() const { return m_process; }
    /// Sets the status filter (a key-figure tile): activity, first pages, rebuild.
    void setStatusFilter(const QString &filter);
    void setProcessFilter(const QString &filter);
    /// The search box on the frame's scene (kept across builds); accessible name: copy "search".
    [[nodiscard]] QLineEdit *searchBox() const { return m_search; }
    /// The process picker on the frame's scene (kept across builds); accessible name: copy
    /// "process". Its first entry is "all", then one per payload process.
    [[nodiscard]] QComboBox *processPicker() const { return m_picker; }
    /// The search text, trimmed.
    [[nodiscard]] QString searchText() const;
    /// The orders header's summary of the filters in force ("" when none).
    [[nodiscard]] QString filterSummary() const;
    /// The orders count: shown, or shown " / " all when they differ.
    [[nodiscard]] QString countText() const;
    /// The orders page label: page " / " pages, or "" with fewer than two pages.
    [[nodiscard]] QString pageLabel() const;
    /// Whether an order passes the three filters.
    [[nodiscard]] bool passes(const factory_v2::Order &order) const;
    /// The shown page, read once when it arrived.
    [[nodiscard]] const factory_v2::FactoryV2Page &page() const { return m_page; }
    /// The page's orders that pass, and how many orders the page has.
    [[nodiscard]] QList<factory_v2::Order> shownCards() const;
    [[nodiscard]] qsizetype cardCount() const;

    // ---- idle resume and rotation
    [[nodiscard]] bool paused() const { return m_paused; }
    /// The header's pause button: sets or clears the flag and restarts the countdown.
    void setPaused(bool paused);
    [[nodiscard]] std::optional<qint64> resumeMs() const { return m_resumeMs; }
    /// Marks user activity: the countdown restarts and rotation holds for `idle_resume_ms`.
    void touch();
    /// Puts the paging blocks on their first page and restarts the rotation countdown.
    void resetPages();
    /// Moves the orders board by `step` pages (wrapping); activity.
    void pageBy(int step);
    /// The `idle_resume_ms` setting (at least 1000, 30000 by default).
    [[nodiscard]] qint64 idleResume() const;

    // ---- live values
    /// The server clock in ms (see `V2View::serverNowMs`).
    [[nodiscard]] qint64 srvNow() const { return serverNowMs(); }
    /// The tick value, or the server clock while it is still 0.
    [[nodiscard]] qint64 liveNow() const;
    [[nodiscard]] factory_v2::LiveClock *live() const { return m_live; }
    [[nodiscard]] qint64 tickValue() const { return m_live->now(); }
    [[nodiscard]] const QString &statusText() const { return m_live->status(); }

    // ---- the order modal
    /// Opens the order modal for an order id.
    void openOrder(qint64 id);
    /// The page's order of that id (none when the page has none).
    [[nodiscard]] std::optional<factory_v2::Order> payloadOrder(qint64 id) const;

    bool remoteKey(VaduKey key) override;

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    bool onTick() override;
    [[nodiscard]] QStringList pagingBlocks() const override;
    [[nodiscard]] QStringList firstOrder() const override;
    bool sideKey(VaduKey key) override;
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void beforeClear() override;
    /// A new page whose orders alone changed (see `shapeOf`) brings the orders board's lines in
    /// place: only the changed lines on show are built and repaint.
    bool takePageInPlace() override;

private:
    /// `passes` with the search text already trimmed and lower-cased.
    [[nodiscard]] bool passes(const factory_v2::Order &order, const QString &needle) const;
    /// Whether an order passes the status and process filters.
    [[nodiscard]] bool passesFilters(const factory_v2::Order &order) const;
    /// The page's orders that pass the filters and the search `needle` (trimmed and
    /// lower-cased), by their index there.
    [[nodiscard]] QList<qsizetype> shownIndexes(const QString &needle) const;
    void filtersChanged();
    /// The search text changed: only the orders board shows it, so that board alone is laid
    /// out again while the side blocks stand on their first pages (a whole build otherwise).
    void searchChanged();
    /// Lays the orders board out again in place for the filters in force; false when the
    /// frame asks for a whole build.
    bool relayOrders();
    void placeProxy(QGraphicsProxyWidget *proxy, QGraphicsItem *parent, const V2Item *slot);
    /// Everything of the page that the screen shows besides the order lines (the whole payload
    /// but the orders and its time, with the number of orders).
    [[nodiscard]] QByteArray shapeOf() const;
    /// The lines of the orders board for the filters in force.
    [[nodiscard]] QList<V2Line> orderLines(const VaduMetrics &m);
    /// Brings the live texts on show to the page just taken.
    void liveFromPage();
    void fillPicker();

    // The frame's parts (factory_v2_frame.cpp).
    [[nodiscard]] V2Item *hero(const VaduMetrics &m);
    [[nodiscard]] V2Item *kpis(const VaduMetrics &m);
    [[nodiscard]] V2Item *kpi(const VaduMetrics &m, const QString &label, qint64 value,
                              VaduIcon icon, const QString &tone, bool active, bool cursor,
                              std::function<void()> onTap);
    [[nodiscard]] V2Item *notice(const VaduMetrics &m, const factory_v2::Notice &notice);
    [[nodiscard]] V2Item *orders(const VaduMetrics &m, V2Item *&searchSlot, V2Item *&pickerSlot);
    /// The orders board's count, lines and header tail (with the slots of the picker and the
    /// search box) for the filters in force.
    [[nodiscard]] V2BlockParts ordersParts(const VaduMetrics &m, V2Item *&searchSlot,
                                           V2Item *&pickerSlot);
    [[nodiscard]] static QString countOf(qsizetype shown, qsizetype all);
    /// The line of one of the page's orders.
    [[nodiscard]] V2Line orderLine(const VaduMetrics &m, const factory_v2::Cols &c,
                                   std::shared_ptr<const factory_v2::Order> order);
    /// The page's orders, held once a page: the lines of every build share them.
    [[nodiscard]] std::shared_ptr<const QList<factory_v2::Order>> orderList() const;
    [[nodiscard]] V2Item *nowBlock(const VaduMetrics &m);
    [[nodiscard]] V2Item *attentionBlock(const VaduMetrics &m);
    [[nodiscard]] V2Item *footer(const VaduMetrics &m, qreal width);

    QString m_status;
    QString m_process;
    bool m_paused = false;
    std::optional<qint64> m_resumeMs;
    factory_v2::LiveClock *m_live;
    QPointer<QLineEdit> m_search;
    QPointer<QGraphicsProxyWidget> m_searchProxy;
    QPointer<QComboBox> m_picker;
    QPointer<QGraphicsProxyWidget> m_pickerProxy;
    // The shown page, read once when it arrived.
    factory_v2::FactoryV2Page m_page;
    mutable std::shared_ptr<const QList<factory_v2::Order>> m_orderList;
    // `shapeOf` of the screen on show.
    QByteArray m_shownShape;
    // A page came that no build has shown yet.
    bool m_pageToShow = false;
};

/// The cells of an order line and the order modal's parts, shared by the board and the side
/// blocks. Each answers a new unparented element; the live ones redraw on the view's ticks.
namespace factory_v2 {

/// Column widths of an order line: due, execution number, hours, stages (progress).
struct Cols {
    double due = 0;
    double exec = 0;
    double hours = 0;
    double stages = 0;
};
[[nodiscard]] Cols cols(const VaduMetrics &m);

/// The flag chips of an order (`label`, `tone`; the warning glyph for the key "problem"), 3 px
/// after each, and a 3 px spacer after them; an empty strip without flags.
[[nodiscard]] V2Item *flags(const VaduMetrics &m, const QList<factory_common::OrderFlag> &flags);
/// The execution-number badge: red or navy, with an amber ring for a priority order.
[[nodiscard]] V2Item *exec(const VaduMetrics &m, qint64 number, bool red, qreal side,
                           bool prio = false);

/// Worked minutes brought up to `now`: `worked` plus the time since the payload's `now_ms` for
/// each person at work; unchanged without people, before the payload's time, or when the
/// payload has no time (`payloadNow` below 1).
[[nodiscard]] double liveWorked(double worked, qint64 people, qint64 now, qint64 payloadNow);

/// `num` of minutes / 60 followed by a small slate "h" at 0.72 of `size`.
[[nodiscard]] QList<V2Span> hours(const FactoryV2View &view, double minutes, qreal size);

/// The progress cell: completed / required over a green bar.
[[nodiscard]] V2Item *prog(const FactoryV2View &view, const VaduMetrics &m,
                           const factory_common::OrderCard &order);
/// The hours cell: worked / planned (live while people work) over the hours left.
[[nodiscard]] V2Item *hoursCell(const FactoryV2View &view, const VaduMetrics &m,
                                const factory_common::OrderCard &order);
/// The first line of the hours cell for `worked` minutes.
[[nodiscard]] QList<V2Span> workedSpans(const FactoryV2View &view, const VaduMetrics &m,
                                        const factory_common::OrderCard &order, double worked);
/// The process queue: one card per stage, or the amber no-plan tag.
[[nodiscard]] V2Item *queue(const FactoryV2View &view, const VaduMetrics &m,
                            const factory_common::OrderCard &order);
/// The height an order line keeps for its queue.
[[nodiscard]] double queueH(const VaduMetrics &m);
/// Width share of a stage's card by status.
[[nodiscard]] int cardFlex(const factory_common::CardStage &stage);
/// One process card.
[[nodiscard]] V2Item *procCard(const FactoryV2View &view, const VaduMetrics &m,
                               const factory_common::CardStage &stage, bool current);
/// The overlapping faces of a card: three at most, then a "+n" disc.
[[nodiscard]] V2Item *faces(const VaduMetrics &m, const QList<factory_common::OrderPerson> &people,
                            bool active);
/// The spans of a card's hours line for `worked` minutes.
[[nodiscard]] QList<V2Span> stageHours(const FactoryV2View &view, const VaduMetrics &m,
                                       const factory_common::CardStage &stage, double worked);
/// A glyph and a time: the live clock or span since `startMs`, or `fallback` ("—" when empty)
/// when there is no start.
[[nodiscard]] V2Item *clockChip(const FactoryV2View &view, VaduIcon icon, QColor color,
                                qint64 startMs, qreal size, const QString &fallback = {},
                                bool run = false);
/// The stage status name (copies "done", "stage_paused", "stage_running", "not_started").
[[nodiscard]] QString stageLabel(const FactoryV2View &view, const QString &status);

/// The process tab's facts and table.
[[nodiscard]] VaduPart cardFacts(const FactoryV2View &view, VaduModalKit &kit,
                                 const factory_common::OrderCard &order);
[[nodiscard]] VaduPart processTable(const FactoryV2View &view, VaduModalKit &kit,
                                    const factory_common::OrderCard &order);

} // namespace factory_v2
