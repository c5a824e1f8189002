#pragma once

#include "core/json.h"
#include "nav/screen_args.h"
#include "screens/management/model/v19_values.h"

#include <QList>
#include <QString>

#include <tuple>

/// The directors' task time over a period as the directors' time page describes it: per
/// director the recorded attendance against the time logged on tasks, the days still to
/// explain and the days justified, with the period's totals. Widget-free; every value goes
/// through the management readers. Value types; any thread.
namespace area::management {

/// The directors' time page's address (`endpoints::kDirectorsTimePage`).
[[nodiscard]] QString directorsTimeEndpoint();

/// The arguments of the directors' time: the period asked for ("month", "prev", "30d"; any
/// other, and none, is "month").
struct DirectorsTimeArgs {
    static constexpr const char *kScreen = "DirectorsTimeScreen";
    QString range;

    static constexpr auto fields()
    {
        return std::tuple{kargs::text(&DirectorsTimeArgs::range, "range", "range")};
    }
    [[nodiscard]] static DirectorsTimeArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DirectorsTimeArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The range a screen asked for `requested` starts with: "month", "prev" and "30d" as they
/// are, anything else "month".
[[nodiscard]] QString directorsRangeOf(const QString &requested);
/// The query of a range: `range`.
[[nodiscard]] kjson::Object directorsTimeQuery(const QString &range);

/// One day still to explain.
struct DirectorDay {
    QString label;
    QString gap;
    /// Only the JSON value true counts.
    bool critical = false;
};

/// One director of the page.
struct Director {
    /// Only the JSON value true counts; anything else is settled.
    bool pending = false;
    QList<DirectorDay> days;
    QString photo;
    QString name;
    /// The department and the role, the non-empty ones joined by " · ".
    QString subtitle;
    qint64 justified = 0;
    QString attendance;
    QString taskTime;
    QString totalGap;
    QString webUrl;

    /// Whether any of the days is critical.
    [[nodiscard]] bool critical() const;
    /// What stands in for a missing photo: the first user-perceived character of the name
    /// ("" for an empty name).
    [[nodiscard]] QString initial() const;
};

/// A period offered.
struct DirectorsRange {
    QString key;
    QString label;
};

/// The page (GET with `range`).
struct DirectorsTimePage {
    QString title;
    QString subtitle;
    QString period;
    QList<DirectorsRange> ranges;
    qint64 peoplePending = 0;
    qint64 pendingDays = 0;
    QString gap;
    qint64 resolutionRate = 0;
    V19Labels labels;
    QList<Director> rows;
    QString webUrl;

    /// The pending people, and the settled ones, in page order.
    [[nodiscard]] QList<Director> pending() const;
    [[nodiscard]] QList<Director> settled() const;

    /// Every key is read tolerantly: nothing in the answer fails the page.
    [[nodiscard]] static DirectorsTimePage fromJson(const kjson::Object &answer);
};

} // namespace area::management
