/*
 * Builds the work order's detail from the server's answer in one pass. The `ticket` map is checked
 * first, since nearly all else hangs from it. Three field tables then fill the same page from
 * three maps: the ticket, its status tone and the answer itself. Two more tables shape the rows of
 * each section and the comments.
 */
#include "screens/operations/model/ticket_detail_page.h"
#include "core/json_fields.h"

#include "core/api_error.h"
#include "core/json_read.h"
#include "l10n/s.h"

namespace area::operations {

TicketDetailPage TicketDetailPage::fromJson(const kjson::Object &answer)
{
    const kjson::Object *data = kjson::obj(kjson::at(answer, "ticket"));
    // Thrown before anything is read, so a caller gets either a complete page or the error, not a
    // half-filled one.
    if (!data)
        throw KApiError(S::t(QStringLiteral("common_error")), 200, QStringLiteral("bad_payload"));
    const kjson::Object &ticket = *data;
    static constexpr auto kTicketDetailPageFields =
        std::tuple{kfield::text(&TicketDetailPage::code, "code"),
                   kfield::text(&TicketDetailPage::title, "title"),
                   kfield::text(&TicketDetailPage::statusLabel, "status_label"),
                   kfield::text(&TicketDetailPage::stageLabel, "stage_label"),
                   kfield::text(&TicketDetailPage::priorityLabel, "priority_label"),
                   kfield::text(&TicketDetailPage::dueDate, "due_date"),
                   kfield::trimmed(&TicketDetailPage::description, "description")};
    static constexpr auto kToneFields = std::tuple{kfield::text(&TicketDetailPage::statusFg, "fg"),
                                                   kfield::text(&TicketDetailPage::statusBg, "bg")};
    // These two sit beside `ticket` in the answer, not inside it, so they need a table and a
    // source map of their own.
    static constexpr auto kAnswerFields =
        std::tuple{kfield::text(&TicketDetailPage::webUrl, "web_url"),
                   kfield::isTrue(&TicketDetailPage::canComment, "can_comment")};
    static constexpr auto kRowFields = std::tuple{kfield::text(&TicketDetailField::key, "key"),
                                                  kfield::text(&TicketDetailField::value, "value")};
    static constexpr auto kCommentFields =
        std::tuple{kfield::text(&TicketDetailComment::author, "author"),
                   kfield::text(&TicketDetailComment::createdAt, "created_at"),
                   kfield::text(&TicketDetailComment::body, "body"),
                   kfield::isTrue(&TicketDetailComment::mine, "mine")};
    // Creates the page; the two fills below add to it and so must come after.
    TicketDetailPage page = kfield::read<TicketDetailPage>(ticket, kTicketDetailPageFields);
    kfield::fill(kjson::object(ticket, "status_tone"), kToneFields, page);
    kfield::fill(answer, kAnswerFields, page);
    // Compared exactly: any other due state, an absent one included, leaves the page not overdue.
    page.overdue = kjson::str(ticket, "due_state") == u"overdue";
    page.fileCount = kjson::num(kjson::at(ticket, "file_count"));
    if (const kjson::Object *stages = kjson::obj(kjson::at(ticket, "stages"))) {
        const kjson::Array *items = kjson::arr(kjson::at(*stages, "items"));
        // A map such as {"items": []} leaves `stages` unset, so testing the optional is enough to
        // know that there are entries.
        if (items && !items->empty())
            page.stages = *stages;
    }
    for (const kjson::Object &section : kjson::objects(ticket, "sections")) {
        TicketDetailSection shown;
        shown.key = kjson::str(section, "key");
        shown.rows = kfield::readList<TicketDetailField>(kjson::at(section, "rows"), kRowFields);
        page.sections.append(std::move(shown));
    }
    // The count comes from the raw array and not from the list read below: three entries of which
    // one is no map give a count of 3 and two comments.
    if (const kjson::Array *comments = kjson::arr(kjson::at(ticket, "comments"))) {
        page.commentCount = int(comments->size());
        page.comments =
            kfield::readList<TicketDetailComment>(kjson::at(ticket, "comments"), kCommentFields);
    }
    return page;
}

} // namespace area::operations
