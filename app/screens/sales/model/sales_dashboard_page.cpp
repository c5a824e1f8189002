#include "screens/sales/model/sales_dashboard_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <cmath>

SalesDashboardLink SalesDashboardLink::fromJson(const kjson::Value *link)
{
    const kjson::Object target = kjson::object(link);
    const kjson::Object route = kjson::object(target, "route");
    SalesDashboardLink out;
    out.route = kjson::str(route, "route");
    // An id beyond ±9e15 is no exact whole number (and beyond qint64 no number at all): none.
    const double id = std::trunc(kjson::real(kjson::at(route, "id")));
    out.id = std::abs(id) < 9.0e15 ? qint64(id) : 0;
    out.args = kjson::object(route, "args");
    out.url = kjson::str(target, "url");
    return out;
}

QString SalesDashboardPage::t(const QString &name) const
{
    return labels.value(QStringLiteral("sc_") + name);
}

namespace {

SalesDashboardStep stepOf(const kjson::Object &step)
{
    return {kjson::str(step, "label"), kjson::str(step, "value"),
            kjson::real(kjson::at(step, "value")), kjson::str(step, "rate"),
            kjson::str(step, "color")};
}

} // namespace

SalesDashboardPage SalesDashboardPage::fromJson(const kjson::Object &answer)
{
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
                   kfield::isTrue(&SalesDashboardPage::empty, "empty")};
    SalesDashboardPage page = kfield::read<SalesDashboardPage>(answer, kFields);
    page.achievement = kjson::real(kjson::at(answer, "achievement"));
    page.alertCount = kjson::real(kjson::at(answer, "alert_count"));
    for (const kjson::Object &item : kjson::objects(answer, "nav"))
        page.nav.append({kjson::str(item, "label"), kjson::isTrue(item, "active"),
                         SalesDashboardLink::fromJson(kjson::at(item, "link"))});
    for (const kjson::Object &user : kjson::objects(answer, "users"))
        page.users.append({kjson::str(user, "id"), kjson::str(user, "name")});
    for (const kjson::Object &kpi : kjson::objects(answer, "kpis"))
        page.kpis.append({kjson::str(kpi, "key"), kjson::str(kpi, "value"),
                          kjson::str(kpi, "label"), kjson::str(kpi, "tone"),
                          kjson::str(kpi, "hint")});
    for (const kjson::Object &step : kjson::objects(answer, "funnel"))
        page.funnel.append(stepOf(step));
    for (const kjson::Object &phase : kjson::objects(answer, "phases"))
        page.phases.append(stepOf(phase));
    for (const kjson::Object &item : kjson::objects(answer, "ranking"))
        page.ranking.append(
            {kjson::str(item, "rank"), kjson::str(item, "name"), kjson::str(item, "value")});
    for (const kjson::Object &alert : kjson::objects(answer, "alerts"))
        page.alerts.append({kjson::str(alert, "title"), kjson::str(alert, "message"),
                            kjson::str(alert, "level"),
                            SalesDashboardLink::fromJson(kjson::at(alert, "link"))});
    for (const kjson::Object &item : kjson::objects(answer, "stalled"))
        page.stalled.append({kjson::str(item, "company"), kjson::str(item, "title"),
                             kjson::str(item, "status"), kjson::str(item, "value"),
                             kjson::str(item, "days"), kjson::real(kjson::at(item, "days")),
                             kjson::str(item, "next_action"),
                             SalesDashboardLink::fromJson(kjson::at(item, "link"))});
    page.allAlerts = SalesDashboardLink::fromJson(kjson::at(answer, "all_alerts"));
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels")).entries;
    return page;
}
