#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <optional>
#include <tuple>

/// What the floor's work-order screen (`DadiTicketScreen`) opens with: the floor language
/// ("" for the session's), the work order, the step the caller came from and the step action
/// to run on arrival (none: the screen's values carry null), the step key, the material to
/// bring into view (0: none) and a tab to start on (automated runs picture each tab). The
/// station, the factory overview and panel and the lookup open it with these; they push the
/// screen `kMakeScreen` makes on their own navigator, in the floor look. Value type.
struct DadiTicketArgs {
    static constexpr const char *kScreen = "DadiTicketScreen";
    QString lang;
    qint64 ticketId = 0;
    QString step;
    std::optional<QString> action;
    QString stepKey;
    qint64 focusMaterialId = 0;
    std::optional<QString> open;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiTicketArgs::lang, "lang"),
                          kargs::caller(&DadiTicketArgs::ticketId, "ticketId"),
                          kargs::caller(&DadiTicketArgs::step, "step"),
                          kargs::nullable(&DadiTicketArgs::action, "action"),
                          kargs::caller(&DadiTicketArgs::stepKey, "stepKey"),
                          kargs::caller(&DadiTicketArgs::focusMaterialId, "focusMaterialId"),
                          kargs::caller(&DadiTicketArgs::open, "open")};
    }
    [[nodiscard]] static DadiTicketArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiTicketArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
