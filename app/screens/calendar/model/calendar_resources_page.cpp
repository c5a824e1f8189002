/*
 * Turns the resource booking answer into one `CalendarResourcesPage` value. Flat members go
 * through field tables that pair a struct member with its JSON key: `kfield::read` builds a new
 * value from a table, `kfield::fill` adds to one that exists. Lists are walked by hand, with the
 * namespace's helpers building choices, periods and rows. No state is kept between calls, so each
 * answer gives a page of its own.
 */
#include "screens/calendar/model/calendar_resources_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace calendar_resources_page {

// `valueKey` is a parameter because the lists differ: modes and kinds keep their value under
// "value", the legend under "state". Entries are appended in the order they come, which decides
// the match when `stateLabel` meets a state listed twice.
QList<ResourceChoice> choices(const kjson::Object &answer, std::string_view key,
                              std::string_view valueKey)
{
    QList<ResourceChoice> out;
    for (const kjson::Object &entry : kjson::objects(answer, key))
        out.append({kjson::str(entry, valueKey), kjson::str(entry, "label")});
    return out;
}

// Serves both the `shortcuts` list and, through `periodOf`, the `prev` and `next` steps, so a key
// added here is read for all of them.
ResourceShortcut period(const kjson::Object &step)
{
    static constexpr auto kFields = std::tuple{kfield::text(&ResourceShortcut::key, "key"),
                                               kfield::text(&ResourceShortcut::label, "label"),
                                               kfield::text(&ResourceShortcut::start, "start"),
                                               kfield::text(&ResourceShortcut::end, "end")};
    return kfield::read<ResourceShortcut>(step, kFields);
}

/// The period a map member steps to (anything else reads as one with no texts).
ResourceShortcut periodOf(const kjson::Value *step)
{
    return period(kjson::object(step));
}

// The flat texts come from the table, then each list is appended to the same row. A list that is
// missing leaves its member empty, so a row with nothing but a key is still a valid result.
ResourceRow row(const kjson::Object &entry)
{
    static constexpr auto kResourceRowFields = std::tuple{
        kfield::text(&ResourceRow::key, "key"), kfield::text(&ResourceRow::label, "label"),
        kfield::text(&ResourceRow::sub, "sub"), kfield::text(&ResourceRow::kind, "kind"),
        kfield::text(&ResourceRow::win, "win")};
    ResourceRow out = kfield::read<ResourceRow>(entry, kResourceRowFields);
    // The braces fill `ResourceBooking` by position, so their order must follow the struct's
    // declaration. Swapping two of the texts would still compile and show one in the place of the
    // other.
    for (const kjson::Object &item : kjson::objects(entry, "items"))
        out.items.append({kjson::str(item, "origin"), kjson::integer(item, "start_min"),
                          kjson::integer(item, "end_min"), kjson::str(item, "from"),
                          kjson::str(item, "to"), kjson::str(item, "title"),
                          kjson::str(item, "user_name")});
    out.freeAllDay = kjson::isTrue(entry, "free_all_day");
    // The notes are plain values and not maps, so the list is walked directly instead of through
    // `kjson::objects`, which yields maps.
    if (const kjson::Array *notes = kjson::arr(kjson::at(entry, "notes")))
        for (const kjson::Value &note : *notes)
            out.notes.append(kjson::str(&note));
    for (const kjson::Object &slot : kjson::objects(entry, "slots")) {
        static constexpr auto kResourceSlotFields = std::tuple{
            kfield::text(&ResourceSlot::from, "from"), kfield::text(&ResourceSlot::to, "to"),
            kfield::isTrue(&ResourceSlot::past, "past"),
            kfield::isTrue(&ResourceSlot::canCreate, "can_create")};
        ResourceSlot read = kfield::read<ResourceSlot>(slot, kResourceSlotFields);
        // The keys here are relative to the slot's nested `create` map, but the values land in the
        // same `ResourceSlot`, hence a second table applied with `fill`, which leaves the fields
        // read above alone.
        static constexpr auto kCreateFields =
            std::tuple{kfield::text(&ResourceSlot::createStart, "start"),
                       kfield::text(&ResourceSlot::createEnd, "end"),
                       kfield::text(&ResourceSlot::createRb, "rb")};
        // A map with at least one member sets `hasCreate`, whatever the member is: with only an
        // unknown key in it the flag is true and the three create texts stay empty. A missing
        // `create`, one that is no map and an empty map all give false.
        const kjson::Object create = kjson::object(slot, "create");
        read.hasCreate = !create.empty();
        kfield::fill(create, kCreateFields, read);
        out.freeSlots.append(read);
    }
    // Filled by position as well: date, state, win, count, as `ResourceCell` declares them.
    for (const kjson::Object &cell : kjson::objects(entry, "cells"))
        out.cells.append({kjson::str(cell, "date"), kjson::str(cell, "state"),
                          kjson::str(cell, "win"), kjson::integer(cell, "count")});
    out.freeDays = kjson::integer(entry, "free_days");
    return out;
}

} // namespace calendar_resources_page

