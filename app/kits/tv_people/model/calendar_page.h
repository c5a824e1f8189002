#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// The calendar board's page (kind "calendar_v2_tv" of tv_people_v2_page.php), read once when
/// the page arrives and drawn by `PeopleCalendarBoard`. The days, today's list and the coming
/// list name their events by id in the payload's `items` map; an id that names no event, or an
/// event that is an empty map, is left out. Nothing fails the load: a list that is no list reads
/// as empty, a map that is no map as an empty map, a record that is no map is left out; texts
/// read numbers and flags as written, whole numbers as `kjson::integer` (else 0), flags only
/// for the literal true. Value types; any thread.
namespace people_v2 {

/// Someone taking part in an event; `resp` for the one responsible.
struct CalendarPerson {
    QString name;
    QString photo;
    QString initial;
    bool resp = false;
};

/// An event of the `items` map.
struct CalendarEvent {
    /// "meeting", "absence" or any other word (an event).
    QString type;
    /// "YYYY-MM-DD" texts: the first day and the last.
    QString date;
    QString endDate;
    /// "HH:MM" texts.
    QString start;
    QString end;
    bool allDay = false;
    bool live = false;
    /// Starting soon, in `inMin` minutes.
    bool soon = false;
    qint64 inMin = 0;
    QString title;
    QString where;
    QString mode;
    QString owner;
    QString client;
    QString desc;
    QList<CalendarPerson> people;
};

/// A day of the grid.
struct CalendarDay {
    QString date;
    /// 0 Sunday … 6 Saturday.
    qint64 dow = 0;
    QString dowLabel;
    qint64 day = 0;
    qint64 month = 0;
    QString holiday;
    QString workday;
    bool today = false;
    bool past = false;
    /// Its events, in the order of its `items`.
    QList<CalendarEvent> events;
    /// How many ids `items` lists, events found or not (the day sheet's empty state).
    qsizetype ids = 0;
};

struct CalendarPage {
    /// Every day of the payload (the grid shows the first 14).
    QList<CalendarDay> days;
    /// Today's events (`today_list`) and the coming ones (`next_list`), with how many ids each
    /// list names.
    QList<CalendarEvent> today;
    QList<CalendarEvent> next;
    qsizetype todayIds = 0;
    qsizetype nextIds = 0;

    [[nodiscard]] static CalendarPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
