/*
 * Turns two server replies into plain values for the site plan: the offered choices and the plan
 * stored with a work order. Both readers start from an empty result and fill in what has the
 * expected shape, so a missing part leaves its list empty.
 */
#include "screens/dadi_factory/model/factory_site_page.h"

#include "core/json_read.h"

namespace area::dadi_factory {

FactorySiteOptionsPage FactorySiteOptionsPage::fromJson(const kjson::Object &answer)
{
    FactorySiteOptionsPage page;
    if (const kjson::Object *steps = kjson::obj(kjson::at(answer, "steps"))) {
        // The server's order of the steps.
        for (const auto &entry : *steps)
            page.steps.append({QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                               kjson::str(&entry.value())});
    }
    for (const kjson::Object &entry : kjson::objects(answer, "boxes"))
        page.boxes.append({kjson::integer(kjson::at(entry, "id")), kjson::str(entry, "label")});
    return page;
}

FactorySitePlan FactorySitePlan::fromJson(const kjson::Value *plan)
{
    // A plan that is absent or no map returns this empty value, the same as a plan with nothing
    // chosen.
    FactorySitePlan out;
    const kjson::Object *stored = kjson::obj(plan);
    if (!stored)
        return out;
    out.installationDate = kjson::str(*stored, "installation_date");
    for (const kjson::Object &step : kjson::objects(*stored, "steps")) {
        const QString key = kjson::str(step, "key");
        // Keys are compared after the selected test, so an unselected first entry does not block a
        // later selected one with the same key.
        if (kjson::isTrue(kjson::at(step, "selected")) && !out.steps.contains(key))
            out.steps.append(key);
    }
    if (const kjson::Array *ids = kjson::arr(kjson::at(*stored, "box_ids"))) {
        for (const kjson::Value &id : *ids) {
            bool ok = false;
            // The ids 7, "7" and "x" give a single 7: the second is a duplicate and the third
            // fails to parse.
            const qint64 n = kjson::trimmed(&id).toLongLong(&ok, 10);
            if (ok && !out.boxIds.contains(n))
                out.boxIds.append(n);
        }
    }
    return out;
}

} // namespace area::dadi_factory
