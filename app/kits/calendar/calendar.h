#pragma once

// The face of the calendar kit: the calendar's model and texts, the body that shows a day,
// week, month, year or list, the item line, the toolbar and the kit's check page. Nothing else
// of this folder is seen outside it.

#include "ui/theme/roles.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QWidget>

#include <boost/json/object.hpp>
#include <functional>
#include <optional>

/// The calendar kit's five views, in the order of its view switch.
enum class KCalView { Day, Week, Month, List, Year };

/// One calendar entry as the kit draws it. The host builds it from its page model; the kit only
/// reads it. Times are local wall-clock times: every day decision compares calendar dates and
/// times of day, never durations, so a daylight-saving change moves nothing to another day.
/// Value type, any thread.
struct KCalItem {
    QString id;
    QString title;
    QDateTime start;
    std::optional<QDateTime> end;
    bool allDay = false;
    bool timed = false; ///< the item has an explicit time of day
    bool task = false;  ///< a task, demand or ticket: listed with the day, after the others
    QColor accent = KTone::kChosen;
    QString icon; ///< Font Awesome class list of the item's kind
    bool closed = false;
    QString subtitle;
    QString scope; ///< "internal", "external", "visitor" or anything else (no badge)
    int visitorCount = 0;
    boost::json::object raw; ///< the item's own JSON, for the host's handlers

    /// The calendar date of the start.
    [[nodiscard]] QDate startDay() const;
    /// The calendar date of the end (an end at exactly midnight belongs to the day before);
    /// `startDay()` when there is no end after the start or it would fall before it.
    [[nodiscard]] QDate endDay() const;
    /// True when the item covers more than its start day.
    [[nodiscard]] bool spansDays() const { return endDay() > startDay(); }
    /// True when the item is shown in the all-day row of the day and week views rather than as
    /// a block in the hour grid: all-day, a task, without a time of day, or over several days.
    [[nodiscard]] bool isBanner() const { return allDay || task || !timed || spansDays(); }
    /// The copy shown as an all-day line: all-day and timed set, the task flag cleared.
    [[nodiscard]] KCalItem asAllDay() const;
};

/// A mark on one day: a public holiday (with its name and colour) or a company working day on a
/// day that would be off. Value type.
struct KCalDayMark {
    QString name;
    bool holiday = false;
    QColor color = KRole::kDanger;
};

/// Order of items within a day: all-day first, then the other items, then tasks; within a rank
/// by start, then by title in plain code-unit order (capitals before small letters). Negative,
/// zero or positive, as a comparison.
[[nodiscard]] int kcalCompare(const KCalItem &a, const KCalItem &b);

/// The day key of the kit's maps: "YYYY-MM-DD", the year padded to four digits.
[[nodiscard]] QString kcalYmd(QDate day);
[[nodiscard]] inline QString kcalYmd(const QDateTime &moment)
{
    return kcalYmd(moment.date());
}

/// A local date and time as milliseconds on one continuous wall-clock scale (days times 24 h
/// plus the time of day), for comparing and subtracting wall-clock times without time-zone
/// conversions.
[[nodiscard]] qint64 kcalWallMs(const QDateTime &moment);

namespace kcal_detail {
struct LabelTable;
}

/// Every text of the calendar kit in one of its four languages ("pt", "en", "tl", "ja"). A
/// small constant value: the host makes one with `of` from the session language and hands it
/// to the kit's views, which hold no texts of their own. The texts come from the kit's data
/// file. Value type, any thread once the first one is made.
class KCalLabels final {
public:
    /// Japanese.
    KCalLabels();

    /// The labels for a language code: lower-cased, "pt…" Portuguese, "en…" English, "tl…" or
    /// "fil…" Tagalog, anything else ("jp", "ja", "zh", "") Japanese.
    [[nodiscard]] static KCalLabels of(const QString &code);

    /// "pt", "en", "tl" or "ja".
    [[nodiscard]] QString lang() const;

    /// A time of day: "09:05", or in Japanese "午前 0:05", "午後 1:45" (hour 0 reads 0).
    [[nodiscard]] QString time(QTime t) const;
    [[nodiscard]] QString time(const QDateTime &t) const { return time(t.time()); }
    /// The label of an hour row (0 to 23): "08:00", or in Japanese "午前 12時" for 0.
    [[nodiscard]] QString hour(int h) const;
    /// Short weekday name, 0 = Sunday to 6 = Saturday.
    [[nodiscard]] QString weekdayShort(int index) const;
    /// The name of a company working day on a day that would be off.
    [[nodiscard]] QString workday() const;

