#pragma once

#include <QHash>
#include <QString>

#include <optional>

/// Texts held by an outer name (most often a language), then by key.
using KNestedTexts = QHash<QString, QHash<QString, QString>>;

/// The text of `key` under `outer`, when both are there.
[[nodiscard]] inline std::optional<QString> kNestedText(const KNestedTexts &texts,
                                                        const QString &outer, const QString &key)
{
    const auto inner = texts.constFind(outer);
    if (inner == texts.cend())
        return std::nullopt;
    const auto text = inner->constFind(key);
    if (text == inner->cend())
        return std::nullopt;
    return *text;
}
