/*
 * Turns the decoded answer of the projects list into a ProjectsPage, strict about the projects and
 * lenient about the header. fromJson takes the items through strictItems first, so a wrong shape
 * throws before any header is built, and maps each one with itemOf. The header comes last and
 * depends on the stats alone.
 */
#include "screens/tasks/model/projects_page.h"
#include "core/json_fields.h"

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
    // One bad entry fails the whole list: the throw discards the maps already copied, so a caller
    // gets no partial result.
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
    static constexpr auto kFields =
        std::tuple{kfield::text(&ProjectsItem::idText, "id"),
                   kfield::text(&ProjectsItem::code, "code"),
                   kfield::text(&ProjectsItem::status, "status"),
                   kfield::text(&ProjectsItem::statusLabel, "status_label"),
                   kfield::text(&ProjectsItem::title, "title"),
                   kfield::text(&ProjectsItem::client, "client"),
                   kfield::integer(&ProjectsItem::stagesDone, "stages_done"),
                   kfield::integer(&ProjectsItem::stagesTotal, "stages_total"),
                   kfield::text(&ProjectsItem::dueDate, "due_date"),
                   kfield::text(&ProjectsItem::address, "address")};
    ProjectsItem item = kfield::read<ProjectsItem>(project, kFields);
    // The id is read a second time here, as a number, so a text "12" gives idText "12" but id 0.
    const std::optional<double> id = kjson::number(kjson::at(project, "id"));
    // The upper bound keeps the cast within qint64 and below 2^53, up to which a double holds
    // whole numbers exactly. 12.7 becomes 12; 0.5, -3 and a missing id become 0.
    item.id = id && *id >= 1 && *id < 9e15 ? qint64(*id) : 0;
    return item;
}

} // namespace

ProjectsPage ProjectsPage::fromJson(const kjson::Object &answer)
{
    ProjectsPage page;
    for (const kjson::Object &project : strictItems(answer))
        page.items.append(itemOf(project));
    // An empty list still makes a header, one without figures.
    if (const kjson::Array *stats = kjson::arr(kjson::at(answer, "stats"))) {
        ProjectsHeader header;
        const kjson::Value *title = kjson::at(answer, "title");
        // A title sent as "" is set, which keeps it apart from a missing one.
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
