#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the floor's purchase screen, which the stock QR page opens for one
// stock item. Widget-free, so that the floor's other areas name it; they make the screen with
// `kMakeScreen` (nav/screen_open.h) and push it in the floor look.

/// What the floor's purchase screen (`DadiPurchaseScreen`) opens with: the floor language ("" for
/// the session's) and the stock item to ask for (0: none). Value type.
struct DadiPurchaseArgs {
    static constexpr const char *kScreen = "DadiPurchaseScreen";
    QString lang;
    qint64 stockItemId = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiPurchaseArgs::lang, "lang"),
                          kargs::caller(&DadiPurchaseArgs::stockItemId, "stockItemId")};
    }
    [[nodiscard]] static DadiPurchaseArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiPurchaseArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
