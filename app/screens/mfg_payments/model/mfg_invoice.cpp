/*
 * Decodes a statement's invoice block by running one compile-time table, which pairs each member
 * with its JSON key, through the shared field reader; reading another key takes a new member and a
 * new table row.
 */
#include "screens/mfg_payments/model/mfg_invoice.h"
#include "core/json_fields.h"

MfgInvoice MfgInvoice::fromJson(const kjson::Object &invoice)
{
    static constexpr auto kFields = std::tuple{kfield::text(&MfgInvoice::label, "label"),
                                               kfield::text(&MfgInvoice::state, "state"),
                                               kfield::text(&MfgInvoice::tone, "tone"),
                                               kfield::text(&MfgInvoice::tip, "tip"),
                                               kfield::text(&MfgInvoice::viewLabel, "view_label"),
                                               kfield::flag(&MfgInvoice::pdf, "pdf")};
    return kfield::read<MfgInvoice>(invoice, kFields);
}
