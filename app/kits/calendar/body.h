#pragma once

#include "kits/calendar/labels.h"
#include "kits/calendar/model.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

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
