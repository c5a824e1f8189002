#include "screens/management/model/pm_page.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QStringList>

namespace area::management {

QString pmEndpoint()
{
    return area::management::endpoints::kPmPage.url();
}

kjson::Object PmQuery::toJson() const
{
    kjson::Object query;
    query["status"] = kjson::jstr(status);
    if (!search.isEmpty())
        query["q"] = kjson::jstr(search);
    query["page"] = page;
    return query;
}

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
    PmPage page;
    page.title = v19s(answer, "title");
    page.intro = v19s(v19m(answer, "labels"), "intro");
    page.total = v19i(answer, "total");
    page.totalPages = v19i(answer, "total_pages");
    for (const kjson::Object &option : v19l(answer, "status_options"))
        page.statusOptions.append({v19s(option, "key"), v19s(option, "label")});
    for (const kjson::Object &stage : v19l(answer, "stages"))
        page.stages.append(
            {v19s(stage, "key"), v19s(stage, "label"), v19color(kjson::at(stage, "color"))});
    for (const kjson::Object &row : v19l(answer, "items")) {
        PmProject project;
        project.id = v19i(row, "id");
        project.title = v19s(row, "title");
        QStringList names;
        for (const QString &part : {v19s(row, "code"), v19s(row, "client")}) {
            if (!part.isEmpty())
                names << part;
        }
        project.subtitle = names.join(QStringLiteral(" · "));
        project.stage = v19s(row, "stage");
        project.stageChip = (v19s(row, "stage_step") + u' ' + v19s(row, "stage_label")).trimmed();
        project.stageColor = v19color(kjson::at(row, "stage_color"));
        project.flagged = v19s(row, "priority") != u"normal";
        project.priorityLabel = v19s(row, "priority_label");
        project.priorityColor = v19color(kjson::at(row, "priority_color"));
        project.responsible = v19s(row, "responsible");
        project.parts = v19i(row, "parts");
        project.media = v19i(row, "media");
        page.items.append(std::move(project));
    }
    page.webUrl = v19s(answer, "web_url");
    return page;
}

} // namespace area::management
