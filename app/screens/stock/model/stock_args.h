#pragma once

#include "core/json.h"
#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the stock screens that other screens push: an item's page, the forms
// of a new and of an existing item, and the item sheet the stock list and the floor open over
// themselves. Widget-free; callers push them with `kPushScreen` or make them with `kMakeScreen`
// (nav/screen_open.h).

/// What a stock item's page (`StockItemScreen`) opens with: the item's id. Value type.
struct StockItemArgs {
    static constexpr const char *kScreen = "StockItemScreen";
    qint64 id = 0;

    static constexpr auto fields() { return std::tuple{kargs::caller(&StockItemArgs::id, "id")}; }
    [[nodiscard]] static StockItemArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<StockItemArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the form of a new stock item (`StockCreateScreen`) opens with: the stock type it starts on
/// (the route "stock_create" takes it from its "stock_type" argument) and the web page the browser
/// button opens ("" for the stock type's own). Value type.
struct StockCreateArgs {
    static constexpr const char *kScreen = "StockCreateScreen";
    QString stockType;
    QString browserUrl;

    static constexpr auto fields()
    {
        return std::tuple{kargs::text(&StockCreateArgs::stockType, "stockType", "stock_type"),
                          kargs::caller(&StockCreateArgs::browserUrl, "browserUrl")};
    }
    [[nodiscard]] static StockCreateArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<StockCreateArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the form of an existing stock item (`StockEditScreen`) opens with: the item's id (the route
/// "stock_edit" takes the entry's id). Value type.
struct StockEditArgs {
    static constexpr const char *kScreen = "StockEditScreen";
    qint64 id = 0;

    static constexpr auto fields() { return std::tuple{kargs::id(&StockEditArgs::id, "id")}; }
    [[nodiscard]] static StockEditArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<StockEditArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the stock item sheet (`showDadiStockItem`) opens with: the item's record, whether the
/// user may manage it or ask for it, the reasons an output may give (a list of records), whether
/// it shows as the wide window's dialog (absent: yes) and the floor language ("" for the
/// session's). Older values name the reasons "reasons"; the sheet reads either. Value type.
struct DadiStockItemSheetArgs {
    static constexpr const char *kScreen = "showDadiStockItem";
    QString lang;
    kjson::Object item;
    bool canManage = false;
    bool canRequest = false;
    kjson::Array outputReasons;
    bool wide = true;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DadiStockItemSheetArgs::lang, "lang"),
                          kargs::caller(&DadiStockItemSheetArgs::item, "item"),
                          kargs::caller(&DadiStockItemSheetArgs::canManage, "canManage"),
                          kargs::caller(&DadiStockItemSheetArgs::canRequest, "canRequest"),
                          kargs::caller(&DadiStockItemSheetArgs::outputReasons, "outputReasons"),
                          kargs::caller(&DadiStockItemSheetArgs::wide, "wide")};
    }
    [[nodiscard]] static DadiStockItemSheetArgs fromValues(const kjson::Object &values)
    {
        DadiStockItemSheetArgs args = kArgsFromValues<DadiStockItemSheetArgs>(values);
        if (!kjson::at(values, "outputReasons")) {
            if (const kjson::Array *reasons = kjson::arr(kjson::at(values, "reasons")))
                args.outputReasons = *reasons;
        }
        if (!kjson::at(values, "wide"))
            args.wide = true;
        return args;
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
