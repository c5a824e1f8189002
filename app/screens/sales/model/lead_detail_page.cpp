#include "screens/sales/model/lead_detail_page.h"

namespace {

QList<LeadFile> filesOf(const kjson::Object &parent, std::string_view key)
{
    QList<LeadFile> out;
    for (const kjson::Object &file : kjson::objects(parent, key))
        out.append({kjson::str(file, "name"), kjson::str(file, "mime"), kjson::str(file, "url")});
    return out;
}

/// The texts of a list value, each entry's `str`; `nonEmpty` drops the empty ones.
QStringList textsOf(const kjson::Value *value, bool nonEmpty)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value)) {
        for (const kjson::Value &entry : *list) {
            const QString text = kjson::str(&entry);
            if (!nonEmpty || !text.isEmpty())
                out.append(text);
        }
    }
    return out;
}

QHash<QString, QString> textMap(const kjson::Value *value)
{
    QHash<QString, QString> out;
    if (const kjson::Object *map = kjson::obj(value)) {
        for (const auto &member : *map)
            out.insert(kjson::qstr(member.key()), kjson::str(&member.value()));
    }
    return out;
}

LeadRecord leadOf(const kjson::Object &l)
{
    LeadRecord out;
    out.id = kjson::str(l, "id");
    out.name = kjson::str(l, "name");
    out.status = kjson::str(l, "status");
    out.statusLabel = kjson::str(l, "status_label");
    out.companyName = kjson::str(l, "company_name");
    out.companyTypeLabel = kjson::str(l, "company_type_label");
    out.email = kjson::str(l, "email");
    out.phone = kjson::str(l, "phone");
    out.source = kjson::str(l, "source");
    out.sourceLabel = kjson::str(l, "source_label");
    out.needsSummary = kjson::str(l, "needs_summary");
    out.ideaNotes = kjson::str(l, "idea_notes");
    out.painPoints = kjson::str(l, "pain_points");
    out.expectedDelivery = kjson::str(l, "expected_delivery");
    out.visitMode = kjson::str(l, "visit_mode");
    out.visitAddress = kjson::str(l, "visit_address");
    out.visitNotes = kjson::str(l, "visit_notes");
    out.preVisitAssignedUserName = kjson::str(l, "pre_visit_assigned_user_name");
    out.preVisitDepartmentName = kjson::str(l, "pre_visit_department_name");
    out.convertedClientId = kjson::integer(l, "converted_client_id");
    return out;
}

} // namespace

LeadDetailPage LeadDetailPage::fromJson(const kjson::Object &answer)
{
    LeadDetailPage page;
    page.lead = leadOf(kjson::object(answer, "lead"));
    page.canManage = kjson::isTrue(answer, "can_manage");
    page.webUrl = kjson::str(answer, "web_url");
    page.portalUrl = kjson::str(answer, "portal_url");
    page.taskCreateUrl = kjson::str(answer, "task_create_url");
    page.webTabUrls = textMap(kjson::at(answer, "web_tab_url"));
    const kjson::Object stages = kjson::object(answer, "stages");
    page.analysisDone = kjson::isTrue(stages, "analysis");
    page.visitDone = kjson::isTrue(stages, "visit");
    page.convertDone = kjson::isTrue(stages, "convert");
    const kjson::Object counts = kjson::object(answer, "counts");
    page.meeting = kjson::isTrue(counts, "meeting");
    for (const char *key : {"linked_tasks", "tasks", "documents", "previews"})
        page.counts.insert(QString::fromLatin1(key), kjson::integer(counts, key));
    const kjson::Object convert = kjson::object(answer, "convert");
    for (const kjson::Object &budget : kjson::objects(convert, "budget"))
        page.budget.append(
            {kjson::str(budget, "tone"), kjson::str(budget, "label"), kjson::str(budget, "url")});
    page.demandUrl = kjson::str(convert, "demand_url");
    page.canConvertClient = kjson::isTrue(convert, "can_convert_client");
    if (kjson::arr(kjson::at(answer, "linked_task_list"))) {
        QList<LeadTask> tasks;
        for (const kjson::Object &task : kjson::objects(answer, "linked_task_list")) {
            LeadTask one;
            one.id = kjson::integer(task, "id");
            one.status = kjson::str(task, "status");
            one.statusLabel = kjson::str(task, "status_label");
            one.title = kjson::str(task, "title");
            one.summary = kjson::str(task, "summary");
            one.priorityLabel = kjson::str(task, "priority_label");
            one.owners = textsOf(kjson::at(task, "owners"), true);
            one.dueAt = kjson::str(task, "due_at");
            one.completedAt = kjson::str(task, "completed_at");
            one.department = kjson::str(task, "department");
            tasks.append(one);
        }
        page.linkedTasks = std::move(tasks);
    }
    page.legacyTaskCount = kjson::integer(answer, "legacy_task_count");
    page.taskLabels = kjson::Labels::fromJson(kjson::at(answer, "task_labels")).entries;
    for (const kjson::Object &row : kjson::objects(answer, "detail_rows"))
        page.detailRows.append({kjson::str(row, "label"), kjson::str(row, "value")});
    page.projectPhotos = filesOf(answer, "project_photos");
    page.visitPhotos = filesOf(answer, "visit_photos");
    for (const kjson::Object &block : kjson::objects(answer, "analysis_blocks"))
        page.analysisBlocks.append(
            {kjson::str(block, "title"), kjson::str(block, "content").remove(QLatin1Char('\r'))});
    page.analysisFiles = filesOf(answer, "analysis_files");
    for (const kjson::Object &entry : kjson::objects(answer, "visits"))
        page.visits.append({kjson::str(entry, "address"), kjson::str(entry, "scheduled_at"),
                            textsOf(kjson::at(entry, "attendees"), false),
                            kjson::str(entry, "summary"), filesOf(entry, "photos")});
    for (const kjson::Object &entry : kjson::objects(answer, "history"))
        page.history.append({kjson::str(entry, "actor"), kjson::str(entry, "title"),
                             kjson::str(entry, "meta"), kjson::str(entry, "at")});
    for (const kjson::Object &comment : kjson::objects(answer, "comments")) {
        LeadComment one;
        one.id = kjson::integer(comment, "id");
        one.resolved = kjson::isTrue(comment, "is_resolved");
        one.correction = kjson::isTrue(comment, "is_correction");
        one.userName = kjson::str(comment, "user_name");
        one.createdAt = kjson::str(comment, "created_at");
        one.body = kjson::str(comment, "body");
        one.resolvedByName = kjson::str(comment, "resolved_by_name");
        one.resolvedAt = kjson::str(comment, "resolved_at");
        page.comments.append(one);
    }
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    return page;
}
