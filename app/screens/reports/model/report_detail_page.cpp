/*
 * Turns a report_view_page.php answer into typed records. ReportDetailPage::fromJson is the entry:
 * a field table fills the flat members, then the kept `report` object yields the facts, which in
 * turn read the two people, the incident and the optional usage and solution times. The four lists
 * follow, one record per map entry. The readers hand a static table of members and keys to
 * kfield::read, with extra code after it where a value is nested or derived. `facts` is computed
 * once and does not follow later changes to `report`.
 */
#include "screens/reports/model/report_detail_page.h"
#include "core/json_fields.h"

namespace {

QList<kjson::Object> listOf(const kjson::Object &answer, std::string_view key)
{
    // A missing key and a value that is no list both end in the fallback, so the page's loops run
    // zero times instead of throwing.
    return kjson::objectList(kjson::at(answer, key)).value_or(QList<kjson::Object>());
}

} // namespace

ReportDetailEntry ReportDetailEntry::fromJson(const kjson::Object &item)
{
    // A new flat member needs its row here, or it keeps the struct's default whatever the JSON
    // holds.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportDetailEntry::id, "id"),
                   kfield::text(&ReportDetailEntry::kind, "kind"),
                   kfield::text(&ReportDetailEntry::userName, "user_name"),
                   kfield::text(&ReportDetailEntry::userPhoto, "user_photo"),
                   kfield::text(&ReportDetailEntry::at, "at"),
                   kfield::text(&ReportDetailEntry::text, "text"),
                   kfield::text(&ReportDetailEntry::actor, "actor"),
                   kfield::text(&ReportDetailEntry::statusLabel, "status_label"),
                   kfield::text(&ReportDetailEntry::statusColor, "status_color"),
                   kfield::isTrue(&ReportDetailEntry::mine, "is_mine"),
                   kfield::isTrue(&ReportDetailEntry::translationPending, "translation_pending")};
    ReportDetailEntry out = kfield::read<ReportDetailEntry>(item, kFields);
    // Set after the read, which returns a whole new entry. The copy also keeps the members that
    // have no row in the table.
    out.source = item;
    return out;
}

ReportDetailTask ReportDetailTask::fromJson(const kjson::Object &task)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&ReportDetailTask::id, "id"),
                   kfield::text(&ReportDetailTask::title, "title"),
                   kfield::text(&ReportDetailTask::assignee, "assignee"),
                   kfield::text(&ReportDetailTask::due, "due"),
                   kfield::text(&ReportDetailTask::status, "status"),
                   kfield::text(&ReportDetailTask::statusLabel, "status_label")};
    return kfield::read<ReportDetailTask>(task, kFields);
}

ReportDetailHistoryEntry ReportDetailHistoryEntry::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportDetailHistoryEntry::actor, "actor"),
                   kfield::text(&ReportDetailHistoryEntry::actorPhoto, "actor_photo"),
                   kfield::text(&ReportDetailHistoryEntry::actorRole, "actor_role"),
                   kfield::text(&ReportDetailHistoryEntry::statusLabel, "status_label"),
                   kfield::text(&ReportDetailHistoryEntry::statusColor, "status_color"),
                   kfield::text(&ReportDetailHistoryEntry::at, "at")};
    return kfield::read<ReportDetailHistoryEntry>(row, kFields);
}

ReportDetailAction ReportDetailAction::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportDetailAction::status, "status"),
                   kfield::text(&ReportDetailAction::label, "label"),
                   kfield::text(&ReportDetailAction::icon, "icon"),
                   kfield::text(&ReportDetailAction::color, "color"),
                   kfield::isTrue(&ReportDetailAction::disabled, "disabled"),
                   kfield::isTrue(&ReportDetailAction::current, "current"),
                   kfield::isTrue(&ReportDetailAction::needsMinutes, "needs_minutes")};
    return kfield::read<ReportDetailAction>(entry, kFields);
}

ReportDetailPerson ReportDetailPerson::fromJson(const kjson::Object &person)
{
    // The id stays a text here, unlike a task's: the number 12 is kept as "12".
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportDetailPerson::id, "id"),
                   kfield::text(&ReportDetailPerson::name, "name"),
                   kfield::text(&ReportDetailPerson::photo, "photo"),
                   kfield::text(&ReportDetailPerson::role, "role"),
                   kfield::text(&ReportDetailPerson::at, "at"),
                   kfield::strings(&ReportDetailPerson::departments, "departments")};
    return kfield::read<ReportDetailPerson>(person, kFields);
}

ReportDetailIncident ReportDetailIncident::fromJson(const kjson::Object &incident)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportDetailIncident::department, "department"),
                   kfield::text(&ReportDetailIncident::sector, "sector"),
                   kfield::text(&ReportDetailIncident::date, "date"),
                   kfield::text(&ReportDetailIncident::reason, "reason"),
                   kfield::text(&ReportDetailIncident::objective, "objective"),
                   kfield::text(&ReportDetailIncident::solution, "solution")};
    ReportDetailIncident out = kfield::read<ReportDetailIncident>(incident, kFields);
    // Walks the whole block, not just the six members above, so {"note": "x"} alone gives true,
    // {"reason": "  "} gives false and an empty block stays false. Once one text is found, ||
    // skips reading the rest.
    for (const auto &entry : incident)
        out.filled = out.filled || !kjson::str(&entry.value()).trimmed().isEmpty();
    return out;
}

