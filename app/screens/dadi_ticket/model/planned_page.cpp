#include "screens/dadi_ticket/model/planned_page.h"

#include "core/json_read.h"

namespace dadi_planned_page {

DadiPlannedSummary summaryOf(const kjson::Object &summary)
{
    DadiPlannedSummary out;
    for (const kjson::Object &material : kjson::objects(summary, "materials"))
        out.materials.append(
            {kjson::str(material, "label") + QLatin1Char(' ') + kjson::str(material, "count"),
             kjson::str(material, "color"), kjson::str(material, "background_color"),
             kjson::str(material, "text_color")});
    out.noMaterials = kjson::str(summary, "no_materials");
    out.eta = kjson::str(summary, "eta");
    out.noEta = kjson::str(summary, "no_eta");
    for (const kjson::Object &photo : kjson::objects(summary, "photos"))
        out.photos.append({kjson::trimmed(photo, "url"), kjson::str(photo, "name")});
    for (const kjson::Object &person : kjson::objects(summary, "team"))
        out.team.append({kjson::str(person, "name"), kjson::trimmed(person, "photo_url")});
    out.facts = {{kjson::str(summary, "planned_label"), kjson::str(summary, "planned")},
                 {kjson::str(summary, "worked_label"), kjson::str(summary, "worked")},
                 {kjson::str(summary, "deadline_label"), kjson::str(summary, "deadline")}};
    out.scheduleLabel = kjson::str(summary, "schedule_label");
    out.scheduleTone = kjson::str(summary, "schedule_class");
    out.showsSchedule =
        !out.scheduleLabel.isEmpty() && !kjson::str(summary, "schedule_key").isEmpty();
    return out;
}

std::optional<kjson::Object> mapAt(const kjson::Object &object, std::string_view key)
{
    if (const kjson::Object *found = kjson::obj(kjson::at(object, key)))
        return *found;
    return std::nullopt;
}

} // namespace dadi_planned_page

DadiPlannedRow DadiPlannedRow::fromJson(const kjson::Object &row)
{
    DadiPlannedRow out;
    const std::optional<double> id = kjson::number(kjson::at(row, "id"));
    out.id = id && *id > -9.0e18 && *id < 9.0e18 ? qint64(*id) : 0;
    out.code = kjson::str(row, "code");
    out.legacyNumber = kjson::isTrue(row, "is_legacy_number");
    out.name = kjson::str(row, "name");
    if (const std::optional<double> quantity = kjson::number(kjson::at(row, "piece_quantity"));
        quantity && *quantity > 0)
        out.quantity = kjson::str(row, "piece_quantity");
    out.gyoumu = dadi_planned_page::mapAt(row, "gyoumu");
    if (const kjson::Object *summary = kjson::obj(kjson::at(row, "summary")))
        out.summary = dadi_planned_page::summaryOf(*summary);
    out.drawing = dadi_planned_page::mapAt(row, "drawing");
    out.dueLabel = kjson::str(row, "due_label");
    out.deadlineEditor = kjson::object(row, "deadline_editor");
    out.statusLabel = kjson::str(row, "status_label");
    out.statusTone = kjson::str(row, "status_class");
    out.statusColor = kjson::str(row, "status_color");
    out.canStart = kjson::isTrue(row, "can_start");
    out.canPause = kjson::isTrue(row, "can_pause");
    out.canEnd = kjson::isTrue(row, "can_end");
    return out;
}

QString DadiPlannedPage::batchText(const QString &key, const QString &fallback) const
{
    if (const auto found = batchTexts.constFind(key); found != batchTexts.constEnd())
        return *found;
    if (const auto found = texts.constFind(key); found != texts.constEnd())
        return *found;
    return fallback;
}

DadiPlannedPage DadiPlannedPage::fromJson(const kjson::Object &answer)
{
    DadiPlannedPage page;
    for (const kjson::Object &row : kjson::objects(answer, "planned"))
        page.rows.append(DadiPlannedRow::fromJson(row));
    const kjson::Value *texts = kjson::at(answer, "texts");
    page.texts = kjson::textMap(texts);
    if (const kjson::Object *map = kjson::obj(texts)) {
        page.batchTexts = kjson::textMap(kjson::at(*map, "batch"));
        page.drawingTexts = kjson::object(*map, "drawing");
    }
    return page;
}
