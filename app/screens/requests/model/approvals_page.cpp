/*
 * Reads the answers of the approvals endpoints into plain value types. The summary gives the kinds
 * and their counts, while the list and the panel each hold cards, and both build those cards
 * through the same item reader. Containers are checked by hand where a wrong shape must stop the
 * load with `KShapeError`; scalar members go through a field table with defaults instead. Nothing
 * is kept between calls, so each result depends on the passed object alone.
 */
#include "screens/requests/model/approvals_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

namespace {

/// A member as sent, null when missing.
kjson::Value sent(const kjson::Object &item, std::string_view key)
{
    // A missing key becomes an explicit JSON null, and the value is returned by copy, so the card
    // can outlive the answer it was read from.
    const kjson::Value *value = kjson::at(item, key);
    return value ? *value : kjson::Value(nullptr);
}

} // namespace

// The flat members come from the table in one pass. Whatever needs a raw copy, a nested list or
// its own default is then set on the finished item.
ApprovalItem ApprovalItem::fromJson(const kjson::Object &item)
{
    // `id` appears twice on purpose: once as text for the card's identity and once as a number.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ApprovalItem::kind, "kind"),
                   kfield::text(&ApprovalItem::id, "id"),
                   kfield::text(&ApprovalItem::taskId, "task_id"),
                   kfield::integer(&ApprovalItem::number, "id"),
                   kfield::text(&ApprovalItem::personName, "person_name"),
                   kfield::text(&ApprovalItem::title, "title"),
                   kfield::text(&ApprovalItem::date, "date"),
                   kfield::text(&ApprovalItem::endDate, "end_date"),
                   kfield::text(&ApprovalItem::startTime, "start_time"),
                   kfield::text(&ApprovalItem::endTime, "end_time"),
                   kfield::text(&ApprovalItem::subtypeLabel, "subtype_label"),
                   kfield::integer(&ApprovalItem::minutes, "minutes"),
                   kfield::text(&ApprovalItem::linkedLabel, "linked_label"),
                   kfield::text(&ApprovalItem::originalInTime, "original_in_time"),
                   kfield::text(&ApprovalItem::originalOutTime, "original_out_time"),
                   kfield::text(&ApprovalItem::requestedInTime, "requested_in_time"),
                   kfield::text(&ApprovalItem::requestedOutTime, "requested_out_time"),
                   kfield::text(&ApprovalItem::supplier, "supplier"),
                   kfield::text(&ApprovalItem::ticketCode, "ticket_code"),
                   kfield::text(&ApprovalItem::ticketTitle, "ticket_title"),
                   kfield::text(&ApprovalItem::receiptDeadline, "receipt_deadline"),
                   kfield::text(&ApprovalItem::financeDueDate, "finance_due_date"),
                   kfield::trimmed(&ApprovalItem::reason, "reason"),
                   kfield::trimmed(&ApprovalItem::comment, "comment"),
                   kfield::trimmed(&ApprovalItem::approveBlockedReason, "approve_blocked_reason"),
                   kfield::isTrue(&ApprovalItem::asap, "asap"),
                   kfield::isTrue(&ApprovalItem::needsBoard, "needs_board"),
                   kfield::text(&ApprovalItem::label, "label"),
                   kfield::text(&ApprovalItem::originLabel, "origin_label"),
                   kfield::text(&ApprovalItem::deptLabel, "dept_label"),
                   kfield::text(&ApprovalItem::hint, "hint"),
                   kfield::isTrue(&ApprovalItem::overdue, "overdue"),
                   kfield::text(&ApprovalItem::pageUrl, "page_url"),
                   kfield::text(&ApprovalItem::route, "route")};
    ApprovalItem out = kfield::read<ApprovalItem>(item, kFields);
    // `ticket_id` is kept only in this raw form; the other three also have a text member in the
    // table.
    out.sentKind = sent(item, "kind");
    out.sentId = sent(item, "id");
    out.sentTaskId = sent(item, "task_id");
    out.sentTicketId = sent(item, "ticket_id");
    // A missing amount and a sent 0 both end as 0.0, so the two cannot be told apart later.
    out.totalAmount = kjson::num(kjson::at(item, "total_amount")).value_or(0.0);
    for (const kjson::Object &line : kjson::objects(item, "items"))
        out.lines.append(
            {kjson::str(line, "name"), kjson::num(kjson::at(line, "quantity")).value_or(0.0)});
    // The braces fill the struct by position. All three members are strings, so a changed member
    // order in `ApprovalStage` would still compile and mix up the texts.
    for (const kjson::Object &stage : kjson::objects(item, "stages"))
        out.stages.append({kjson::str(stage, "label"), kjson::str(stage, "decided_by"),
                           kjson::str(stage, "status")});
    // A missing member, null, 0 or the text "false" all leave this true; the boolean test must
    // come before `get_bool`.
    const kjson::Value *can = kjson::at(item, "can_approve");
    out.canApprove = !(can && can->is_bool() && !can->get_bool());
    // The board reads from the card's own object, not from a nested one.
    out.board = OvertimeBoardItem::fromJson(item);

    for (const kjson::Object &tag : kjson::objects(item, "tags"))
        out.tags.append({kjson::str(tag, "label"), kjson::str(tag, "tone")});
    out.args = kjson::mapRef(item, "args");
    return out;
}

