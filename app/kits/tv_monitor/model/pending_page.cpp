/*
 * Builds the pending board's page from the payload's "pending" map, from the inside out: a page
 * holds people, a person holds items, and the counts and cut-off text stand beside them. Flat
 * fields are filled from constexpr tables, then the steps after each table add what a table entry
 * cannot express, such as nested lists and whether a number was given at all. The counts are taken
 * as sent and are not derived from the lists.
 */
#include "kits/tv_monitor/model/pending_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace zvr_fenlo {

PendingItem PendingItem::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields = std::tuple{kfield::anyText(&PendingItem::type, "type"),
                                               kfield::anyText(&PendingItem::cat, "cat"),
                                               kfield::anyText(&PendingItem::sev, "sev"),
                                               kfield::anyText(&PendingItem::since, "since"),
                                               kfield::anyText(&PendingItem::detail, "detail"),
                                               kfield::integer(&PendingItem::days, "days")};
    PendingItem out = kfield::read<PendingItem>(item, kFields);
    // The whole number alone cannot tell a missing value from a zero, as both read as 0. The text
    // can: "days": 0 reads as "0" and sets the flag, while a missing or blank member reads as ""
    // and leaves it false.
    out.hasDays = !kjson::textOrJson(item, "days").isEmpty();
    return out;
}

PendingPerson PendingPerson::fromJson(const kjson::Object &person)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&PendingPerson::name, "name"),
                   kfield::anyText(&PendingPerson::photo, "photo"),
                   kfield::anyText(&PendingPerson::company, "company"),
                   kfield::anyText(&PendingPerson::code, "code"),
                   kfield::anyText(&PendingPerson::worst, "worst"),
                   kfield::integer(&PendingPerson::count, "count"),
                   kfield::anyText(&PendingPerson::since, "since"),
                   kfield::integer(&PendingPerson::days, "days"),
                   kfield::anyText(&PendingPerson::last, "last"),
                   kfield::anyText(&PendingPerson::lastKind, "last_kind"),
                   kfield::integer(&PendingPerson::lastAgeMin, "last_age_min"),
                   kfield::anyText(&PendingPerson::vehicle, "vehicle"),
                   kfield::anyText(&PendingPerson::carrier, "carrier"),
                   kfield::anyText(&PendingPerson::course, "course"),
                   kfield::anyText(&PendingPerson::vehicleDate, "vehicle_date"),
                   kfield::isTrue(&PendingPerson::vehicleToday, "vehicle_today"),
                   kfield::anyText(&PendingPerson::dutyText, "duty_text"),
                   kfield::anyText(&PendingPerson::dutyState, "duty_state")};
    PendingPerson out = kfield::read<PendingPerson>(person, kFields);
    // Presence decides here, not content: a member holding "" gives an optional that has a value,
    // the empty text, while a missing member leaves it without one. Reading it through the table
    // like the other texts would lose that difference.
    if (kjson::at(person, "initial"))
        out.initial = kjson::textOrJson(person, "initial");
    // Same test as for an item's days: an age of 0 minutes is a known age, a blank one is not.
    out.hasLastAge = !kjson::textOrJson(person, "last_age_min").isEmpty();
    out.items.append(kfield::listOf<PendingItem>(kjson::at(person, "items")));
    return out;
}

PendingPage PendingPage::fromJson(const kjson::Object &payload)
{
    PendingPage page;
    const kjson::Object pending = kjson::object(payload, "pending");
    // "people" occurs twice with different meanings: here it is the list of records, under
    // "counts" it is a number. The number goes to `peopleCount`, which can differ from the length
    // of this list, for instance when an entry that is no map was left out.
    page.people.append(kfield::listOf<PendingPerson>(kjson::at(pending, "people")));
    static constexpr auto kCounts = std::tuple{kfield::integer(&PendingPage::peopleCount, "people"),
                                               kfield::integer(&PendingPage::danger, "danger"),
                                               kfield::integer(&PendingPage::ddf, "ddf"),
                                               kfield::integer(&PendingPage::rollcall, "rollcall"),
                                               kfield::integer(&PendingPage::meter, "meter"),
                                               kfield::integer(&PendingPage::pay, "pay"),
                                               kfield::integer(&PendingPage::lic, "lic")};
    // The counts are members of the page itself, so they are filled into the existing object;
    // assigning a freshly read page here would drop the people appended above.
    kfield::fill(kjson::object(pending, "counts"), kCounts, page);
    page.cutoff = kjson::textOrJson(pending, "cutoff");
    return page;
}

} // namespace zvr_fenlo
