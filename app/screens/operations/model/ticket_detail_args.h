#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <optional>
#include <tuple>

// The typed arguments of the operations area's screens that other areas open: the work order's
// detail and the work-order list. Widget-free, so that areas that do not build on operations
// name them too (they push them with `kPushScreen`, nav/screen_open.h).

/// What a work order's detail (`TicketDetailScreen`) opens with: the work order, the stage to
/// bring into view (none or ""; written as null when none; the screen trims it) and the material
/// to bring into view (0: none). Lists, cases, tasks, quotes and scanned codes of several areas
/// open it with these. Value type.
struct TicketDetailArgs {
    static constexpr const char *kScreen = "TicketDetailScreen";
    qint64 ticket = 0;
    std::optional<QString> focusStage;
    qint64 material = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&TicketDetailArgs::ticket, "ticket"),
                          kargs::nullable(&TicketDetailArgs::focusStage, "focusStage"),
                          kargs::caller(&TicketDetailArgs::material, "material")};
    }
    [[nodiscard]] static TicketDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<TicketDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the work-order list (`TicketsScreen`) opens with: the status filter to start on (none:
/// "all") and the list's starting arguments, which the route "tickets" takes whole from the
/// request. Value type.
struct TicketsArgs {
    static constexpr const char *kScreen = "TicketsScreen";
    std::optional<QString> initialFstate;
    kjson::Object initial;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&TicketsArgs::initialFstate, "initialFstate"),
                          kargs::args(&TicketsArgs::initial, "initial")};
    }
    [[nodiscard]] static TicketsArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<TicketsArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
