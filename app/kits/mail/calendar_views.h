#pragma once

// The mail calendar's views: the month grid with its bars and mini chips, the selected day's
// rows, the month list and the year overview with its heat map, each one painted widget with
// its own hit testing, and the layout rules they share as pure functions.

#include "kits/mail/calendar_page.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace velmail {

/// The calendar's day colours in one theme.
struct CalTheme {
    QColor sun;
    QColor sat;
    QColor sunBg;
    QColor satBg;
    QColor heat[3];
    /// The weekdays-only chip when on.
    KToneColors chipOn;

    [[nodiscard]] static CalTheme of(bool dark);
};

/// One multi-day entry's bar in a week row.
struct CalBar {
    int column = 0;
    int span = 1;
    bool contL = false;
    bool contR = false;
    CalEntry entry;
    int lane = 0;

    /// "‹ " when it goes on to the left, the title, " ›" when it goes on to the right.
    [[nodiscard]] QString text() const;
};

/// The days a week row shows from its Sunday: seven, or Monday to Friday.
[[nodiscard]] QList<QDate> calShownDays(QDate weekStart, bool workdaysOnly);
/// The bars of the multi-day entries in the week from `weekStart`, ordered by column (longer
/// first), each in the first lane free at its column.
[[nodiscard]] QList<CalBar> calWeekBars(const QList<CalEntry> &multi, QDate weekStart,
                                        bool workdaysOnly);
[[nodiscard]] int calLaneCount(const QList<CalBar> &bars);
/// A week row's height for its lanes: 78 to 220 pixels.
[[nodiscard]] int calRowHeight(int lanes);
/// How many mini chips fit in a cell of that row, at most `entries`.
[[nodiscard]] int calChipCount(int rowHeight, int lanes, int entries);
/// A day's one-day entries in the grid's order: untimed first, then by start, then by title.
void calSortCell(QList<CalEntry> &entries);
/// The selected day moved by one month (one year in the year view), the day of month at most 28
/// when it was larger.
[[nodiscard]] QDate calStep(QDate day, int delta, bool yearView);
/// The toolbar's period title.
[[nodiscard]] QString calTitle(const QString &mode, QDate day, const QString &language);
/// A grid cell's label: the month and day on the 1st, else the day.
[[nodiscard]] QString calCellLabel(QDate day, const QString &language);
/// Entries per day of `year` (an entry counts on every day it covers, at most 400 walked).
[[nodiscard]] QHash<QString, int> calHeatCounts(const QList<CalEntry> &entries, int year);
/// Months per row of the year overview at `width`.
[[nodiscard]] int calYearPerRow(int width);
/// The heat level (0 none, 1 … 3) of a count.
[[nodiscard]] int calHeatLevel(int count);

/// What the views call back into the screen for.
struct CalHooks {
    std::function<void(QDate)> select;
    /// Select the day and show the month view.
    std::function<void(QDate)> openMonth;
    std::function<void(const CalEntry &)> edit;
    std::function<void(const CalEntry &)> menu;
    std::function<void(QDate)> createOn;
};

/// The tap, right-click and press-and-hold (500 ms) of a painted view, in widget coordinates.
class CalPaintedView : public QWidget {
    Q_OBJECT
public:
    explicit CalPaintedView(QWidget *parent = nullptr);
    static constexpr int kHoldMs = 500;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    virtual void tapAt(QPoint point) = 0;
    virtual void holdAt(QPoint point) { Q_UNUSED(point); }
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    /// Keeps the height the width asks for (the scroll's column does not ask by itself).
    void resizeEvent(QResizeEvent *event) override;

private:
    QTimer *m_hold;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_held = false;
};

/// The weekday header and the six week rows of the selected month.
class CalMonthGrid final : public CalPaintedView {
    Q_OBJECT
public:
    static constexpr int kHeader = 28;
    static constexpr int kLabelRow = 22;
    static constexpr int kLane = 16;
    static constexpr int kBarHeight = 15;

    CalMonthGrid(QList<CalEntry> entries, QDate selected, bool workdaysOnly, CalHooks hooks,
                 QWidget *parent = nullptr);

    [[nodiscard]] int heightForWidth(int width) const override;
    /// The week rows as laid out: their tops, heights and bars.
    struct Row {
        QDate start;
        int top = 0;
        int height = 0;
        int lanes = 0;
        QList<CalBar> bars;
    };
    [[nodiscard]] const QList<Row> &rows() const { return m_rows; }
    [[nodiscard]] QList<QDate> shownDays(const Row &row) const;
    /// Where a day's cell is; empty when it is not shown.
    [[nodiscard]] QRect cellRect(QDate day) const;
    /// Where a bar is drawn in its row.
    [[nodiscard]] QRect barRect(const Row &row, const CalBar &bar) const;
    /// The mini chips a cell shows: the entries, and whether the last is faded.
    struct Chips {
        QList<CalEntry> shown;
        bool lastFaded = false;
    };
    [[nodiscard]] Chips chipsOf(QDate day) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void tapAt(QPoint point) override;
    void holdAt(QPoint point) override;

private:
    [[nodiscard]] double cellWidth() const;
    [[nodiscard]] const CalBar *barAt(QPoint point) const;
    [[nodiscard]] std::optional<QDate> dayAt(QPoint point) const;

