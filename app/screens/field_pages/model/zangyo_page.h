#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace area::field_pages {

/// The shown percentage: `pct` rounded to a whole number and "%". The page reads it with
/// `kjson::finiteNum` (0 when it is no finite number).
[[nodiscard]] QString zgPct(double pct);
/// The bar's fill of `barPct` percent, within 0..1.
[[nodiscard]] double zgFill(double barPct);

/// One day of a person's month.
struct ZangyoDay {
    QString date;
    QString overtime;
    QString early;
    QString holiday;
    QString total;
};

/// One overtime request of the month; `status` "approved", "rejected" or pending.
struct ZangyoRequest {
    QString date;
    QString duration;
    QString status;
};

/// One absence of the month.
struct ZangyoAbsence {
    QString date;
    QString periodLabel;
    QString reason;
};

/// What the detail sheet lists for a person.
struct ZangyoDetail {
    QList<ZangyoDay> daily;
    QList<ZangyoRequest> requests;
    QList<ZangyoAbsence> absences;
};

/// One person of the month, as the server classes them (`status` "over", "near" or within).
struct ZangyoPerson {
    QString name;
    QString photo;
    QString initials;
    QString department;
    QString type;
    QString status;
    QString total;
    QString remaining;
    QString over;
    QString overtime;
    QString early;
    QString holiday;
    QString absenceDays;
    /// `absence_count` read with `kjson::integerOrHex`.
    qint64 absenceCount = 0;
    /// `pct` as shown (`zgPct`) and `bar_pct` as the bar's fill (`zgFill`).
    QString pctText;
    double fill = 0;
    /// None when `daily`, `request_items` or `absence_items` is neither a list nor null: the
    /// sheet then does not open.
    std::optional<ZangyoDetail> detail;

    /// Whether the person passes the filter: "" everybody, "absence" those with an absence,
    /// any other their `status`.
    [[nodiscard]] bool passes(const QString &filter) const;
};

/// The answer of zangyo_page.php: the month's overtime per person. Texts as they come (`str`:
/// a number as its digits, "" for none), counts read with `kjson::integerOrHex`. A `people` that is
/// neither a list nor null fails the load (`KShapeError`), its entries that are not maps are
/// skipped; `stats` or `labels` that is no map reads as an empty one; a person's list that is no
/// list leaves only that person's sheet shut. Value type.
struct ZangyoPage {
    QString title;
    QString month;
    QString limit;
    /// The server's texts; `label` gives "" for a key without one.
    QHash<QString, QString> labels;
    /// `stats` of "people", "over", "near" and "absence".
    QHash<QString, qint64> stats;
    QList<ZangyoPerson> people;

    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static ZangyoPage fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
