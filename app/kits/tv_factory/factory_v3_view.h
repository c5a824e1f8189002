#pragma once

#include "core/json.h"
#include "kits/tv_factory/factory_format.h"
#include "kits/tv_factory/factory_process_tab.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/model/factory_v3_page.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/tv_frame.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace factory_v3 {

/// The colours of one process (its `colors` map); the defaults, and `own` false, for a process
/// without colours of its own.
struct Pc {
    QColor base{factory_style::kBaseDarkSlateBlue};
    QColor soft{factory_style::kSoftLavender};
    QColor tint{factory_style::kTintWhiteSmoke};
    QColor wash{factory_style::kWashWhite};
    QColor on{factory_style::kOnWhite};
    bool own = false;
    bool operator==(const Pc &) const = default;
};

/// The view's live values, each with its own signal, so that the parts that show them redraw
/// alone: the tick value (server time in ms, set every second), the minute value (server time in
/// whole minutes), the footer's status text and the picker's notice (text and tone "ok" or
/// "warn"). Owned by the view. UI thread.
class Live final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] qint64 tick() const { return m_tick; }
    [[nodiscard]] qint64 minute() const { return m_minute; }
    [[nodiscard]] const QString &status() const { return m_status; }
    [[nodiscard]] const QString &notice() const { return m_notice; }
    [[nodiscard]] const QString &noticeTone() const { return m_noticeTone; }
    void setTick(qint64 tick);
    void setMinute(qint64 minute);
    void setStatus(const QString &status);
    void setNotice(const QString &text, const QString &tone);

Q_SIGNALS:
    void ticked();
    void minuteChanged();
    void statusChanged();
    void noticeChanged();

private:
    qint64 m_tick = 0;
    qint64 m_minute = 0;
    QString m_status;
    QString m_notice;
    QString m_noticeTone;
};

/// An element built once from its builder and brought to each change of one live value (the
/// tick value, or the minute value with `minute`) in place by the update the builder hands
/// back: only what moved repaints, nothing is built again. Both get the time now in ms.
class LiveItem final : public V2Item {
    Q_OBJECT
public:
    struct Content {
        V2Item *item = nullptr;
        /// Sets the content's texts and figures for a later time now.
        std::function<void(qint64 now)> update;
    };
    using Builder = std::function<Content(qint64 now)>;

    LiveItem(Live *live, std::function<qint64()> now, const Builder &builder, bool minute = false,
             QGraphicsItem *parent = nullptr);

    [[nodiscard]] V2Item *child() const { return m_child; }
    [[nodiscard]] qreal naturalWidth() const override;
    void resize(QSizeF size) override;
    /// Brings the content to the time now (the live value's signal calls it).
    void refresh();
    /// How many times the content was brought up to date (tests, bench).
    [[nodiscard]] int refreshCount() const { return m_refreshes; }
    /// Runs when an update left the content at another size (the item has taken it).
    void setOnResized(std::function<void()> resized) { m_resized = std::move(resized); }

private:
    std::function<qint64()> m_now;
    std::function<void(qint64 now)> m_update;
    std::function<void()> m_resized;
    V2Item *m_child = nullptr;
    int m_refreshes = 0;
};

/// The parts of a stage progress block that follow its totals (`FactoryV3View::stSet`).
struct StParts {
    VaduMetrics m{0, 0};
    Pc palette;
    bool dark = false;
    /// The percentage, bar and chip (the whole block in the dark form).
    V2Strip *row = nullptr;
    V2Text *pct = nullptr;
    /// The bar ("fv3-st-bar").
    V2Item *bar = nullptr;
    V2Box *chip = nullptr;
    V2Text *chipText = nullptr;
    /// The light form's figures (planned, worked, left) and the strip or spread holding them.
    V2Item *line = nullptr;
    QList<V2Text *> figures;
};

/// A one-line text that shows its function of the time now, redrawn at every change of one
/// live value; it never wraps and is clipped at its box (no ellipsis).
class LiveLine final : public V2Item {
    Q_OBJECT
public:
    using Text = std::function<QString(qint64 now)>;
    using Spans = std::function<QList<V2Span>(qint64 now)>;

