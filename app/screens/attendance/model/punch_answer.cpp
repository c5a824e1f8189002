#include "screens/attendance/model/punch_answer.h"
#include "core/json_fields.h"

PunchAnswer PunchAnswer::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::isTrue(&PunchAnswer::ok, "ok"), kfield::text(&PunchAnswer::error, "error"),
        kfield::text(&PunchAnswer::successTitle, "success_title"),
        kfield::text(&PunchAnswer::successBody, "success_body"),
        kfield::text(&PunchAnswer::eventDate, "event_date")};
    PunchAnswer punch = kfield::read<PunchAnswer>(answer, kFields);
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
