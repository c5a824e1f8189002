#include "screens/menus/model/rail_parts.h"

KRailProfile KRailProfile::fromJson(const kjson::Object &answer)
{
    KRailProfile profile;
    profile.name = kjson::str(answer, "name");
    profile.romaji = kjson::str(answer, "romaji");
    profile.position = kjson::str(answer, "position");
    profile.photo = kjson::str(answer, "photo");
    profile.badge = kjson::str(answer, "badge");
    return profile;
}

KRailProfile KRailProfile::failure()
{
    KRailProfile profile;
    profile.failed = true;
    return profile;
}

KRailMarket KRailMarket::fromJson(const kjson::Object &answer)
{
    if (!kjson::isTrue(kjson::at(answer, "ok")))
        return failure();
    KRailMarket market;
    market.core = kjson::isTrue(kjson::at(answer, "core"));
    market.url = kjson::str(answer, "url");
    const kjson::Object account = kjson::object(kjson::at(answer, "account"));
    market.billingStatus = kjson::str(account, "billing_status").toLower();
    market.plan = kjson::str(account, "plan");
    market.nextDueOn = kjson::str(account, "next_due_on");
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "modules"))) {
        KRailMarketModule module;
        module.key = kjson::str(entry, "key");
        module.label = kjson::str(entry, "label");
        module.icon = kjson::str(entry, "icon");
        module.category = kjson::str(entry, "category");
        module.price = kjson::str(entry, "price");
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