    LiveLine(Live *live, std::function<qint64()> now, Text text, V2TextStyle style,
             bool minute = false, QGraphicsItem *parent = nullptr);
    /// The same line of styled spans.
    LiveLine(Live *live, std::function<qint64()> now, Spans spans, V2TextStyle style,
             bool minute = false, QGraphicsItem *parent = nullptr);

    [[nodiscard]] V2Text *text() const { return m_text; }
    [[nodiscard]] qreal naturalWidth() const override { return m_text->naturalWidth(); }
    void resize(QSizeF size) override;
    void refresh();
    [[nodiscard]] int refreshCount() const { return m_refreshes; }
    /// Runs when the text took another natural width and what holds the line gave it its box
    /// (a chip's clock that gains a figure): without it the line keeps its box.
    void setOnWidthChanged(std::function<void()> changed) { m_widthChanged = std::move(changed); }

private:
    /// Cuts the text at the box: see the definition.
    void cutAtBox();

    std::function<qint64()> m_now;
    Spans m_fn;
    V2Text *m_text;
    std::function<void()> m_widthChanged;
    std::optional<QRectF> m_cut;
    qreal m_overhang = 0;
    int m_refreshes = 0;
};

/// A column clipped to its line's box, its content centred vertically at the left.
class Fit final : public V2Item {
    Q_OBJECT
public:
    explicit Fit(V2Item *child, QGraphicsItem *parent = nullptr);
    [[nodiscard]] qreal naturalWidth() const override { return m_child->naturalWidth(); }
    void resize(QSizeF size) override;
    /// It paints nothing of its own: its box and clip (in its flags) are all it adds.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(size());
        return true;
    }

private:
    V2Item *m_child;
};

/// What a process chip of `width` shows besides its label and total: the running figure and
/// the glyph, decided from sizes alone (`s` the chip's text size, `compact` a frame at most
/// 1400 wide, `stripe` an unselected chip of a process with own colours).
struct ChipFit {
    bool running = false;
    bool glyph = false;
    bool operator==(const ChipFit &) const = default;
};
[[nodiscard]] ChipFit chipFit(qreal width, qreal s, bool compact, bool stripe, bool selected,
                              qint64 total, qint64 running);

/// A material line's pill: its text and tone ("late", "soon", "day", "ok", "none" or the
/// server's word).
struct MatMark {
    QString text;
    QString tone;
    bool operator==(const MatMark &) const = default;
};

/// The lines a pill text takes in `font` and `width` (at most `maxLines`, the last cut with an
/// ellipsis); the layout is dropped at once.
[[nodiscard]] QStringList pillLines(const QString &text, const QFont &font, qreal width,
                                    int maxLines = 3);

} // namespace factory_v3

/// The factory V3 television view: one column per production process that the viewer picks on
/// the screen, with the orders running, paused and waiting there and the material state of
/// those orders.
///
/// The selection (process keys in column order) starts from the saved choice for the same
/// `procs` source, the server's proposal for that source (`selected`), the saved choice of
/// any source, or the payload's `default`, each cut to the processes that exist and to
/// `max_columns`; it is checked again after every load and saved only when the viewer changes
/// it. The columns callback hears each shown selection once, after the frame that shows it, and
/// none when the view closes. Activity (a remote key, a press, a scroll, opening an order)
/// holds page rotation for `idle_resume_ms` while the footer counts down "resume_in"; pause
/// holds it until pressed again. Column i is the block "col<i>" (its process) over "mat<i>" (its
/// orders' materials).
///
/// The source belongs to the host and outlives the view. UI thread.
class FactoryV3View final : public V2View {
    Q_OBJECT
public:
    using Columns = std::function<void(const std::optional<QStringList> &columns)>;
    static const QString kChips;

    FactoryV3View(TvV2Source *source, QString lang, VaduHost host, QString src,
                  FactoryV3Store store, Columns onColumns, TvV2Controller *controller = nullptr,
                  QWidget *parent = nullptr);
    ~FactoryV3View() override;

