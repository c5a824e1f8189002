#include "screens/mfg_payments/model/mfg_payment_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

MfgActionAnswer MfgActionAnswer::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "message"), kjson::str(answer, "tone"),
            kjson::integer(answer, "view")};
}

MfgApproval MfgApproval::fromJson(const kjson::Object &view)
{
    MfgApproval approval;
    for (const kjson::Object &step : kjson::objects(view, "hanko"))
        approval.steps.append({kjson::str(step, "state"), kjson::str(step, "label"),
                               kjson::str(step, "who"), kjson::str(step, "at"),
                               kjson::str(step, "seal")});
    if (const kjson::Object alert = kjson::object(view, "alert"); !alert.empty())
        approval.alert = MfgPayAlert{kjson::str(alert, "tone"), kjson::str(alert, "text"),
                                     kjson::flag(alert, "portal_link")};
    for (const kjson::Object &hint : kjson::objects(view, "hints"))
        approval.hints.append({kjson::str(hint, "icon"), kjson::str(hint, "text")});
    const kjson::Object actions = kjson::object(view, "actions");
    if (const kjson::Object *submit = kjson::obj(kjson::at(actions, "submit"));
        submit && !submit->empty()) {
        approval.submit = true;
        approval.submitLabel = kjson::str(*submit, "label");
        approval.submitTone = kjson::str(*submit, "tone");
    }
    approval.cancel = kjson::flag(actions, "cancel");
    approval.mine = kjson::integer(actions, "mine");
    approval.revoke = kjson::flag(actions, "revoke");
    return approval;
}

MfgPaymentPage MfgPaymentPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::map(&MfgPaymentPage::view, "view"),
                   kfield::flag(&MfgPaymentPage::tplActive, "tpl_active"),
                   kfield::labels(&MfgPaymentPage::texts, "t")};
    MfgPaymentPage page = kfield::read<MfgPaymentPage>(answer, kFields);
    page.worker = kjson::str(page.view, "worker");
    page.month = kjson::str(page.view, "month");
    page.amount = kjson::real(page.view, "amount");
    page.printWeb = kjson::str(page.view, "print_web");
    page.editLines = kjson::flag(kjson::object(page.view, "actions"), "edit_lines");
    page.lines = kjson::object(page.view, "lines");
    page.approval = MfgApproval::fromJson(page.view);
    page.invoice = MfgInvoice::fromJson(kjson::object(page.view, "invoice"));
    page.portalAdminUrl = kjson::str(kjson::object(answer, "web"), "portal_admin");
    return page;
}
