/*
 * Reads one tab of the production panel into orders, texts, permissions and paging facts. The page
 * reader hands the `items` list to the order reader, which fills most members from a field table
 * and then adds the nested and derived ones. The filter and the clipboard summary work on the
 * finished order's members, so they need no JSON.
 */
#include "screens/dadi_factory/model/factory_panel_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace area::dadi_factory {

FactoryOrderStep FactoryOrderStep::fromJson(const kjson::Object &step)
{
    // The values fill the struct by position, so this order must match the declaration; as the
    // members share one type, a swap would still compile.
    return {kjson::str(step, "key"),     kjson::str(step, "label"),
            kjson::str(step, "minutes"), kjson::str(step, "responsible"),
            kjson::str(step, "status"),  kjson::str(step, "tone")};
}

FactoryOrder FactoryOrder::fromJson(const kjson::Object &entry)
{
    // `id` appears twice, once as a number and once as written, the form an action sends back. A
    // renamed member fails to compile here, but a mistyped key just reads as missing.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&FactoryOrder::id, "id"),
                   kfield::text(&FactoryOrder::idText, "id"),
                   kfield::text(&FactoryOrder::ref, "ref"),
                   kfield::text(&FactoryOrder::title, "title"),
                   kfield::text(&FactoryOrder::bucket, "bucket"),
                   kfield::isTrue(&FactoryOrder::urgent, "urgent"),
                   kfield::isTrue(&FactoryOrder::readOnly, "read_only"),
                   kfield::text(&FactoryOrder::workflowStatus, "workflow_status"),
                   kfield::text(&FactoryOrder::client, "client"),
                   kfield::text(&FactoryOrder::endUser, "end_user"),
                   kfield::text(&FactoryOrder::dueLabel, "due_label"),
                   kfield::text(&FactoryOrder::plannedTime, "planned_time"),
                   kfield::text(&FactoryOrder::workedTime, "worked_time"),
                   kfield::text(&FactoryOrder::pieceQuantity, "piece_quantity"),
                   kfield::text(&FactoryOrder::responsible, "responsible"),
                   kfield::text(&FactoryOrder::cutListUrl, "cut_list_url"),
                   kfield::text(&FactoryOrder::editUrl, "edit_url"),
                   kfield::text(&FactoryOrder::due, "due"),
                   kfield::text(&FactoryOrder::step, "step"),
                   kfield::text(&FactoryOrder::remaining, "remaining"),
                   kfield::text(&FactoryOrder::completedAt, "completed_at"),
                   kfield::text(&FactoryOrder::completedBy, "completed_by"),
                   kfield::text(&FactoryOrder::completionLabel, "completion_label"),
                   kfield::text(&FactoryOrder::completionMode, "completion_mode"),
                   kfield::text(&FactoryOrder::siteStatus, "rudazo_status"),
                   kfield::records(&FactoryOrder::planSteps, "plan_steps"),
                   kfield::map(&FactoryOrder::deadlineEditor, "deadline_editor"),
                   kfield::texts(&FactoryOrder::shipment, "shipment")};
    static constexpr auto kDeliveryFields =
        std::tuple{kfield::text(&FactoryOrder::deliveryLabel, "label"),
                   kfield::text(&FactoryOrder::deliveryClass, "class")};
    FactoryOrder out = kfield::read<FactoryOrder>(entry, kFields);
    out.row = entry;
    // These two members come from a nested map and are filled into the order already read. The
    // table read above returns a fresh object, so it must come first.
    kfield::fill(kjson::object(entry, "delivery_status"), kDeliveryFields, out);
    for (const char *key : {"workflow_status", "ref", "title", "end_user", "due_label",
                            "planned_time", "worked_time"}) {
        const kjson::Value *value = kjson::at(entry, key);
        // The dash marks a missing member; one present with empty text leaves the cell blank.
        out.tableCells.append(value ? kjson::str(value) : QStringLiteral("—"));
    }
    if (const kjson::Object *drawing = kjson::obj(kjson::at(entry, "drawing")))
        out.drawing = *drawing;
    if (const kjson::Object *gyoumu = kjson::obj(kjson::at(entry, "gyoumu")))
        out.gyoumu = *gyoumu;
    // The `shipment` map filled above holds texts, so the id is read again as a number.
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
    // Urgency cuts across buckets: an urgent order in bucket "plan" passes both "urgent" and
    // "plan".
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
    // The lines are order, client, due date with quantity, then one per step, such as "Cut: 30 min
    // · staff · open". Empty values keep their separators, and without steps the text ends in a
    // line break.
    return QStringList{ref + dot + title, client + dot + endUser, dueLabel + dot + pieceQuantity,
                       steps.join(QLatin1Char('\n'))}
        .join(QLatin1Char('\n'));
}

// The page number is read with two different fallbacks: equal results mean the number itself was
// read, unequal ones that the fallbacks came back. A page of 0 becomes 1 and 2,000,000 becomes
// 1,000,000, which fits an int.
FactoryPanelPage FactoryPanelPage::fromJson(const kjson::Object &answer)
{
    FactoryPanelPage page;
    page.items.append(kfield::listOf<FactoryOrder>(kjson::at(answer, "items")));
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
    // A total beyond ±9e18 is clamped, not dropped, so that the cast stays within qint64.
    if (const std::optional<double> n = kjson::number(kjson::at(answer, "total")))
        page.total = qint64(qBound(-9.0e18, *n, 9.0e18));
    page.totalText = kjson::str(answer, "total");
    // The lower bound turns a count of 0 or less into one page.
    page.pages = qMax<qint64>(1, kjson::integer(answer, "pages", 1));
    return page;
}

} // namespace area::dadi_factory
