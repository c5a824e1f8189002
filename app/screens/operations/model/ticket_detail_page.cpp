#include "screens/operations/model/ticket_detail_page.h"
#include "core/json_fields.h"

#include "core/api_error.h"
#include "core/json_read.h"
#include "l10n/s.h"

namespace area::operations {

TicketDetailPage TicketDetailPage::fromJson(const kjson::Object &answer)
{
    const kjson::Object *data = kjson::obj(kjson::at(answer, "ticket"));
    if (!data)
        throw KApiError(S::t(QStringLiteral("common_error")), 200, QStringLiteral("bad_payload"));
    const kjson::Object &ticket = *data;
    static constexpr auto kTicketDetailPageFields =
        std::tuple{kfield::text(&TicketDetailPage::code, "code"),
                   kfield::text(&TicketDetailPage::title, "title"),
                   kfield::text(&TicketDetailPage::statusLabel, "status_label")};
    TicketDetailPage page = kfield::read<TicketDetailPage>(ticket, kTicketDetailPageFields);
    const kjson::Object tone = kjson::object(ticket, "status_tone");
    page.statusFg = kjson::str(tone, "fg");
    page.statusBg = kjson::str(tone, "bg");
    page.stageLabel = kjson::str(ticket, "stage_label");
    page.priorityLabel = kjson::str(ticket, "priority_label");
    page.dueDate = kjson::str(ticket, "due_date");
    page.overdue = kjson::str(ticket, "due_state") == u"overdue";
    page.fileCount = kjson::num(kjson::at(ticket, "file_count"));
    if (const kjson::Object *stages = kjson::obj(kjson::at(ticket, "stages"))) {
        const kjson::Array *items = kjson::arr(kjson::at(*stages, "items"));
        if (items && !items->empty())
            page.stages = *stages;
    }
    for (const kjson::Object &section : kjson::objects(ticket, "sections")) {
        TicketDetailSection shown;
        shown.key = kjson::str(section, "key");
        for (const kjson::Object &row : kjson::objects(section, "rows"))
            shown.rows.append({kjson::str(row, "key"), kjson::str(row, "value")});
        page.sections.append(std::move(shown));
    }
    page.description = kjson::str(ticket, "description").trimmed();
    if (const kjson::Array *comments = kjson::arr(kjson::at(ticket, "comments"))) {
        page.commentCount = int(comments->size());
        for (const kjson::Value &entry : *comments) {
            if (const kjson::Object *comment = entry.if_object())
                page.comments.append(
                    {kjson::str(*comment, "author"), kjson::str(*comment, "created_at"),
                     kjson::str(*comment, "body"), kjson::isTrue(*comment, "mine")});
        }
    }
    page.webUrl = kjson::str(answer, "web_url");
    page.canComment = kjson::isTrue(answer, "can_comment");
    return page;
}

} // namespace area::operations
