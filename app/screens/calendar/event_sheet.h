#pragma once

#include "screens/calendar/model/calendar_item_detail.h"

#include <QWidget>

#include <QCoro/QCoroTask>

/// The detail of a calendar event: its type and status chips, the title, the time, place,
/// people and calendar lines, the description and, for a trusted address, the web button. All
/// texts are the server's, shown as plain text. Owned by its overlay; UI thread.
class KCalEventSheet final : public QWidget {
    Q_OBJECT
public:
    explicit KCalEventSheet(const CalendarItemDetail &item, QWidget *parent = nullptr);
};

/// Shows the event sheet over `context`'s window; completes when it closes.
QCoro::Task<void> kShowCalendarEventSheet(QWidget *context, CalendarItemDetail item);
