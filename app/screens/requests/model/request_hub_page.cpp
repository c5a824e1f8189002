#include "screens/requests/model/request_hub_page.h"

RequestHubDestination RequestHubDestination::fromJson(const kjson::Object &go)
{
    return {kjson::str(go, "route"), kjson::str(go, "web_url"), go};
}

RequestHubPage RequestHubPage::fromJson(const kjson::Object &answer)
{
    RequestHubPage page;
    page.title = kjson::str(answer, "title");
    page.sub = kjson::str(answer, "sub");
    if (const kjson::Object approval = kjson::object(answer, "approval"); !approval.empty())
        page.approval = Approval{kjson::str(approval, "label"),
                                 RequestHubDestination::fromJson(kjson::object(approval, "go"))};
    for (const kjson::Object &section : kjson::objects(answer, "sections")) {
        RequestHubSection s{kjson::str(section, "icon"), kjson::str(section, "title"), {}};
        for (const kjson::Object &card : kjson::objects(section, "cards"))
            s.cards.append({kjson::str(card, "key"), kjson::str(card, "title"),
                            kjson::str(card, "hint"), kjson::str(card, "icon"),
                            kjson::str(card, "tone"),
                            RequestHubDestination::fromJson(kjson::object(card, "go"))});
        page.sections.append(std::move(s));
    }
    return page;
}
