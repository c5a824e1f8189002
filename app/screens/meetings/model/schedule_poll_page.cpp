#include "screens/meetings/model/schedule_poll_page.h"
#include "core/json_fields.h"

namespace schedule_poll_page {

/// The entries of a list as text (a list or map as its JSON); none for another kind.
QStringList entries(const kjson::Value *value)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value))
        for (const kjson::Value &entry : *list)
            out.append(kjson::textOrJson(&entry));
    return out;
}

/// `entries` without the blank ones.
QStringList nonBlank(const kjson::Value *value)
{
    QStringList out;
    for (const QString &text : entries(value))
        if (!text.trimmed().isEmpty())
            out.append(text);
    return out;
}

} // namespace schedule_poll_page

SchedulePollPage SchedulePollPage::fromJson(const kjson::Object &answer)
{
    namespace spp = schedule_poll_page;
    SchedulePollPage page;
    const kjson::Object poll = kjson::object(answer, "poll");
    SchedulePollInfo &info = page.poll;
    info.title = kjson::str(poll, "title");
    info.status = kjson::str(poll, "status");
    info.statusLabel = kjson::str(poll, "status_label");
    info.organizer = kjson::str(poll, "organizer");
    info.time = kjson::str(poll, "time");
    info.pause = kjson::str(poll, "break");
    info.deadline = kjson::str(poll, "deadline");
    info.answered = kjson::str(poll, "answered");
    info.location = kjson::str(poll, "location");
    info.purpose = kjson::str(poll, "purpose");
    info.resources = spp::nonBlank(kjson::at(poll, "resources"));
    info.webUrl = kjson::str(poll, "web_url");
    info.membersCount = kjson::integer(poll, "members_count");
    info.showExpiredHelp = kjson::isTrue(poll, "show_expired_help");
    info.organizerTools = kjson::isTrue(poll, "organizer_tools");
    if (const kjson::Object *decision = kjson::obj(kjson::at(poll, "decided")))
        info.decision = SchedulePollDecision{
            kjson::str(*decision, "when"), kjson::str(*decision, "how"),
            spp::nonBlank(kjson::at(*decision, "notes")), kjson::str(*decision, "event_url")};
    if (const kjson::Object *me = kjson::obj(kjson::at(answer, "me")))
        page.me = SchedulePollMe{kjson::isTrue(*me, "responded"), kjson::isTrue(*me, "voting_open"),
                                 kjson::integer(*me, "choice1"),  kjson::integer(*me, "choice2"),
                                 kjson::integer(*me, "choice3"),  kjson::isTrue(*me, "anytime"),
                                 kjson::str(*me, "comment")};
    for (const kjson::Object &option : kjson::objects(answer, "choice_options"))
        page.choiceOptions.append({kjson::integer(option, "id"), kjson::str(option, "when"),
                                   kjson::isTrue(option, "busy_me")});
    for (const kjson::Object &option : kjson::objects(answer, "options")) {
        static constexpr auto kSchedulePollResultFields =
            std::tuple{kfield::text(&SchedulePollResult::id, "id"),
                       kfield::text(&SchedulePollResult::when, "when"),
                       kfield::text(&SchedulePollResult::ok, "ok"),
                       kfield::text(&SchedulePollResult::score, "score"),
                       kfield::text(&SchedulePollResult::any, "any"),
                       kfield::integer(&SchedulePollResult::anyCount, "any"),
                       kfield::isTrue(&SchedulePollResult::leader, "leader"),
                       kfield::isTrue(&SchedulePollResult::decided, "decided")};
        SchedulePollResult result =
            kfield::read<SchedulePollResult>(option, kSchedulePollResultFields);
        result.first = spp::entries(kjson::at(option, "c1"));
        result.second = spp::entries(kjson::at(option, "c2"));
        result.third = spp::entries(kjson::at(option, "c3"));
        result.busy = spp::entries(kjson::at(option, "busy"));
        result.resourcesTaken = spp::entries(kjson::at(option, "res_taken"));
        page.options.append(std::move(result));
    }
    for (const kjson::Object &member : kjson::objects(answer, "members")) {
        static constexpr auto kSchedulePollMemberFields =
            std::tuple{kfield::text(&SchedulePollMember::name, "name"),
                       kfield::isTrue(&SchedulePollMember::responded, "responded"),
                       kfield::isTrue(&SchedulePollMember::anytime, "anytime")};
        SchedulePollMember out =
            kfield::read<SchedulePollMember>(member, kSchedulePollMemberFields);
        for (const kjson::Object &choice : kjson::objects(member, "choices"))
            out.choices.append({kjson::str(choice, "label"), kjson::str(choice, "when"),
                                kjson::integer(choice, "rank")});
        out.comment = kjson::str(member, "comment");
        page.members.append(std::move(out));
    }
    page.message = kjson::str(answer, "message");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    return page;
}
