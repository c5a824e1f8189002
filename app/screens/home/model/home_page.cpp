/*
 * Reads the dashboard answer into the one value both home layouts draw from. The steps of fromJson
 * depend on each other: the approvals are read early because their items decide which urgent
 * entries count, and the desktop page is read before the narrow hero because the hero's date line
 * starts from the desktop's line.
 */
#include "screens/home/model/home_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

namespace area::home {

namespace {

/// The entries of a list member, maps or not, that are not approval rows when `lessApprovals`.
qsizetype entries(const kjson::Object &attention, std::string_view key, bool lessApprovals)
{
    const kjson::Array *list = kjson::arr(kjson::at(attention, key));
    if (!list)
        return 0;
    qsizetype count = 0;
    for (const kjson::Value &entry : *list) {
        // Only a map can be an approval row, so an entry such as a bare string still counts. Of
        // three urgent entries with one approval among them, the result is 2 when lessApprovals is
        // set and 3 otherwise.
        if (!(lessApprovals && entry.is_object() && kjson::str(entry, "kind") == u"approval"))
            ++count;
    }
    return count;
}

} // namespace

HomePage HomePage::withoutBanner() const
{
    HomePage page = *this;
    page.banner.reset();
    return page;
}

HomePage HomePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kApprovalFields = std::tuple{
        kfield::records(&HomeApprovals::items, "items"),
        kfield::text(&HomeApprovals::label, "label"), kfield::text(&HomeApprovals::hint, "hint")};
    static constexpr auto kHeroFields =
        std::tuple{kfield::text(&HomeHeroExtras::initials, "initials"),
                   kfield::text(&HomeHeroExtras::avatar, "avatar"),
                   kfield::text(&HomeHeroExtras::summary, "summary")};
    HomePage page;
    if (const kjson::Object *banner = kjson::obj(kjson::at(answer, "clock_banner"))) {
        page.banner = HomeBanner{kjson::str(*banner, "title"), kjson::str(*banner, "copy"),
                                 kjson::isTrue(*banner, "offday")};
    }

    const kjson::Object &approvals = kjson::mapRef(answer, "approvals");
    kfield::fill(approvals, kApprovalFields, page.approvals);
    // Read after the fill because the fallback is the number of items just stored: two items and
    // no usable count give 2.
    page.approvals.count = kjson::wholeNumber(approvals, "count", page.approvals.items.size());

    page.desk = DeskHomePage::fromJson(answer);

    const kjson::Object &hero = kjson::mapRef(answer, "hero");
    kfield::fill(hero, kHeroFields, page.hero);
    // A desktop line "Mon · Lead" with the department "Sales" becomes "Mon · Lead / Sales"; with
    // an empty department it stays as it is.
    page.hero.line = page.desk.hero.line;
    if (const QString department = kjson::str(hero, "department"); !department.isEmpty())
        page.hero.line += QStringLiteral(" / ") + department;

    page.kpis.append(kfield::listOf<DeskKpi>(kjson::at(answer, "kpis")));

    const kjson::Object &attention = kjson::mapRef(answer, "attention");
    // The normal list passes false, so an approval listed there counts even while the approvals
    // card shows items.
    page.attentionEntries = entries(attention, "urgent", !page.approvals.items.isEmpty()) +
                            entries(attention, "normal", false);

    for (const kjson::Object &item :
         kjson::objects(kjson::mapRef(answer, "notifications"), "items")) {
        static constexpr auto kNoticeFields =
            std::tuple{kfield::text(&HomeNotice::title, "title"),
                       kfield::text(&HomeNotice::route, "route").orElse(u"notification"),
                       kfield::integer(&HomeNotice::id, "id").numberOnly()};
        HomeNotice notice = kfield::read<HomeNotice>(item, kNoticeFields);
        if (notice.route == u"web") {
            notice.url =
                kjson::has(item, "web_url") ? kjson::str(item, "web_url") : kjson::str(item, "url");
        }
        page.notices.append(std::move(notice));
    }
    return page;
}

} // namespace area::home
