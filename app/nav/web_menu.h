#pragma once

#include "core/json.h"

/// The web menu model. So far only its rule for the retired monthly profit-and-loss entry,
/// which the route dispatcher also applies. UI thread.
class KWebMenu final {
public:
    KWebMenu() = delete;
    /// True when the route key (before any ":") is "monthly_pl" or the "url" path is the
    /// retired monthly profit-and-loss report.
    [[nodiscard]] static bool isRetiredMonthlyPl(const kjson::Object &item);
};