ApprovalsSummary ApprovalsSummary::fromJson(const kjson::Object &answer)
{
    ApprovalsSummary out;
    // Missing or null leaves the list empty; any other non-list throws.
    if (const kjson::Value *list = kjson::at(answer, "kinds"); list && !list->is_null()) {
        if (!list->is_array())
            throw KShapeError("kinds is not a list");
        for (const kjson::Value &kind : list->get_array())
            out.kinds.append(kjson::str(&kind));
    }
    // Unlike `kinds`, a `counts` of the wrong shape is skipped without an error.
    if (const kjson::Object *map = kjson::obj(kjson::at(answer, "counts"))) {
        for (const auto &entry : *map) {
            const kjson::Value &value = entry.value();
            // With {"overtime": 3, "absence": null} the counts are 3 and 0, while {"overtime":
            // "3"} throws and names the key.
            if (!value.is_null() && !value.is_number())
                throw KShapeError("count is not a number: " + std::string(entry.key()));
            out.counts.insert(kjson::qstr(entry.key()), kjson::integer(&value));
        }
    }
    for (const kjson::Object &extra : kjson::shapeList(kjson::at(answer, "extra"), "extra"))
        out.extras.append(
            {kjson::str(extra, "key"), kjson::str(extra, "label"), kjson::integer(extra, "count")});
    out.captions = kjson::textMap(kjson::at(answer, "labels"));
    return out;
}

ApprovalList ApprovalList::fromJson(const kjson::Object &answer)
{
    ApprovalList out;
    if (const kjson::Value *list = kjson::at(answer, "items"); list && !list->is_null()) {
        if (!list->is_array())
            throw KShapeError("items is not a list");
        // One entry of the wrong shape fails the whole list, so no request goes missing unnoticed.
        for (const kjson::Value &item : list->get_array()) {
            if (!item.is_object())
                throw KShapeError("an item is not an object");
            out.items.append(ApprovalItem::fromJson(item.get_object()));
        }
    }
    out.webUrl = kjson::str(answer, "web_url");
    return out;
}

ApprovalPanel ApprovalPanel::fromJson(const kjson::Object &answer)
{
    ApprovalPanel out;
    // Here entries that are no objects are dropped, in contrast to `ApprovalList`.
    for (const kjson::Object &task : kjson::shapeList(kjson::at(answer, "items"), "items"))
        out.tasks.append(ApprovalItem::fromJson(task));
    out.labels = kjson::textMap(kjson::at(answer, "labels"));
    return out;
}
