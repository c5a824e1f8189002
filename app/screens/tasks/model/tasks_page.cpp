#include "screens/tasks/model/tasks_page.h"

#include "screens/tasks/model/tasks_model.h"

namespace tasks {

QString TasksPage::label(std::string_view key) const
{
    return kjson::str(labels, key);
}

QString TasksPage::kpiLabel(const QString &key) const
{
    for (const kjson::Object &figure : kpis)
        if (kjson::str(figure, "key") == key)
            return kjson::str(figure, "label");
    return {};
}

TasksPage TasksPage::fromJson(const kjson::Object &answer)
{
    TasksPage page;
    page.title = kjson::str(answer, "title");
    page.canCreate = kjson::isTrue(kjson::at(answer, "can_create"));
    page.newOfficial = kjson::str(answer, "new_official");
    page.newPersonal = kjson::str(answer, "new_personal");
    page.periodLabel = kjson::str(answer, "period_label");
    for (const kjson::Object &period : kjson::objects(answer, "periods"))
        page.periods.append({kjson::str(period, "value"), kjson::str(period, "label")});
    for (const kjson::Object &tab : kjson::objects(answer, "tabs"))
        page.tabs.append({kjson::str(tab, "key"), kjson::str(tab, "label"), kjson::str(tab, "icon"),
                          tasksCount(kjson::at(tab, "count"))});
    if (const kjson::Object *recurring = kjson::obj(kjson::at(answer, "recurring")))
        page.recurring = TasksRecurring{kjson::str(*recurring, "label"),
                                        tasksCount(kjson::at(*recurring, "count")),
                                        kjson::str(*recurring, "url")};
    page.kpis = kjson::objects(answer, "kpis");
    page.sections = kjson::objects(answer, "sections");
    page.items = kjson::objects(answer, "items");
    page.total = tasksFigure(kjson::at(answer, "total"));
    page.totalLabel = kjson::str(answer, "total_label");
    page.empty = kjson::str(answer, "empty");
    page.hasMore = tasksHasMore(answer);
    page.labels = kjson::object(answer, "labels");
    return page;
}

} // namespace tasks
