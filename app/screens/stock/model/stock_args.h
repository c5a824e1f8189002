#pragma once

#include "core/json.h"
#include "nav/screen_args.h"

#include <QList>
#include <QString>

#include <optional>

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
/// user may manage it or ask for it, the reasons an output may give (lists of records: the stock
/// list hands them as "outputReasons", the floor's stock QR page as "reasons"; the first read
/// wins), whether it shows as the wide window's dialog (absent: yes) and the floor language
/// (absent or "": the session's). What is absent stays absent when written. Value type.
struct DadiStockItemSheetArgs {
    static constexpr const char *kScreen = "showDadiStockItem";
    std::optional<QString> lang;
    kjson::Object item;
    bool canManage = false;
    std::optional<bool> canRequest;
    std::optional<kjson::Array> outputReasons;
    std::optional<kjson::Array> reasons;
    std::optional<bool> wide;

    /// The reasons the sheet offers.
    [[nodiscard]] QList<kjson::Object> reasonRecords() const
    {
        QList<kjson::Object> out;
        const kjson::Array *list = outputReasons ? &*outputReasons : reasons ? &*reasons : nullptr;
        if (list) {
            for (const kjson::Value &reason : *list) {
                if (const kjson::Object *record = reason.if_object())
                    out.append(*record);
            }
        }
        return out;
    }

    [[nodiscard]] static DadiStockItemSheetArgs fromValues(const kjson::Object &values)
    {
        DadiStockItemSheetArgs args;
        if (const kjson::Value *lang = kjson::at(values, "lang"))
            args.lang = kjson::str(lang);
        args.item = kjson::object(values, "item");
        args.canManage = kjson::isTrue(kjson::at(values, "canManage"));
        if (const kjson::Value *canRequest = kjson::at(values, "canRequest"))
            args.canRequest = kjson::isTrue(canRequest);
        const auto list = [&values](std::string_view key) -> std::optional<kjson::Array> {
            const kjson::Value *value = kjson::at(values, key);
            if (!value)
                return std::nullopt;
            const kjson::Array *array = kjson::arr(value);
            return array ? *array : kjson::Array();
        };
        args.outputReasons = list("outputReasons");
        args.reasons = list("reasons");
        if (const kjson::Value *wide = kjson::at(values, "wide"))
            args.wide = kjson::isTrue(wide);
        return args;
    }
    [[nodiscard]] kjson::Object toValues() const
    {
        kjson::Object values;
        if (lang)
            values["lang"] = kjson::jstr(*lang);
        values["item"] = item;
        values["canManage"] = canManage;
        if (canRequest)
            values["canRequest"] = *canRequest;
        if (outputReasons)
            values["outputReasons"] = *outputReasons;
        if (reasons)
            values["reasons"] = *reasons;
        if (wide)
            values["wide"] = *wide;
        return values;
    }
};
