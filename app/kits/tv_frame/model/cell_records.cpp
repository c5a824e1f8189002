/*
 * Turns person and deadline maps into records of plain texts, each through a compile-time table
 * that pairs a member with the JSON key it is read from.
 */
#include "kits/tv_frame/model/cell_records.h"

#include "core/json_fields.h"

VaduPerson VaduPerson::fromJson(const kjson::Object &person)
{
    static constexpr auto kFields = std::tuple{kfield::anyText(&VaduPerson::name, "name"),
                                               kfield::anyText(&VaduPerson::photo, "photo"),
                                               kfield::anyText(&VaduPerson::initial, "initial")};
    // The converting constructor delegates to this function, so building the result through it
    // here would recurse without end.
    return kfield::read<VaduPerson>(person, kFields);
}

VaduDue VaduDue::fromJson(const kjson::Object &deadline)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&VaduDue::text, "text"), kfield::anyText(&VaduDue::date, "date"),
                   kfield::anyText(&VaduDue::tone, "tone")};
    return kfield::read<VaduDue>(deadline, kFields);
}
