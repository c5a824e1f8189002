#pragma once

#include "core/json.h"
#include "dadi/model/dadi_hub_page.h"

#include <QList>
#include <QString>

namespace area::dadi {

/// What the home block reads of the hub page (dadi_page.php): the worker's label and personal
/// tiles. No answer fails the load: `me_label` reads as `str` ("" for none), a `me` that is no
/// list reads as no tiles and its entries that are not maps are skipped. Value type.
struct DadiHomePage {
    QString meLabel;
    QList<DadiShortcut> me;

    [[nodiscard]] static DadiHomePage fromJson(const kjson::Object &answer);
};

} // namespace area::dadi
