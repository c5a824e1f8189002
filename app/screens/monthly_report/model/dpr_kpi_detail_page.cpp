#include "screens/monthly_report/model/dpr_kpi_detail_page.h"

namespace area::monthly_report {

DprKpiDetailPage DprKpiDetailPage::fromJson(const kjson::Object &answer)
{
    DprKpiDetailPage page;
    page.source = kjson::str(answer, "source");
    page.total = kjson::str(answer, "total");
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        DprKpiDetailRow r;
        r.label = kjson::str(row, "label");
        r.name = kjson::str(row, "name");
        r.dept = kjson::str(row, "dept");
        r.date = kjson::str(row, "date");
        r.photo = kjson::str(row, "photo");
        r.section = kjson::str(row, "section");
        r.valueText = kjson::str(row, "value_text");
        r.hasLink = kjson::obj(kjson::at(row, "link")) != nullptr;
        r.link = kjson::object(row, "link");
        page.rows.append(std::move(r));
    }
    page.pages = kjson::integer(answer, "pages");
    page.sumText = kjson::str(answer, "sum_text");
    page.partialNote = kjson::str(answer, "partial_note");
    if (const kjson::Value *count = kjson::at(answer, "count"); count && !count->is_null())
        page.count = kjson::integer(count);
    return page;
}

} // namespace area::monthly_report
