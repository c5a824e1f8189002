/*
 * Turns two server answers into the profile's value types. Constant tables pair each member with
 * its JSON key, and the `kfield` helpers run a table over one map. Nested maps are looked up
 * first, then either read into a new struct or filled into the object being built.
 */
#include "screens/profile/model/profile_page.h"
#include "core/json_fields.h"

namespace {

/// The time worked: its text (a list or map as its JSON), "0" when it is missing or null.
QString workedText(const kjson::Value *worked)
{
    // The pointer is tested before `is_null()` because a missing key arrives as a null pointer. A
    // number 95 gives "95" and null gives "0", while an empty text is not null and so does not
    // become "0".
    return worked && !worked->is_null() ? kjson::textOrJson(worked) : QStringLiteral("0");
}

} // namespace

ProfilePage ProfilePage::fromJson(const kjson::Object &answer)
{
    // Only `worked` has its own rule: a clock of {"status": "In"} yields status "In", worked "0"
    // and empty texts elsewhere.
    static constexpr auto kProfileClockFields =
        std::tuple{kfield::anyText(&ProfileClock::statusTitle, "status_title"),
                   kfield::anyText(&ProfileClock::status, "status"),
                   kfield::anyText(&ProfileClock::statusSub, "status_sub"),
                   kfield::anyText(&ProfileClock::nextTitle, "next_title"),
                   kfield::anyText(&ProfileClock::next, "next"),
                   kfield::anyText(&ProfileClock::nextSub, "next_sub"),
                   kfield::anyText(&ProfileClock::workedTitle, "worked_title"),
                   kfield::rule(&ProfileClock::worked, "worked", workedText),
                   kfield::anyText(&ProfileClock::workedSub, "worked_sub")};
    static constexpr auto kQrFields = std::tuple{kfield::anyText(&ProfileQr::payload, "payload"),
                                                 kfield::anyText(&ProfileQr::title, "title"),
                                                 kfield::anyText(&ProfileQr::code, "code")};
    // These members sit in the page itself, not in a struct of their own, so the table is applied
    // with `fill` to the existing page.
    static constexpr auto kInfoFields =
        std::tuple{kfield::anyText(&ProfilePage::infoHint, "hint"),
                   kfield::anyText(&ProfilePage::infoTitle, "title")};
    static constexpr auto kFieldFields =
        std::tuple{kfield::anyText(&ProfileInfoField::label, "label"),
                   kfield::anyText(&ProfileInfoField::value, "value"),
                   kfield::anyText(&ProfileInfoField::tone, "tone")};
    static constexpr auto kLinkFields = std::tuple{kfield::anyText(&ProfileLink::webUrl, "web_url"),
                                                   kfield::anyText(&ProfileLink::icon, "icon"),
                                                   kfield::anyText(&ProfileLink::label, "label")};
    static constexpr auto kReportFields =
        std::tuple{kfield::anyText(&ProfilePage::reportTarget, "target"),
                   kfield::anyText(&ProfilePage::reportLabel, "label")};
    ProfilePage page;
    // An empty map still sets the optional, giving a clock whose `worked` is "0"; only a missing
    // or non-map block leaves it unset.
    if (const kjson::Object *clock = kjson::obj(kjson::at(answer, "clock")))
        page.clock = kfield::read<ProfileClock>(*clock, kProfileClockFields);
    if (const kjson::Object *qr = kjson::obj(kjson::at(answer, "qr")))
        page.qr = kfield::read<ProfileQr>(*qr, kQrFields);
    // Held in a local because it is read twice: for the hint and title, then for the list under
    // "fields".
    const kjson::Object info = kjson::object(kjson::at(answer, "info"));
    kfield::fill(info, kInfoFields, page);
    page.infoFields = kfield::readList<ProfileInfoField>(kjson::at(info, "fields"), kFieldFields);
    page.links = kfield::readList<ProfileLink>(kjson::at(answer, "links"), kLinkFields);
    kfield::fill(kjson::object(kjson::at(answer, "attendance_report")), kReportFields, page);
    return page;
}

ProfileAccount ProfileAccount::fromJson(const kjson::Object &answer)
{
    static constexpr auto kProfileFields =
        std::tuple{kfield::anyText(&ProfileAccount::name, "name"),
                   kfield::anyText(&ProfileAccount::email, "email"),
                   kfield::anyText(&ProfileAccount::roleLabel, "role_label"),
                   kfield::anyText(&ProfileAccount::department, "department"),
                   kfield::anyText(&ProfileAccount::photoUrl, "photo_url")};
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&ProfileAccount::privacyUrl, "privacy_url"),
                   kfield::anyText(&ProfileAccount::webUrl, "web_url")};
    // The top-level keys create the object first; the nested "profile" map then fills the
    // remaining texts into it.
    ProfileAccount out = kfield::read<ProfileAccount>(answer, kFields);
    kfield::fill(kjson::object(kjson::at(answer, "profile")), kProfileFields, out);
    // A request map without "created_at" still sets the optional, to an empty text, so callers
    // must test whether it has a value, not whether the text is empty.
    if (const kjson::Object *request = kjson::obj(kjson::at(answer, "delete_request")))
        out.deleteRequestedAt = kjson::textOrJson(*request, "created_at");
    return out;
}
