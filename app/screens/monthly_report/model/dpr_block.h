#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/dpr_link.h"
#include "screens/monthly_report/model/dpr_purchase.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace area::monthly_report {

/// One entry of a dashboard block's lists (`items`, `rows`, `summary`, `slices`, a person's
/// `metrics`), read once with the member names the server shares between the block kinds:
/// each kind draws the members it knows.
///
/// Texts read as `str` ("" for none or a list or map); the flags `detail`, `na`, `estimate` and
/// `alert` are true only for the JSON literal true. A share (`pct`, `prev_pct`, `cur_pct`) is a
/// percentage kept as a fraction in 0…1, and none when the member is missing or null. `amount`
/// is `value` as a number (`real`: a numeric text counts, else 0), beside `value` as text.
/// `extra` and `cells` are their lists' entries as texts; `states` a map's members as texts. A
/// table row that is no map is read as a row of its cells. `link` and `purchase` stay the
/// server's maps (empty when they are no maps): a link record is handed to the navigation as it
/// came, a purchase to the purchase dialog, which reads it as `DprPurchase`. Nothing in an entry
/// fails. Value type.
struct DprItem {
    QString key;
    QString label;
    QString text;
    QString sub;
    QString tone;
    QString icon;
    QString group;
    QString title;
    QString value;
    double amount = 0;
    QString id;
    QString name;
    QString photo;
    /// `photo` is there at all (null included): the table keeps an avatar's place for it.
    bool hasPhoto = false;
    QString badge;
    QString delta;
    QString prev;
    QString cur;
    QString color;
    bool detail = false;
    bool na = false;
    bool estimate = false;
    bool alert = false;
    std::optional<double> pct;
    std::optional<double> prevPct;
    std::optional<double> curPct;
    QStringList extra;
    QStringList cells;
    /// The cell states by column number as text ("1", "2", …).
    QHash<QString, QString> states;
    /// `link` is there and not null.
    bool linked = false;
    DprLink link;
    /// `purchase` is there and not null.
    bool hasPurchase = false;
    DprPurchase purchase;
    QList<DprItem> metrics;

    [[nodiscard]] static DprItem fromJson(const kjson::Object &entry);
};

/// A grid line of a chart: its value (`real`) and its label.
struct DprTick {
    double value = 0;
    QString label;
};

/// A line of a chart: its colour as the server wrote it and its values, where an entry that is
/// no JSON number (a numeric text included) is a gap.
struct DprSeries {
    QString color;
    QList<std::optional<double>> values;
};

/// One block of the department performance dashboard, or an element inside one, read once from
/// the server's map; `type` says which kind it is and which members it draws (an unknown type
/// draws nothing).
///
/// Texts read as `str` ("" for none); `compact` and `wide` are true only for the JSON literal
/// true. `limit` is a JSON number from 0 to 1e9 cut to its whole part, else none. Lists that are
/// no lists read as none and their entries that are not maps are skipped, except a table's
/// `rows` (and a chart's `table`), where such an entry is a row of its cells. `sections`,
/// `head`, `x`, `summary_head` and a chart's `table_head` are their entries as texts. A chart's
/// `min`, `max` and ticks read as `real`; its `extra` are elements, its `table_head` and `table`
/// the data table `sheet()` describes. Nothing in a block fails. Value type.
struct DprBlock {
    QString type;
    QString key;
    QString tone;
    QString icon;
    QString title;
    QString text;
    QString label;
    QString name;
    QString meta;
    QString note;
    QString style;
    QString count;
    QString people;
    QString empty;
    QString linkLabel;
    QString moreLabel;
    QString unit;
    QString total;
    QString prevLabel;
    QString prevRange;
    QString curLabel;
    QString curRange;
    bool compact = false;
    bool wide = false;
    /// A bar's share, as an item's `pct` reads.
    std::optional<double> pct;
    std::optional<int> limit;
    QList<DprItem> items;
    QList<DprItem> rows;
    QList<DprBlock> children;
    QStringList sections;
    QStringList head;
    QStringList x;
    double min = 0;
    double max = 0;
    QList<DprTick> ticks;
    QList<DprSeries> series;
    QStringList summaryHead;
    QList<DprItem> summary;
    QList<DprItem> slices;
    QList<DprBlock> extra;
    QString tableLabel;
    QStringList tableHead;
    QList<DprItem> table;

    /// A chart's data table as a table block: `table_head` over the rows of `table`.
    [[nodiscard]] DprBlock sheet() const;
    /// A note block of `text`.
    [[nodiscard]] static DprBlock noteOf(const QString &text);

    [[nodiscard]] static DprBlock fromJson(const kjson::Object &block);
    /// The map entries of a list value as blocks; anything else gives none.
    [[nodiscard]] static QList<DprBlock> listOf(const kjson::Value *list);
};

} // namespace area::monthly_report
