#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// One answer of the floor stock's code lookup or item request (`resolve_qr`, `item_details`),
/// read once where it arrives. No member fails the load: a member of another kind reads as
/// empty. `ok` counts only as the value true (else the page shows `error`, or its own "not
/// found", in a snack bar and keeps what else the answer holds); `can_manage` only as true. The
/// item, the candidates and the history entries stay the records the item card, the candidate
/// rows, the history and the item's flows (sheet, print, purchase, return, edit) draw and send
/// (map entries of lists only). `total_matches` is shown as it came: a text as it is, another
/// value as its JSON, none when absent or null. Value type.
struct DadiStockQrPage {
    bool ok = false;
    QString error;
    std::optional<kjson::Object> item;
    QList<kjson::Object> candidates;
    std::optional<QString> totalMatches;
    bool canManage = false;
    QList<kjson::Object> history;

    [[nodiscard]] static DadiStockQrPage fromJson(const kjson::Object &answer);
};
