#include "screens/mfg_payments/model/mfg_payment_page.h"

#include "core/json_read.h"

MfgPaymentPage MfgPaymentPage::fromJson(const kjson::Object &answer)
{
    MfgPaymentPage page;
    page.view = kjson::object(answer, "view");
    page.worker = kjson::str(page.view, "worker");
    page.month = kjson::str(page.view, "month");
    page.amount = kjson::real(page.view, "amount");
    page.printWeb = kjson::str(page.view, "print_web");
    page.editLines = kjson::flag(kjson::object(page.view, "actions"), "edit_lines");
    page.lines = kjson::object(page.view, "lines");
    page.invoice = kjson::object(page.view, "invoice");
    page.tplActive = kjson::flag(answer, "tpl_active");
    page.portalAdminUrl = kjson::str(kjson::object(answer, "web"), "portal_admin");
    page.texts = kjson::object(answer, "t");
    return page;
}
