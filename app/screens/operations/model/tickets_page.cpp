#include "screens/operations/model/tickets_page.h"

#include "core/json_read.h"
#include "screens/operations/model/operations_page.h"

namespace area::operations {

QString TicketsPage::label(std::string_view key) const
{
    return kjson::str(labels, key);
}

TicketsPage TicketsPage::fromJson(const kjson::Object &answer)
{
    TicketsPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.allLabel = kjson::str(answer, "all_label");
    page.total = asItComes(kjson::at(answer, "total"), QStringLiteral("0"));
    page.page = kjson::wholeNumber(answer, "page", 1);
    page.totalPages = kjson::wholeNumber(answer, "total_pages", 1);
    page.flowTotal = kjson::wholeNumber(answer, "flow_total");
    for (const kjson::Object &kpi : kjson::objects(answer, "kpis"))
        page.kpis.append({kjson::str(kpi, "key"), kjson::str(kpi, "tone"),
                          asItComes(kjson::at(kpi, "value"), QStringLiteral("0")),
                          kjson::str(kpi, "label")});
    for (const kjson::Object &chip : kjson::objects(answer, "flow"))
        page.flow.append({kjson::str(chip, "key"), kjson::str(chip, "label"),
                          kjson::wholeNumber(chip, "count"), kjson::str(chip, "color"),
                          kjson::str(chip, "icon")});
    for (const kjson::Object &section : kjson::objects(answer, "sections"))
        page.sections.append({kjson::str(section, "value"), kjson::str(section, "label")});
    page.labels = kjson::object(answer, "labels");
    page.drawingTexts = kjson::object(answer, "drawing_texts");
    return page;
}

} // namespace area::operations
