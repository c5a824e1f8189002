#pragma once

#include "core/json.h"
#include "screens/finance/model/ai_department_report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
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
    /// `kjson::real` of `tokens_total` and `calls`, written by the screen as whole numbers.
    double tokens = 0;
    double calls = 0;
    /// `kjson::real` of `bar`: the bar's height before scaling.
    double bar = 0;
};

/// An amount in yen that may be absent: none for a missing or null member, else `kjson::real` of
/// it (`kjson::sentReal`).
using AiYen = std::optional<double>;

/// `yen`'s text of an amount that may be absent: "—" for none, else "¥" and `wholeNumber`.
[[nodiscard]] QString aiYen(const AiYen &amount);

/// A person of the ranking, or a member of a subdepartment.
struct AiPerson {
    /// `user_id` as `kjson::textOrJson` writes it: the key of the person's summary.
    QString userId;
    QString name;
    QString department;
    QString initials;
    QString photoUrl;
    double tokens = 0;
    double calls = 0;
    double durationMs = 0;
    double share = 0;
    double unitShare = 0;
    AiYen cost;
    /// `kjson::textOrJson` of `name` and `department`, joined by a blank and in lower case: what
    /// the search looks in.
    QString haystack;
};

/// A subdepartment of the overview, with its members.
struct AiTeam {
    QString name;
    double tokens = 0;
    AiYen cost;
    double share = 0;
    QList<AiPerson> members;
};

/// One part of the token mix.
struct AiTokenPart {
    QString label;
    double value = 0;
};

/// A model or a source of the breakdown tabs.
struct AiUsageEntry {
    /// A model's `aiModelName` without the key (the summary's top model); a source's `source`.
    QString name;
    /// A model's `aiModelName` with the key (its row's title); a source's `source`.
    QString title;
    /// A model has its own `model_name` (present, null counting too).
    bool named = false;
    QString provider;
    double calls = 0;
    double durationMs = 0;
    double cacheRead = 0;
    double tokens = 0;
    AiYen cost;
    double share = 0;
    /// A model's `routes` as `kjson::textOrJson` writes each (none when it is no list).
    QStringList routes;
    /// `identified` is the literal true.
    bool identified = false;
};

/// A model of a person's summary.
struct AiSummaryModel {
    QString name;
    double calls = 0;
    double tokens = 0;
    double costUsd = 0;
};

/// A person's summary (`summaries[user_id]`); a person without one reads as this type's
/// default: empty texts, zeros and no cost.
struct AiSummary {
    QString name;
    QString department;
    double calls = 0;
    double tokens = 0;
    double cache = 0;
    double duration = 0;
    double share = 0;
    AiYen cost;
    QList<AiSummaryModel> models;
};

/// The report's totals (`totals`): the cost in yen (`kjson::sentReal`: none shows "—") and the
/// `kjson::real` of each count.
struct AiTotals {
    AiYen costJpy;
    double calls = 0;
    double resolvedCalls = 0;
    double users = 0;
    double tokensTotal = 0;
    double durationMs = 0;

    [[nodiscard]] static AiTotals fromJson(const kjson::Object &totals);
};

/// The key figures at the top of the answer: the average cost (`kjson::sentReal`) and the
/// `kjson::real` of the others.
struct AiAverages {
    AiYen cost;
    double tokens = 0;
    double durationMs = 0;
    double identifiedPercent = 0;

    [[nodiscard]] static AiAverages fromJson(const kjson::Object &answer);
};

/// The AI usage report, read once where the dashboards endpoint answers ("report" = "ai").
///
/// Reading rules: every entry is optional and read tolerantly through the core readers
/// (`kjson::textOrJson`, `kjson::real`, `kjson::object`, `kjson::objects`): a missing text is
/// empty, a missing figure 0, a missing or null amount none (shown "—"), a missing list or map
/// empty; list entries that are not maps are dropped, and so are summaries that are not maps.
/// `texts` carries every label (no fallback), read by `labelsOf`. Lists keep the server's order.
/// Nothing makes the load fail. Value type; any thread.
struct AiUsagePage {
    /// The labels by key.
    QHash<QString, QString> texts;
    QString title;
    QString subtitle;
    QString month;
    AiTotals totals;
    AiAverages averages;
    /// The days of `daily` that are maps, in order.
    QList<AiDay> daily;
    QList<AiTokenPart> tokenParts;
    QList<AiPerson> people;
    QList<AiTeam> subdepartments;
    QList<AiUsageEntry> models;
    QList<AiUsageEntry> sources;
    /// The summaries by user id.
    QHash<QString, AiSummary> summaries;
    /// `kjson::real` of `fx_rate` and of `top_three_share`.
    double fxRate = 0;
    double topThreeShare = 0;
    /// The period of the departments' report (`range`).
    AiPeriod range;

    [[nodiscard]] static AiUsagePage fromJson(const kjson::Object &answer);

    /// The label of `key`; empty when the server sent none.
    [[nodiscard]] QString t(std::string_view key) const;
    /// The people whose "name department", in lower case, holds `query` trimmed and in lower
    /// case (an empty query keeps everyone), largest figure of `sort` first; equal figures keep
    /// the server's order.
    [[nodiscard]] QList<AiPerson> peopleRows(const QString &query, AiPeopleSort sort) const;
    /// The summary of a person's `user_id`; none when the answer has none for it.
    [[nodiscard]] std::optional<AiSummary> summaryOf(const AiPerson &person) const;
    /// A summary's model cost: "—" when the summary has no cost, else `yen` of the model's
    /// `cost_usd` times the answer's `fx_rate`.
    [[nodiscard]] QString modelCost(const AiSummary &summary, const AiSummaryModel &modelRow) const;
};

/// One page of a department in the departments' report.
struct AiDepartmentPage {
    QString label;
    QString url;
    double total = 0;
    double open = 0;
    double rate = 0;
    double minutes = 0;
};

/// One system of a department in the departments' report.
struct AiDepartmentSystem {
    QString name;
    double total = 0;
    double totalAll = 0;
    double open = 0;
};

/// One department of the departments' report.
struct AiDepartment {
    QString id;
    QString name;
    double total = 0;
    double open = 0;
    double resolved = 0;
    double minutes = 0;
    double pageCount = 0;
    double rate = 0;
    AiYen forecastCost;
    QList<AiDepartmentSystem> systems;
    QList<AiDepartmentPage> pages;
};

/// The departments' report as the tab shows it, read from what `buildAiDepartmentReport` built
/// (its members as documented there; read by the dashboard readers, so nothing fails).
/// `priced` is a `hour_rate` above 0. Value type; any thread.
struct AiDepartmentsView {
    QList<AiDepartment> departments;
    double open = 0;
    double coverage = 0;
    AiYen forecastCost;
    bool priced = false;
    QString hourRateSource;

    [[nodiscard]] static AiDepartmentsView fromReport(const kjson::Object &report);
    /// The report of a departments answer (its `rows` and `labor`) over the AI report's
    /// `range`, built by `buildAiDepartmentReport` and read as `fromReport` reads it.
    [[nodiscard]] static AiDepartmentsView fromAnswer(const kjson::Object &answer,
                                                      const AiPeriod &range);
};

/// A day's label under its bar: the part before its first "/" ("05/12" gives "05"), the whole
/// label without one.
[[nodiscard]] QString aiDayLabel(const QString &label);
/// A model's name: the first present (not null) of `model_name`, `model_id` and, with
/// `withKey`, `model_key`, as text; empty when none is.
[[nodiscard]] QString aiModelName(const kjson::Object &modelRow, bool withKey);

} // namespace area::finance
