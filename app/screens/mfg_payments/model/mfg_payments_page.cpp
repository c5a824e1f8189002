#include "screens/mfg_payments/model/mfg_payments_page.h"

#include "core/json_read.h"

MfgPaymentsPage MfgPaymentsPage::fromJson(const kjson::Object &answer)
{
    MfgPaymentsPage page;
    page.month = kjson::str(answer, "month");
    page.canEdit = kjson::flag(answer, "can_edit");
    page.tplActive = kjson::flag(answer, "tpl_active");
    page.totalAmount = kjson::real(answer, "total_amount");
    page.page = kjson::integer(answer, "page");
    page.pages = kjson::integer(answer, "pages");
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        MfgPaymentRow one;
        one.id = kjson::integer(row, "id");
        one.worker = kjson::str(row, "worker");
        one.month = kjson::str(row, "month");
        one.amount = kjson::real(row, "amount");
        one.no = kjson::str(row, "no");
        one.confirmedAt = kjson::str(row, "confirmed_at");
        one.confirmedTip = kjson::str(row, "confirmed_tip");
        one.paState = kjson::str(row, "pa_state");
        const kjson::Object portal = kjson::object(row, "portal");
        one.portalLabel = kjson::str(portal, "label");
        one.portalTone = kjson::str(portal, "tone");
        one.deleteConfirm = kjson::str(row, "delete_confirm");
        one.invoice = MfgInvoice::fromJson(kjson::object(row, "invoice"));
        page.rows.append(one);
    }
    page.workers = kjson::strings(answer, "workers");
    for (const kjson::Object &group : kjson::objects(answer, "worker_options")) {
        MfgPaymentWorkerGroup one{kjson::str(group, "group"), kjson::str(group, "label"), {}};
        for (const kjson::Object &item : kjson::objects(group, "items"))
            one.items.append(
                {kjson::str(item, "name"), kjson::str(item, "dept"), kjson::flag(item, "retired")});
        page.workerOptions.append(one);
    }
    page.portalAdminUrl = kjson::str(kjson::object(answer, "web"), "portal_admin");
    page.texts = kjson::object(answer, "t");
    return page;
}
