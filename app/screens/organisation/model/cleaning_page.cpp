#include "screens/organisation/model/cleaning_page.h"
#include "core/json_fields.h"

CleaningTask CleaningTask::fromJson(const kjson::Object &task)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&CleaningTask::scheduleId, "schedule_id"),
                   kfield::text(&CleaningTask::title, "title"),
                   kfield::text(&CleaningTask::time, "time"),
                   kfield::text(&CleaningTask::area, "area"),
                   kfield::strings(&CleaningTask::departments, "departments"),
                   kfield::text(&CleaningTask::statusLabel, "status_label"),
                   kfield::text(&CleaningTask::instructions, "instructions"),
                   kfield::real(&CleaningTask::photos, "photos"),
                   kfield::text(&CleaningTask::myReport, "my_report"),
                   kfield::text(&CleaningTask::actionLabel, "action_label"),
                   kfield::isTrue(&CleaningTask::done, "done"),
                   kfield::isTrue(&CleaningTask::mine, "mine"),
                   kfield::isTrue(&CleaningTask::municipal, "municipal"),
                   kfield::isTrue(&CleaningTask::rotation, "rotation")};
    CleaningTask out = kfield::read<CleaningTask>(task, kFields);
    for (const kjson::Object &person : kjson::objects(task, "people"))
        out.people.append(kjson::str(person, "name"));
    return out;
}

CleaningPage CleaningPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&CleaningPage::title, "title"),
                   kfield::isTrue(&CleaningPage::hasDepartment, "has_department"),
                   kfield::text(&CleaningPage::noDepartmentMessage, "no_department_message"),
                   kfield::text(&CleaningPage::progressLabel, "progress_label"),
                   kfield::text(&CleaningPage::department, "department"),
                   kfield::text(&CleaningPage::help, "help")};
    CleaningPage page = kfield::read<CleaningPage>(answer, kFields);
    const double total = kjson::real(answer, "total");
    page.progress = total > 0 ? kjson::real(answer, "done") / total : 0.0;
    page.tasks.append(kfield::listOf<CleaningTask>(kjson::at(answer, "tasks")));
    for (const kjson::Object &member : kjson::objects(answer, "team"))
        page.team.append({kjson::str(member, "name"), kjson::isTrue(member, "done")});
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    return page;
}
