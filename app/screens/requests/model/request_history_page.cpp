/*
 * Maps one page of the history answer to rows, filter choices and caption maps.
 * `RequestHistoryPage::fromJson` reads the flat members through a field table, hands each entry of
 * `items` to `RequestHistoryRow::fromJson`, and then picks the nested `columns`, `filters` and
 * `stats` apart. Only `items` is read strictly, so damaged filters or captions still leave the
 * list readable.
 */
#include "screens/requests/model/request_history_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/requests/model/request_detail_page.h"

namespace request_history_page {

// Both drop-downs share this reader; `key` names the list within the `filters` map. An option
// without a value or label is kept with that text empty, as nothing here drops it.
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
    static constexpr auto kFields =
        std::tuple{kfield::integer(&RequestHistoryRow::id, "id"),
                   kfield::text(&RequestHistoryRow::kind, "kind"),
                   kfield::trimmed(&RequestHistoryRow::subjectPhoto, "subject_photo"),
                   kfield::text(&RequestHistoryRow::subjectInitials, "subject_initials"),
                   kfield::text(&RequestHistoryRow::subject, "subject"),
                   kfield::text(&RequestHistoryRow::typeLabel, "type_label"),
                   kfield::text(&RequestHistoryRow::date, "date"),
                   kfield::text(&RequestHistoryRow::requested, "requested"),
                   kfield::text(&RequestHistoryRow::original, "original"),
                   kfield::isTrue(&RequestHistoryRow::mergeTimes, "merge_times"),
                   kfield::text(&RequestHistoryRow::reason, "reason"),
                   kfield::text(&RequestHistoryRow::status, "status"),
                   kfield::text(&RequestHistoryRow::statusLabel, "status_label"),
                   kfield::text(&RequestHistoryRow::approver, "approver")};
    return kfield::read<RequestHistoryRow>(item, kFields);
}

RequestHistoryPage RequestHistoryPage::fromJson(const kjson::Object &answer)
{
    namespace read = request_history_page;
    // An answer without the two counters reads as page 1 of 1.
    static constexpr auto kFields =
        std::tuple{kfield::text(&RequestHistoryPage::title, "title"),
                   kfield::text(&RequestHistoryPage::subtitle, "subtitle"),
                   kfield::text(&RequestHistoryPage::empty, "empty"),
                   kfield::isTrue(&RequestHistoryPage::canSeeAll, "can_see_all"),
                   kfield::integer(&RequestHistoryPage::page, "page").orElse(1),
                   kfield::integer(&RequestHistoryPage::totalPages, "total_pages").orElse(1)};
    RequestHistoryPage page = kfield::read<RequestHistoryPage>(answer, kFields);
    // The strict reader matters for later pages too: with a lenient one, a malformed `items` would
    // look like a page without rows instead of a failure.
    for (const kjson::Object &item : kjson::shapeList(answer, "items"))
        page.items.append(RequestHistoryRow::fromJson(item));
    page.approverColumn = kjson::str(kjson::object(answer, "columns"), "approver");
    const kjson::Object filters = kjson::object(answer, "filters");
    page.filterFrom = kjson::str(filters, "from");
    page.filterTo = kjson::str(filters, "to");
    page.filterLabels = kjson::textMap(kjson::at(filters, "labels"));
    page.types = read::options(filters, "types");
    page.statuses = read::options(filters, "statuses");
    page.newLabels = kjson::textMap(kjson::at(answer, "new_labels"));
    const kjson::Object stats = kjson::object(answer, "stats");
    // The `stats` member is read twice: whole for the counts, and one level down for the captions.
    // `{"total": "5", "labels": {"total": "All"}}` puts "5" under "total" in `stats` and "All"
    // under "total" in `statLabels`.
    page.stats = kjson::textMap(kjson::at(answer, "stats"));
    page.statLabels = kjson::textMap(kjson::at(stats, "labels"));
    return page;
}
