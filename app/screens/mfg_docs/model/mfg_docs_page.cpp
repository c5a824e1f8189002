#include "screens/mfg_docs/model/mfg_docs_page.h"

#include "core/json_read.h"

namespace {

/// Every entry of a list member as its text (no list: none).
QStringList entryTexts(const kjson::Object &object, std::string_view key)
{
    QStringList out;
    if (const kjson::Array *items = kjson::arr(kjson::at(object, key))) {
        for (const kjson::Value &item : *items)
            out << kjson::str(&item);
    }
    return out;
}

MfgDocsRow rowOf(const kjson::Object &row)
{
    MfgDocsRow out;
    out.id = kjson::integer(row, "id");
    out.code = kjson::str(row, "code");
    out.number = kjson::str(row, "number");
    out.group = kjson::str(row, "group");
    out.status = kjson::str(row, "status");
    out.client = kjson::str(row, "client");
    out.clientCode = kjson::str(row, "client_code");
    out.productNo = kjson::str(row, "product_no");
    out.ticketId = kjson::integer(row, "ticket_id");
    out.orderNumber = kjson::str(row, "order_number");
    out.title = kjson::str(row, "title");
    out.deliveryDate = kjson::str(row, "delivery_date");
    out.periodMonth = kjson::str(row, "period_month");
    out.issueDate = kjson::str(row, "issue_date");
    out.dueDate = kjson::str(row, "due_date");
    out.dnCount = kjson::integer(row, "dn_count");
    out.total = kjson::finiteNum(kjson::at(row, "total")).value_or(0.0);
    out.canceledTools = kjson::flag(row, "canceled_tools");
    out.canCancel = kjson::flag(row, "can_cancel");
    out.customerAccess = kjson::object(row, "customer_access");
    return out;
}

} // namespace

MfgDocsPage MfgDocsPage::fromJson(const kjson::Object &answer)
{
    MfgDocsPage page;
    page.canEdit = kjson::flag(answer, "can_edit");
    page.webUrl = kjson::str(answer, "web_url");
    page.settingsUrl = kjson::str(answer, "settings_url");
    page.pendingSource = kjson::integer(answer, "pending_source");
    const kjson::Value *manager = kjson::at(answer, "template_manager");
    page.templateManager = manager && manager->is_bool() && manager->get_bool();
    const kjson::Object active = kjson::object(answer, "template");
    page.hasTemplate = !active.empty();
    page.templateName = kjson::str(active, "name");
    page.years = entryTexts(answer, "years");
    page.periods = entryTexts(answer, "periods");
    for (const kjson::Object &status : kjson::objects(answer, "statuses"))
        page.statuses << kjson::str(status, "key");
    page.allCount = kjson::integer(answer, "all_count");
    for (const kjson::Object &group : kjson::objects(answer, "groups"))
        page.groups.append(
            {kjson::str(group, "key"), kjson::integer(group, "count"), kjson::str(group, "dot")});
    if (const kjson::Object *access = kjson::obj(kjson::at(answer, "access_summary"))) {
        page.hasAccessSummary = true;
        page.accessPending = kjson::integer(*access, "pending");
        page.accessOverdue = kjson::integer(*access, "overdue");
    }
    page.canceledCount = kjson::integer(answer, "canceled_count");
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rows.append(rowOf(row));
    return page;
}
