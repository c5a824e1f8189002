#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>
#include <utility>

namespace area::field_pages {

/// The key figures of the fabrication time page as the tiles and sheets show them: the
/// server's own texts (`…_label`, `bottleneck_step`, `most_delayed_step`, `on_time_pct` as it
/// came), the figures the tones follow and the counts.
struct FtKpis {
    QString totalMinutesLabel;
    QString expectedMinutesLabel;
    QString totalDelayMinutesLabel;
    /// `on_time_pct` in its text form ("87.5"), shown with a "%".
    QString onTimePctText;
    QString bottleneckStep;
    QString mostDelayedStep;
    double onTimePct = 0;
    double deviationPct = 0;
    qint64 delayedCount = 0;
    qint64 onTimeCount = 0;
    qint64 totalDemands = 0;

    bool operator==(const FtKpis &) const = default;
};

/// One choice of a filter list: the value sent back and its label.
struct FtOption {
    QString value;
    QString label;

    bool operator==(const FtOption &) const = default;
};

/// The maps of a list value, in order; anything that is not a list gives none.
[[nodiscard]] QList<kjson::Object> ftList(const kjson::Value *value);

/// One row of the page's tables and charts: a step (of `steps`, `chart_steps` and
/// `top_delayed`) or a group (of `groups`), read once. Texts as `kjson::str` ("" when absent),
/// the minutes and percentages as tolerant reals (`kjson::real`, 0 otherwise), the counts as
/// tolerant integers (`kjson::integerOrHex`). Value type.
struct FtRow {
    QString key;
    QString label;
    QString group;
    QString parentLabel;
    QString expectedMinutesLabel;
    QString avgMinutesLabel;
    QString totalMinutesLabel;
    QString minMinutesLabel;
    QString maxMinutesLabel;
    QString totalDelayMinutesLabel;
    double expectedMinutes = 0;
    double avgMinutes = 0;
    double totalMinutes = 0;
    double totalDelayMinutes = 0;
    double deviationPct = 0;
    double onTimePct = 0;
    qint64 demandCount = 0;
    qint64 completedCount = 0;
    qint64 inProgressCount = 0;
    qint64 delayedCount = 0;
    qint64 onTimeCount = 0;

    bool operator==(const FtRow &) const = default;
    [[nodiscard]] static FtRow fromJson(const kjson::Object &row);
};

/// The trend chart's series (`trend`): `hours` read with `kjson::real` and `labels` as texts (a
/// member that is no list reads as none), and whether `hours` was sent at all. Value type.
struct FtTrend {
    bool hasHours = false;
    QList<double> hours;
    QStringList labels;

    bool operator==(const FtTrend &) const = default;
    [[nodiscard]] static FtTrend fromJson(const kjson::Object &trend);
};

/// The answer of the fabrication time page (fabrication_time_page.php), read once where it
/// arrives. No answer fails the load: a member of another kind reads as empty. Texts read as
/// `kjson::str` (a number as its digits); `labels` is the page's texts map, read whole (a key
/// whose text is blank falls back like a missing one, `label`); the key figures' counts read
/// as tolerant integers (`kjson::integerOrHex`) and their percentages as tolerant reals
/// (`kjson::real`). The period chips are the keys "today", "week", "month" and "quarter" present in
/// `periods`, in that order (a null one shows a chip without text). The filter options of steps
/// keep their `value` text; those of workers and machines read `value` as a whole number. The rows
/// of steps, the chart's steps, the groups and the most delayed steps are maps of lists (other
/// entries left out), read into the rows the charts, rank tables and sheets draw; `trend` into
/// the trend chart's series. Value type.
struct FabricationTimePage {
    QString title;
    QString period;
    QString dateFrom;
    QString dateTo;
    QHash<QString, QString> labels;
    FtKpis kpis;
    /// The period chips: key and label.
    QList<std::pair<QString, QString>> periods;
    QList<FtOption> stepOptions;
    QList<FtOption> workerOptions;
    QList<FtOption> machineOptions;
    QList<FtRow> steps;
    QList<FtRow> chartSteps;
    QList<FtRow> groups;
    QList<FtRow> topDelayed;
    FtTrend trend;

    /// `labels[key]` when not blank, else `fallback`.
    [[nodiscard]] QString label(std::string_view key, const QString &fallback = {}) const;

    /// Whether two pages read alike (a new answer that changes nothing reads equal).
    [[nodiscard]] bool operator==(const FabricationTimePage &other) const;

    [[nodiscard]] static FabricationTimePage fromJson(const kjson::Object &answer);
};

/// A text of the page's texts map: `labels[key]` when not blank, else `fallback`.
[[nodiscard]] QString ftLabel(const QHash<QString, QString> &labels, std::string_view key,
                              const QString &fallback = {});

} // namespace area::field_pages