ReportDetailFacts ReportDetailFacts::fromJson(const kjson::Object &report)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportDetailFacts::id, "id"),
                   kfield::text(&ReportDetailFacts::type, "type"),
                   kfield::text(&ReportDetailFacts::typeLabel, "type_label"),
                   kfield::text(&ReportDetailFacts::viewLabel, "view_label"),
                   kfield::text(&ReportDetailFacts::statusLabel, "status_label"),
                   kfield::text(&ReportDetailFacts::statusColor, "status_color"),
                   kfield::integer(&ReportDetailFacts::reopenCount, "reopen_count"),
                   kfield::isTrue(&ReportDetailFacts::qaHumanReview, "qa_human_review"),
                   kfield::isTrue(&ReportDetailFacts::awaiting, "is_awaiting"),
                   kfield::text(&ReportDetailFacts::awaitingNotice, "awaiting_notice"),
                   kfield::isTrue(&ReportDetailFacts::translationPending, "translation_pending"),
                   kfield::text(&ReportDetailFacts::contextLabel, "context_label"),
                   kfield::text(&ReportDetailFacts::pageUrl, "page_url"),
                   kfield::text(&ReportDetailFacts::pageTitle, "page_title"),
                   kfield::isTrue(&ReportDetailFacts::pageIsLink, "page_is_link"),
                   kfield::text(&ReportDetailFacts::clientSiteUrl, "client_site_url"),
                   kfield::text(&ReportDetailFacts::systemPath, "system_path"),
                   kfield::text(&ReportDetailFacts::releaseNote, "release_note"),
                   kfield::text(&ReportDetailFacts::releasePublishedAt, "release_published_at"),
                   kfield::integer(&ReportDetailFacts::resolutionMinutes, "resolution_minutes"),
                   kfield::text(&ReportDetailFacts::createdAt, "created_at"),
                   kfield::text(&ReportDetailFacts::updatedAt, "updated_at"),
                   kfield::text(&ReportDetailFacts::openAge, "open_age")};
    // Has to come before the nested reads, as it returns a fresh object that would replace them.
    ReportDetailFacts out = kfield::read<ReportDetailFacts>(report, kFields);
    // A missing person or incident reads as an empty record, not as an absent one; a caller can
    // tell by the texts, or by `filled` for the incident.
    out.reporter = ReportDetailPerson::fromJson(kjson::object(report, "reporter"));
    out.resolvedBy = ReportDetailPerson::fromJson(kjson::object(report, "resolved_by"));
    out.incident = ReportDetailIncident::fromJson(kjson::object(report, "incident"));
    // The kind decides, not the content: {} still sets aiUsage, with two empty texts, while null
    // or a list leaves it unset. The is_object test must stay ahead of get_object, which needs a
    // map.
    if (const kjson::Value *usage = kjson::at(report, "ai_usage"); usage && usage->is_object())
        out.aiUsage = Usage{kjson::str(usage->get_object(), "tokens"),
                            kjson::str(usage->get_object(), "cost")};
    const kjson::Object solution = kjson::object(report, "solution_time");
    // Here a flag decides: {"total": "3 h"} without `available` leaves solutionTime unset, and
    // `available` true without times sets it with empty texts.
    if (kjson::isTrue(kjson::at(solution, "available")))
        out.solutionTime =
            SolutionTime{kjson::str(solution, "total"), kjson::str(solution, "business")};
    return out;
}

QString ReportDetailPage::label(const QString &key) const
{
    return labels.value(key);
}

// A right is granted only by true itself: a missing member, 1 or "true" withholds it, so a
// malformed flag takes a right away rather than giving one.
ReportDetailRights ReportDetailRights::fromJson(const kjson::Object &can)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&ReportDetailRights::confirm, "confirm"),
                   kfield::isTrue(&ReportDetailRights::confirmOnBehalf, "confirm_on_behalf"),
                   kfield::isTrue(&ReportDetailRights::reopen, "reopen"),
                   kfield::isTrue(&ReportDetailRights::manage, "manage"),
                   kfield::isTrue(&ReportDetailRights::approveTriage, "approve_triage"),
                   kfield::isTrue(&ReportDetailRights::editMinutes, "edit_minutes")};
    return kfield::read<ReportDetailRights>(can, kFields);
}

ReportDetailPage ReportDetailPage::fromJson(const kjson::Object &answer)
{
    // `report` stays an untyped object because other readers need its raw members, while `can`
    // becomes its own record. The lists are absent from this table and are read below.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportDetailPage::webUrl, "web_url"),
                   kfield::texts(&ReportDetailPage::labels, "labels"),
                   kfield::map(&ReportDetailPage::report, "report"),
                   kfield::record(&ReportDetailPage::can, "can"),
                   kfield::integer(&ReportDetailPage::historyCount, "history_count")};
    ReportDetailPage page = kfield::read<ReportDetailPage>(answer, kFields);
    // Reads page.report, not the answer, so the table read above must have run first.
    page.facts = ReportDetailFacts::fromJson(page.report);
    // Entries keep the server's order and all kinds are taken, status moves and comments alike; an
    // entry of some other kind answers false to both isStatus and isComment.
    for (const kjson::Object &item : listOf(answer, "timeline"))
        page.timeline.append(ReportDetailEntry::fromJson(item));
    for (const kjson::Object &task : listOf(answer, "linked_tasks"))
        page.linkedTasks.append(ReportDetailTask::fromJson(task));
    // historyCount comes from `history_count` and not from this list, so the two can differ.
    for (const kjson::Object &row : listOf(answer, "history"))
        page.history.append(ReportDetailHistoryEntry::fromJson(row));
    for (const kjson::Object &entry : listOf(answer, "actions"))
        page.actions.append(ReportDetailAction::fromJson(entry));
    return page;
}
