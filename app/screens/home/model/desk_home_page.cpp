/*
 * Turns the parsed JSON answer for the desk home page into plain value structs, one section at a
 * time. DeskHomePage::fromJson drives it: it takes each section's object out of the page, fills
 * the simple members from constexpr tables that pair a member with its JSON key, and loops over
 * the lists by hand or through helpers for work rows, tiles and the department block. Values that
 * need a decision, such as trend heights, the hero line, the choice of tile list and notice
 * routes, are worked out here while reading. The functions share no mutable state, so each result
 * depends only on the object passed in.
 */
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
std::optional<qint64> countOf(const kjson::Value *value)
{
    // The null test has to come first, since the type test reads through the pointer.
    if (!value || !value->is_number())
        return std::nullopt;
    return kjson::wholeNumber(value);
}

} // namespace

// The target's route, id and web address sit flat in the same JSON object as the row's own fields,
// so the object is read twice: once to make the row, then again to fill its nested target.
DeskWorkRow DeskWorkRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields = std::tuple{kfield::text(&DeskWorkRow::title, "title"),
                                               kfield::text(&DeskWorkRow::meta, "meta"),
                                               kfield::text(&DeskWorkRow::pill, "pill"),
                                               kfield::text(&DeskWorkRow::icon, "icon"),
                                               kfield::text(&DeskWorkRow::bg, "bg"),
                                               kfield::text(&DeskWorkRow::fg, "fg"),
                                               kfield::isTrue(&DeskWorkRow::alert, "alert"),
                                               kfield::rule(&DeskWorkRow::count, "count", countOf)};
    // The table is typed on DeskTarget rather than on the row, which is why it cannot be merged
    // with the one above. "web" is the fallback route.
    static constexpr auto kTargetFields =
        std::tuple{kfield::text(&DeskTarget::route, "route").orElse(u"web"),
                   kfield::integer(&DeskTarget::id, "id").numberOnly(),
                   kfield::text(&DeskTarget::webUrl, "web_url")};
    DeskWorkRow out = kfield::read<DeskWorkRow>(row, kFields);
    kfield::fill(row, kTargetFields, out.target);
    return out;
}

// The value is held as text, not as a number, and falls back to "0", unlike the counts read
// through countOf, which can be none.
DeskKpi DeskKpi::fromJson(const kjson::Object &tile)
{
    static constexpr auto kFields = std::tuple{kfield::text(&DeskKpi::key, "key"),
                                               kfield::text(&DeskKpi::tone, "tone"),
                                               kfield::text(&DeskKpi::icon, "icon"),
                                               kfield::text(&DeskKpi::label, "label"),
                                               kfield::text(&DeskKpi::value, "value").orElse(u"0"),
                                               kfield::isTrue(&DeskKpi::alert, "alert"),
                                               kfield::text(&DeskKpi::route, "route"),
                                               kfield::text(&DeskKpi::webUrl, "web_url")};
    return kfield::read<DeskKpi>(tile, kFields);
}

namespace {

// Reads one list of the attention section, keeping the answer's order. The "kind" of a row is not
// among the fields DeskWorkRow reads, so approvals can be left out only here, while the JSON is at
// hand.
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
    // Without points the label is still returned, with no heights.
    if (!points || points->empty())
        return out;
    QList<qint64> values;
    // Starting at 1 keeps the divisor below positive whatever the points hold.
    qint64 largest = 1;
    bool anyAbove = false;
    for (const kjson::Value &point : *points) {
        // A point that is not a number counts as 0 instead of being skipped, so the heights stay
        // one to one with the points.
        const qint64 value = point.is_number() ? kjson::integer(&point) : 0;
        values.append(value);
        out.sum += value;
        largest = std::max(largest, value);
        anyAbove = anyAbove || value > 0;
    }
    // With nothing above zero there are no bars at all, and the sum is cleared because negative
    // points may have pulled it down: -2 and 0 would otherwise leave -2.
    if (!anyAbove) {
        out.sum = 0;
        return out;
    }
    // Zero and negative points get a stub of 0.06, and the smallest positive one at least 0.12, so
    // the two stay distinguishable. A negative point still lowers the sum: -3 and 5 give 2.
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
                   kfield::isTrue(&DeskDeptCard::alert, "alert"),
                   kfield::rule(&DeskDeptCard::n, "n", countOf),
                   kfield::text(&DeskDeptCard::note, "note")};
    DeskDeptCard out = kfield::read<DeskDeptCard>(card, kDeskDeptCardFields);
    for (const kjson::Object &stat : kjson::objects(card, "stats")) {
        static constexpr auto kDeskStatFields = std::tuple{
            kfield::integer(&DeskStat::v, "v").numberOnly(), kfield::text(&DeskStat::tone, "tone"),
            kfield::text(&DeskStat::url, "url"), kfield::text(&DeskStat::label, "l")};
        DeskStat s = kfield::read<DeskStat>(stat, kDeskStatFields);
        // Follows the read of the fields, as the fallback is the number just read: a stat with v 7
        // and no "txt" shows "7".
        s.shown = kjson::textOr(stat, "txt", QString::number(s.v));
        out.stats.append(std::move(s));
    }
    out.trend = trendOf(kjson::mapRef(card, "trend"));
    // The values are passed by position, so their order must match the item type's. Trimming turns
    // a blank "m" or "tag" into an empty text.
    for (const kjson::Object &item : kjson::objects(card, "items")) {
        out.items.append({kjson::str(item, "t"), kjson::str(item, "m").trimmed(),
                          kjson::str(item, "tag").trimmed(), kjson::str(item, "tone"),
                          kjson::str(item, "url")});
    }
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
    // The flag is set only when "company" is an object. Its kicker and title use the same JSON
    // keys as the department's own, but are read from the nested object into separate members.
    if (const kjson::Object *company = kjson::obj(kjson::at(deptMap, "company"))) {
        static constexpr auto kCompanyFields =
            std::tuple{kfield::text(&DeskDept::companyKicker, "kicker"),
                       kfield::text(&DeskDept::companyTitle, "title")};
        static constexpr auto kLinkFields = std::tuple{
            kfield::text(&DeskLink::key, "key"), kfield::text(&DeskLink::icon, "icon"),
            kfield::text(&DeskLink::label, "label"),
            kfield::rule(&DeskLink::count, "count", countOf), kfield::text(&DeskLink::url, "url")};
        out.hasCompany = true;
        kfield::fill(*company, kCompanyFields, out);
        out.companyLinks = kfield::readList<DeskLink>(kjson::at(*company, "links"), kLinkFields);
    }
    return out;
}

} // namespace

