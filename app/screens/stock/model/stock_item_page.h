#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_labels.h"

#include <QList>
#include <QString>

/// One movement of the item: `in` when its `type` is "in" (any other reads as out), texts as
/// they come (a number as its digits, another kind as "").
struct StockItemMove {
    bool in = false;
    QString typeLabel;
    QString qty;
    /// The non-empty of `notes` and `who`, joined by " · ".
    QString notesAndWho;
    QString at;
    QString balance;
};

/// One reason a movement out may give: its value as posted and its label.
struct StockMoveReason {
    QString value;
    QString label;
};

/// The item itself. Texts as they come (a number as its digits, another kind as "");
/// `location`, `code`, `model` and `updated` read "—" when blank, the others "" (their rows
/// then do not show). `levelColor` is the server's CSS colour, as sent.
struct StockItemDetail {
    QString name;
    QString photo;
    QString type;
    QString typeLabel;
    QString levelLabel;
    QString levelColor;
    QString qty;
    QString min;
    QString qrUrl;
    QString location;
    QString code;
    QString model;
    QString dimensions;
    QString partner;
    QString unitCost;
    QString notes;
    QString updated;
};

/// The detail answer of one stock item (`stock_page.php`, "action" "detail"). `item` and
/// `labels` that are not maps read as empty, `movements` and `output_reasons` that are not
/// lists as none (their entries that are not maps skipped); the `can_*` flags are true only for
/// the JSON literal true. Nothing fails the load. Value type.
struct StockItemPage {
    StockItemDetail item;
    StockLabels labels;
    bool canAdjust = false;
    bool canEdit = false;
    bool canPrint = false;
    QString webUrl;
    QList<StockItemMove> movements;
    QList<StockMoveReason> outputReasons;

    [[nodiscard]] static StockItemPage fromJson(const kjson::Object &answer);
};
