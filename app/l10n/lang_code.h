#pragma once

#include <QString>

/// A language code as the kits compare it: lower case, "_" read as "-", the part before the
/// first "-", trimmed; "jp" becomes "ja" and "fil" becomes "tl"; anything else is given back
/// as it is (possibly empty). Any thread.
[[nodiscard]] QString normalizeLang(const QString &code);
