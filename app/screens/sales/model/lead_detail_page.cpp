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
                   kfield::integer(&LeadDetailPage::legacyTaskCount, "legacy_task_count"),
                   kfield::texts(&LeadDetailPage::webTabUrls, "web_tab_url")};
    static constexpr auto kStageFields =
        std::tuple{kfield::isTrue(&LeadDetailPage::analysisDone, "analysis"),
                   kfield::isTrue(&LeadDetailPage::visitDone, "visit"),
                   kfield::isTrue(&LeadDetailPage::convertDone, "convert")};
    static constexpr auto kBudgetFields = std::tuple{kfield::text(&LeadBudgetLink::tone, "tone"),
                                                     kfield::text(&LeadBudgetLink::label, "label"),
                                                     kfield::text(&LeadBudgetLink::url, "url")};
    static constexpr auto kConvertFields =
        std::tuple{kfield::text(&LeadDetailPage::demandUrl, "demand_url"),
                   kfield::isTrue(&LeadDetailPage::canConvertClient, "can_convert_client")};
    static constexpr auto kRowFields = std::tuple{kfield::text(&LeadDetailRow::label, "label"),
                                                  kfield::text(&LeadDetailRow::value, "value")};
    static constexpr auto kHistoryFields = std::tuple{
        kfield::text(&LeadHistoryEntry::actor, "actor"),
        kfield::text(&LeadHistoryEntry::title, "title"),
        kfield::text(&LeadHistoryEntry::meta, "meta"), kfield::text(&LeadHistoryEntry::at, "at")};
    LeadDetailPage page = kfield::read<LeadDetailPage>(answer, kFields);
    page.lead = leadOf(kjson::object(answer, "lead"));
    kfield::fill(kjson::object(answer, "stages"), kStageFields, page);
    const kjson::Object counts = kjson::object(answer, "counts");
    page.meeting = kjson::isTrue(counts, "meeting");
    for (const char *key : {"linked_tasks", "tasks", "documents", "previews"})
        page.counts.insert(QString::fromLatin1(key), kjson::integer(counts, key));
    const kjson::Object convert = kjson::object(answer, "convert");
    page.budget = kfield::readList<LeadBudgetLink>(kjson::at(convert, "budget"), kBudgetFields);
    kfield::fill(convert, kConvertFields, page);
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
    page.detailRows = kfield::readList<LeadDetailRow>(kjson::at(answer, "detail_rows"), kRowFields);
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
    page.history = kfield::readList<LeadHistoryEntry>(kjson::at(answer, "history"), kHistoryFields);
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
