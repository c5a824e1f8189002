#pragma once

#include "core/json.h"
#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the factory's pages that its overview and panel make: the delivery
// view of the "done" tab and the plan of one work order. Widget-free; callers make them with
// `kMakeScreen` (nav/screen_open.h).

/// What the factory's delivery view (`DadiFactoryDelivery`) opens with: the floor language ("" for
/// the session's). Its "done" action (the registry's actions) runs after a delivery. Value type.
struct DadiFactoryDeliveryArgs {
    static constexpr const char *kScreen = "DadiFactoryDelivery";
    QString lang;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiFactoryDeliveryArgs::lang, "lang")};
    }
    [[nodiscard]] static DadiFactoryDeliveryArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiFactoryDeliveryArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the plan of one work order (`DadiFactoryPlanScreen`) opens with: the floor language ("" for
/// the session's), the panel's row of the work order and whether it is planned for activation.
/// Value type.
struct DadiFactoryPlanArgs {
    static constexpr const char *kScreen = "DadiFactoryPlanScreen";
    QString lang;
    kjson::Object row;
    bool activate = false;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiFactoryPlanArgs::lang, "lang"),
                          kargs::caller(&DadiFactoryPlanArgs::row, "row"),
                          kargs::caller(&DadiFactoryPlanArgs::activate, "activate")};
    }
    [[nodiscard]] static DadiFactoryPlanArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiFactoryPlanArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