    // ---- selection
    /// The source text, trimmed.
    [[nodiscard]] QString src() const { return m_src.trimmed(); }
    [[nodiscard]] const QStringList &selection() const { return m_sel; }
    [[nodiscard]] bool picked() const { return m_picked; }
    /// The saved selection as decoded (keys, src), once the store answered.
    [[nodiscard]] const std::optional<std::pair<QStringList, QString>> &stored() const
    {
        return m_stored;
    }
    /// The shown page, read once when it arrived.
    [[nodiscard]] const factory_v3::FactoryV3Page &page() const { return m_page; }
    /// The page's processes.
    [[nodiscard]] const QList<factory_v3::Process> &procs() const { return m_page.processes; }
    /// The first process of that key (none without it); valid until the next page.
    [[nodiscard]] const factory_v3::Process *procAt(const QString &key) const
    {
        return m_page.process(key);
    }
    /// `max_columns` when at least 1, else 4.
    [[nodiscard]] int maxColumns() const { return m_page.maxColumns; }
    /// The usable keys of a list: known processes, once each, at most `maxColumns`, in order.
    [[nodiscard]] QStringList valid(const QStringList &list) const;
    /// The selection to start from.
    [[nodiscard]] QStringList initial() const;
    /// A saved selection text read: a JSON array of keys (src ""), or an object {"src", "keys"}.
    [[nodiscard]] static std::optional<std::pair<QStringList, QString>>
    decode(const std::optional<QString> &text);
    /// Makes `keys` the selection: the columns start again on their first page, a cursor on
    /// the board goes, rotation starts its period again; reported after the next frame.
    void setSel(const QStringList &keys);
    /// A change by the viewer (the picker): sets the picked flag, applies and saves.
    void pick(const QStringList &keys);
    /// Saves {"src", "keys"} through the store; once it is written, `saved` (when not empty)
    /// shows as the picker's notice ("ok"). A failed save clears the notice and goes to the error
    /// hook; the selection stays applied.
    void persist(const QString &saved = {});
    /// A chip's action: adds the process as the last column or removes its column, within
    /// one and `maxColumns` columns ("pick_max" or "pick_min" otherwise), then saves.
    void toggle(const QString &key);
    /// The default button's action: the payload's usable `default` keys, saved.
    void restoreDefault();

    // ---- activity and rotation
    [[nodiscard]] bool paused() const { return m_paused; }
    /// The header's pause button: flips the flag and starts the countdown again.
    void togglePause();
    [[nodiscard]] std::optional<qint64> resumeMs() const { return m_resumeMs; }
    [[nodiscard]] qint64 noticeMs() const { return m_noticeMs; }
    /// Shows the picker's notice for four ticks.
    void notify(const QString &text, const QString &tone);
    /// Marks user activity: the countdown starts and rotation holds for `idle_resume_ms`.
    void touch();
    /// `idle_resume_ms` (30000 by default, at least 1000).
    [[nodiscard]] qint64 idleResume() const;

    // ---- live values
    [[nodiscard]] factory_v3::Live *live() const { return m_live; }
    /// The tick value, or the server clock while it is still 0.
    [[nodiscard]] qint64 now(qint64 tick) const { return tick != 0 ? tick : serverNowMs(); }
    [[nodiscard]] qint64 liveNow() const { return now(m_live ? m_live->tick() : 0); }

    // ---- shared builders
    [[nodiscard]] factory_v3::Pc pc(const QString &key) const;
    [[nodiscard]] QString num(double value) const { return factory_common::num(value, lang()); }
    /// The hours of `minutes` and a unit "h" at `size` × `unit` in `unitColor`.
    [[nodiscard]] QList<V2Span> hours(double minutes, qreal size, qreal unit = 0.8,
                                      std::optional<QColor> unitColor = {}) const;
    [[nodiscard]] QString clock(qint64 ms) const { return factory_common::clock(ms); }
    [[nodiscard]] QString span(qint64 ms) const;
    /// An element built from `builder(time now)` and brought up to date in place every tick.
    [[nodiscard]] V2Item *tickView(const factory_v3::LiveItem::Builder &builder) const;
    /// A one-line text of `text(time now)`, every second.
    [[nodiscard]] V2Item *liveText(factory_v3::LiveLine::Text text, V2TextStyle style) const;
    /// The time since `start`, every minute.
    [[nodiscard]] V2Item *spanText(qint64 start, V2TextStyle style) const;
    /// A glyph at 0.85 × `size`, 4 px, and `content` in `color` at `size`, weight 900.
    [[nodiscard]] static V2Item *clockChip(VaduIcon glyph, QColor color, V2Item *content,
                                           qreal size);
    /// A board line's clock chip: when its live text takes another width (a clock reaching ten
    /// hours), the lines are laid out again, as a build for the new text lays them out.
    [[nodiscard]] V2Item *lineClockChip(VaduIcon glyph, QColor color, V2Item *content, qreal size);
    [[nodiscard]] static V2TextStyle chipStyle(QColor color, qreal size);

