/*
 * Turns the server's month list answer into one value object. Constant tables of field readers
 * fill the flat members, and two loops then walk `rows` and `worker_options` for the nested lists,
 * whose inner maps and texts are read key by key. Each row's invoice block is handed to
 * MfgInvoice::fromJson.
 */
#include "screens/mfg_payments/model/mfg_payments_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

MfgPaymentsPage MfgPaymentsPage::fromJson(const kjson::Object &answer)
{
    // Each entry ties a member to its key in the answer. A member that is neither listed here nor
    // set below keeps its default, so a new flat field needs its own entry.
    static constexpr auto kFields =
        std::tuple{kfield::text(&MfgPaymentsPage::month, "month"),
                   kfield::flag(&MfgPaymentsPage::canEdit, "can_edit"),
                   kfield::flag(&MfgPaymentsPage::tplActive, "tpl_active"),
                   kfield::real(&MfgPaymentsPage::totalAmount, "total_amount"),
                   kfield::integer(&MfgPaymentsPage::page, "page"),
                   kfield::integer(&MfgPaymentsPage::pages, "pages"),
                   kfield::strings(&MfgPaymentsPage::workers, "workers"),
                   kfield::labels(&MfgPaymentsPage::texts, "t")};
    MfgPaymentsPage page = kfield::read<MfgPaymentsPage>(answer, kFields);
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        static constexpr auto kMfgPaymentRowFields =
            std::tuple{kfield::integer(&MfgPaymentRow::id, "id"),
                       kfield::text(&MfgPaymentRow::worker, "worker"),
                       kfield::text(&MfgPaymentRow::month, "month"),
                       kfield::real(&MfgPaymentRow::amount, "amount"),
                       kfield::text(&MfgPaymentRow::no, "no"),
                       kfield::text(&MfgPaymentRow::confirmedAt, "confirmed_at"),
                       kfield::text(&MfgPaymentRow::confirmedTip, "confirmed_tip"),
                       kfield::text(&MfgPaymentRow::paState, "pa_state")};
        MfgPaymentRow one = kfield::read<MfgPaymentRow>(row, kMfgPaymentRowFields);
        const kjson::Object portal = kjson::object(row, "portal");
        one.portalLabel = kjson::str(portal, "label");
        one.portalTone = kjson::str(portal, "tone");
        one.deleteConfirm = kjson::str(row, "delete_confirm");
        one.invoice = MfgInvoice::fromJson(kjson::object(row, "invoice"));
        page.rows.append(one);
    }
    for (const kjson::Object &group : kjson::objects(answer, "worker_options")) {
        // The braces fill the members in the order the struct declares them: group, label, then
        // the still empty items. Swapping the two texts in the struct would compile and silently
        // exchange them here; the same goes for name and dept below.
        MfgPaymentWorkerGroup one{kjson::str(group, "group"), kjson::str(group, "label"), {}};
        for (const kjson::Object &item : kjson::objects(group, "items"))
            one.items.append(
                {kjson::str(item, "name"), kjson::str(item, "dept"), kjson::flag(item, "retired")});
        page.workerOptions.append(one);
    }
    page.portalAdminUrl = kjson::str(kjson::object(answer, "web"), "portal_admin");
    return page;
}
