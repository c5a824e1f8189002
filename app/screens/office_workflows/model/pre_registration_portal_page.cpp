/*
 * Turns the server's answer for a pre-registration into the portal page's model and offers the
 * lookups and checklist edits made on it. `PreRegistrationPortalPage::fromJson` drives the
 * reading: it takes the plain members first, then passes the entry and the elements of each list
 * to the helpers of `portal_page`. The record, the company type and the local meetings come from
 * the nested `entry`, the other lists from the answer itself. The checklist stays a list of raw
 * maps, which `portalAnswerChecklist` and `portalRemoveChecklist` change in place.
 */
#include "screens/office_workflows/model/pre_registration_portal_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

QList<std::pair<QString, QString>> portalEntries(const kjson::Value *value)
{
    // A list of pairs keeps the order in which the map is walked, which a map sorted by key would
    // lose. A value that is no map gives an empty list.
    QList<std::pair<QString, QString>> out;
    if (const kjson::Object *map = kjson::obj(value)) {
        for (const auto &member : *map)
            out.append({kjson::qstr(member.key()), kjson::str(&member.value())});
    }
    return out;
}

namespace portal_page {

/// The text of a value that may be a list: its entries joined by " · ".
QString joined(const kjson::Value *value)
{
    // ["Ann", "Bo"] reads "Ann · Bo", while a plain "Ann" takes the other way and stays as it is.
    if (kjson::arr(value))
        return kjson::textList(value).join(QStringLiteral(" · "));
    return kjson::str(value);
}

PortalRecording recordingOf(const kjson::Object &record)
{
    // Visits and local meetings share this reading, so a change here affects both.
    const kjson::Object recording = kjson::object(record, "recording");
    return {kjson::str(recording, "path"), kjson::str(recording, "transcript")};
}

PortalVisit visitOf(const kjson::Object &visit)
{
    PortalVisit out;
    out.id = kjson::str(visit, "id");
    out.address = kjson::str(visit, "address");
    const kjson::Value *when = kjson::at(visit, "when");
    // The choice depends on the key's presence, not its content: `scheduled_at` counts only when
    // `when` is missing, and a `when` of "" still wins.
    out.when = kjson::str(when ? when : kjson::at(visit, "scheduled_at"));
    out.kmOut = kjson::str(visit, "km_out");
    out.kmIn = kjson::str(visit, "km_in");
    // Adds three facts in this fixed order, each with its key, even when the text is empty;
    // whoever shows them has to deal with the blank ones.
    for (const char *key : {"vehicle_label", "attendee_names", "stops"})
        out.facts.append({QString::fromLatin1(key), joined(kjson::at(visit, key))});
    out.recording = recordingOf(visit);
    out.recordingRequired = kjson::isTrue(visit, "recording_required");
    return out;
}

PortalLocalMeeting meetingOf(const kjson::Object &meeting)
{
    static constexpr auto kPortalLocalMeetingFields =
        std::tuple{kfield::text(&PortalLocalMeeting::id, "id"),
                   kfield::text(&PortalLocalMeeting::title, "title"),
                   kfield::text(&PortalLocalMeeting::createdAt, "created_at"),
                   kfield::text(&PortalLocalMeeting::createdByName, "created_by_name"),
                   kfield::text(&PortalLocalMeeting::notes, "notes")};
    PortalLocalMeeting out = kfield::read<PortalLocalMeeting>(meeting, kPortalLocalMeetingFields);
    out.recording = recordingOf(meeting);
    // Relies on `out.recording` from the line before. A recording with a transcript but an empty
    // path does not count.
    out.hasRecording = kjson::obj(kjson::at(meeting, "recording")) && !out.recording.path.isEmpty();
    return out;
}

/// The first of `keys` that is there and not null, as text.
QString firstOf(const kjson::Object &map, std::initializer_list<const char *> keys)
{
    // The order of `keys` is the order of preference, and a null does not end the search: {"path":
    // null, "image_url": "a.png"} gives "a.png" for an attachment.
    for (const char *key : keys)
        if (const std::optional<QString> text = kjson::text(map, key))
            return *text;
    return {};
}

PortalSuggestion suggestionOf(const kjson::Object &run)
{
    static constexpr auto kPortalSuggestionFields = std::tuple{
        kfield::text(&PortalSuggestion::id, "id"), kfield::text(&PortalSuggestion::focus, "focus"),
        kfield::text(&PortalSuggestion::createdAt, "created_at"),
        kfield::text(&PortalSuggestion::actorName, "actor_name")};
    PortalSuggestion out = kfield::read<PortalSuggestion>(run, kPortalSuggestionFields);
    // The parts follow this list, not the order in the answer. Only the values are kept, without
    // their keys, and absent or null ones leave no gap, so a position in `parts` does not tell
    // which part it holds.
    for (const char *part : {"title", "summary", "talking_points", "product_suggestions",
                             "catalog_matches", "material_suggestions", "service_suggestions",
                             "similar_projects", "next_steps", "warnings"})
        if (const kjson::Value *value = kjson::at(run, part); value && !value->is_null())
            out.parts.append(*value);
    return out;
}

PortalRecord recordOf(const kjson::Object &entry)
{
    static constexpr auto kPortalRecordFields =
        std::tuple{kfield::text(&PortalRecord::id, "id"),
                   kfield::text(&PortalRecord::name, "name"),
                   kfield::text(&PortalRecord::companyName, "company_name"),
                   kfield::text(&PortalRecord::phone, "phone"),
                   kfield::text(&PortalRecord::email, "email"),
                   kfield::text(&PortalRecord::expectedDelivery, "expected_delivery"),
                   kfield::text(&PortalRecord::visitAddress, "visit_address"),
                   kfield::text(&PortalRecord::needsSummary, "needs_summary"),
                   kfield::text(&PortalRecord::ideaNotes, "idea_notes"),
                   kfield::text(&PortalRecord::painPoints, "pain_points"),
                   kfield::text(&PortalRecord::visitNotes, "visit_notes")};
    PortalRecord out = kfield::read<PortalRecord>(entry, kPortalRecordFields);
    // Each group gets an entry even when it has no files, so `files` has these three groups in
    // this order for any record.
    for (const char *group : {"project_photos", "visit_photos", "analysis_files"}) {
        QList<PortalAttachment> files;
        for (const kjson::Object &file : kjson::objects(entry, group))
            files.append(PortalAttachment::fromJson(file));
        out.files.append({QString::fromLatin1(group), std::move(files)});
    }
    return out;
}

PortalTask taskOf(const kjson::Object &task)
{
    static constexpr auto kPortalTaskFields =
        std::tuple{kfield::text(&PortalTask::title, "title"),
                   kfield::text(&PortalTask::status, "status"),
                   kfield::text(&PortalTask::assigneePhoto, "assignee_photo"),
                   kfield::text(&PortalTask::assigneeName, "assignee_name"),
                   kfield::text(&PortalTask::startAt, "start_at"),
                   kfield::text(&PortalTask::dueAt, "due_at"),
                   kfield::text(&PortalTask::completedAt, "completed_at")};
    PortalTask out = kfield::read<PortalTask>(task, kPortalTaskFields);
    return out;
}

PortalHistoryItem historyOf(const kjson::Object &item)
{
    static constexpr auto kPortalHistoryItemFields =
        std::tuple{kfield::maybeText(&PortalHistoryItem::actionLabel, "action_label"),
                   kfield::text(&PortalHistoryItem::action, "action"),
                   kfield::text(&PortalHistoryItem::at, "at"),
                   kfield::text(&PortalHistoryItem::actorName, "actor_name")};
    PortalHistoryItem out = kfield::read<PortalHistoryItem>(item, kPortalHistoryItemFields);
    // Kept as free JSON rather than text, because its kind is not fixed here; a missing `details`
    // becomes null.
    const kjson::Value *details = kjson::at(item, "details");
    out.details = details ? *details : kjson::Value(nullptr);
    return out;
}

} // namespace portal_page

