#include "screens/home/model/desk_home_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

#include <QStringList>

#include <algorithm>

namespace area::home {

namespace {

/// A figure that the answer gives only as a JSON number: `wholeNumber`, or none for anything
/// else (a text "3" included).
std::optional<qint64> countAt(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return kjson::wholeNumber(value);
}

} // namespace

DeskWorkRow DeskWorkRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&DeskWorkRow::title, "title"),  kfield::text(&DeskWorkRow::meta, "meta"),
        kfield::text(&DeskWorkRow::pill, "pill"),    kfield::text(&DeskWorkRow::icon, "icon"),
        kfield::text(&DeskWorkRow::bg, "bg"),        kfield::text(&DeskWorkRow::fg, "fg"),
        kfield::isTrue(&DeskWorkRow::alert, "alert")};
    DeskWorkRow out = kfield::read<DeskWorkRow>(row, kFields);
    out.count = countAt(row, "count");
    out.target.route = kjson::textOr(row, "route", QStringLiteral("web"));
    out.target.id = kjson::wholeNumber(row, "id");
    out.target.webUrl = kjson::str(row, "web_url");
    return out;
}

DeskKpi DeskKpi::fromJson(const kjson::Object &tile)
{
    return {kjson::str(tile, "key"),
            kjson::str(tile, "tone"),
            kjson::str(tile, "icon"),
            kjson::str(tile, "label"),
            kjson::textOr(tile, "value", QStringLiteral("0")),
            kjson::isTrue(tile, "alert"),
            kjson::str(tile, "route"),
            kjson::str(tile, "web_url")};
}

namespace {

QList<DeskWorkRow> workRows(const kjson::Object &attention, std::string_view key,
                            bool withoutApprovals)
{
    QList<DeskWorkRow> out;
    for (const kjson::Object &row : kjson::objects(attention, key)) {
        if (withoutApprovals && kjson::str(row, "kind") == u"approval")
            continue;
        out.append(DeskWorkRow::fromJson(row));
    }
    return out;
}

DeskTrend trendOf(const kjson::Object &trendMap)
{
    DeskTrend out;
    out.label = kjson::str(trendMap, "l");
    const kjson::Array *points = kjson::arr(kjson::at(trendMap, "pts"));
    if (!points || points->empty())
        return out;
    QList<qint64> values;
    qint64 largest = 1;
    bool anyAbove = false;
    for (const kjson::Value &point : *points) {
        const qint64 value = point.is_number() ? kjson::integer(&point) : 0;
        values.append(value);
        out.sum += value;
        largest = std::max(largest, value);
        anyAbove = anyAbove || value > 0;
    }
    if (!anyAbove) {
        out.sum = 0;
        return out;
    }
    for (const qint64 value : std::as_const(values)) {
        out.heights.append(value <= 0 ? 0.06
                                      : std::clamp(double(value) / double(largest), 0.12, 1.0));
    }
    return out;
}

DeskDeptCard deptCard(const kjson::Object &card)
{
    static constexpr auto kDeskDeptCardFields =
        std::tuple{kfield::text(&DeskDeptCard::key, "key"),
                   kfield::text(&DeskDeptCard::tone, "tone"),
                   kfield::text(&DeskDeptCard::url, "url"),
                   kfield::text(&DeskDeptCard::icon, "icon"),
                   kfield::text(&DeskDeptCard::title, "title"),
                   kfield::text(&DeskDeptCard::dept, "dept"),
                   kfield::text(&DeskDeptCard::nLabel, "n_label"),
                   kfield::isTrue(&DeskDeptCard::alert, "alert")};
    DeskDeptCard out = kfield::read<DeskDeptCard>(card, kDeskDeptCardFields);
    out.n = countAt(card, "n");
    for (const kjson::Object &stat : kjson::objects(card, "stats")) {
        static constexpr auto kDeskStatFields = std::tuple{
            kfield::integer(&DeskStat::v, "v").numberOnly(), kfield::text(&DeskStat::tone, "tone"),
            kfield::text(&DeskStat::url, "url"), kfield::text(&DeskStat::label, "l")};
        DeskStat s = kfield::read<DeskStat>(stat, kDeskStatFields);
        s.shown = kjson::textOr(stat, "txt", QString::number(s.v));
        out.stats.append(std::move(s));
    }
    out.trend = trendOf(kjson::mapRef(card, "trend"));
    for (const kjson::Object &item : kjson::objects(card, "items")) {
        out.items.append({kjson::str(item, "t"), kjson::str(item, "m").trimmed(),
                          kjson::str(item, "tag").trimmed(), kjson::str(item, "tone"),
                          kjson::str(item, "url")});
    }
    out.note = kjson::str(card, "note");
    return out;
}

DeskDept deptOf(const kjson::Object &deptMap)
{
    static constexpr auto kDeskDeptFields =
        std::tuple{kfield::text(&DeskDept::hint, "hint"), kfield::text(&DeskDept::kicker, "kicker"),
                   kfield::text(&DeskDept::title, "title"), kfield::text(&DeskDept::empty, "empty"),
                   kfield::text(&DeskDept::allClear, "all_clear")};
    DeskDept out = kfield::read<DeskDept>(deptMap, kDeskDeptFields);
    out.myReportsLabel = kjson::str(kjson::mapRef(deptMap, "my_reports"), "label");
    for (const kjson::Object &card : kjson::objects(deptMap, "cards"))
        out.cards.append(deptCard(card));
    if (const kjson::Object *company = kjson::obj(kjson::at(deptMap, "company"))) {
        out.hasCompany = true;
        out.companyKicker = kjson::str(*company, "kicker");
        out.companyTitle = kjson::str(*company, "title");
        for (const kjson::Object &link : kjson::objects(*company, "links")) {
            out.companyLinks.append({kjson::str(link, "key"), kjson::str(link, "icon"),
                                     kjson::str(link, "label"), countAt(link, "count"),
                                     kjson::str(link, "url")});
        }
    }
    return out;
}

} // namespace

