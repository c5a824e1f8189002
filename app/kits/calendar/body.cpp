/*
 * Shows one calendar view at a time and feeds it from a single set of inputs. setInputs stores the
 * inputs, converts them to what the chosen view needs, and either updates the shown view, when it
 * is already of the right class, or hands a new one to present. The typed accessors make that
 * decision possible, as each gives null when another kind is shown.
 */
#include "kits/calendar/calendar.h"

#include "kits/calendar/list_view.h"
#include "kits/calendar/month_layout.h"
#include "kits/calendar/month_view.h"
#include "kits/calendar/week_view.h"
#include "kits/calendar/year_view.h"

#include <QVBoxLayout>

namespace {

KCalWeekInputs weekInputsOf(const VelmarCalendarInputs &in)
{
    KCalWeekInputs out;
    const QDate anchor = in.anchor.date();
    // The day view gets no onDay handler; only the week passes it on.
    if (in.view == KCalView::Day) {
        out.days = {anchor};
    } else {
        // Always all seven days, whatever the working days are.
        const QDate sunday = kcalSunday(anchor);
        // Counts from the first day: a week starting on Sunday 28 April 2024 ends on Saturday 4
        // May.
        for (int i = 0; i < 7; ++i)
            out.days << sunday.addDays(i);
        out.onDay = in.onDay;
    }
    out.items = in.items;
    out.labels = in.labels;
    out.today = in.today;
    out.now = in.now;
    out.marks = in.marks;
    out.onItem = in.onItem;
    return out;
}

// Feeds both the month grid and the month list.
KCalMonthInputs monthInputsOf(const VelmarCalendarInputs &in)
{
    KCalMonthInputs out;
    out.anchor = in.anchor.date();
    out.today = in.today;
    out.items = in.items;
    out.labels = in.labels;
    out.marks = in.marks;
    out.workdays = in.workdays;
    out.onItem = in.onItem;
    out.onDay = in.onDay;
    return out;
}

KCalYearInputs yearInputsOf(const VelmarCalendarInputs &in)
{
    KCalYearInputs out;
    // Only the anchor's year matters here, so 1 January and 31 December of one year show the same
    // page.
    out.year = in.anchor.date().year();
    out.yearCounts = in.yearCounts;
    out.labels = in.labels;
    out.today = in.today;
    out.marks = in.marks;
    out.workdays = in.workdays;
    out.onDay = in.onDay;
    out.onMonth = in.onMonth;
    return out;
}

} // namespace

VelmarCalendarBody::VelmarCalendarBody(VelmarCalendarInputs inputs, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cal-body"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Comes after the layout is made, because present adds the first view to it.
    setInputs(std::move(inputs));
}

KCalWeekView *VelmarCalendarBody::weekView() const
{
    // Null before the first view is set, after the shown view is destroyed, or when it is of
    // another class.
    return qobject_cast<KCalWeekView *>(m_current.data());
}

KCalMonthView *VelmarCalendarBody::monthView() const
{
    return qobject_cast<KCalMonthView *>(m_current.data());
}

KCalListView *VelmarCalendarBody::listView() const
{
    return qobject_cast<KCalListView *>(m_current.data());
}

KCalYearView *VelmarCalendarBody::yearView() const
{
    return qobject_cast<KCalYearView *>(m_current.data());
}

void VelmarCalendarBody::setInputs(VelmarCalendarInputs inputs)
{
    // Stored before the switch, since the conversions below read m_inputs.
    m_inputs = std::move(inputs);
    switch (m_inputs.view) {
    case KCalView::Day:
    case KCalView::Week:
        // Day and week share this branch, so going from one to the other updates the same widget
        // instead of replacing it.
        if (KCalWeekView *week = weekView())
            week->setInputs(weekInputsOf(m_inputs));
        else
            present(new KCalWeekView(weekInputsOf(m_inputs)));
        return;
    case KCalView::Month:
        if (KCalMonthView *month = monthView())
            month->setInputs(monthInputsOf(m_inputs));
        else
            present(new KCalMonthView(monthInputsOf(m_inputs)));
        return;
    case KCalView::List:
        if (KCalListView *list = listView())
            list->setInputs(monthInputsOf(m_inputs));
        else
            present(new KCalListView(monthInputsOf(m_inputs)));
        return;
    case KCalView::Year:
        if (KCalYearView *year = yearView())
            year->setInputs(yearInputsOf(m_inputs));
        else
            present(new KCalYearView(yearInputsOf(m_inputs)));
        return;
    }
}

void VelmarCalendarBody::present(QWidget *view)
{
    if (m_current) {
        // Later: the old view may be the one whose tap asked for the switch.
        m_current->hide();
        // The old view lives until control is back in the event loop; leaving the layout now keeps
        // it from being laid out beside the new one.
        layout()->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = view;
    // The view was created without a parent; adding it to the layout makes this widget its owner.
    layout()->addWidget(view);
}
