#include "screens/sales/model/lead_detail_page.h"
#include "core/json_fields.h"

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
    static constexpr auto kLeadRecordFields = std::tuple{
        kfield::text(&LeadRecord::id, "id"),
        kfield::text(&LeadRecord::name, "name"),
        kfield::text(&LeadRecord::status, "status"),
        kfield::text(&LeadRecord::statusLabel, "status_label"),
        kfield::text(&LeadRecord::companyName, "company_name"),
        kfield::text(&LeadRecord::companyTypeLabel, "company_type_label"),
        kfield::text(&LeadRecord::email, "email"),
        kfield::text(&LeadRecord::phone, "phone"),
        kfield::text(&LeadRecord::source, "source"),
        kfield::text(&LeadRecord::sourceLabel, "source_label"),
        kfield::text(&LeadRecord::needsSummary, "needs_summary"),
        kfield::text(&LeadRecord::ideaNotes, "idea_notes"),
        kfield::text(&LeadRecord::painPoints, "pain_points"),
        kfield::text(&LeadRecord::expectedDelivery, "expected_delivery"),
        kfield::text(&LeadRecord::visitMode, "visit_mode"),
        kfield::text(&LeadRecord::visitAddress, "visit_address"),
        kfield::text(&LeadRecord::visitNotes, "visit_notes"),
        kfield::text(&LeadRecord::preVisitAssignedUserName, "pre_visit_assigned_user_name"),
        kfield::text(&LeadRecord::preVisitDepartmentName, "pre_visit_department_name"),
        kfield::integer(&LeadRecord::convertedClientId, "converted_client_id")};
    LeadRecord out = kfield::read<LeadRecord>(l, kLeadRecordFields);
    return out;
}

} // namespace

LeadDetailPage LeadDetailPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&LeadDetailPage::canManage, "can_manage"),
                   kfield::text(&LeadDetailPage::webUrl, "web_url"),
                   kfield::text(&LeadDetailPage::portalUrl, "portal_url"),
                   kfield::text(&LeadDetailPage::taskCreateUrl, "task_create_url"),
                   kfield::integer(&LeadDetailPage::legacyTaskCount, "legacy_task_count")};
    LeadDetailPage page = kfield::read<LeadDetailPage>(answer, kFields);
    page.lead = leadOf(kjson::object(answer, "lead"));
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
            static constexpr auto kLeadTaskFields =
                std::tuple{kfield::integer(&LeadTask::id, "id"),
                           kfield::text(&LeadTask::status, "status"),
                           kfield::text(&LeadTask::statusLabel, "status_label"),
                           kfield::text(&LeadTask::title, "title"),
                           kfield::text(&LeadTask::summary, "summary"),
                           kfield::text(&LeadTask::priorityLabel, "priority_label"),
                           kfield::text(&LeadTask::dueAt, "due_at"),
                           kfield::text(&LeadTask::completedAt, "completed_at"),
                           kfield::text(&LeadTask::department, "department")};
            LeadTask one = kfield::read<LeadTask>(task, kLeadTaskFields);
            one.owners = textsOf(kjson::at(task, "owners"), true);
            tasks.append(one);
        }
        page.linkedTasks = std::move(tasks);
    }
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
        static constexpr auto kLeadCommentFields =
            std::tuple{kfield::integer(&LeadComment::id, "id"),
                       kfield::isTrue(&LeadComment::resolved, "is_resolved"),
                       kfield::isTrue(&LeadComment::correction, "is_correction"),
                       kfield::text(&LeadComment::userName, "user_name"),
                       kfield::text(&LeadComment::createdAt, "created_at"),
                       kfield::text(&LeadComment::body, "body"),
                       kfield::text(&LeadComment::resolvedByName, "resolved_by_name"),
                       kfield::text(&LeadComment::resolvedAt, "resolved_at")};
        LeadComment one = kfield::read<LeadComment>(comment, kLeadCommentFields);
        page.comments.append(one);
    }
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    return page;
}
