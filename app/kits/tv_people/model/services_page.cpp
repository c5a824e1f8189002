/*
 * Turns the services page's payload into value types the board can draw without touching the JSON
 * again. `ServicesPage::fromJson` keeps the queue as a list of ids and the services in a hash
 * beside it, and each person likewise holds ids only, so a drawer walks ids and resolves them
 * through `service`.
 */
#include "kits/tv_people/model/services_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

namespace services_page_read {

ServiceFace face(const kjson::Object &map)
{
    return {kjson::str(map, "name"), kjson::str(map, "photo"), kjson::str(map, "initial")};
}

/// The face of a map member; anything else reads as a face with no texts.
ServiceFace faceOf(const kjson::Value *value)
{
    return face(kjson::object(value));
}

} // namespace services_page_read

ServiceRecord ServiceRecord::fromJson(const kjson::Object &record)
{
    // Pairs each member with its JSON key; `resp` is a nested map, so it goes through `faceOf`
    // instead of a plain text read.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ServiceRecord::ref, "ref"),
                   kfield::text(&ServiceRecord::title, "title"),
                   kfield::text(&ServiceRecord::client, "client"),
                   kfield::text(&ServiceRecord::state, "state"),
                   kfield::text(&ServiceRecord::waiting, "waiting"),
                   kfield::text(&ServiceRecord::started, "started"),
                   kfield::text(&ServiceRecord::url, "url"),
                   kfield::integer(&ServiceRecord::startedTs, "started_ts"),
                   kfield::text(&ServiceRecord::elapsed, "elapsed"),
                   kfield::rule(&ServiceRecord::resp, "resp", services_page_read::faceOf)};
    // The due cell is a map of its own in the payload but flat in the record, so its keys need a
    // second table and a second pass over the same `out`.
    static constexpr auto kDueFields = std::tuple{kfield::text(&ServiceRecord::dueTone, "tone"),
                                                  kfield::text(&ServiceRecord::dueText, "text"),
                                                  kfield::text(&ServiceRecord::dueDate, "date")};
    ServiceRecord out = kfield::read<ServiceRecord>(record, kFields);
    kfield::fill(kjson::object(record, "due"), kDueFields, out);
    return out;
}

const ServiceRecord *ServicesPage::service(const QString &id) const
{
    const auto found = services.constFind(id);
    // The pointer leads into the page's own hash: it ends with the page or with a change to
    // `services`, so don't keep it.
    return found == services.constEnd() ? nullptr : &*found;
}

ServicesPage ServicesPage::fromJson(const kjson::Object &payload)
{
    namespace r = services_page_read;
    ServicesPage page;
    page.order = kjson::textList(kjson::at(payload, "order"));
    for (const auto &member : kjson::object(payload, "items")) {
        const kjson::Object record = kjson::object(&member.value());
        // An empty record is dropped while its id stays in `order`, so `service` gives null for
        // that id and callers must expect it.
        if (!record.empty())
            page.services.insert(kjson::qstr(member.key()), ServiceRecord::fromJson(record));
    }
    // A person's face texts lie directly in the person's record, unlike a service's `resp`, which
    // nests them.
    for (const kjson::Object &record : kjson::objects(payload, "people"))
        page.people << ServicePerson{r::face(record), kjson::integer(record, "late"),
                                     kjson::textList(kjson::at(record, "items"))};
    return page;
}

} // namespace people_v2