QString DeskHero::greetingLine(const QString &lang) const
{
    if (name.isEmpty())
        return greeting;
    return greeting + (lang == u"jp" ? QStringLiteral("、") : QStringLiteral(", ")) + name;
}

DeskHomePage DeskHomePage::fromJson(const kjson::Object &page)
{
    DeskHomePage out;

    const kjson::Object &hero = kjson::mapRef(page, "hero");
    out.hero.greeting = kjson::str(hero, "greeting");
    out.hero.name = kjson::str(hero, "name");
    out.hero.kicker = kjson::str(hero, "kicker");
    QStringList parts;
    for (const char *key : {"date", "role"}) {
        const QString part = kjson::str(hero, key);
        if (!part.isEmpty())
            parts << part;
    }
    out.hero.line = parts.join(QStringLiteral(" · "));
    out.hero.clockStateLabel = kjson::str(hero, "clock_state_label");
    out.hero.working = kjson::str(hero, "clock_state") == u"working";
    for (const kjson::Object &action : kjson::objects(hero, "actions"))
        out.hero.actions.append({kjson::str(action, "key"), kjson::str(action, "label")});

    const kjson::Value *personal = kjson::at(page, "personal_kpis");
    for (const kjson::Object &tile :
         kjson::objects(page, personal && !personal->is_null() ? "personal_kpis" : "kpis")) {
        out.tiles.append(DeskKpi::fromJson(tile));
    }

    const kjson::Object &attention = kjson::mapRef(page, "attention");
    const bool approvalsListed =
        !kjson::objects(kjson::mapRef(page, "approvals"), "items").isEmpty();
    out.attention.kicker = kjson::str(attention, "kicker");
    out.attention.title = kjson::str(attention, "title");
    out.attention.urgentLabel = kjson::str(attention, "urgent_label");
    out.attention.normalLabel = kjson::str(attention, "normal_label");
    out.attention.urgentEmpty = kjson::str(attention, "urgent_empty");
    out.attention.normalEmpty = kjson::str(attention, "normal_empty");
    out.attention.urgent = workRows(attention, "urgent", approvalsListed);
    out.attention.normal = workRows(attention, "normal", false);

    const kjson::Object &today = kjson::mapRef(page, "today");
    out.today.label = kjson::str(today, "label");
    out.today.empty = kjson::str(today, "empty");
    for (const kjson::Object &event : kjson::objects(today, "events"))
        out.today.events.append({kjson::str(event, "time"), kjson::str(event, "title")});

    if (const kjson::Object *deptMap = kjson::obj(kjson::at(page, "dept")))
        out.dept = deptOf(*deptMap);

    const kjson::Object &notices = kjson::mapRef(page, "notifications");
    out.notices.label = kjson::str(notices, "label");
    out.notices.allLabel = kjson::str(notices, "all_label");
    out.notices.empty = kjson::str(notices, "empty");
    for (const kjson::Object &item : kjson::objects(notices, "items")) {
        DeskNotice notice;
        notice.title = kjson::str(item, "title");
        notice.target.route = kjson::textOr(item, "route", QString());
        if (notice.target.route.isEmpty() || notice.target.route == u"web")
            notice.target.route = QStringLiteral("notification");
        notice.target.id = kjson::wholeNumber(item, "id");
        out.notices.items.append(std::move(notice));
    }
    return out;
}

} // namespace area::home