PortalAttachment PortalAttachment::fromJson(const kjson::Object &attachment)
{
    // The texts are passed by position: path, name, summary, id. The first two accept several
    // keys, tried from left to right, so `path` wins over `image_url` and `name` over `title`.
    return {portal_page::firstOf(attachment, {"path", "image_url", "image_path"}),
            portal_page::firstOf(attachment, {"name", "title", "label"}),
            kjson::str(attachment, "summary"), kjson::str(attachment, "id")};
}

PortalImageStart PortalImageStart::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "generation_id"), kjson::str(answer, "title"),
            kjson::str(answer, "summary"), kjson::str(answer, "prompt"),
            kjson::str(answer, "status")};
}

PortalActionAnswer PortalActionAnswer::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "message")};
}

PortalChecklistLine PortalChecklistLine::fromJson(const kjson::Object &item)
{
    // A typed reading of one raw checklist map. It is not linked to that map, so after
    // `portalAnswerChecklist` the line has to be read again to show the new answer.
    return {kjson::str(item, "id"), kjson::str(item, "type_key"), kjson::str(item, "question_text"),
            kjson::str(item, "answer")};
}

void portalRemoveChecklist(QList<kjson::Object> &checklist, const QString &id)
{
    // Removes every item whose id matches, not just the first, and leaves the list as it was when
    // none does. Ids are compared as texts, so a numeric 7 in the JSON matches "7".
    checklist.removeIf([&id](const kjson::Object &item) { return kjson::str(item, "id") == id; });
}

