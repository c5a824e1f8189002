#include "screens/reports/model/report_detail_page.h"

namespace {

QList<kjson::Object> listOf(const kjson::Object &answer, std::string_view key)
{
    return kjson::objectList(kjson::at(answer, key)).value_or(QList<kjson::Object>());
}

} // namespace

ReportDetailEntry ReportDetailEntry::fromJson(const kjson::Object &item)
{
    ReportDetailEntry out;
    out.source = item;
    out.id = kjson::str(item, "id");
    out.kind = kjson::str(item, "kind");
    out.userName = kjson::str(item, "user_name");
    out.userPhoto = kjson::str(item, "user_photo");
    out.at = kjson::str(item, "at");
    out.text = kjson::str(item, "text");
    out.actor = kjson::str(item, "actor");
    out.statusLabel = kjson::str(item, "status_label");
    out.statusColor = kjson::str(item, "status_color");
    out.mine = kjson::isTrue(kjson::at(item, "is_mine"));
    out.translationPending = kjson::isTrue(kjson::at(item, "translation_pending"));
    return out;
}

ReportDetailTask ReportDetailTask::fromJson(const kjson::Object &task)
{
    ReportDetailTask out;
    out.id = kjson::integer(task, "id");
    out.title = kjson::str(task, "title");
    out.assignee = kjson::str(task, "assignee");
    out.due = kjson::str(task, "due");
    out.status = kjson::str(task, "status");
    out.statusLabel = kjson::str(task, "status_label");
    return out;
}

ReportDetailHistoryEntry ReportDetailHistoryEntry::fromJson(const kjson::Object &row)
{
    ReportDetailHistoryEntry out;
    out.actor = kjson::str(row, "actor");
    out.actorPhoto = kjson::str(row, "actor_photo");
    out.actorRole = kjson::str(row, "actor_role");
    out.statusLabel = kjson::str(row, "status_label");
    out.statusColor = kjson::str(row, "status_color");
    out.at = kjson::str(row, "at");
    return out;
}

ReportDetailAction ReportDetailAction::fromJson(const kjson::Object &entry)
{
    ReportDetailAction out;
    out.status = kjson::str(entry, "status");
    out.label = kjson::str(entry, "label");
    out.icon = kjson::str(entry, "icon");
    out.color = kjson::str(entry, "color");
    out.disabled = kjson::isTrue(kjson::at(entry, "disabled"));
    out.current = kjson::isTrue(kjson::at(entry, "current"));
    out.needsMinutes = kjson::isTrue(kjson::at(entry, "needs_minutes"));
    return out;
}

ReportDetailPerson ReportDetailPerson::fromJson(const kjson::Object &person)
{
    ReportDetailPerson out;
    out.id = kjson::str(person, "id");
    out.name = kjson::str(person, "name");
    out.photo = kjson::str(person, "photo");
    out.role = kjson::str(person, "role");
    out.at = kjson::str(person, "at");
    out.departments = kjson::strings(kjson::at(person, "departments"));
    return out;
}

ReportDetailIncident ReportDetailIncident::fromJson(const kjson::Object &incident)
{
    ReportDetailIncident out;
    for (const auto &entry : incident)
        out.filled = out.filled || !kjson::str(&entry.value()).trimmed().isEmpty();
    out.department = kjson::str(incident, "department");
    out.sector = kjson::str(incident, "sector");
    out.date = kjson::str(incident, "date");
    out.reason = kjson::str(incident, "reason");
    out.objective = kjson::str(incident, "objective");
    out.solution = kjson::str(incident, "solution");
    return out;
}

ReportDetailFacts ReportDetailFacts::fromJson(const kjson::Object &report)
{
    ReportDetailFacts out;
    out.id = kjson::str(report, "id");
    out.type = kjson::str(report, "type");
    out.typeLabel = kjson::str(report, "type_label");
    out.viewLabel = kjson::str(report, "view_label");
    out.statusLabel = kjson::str(report, "status_label");
    out.statusColor = kjson::str(report, "status_color");
    out.reopenCount = kjson::integer(report, "reopen_count");
    out.qaHumanReview = kjson::isTrue(kjson::at(report, "qa_human_review"));
    out.awaiting = kjson::isTrue(kjson::at(report, "is_awaiting"));
    out.awaitingNotice = kjson::str(report, "awaiting_notice");
    out.translationPending = kjson::isTrue(kjson::at(report, "translation_pending"));
    out.contextLabel = kjson::str(report, "context_label");
    out.pageUrl = kjson::str(report, "page_url");
    out.pageTitle = kjson::str(report, "page_title");
    out.pageIsLink = kjson::isTrue(kjson::at(report, "page_is_link"));
    out.clientSiteUrl = kjson::str(report, "client_site_url");
    out.systemPath = kjson::str(report, "system_path");
    out.reporter = ReportDetailPerson::fromJson(kjson::object(report, "reporter"));
    out.resolvedBy = ReportDetailPerson::fromJson(kjson::object(report, "resolved_by"));
    out.incident = ReportDetailIncident::fromJson(kjson::object(report, "incident"));
    out.releaseNote = kjson::str(report, "release_note");
    out.releasePublishedAt = kjson::str(report, "release_published_at");
    out.resolutionMinutes = kjson::integer(report, "resolution_minutes");
    out.createdAt = kjson::str(report, "created_at");
    out.updatedAt = kjson::str(report, "updated_at");
    out.openAge = kjson::str(report, "open_age");
    if (const kjson::Value *usage = kjson::at(report, "ai_usage"); usage && usage->is_object())
        out.aiUsage = Usage{kjson::str(usage->get_object(), "tokens"),
                            kjson::str(usage->get_object(), "cost")};
    const kjson::Object solution = kjson::object(report, "solution_time");
    if (kjson::isTrue(kjson::at(solution, "available")))
        out.solutionTime =
            SolutionTime{kjson::str(solution, "total"), kjson::str(solution, "business")};
    return out;
}

QString ReportDetailPage::label(const QString &key) const
{
    const QByteArray name = key.toUtf8();
    return kjson::str(labels, std::string_view(name.constData(), size_t(name.size())));
}

bool ReportDetailPage::allows(std::string_view flag) const
{
    return kjson::isTrue(kjson::at(can, flag));
}

ReportDetailPage ReportDetailPage::fromJson(const kjson::Object &answer)
{
    ReportDetailPage page;
    page.webUrl = kjson::str(answer, "web_url");
    page.labels = kjson::object(answer, "labels");
    page.report = kjson::object(answer, "report");
    page.can = kjson::object(answer, "can");
    page.facts = ReportDetailFacts::fromJson(page.report);
    page.historyCount = kjson::integer(answer, "history_count");
    for (const kjson::Object &item : listOf(answer, "timeline"))
        page.timeline.append(ReportDetailEntry::fromJson(item));
    for (const kjson::Object &task : listOf(answer, "linked_tasks"))
        page.linkedTasks.append(ReportDetailTask::fromJson(task));
    for (const kjson::Object &row : listOf(answer, "history"))
        page.history.append(ReportDetailHistoryEntry::fromJson(row));
    for (const kjson::Object &entry : listOf(answer, "actions"))
        page.actions.append(ReportDetailAction::fromJson(entry));
    return page;
}
