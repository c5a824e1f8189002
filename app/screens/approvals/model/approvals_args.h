#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <optional>
#include <tuple>

// The typed arguments of the approvals inbox, which the attendance, purchasing, finance and
// request pages open. Widget-free, so that every area names them; callers push them with
// `kPushScreen` (nav/screen_open.h).

/// What the approvals inbox (`ApprovalsScreen`) opens with: the kind of approvals to filter on
/// ("purchase", "absence" …; none or "" for all of them, written as null). Value type.
struct ApprovalsArgs {
    static constexpr const char *kScreen = "ApprovalsScreen";
    std::optional<QString> filter;

    static constexpr auto fields()
    {
        return std::tuple{kargs::nullable(&ApprovalsArgs::filter, "filter")};
    }
    [[nodiscard]] static ApprovalsArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<ApprovalsArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
