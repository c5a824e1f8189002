/*
 * Turns the server's JSON answer into the contract page a customer signs, and tells a refused
 * signature from an accepted one. A field table fills the plain texts and the signed flag first;
 * the members that need a default, money formatting or a loop are then set on the same object. The
 * refusal check reads the raw answer and builds no page, so a caller can run it before parsing.
 */
#include "screens/office_workflows/model/dadi_contract_signature_page.h"
#include "core/json_fields.h"

#include "screens/office_workflows/model/workflow_values.h"

#include <cmath>

DadiContractSignaturePage DadiContractSignaturePage::fromJson(const kjson::Object &answer)
{
    // Each entry ties a member to its JSON key, so a new plain field needs one line here.
    static constexpr auto kFields = std::tuple{
        kfield::text(&DadiContractSignaturePage::signerName, "signer_name"),
        kfield::text(&DadiContractSignaturePage::company, "company"),
        kfield::text(&DadiContractSignaturePage::companyDepartment, "company_department"),
        kfield::text(&DadiContractSignaturePage::client, "client"),
        kfield::text(&DadiContractSignaturePage::title, "title"),
        kfield::text(&DadiContractSignaturePage::termSummary, "term_summary"),
        kfield::text(&DadiContractSignaturePage::billingSummary, "billing_summary"),
        kfield::text(&DadiContractSignaturePage::firstDue, "first_due"),
        kfield::text(&DadiContractSignaturePage::specialTerms, "special_terms"),
        kfield::text(&DadiContractSignaturePage::companyRepresentative, "company_representative"),
        kfield::text(&DadiContractSignaturePage::companyStamp, "company_stamp"),
        kfield::isTrue(&DadiContractSignaturePage::isSigned, "signed"),
        kfield::text(&DadiContractSignaturePage::signatureUrl, "signature_url"),
        kfield::text(&DadiContractSignaturePage::signedAt, "signed_at"),
        kfield::text(&DadiContractSignaturePage::contentHash, "content_hash")};
    DadiContractSignaturePage page = kfield::read<DadiContractSignaturePage>(answer, kFields);
    // Kept out of the table because the default is inverted: a missing `can_sign` leaves signing
    // open, whereas a missing `signed` reads as not signed.
    page.canSign = !kjson::isFalse(kjson::at(answer, "can_sign"));
    page.gross = workflow::money(kjson::commaReal(answer, "gross"));
    // A `unit_price` of "12,5" reads 12.5 and reaches the money formatter as 13; `qty` stays text
    // and is never calculated with.
    for (const kjson::Object &item : kjson::objects(answer, "items")) {
        page.items.append({kjson::str(item, "label"), kjson::str(item, "qty"),
                           workflow::money(std::round(kjson::commaReal(item, "unit_price")))});
    }
    for (const kjson::Object &clause : kjson::objects(answer, "clauses"))
        page.clauses.append({kjson::str(clause, "title"), kjson::str(clause, "body")});
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    return page;
}

std::optional<QString> DadiContractSignaturePage::refusal(const kjson::Object &answer)
{
    if (!kjson::isFalse(kjson::at(answer, "ok")))
        return std::nullopt;
    const QString reason = kjson::str(answer, "error");
    // With both texts missing the result still holds a value, an empty string, so test whether the
    // optional is set and not whether its text is empty.
    return reason.isEmpty() ? kjson::str(answer, "message") : reason;
}