    // ---- stage progress
    /// The stage totals of a process brought to `now` with the minutes of its running stages.
    [[nodiscard]] factory_v3::StTotals stLive(const factory_v3::Process &process, qint64 now) const;
    /// The progress block: percentage, bar, no-standard chip and (light form) figures. With
    /// `parts` the block's live parts are kept there for `stSet`.
    [[nodiscard]] V2Item *stBlock(const VaduMetrics &m, const factory_v3::StTotals &totals,
                                  const factory_v3::Pc &palette, bool spread, bool dark = false,
                                  factory_v3::StParts *parts = nullptr) const;
    /// Sets a progress block's texts, bar and chip for new totals in place, laid out as a block
    /// built for them would be; answers how much wider the block's natural width became.
    qreal stSet(factory_v3::StParts &parts, const factory_v3::StTotals &totals) const;
    /// The header's summary of the selected columns, redrawn every tick.
    [[nodiscard]] V2Item *stSum(const VaduMetrics &m) const;

    // ---- the order modal
    /// Opens an order; `bom` puts its materials tab first.
    void openOrder(qint64 id, bool bom = false);
    /// The payload order of that id: processes in order, then running, paused, waiting.
    [[nodiscard]] std::optional<factory_v3::Order> findItem(qint64 id) const;
    /// The process tab's form in this view.
    [[nodiscard]] factory_common::ProcessTabLook processLook() const;

