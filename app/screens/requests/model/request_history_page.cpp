#include "screens/requests/model/request_history_page.h"

#include "core/json_read.h"
#include "screens/requests/model/request_detail_page.h"

namespace request_history_page {

QList<RequestHistoryOption> options(const kjson::Object &filters, std::string_view key)
{
    QList<RequestHistoryOption> out;
    for (const kjson::Object &option : kjson::objects(filters, key))
        out.append({kjson::str(option, "value"), kjson::str(option, "label")});
    return out;
}

} // namespace request_history_page

RequestHistoryRow RequestHistoryRow::fromJson(const kjson::Object &item)
{
    RequestHistoryRow row;
    row.id = kjson::integer(item, "id");
    row.kind = kjson::str(item, "kind");
    row.subjectPhoto = kjson::trimmed(item, "subject_photo");
    row.subjectInitials = kjson::str(item, "subject_initials");
    row.subject = kjson::str(item, "subject");
    row.typeLabel = kjson::str(item, "type_label");
    row.date = kjson::str(item, "date");
    row.requested = kjson::str(item, "requested");
    row.original = kjson::str(item, "original");
    row.mergeTimes = kjson::isTrue(item, "merge_times");
    row.reason = kjson::str(item, "reason");
    row.status = kjson::str(item, "status");
    row.statusLabel = kjson::str(item, "status_label");
    row.approver = kjson::str(item, "approver");
    return row;
}

RequestHistoryPage RequestHistoryPage::fromJson(const kjson::Object &answer)
{
    namespace read = request_history_page;
    RequestHistoryPage page;
    for (const kjson::Object &item : kjson::shapeList(answer, "items"))
        page.items.append(RequestHistoryRow::fromJson(item));
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.empty = kjson::str(answer, "empty");
    page.canSeeAll = kjson::isTrue(answer, "can_see_all");
    page.approverColumn = kjson::str(kjson::object(answer, "columns"), "approver");
    const kjson::Object filters = kjson::object(answer, "filters");
    page.filterFrom = kjson::str(filters, "from");
    page.filterTo = kjson::str(filters, "to");
    page.filterLabels = kjson::textMap(kjson::at(filters, "labels"));
    page.types = read::options(filters, "types");
    page.statuses = read::options(filters, "statuses");
    page.newLabels = kjson::textMap(kjson::at(answer, "new_labels"));
    const kjson::Object stats = kjson::object(answer, "stats");
    page.stats = kjson::textMap(kjson::at(answer, "stats"));
    page.statLabels = kjson::textMap(kjson::at(stats, "labels"));
    page.page = kjson::integer(answer, "page", 1);
    page.totalPages = kjson::integer(answer, "total_pages", 1);
    return page;
}
