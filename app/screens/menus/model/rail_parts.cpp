/*
 * Turns the JSON answers for two rail parts into plain values, and builds the failure value of
 * each with every member but `failed` at its default. The field tables pair a member with its JSON
 * name, so a new text member needs an entry there to be filled.
 */
#include "screens/menus/model/rail_parts.h"
#include "core/json_fields.h"

KRailProfile KRailProfile::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&KRailProfile::name, "name"), kfield::text(&KRailProfile::romaji, "romaji"),
        kfield::text(&KRailProfile::position, "position"),
        kfield::text(&KRailProfile::photo, "photo"), kfield::text(&KRailProfile::badge, "badge")};
    // `failed` is not in the table, so it stays false here even when the answer holds none of the
    // texts; `failure()` sets it.
    return kfield::read<KRailProfile>(answer, kFields);
}

KRailProfile KRailProfile::failure()
{
    KRailProfile profile;
    profile.failed = true;
    return profile;
}

KRailMarket KRailMarket::fromJson(const kjson::Object &answer)
{
    // Tested before anything else is read, so a refused answer never yields a half-filled part.
    if (!kjson::isTrue(kjson::at(answer, "ok")))
        return failure();
    KRailMarket market;
    market.core = kjson::isTrue(kjson::at(answer, "core"));
    market.url = kjson::str(answer, "url");
    const kjson::Object account = kjson::object(kjson::at(answer, "account"));
    // Lower-cased so that readers can compare it with one spelling: "Past_Due" is kept as
    // "past_due".
    market.billingStatus = kjson::str(account, "billing_status").toLower();
    market.plan = kjson::str(account, "plan");
    market.nextDueOn = kjson::str(account, "next_due_on");
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "modules"))) {
        static constexpr auto kKRailMarketModuleFields =
            std::tuple{kfield::text(&KRailMarketModule::key, "key"),
                       kfield::text(&KRailMarketModule::label, "label"),
                       kfield::text(&KRailMarketModule::icon, "icon"),
                       kfield::text(&KRailMarketModule::category, "category"),
                       kfield::text(&KRailMarketModule::price, "price")};
        KRailMarketModule module = kfield::read<KRailMarketModule>(entry, kKRailMarketModuleFields);
        module.inPlan = kjson::isTrue(kjson::at(entry, "in_plan")) ||
                        kjson::isTrue(kjson::at(entry, "is_free"));
        module.lifetime = kjson::str(entry, "cycle") == u"one_time";
        market.modules.append(std::move(module));
    }
    return market;
}

KRailMarket KRailMarket::failure()
{
    KRailMarket market;
    market.failed = true;
    return market;
}
