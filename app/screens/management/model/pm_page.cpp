/*
 * Builds the query for a page of projects and reads the answer into filter options, stages and
 * project rows. Rows arrive as one flat list, and grouping by stage happens later, on request, by
 * comparing stage keys. Chip texts and the priority flag are worked out while reading.
 */
#include "screens/management/model/pm_page.h"
#include "core/json_fields.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QStringList>

namespace area::management {

QString pmEndpoint()
{
    return area::management::endpoints::kPmPage.url();
}

// Status and page are sent in every query, the status even when empty; the search key is left out
// when there is nothing to search for.
kjson::Object PmQuery::toJson() const
{
    kjson::Object query;
    query["status"] = kjson::jstr(status);
    if (!search.isEmpty())
        query["q"] = kjson::jstr(search);
    query["page"] = page;
    return query;
}

// Returns copies in page order, an empty list when no key matches. It sees only the items of this
// page, so its size can be smaller than a stage's share of `total`.
QList<PmProject> PmPage::inStage(const QString &stage) const
{
    QList<PmProject> kept;
    for (const PmProject &project : items) {
        if (project.stage == stage)
            kept.append(project);
    }
    return kept;
}

PmPage PmPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&PmPage::title, "title"), kfield::integer(&PmPage::total, "total"),
                   kfield::integer(&PmPage::totalPages, "total_pages"),
                   kfield::text(&PmPage::webUrl, "web_url")};
    static constexpr auto kProjectFields =
        std::tuple{kfield::integer(&PmProject::id, "id"),
                   kfield::text(&PmProject::title, "title"),
                   kfield::text(&PmProject::stage, "stage"),
                   kfield::text(&PmProject::priorityLabel, "priority_label"),
                   kfield::text(&PmProject::responsible, "responsible"),
                   kfield::integer(&PmProject::parts, "parts"),
                   kfield::integer(&PmProject::media, "media")};
    PmPage page = kfield::read<PmPage>(answer, kFields);
    page.intro = kjson::str(kjson::object(answer, "labels"), "intro");
    for (const kjson::Object &option : kjson::objects(answer, "status_options"))
        page.statusOptions.append({kjson::str(option, "key"), kjson::str(option, "label")});
    // The values are matched to the members by position, so the order here must follow the
    // declaration: key, caption, colour.
    for (const kjson::Object &stage : kjson::objects(answer, "stages"))
        page.stages.append({kjson::str(stage, "key"), kjson::str(stage, "label"),
                            v19color(kjson::at(stage, "color"))});
    for (const kjson::Object &row : kjson::objects(answer, "items")) {
        PmProject project = kfield::read<PmProject>(row, kProjectFields);
        QStringList names;
        for (const QString &part : {kjson::str(row, "code"), kjson::str(row, "client")}) {
            if (!part.isEmpty())
                names << part;
        }
        project.subtitle = names.join(QStringLiteral(" · "));
        // Trimming removes the blank left when one half is empty: "2" and "Build" give "2 Build",
        // an empty step gives "Build", and two empty halves give an empty chip.
        project.stageChip =
            (kjson::str(row, "stage_step") + u' ' + kjson::str(row, "stage_label")).trimmed();
        project.stageColor = v19color(kjson::at(row, "stage_color"));
        // Any key other than "normal" sets the flag, "low" just as "high".
        project.flagged = kjson::str(row, "priority") != u"normal";
        project.priorityColor = v19color(kjson::at(row, "priority_color"));
        page.items.append(std::move(project));
    }
    return page;
}

} // namespace area::management
