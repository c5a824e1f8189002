#include "screens/attendance/model/punch_answer.h"

PunchAnswer PunchAnswer::fromJson(const kjson::Object &answer)
{
    PunchAnswer punch;
    punch.ok = kjson::isTrue(kjson::at(answer, "ok"));
    punch.error = kjson::str(answer, "error");
    punch.successTitle = kjson::str(kjson::at(answer, "success_title"));
    punch.successBody = kjson::str(kjson::at(answer, "success_body"));
    punch.eventDate = kjson::str(kjson::at(answer, "event_date"));
    if (const kjson::Object *flow = kjson::obj(kjson::at(answer, "modal_flow"))) {
        PunchFollowUp followUp;
        followUp.type = kjson::str(kjson::at(*flow, "type"));
        if (const kjson::Value *minutes = kjson::at(*flow, "minutes");
            minutes && minutes->is_number())
            followUp.minutes = *minutes;
        followUp.shortfallUrl = kjson::str(kjson::at(*flow, "shortfall_url"));
        if (const kjson::Object *pending = kjson::obj(kjson::at(*flow, "justification_pending")))
            followUp.justificationUrl = kjson::str(kjson::at(*pending, "url"));
        followUp.block = *flow;
        punch.followUp = std::move(followUp);
    }
    return punch;
}
