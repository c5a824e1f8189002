#include "screens/dadi_ticket/model/gyoumu_page.h"

#include "core/json_read.h"

namespace dadi_gyoumu_page {

DadiGyoumuDate dateOf(const kjson::Object &date)
{
    return {kjson::str(date, "label"), kjson::str(date, "value"), kjson::str(date, "hint"),
            kjson::str(date, "tone")};
}

DadiGyoumuProduct productOf(const kjson::Object &product)
{
    DadiGyoumuProduct out;
    out.number = kjson::str(product, "product_no");
    out.title = kjson::str(product, "title");
    out.state = {kjson::str(product, "state_label"), kjson::str(product, "state_color")};
    out.current = kjson::isTrue(product, "is_current");
    bool whole = false;
    const qint64 id = kjson::str(product, "ticket_id").toLongLong(&whole);
    out.ticketId = whole ? id : 0;
    return out;
}

DadiGyoumuMaterial materialOf(const kjson::Object &material)
{
    return {kjson::str(material, "label"),     kjson::str(material, "surface"),
            kjson::str(material, "qty_label"), kjson::str(material, "weight_label"),
            kjson::str(material, "drawing"),   kjson::str(material, "notes")};
}

DadiGyoumuProcess processOf(const kjson::Object &row)
{
    DadiGyoumuProcess out;
    out.key = kjson::str(row, "key");
    out.label = kjson::str(row, "label");
    out.inPlan = kjson::isTrue(row, "in_plan");
    out.diff = kjson::isTrue(row, "diff");
    out.statusLabel = kjson::str(row, "status_label");
    out.tone = kjson::str(row, "tone");
    out.plannedSource = kjson::str(row, "planned_source_label");
    out.gyoumuLabel = kjson::str(row, "gyoumu_label");
    out.gyoumuParts = kjson::textList(kjson::at(row, "gyoumu_parts"));
    out.plannedLabel = kjson::str(row, "planned_label");
    out.workedLabel = kjson::str(row, "worked_label");
    out.remainingLabel = kjson::str(row, "remaining_label");
    out.files = kjson::objects(row, "files");
    return out;
}

} // namespace dadi_gyoumu_page

DadiGyoumuCase DadiGyoumuCase::fromJson(const kjson::Object &gyoumuCase)
{
    DadiGyoumuCase out;
    out.labels = kjson::textMap(kjson::at(gyoumuCase, "labels"));
    out.caseLabel = kjson::str(gyoumuCase, "case_label");
    const kjson::Object state = kjson::object(gyoumuCase, "state");
    out.state = {kjson::str(state, "label"), kjson::str(state, "color")};
    const kjson::Object current = kjson::object(gyoumuCase, "current");
    out.current = {kjson::str(current, "kind"),  kjson::str(current, "title"),
                   kjson::str(current, "label"), kjson::str(current, "status_label"),
                   kjson::str(current, "tone"),  kjson::str(current, "position")};
    if (const kjson::Object *person = kjson::obj(kjson::at(gyoumuCase, "responsible"))) {
        out.responsible = *person;
        out.responsibleName = kjson::str(*person, "name");
    }
    for (const kjson::Object &date : kjson::objects(gyoumuCase, "dates"))
        out.dates.append(dadi_gyoumu_page::dateOf(date));
    out.orderNo = kjson::str(gyoumuCase, "order_no");
    out.productNo = kjson::str(gyoumuCase, "product_no");
    out.productName = kjson::str(gyoumuCase, "product_name");
    out.qtyLabel = kjson::str(gyoumuCase, "qty_label");
    out.client = kjson::str(gyoumuCase, "client");
    out.endUser = kjson::str(gyoumuCase, "end_user");
    out.customerPo = kjson::str(gyoumuCase, "customer_po");
    for (const kjson::Object &stage : kjson::objects(gyoumuCase, "pipeline"))
        out.pipeline.append({kjson::str(stage, "label"), kjson::isTrue(stage, "current"),
                             kjson::isTrue(stage, "done")});
    for (const kjson::Object &product : kjson::objects(gyoumuCase, "products"))
        out.products.append(dadi_gyoumu_page::productOf(product));
    for (const kjson::Object &material : kjson::objects(gyoumuCase, "materials"))
        out.materials.append(dadi_gyoumu_page::materialOf(material));
    out.drawings = kjson::objects(gyoumuCase, "drawings");
    return out;
}

DadiGyoumuTime DadiGyoumuTime::fromJson(const kjson::Object &gyoumu)
{
    DadiGyoumuTime out;
    out.labels = kjson::textMap(kjson::at(gyoumu, "labels"));
    out.tab = kjson::str(gyoumu, "tab");
    out.title = kjson::str(gyoumu, "title");
    out.hint = kjson::str(gyoumu, "hint");
    out.sourceLabel = kjson::str(gyoumu, "source_label");
    out.totalLabel = kjson::str(gyoumu, "total_label");
    out.planLabel = kjson::str(gyoumu, "plan_label");
    out.workedLabel = kjson::str(gyoumu, "worked_label");
    out.remainingLabel = kjson::str(gyoumu, "remaining_label");
    out.noPlanText = kjson::str(gyoumu, "no_plan_text");
    out.hasPlan = kjson::isTrue(gyoumu, "has_plan");
    out.diff = kjson::isTrue(gyoumu, "diff");
    for (const kjson::Object &row : kjson::objects(gyoumu, "rows"))
        out.rows.append(dadi_gyoumu_page::processOf(row));
    for (const kjson::Object &entry : kjson::objects(gyoumu, "extra"))
        out.extra.append({kjson::str(entry, "label"), kjson::str(entry, "minutes_label"),
                          kjson::str(entry, "unit")});
    out.processFiles = kjson::objects(gyoumu, "process_files");
    return out;
}
