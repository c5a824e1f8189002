#pragma once

// The operations boards of the staff multi-board (stock flow, task flow and time tasking) and
// the small pieces they share: columns, flags and their tones, photo tiles, inline lines, zone
// spans, washes, bars, pills and row heights, with the boards' sheets.

#include "core/json.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/model/stock_flow.h"
#include "kits/tv_people/model/task_flow.h"
#include "kits/tv_people/model/time_tasking.h"
#include "kits/tv_people/people_blocks.h"

#include <array>
#include <optional>
#include <utility>

class PeopleV2View;

/// The operations boards. Stock flow: the movements newest first beside the low and exhausted
/// items, the material needs, the purchases on their way and the zones. Task flow: the open
/// task queue beside the people and departments with open tasks, the in and out chart and the
/// tasks finished today. Time tasking: who is present and doing what, with the live timer and
/// the worked against booked minutes, beside the departments, the uncovered time and the days.
/// Every row opens its sheet. Built afresh from the page at every rebuild (the stock board from
/// the view's `StockFlowPage`); the new-move mark
/// (`PeopleV2View::flashMs`) and the clock are the view's. UI thread.
class PeopleOpsBoards final {
public:
    explicit PeopleOpsBoards(PeopleV2View &view) : m_view(view), m_blocks(view) {}

    V2Item *stock(const VaduMetrics &m);
    V2Item *tasks(const VaduMetrics &m);
    V2Item *time(const VaduMetrics &m);

    // ---- rows
    V2Item *skMoveRow(const VaduMetrics &m, const people_v2::StockMove &move, bool fresh,
                      bool selected);
    V2Item *skAlertRow(const VaduMetrics &m, const people_v2::StockAlert &alert, bool selected);
    V2Item *skOrderRow(const VaduMetrics &m, const people_v2::StockOrder &order, bool selected);
    V2Item *skPurchRow(const VaduMetrics &m, const people_v2::StockPurchase &purchase,
                       bool selected);
    V2Item *skZoneRow(const VaduMetrics &m, const people_v2::StockZone &zone, bool selected);
    V2Item *skFilterChip(const VaduMetrics &m);
    V2Item *skPipe(const VaduMetrics &m);
    /// The age of a movement: "sk_now" below 2 minutes, "sk_ago_min" below an hour, else its
    /// time of day; a movement of another day shows its date and time.
    [[nodiscard]] QString skAgo(const people_v2::StockMove &move) const;
    [[nodiscard]] QString skLevel(const people_v2::StockAlert &alert) const;
    /// "−" (U+2212) for a withdrawal (`out`), else "+".
    [[nodiscard]] static QString sign(bool out);
    /// The column weights of the board (the narrow ones up to 1400 wide).
    [[nodiscard]] static std::array<double, 3> columnWeights(const VaduMetrics &m);

    // ---- task flow
    /// The queue's geometry: fixed widths of the avatar, due and status columns, flexes of the
    /// task and person columns.
    struct TfCols {
        qreal avatar = 0;
        qreal due = 0;
        qreal status = 0;
        int task = 200;
        int person = 60;
    };
    [[nodiscard]] static TfCols tfCols(const VaduMetrics &m);
    /// The task board's column weights (the narrow ones up to 1400 wide).
    [[nodiscard]] static std::array<double, 3> tfWeights(const VaduMetrics &m);
    /// The line height of a department row.
    [[nodiscard]] static qreal tfDeptHeight(const VaduMetrics &m);
    /// A framed panel with a header strip of icon and title; the content fills the rest.
    V2Item *panel(const VaduMetrics &m, VaduIcon icon, const QString &title, V2Item *content);
    /// The in and out chart of `flow` with its legend row.
    V2Item *tfChart(const VaduMetrics &m);
    V2Item *tfRow(const VaduMetrics &m, const people_v2::TaskRecord &task, bool selected);
    V2Item *tfDeptRow(const VaduMetrics &m, const people_v2::TaskGroup &dept, bool selected);
    V2Item *tfPersonRow(const VaduMetrics &m, const people_v2::TaskGroup &person, bool selected);
    V2Item *tfDoneRow(const VaduMetrics &m, const people_v2::TaskDone &done, bool selected);
    /// The status pill of a task, right-aligned in its cell.
    V2Item *tfStatus(const VaduMetrics &m, const people_v2::TaskRecord &task);
    /// A fully rounded pill: an optional icon, then the text, which may shrink.
    V2Item *toPill(const VaduMetrics &m, const QString &text, QColor bg, QColor fg,
                   std::optional<VaduIcon> icon = {});
    /// The count bubble at the end of a department or person row (red when `alert`).
    V2Item *bubble(const VaduMetrics &m, qint64 count, bool alert);
    /// The class word of a task ("late", "doing", "high" or its due tone) and its edge colour.
    [[nodiscard]] static QString tfClass(const people_v2::TaskRecord &task);
    [[nodiscard]] static QColor tfEdge(const QString &cls);
    void openTfTask(const people_v2::TaskRecord &task);
    void openTfDone(const people_v2::TaskDone &done);
    void openTfDept(const people_v2::TaskGroup &dept);
    void openTfPerson(const people_v2::TaskGroup &person);
    /// The compact items of the tasks of `ids` found in the current page; each closes the
    /// sheet and opens the task's.
    [[nodiscard]] QList<VaduPart> tfMini(VaduModalKit &kit, const QStringList &ids) const;

