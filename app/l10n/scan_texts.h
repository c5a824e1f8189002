#pragma once

#include <QString>

/// The texts of the 2D reader's button, notice, feedback and test dialog. They follow their
/// own fallbacks, not those of the shared tables:
/// - `scanReadyText(key)`: the entry of the key ("ready" for an unknown key) in the language,
///   else in English. All seven languages have these four entries.
/// - `hidScanText(key)`: the table of the language (Portuguese, Japanese and English exist);
///   for a missing table English for the extra languages and Japanese for any other; the key
///   in that table, else in the English one, else the key itself.
/// The language defaults to the current interface language (`S::lang()`). Any thread.
[[nodiscard]] QString scanReadyText(const QString &key);
[[nodiscard]] QString scanReadyText(const QString &key, const QString &lang);
[[nodiscard]] QString hidScanText(const QString &key);
[[nodiscard]] QString hidScanText(const QString &key, const QString &lang);
