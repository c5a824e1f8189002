#include "screens/organisation/model/cleaning_page.h"

CleaningTask CleaningTask::fromJson(const kjson::Object &task)
{
    CleaningTask out;
    out.scheduleId = kjson::str(task, "schedule_id");
    out.title = kjson::str(task, "title");
    out.time = kjson::str(task, "time");
    out.area = kjson::str(task, "area");
    out.departments = kjson::strings(kjson::at(task, "departments"));
    out.statusLabel = kjson::str(task, "status_label");
    out.instructions = kjson::str(task, "instructions");
    for (const kjson::Object &person : kjson::objects(task, "people"))
        out.people.append(kjson::str(person, "name"));
    out.photos = kjson::real(task, "photos");
    out.myReport = kjson::str(task, "my_report");
    out.actionLabel = kjson::str(task, "action_label");
    out.done = kjson::isTrue(task, "done");
    out.mine = kjson::isTrue(task, "mine");
    out.municipal = kjson::isTrue(task, "municipal");
    out.rotation = kjson::isTrue(task, "rotation");
    return out;
}

CleaningPage CleaningPage::fromJson(const kjson::Object &answer)
{
    CleaningPage page;
    page.title = kjson::str(answer, "title");
    page.hasDepartment = kjson::isTrue(answer, "has_department");
    page.noDepartmentMessage = kjson::str(answer, "no_department_message");
    page.progressLabel = kjson::str(answer, "progress_label");
    page.department = kjson::str(answer, "department");
    page.help = kjson::str(answer, "help");
    const double total = kjson::real(answer, "total");
    page.progress = total > 0 ? kjson::real(answer, "done") / total : 0.0;
    for (const kjson::Object &task : kjson::objects(answer, "tasks"))
        page.tasks.append(CleaningTask::fromJson(task));
    for (const kjson::Object &member : kjson::objects(answer, "team"))
        page.team.append({kjson::str(member, "name"), kjson::isTrue(member, "done")});
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    return page;
}