// "Hello" and "Ana" give "Hello, Ana"; the language "jp" joins them with the Japanese comma and no
// space. An empty name returns the greeting alone, with no separator left hanging.
QString DeskHero::greetingLine(const QString &lang) const
{
    if (name.isEmpty())
        return greeting;
    return greeting + (lang == u"jp" ? QStringLiteral("、") : QStringLiteral(", ")) + name;
}

DeskHomePage DeskHomePage::fromJson(const kjson::Object &page)
{
    static constexpr auto kHeroFields =
        std::tuple{kfield::text(&DeskHero::greeting, "greeting"),
                   kfield::text(&DeskHero::name, "name"), kfield::text(&DeskHero::kicker, "kicker"),
                   kfield::text(&DeskHero::clockStateLabel, "clock_state_label")};
    static constexpr auto kAttentionFields =
        std::tuple{kfield::text(&DeskAttention::kicker, "kicker"),
                   kfield::text(&DeskAttention::title, "title"),
                   kfield::text(&DeskAttention::urgentLabel, "urgent_label"),
                   kfield::text(&DeskAttention::normalLabel, "normal_label"),
                   kfield::text(&DeskAttention::urgentEmpty, "urgent_empty"),
                   kfield::text(&DeskAttention::normalEmpty, "normal_empty")};
    static constexpr auto kTodayFields = std::tuple{kfield::text(&DeskToday::label, "label"),
                                                    kfield::text(&DeskToday::empty, "empty")};
    static constexpr auto kNoticesFields =
        std::tuple{kfield::text(&DeskNotices::label, "label"),
                   kfield::text(&DeskNotices::allLabel, "all_label"),
                   kfield::text(&DeskNotices::empty, "empty")};
    DeskHomePage out;

    const kjson::Object &hero = kjson::mapRef(page, "hero");
    kfield::fill(hero, kHeroFields, out.hero);
    // Empty parts are left out before joining, so a date without a role shows no stray dot.
    QStringList parts;
    for (const char *key : {"date", "role"}) {
        const QString part = kjson::str(hero, key);
        if (!part.isEmpty())
            parts << part;
    }
    out.hero.line = parts.join(QStringLiteral(" · "));
    // Any state other than exactly "working" counts as not working.
    out.hero.working = kjson::str(hero, "clock_state") == u"working";
    for (const kjson::Object &action : kjson::objects(hero, "actions"))
        out.hero.actions.append({kjson::str(action, "key"), kjson::str(action, "label")});

    // The personal list wins whenever its key is present and not null, even if it is empty: an
    // empty list then gives no tiles and "kpis" is not consulted.
    const kjson::Value *personal = kjson::at(page, "personal_kpis");
    for (const kjson::Object &tile :
         kjson::objects(page, personal && !personal->is_null() ? "personal_kpis" : "kpis")) {
        out.tiles.append(DeskKpi::fromJson(tile));
    }

    const kjson::Object &attention = kjson::mapRef(page, "attention");
    // When the approvals section has at least one item, approval rows are dropped from the urgent
    // list, so they do not appear beside that section's own. The normal list is read unfiltered.
    const bool approvalsListed =
        !kjson::objects(kjson::mapRef(page, "approvals"), "items").isEmpty();
    kfield::fill(attention, kAttentionFields, out.attention);
    out.attention.urgent = workRows(attention, "urgent", approvalsListed);
    out.attention.normal = workRows(attention, "normal", false);

    const kjson::Object &today = kjson::mapRef(page, "today");
    kfield::fill(today, kTodayFields, out.today);
    for (const kjson::Object &event : kjson::objects(today, "events"))
        out.today.events.append({kjson::str(event, "time"), kjson::str(event, "title")});

    // Anything but an object leaves the department as the page was constructed with it.
    if (const kjson::Object *deptMap = kjson::obj(kjson::at(page, "dept")))
        out.dept = deptOf(*deptMap);

    const kjson::Object &notices = kjson::mapRef(page, "notifications");
    kfield::fill(notices, kNoticesFields, out.notices);
    for (const kjson::Object &item : kjson::objects(notices, "items")) {
        DeskNotice notice;
        notice.title = kjson::str(item, "title");
        notice.target.route = kjson::textOr(item, "route", QString());
        // An empty route and "web" both become "notification"; any other route is kept as given.
        if (notice.target.route.isEmpty() || notice.target.route == u"web")
            notice.target.route = QStringLiteral("notification");
        notice.target.id = kjson::wholeNumber(item, "id");
        out.notices.items.append(std::move(notice));
    }
    return out;
}

} // namespace area::home
