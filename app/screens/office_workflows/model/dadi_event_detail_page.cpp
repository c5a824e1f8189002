#include "screens/office_workflows/model/dadi_event_detail_page.h"

QString DadiEventDetailPage::kindLabel(const QString &kind) const
{
    const QString label = kindLabels.entries.value(kind);
    return label.isEmpty() ? kind : label;
}

DadiEventDetailPage DadiEventDetailPage::fromJson(const kjson::Object &answer)
{
    DadiEventDetailPage page;
    page.record = kjson::object(answer, "record");
    page.document = kjson::object(page.record, "document");
    page.itemSchema = kjson::objects(answer, "item_schema");
    page.canEdit = kjson::isTrue(answer, "can_edit");
    page.notFound = kjson::isTrue(answer, "not_found");
    page.phase = kjson::str(answer, "phase");
    page.city = kjson::str(kjson::object(answer, "display"), "city");
    if (page.city.isEmpty())
        page.city = kjson::str(page.record, "city");
    page.startDate = kjson::str(page.record, "start_date");
    page.endDate = kjson::str(page.record, "end_date");
    for (const kjson::Object &phase : kjson::objects(answer, "phases"))
        page.phases.append({kjson::str(phase, "value"), kjson::str(phase, "label")});
    page.kindLabels = kjson::Labels::fromJson(kjson::at(answer, "kind_labels"));
    page.copy = kjson::Labels::fromJson(kjson::at(answer, "copy"));
    return page;
}