    // ---- time tasking
    /// The main block's geometry: fixed widths of the avatar, timer and day columns, flexes of
    /// the person and doing columns.
    struct TtCols {
        qreal avatar = 0;
        qreal timer = 0;
        qreal day = 0;
        int person = 95;
        int doing = 130;
    };
    [[nodiscard]] static TtCols ttCols(const VaduMetrics &m);
    /// The main block's flex beside the side column's 1.
    [[nodiscard]] static double ttMainFlex(const VaduMetrics &m);
    V2Item *ttRow(const VaduMetrics &m, const people_v2::TimePerson &person, bool selected);
    V2Item *ttDeptRow(const VaduMetrics &m, const people_v2::TimeDept &dept, bool selected);
    V2Item *ttReconRow(const VaduMetrics &m, const people_v2::TimeRecon &recon, bool selected);
    V2Item *ttDailyRow(const VaduMetrics &m, const people_v2::TimeDay &day, bool selected);
    V2Item *ttDoing(const VaduMetrics &m, const people_v2::TimePerson &person);
    /// The live timer and day cells: their texts and bar set again, and repainted alone, at
    /// each clock pulse.
    V2Item *ttTimerCell(const VaduMetrics &m, const people_v2::TimePerson &person);
    V2Item *ttDayCell(const VaduMetrics &m, const people_v2::TimePerson &person);
    /// The server's time now in epoch milliseconds.
    [[nodiscard]] qint64 nowMs() const;
    /// Minutes worked so far, the open period running on.
    [[nodiscard]] double ttWorked(const people_v2::TimePerson &person) const;
    /// The running time of the current activity, or "" without a start.
    [[nodiscard]] QString ttTimer(const people_v2::TimePerson &person) const;
    /// Whole minutes as "N min" below an hour, else "HhMM".
    [[nodiscard]] static QString toClock(double minutes);
    /// A planned time as (total, planned, over); none without one.
    struct TtSt {
        double total = 0;
        double planned = 0;
        bool over = false;
    };
    [[nodiscard]] std::optional<TtSt> ttSt(const std::optional<people_v2::TimePlan> &st) const;
    [[nodiscard]] QString ttStText(const TtSt &st) const;
    /// The state tone of a person: over plan, idle, on a break, else working.
    [[nodiscard]] static QColor ttStateColor(const people_v2::TimePerson &person);
    /// The tone word of a day cell's bar: green, amber or red.
    [[nodiscard]] static QString ttDayTone(double worked, double exec);
    void openTtDaily(const people_v2::TimeDay &day);
    void openTtRecon(const people_v2::TimeRecon &recon);
    void openTtDept(const people_v2::TimeDept &dept);
    void openTtPerson(const people_v2::TimePerson &person);
    /// The payload's month facts, in order.
    [[nodiscard]] QList<PeopleBlocks::Fact> monthFacts() const;
    /// One label and value line of the activity card.
    [[nodiscard]] static VaduPart kv(VaduModalKit &kit, const QString &label, const QString &value);
    /// The activity card of these lines (red when `alert`).
    [[nodiscard]] static VaduPart card(QList<VaduPart> lines, bool alert);