    // ---- the process block and its order lines
    /// The title size: `fs` with three or more columns, else 1.15 % of the width (14..23).
    [[nodiscard]] qreal titleFs(const VaduMetrics &m) const;
    /// Whether the order code has a line of its own (four or more columns up to 1400 wide).
    [[nodiscard]] bool codeAbove(const VaduMetrics &m) const;
    /// The height of an order line of `kind` ("run", "pause", "wait"), from sizes alone.
    [[nodiscard]] qreal rowH(const VaduMetrics &m, const QString &kind) const;
    /// The problem and late pills of an order.
    [[nodiscard]] QList<V2Item *> flags(const VaduMetrics &m, const factory_v3::Order &order) const;
    /// The sub line's names and client ("" with three or more columns).
    [[nodiscard]] QString extra(const QStringList &names, const QString &client) const;
    [[nodiscard]] V2Item *title(const VaduMetrics &m, const factory_v3::Order &order,
                                bool light) const;
    [[nodiscard]] V2Item *mainColumn(const VaduMetrics &m, const factory_v3::Order &order,
                                     QList<V2Item *> sub, bool light = false) const;
    /// The due text by the deadline's tone (white on red when late).
    [[nodiscard]] V2Item *due(const VaduMetrics &m, const factory_common::Deadline &deadline) const;
    /// The clock chip over the order's due text.
    [[nodiscard]] V2Item *side(const VaduMetrics &m, V2Item *clock,
                               const factory_v3::Order &order) const;
    /// The selectable order line: accent, tint and outline by kind, problem and lateness.
    [[nodiscard]] V2Item *row(const VaduMetrics &m, const factory_v3::Order &order,
                              std::optional<int> cell, const QString &kind, V2Item *lead,
                              V2Item *main, V2Item *side, const QString &tooltip = {});
    /// Worked minutes brought to `now` for `people` at work (nothing without the page's time).
    [[nodiscard]] double liveWorked(double worked, qint64 people, qint64 now) const;
    /// worked/planned hours, then over-by or time left; the worked hours alone for a stage
    /// without a standard time (`missingChip` is set: the line adds the "st_short" chip).
    [[nodiscard]] QList<V2Span> hoursText(const VaduMetrics &m,
                                          const factory_common::CardStage &stage, double worked,
                                          bool *missingChip = nullptr) const;
    /// What `hoursText` of `stage` shows at `worked` minutes besides the stage and sizes: the
    /// figures as `num` shows them, whether the plan is passed and the texts around them. Two
    /// workings of one key give one text.
    struct HoursKey {
        std::array<qint64, 3> figures{};
        bool over = false;
        QString overBy;
        QString left;
        bool operator==(const HoursKey &) const = default;
    };
    [[nodiscard]] HoursKey hoursKey(const factory_common::CardStage &stage, double worked) const;
    [[nodiscard]] V2Item *faces(const VaduMetrics &m,
                                const QList<factory_common::OrderPerson> &people,
                                bool active) const;
    [[nodiscard]] V2Item *stChip(const VaduMetrics &m) const;
    /// A running or paused line's sub-line after its flags: the hours, the missing-stage chip,
    /// then the names and client.
    void subTail(QList<V2Item *> &sub, const VaduMetrics &m, V2Item *hours, bool missing,
                 const QStringList &names, const factory_v3::Order &order) const;
    [[nodiscard]] V2Line runLine(const VaduMetrics &m, const factory_v3::Order &order);
    [[nodiscard]] V2Line pauseLine(const VaduMetrics &m, const factory_v3::Order &order);
    [[nodiscard]] V2Line waitLine(const VaduMetrics &m, const factory_v3::Order &order);
    // The same, sharing the order the line keeps.
    [[nodiscard]] V2Line runLine(const VaduMetrics &m,
                                 std::shared_ptr<const factory_v3::Order> held);
    [[nodiscard]] V2Line pauseLine(const VaduMetrics &m,
                                   std::shared_ptr<const factory_v3::Order> held);
    [[nodiscard]] V2Line waitLine(const VaduMetrics &m,
                                  std::shared_ptr<const factory_v3::Order> held);
    /// The row builder of an order line.
    using RowBuild = QGraphicsItem *(FactoryV3View::*)(const VaduMetrics &m,
                                                       const factory_v3::Order &order,
                                                       std::optional<int> cell);
    /// An order line of `kind` ("run", "pause" or "wait"): `rowH`'s height, keyed by `tag` and
    /// `colour`, opening the order when tapped, its row built by `build` from the order it
    /// keeps.
    [[nodiscard]] V2Line orderLine(const VaduMetrics &m,
                                   std::shared_ptr<const factory_v3::Order> held,
                                   const QString &kind, char tag, const QByteArray &colour,
                                   RowBuild build);
    [[nodiscard]] QGraphicsItem *runRow(const VaduMetrics &m, const factory_v3::Order &order,
                                        std::optional<int> cell);
    [[nodiscard]] QGraphicsItem *pauseRow(const VaduMetrics &m, const factory_v3::Order &order,
                                          std::optional<int> cell);
    [[nodiscard]] QGraphicsItem *waitRow(const VaduMetrics &m, const factory_v3::Order &order,
                                         std::optional<int> cell);
    /// The running, paused, waiting and late counters.
    [[nodiscard]] V2Item *counters(const VaduMetrics &m, const factory_v3::Process &process) const;
    /// The order lines of a process block: the running orders, then the paused, then the
    /// waiting.
    [[nodiscard]] QList<V2Line> orderLines(const VaduMetrics &m,
                                           const factory_v3::Process &process);
    /// The process block of column `index`: header, counters, stage progress and order lines.
    [[nodiscard]] V2Item *ordersBlock(const VaduMetrics &m, int index,
                                      const factory_v3::Process &process,
                                      const factory_v3::Pc &palette);

