#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace area::field_pages {

/// A cylinder status as the server names and colours it (`color` as sent; the views read it
/// with `v18color`).
struct GasStatus {
    QString key;
    QString label;
    QString color;
};

/// One cylinder, of the list or of a cylinder's page.
struct GasCylinder {
    qint64 id = 0;
    QString code;
    QString photo;
    QString photoFull;
    QString gasLabel;
    QString capacity;
    QString supplier;
    GasStatus status;
    QString lastPlace;
    QString lastUsed;
    QString lastTakenBy;
};

/// A place a use may be logged at; `tier` "recent", "other" or anything else.
struct GasPlace {
    QString key;
    QString label;
    QString tier;
};

/// A person who may take a cylinder.
struct GasStaff {
    qint64 id = 0;
    QString name;
};

/// One past use of the cylinder.
struct GasUse {
    QString place;
    QString usedAt;
    QString endedAt;
    QString takenBy;
    QString notes;
};

/// The answer of gas_page.php: the list (`mode` "list") or one cylinder's page (`mode`
/// "detail"). Texts as they come (`str`: a number as its digits, "" for none); ids and counts
/// read with `kjson::integerOrHex` (a number truncated, else the text as an integer, else 0). A
/// `cylinders`, `statuses`, `places`, `staff` or `history` that is neither a list nor null fails
/// the load
/// (`KShapeError`); their entries that are not maps are skipped, and a `cylinder`, `status`,
/// `stats` or `labels` that is no map reads as an empty one. Value type.
struct GasPage {
    /// The statuses whose counts the list shows, in the order of their tiles.
    static const QList<QString> &statKeys();

    QString mode;
    QString title;
    QList<GasCylinder> cylinders;
    QList<GasStatus> statuses;
    /// `stats` of every key of `statKeys()` and of "usages_30d".
    QHash<QString, qint64> stats;

    /// The cylinder of a cylinder's page.
    GasCylinder cylinder;
    /// In the server's order, repeated keys included.
    QList<GasPlace> places;
    QList<GasStaff> staff;
    QList<GasUse> history;
    qint64 myStaffId = 0;
    /// The days of "today" and "yesterday" as the server sends them (ISO dates).
    QString today;
    QString yesterday;
    /// The day choices' texts (`labels.gas_date_today`, `labels.gas_date_yesterday`).
    QString todayLabel;
    QString yesterdayLabel;

    [[nodiscard]] bool detail() const { return mode == u"detail"; }
    /// The status entry of `key` (the last one of that key), else one without label or colour.
    [[nodiscard]] GasStatus status(const QString &key) const;
    /// The id of the first listed cylinder whose code is `code` in any case, else none.
    [[nodiscard]] std::optional<qint64> cylinderOfCode(const QString &code) const;

    [[nodiscard]] static GasPage fromJson(const kjson::Object &answer);
};

/// One choice of the cylinder form: the key it posts and the text its chip shows.
struct GasChoice {
    QString key;
    QString label;
};

/// The cylinder being edited, as the form starts from it.
struct GasFormCylinder {
    QString code;
    QString gasType;
    QString capacity;
    QString supplier;
    /// `status.key`.
    QString status;
};

/// The answer of gas_page.php for the cylinder form (`view` "new" or "edit"). Texts as they
/// come (`str`). A `gas_types` or `statuses` that is neither a list nor null fails the load
/// (`KShapeError`; entries that are not maps skipped), and so does a `capacities` or
/// `suppliers` that is neither (each entry read as its text, so a number as its digits and
/// anything else as ""). A `cylinder` that is no map or an empty one reads as none: a new
/// cylinder, whose code starts at `suggest_code`. Value type.
struct GasFormPage {
    QList<GasChoice> gasTypes;
    /// Key and text alike.
    QList<GasChoice> capacities;
    QList<GasChoice> suppliers;
    QList<GasChoice> statuses;
    std::optional<GasFormCylinder> cylinder;
    QString suggestCode;

    /// Whether `text` is the key of one of `choices`.
    [[nodiscard]] static bool lists(const QList<GasChoice> &choices, const QString &text);

    [[nodiscard]] static GasFormPage fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
