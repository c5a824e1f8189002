#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// One storage location of the floor catalog's menu: its id (`dadiStockWhole`, 0 when it does
/// not read), label and name. Value type.
struct DadiStockZone {
    qint64 id = 0;
    QString label;
    QString name;
};

/// A group of locations with its heading. Value type.
struct DadiStockZoneGroup {
    QString label;
    QList<DadiStockZone> zones;
};

/// One type or category of the catalog (a chip of its strips): key, label and count as
/// texts. Value type.
struct DadiStockGroup {
    QString key;
    QString label;
    QString count;
};

/// A fixed asset at a location, each member as its text, trimmed (a number as its digits,
/// another kind and a missing one ""); `meta` joins the non-empty code, category and location
/// with " · ". Value type.
struct DadiStockAsset {
    QString id;
    QString name;
    QString photoUrl;
    QString code;
    QString category;
    QString location;
    QString statusLabel;
    QString quantity;
    QString meta;

    [[nodiscard]] static DadiStockAsset fromJson(const kjson::Object &asset);
};

/// One page of the floor stock catalog (`dadi_stock_page.php`). Nothing fails the load:
/// texts as they come (a number as its digits, another kind as ""), lists that are not lists
/// read as none and their entries that are not maps are skipped, maps of another kind read as
/// empty; `page` and `pages` are `dadiStockWhole` numbers (1 when they do not read), `total`
/// the tolerant number (0), the flags true only for the JSON literal true. The fixed assets read
/// as `DadiStockAsset`; the items and output reasons stay records as sent: the cards and the
/// item sheet take them (the sheet reads its item and reasons once itself). Value type.
struct DadiStockCatalogPage {
    QString typeLabel;
    QString locationLabel;
    QHash<QString, QString> assetsCopy;
    QList<DadiStockZoneGroup> zoneGroups;
    QList<DadiStockGroup> types;
    QList<DadiStockGroup> categories;
    double total = 0;
    qint64 page = 1;
    qint64 pages = 1;
    bool canManage = false;
    bool canRequest = false;
    bool canCreate = false;
    QList<kjson::Object> items;
    QList<DadiStockAsset> assets;
    QList<kjson::Object> outputReasons;

    /// The locations of every group, in order.
    [[nodiscard]] QList<DadiStockZone> zones() const;

    [[nodiscard]] static DadiStockCatalogPage fromJson(const kjson::Object &answer);
};

/// The catalog's whole number: a JSON integer (an unsigned one that fits), a double without a
/// fraction below 9e15, or a text holding an integer (blanks around ignored); `fallback` for
/// anything else.
[[nodiscard]] qint64 dadiStockWhole(const kjson::Value *value, qint64 fallback);
