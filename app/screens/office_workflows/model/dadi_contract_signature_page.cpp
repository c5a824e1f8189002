#include "screens/office_workflows/model/dadi_contract_signature_page.h"

#include "screens/office_workflows/model/workflow_values.h"

#include <cmath>

DadiContractSignaturePage DadiContractSignaturePage::fromJson(const kjson::Object &answer)
{
    DadiContractSignaturePage page;
    page.canSign = !kjson::isFalse(kjson::at(answer, "can_sign"));
    page.signerName = kjson::str(answer, "signer_name");
    page.company = kjson::str(answer, "company");
    page.companyDepartment = kjson::str(answer, "company_department");
    page.client = kjson::str(answer, "client");
    page.title = kjson::str(answer, "title");
    page.termSummary = kjson::str(answer, "term_summary");
    page.billingSummary = kjson::str(answer, "billing_summary");
    page.firstDue = kjson::str(answer, "first_due");
    page.gross = workflow::money(kjson::at(answer, "gross"));
    for (const kjson::Object &item : kjson::objects(answer, "items")) {
        const kjson::Value rounded(std::round(workflow::wn(kjson::at(item, "unit_price"))));
        page.items.append(
            {kjson::str(item, "label"), kjson::str(item, "qty"), workflow::money(&rounded)});
    }
    for (const kjson::Object &clause : kjson::objects(answer, "clauses"))
        page.clauses.append({kjson::str(clause, "title"), kjson::str(clause, "body")});
    page.specialTerms = kjson::str(answer, "special_terms");
    page.companyRepresentative = kjson::str(answer, "company_representative");
    page.companyStamp = kjson::str(answer, "company_stamp");
    page.isSigned = kjson::isTrue(answer, "signed");
    page.signatureUrl = kjson::str(answer, "signature_url");
    page.signedAt = kjson::str(answer, "signed_at");
    page.contentHash = kjson::str(answer, "content_hash");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    return page;
}

std::optional<QString> DadiContractSignaturePage::refusal(const kjson::Object &answer)
{
    if (!kjson::isFalse(kjson::at(answer, "ok")))
        return std::nullopt;
    const QString reason = kjson::str(answer, "error");
    return reason.isEmpty() ? kjson::str(answer, "message") : reason;
}
