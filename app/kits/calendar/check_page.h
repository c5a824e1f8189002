#pragma once

#include "kits/calendar/labels.h"

#include <QWidget>

class KCalWeekView;
class KAppBar;

/// The calendar kit's check page for QA runs, until the calendar screen hosts the kit: a fixed
/// busy week (Sunday 28 April 2024, today Wednesday 1 May at 10:30) with holidays, a working
/// day, overlapping meetings, visits and tasks, in the session's language. A tapped day head
/// shows that day; the title bar's button goes back to the week. Owned by its navigator; UI
/// thread.
class KCalCheckPage final : public QWidget {
    Q_OBJECT
public:
    explicit KCalCheckPage(bool dayView, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDays(bool dayView, QDate day);

    KCalLabels m_labels;
    KAppBar *m_title;
    QWidget *m_legend;
    QWidget *m_compactLegend;
    KCalWeekView *m_view;
};