    [[nodiscard]] QString day() const;
    [[nodiscard]] QString week() const;
    [[nodiscard]] QString month() const;
    [[nodiscard]] QString list() const;
    [[nodiscard]] QString year() const;
    [[nodiscard]] QString today() const;
    [[nodiscard]] QString prev() const;
    [[nodiscard]] QString next() const;
    [[nodiscard]] QString allDay() const;
    [[nodiscard]] QString emptyMonth() const;
    [[nodiscard]] QString holidayLegend() const;
    [[nodiscard]] QString itemsLegend() const;
    [[nodiscard]] QString scopeInternal() const;
    [[nodiscard]] QString scopeVisitor() const;
    [[nodiscard]] QString scopeExternal() const;
    [[nodiscard]] QString scopeInternalShort() const;
    [[nodiscard]] QString scopeVisitorShort() const;
    [[nodiscard]] QString scopeExternalShort() const;
    [[nodiscard]] QString scopeVisitorLegend() const;
    [[nodiscard]] QString scopeLegend() const;

    /// The toolbar title of a period: kind "year", "week" (from `weekStart`, else from `date`,
    /// to six days later), "day", anything else the month.
    [[nodiscard]] QString title(QStringView kind, QDate date,
                                std::optional<QDate> weekStart = std::nullopt) const;
    /// The month's name, 1 to 12, first letter capitalised ("Março", "March", "3月").
    [[nodiscard]] QString monthName(int month) const;
    /// The label of a month's first day in the month grid ("1 mar.", "Mar 1", "3月1日").
    [[nodiscard]] QString firstOfMonth(QDate date) const;
    /// A number of items ("1 item", "0 itens", "3件").
    [[nodiscard]] QString items(int n) const;
    /// A number of visitors ("1 pessoa", "3 people", "3名").
    [[nodiscard]] QString visitorCount(int n) const;

private:
    explicit KCalLabels(const kcal_detail::LabelTable *table);
    [[nodiscard]] QString text(const char *key) const;

    const kcal_detail::LabelTable *m_table;
};

class KCalListView;
class KCalMonthView;
class KCalWeekView;
class KCalYearView;

/// Everything the calendar body shows; the host gives it and the kit never changes it.
struct VelmarCalendarInputs {
    KCalView view = KCalView::Month;
    QDateTime anchor; ///< the day, week, month or year that holds it is shown
    QDate today;
    QDateTime now;
    QList<KCalItem> items;
    KCalLabels labels;
    QHash<QString, KCalDayMark> marks; ///< by "YYYY-MM-DD"
    QSet<int> workdays{1, 2, 3, 4, 5}; ///< weekday numbers, 1 = Monday
    QHash<QString, int> yearCounts;    ///< by "YYYY-MM-DD", for the year view
    std::function<void(const KCalItem &)> onItem;
    std::function<void(QDate)> onDay;
    std::function<void(QDate)> onMonth;
};

/// The calendar's body: the day or week view (one view class, kept while switching between
/// the two so its scroll position stays), the month grid, the month list or the year,
/// chosen by `view`. A switch to another kind of view deletes the shown one. Owned by its
/// parent; UI thread.
class VelmarCalendarBody final : public QWidget {
    Q_OBJECT
public:
    explicit VelmarCalendarBody(VelmarCalendarInputs inputs, QWidget *parent = nullptr);

    void setInputs(VelmarCalendarInputs inputs);
    [[nodiscard]] const VelmarCalendarInputs &inputs() const { return m_inputs; }

    /// The shown view (one of the four below).
    [[nodiscard]] QWidget *current() const { return m_current; }
    [[nodiscard]] KCalWeekView *weekView() const;
    [[nodiscard]] KCalMonthView *monthView() const;
    [[nodiscard]] KCalListView *listView() const;
    [[nodiscard]] KCalYearView *yearView() const;

private:
    void present(QWidget *view);

    VelmarCalendarInputs m_inputs;
    QPointer<QWidget> m_current;
};

class KCalTipTimer;
class QPainter;

/// What the small badge that marks an item as external, visitor or internal shows. Other
/// scopes (the empty one too) show nothing and take no room. The badge is a chip in
/// `kcalScopeBadgeStyle`, painted by the views that draw items themselves
/// (`kcalPaintScopeBadge`) and as a chip label (`kcalScopeBadge`). Value.
struct KCalScopeMark {
    QString scope;
    bool compact = false;
    int visitorCount = 0;
    bool verbose = false; ///< the visitor count in words ("Vis 3 people")
};

