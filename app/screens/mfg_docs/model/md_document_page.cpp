#include "screens/mfg_docs/model/md_document_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace md_document_page {

/// A member present as a map with at least one entry.
std::optional<kjson::Object> filledMap(const kjson::Object &answer, std::string_view key)
{
    kjson::Object map = kjson::object(answer, key);
    if (map.empty())
        return std::nullopt;
    return map;
}

MdDocumentNote noteOf(const kjson::Object &dn)
{
    return {kjson::integer(dn, "id"), kjson::str(dn, "number"), kjson::str(dn, "date"),
            kjson::finiteNum(dn, "total").value_or(0.0), kjson::str(dn, "from_invoice")};
}

} // namespace md_document_page

MdDocumentPage MdDocumentPage::fromJson(const kjson::Object &answer)
{
    using md_document_page::filledMap;
    static constexpr auto kFields =
        std::tuple{kfield::text(&MdDocumentPage::webUrl, "web_url"),
                   kfield::flag(&MdDocumentPage::editable, "editable"),
                   kfield::text(&MdDocumentPage::status, "status"),
                   kfield::text(&MdDocumentPage::group, "group"),
                   kfield::text(&MdDocumentPage::substatus, "substatus"),
                   kfield::text(&MdDocumentPage::sendDue, "send_due"),
                   kfield::text(&MdDocumentPage::number, "number"),
                   kfield::text(&MdDocumentPage::code, "code"),
                   kfield::text(&MdDocumentPage::client, "client"),
                   kfield::text(&MdDocumentPage::periodMonth, "period_month"),
                   kfield::text(&MdDocumentPage::closingDay, "closing_day"),
                   kfield::text(&MdDocumentPage::remarks, "remarks"),
                   kfield::text(&MdDocumentPage::section1Names, "section1_names"),
                   kfield::flag(&MdDocumentPage::canceledTools, "canceled_tools"),
                   kfield::record(&MdDocumentPage::customerAccess, "customer_access")};
    MdDocumentPage page = kfield::read<MdDocumentPage>(answer, kFields);

    const kjson::Object fields = kjson::object(answer, "fields");
    MdDocumentFields &f = page.fields;
    f.code = kjson::str(fields, "code");
    f.title = kjson::str(fields, "title");
    f.titleOld = kjson::str(fields, "title_old");
    f.orderNumber = kjson::str(fields, "order_number");
    f.productNumber = kjson::str(fields, "product_number");
    f.customerCode = kjson::str(fields, "customer_code");
    f.registrationNumber = kjson::str(fields, "registration_number");
    f.periodStart = kjson::str(fields, "period_start");
    f.periodEnd = kjson::str(fields, "period_end");
    f.dnCount = kjson::integer(fields, "dn_count");
    f.issueDate = kjson::str(fields, "issue_date");
    f.deliveryDate = kjson::str(fields, "delivery_date");
    f.dueDate = kjson::str(fields, "due_date");
    f.sendMethod = kjson::str(fields, "send_method");

    const kjson::Object totals = kjson::object(answer, "totals");
    MdDocumentTotals &t = page.totals;
    t.subtotal = kjson::finiteNum(totals, "subtotal").value_or(0.0);
    t.taxRate = kjson::str(totals, "tax_rate");
    t.tax = kjson::finiteNum(totals, "tax").value_or(0.0);
    t.adjustment = kjson::finiteNum(totals, "adjustment").value_or(0.0);
    t.adjustmentNote = kjson::str(totals, "adjustment_note");
    t.adjustmentInput = kjson::str(totals, "adjustment_input");
    t.total = kjson::finiteNum(totals, "total").value_or(0.0);

    for (const kjson::Object &item : kjson::objects(answer, "items"))
        page.items.append({kjson::str(item, "date"), kjson::str(item, "note_number"),
                           kjson::str(item, "name"), kjson::str(item, "pn"),
                           kjson::str(item, "qty"), kjson::str(item, "unit"),
                           kjson::str(item, "price"), kjson::finiteNum(item, "price").value_or(0.0),
                           kjson::finiteNum(item, "amount").value_or(0.0)});
    for (const kjson::Object &dn : kjson::objects(answer, "dns"))
        page.dns.append(md_document_page::noteOf(dn));
    for (const kjson::Object &dn : kjson::objects(answer, "addable_dns"))
        page.addableDns.append(md_document_page::noteOf(dn));
    for (const kjson::Object &action : kjson::objects(answer, "actions"))
        page.actions.append({kjson::str(action, "to"), kjson::str(action, "tone"),
                             kjson::flag(action, "needs_reason"),
                             kjson::flag(action, "needs_director"),
                             kjson::flag(action, "needs_section1")});
    if (const std::optional<kjson::Object> restore = filledMap(answer, "restore"))
        page.restore = MdDocumentStep{kjson::str(*restore, "to"), kjson::str(*restore, "block")};
    if (const std::optional<kjson::Object> reopen = filledMap(answer, "reopen"))
        page.reopen = MdDocumentStep{kjson::str(*reopen, "to"), kjson::str(*reopen, "block")};
    for (const kjson::Object &seal : kjson::objects(answer, "hanko"))
        page.seals.append({kjson::str(seal, "state"), kjson::str(seal, "label"),
                           kjson::str(seal, "seal"), kjson::str(seal, "who"),
                           kjson::str(seal, "at")});
    for (const kjson::Object &entry : kjson::objects(answer, "history"))
        page.history.append(
            {kjson::str(entry, "time"), kjson::str(entry, "action"), kjson::str(entry, "reason")});
    if (const std::optional<kjson::Object> last = filledMap(answer, "last_returned"))
        page.lastReturned = MdDocumentReturn{kjson::str(*last, "by"), kjson::str(*last, "at"),
                                             kjson::str(*last, "reason")};
    return page;
}
