#pragma once

#include "core/json.h"
#include "screens/calendar/model/calendar_filter_blocks.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// One item of a calendar day as the page sends it. `id` is its text form, "null" when it is
/// missing or null; `subtitle` joins the non-empty `type_label` and `subtitle` with " · ";
/// `visitorCount` is a number's whole part or a text holding a decimal integer (0 for anything
/// else or beyond the range of an int). `raw` keeps the item's own map: the kit hands it back
/// to the screen, whose handlers open the item's route, web page or event sheet from it.
struct CalendarPageItem {
    QString type;
    QString eventType;
    QString id;
    QString title;
    bool explicitTime = false;
    QString time;
    QString spanEnd;
    QString accent;
    QString icon;
    bool closed = false;
    QString subtitle;
    QString scope;
    int visitorCount = 0;
    kjson::Object raw;

    /// The filter group: "meeting", "visit", "event", "demand" or "task".
    [[nodiscard]] QString group() const;

    [[nodiscard]] static CalendarPageItem fromJson(const kjson::Object &item);
};

/// A day's mark: a holiday (unless `is_holiday` is the JSON false) or a company day, with its
/// CSS colour as sent.
struct CalendarHoliday {
    QString name;
    bool holiday = true;
    QString color;
};

/// One day of the page: its date as sent, its items and its mark.
struct CalendarPageDay {
    QString date;
    QList<CalendarPageItem> items;
    std::optional<CalendarHoliday> holiday;
};

/// The range the live stamp watches.
struct CalendarLiveRange {
    QString from;
    QString to;
    QString stamp;
};

/// The answer of the company calendar (`calendar_page.php`). No answer fails the load: texts
/// read as `kjson::str` does; `review_fixture` and `can_create` are true only for the JSON
/// true, an item's `explicit_time` and `closed` likewise; `days` keeps its map entries and a
/// day's `items` the maps among them (other kinds read as none); a mark is there only when it
/// is a map, and so is `live`. `year.counts` reads each member as a JSON number's whole part
/// (anything else 0). `form` (the new-event form the form screen draws) stays as the server
/// sent it; `people_filter` and `tools` (what the filter sheet offers) read as
/// `CalendarPeopleFilter` and `CalendarTool`s. `form` and `people_filter` are none when they are
/// no maps. Value type.
struct CalendarPage {
    QString focus;
    QString notice;
    bool reviewFixture = false;
    bool canCreate = false;
    QString webUrl;
    std::optional<CalendarLiveRange> live;
    std::optional<kjson::Object> form;
    std::optional<CalendarPeopleFilter> peopleFilter;
    QList<CalendarTool> tools;
    QList<CalendarPageDay> days;
    /// The year's holidays by date, in the answer's order (a later one wins).
    QList<std::pair<QString, CalendarHoliday>> yearHolidays;
    QHash<QString, int> yearCounts;

    [[nodiscard]] static CalendarPage fromJson(const kjson::Object &answer);
};
