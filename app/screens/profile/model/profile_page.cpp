#include "screens/profile/model/profile_page.h"
#include "core/json_fields.h"

ProfilePage ProfilePage::fromJson(const kjson::Object &answer)
{
    ProfilePage page;
    if (const kjson::Object *clock = kjson::obj(kjson::at(answer, "clock"))) {
        static constexpr auto kProfileClockFields =
            std::tuple{kfield::anyText(&ProfileClock::statusTitle, "status_title"),
                       kfield::anyText(&ProfileClock::status, "status"),
                       kfield::anyText(&ProfileClock::statusSub, "status_sub"),
                       kfield::anyText(&ProfileClock::nextTitle, "next_title"),
                       kfield::anyText(&ProfileClock::next, "next"),
                       kfield::anyText(&ProfileClock::nextSub, "next_sub"),
                       kfield::anyText(&ProfileClock::workedTitle, "worked_title")};
        ProfileClock out = kfield::read<ProfileClock>(*clock, kProfileClockFields);
        const kjson::Value *worked = kjson::at(*clock, "worked");
        out.worked = worked && !worked->is_null() ? kjson::textOrJson(worked) : QStringLiteral("0");
        out.workedSub = kjson::textOrJson(*clock, "worked_sub");
        page.clock = std::move(out);
    }
    if (const kjson::Object *qr = kjson::obj(kjson::at(answer, "qr")))
        page.qr = ProfileQr{kjson::textOrJson(*qr, "payload"), kjson::textOrJson(*qr, "title"),
                            kjson::textOrJson(*qr, "code")};
    const kjson::Object info = kjson::object(kjson::at(answer, "info"));
    page.infoHint = kjson::textOrJson(info, "hint");
    page.infoTitle = kjson::textOrJson(info, "title");
    for (const kjson::Object &field : kjson::objects(kjson::at(info, "fields")))
        page.infoFields.append({kjson::textOrJson(field, "label"),
                                kjson::textOrJson(field, "value"),
                                kjson::textOrJson(field, "tone")});
    for (const kjson::Object &link : kjson::objects(kjson::at(answer, "links")))
        page.links.append({kjson::textOrJson(link, "web_url"), kjson::textOrJson(link, "icon"),
                           kjson::textOrJson(link, "label")});
    const kjson::Object report = kjson::object(kjson::at(answer, "attendance_report"));
    page.reportTarget = kjson::textOrJson(report, "target");
    page.reportLabel = kjson::textOrJson(report, "label");
    return page;
}

ProfileAccount ProfileAccount::fromJson(const kjson::Object &answer)
{
    ProfileAccount out;
    const kjson::Object profile = kjson::object(kjson::at(answer, "profile"));
    out.name = kjson::textOrJson(profile, "name");
    out.email = kjson::textOrJson(profile, "email");
    out.roleLabel = kjson::textOrJson(profile, "role_label");
    out.department = kjson::textOrJson(profile, "department");
    out.photoUrl = kjson::textOrJson(profile, "photo_url");
    if (const kjson::Object *request = kjson::obj(kjson::at(answer, "delete_request")))
        out.deleteRequestedAt = kjson::textOrJson(*request, "created_at");
    out.privacyUrl = kjson::textOrJson(answer, "privacy_url");
    out.webUrl = kjson::textOrJson(answer, "web_url");
    return out;
}
