#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

/// A measure of a catalog size as the server sent it: the value when it is a JSON number
/// (finite), else its text (a number as its digits, anything else ""), which the dimension
/// fields read by their own rule.
struct DadiStockCatalogMeasure {
    std::optional<double> number;
    QString text;
};

/// One entry of the material catalog: a type offered for the typed name, or one of a type's
/// sizes. Its id as a whole number (and as written), texts as the server writes them (a number
/// as its digits, anything else ""), and for a size its thickness, width, height and standard
/// length. Value type.
struct DadiStockCatalogChoice {
    qint64 id = 0;
    QString idText;
    QString specName;
    QString symbol;
    QString label;
    QString material;
    QString stockType;
    QString unitType;
    std::array<DadiStockCatalogMeasure, 4> measures;

    [[nodiscard]] static DadiStockCatalogChoice fromJson(const kjson::Object &entry);
};

/// One answer of the material catalog (`stock_forms.php?op=catalog_types` or `catalog_sizes`),
/// read once where it arrives. No member fails the load: `ok` counts only as the value true
/// (else the dialog keeps what it shows); `ui` is there only as a map, each member as its text;
/// `types` and `rows` take the map entries of their lists (no list reads as none); `total` is
/// there when present, as a whole number. Value type.
struct DadiStockCatalogSuggestions {
    bool ok = false;
    std::optional<QHash<QString, QString>> ui;
    QList<DadiStockCatalogChoice> types;
    QList<DadiStockCatalogChoice> rows;
    std::optional<qint64> total;

    [[nodiscard]] static DadiStockCatalogSuggestions fromJson(const kjson::Object &answer);
};
