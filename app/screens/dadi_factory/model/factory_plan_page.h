#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One production step of a manufacturing plan as the server sends it, with the choice the
/// user makes in the screen (`selected`, `responsibles`). Missing numbers count as none (the
/// business-case minutes as 0); user ids are kept in their text form.
struct DadiPlanStep {
    QString key;
    QString label;
    QString group;
    std::optional<double> minutes;
    std::optional<double> suggested;
    std::optional<double> standard;
    std::optional<double> history;
    double caseMinutes = 0;
    bool selected = false;
    QStringList responsibles;

    /// The step of one element of the reply's `steps`.
    [[nodiscard]] static DadiPlanStep fromJson(const kjson::Object &step);
};

/// A person who can be made responsible for a step: the reply's `users` entry.
struct DadiPlanUser {
    QString id;
    QString name;
};

namespace area::dadi_factory {

/// The business case of a work order as the plan shows it: its texts (`str` of each member,
/// "" for a missing one) and the case's extra times that belong to no step, each as
/// "<label> <minutes_label>". Value type.
struct FactoryPlanCase {
    QString title;
    /// The case's station name, "" for none (the screen then names one itself).
    QString station;
    QString totalLabel;
    QString sourceLabel;
    QString noStep;
    QString apply;
    QString applyHint;
    /// What the toast says once the case's times were applied.
    QString applied;
    QStringList extras;
};

/// The accepted answer of one work order's manufacturing plan (one whose `ok` is true; the
/// screen shows any other as failed before it reads this): the steps in list order, the staff
/// who can be made responsible and the order's business case. A `steps` entry that is no map
/// fails the load (`KShapeError`); a `steps` or `users` that is no list reads as none, `users`
/// entries that are not maps are skipped, and a `gyoumu` that is no map reads as no case, its
/// `extra` that is no list as no extra times (entries that are not maps are skipped). Value type.
struct FactoryPlanPage {
    QList<DadiPlanStep> steps;
    QList<DadiPlanUser> users;
    std::optional<FactoryPlanCase> planCase;

    [[nodiscard]] static FactoryPlanPage fromJson(const kjson::Object &answer);
};

/// The panel's row a plan opens with (`DadiFactoryPlanArgs::row`), read when the plan is made:
/// the work order's id (`str`, as the server wrote it), its heading ("<ref> · <title>", `str`)
/// and its piece quantity (`quantity` when it is a JSON number, else none and the trimmed text
/// in `quantityText`). Value type.
struct FactoryPlanRow {
    QString id;
    QString heading;
    std::optional<double> quantity;
    QString quantityText;

    [[nodiscard]] static FactoryPlanRow fromJson(const kjson::Object &row);
};

} // namespace area::dadi_factory
