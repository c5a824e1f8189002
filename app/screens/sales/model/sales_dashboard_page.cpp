/*
 * Reads the sales dashboard's answer through tables that each tie a member to its JSON key and to
 * the way it is read. The page's single values come first and create the page object; the lists
 * and the labels are then assigned to it, each list with its own entry table. Links inside
 * navigation entries, alerts, stalled opportunities and the page itself go through the one link
 * reader. Label lookups work on the map filled at the end.
 */
#include "screens/sales/model/sales_dashboard_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <cmath>

SalesDashboardLink SalesDashboardLink::fromJson(const kjson::Value *link)
{
    // A value that is no map becomes an empty object here, and so does a missing `route` below, so
    // the reads that follow need no checks of their own.
    const kjson::Object target = kjson::object(link);
    const kjson::Object route = kjson::object(target, "route");
    SalesDashboardLink out;
    out.route = kjson::str(route, "route");
    // An id beyond ±9e15 is no exact whole number (and beyond qint64 no number at all): none.
    const double id = std::trunc(kjson::real(kjson::at(route, "id")));
    // The range is tested before the cast because converting a double that qint64 cannot hold is
    // undefined. An id of 12.9 becomes 12, exactly 9e15 becomes 0, and NaN fails the comparison
    // and gives 0 as well.
    out.id = std::abs(id) < 9.0e15 ? qint64(id) : 0;
    out.args = kjson::object(route, "args");
    out.url = kjson::str(target, "url");
    return out;
}

QString SalesDashboardPage::t(const QString &name) const
{
    // The prefix is added here, so callers pass the bare name: t("goal") looks up "sc_goal". A
    // name that already carries the prefix would find nothing.
    return labels.value(QStringLiteral("sc_") + name);
}

SalesDashboardPage SalesDashboardPage::fromJson(const kjson::Object &answer)
{
    using Link = SalesDashboardLink;
    // `achievement` and `alert_count` each appear twice, once as the text to show and once as the
    // number to compare, so a renamed key has to change in both rows. The lists and labels are not
    // in this table and are set separately below.
    static constexpr auto kFields =
        std::tuple{kfield::text(&SalesDashboardPage::period, "period"),
                   kfield::text(&SalesDashboardPage::userId, "user_id"),
                   kfield::text(&SalesDashboardPage::prev, "prev"),
                   kfield::text(&SalesDashboardPage::next, "next"),
                   kfield::text(&SalesDashboardPage::periodLabel, "period_label"),
                   kfield::text(&SalesDashboardPage::achievementText, "achievement"),
                   kfield::text(&SalesDashboardPage::alertCountText, "alert_count"),
                   kfield::text(&SalesDashboardPage::goal, "goal"),
                   kfield::isTrue(&SalesDashboardPage::manager, "manager"),
                   kfield::isTrue(&SalesDashboardPage::hasGoal, "has_goal"),
                   kfield::isTrue(&SalesDashboardPage::empty, "empty"),
                   kfield::real(&SalesDashboardPage::achievement, "achievement"),
                   kfield::real(&SalesDashboardPage::alertCount, "alert_count"),
                   kfield::rule(&SalesDashboardPage::allAlerts, "all_alerts", Link::fromJson)};
    // The `rule` row passes the entry's `link` value to the link reader, so a missing link ends up
    // as an empty one, with id 0.
    static constexpr auto kNavFields =
        std::tuple{kfield::text(&SalesDashboardNav::label, "label"),
                   kfield::isTrue(&SalesDashboardNav::active, "active"),
                   kfield::rule(&SalesDashboardNav::link, "link", Link::fromJson)};
    // The id stays a text because it is sent back to the server as it came; nothing here
    // calculates with it.
    static constexpr auto kUserFields = std::tuple{kfield::text(&SalesDashboardUser::id, "id"),
                                                   kfield::text(&SalesDashboardUser::name, "name")};
    static constexpr auto kKpiFields = std::tuple{kfield::text(&SalesDashboardKpi::key, "key"),
                                                  kfield::text(&SalesDashboardKpi::value, "value"),
                                                  kfield::text(&SalesDashboardKpi::label, "label"),
                                                  kfield::text(&SalesDashboardKpi::tone, "tone"),
                                                  kfield::text(&SalesDashboardKpi::hint, "hint")};
    // One table serves both the funnel and the phases. The rate belongs to the first and the
    // colour to the second, so whichever the entry lacks stays empty. `value` is read twice: 12
    // gives the text "12" and the amount 12.0.
    static constexpr auto kStepFields =
        std::tuple{kfield::text(&SalesDashboardStep::label, "label"),
                   kfield::text(&SalesDashboardStep::value, "value"),
                   kfield::real(&SalesDashboardStep::amount, "value"),
                   kfield::text(&SalesDashboardStep::rate, "rate"),
                   kfield::text(&SalesDashboardStep::color, "color")};
    static constexpr auto kRankFields =
        std::tuple{kfield::text(&SalesDashboardRank::rank, "rank"),
                   kfield::text(&SalesDashboardRank::name, "name"),
                   kfield::text(&SalesDashboardRank::value, "value")};
    static constexpr auto kAlertFields =
        std::tuple{kfield::text(&SalesDashboardAlert::title, "title"),
                   kfield::text(&SalesDashboardAlert::message, "message"),
                   kfield::text(&SalesDashboardAlert::level, "level"),
                   kfield::rule(&SalesDashboardAlert::link, "link", Link::fromJson)};
    // `days` feeds both the shown text and `stalledDays`, which lets code compare the age without
    // parsing the text again.
    static constexpr auto kStalledFields =
        std::tuple{kfield::text(&SalesDashboardStalled::company, "company"),
                   kfield::text(&SalesDashboardStalled::title, "title"),
                   kfield::text(&SalesDashboardStalled::status, "status"),
                   kfield::text(&SalesDashboardStalled::value, "value"),
                   kfield::text(&SalesDashboardStalled::days, "days"),
                   kfield::real(&SalesDashboardStalled::stalledDays, "days"),
                   kfield::text(&SalesDashboardStalled::nextAction, "next_action"),
                   kfield::rule(&SalesDashboardStalled::link, "link", Link::fromJson)};
    // This creates the whole page object, so it has to come before the assignments below; run
    // later, it would replace the lists with empty ones.
    SalesDashboardPage page = kfield::read<SalesDashboardPage>(answer, kFields);
    page.nav = kfield::readList<SalesDashboardNav>(kjson::at(answer, "nav"), kNavFields);
    page.users = kfield::readList<SalesDashboardUser>(kjson::at(answer, "users"), kUserFields);
    page.kpis = kfield::readList<SalesDashboardKpi>(kjson::at(answer, "kpis"), kKpiFields);
    // Funnel and phases come from separate keys and stay separate lists, though their entries
    // share a type.
    page.funnel = kfield::readList<SalesDashboardStep>(kjson::at(answer, "funnel"), kStepFields);
    page.phases = kfield::readList<SalesDashboardStep>(kjson::at(answer, "phases"), kStepFields);
    page.ranking = kfield::readList<SalesDashboardRank>(kjson::at(answer, "ranking"), kRankFields);
    page.alerts = kfield::readList<SalesDashboardAlert>(kjson::at(answer, "alerts"), kAlertFields);
    page.stalled =
        kfield::readList<SalesDashboardStalled>(kjson::at(answer, "stalled"), kStalledFields);
    // Only the entries are kept from the label reader's result; `t` searches this map.
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels")).entries;
    return page;
}
