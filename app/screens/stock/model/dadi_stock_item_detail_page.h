#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// One place of the item: its photo, location ("-" reads as blank), the item's name there, and
/// its stock label and level. Value type.
struct DadiStockItemPlace {
    QString photoUrl;
    QString location;
    QString name;
    QString stockLabel;
    QString stockLevel;
};

/// One supplier of the item: name, how many purchases (the tolerant number, 0) and the last
/// one's text. Value type.
struct DadiStockItemSupplier {
    QString name;
    double purchases = 0;
    QString last;
};

/// One recent movement of the item: out when its `type` is "out", else in; quantity, balance
/// before and after, who, notes, when and source as texts. Value type.
struct DadiStockItemMovement {
    bool out = false;
    QString qty;
    QString before;
    QString after;
    QString who;
    QString notes;
    QString when;
    QString source;
};

/// The detail of one item of the floor stock catalog (`dadi_stock_page.php?action=item`), read
/// once where it arrives. Nothing fails the load: texts as they come (a number as its digits,
/// another kind as ""), lists that are not lists read as none and their entries that are not
/// maps are skipped, maps of another kind read as empty. The movements are `movements`, else
/// `history` when that list is empty. Moves are refused only by `can_manage` being the JSON
/// literal false. The `item` map stays a record as sent: it is put over the opener's catalog
/// record, and the sheet and its dialogs read the merged record for themselves. Value type.
struct DadiStockItemDetailPage {
    kjson::Object item;
    QHash<QString, QString> texts;
    bool refusesMoves = false;
    QList<DadiStockItemPlace> places;
    QList<DadiStockItemSupplier> suppliers;
    QList<DadiStockItemMovement> movements;

    [[nodiscard]] static DadiStockItemDetailPage fromJson(const kjson::Object &answer);
};
