#include "screens/dadi_factory/model/factory_panel_page.h"

#include "core/json_read.h"

namespace area::dadi_factory {

FactoryOrderStep FactoryOrderStep::fromJson(const kjson::Object &step)
{
    return {kjson::str(step, "key"),     kjson::str(step, "label"),
            kjson::str(step, "minutes"), kjson::str(step, "responsible"),
            kjson::str(step, "status"),  kjson::str(step, "tone")};
}

FactoryOrder FactoryOrder::fromJson(const kjson::Object &entry)
{
    FactoryOrder out;
    out.row = entry;
    out.id = kjson::integer(entry, "id");
    out.idText = kjson::str(entry, "id");
    out.ref = kjson::str(entry, "ref");
    out.title = kjson::str(entry, "title");
    out.bucket = kjson::str(entry, "bucket");
    out.urgent = kjson::isTrue(entry, "urgent");
    out.readOnly = kjson::isTrue(entry, "read_only");
    out.workflowStatus = kjson::str(entry, "workflow_status");
    out.client = kjson::str(entry, "client");
    out.endUser = kjson::str(entry, "end_user");
    out.dueLabel = kjson::str(entry, "due_label");
    out.plannedTime = kjson::str(entry, "planned_time");
    out.workedTime = kjson::str(entry, "worked_time");
    out.pieceQuantity = kjson::str(entry, "piece_quantity");
    out.responsible = kjson::str(entry, "responsible");
    out.cutListUrl = kjson::str(entry, "cut_list_url");
    out.editUrl = kjson::str(entry, "edit_url");
    out.due = kjson::str(entry, "due");
    out.step = kjson::str(entry, "step");
    out.remaining = kjson::str(entry, "remaining");
    out.completedAt = kjson::str(entry, "completed_at");
    out.completedBy = kjson::str(entry, "completed_by");
    out.completionLabel = kjson::str(entry, "completion_label");
    out.completionMode = kjson::str(entry, "completion_mode");
    const kjson::Object delivery = kjson::object(entry, "delivery_status");
    out.deliveryLabel = kjson::str(delivery, "label");
    out.deliveryClass = kjson::str(delivery, "class");
    out.siteStatus = kjson::str(entry, "rudazo_status");
    for (const char *key : {"workflow_status", "ref", "title", "end_user", "due_label",
                            "planned_time", "worked_time"}) {
        const kjson::Value *value = kjson::at(entry, key);
        out.tableCells.append(value ? kjson::str(value) : QStringLiteral("—"));
    }
    for (const kjson::Object &step : kjson::objects(entry, "plan_steps"))
        out.planSteps.append(FactoryOrderStep::fromJson(step));
    if (const kjson::Object *drawing = kjson::obj(kjson::at(entry, "drawing")))
        out.drawing = *drawing;
    if (const kjson::Object *gyoumu = kjson::obj(kjson::at(entry, "gyoumu")))
        out.gyoumu = *gyoumu;
    out.deadlineEditor = kjson::object(entry, "deadline_editor");
    out.shipment = kjson::textMap(kjson::at(entry, "shipment"));
    out.shipmentId = kjson::integer(kjson::object(entry, "shipment"), "id");
    const kjson::Value *plan = kjson::at(entry, "rudazo_plan");
    out.sitePlan = FactorySitePlan::fromJson(plan);
    const kjson::Object stored = kjson::object(plan);
    out.siteStepLabels = kjson::textList(kjson::at(stored, "selected_steps"));
    out.siteBoxLabels = kjson::textList(kjson::at(stored, "box_labels"));
    return out;
}

bool FactoryOrder::keptBy(const QString &filter) const
{
    if (filter == QLatin1String("all"))
        return true;
    if (filter == QLatin1String("urgent"))
        return urgent;
    return bucket == filter;
}

QString FactoryOrder::planSummary() const
{
    const QString dot = QStringLiteral(" · ");
    QStringList steps;
    for (const FactoryOrderStep &s : planSteps)
        steps << s.label + QStringLiteral(": ") + s.minutes + QStringLiteral(" min") + dot +
                     s.responsible + dot + s.status;
    return QStringList{ref + dot + title, client + dot + endUser, dueLabel + dot + pieceQuantity,
                       steps.join(QLatin1Char('\n'))}
        .join(QLatin1Char('\n'));
}

FactoryPanelPage FactoryPanelPage::fromJson(const kjson::Object &answer)
{
    FactoryPanelPage page;
    for (const kjson::Object &entry : kjson::objects(answer, "items"))
        page.items.append(FactoryOrder::fromJson(entry));
    const kjson::Value *texts = kjson::at(answer, "texts");
    page.texts = kjson::textMap(texts);
    page.drawingTexts = kjson::object(kjson::at(kjson::object(texts), "drawing"));
    if (const kjson::Object *granted = kjson::obj(kjson::at(answer, "permissions"))) {
        for (const auto &entry : *granted) {
            if (kjson::isTrue(&entry.value()))
                page.permissions.insert(kjson::qstr(entry.key()));
        }
    }
    // A page number beyond 64 bits leaves the page as it was.
    if (const kjson::Value *number = kjson::at(answer, "page");
        kjson::number(number) && kjson::integer(number, 0) == kjson::integer(number, 1))
        page.page = int(qBound(qint64(1), kjson::integer(number), qint64(1'000'000)));
    if (const std::optional<double> n = kjson::number(kjson::at(answer, "total")))
        page.total = qint64(qBound(-9.0e18, *n, 9.0e18));
    page.totalText = kjson::str(answer, "total");
    page.pages = qMax<qint64>(1, kjson::integer(answer, "pages", 1));
    return page;
}

} // namespace area::dadi_factory
