#pragma once

#include "kits/calendar/labels.h"
#include "kits/calendar/model.h"

#include <QDate>
#include <QWidget>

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
