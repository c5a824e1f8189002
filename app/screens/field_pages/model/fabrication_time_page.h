#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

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

/// The answer of the fabrication time page (fabrication_time_page.php), read once where it
/// arrives. No answer fails the load: a member of another kind reads as empty. Texts read as
/// `kjson::str` (a number as its digits); `labels` is the page's texts map, read whole (a key
/// whose text is blank falls back like a missing one, `label`); the key figures' counts read
/// as tolerant integers (`v18i`) and their percentages as tolerant reals (`kjson::real`). The
/// period chips are the keys "today", "week", "month" and "quarter" present in `periods`, in
/// that order (a null one shows a chip without text). The filter options of steps keep their
/// `value` text; those of workers and machines read `value` as a whole number. The rows of
/// steps, the chart's steps, the groups and the most delayed steps are maps of lists (other
/// entries left out), kept as the records the charts, rank tables and sheets draw; `trend` is
/// the trend chart's map. Value type.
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
    QList<kjson::Object> steps;
    QList<kjson::Object> chartSteps;
    QList<kjson::Object> groups;
    QList<kjson::Object> topDelayed;
    kjson::Object trend;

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
