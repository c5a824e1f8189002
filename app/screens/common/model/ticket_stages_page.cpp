#include "screens/common/model/ticket_stages_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

TicketStagesPage TicketStagesPage::fromJson(const kjson::Object &block)
{
    TicketStagesPage page;
    page.title = kjson::str(block, "title");
    const kjson::Object labels = kjson::object(block, "labels");
    page.overdue = kjson::str(labels, "overdue");
    page.due = kjson::str(labels, "due");
    page.planned = kjson::str(labels, "planned");
    page.actual = kjson::str(labels, "actual");
    page.notes = kjson::str(labels, "notes");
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
                       kfield::text(&TicketStage::due, "due_date")};
        TicketStage stage = kfield::read<TicketStage>(item, kTicketStageFields);
        stage.webUrl = kjson::str(item, "web_url");
        if (const kjson::Object *timeline = kjson::obj(kjson::at(item, "timeline"))) {
            TicketStageTimeline line;
            line.start = kjson::str(*timeline, "start");
            if (line.start.isEmpty())
                line.start = QStringLiteral("—");
            if (kjson::isTrue(*timeline, "running"))
                line.end = running;
            else if (const kjson::Value *end = kjson::at(*timeline, "end"))
                line.end = kjson::str(end);
            else
                line.end = QStringLiteral("—");
            line.elapsed = kjson::str(*timeline, "elapsed");
            stage.timeline = line;
        }
        stage.planned = kjson::str(item, "planned");
        stage.actual = kjson::str(item, "actual");
        stage.overPlan = kjson::isTrue(item, "over_plan");
        stage.notes = kjson::str(item, "notes");
        page.stages.append(std::move(stage));
    }
    return page;
}
