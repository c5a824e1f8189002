/*
 * Reads the manufacturing plan's two sources: the server's answer, giving steps, staff and an
 * optional business case, and the panel row the screen opens with, giving id, heading and
 * quantity. Steps are read strictly, since an entry that is no map throws and ends the read, while
 * such users are skipped. The ids of staff and of responsibles are both kept as text, so they can
 * be compared directly.
 */
#include "screens/dadi_factory/model/factory_plan_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

#include <cmath>

DadiPlanStep DadiPlanStep::fromJson(const kjson::Object &step)
{
    static constexpr auto kFields = std::tuple{kfield::text(&DadiPlanStep::key, "key"),
                                               kfield::text(&DadiPlanStep::label, "label"),
                                               kfield::text(&DadiPlanStep::group, "group"),
                                               kfield::isTrue(&DadiPlanStep::selected, "selected")};
    DadiPlanStep out = kfield::read<DadiPlanStep>(step, kFields);
    // These four stay empty when no number can be read, which keeps "not given" apart from 0
    // minutes.
    out.minutes = kjson::num(kjson::at(step, "minutes"));
    out.suggested = kjson::num(kjson::at(step, "suggested_minutes"));
    out.standard = kjson::num(kjson::at(step, "default_minutes"));
    out.history = kjson::num(kjson::at(step, "history_minutes"));
    out.caseMinutes = kjson::num(kjson::at(step, "gyoumu_minutes")).value_or(0);
    // Missing and non-finite case times both become 0, so later comparisons and sums get a finite
    // value.
    if (!std::isfinite(out.caseMinutes))
        out.caseMinutes = 0;
    if (const kjson::Array *ids = kjson::arr(kjson::at(step, "responsibles"))) {
        for (const kjson::Value &id : *ids) {
            const QString text = kjson::str(&id);
            // Null, a container and "" all read as empty text and name nobody. The number 7 is
            // kept as "7", and a repeated id stays repeated.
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
            // Skipping a bad entry would show a plan with a step missing; the throw discards the
            // steps read so far as well.
            if (!entry.is_object())
                throw KShapeError("not an object: steps entry");
            page.steps.append(DadiPlanStep::fromJson(entry.get_object()));
        }
    }
    for (const kjson::Object &user : kjson::objects(answer, "users"))
        page.users.append({kjson::str(user, "id"), kjson::str(user, "name")});
    // Without a map here `planCase` stays none; an empty map still gives a case, with empty texts.
    if (const kjson::Object *gyoumu = kjson::obj(kjson::at(answer, "gyoumu"))) {
        static constexpr auto kFactoryPlanCaseFields =
            std::tuple{kfield::text(&FactoryPlanCase::title, "title"),
                       kfield::text(&FactoryPlanCase::station, "gyoumu_st"),
                       kfield::text(&FactoryPlanCase::totalLabel, "total_label"),
                       kfield::text(&FactoryPlanCase::sourceLabel, "source_label"),
                       kfield::text(&FactoryPlanCase::noStep, "no_step"),
                       kfield::text(&FactoryPlanCase::apply, "apply"),
                       kfield::text(&FactoryPlanCase::applyHint, "apply_hint"),
                       kfield::text(&FactoryPlanCase::applied, "applied")};
        FactoryPlanCase planCase = kfield::read<FactoryPlanCase>(*gyoumu, kFactoryPlanCaseFields);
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
    // At most one of the two is set: the number 12 goes to `quantity`, the text " 12 " to
    // `quantityText` as "12".
    if (quantity && quantity->is_number())
        out.quantity = kjson::num(quantity);
    else
        out.quantityText = kjson::trimmed(quantity);
    return out;
}

} // namespace area::dadi_factory
