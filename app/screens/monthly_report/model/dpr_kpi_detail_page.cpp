/*
 * Reads the records behind a key figure: the totals and notes through one field table, then each
 * row through another, with its link read by `DprLink`. The count is set last and only when the
 * server gave one.
 */
#include "screens/monthly_report/model/dpr_kpi_detail_page.h"
#include "core/json_fields.h"

namespace area::monthly_report {

DprKpiDetailPage DprKpiDetailPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DprKpiDetailPage::source, "source"),
                   kfield::text(&DprKpiDetailPage::total, "total"),
                   kfield::integer(&DprKpiDetailPage::pages, "pages"),
                   kfield::text(&DprKpiDetailPage::sumText, "sum_text"),
                   kfield::text(&DprKpiDetailPage::partialNote, "partial_note")};
    DprKpiDetailPage page = kfield::read<DprKpiDetailPage>(answer, kFields);
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        static constexpr auto kDprKpiDetailRowFields =
            std::tuple{kfield::text(&DprKpiDetailRow::label, "label"),
                       kfield::text(&DprKpiDetailRow::name, "name"),
                       kfield::text(&DprKpiDetailRow::dept, "dept"),
                       kfield::text(&DprKpiDetailRow::date, "date"),
                       kfield::text(&DprKpiDetailRow::photo, "photo"),
                       kfield::text(&DprKpiDetailRow::section, "section"),
                       kfield::text(&DprKpiDetailRow::valueText, "value_text")};
        DprKpiDetailRow r = kfield::read<DprKpiDetailRow>(row, kDprKpiDetailRowFields);
        // Kept apart from `link.empty()`: for a `link` of {} this is true while the link itself is
        // empty, and for a missing one both say there is none.
        r.hasLink = kjson::obj(kjson::at(row, "link")) != nullptr;
        r.link = DprLink::fromJson(kjson::object(row, "link"));
        page.rows.append(std::move(r));
    }
    // Zero is a real count here, so a missing or null member must leave the optional unset and not
    // turn into 0.
    if (const kjson::Value *count = kjson::at(answer, "count"); count && !count->is_null())
        page.count = kjson::integer(count);
    return page;
}

} // namespace area::monthly_report