// Only a state the legend doesn't list falls back to the state itself. A listed state with an
// empty label gives the empty label.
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
    // `prev` and `next` stand in this table twice. When the answer sends a text, `prevDay` takes
    // it and `prevPeriod` has no texts; when it sends a map, `prevPeriod` gets its start and end
    // and `prevDay` stays empty.
    static constexpr auto kFields =
        std::tuple{kfield::text(&CalendarResourcesPage::title, "title"),
                   kfield::text(&CalendarResourcesPage::notice, "notice"),
                   kfield::isTrue(&CalendarResourcesPage::reviewFixture, "review_fixture"),
                   kfield::isTrue(&CalendarResourcesPage::ready, "ready"),
                   kfield::text(&CalendarResourcesPage::date, "date"),
                   kfield::text(&CalendarResourcesPage::today, "today"),
                   kfield::text(&CalendarResourcesPage::month, "month"),
                   kfield::text(&CalendarResourcesPage::prevDay, "prev"),
                   kfield::text(&CalendarResourcesPage::nextDay, "next"),
                   kfield::text(&CalendarResourcesPage::monthPrev, "month_prev"),
                   kfield::text(&CalendarResourcesPage::monthNext, "month_next"),
                   kfield::integer(&CalendarResourcesPage::nowMin, "now_min"),
                   kfield::rule(&CalendarResourcesPage::prevPeriod, "prev", read::periodOf),
                   kfield::rule(&CalendarResourcesPage::nextPeriod, "next", read::periodOf)};
    // This table and the next hold keys of the nested `range` and `span` maps, so they can't be
    // part of `kFields`, whose keys are looked up in the answer itself.
    static constexpr auto kRangeFields =
        std::tuple{kfield::text(&CalendarResourcesPage::rangeStart, "start"),
                   kfield::text(&CalendarResourcesPage::rangeEnd, "end"),
                   kfield::isTrue(&CalendarResourcesPage::rangeClamped, "clamped")};
    static constexpr auto kSpanFields =
        std::tuple{kfield::integer(&CalendarResourcesPage::fromHour, "from_hour"),
                   kfield::integer(&CalendarResourcesPage::toHour, "to_hour")};
    CalendarResourcesPage page = kfield::read<CalendarResourcesPage>(answer, kFields);
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    // The verdict words are a map inside `labels`, so they need a lookup of their own.
    page.verdicts = kjson::textMap(kjson::at(kjson::object(answer, "labels"), "win"));

    kfield::fill(kjson::object(answer, "range"), kRangeFields, page);

    page.modes = read::choices(answer, "modes", "value");
    page.kinds = read::choices(answer, "kinds", "value");
    page.legend = read::choices(answer, "legend", "state");
    for (const kjson::Object &shortcut : kjson::objects(answer, "shortcuts"))
        page.shortcuts.append(read::period(shortcut));
    for (const kjson::Object &entry : kjson::objects(answer, "rows"))
        page.rows.append(read::row(entry));

    kfield::fill(kjson::object(answer, "span"), kSpanFields, page);
    // By position again: the two flags, then `dow` before `day`. Both numbers have the same type,
    // so the compiler wouldn't notice an exchange.
    for (const kjson::Object &day : kjson::objects(answer, "days"))
        page.days.append({kjson::isTrue(day, "today"), kjson::isTrue(day, "is_holiday"),
                          kjson::integer(day, "dow"), kjson::integer(day, "day"),
                          kjson::str(day, "dow_label")});
    // An empty list still sets `weekdayHeader`, to a list without texts, which differs from no
    // header at all.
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
            // An entry that is no list is dropped, while an empty list stays as a week without
            // dates. An index into `page.weeks` may therefore be lower than the entry's index in
            // the answer.
            if (!week.is_array())
                continue;
            QStringList dates;
            for (const kjson::Value &day : week.as_array())
                dates.append(kjson::str(&day));
            page.weeks.append(dates);
        }
    return page;
}
