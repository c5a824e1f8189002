/*
 * Turns the calendar page's answer into its model: top-level fields first, then the optional
 * blocks, the days with their items, and the year's holidays and counts. Optional blocks are
 * looked up as pointers, so a missing or mistyped one is skipped and its member keeps its default.
 * Day marks and year marks share one holiday reader, and each item also keeps its source map.
 */
#include "screens/calendar/model/calendar_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <limits>

namespace calendar_page_model {

int visitorCount(const kjson::Value *value)
{
    if (const std::optional<double> n = kjson::number(value)) {
        // The range test has to come before the cast, because converting a double outside int's
        // range is undefined. Both limits themselves also read as 0; within them the fraction is
        // cut, so 3.7 gives 3.
        if (*n >= double(std::numeric_limits<int>::max()) ||
            *n <= double(std::numeric_limits<int>::min()))
            return 0;
        return int(*n);
    }
    if (value && value->is_string()) {
        bool ok = false;
        // The whole text must be an integer: "12" gives 12, but "12.5" or an empty text gives 0.
        const int n = kjson::str(value).toInt(&ok);
        return ok ? n : 0;
    }
    return 0;
}

CalendarHoliday holiday(const kjson::Object &mark)
{
    CalendarHoliday out;
    out.name = kjson::str(mark, "name");
    const kjson::Value *flag = kjson::at(mark, "is_holiday");
    // A mark counts as a holiday unless the flag is the JSON false, so a missing flag, null or 0
    // still gives true.
    out.holiday = !(flag && flag->is_bool() && !flag->as_bool());
    out.color = kjson::str(mark, "color");
    return out;
}

} // namespace calendar_page_model

// Sorts the many item types into four groups: "meeting", "visit", "demand" and "task" by match,
// with "event" as the fallback, so an unknown type still gets a group.
QString CalendarPageItem::group() const
{
    if (type == u"event" || type == u"absence" || type == u"meeting" || type == u"visit" ||
        type == u"external") {
        // Meeting is tested before visit, so type "visit" with event type "meeting" lands in
        // "meeting". An "absence" whose event type is neither falls through to "event".
        if (eventType == u"meeting" || type == u"meeting")
            return QStringLiteral("meeting");
        if (eventType == u"visit" || type == u"visit")
            return QStringLiteral("visit");
        return QStringLiteral("event");
    }
    if (type == u"demand" || type == u"ticket")
        return QStringLiteral("demand");
    // A prefix test, so any type beginning with "task" belongs here, not just the exact word.
    if (type.startsWith(u"task"))
        return QStringLiteral("task");
    return QStringLiteral("event");
}

CalendarPageItem CalendarPageItem::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&CalendarPageItem::type, "type"),
                   kfield::text(&CalendarPageItem::eventType, "event_type"),
                   kfield::text(&CalendarPageItem::title, "title"),
                   kfield::isTrue(&CalendarPageItem::explicitTime, "explicit_time"),
                   kfield::text(&CalendarPageItem::time, "time"),
                   kfield::text(&CalendarPageItem::spanEnd, "span_end"),
                   kfield::text(&CalendarPageItem::accent, "accent"),
                   kfield::text(&CalendarPageItem::icon, "icon"),
                   kfield::isTrue(&CalendarPageItem::closed, "closed"),
                   kfield::text(&CalendarPageItem::scope, "scope")};
    CalendarPageItem out = kfield::read<CalendarPageItem>(item, kFields);
    const kjson::Value *id = kjson::at(item, "id");
    // A missing or null id becomes the text "null", which keeps it distinct from an id sent as an
    // empty text.
    out.id = id && !id->is_null() ? kjson::str(id) : QStringLiteral("null");
    QStringList parts;
    // The member `subtitle` joins two keys, type label first. Empty parts are left out before
    // joining, so a lone part carries no separator.
    for (const char *key : {"type_label", "subtitle"}) {
        const QString part = kjson::str(item, key);
        if (!part.isEmpty())
            parts << part;
    }
    out.subtitle = parts.join(QStringLiteral(" · "));
    out.visitorCount = calendar_page_model::visitorCount(kjson::at(item, "visitor_count"));
    // The untouched map stays with the item, so keys that have no member here remain readable
    // later.
    out.raw = item;
    return out;
}

CalendarPage CalendarPage::fromJson(const kjson::Object &answer)
{
    namespace read = calendar_page_model;
    static constexpr auto kFields =
        std::tuple{kfield::text(&CalendarPage::focus, "focus"),
                   kfield::text(&CalendarPage::notice, "notice"),
                   kfield::isTrue(&CalendarPage::reviewFixture, "review_fixture"),
                   kfield::isTrue(&CalendarPage::canCreate, "can_create"),
                   kfield::text(&CalendarPage::webUrl, "web_url"),
                   kfield::records(&CalendarPage::tools, "tools")};
    CalendarPage page = kfield::read<CalendarPage>(answer, kFields);
    if (const kjson::Object *live = kjson::obj(kjson::at(answer, "live")))
        page.live = CalendarLiveRange{kjson::str(*live, "from"), kjson::str(*live, "to"),
                                      kjson::str(*live, "stamp")};
    if (const kjson::Object *form = kjson::obj(kjson::at(answer, "form")))
        page.form = *form;
    if (const kjson::Object *people = kjson::obj(kjson::at(answer, "people_filter")))
        page.peopleFilter = CalendarPeopleFilter::fromJson(*people);
    for (const kjson::Object &day : kjson::objects(answer, "days")) {
        // This local hides the namespace alias `read`, yet `read::holiday` below still compiles,
        // because a name before `::` is looked up only among namespaces, types and templates.
        CalendarPageDay read;
        read.date = kjson::str(day, "date");
        read.items.append(kfield::listOf<CalendarPageItem>(kjson::at(day, "items")));
        if (const kjson::Object *mark = kjson::obj(kjson::at(day, "holiday")))
            read.holiday = read::holiday(*mark);
        page.days.append(std::move(read));
    }
    const kjson::Object *year = kjson::obj(kjson::at(answer, "year"));
    // `year` may be null, so it is tested before its members are reached. Entries of `holidays`
    // that are no maps are skipped.
    if (const kjson::Object *holidays = year ? kjson::obj(kjson::at(*year, "holidays")) : nullptr)
        for (const auto &[date, value] : *holidays)
            if (const kjson::Object *mark = kjson::obj(&value))
                page.yearHolidays.append({kjson::qstr(date), read::holiday(*mark)});
    // Unlike the holidays, a date whose count is no number still gets an entry, with 0.
    if (const kjson::Object *counts = year ? kjson::obj(kjson::at(*year, "counts")) : nullptr)
        for (const auto &[date, value] : *counts)
            page.yearCounts.insert(kjson::qstr(date), int(kjson::number(&value).value_or(0)));
    return page;
}