bool portalAnswerChecklist(QList<kjson::Object> &checklist, const QString &id,
                           const QString &answer)
{
    bool found = false;
    // Iterates by reference, so the caller's maps are changed. The loop does not stop at the first
    // match: items sharing an id all get the answer.
    for (kjson::Object &item : checklist)
        if (kjson::str(item, "id") == id) {
            // Adds the `answer` member when the item has none yet, otherwise replaces it.
            item["answer"] = kjson::jstr(answer);
            found = true;
        }
    return found;
}

PortalVisit PreRegistrationPortalPage::visit(const QString &id) const
{
    PortalVisit out;
    // The loop runs to the end, so with a repeated id the last visit wins. An unknown id gives a
    // default-constructed visit rather than an error.
    for (const PortalVisit &own : visits)
        if (own.id == id)
            out = own;
    return out;
}

QStringList PreRegistrationPortalPage::tabKeys() const
{
    // Same order as `tabs`, so an index into the keys is also an index into the tabs.
    QStringList keys;
    for (const PortalTab &tab : tabs)
        keys << tab.key;
    return keys;
}

QString PreRegistrationPortalPage::questionTypeText(const QString &key) const
{
    // The first match wins. An unknown type gives an empty text, which the caller cannot tell from
    // a type whose text is empty.
    for (const auto &[type, text] : questionTypes) {
        if (type == key)
            return text;
    }
    return {};
}

PreRegistrationPortalPage PreRegistrationPortalPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::map(&PreRegistrationPortalPage::entry, "entry"),
                   kfield::isTrue(&PreRegistrationPortalPage::isOperator, "operator"),
                   kfield::integer(&PreRegistrationPortalPage::progress, "progress").hexText(),
                   kfield::text(&PreRegistrationPortalPage::title, "title"),
                   kfield::map(&PreRegistrationPortalPage::access, "access"),
                   kfield::objects(&PreRegistrationPortalPage::checklist, "checklist")};
    // Must run before the lines below that use `page.entry`: the company type, the record and the
    // local meetings are read from it and would find an empty map otherwise.
    PreRegistrationPortalPage page = kfield::read<PreRegistrationPortalPage>(answer, kFields);
    page.companyType = kjson::str(kjson::at(page.entry, "company_type"));
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    page.statusLabels = kjson::textMap(kjson::at(answer, "status_labels"));
    page.record = portal_page::recordOf(page.entry);
    for (const kjson::Object &tab : kjson::objects(answer, "tabs"))
        page.tabs.append({kjson::str(tab, "key"), kjson::str(tab, "label")});
    for (const kjson::Object &task : kjson::objects(answer, "tasks"))
        page.tasks.append(portal_page::taskOf(task));
    for (const kjson::Object &item : kjson::objects(answer, "history"))
        page.history.append(portal_page::historyOf(item));
    for (const kjson::Object &run : kjson::objects(answer, "suggestions"))
        page.suggestions.append(portal_page::suggestionOf(run));
    for (const kjson::Object &reference : kjson::objects(answer, "references"))
        page.references.append({kjson::str(reference, "label"), kjson::str(reference, "path")});
    page.images.append(kfield::listOf<PortalAttachment>(kjson::at(answer, "images")));
    for (const kjson::Object &visit : kjson::objects(answer, "visits"))
        page.visits.append(portal_page::visitOf(visit));
    // Looked up in the entry, unlike the visits above, which sit at the top level of the answer.
    for (const kjson::Object &meeting : kjson::objects(page.entry, "local_meetings"))
        page.localMeetings.append(portal_page::meetingOf(meeting));
    page.companyTypes = portalEntries(kjson::at(answer, "company_types"));
    page.questionTypes = portalEntries(kjson::at(answer, "question_types"));
    if (const kjson::Object *catalog = kjson::obj(kjson::at(answer, "question_catalog"))) {
        for (const auto &member : *catalog) {
            // A member that is no list is left out of the catalog altogether, whereas an empty
            // list is kept as a key without questions.
            if (!member.value().is_array())
                continue;
            // Collected per type and then moved into the catalog, so each type starts with a list
            // of its own.
            QList<PortalQuestion> questions;
            for (const kjson::Object &question : kjson::objects(&member.value()))
                questions.append({kjson::str(kjson::at(question, "type_key")),
                                  kjson::str(kjson::at(question, "question"))});
            page.questionCatalog.insert(kjson::qstr(member.key()), std::move(questions));
        }
    }
    return page;
}
