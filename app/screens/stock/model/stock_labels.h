#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

#include <string_view>

/// A page's texts map (`labels`), read once: each member as its text (a number as its digits,
/// a list, map or null as ""); a `labels` that is not a map reads as empty, and a key it lacks
/// reads "". Value type.
struct StockLabels {
    QHash<QString, QString> texts;

    [[nodiscard]] QString operator()(std::string_view key) const
    {
        return texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }

    [[nodiscard]] static StockLabels fromJson(const kjson::Value *labels);
};
