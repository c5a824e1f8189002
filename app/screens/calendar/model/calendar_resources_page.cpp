#include "screens/calendar/model/calendar_resources_page.h"

#include "core/json_read.h"

namespace calendar_resources_page {

QList<ResourceChoice> choices(const kjson::Object &answer, std::string_view key,
                              std::string_view valueKey)
{
    QList<ResourceChoice> out;
    for (const kjson::Object &entry : kjson::objects(answer, key))
        out.append({kjson::str(entry, valueKey), kjson::str(entry, "label")});
    return out;
}

ResourceShortcut period(const kjson::Object &step)
{
    return {kjson::str(step, "key"), kjson::str(step, "label"), kjson::str(step, "start"),
            kjson::str(step, "end")};
}

ResourceRow row(const kjson::Object &entry)
{
    ResourceRow out;
    out.key = kjson::str(entry, "key");
    out.label = kjson::str(entry, "label");
    out.sub = kjson::str(entry, "sub");
    out.kind = kjson::str(entry, "kind");
    out.win = kjson::str(entry, "win");
    for (const kjson::Object &item : kjson::objects(entry, "items"))
        out.items.append({kjson::str(item, "origin"), kjson::integer(item, "start_min"),
                          kjson::integer(item, "end_min"), kjson::str(item, "from"),
                          kjson::str(item, "to"), kjson::str(item, "title"),
                          kjson::str(item, "user_name")});
    out.freeAllDay = kjson::isTrue(entry, "free_all_day");
    if (const kjson::Array *notes = kjson::arr(kjson::at(entry, "notes")))
        for (const kjson::Value &note : *notes)
            out.notes.append(kjson::str(&note));
    for (const kjson::Object &slot : kjson::objects(entry, "slots")) {
        ResourceSlot read;
        read.from = kjson::str(slot, "from");
        read.to = kjson::str(slot, "to");
        read.past = kjson::isTrue(slot, "past");
        read.canCreate = kjson::isTrue(slot, "can_create");
        const kjson::Object create = kjson::object(slot, "create");
        read.hasCreate = !create.empty();
        read.createStart = kjson::str(create, "start");
        read.createEnd = kjson::str(create, "end");
        read.createRb = kjson::str(create, "rb");
        out.freeSlots.append(read);
    }
    for (const kjson::Object &cell : kjson::objects(entry, "cells"))
        out.cells.append({kjson::str(cell, "date"), kjson::str(cell, "state"),
                          kjson::str(cell, "win"), kjson::integer(cell, "count")});
    out.freeDays = kjson::integer(entry, "free_days");
    return out;
}

} // namespace calendar_resources_page

QString CalendarResourcesPage::stateLabel(const QString &state) const
{
    for (const ResourceChoice &entry : legend)
        if (entry.value == state)
            return entry.label;
    return state;
}

CalendarResourcesPage CalendarResourcesPage::fromJson(const kjson::Object &answer)
{
    namespace read = calendar_resources_page;
    CalendarResourcesPage page;
    page.title = kjson::str(answer, "title");
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    page.verdicts = kjson::textMap(kjson::at(kjson::object(answer, "labels"), "win"));
    page.notice = kjson::str(answer, "notice");
    page.reviewFixture = kjson::isTrue(answer, "review_fixture");
    page.ready = kjson::isTrue(answer, "ready");

    page.date = kjson::str(answer, "date");
    page.today = kjson::str(answer, "today");
    page.month = kjson::str(answer, "month");
    const kjson::Object range = kjson::object(answer, "range");
    page.rangeStart = kjson::str(range, "start");
    page.rangeEnd = kjson::str(range, "end");
    page.rangeClamped = kjson::isTrue(range, "clamped");
    page.prevDay = kjson::str(answer, "prev");
    page.nextDay = kjson::str(answer, "next");
    page.prevPeriod = read::period(kjson::object(answer, "prev"));
    page.nextPeriod = read::period(kjson::object(answer, "next"));
    page.monthPrev = kjson::str(answer, "month_prev");
    page.monthNext = kjson::str(answer, "month_next");

    page.modes = read::choices(answer, "modes", "value");
    page.kinds = read::choices(answer, "kinds", "value");
    page.legend = read::choices(answer, "legend", "state");
    for (const kjson::Object &shortcut : kjson::objects(answer, "shortcuts"))
        page.shortcuts.append(read::period(shortcut));
    for (const kjson::Object &entry : kjson::objects(answer, "rows"))
        page.rows.append(read::row(entry));

    const kjson::Object span = kjson::object(answer, "span");
    page.fromHour = kjson::integer(span, "from_hour");
    page.toHour = kjson::integer(span, "to_hour");
    page.nowMin = kjson::integer(answer, "now_min");
    for (const kjson::Object &day : kjson::objects(answer, "days"))
        page.days.append({kjson::isTrue(day, "today"), kjson::isTrue(day, "is_holiday"),
                          kjson::integer(day, "dow"), kjson::integer(day, "day"),
                          kjson::str(day, "dow_label")});
    const kjson::Value *header = kjson::at(answer, "weekday_header");
    if (header && header->is_array()) {
        QStringList texts;
        for (const kjson::Value &text : header->as_array())
            texts.append(kjson::str(&text));
        page.weekdayHeader = texts;
    }
    const kjson::Value *weeks = kjson::at(answer, "weeks");
    if (weeks && weeks->is_array())
        for (const kjson::Value &week : weeks->as_array()) {
            if (!week.is_array())
                continue;
            QStringList dates;
            for (const kjson::Value &day : week.as_array())
                dates.append(kjson::str(&day));
            page.weeks.append(dates);
        }
    return page;
}
