#include "screens/office_workflows/model/dadi_contracts_page.h"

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

DadiContractQuote DadiContractQuote::fromJson(const kjson::Object &quote)
{
    DadiContractQuote out;
    out.record = quote;
    out.id = dadiContractWhole(kjson::at(quote, "id"));
    out.code = kjson::str(quote, "code");
    out.title = kjson::str(quote, "title");
    out.companyName = kjson::str(quote, "company_name");
    out.workflowState = kjson::str(quote, "workflow_state");
    out.grossTotal = workflow::money(kjson::at(quote, "gross_total"));
    out.deliveryDays = kjson::str(quote, "delivery_days");
    out.periodMonths = kjson::str(quote, "period_months");
    out.hasItems = !kjson::objects(quote, "items").isEmpty();
    out.canEdit = kjson::isTrue(kjson::at(quote, "can_edit"));
    out.canApprove = kjson::isTrue(kjson::at(quote, "can_approve"));
    out.canPrepareContract = kjson::isTrue(kjson::at(quote, "can_prepare_contract"));
    return out;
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
