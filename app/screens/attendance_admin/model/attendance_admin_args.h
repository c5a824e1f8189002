#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the work-schedule rules page, which the attendance hub opens.
// Widget-free, so that every area names them; callers make the page with `kMakeScreen`
// (nav/screen_open.h) and may hand it an "onChanged" action.

/// What the work-schedule rules page (`WorkScheduleRulesScreen`) opens with: the title of the page
/// it came from and the rules' web address. Its "onChanged" action (the registry's actions) runs
/// after a saved change. Value type.
struct WorkScheduleRulesArgs {
    static constexpr const char *kScreen = "WorkScheduleRulesScreen";
    QString label;
    QString webUrl;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&WorkScheduleRulesArgs::label, "label"),
                          kargs::caller(&WorkScheduleRulesArgs::webUrl, "webUrl")};
    }
    [[nodiscard]] static WorkScheduleRulesArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<WorkScheduleRulesArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
