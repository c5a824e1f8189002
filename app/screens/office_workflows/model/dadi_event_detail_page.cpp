/*
 * Builds the working page of one event from the server's answer and supplies captions for row
 * kinds. The field table runs first because the document, the dates and the fallback city are all
 * taken from the `record` it stores.
 */
#include "screens/office_workflows/model/dadi_event_detail_page.h"
#include "core/json_fields.h"

QString DadiEventDetailPage::kindLabel(const QString &kind) const
{
    // A kind whose label is present but empty also falls back to the kind itself, so a caption is
    // blank only for an empty kind.
    const QString label = kindLabels.entries.value(kind);
    return label.isEmpty() ? kind : label;
}

DadiEventDetailPage DadiEventDetailPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::map(&DadiEventDetailPage::record, "record"),
                   kfield::objects(&DadiEventDetailPage::itemSchema, "item_schema"),
                   kfield::isTrue(&DadiEventDetailPage::canEdit, "can_edit"),
                   kfield::isTrue(&DadiEventDetailPage::notFound, "not_found"),
                   kfield::text(&DadiEventDetailPage::phase, "phase")};
    DadiEventDetailPage page = kfield::read<DadiEventDetailPage>(answer, kFields);
    // Must follow the table read: `page.record` is empty until then.
    page.document = kjson::object(page.record, "document");
    page.city = kjson::str(kjson::object(answer, "display"), "city");
    // An empty `display.city` counts as missing, so the record's city replaces it.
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