    // ---- shared pieces
    /// The icon of a table name (`Fa::icon`), or `fallback` when the table has none.
    [[nodiscard]] static VaduIcon named(const char *name, VaduIcon fallback);
    /// `child` at its natural width (at most the width given) at the left or right of its cell.
    [[nodiscard]] static V2Item *alignIn(V2Item *child, Qt::Alignment align);
    /// A pulse line's element and the function that brings it to the pulse's time in place.
    struct Pulsed {
        V2Item *item = nullptr;
        std::function<void()> update;
    };
    /// A line made once by `make` and brought up to date in place at each clock pulse of the
    /// view: only the parts that change repaint.
    V2Item *pulseLine(const std::function<Pulsed()> &make);
    /// Fills a bar of `toBar` for another tone and value; repaints only when either changed.
    static void setBar(V2Item *bar, const QString &tone, double value);
    /// Columns side by side by weight (round(weight × 100)), 10 px apart, at full height.
    V2Item *cols3(QList<std::pair<double, V2Item *>> columns);
    /// A small pill in the tone's colours, an optional icon first, `right` px after it.
    V2Item *flag(const VaduMetrics &m, const QString &text, const QString &tone,
                 std::optional<VaduIcon> icon = {}, qreal right = 6);
    /// (background, foreground) of a tone word in the current theme.
    [[nodiscard]] std::pair<QColor, QColor> flagTone(const QString &tone) const;
    /// A square photo tile over its fallback glyph.
    V2Item *thumb(const VaduMetrics &m, const QString &photo, VaduIcon glyph,
                  std::optional<qreal> size = {});
    /// One line of pieces (texts and elements), cut at its end.
    V2Item *inlineLine(const VaduMetrics &m, QList<V2Item *> pieces);
    /// A text piece of an inline line in its base style (`fsS`, 600, muted) or its own.
    V2Text *inlineText(const VaduMetrics &m, const QString &text, std::optional<QColor> color = {},
                       std::optional<int> weight = {});
    /// The zone with its location glyph, as pieces of an inline line.
    QList<V2Item *> zoneSpan(const VaduMetrics &m, const QString &zone);
    /// A gradient from the theme's tint at the left to `surface` at `stop` of the width.
    [[nodiscard]] V2Box::Gradient wash(QColor light, QColor dark, qreal stop) const;
    /// A thin bar filled over `value` percent.
    V2Item *toBar(const QString &tone, double value);
    /// A line height for `lines` lines of text.
    [[nodiscard]] static qreal toRowH(const VaduMetrics &m, int lines, qreal mid = 0,
                                      qreal top = 0);
    /// A number of the payload in the view's language.
    [[nodiscard]] QString toNum(double value) const;
    /// The payload's `labels` entry under `key`.
    [[nodiscard]] QString lb(const QString &key) const;

    // ---- sheets
    void openSkZone(const people_v2::StockZone &zone);
    void openSkAlert(const people_v2::StockAlert &alert);
    void openSkOrder(const people_v2::StockOrder &order);
    void openSkPurch(const people_v2::StockPurchase &purchase);
    void openSkMove(const people_v2::StockMove &move);
    [[nodiscard]] QList<PeopleBlocks::Fact>
    skItemFacts(const people_v2::StockItemFacts &item) const;
    [[nodiscard]] QList<VaduPart> skItemMoves(const QString &itemId) const;
    [[nodiscard]] static VaduV2Head iconHead(VaduIcon glyph, const QString &kicker,
                                             const QString &name, const QString &info);
    [[nodiscard]] static kjson::Object person(const people_v2::StockWho &who);
    /// An avatar's map of a name, photo and initial ("?" for a blank name).
    [[nodiscard]] static kjson::Object person(const QString &name, const QString &photo,
                                              const QString &initial);
    /// The sheet head's picture of a record with a photo (none without).
    [[nodiscard]] static std::optional<kjson::Object> itemFace(const QString &name,
                                                               const QString &photo);
    [[nodiscard]] static VaduPart desc(const QString &text);

private:
    QList<V2Line> moveLines(const VaduMetrics &m);

    PeopleV2View &m_view;
    PeopleBlocks m_blocks;
};