/// True for the three scopes that have a badge.
[[nodiscard]] bool kcalHasScopeBadge(const QString &scope);
/// The badge's text ("Ext", "Vis3", "Vis 3 people", "来3"); empty for other scopes.
[[nodiscard]] QString kcalScopeBadgeText(const KCalScopeMark &mark, const KCalLabels &labels);
/// The tool tip: the scope's long text, for visitors with a count " · " and the count.
[[nodiscard]] QString kcalScopeBadgeToolTip(const KCalScopeMark &mark, const KCalLabels &labels);
/// The room the badge takes, its trailing gap included; 0 for other scopes.
[[nodiscard]] int kcalScopeBadgeWidth(const KCalScopeMark &mark, const KCalLabels &labels);
[[nodiscard]] int kcalScopeBadgeHeight(bool compact);
/// Paints the badge with its top left at `at`, vertically centred on a line of `lineHeight`;
/// returns the room taken (as `kcalScopeBadgeWidth`).
int kcalPaintScopeBadge(QPainter &p, QPointF at, qreal lineHeight, const KCalScopeMark &mark,
                        const KCalLabels &labels);
/// The badge as a chip label with its tool tip, hidden for other scopes; its trailing gap is
/// the layout's. Owned by `parent`; UI thread.
[[nodiscard]] QWidget *kcalScopeBadge(const KCalScopeMark &mark, const KCalLabels &labels,
                                      QWidget *parent = nullptr);

/// One item as a single line: in a month cell and in the all-day row of the day and week
/// views. Compact: a 15 px tinted chip with the badge and the title. Otherwise 19 px high: an
/// all-day item is a chip in its accent colour with a white title, a task or an item without
/// a time shows its icon, a timed item a dot and its start time. A closed item is struck
/// through at 60 % opacity. Tapping runs `onTap`; the title and subtitle show as a tool tip
/// after 600 ms. Owned by its parent; UI thread.
class KCalItemLine final : public QWidget {
    Q_OBJECT
public:
    KCalItemLine(KCalItem item, const KCalLabels &labels, bool past, bool compact,
                 std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] const KCalItem &item() const { return m_item; }
    /// The tool tip text: the title and, on a second line, the subtitle when not empty.
    [[nodiscard]] static QString tipOf(const KCalItem &item);

    /// The height of one line (scaled with the text).
    [[nodiscard]] static int lineHeight(bool compact);
    /// Paints `item` as a line filling `area` (the painter's state is kept).
    static void paintLine(QPainter &p, const QRectF &area, const KCalItem &item,
                          const KCalLabels &labels, bool past, bool compact);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    KCalItem m_item;
    KCalLabels m_labels;
    bool m_past;
    bool m_compact;
    std::function<void()> m_onTap;
    KCalTipTimer *m_tip;
};

/// A day cell's items as lines painted by one widget, each as `KCalItemLine` draws it, one
/// under the other with nothing between them. Tapping a line runs `onTap` with its item (a
/// copy: the handler may replace the list); resting on a line shows its tool tip. A screen
/// reader sees one button per line, named by its title. Owned by its parent; UI thread.
class KCalLineList final : public QWidget {
    Q_OBJECT
public:
    KCalLineList(QList<KCalItem> items, const KCalLabels &labels, bool past, bool compact,
                 std::function<void(const KCalItem &)> onTap, QWidget *parent = nullptr);

    [[nodiscard]] int count() const { return int(m_items.size()); }
    [[nodiscard]] const KCalItem &item(int index) const { return m_items.at(index); }
    /// Line `index`'s rectangle in this widget.
    [[nodiscard]] QRect lineRect(int index) const;
    /// The line under `pos`, or -1.
    [[nodiscard]] int lineAt(QPoint pos) const;
    /// Runs the tap of line `index` (as a click on it would).
    void press(int index);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QList<KCalItem> m_items;
    KCalLabels m_labels;
    bool m_past;
    bool m_compact;
    std::function<void(const KCalItem &)> m_onTap;
    KCalTipTimer *m_tip;
    int m_pressed = -1;
    mutable int m_naturalWidth = -1;
};

/// The legend of the three scopes (external, internal, visitor): each badge followed by its
/// text, or the badges alone when compact. Its accessible name names all three. Owned by its
/// parent; UI thread.
class KCalScopeLegend final : public QWidget {
    Q_OBJECT
public:
    KCalScopeLegend(const KCalLabels &labels, bool compact, QWidget *parent = nullptr);
};

class KActionButton;
class QAbstractButton;

/// The five-way view switch of the calendar toolbar: one painted segmented control, Day to
/// Year; the current view filled in the accent blue with white text, the others white with
/// grey text, thin dividers between. Tapping any segment (the current one too) runs `onView`.
/// Owned by its toolbar; UI thread.
class KCalViewSwitch final : public QWidget {
    Q_OBJECT
public:
    explicit KCalViewSwitch(QWidget *parent = nullptr);
    void setState(KCalView view, const KCalLabels &labels, std::function<void(KCalView)> onView);
    [[nodiscard]] KCalView view() const { return m_view; }
    /// Where a view's segment lies.
    [[nodiscard]] QRect segmentRect(KCalView view) const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QList<int> widths() const;
    [[nodiscard]] QString textOf(int segment) const;

    KCalView m_view = KCalView::Month;
    KCalLabels m_labels;
    std::function<void(KCalView)> m_onView;
};

