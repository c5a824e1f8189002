#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// The company's subscription plan as its administrator sees it (company_plan.php): the name
/// (`kjson::str`) and the user limit (a number or a numeric text, its whole part; 0 for
/// anything else or not finite). Reading fails nothing. Value type.
struct KCompanyPlan {
    QString name;
    qint64 userLimit = 0;

    [[nodiscard]] static KCompanyPlan fromJson(const kjson::Object &plan);
    /// The plan of an answer: none unless `admin` is the JSON true and `plan` a map.
    [[nodiscard]] static std::optional<KCompanyPlan> fromAnswer(const kjson::Object &answer);
};
