#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

/// A yen amount of `money`: its ready "<key>_formatted" text, else the number written as yen,
/// else "—".
[[nodiscard]] QString feasibilityYen(const kjson::Object &money, std::string_view key);
/// A rate, as read by `kjson::finiteNum`, as a per-cent text with one decimal ("18.3%"); values
/// up to 1.5 are fractions. "—" when it is no number.
[[nodiscard]] QString feasibilityRate(std::optional<double> rate);
/// The per-cent figure `feasibilityRate` shows, rounded to its one decimal; none for no number.
[[nodiscard]] std::optional<double> feasibilityRatePercent(std::optional<double> rate);

/// One scenario, risk or missing datum of an analysis: its title (a scenario's with " · " and
/// its date) and its detail.
struct FeasibilityItem {
    QString title;
    QString detail;
};

/// The production-feasibility analysis of a work order (`data` of `factory_feasibility.php`).
/// Numbers are a JSON number or a text holding one (finite only, else none); texts are read
/// without surrounding blanks; maps of another kind read as empty, lists of another kind as
/// none. Items: a map's first non-empty `label`, `text`, `title` or `message` and `reason`,
/// `note` or `detail`; a text is its own title; a scenario that is no map shows nothing but
/// its bullet; a scenario's date is `delivery`, else `recommended_due` (a text, or the first
/// of a map's `formatted`, `date`, `due`). The price is partial only when `price_complete` is
/// the literal false. Value type.
struct FeasibilityPage {
    QString viability;
    QString viabilityLabel;
    std::optional<double> occupancyBefore;
    std::optional<double> occupancyAfter;
    QString occupancyUntil;
    QString requestedDue;
    QString recommendedDue;
    QString need;
    std::optional<double> overtimeMinutes;
    bool moneyHidden = false;
    bool hasMoney = false;
    QString marginRate;
    QString minimumMarginRate;
    /// The margin is under its minimum (both per-cent figures known).
    bool marginLow = false;
    bool pricePartial = false;
    QString suggestedPrice;
    QString minimumPrice;
    QString suggestion;
    QList<FeasibilityItem> scenarios;
    QList<FeasibilityItem> risks;
    QList<FeasibilityItem> missing;

    [[nodiscard]] static FeasibilityPage fromJson(const kjson::Object &data);
    /// The analysis of an answer the card shows: `ok` the literal true and a `data` map whose
    /// `viability` is not blank; none for any other answer (the card then shows nothing).
    [[nodiscard]] static std::optional<FeasibilityPage> fromAnswer(const kjson::Object &answer);
};
