#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the floor stock's dialogs and picker, which its own pages make and
// put in an overlay: the new-item dialog, the return dialog and the JIS material picker.
// Widget-free; callers make them with `kMakeScreen` (nav/screen_open.h).

/// What the floor's new stock item dialog (`showDadiStockCreate`) opens with: the floor language
/// ("" for the session's) and the fields to start from. Value type.
struct DadiStockCreateArgs {
    static constexpr const char *kScreen = "showDadiStockCreate";
    QString lang;
    kjson::Object prefill;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiStockCreateArgs::lang, "lang"),
                          kargs::caller(&DadiStockCreateArgs::prefill, "prefill")};
    }
    [[nodiscard]] static DadiStockCreateArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiStockCreateArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the floor's return dialog (`showDadiStockReturn`) opens with: the floor language ("" for
/// the session's) and the item that comes back. Value type.
struct DadiStockReturnArgs {
    static constexpr const char *kScreen = "showDadiStockReturn";
    QString lang;
    kjson::Object item;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiStockReturnArgs::lang, "lang"),
                          kargs::caller(&DadiStockReturnArgs::item, "item")};
    }
    [[nodiscard]] static DadiStockReturnArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DadiStockReturnArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the JIS material picker (`StockJisPicker`) opens with: the floor language, the endpoint it
/// reads ("" for its own), the stock type it starts on, whether it browses items (items mode)
/// rather than sizes, whether a free size is offered, the JIS grade name to start on and, in items
/// mode, whether a size may be registered as a new item. Value type.
struct StockJisPickerArgs {
    static constexpr const char *kScreen = "StockJisPicker";
    QString lang;
    QString endpoint;
    QString stockType;
    bool browse = false;
    bool freeSize = false;
    QString specName;
    bool canCreate = false;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&StockJisPickerArgs::lang, "lang"),
                          kargs::caller(&StockJisPickerArgs::endpoint, "endpoint"),
                          kargs::caller(&StockJisPickerArgs::stockType, "stockType"),
                          kargs::caller(&StockJisPickerArgs::browse, "browse"),
                          kargs::caller(&StockJisPickerArgs::freeSize, "freeSize"),
                          kargs::caller(&StockJisPickerArgs::specName, "specName"),
                          kargs::caller(&StockJisPickerArgs::canCreate, "canCreate")};
    }
    [[nodiscard]] static StockJisPickerArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<StockJisPickerArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