/// The toolbar's title: one line of plain text, semi-bold, near-black, in the size the toolbar
/// sets (at the user's text scale). Owned by its toolbar; UI thread.
class KCalTitle final : public QWidget {
    Q_OBJECT
public:
    explicit KCalTitle(QWidget *parent = nullptr);
    void setText(const QString &text);
    [[nodiscard]] QString text() const { return m_text; }
    /// The size before the text scale: 15, 16 or 18.
    void setPixelSize(int px);
    [[nodiscard]] int pixelSize() const { return m_px; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont shownFont() const;

    QString m_text;
    int m_px = 16;
};

/// What the calendar toolbar shows and does. The host's `leading` controls stand before the
/// Today button, its `trailing` controls after the view switch; the toolbar takes them over
/// (parenting them) and deletes those a later `setInputs` no longer names.
struct KCalToolbarInputs {
    KCalView view = KCalView::Month;
    QDateTime anchor;
    KCalLabels labels;
    std::function<void(KCalView)> onView;
    std::function<void()> onToday;
    std::function<void()> onPrev;
    std::function<void()> onNext;
    QList<QWidget *> leading;
    QList<QWidget *> trailing;
};

/// The calendar's toolbar: the navigation group (the host's leading controls, Today,
/// previous, next, the period's title) and the tools group (the view switch, the host's
/// trailing controls). From 760 px they share one wrapping row, navigation left and tools
/// right; below they are stacked. The title is 15, 16 or 18 px by width. A thin rule runs
/// along the bottom. Its height follows its width. Owned by its parent; UI thread.
class KCalToolbar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOneRowWidth = 760;

    explicit KCalToolbar(KCalToolbarInputs inputs, QWidget *parent = nullptr);

    void setInputs(KCalToolbarInputs inputs);
    [[nodiscard]] const KCalToolbarInputs &inputs() const { return m_inputs; }

    /// The title of a view's period: the year, the week's days, the day, or the month (for
    /// the month and the list).
    [[nodiscard]] static QString titleOf(KCalView view, QDate anchor, const KCalLabels &labels);
    /// The title's pixel size for a toolbar `width` wide.
    [[nodiscard]] static int titlePixelSize(int width);

    /// View keys "cal-title", "cal-view-switch", "cal-today", "cal-prev", "cal-next".
    [[nodiscard]] KCalTitle *titleView() const { return m_title; }
    [[nodiscard]] KCalViewSwitch *viewSwitch() const { return m_switch; }
    [[nodiscard]] QAbstractButton *todayButton() const;
    [[nodiscard]] QAbstractButton *prevButton() const { return m_prev; }
    [[nodiscard]] QAbstractButton *nextButton() const { return m_next; }
    [[nodiscard]] QWidget *navigationGroup() const { return m_navigation; }
    [[nodiscard]] QWidget *toolsGroup() const { return m_tools; }
    /// True when the groups are stacked (below 760 px).
    [[nodiscard]] bool isStacked() const { return width() < kOneRowWidth; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fillGroups(const QList<QWidget *> &oldControls);
    [[nodiscard]] std::function<void()> todayAction();
    /// Places the groups for `width` (when `apply`) and returns the toolbar's height.
    int arrange(int width, bool apply) const;

    KCalToolbarInputs m_inputs;
    QWidget *m_navigation;
    QWidget *m_tools;
    KActionButton *m_today;
    QAbstractButton *m_prev;
    QAbstractButton *m_next;
    KCalTitle *m_title;
    KCalViewSwitch *m_switch;
};

class KCalToolbar;
class VelmarCalendarBody;

/// The calendar kit's check page for QA runs, until the calendar screen hosts the kit: the
/// toolbar over the body, with a fixed busy spring (today Wednesday 1 May 2024 at 10:30):
/// holidays, working days, overlapping meetings, bars over several days, visits, tasks and a
/// count of items on every working day of the year, in the session's language. It acts as the
/// host does: the toolbar switches views and pages through periods, a tapped day opens the
/// day, a tapped month's name the month. Owned by its navigator; UI thread.
class KCalCheckPage final : public QWidget {
    Q_OBJECT
public:
    explicit KCalCheckPage(KCalView view, QWidget *parent = nullptr);

    /// The view a QA route key names: "day", "month", "list", "year", otherwise the week.
    [[nodiscard]] static KCalView viewOf(const QString &key);

    [[nodiscard]] KCalToolbar *toolbar() const { return m_toolbar; }
    [[nodiscard]] VelmarCalendarBody *body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPeriod(KCalView view, QDate anchor);
    void step(int direction);

    KCalLabels m_labels;
    KCalView m_view;
    QDate m_anchor;
    bool m_compact = false;
    KCalToolbar *m_toolbar;
    VelmarCalendarBody *m_body;
};
