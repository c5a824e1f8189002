#include "screens/dadi_factory/model/factory_plan_page.h"

#include "core/json_read.h"
#include "core/json_shape.h"

#include <cmath>

DadiPlanStep DadiPlanStep::fromJson(const kjson::Object &step)
{
    DadiPlanStep out;
    out.key = kjson::str(step, "key");
    out.label = kjson::str(step, "label");
    out.group = kjson::str(step, "group");
    out.minutes = kjson::num(kjson::at(step, "minutes"));
    out.suggested = kjson::num(kjson::at(step, "suggested_minutes"));
    out.standard = kjson::num(kjson::at(step, "default_minutes"));
    out.history = kjson::num(kjson::at(step, "history_minutes"));
    out.caseMinutes = kjson::num(kjson::at(step, "gyoumu_minutes")).value_or(0);
    if (!std::isfinite(out.caseMinutes))
        out.caseMinutes = 0;
    out.selected = kjson::isTrue(kjson::at(step, "selected"));
    if (const kjson::Array *ids = kjson::arr(kjson::at(step, "responsibles"))) {
        for (const kjson::Value &id : *ids) {
            const QString text = kjson::str(&id);
            if (!text.isEmpty())
                out.responsibles.append(text);
        }
    }
    return out;
}

namespace area::dadi_factory {

FactoryPlanPage FactoryPlanPage::fromJson(const kjson::Object &answer)
{
    FactoryPlanPage page;
    if (const kjson::Array *list = kjson::arr(kjson::at(answer, "steps"))) {
        for (const kjson::Value &entry : *list) {
            if (!entry.is_object())
                throw KShapeError("not an object: steps entry");
            page.steps.append(DadiPlanStep::fromJson(entry.get_object()));
        }
    }
    for (const kjson::Object &user : kjson::objects(answer, "users"))
        page.users.append({kjson::str(user, "id"), kjson::str(user, "name")});
    if (const kjson::Object *gyoumu = kjson::obj(kjson::at(answer, "gyoumu"))) {
        FactoryPlanCase planCase;
        planCase.title = kjson::str(*gyoumu, "title");
        planCase.station = kjson::str(*gyoumu, "gyoumu_st");
        planCase.totalLabel = kjson::str(*gyoumu, "total_label");
        planCase.sourceLabel = kjson::str(*gyoumu, "source_label");
        planCase.noStep = kjson::str(*gyoumu, "no_step");
        planCase.apply = kjson::str(*gyoumu, "apply");
        planCase.applyHint = kjson::str(*gyoumu, "apply_hint");
        planCase.applied = kjson::str(*gyoumu, "applied");
        for (const kjson::Object &extra : kjson::objects(*gyoumu, "extra"))
            planCase.extras << kjson::str(extra, "label") + QLatin1Char(' ') +
                                   kjson::str(extra, "minutes_label");
        page.planCase = std::move(planCase);
    }
    return page;
}

FactoryPlanRow FactoryPlanRow::fromJson(const kjson::Object &row)
{
    FactoryPlanRow out;
    out.id = kjson::str(row, "id");
    out.heading = kjson::str(row, "ref") + QStringLiteral(" · ") + kjson::str(row, "title");
    const kjson::Value *quantity = kjson::at(row, "piece_quantity");
    if (quantity && quantity->is_number())
        out.quantity = kjson::num(quantity);
    else
        out.quantityText = kjson::trimmed(quantity);
    return out;
}

} // namespace area::dadi_factory
