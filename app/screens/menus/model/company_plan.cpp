/*
 * Reads the administrator's plan leniently: a missing or odd field gives a default instead of an
 * error.
 */
#include "screens/menus/model/company_plan.h"

#include <cmath>

KCompanyPlan KCompanyPlan::fromJson(const kjson::Object &plan)
{
    KCompanyPlan out;
    out.name = kjson::str(kjson::at(plan, "name"));
    const std::optional<double> limit = kjson::num(kjson::at(plan, "user_limit"));
    // A limit of 25.9 gives 25; infinity and NaN are excluded first because their conversion to an
    // integer is undefined.
    out.userLimit = limit && std::isfinite(*limit) ? qint64(std::trunc(*limit)) : 0;
    return out;
}

std::optional<KCompanyPlan> KCompanyPlan::fromAnswer(const kjson::Object &answer)
{
    const kjson::Object *plan = kjson::obj(kjson::at(answer, "plan"));
    if (!kjson::isTrue(kjson::at(answer, "admin")) || !plan)
        return std::nullopt;
    return fromJson(*plan);
}
