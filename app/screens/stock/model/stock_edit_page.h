#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

/// One choice of a select of the edit form: its value, label and, for a subcategory, the
/// category it belongs to. Value type.
struct StockEditOption {
    QString value;
    QString label;
    QString category;
};

/// One stock type: its choice and its profile, the server's description of which parts of the
/// form the type shows (flags such as "show_model", "show_category", a "specification_mode"),
/// kept as sent because the server decides its members. Value type.
struct StockEditType {
    StockEditOption option;
    kjson::Object profile;
};

/// One movement of the item: its type (the label, else the movement type when the label is
/// absent or null), quantities, who, when and notes, as texts. Value type.
struct StockEditMove {
    QString type;
    QString quantity;
    QString previousStock;
    QString resultingStock;
    QString performedBy;
    QString createdAt;
    QString notes;
};

/// One purchase of the item, as texts. Value type.
struct StockEditPurchase {
    QString orderRef;
    QString supplier;
    QString quantity;
    QString unit;
    QString orderDate;
};

/// The answer of the stock edit page (`stock_edit_page.php`). `values` and `dimensions` must
/// be maps, else `fromJson` throws `KApiError` with the shared error text, status 200 and code
/// "bad_payload" (a failed load). Otherwise nothing fails: texts as they come (a number as its
/// digits, another kind as ""), lists that are not lists read as none and their entries that
/// are not maps are skipped, `snapshot` and `weight` of another kind read as empty, the flags
/// are true only for the JSON literal true. A label the page lacks reads as "". Value type.
struct StockEditPage {
    /// The form's starting values, in order: every member of `values`, then of `dimensions`
    /// as "dimension_<key>", then "reference_aliases" (`aliases`),
    /// "linked_material_catalog_id" (`linked_catalog_id`) and "specification_text"
    /// (`values.specification`); a repeated key keeps its first place and takes the later text.
    QList<std::pair<QString, QString>> values;
    QString catalogLabel;
    QString photo;
    QHash<QString, QString> labels;
    QString name;
    QString currentStockLabel;
    QString qrUrl;
    QString calculatedWeightLabel;
    bool canStatus = false;
    bool canDelete = false;
    QList<StockEditType> types;
    QList<StockEditOption> units;
    QList<StockEditOption> weightUnits;
    QList<StockEditOption> categories;
    QList<StockEditOption> subcategories;
    QList<StockEditOption> zones;
    QStringList aliasSuggestions;
    QList<StockEditMove> history;
    QList<StockEditPurchase> purchases;

    /// The page's text for `key`; "" when it has none.
    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }
    /// The choices of the types.
    [[nodiscard]] QList<StockEditOption> typeOptions() const;
    /// The profile of stock type `type`; empty when the page has no such type.
    [[nodiscard]] kjson::Object profileOf(const QString &type) const;

    [[nodiscard]] static StockEditPage fromJson(const kjson::Object &answer);
};

/// One row of the edit form's picker (the edit endpoint's "options" of a kind): its members as
/// texts (a number as its digits, another kind as ""); `subtitle` joins the non-empty `code`,
/// `model`, `family` and `shape` with " · ". Value type.
struct StockEditPickRow {
    QString id;
    QString name;
    QString code;
    QString model;
    QString thickness;
    QString width;
    QString height;
    QString length;
    QString photo;
    QString photoUrl;
    QString subtitle;

    [[nodiscard]] static StockEditPickRow fromJson(const kjson::Object &row);
};

/// One page of the picker's rows. Nothing fails it: `items` that is no list reads as none (its
/// entries that are not maps skipped); `has_more` is true only for the JSON literal true.
/// Value type.
struct StockEditPickPage {
    QList<StockEditPickRow> items;
    bool hasMore = false;

    [[nodiscard]] static StockEditPickPage fromJson(const kjson::Object &answer);
};