    QList<CalEntry> m_entries;
    QList<CalEntry> m_multi;
    QHash<QString, QList<CalEntry>> m_single;
    QDate m_selected;
    QDate m_first;
    bool m_workdays;
    CalHooks m_hooks;
    QList<Row> m_rows;
};

/// One row of the selected day's list: an entry, or the now line.
struct CalDayItem {
    std::optional<CalEntry> entry;
    /// The now line: its "HH:MM".
    QString now;
};
/// The rows of `day`: its entries, with the now line when it is `today`.
[[nodiscard]] QList<CalDayItem> calDayItems(const QList<CalEntry> &entries, QDate day, QDate today,
                                            int nowMinute);
/// A day row's time column: `cal_allday`, or the start (and end) as `_kTime`.
[[nodiscard]] QStringList calRowTimes(const CalEntry &entry);

/// The selected day's rows, measured and painted in one widget.
class CalDayRows final : public CalPaintedView {
    Q_OBJECT
public:
    static constexpr int kTimeColumn = 64;
    static constexpr int kNowRow = 24;

    CalDayRows(QList<CalDayItem> items, CalHooks hooks, QWidget *parent = nullptr);
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] const QList<CalDayItem> &items() const { return m_items; }
    /// The height of item `index`.
    [[nodiscard]] int rowHeight(int index) const;
    [[nodiscard]] QRect rowRect(int index) const;
    /// The "more" button of an entry row.
    [[nodiscard]] QRect moreRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void tapAt(QPoint point) override;
    void holdAt(QPoint point) override;

private:
    [[nodiscard]] int indexAt(QPoint point) const;
    QList<CalDayItem> m_items;
    CalHooks m_hooks;
};

/// A month-list row's time text: the day range as "M/D – M/D", `cal_allday` or the start.
[[nodiscard]] QString calListTime(const CalEntry &entry);

/// The days of the selected month that have entries, each with its rows.
class CalMonthList final : public CalPaintedView {
    Q_OBJECT
public:
    static constexpr int kDayColumn = 62;
    static constexpr int kTimeColumn = 84;
    static constexpr int kRow = 40;

    CalMonthList(const QList<CalEntry> &entries, QDate selected, bool workdaysOnly, CalHooks hooks,
                 QWidget *parent = nullptr);
    [[nodiscard]] int heightForWidth(int width) const override;
    struct Day {
        QDate day;
        QList<CalEntry> entries;
        int top = 0;
        int height = 0;
    };
    [[nodiscard]] const QList<Day> &days() const { return m_days; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void tapAt(QPoint point) override;
    void holdAt(QPoint point) override;

private:
    /// The day and the entry row (-1 for the day column) under `point`.
    [[nodiscard]] std::optional<std::pair<int, int>> hit(QPoint point) const;
    QList<Day> m_days;
    CalHooks m_hooks;
    int m_bottom = 0;
};

/// The twelve months of the selected year with the heat of busy days, and the legend.
class CalYearView final : public CalPaintedView {
    Q_OBJECT
public:
    CalYearView(const QList<CalEntry> &entries, QDate selected, bool workdaysOnly, CalHooks hooks,
                QWidget *parent = nullptr);
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] const QHash<QString, int> &counts() const { return m_counts; }
    /// The circle of a day in its month block at the current width; empty when not shown.
    [[nodiscard]] QRect dayRect(QDate day) const;
    /// The header of month `month` (1 … 12).
    [[nodiscard]] QRect headerRect(int month) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void tapAt(QPoint point) override;
    bool event(QEvent *event) override;

private:
    struct Geometry {
        int perRow = 2;
        double monthWidth = 0;
        double cellWidth = 0;
        int circle = 16;
        int blockHeight = 0;
        int columns = 7;
    };
    [[nodiscard]] Geometry geometry(int width) const;
    [[nodiscard]] QPoint blockOrigin(int month, const Geometry &g) const;
    [[nodiscard]] std::optional<QDate> dayAt(QPoint point) const;
    [[nodiscard]] QString tipOf(QDate day) const;

    QHash<QString, int> m_counts;
    QDate m_selected;
    bool m_workdays;
    CalHooks m_hooks;
};

} // namespace velmail
