#pragma once

#include "core/json_read.h"

#include <string_view>

/// A stock page's texts map (`labels`), read once as `kjson::Labels`: `labels("key")` gives its
/// text, "" for a key it lacks; a `labels` that is not a map reads as empty. Value type.
struct StockLabels : kjson::Labels {
    [[nodiscard]] QString operator()(std::string_view key) const
    {
        return entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }

    [[nodiscard]] static StockLabels fromJson(const kjson::Value *labels)
    {
        return {kjson::Labels::fromJson(labels)};
    }
};
