/*
 * Builds the list of stage cards from a ticket's `stages` block. The block's shared words are read
 * first, because the "running" word among them is needed while the stages are converted. Each
 * entry then goes through a field table for its flat values, gets its optional timeline by hand,
 * and is appended in the order it arrives.
 */
#include "screens/common/model/ticket_stages_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

TicketStagesPage TicketStagesPage::fromJson(const kjson::Object &block)
{
    static constexpr auto kLabelFields =
        std::tuple{kfield::text(&TicketStagesPage::overdue, "overdue"),
                   kfield::text(&TicketStagesPage::due, "due"),
                   kfield::text(&TicketStagesPage::planned, "planned"),
                   kfield::text(&TicketStagesPage::actual, "actual"),
                   kfield::text(&TicketStagesPage::notes, "notes")};
    TicketStagesPage page;
    page.title = kjson::str(block, "title");
    const kjson::Object labels = kjson::object(block, "labels");
    kfield::fill(labels, kLabelFields, page);
    // Kept in a local, not in the page: it reaches the caller only as the `end` text of stages
    // that are still running.
    const QString running = kjson::str(labels, "running");
    for (const kjson::Object &item : kjson::objects(block, "items")) {
        static constexpr auto kTicketStageFields =
            std::tuple{kfield::text(&TicketStage::key, "key"),
                       kfield::text(&TicketStage::label, "label"),
                       kfield::text(&TicketStage::emoji, "emoji"),
                       kfield::text(&TicketStage::accent, "accent"),
                       kfield::text(&TicketStage::statusLabel, "status_label"),
                       kfield::text(&TicketStage::tone, "tone"),
                       kfield::isTrue(&TicketStage::delayed, "delayed"),
                       kfield::text(&TicketStage::responsible, "responsible"),
                       kfield::text(&TicketStage::due, "due_date"),
                       kfield::text(&TicketStage::webUrl, "web_url"),
                       kfield::text(&TicketStage::planned, "planned"),
                       kfield::text(&TicketStage::actual, "actual"),
                       kfield::isTrue(&TicketStage::overPlan, "over_plan"),
                       kfield::text(&TicketStage::notes, "notes")};
        TicketStage stage = kfield::read<TicketStage>(item, kTicketStageFields);
        if (const kjson::Object *timeline = kjson::obj(kjson::at(item, "timeline"))) {
            TicketStageTimeline line;
            line.start = kjson::str(*timeline, "start");
            if (line.start.isEmpty())
                line.start = QStringLiteral("—");
            // The running flag is tested first, so it wins over an `end` sent along with it.
            // Unlike `start`, an `end` that is present but an empty text stays empty; the dash
            // stands only for an absent one.
            if (kjson::isTrue(*timeline, "running"))
                line.end = running;
            else if (const kjson::Value *end = kjson::at(*timeline, "end"))
                line.end = kjson::str(end);
            else
                line.end = QStringLiteral("—");
            line.elapsed = kjson::str(*timeline, "elapsed");
            stage.timeline = line;
        }
        // The stage is moved because it is not used again; without a `timeline` map its optional
        // is still unset here.
        page.stages.append(std::move(stage));
    }
    return page;
}
