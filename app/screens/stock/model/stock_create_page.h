#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// One choice of the create form: value, label, and for a subcategory its group and category.
/// Value type.
struct StockCreateOption {
    QString value;
    QString label;
    QString group;
    QString category;
};

/// One stock type: its choice, its default unit and the key of its field profile. Value type.
struct StockCreateType {
    QString value;
    QString label;
    QString unitType;
    QString profile;
};

/// The field material form's own block (`field_material`): its texts, defaults, units and
/// storage locations. Value type.
struct StockCreateMaterial {
    QString title;
    QString subtitle;
    QString webUrl;
    QString defaultUnit;
    QString defaultLocation;
    QString namePlaceholder;
    QString specPlaceholder;
    QString specLabel;
    QString photoHelp;
    QString locationLabel;
    QString notesPlaceholder;
    QList<StockCreateOption> units;
    QList<StockCreateOption> locations;
};

/// The answer of the create form (`stock_create_page.php`). Nothing fails the load: texts as
/// they come (a number as its digits, another kind as ""), lists that are not lists read as
/// none and their entries that are not maps are skipped, maps of another kind read as empty,
/// `can_manage_status` is true only for the JSON literal true; `models` keeps every entry as
/// its text. A label the page lacks reads as "". The field profiles (`profiles`, by key) are
/// the server's description of which fields a type shows, kept as sent because the server
/// decides their members. Value type.
struct StockCreatePage {
    QString title;
    QString subtitle;
    QString webUrl;
    QList<StockCreateType> types;
    QList<StockCreateOption> units;
    QList<StockCreateOption> categories;
    QList<StockCreateOption> subcategories;
    QList<StockCreateOption> zones;
    QHash<QString, kjson::Object> profiles;
    QStringList models;
    QHash<QString, QString> labels;
    QHash<QString, QString> categoryZones;
    bool canManageStatus = false;
    StockCreateMaterial material;

    /// The page's text for `key`; "" when it has none.
    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static StockCreatePage fromJson(const kjson::Object &answer);
};
