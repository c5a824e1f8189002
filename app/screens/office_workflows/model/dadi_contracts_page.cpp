#include "screens/office_workflows/model/dadi_contracts_page.h"

#include "core/json_read.h"
#include "screens/office_workflows/model/workflow_values.h"

#include <cmath>

qint64 dadiContractWhole(const kjson::Value *value)
{
    const double n = workflow::wn(value);
    return std::isfinite(n) && std::abs(n) < 9e15 ? qint64(std::trunc(n)) : 0;
}

QString DadiContractQuote::titleLine() const
{
    return code + QStringLiteral(" · ") + title;
}

DadiContractItem dadiContractItemOf(const kjson::Object &item)
{
    return {kjson::str(item, "label"), kjson::str(item, "qty"),
            workflow::money(kjson::at(item, "unit_price"))};
}

kjson::Object DadiContractQuote::stamp() const
{
    kjson::Object out;
    for (const char *key : {"id", "updated_at"}) {
        const kjson::Value *sent = kjson::at(record, key);
        out[key] = sent ? *sent : kjson::Value(nullptr);
    }
    return out;
}

DadiContractQuote DadiContractQuote::fromJson(const kjson::Object &quote)
{
    DadiContractQuote out;
    out.record = quote;
    out.id = dadiContractWhole(kjson::at(quote, "id"));
    out.idText = kjson::str(quote, "id");
    out.code = kjson::str(quote, "code");
    out.title = kjson::str(quote, "title");
    out.companyName = kjson::str(quote, "company_name");
    out.description = kjson::str(quote, "description");
    out.workflowState = kjson::str(quote, "workflow_state");
    out.grossTotal = workflow::money(kjson::at(quote, "gross_total"));
    out.deliveryDays = kjson::str(quote, "delivery_days");
    out.periodMonths = kjson::str(quote, "period_months");
    out.contractTerms = kjson::str(quote, "contract_terms");
    for (const kjson::Object &item : kjson::objects(quote, "items"))
        out.items.append(dadiContractItemOf(item));
    for (const kjson::Object &option : kjson::objects(quote, "commercial_options"))
        out.commercialOptions.append(
            {int(dadiContractWhole(kjson::at(option, "index"))), kjson::str(option, "title"),
             kjson::str(option, "description"), workflow::money(kjson::at(option, "gross_total"))});
    out.hasItems = !out.items.isEmpty();
    out.canEdit = kjson::isTrue(kjson::at(quote, "can_edit"));
    out.canApprove = kjson::isTrue(kjson::at(quote, "can_approve"));
    out.canPrepareContract = kjson::isTrue(kjson::at(quote, "can_prepare_contract"));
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
    if (kjson::isFalse(kjson::at(answer, "ok")))
        action.refusal = kjson::str(answer, "error");
    return action;
}

DadiContractsMeta DadiContractsMeta::fromJson(const kjson::Object &answer)
{
    DadiContractsMeta meta;
    meta.copy = kjson::textMap(kjson::at(answer, "copy"));
    meta.schema = kjson::objects(answer, "schema");
    meta.received = !answer.empty();
    return meta;
}

qint64 DadiContractsPage::count(QStringView state) const
{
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
    for (const kjson::Object &quote : kjson::objects(answer, "quotes"))
        page.quotes.append(DadiContractQuote::fromJson(quote));
    const kjson::Object counts = kjson::object(answer, "counts");
    const auto whole = [&counts](std::string_view key) {
        return qint64(std::trunc(workflow::wn(kjson::at(counts, key))));
    };
    page.quoting = whole("quoting");
    page.approved = whole("approved");
    page.pendingSignature = whole("pending_signature");
    page.signedCount = whole("signed");
    return page;
}
