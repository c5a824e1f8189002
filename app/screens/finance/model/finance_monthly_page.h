#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <utility>

namespace area::finance {

/// One of the month's major costs.
struct FinanceKeyCost {
    QString label;
    /// `kjson::sentReal` the amount (none shows as "—").
    std::optional<double> amount;
    /// True only when the server sent the literal true: the cost is linked to its records.
    bool connected = false;
    QString hint;
};

/// One point of the trend charts: its period label (`key`, as `kjson::textOrJson` writes it) and
/// its figures by name ("sales", "expenses", "profit", …): none for a null member, else
/// `kjson::real` of it; a missing figure is not in the map.
struct FinanceTrendPoint {
    QString key;
    QHash<QString, std::optional<double>> figures;

    /// The figure `name`: none when missing or null.
    [[nodiscard]] std::optional<double> figure(const QString &name) const;
    [[nodiscard]] static FinanceTrendPoint fromJson(const kjson::Object &point);
};

/// One row of a breakdown (the donut and its table): its label and colour text (as
/// `kjson::textOrJson` writes them), its amount (none when missing or null, shown "—") and the
/// amount as `kjson::real` reads it.
struct FinanceShare {
    QString label;
    QString color;
    std::optional<double> amount;
    double value = 0;

    [[nodiscard]] static FinanceShare fromJson(const kjson::Object &row);
};

/// The monthly finance report, read once where the dashboards endpoint answers ("report" =
/// "finance").
///
/// Reading rules: the one required value is `data.basis`, which must be exactly "due" (the
/// report is drawn up by due date); any other value, or none, throws and the load fails.
/// Everything else is read tolerantly through the dashboard readers: a missing or mistyped
/// entry reads as the empty text, an empty map or list, and its figures show as "—" or ¥0.
/// `texts` (every label; the server owns the wording, there is no fallback) is read by
/// `labelsOf`; `data.kpis` and `data.quality` are read by `figuresOf`, by key, since the server
/// names the figures and the formatters tell a missing figure ("—") from a present one. List
/// entries that are not maps are skipped. Value type; any thread.
struct FinanceMonthlyPage {
    /// The app bar's title and the print job's title.
    QString title;
    /// The labels by key.
    QHash<QString, QString> texts;
    /// The report's month ("2024-12"); empty when missing.
    QString month;
    QString periodStart;
    QString periodEnd;
    /// When the server computed the report, as sent.
    QString generatedAt;
    /// The key figures by key (amounts, changes in percent, target, cash, forecasts).
    QHash<QString, std::optional<double>> kpis;
    /// The points of the trend charts.
    QList<FinanceTrendPoint> trends;
    /// The breakdown rows.
    QList<FinanceShare> salesBreakdown;
    QList<FinanceShare> expenseBreakdown;
    /// `kjson::textOrJson` of `quality.last_record_update`.
    QString lastRecordUpdate;
    QList<FinanceKeyCost> keyCosts;
    /// Figures on the quality of the records, by key.
    QHash<QString, std::optional<double>> quality;

    /// The label of `key`; the empty text when the server sent none.
    [[nodiscard]] QString t(std::string_view key) const;
    /// The figure `key` of `kpis`: none when missing or null.
    [[nodiscard]] std::optional<double> kpi(std::string_view key) const;
    /// The template `key` with every "{name}" of `values` replaced by its text, in order;
    /// placeholders that `values` does not name stay as they are.
    [[nodiscard]] QString fill(std::string_view key,
                               const QList<std::pair<QString, QString>> &values) const;
    /// The notes on the figures, in order, empty ones dropped: the cash note, the notes on cash
    /// of another month and undated cash, on paid and open records without a due date and on
    /// undated paid records (each only when its figures are above 0), the invoiced note and,
    /// when fewer departments have a target than are active, the partial-target note.
    [[nodiscard]] QStringList notes() const;
    /// Profit over sales in percent; 0 when there are no sales.
    [[nodiscard]] double margin() const;

    /// Throws `std::runtime_error` ("Unexpected report basis") unless `data.basis` is "due".
    [[nodiscard]] static FinanceMonthlyPage fromJson(const kjson::Object &answer);
};

/// The change text of a percentage: "—" for none or null, else "+" for a positive figure, the
/// figure with one decimal and "%" ("+5.0%", "-2.2%", "0.0%").
[[nodiscard]] QString financeChange(const std::optional<double> &change);
/// A percentage with one decimal and "%" ("12.5%"); never "-0.0%".
[[nodiscard]] QString financePercent(double percent);

} // namespace area::finance
