#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <string_view>

namespace area::finance {

/// `value` written with `decimals` decimals, exact ties away from zero, never "-0" (a value
/// that is not finite writes as 0).
[[nodiscard]] QString dashboardFixed(double value, int decimals);

/// The order of the people ranking.
enum class AiPeopleSort { Tokens, Cost, Calls };

/// The sort key's word on the wire ("tokens_total", "cost_jpy", "calls").
[[nodiscard]] const char *aiSortKey(AiPeopleSort sort);

/// One day of the report's daily bars.
struct AiDay {
    /// The day's `label` as text (a figure in its JSON form).
    QString label;
    /// `dn` of `tokens_total` and `calls`, written by the screen as whole numbers.
    double tokens = 0;
    double calls = 0;
    /// `dn` of `bar`: the bar's height before scaling.
    double bar = 0;
};

/// The AI usage report, read once where the dashboards endpoint answers ("report" = "ai").
///
/// Reading rules: every entry is optional and read tolerantly through the dashboard readers
/// (`ds`, `dn`, `dm`, `dl`): a missing text is empty, a missing figure 0, a missing amount "—"
/// where it is shown through `yen`, a missing list or map empty; list entries that are not maps
/// are dropped. `texts` carries every label (no fallback). Lists keep the server's order.
/// Nothing makes the load fail. Value type; any thread.
struct AiUsagePage {
    /// The whole answer (the labels and the figures read from it).
    kjson::Object model;
    QString title;
    QString subtitle;
    QString month;
    kjson::Object totals;
    /// The days of `daily` that are maps, in order.
    QList<AiDay> daily;
    QList<kjson::Object> tokenParts;
    QList<kjson::Object> people;
    QList<kjson::Object> subdepartments;
    QList<kjson::Object> models;
    QList<kjson::Object> sources;
    kjson::Object summaries;
    /// The period of the departments' report (`from`, `to`).
    kjson::Object range;

    [[nodiscard]] static AiUsagePage fromJson(const kjson::Object &answer);

    /// The label of `key`; empty when the server sent none.
    [[nodiscard]] QString t(std::string_view key) const;
    /// The figure `key` of `totals` (null pointer when missing).
    [[nodiscard]] const kjson::Value *total(std::string_view key) const;
    /// The figure `key` at the top level of the answer (null pointer when missing).
    [[nodiscard]] const kjson::Value *top(std::string_view key) const;
    /// The people whose "name department", in lower case, holds `query` trimmed and in lower
    /// case (an empty query keeps everyone), largest `dn` of `sort`'s entry first; equal figures
    /// keep the server's order.
    [[nodiscard]] QList<kjson::Object> peopleRows(const QString &query, AiPeopleSort sort) const;
    /// The summary of a person's `user_id` (an empty map when there is none).
    [[nodiscard]] kjson::Object summaryOf(const kjson::Object &person) const;
    /// A summary's model cost: "—" when the summary has no `cost_jpy` (or null), else `yen` of
    /// the model's `cost_usd` times the answer's `fx_rate`.
    [[nodiscard]] QString modelCost(const kjson::Object &summary,
                                    const kjson::Object &modelRow) const;
};

/// A day's label under its bar: the part before its first "/" ("05/12" gives "05"), the whole
/// label without one.
[[nodiscard]] QString aiDayLabel(const QString &label);
/// A model's name: the first present (not null) of `model_name`, `model_id` and, with
/// `withKey`, `model_key`, as text; empty when none is.
[[nodiscard]] QString aiModelName(const kjson::Object &modelRow, bool withKey);

} // namespace area::finance
