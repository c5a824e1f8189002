/*
 * Reads the answer of a scheduling poll, from a load or a vote, into one `SchedulePollPage`. Field
 * tables pair members with their JSON keys; `fromJson` fills the poll first, then the decision,
 * the member's own answer, the options to choose from, the results and the members. Parts that are
 * nested or need a choice of their own are read outside the tables. Nothing is kept between calls.
 */
#include "screens/meetings/model/schedule_poll_page.h"
#include "core/json_fields.h"

namespace schedule_poll_page {

/// The entries of a list as text (a list or map as its JSON); none for another kind.
QStringList entries(const kjson::Value *value)
{
    // `kjson::arr` gives null for a value that is no list, so the result is then empty and callers
    // need no check of their own.
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value))
        for (const kjson::Value &entry : *list)
            out.append(kjson::textOrJson(&entry));
    return out;
}

/// `entries` without the blank ones.
QStringList nonBlank(const kjson::Value *value)
{
    // Trimming serves the test alone: " Room A " is kept with its spaces, while a text of spaces
    // is dropped. Used for notes and resources, where a blank entry would draw an empty line or a
    // stray separator.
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
    // The keys are the server's and need not match the member names: `pause` is read from "break",
    // which C++ reserves as a keyword. `decision` has no row because it is a map of its own and is
    // read below.
    static constexpr auto kPollFields =
        std::tuple{kfield::text(&SchedulePollInfo::title, "title"),
                   kfield::text(&SchedulePollInfo::status, "status"),
                   kfield::text(&SchedulePollInfo::statusLabel, "status_label"),
                   kfield::text(&SchedulePollInfo::organizer, "organizer"),
                   kfield::text(&SchedulePollInfo::time, "time"),
                   kfield::text(&SchedulePollInfo::pause, "break"),
                   kfield::text(&SchedulePollInfo::deadline, "deadline"),
                   kfield::text(&SchedulePollInfo::answered, "answered"),
                   kfield::text(&SchedulePollInfo::location, "location"),
                   kfield::text(&SchedulePollInfo::purpose, "purpose"),
                   kfield::rule(&SchedulePollInfo::resources, "resources", spp::nonBlank),
                   kfield::text(&SchedulePollInfo::webUrl, "web_url"),
                   kfield::integer(&SchedulePollInfo::membersCount, "members_count"),
                   kfield::isTrue(&SchedulePollInfo::showExpiredHelp, "show_expired_help"),
                   kfield::isTrue(&SchedulePollInfo::organizerTools, "organizer_tools")};
    static constexpr auto kDecisionFields =
        std::tuple{kfield::text(&SchedulePollDecision::when, "when"),
                   kfield::text(&SchedulePollDecision::how, "how"),
                   kfield::rule(&SchedulePollDecision::notes, "notes", spp::nonBlank),
                   kfield::text(&SchedulePollDecision::eventUrl, "event_url")};
    static constexpr auto kMeFields =
        std::tuple{kfield::isTrue(&SchedulePollMe::responded, "responded"),
                   kfield::isTrue(&SchedulePollMe::votingOpen, "voting_open"),
                   kfield::integer(&SchedulePollMe::choice1, "choice1"),
                   kfield::integer(&SchedulePollMe::choice2, "choice2"),
                   kfield::integer(&SchedulePollMe::choice3, "choice3"),
                   kfield::isTrue(&SchedulePollMe::anytime, "anytime"),
                   kfield::text(&SchedulePollMe::comment, "comment")};
    static constexpr auto kChoiceFields =
        std::tuple{kfield::integer(&SchedulePollChoice::id, "id"),
                   kfield::text(&SchedulePollChoice::when, "when"),
                   kfield::isTrue(&SchedulePollChoice::busyForMe, "busy_me")};
    SchedulePollPage page;
    // Kept in a local because it is read twice, by the table and for "decided". If "poll" is no
    // map, the object is empty and the poll keeps its defaults.
    const kjson::Object poll = kjson::object(answer, "poll");
    kfield::fill(poll, kPollFields, page.poll);
    // The optional is set only when a map is there, even an empty one. The screen draws the
    // decision box by that presence, not by the texts inside.
    if (const kjson::Object *decision = kjson::obj(kjson::at(poll, "decided")))
        page.poll.decision = kfield::read<SchedulePollDecision>(*decision, kDecisionFields);
    // Absence matters here too: without `me` the screen shows no answer card and leaves the draft
    // it holds untouched.
    if (const kjson::Object *me = kjson::obj(kjson::at(answer, "me")))
        page.me = kfield::read<SchedulePollMe>(*me, kMeFields);
    page.choiceOptions =
        kfield::readList<SchedulePollChoice>(kjson::at(answer, "choice_options"), kChoiceFields);
    for (const kjson::Object &option : kjson::objects(answer, "options")) {
        // "any" is read twice on purpose of use: as text for display and as a whole number for the
        // test whether to show it. An "any" of 3 gives the text "3" and the count 3; a missing one
        // gives "" and 0.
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
        // c1, c2 and c3 list who chose this option as first, second and third choice. These go
        // through `entries`, so blank names stay in the lists.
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
                       kfield::isTrue(&SchedulePollMember::anytime, "anytime"),
                       kfield::text(&SchedulePollMember::comment, "comment")};
        static constexpr auto kChoiceOfMemberFields =
            std::tuple{kfield::text(&SchedulePollMemberChoice::label, "label"),
                       kfield::text(&SchedulePollMemberChoice::when, "when"),
                       kfield::integer(&SchedulePollMemberChoice::rank, "rank")};
        // The member's single fields come first; the choices are a list of maps with their own
        // table and are added to the same record before it is moved into the page.
        SchedulePollMember out =
            kfield::read<SchedulePollMember>(member, kSchedulePollMemberFields);
        out.choices = kfield::readList<SchedulePollMemberChoice>(kjson::at(member, "choices"),
                                                                 kChoiceOfMemberFields);
        page.members.append(std::move(out));
    }
    // A plain load may carry no message; it then reads "", and the screen shows no toast for an
    // empty text.
    page.message = kjson::str(answer, "message");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    return page;
}
