/*
 * Reads the contracts board's answers into value types: the quotes with their state counts, one
 * whole quote, the texts and edit form, and the outcome of a workflow action. A quote keeps the
 * server's own map beside the fields formatted for display. Display reads those fields, while what
 * goes back to the server is taken from the kept map, so formatting never leaks into a request.
 */
#include "screens/office_workflows/model/dadi_contracts_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/office_workflows/model/workflow_values.h"

#include <cmath>

qint64 dadiContractWhole(double n)
{
    // The finite and range tests must come before the cast, since converting NaN or an
    // out-of-range double to an integer is undefined behaviour. Below 9e15 a double still holds
    // every whole number exactly. So 12.9 gives 12, -12.9 gives -12, and 9e15 itself gives 0.
    return std::isfinite(n) && std::abs(n) < 9e15 ? qint64(std::trunc(n)) : 0;
}

QString DadiContractQuote::titleLine() const
{
    return code + QStringLiteral(" · ") + title;
}

DadiContractItem dadiContractItemOf(const kjson::Object &item)
{
    // Filled by position, and all three members are QString, so swapped values would still
    // compile.
    return {kjson::str(item, "label"), kjson::str(item, "qty"),
            workflow::money(kjson::commaReal(item, "unit_price"))};
}

kjson::Object DadiContractQuote::stamp() const
{
    kjson::Object out;
    for (const char *key : {"id", "updated_at"}) {
        // Copies the raw value from `record`, not `id` or `idText`, so an id sent as a string goes
        // back as a string. Both keys are written in every case, a missing one as null.
        const kjson::Value *sent = kjson::at(record, key);
        out[key] = sent ? *sent : kjson::Value(nullptr);
    }
    return out;
}

DadiContractQuote DadiContractQuote::fromJson(const kjson::Object &quote)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiContractQuote::idText, "id"),
                   kfield::text(&DadiContractQuote::code, "code"),
                   kfield::text(&DadiContractQuote::title, "title"),
                   kfield::text(&DadiContractQuote::companyName, "company_name"),
                   kfield::text(&DadiContractQuote::description, "description"),
                   kfield::text(&DadiContractQuote::workflowState, "workflow_state"),
                   kfield::text(&DadiContractQuote::deliveryDays, "delivery_days"),
                   kfield::text(&DadiContractQuote::periodMonths, "period_months"),
                   kfield::text(&DadiContractQuote::contractTerms, "contract_terms"),
                   kfield::isTrue(&DadiContractQuote::canEdit, "can_edit"),
                   kfield::isTrue(&DadiContractQuote::canApprove, "can_approve"),
                   kfield::isTrue(&DadiContractQuote::canPrepareContract, "can_prepare_contract")};
    DadiContractQuote out = kfield::read<DadiContractQuote>(quote, kFields);
    out.record = quote;
    // The same member is read twice: an `id` of "12,5" gives 12 here and stays "12,5" in `idText`.
    out.id = dadiContractWhole(kjson::commaReal(quote, "id"));
    out.grossTotal = workflow::money(kjson::commaReal(quote, "gross_total"));
    for (const kjson::Object &item : kjson::objects(quote, "items"))
        out.items.append(dadiContractItemOf(item));
    for (const kjson::Object &option : kjson::objects(quote, "commercial_options"))
        out.commercialOptions.append({int(dadiContractWhole(kjson::commaReal(option, "index"))),
                                      kjson::str(option, "title"),
                                      kjson::str(option, "description"),
                                      workflow::money(kjson::commaReal(option, "gross_total"))});
    // Computed once after the loop has filled `items`; code that changes the list later has to
    // update this flag too.
    out.hasItems = !out.items.isEmpty();
    return out;
}

DadiContractQuote dadiContractQuoteOf(const kjson::Object &answer)
{
    return DadiContractQuote::fromJson(kjson::object(answer, "quote"));
}

QList<kjson::Object> dadiContractItemRecords(const kjson::Object &record)
{
    return kjson::objects(record, "items");
}

DadiContractsAction DadiContractsAction::fromJson(const kjson::Object &answer)
{
    DadiContractsAction action;
    // The optional is set even when `error` is missing, which then gives an empty refusal. Unlike
    // the signature page, there is no fallback to `message`.
    if (kjson::isFalse(kjson::at(answer, "ok")))
        action.refusal = kjson::str(answer, "error");
    return action;
}

DadiContractsMeta DadiContractsMeta::fromJson(const kjson::Object &answer)
{
    DadiContractsMeta meta;
    meta.copy = kjson::textMap(kjson::at(answer, "copy"));
    meta.schema = kjson::objects(answer, "schema");
    // Any member at all makes the answer count as received, even if `copy` and `schema` are both
    // absent.
    meta.received = !answer.empty();
    return meta;
}

qint64 DadiContractsPage::count(QStringView state) const
{
    // States match exactly, case included; an unknown one falls through to 0.
    if (state == u"quoting")
        return quoting;
    if (state == u"approved")
        return approved;
    if (state == u"pending_signature")
        return pendingSignature;
    if (state == u"signed")
        return signedCount;
    return 0;
}

DadiContractsPage DadiContractsPage::fromJson(const kjson::Object &answer)
{
    DadiContractsPage page;
    page.quotes.append(kfield::listOf<DadiContractQuote>(kjson::at(answer, "quotes")));
    const kjson::Object counts = kjson::object(answer, "counts");
    // Cuts toward zero, so a count of "12,5" becomes 12 and a missing one 0.
    const auto whole = [&counts](std::string_view key) {
        return qint64(std::trunc(kjson::commaReal(kjson::at(counts, key))));
    };
    page.quoting = whole("quoting");
    page.approved = whole("approved");
    page.pendingSignature = whole("pending_signature");
    page.signedCount = whole("signed");
    return page;
}
