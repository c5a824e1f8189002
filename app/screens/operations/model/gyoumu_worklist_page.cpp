#include "screens/operations/model/gyoumu_worklist_page.h"

#include <cmath>

namespace area::operations {

namespace gyoumu_worklist_page {

std::optional<kjson::Value> given(const kjson::Object &object, std::string_view key)
{
    if (const kjson::Value *value = kjson::at(object, key))
        return *value;
    return std::nullopt;
}

} // namespace gyoumu_worklist_page

qint64 gyoumuWhole(const kjson::Value *value, qint64 fallback)
{
    const std::optional<double> n = kjson::number(value);
    if (!n || std::fabs(*n) >= 9.2e18)
        return fallback;
    return qint64(std::trunc(*n));
}

GyoumuRow GyoumuRow::fromJson(const kjson::Object &row)
{
    GyoumuRow out;
    out.id = gyoumu_worklist_page::given(row, "id");
    out.number = gyoumuWhole(kjson::at(row, "id"));
    out.productNo = kjson::str(row, "product_no");
    out.caseNo = kjson::str(row, "case_no");
    out.cells = kjson::textMap(kjson::at(row, "cells"));
    const kjson::Value *action = kjson::at(row, "action");
    out.receivable = action && !action->is_null();
    const kjson::Object step = kjson::object(row, "action");
    if (!step.empty())
        out.step =
            GyoumuStep{kjson::str(step, "op"), kjson::str(step, "to"), kjson::str(step, "label"),
                       kjson::str(step, "icon"), kjson::isTrue(step, "confirm")};
    const kjson::Object link = kjson::object(row, "link");
    if (!link.empty())
        out.link = GyoumuLink{kjson::str(link, "url"), kjson::str(link, "label"),
                              kjson::str(link, "done")};
    return out;
}

GyoumuGroup GyoumuGroup::fromJson(const kjson::Object &group)
{
    GyoumuGroup out;
    out.caseNo = kjson::str(group, "case_no");
    out.title = kjson::str(group, "title");
    out.client = kjson::str(group, "client");
    out.clientNo = kjson::str(group, "client_no");
    out.amount = kjson::str(group, "amount");
    out.count = kjson::str(group, "count");
    out.webUrl = kjson::str(group, "web_url");
    out.ticketId = gyoumuWhole(kjson::at(group, "ticket_id"));
    out.products = gyoumuWhole(kjson::at(group, "products"));
    const kjson::Object progress = kjson::object(group, "progress");
    out.progressTotal = gyoumuWhole(kjson::at(progress, "total"), 1);
    out.progressReceived = gyoumuWhole(kjson::at(progress, "recv"), 0);
    out.clientId = gyoumu_worklist_page::given(group, "client_id");
    out.clientNumber = gyoumuWhole(kjson::at(group, "client_id"));
    for (const kjson::Object &row : kjson::objects(group, "rows"))
        out.rows.append(GyoumuRow::fromJson(row));
    const kjson::Object invoice = kjson::object(group, "invoice");
    if (!invoice.empty()) {
        GyoumuInvoice bill;
        bill.text = kjson::str(invoice, "text");
        bill.tone = kjson::str(invoice, "tone");
        bill.next = kjson::str(invoice, "next");
        bill.nextLabel = kjson::str(invoice, "next_label");
        bill.id = gyoumu_worklist_page::given(invoice, "id");
        bill.number = gyoumuWhole(kjson::at(invoice, "id"));
        bill.confirm = kjson::isTrue(invoice, "confirm");
        bill.generate = kjson::isTrue(invoice, "generate");
        out.invoice = std::move(bill);
    }
    return out;
}

GyoumuWorklistPage GyoumuWorklistPage::fromJson(const kjson::Object &answer)
{
    GyoumuWorklistPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.backLabel = kjson::str(answer, "back_label");
    page.chip = kjson::str(answer, "chip");
    page.note = kjson::str(answer, "note");
    page.empty = kjson::str(answer, "empty");
    page.webUrl = kjson::str(answer, "web_url");
    page.canAct = kjson::isTrue(answer, "can_act");
    for (const kjson::Object &column : kjson::objects(answer, "columns"))
        page.columns.append({kjson::str(column, "key"), kjson::str(column, "label"),
                             kjson::isTrue(column, "mono"), kjson::isTrue(column, "num")});
    for (const kjson::Object &group : kjson::objects(answer, "groups"))
        page.groups.append(GyoumuGroup::fromJson(group));
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    const kjson::Value whole(answer);
    page.texts = kjson::Labels::fromJson(&whole);
    return page;
}

} // namespace area::operations
