/*
 * Builds the hub from the outside in: the page's own texts, the optional approvals button, then
 * each section with its cards. Each level has its own field table, and `RequestHubPage::fromJson`
 * joins them.
 */
#include "screens/requests/model/request_hub_page.h"
#include "core/json_fields.h"

RequestHubDestination RequestHubDestination::fromJson(const kjson::Object &go)
{
    // The map is kept whole beside the two texts drawn from it, so members not named here still
    // reach whoever opens the destination.
    return {kjson::str(go, "route"), kjson::str(go, "web_url"), go};
}

RequestHubPage RequestHubPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&RequestHubPage::title, "title"),
                                               kfield::text(&RequestHubPage::sub, "sub")};
    static constexpr auto kApprovalFields =
        std::tuple{kfield::text(&Approval::label, "label"), kfield::record(&Approval::go, "go")};
    static constexpr auto kSectionFields =
        std::tuple{kfield::text(&RequestHubSection::icon, "icon"),
                   kfield::text(&RequestHubSection::title, "title")};
    static constexpr auto kCardFields = std::tuple{
        kfield::text(&RequestHubCard::key, "key"),   kfield::text(&RequestHubCard::title, "title"),
        kfield::text(&RequestHubCard::hint, "hint"), kfield::text(&RequestHubCard::icon, "icon"),
        kfield::text(&RequestHubCard::tone, "tone"), kfield::record(&RequestHubCard::go, "go")};
    RequestHubPage page = kfield::read<RequestHubPage>(answer, kFields);
    // `{}` leaves the optional unset, while a map with only a `label` sets it.
    if (const kjson::Object approval = kjson::object(answer, "approval"); !approval.empty())
        page.approval = kfield::read<Approval>(approval, kApprovalFields);
    for (const kjson::Object &section : kjson::objects(answer, "sections")) {
        RequestHubSection s = kfield::read<RequestHubSection>(section, kSectionFields);
        // A section without `cards` is still appended, with an empty list.
        s.cards = kfield::readList<RequestHubCard>(kjson::at(section, "cards"), kCardFields);
        page.sections.append(std::move(s));
    }
    return page;
}
