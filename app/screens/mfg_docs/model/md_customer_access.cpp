/*
 * Reads an invoice's customer-access block through a table pairing each member with its JSON key.
 */
#include "screens/mfg_docs/model/md_customer_access.h"

#include "core/json_fields.h"

MdCustomerAccess MdCustomerAccess::fromJson(const kjson::Object &access)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&MdCustomerAccess::state, "state"),
                   kfield::text(&MdCustomerAccess::firstReadAt, "first_read_at"),
                   kfield::text(&MdCustomerAccess::lastReadAt, "last_read_at"),
                   kfield::integer(&MdCustomerAccess::readCount, "read_count"),
                   kfield::text(&MdCustomerAccess::reader, "reader"),
                   kfield::integer(&MdCustomerAccess::days, "days")};
    MdCustomerAccess out = kfield::read<MdCustomerAccess>(access, kFields);
    // Set after the read, which returns a whole new value; {"state": ""} counts as present, {}
    // does not.
    out.present = !access.empty();
    return out;
}
