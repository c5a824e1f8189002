#pragma once

#include "core/json.h"
#include "screens/dadi_stock/model/dadi_stock_catalog_suggestions.h"
#include "screens/dadi_stock/model/jis_catalog.h"

#include <QString>

#include <array>
#include <optional>

/// What the new-item dialog is opened with (its "prefill" values), read once where the dialog
/// takes them. A JIS pick (`jis_family` and `jis_size` both maps, with the sizes answer
/// `jis_data`, a map of another kind reading as empty) opens the JIS section; otherwise the
/// name, the type and unit as texts, the quantity only as a JSON number and the four
/// dimensions (`dimension_thickness`, `_width`, `_height`, `_length`) as sent, for the
/// dimension fields' own rule. Nothing fails it. Value type.
struct DadiStockCreatePrefill {
    bool empty = true;
    bool jis = false;
    JisFamily jisFamily;
    JisSize jisSize;
    JisSizesPage jisData;
    QString name;
    std::optional<double> quantity;
    std::array<DadiStockCatalogMeasure, 4> dimensions;
    QString stockType;
    QString unitType;

    [[nodiscard]] static DadiStockCreatePrefill fromJson(const kjson::Object &prefill);
};

/// The answer of the new-item dialog's save: `ok` only as the JSON literal true; the created
/// item as sent when it is a map (the dialog closes with its JSON). Value type.
struct DadiStockCreateAnswer {
    bool ok = false;
    std::optional<kjson::Object> item;

    [[nodiscard]] static DadiStockCreateAnswer fromJson(const kjson::Object &answer);
};
