#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One stock item that already looks like the one being registered: its id as a whole number,
/// `size_exact` and `is_zero` only as the value true, every other member as its text (a number
/// as its digits, anything else ""). Value type.
struct DadiStockExistingItem {
    qint64 id = 0;
    QString name;
    QString spec;
    QString currentStockLabel;
    QString stockType;
    QString stockTypeLabel;
    QString categoryLabel;
    QString photoUrl;
    QString model;
    QString location;
    QString code;
    QString entryUrl;
    bool sizeExact = false;
    bool isZero = false;

    [[nodiscard]] static DadiStockExistingItem fromJson(const kjson::Object &item);
};

/// A group of similar items as the server groups them: its key (none when the member is
/// absent; null reads ""), name, photo, score (a whole number), the count the server gives
/// (none when absent), the stock types it holds (each entry of the list as its text; no list
/// reads as none) and its items (the map entries of its list). Value type.
struct DadiStockExistingGroup {
    std::optional<QString> key;
    QString name;
    QString photoUrl;
    qint64 score = 0;
    std::optional<qint64> count;
    QStringList stockTypes;
    QList<DadiStockExistingItem> items;
};

/// How many similar items the answer counts for one stock type, and the type's label.
struct DadiStockTypeCount {
    QString stockType;
    QString label;
    qint64 count = 0;
};

/// The answer of the existing-items check (`stock_forms.php?op=existing`), read once where it
/// arrives. No member fails the load: `ok` and `can_adjust` count only as the value true (a
/// refused answer shows its `error`, "error" when there is none or null, in the panel); `ui`
/// that is no map reads as empty and each of its members as its text (null as ""); counts as
/// whole numbers; lists that are no list read as none and their entries that are not maps are
/// skipped (`groups`, each group's `items`, `type_counts`). Value type.
struct DadiStockExistingPage {
    bool ok = false;
    QString error;
    QHash<QString, QString> ui;
    qint64 total = 0;
    qint64 totalInType = 0;
    bool canAdjust = false;
    QList<DadiStockTypeCount> typeCounts;
    QList<DadiStockExistingGroup> groups;

    /// A caption of `ui` ("" when missing).
    [[nodiscard]] QString caption(const QString &key) const { return ui.value(key); }
    /// The exact duplicates, in order: items with `size_exact` in a group whose score is at
    /// least 80, and of `stockType` when that is not empty.
    [[nodiscard]] QList<DadiStockExistingItem> exactItems(const QString &stockType) const;

    [[nodiscard]] static DadiStockExistingPage fromJson(const kjson::Object &answer);
};
