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
    HomePage page;
    if (const kjson::Object *banner = kjson::obj(kjson::at(answer, "clock_banner"))) {
        page.banner = HomeBanner{kjson::str(*banner, "title"), kjson::str(*banner, "copy"),
                                 kjson::isTrue(*banner, "offday")};
    }

    const kjson::Object &approvals = kjson::mapRef(answer, "approvals");
    page.approvals.items.append(kfield::listOf<DeskWorkRow>(kjson::at(approvals, "items")));
    page.approvals.label = kjson::str(approvals, "label");
    page.approvals.hint = kjson::str(approvals, "hint");
    page.approvals.count = kjson::wholeNumber(approvals, "count", page.approvals.items.size());

    page.desk = DeskHomePage::fromJson(answer);

    const kjson::Object &hero = kjson::mapRef(answer, "hero");
    page.hero.initials = kjson::str(hero, "initials");
    page.hero.avatar = kjson::str(hero, "avatar");
    page.hero.summary = kjson::str(hero, "summary");
    page.hero.line = page.desk.hero.line;
    if (const QString department = kjson::str(hero, "department"); !department.isEmpty())
        page.hero.line += QStringLiteral(" / ") + department;

    page.kpis.append(kfield::listOf<DeskKpi>(kjson::at(answer, "kpis")));

    const kjson::Object &attention = kjson::mapRef(answer, "attention");
    page.attentionEntries = entries(attention, "urgent", !page.approvals.items.isEmpty()) +
                            entries(attention, "normal", false);

    for (const kjson::Object &item :
         kjson::objects(kjson::mapRef(answer, "notifications"), "items")) {
        HomeNotice notice;
        notice.title = kjson::str(item, "title");
        notice.route = kjson::textOr(item, "route", QStringLiteral("notification"));
        notice.id = kjson::wholeNumber(item, "id");
        if (notice.route == u"web") {
            notice.url =
                kjson::has(item, "web_url") ? kjson::str(item, "web_url") : kjson::str(item, "url");
        }
        page.notices.append(std::move(notice));
    }
    return page;
}

} // namespace area::home
