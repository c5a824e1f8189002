#pragma once

#include <QString>

/// The text of `prefix` + `key` in `lang` for a panel with its own small table: the
/// language's text, else the Japanese one, else the key itself. Any thread.
[[nodiscard]] QString kAreaText(const QString &lang, const QString &prefix, const QString &key);
