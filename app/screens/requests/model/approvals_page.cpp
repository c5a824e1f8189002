#include "screens/requests/model/approvals_page.h"

#include "core/json_read.h"
#include "core/json_shape.h"

namespace {

/// A member as sent, null when missing.
kjson::Value sent(const kjson::Object &item, std::string_view key)
{
    const kjson::Value *value = kjson::at(item, key);
    return value ? *value : kjson::Value(nullptr);
}

} // namespace

ApprovalItem ApprovalItem::fromJson(const kjson::Object &item)
{
    ApprovalItem out;
    out.sentKind = sent(item, "kind");
    out.sentId = sent(item, "id");
    out.sentTaskId = sent(item, "task_id");
    out.sentTicketId = sent(item, "ticket_id");
    out.kind = kjson::str(item, "kind");
    out.id = kjson::str(item, "id");
    out.taskId = kjson::str(item, "task_id");
    out.number = kjson::integer(item, "id");
    out.personName = kjson::str(item, "person_name");
    out.title = kjson::str(item, "title");
    out.date = kjson::str(item, "date");
    out.endDate = kjson::str(item, "end_date");
    out.startTime = kjson::str(item, "start_time");
    out.endTime = kjson::str(item, "end_time");
    out.subtypeLabel = kjson::str(item, "subtype_label");
    out.minutes = kjson::integer(item, "minutes");
    out.linkedLabel = kjson::str(item, "linked_label");
    out.originalInTime = kjson::str(item, "original_in_time");
    out.originalOutTime = kjson::str(item, "original_out_time");
    out.requestedInTime = kjson::str(item, "requested_in_time");
    out.requestedOutTime = kjson::str(item, "requested_out_time");
    out.supplier = kjson::str(item, "supplier");
    out.totalAmount = kjson::num(kjson::at(item, "total_amount")).value_or(0.0);
    out.ticketCode = kjson::str(item, "ticket_code");
    out.ticketTitle = kjson::str(item, "ticket_title");
    out.receiptDeadline = kjson::str(item, "receipt_deadline");
    out.financeDueDate = kjson::str(item, "finance_due_date");
    for (const kjson::Object &line : kjson::objects(item, "items"))
        out.lines.append(
            {kjson::str(line, "name"), kjson::num(kjson::at(line, "quantity")).value_or(0.0)});
    for (const kjson::Object &stage : kjson::objects(item, "stages"))
        out.stages.append({kjson::str(stage, "label"), kjson::str(stage, "decided_by"),
                           kjson::str(stage, "status")});
    out.reason = kjson::trimmed(kjson::at(item, "reason"));
    out.comment = kjson::trimmed(kjson::at(item, "comment"));
    out.approveBlockedReason = kjson::trimmed(kjson::at(item, "approve_blocked_reason"));
    out.asap = kjson::isTrue(kjson::at(item, "asap"));
    const kjson::Value *can = kjson::at(item, "can_approve");
    out.canApprove = !(can && can->is_bool() && !can->get_bool());
    out.needsBoard = kjson::isTrue(kjson::at(item, "needs_board"));
    out.board = OvertimeBoardItem::fromJson(item);

    out.label = kjson::str(item, "label");
    out.originLabel = kjson::str(item, "origin_label");
    out.deptLabel = kjson::str(item, "dept_label");
    out.hint = kjson::str(item, "hint");
    out.overdue = kjson::isTrue(kjson::at(item, "overdue"));
    for (const kjson::Object &tag : kjson::objects(item, "tags"))
        out.tags.append({kjson::str(tag, "label"), kjson::str(tag, "tone")});
    out.pageUrl = kjson::str(item, "page_url");
    out.route = kjson::str(item, "route");
    out.args = kjson::mapRef(item, "args");
    return out;
}

ApprovalsSummary ApprovalsSummary::fromJson(const kjson::Object &answer)
{
    ApprovalsSummary out;
    if (const kjson::Value *list = kjson::at(answer, "kinds"); list && !list->is_null()) {
        if (!list->is_array())
            throw KShapeError("kinds is not a list");
        for (const kjson::Value &kind : list->get_array())
            out.kinds.append(kjson::str(&kind));
    }
    if (const kjson::Object *map = kjson::obj(kjson::at(answer, "counts"))) {
        for (const auto &entry : *map) {
            const kjson::Value &value = entry.value();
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
    for (const kjson::Object &task : kjson::shapeList(kjson::at(answer, "items"), "items"))
        out.tasks.append(ApprovalItem::fromJson(task));
    out.labels = kjson::textMap(kjson::at(answer, "labels"));
    return out;
}
