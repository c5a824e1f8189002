#include "screens/mfg_docs/model/mfg_docs_page.h"
#include "core/json_fields.h"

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
    static constexpr auto kMfgDocsRowFields =
        std::tuple{kfield::integer(&MfgDocsRow::id, "id"),
                   kfield::text(&MfgDocsRow::code, "code"),
                   kfield::text(&MfgDocsRow::number, "number"),
                   kfield::text(&MfgDocsRow::group, "group"),
                   kfield::text(&MfgDocsRow::status, "status"),
                   kfield::text(&MfgDocsRow::client, "client"),
                   kfield::text(&MfgDocsRow::clientCode, "client_code"),
                   kfield::text(&MfgDocsRow::productNo, "product_no"),
                   kfield::integer(&MfgDocsRow::ticketId, "ticket_id"),
                   kfield::text(&MfgDocsRow::orderNumber, "order_number"),
                   kfield::text(&MfgDocsRow::title, "title"),
                   kfield::text(&MfgDocsRow::deliveryDate, "delivery_date"),
                   kfield::text(&MfgDocsRow::periodMonth, "period_month"),
                   kfield::text(&MfgDocsRow::issueDate, "issue_date"),
                   kfield::text(&MfgDocsRow::dueDate, "due_date"),
                   kfield::integer(&MfgDocsRow::dnCount, "dn_count"),
                   kfield::flag(&MfgDocsRow::canceledTools, "canceled_tools"),
                   kfield::flag(&MfgDocsRow::canCancel, "can_cancel"),
                   kfield::record(&MfgDocsRow::customerAccess, "customer_access")};
    MfgDocsRow out = kfield::read<MfgDocsRow>(row, kMfgDocsRowFields);
    out.total = kjson::finiteNum(kjson::at(row, "total")).value_or(0.0);
    return out;
}

} // namespace

MfgDocsPage MfgDocsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::flag(&MfgDocsPage::canEdit, "can_edit"),
                   kfield::text(&MfgDocsPage::webUrl, "web_url"),
                   kfield::text(&MfgDocsPage::settingsUrl, "settings_url"),
                   kfield::integer(&MfgDocsPage::pendingSource, "pending_source"),
                   kfield::integer(&MfgDocsPage::allCount, "all_count"),
                   kfield::integer(&MfgDocsPage::canceledCount, "canceled_count")};
    MfgDocsPage page = kfield::read<MfgDocsPage>(answer, kFields);
    const kjson::Value *manager = kjson::at(answer, "template_manager");
    page.templateManager = manager && manager->is_bool() && manager->get_bool();
    const kjson::Object active = kjson::object(answer, "template");
    page.hasTemplate = !active.empty();
    page.templateName = kjson::str(active, "name");
    page.years = entryTexts(answer, "years");
    page.periods = entryTexts(answer, "periods");
    for (const kjson::Object &status : kjson::objects(answer, "statuses"))
        page.statuses << kjson::str(status, "key");
    for (const kjson::Object &group : kjson::objects(answer, "groups"))
        page.groups.append(
            {kjson::str(group, "key"), kjson::integer(group, "count"), kjson::str(group, "dot")});
    if (const kjson::Object *access = kjson::obj(kjson::at(answer, "access_summary"))) {
        page.hasAccessSummary = true;
        page.accessPending = kjson::integer(*access, "pending");
        page.accessOverdue = kjson::integer(*access, "overdue");
    }
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rows.append(rowOf(row));
    return page;
}