    // ---- the material block
    /// The pill of a ticket summary.
    [[nodiscard]] factory_v3::MatMark matPill(const factory_v3::TicketSummary &summary) const;
    /// The height of a material line showing `pill`.
    [[nodiscard]] qreal matH(const VaduMetrics &m, const QString &pill) const;
    /// The line of one material entry of a process and its ticket summary. With `pills` the
    /// lines of a pill text already laid out in the same block are taken from there (and a
    /// new one is added).
    [[nodiscard]] V2Line matLine(const VaduMetrics &m, const factory_v3::Material &material,
                                 QHash<QString, QStringList> *pills = nullptr);
    /// The lines of a material block, one per material entry with a ticket summary.
    [[nodiscard]] QList<V2Line> materialLines(const VaduMetrics &m,
                                              const factory_v3::Process &process);
    /// The material block of column `index`.
    [[nodiscard]] V2Item *matBlock(const VaduMetrics &m, int index,
                                   const factory_v3::Process &process,
                                   const factory_v3::Pc &palette);

    // ---- the frame
    /// The picker bar: a chip per process, the default button and the notice.
    [[nodiscard]] V2Item *picker(const VaduMetrics &m);
    [[nodiscard]] V2Item *chip(const VaduMetrics &m, const factory_v3::Process &process,
                               bool focused, qreal height);
    [[nodiscard]] V2Item *defaultBtn(const VaduMetrics &m, bool focused, qreal height);
    /// One notice banner.
    [[nodiscard]] V2Item *notice(const VaduMetrics &m, const factory_v3::Notice &entry) const;
    /// The board: one column per selected process, or the empty state.
    [[nodiscard]] V2Item *columns(const VaduMetrics &m, QSizeF size);

    bool remoteKey(VaduKey key) override;
    /// The neighbours of the blocks: the chips over the columns, each column's process block
    /// over its materials (side by side with one column).
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override;

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    bool onTick() override;
    /// A new page whose screen reads as the one on show but for the lines of orders and
    /// materials (see `shapeOf`) brings the lines in place: only the changed lines on show are
    /// built and repaint, and the live parts are brought to the page when what they count
    /// from moved.
    bool takePageInPlace() override;
    [[nodiscard]] QStringList pagingBlocks() const override;
    [[nodiscard]] bool extraHold() const override;
    [[nodiscard]] QStringList firstOrder() const override;
    bool sideKey(VaduKey key) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Everything the screen shows besides the lines of its blocks and its live parts: the
    /// selection, the pause, the notices, the key figures and every process's figures, name,
    /// glyph and colours (the picker shows them all).
    [[nodiscard]] QByteArray shapeOf() const;
    /// What the live parts count from: the page's time and each process's stage totals with
    /// its running orders' people and minutes.
    [[nodiscard]] QByteArray liveInputsOf() const;
    QCoro::Task<void> readStore();
    [[nodiscard]] static bool isColumnBlock(const QString &id);

    // The frame's parts (factory_v3_frame.cpp).
    [[nodiscard]] V2Item *header(const VaduMetrics &m);
    [[nodiscard]] V2Item *column(const VaduMetrics &m, int index, const QString &key, QSizeF size);
    [[nodiscard]] V2Item *footer(const VaduMetrics &m, qreal width);

    QString m_src;
    FactoryV3Store m_store;
    Columns m_onColumns;
    QStringList m_sel;
    bool m_picked = false;
    std::optional<std::pair<QStringList, QString>> m_stored;
    bool m_paused = false;
    std::optional<qint64> m_resumeMs;
    qint64 m_noticeMs = 0;
    // Counts the saves; only the last one's answer shows.
    quint64 m_saveAge = 0;
    factory_v3::Live *m_live;
    quint64 m_selAge = 0;
    factory_v3::FactoryV3Page m_page;
    // The answer's proposal for this source ("selected", beside the payload).
    QStringList m_selected;
    // The pill texts laid out by earlier builds at the pill font and width below: a new
    // answer mostly repeats them, and laying out text is the dearest part of a material line.
    QHash<QString, QStringList> m_pillLines;
    QSizeF m_pillLinesAt;
    // `shapeOf` and `liveInputsOf` of the screen on show.
    QByteArray m_shownShape;
    QByteArray m_shownLive;
};
