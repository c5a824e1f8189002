#pragma once

#include "kits/calendar/calendar.h"
#include "kits/calendar/week_layout.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QScrollArea;

/// What the day and week views show. `today` and `now` come from the host's clock, so tests
/// and pictures can fix them.
struct KCalWeekInputs {
    QList<QDate> days; ///< the columns: one day, or Sunday to Saturday
    QList<KCalItem> items;
    KCalLabels labels;
    QDate today;                       ///< earlier days are drawn as past
    QDateTime now;                     ///< the now line
    QHash<QString, KCalDayMark> marks; ///< by "YYYY-MM-DD" (`kcalYmd`)
    std::function<void(const KCalItem &)> onItem;
    std::function<void(QDate)> onDay; ///< none: the day heads are not tappable
};

/// The calendar's day and week view: a row of day heads, the all-day row (all-day items,
/// tasks, items without a time and items over several days; at most 88 px, then it scrolls)
/// and the hour grid (44 px an hour, overlapping items side by side, the red line at the
/// current time). Everything is derived from the inputs on every change; the hour grid keeps
/// its scroll position across new inputs, also when the host switches between one day and a
/// week on the same view. Owned by its parent; UI thread.
class KCalWeekView final : public QWidget {
    Q_OBJECT
public:
    explicit KCalWeekView(KCalWeekInputs inputs, QWidget *parent = nullptr);
    ~KCalWeekView() override;

    /// Shows new inputs; the scroll position of the hour grid stays.
    void setInputs(KCalWeekInputs inputs);
    [[nodiscard]] const KCalWeekInputs &inputs() const { return m_inputs; }
    /// Where the current inputs put each item.
    [[nodiscard]] const KCalWeekLayout &placement() const { return m_layout; }

    /// The hour grid's scroll area (view key "cal-week-grid") and its content.
    [[nodiscard]] QScrollArea *gridArea() const { return m_gridArea; }
    [[nodiscard]] QWidget *grid() const;
    /// The all-day row's scroll area (view key "cal-week-allday"); hidden when it has no items.
    [[nodiscard]] QScrollArea *allDayArea() const { return m_allDayArea; }
    /// The day heads (view key "cal-week-heads").
    [[nodiscard]] QWidget *heads() const;
    /// The rectangle of a day column inside the grid's content.
    [[nodiscard]] QRectF columnRect(int day) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Heads;
    class AllDayRow;
    class HourGrid;

    void rebuild();
    void alignToGridBar();

    KCalWeekInputs m_inputs;
    KCalWeekLayout m_layout;
    Heads *m_heads;
    QScrollArea *m_allDayArea;
    AllDayRow *m_allDay;
    QWidget *m_allDayLine;
    QScrollArea *m_gridArea;
    HourGrid *m_grid;
};
