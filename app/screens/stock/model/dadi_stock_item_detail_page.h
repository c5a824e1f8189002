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
/// record (`dadiStockShownItem`), which the sheet reads once into `DadiStockSheetItem`. Value
/// type.
struct DadiStockItemDetailPage {
    kjson::Object item;
    QHash<QString, QString> texts;
    bool refusesMoves = false;
    QList<DadiStockItemPlace> places;
    QList<DadiStockItemSupplier> suppliers;
    QList<DadiStockItemMovement> movements;

    [[nodiscard]] static DadiStockItemDetailPage fromJson(const kjson::Object &answer);
};

/// The record the floor stock sheet shows: the catalog's record with the members of the
/// detail's `item` over it; the catalog's record alone before the detail, or when its item is
/// empty.
[[nodiscard]] kjson::Object dadiStockShownItem(const kjson::Object &listed,
                                               const DadiStockItemDetailPage *detail);

/// The item as the floor stock sheet and its dialogs draw it, read once from the shown record.
/// Texts as they come (a number as its digits, another kind as ""); the ones the sheet shows
/// as figures read the server's "-" as empty (`kjson::undashed`). `id` is the whole number of
/// `id`, `printId` its text read as a whole number (0 otherwise: the print action takes no
/// fraction or word). `size` joins the non-empty of the size description (`specification`)
/// and `dimensions_label` with " · ", a repeated text once; `status` is `status_label`, else
/// `status`. `requestedQuantity` is the tolerant number of `purchase_requested_quantity` (0
/// when it does not read). Value type.
struct DadiStockSheetItem {
    qint64 id = 0;
    QString idText;
    qint64 printId = 0;
    QString name;
    QString stockType;
    QString qrUrl;
    QString qrToken;
    QString photoUrl;
    QString stockLevel;
    QString stockLevelLabel;
    QString currentStockLabel;
    QString minimumStockLabel;
    QString code;
    QString stockTypeLabel;
    QString location;
    QString model;
    QString operatorName;
    QString updatedAt;
    QString notes;
    QString size;
    QString status;
    double requestedQuantity = 0;

    [[nodiscard]] static DadiStockSheetItem fromJson(const kjson::Object &item);
};

/// A reason for taking stock out, as the catalog lists it: its key and label as texts. Value
/// type.
struct DadiStockReason {
    QString key;
    QString label;

    [[nodiscard]] static DadiStockReason fromJson(const kjson::Object &reason);
};

/// The answer of a stock move or a purchase request: `ok` only for the JSON literal true; the
/// operator the identification named (`operator_name`); `error` as its text, and `refusal`,
/// what a refused move says: `error` when it is there and not null, else `message`. Value type.
struct DadiStockMoveAnswer {
    bool ok = false;
    QString operatorName;
    QString error;
    QString refusal;

    [[nodiscard]] static DadiStockMoveAnswer fromJson(const kjson::Object &answer);
};

/// What the floor's edit meta (`stock_edit.php`) offers the sheet: `ok` and `can_edit` only as
/// the JSON literal true, and the edit button's caption (`copy.edit` as its text; "" when
/// `copy` is no map). The meta itself goes on as sent to the edit dialog. Value type.
struct DadiStockEditOffer {
    bool ok = false;
    bool canEdit = false;
    QString caption;

    [[nodiscard]] static DadiStockEditOffer fromJson(const kjson::Object &meta);
};
