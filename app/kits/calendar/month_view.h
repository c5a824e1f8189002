#pragma once

#include "kits/calendar/calendar.h"
#include "kits/calendar/month_layout.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class KCalCellScroll;
class KCalTipTimer;
class QScrollArea;

/// What the month grid and the month list show: the month that holds `anchor`. `today` comes
/// from the host's clock.
struct KCalMonthInputs {
    QDate anchor;
    QDate today;
    QList<KCalItem> items;
    KCalLabels labels;
    QHash<QString, KCalDayMark> marks; ///< by "YYYY-MM-DD" (`kcalYmd`)
    QSet<int> workdays{1, 2, 3, 4, 5}; ///< weekday numbers, 1 = Monday
    std::function<void(const KCalItem &)> onItem;
    std::function<void(QDate)> onDay;
};

class KCalMonthView;

/// One week row of the month grid: seven day cells (day strip, the band where the bars lie,
/// the day's list) and the bars of the multi-day items over them. Its height is the one the
/// grid gives it; what does not fit is cut off at its bottom edge. Owned by its month view;
/// UI thread.
class KCalMonthWeek final : public QWidget {
    Q_OBJECT
public:
    KCalMonthWeek(KCalMonthView *view, int index);

    [[nodiscard]] QDate firstDay() const;
    /// The bars of this week, including those a narrow grid does not draw.
    [[nodiscard]] const QList<KCalSegment> &segments() const;
    /// True when a segment is drawn (a narrow grid leaves out lanes 2 and higher).
    [[nodiscard]] bool drawsSegment(const KCalSegment &segment) const;
    /// The height of the empty band under the day strips.
    [[nodiscard]] int bandHeight() const;
    /// The rectangle of a day cell (column 0 = Sunday) and of its day chip.
    [[nodiscard]] QRectF cellRect(int column) const;
    [[nodiscard]] QRectF chipRect(int column) const;
    /// The day chip's text: the day's number, on the 1st the month's first-day label.
    [[nodiscard]] QString chipText(int column) const;
    /// The list of a day's one-day items; none when the day has none.
    [[nodiscard]] KCalCellScroll *cellList(int column) const { return m_lists.value(column); }

    void placeLists();
    /// Makes the day lists again from the view's current inputs (the row itself stays).
    void fill();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Strip;
    [[nodiscard]] Strip stripOf(int column) const;
    [[nodiscard]] int segmentAt(QPointF pos) const;
    [[nodiscard]] int chipAt(QPointF pos) const;
    void paintCell(QPainter &p, int column) const;
    void paintBar(QPainter &p, const KCalSegment &segment) const;

    KCalMonthView *m_view;
    int m_index;
    QList<KCalCellScroll *> m_lists;
    KCalTipTimer *m_tip;
};

/// The calendar's month grid: a header with the weekday names over six week rows, Sunday
/// first. Items of one day are listed in their day's cell; items over several days are bars
/// across the cells, with an arrow at an end that goes on into another week. Rows are at
/// least 86, 96 or 104 px high by width and fill the height; when six rows do not fit they
/// scroll under the header. Taps on a day chip run `onDay`, on an item `onItem`. Everything
/// is derived from the inputs on every change. Owned by its parent; UI thread.
class KCalMonthView final : public QWidget {
    Q_OBJECT
public:
    explicit KCalMonthView(KCalMonthInputs inputs, QWidget *parent = nullptr);
    ~KCalMonthView() override;

    void setInputs(KCalMonthInputs inputs);
    [[nodiscard]] const KCalMonthInputs &inputs() const { return m_inputs; }
    [[nodiscard]] const KCalMonthLayout &placement() const { return m_layout; }

    /// True when the grid is laid out for a width below 640 px.
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    [[nodiscard]] int rowHeight() const { return m_rowHeight; }
    [[nodiscard]] KCalMonthWeek *week(int index) const { return m_weeks.value(index); }
    /// The scroll area of the week rows (view key "cal-month-rows").
    [[nodiscard]] QScrollArea *rowsArea() const { return m_rowsArea; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class KCalMonthWeek;
    class Header;

    void rebuild();
    void relayout();

    KCalMonthInputs m_inputs;
    KCalMonthLayout m_layout;
    Header *m_header;
    QScrollArea *m_rowsArea;
    QWidget *m_rows;
    QList<KCalMonthWeek *> m_weeks;
    bool m_narrow = false;
    bool m_built = false;
    int m_rowHeight = 0;
};

/// Paints the seven short weekday names, Sunday first, each centred in a seventh of `area`:
/// Sunday red, Saturday blue, the others grey. A name too wide for its column is cut off, or
/// shrunk to fit when `shrinkToFit`.
void kcalPaintWeekdayRow(QPainter &p, const QRectF &area, const KCalLabels &labels,
                         const QFont &font, bool shrinkToFit = false);
