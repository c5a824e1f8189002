#include "kits/tv_monitor/model/pending_page.h"

#include "core/json_read.h"

namespace zvr_fenlo {

PendingItem PendingItem::fromJson(const kjson::Object &item)
{
    PendingItem out;
    out.type = kjson::textOrJson(item, "type");
    out.cat = kjson::textOrJson(item, "cat");
    out.sev = kjson::textOrJson(item, "sev");
    out.since = kjson::textOrJson(item, "since");
    out.detail = kjson::textOrJson(item, "detail");
    out.hasDays = !kjson::textOrJson(item, "days").isEmpty();
    out.days = kjson::integer(item, "days");
    return out;
}

PendingPerson PendingPerson::fromJson(const kjson::Object &person)
{
    PendingPerson out;
    out.name = kjson::textOrJson(person, "name");
    if (kjson::at(person, "initial"))
        out.initial = kjson::textOrJson(person, "initial");
    out.photo = kjson::textOrJson(person, "photo");
    out.company = kjson::textOrJson(person, "company");
    out.code = kjson::textOrJson(person, "code");
    out.worst = kjson::textOrJson(person, "worst");
    out.count = kjson::integer(person, "count");
    out.since = kjson::textOrJson(person, "since");
    out.days = kjson::integer(person, "days");
    out.last = kjson::textOrJson(person, "last");
    out.lastKind = kjson::textOrJson(person, "last_kind");
    out.hasLastAge = !kjson::textOrJson(person, "last_age_min").isEmpty();
    out.lastAgeMin = kjson::integer(person, "last_age_min");
    out.vehicle = kjson::textOrJson(person, "vehicle");
    out.carrier = kjson::textOrJson(person, "carrier");
    out.course = kjson::textOrJson(person, "course");
    out.vehicleDate = kjson::textOrJson(person, "vehicle_date");
    out.vehicleToday = kjson::isTrue(person, "vehicle_today");
    out.dutyText = kjson::textOrJson(person, "duty_text");
    out.dutyState = kjson::textOrJson(person, "duty_state");
    for (const kjson::Object &item : kjson::objects(person, "items"))
        out.items.append(PendingItem::fromJson(item));
    return out;
}

PendingPage PendingPage::fromJson(const kjson::Object &payload)
{
    PendingPage page;
    const kjson::Object pending = kjson::object(payload, "pending");
    for (const kjson::Object &person : kjson::objects(pending, "people"))
        page.people.append(PendingPerson::fromJson(person));
    const kjson::Object counts = kjson::object(pending, "counts");
    page.peopleCount = kjson::integer(counts, "people");
    page.danger = kjson::integer(counts, "danger");
    page.ddf = kjson::integer(counts, "ddf");
    page.rollcall = kjson::integer(counts, "rollcall");
    page.meter = kjson::integer(counts, "meter");
    page.pay = kjson::integer(counts, "pay");
    page.lic = kjson::integer(counts, "lic");
    page.cutoff = kjson::textOrJson(pending, "cutoff");
    return page;
}

} // namespace zvr_fenlo
