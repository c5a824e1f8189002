/*
 * Decodes the answers of the statement page: the page itself, the approval block inside its view,
 * and the short answer to an action. A page is read in layers: first the top-level keys, among
 * them the raw `view` map, then the fields inside that view, then the approval built from the same
 * view. Each layer adds to the one page object, so the view has to be stored before anything is
 * taken from it.
 */
#include "screens/mfg_payments/model/mfg_payment_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

MfgActionAnswer MfgActionAnswer::fromJson(const kjson::Object &answer)
{
    // The values are matched to the members by position, so this order has to follow the
    // declaration order in the struct.
    return {kjson::str(answer, "message"), kjson::str(answer, "tone"),
            kjson::integer(answer, "view")};
}

MfgApproval MfgApproval::fromJson(const kjson::Object &view)
{
    static constexpr auto kStepFields = std::tuple{
        kfield::text(&MfgSealStep::state, "state"), kfield::text(&MfgSealStep::label, "label"),
        kfield::text(&MfgSealStep::who, "who"), kfield::text(&MfgSealStep::at, "at"),
        kfield::text(&MfgSealStep::seal, "seal")};
    static constexpr auto kAlertFields = std::tuple{
        kfield::text(&MfgPayAlert::tone, "tone"), kfield::text(&MfgPayAlert::text, "text"),
        kfield::flag(&MfgPayAlert::portalLink, "portal_link")};
    static constexpr auto kHintFields = std::tuple{kfield::text(&MfgApprovalHint::icon, "icon"),
                                                   kfield::text(&MfgApprovalHint::text, "text")};
    static constexpr auto kSubmitFields =
        std::tuple{kfield::text(&MfgApproval::submitLabel, "label"),
                   kfield::text(&MfgApproval::submitTone, "tone")};
    static constexpr auto kActionFields = std::tuple{kfield::flag(&MfgApproval::cancel, "cancel"),
                                                     kfield::integer(&MfgApproval::mine, "mine"),
                                                     kfield::flag(&MfgApproval::revoke, "revoke")};
    MfgApproval approval;
    approval.steps = kfield::readList<MfgSealStep>(kjson::at(view, "hanko"), kStepFields);
    // An empty alert map is treated like a missing one, so `alert` is assigned only when there is
    // something to show.
    if (const kjson::Object alert = kjson::object(view, "alert"); !alert.empty())
        approval.alert = kfield::read<MfgPayAlert>(alert, kAlertFields);
    approval.hints = kfield::readList<MfgApprovalHint>(kjson::at(view, "hints"), kHintFields);
    const kjson::Object actions = kjson::object(view, "actions");
    // `submit` points into `actions`, which therefore has to stay a named local while the pointer
    // is used. The button is offered when its map has any entry: {} leaves the flag alone, a map
    // with just a label sets it.
    if (const kjson::Object *submit = kjson::obj(kjson::at(actions, "submit"));
        submit && !submit->empty()) {
        approval.submit = true;
        kfield::fill(*submit, kSubmitFields, approval);
    }
    // Filling in place keeps the steps, alert, hints and submit values already gathered; a fresh
    // read would start from an empty approval.
    kfield::fill(actions, kActionFields, approval);
    return approval;
}

MfgPaymentPage MfgPaymentPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::map(&MfgPaymentPage::view, "view"),
                   kfield::flag(&MfgPaymentPage::tplActive, "tpl_active"),
                   kfield::labels(&MfgPaymentPage::texts, "t")};
    static constexpr auto kViewFields =
        std::tuple{kfield::text(&MfgPaymentPage::worker, "worker"),
                   kfield::text(&MfgPaymentPage::month, "month"),
                   kfield::real(&MfgPaymentPage::amount, "amount"),
                   kfield::text(&MfgPaymentPage::printWeb, "print_web"),
                   kfield::map(&MfgPaymentPage::lines, "lines"),
                   kfield::record(&MfgPaymentPage::invoice, "invoice")};
    MfgPaymentPage page = kfield::read<MfgPaymentPage>(answer, kFields);
    // The source is the view that the read above has just stored in this same page, so the two
    // calls cannot change places.
    kfield::fill(page.view, kViewFields, page);
    // This flag sits one level deeper, in the view's `actions` map, so it is read by hand and not
    // through the view table.
    page.editLines = kjson::flag(kjson::object(page.view, "actions"), "edit_lines");
    page.approval = MfgApproval::fromJson(page.view);
    page.portalAdminUrl = kjson::str(kjson::object(answer, "web"), "portal_admin");
    return page;
}
