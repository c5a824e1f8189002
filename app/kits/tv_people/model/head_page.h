#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// What every board of the staff multi-board reads from its page (tv_people_v2_page.php) beside
/// its own board: the server clock, the data time, the notice bars and the header's key figures,
/// read once when the page arrives and drawn by `PeopleV2View`'s header and footer. Nothing in the
/// payload fails the load: a list that is no list reads as empty and its entries that are no maps
/// are left out, a map that is no map reads as empty; texts read numbers and flags as written
/// ("" for none); the server clock and the counts are whole numbers (a number in a text reads as
/// the number, else 0). Value types; any thread.
namespace people_v2 {

/// A notice bar (`notices`): only the exact type "urgent" is urgent.
struct HeadNotice {
    QString type;
    QString message;
};

/// A key figure the staff board sends itself (`kpis` as a list of maps).
struct HeadFigure {
    QString label;
    QString value;
};

struct HeadPage {
    /// The server's Unix seconds (`server_ts`; below 1 for none).
    qint64 serverTs = 0;
    /// The data time of the footer (`updated`).
    QString updated;
    QList<HeadNotice> notices;
    /// The staff board's figures, in order (`kpis` when it is a list).
    QList<HeadFigure> figureList;
    /// The other boards' figures (`kpis` when it is a map): every member as its text, and as a
    /// whole number.
    QHash<QString, QString> figureTexts;
    QHash<QString, qint64> figureCounts;
    /// Whether the stock board's value in (`kpis.val_in`) is there and not null.
    bool hasValueIn = false;
    /// The number of cards of the mural (`cards`, maps only).
    qsizetype cards = 0;

    [[nodiscard]] static HeadPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
