#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace area::dadi_factory {

/// The accepted answer of the site plan's choices (`tab=rudazo_options`, one whose `ok` is true;
/// the panel shows any other as refused before it reads this): the site steps in the server's
/// order and the toolboxes. No accepted answer fails the dialog: a `steps` that is no map reads as
/// none and its labels as `str`, a `boxes` that is no list as none (entries that are not maps are
/// skipped) and a box's `id` as `integer` (0 when it reads as none). Value type.
struct FactorySiteOptionsPage {
    struct Step {
        QString key;
        QString label;
    };
    struct Box {
        qint64 id = 0;
        QString label;
    };
    QList<Step> steps;
    QList<Box> boxes;

    [[nodiscard]] static FactorySiteOptionsPage fromJson(const kjson::Object &answer);
};

/// The site plan stored with a work order (its row's `rudazo_plan`): the installation date as
/// `str`, the chosen steps' keys (steps whose `selected` is the literal true, each once, in list
/// order) and the chosen toolboxes' ids (entries that read as a whole decimal number, each once,
/// in list order). A plan, `steps` or `box_ids` of another kind reads as none. Value type.
struct FactorySitePlan {
    QString installationDate;
    QStringList steps;
    QList<qint64> boxIds;

    [[nodiscard]] static FactorySitePlan fromJson(const kjson::Value *plan);
};

} // namespace area::dadi_factory
