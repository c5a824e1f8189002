#pragma once

#include "nav/screen_args.h"

#include <tuple>

// The typed arguments of the home area's notifications page, which home's cards and the route
// "notification" open. Widget-free; callers push it with `kPushScreen` (nav/screen_open.h).

/// The notifications page (`NotificationsScreen`) takes no arguments.
struct NotificationsArgs {
    static constexpr const char *kScreen = "NotificationsScreen";

    static constexpr auto fields() { return std::tuple<>{}; }
    [[nodiscard]] static NotificationsArgs fromValues(const kjson::Object &) { return {}; }
    [[nodiscard]] kjson::Object toValues() const { return {}; }
};
