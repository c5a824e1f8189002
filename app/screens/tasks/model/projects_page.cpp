#include "screens/tasks/model/projects_page.h"

#include "core/json_read.h"
#include "core/json_shape.h"
#include "screens/tasks/model/tasks_model.h"

namespace tasks {

namespace {

/// The items, strictly: a list of maps (missing or null: none); anything else throws.
QList<kjson::Object> strictItems(const kjson::Object &answer)
{
    const kjson::Value *items = kjson::at(answer, "items");
    if (!items || items->is_null())
        return {};
    const kjson::Array *list = kjson::arr(items);
    if (!list)
        throw KShapeError("not a list: items");
    QList<kjson::Object> out;
    for (const kjson::Value &item : *list) {
        const kjson::Object *o = kjson::obj(&item);
        if (!o)
            throw KShapeError("not an object: items entry");
        out.append(*o);
    }
    return out;
}

ProjectsItem itemOf(const kjson::Object &project)
{
    ProjectsItem item;
    const std::optional<double> id = kjson::number(kjson::at(project, "id"));
    item.id = id && *id >= 1 && *id < 9e15 ? qint64(*id) : 0;
    item.idText = kjson::str(project, "id");
    item.code = kjson::str(project, "code");
    item.status = kjson::str(project, "status");
    item.statusLabel = kjson::str(project, "status_label");
    item.title = kjson::str(project, "title");
    item.client = kjson::str(project, "client");
    item.stagesDone = kjson::integer(project, "stages_done");
    item.stagesTotal = kjson::integer(project, "stages_total");
    item.dueDate = kjson::str(project, "due_date");
    item.address = kjson::str(project, "address");
    return item;
}

} // namespace

ProjectsPage ProjectsPage::fromJson(const kjson::Object &answer)
{
    ProjectsPage page;
    for (const kjson::Object &project : strictItems(answer))
        page.items.append(itemOf(project));
    if (const kjson::Array *stats = kjson::arr(kjson::at(answer, "stats"))) {
        ProjectsHeader header;
        const kjson::Value *title = kjson::at(answer, "title");
        if (title && !title->is_null())
            header.title = kjson::str(title);
        header.subtitle = kjson::str(answer, "subtitle");
        for (const kjson::Value &value : *stats)
            if (const kjson::Object *stat = kjson::obj(&value))
                header.stats.append({kjson::str(*stat, "key"), kjson::str(*stat, "label"),
                                     kjson::textOr(*stat, "value", QStringLiteral("0"))});
        page.header = std::move(header);
    }
    return page;
}

} // namespace tasks
